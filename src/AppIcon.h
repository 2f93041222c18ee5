// The program's icon, embedded in every size the desktop asks for.
#pragma once

#include <QIcon>

namespace tavolim {

/// The icon of the application and its window (title bar, taskbar).
QIcon TavolimIcon();

} // namespace tavolim
