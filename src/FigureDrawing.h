// Drawing a figure with OpenGL 1.1 immediate mode into the current context:
// the flat projection of the figures, and one drawing (outlines and fills).
#pragma once

#include "logic/Figures.h"

namespace tavolim {

/// What is on the panel: enough to draw exactly the same picture again.
struct Desenho
{
    int figura = 0; ///< 0: nothing drawn yet
    std::array<bool, MaxPartes + 1> pintada{};
    CorRGB cor;
};

/// Grid point (x, y) lands 30x + 10 pixels from the left and 30y + 10 from
/// the bottom of a 300 x 300 panel. Leaves the projection matrix selected.
void InstalaProjecaoPlana();

/// Clears to grey 0.8 and draws \a desenho: 2-px black outlines of every part
/// and the painted parts filled, outlines left visible over the fills. On a
/// screen with \a pixelRatio device pixels per pixel the lines widen with it.
void DesenhaFigura(const Desenho &desenho, double pixelRatio = 1.0);

/// Emits a part's vertices, skipping absent ones.
void EmiteVertices(const TParte &parte);

} // namespace tavolim
