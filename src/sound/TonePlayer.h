// Where a whole tone goes when the system can play sound: the audio output
// that takes the place of a beep service.
#pragma once

#include <cstdint>

namespace tavolim {

class TonePlayer
{
public:
    virtual ~TonePlayer() = default;
    /// Sounds `frequency` Hz for `duration` ms and returns when the tone has ended, never
    /// sooner than `duration` ms after the call. Failures are not reported.
    virtual void play(std::int32_t frequency, std::int32_t duration) = 0;
};

} // namespace tavolim
