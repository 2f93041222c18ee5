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
    /// Looks for the PC speaker among the input devices the kernel lists in `inputClassDir`:
    /// the one named "PC Speaker" that offers tones (SND_TONE in its capabilities/snd).
    /// Only its event device in `deviceDir` is opened, for writing; no other input device
    /// is opened at all. When there is none, or it cannot be opened, the result is silent.
    static std::unique_ptr<PcSpeakerDevice>
    find(const std::string &inputClassDir = "/sys/class/input",
         const std::string &deviceDir = "/dev/input");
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
