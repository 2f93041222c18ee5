"""Faces busy with something: the lollipop (8), typing (9) and reading the
answer in a book (10)."""

import math

from . import Face
from style import (
    BLUSH, CUFF, FACE_HEAD_R, GLOVE, GLOVE_SHADE, Silhouette, face_head_centre, BROWN, BROWN_DARK, GREY, GREY_DARK,
    GREY_LIGHT, INK, IRIS_BROWN, LID, LW, ORANGE, TONGUE, WHITE, blush, brow,
    ellipse_path, eye, eye_happy, fist, iris_with_lights, fill_stroke, hand_scale, head, head_space, laugh, lerp,
    local_space, o_mouth, round_rect_path, saved, smile, sparkle, stroke,
)


# ---------------------------------------------------------------- face 8


_CANDY_RED = (0.92, 0.08, 0.14)


def _lollipop_candy(ctx, x, y, r, spin):
    """A big round candy: red with a bold white swirl of five curved bands
    from the middle out, a shine on the upper left; spin turns the swirl."""
    ellipse_path(ctx, x, y, r, r)
    ctx.set_source_rgb(*_CANDY_RED)
    ctx.fill()
    with saved(ctx):
        ellipse_path(ctx, x, y, r, r)
        ctx.clip()
        for i in range(5):
            a0 = spin + i * 2 * math.pi / 5
            a1 = a0 + 0.55
            twist = 2.2
            steps = 12
            pts = []
            for j in range(steps + 1):
                rr = r * 1.1 * j / steps
                pts.append((x + rr * math.cos(a0 + twist * j / steps), y + rr * math.sin(a0 + twist * j / steps)))
            for j in range(steps, -1, -1):
                rr = r * 1.1 * j / steps
                pts.append((x + rr * math.cos(a1 + twist * j / steps), y + rr * math.sin(a1 + twist * j / steps)))
            ctx.move_to(*pts[0])
            for pt in pts[1:]:
                ctx.line_to(*pt)
            ctx.close_path()
            ctx.set_source_rgb(*WHITE)
            ctx.fill()
    ellipse_path(ctx, x, y, r, r)
    stroke(ctx, LW * 0.95)
    ellipse_path(ctx, x - r * 0.42, y - r * 0.45, r * 0.26, r * 0.16, -0.7)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def _lolly_glove(ctx):
    """A gloved fist round an upright stick (the stick drawn before it, going
    in at the top and out at the bottom): seen from the side, the curled
    fingers stacked on the left, the thumb wrapped over the top and the red
    cuff at the wrist on the right."""
    with local_space(ctx, 10.2, 0.6, 0.0):
        round_rect_path(ctx, -3.9, -6.6, 3.9, 6.6, 2.4)
        fill_stroke(ctx, CUFF, LW * 0.75)
    s = Silhouette(GLOVE)
    s.ellipse(0.8, 0.6, 8.2, 8.4)
    for fy in (-3.6, 0.6, 4.8):
        s.capsule([(-4.0, fy), (-7.6, fy + 0.3)], 4.0)
    s.draw(ctx)
    for fy in (-1.5, 2.7):
        ctx.move_to(-9.2, fy + 0.2)
        ctx.line_to(-4.5, fy)
        stroke(ctx, LW * 0.5)
    # The thumb's edge, wrapped over the stick.
    ctx.move_to(6.0, -2.0)
    ctx.curve_to(3.5, -6.5, -1.0, -7.2, -4.6, -5.6)
    stroke(ctx, LW * 0.55)
    # A soft shade on the glove's lower side.
    ctx.move_to(-3.0, 7.4)
    ctx.curve_to(1.0, 8.6, 5.0, 7.8, 7.5, 5.0)
    stroke(ctx, LW * 0.7, GLOVE_SHADE)


_LOLLY_PINK = (1.0, 0.40, 0.60)
_STICK = (0.98, 0.97, 0.92)


_GLOVE_TURN8 = 0.45  # how much of the stick's lean the fist follows


def _lollipop(ctx, candy, glove, r, spin):
    """The stick from the candy down through the gloved fist at glove, then
    the candy and the fist."""
    ax, ay = glove[0] - candy[0], glove[1] - candy[1]
    length = math.hypot(ax, ay)
    end = (glove[0] + ax / length * 6.0, glove[1] + ay / length * 6.0)
    for width, colour in ((LW * 2.5, INK), (LW * 1.5, _STICK)):
        ctx.move_to(*candy)
        ctx.line_to(*end)
        stroke(ctx, width, colour)
    _lollipop_candy(ctx, candy[0], candy[1], r, spin)
    with local_space(ctx, glove[0], glove[1], math.atan2(-ax, ay) * _GLOVE_TURN8, 0.92):
        _lolly_glove(ctx)


