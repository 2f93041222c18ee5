// See AppIcon.h.
#include "AppIcon.h"

namespace tavolim {

QIcon TavolimIcon()
{
    QIcon icon;
    for (int size : {32, 48, 64, 96, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tavolim-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tavolim
