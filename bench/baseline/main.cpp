// The benchmarks' baseline program: the baseline window (BaselineWindow.h) and
// nothing else: no pictures, no fonts, no logic. With --draw it also draws one
// outlined triangle, to tell what drawing anything costs in the OpenGL driver.
#include "BaselineWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::BaselineWindow baseline;
    if (!baseline.build(QCoreApplication::arguments().contains(QStringLiteral("--draw"))))
        return 1;
    baseline.window.show();
    return app.exec();
}
