// The two tunes that answer the pupil: rising for a right answer, falling for
// a wrong one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tavolim {

struct Tone
{
    std::int32_t frequency; ///< Hz
    std::int32_t duration;  ///< ms
};

inline constexpr std::array<Tone, 3> RightTune{{{220, 200}, {880, 200}, {880, 200}}};
inline constexpr std::array<Tone, 2> WrongTune{{{440, 200}, {220, 400}}};

/// The right tune when `Right` is true, the wrong tune otherwise.
std::span<const Tone> TuneFor(bool Right);

/// Plays the tune tone after tone through PlayTone, without pauses, and returns when it has
/// ended (about 600 ms for either tune).
void PlayTune(bool Right);

} // namespace tavolim
