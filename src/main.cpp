// Program entry: checks for a display, builds the application and the main
// window, and runs the event loop. The way out goes through the tone
// generator, so that no static destructor runs while a tone worker is still
// inside the sound library.
#include "ProgramEntry.h"
#include "sound/ToneDevices.h"

int main(int argc, char **argv)
{
    tavolim::ExitAfterToneGenerator(tavolim::RunTavolim(argc, argv));
}
