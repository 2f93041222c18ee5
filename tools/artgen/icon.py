"""The application icon: on white, a square cut into four white quarters,
each with a thick black shadow along its right and lower edges.

The design lives on a 32-unit grid. Every size snaps it to whole pixels so
the bars stay sharp; 32 x 32 is written with a 16-colour palette.
"""

import cairo
from PIL import Image

from gifwriter import surface_to_rgba

GRID = 32
QUARTER = 10  # white part of a quarter
BAR = 3  # shadow thickness
CELLS = (3, 16)  # top-left corners of the quarters, on both axes
EDGE = (0.45, 0.45, 0.45)  # thin edge that shows the quarters on white
SIZES = (32, 48, 64, 96, 128, 256)  # 64 and 96: 32 and 48 on a 2x screen


def _shapes():
    """(colour, x, y, w, h) rectangles on the grid, back to front; the white
    quarters carry an edge."""
    shapes = []
    for y0 in CELLS:
        for x0 in CELLS:
            shapes.append(("black", x0 + QUARTER, y0 + 2, BAR, QUARTER + BAR - 2))
            shapes.append(("black", x0 + 2, y0 + QUARTER, QUARTER + BAR - 2, BAR))
            shapes.append(("quarter", x0, y0, QUARTER, QUARTER))
    return shapes


def _edge_width(size):
    return max(1, round(0.6 * size / GRID))


def render(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    k = size / GRID

    def snapped(x, y, w, h):
        x0, y0 = round(x * k), round(y * k)
        return x0, y0, round((x + w) * k) - x0, round((y + h) * k) - y0

    edge = _edge_width(size)
    for kind, *rect in _shapes():
        x, y, w, h = snapped(*rect)
        if kind == "black":
            ctx.set_source_rgb(0, 0, 0)
            ctx.rectangle(x, y, w, h)
            ctx.fill()
        else:
            ctx.set_source_rgb(*EDGE)
            ctx.rectangle(x, y, w, h)
            ctx.fill()
            ctx.set_source_rgb(1, 1, 1)
            ctx.rectangle(x + edge, y + edge, w - 2 * edge, h - 2 * edge)
            ctx.fill()
    return surface


def write_png(size, path):
    rgb, _ = surface_to_rgba(render(size))
    image = Image.fromarray(rgb, "RGB")
    if size == 32:
        image = image.quantize(colors=16, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        palette = image.getpalette()[: 16 * 3]
        image.putpalette(palette + [0] * (48 - len(palette)))
        image.save(path, bits=4, optimize=False)
    else:
        image.save(path, optimize=True)


def svg():
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        "  <title>Tavolim</title>",
        '  <rect width="32" height="32" fill="#ffffff"/>',
    ]
    grey = "#%02x%02x%02x" % tuple(round(c * 255) for c in EDGE)
    for kind, x, y, w, h in _shapes():
        if kind == "black":
            lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#000000"/>')
        else:
            lines.append(f'  <rect x="{x + 0.3}" y="{y + 0.3}" width="{w - 0.6}" height="{h - 0.6}" '
                         f'fill="#ffffff" stroke="{grey}" stroke-width="0.6"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"
