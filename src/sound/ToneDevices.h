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
/// A device that did not open is tried again at the first tone of each later tune, waiting
/// AlsaRetryWait at most (a sound server started, or started again, after the program); once
/// it opens, tones take the Audio path.
TonePath InitToneGenerator(const std::string &device = "default");

/// How long a tone's pause must be for the next tone to start a tune, in ms: the tones of a
/// tune follow one another with none.
inline constexpr int TuneBreak = 1000;

/// The path tones take now (making the start-up choice if it is still open).
TonePath CurrentTonePath();

/// One line on the devices in use, for diagnostics and benchmarks.
std::string DescribeToneDevices();

/// The devices in use; the routines of untPCSpeaker reach them through these.
TonePlayer *ActiveTonePlayer(); ///< null on the Speaker path
PortBus &ActivePortBus();
TickClock &ActiveTickClock();

/// Ends the tone generator: closes the ALSA player and waits for the tone workers of every
/// player to close their devices, ThreadedTonePlayer::ExitWait at most. True when none is
/// left inside the sound library; false when one is still stuck in a call into it (a sound
/// server that went away in the middle of it). No tone is meant to follow it.
bool EndToneGenerator();

/// The program's way out, std::exit(status). Once the tone generator has been started, every
/// exit() runs its exit rule first: EndToneGenerator(), and when a worker is still stuck in
/// the sound library, std::_Exit(status) after flushing the C streams, so that no static
/// destructor nor library clean-up runs under that call.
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
    struct Saved
    {
        bool chosen;
        bool substituted;
        TonePlayer *player;
        PortBus *ports;
        TickClock *clock;
    } m_was;
};

} // namespace tavolim