def _tongue(ctx, base, tip, width=6.5, colour=TONGUE, sag=0.0):
    """A tongue stuck out from base to tip: narrow at the lips, round and
    wider at the tip, with a groove down the middle; sag bows its middle
    down (px) so the tip curls up to the candy as it licks."""
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    length = math.hypot(dx, dy) or 1.0
    w0, w1 = width * 0.36, width * 0.5
    # The centre line, bowed by sag on the downward side (the direction
    # turns clockwise from the base to the tip when pointing right).
    bow = sag if dx >= 0 else -sag
    steps = 14
    mid, side = [], []
    for i in range(steps + 1):
        t = i / steps * (length - w1) / length
        off = 4 * bow * t * (1 - t)
        mid.append((length * t, off))
        slope = 4 * bow * (1 - 2 * t) / length
        n = math.hypot(1.0, slope)
        side.append((-slope / n, 1.0 / n, lerp(w0, w1, min(1.0, (t * length / (length - w1)) ** 1.5))))
    with local_space(ctx, base[0], base[1], math.atan2(dy, dx)):
        for (x, y), (nx, ny, w) in zip(mid, side):
            ctx.line_to(x - nx * w, y - ny * w)
        ex, ey = mid[-1]
        nx, ny, _ = side[-1]
        start = math.atan2(-ny, -nx)
        ctx.arc(ex, ey, w1, start, start + math.pi)
        for (x, y), (nx, ny, w) in reversed(list(zip(mid, side))):
            ctx.line_to(x + nx * w, y + ny * w)
        ctx.close_path()
        fill_stroke(ctx, colour, LW * 0.8)
        ctx.move_to(*mid[3])
        for pt in mid[4:-2]:
            ctx.line_to(*pt)
        stroke(ctx, LW * 0.45, (0.75, 0.25, 0.3))


# Per frame: where the candy is, from 0 (beside the face, being licked) to 1
# (pressed to the lips, being sucked); the tongue: None, ("out", length) for
# a tongue just peeping out, or ("on", angle) for its tip on the candy's rim
# at that angle round its centre; mouth ("ready", "lick", "open", "suck",
# "suck2", "mmm", "smile"); how far the upper lids are down (0 open, 1 shut
# in bliss); the head's tilt (radians, about its chin) and how far it dips
# (px). The candy comes near, the tongue peeps out and licks the candy's
# near side in long strokes from below up; then the candy glides in over
# three frames, eased, and is sucked, the eyes shutting happily and the head
# rocking with it, glides back out over four and the lips are licked.
_LOLLY = [
    dict(t=-0.06, tongue=None, mouth="ready", lids=0.0, tilt=0.0, dip=0.0),
    dict(t=0.0, tongue=("out", 8.0), mouth="lick", lids=0.0, tilt=0.02, dip=0.0),
    dict(t=0.0, tongue=("on", 2.35), mouth="lick", lids=0.0, tilt=0.04, dip=0.3),
    dict(t=0.0, tongue=("on", 2.8), mouth="lick", lids=0.0, tilt=0.06, dip=0.0),
    dict(t=0.05, tongue=("on", 3.25), mouth="lick", lids=0.0, tilt=0.07, dip=-0.4),
    dict(t=0.26, tongue=("out", 5.0), mouth="lick", lids=0.0, tilt=0.05, dip=0.0),
    dict(t=0.57, tongue=None, mouth="open", lids=0.0, tilt=0.02, dip=0.0),    # on its way in
    dict(t=0.88, tongue=None, mouth="suck", lids=0.3, tilt=0.03, dip=0.4),
    dict(t=1.0, tongue=None, mouth="suck2", lids=1.0, tilt=0.05, dip=1.0),
    dict(t=0.92, tongue=None, mouth="suck", lids=1.0, tilt=0.035, dip=0.7),    # on its way out
    dict(t=0.66, tongue=None, mouth="mmm", lids=0.0, tilt=0.01, dip=0.3),
    dict(t=0.38, tongue=None, mouth="smile", lids=0.0, tilt=0.0, dip=0.0),
    dict(t=0.14, tongue=None, mouth="smile", lids=0.0, tilt=0.0, dip=0.0),
]
# The picture is 86 high: the head sits 2 px above the common centre so
# that its chin keeps the margin, and 3 px left of it to leave room for the
# lollipop and the glove that holds it.
_HEAD8 = (face_head_centre(8)[0] - 3, face_head_centre(8)[1] - 2, FACE_HEAD_R)
_CANDY_R = 13.5
# The candy's centre (picture) and the stick's lean from upright (degrees)
# being licked and being sucked; the fist holds the stick _STICK_LEN px
# below the candy's centre, far enough down for a good length of stick to
# show. The fist turns only part of the way with the stick, so that the
# wrist keeps pointing down and out, where the arm would come from.
_CANDY_LICK, _CANDY_SUCK = (78.5, 44.0), (61.5, 57.0)
_LEAN_LICK, _LEAN_SUCK = 6.0, 50.0
_STICK_LEN = 28.0


def _to_head(px, py):
    cx, cy, r = _HEAD8
    return (px - cx) * 40 / r, (py - cy) * 40 / r


# Where the puckered lips sit on the face while the candy is sucked.
_LIPS8 = (6.0, 16.5)


def _heart(ctx, x, y, size):
    ctx.move_to(x, y + size * 0.9)
    ctx.curve_to(x - size * 1.4, y, x - size * 0.9, y - size * 1.1, x, y - size * 0.35)
    ctx.curve_to(x + size * 0.9, y - size * 1.1, x + size * 1.4, y, x, y + size * 0.9)
    ctx.close_path()
    fill_stroke(ctx, _LOLLY_PINK, LW * 0.7)


