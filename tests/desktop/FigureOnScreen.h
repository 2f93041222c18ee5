// Reading the drawing panel from the screen, as a sighted pupil does: which
// figure of the catalogue it shows, and how many of its parts are painted.
#pragma once

#include "logic/Figures.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <cmath>

namespace tavolim::desktop {

inline bool isOutline(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) <= 40;
}

/// Grid point (gx, gy) on the 300-pixel panel: 30 gx + 10 pixels from the
/// left, 30 gy + 10 from the bottom.
inline QPoint panelPixel(double gx, double gy)
{
    return {int(std::lround(TamanhoDaGrade * gx + 10)),
            int(std::lround(290 - TamanhoDaGrade * gy))};
}

inline bool outlineNear(const QImage &panel, QPoint p)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (panel.rect().contains(q) && isOutline(panel.pixel(q)))
                return true;
        }
    return false;
}

/// The corners of part \a p of \a fig, in grid units.
inline QList<QPoint> cornersOf(const TFigura &fig, int p)
{
    QList<QPoint> corners;
    for (int v = 0; v < 4; ++v) {
        const QPoint c(fig.Partes[p].v[2 * v], fig.Partes[p].v[2 * v + 1]);
        if (c.x() != 0 && c.y() != 0)
            corners << c;
    }
    return corners;
}

/// Which figure of the catalogue \a panel (a 300 x 300 grab) shows: the one
/// with the most parts whose every outline shows black at its middle and whose
/// outlines span the same grid box as the black on the panel. 0 when none fits.
inline int figureOnPanel(const QImage &panel)
{
    QRect black;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x)
            if (isOutline(panel.pixel(x, y)))
                black |= QRect(x, y, 1, 1);
    auto gridX = [](int px) { return int(std::lround((px - 10) / double(TamanhoDaGrade))); };
    auto gridY = [](int py) { return int(std::lround((290 - py) / double(TamanhoDaGrade))); };
    const int left = gridX(black.left()), right = gridX(black.right());
    const int bottom = gridY(black.bottom()), top = gridY(black.top());
    const TCatalogo &figures = CatalogoDeFiguras();
    int best = 0;
    for (int f = 1; f <= NumFiguras; ++f) {
        const TFigura &fig = figures[f];
        bool outlined = true;
        int minX = 99, maxX = 0, minY = 99, maxY = 0;
        for (int p = 1; p <= fig.NumPartes && outlined; ++p) {
            const QList<QPoint> corners = cornersOf(fig, p);
            for (qsizetype v = 0; v < corners.size() && outlined; ++v) {
                const QPoint a = corners[v], b = corners[(v + 1) % corners.size()];
                minX = std::min(minX, a.x()), maxX = std::max(maxX, a.x());
                minY = std::min(minY, a.y()), maxY = std::max(maxY, a.y());
                outlined =
                    outlineNear(panel, panelPixel((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0));
            }
        }
        if (outlined && minX == left && maxX == right && minY == bottom && maxY == top &&
            (best == 0 || fig.NumPartes > figures[best].NumPartes))
            best = f;
    }
    return best;
}

/// How many parts of figure \a figure are painted on \a panel: those whose
/// middle is not the panel's grey (0.8, which no fill colour is: a fill's
/// three hundredths are never all 80).
inline int paintedPartsOnPanel(const QImage &panel, int figure)
{
    const TFigura &fig = CatalogoDeFiguras()[figure];
    int painted = 0;
    for (int p = 1; p <= fig.NumPartes; ++p) {
        const QList<QPoint> corners = cornersOf(fig, p);
        double gx = 0, gy = 0;
        for (const QPoint &c : corners)
            gx += c.x(), gy += c.y();
        const QRgb c = panel.pixel(panelPixel(gx / corners.size(), gy / corners.size()));
        const bool grey = std::abs(qRed(c) - 204) <= 1 && std::abs(qGreen(c) - 204) <= 1 &&
                          std::abs(qBlue(c) - 204) <= 1;
        if (!grey)
            ++painted;
    }
    return painted;
}

} // namespace tavolim::desktop
