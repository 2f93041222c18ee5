"""The cartoon style shared by every face: colours, the head, eyes, brows,
mouths and hands.

The style sheet of the set, which every face keeps, so that the fifteen
faces read as one character:
- one head: radius FACE_HEAD_R pixels (72 across), centred at
  FACE_HEAD_CENTRE in the face panel's coordinates (`face_head_centre`
  gives it in a picture's own coordinates) wherever the action allows.
  Where the action moves the head (the bounce, the dance, the sway) it
  keeps that size and its rest position is the common centre. The bouncing
  face (12) has the very head of the rocking grin (3), size and grin alike;
  the dancer (13) keeps the common head too, with at most a small body
  (torso and legs) under it;
- one hand: a white cartoon glove (GLOVE, shaded with GLOVE_SHADE) drawn at
  `hand_scale` of the common head, with a short CUFF-red cuff at the
  wrist, floating near the head with no arm drawn: no sleeves, no arms
  coming from under the chin or off the picture's edge, no thin limbs, the
  dancer's hands included. The cuff sits on the side the arm would come
  from, so the wrist reads; every cuff is the same red;
- every line is drawn with `pen`, whose widths are (designed) pixels on the
  picture whatever the scale of the space it is drawn in, so a small head gets the
  same outline weight as a large one (LW, about 2.3 px, for outlines);
- colours come from the palette below;
- nothing is drawn within MARGIN pixels of a picture's edge, in any frame
  (MARGIN designed pixels: twice as many pixels on a picture drawn at 2x);
- each face keeps its picture size, frame count and frame delays: they
  set its pace, and the drawing has to read at that pace.

Face parts are drawn in "head space": origin at the centre of the head, the
head a circle of radius 40, y pointing down. `head_space` maps it onto the
picture, so one set of proportions serves every head size, and rocking or
squashing a head moves its features with it. Hands have their own space:
palm centre at the origin, fingers pointing up, about 40 units tall.
"""

import math
from contextlib import contextmanager

import cairo

HEAD_R = 40.0
MARGIN = 3
LW = 2.6  # outline width, in units of PX_PER_UNIT pixels
PX_PER_UNIT = 0.9
HAND = 0.92  # a hand's scale relative to its head's

INK = (0.16, 0.10, 0.05)
SKIN = (1.00, 0.83, 0.20)
SKIN_LIGHT = (1.00, 0.95, 0.62)
SKIN_SHADE = (0.93, 0.62, 0.10)
LID = (0.97, 0.74, 0.17)
LID_SHADE = (0.90, 0.60, 0.12)
WHITE = (1.0, 1.0, 1.0)
GLOVE = (0.99, 0.99, 0.99)
GLOVE_SHADE = (0.84, 0.86, 0.90)
CUFF = (0.90, 0.12, 0.12)
SLEEVE = (0.20, 0.45, 0.90)
MOUTH = (0.50, 0.09, 0.10)
TONGUE = (0.96, 0.42, 0.45)
BLUSH = (1.00, 0.45, 0.40)
SWEAT = (0.36, 0.70, 1.00)
SWEAT_DARK = (0.10, 0.40, 0.85)
IRIS_DARK = (0.22, 0.14, 0.08)
IRIS_GREEN = (0.16, 0.66, 0.24)
IRIS_BROWN = (0.52, 0.29, 0.10)
IRIS_BLUE = (0.16, 0.42, 0.86)
RED = (0.90, 0.12, 0.12)
RED_DARK = (0.72, 0.06, 0.08)
ORANGE = (1.0, 0.50, 0.05)
BLUE = (0.20, 0.45, 0.90)
BROWN = (0.58, 0.33, 0.14)
BROWN_DARK = (0.40, 0.22, 0.09)
PAPER = (1.0, 0.98, 0.90)
GREY_LIGHT = (0.94, 0.95, 0.97)
GREY = (0.62, 0.65, 0.72)
GREY_DARK = (0.30, 0.32, 0.38)
GLOOM = (0.33, 0.38, 0.82)
SPARK = (1.0, 0.58, 0.08)


