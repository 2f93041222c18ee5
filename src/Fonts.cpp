// See Fonts.h.
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavolim {

namespace {
const char *const UiFamily = "Liberation Sans";
const char *const SplashFamily = "Cherry Bomb";

QFont fontWithPixelSize(const char *family, int pixels, bool bold)
{
    QFont f{QString::fromLatin1(family)};
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
} // namespace

void RegisterEmbeddedFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char *file : {":/fonts/LiberationSans-Regular.ttf",
                             ":/fonts/LiberationSans-Bold.ttf", ":/fonts/CherryBomb-Latin.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

QFont UiFont(int pixels, bool bold)
{
    return fontWithPixelSize(UiFamily, pixels, bold);
}

QFont SplashFont(int pixels)
{
    return fontWithPixelSize(SplashFamily, pixels, false);
}

} // namespace tavolim
