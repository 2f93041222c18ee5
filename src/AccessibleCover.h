// A cover over the window's controls (the splash) hides them from a screen
// reader as it hides them from the eye. While it is shown, assistive
// technology is not told that the keyboard focus has moved onto a control it
// covers: Orca would otherwise read out "Novo Desenho", which the focus rests
// on beneath the splash, though nobody can see or reach it there. The focus
// itself, and what the keys do, stay as they are.
#pragma once

class QObject;
class QWidget;

namespace tavolim {

/// Keeps focus news of the controls under \a cover (in its window, outside
/// it) from assistive technology while \a cover is visible. One cover at a
/// time; a later call replaces it. Needs the application object.
void HideFocusUnder(QWidget *cover);

/// Whether news that \a object took the focus is kept from assistive
/// technology now.
bool FocusHiddenByCover(const QObject *object);

} // namespace tavolim
