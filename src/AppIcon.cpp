// See AppIcon.h.
#include "AppIcon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <span>

namespace tavolim {

namespace {

// Title bars and task bars show the icon at 16 to 64 px; where the screen
// has more device pixels than logical ones they take twice those sizes.
constexpr int Sizes[] = {32, 48, 64, 96, 128};
constexpr std::size_t PlainSizes = 2;

bool denseScreen(const QScreen *screen)
{
    return screen && screen->devicePixelRatio() > 1.0;
}

bool anyDenseScreen()
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (denseScreen(screen))
            return true;
    return false;
}

QIcon iconInSizes(bool dense)
{
    // The pictures are decoded when a window is created with the icon, once
    // per copy of this QIcon: copies share what has been decoded.
    QIcon icon;
    for (int size : std::span(Sizes).first(dense ? std::size(Sizes) : PlainSizes))
        icon.addFile(QStringLiteral(":/icons/tavolim-%1.png").arg(size), QSize(size, size));
    return icon;
}

bool hasDenseSizes(const QIcon &icon)
{
    return icon.availableSizes().contains(QSize(Sizes[PlainSizes], Sizes[PlainSizes]));
}

} // namespace

QIcon TavolimIcon()
{
    return iconInSizes(qApp && anyDenseScreen());
}

QIcon WindowIcon()
{
    const QIcon shared = QGuiApplication::windowIcon();
    return shared.isNull() ? TavolimIcon() : shared;
}

void FollowScreensWithIcon(QWidget *window)
{
    const auto follow = [window] {
        const QIcon current = window->windowIcon();
        if (hasDenseSizes(current) || !(anyDenseScreen() || denseScreen(window->screen())))
            return;
        const QIcon dense = iconInSizes(true);
        if (current.cacheKey() == QGuiApplication::windowIcon().cacheKey())
            QGuiApplication::setWindowIcon(dense);
        window->setWindowIcon(dense);
    };
    QObject::connect(qApp, &QGuiApplication::screenAdded, window, follow);
    if (QWindow *handle = window->windowHandle())
        QObject::connect(handle, &QWindow::screenChanged, window, follow);
}

} // namespace tavolim
