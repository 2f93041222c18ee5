// The tone generator: one tone at a time, through the sound system when the
// machine has one, otherwise through the PC speaker's timer channel and gate.
// The devices behind these routines are chosen in ToneDevices.h.
#pragma once

#include <cstdint>

namespace tavolim {

/// Sounds `Frequency` Hz for `Duration` ms and returns when the tone has ended; the speaker is
/// silent afterwards. Blocks the calling thread for the whole tone.
void PlayTone(std::int32_t Frequency, std::int32_t Duration);

/// Starts the PC speaker sounding at `Frequency` Hz; 18 Hz and below play nothing. Leaves the
/// gate alone and changes only the divisor when the speaker is already on.
void StartSpeakerTone(std::uint16_t Frequency);

/// Returns once `Duration` ms have passed, sleeping 1 ms between readings of the tick count;
/// always sleeps at least once, so 0 or less lasts about a millisecond.
void WaitMilliseconds(std::int32_t Duration);

/// Writes the low 8 bits of `Value` to I/O port `Port`.
void WritePortByte(std::uint16_t Port, std::uint16_t Value);

/// Reads one byte from I/O port `Port`.
std::uint8_t ReadPortByte(std::uint16_t Port);

} // namespace tavolim
