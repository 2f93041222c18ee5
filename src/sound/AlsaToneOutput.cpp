// Sine tones through ALSA. The device is never put in blocking mode: every
// wait for room in its buffer is a poll that ends at the tone's deadline, and
// what is still unwritten then is dropped.
//
// The tones of a tune are one stream. A tune's first tone starts the device with
// a short lead of silence, and each tone is queued behind the one before; the
// caller hands the next tone over at the previous one's end by the clock, when
// that lead is still in the buffer, so the device never runs dry between notes
// and is never stopped and prepared in the middle of a tune (a sound server
// such as PulseAudio drops the stream and makes a new one then, which loses
// notes). The buffer is several times the lead so that a worker held off the
// processor for a while (a busy machine) still finds samples to spare.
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

// How far ahead of the device the worker may write: what it has to spare when a busy machine
// keeps it off the processor.
constexpr unsigned LatencyMicroseconds = 250000;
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
    // The configuration is read afresh for each opening rather than taken from alsa-lib's
    // cache: its hooks (Debian's, which sends "default" to PulseAudio only if a server
    // answers) then see the sound server as it is now, not as it was at the first opening.
    snd_config_t *configuration = nullptr;
    snd_config_update_t *update = nullptr;
    if (snd_config_update_r(&configuration, &update, nullptr) < 0) {
        if (configuration)
            snd_config_delete(configuration);
        if (update)
            snd_config_update_free(update);
        return nullptr;
    }
    snd_pcm_t *pcm = nullptr;
    const int opened = snd_pcm_open_lconf(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK,
                                          SND_PCM_NONBLOCK, configuration);
    snd_config_delete(configuration);
    snd_config_update_free(update);
    if (opened < 0)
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
    auto output = std::unique_ptr<AlsaToneOutput>(new AlsaToneOutput(pcm, bufferFrames));
    if (!output->warmUp())
        return nullptr;
    return output;
}

bool AlsaToneOutput::warmUp()
{
    // A sound server links a new stream to its sink when it first runs (PipeWire): the first
    // tune on a stream never started was heard cut, 50 ms at its start and 50 ms between its
    // notes. A short silence played now takes that first start away from the tunes.
    const std::int64_t deadline = now() + std::int64_t(WarmUpWait) * 1000;
    if (writeTone(0, std::int64_t(WarmUpMilliseconds) * SampleRate / 1000, deadline) ==
            ToneResult::Failed ||
        (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED && snd_pcm_start(m_pcm) < 0))
        return false;
    for (;;) {
        const std::int64_t at = playedOutAt();
        if (at == 0 || at <= now() || now() >= deadline)
            break;
        MonotonicTickClock().sleepUntil(std::min(at, deadline));
    }
    return stop();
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
    ToneResult result = ToneResult::Played;
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED)
        result = writeTone(0, std::int64_t(LeadMilliseconds) * SampleRate / 1000, deadline);
    if (result == ToneResult::Played)
        result = writeTone(frequency, std::int64_t(duration) * SampleRate / 1000, deadline);
    // A tone shorter than the buffer has not started the device by itself.
    if (result == ToneResult::Played && snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED &&
        snd_pcm_start(m_pcm) < 0)
        result = ToneResult::Failed;
    // Running dry in the middle of a tone and then making no headway is what a sound server
    // that has gone away looks like through its plugin (measured with PipeWire): only a
    // new connection reaches the server that takes its place. A broken device is closed as
    // it is.
    if (result == ToneResult::Late && m_ranDry)
        return ToneResult::Failed;
    // A late device starts the next tone on a fresh stream: what it has not taken is dropped.
    if (result == ToneResult::Late && !stop())
        return ToneResult::Failed;
    return result;
}

std::int64_t AlsaToneOutput::playedOutAt()
{
    const snd_pcm_state_t state = snd_pcm_state(m_pcm);
    if (state == SND_PCM_STATE_PREPARED)
        return 0;
    const snd_pcm_sframes_t avail = snd_pcm_avail(m_pcm);
    if (state != SND_PCM_STATE_RUNNING || avail < 0)
        return now(); // ran dry, or broke: the worker stops the stream at once
    // What is still in the buffer, or the delay the device reports if that is longer: the
    // server plugins report no delay, or none beyond their buffer, and stopping a stream
    // drops what its buffer holds.
    snd_pcm_sframes_t unplayed =
        std::max<snd_pcm_sframes_t>(0, snd_pcm_sframes_t(m_bufferFrames) - avail);
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) == 0)
        unplayed = std::max(unplayed, delay);
    return now() + std::int64_t(unplayed) * 1000000 / SampleRate;
}

bool AlsaToneOutput::stop()
{
    // Stopping drops whatever the device has not played; the file device writes out what it
    // holds. Preparing readies the device for the next tune.
    snd_pcm_drop(m_pcm);
    return snd_pcm_prepare(m_pcm) >= 0;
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
