// Sine tones through ALSA. The device is never put in blocking mode: every
// wait for room in its buffer, or for the last samples to be played, is a poll
// that ends at the tone's deadline, and what is still unplayed then is dropped.
#include "sound/AlsaToneOutput.h"

#include "sound/TickClock.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <array>
#include <cerrno>
#include <cmath>
#include <numbers>

namespace tavolim {

namespace {

// Small enough that a tone is heard promptly, large enough not to underrun on a busy desktop.
constexpr unsigned LatencyMicroseconds = 50000;
constexpr long ChunkFrames = 1024;
// The longest single poll; the deadline is looked at again after each.
constexpr std::int64_t LongestPollMicroseconds = 20000;

std::int64_t now()
{
    return MonotonicTickClock().microseconds();
}

// Milliseconds left until `deadline`, rounded up and capped at one poll; 0 once it has passed.
int pollMilliseconds(std::int64_t deadline)
{
    const std::int64_t left = std::min(deadline - now(), LongestPollMicroseconds);
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

} // namespace

std::unique_ptr<AlsaToneOutput> AlsaToneOutput::open(const std::string &device)
{
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                           LatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (snd_pcm_get_params(pcm, &bufferFrames, &periodFrames) < 0 || bufferFrames == 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaToneOutput>(new AlsaToneOutput(pcm, bufferFrames));
}

AlsaToneOutput::AlsaToneOutput(snd_pcm_t *pcm, unsigned long bufferFrames)
    : m_pcm(pcm), m_bufferFrames(bufferFrames)
{}

AlsaToneOutput::~AlsaToneOutput()
{
    snd_pcm_close(m_pcm);
}

ToneResult AlsaToneOutput::play(std::int32_t frequency, std::int32_t duration,
                                std::int64_t deadline)
{
    if (duration <= 0)
        return ToneResult::Played;
    m_ranDry = false;
    ToneResult result = writeTone(frequency, std::int64_t(duration) * SampleRate / 1000, deadline);
    if (result == ToneResult::Played)
        result = waitUntilPlayed(deadline);
    // Running dry in the middle of a tone and then making no headway is what a sound server
    // that has gone away looks like through its plugin (measured with PipeWire): only a
    // new connection reaches the server that takes its place. A broken device is closed as
    // it is.
    if (result == ToneResult::Late && m_ranDry)
        return ToneResult::Failed;
    if (result == ToneResult::Failed)
        return result;
    // Stopping drops whatever a late device has not played; the file device writes out what
    // it holds. Preparing readies the device for the next tone.
    snd_pcm_drop(m_pcm);
    if (snd_pcm_prepare(m_pcm) < 0)
        return ToneResult::Failed;
    return result;
}

ToneResult AlsaToneOutput::writeTone(std::int32_t frequency, std::int64_t frames,
                                     std::int64_t deadline)
{
    const bool audible = frequency > 0 && std::int64_t(frequency) * 2 < SampleRate;
    const double amplitude = audible ? Level * 32767.0 : 0.0;
    const double step = 2.0 * std::numbers::pi * frequency / SampleRate;
    const std::int64_t fade =
        std::min<std::int64_t>(SampleRate * FadeMilliseconds / 1000, frames / 2);

    std::array<std::int16_t, ChunkFrames> chunk;
    double phase = 0.0;
    for (std::int64_t done = 0; done < frames;) {
        const long count = long(std::min<std::int64_t>(ChunkFrames, frames - done));
        for (long i = 0; i < count; ++i, ++done) {
            const std::int64_t fromEdge = std::min(done, frames - 1 - done);
            const double envelope = fromEdge < fade ? double(fromEdge) / double(fade) : 1.0;
            chunk[i] = std::int16_t(std::lround(amplitude * envelope * std::sin(phase)));
            phase += step;
            if (phase >= 2.0 * std::numbers::pi)
                phase -= 2.0 * std::numbers::pi;
        }
        const ToneResult written = writeFrames(chunk.data(), count, deadline);
        if (written != ToneResult::Played)
            return written;
    }
    return ToneResult::Played;
}

ToneResult AlsaToneOutput::writeFrames(const std::int16_t *samples, long count,
                                       std::int64_t deadline)
{
    while (count > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, samples, snd_pcm_uframes_t(count));
        if (written == -EAGAIN) {
            // The buffer is full: wait for room, but not past the deadline.
            const int wait = pollMilliseconds(deadline);
            if (wait == 0)
                return ToneResult::Late;
            const int ready = snd_pcm_wait(m_pcm, wait);
            if (ready < 0 && !recover(ready))
                return ToneResult::Failed;
            continue;
        }
        if (written < 0) {
            if (!recover(written))
                return ToneResult::Failed;
            continue;
        }
        samples += written;
        count -= long(written);
    }
    return ToneResult::Played;
}

ToneResult AlsaToneOutput::waitUntilPlayed(std::int64_t deadline)
{
    // A tone shorter than the buffer has not started the device by itself.
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED && snd_pcm_start(m_pcm) < 0)
        return ToneResult::Failed;
    for (;;) {
        const snd_pcm_state_t state = snd_pcm_state(m_pcm);
        if (state == SND_PCM_STATE_XRUN)
            return ToneResult::Played; // ran dry: everything written has been played
        if (state != SND_PCM_STATE_RUNNING)
            return ToneResult::Failed; // suspended, disconnected or stopped under us
        const snd_pcm_sframes_t avail = snd_pcm_avail(m_pcm);
        if (avail == -EPIPE)
            return ToneResult::Played;
        if (avail < 0)
            return ToneResult::Failed;
        const std::int64_t left = deadline - now();
        if (left <= 0)
            return ToneResult::Late;
        if (snd_pcm_uframes_t(avail) >= m_bufferFrames) {
            // The buffer is empty. A sound server plays silence rather than running dry, and
            // what it has taken but not yet played is its own latency: wait that out.
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(m_pcm, &delay) < 0 || delay <= 0)
                return ToneResult::Played;
            const std::int64_t playing = std::int64_t(delay) * 1000000 / SampleRate;
            MonotonicTickClock().sleepUntil(now() + std::min(playing, left));
            return now() < deadline ? ToneResult::Played : ToneResult::Late;
        }
        const std::int64_t unplayed =
            std::int64_t(m_bufferFrames - snd_pcm_uframes_t(avail)) * 1000000 / SampleRate;
        MonotonicTickClock().sleepUntil(now() + std::clamp<std::int64_t>(unplayed, 1000, left));
    }
}

bool AlsaToneOutput::recover(long error)
{
    // An underrun or a suspend loses the samples in the buffer, not the device; resuming is
    // left out because its wait for the hardware has no deadline. A second one in the same
    // tone is taken for a device that has gone: PipeWire's plugin, its server gone, reports
    // underruns, and preparing it straight from there was seen to spin for good.
    if (error == -EPIPE || error == -ESTRPIPE) {
        if (m_ranDry)
            return false;
        m_ranDry = true;
        snd_pcm_drop(m_pcm);
        return snd_pcm_prepare(m_pcm) >= 0;
    }
    return error == -EINTR;
}

} // namespace tavolim
