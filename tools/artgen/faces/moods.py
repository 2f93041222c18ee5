"""Faces for the idle drift and for mistakes: suspicious (4), downcast (5),
worried (6), drowsy (7) and the forehead slap (11)."""

import math

import cairo

from . import Face
from glyphs import glyph_path
from style import (
    GLOOM, INK, LW, blush, brow, drop, ease, ellipse_path, eye, eye_lidded, eye_shut, eye_squeezed, frown,
    hand_scale, head, head_space, local_space, motion_lines, o_mouth, open_hand, pen, saved, stroke, wavy,
)


# ---------------------------------------------------------------- face 4


def _look4(k):
    """Pupils glide left (frames 1-8, held on 8), then right (9-15, held on 15)."""
    if k <= 7:
        return 1 - 2 * ease((k + 1) / 8)
    return -1 + 2 * ease((k - 7) / 7)


def _face4(ctx, k):
    look = _look4(k)
    with head_space(ctx, 45 + 1.2 * look, 46, 36, 0.03 * look):
        head(ctx)
        eye(ctx, -14, -5, 10.5, 9.5, look=(look, 0.3), iris_r=7.0, lid=0.38, lid_tilt=0.12)
        eye(ctx, 14, -5, 10.5, 9.5, look=(look, 0.3), iris_r=7.0, lid=0.38, lid_tilt=-0.12)
        # Heavy brows pulled down towards the nose, the left one a little higher.
        brow(ctx, -26, -21, -5, -13, 1.0, LW * 2.6)
        brow(ctx, 5, -12, 26, -18, 1.0, LW * 2.6)
        wavy(ctx, w=11, y=21, amp=1.6, waves=1.5, tilt=-1.0)


FACE4 = Face(4, (90, 90), (150, 150, 150, 150, 150, 150, 160, 1000, 150, 150, 150, 150, 150, 150, 1000),
             _face4)


# ---------------------------------------------------------------- face 5


def _gloom(ctx):
    """A blue-grey shadow over the top of the head: the one cue of gloom."""
    with saved(ctx):
        ellipse_path(ctx, 0, 0, 40 - LW * 0.6, 40 - LW * 0.6)
        ctx.clip()
        g = cairo.LinearGradient(0, -40, 0, -8)
        for i in range(9):
            t = i / 8
            g.add_color_stop_rgba(t, *GLOOM, 0.85 * (1 - t * t * (3 - 2 * t)))
        ctx.rectangle(-40, -40, 80, 32)
        ctx.set_source(g)
        ctx.fill()


def _face5(ctx, k):
    # A small, slow-looking tilt about the chin: the head hangs to one side,
    # swings heavily through the middle and sags a little at either end.
    sway = math.sin(2 * math.pi * (k + 0.5) / 17)
    heavy = math.copysign(abs(sway) ** 0.6, sway)
    cx, cy, r = 45, 47, 36
    with head_space(ctx, cx, cy + 1.0 * abs(heavy), r, 0.07 * heavy, pivot=(cx, cy + r)):
        head(ctx)
        _gloom(ctx)
        brow(ctx, -24, -9, -7, -14, -1.0, LW * 1.4)
        brow(ctx, 7, -14, 24, -9, -1.0, LW * 1.4)
        eye_lidded(ctx, -14, 3, 8.5, 6, 1.5)
        eye_lidded(ctx, 14, 3, 8.5, 6, 1.5)
        frown(ctx, w=8, y=25, depth=4)


FACE5 = Face(5, (90, 90), (40,) * 17, _face5)


# ---------------------------------------------------------------- face 6

_DART = [(0, 0), (-0.6, 0.0), (-1, 0.15), (-0.7, -0.45), (-1, -0.2), (-1, 0.05), (0.2, -0.35), (1, 0.0),
         (0.6, 0.45), (1, -0.25), (0.2, 0.05), (-0.6, -0.3), (0, 0.35), (0.8, -0.1), (1, 0.2), (1, -0.05),
         (0.5, -0.35), (-0.2, 0.05), (0.3, 0.25), (0.05, -0.15)]
# Each sweat drop: (first frame, side, frames in flight)
_DROPS = [(0, -1, 7), (4, 1, 7), (9, -1, 6), (12, 1, 7), (16, -1, 7)]


def _face6(ctx, k):
    tremble = 0.6 if k % 2 else -0.6
    cx, cy, r = 45 + tremble, 51, 34
    with head_space(ctx, cx, cy, r):
        head(ctx)
        blush(ctx, 25, 14, 5.5, 3.0, 0.3)
        brow(ctx, -24, -25, -7, -31, -1.5, LW * 1.3)
        brow(ctx, 7, -31, 24, -25, -1.5, LW * 1.3)
        look = _DART[k]
        eye(ctx, -13, -9, 10, 12.5, look=look, iris_r=3.8)
        eye(ctx, 13, -9, 10, 12.5, look=look, iris_r=3.8)
        o_mouth(ctx, 0, 20, 4.5, 5.0)
    # A bead of sweat that always hangs on the temple.
    drop(ctx, cx + 26, cy - 17, 8.0, 0.15)
    for start, side, life in _DROPS:
        age = (k - start) % 20
        if age >= life:
            continue
        u = (age + 0.5) / life
        x = cx + side * (20 + 15 * u)
        y = cy - 30 - 15 * u + 28 * u * u
        vx, vy = side * 15, -15 + 56 * u
        drop(ctx, x, y, 9.0 - 2.0 * u, math.atan2(-vx, vy), 1.0 - 0.3 * u * u)


