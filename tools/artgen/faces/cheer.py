"""Happy faces: congratulations (1, 2, 12, 13, 14), the new-drawing grin (3)
and the goodbye wave (15)."""

import math

from . import Face
from style import (
    GLOVE, IRIS_GREEN, INK, LW, blush, brow, ellipse_path, eye, eye_happy, fill_stroke, grin, head,
    head_space, laugh, local_space, motion_lines, open_hand, side_hand, Silhouette, smile, sparkle,
    stroke, thumbs_up,
)


def _phase(k, n, offset=0.5):
    """Angle of frame k in a loop of n, half a step off the peaks so that
    mirror-image frames never come next to each other."""
    return 2 * math.pi * (k + offset) / n


# ---------------------------------------------------------------- face 1


def _face1(ctx, k):
    # Bob up to a held pose (frame 4) with the thumb pumping just behind.
    dy = -3.0 * math.cos(2 * math.pi * (k - 3) / 8)
    thumb_dy = -4.0 * math.cos(2 * math.pi * (k - 3.6) / 8)
    with head_space(ctx, 47, 58 + dy, 40):
        head(ctx)
        blush(ctx, 27, 9)
        brow(ctx, -23, -27, -8, -29, 2.5)
        brow(ctx, 8, -29, 23, -27, 2.5)
        eye(ctx, -14, -12, 8.5, 11.5, look=(0.25, -0.3))
        eye(ctx, 14, -12, 8.5, 11.5, look=(0.25, -0.3))
        laugh(ctx, w=21, y=5, depth=20, top_curve=3)
    with local_space(ctx, 93, 68 + thumb_dy, -0.12, 1.05):
        thumbs_up(ctx)
    if k == 3:
        sparkle(ctx, 97, 28 + thumb_dy, 6)
        sparkle(ctx, 105, 40 + thumb_dy, 3.5)


FACE1 = Face(1, (110, 110), (130, 130, 130, 530, 130, 130, 130, 130), _face1)


# ---------------------------------------------------------------- face 2


def _face2(ctx, k):
    gap = (21.0, 13.0, 6.5, 14.5)[k]
    bob = (0.0, 1.0, 2.0, 1.0)[k]
    tilt = (0.0, 0.02, 0.0, -0.02)[k]
    with head_space(ctx, 55, 44 + bob, 37, tilt):
        head(ctx)
        blush(ctx, 26, 8)
        brow(ctx, -22, -26, -8, -27, 2)
        brow(ctx, 8, -27, 22, -26, 2)
        eye(ctx, -13, -10, 8, 10.5, look=(0, 0.1), iris=IRIS_GREEN, iris_r=6.2)
        eye(ctx, 13, -10, 8, 10.5, look=(0, 0.1), iris=IRIS_GREEN, iris_r=6.2)
        laugh(ctx, w=16, y=9, depth=13, top_curve=2.5)
    for side in (-1, 1):
        lean = 0.28 + 0.012 * gap
        with local_space(ctx, 55 + side * (gap + 6.5), 95 + bob * 0.5, -side * lean, 1.08, mirror=side > 0):
            side_hand(ctx)
    if k == 2:
        # The clap itself: strokes bursting from where the palms meet.
        for a in (-2.55, -3.1, 2.65, -0.59, -0.04, 0.49):
            with local_space(ctx, 55, 90, a):
                ctx.move_to(27, 0)
                ctx.line_to(34, 0)
                stroke(ctx, 2.0)


FACE2 = Face(2, (110, 110), (120, 120, 120, 120), _face2)


# ---------------------------------------------------------------- face 3


def _grin_face(ctx):
    head(ctx)
    blush(ctx, 27, 6, 7, 4)
    eye_happy(ctx, -14, -11, 8.5, 5)
    eye_happy(ctx, 14, -11, 8.5, 5)
    grin(ctx, w=25, y=4, depth=17, top_curve=4)


def _face3(ctx, k):
    angle = 0.17 * math.sin(_phase(k, 10))
    with head_space(ctx, 50, 46, 38, angle, pivot=(50, 92)):
        _grin_face(ctx)


FACE3 = Face(3, (100, 90), (120,) * 10, _face3)


# ---------------------------------------------------------------- face 12