def _face8(ctx, k):
    f = _LOLLY[k]
    t = f["t"]
    candy = tuple(lerp(a_, b_, t) for a_, b_ in zip(_CANDY_LICK, _CANDY_SUCK))
    lean = math.radians(lerp(_LEAN_LICK, _LEAN_SUCK, t))
    # The fist slides a little up the stick half way, to keep clear of the
    # picture's corner.
    grip = _STICK_LEN - 3.0 * t - 3.2 * math.sin(math.pi * min(max(t, 0.0), 1.0))
    # At the lips, low on the face, it slides further up, keeping clear of
    # the picture's bottom edge.
    grip -= 4.0 * max(t, 0.0) ** 2
    glove = (candy[0] + grip * math.sin(lean), candy[1] + grip * math.cos(lean))
    cx, cy, r = _HEAD8
    cy += f["dip"]
    mouth = f["mouth"]
    lids = f["lids"]
    tilt = f["tilt"]
    sucking = mouth.startswith("suck")
    with head_space(ctx, cx, cy, r, tilt, pivot=(cx, cy + r)):
        head(ctx)
        if sucking:
            # Both cheeks glow while the candy is sucked; the head keeps its
            # round outline (a bulging cheek read as a misshapen head).
            for x, y, rx, ry in ((-25, 11, 6.5, 3.8), (29, 15, 7, 4.8)):
                ellipse_path(ctx, x, y, rx, ry)
                ctx.set_source_rgba(*BLUSH, 0.4 + 0.25 * lids)
                ctx.fill()
        else:
            blush(ctx, 25, 11, 6.5, 3.8, 0.4 + 0.25 * lids)
        hx, hy = _to_head(*candy)
        look = (max(-1, min(1, hx / 30)), max(-1, min(1, (hy + 10) / 30)))
        # The brows sink and soften as the lids close, and stay.
        sink = 3.0 * lids
        brow(ctx, -22, -31 + sink, -8, -32 + sink, 1.5 + lids, LW * 1.1)
        brow(ctx, 8, -32 + sink, 22, -31 + sink, 1.5 + lids, LW * 1.1)
        if lids < 0.99:
            eye(ctx, -13, -12, 9.5, 12.5, look=look, iris=IRIS_BROWN, iris_r=8.0, lid=0.55 * lids)
            eye(ctx, 13, -12, 9.5, 12.5, look=look, iris=IRIS_BROWN, iris_r=8.0, lid=0.55 * lids)
        else:
            eye_happy(ctx, -13, -10, 8.5, 5)
            eye_happy(ctx, 13, -10, 8.5, 5)
        if mouth == "smile":
            smile(ctx, w=12, y=15, depth=6)
        elif mouth == "ready":
            laugh(ctx, w=8, y=14, depth=7, top_curve=1, tongue=True, teeth=False)
        elif mouth in ("lick", "open"):
            laugh(ctx, w=9, y=13, depth=9, top_curve=1, tongue=False, teeth=False)
        elif mouth == "mmm":
            smile(ctx, w=11, y=15, depth=6, dimples=False)
            # Licking the lips: a bright tongue over the corner of the smile
            # away from the candy.
            _tongue(ctx, (-4, 19), (-14.5, 15.0), 8.0, _LOLLY_PINK)
    if mouth == "suck2":
        _heart(ctx, cx - 27, cy - 31, 5.5)
    _lollipop(ctx, candy, glove, _CANDY_R, -0.5 * t)
    if sucking:
        # Small puckered lips pressed to the candy's near rim: a pink pout
        # with a crease, the whole swirl beside it and the stick running
        # from it down to the glove; they pout a little more as it is sucked.
        big = 0.5 if mouth == "suck2" else 0.0
        with head_space(ctx, cx, cy, r, tilt, pivot=(cx, cy + r)):
            lx, ly = _LIPS8
            rx, ry = 6.4 + big, 5.7 + big
            ellipse_path(ctx, lx, ly, rx, ry)
            fill_stroke(ctx, _LOLLY_PINK, LW * 0.9)
            ctx.move_to(lx - rx * 0.6, ly + 0.3)
            ctx.curve_to(lx - rx * 0.2, ly - 0.8, lx + rx * 0.2, ly - 0.8, lx + rx * 0.6, ly + 0.3)
            stroke(ctx, LW * 0.6, (0.6, 0.12, 0.25))
            # A shine on the upper lip.
            ctx.move_to(lx - rx * 0.45, ly - ry * 0.55)
            ctx.curve_to(lx - rx * 0.15, ly - ry * 0.8, lx + rx * 0.15, ly - ry * 0.8, lx + rx * 0.35, ly - ry * 0.6)
            stroke(ctx, LW * 0.5, (1.0, 0.82, 0.86))
    tongue = f["tongue"]
    if tongue is not None:
        # A long round tongue from the mouth, its tip peeping out or on the
        # candy's near rim, drawn over the candy.
        k_ = r / 40
        base = (cx + 6 * k_, cy + 17 * k_)
        kind, v = tongue
        if kind == "out":
            tip = (base[0] + v * 0.9, base[1] - v * 0.3)
            sag = 0.6
        else:
            tip = (candy[0] + math.cos(v) * (_CANDY_R - 2.0), candy[1] + math.sin(v) * (_CANDY_R - 2.0))
            # The tip curls up more as the lick goes up the candy.
            sag = 2.0 + 1.6 * (v - 2.35) / 0.9
        _tongue(ctx, base, tip, 10.5, sag=sag)


