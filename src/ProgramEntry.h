// The program's start-up and exit, as a function the thin main() calls.
#pragma once

#include <string>

namespace tavolim {

/// Masks every floating-point exception for the whole process.
void MaskFloatingPointExceptions();

/// Whether an X display can be reached; \a why says why not.
bool DisplayAvailable(std::string *why);

/// Runs Tavolim; returns the exit status (0 after a normal close, 1 when the
/// window cannot be created or there is no display).
int RunTavolim(int argc, char **argv);

} // namespace tavolim
