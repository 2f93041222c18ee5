"""The three still pictures of the splash panel: cartoon fractions, a
hexagon five-sixths green and a rectangle five-eighths blue."""

import math

import cairo

import glyphs
from style import INK, new_frame, saved

LINE = 1.6  # the thin black cutting lines


# ---------------------------------------------------------------- fractions


def _number(ctx, text, cx, baseline, em):
    """Number centred on cx, em pixels per em."""
    scale = em / 1000.0
    width = glyphs.text_width(text, scale, glyphs.CHERRY_BOMB) - 30 * scale * (len(text) - 1)
    glyphs.glyph_path(ctx, text, cx - width / 2, baseline, scale, tracking=-30)


def _fraction(ctx, num, den, cx, cy, size, angle, colour):
    """A stacked fraction of height about size, slanted and turned by angle."""
    shade = tuple(c * 0.55 for c in colour)
    light = tuple(min(1.0, c + 0.45) for c in colour)
    em = size * 0.62
    digit_h = em * 0.70  # the digits of this face are 700 units tall
    gap = size * 0.085
    bar_w = max(len(num), len(den)) * em * 0.62 + size * 0.12
    bar_h = size * 0.115

    def shape():
        _number(ctx, num, 0, -bar_h / 2 - gap, em)
        _number(ctx, den, 0, bar_h / 2 + gap + digit_h, em)
        ctx.new_sub_path()
        r = bar_h / 2
        ctx.arc(-bar_w / 2 + r, 0, r, math.pi / 2, 3 * math.pi / 2)
        ctx.arc(bar_w / 2 - r, 0, r, -math.pi / 2, math.pi / 2)
        ctx.close_path()

    with saved(ctx):
        ctx.translate(cx, cy)
        ctx.rotate(angle)
        ctx.transform(cairo.Matrix(1, 0, -0.22, 1, 0, 0))  # slant, as italics
        # Solid shadow, then the letters: ink outline, colour, shine.
        with saved(ctx):
            ctx.translate(size * 0.035, size * 0.035)
            shape()
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(size * 0.07)
            ctx.stroke_preserve()
            ctx.fill()
        shape()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(size * 0.065)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*colour)
        ctx.fill()
        with saved(ctx):
            shape()
            ctx.clip()
            ctx.translate(-size * 0.025, -size * 0.03)
            shape()
            ctx.set_source_rgb(*light)
            ctx.set_line_width(size * 0.02)
            ctx.stroke()
        shape()
        ctx.set_source_rgb(*shade)
        ctx.set_line_width(size * 0.012)
        ctx.stroke()


def fractions():
    surface, ctx = new_frame(200, 200)
    _fraction(ctx, "1", "4", 38, 44, 60, -0.20, (0.20, 0.72, 0.18))
    _fraction(ctx, "7", "8", 58, 138, 98, 0.12, (1.00, 0.55, 0.05))
    _fraction(ctx, "7", "16", 148, 52, 72, 0.22, (0.92, 0.12, 0.12))
    _fraction(ctx, "3", "5", 150, 148, 80, -0.16, (0.15, 0.40, 0.92))
    return surface


# ---------------------------------------------------------------- hexagon


def hexagon():
    """Flat top and bottom; five of six triangles green, the upper-left white."""
    w, h = 145, 119
    surface, ctx = new_frame(w, h)
    cx, cy = w / 2, h / 2
    r = (h - 4) / math.sqrt(3)
    corners = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
               for a in (0, 60, 120, 180, 240, 300)]
    green, white = (0.18, 0.85, 0.15), (1.0, 1.0, 1.0)
    for i in range(6):
        a, b = corners[i], corners[(i + 1) % 6]
        ctx.move_to(cx, cy)
        ctx.line_to(*a)
        ctx.line_to(*b)
        ctx.close_path()
        # Triangle 2 lies between the corners at 120 and 180 degrees: upper left.
        ctx.set_source_rgb(*(white if i == 2 else green))
        ctx.fill()
    ctx.set_source_rgb(0, 0, 0)
    ctx.set_line_width(LINE)
    for corner in corners:
        ctx.move_to(cx, cy)
        ctx.line_to(*corner)
    ctx.stroke()
    ctx.move_to(*corners[0])
    for corner in corners[1:]:
        ctx.line_to(*corner)
    ctx.close_path()
    ctx.set_line_join(cairo.LINE_JOIN_MITER)  # sharp corners, like a ruler drawing
    ctx.stroke()
    return surface


# ---------------------------------------------------------------- rectangle


def rectangle():
    """Two rows of four squares: top row 1, 2 and 4 blue, bottom row 2 and 3."""
    w, h = 200, 102
    surface, ctx = new_frame(w, h)
    side = (h - 4) / 2  # 49
    x0, y0 = (w - 4 * side) / 2, 2
    blue = {(0, 0), (0, 1), (0, 3), (1, 1), (1, 2)}
    for row in range(2):
        for col in range(4):
            ctx.rectangle(x0 + col * side, y0 + row * side, side, side)
            ctx.set_source_rgb(*((0.10, 0.35, 0.95) if (row, col) in blue else (1, 1, 1)))
            ctx.fill()
    ctx.set_source_rgb(0, 0, 0)
    ctx.set_line_width(LINE)
    for col in range(5):
        ctx.move_to(x0 + col * side, y0)
        ctx.line_to(x0 + col * side, y0 + 2 * side)
    for row in range(3):
        ctx.move_to(x0, y0 + row * side)
        ctx.line_to(x0 + 4 * side, y0 + row * side)
    ctx.set_line_cap(cairo.LINE_CAP_SQUARE)  # closes the corners
    ctx.stroke()
    return surface


PICTURES = {
    "fracoes.gif": fractions,
    "hexagono.gif": hexagon,
    "retangulo.gif": rectangle,
}
