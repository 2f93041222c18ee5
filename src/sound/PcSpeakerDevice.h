// The kernel's PC-speaker driver, reached through its input device: writing a
// sound event to it sets the speaker's tone with no special privileges beyond
// write access to the device node.
#pragma once

#include "sound/PortBus.h"

#include <string>

namespace tavolim {

class PcSpeakerDevice final : public SpeakerOutput
{
public:
    /// Looks for a writable input device that can sound tones: the PC speaker's own link under
    /// /dev/input/by-path first, then any /dev/input/event* offering tones. When none can be
    /// opened the result is silent.
    static std::unique_ptr<PcSpeakerDevice> find();
    /// Opens `path` for writing without asking what it is; silent when it does not open.
    explicit PcSpeakerDevice(const std::string &path);
    ~PcSpeakerDevice() override;
    PcSpeakerDevice(const PcSpeakerDevice &) = delete;
    PcSpeakerDevice &operator=(const PcSpeakerDevice &) = delete;

    void setTone(int frequency) override;

    bool isOpen() const { return m_fd >= 0; }
    /// The device written to; empty when silent.
    const std::string &path() const { return m_path; }

private:
    PcSpeakerDevice() = default;

    int m_fd = -1;
    bool m_sounding = false;
    std::string m_path;
};

} // namespace tavolim
