"""Faces that greet the pupil: the salute under a cap (14, a congratulation)
and the goodbye wave (15)."""

import math

import style

from . import Face
from .cheer_parts import toothy_grin
from style import (
    FACE_HEAD_R, GLOVE, LW, RED, RED_DARK, WHITE, Silhouette, blush,
    brow, ellipse_path, eye, face_head_centre, fill_stroke, hand_scale, head, head_space, laugh,
    local_space, round_rect_path, saved, sparkle, stroke,
)


def _picture_point(ctx, x, y):
    """Where (x, y) of the current space lies on the picture, in designed px."""
    px, py = ctx.user_to_device(x, y)
    return px / style.density(), py / style.density()


# ---------------------------------------------------------------- face 14


def _star(ctx, x, y, r):
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        (ctx.move_to if i == 0 else ctx.line_to)(x + rr * math.cos(a), y + rr * math.sin(a))
    ctx.close_path()


def _peak_path(ctx):
    ctx.move_to(-42, -6)
    ctx.curve_to(-24, -14, 24, -15, 42, -10)
    ctx.curve_to(48, -9, 53, -6, 55, -2)
    ctx.curve_to(56, 2, 52, 5, 46, 4)
    ctx.curve_to(30, 5, -30, 3, -42, -6)
    ctx.close_path()


def _cap(ctx):
    """Red-and-white cap in head space: red crown with a white front panel
    carrying a red star, and a curved peak jutting out over the brows (wider
    than the crown, its shaded underside showing below its rim)."""
    ctx.move_to(-41, -8)
    ctx.curve_to(-44, -49, 44, -49, 41, -8)
    ctx.curve_to(20, -14, -20, -14, -41, -8)
    ctx.close_path()
    fill_stroke(ctx, RED, LW * 1.05)
    ctx.move_to(-21, -13)
    ctx.curve_to(-23, -41, 23, -41, 21, -13)
    ctx.curve_to(8, -14.5, -8, -14.5, -21, -13)
    ctx.close_path()
    fill_stroke(ctx, WHITE, LW * 0.8)
    _star(ctx, 0, -25, 8.5)
    fill_stroke(ctx, RED, LW * 0.6)
    with saved(ctx):
        # The seams of the crown, kept inside its outline.
        ctx.move_to(-41, -8)
        ctx.curve_to(-44, -49, 44, -49, 41, -8)
        ctx.close_path()
        ctx.clip()
        for sx in (-1, 1):
            ctx.move_to(sx * 32, -13)
            ctx.curve_to(sx * 34, -26, sx * 22, -38, sx * 10, -40.5)
            stroke(ctx, LW * 0.5, RED_DARK)
    ellipse_path(ctx, 0, -41.5, 4, 2.3)
    fill_stroke(ctx, RED, LW * 0.7)
    # The peak: a stiff bill along the rim that juts out past the head on
    # the right, where the glove meets it, its shaded underside showing
    # below its front edge, so that the cap never reads as a helmet.
    _peak_path(ctx)
    with saved(ctx):
        ctx.set_source_rgb(*RED)
        ctx.fill_preserve()
        ctx.clip()
        ctx.move_to(-46, -3)
        ctx.curve_to(-30, -2, 30, -3, 52, -3.5)
        ctx.curve_to(60, -3.5, 66, -2, 70, -1)
        ctx.line_to(70, 10)
        ctx.line_to(-46, 10)
        ctx.close_path()
        ctx.set_source_rgb(*RED_DARK)
        ctx.fill()
    with saved(ctx):
        # The shine along the bill, kept on the bill.
        _peak_path(ctx)
        ctx.clip()
        ctx.move_to(-30, -8.5)
        ctx.curve_to(-10, -12, 30, -12, 58, -4.5)
        stroke(ctx, LW * 0.7, (1, 0.55, 0.55))
    _peak_path(ctx)
    stroke(ctx, LW * 1.05)


def _salute_glove(ctx):
    """The saluting glove in hand space (the wrist at the bottom, fingers
    up), a flat hand seen from its back, so it never reads as an open
    palm: three fingers held side by side (the little one hidden behind),
    the middle one longest, parted by ink lines from their tips down to
    the knuckles so that they read one by one at real size; the thumb a
    short, rounded finger of its own, tucked along the palm's lower edge
    with a clear line between it and the fingers; and the red cuff at the
    wrist. The palm side is x < 0."""
    fingers = (((-3.4, -5.0), (-3.8, -20.5)), ((0.4, -5.5), (0.4, -23.5)), ((4.2, -5.0), (4.6, -21.0)))
    s = Silhouette(GLOVE, LW)
    s.ellipse(0.5, 1.0, 7.6, 9.0)
    for base, tip in fingers:
        s.capsule([base, tip], 4.6)
    s.capsule([(-5.0, 5.0), (-10.2, -6.5)], 5.4)
    s.draw(ctx)
    # The partings between the fingers, from the notch at their tips down
    # to the knuckles.
    for (x0, y0), (x1, y1) in ((-1.7, -19.0), (-1.5, -8.0)), ((2.3, -19.5), (2.3, -8.0)):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        stroke(ctx, LW * 0.6)
    # The thumb's edge against the palm, from the notch below the first
    # finger down into the wrist.
    ctx.move_to(-6.2, -5.0)
    ctx.curve_to(-4.6, -1.5, -3.6, 1.5, -3.0, 5.5)
    stroke(ctx, LW * 0.6)
    round_rect_path(ctx, -7.5, 8.0, 7.5, 16.0, 3)
    fill_stroke(ctx, RED, LW * 0.9)


