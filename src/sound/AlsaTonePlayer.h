// The tone player of the audio path: sine tones through an ALSA device, played
// by a worker thread so that no tone holds its caller much past its length.
#pragma once

#include "sound/ThreadedTonePlayer.h"

#include <memory>
#include <string>

namespace tavolim {

class TickClock;

/// How long opening the device may hold the caller. A device that has not answered by then
/// (a sound server that has stopped) is kept: tones reach it once it answers.
inline constexpr std::int32_t AlsaOpenWait = 500;
/// How long trying again a device that did not open may hold the first tone of a tune.
inline constexpr std::int32_t AlsaRetryWait = 100;

/// What opens the ALSA playback `device` for a tone worker, each time with the machine's ALSA
/// configuration read afresh, so that a sound server that has come since is found. alsa-lib's
/// own error printing is switched off for the whole process.
ToneOutputOpener AlsaToneOpener(const std::string &device);

/// Opens the ALSA playback `device` ("default" reaches the desktop's sound server,
/// "file:'/path',raw" writes the samples to a file) on a worker thread. Returns null when
/// the device refuses to open. alsa-lib's own error printing is switched off for the whole
/// process.
std::unique_ptr<ThreadedTonePlayer> OpenAlsaTonePlayer(const std::string &device,
                                                       std::shared_ptr<TickClock> clock);

} // namespace tavolim
