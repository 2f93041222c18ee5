// The single place where the tone generator's devices are chosen and kept.
#include "sound/ToneDevices.h"

#include "sound/AlsaTonePlayer.h"
#include "sound/PcSpeakerDevice.h"
#include "sound/PortBus.h"
#include "sound/TickClock.h"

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

// The real devices live as long as the program; the port model is built only
// when something first uses it, as it looks for the speaker device. The player
// shares the clock with its workers.
const std::shared_ptr<MonotonicTickClock> g_clock = std::make_shared<MonotonicTickClock>();
std::unique_ptr<ThreadedTonePlayer> g_alsaPlayer;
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
        g_alsaPlayer = OpenAlsaTonePlayer(device, g_clock);
        g_alsaDevice = device;
        g_installed.chosen = true;
        g_installed.player = g_alsaPlayer.get();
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
        if (g_installed.player == g_alsaPlayer.get())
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
