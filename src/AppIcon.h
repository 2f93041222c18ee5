// The program's icon, embedded in the sizes a window's icon is shown at.
#pragma once

#include <QIcon>

class QWidget;

namespace tavolim {

/// The icon of the application and its window (title bar, task bar): 32 and
/// 48 pixels, and 64, 96 and 128 as well where a screen's device pixel ratio
/// is above 1. Launchers and menus take larger sizes from the icon theme that
/// the desktop entry names, not from the window.
QIcon TavolimIcon();

/// The application's icon when it has one, so that the window shares it and
/// it is decoded once; otherwise a new TavolimIcon().
QIcon WindowIcon();

/// Keeps \a window's icon in step with the screens: when a screen of more
/// than one device pixel per pixel is attached after the icon was chosen, or
/// the window moves to one, the icon gains the larger sizes, and the
/// application's with it when the window shares that. Call once the window's
/// native window exists.
void FollowScreensWithIcon(QWidget *window);

} // namespace tavolim
