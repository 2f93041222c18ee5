"""Faces busy with something: the lollipop (8), typing (9) and reading the
answer in a book (10)."""

import math

from . import Face
from style import (
    BROWN, BROWN_DARK, GREY, GREY_DARK, GREY_LIGHT, INK, IRIS_BROWN, LW, ORANGE, PAPER, SPARK, hand_scale,
    motion_lines, TONGUE, WHITE, blush, brow, ease, ellipse_path, eye, eye_happy,
    fill_stroke, fist, head, head_space, laugh, lerp, local_space, o_mouth, open_hand,
    pointing_hand, round_rect_path, saved, smile, sparkle, stroke,
)


# ---------------------------------------------------------------- face 8


def _lollipop_candy(ctx, x, y, r):
    ellipse_path(ctx, x, y, r, r)
    fill_stroke(ctx, (0.90, 0.10, 0.14), 2.2)
    with saved(ctx):
        ellipse_path(ctx, x, y, r - 1.2, r - 1.2)
        ctx.clip()
        # A white swirl.
        ctx.move_to(x, y)
        for i in range(1, 60):
            a = i * 0.22
            rr = r * i / 52
            ctx.line_to(x + rr * math.cos(a), y + rr * math.sin(a))
        stroke(ctx, 2.3, WHITE)
    ellipse_path(ctx, x - r * 0.4, y - r * 0.45, r * 0.28, r * 0.18, -0.6)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


def _lollipop(ctx, candy, grip, r=10.0):
    ctx.move_to(*candy)
    ctx.line_to(*grip)
    ctx.line_to(grip[0] + (grip[0] - candy[0]) * 0.15, grip[1] + (grip[1] - candy[1]) * 0.15)
    stroke(ctx, 6.0, INK)
    ctx.move_to(*candy)
    ctx.line_to(*grip)
    ctx.line_to(grip[0] + (grip[0] - candy[0]) * 0.15, grip[1] + (grip[1] - candy[1]) * 0.15)
    stroke(ctx, 3.2, (0.97, 0.97, 0.93))
    _lollipop_candy(ctx, candy[0], candy[1], r)
    with local_space(ctx, grip[0], grip[1], math.atan2(candy[0] - grip[0], grip[1] - candy[1]),
                     hand_scale(_HEAD8[2]) * 0.9):
        fist(ctx)