FACE8 = Face(8, (99, 86), (100, 170, 170, 170, 170, 170, 180, 750, 1000, 500, 170, 170, 180), _face8)


# ---------------------------------------------------------------- face 9

# The keyboard: a wide, plain slab along the bottom edge with two rows of six
# big keys and a space bar.
_KB = dict(left=6.0, right=100.0, top=86.0, bottom=105.0, slant=5.0)
_KEY_LIT = (0.45, 0.78, 1.0)
_KEY_COLS = 6
# Per typing frame: the key pressed (row, column), the left hand taking
# columns 0-2 and the right 3-5, in turn; the raised hand hovers over the
# next key it will hit.
_KEYS_DOWN = [(1, 1), (0, 5), (0, 0), (1, 4), (1, 1), (0, 5), (0, 0)]


def _key_rect(row, col):
    b = _KB
    inset = b["slant"] * (0.8 if row == 0 else 0.45) + 3.0
    x0, x1 = b["left"] + inset, b["right"] - inset
    kw = (x1 - x0) / _KEY_COLS
    y0 = b["top"] + 3.0 + row * 6.0
    return x0 + col * kw + 0.9, y0, x0 + (col + 1) * kw - 0.9, y0 + 4.2


def _key_centre(key):
    x0, y0, x1, y1 = _key_rect(*key)
    return (x0 + x1) / 2, (y0 + y1) / 2


def _keyboard(ctx, pressed):
    b = _KB
    ctx.move_to(b["left"] + b["slant"], b["top"])
    ctx.line_to(b["right"] - b["slant"], b["top"])
    ctx.line_to(b["right"], b["bottom"])
    ctx.line_to(b["left"], b["bottom"])
    ctx.close_path()
    fill_stroke(ctx, GREY, LW * 0.9)
    for key in [(row, col) for row in (0, 1) for col in range(_KEY_COLS)]:
        x0, y0, x1, y1 = _key_rect(*key)
        down = key == pressed
        round_rect_path(ctx, x0, y0 + (1.0 if down else 0), x1, y1 + (0.6 if down else 0), 1.4)
        ctx.set_source_rgb(*(_KEY_LIT if down else GREY_LIGHT))
        ctx.fill_preserve()
        stroke(ctx, LW * 0.5, GREY_DARK)
    x0 = b["left"] + 28
    round_rect_path(ctx, x0, b["top"] + 15.2, b["right"] - 28, b["top"] + 17.4, 1.0)
    ctx.set_source_rgb(*GREY_LIGHT)
    ctx.fill_preserve()
    stroke(ctx, LW * 0.5, GREY_DARK)


# The hands: white gloves with red cuffs, like every hand of the set, so
# that they stand out against the yellow face and the orange rims.
_MITTEN9 = GLOVE


def _cuff(ctx, x, y, w, h, angle=0.0):
    """A glove's red cuff: a rounded band w wide and h high centred at (x, y)
    of the current space, turned angle radians."""
    with local_space(ctx, x, y, angle):
        round_rect_path(ctx, -w / 2, -h / 2, w / 2, h / 2, min(h, w) * 0.4)
        fill_stroke(ctx, CUFF, LW * 0.85)


def _typing_mitten(ctx, x, y, side, down, scale=1.3):
    """A gloved hand typing, seen from the front: a round back of the hand,
    three short fingers, the middle one on the key at (x, y), the thumb on
    the inner side (side -1 left hand, 1 right hand) and the red cuff at the
    wrist above."""
    inner = -side
    curl = 0.0 if down else 1.5
    with local_space(ctx, x, y, 0.0, scale):
        _cuff(ctx, side * 1.2, -17.5, 11.5, 5.5, side * 0.12)
        s = Silhouette(_MITTEN9)
        s.ellipse(side * 0.8, -9.5, 7.6, 6.8)
        s.capsule([(-4.3, -6.5), (-4.8, -2.5 - curl)], 3.6)
        s.capsule([(0, -6.5), (0, -1.2 - curl)], 3.8)
        s.capsule([(4.3, -6.5), (4.8, -2.5 - curl)], 3.6)
        s.capsule([(inner * 5.5, -10), (inner * 9.0, -6.0)], 3.8)
        s.draw(ctx)
        for fx in (-2.2, 2.2):
            ctx.move_to(fx, -6.0)
            ctx.line_to(fx * 1.1, -3.0 - curl)
            stroke(ctx, LW * 0.5)


def _tap_marks(ctx, x, y):
    for sx in (-1, 1):
        ctx.move_to(x + sx * 6.5, y - 0.5)
        ctx.line_to(x + sx * 10.0, y - 2.5)
        stroke(ctx, LW * 0.65)


_LENS_R = 14.5
_LENS_X = 15.5
_EYE_Y9 = -5.0
_GLASS_GLINT = (0.70, 0.86, 1.0)