# One head for the whole set, so that a face replacing another in the face
# panel does not jump: radius FACE_HEAD_R pixels, centred at FACE_HEAD_CENTRE
# in the panel's coordinates. A picture lies at its own place in the panel
# (FACE_OFFSET, left and top); `face_head_centre` gives the centre in the
# picture's coordinates. Faces whose action needs the room (the bouncing
# ball, the dancer, the book) keep the size and come as near the centre as
# the action allows.
FACE_HEAD_R = 36.0
FACE_HEAD_CENTRE = (46.0, 46.0)
FACE_OFFSET = {10: (8, 8), 12: (0, 8), 13: (0, 8)}


def face_head_centre(face):
    """The common head centre, in the coordinates of face's picture."""
    ox, oy = FACE_OFFSET.get(face, (0, 0))
    return FACE_HEAD_CENTRE[0] - ox, FACE_HEAD_CENTRE[1] - oy


def hand_scale(head_r):
    """Scale of a hand (about 40 units tall) that belongs to a head of radius head_r px."""
    return head_r / HEAD_R * HAND


# Pixels of the written picture per pixel of the picture as designed: 1 for
# the pictures the window shows at 1x, 2 for their twins drawn for screens of
# twice the density. Set with `pixel_density`.
_density = 1


@contextmanager
def pixel_density(density):
    """Draws every new frame at density times the designed size: the same
    drawing, lines included, with that many pixels per designed pixel."""
    global _density
    previous, _density = _density, density
    try:
        yield
    finally:
        _density = previous


def density():
    return _density


def pen(ctx, width):
    """Sets a line width of width units, the same on the picture in any space."""
    m = ctx.get_matrix()
    scale = math.sqrt(abs(m.xx * m.yy - m.xy * m.yx)) or 1.0
    ctx.set_line_width(width * PX_PER_UNIT * _density / scale)


