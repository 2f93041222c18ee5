// Putting the ALSA output behind the worker thread.
#include "sound/AlsaTonePlayer.h"

#include "sound/AlsaToneOutput.h"

#include <alsa/asoundlib.h>

namespace tavolim {

namespace {

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

} // namespace

ToneOutputOpener AlsaToneOpener(const std::string &device)
{
    // Set here, before any worker runs, so that no two threads ever set it at once.
    snd_lib_error_set_handler(ignoreAlsaError);
    return [device]() -> std::unique_ptr<ToneOutput> { return AlsaToneOutput::open(device); };
}

std::unique_ptr<ThreadedTonePlayer> OpenAlsaTonePlayer(const std::string &device,
                                                       std::shared_ptr<TickClock> clock)
{
    auto player = std::make_unique<ThreadedTonePlayer>(AlsaToneOpener(device), std::move(clock));
    if (player->open(AlsaOpenWait) == ThreadedTonePlayer::OpenResult::Failed)
        return nullptr;
    return player;
}

} // namespace tavolim
