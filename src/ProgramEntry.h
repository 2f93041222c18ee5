// The program's start-up and exit, as a function the thin main() calls.
#pragma once

#include <string>
#include <vector>

namespace tavolim {

/// Masks every floating-point exception for the whole process.
void MaskFloatingPointExceptions();

/// Whether an X display can be reached; \a why says why not.
bool DisplayAvailable(std::string *why);

/// The command line handed to Qt: the program's own, with Qt's X11 platform
/// forced (the drawing panel needs GLX, also under Wayland).
class QtArguments
{
public:
    QtArguments(int argc, char **argv);
    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};

/// Names the application, gives it its icon and style. Call once the
/// application object exists.
void SetUpApplication();

/// Says why the main window could not be set up: on standard error and in
/// the error box, which waits to be closed.
void ReportStartFailure(const char *message);

/// Runs Tavolim; returns the exit status (0 after a normal close, 1 when the
/// window cannot be created or there is no display).
int RunTavolim(int argc, char **argv);

} // namespace tavolim
