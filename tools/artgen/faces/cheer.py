"""Happy faces: congratulations (1, 2, 12, 13, 14), the new-drawing grin (3)
and the goodbye wave (15)."""

import math

from . import Face
from style import (
    BLUE, GLOVE, IRIS_GREEN, INK, LW, RED, RED_DARK, WHITE, blush, brow, ellipse_path, eye, eye_happy,
    fill_stroke, grin, hand_scale, head, head_space, laugh, local_space, motion_lines, open_hand, side_hand,
    Silhouette, smile, sparkle, stroke, thumbs_up,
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
    with head_space(ctx, 46, 58 + dy, 37):
        head(ctx)
        blush(ctx, 27, 9)
        brow(ctx, -23, -27, -8, -29, 2.5)
        brow(ctx, 8, -29, 23, -27, 2.5)
        eye(ctx, -14, -12, 8.5, 11.5, look=(0.25, -0.3))
        eye(ctx, 14, -12, 8.5, 11.5, look=(0.25, -0.3))
        laugh(ctx, w=21, y=5, depth=20, top_curve=3)
    with local_space(ctx, 91, 68 + thumb_dy, -0.12, hand_scale(37) * 1.1):
        thumbs_up(ctx)
    if k == 3:
        sparkle(ctx, 95, 32 + thumb_dy, 7)
        sparkle(ctx, 102, 46 + thumb_dy, 4)


FACE1 = Face(1, (110, 110), (130, 130, 130, 530, 130, 130, 130, 130), _face1)


# ---------------------------------------------------------------- face 2


def _face2(ctx, k):
    # Hands apart, closing, clapped (palms flat together), opening again.
    gap = (13.0, 6.0, 0.0, 7.0)[k]  # px between the palms
    bob = (0.0, 1.0, 2.0, 1.0)[k]
    tilt = (0.0, 0.02, 0.0, -0.02)[k]
    r = 36
    with head_space(ctx, 55, 43 + bob, r, tilt):
        head(ctx)
        blush(ctx, 26, 8)
        brow(ctx, -22, -26, -8, -27, 2)
        brow(ctx, 8, -27, 22, -26, 2)
        eye(ctx, -13, -10, 8, 10.5, look=(0, 0.1), iris=IRIS_GREEN, iris_r=6.2)
        eye(ctx, 13, -10, 8, 10.5, look=(0, 0.1), iris=IRIS_GREEN, iris_r=6.2)
        laugh(ctx, w=16, y=9, depth=13, top_curve=2.5)
    scale = hand_scale(r) * 1.1
    lean = 0.12 + 0.012 * gap  # fingertips lean in, wrists apart
    for side in (-1, 1):
        # The palm's flat side is 6.5 units right of the hand's centre line.
        x = 55 + side * (gap / 2 + 6.2 * scale + 0.07 * lean * 14 * scale * 7)
        with local_space(ctx, x, 89 + bob * 0.5, -side * lean, scale, mirror=side > 0):
            side_hand(ctx)
    if k == 2:
        # The clap itself: strokes bursting from where the palms meet.
        for a in (-2.55, -3.05, -0.59, -0.09):
            with local_space(ctx, 55, 80, a):
                ctx.move_to(19, 0)
                ctx.line_to(26, 0)
                stroke(ctx, LW * 0.8)


FACE2 = Face(2, (110, 110), (120, 120, 120, 120), _face2)


# ---------------------------------------------------------------- face 3


def _grin_face(ctx):
    head(ctx)
    blush(ctx, 27, 6, 7, 4)
    eye_happy(ctx, -14, -11, 8.5, 5)
    eye_happy(ctx, 14, -11, 8.5, 5)
    grin(ctx, w=25, y=4, depth=17, top_curve=4)


def _face3(ctx, k):
    angle = 0.15 * math.sin(_phase(k, 10))
    with head_space(ctx, 50, 46, 36, angle, pivot=(50, 92)):
        _grin_face(ctx)


FACE3 = Face(3, (100, 90), (120,) * 10, _face3)


# ---------------------------------------------------------------- face 12


def _face12(ctx, k):
    # One bounce per loop: frame 1 is the squashed landing, the rest a
    # parabola of flight.
    floor = 85.0
    r = 30.0
    if k == 0:
        sx, sy, height = 1.26, 0.72, 0.0
    else:
        t = (k - 0.25) / 8.0  # 0..1 through the flight, off-centre so no pair repeats
        height = 4 * t * (1 - t)
        stretch = 0.08 * (1 - height)
        sx, sy = 1 - stretch * 0.6, 1 + stretch
    lift = height * 17.0
    shadow_w = r * (1.15 - 0.45 * height) * (sx if k == 0 else 1.0)
    ellipse_path(ctx, 50, floor - 1.5, shadow_w, 2.4)
    ctx.set_source_rgba(0.55, 0.50, 0.45, 0.45)
    ctx.fill()
    cy = floor - r - lift - 1.5
    with head_space(ctx, 50, cy, r, sx=sx, sy=sy):
        _grin_face(ctx)
    if k == 0:
        for side in (-1, 1):
            motion_lines(ctx, 50 + side * (r * sx + 3), floor - 7, 0 if side > 0 else math.pi, 2, 5, 5, LW * 0.7)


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
    # Weight shifts from foot to foot; the unweighted foot kicks up, and the
    # arms pump against the feet.
    p = _phase(k, 6)
    sway = math.sin(p)
    r = 28
    cx, cy = 53.5 + 3.0 * sway, 35
    lifts = {-1: max(0.0, math.cos(p)) * 6.0, 1: max(0.0, -math.cos(p)) * 6.0}
    feet_y = 81.0
    hands = {}
    for side in (-1, 1):
        up = math.sin(p + (0 if side < 0 else math.pi)) * 4.0
        hands[side] = (cx + side * 32, 34 - up, side * (0.30 + 0.1 * sway))
    # Limbs first, so head, hands and shoes cover their ends.
    for side in (-1, 1):
        hip = (cx + side * 9, cy + r - 6)
        foot = (53.5 + side * 15 + 2.0 * sway, feet_y - 4 - lifts[side])
        ctx.move_to(*hip)
        ctx.curve_to(hip[0] + side * 2, hip[1] + 7, foot[0] - side * 2, foot[1] - 6, *foot)
        stroke(ctx, LW * 1.4)
        # Arms from low on the body, out and up to the hands at either side.
        shoulder = (cx + side * r * 0.7, cy + r * 0.6)
        hx, hy, _ = hands[side]
        ctx.move_to(*shoulder)
        ctx.curve_to(shoulder[0] + side * 10, shoulder[1] + 6, hx + side * 3, hy + 16, hx, hy + 6)
        stroke(ctx, LW * 1.4)
    for side in (-1, 1):
        _sneaker(ctx, 53.5 + side * 18 + 2.0 * sway, feet_y - lifts[side],
                 -side * 0.28 * lifts[side] / 6.0, side < 0, 1.0)
    with head_space(ctx, cx, cy, r, 0.12 * sway):
        _grin_face(ctx)
    for side in (-1, 1):
        hx, hy, angle = hands[side]
        with local_space(ctx, hx, hy, angle, hand_scale(r), mirror=side > 0):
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


# Per frame of the salute: palm centre, turn of the hand, head lift. The hand
# comes up from the cheek, snaps to the peak, holds there and comes down.
_SALUTE = [
    dict(hand=(27, 63), angle=0.3, lift=0.0),
    dict(hand=(35, 55), angle=1.18, lift=-1.5),
    dict(hand=(35, 56), angle=1.12, lift=-2.0),
    dict(hand=(26, 62), angle=0.65, lift=-0.5),
]


def _face14(ctx, k):
    f = _SALUTE[k]
    r = 35
    with head_space(ctx, 64, 52 + f["lift"], r):
        head(ctx)
        blush(ctx, 26, 13)
        eye(ctx, -13, 5, 7.5, 9.5, look=(-0.1, -0.1), iris_r=5.6)
        eye(ctx, 13, 5, 7.5, 9.5, look=(-0.1, -0.1), iris_r=5.6)
        smile(ctx, w=15, y=20, depth=7)
        _cap(ctx)
    if k == 1:
        # The hand has just snapped up from the cheek.
        motion_lines(ctx, 18, 70, 2.0, 3, 7, 4.5, LW * 0.7)
    x, y = f["hand"]
    with local_space(ctx, x, y + f["lift"], f["angle"], hand_scale(r) * 1.05):
        open_hand(ctx, spread=0.4, fill=GLOVE, cuff=RED)


FACE14 = Face(14, (110, 93), (120,) * 4, _face14)


# ---------------------------------------------------------------- face 15


def _face15(ctx, k):
    p = _phase(k, 9)
    wave = math.sin(p)
    speed = math.cos(p)  # which way the hand is swinging, and how fast
    r = 32
    with head_space(ctx, 37, 43, r, -0.05 * wave):
        head(ctx)
        blush(ctx, 27, 9)
        eye_happy(ctx, -14, -10, 8.5, 5)
        eye_happy(ctx, 14, -10, 8.5, 5)
        grin(ctx, w=22, y=5, depth=15, top_curve=4)
    wrist = (79, 57)
    angle = 0.22 * wave
    if abs(speed) > 0.3:
        # Swish arcs trailing the fingertips.
        behind = -math.copysign(1, speed)
        for i, radius in enumerate((33.0, 37.5)):
            a0 = -math.pi / 2 + angle + behind * 0.12
            a1 = a0 + behind * 0.26 * abs(speed)
            ctx.new_path()
            if a1 > a0:
                ctx.arc(wrist[0], wrist[1], radius, a0, a1)
            else:
                ctx.arc_negative(wrist[0], wrist[1], radius, a0, a1)
            stroke(ctx, LW * 0.75, INK, 0.35 + 0.5 * abs(speed))
    with local_space(ctx, wrist[0], wrist[1], angle):
        with local_space(ctx, 0, -15, 0.0, hand_scale(r)):
            open_hand(ctx, spread=1.1)


FACE15 = Face(15, (100, 81), (120,) * 9, _face15)

FACES = [FACE1, FACE2, FACE3, FACE12, FACE13, FACE14, FACE15]