def new_frame(width, height):
    """A clear frame of width x height designed pixels, drawn in designed
    pixels whatever the density."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * _density, height * _density)
    ctx = cairo.Context(surface)
    if _density != 1:
        ctx.scale(_density, _density)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    return surface, ctx


@contextmanager
def saved(ctx):
    ctx.save()
    try:
        yield ctx
    finally:
        ctx.restore()


@contextmanager
def head_space(ctx, cx, cy, r, angle=0.0, sx=1.0, sy=1.0, pivot=None):
    """Head space for a head of radius r centred at (cx, cy).

    angle rotates about pivot (picture coordinates, default the centre); sx, sy
    squash the head about its bottom point, as a ball landing does.
    """
    ctx.save()
    try:
        px, py = pivot if pivot else (cx, cy)
        ctx.translate(px, py)
        ctx.rotate(angle)
        ctx.translate(cx - px, cy - py)
        k = r / HEAD_R
        ctx.translate(0, HEAD_R * k)
        ctx.scale(k * sx, k * sy)
        ctx.translate(0, -HEAD_R)
        yield ctx
    finally:
        ctx.restore()


@contextmanager
def local_space(ctx, x, y, angle=0.0, scale=1.0, mirror=False):
    ctx.save()
    try:
        ctx.translate(x, y)
        ctx.rotate(angle)
        ctx.scale(-scale if mirror else scale, scale)
        yield ctx
    finally:
        ctx.restore()


def ellipse_path(ctx, x, y, rx, ry, angle=0.0):
    with saved(ctx):
        ctx.translate(x, y)
        ctx.rotate(angle)
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()


def round_rect_path(ctx, x0, y0, x1, y1, r):
    ctx.new_sub_path()
    ctx.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    ctx.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    ctx.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    ctx.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def fill_stroke(ctx, fill, lw=LW, ink=INK):
    ctx.set_source_rgb(*fill) if isinstance(fill, tuple) else ctx.set_source(fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*ink)
    pen(ctx, lw)
    ctx.stroke()


def stroke(ctx, lw=LW, colour=INK, alpha=1.0):
    ctx.set_source_rgba(*colour, alpha)
    pen(ctx, lw)
    ctx.stroke()


def polyline(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)


def skin_gradient(cx=0.0, cy=0.0, r=HEAD_R, light=SKIN_LIGHT, mid=SKIN, shade=SKIN_SHADE):
    g = cairo.RadialGradient(cx - 0.35 * r, cy - 0.42 * r, 0.08 * r, cx, cy, 1.08 * r)
    g.add_color_stop_rgb(0.0, *light)
    g.add_color_stop_rgb(0.55, *mid)
    g.add_color_stop_rgb(1.0, *shade)
    return g


# ---------------------------------------------------------------- outlines


class Silhouette:
    """Parts that merge into one outlined shape (a hand, a sneaker).

    Every part is first drawn wide in ink, then every part in its colour, so
    the outline runs only round the outside of the whole.
    """

    def __init__(self, fill, lw=LW, ink=INK):
        self.fill, self.lw, self.ink, self.parts = fill, lw, ink, []

    def ellipse(self, x, y, rx, ry, angle=0.0):
        self.parts.append(("area", lambda c: ellipse_path(c, x, y, rx, ry, angle)))
        return self

    def area(self, make_path):
        self.parts.append(("area", make_path))
        return self

    def capsule(self, points, width):
        self.parts.append(("line", lambda c: polyline(c, points), width))
        return self

    def draw(self, ctx):
        for part in self.parts:
            self._paint(ctx, part, self.ink, self.lw)
        for part in self.parts:
            self._paint(ctx, part, self.fill, 0.0)

    @staticmethod
    def _paint(ctx, part, colour, grow):
        ctx.new_path()
        part[1](ctx)
        if isinstance(colour, tuple):
            ctx.set_source_rgb(*colour)
        else:
            ctx.set_source(colour)
        if part[0] == "area":
            if grow:
                pen(ctx, 2 * grow)
                ctx.stroke_preserve()
            ctx.fill()
        else:
            pen(ctx, 2 * grow)
            ctx.set_line_width(part[2] + ctx.get_line_width())
            ctx.stroke()


# ---------------------------------------------------------------- head


def head(ctx, fill=None):
    ellipse_path(ctx, 0, 0, HEAD_R, HEAD_R)
    fill_stroke(ctx, fill or skin_gradient(), LW * 1.1)
    # A soft shine on the upper left keeps the heads from looking flat.
    with saved(ctx):
        ellipse_path(ctx, -17, -23, 9, 5, -0.6)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()


def blush(ctx, x=24, y=10, rx=6.5, ry=3.8, alpha=0.45):
    for sx in (-1, 1):
        ellipse_path(ctx, sx * x, y, rx, ry)
        ctx.set_source_rgba(*BLUSH, alpha)
        ctx.fill()


# ---------------------------------------------------------------- eyes


def iris_with_lights(ctx, ix, iy, ir, colour, pupil=(0.5, 0.55),
                     lights=((0.35, 0.42, 0.36), (0.38, 0.40, 0.16))):
    """An iris of radius ir at (ix, iy): the coloured disc, a dark pupil
    (its half-axes as fractions of ir, or None for none) and two white
    catch-lights, a big one up to the left and a small one down to the right
    (each: offset across, offset down, radius, as fractions of ir)."""
    ellipse_path(ctx, ix, iy, ir, ir * 1.08)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    if pupil:
        ellipse_path(ctx, ix, iy, ir * pupil[0], ir * pupil[1])
        ctx.set_source_rgb(*INK)
        ctx.fill()
    (ax, ay, ar), (bx, by, br) = lights
    ellipse_path(ctx, ix - ir * ax, iy - ir * ay, ir * ar, ir * ar)
    ctx.set_source_rgb(*WHITE)
    ctx.fill()
    ellipse_path(ctx, ix + ir * bx, iy + ir * by, ir * br, ir * br)
    ctx.fill()


def eye(ctx, x, y, rx=7.5, ry=10.0, look=(0.0, 0.0), iris=IRIS_DARK, iris_r=None,
        lid=0.0, lid_tilt=0.0, lower_lid=0.0, pupil=True):
    """An open eye: white, iris looking towards look (-1..1 each), shine.

    lid covers that fraction of the eye from the top, turned by lid_tilt
    radians (positive lowers its right-hand end); lower_lid the same from below.
    """
    ir = iris_r if iris_r is not None else min(rx, ry) * 0.78
    with saved(ctx):
        ellipse_path(ctx, x, y, rx, ry)
        ctx.set_source_rgb(*WHITE)
        ctx.fill_preserve()
        ctx.clip()
        ix = x + look[0] * max(rx - ir * 0.85, 0.5)
        iy = y + look[1] * max(ry - ir * 0.85, 0.5)
        with_pupil = pupil and iris != IRIS_DARK
        iris_with_lights(ctx, ix, iy, ir, iris, pupil=(0.5, 0.55) if with_pupil else None)
        for amount, sign in ((lid, -1), (lower_lid, 1)):
            if amount <= 0:
                continue
            edge = y + sign * ry - sign * 2 * ry * amount
            with saved(ctx):
                ctx.translate(x, edge)
                ctx.rotate(lid_tilt * (-sign))
                ctx.rectangle(-rx * 2, 0, rx * 4, sign * ry * 3)
                ctx.set_source_rgb(*LID)
                ctx.fill()
                ctx.move_to(-rx * 2, 0)
                ctx.line_to(rx * 2, 0)
                stroke(ctx, LW * 0.9)
    ellipse_path(ctx, x, y, rx, ry)
    stroke(ctx, LW * 0.85)


def eye_happy(ctx, x, y, w=8.0, lift=4.0):
    """A shut, laughing eye: an upturned arc."""
    ctx.move_to(x - w, y + lift * 0.4)
    ctx.curve_to(x - w * 0.5, y - lift * 1.3, x + w * 0.5, y - lift * 1.3, x + w, y + lift * 0.4)
    stroke(ctx, LW * 1.25)


def eye_shut(ctx, x, y, w=8.0, sag=3.5, lashes=True, outer=1):
    """A shut, resting eye: a downturned arc with lashes; outer is -1 or 1."""
    ctx.move_to(x - w, y - sag * 0.3)
    ctx.curve_to(x - w * 0.5, y + sag * 1.2, x + w * 0.5, y + sag * 1.2, x + w, y - sag * 0.3)
    stroke(ctx, LW * 1.15)
    if lashes:
        for t, length in ((0.72, 3.2), (0.95, 3.6)):
            px = x + outer * w * t
            py = y + sag * 0.8 * (1 - t * t) - 0.2
            ctx.move_to(px, py)
            ctx.line_to(px + outer * length * 0.7, py + length * 0.75)
            stroke(ctx, LW * 0.8)


def eye_lidded(ctx, x, y, w=8.0, h=5.0, droop=0.0):
    """A closed eye under a heavy lid: a shaded half-dome of lid above a
    drooping lash line with two lashes."""
    ctx.move_to(x - w, y)
    ctx.curve_to(x - w, y - h * 1.3, x + w, y - h * 1.3, x + w, y)
    ctx.curve_to(x + w * 0.5, y + h * 0.45 + droop, x - w * 0.5, y + h * 0.45 + droop, x - w, y)
    ctx.close_path()
    ctx.set_source_rgb(*LID_SHADE)
    ctx.fill()
    ctx.move_to(x - w, y)
    ctx.curve_to(x - w, y - h * 1.3, x + w, y - h * 1.3, x + w, y)
    stroke(ctx, LW * 0.7)
    ctx.move_to(x - w * 1.05, y + 0.2)
    ctx.curve_to(x - w * 0.4, y + h * 0.55 + droop, x + w * 0.4, y + h * 0.55 + droop, x + w * 1.05, y + 0.2)
    stroke(ctx, LW * 1.45)
    for t in (-0.35, 0.35):
        lx = x + t * w
        ly = y + (h * 0.55 + droop) * 0.72
        ctx.move_to(lx, ly)
        ctx.line_to(lx + t * 2.5, ly + 3.2)
        stroke(ctx, LW * 0.75)


def eye_squeezed(ctx, x, y, w=7.0, h=5.0, side=1):
    """A screwed-shut eye: a chevron pointing towards the nose (side -1 left eye)."""
    tip = x - side * w * 0.6
    ctx.move_to(x + side * w * 0.7, y - h)
    ctx.line_to(tip, y)
    ctx.line_to(x + side * w * 0.7, y + h)
    stroke(ctx, LW * 1.2)


def brow(ctx, x0, y0, x1, y1, bend=0.0, width=LW * 1.5):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 - bend
    ctx.move_to(x0, y0)
    ctx.curve_to(mx - (x1 - x0) * 0.2, my, mx + (x1 - x0) * 0.2, my, x1, y1)
    stroke(ctx, width)


# ---------------------------------------------------------------- mouths


def smile(ctx, w=15.0, y=14.0, depth=8.0, dimples=True):
    ctx.move_to(-w, y)
    ctx.curve_to(-w * 0.5, y + depth * 1.3, w * 0.5, y + depth * 1.3, w, y)
    stroke(ctx, LW * 1.2)
    if dimples:
        for s in (-1, 1):
            ctx.move_to(s * (w - 1.5), y - 2.2)
            ctx.line_to(s * (w + 1.5), y + 1.2)
            stroke(ctx, LW * 0.8)


def _mouth_outline(ctx, w, y, depth, top_curve):
    ctx.move_to(-w, y)
    ctx.curve_to(-w * 0.45, y + top_curve, w * 0.45, y + top_curve, w, y)
    ctx.curve_to(w * 0.85, y + depth * 1.25, -w * 0.85, y + depth * 1.25, -w, y)
    ctx.close_path()


def laugh(ctx, w=18.0, y=8.0, depth=18.0, top_curve=3.0, tongue=True, teeth=True):
    """Wide-open laughing mouth: dark inside, upper teeth, tongue."""
    _mouth_outline(ctx, w, y, depth, top_curve)
    with saved(ctx):
        ctx.set_source_rgb(*MOUTH)
        ctx.fill_preserve()
        ctx.clip()
        if tongue:
            ellipse_path(ctx, 0, y + depth * 1.02, w * 0.62, depth * 0.42)
            ctx.set_source_rgb(*TONGUE)
            ctx.fill()
            ctx.move_to(0, y + depth * 0.72)
            ctx.line_to(0, y + depth * 0.86)
            stroke(ctx, LW * 0.6, (0.75, 0.25, 0.3))
        if teeth:
            ctx.move_to(-w * 1.2, y - 2)
            ctx.curve_to(-w * 0.45, y + top_curve - 2, w * 0.45, y + top_curve - 2, w * 1.2, y - 2)
            ctx.line_to(w * 1.2, y + top_curve * 0.7 + depth * 0.2)
            ctx.curve_to(w * 0.45, y + top_curve + depth * 0.24, -w * 0.45, y + top_curve + depth * 0.24,
                         -w * 1.2, y + top_curve * 0.7 + depth * 0.2)
            ctx.close_path()
            ctx.set_source_rgb(*WHITE)
            ctx.fill()
    _mouth_outline(ctx, w, y, depth, top_curve)
    stroke(ctx, LW * 1.1)


def grin(ctx, w=22.0, y=6.0, depth=15.0, top_curve=5.0, tooth_count=6):
    """Broad toothy grin: a crescent of teeth, upper and lower rows."""
    _mouth_outline(ctx, w, y, depth, top_curve)
    with saved(ctx):
        ctx.set_source_rgb(*WHITE)
        ctx.fill_preserve()
        ctx.clip()
        mid = y + top_curve * 0.75 + depth * 0.42
        ctx.move_to(-w, y + depth * 0.05 + top_curve * 0.3)
        ctx.curve_to(-w * 0.45, mid + 2, w * 0.45, mid + 2, w, y + depth * 0.05 + top_curve * 0.3)
        stroke(ctx, LW * 0.8)
        for i in range(1, tooth_count):
            tx = -w + 2 * w * i / tooth_count
            ctx.move_to(tx, y - 4)
            ctx.line_to(tx * 0.96, y + depth * 1.3)
            stroke(ctx, LW * 0.55, (0.55, 0.50, 0.45))
    _mouth_outline(ctx, w, y, depth, top_curve)
    stroke(ctx, LW * 1.1)


def o_mouth(ctx, x=0.0, y=18.0, rx=4.5, ry=5.5):
    ellipse_path(ctx, x, y, rx, ry)
    with saved(ctx):
        ctx.set_source_rgb(*MOUTH)
        ctx.fill_preserve()
        ctx.clip()
        ellipse_path(ctx, x, y + ry * 0.9, rx * 0.75, ry * 0.45)
        ctx.set_source_rgb(*TONGUE)
        ctx.fill()
    ellipse_path(ctx, x, y, rx, ry)
    stroke(ctx, LW * 1.05)


def frown(ctx, w=9.0, y=20.0, depth=4.0):
    ctx.move_to(-w, y + depth * 0.5)
    ctx.curve_to(-w * 0.5, y - depth, w * 0.5, y - depth, w, y + depth * 0.5)
    stroke(ctx, LW * 1.2)


def wavy(ctx, w=12.0, y=18.0, amp=1.8, waves=2.0, tilt=0.0):
    steps = 24
    for i in range(steps + 1):
        t = i / steps
        x = -w + 2 * w * t
        yy = y + amp * math.sin(t * waves * 2 * math.pi) + tilt * (t - 0.5) * 2
        (ctx.move_to if i == 0 else ctx.line_to)(x, yy)
    stroke(ctx, LW * 1.15)


# ---------------------------------------------------------------- hands


def _finger_separators(ctx, lines, lw):
    for (x0, y0), (x1, y1) in lines:
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        stroke(ctx, lw)


def open_hand(ctx, spread=1.0, fill=None, cuff=None, lw=LW):
    """Open hand, palm towards the viewer, thumb on the left (mirror for right).
    cuff: the colour of a glove's cuff, or None for a bare hand."""
    fill = fill or SKIN
    s = Silhouette(fill, lw)
    s.ellipse(0, 0, 9.5, 10)
    tips = [(-9.5 * spread, -17), (-3.4 * spread, -21), (2.6 * spread, -21), (8.2 * spread, -17.5)]
    bases = [(-6.2, -4), (-2.2, -6), (2.0, -6), (6.0, -4)]
    for b, t in zip(bases, tips):
        s.capsule([b, t], 5.6)
    s.capsule([(-7, 3), (-16 * (0.6 + 0.4 * spread), -4)], 6.0)
    if cuff:
        s.area(lambda c: round_rect_path(c, -9, 7, 9, 15, 3))
    s.draw(ctx)
    seps = []
    for i in range(3):
        (bx0, by0), (tx0, ty0) = bases[i], tips[i]
        (bx1, by1), (tx1, ty1) = bases[i + 1], tips[i + 1]
        seps.append((((tx0 + tx1) / 2, (ty0 + ty1) / 2 + 3.8), ((bx0 + bx1) / 2, (by0 + by1) / 2 - 0.5)))
    if spread < 1.15:
        _finger_separators(ctx, seps, lw * 0.75)
    if cuff:
        round_rect_path(ctx, -9, 7, 9, 15, 3)
        fill_stroke(ctx, cuff, lw * 0.9)


