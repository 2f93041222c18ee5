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

namespace tavolim {

namespace {

struct Installed
{
    bool chosen = false;
    TonePlayer *player = nullptr;
    PortBus *ports = nullptr;
    TickClock *clock = nullptr;
};

Installed g_installed;

// The ALSA player, ended by EndToneGenerator() on the program's way out. Should
// the process exit some other way, it is ended here among the static
// destructors, with the same rule: a worker still inside the sound library
// after the wait means the rest of them must not run.
struct AlsaPlayerHolder
{
    std::unique_ptr<ThreadedTonePlayer> player;
    ~AlsaPlayerHolder()
    {
        if (player && !EndToneGenerator()) {
            std::fputs("tavolim: a tone worker is still inside the sound library; the process "
                       "ends without its clean-up.\n",
                       stderr);
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
    }
};

// The real devices live as long as the program; the port model is built only
// when something first uses it, as it looks for the speaker device. The player
// shares the clock with its workers.
const std::shared_ptr<MonotonicTickClock> g_clock = std::make_shared<MonotonicTickClock>();
AlsaPlayerHolder g_alsa;
std::string g_alsaDevice;
std::unique_ptr<SpeakerPortBus> g_speakerPorts;
std::string g_speakerDevice;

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
            g_alsa.player = OpenAlsaTonePlayer(device, g_clock);
        } catch (const std::exception &) {
            // No thread for the player to be had, or no memory: no audio
            // device, as when it refuses to open.
            g_alsa.player.reset();
        }
        g_alsaDevice = device;
        g_installed.chosen = true;
        g_installed.player = g_alsa.player.get();
        if (!g_installed.player)
            speakerPorts(); // look for the speaker now rather than at the first tone
    }
    return g_installed.player ? TonePath::Audio : TonePath::Speaker;
}

TonePath CurrentTonePath()
{
    return InitToneGenerator();
}

std::string DescribeToneDevices()
{
    if (CurrentTonePath() == TonePath::Audio) {
        if (g_installed.player == g_alsa.player.get())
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
    return g_installed.player;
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
    if (g_installed.player == g_alsa.player.get())
        g_installed.player = nullptr;
    g_alsa.player.reset(); // waits for its worker until the deadline, or leaves it behind
    return ThreadedTonePlayer::waitForAllWorkers(*g_clock, deadline);
}

void ExitAfterToneGenerator(int status)
{
    if (EndToneGenerator())
        std::exit(status);
    std::fflush(nullptr);
    std::_Exit(status);
}

ScopedToneDevices::ScopedToneDevices(TonePlayer *player, PortBus *ports, TickClock *clock)
    : m_wasChosen(g_installed.chosen), m_player(g_installed.player), m_ports(g_installed.ports),
      m_clock(g_installed.clock)
{
    g_installed = Installed{true, player, ports, clock};
}

ScopedToneDevices::~ScopedToneDevices()
{
    g_installed = Installed{m_wasChosen, m_player, m_ports, m_clock};
}

} // namespace tavolim