FACE6 = Face(6, (90, 90), (510, 130, 130, 130, 130, 200, 130, 130, 130, 130, 130, 130, 130, 130, 130, 200,
                           130, 130, 130, 130), _face6)


# ---------------------------------------------------------------- face 7

_YAWN = [2.5, 4.5, 7.5, 10.5, 12.5, 13.5, 14.0, 13.6, 13.0, 12.0, 9.0, 5.5, 3.5, 2.8]


def _zee(ctx, x, y, size, alpha):
    with saved(ctx):
        ctx.translate(x, y)
        ctx.scale(size, size)
        glyph_path(ctx, "z", 0, 0, 1.0)
        ctx.set_source_rgba(0.55, 0.60, 0.95, alpha)
        ctx.fill_preserve()
        ctx.set_source_rgba(*INK, alpha)
        pen(ctx, LW * 0.7)
        ctx.stroke()


def _face7(ctx, k):
    opening = _YAWN[k]
    yawning = opening > 6
    with head_space(ctx, 49, 46, 35, -0.22, pivot=(60, 80)):
        head(ctx)
        blush(ctx, 25, 12, 6, 3.5, 0.35)
        brow(ctx, -24, -20, -9, -21, 1.0 if yawning else -1.0, LW * 1.1)
        brow(ctx, 9, -21, 24, -20, 1.0 if yawning else -1.0, LW * 1.1)
        sag = 4.5 if not yawning else 2.0
        eye_shut(ctx, -14, -6, 8.5, sag, outer=-1)
        eye_shut(ctx, 14, -6, 8.5, sag, outer=1)
        o_mouth(ctx, 0, 16 + opening * 0.35, 4 + opening * 0.32, opening)
    # The hand propping the right cheek.
    with local_space(ctx, 76, 72, -0.5, hand_scale(35) * 1.1):
        open_hand(ctx, spread=0.55)
    # Three z's drift up and fade; each starts as the one before it is halfway.
    for i in range(3):
        u = ((k + 0.5) / 14 + i / 3) % 1.0
        x = 64 + 22 * u + 3 * math.sin(u * 6)
        y = 44 - 27 * u
        size = 0.012 + 0.011 * u
        _zee(ctx, x, y, size, 1.0 - u * u)


FACE7 = Face(7, (100, 90), (500, 150, 150, 150, 150, 120, 120, 120, 120, 120, 150, 150, 140, 500), _face7)


# ---------------------------------------------------------------- face 11

# Per frame: hand position, angle, head tilt, expression.
_SLAP = [
    dict(hand=(85, 46), angle=0.12, tilt=0.0, shut=False),   # hand raised: "oh no"
    dict(hand=(80, 33), angle=-0.75, tilt=0.02, shut=False),  # swinging down
    dict(hand=(57, 29), angle=-1.45, tilt=-0.10, shut=True),  # smack
    dict(hand=(57, 32), angle=-1.50, tilt=-0.05, shut=True),
    dict(hand=(57, 34), angle=-1.52, tilt=0.02, shut=True),
    dict(hand=(57, 35), angle=-1.53, tilt=0.05, shut=True),   # held
    dict(hand=(83, 35), angle=-0.45, tilt=0.02, shut=True),   # lifting off
]


def _face11(ctx, k):
    f = _SLAP[k]
    with head_space(ctx, 50, 57, 37, f["tilt"], pivot=(50, 97)):
        head(ctx)
        # Blushing with embarrassment from the start, more after the smack.
        blush(ctx, 26, 10, 6.5, 3.5, 0.55 if f["shut"] else 0.4)
        if f["shut"]:
            # Brows scrunched down over screwed-shut eyes.
            brow(ctx, -24, -19, -7, -23, -1.0, LW * 1.3)
            brow(ctx, 7, -23, 24, -19, -1.0, LW * 1.3)
            eye_squeezed(ctx, -14, -6, 8, 5.5, side=-1)
            eye_squeezed(ctx, 14, -6, 8, 5.5, side=1)
            o_mouth(ctx, 0, 22, 5.5, 6.5)
        else:
            brow(ctx, -23, -26, -7, -27, 2.0, LW * 1.3)
            brow(ctx, 7, -27, 23, -26, 2.0, LW * 1.3)
            eye(ctx, -14, -8, 8.5, 10.5, look=(0, 0), iris_r=4.8)
            eye(ctx, 14, -8, 8.5, 10.5, look=(0, 0), iris_r=4.8)
            o_mouth(ctx, 0, 21, 3.5, 4.0)
    if k == 2:
        # Impact: a burst where the palm lands.
        for a in (-2.85, -2.35, -0.8, -0.3):
            with local_space(ctx, 56, 30, a):
                ctx.move_to(29, 0)
                ctx.line_to(36, 0)
                stroke(ctx, LW * 0.85)
    if k == 1:
        motion_lines(ctx, 94, 42, -0.4, 3, 8, 5, LW * 0.7)
    with local_space(ctx, f["hand"][0], f["hand"][1], f["angle"], hand_scale(37) * 1.12, mirror=True):
        open_hand(ctx, spread=0.75)


FACE11 = Face(11, (110, 103), (1000, 250, 100, 250, 250, 1500, 250), _face11)

FACES = [FACE4, FACE5, FACE6, FACE7, FACE11]
