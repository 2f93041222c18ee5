// Tones synthesised as a sine wave and played through an ALSA device.
#pragma once

#include "sound/TonePlayer.h"

#include <memory>
#include <string>

struct _snd_pcm;

namespace tavolim {

class AlsaTonePlayer final : public TonePlayer
{
public:
    static constexpr unsigned SampleRate = 48000;
    /// Peak level of a tone, as a fraction of the full 16-bit scale.
    static constexpr double Level = 0.3;
    /// Length of the fade at each end of a tone, so tones start and stop without a click.
    static constexpr unsigned FadeMilliseconds = 5;

    /// Opens an ALSA playback device for mono 16-bit samples at SampleRate: "default" reaches
    /// the desktop's sound server, "file:'/path',raw" writes the samples to a file. Returns
    /// null when the device does not open. alsa-lib's own error printing is switched off for
    /// the whole process first.
    static std::unique_ptr<AlsaTonePlayer> open(const std::string &device = "default");
    ~AlsaTonePlayer() override;
    AlsaTonePlayer(const AlsaTonePlayer &) = delete;
    AlsaTonePlayer &operator=(const AlsaTonePlayer &) = delete;

    /// Frequencies the sample rate cannot carry (0 or less, or half the rate and above) are
    /// played as silence of the same length.
    void play(std::int32_t frequency, std::int32_t duration) override;

private:
    explicit AlsaTonePlayer(_snd_pcm *pcm);
    void writeTone(std::int32_t frequency, std::int64_t frames);
    bool writeFrames(const std::int16_t *samples, long count);

    _snd_pcm *m_pcm;
    bool m_broken = false;
};

} // namespace tavolim
