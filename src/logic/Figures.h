// The ten exercise figures and the rules of a drawing: the fill colour, the
// choice of figure and which parts are painted. Plain data, no OpenGL.
#pragma once

#include "logic/RandomSource.h"

#include <array>
#include <cstdint>

namespace tavolim {

/// One part: four grid vertices x1,y1 .. x4,y4; a vertex with x or y 0 is absent.
struct TParte
{
    std::array<std::int8_t, 8> v{};
};

struct TFigura
{
    std::array<TParte, 16> Partes{}; ///< parts 1..15; index 0 unused
    std::int32_t NumPartes = 0;
};

constexpr int NumFiguras = 10;
constexpr int MaxPartes = 15;
/// Drawing units per grid unit.
constexpr int TamanhoDaGrade = 30;

using TCatalogo = std::array<TFigura, NumFiguras + 1>; ///< figures 1..10; index 0 unused

/// The catalogue of figures, in its fixed order.
const TCatalogo &CatalogoDeFiguras();

struct CorRGB
{
    float r = 0, g = 0, b = 0;
    friend bool operator==(const CorRGB &, const CorRGB &) = default;
};

/// The fill colour: red 20..89, green 20..99, blue 20..89 hundredths; when all
/// three draws are equal the red becomes 1.0, so the fill is never a grey.
CorRGB EscolheCorDePreenchimento(RandomSource &rnd);

/// A figure from 1 to 10 other than \a anterior (at least one draw is made).
int EscolheFigura(RandomSource &rnd, int anterior);

/// Which of parts 1..n are painted: one random bit each; the part before the
/// last is forced when nothing was painted before it. Index 0 unused.
std::array<bool, MaxPartes + 1> EscolhePartesPintadas(RandomSource &rnd, int n);

/// Twice the signed area of a part in grid units (negative when clockwise).
int AreaDupla(const TParte &parte);

} // namespace tavolim
