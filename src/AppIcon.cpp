// See AppIcon.h.
#include "AppIcon.h"

#include <QGuiApplication>
#include <span>

namespace tavolim {

QIcon TavolimIcon()
{
    // The pictures are decoded when a window is created with the icon, once
    // per copy of this QIcon: copies share what has been decoded.
    QIcon icon;
    // Title bars and task bars show the icon at 16 to 64 px; where the screen
    // has more device pixels than logical ones they take twice those sizes.
    static constexpr int Sizes[] = {32, 48, 64, 96, 128};
    const bool dense = qApp && qApp->devicePixelRatio() > 1.0;
    for (int size : std::span(Sizes).first(dense ? 5 : 2))
        icon.addFile(QStringLiteral(":/icons/tavolim-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon WindowIcon()
{
    const QIcon shared = QGuiApplication::windowIcon();
    return shared.isNull() ? TavolimIcon() : shared;
}

} // namespace tavolim