def side_hand(ctx, fill=None, lw=LW):
    """Flat hand seen edge-on, palm facing right, fingers up, thumb sticking
    out on the left: the clapping hand. Nothing reaches right of x = 6.5, so
    two mirrored hands 13 units apart meet flat."""
    fill = fill or SKIN
    s = Silhouette(fill, lw)
    s.ellipse(0, -2, 6.5, 14)
    s.capsule([(-3.0, 5), (-9.5, -3.5)], 5.4)
    s.draw(ctx)
    for x in (-1.4, 2.2):
        ctx.move_to(x, -14.5)
        ctx.line_to(x * 1.1, -6.5)
        stroke(ctx, lw * 0.65)
    ctx.move_to(-2.5, 1.5)
    ctx.curve_to(-5, 1, -6.5, -1, -7.5, -3)
    stroke(ctx, lw * 0.6)


def fist(ctx, fill=None, lw=LW):
    """Fist seen from the front gripping something upright; the gripped thing
    is drawn before the fist and shows above and below it."""
    fill = fill or SKIN
    s = Silhouette(fill, lw)
    s.area(lambda c: round_rect_path(c, -10, -8, 10, 9, 6))
    s.draw(ctx)
    for x in (-4.5, 0.5, 5.5):
        ctx.move_to(x, -7.5)
        ctx.line_to(x, -1.5)
        stroke(ctx, lw * 0.75)
    ctx.move_to(-9, 1.5)
    ctx.curve_to(-4, 4.5, 3, 4.5, 7, 1.0)
    stroke(ctx, lw * 0.8)


