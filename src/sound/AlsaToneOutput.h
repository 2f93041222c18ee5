// Tones synthesised as a sine wave and played through an ALSA device opened
// without blocking, so that no call waits past the tone's deadline for a
// device or a sound server that has stopped answering.
#pragma once

#include "sound/ToneOutput.h"

#include <memory>
#include <string>

struct _snd_pcm;

namespace tavolim {

class AlsaToneOutput final : public ToneOutput
{
public:
    static constexpr unsigned SampleRate = 48000;
    /// Peak level of a tone, as a fraction of the full 16-bit scale.
    static constexpr double Level = 0.3;
    /// Length of the fade at each end of a tone, so tones start and stop without a click.
    static constexpr unsigned FadeMilliseconds = 5;
    /// The silence a device is started with once, when opened, and how long opening waits
    /// for it to be played at most.
    static constexpr unsigned WarmUpMilliseconds = 50;
    static constexpr unsigned WarmUpWait = 300;
    /// The silence that starts a tune: how far the device is behind the caller's clock, and
    /// so what is left in its buffer when the next tone is handed over.
    static constexpr unsigned LeadMilliseconds = 100;

    /// Opens an ALSA playback device for mono 16-bit samples at SampleRate: "default" reaches
    /// the desktop's sound server, "file:'/path',raw" writes the samples to a file. Returns
    /// null when the device does not open. It is started once with WarmUpMilliseconds of
    /// silence. alsa-lib prints its own errors unless the caller
    /// has set its error handler (AlsaToneOpener does).
    static std::unique_ptr<AlsaToneOutput> open(const std::string &device);
    ~AlsaToneOutput() override;
    AlsaToneOutput(const AlsaToneOutput &) = delete;
    AlsaToneOutput &operator=(const AlsaToneOutput &) = delete;

    /// Frequencies the sample rate cannot carry (0 or less, or half the rate and above) are
    /// played as silence of the same length.
    ToneResult play(std::int32_t frequency, std::int32_t duration, std::int64_t deadline) override;
    std::int64_t playedOutAt() override;
    bool stop() override;

private:
    AlsaToneOutput(_snd_pcm *pcm, unsigned long bufferFrames);
    bool warmUp();
    ToneResult writeTone(std::int32_t frequency, std::int64_t frames, std::int64_t deadline);
    ToneResult writeFrames(const std::int16_t *samples, long count, std::int64_t deadline);
    bool recover(long error);

    _snd_pcm *m_pcm;
    unsigned long m_bufferFrames;
    bool m_ranDry = false; // the current tone met an underrun or a suspend
};

} // namespace tavolim
