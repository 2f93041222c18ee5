// The program's start-up and exit, as a function the thin main() calls.
#pragma once

#include <optional>
#include <string>

namespace tavolim {

/// Masks every floating-point exception for the whole process.
void MaskFloatingPointExceptions();

/// The platform Qt is to use (see platform/WindowSystem.h); nothing, with
/// the reason said on standard error, when no window system can be had.
std::optional<std::string> ChooseWindowSystem();

/// Names the application, gives it its icon and style. Call once the
/// application object exists.
void SetUpApplication();

/// Says why the main window could not be set up: on standard error and in
/// the error box, which waits to be closed.
void ReportStartFailure(const char *message);

/// Runs Tavolim; returns the exit status (0 after a normal close, 1 when the
/// window cannot be created or there is no desktop).
int RunTavolim(int argc, char **argv);

} // namespace tavolim