def _lens_eye(ctx, x, y, look, ir, travel, squint=0.0):
    """A bright eye seen through a clear lens: the lens is its white; a brown
    iris with a dark pupil and two catch-lights; squint (0-1) brings a lid
    down over the top of the iris and a cheek up under it."""
    ix, iy = x + look[0] * travel, y + look[1] * travel
    iris_with_lights(ctx, ix, iy, ir, IRIS_BROWN, pupil=(0.55, 0.6),
                     lights=((0.36, 0.42, 0.38), (0.4, 0.42, 0.17)))
    if squint > 0:
        edge = iy - ir * (1.35 - 0.25 * squint)
        ctx.move_to(x - 20, y - 30)
        ctx.line_to(x + 20, y - 30)
        ctx.line_to(x + 20, edge + 1.5)
        ctx.curve_to(x + 8, edge - 2.5, x - 8, edge - 2.5, x - 20, edge + 1.5)
        ctx.close_path()
        fill_stroke(ctx, LID, LW * 0.8)
        low = iy + ir * (1.25 - 0.6 * squint)
        ctx.move_to(x - 20, y + 30)
        ctx.line_to(x + 20, y + 30)
        ctx.line_to(x + 20, low + 1.0)
        ctx.curve_to(x + 8, low - 2.0, x - 8, low - 2.0, x - 20, low + 1.0)
        ctx.close_path()
        fill_stroke(ctx, LID, LW * 0.8)


def _glasses(ctx, lift, look, ir, gleam, squint=0.0):
    """Big round glasses lift units higher than where they rest (negative:
    slid down the nose): clear lenses that show the eyes, which stay where
    they are on the face, and one bold orange rim each."""
    cy = _EYE_Y9 - lift
    # The arms, out to the sides of the head.
    for sx in (-1, 1):
        ctx.move_to(sx * (_LENS_X + _LENS_R), cy - 2)
        ctx.line_to(sx * 39.5, cy - 5)
        stroke(ctx, LW * 1.2, INK)
    for sx in (-1, 1):
        lx = sx * _LENS_X
        with saved(ctx):
            ellipse_path(ctx, lx, cy, _LENS_R, _LENS_R)
            ctx.set_source_rgb(*WHITE)
            ctx.fill_preserve()
            ctx.clip()
            _lens_eye(ctx, lx, _EYE_Y9, look, ir, _LENS_R - ir - 2.5, squint)
            # A glint on the glass, upper right.
            ctx.move_to(lx + 5, cy - 10.5)
            ctx.curve_to(lx + 8.5, cy - 9.5, lx + 10.5, cy - 7, lx + 11, cy - 4)
            stroke(ctx, LW * 0.9, _GLASS_GLINT)
        ellipse_path(ctx, lx, cy, _LENS_R, _LENS_R)
        stroke(ctx, LW * 2.3, INK)
        ellipse_path(ctx, lx, cy, _LENS_R, _LENS_R)
        stroke(ctx, LW * 1.45, ORANGE)
    # The bridge.
    ctx.move_to(-2.5, cy - 4)
    ctx.curve_to(-1, -7 + cy, 1, -7 + cy, 2.5, cy - 4)
    stroke(ctx, LW * 2.3, INK)
    ctx.move_to(-2.5, cy - 4)
    ctx.curve_to(-1, -7 + cy, 1, -7 + cy, 2.5, cy - 4)
    stroke(ctx, LW * 1.45, ORANGE)
    if gleam:
        sparkle(ctx, 36, -27 - lift, 7)


def _push_glove(ctx, tip, angle, scale, finger=21.0):
    """The right glove pushing with its forefinger, in hand space at scale:
    the fingertip at tip, the finger (finger units long) turned angle
    radians from pointing up (negative: up and to the left). A thick
    forefinger with a nail and a knuckle crease, so that it reads as a
    finger and not as a stripe, rising from a round fist with the thumb
    folded over it, and the red cuff at the wrist below it, towards where
    the arm would be."""
    f = finger
    with local_space(ctx, tip[0], tip[1], angle, scale):
        with local_space(ctx, 5.0, f + 15.5, 0.25):
            round_rect_path(ctx, -8.5, -4.0, 8.5, 4.0, 3.0)
            fill_stroke(ctx, CUFF, LW * 0.9)
        s = Silhouette(_MITTEN9)
        s.ellipse(3.5, f + 5.0, 9.0, 8.0)
        s.capsule([(0.0, 3.3), (0.0, f + 1.0)], 6.6)
        s.draw(ctx)
        # The nail at the tip, and the crease of the finger's middle joint.
        ellipse_path(ctx, 0.0, 2.8, 1.9, 1.5)
        fill_stroke(ctx, GREY_LIGHT, LW * 0.45)
        ctx.move_to(-2.2, f * 0.5)
        ctx.curve_to(-0.8, f * 0.5 + 0.9, 0.8, f * 0.5 + 0.9, 2.2, f * 0.5)
        stroke(ctx, LW * 0.5)
        # The curled fingers' knuckles and the thumb folded across them.
        for fy in (f + 2.0, f + 6.5):
            ctx.move_to(12.0, fy)
            ctx.line_to(8.0, fy + 0.6)
            stroke(ctx, LW * 0.55)
        ctx.move_to(-5.0, f + 5.5)
        ctx.curve_to(-1.5, f + 3.0, 2.5, f + 2.0, 6.5, f + 1.8)
        stroke(ctx, LW * 0.55)
        ctx.move_to(-3.5, f + 9.5)
        ctx.curve_to(0.0, f + 12.5, 6.0, f + 13.0, 10.5, f + 9.5)
        stroke(ctx, LW * 0.8, GLOVE_SHADE)


