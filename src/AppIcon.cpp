// See AppIcon.h.
#include "AppIcon.h"

#include <QGuiApplication>

namespace tavolim {

QIcon TavolimIcon()
{
    // The pictures are decoded when a window is created with the icon, once
    // per copy of this QIcon: copies share what has been decoded.
    QIcon icon;
    for (int size : {32, 48})
        icon.addFile(QStringLiteral(":/icons/tavolim-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon WindowIcon()
{
    const QIcon shared = QGuiApplication::windowIcon();
    return shared.isNull() ? TavolimIcon() : shared;
}

} // namespace tavolim
