// See Figures.h.
#include "logic/Figures.h"

#include <initializer_list>

namespace tavolim {

namespace {

using P = TParte;

// Numbers the parts from 1 in list order. Partes has 16 slots with index 0 left empty, so a list
// may hold at most 15 parts; the longest here, figure 10, has 12.
TFigura figura(std::initializer_list<TParte> partes)
{
    TFigura f;
    int i = 1;
    for (const TParte &p : partes)
        f.Partes[i++] = p;
    f.NumPartes = static_cast<std::int32_t>(partes.size());
    return f;
}

// The hexagon around (5,5) shared by figures 6 to 10, and the triangles on its sides.
const P h1{{5, 5, 4, 3, 3, 5, 0, 0}};
// With h1, these run clockwise round the centre, each sharing a side with the next. The closing 0,
// 0 marks the fourth vertex as absent, which makes the part a triangle.
const P h2{{5, 5, 3, 5, 4, 7, 0, 0}};
const P h3{{5, 5, 4, 7, 6, 7, 0, 0}};
const P h4{{5, 5, 6, 7, 7, 5, 0, 0}};
const P h5{{5, 5, 7, 5, 6, 3, 0, 0}};
const P h6{{5, 5, 6, 3, 4, 3, 0, 0}};
const P lowerLeft{{3, 5, 2, 3, 4, 3, 0, 0}};
const P lowerRight{{6, 3, 8, 3, 7, 5, 0, 0}};
const P top{{4, 7, 6, 7, 5, 9, 0, 0}};
const P upperLeft{{3, 5, 2, 7, 4, 7, 0, 0}};
const P upperRight{{7, 5, 6, 7, 8, 7, 0, 0}};
const P bottom{{4, 3, 5, 1, 6, 3, 0, 0}};

// The tilted rectangle of figure 4, reused by figure 5.
const P t1{{4, 1, 2, 3, 6, 3, 0, 0}};
const P t2{{2, 3, 4, 5, 6, 3, 0, 0}};
const P t3{{6, 3, 4, 5, 8, 5, 0, 0}};
const P t4{{8, 5, 4, 5, 6, 7, 0, 0}};

// The order inside each list is the part numbering, so moving an entry renumbers the parts of that
// figure.
TCatalogo build()
{
    TCatalogo c{};
    c[1] = figura({P{{2, 2, 2, 6, 6, 6, 0, 0}}, P{{6, 6, 6, 2, 2, 2, 0, 0}}});
    c[2] = figura({P{{2, 2, 2, 4, 4, 4, 4, 2}}, P{{2, 4, 2, 6, 4, 6, 4, 4}},
                   P{{4, 2, 4, 4, 6, 4, 6, 2}}, P{{4, 4, 4, 6, 6, 6, 6, 4}}});
    c[3] = figura({P{{2, 2, 2, 7, 3, 7, 3, 2}}, P{{3, 2, 3, 7, 4, 7, 4, 2}},
                   P{{4, 2, 4, 7, 5, 7, 5, 2}}});
    c[4] = figura({t1, t2, t3, t4});
    c[5] = figura({t1, t2, t3, t4, P{{4, 1, 8, 1, 6, 3, 0, 0}}, P{{8, 1, 6, 3, 8, 5, 0, 0}},
                   P{{2, 3, 2, 7, 4, 5, 0, 0}}, P{{4, 5, 2, 7, 6, 7, 0, 0}}});
    c[6] = figura({h1, h2, h3, h4, h5, h6});
    c[7] = figura({h1, h2, h3, h4, h5, h6, lowerLeft, lowerRight, top});
    c[8] = figura({h1, h2, h3, h4, h5, h6, lowerLeft, lowerRight});
    c[9] = figura({h1, h2, h3, h4, h5, h6, lowerLeft, lowerRight, upperLeft, upperRight});
    c[10] = figura({h1, h2, h3, h4, h5, h6, lowerLeft, lowerRight, upperLeft, upperRight, top,
                    bottom});
    return c;
}

} // namespace

const TCatalogo &CatalogoDeFiguras()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const TCatalogo catalogo = build();
    return catalogo;
}

CorRGB EscolheCorDePreenchimento(RandomSource &rnd)
{
    int r = rnd.random(70) + 20;
    const int g = rnd.random(80) + 20;
    const int b = rnd.random(70) + 20;
    // Equal draws of 30 give 50, 50, 50; red then becomes 100 and the colour is 1.0, 0.5, 0.5.
    if (r == g && g == b)
        r = 100;
    return {r / 100.0f, g / 100.0f, b / 100.0f};
}

int EscolheFigura(RandomSource &rnd, int anterior)
{
    int figura;
    // Draws again until the figure differs. An anterior outside 1..10, such as 0, accepts the
    // first draw.
    do {
        figura = rnd.random(NumFiguras) + 1;
    } while (figura == anterior);
    return figura;
}

std::array<bool, MaxPartes + 1> EscolhePartesPintadas(RandomSource &rnd, int n)
{
    std::array<bool, MaxPartes + 1> pintada{};
    int pintadas = 0;
    for (int i = 1; i <= n && i <= MaxPartes; ++i) {
        const bool bit = rnd.random(2) == 1;
        // The bit is drawn before this test, so forcing a part does not change the number of
        // draws. With n = 4 and parts 1 and 2 unpainted, part 3 is painted whatever its bit; part
        // 4 stays random.
        if (bit || (pintadas == 0 && i + 1 == n)) {
            pintada[i] = true;
            ++pintadas;
        }
    }
    return pintada;
}

int AreaDupla(const TParte &parte)
{
    int xs[4], ys[4], count = 0;
    for (int k = 0; k < 4; ++k) {
        const int x = parte.v[2 * k], y = parte.v[2 * k + 1];
        // Absent vertices are dropped first; otherwise the outline would run through the origin.
        if (x == 0 || y == 0)
            continue;
        xs[count] = x;
        ys[count] = y;
        ++count;
    }
    int twice = 0;
    for (int k = 0; k < count; ++k) {
        const int next = (k + 1) % count;
        // Shoelace sum over the closed outline. The first part of figure 1, (2,2) (2,6) (6,6),
        // gives 8 - 24 + 0 = -16: clockwise, with area 8.
        twice += xs[k] * ys[next] - xs[next] * ys[k];
    }
    return twice;
}

} // namespace tavolim