# How far the glasses sit above where they rest, per frame: they slide down
# the nose a little with every key, are lowest as the finger comes up to
# them, jump well up under the push, and stay up as the hand goes back to
# the keys, to slide down again.
_LIFT9 = (3.2, 2.4, 1.6, 0.8, 0.0, -0.8, -1.6, -2.6, 5.4, 4.2)
# The pushing glove comes up from the keys on the right to the right cheek
# and its forefinger slants in from that side to the bridge, so that the
# fist stays beside the mouth and the finger never passes in front of it:
# its fingertip's offset from the bridge (head units) and its slant, per
# frame of the gesture. It keeps the slant as it pushes, so the whole hand
# rises with the glasses.
_PUSH9 = {7: ((0.0, -0.5), -0.42), 8: ((0.0, -0.5), -0.42)}


def _face9(ctx, k):
    cx, cy = face_head_centre(9)
    r = FACE_HEAD_R
    u = r / 40  # pixels per head unit
    # Frames 1-7 type, one hand and then the other, the glasses sliding
    # down the nose; 8 the right glove's forefinger lands on their bridge;
    # 9 it pushes them well up, the brows pushed up with them, the eyes
    # wide; 10 they settle a little, the hand back on its keys, and the
    # typing starts again.
    lift = _LIFT9[k]
    typing = k < 7
    nod = (0.8 if k % 2 else 0.0) if typing else 0.0
    with head_space(ctx, cx, cy + nod, r):
        head(ctx)
        blush(ctx, 27, 15, 5.5, 3, 0.45)
        if typing:
            key = _KEYS_DOWN[k]
            look, ir = (-0.45 if key[1] <= 2 else 0.45, 0.75), 7.0
        elif k == 7:
            look, ir = (0.0, -0.2), 7.0
        elif k == 8:
            look, ir = (0.4, -0.35), 7.8
        else:
            look, ir = (0.1, 0.1), 7.2
        # The brows ride up with the glasses, pushed flat and thick by the
        # rims under them.
        up = max(0.0, lift) * 1.1
        arch = 1.5 - 0.15 * up
        weight = LW * (1.2 + 0.04 * up)
        brow(ctx, -25, -27 - up, -10, -28 - up, arch, weight)
        brow(ctx, 10, -28 - up, 25, -27 - up, arch, weight)
        _glasses(ctx, lift, look, ir, k == 8)
        if typing:
            smile(ctx, w=9, y=17, depth=4, dimples=False)
            # Tongue poking out of the corner: concentration.
            ctx.move_to(6, 19.5)
            ctx.curve_to(8, 25, 13, 24, 11.5, 18.5)
            fill_stroke(ctx, TONGUE, LW * 0.8)
        elif k == 7:
            # A small pleased smile, moved a little left, clear of the
            # glove rising on the right cheek.
            with saved(ctx):
                ctx.translate(-9, 0)
                smile(ctx, w=8, y=18, depth=4, dimples=False)
        elif k == 8:
            # An open grin as the glasses go up, clear of the glove's fist.
            with saved(ctx):
                ctx.translate(-9, 0)
                laugh(ctx, w=7.5, y=18, depth=7, top_curve=1, teeth=False)
        else:
            smile(ctx, w=9, y=17, depth=4, dimples=False)
    pressed = _KEYS_DOWN[k] if typing else None
    _keyboard(ctx, pressed)
    # Where each hand's middle finger is: on the pressed key, or hovering
    # 7 px over the key it hits next.
    left, right = _key_centre((1, 0)), _key_centre((1, 5))
    left_down = right_down = False
    if typing:
        x, y = _key_centre(pressed)
        nxt = _KEYS_DOWN[(k + 1) % 7]
        if pressed[1] <= 2:
            left, left_down = (x, y), True
            right = _key_centre(nxt) if nxt[1] > 2 else right
        else:
            right, right_down = (x, y), True
            left = _key_centre(nxt) if nxt[1] <= 2 else left
    if not left_down:
        left = (left[0], left[1] - 7)
    if not right_down:
        right = (right[0], right[1] - 7)
    _typing_mitten(ctx, left[0], left[1], -1, left_down)
    if left_down:
        _tap_marks(ctx, *left)
    if k in _PUSH9:
        # The right glove comes up to the right cheek, its finger on the
        # bridge (8), and pushes the glasses up (9); in 10 it is back over
        # its keys.
        (dx, dy), slant = _PUSH9[k]
        tip = (cx + dx * u, cy + (_EYE_Y9 - lift - 3.5 + dy) * u)
        _push_glove(ctx, tip, slant, hand_scale(r), finger=26.0)
    else:
        _typing_mitten(ctx, right[0], right[1], 1, right_down)
        if right_down:
            _tap_marks(ctx, *right)


FACE9 = Face(9, (110, 110), (130, 130, 130, 130, 130, 130, 120, 100, 200, 120), _face9)


# ---------------------------------------------------------------- face 10

# The open book, held low so the whole face shows above it; the spine under
# the middle of the face.
_BOOK = dict(left=17, right=67, top=58, bottom=73, spine=42)
_PAGE_CREAM = (0.99, 0.93, 0.78)
_PAGE_LINE = (0.62, 0.55, 0.45)