# The salute is held in every frame, the fingertips on the front of the
# peak; the life comes from the head's proud chin-up bob, the glove riding
# with it as a hand on the cap does, and from two sparkles that twinkle in
# turn, one over the crown and one off the fingertips.
# bob: the head's rise in px; chin: its tilt back, radians; grin: how much
# wider the mouth opens; crown, tip: the sparkles' sizes.
# The sparkles glow and fade gently: the crown's holds for two frames at
# a time, the fingertips' swells and shrinks a step a frame, so that
# neither flickers at this pace.
_SALUTE = [
    dict(bob=0.0, chin=0.0, grin=0.0, crown=6.0, tip=3.0),
    dict(bob=1.5, chin=-0.03, grin=1.0, crown=6.0, tip=4.5),
    dict(bob=2.6, chin=-0.05, grin=2.0, crown=4.8, tip=6.0),
    dict(bob=1.3, chin=-0.025, grin=1.0, crown=4.8, tip=4.5),
]
# Where the sparkles shine, in head space: above the crown's left, and
# off the fingertips over the wrist, clear of the glove.
_SPARK14 = (-34.0, -40.0)
_TIP_SPARK14 = (58.0, -31.0)
# The head sits this many px below the common centre, so that the cap's
# button keeps the margin at the top of the chin-up.
_DROP14 = 1.5
# The cap sits on the top of the head only: drawn this much smaller and
# this many head units higher, so that the eyes have the middle of the face
# and the peak clears them.
_CAP_SCALE, _CAP_LIFT = 0.78, 11.0
# The fingertips' place on the front edge of the peak, above the outer end
# of the right brow (cap space), and the hand's slant: its fingers point in
# to the peak, rising at the salute's angle from beside the head, the wrist
# (and the arm that is not drawn) lower to the right.
_SALUTE_TIP = (33.0, 2.0)
_SALUTE_DIR = (-0.80, -0.60)
# The saluting hand is drawn this much larger than the common hand, so that
# its blade, seen from the side, is as big on the picture as an open hand.
_HAND14 = 1.1


def _face14(ctx, k):
    f = _SALUTE[k]
    r = FACE_HEAD_R
    cx, cy = face_head_centre(14)
    cy += _DROP14 - f["bob"]
    scale = hand_scale(r) * _HAND14
    pivot = (cx, cy + r)
    with head_space(ctx, cx, cy, r, f["chin"], pivot=pivot):
        with saved(ctx):
            ctx.translate(0, -_CAP_LIFT)
            ctx.scale(_CAP_SCALE, _CAP_SCALE)
            tip = _picture_point(ctx, *_SALUTE_TIP)
        spark = _picture_point(ctx, *_SPARK14)
        tip_spark = _picture_point(ctx, *_TIP_SPARK14)
    u = _SALUTE_DIR
    palm = (tip[0] - u[0] * 22.0 * scale, tip[1] - u[1] * 22.0 * scale)
    angle = math.atan2(u[0], -u[1]) + f["chin"]
    with head_space(ctx, cx, cy, r, f["chin"], pivot=pivot):
        head(ctx)
        blush(ctx, 27, 17, 7.5, 4.5, 0.55)
        # Proud and pleased, looking straight out at the pupil.
        eye(ctx, -14, 3, 9.5, 11.0, look=(0.1, -0.1), iris_r=6.8)
        eye(ctx, 14, 3, 9.5, 11.0, look=(0.1, -0.1), iris_r=6.8)
        laugh(ctx, w=16, y=19, depth=11 + f["grin"], top_curve=1.5)
        with saved(ctx):
            ctx.translate(0, -_CAP_LIFT)
            ctx.scale(_CAP_SCALE, _CAP_SCALE)
            _cap(ctx)
    with local_space(ctx, palm[0], palm[1], angle, scale):
        _salute_glove(ctx)
    sparkle(ctx, spark[0], spark[1], f["crown"])
    sparkle(ctx, tip_spark[0], tip_spark[1], f["tip"])


FACE14 = Face(14, (110, 93), (120,) * 4, _face14)


# ---------------------------------------------------------------- face 15