def _face12(ctx, k):
    # One bounce per loop: frame 1 is the squashed landing, the rest a
    # parabola of flight.
    floor = 88.0
    r = 27.0
    if k == 0:
        sx, sy, height = 1.32, 0.68, 0.0
    else:
        t = (k - 0.25) / 8.0  # 0..1 through the flight, off-centre so no pair repeats
        height = 4 * t * (1 - t)
        stretch = 0.10 * (1 - height)
        sx, sy = 1 - stretch * 0.6, 1 + stretch
    lift = height * 26.0
    shadow_w = r * (1.15 - 0.45 * height) * (sx if k == 0 else 1.0)
    ellipse_path(ctx, 50, floor - 1.0, shadow_w, 2.6)
    ctx.set_source_rgba(0.55, 0.50, 0.45, 0.45)
    ctx.fill()
    cy = floor - r - lift - 1.5
    with head_space(ctx, 50, cy, r, sx=sx, sy=sy):
        _grin_face(ctx)
    if k == 0:
        for side in (-1, 1):
            motion_lines(ctx, 50 + side * (r * sx + 5), floor - 6, 0 if side > 0 else math.pi, 2, 5, 5, 1.6)


FACE12 = Face(12, (100, 90), (120,) * 9, _face12, offset=(0, 8))


# ---------------------------------------------------------------- face 13


def _sneaker(ctx, x, y, angle, mirror, scale=1.0):
    with local_space(ctx, x, y, angle, scale, mirror):
        s = Silhouette((0.20, 0.45, 0.90), LW * 0.95)
        s.area(lambda c: _sneaker_path(c))
        s.draw(ctx)
        # White sole and toe cap, laces.
        ctx.move_to(-9, 4.5)
        ctx.line_to(10.5, 4.5)
        ctx.curve_to(13.5, 4.5, 14, 7.5, 12, 7.5)
        ctx.line_to(-8, 7.5)
        ctx.curve_to(-10, 7.5, -10.5, 4.5, -9, 4.5)
        ctx.close_path()
        fill_stroke(ctx, (1, 1, 1), LW * 0.8)
        ellipse_path(ctx, 8.2, 1.2, 4.2, 3.0)
        fill_stroke(ctx, (1, 1, 1), LW * 0.7)
        for lx in (-2.5, 0.5):
            ctx.move_to(lx, -4.5)
            ctx.line_to(lx + 2.2, -1.5)
            stroke(ctx, 1.5, (1, 1, 1))


def _sneaker_path(ctx):
    ctx.move_to(-9, 5)
    ctx.curve_to(-10, -1, -8, -7, -3, -7)
    ctx.curve_to(1, -7, 2, -3, 5, -2)
    ctx.curve_to(10, -1, 13, 1, 12.5, 5)
    ctx.close_path()


def _face13(ctx, k):
    # Weight shifts from foot to foot; the unweighted foot kicks up.
    p = _phase(k, 6)
    sway = math.sin(p)
    cx = 53.5 + 5.0 * sway
    lifts = {-1: max(0.0, math.cos(p)) * 7.0, 1: max(0.0, -math.cos(p)) * 7.0}
    feet_y = 81.0
    for side in (-1, 1):  # legs first, so head and shoes cover their ends
        hip = (cx + side * 9, 56)
        foot = (53.5 + side * 16 + 2.0 * sway, feet_y - 4 - lifts[side])
        ctx.move_to(*hip)
        ctx.curve_to(hip[0] + side * 2, hip[1] + 9, foot[0] - side * 2, foot[1] - 7, *foot)
        stroke(ctx, 3.2)
    for side in (-1, 1):
        _sneaker(ctx, 53.5 + side * 19 + 2.0 * sway, feet_y - lifts[side],
                 -side * 0.28 * lifts[side] / 7.0, side < 0, 1.18)
    with head_space(ctx, cx, 33, 26, 0.14 * sway):
        _grin_face(ctx)
    for side in (-1, 1):  # hands up, pumping against the feet
        up = math.sin(p + (0 if side < 0 else math.pi)) * 4.0
        with local_space(ctx, cx + side * 34, 27 - up, side * (0.35 + 0.1 * sway), 0.6, mirror=side > 0):
            open_hand(ctx, spread=1.05)


FACE13 = Face(13, (107, 93), (120,) * 6, _face13, offset=(0, 8))


# ---------------------------------------------------------------- face 14


def _star(ctx, x, y, r):
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        (ctx.move_to if i == 0 else ctx.line_to)(x + rr * math.cos(a), y + rr * math.sin(a))
    ctx.close_path()