def _page_path(ctx, x0, x1, top, bottom, lift):
    """One page lying open from x0 (spine) to x1, its edges bowed by lift."""
    ctx.move_to(x0, top + 2)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, top - lift, x0 + (x1 - x0) * 0.7, top - lift, x1, top)
    ctx.line_to(x1, bottom)
    ctx.curve_to(x0 + (x1 - x0) * 0.7, bottom - lift, x0 + (x1 - x0) * 0.3, bottom - lift, x0, bottom + 1)
    ctx.close_path()


def _text_lines(ctx, x0, x1, top, count=3):
    a, b = (x0 + 4, x1 - 4) if x1 > x0 else (x1 + 4, x0 - 4)
    for i in range(count):
        y = top + 3.5 + i * 3.5
        end = b - (6 if i == count - 1 else 0)
        if end - a < 3:
            continue
        ctx.move_to(a, y)
        ctx.line_to(end, y)
        stroke(ctx, LW * 0.5, _PAGE_LINE)


def _book(ctx):
    """The open book: a solid brown cover showing a broad rim round the
    pages, with a darker spine down the middle, and the two cream pages."""
    b = _BOOK
    rim = 4.0
    ctx.move_to(b["left"] - rim, b["top"] - 3)
    ctx.curve_to(b["left"] + 10, b["top"] - 6.5, b["spine"] - 10, b["top"] - 5.5, b["spine"], b["top"] - 1.5)
    ctx.curve_to(b["spine"] + 10, b["top"] - 5.5, b["right"] - 10, b["top"] - 6.5, b["right"] + rim, b["top"] - 3)
    ctx.line_to(b["right"] + rim, b["bottom"] + 3.5)
    ctx.curve_to(b["right"] - 10, b["bottom"] + 2.5, b["spine"] + 10, b["bottom"] + 3.5, b["spine"], b["bottom"] + 5.5)
    ctx.curve_to(b["spine"] - 10, b["bottom"] + 3.5, b["left"] + 10, b["bottom"] + 2.5, b["left"] - rim, b["bottom"] + 3.5)
    ctx.close_path()
    fill_stroke(ctx, BROWN, 2.2)
    # The spine: a darker band where the cover folds.
    round_rect_path(ctx, b["spine"] - 2.2, b["top"] - 2.5, b["spine"] + 2.2, b["bottom"] + 5.0, 1.5)
    fill_stroke(ctx, BROWN_DARK, 1.2)
    for x1 in (b["left"], b["right"]):
        _page_path(ctx, b["spine"], x1, b["top"], b["bottom"], 2.5)
        fill_stroke(ctx, _PAGE_CREAM, 1.5)
        _text_lines(ctx, b["spine"], x1, b["top"])
    ctx.move_to(b["spine"], b["top"] + 1)
    ctx.line_to(b["spine"], b["bottom"] + 2)
    stroke(ctx, 1.8, BROWN_DARK)


def _bezier(p0, p1, p2, p3, steps=16):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        pts.append(tuple(u * u * u * a + 3 * u * u * t * b_ + 3 * u * t * t * c + t * t * t * d
                         for a, b_, c, d in zip(p0, p1, p2, p3)))
    return pts


# How high the swinging page seems to lift, as a share of its width: the
# view is from a little above the book.
_RISE10 = 0.46


def _turning_page(ctx, turn):
    """The page being turned, turn 0 (lying on the right) to 1 (lying on the
    left): a sheet swinging over the spine in an arc, its free edge leading
    and lifting, the part near the spine trailing so that the sheet bends
    and never shows edge-on. One clean outline round it and the pages'
    lines of text on it, so that at real size it reads as a page and never
    as a smudge; its top stays below the mouth."""
    b = _BOOK
    width = b["right"] - b["spine"]
    lead = math.pi * turn
    trail = lead - 0.22 * math.pi * math.sin(turn * math.pi)
    rise = _RISE10

    def point(angle, d, y):
        return b["spine"] + d * math.cos(angle), y - d * math.sin(angle) * rise

    # The bottom corner lags a little behind the top one on the way up and
    # runs a little ahead of it on the way down: the sheet is pulled over
    # by its top corner.
    lag = 0.12 * math.pi * math.sin(2 * math.pi * turn)

    def edge(y, shift):
        return _bezier((b["spine"], y), point(trail - shift, width * 0.45, y),
                       point(lead - shift, width * 0.85, y), point(lead - shift, width, y))

    top = edge(b["top"] + 0.5, 0.0)
    bottom = edge(b["bottom"] + 0.5, lag)

    def outline():
        ctx.move_to(*top[0])
        for pt in top[1:]:
            ctx.line_to(*pt)
        for pt in reversed(bottom):
            ctx.line_to(*pt)
        ctx.close_path()

    # Lifted into the light the sheet brightens to white and its outline
    # firms up, so that it stands clear of the pages behind it; lying near
    # either page it is that page's cream with that page's outline, so it
    # settles onto the left page without a flash.
    up = math.sin(math.pi * turn)
    outline()
    fill_stroke(ctx, tuple(lerp(c, w, up) for c, w in zip(_PAGE_CREAM, WHITE)), lerp(1.5, LW * 1.1, up))
    free = top[-1][0] - b["spine"]
    if abs(free) > 6:
        # The pages' three lines of text, following the sheet's bend.
        with saved(ctx):
            outline()
            ctx.clip()
            for share in (0.23, 0.47, 0.7):
                pts = [(t[0] + (u[0] - t[0]) * share, t[1] + (u[1] - t[1]) * share) for t, u in zip(top, bottom)]
                keep = pts[3:-3]
                ctx.move_to(*keep[0])
                for pt in keep[1:]:
                    ctx.line_to(*pt)
                stroke(ctx, LW * 0.5, _PAGE_LINE)


