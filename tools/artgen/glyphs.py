"""Letters of the Cherry Bomb typeface as cairo paths, so lettering in the
pictures does not depend on the fonts installed where they are drawn."""

import functools

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

CHERRY_BOMB = "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf"


class _CairoPen(BasePen):
    def __init__(self, glyph_set, ctx, x, y, scale):
        super().__init__(glyph_set)
        self.ctx, self.x, self.y, self.s = ctx, x, y, scale

    def _p(self, pt):
        return self.x + pt[0] * self.s, self.y - pt[1] * self.s

    def _moveTo(self, pt):
        self.ctx.move_to(*self._p(pt))

    def _lineTo(self, pt):
        self.ctx.line_to(*self._p(pt))

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(*self._p(p1), *self._p(p2), *self._p(p3))

    def _qCurveToOne(self, p1, p2):
        p0 = self._getCurrentPoint()
        c1 = (p0[0] + 2 / 3 * (p1[0] - p0[0]), p0[1] + 2 / 3 * (p1[1] - p0[1]))
        c2 = (p2[0] + 2 / 3 * (p1[0] - p2[0]), p2[1] + 2 / 3 * (p1[1] - p2[1]))
        self._curveToOne(c1, c2, p2)

    def _closePath(self):
        self.ctx.close_path()


@functools.lru_cache(maxsize=None)
def _font(path):
    font = TTFont(path)
    return font, font.getGlyphSet(), font.getBestCmap()


def text_width(text, scale=1.0, font_path=CHERRY_BOMB):
    font, _, cmap = _font(font_path)
    return sum(font["hmtx"][cmap[ord(c)]][0] for c in text) * scale


def glyph_path(ctx, text, x, y, scale, font_path=CHERRY_BOMB, tracking=0.0):
    """Appends the outlines of text to the current path, baseline at (x, y),
    scale in pixels per font unit."""
    font, glyphs, cmap = _font(font_path)
    for c in text:
        name = cmap[ord(c)]
        glyphs[name].draw(_CairoPen(glyphs, ctx, x, y, scale))
        x += (font["hmtx"][name][0] + tracking) * scale
    return x
