// Sine tones through ALSA. Each tone is written whole, drained so that it has
// been heard when play() returns, and held to its full length with the clock,
// because devices such as "null" and "file" consume samples at once.
#include "sound/AlsaTonePlayer.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <array>
#include <cerrno>
#include <cmath>
#include <numbers>
#include <time.h>

namespace tavolim {

namespace {

// Small enough that a tone is heard promptly, large enough not to underrun on a busy desktop.
constexpr unsigned LatencyMicroseconds = 50000;
constexpr long ChunkFrames = 1024;

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

timespec monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

void sleepUntil(timespec start, std::int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    timespec until = start;
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

std::unique_ptr<AlsaTonePlayer> AlsaTonePlayer::open(const std::string &device)
{
    snd_lib_error_set_handler(ignoreAlsaError);
    snd_pcm_t *pcm = nullptr;
    // Opened without blocking so that a device held by another program fails at once
    // instead of stalling start-up; playback itself blocks.
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    if (snd_pcm_nonblock(pcm, 0) < 0 ||
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                           LatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaTonePlayer>(new AlsaTonePlayer(pcm));
}

AlsaTonePlayer::AlsaTonePlayer(snd_pcm_t *pcm) : m_pcm(pcm) {}

AlsaTonePlayer::~AlsaTonePlayer()
{
    snd_pcm_close(m_pcm);
}

void AlsaTonePlayer::play(std::int32_t frequency, std::int32_t duration)
{
    const timespec start = monotonicNow();
    if (duration > 0 && !m_broken) {
        writeTone(frequency, std::int64_t(duration) * SampleRate / 1000);
        snd_pcm_drain(m_pcm);
        // Draining leaves the device stopped; ready it for the next tone.
        if (snd_pcm_prepare(m_pcm) < 0)
            m_broken = true;
    }
    sleepUntil(start, duration);
}

void AlsaTonePlayer::writeTone(std::int32_t frequency, std::int64_t frames)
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
        if (!writeFrames(chunk.data(), count))
            return;
    }
}

bool AlsaTonePlayer::writeFrames(const std::int16_t *samples, long count)
{
    while (count > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, samples, snd_pcm_uframes_t(count));
        if (written < 0) {
            // Underruns and suspends are recovered from; anything else ends this tone, and
            // the caller's hold still gives it its length.
            if (snd_pcm_recover(m_pcm, int(written), 1) < 0)
                return false;
            continue;
        }
        samples += written;
        count -= long(written);
    }
    return true;
}

} // namespace tavolim