def _book_glove(ctx, side):
    """A white glove gripping the book's outer edge (side -1 left, 1 right):
    a fist at the set's hand size closed round the cover's edge, its knuckles
    towards the pupil, and the red cuff at the wrist below it."""
    b = _BOOK
    x = b["left"] - 3.0 if side < 0 else b["right"] + 3.0
    y = (b["top"] + b["bottom"]) / 2 + 1.0
    with local_space(ctx, x, y, side * 0.18, hand_scale(FACE_HEAD_R) * 0.85, mirror=side > 0):
        _cuff(ctx, 0.0, 13.5, 16.0, 6.5)
        fist(ctx, fill=GLOVE)


# How far the page has turned in frames 12-16 (frame 17 it lies on the left):
# it stands upright between frames 13 and 14, so it is never shown edge-on.
_TURN10 = (0.12, 0.31, 0.69, 0.86, 0.95)


def _face10(ctx, k):
    r = FACE_HEAD_R
    # The picture's top margin keeps the head a few pixels lower than the
    # set's common centre, and the book, which needs the picture's width,
    # keeps it a few pixels right of it.
    cx, cy = 42.0, 3 + r + 1.5
    grow = {9: 0.6, 10: 1.0, 11: 0.6}.get(k)
    tilt, nod = 0.0, 0.0
    blink = False
    if k <= 8:
        # One line read left to right over six frames in small, even steps,
        # so the eyes glide along it rather than dart; a full blink as they
        # sweep back; then the next line begun, a little lower, when the
        # surprise comes.
        # The eyes are wide open and look down into the book: the irises
        # sit on the bottom of the whites, moving across no more than the
        # page is wide.
        look_x = (-1.0, -0.6, -0.2, 0.2, 0.6, 1.0, 0.0, -1.0, -0.6)[k]
        line = 0 if k < 6 else 1
        look = (0.75 * look_x, 1.0)
        nod = 0.6 * line
        tilt = 0.013 * look[0]
        blink = k == 6
    elif grow is not None:
        look = (0.0, -0.1) if k < 11 else (0.6, 0.5)
        nod = 0.0 if k < 11 else 0.5
    else:
        # Following the page over.
        turn = _TURN10[k - 11] if k < 16 else 1.0
        look = (lerp(0.8, -0.8, turn), 1.0)
        nod = 0.3
        tilt = 0.013 * look[0]
    with head_space(ctx, cx, cy + nod, r, tilt, pivot=(cx, cy + r)):
        head(ctx)
        blush(ctx, 25, 10, 6, 3.5, 0.4)
        if grow is not None:
            # Raised and arched in surprise, yet shorter than at rest and
            # kept well inside the head's outline, so that they never touch
            # or merge into it.
            brow(ctx, -21, -27 - 1.5 * grow, -8, -28.5 - 2 * grow, 2.5 + 1.5 * grow, LW * 1.3)
            brow(ctx, 8, -28.5 - 2 * grow, 21, -27 - 1.5 * grow, 2.5 + 1.5 * grow, LW * 1.3)
            eye(ctx, -14, -10, 10.5 + 1.5 * grow, 11 + 2.5 * grow, look=look, iris_r=6.5)
            eye(ctx, 14, -10, 10.5 + 1.5 * grow, 11 + 2.5 * grow, look=look, iris_r=6.5)
            if k < 11:
                o_mouth(ctx, 0, 9, 3.5 + 1.5 * grow, 4 + 2 * grow)
            else:
                smile(ctx, w=9, y=7, depth=5, dimples=False)
        else:
            brow(ctx, -23, -26.5, -8, -27.5, 1.0, LW * 1.2)
            brow(ctx, 8, -27.5, 23, -26.5, 1.0, LW * 1.2)
            for ex in (-14, 14):
                if blink:
                    # A full blink: the shut lid a soft downward curve.
                    ctx.move_to(ex - 9.5, -10)
                    ctx.curve_to(ex - 5, -4.5, ex + 5, -4.5, ex + 9.5, -10)
                    stroke(ctx, LW * 1.3)
                else:
                    eye(ctx, ex, -11, 11.5, 11, look=look, iris_r=6.5)
            smile(ctx, w=8, y=4, depth=4, dimples=False)
    if k == 10:
        sparkle(ctx, 12, 13, 7.5)
        sparkle(ctx, 78, 12, 7.5)
        sparkle(ctx, 86, 27, 4.5)
    _book(ctx)
    if 11 <= k <= 15:
        _turning_page(ctx, _TURN10[k - 11])
    for side in (-1, 1):
        _book_glove(ctx, side)


FACE10 = Face(10, (100, 84), (120,) * 9 + (170, 750, 170, 170, 170, 170, 170, 190), _face10, offset=(8, 8))

FACES = [FACE8, FACE9, FACE10]