def motion_lines(ctx, x, y, angle, count=3, length=6.0, gap=4.0, lw=LW * 0.7, alpha=1.0):
    """Short strokes that show where something has just moved from."""
    with local_space(ctx, x, y, angle):
        for i in range(count):
            off = (i - (count - 1) / 2) * gap
            ctx.move_to(0, off)
            ctx.line_to(length * (1.0 - 0.25 * abs(off) / max(gap, 1)), off)
            stroke(ctx, lw, INK, alpha)


def drop(ctx, x, y, size, angle=0.0, alpha=1.0, fill=SWEAT, ink=INK):
    """A sweat drop, its point along angle (radians, 0 = up)."""
    with local_space(ctx, x, y, angle, size / 10.0):
        ctx.move_to(0, -11)
        ctx.curve_to(3, -6, 6.5, -2, 6.5, 2.5)
        ctx.curve_to(6.5, 6.5, 3.5, 9, 0, 9)
        ctx.curve_to(-3.5, 9, -6.5, 6.5, -6.5, 2.5)
        ctx.curve_to(-6.5, -2, -3, -6, 0, -11)
        ctx.close_path()
        ctx.set_source_rgba(*fill, alpha)
        ctx.fill_preserve()
        ctx.set_source_rgba(*ink, alpha)
        pen(ctx, LW * 0.85)
        ctx.stroke()
        ellipse_path(ctx, -2.4, 2.5, 1.6, 2.6, 0.3)
        ctx.set_source_rgba(1, 1, 1, 0.9 * alpha)
        ctx.fill()


def sparkle(ctx, x, y, r, colour=SPARK, alpha=1.0, waist=0.32, edge=INK, edge_lw=LW * 0.55):
    """A four-pointed twinkle, filled and outlined so that it reads small;
    waist is the radius between the points, as a share of r."""
    with local_space(ctx, x, y):
        for i in range(8):
            a = i * math.pi / 4 - math.pi / 2
            rr = r if i % 2 == 0 else r * waist
            (ctx.move_to if i == 0 else ctx.line_to)(math.cos(a) * rr, math.sin(a) * rr)
        ctx.close_path()
        ctx.set_source_rgba(*colour, alpha)
        ctx.fill_preserve()
        stroke(ctx, edge_lw, edge, alpha)


def ease(t):
    """Smooth 0..1 ramp (ease in and out)."""
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t
