"""Faces busy with something: the lollipop (8), typing (9) and reading the
answer in a book (10)."""

import math

from . import Face
from style import (
    FACE_HEAD_R, SKIN, Silhouette, face_head_centre, BROWN, BROWN_DARK, GREY, GREY_DARK, GREY_LIGHT, INK, IRIS_BROWN, LW, ORANGE, PAPER, SPARK, hand_scale,
    motion_lines, TONGUE, WHITE, blush, brow, ease, ellipse_path, eye, eye_happy,
    fill_stroke, fist, head, pen, head_space, laugh, lerp, local_space, o_mouth, open_hand,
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
    """A tongue stuck out from base to tip: narrow at the lips, round and
    wider at the tip, with a groove down the middle."""
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    length = math.hypot(dx, dy) or 1.0
    with local_space(ctx, base[0], base[1], math.atan2(dy, dx)):
        w0, w1 = width * 0.42, width * 0.62
        ctx.move_to(0, -w0)
        ctx.line_to(length - w1, -w1)
        ctx.arc(length - w1, 0, w1, -math.pi / 2, math.pi / 2)
        ctx.line_to(0, w0)
        ctx.close_path()
        fill_stroke(ctx, TONGUE, LW * 0.8)
        ctx.move_to(length * 0.25, 0)
        ctx.line_to(length - w1 * 1.3, 0)
        stroke(ctx, LW * 0.45, (0.75, 0.25, 0.3))


# Per frame: candy centre (picture), where the tongue touches the candy (an
# angle round it, None: no tongue), mouth ("smile", "lick", "suck", "mmm"),
# eyes ("open", "bliss"). Licks go up and down the candy's side; the eyes
# close once, in bliss, while the candy is sucked and savoured.
_LOLLY = [
    dict(candy=(79, 41), tongue=None, mouth="smile", eyes="open"),
    dict(candy=(72, 52), tongue=2.3, mouth="lick", eyes="open"),
    dict(candy=(71, 48), tongue=3.7, mouth="lick", eyes="open"),
    dict(candy=(72, 52), tongue=2.3, mouth="lick", eyes="open"),
    dict(candy=(71, 48), tongue=3.7, mouth="lick", eyes="open"),
    dict(candy=(72, 52), tongue=2.4, mouth="lick", eyes="open"),
    dict(candy=(65, 56), tongue=None, mouth="open", eyes="open"),   # on its way in
    dict(candy=(58, 60), tongue=None, mouth="suck", eyes="open"),
    dict(candy=(58, 59), tongue=None, mouth="suck", eyes="bliss"),
    dict(candy=(67, 51), tongue=None, mouth="mmm", eyes="bliss"),    # on its way out
    dict(candy=(75, 44), tongue=None, mouth="mmm", eyes="open"),
    dict(candy=(78, 41), tongue=None, mouth="smile", eyes="open"),
    dict(candy=(79, 42), tongue=None, mouth="smile", eyes="open"),
]
# The picture is 86 high: the head sits 2 px above the common centre so
# that its chin keeps the margin.
_HEAD8 = (face_head_centre(8)[0], face_head_centre(8)[1] - 2, FACE_HEAD_R)
_CANDY_R = 10.0


def _to_head(px, py):
    cx, cy, r = _HEAD8
    return (px - cx) * 40 / r, (py - cy) * 40 / r


def _face8(ctx, k):
    f = _LOLLY[k]
    candy = f["candy"]
    cx, cy, r = _HEAD8
    if f["mouth"] == "suck":
        grip = (candy[0] + 16, candy[1] + 11)
    else:
        # A stick long enough to show white between the candy and the fist,
        # slanting out to the right where the picture's foot needs it.
        dy = min(21.0, 71.5 - candy[1])
        dx = min(math.sqrt(24.0 ** 2 - dy * dy), 84.5 - candy[0])
        grip = (candy[0] + dx, candy[1] + dy)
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
        elif mouth in ("lick", "open"):
            laugh(ctx, w=10, y=13, depth=9, top_curve=1, tongue=False, teeth=False)
        elif mouth == "mmm":
            smile(ctx, w=11, y=15, depth=6, dimples=False)
            _tongue(ctx, (5, 19.5), (12, 17.5), 5.0)
    if f["tongue"] is not None:
        k_ = r / 40
        base = (cx + 4 * k_, cy + 19 * k_)
        a = f["tongue"]
        # The tip reaches just inside the candy, which is drawn over it.
        tip = (candy[0] + math.cos(a) * (_CANDY_R - 2.5), candy[1] + math.sin(a) * (_CANDY_R - 2.5))
        _tongue(ctx, base, tip, 7.0)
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
    _lollipop(ctx, candy, grip, _CANDY_R)


FACE8 = Face(8, (99, 86), (100, 170, 170, 170, 170, 170, 180, 750, 1000, 500, 170, 170, 180), _face8)


# ---------------------------------------------------------------- face 9

# The keyboard: a wide, plain slab along the bottom of the picture, centred
# under the head, with two rows of seven keys and a space bar. Keys are
# pressed in turn, alternately by the left hand (columns 0-2) and the right
# (columns 4-6; 7 is the space bar, hit with the right thumb side).
_KEYS_DOWN = [(1, 1), (0, 5), (0, 1), (1, 4), (1, 2), (7, 0), (0, 6)]
_KB = dict(left=7.0, right=87.0, top=85.0, bottom=104.0, slant=4.0)
_KEY_LIT = (0.45, 0.78, 1.0)
_KEY_COLS = 7


def _key_rect(row, col):
    b = _KB
    if row == 7:
        return b["left"] + 24, b["top"] + 13.5, b["right"] - 24, b["top"] + 16.5
    inset = b["slant"] * (0.75 if row == 0 else 0.45) + 3.0
    x0, x1 = b["left"] + inset, b["right"] - inset
    kw = (x1 - x0) / _KEY_COLS
    y0 = b["top"] + 3.0 + row * 5.0
    return x0 + col * kw + 0.7, y0, x0 + (col + 1) * kw - 0.7, y0 + 3.8


def _keyboard(ctx, pressed):
    b = _KB
    ctx.move_to(b["left"] + b["slant"], b["top"])
    ctx.line_to(b["right"] - b["slant"], b["top"])
    ctx.line_to(b["right"], b["bottom"])
    ctx.line_to(b["left"], b["bottom"])
    ctx.close_path()
    fill_stroke(ctx, GREY, LW * 0.9)
    keys = [(row, col) for row in (0, 1) for col in range(_KEY_COLS)] + [(7, 0)]
    for key in keys:
        x0, y0, x1, y1 = _key_rect(*key)
        down = key == pressed
        round_rect_path(ctx, x0, y0 + (0.8 if down else 0), x1, y1, 1.2)
        ctx.set_source_rgb(*(_KEY_LIT if down else GREY_LIGHT))
        ctx.fill_preserve()
        stroke(ctx, LW * 0.45, GREY_DARK)


def _key_centre(key):
    x0, y0, x1, y1 = _key_rect(*key)
    return (x0 + x1) / 2, (y0 + y1) / 2


def _glasses(ctx, lift, gleam):
    with saved(ctx):
        ctx.translate(0, -lift)
        for sx in (-1, 1):
            # Clear lenses: only a small glint in the upper corner.
            ellipse_path(ctx, sx * 15.5 - 7.5, -13.5, 2.6, 1.4, -0.7)
            ctx.set_source_rgb(*WHITE)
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
        sparkle(ctx, 31, -22 - lift, 6)


def _typing_hand(ctx, x, y, raised, side, scale):
    """A hand on the keys, fingers down, the palm a little turned in as if
    the forearm came from that side; (x, y) is where the fingertips land."""
    tip = 19.0 * scale
    lift = 3.5 if raised else 0.0
    angle = math.pi - side * 0.22
    px, py = x - math.sin(angle) * tip, y - lift + math.cos(angle) * tip
    with local_space(ctx, px, py, angle, scale, side > 0):
        open_hand(ctx, spread=0.5)


def _face9(ctx, k):
    cx, cy = face_head_centre(9)
    r = FACE_HEAD_R
    # Frames 1-7 type; 8 the right hand flies up; 9 its forefinger pushes the
    # glasses up by the outer corner of the right lens, which makes them
    # gleam; 10 the hand is back on the keys.
    lift = (0, 0, 0, 0, 0, 0, 0, 0, 3.5, 1.5)[k]
    hand = hand_scale(r) * 0.72
    # A small nod on every keystroke.
    nod = (0.8 if k % 2 else 0.0) if k < 7 else 0.0
    with head_space(ctx, cx, cy + nod, r):
        head(ctx)
        blush(ctx, 27, 15, 5.5, 3, 0.35)
        look = (0.0, 0.75) if k < 7 else (0.3, -0.2) if k == 8 else (0.0, -0.1)
        eye(ctx, -15.5, -5, 9, 10, look=look, iris=IRIS_BROWN, iris_r=6.0)
        eye(ctx, 15.5, -5, 9, 10, look=look, iris=IRIS_BROWN, iris_r=6.0)
        brow(ctx, -24, -24 - lift, -9, -23 - lift * 1.5, 1.0, LW * 1.2)
        brow(ctx, 9, -23 - lift * 1.5, 24, -24 - lift, 1.0, LW * 1.2)
        _glasses(ctx, lift, k == 8)
        if k < 7:
            smile(ctx, w=9, y=19, depth=4, dimples=False)
            # Tongue poking out of the corner: concentration.
            ctx.move_to(6, 21.5)
            ctx.curve_to(8, 27, 13, 26, 11.5, 20.5)
            fill_stroke(ctx, TONGUE, LW * 0.8)
        else:
            smile(ctx, w=12, y=18, depth=6)
    pressed = _KEYS_DOWN[k] if k < 7 else None
    _keyboard(ctx, pressed)
    rest_y = _KB["top"] + 5.0
    left, right = (24.0 + (k % 2), rest_y), (70.0 - (k % 2), rest_y)
    left_down = right_down = False
    if pressed is not None:
        x, y = _key_centre(pressed)
        if pressed[0] == 7:
            right, right_down = (x + 12, y - 2), True
        elif pressed[1] <= 2:
            left, left_down = (x, y), True
        else:
            right, right_down = (x, y), True
    _typing_hand(ctx, left[0], left[1], not left_down, -1, hand)
    if k == 7:
        motion_lines(ctx, 82, 84, 1.3, 3, 7, 4.5, LW * 0.7)
        with local_space(ctx, 86, 64, -0.25, hand * 1.3):
            pointing_hand(ctx, finger=20)
    elif k == 8:
        # The forefinger slanting up and in, its tip under the outer corner
        # of the right lens, clear of the mouth.
        finger, s = 22.0, hand * 1.3
        k_ = r / 40
        tip = (cx + 27 * k_, cy + (5 - lift) * k_)
        angle = -0.5
        base_x = tip[0] - (-3.5 * math.cos(angle) + finger * math.sin(angle)) * s
        base_y = tip[1] - (-3.5 * math.sin(angle) - finger * math.cos(angle)) * s
        with local_space(ctx, base_x, base_y, angle, s):
            pointing_hand(ctx, finger=finger)
        motion_lines(ctx, tip[0] + 9, tip[1] - 1, -math.pi / 2, 2, 5, 4, LW * 0.7)
    else:
        _typing_hand(ctx, right[0], right[1], not right_down, 1, hand)


FACE9 = Face(9, (110, 110), (130, 130, 130, 130, 130, 130, 120, 100, 200, 120), _face9)


# ---------------------------------------------------------------- face 10

# The open book, held low so the whole face shows above it; the spine under
# the middle of the face.
_BOOK = dict(left=15, right=71, top=62, bottom=75, spine=43)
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
    b = _BOOK
    ctx.move_to(b["left"] - 4, b["top"] - 1)
    ctx.curve_to(b["left"] + 10, b["top"] - 4, b["spine"] - 10, b["top"] - 3, b["spine"], b["top"] + 1)
    ctx.curve_to(b["spine"] + 10, b["top"] - 3, b["right"] - 10, b["top"] - 4, b["right"] + 4, b["top"] - 1)
    ctx.line_to(b["right"] + 4, b["bottom"] + 3)
    ctx.curve_to(b["right"] - 10, b["bottom"] + 1, b["spine"] + 10, b["bottom"] + 2, b["spine"], b["bottom"] + 4)
    ctx.curve_to(b["spine"] - 10, b["bottom"] + 2, b["left"] + 10, b["bottom"] + 1, b["left"] - 4, b["bottom"] + 3)
    ctx.close_path()
    fill_stroke(ctx, BROWN, 2.2)
    for x1 in (b["left"], b["right"]):
        _page_path(ctx, b["spine"], x1, b["top"], b["bottom"], 2.5)
        fill_stroke(ctx, _PAGE_CREAM, 1.5)
        _text_lines(ctx, b["spine"], x1, b["top"])
    ctx.move_to(b["spine"], b["top"] + 1)
    ctx.line_to(b["spine"], b["bottom"] + 2)
    stroke(ctx, 1.8, BROWN_DARK)


def _turning_page(ctx, turn):
    """The page being turned, turn 0 (lying on the right) to 1 (lying on the
    left): a white sheet swinging over the spine, its free edge leading and
    rising in an arc, the part near the spine trailing so the sheet bends and
    never shows edge-on."""
    b = _BOOK
    width = b["right"] - b["spine"]
    lead = math.pi * turn
    trail = lead - 0.12 * math.pi * math.sin(turn * math.pi)
    rise = 0.42  # how high the swinging page seems to lift

    def point(angle, d, y):
        return b["spine"] + d * math.cos(angle), y - d * math.sin(angle) * rise

    mid = (lead + trail) / 2
    t_c = point(trail, width * 0.55, b["top"])
    t_e = point(lead, width, b["top"])
    b_c = point(trail, width * 0.55, b["bottom"])
    b_e = point(lead, width, b["bottom"])
    t_m = point(mid, width * 0.8, b["top"])
    b_m = point(mid, width * 0.8, b["bottom"])

    def outline():
        ctx.move_to(b["spine"], b["top"] + 1)
        ctx.curve_to(t_c[0], t_c[1], t_m[0], t_m[1], t_e[0], t_e[1])
        ctx.line_to(b_e[0], b_e[1])
        ctx.curve_to(b_m[0], b_m[1], b_c[0], b_c[1], b["spine"], b["bottom"] + 1)
        ctx.close_path()

    # The shadow the lifted page throws on the page under it.
    with saved(ctx):
        under = b["right"] if turn < 0.5 else b["left"]
        _page_path(ctx, b["spine"], under, b["top"], b["bottom"], 2.5)
        ctx.clip()
        outline()
        ctx.set_source_rgb(0.86, 0.76, 0.58)
        pen(ctx, 5.0)
        ctx.stroke()
    outline()
    fill_stroke(ctx, WHITE, 1.4)
    if abs(t_e[0] - b["spine"]) > 12:
        with saved(ctx):
            outline()
            ctx.clip()
            y0 = (t_e[1] + b["top"]) / 2
            _text_lines(ctx, b["spine"], t_e[0], y0 + 0.5 * (t_e[1] - y0), 2)
    # The free edge, dark, so the sweep reads at a glance.
    ctx.move_to(*t_e)
    ctx.line_to(*b_e)
    stroke(ctx, LW * 1.1, INK)


def _mitten(ctx, side):
    """A hand holding the book's outer edge: a round mitten over the cover's
    edge, its thumb pressed on the page."""
    b = _BOOK
    x = (b["left"] - 3 if side < 0 else b["right"] + 3)
    y = b["bottom"] - 3
    s = Silhouette(SKIN)
    s.ellipse(x, y, 5.2, 6.5, side * 0.2)
    s.capsule([(x - side * 1.0, y - 3.0), (x - side * 6.5, y - 5.0)], 4.6)
    s.draw(ctx)
    # Where the thumb leaves the mitten.
    ctx.move_to(x - side * 2.8, y - 1.0)
    ctx.curve_to(x - side * 1.2, y + 0.2, x + side * 0.5, y - 0.5, x + side * 1.5, y - 2.0)
    stroke(ctx, LW * 0.55)


# How far the page has turned in frames 12-16 (frame 17 it lies on the left).
_TURN10 = (0.12, 0.36, 0.63, 0.81, 0.93)


def _face10(ctx, k):
    r = FACE_HEAD_R
    # The picture's top margin keeps the head a few pixels lower than the
    # set's common centre; the book needs the picture's width.
    cx, cy = 43.0, 3 + r + 1.5
    grow = {9: 0.6, 10: 1.0, 11: 0.35}.get(k)
    tilt, nod = 0.0, 0.0
    if k <= 8:
        # Three lines, each read left to right, the head leaning with the eyes
        # and dipping a little more for every line.
        line, pos = divmod(k, 3)
        look = (-1.0 + 1.0 * pos, 0.55 + 0.2 * line)
        nod = 0.6 * line
        tilt = 0.07 * look[0]
    elif grow is not None:
        look = (0.0, -0.1) if k < 11 else (0.6, 0.5)
        nod = 0.0 if k < 11 else 0.5
    else:
        # Following the page over.
        turn = _TURN10[k - 11] if k < 16 else 1.0
        look = (lerp(0.9, -0.9, turn), 0.75)
        nod = 1.0
        tilt = 0.05 * look[0]
    with head_space(ctx, cx, cy + nod, r, tilt, pivot=(cx, cy + r)):
        head(ctx)
        blush(ctx, 25, 10, 6, 3.5, 0.4)
        if grow is not None:
            brow(ctx, -24, -27 - 5 * grow, -8, -29 - 5 * grow, 2.5, LW * 1.3)
            brow(ctx, 8, -29 - 5 * grow, 24, -27 - 5 * grow, 2.5, LW * 1.3)
            eye(ctx, -14, -10, 9.5 + 1.5 * grow, 10.5 + 2.5 * grow, look=look, iris_r=5.0)
            eye(ctx, 14, -10, 9.5 + 1.5 * grow, 10.5 + 2.5 * grow, look=look, iris_r=5.0)
            if k < 11:
                o_mouth(ctx, 0, 9, 3.5 + 1.5 * grow, 4 + 2 * grow)
            else:
                smile(ctx, w=9, y=7, depth=5, dimples=False)
        else:
            brow(ctx, -23, -24, -8, -25, 1.0, LW * 1.2)
            brow(ctx, 8, -25, 23, -24, 1.0, LW * 1.2)
            eye(ctx, -14, -10, 10, 10, look=look, iris_r=4.8, lid=0.12)
            eye(ctx, 14, -10, 10, 10, look=look, iris_r=4.8, lid=0.12)
            smile(ctx, w=8, y=5, depth=4, dimples=False)
    if k == 10:
        sparkle(ctx, 9, 12, 5)
        sparkle(ctx, 78, 10, 5)
    _book(ctx)
    if 11 <= k <= 15:
        _turning_page(ctx, _TURN10[k - 11])
    for side in (-1, 1):
        _mitten(ctx, side)


FACE10 = Face(10, (100, 84), (120,) * 9 + (170, 750, 170, 170, 170, 170, 170, 190), _face10, offset=(8, 8))

FACES = [FACE8, FACE9, FACE10]
