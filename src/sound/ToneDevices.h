// The devices behind the tone generator: which way tones are made, chosen once
// at start-up, and the hook through which tests put doubles in their place.
#pragma once

#include <string>

namespace tavolim {

class PortBus;
class TickClock;
class TonePlayer;

/// How PlayTone makes its tones.
enum class TonePath {
    Audio,   ///< whole tones through the sound system, in place of a beep service
    Speaker, ///< the PC speaker's ports, driven byte by byte
};

/// Makes the start-up choice: the Audio path when the ALSA `device` opens, the Speaker path
/// (ports modelled, sounded by the kernel's PC-speaker driver where that is writable)
/// otherwise, also when the player's worker thread cannot be created. Only the first call chooses;
/// later calls return the path already chosen. PlayTone makes the choice itself if nobody has.
TonePath InitToneGenerator(const std::string &device = "default");

/// The path tones take now (making the start-up choice if it is still open).
TonePath CurrentTonePath();

/// One line on the devices in use, for diagnostics and benchmarks.
std::string DescribeToneDevices();

/// The devices in use; the routines of untPCSpeaker reach them through these.
TonePlayer *ActiveTonePlayer(); ///< null on the Speaker path
PortBus &ActivePortBus();
TickClock &ActiveTickClock();

/// Ends the tone generator for the process's exit: closes the ALSA player and waits for the
/// tone workers of every player to close their devices, ThreadedTonePlayer::ExitWait at
/// most. True when none is left inside the sound library; false when one is still stuck in
/// a call into it (a sound server that went away in the middle of it). The process must then
/// not run its static destructors, nor let the libraries run their clean-up, under that
/// call: it ends with std::_Exit. Call it last: no tone is meant to follow it.
bool EndToneGenerator();

/// The program's way out: EndToneGenerator(), then std::exit(status) when every tone worker
/// has left the sound library, or std::_Exit(status), after flushing the C streams, when one
/// is stuck in it.
[[noreturn]] void ExitAfterToneGenerator(int status);

/// Puts test doubles in place of the devices for its own lifetime, then restores what was in
/// use before. A non-null `player` selects the Audio path, null the Speaker path; a null
/// `ports` or `clock` leaves the real one in place.
class ScopedToneDevices
{
public:
    explicit ScopedToneDevices(TonePlayer *player, PortBus *ports = nullptr,
                               TickClock *clock = nullptr);
    ~ScopedToneDevices();
    ScopedToneDevices(const ScopedToneDevices &) = delete;
    ScopedToneDevices &operator=(const ScopedToneDevices &) = delete;

private:
    // What was installed before, restored on destruction.
    bool m_wasChosen;
    TonePlayer *m_player;
    PortBus *m_ports;
    TickClock *m_clock;
};

} // namespace tavolim
