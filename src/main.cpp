// Program entry: checks for a display, builds the application and the main
// window, and runs the event loop.
#include "ProgramEntry.h"

int main(int argc, char **argv)
{
    return tavolim::RunTavolim(argc, argv);
}
