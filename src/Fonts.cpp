// See Fonts.h.
#include "Fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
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
                             ":/fonts/LiberationSans-Bold.ttf", ":/fonts/CherryBomb-Latin.ttf"}) {
        // Read where it is embedded: registered by its name, the font would
        // be copied out once for the font database and again for each use.
        const QResource font{QString::fromLatin1(file)};
        if (font.isValid() && font.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(font.data()), qsizetype(font.size())));
        else
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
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
