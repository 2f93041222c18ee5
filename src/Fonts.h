// The program's typefaces, embedded so it looks the same on every machine:
// Liberation Sans for the texts of the window and Cherry Bomb for the
// decorative texts of the splash.
#pragma once

#include <QFont>

namespace tavolim {

/// Registers the embedded fonts with Qt; call once after the application exists.
void RegisterEmbeddedFonts();

/// The window's text face at a character height of \a pixels.
QFont UiFont(int pixels, bool bold = false);
/// The splash's decorative face at a character height of \a pixels.
QFont SplashFont(int pixels);

} // namespace tavolim