def _cap(ctx):
    """Red-and-white cap in head space: red crown with a white front panel
    carrying a red star, red peak over the brows."""
    red, dark_red = (0.90, 0.12, 0.12), (0.72, 0.06, 0.08)
    ctx.move_to(-41, -8)
    ctx.curve_to(-44, -47, 44, -47, 41, -8)
    ctx.curve_to(20, -13, -20, -13, -41, -8)
    ctx.close_path()
    fill_stroke(ctx, red, LW * 1.05)
    ctx.move_to(-22, -12)
    ctx.curve_to(-24, -39, 24, -39, 22, -12)
    ctx.curve_to(8, -13.5, -8, -13.5, -22, -12)
    ctx.close_path()
    fill_stroke(ctx, (1, 1, 1), LW * 0.8)
    _star(ctx, 0, -23, 8)
    fill_stroke(ctx, red, LW * 0.6)
    for sx in (-1, 1):  # seams of the crown
        ctx.move_to(sx * 31, -12)
        ctx.curve_to(sx * 33, -25, sx * 22, -36, sx * 10, -38.5)
        stroke(ctx, LW * 0.5, dark_red)
    ellipse_path(ctx, 0, -39.5, 4, 2.3)
    fill_stroke(ctx, red, LW * 0.7)
    # Peak: a crescent over the eyes.
    ctx.move_to(-39, -9)
    ctx.curve_to(-20, -15, 20, -15, 39, -9)
    ctx.curve_to(28, 1, -28, 1, -39, -9)
    ctx.close_path()
    fill_stroke(ctx, dark_red, LW * 1.05)
    ctx.move_to(-30, -5.5)
    ctx.curve_to(-14, -9.5, 14, -9.5, 30, -5.5)
    stroke(ctx, LW * 0.6, (1, 0.5, 0.5))


def _face14(ctx, k):
    # The saluting hand snaps up to the peak and quivers there.
    snap = (0.0, -1.6, -0.6, 0.8)[k]
    bob = (0.0, -0.8, -1.4, -0.6)[k]
    with head_space(ctx, 66, 52 + bob, 35):
        head(ctx)
        blush(ctx, 26, 13)
        eye(ctx, -13, 5, 7, 9, look=(-0.1, -0.1))
        eye(ctx, 13, 5, 7, 9, look=(-0.1, -0.1))
        smile(ctx, w=15, y=20, depth=7)
        _cap(ctx)
    with local_space(ctx, 21, 46 + bob + snap, 1.12 + snap * 0.015, 0.95):
        open_hand(ctx, spread=0.45, fill=GLOVE, cuff=True)


FACE14 = Face(14, (110, 93), (120,) * 4, _face14)


# ---------------------------------------------------------------- face 15


def _face15(ctx, k):
    p = _phase(k, 9)
    wave = math.sin(p)
    speed = math.cos(p)  # which way the hand is swinging, and how fast
    with head_space(ctx, 36, 46, 30, -0.05 * wave):
        head(ctx)
        blush(ctx, 27, 9)
        eye_happy(ctx, -14, -10, 8.5, 5)
        eye_happy(ctx, 14, -10, 8.5, 5)
        grin(ctx, w=22, y=5, depth=15, top_curve=4)
    wrist = (80, 62)
    angle = 0.28 * wave
    if abs(speed) > 0.3:
        # Swish arcs trailing the fingertips.
        behind = -math.copysign(1, speed)
        for i, radius in enumerate((39.0, 44.0)):
            a0 = -math.pi / 2 + angle + behind * 0.08
            a1 = a0 + behind * 0.30 * abs(speed)
            ctx.new_path()
            if a1 > a0:
                ctx.arc(wrist[0], wrist[1], radius, a0, a1)
            else:
                ctx.arc_negative(wrist[0], wrist[1], radius, a0, a1)
            stroke(ctx, 1.8, INK, 0.35 + 0.5 * abs(speed))
    with local_space(ctx, wrist[0], wrist[1], angle):
        with local_space(ctx, 0, -17, 0.0, 0.82):
            open_hand(ctx, spread=1.1)


FACE15 = Face(15, (100, 81), (120,) * 9, _face15)

FACES = [FACE1, FACE2, FACE3, FACE12, FACE13, FACE14, FACE15]
