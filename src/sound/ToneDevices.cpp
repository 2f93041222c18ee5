// The single place where the tone generator's devices are chosen and kept.
#include "sound/ToneDevices.h"

#include "sound/AlsaTonePlayer.h"
#include "sound/PcSpeakerDevice.h"
#include "sound/PortBus.h"
#include "sound/TickClock.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdlib.h>

namespace tavolim {

namespace {

struct Installed
{
    bool chosen = false;      // the start-up choice has been made
    bool substituted = false; // test doubles are in place
    TonePlayer *player = nullptr;
    PortBus *ports = nullptr;
    TickClock *clock = nullptr;
};

Installed g_installed;

// The real devices live as long as the program; the port model is built only
// when something first uses it, as it looks for the speaker device. The player
// shares the clock with its workers. It is ended by the exit rule below, which
// runs before these are destroyed.
const std::shared_ptr<MonotonicTickClock> g_clock = std::make_shared<MonotonicTickClock>();
std::unique_ptr<ThreadedTonePlayer> g_alsaPlayer;
bool g_alsaOpen = false;            // tones go to the ALSA player, not to the speaker
std::int64_t g_lastSpeakerTone = 0; // when a tone last went to the speaker instead
std::string g_alsaDevice;
std::unique_ptr<SpeakerPortBus> g_speakerPorts;
std::string g_speakerDevice;

// The one rule for the process's end: a tone worker still inside the sound library after
// the wait means that nothing else may run its clean-up under that call, so the process
// ends at once with the status it was ending with. Registered with on_exit() once the
// player exists, so that it runs before the static destructors of everything made
// earlier, the player's own among them; it sees every way out through exit().
void exitRule(int status, void *)
{
    if (EndToneGenerator())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

SpeakerPortBus &speakerPorts()
{
    if (!g_speakerPorts) {
        auto device = PcSpeakerDevice::find();
        g_speakerDevice = device->path();
        g_speakerPorts = std::make_unique<SpeakerPortBus>(std::move(device));
    }
    return *g_speakerPorts;
}

} // namespace

TonePath InitToneGenerator(const std::string &device)
{
    if (!g_installed.chosen) {
        try {
            g_alsaPlayer = std::make_unique<ThreadedTonePlayer>(AlsaToneOpener(device), g_clock);
            on_exit(exitRule, nullptr);
            g_alsaOpen = g_alsaPlayer->open(AlsaOpenWait) != ThreadedTonePlayer::OpenResult::Failed;
        } catch (const std::exception &) {
            // No thread for the player to be had, or no memory: no audio device, and none
            // to try again later.
            g_alsaPlayer.reset();
        }
        g_alsaDevice = device;
        g_installed.chosen = true;
        if (!g_alsaOpen)
            speakerPorts(); // look for the speaker now rather than at the first tone
    }
    if (g_installed.substituted)
        return g_installed.player ? TonePath::Audio : TonePath::Speaker;
    return g_alsaOpen ? TonePath::Audio : TonePath::Speaker;
}

TonePath CurrentTonePath()
{
    return InitToneGenerator();
}

std::string DescribeToneDevices()
{
    if (CurrentTonePath() == TonePath::Audio) {
        if (!g_installed.player)
            return "audio: ALSA device \"" + g_alsaDevice + "\"";
        return "audio: a substituted player";
    }
    if (g_installed.ports && g_installed.ports != g_speakerPorts.get())
        return "PC speaker: substituted ports";
    speakerPorts();
    return "PC speaker: ports modelled, sounding through " +
           (g_speakerDevice.empty() ? std::string("nothing (no writable speaker device)")
                                    : g_speakerDevice);
}

TonePlayer *ActiveTonePlayer()
{
    InitToneGenerator();
    if (g_installed.substituted)
        return g_installed.player;
    if (!g_alsaOpen && g_alsaPlayer) {
        // The device could not be had at start-up, or at the last try: a sound server may
        // have come since. Tried again at the first tone of a tune, never in its middle,
        // and only while no earlier try is still under way. One still opening when the wait
        // ends gets the tones once open, as at start-up.
        const std::int64_t now = g_clock->microseconds();
        const bool tuneStarts = now - g_lastSpeakerTone > std::int64_t(TuneBreak) * 1000;
        if (tuneStarts && !g_alsaPlayer->busy())
            g_alsaOpen =
                g_alsaPlayer->open(AlsaRetryWait) != ThreadedTonePlayer::OpenResult::Failed;
        if (!g_alsaOpen)
            g_lastSpeakerTone = now;
    }
    return g_alsaOpen ? g_alsaPlayer.get() : nullptr;
}

PortBus &ActivePortBus()
{
    return g_installed.ports ? *g_installed.ports : speakerPorts();
}

TickClock &ActiveTickClock()
{
    return g_installed.clock ? *g_installed.clock : *g_clock;
}

bool EndToneGenerator()
{
    const std::int64_t deadline =
        g_clock->microseconds() + std::int64_t(ThreadedTonePlayer::ExitWait) * 1000;
    g_alsaOpen = false;
    g_alsaPlayer.reset(); // waits for its worker until the deadline, or leaves it behind
    return ThreadedTonePlayer::waitForAllWorkers(*g_clock, deadline);
}

void ExitAfterToneGenerator(int status)
{
    std::exit(status); // the exit rule ends the tone generator
}

ScopedToneDevices::ScopedToneDevices(TonePlayer *player, PortBus *ports, TickClock *clock)
    : m_was{g_installed.chosen, g_installed.substituted, g_installed.player, g_installed.ports,
            g_installed.clock}
{
    g_installed = Installed{true, true, player, ports, clock};
}

ScopedToneDevices::~ScopedToneDevices()
{
    g_installed =
        Installed{m_was.chosen, m_was.substituted, m_was.player, m_was.ports, m_was.clock};
}

} // namespace tavolim