def _tongue(ctx, base, tip, width=6.5):
    with saved(ctx):
        ctx.move_to(*base)
        ctx.line_to(*tip)
        stroke(ctx, width + 2 * LW * 0.4, INK)
        ctx.move_to(*base)
        ctx.line_to(*tip)
        stroke(ctx, width, TONGUE)
        mx, my = (base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2
        ctx.move_to(mx, my)
        ctx.line_to(tip[0] * 0.7 + base[0] * 0.3, tip[1] * 0.7 + base[1] * 0.3)
        stroke(ctx, 0.9, (0.75, 0.25, 0.3))


# Per frame: candy centre (picture), tongue tip offset (head space; None: no
# tongue), mouth ("smile", "lick", "suck", "mmm"), eyes ("open", "bliss").
_LOLLY = [
    dict(candy=(78, 42), tongue=None, mouth="smile", eyes="open"),
    dict(candy=(72, 48), tongue=(17, 22), mouth="lick", eyes="open"),
    dict(candy=(70, 48), tongue=(21, 14), mouth="lick", eyes="open"),
    dict(candy=(70, 47), tongue=(20, 26), mouth="lick", eyes="open"),
    dict(candy=(70, 48), tongue=(22, 15), mouth="lick", eyes="open"),
    dict(candy=(70, 49), tongue=(19, 24), mouth="lick", eyes="open"),
    dict(candy=(71, 48), tongue=(14, 20), mouth="lick", eyes="open"),
    dict(candy=(57, 60), tongue=None, mouth="suck", eyes="open"),
    dict(candy=(57, 59), tongue=None, mouth="suck", eyes="bliss"),
    dict(candy=(72, 46), tongue=None, mouth="mmm", eyes="bliss"),
    dict(candy=(75, 43), tongue=None, mouth="mmm", eyes="open"),
    dict(candy=(77, 42), tongue=None, mouth="smile", eyes="bliss"),
    dict(candy=(78, 43), tongue=None, mouth="smile", eyes="open"),
]
_HEAD8 = (43, 43, 36)


def _to_head(px, py):
    cx, cy, r = _HEAD8
    return (px - cx) * 40 / r, (py - cy) * 40 / r


def _face8(ctx, k):
    f = _LOLLY[k]
    candy = f["candy"]
    cx, cy, r = _HEAD8
    grip = (candy[0] + 16, candy[1] + 11) if f["mouth"] == "suck" else (candy[0] + 5, candy[1] + 22)
    with head_space(ctx, cx, cy, r):
        head(ctx)
        blush(ctx, 25, 11, 6.5, 3.8, 0.6 if f["eyes"] == "bliss" else 0.4)
        hx, hy = _to_head(*candy)
        look = (max(-1, min(1, (hx - 0) / 30)), max(-1, min(1, (hy + 10) / 30)))
        if f["eyes"] == "open":
            brow(ctx, -22, -30, -8, -31, 1.5, LW * 1.1)
            brow(ctx, 8, -31, 22, -30, 1.5, LW * 1.1)
            eye(ctx, -13, -12, 9, 12, look=look, iris=IRIS_BROWN, iris_r=7.5)
            eye(ctx, 13, -12, 9, 12, look=look, iris=IRIS_BROWN, iris_r=7.5)
        else:
            eye_happy(ctx, -13, -10, 8.5, 5)
            eye_happy(ctx, 13, -10, 8.5, 5)
        mouth = f["mouth"]
        if mouth == "smile":
            smile(ctx, w=12, y=15, depth=6)
        elif mouth == "lick":
            laugh(ctx, w=10, y=13, depth=9, top_curve=1, tongue=False, teeth=False)
        elif mouth == "mmm":
            smile(ctx, w=11, y=15, depth=6, dimples=False)
            _tongue(ctx, (6, 20), (11, 18), 5.0)
    if f["tongue"] is not None:
        k_ = r / 40
        base = (cx + 5 * k_, cy + 21 * k_)
        tip = (cx + f["tongue"][0] * k_, cy + f["tongue"][1] * k_)
        tip = (tip[0] + (candy[0] - 11 - tip[0]) * 0.6, tip[1])
        _tongue(ctx, base, tip)
    if mouth == "suck":
        # Puckered lips, the candy pressed against them, hollow cheeks.
        with head_space(ctx, cx, cy, r):
            ellipse_path(ctx, 3, 19, 6.5, 6)
            fill_stroke(ctx, (0.95, 0.50, 0.45), LW * 1.0)
            ctx.move_to(-2, 19)
            ctx.line_to(5, 19)
            stroke(ctx, LW * 0.7)
            for sx in (-1, 1):
                ctx.move_to(sx * 17 + 3, 12)
                ctx.curve_to(sx * 19 + 3, 16, sx * 19 + 3, 20, sx * 17 + 3, 24)
                stroke(ctx, LW * 0.7)
    _lollipop(ctx, candy, grip)


FACE8 = Face(8, (99, 86), (100, 170, 170, 170, 170, 170, 180, 750, 1000, 500, 170, 170, 180), _face8)


# ---------------------------------------------------------------- face 9

# Keys pressed in turn by the left and right hand: (row, key).
_KEYS_DOWN = [(0, 1), (1, 3), (1, 0), (0, 4), (0, 2), (1, 4), (1, 1)]
_KB_TOP, _KB_BOTTOM = 84.0, 105.0


def _keyboard(ctx, pressed):
    top, bottom = _KB_TOP, _KB_BOTTOM
    ctx.move_to(13, top)
    ctx.line_to(97, top)
    ctx.line_to(104, bottom)
    ctx.line_to(6, bottom)
    ctx.close_path()
    fill_stroke(ctx, GREY, LW * 0.9)
    # Two rows of five big keys and a space bar.
    for row in range(3):
        y0 = top + 3 + row * 6
        x_left = 15 - row * 2.5
        x_right = 95 + row * 2.5
        n = 5 if row < 2 else 1
        kw = (x_right - x_left) / n
        for i in range(n):
            down = (row, i) in pressed
            x = x_left + i * kw
            if row == 2:
                x, kw_ = x_left + 22, x_right - x_left - 44
            else:
                kw_ = kw
            round_rect_path(ctx, x + 1.0, y0 + (1.2 if down else 0), x + kw_ - 1.0, y0 + 4.6, 1.4)
            ctx.set_source_rgb(*((0.45, 0.75, 1.0) if down else GREY_LIGHT))
            ctx.fill_preserve()
            stroke(ctx, LW * 0.45, GREY_DARK)


def _key_centre(row, i):
    x_left, x_right = 15 - row * 2.5, 95 + row * 2.5
    kw = (x_right - x_left) / 5
    return x_left + (i + 0.5) * kw, _KB_TOP + 5 + row * 6


def _glasses(ctx, lift, gleam):
    with saved(ctx):
        ctx.translate(0, -lift)
        for sx in (-1, 1):
            # Clear lenses with the faintest blue tint and one glint.
            ellipse_path(ctx, sx * 15.5, -5, 13.5, 13.5)
            ctx.set_source_rgba(0.80, 0.92, 1.0, 0.15)
            ctx.fill()
            ellipse_path(ctx, sx * 15.5 - 6.5, -12, 3.2, 1.8, -0.7)
            ctx.set_source_rgba(1, 1, 1, 0.9)
            ctx.fill()
        for sx in (-1, 1):
            ellipse_path(ctx, sx * 15.5, -5, 13.5, 13.5)
            stroke(ctx, LW * 2.0, INK)
            ellipse_path(ctx, sx * 15.5, -5, 13.5, 13.5)
            stroke(ctx, LW * 1.1, ORANGE)
            ctx.move_to(sx * 29, -8)
            ctx.line_to(sx * 39, -11)
            stroke(ctx, LW * 1.1, INK)
        ctx.move_to(-3, -9)
        ctx.curve_to(-1, -12, 1, -12, 3, -9)
        stroke(ctx, LW * 1.9, INK)
        ctx.move_to(-3, -9)
        ctx.curve_to(-1, -12, 1, -12, 3, -9)
        stroke(ctx, LW * 1.0, ORANGE)
    if gleam:
        sparkle(ctx, 22, -20 - lift, 7)


def _typing_hand(ctx, x, y, raised, mirror, scale):
    with local_space(ctx, x, y - (5 if raised else 0), math.pi, scale, mirror):
        open_hand(ctx, spread=0.55)


def _face9(ctx, k):
    cx, cy, r = 55, 44, 36
    # Frames 1-7 type; 8 the hand flies up; 9 one finger pushes the glasses
    # up the nose, which makes them gleam; 10 the hand goes back down.
    lift = (0, 0, 0, 0, 0, 0, 0, 0, 4.0, 2.5)[k]
    hand = hand_scale(r) * 0.95
    with head_space(ctx, cx, cy, r):
        head(ctx)
        blush(ctx, 27, 14, 5.5, 3, 0.35)
        look = (0.0, 0.7) if k < 7 else (0.0, -0.1)
        eye(ctx, -15, -5, 7.5, 8.5, look=look, iris_r=5.4)
        eye(ctx, 15, -5, 7.5, 8.5, look=look, iris_r=5.4)
        brow(ctx, -24, -24 - lift, -9, -23 - lift * 1.5, 1.0, LW * 1.2)
        brow(ctx, 9, -23 - lift * 1.5, 24, -24 - lift, 1.0, LW * 1.2)
        _glasses(ctx, lift, k == 8)
        if k < 7:
            smile(ctx, w=9, y=21, depth=4, dimples=False)
            # Tongue poking out of the corner: concentration.
            ctx.move_to(6, 23.5)
            ctx.curve_to(8, 28, 12, 27, 11, 22.5)
            fill_stroke(ctx, TONGUE, LW * 0.8)
        else:
            smile(ctx, w=12, y=19, depth=6)
    pressed = {_KEYS_DOWN[k]} if k < 7 else set()
    _keyboard(ctx, pressed)
    left_up = k < 7 and _KEYS_DOWN[k][1] >= 3
    lx = 33 + (k % 3)
    if k < 7 and not left_up:
        lx = _key_centre(*_KEYS_DOWN[k])[0]
    _typing_hand(ctx, lx, 84, left_up, False, hand)
    if k == 7:
        motion_lines(ctx, 72, 82, 1.2, 3, 7, 4.5, LW * 0.7)
        with local_space(ctx, 77, 68, -0.35, hand * 1.1):
            pointing_hand(ctx, finger=20, bend=-2.0)
    elif k == 8:
        # The fingertip on the bridge of the glasses, pushing them up.
        angle, finger, bend, s = -0.42, 25.0, -3.0, hand * 1.1
        tip = (cx, cy + (-10 - lift) * r / 40)
        lx, ly = -3.5 + bend, -finger
        fx = tip[0] - s * (lx * math.cos(angle) - ly * math.sin(angle))
        fy = tip[1] - s * (lx * math.sin(angle) + ly * math.cos(angle))
        with local_space(ctx, fx, fy, angle, s):
            pointing_hand(ctx, finger=finger, bend=bend)
        motion_lines(ctx, cx - 3, tip[1] - 6, -math.pi / 2, 2, 5, 6, LW * 0.7)
    else:
        rx = 77 - (k % 2)
        if k < 7 and left_up:
            rx = _key_centre(*_KEYS_DOWN[k])[0]
        _typing_hand(ctx, rx, 84, k < 7 and not left_up, True, hand)


FACE9 = Face(9, (110, 110), (130, 130, 130, 130, 130, 130, 120, 100, 200, 120), _face9)


# ---------------------------------------------------------------- face 10

_BOOK = dict(left=21, right=79, top=56, bottom=73, spine=50)
_BROWN, _DARK_BROWN, _PAGE = BROWN, BROWN_DARK, PAPER


def _page_path(ctx, x0, x1, top, bottom, lift):
    """One page from x0 (spine) to x1, its top edge bowed by lift."""
    ctx.move_to(x0, top + 2)
    ctx.curve_to(x0 + (x1 - x0) * 0.3, top - lift, x0 + (x1 - x0) * 0.7, top - lift, x1, top)
    ctx.line_to(x1, bottom)
    ctx.curve_to(x0 + (x1 - x0) * 0.7, bottom - lift, x0 + (x1 - x0) * 0.3, bottom - lift, x0, bottom + 1)
    ctx.close_path()


def _text_lines(ctx, x0, x1, top):
    for i in range(3):
        y = top + 5 + i * 4.5
        a, b = (x0 + 4, x1 - 4) if x1 > x0 else (x1 + 4, x0 - 4)
        b = b - (7 if i == 2 else 0)
        ctx.move_to(a, y)
        ctx.line_to(b, y)
        stroke(ctx, LW * 0.6, (0.45, 0.45, 0.52))


def _book(ctx, turn):
    b = _BOOK
    ctx.move_to(b["left"] - 5, b["top"] - 2)
    ctx.curve_to(b["left"] + 12, b["top"] - 6, b["spine"] - 12, b["top"] - 4, b["spine"], b["top"] + 1)
    ctx.curve_to(b["spine"] + 12, b["top"] - 4, b["right"] - 12, b["top"] - 6, b["right"] + 5, b["top"] - 2)
    ctx.line_to(b["right"] + 5, b["bottom"] + 4)
    ctx.curve_to(b["right"] - 12, b["bottom"] + 2, b["spine"] + 12, b["bottom"] + 3, b["spine"], b["bottom"] + 6)
    ctx.curve_to(b["spine"] - 12, b["bottom"] + 3, b["left"] + 12, b["bottom"] + 2, b["left"] - 5, b["bottom"] + 4)
    ctx.close_path()
    fill_stroke(ctx, _BROWN, 2.2)
    for x1 in (b["left"], b["right"]):
        _page_path(ctx, b["spine"], x1, b["top"], b["bottom"], 3)
        fill_stroke(ctx, _PAGE, 1.6)
        _text_lines(ctx, b["spine"], x1, b["top"])
    ctx.move_to(b["spine"], b["top"] + 1)
    ctx.line_to(b["spine"], b["bottom"] + 2)
    stroke(ctx, 1.8, _DARK_BROWN)
    if turn is not None:
        # The turning page: its free edge sweeps from the right over the
        # spine to the left, rising in the middle of the turn.
        edge = lerp(b["right"], b["left"], turn)
        rise = math.sin(turn * math.pi) * 9
        top, bottom = b["top"] - rise, b["bottom"] - rise * 0.6
        ctx.move_to(b["spine"], b["top"] + 2)
        ctx.curve_to(lerp(b["spine"], edge, 0.5), top - 4, edge, top + 1, edge, top)
        ctx.line_to(edge, bottom)
        ctx.curve_to(edge, bottom + 1, lerp(b["spine"], edge, 0.5), bottom - 2, b["spine"], b["bottom"] + 1)
        ctx.close_path()
        shade = 0.86 + 0.12 * abs(turn - 0.5) * 2
        fill_stroke(ctx, (shade, shade * 0.98, shade * 0.9), 1.6)
        if turn > 0.6:
            # Its other side, printed too, comes to rest as the left page.
            with saved(ctx):
                ctx.move_to(b["spine"], b["top"] + 2)
                ctx.curve_to(lerp(b["spine"], edge, 0.5), top - 4, edge, top + 1, edge, top)
                ctx.line_to(edge, bottom)
                ctx.curve_to(edge, bottom + 1, lerp(b["spine"], edge, 0.5), bottom - 2, b["spine"], b["bottom"] + 1)
                ctx.clip()
                _text_lines(ctx, b["spine"], b["left"], top)


def _reading_hands(ctx):
    b = _BOOK
    for side, x in ((-1, b["left"] - 1), (1, b["right"] + 1)):
        with local_space(ctx, x, b["top"] + 10, side * 0.25, hand_scale(32) * 0.9, mirror=side > 0):
            open_hand(ctx, spread=0.5)


def _face10(ctx, k):
    cx, cy, r = 50, 37, 32
    wide = k in (9, 10)
    if k <= 8:
        # Along three lines, left to right, line by line.
        line, pos = divmod(k, 3)
        look = (-1.0 + 1.0 * pos, 0.35 + 0.3 * line)
    elif wide:
        look = (0.0, 0.1)
    else:
        u = (k - 11) / 5
        look = (lerp(0.9, -0.9, ease(u)), 0.55 - 0.25 * math.sin(u * math.pi))
    with head_space(ctx, cx, cy, r):
        head(ctx)
        blush(ctx, 25, 12, 6, 3.5, 0.35)
        if wide:
            grow = 1.0 if k == 10 else 0.6
            brow(ctx, -23, -28 - 4 * grow, -8, -30 - 4 * grow, 2.5, LW * 1.2)
            brow(ctx, 8, -30 - 4 * grow, 23, -28 - 4 * grow, 2.5, LW * 1.2)
            eye(ctx, -13, -9, 8 + 2 * grow, 10.5 + 2.5 * grow, look=look, iris_r=5.2)
            eye(ctx, 13, -9, 8 + 2 * grow, 10.5 + 2.5 * grow, look=look, iris_r=5.2)
            o_mouth(ctx, 0, 14, 4 + grow, 4.5 + grow)
        else:
            brow(ctx, -22, -24, -8, -25, 1.0, LW * 1.1)
            brow(ctx, 8, -25, 22, -24, 1.0, LW * 1.1)
            eye(ctx, -13, -9, 8.5, 10, look=look, iris_r=5.8, lid=0.12)
            eye(ctx, 13, -9, 8.5, 10, look=look, iris_r=5.8, lid=0.12)
            smile(ctx, w=8, y=12, depth=4, dimples=False)
    if k == 10:
        sparkle(ctx, 14, 14, 6)
        sparkle(ctx, 86, 16, 5)
    turn = None if k < 11 else (k - 10.5) / 6
    _book(ctx, turn)
    _reading_hands(ctx)


FACE10 = Face(10, (100, 84), (120,) * 9 + (170, 750, 170, 170, 170, 170, 170, 190), _face10, offset=(8, 8))

FACES = [FACE8, FACE9, FACE10]