# The wave, frame by frame: the hand's swing about the wrist, -1 (leaning in
# towards the crown) to 1 (leaning out), two full swings in the loop,
# easing into either end so that each end reads as a little rest: a brisk,
# happy bye-bye, not a shake.
_WAVE = [-1.0, -0.72, 0.0, 0.72, 1.0, 1.0, 0.72, 0.0, -0.72]
# The head: the common size, at the common height, a little left of the
# common centre to leave the swinging glove clear of its outline.
_HEAD15 = (face_head_centre(15)[0] - 3.0, face_head_centre(15)[1])
# The glove is raised beside the head's right side, in the room the wider
# picture leaves there: its wrist a little above the eyes' level, a
# full-size open hand with its fingers spread above the crown's height.
# It turns about the wrist, whose cuff is lowest, where the arm would come
# from: leaning in towards the crown, then out towards the picture's edge.
_WRIST15_Y = 37.0
_SWING15 = (-0.30, 0.30)  # the hand's turn from upright at either end, radians
# Where the wrist sits across, frame by frame: as the hand leans out the
# wrist (the forearm, not drawn) comes in, and as it leans in the wrist
# draws back, so that the glove's nearest edge keeps the same gap to the
# head all through the wave (measured on the drawn frames: _GAP15 px).
_GAP15 = 4.0
_WRIST15_X = [99.5, 98.0, 93.5, 89.0, 88.5, 88.5, 89.0, 93.5, 98.0]
_HAND15 = 1.0  # of the common hand
_SPREAD15 = 1.12  # fingers spread wide, still told apart
# How far the fingers trail the swing, radians per unit of the hand's
# speed: they bend back at the knuckles while the hand sweeps, and run on
# past it when it stops at either end.
_TRAIL15 = 0.16


def _waving_glove(ctx, bend):
    """The common open glove (palm centre at the origin, cuff below), its
    four fingers bent by bend radians at their knuckles, the thumb kept."""
    spread = _SPREAD15
    s = Silhouette(GLOVE, LW)
    s.ellipse(0, 0, 9.5, 10)
    bases = [(-6.2, -4), (-2.2, -6), (2.0, -6), (6.0, -4)]
    tips = []
    c, si = math.cos(bend), math.sin(bend)
    for (bx, by), (tx, ty) in zip(bases, [(-9.5 * spread, -17), (-3.4 * spread, -21),
                                          (2.6 * spread, -21), (8.2 * spread, -17.5)]):
        dx, dy = tx - bx, ty - by
        tips.append((bx + dx * c - dy * si, by + dx * si + dy * c))
    for b, t in zip(bases, tips):
        s.capsule([b, t], 5.6)
    s.capsule([(-7, 3), (-16 * (0.6 + 0.4 * spread), -4)], 6.0)
    s.area(lambda cc: round_rect_path(cc, -9, 7, 9, 15, 3))
    s.draw(ctx)
    for i in range(3):
        (bx0, by0), (tx0, ty0) = bases[i], tips[i]
        (bx1, by1), (tx1, ty1) = bases[i + 1], tips[i + 1]
        ctx.move_to((tx0 + tx1) / 2, (ty0 + ty1) / 2 + 3.8)
        ctx.line_to((bx0 + bx1) / 2, (by0 + by1) / 2 - 0.5)
        stroke(ctx, LW * 0.75)
    round_rect_path(ctx, -9, 7, 9, 15, 3)
    fill_stroke(ctx, RED, LW * 0.9)


def _glove15(ctx, k, wrist_x):
    wave = _WAVE[k]
    heading = _WAVE[(k + 1) % 9] - _WAVE[k - 1]  # where the hand is going
    t = (wave + 1) / 2
    turn = _SWING15[0] + (_SWING15[1] - _SWING15[0]) * t
    with local_space(ctx, wrist_x, _WRIST15_Y, turn, hand_scale(FACE_HEAD_R) * _HAND15):
        with local_space(ctx, 0, -11.5):
            _waving_glove(ctx, -_TRAIL15 * heading)


def _face15(ctx, k):
    wave = _WAVE[k]
    r = FACE_HEAD_R
    cx, cy = _HEAD15
    lean = -0.04 * wave
    with head_space(ctx, cx, cy, r, lean, pivot=(cx, cy + r)):
        head(ctx)
        blush(ctx, 25, 9, 7.5, 4.5, 0.55)
        # The same open, delighted eyes all through the wave, following
        # the hand; the brows held, so the face keeps one look.
        brow(ctx, -22, -28, -8, -30, bend=2.5, width=LW * 1.3)
        brow(ctx, 8, -30, 22, -28, bend=2.5, width=LW * 1.3)
        look = (0.15 + 0.1 * wave, 0.0)
        eye(ctx, -14, -12, 9.5, 12.0, look=look, iris_r=7.0)
        eye(ctx, 14, -12, 9.5, 12.0, look=look, iris_r=7.0)
        toothy_grin(ctx, w=24, y=4, depth=18, top_curve=4)
    _glove15(ctx, k, _WRIST15_X[k])


FACE15 = Face(15, (121, 90), (120,) * 9, _face15)

FACES = [FACE14, FACE15]
