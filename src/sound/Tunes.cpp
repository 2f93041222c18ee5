// Playing the answer tunes.
#include "sound/Tunes.h"

#include "sound/untPCSpeaker.h"

namespace tavolim {

// The arrays hold three and two tones, so a span fits both; their static storage keeps it valid.
std::span<const Tone> TuneFor(bool Right)
{
    if (Right)
        return RightTune;
    return WrongTune;
}

void PlayTune(bool Right)
{
    for (const Tone &tone : TuneFor(Right))
        PlayTone(tone.frequency, tone.duration);
}

} // namespace tavolim
