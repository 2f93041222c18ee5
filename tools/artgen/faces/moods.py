"""Faces for the idle drift and for mistakes: suspicious (4), downcast (5),
worried (6), drowsy (7) and the forehead slap (11)."""

import math

import cairo

from . import Face
from glyphs import glyph_path
from style import (
    CUFF, FACE_HEAD_R, GLOVE, INK, LW, SWEAT, SWEAT_DARK, Silhouette, blush, brow, drop,
    ellipse_path, eye, face_head_centre, lerp, skin_gradient,
    eye_shut, fill_stroke, round_rect_path, eye_squeezed, hand_scale, head, head_space,
    local_space, motion_lines, o_mouth, open_hand, pen, saved, stroke, wavy,
)


# ---------------------------------------------------------------- face 4


def _slide(t):
    """A strongly eased 0..1 ramp: creeping out of one corner, gliding
    across the middle and creeping into the other."""
    t = min(max(t, 0.0), 1.0)
    return t * t * t * (10 - 15 * t + 6 * t * t)


def _look4(k):
    """Pupils glide left (frames 1-8, held on 8), then right (9-15, held on 15)."""
    k %= 15
    if k <= 7:
        return 1 - 2 * _slide((k + 1) / 8)
    return -1 + 2 * _slide((k - 7) / 7)


# A quick blink as the eyes set off from the left: shut for one short
# frame and back open in the next.
_BLINK4 = {9}


def _blink_eye(ctx, x, y, rx, ry, tilt):
    """A shut eye: the whole eye under a skin-coloured lid, which leaves only
    a flat, slightly tilted lid line across its middle."""
    ellipse_path(ctx, x, y, rx + 0.6, ry + 0.6)
    ctx.set_source(skin_gradient())
    ctx.fill()
    # Well inside the eye's own width, so that the blink still reads as
    # these eyes shut and not as a different face.
    w = rx * 0.6
    dy = w * math.sin(tilt)
    ctx.move_to(x - w, y + 1.0 + dy)
    ctx.curve_to(x - w * 0.4, y + 2.2 + dy * 0.4, x + w * 0.4, y + 2.2 - dy * 0.4, x + w, y + 1.0 - dy)
    stroke(ctx, LW * 1.4)


_HOLD4 = {6: 0.4, 7: 1.0, 8: 0.5, 13: 0.4, 14: 1.0, 0: 0.5}


def _tapered_brow(ctx, x_out, y_out, x_in, y_in, arch, w_out, w_in, steps, edge):
    """Fills a brow from its outer to its inner end, bowed up by arch and
    widening from w_out to w_in on either side of its middle line; returns
    the point on that line at t (0 outer .. 1 inner) pushed w along the
    upward normal."""
    ux, uy = x_in - x_out, y_in - y_out
    n = math.hypot(ux, uy)
    nx, ny = uy / n, -ux / n  # normal, pointing up for either side
    if ny > 0:
        nx, ny = -nx, -ny
    def at(t, w):
        bow = arch * 4 * t * (1 - t)
        return (x_out + ux * t + nx * (bow + w), y_out + uy * t + ny * (bow + w))
    widths = [w_out + (w_in - w_out) * i / steps for i in range(steps + 1)]
    top = [at(i / steps, w) for i, w in enumerate(widths)]
    bottom = [at(i / steps, -w) for i, w in enumerate(widths)]
    ctx.move_to(*top[0])
    for p in top[1:] + bottom[::-1]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_source_rgb(*INK)
    ctx.fill_preserve()
    stroke(ctx, LW * edge)
    return at


def _heavy_brow(ctx, x_out, y_out, x_in, y_in, width):
    """A thick brow, tapering to its outer end, pulled down at its inner end
    and arched a little."""
    _tapered_brow(ctx, x_out, y_out, x_in, y_in, 1.8, width * 0.18, width * 0.5, 8, 0.7)


def _face4(ctx, k):
    look = _look4(k)
    # The head turns first and the eyes follow: the head leads by a frame.
    turn = _look4(k + 1) if k not in (7, 14) else look
    # How far into the held look: the raised brow and the screwed-up mouth
    # come on just before each hold and ease off just after it.
    held = _HOLD4.get(k, 0.0)
    cx, cy = face_head_centre(4)
    r = FACE_HEAD_R
    # The features slide with the glance, as if the head turned.
    fx = 5.5 * turn
    # The head rests at the common centre and turns a little to each side.
    blinking = k in _BLINK4
    with head_space(ctx, cx + 2.5 * turn, cy, r, 0.05 * turn):
        head(ctx)
        blush(ctx, 25 + 0.6 * fx, 15, 6, 3.2, 0.35)
        # Squinting eyes: heavy lids from above, a lower lid from below, the
        # pupils sliding from corner to corner.
        for x in (-15, 15):
            if blinking:
                _blink_eye(ctx, x + fx, -2, 13, 11.5, 0.12 if x < 0 else -0.12)
            else:
                # An iris as tall as the slit the lids leave, so no ring of
                # white shows round it as it crosses the middle.
                eye(ctx, x + fx, -2, 13, 11.5, look=(look, 0.2), iris_r=8.6, lid=0.26,
                    lid_tilt=0.12 if x < 0 else -0.12, lower_lid=0.1)
        # Both brows heavy and low, drawn down towards the middle in a frown;
        # the one on the side of the glance lower still and the other raised,
        # higher again while the look is held: "hmm, really?"
        dip = (1.0 + 2.2 * held) * turn
        lift_l = 1.6 * held if turn > 0 else 0.0
        lift_r = 1.6 * held if turn < 0 else 0.0
        # The brows squeeze down at their inner ends with the blink.
        if blinking:
            lift_l = lift_r = -2.5
        _heavy_brow(ctx, -29 + fx, -22 - dip, -6 + fx, -13 - lift_l, 6.6)
        _heavy_brow(ctx, 29 + fx, -22 + dip, 6 + fx, -13 - lift_r, 6.6)
        # The tight wavy mouth slides with the look, and further to that side,
        # screwed up a little, while the look is held.
        with saved(ctx):
            ctx.translate(fx * 1.0 + 2.5 * turn * held, 0)
            wavy(ctx, w=13, y=23, amp=1.7, waves=1.5, tilt=-1.5 + 2.0 * turn * held)


FACE4 = Face(4, (90, 90), (150, 150, 150, 150, 150, 150, 160, 1000, 150, 150, 150, 150, 150, 150, 1000),
             _face4)


# ---------------------------------------------------------------- face 5

# 19 frames, 0.68 s, played over and over while the wrong answer stands.
# The head sways gently from side to side, one small tip each way a loop,
# and the sway has to read as sad, not as a quick shake of "no": the head
# droops over to one side, lowered, and stays there (the longer 40 ms
# frames), lifts a little as it rolls softly through the middle (the
# quicker 30 ms frames) and droops over to the other side, lowered again.
# The face hangs low in the head, looking at the floor.
_DELAYS5 = (40, 40, 40, 30, 30, 30, 30, 40, 40, 40, 40, 40, 40, 30, 30, 30, 30, 40, 40)
# The middle of the left hang, in ms into the loop (frame 1); the right
# hang is half a loop later, between frames 10 and 11.
_LEFT5 = 20


def _sway5(k, lag=0.0):
    """Where the sway is in frame k, lag ms behind: -1 hanging to the left
    .. 1 to the right, held at either end."""
    t = sum(_DELAYS5[:k]) + _DELAYS5[k] / 2 - lag
    c = -math.cos(2 * math.pi * (t - _LEFT5) / sum(_DELAYS5))
    # Flattened hard at the ends, so the head stays drooped over for most
    # of each half loop and only rolls over, short and soft, in between.
    return math.tanh(2.5 * c) / math.tanh(2.5)


# How far the head's sinking lags behind its roll, in ms: it goes on
# drooping a moment after it has hung over, a slow settle at either end.
_SINK_LAG5 = 40


# The lid's shadow, a good shade darker than the skin.
_SAD_LID = (0.86, 0.50, 0.08)


def _shut_sad_eye(ctx, x, side, hang):
    """A closed, downcast eye: one dark line bowing down, its outer end the
    lower (side -1 the left eye), under a heavy lid that is only a shadow
    on the skin, with no outline, so that it cannot read as an open eye.
    hang (0..1) lets the lid sag a little further."""
    y = 2.0 + 0.8 * hang
    xo, yo = x + side * 10.0, y + 2.0 + 0.6 * hang  # outer corner, low
    xi, yi = x - side * 9.0, y - 1.5                # inner corner, high
    c1 = (x - side * 4.0, y + 5.0 + 0.5 * hang)
    c2 = (x + side * 4.5, y + 5.3 + 0.5 * hang)
    # The lid's shadow: darkest along the closed line, fading upwards.
    with saved(ctx):
        ctx.move_to(xo, yo)
        ctx.curve_to(x + side * 9.5, y - 6.5, x - side * 6.0, y - 7.0, xi, yi)
        ctx.curve_to(*c1, *c2, xo, yo)
        ctx.close_path()
        g = cairo.LinearGradient(0, y - 6.5, 0, y + 5.0)
        g.add_color_stop_rgba(0.0, *_SAD_LID, 0.0)
        g.add_color_stop_rgba(0.35, *_SAD_LID, 0.25)
        g.add_color_stop_rgba(1.0, *_SAD_LID, 0.85)
        ctx.set_source(g)
        ctx.fill()
    ctx.move_to(xi, yi)
    ctx.curve_to(*c1, *c2, xo, yo)
    stroke(ctx, LW * 1.75)


def _pout(ctx, y, droop):
    """A small downturned mouth, its corners sinking further with droop."""
    w = 8.5 + 0.8 * droop
    ctx.move_to(-w, y + 4.0 + 1.5 * droop)
    ctx.curve_to(-4.5, y - 4.0, 4.5, y - 4.0, w, y + 4.0 + 1.5 * droop)
    stroke(ctx, LW * 1.7)


def _face5(ctx, k):
    sway = _sway5(k)
    hang = _sway5(k, _SINK_LAG5) ** 2
    cx, cy = face_head_centre(5)
    r = FACE_HEAD_R
    # The picture is 90 wide: equal room on either side for the sway.
    cx -= 1
    # The head tips a little, about five degrees to each side, about a point
    # just below its middle, so it stays centred in the picture, and sinks
    # as it goes over, a moment behind: lowest at either end, lifting a
    # little as it rolls through the middle.
    lean = 0.09 * sway
    pivot = (cx, cy + 0.25 * r)
    cy += -0.5 + 2.5 * hang
    with head_space(ctx, cx, cy, r, lean, pivot=pivot):
        head(ctx)
        # The face hangs low in the head, lower still at either end.
        fy = 3.5 + 1.0 * hang
        blush(ctx, 26, 15 + fy, 5.5, 3.0, 0.3)
        # Short, thick brows raised at their inner ends, the sad inverted V,
        # lifting a little as the head comes up through the middle.
        lift = 1.5 * (1.0 - hang)
        _worried_brow(ctx, -24, -13 + fy, -9, -23 - lift + fy)
        _worried_brow(ctx, 24, -13 + fy, 9, -23 - lift + fy)
        with saved(ctx):
            ctx.translate(0, fy)
            _shut_sad_eye(ctx, -14, -1, hang)
            _shut_sad_eye(ctx, 14, 1, hang)
            _pout(ctx, 21 + 0.5 * hang, hang)


FACE5 = Face(5, (90, 90), _DELAYS5, _face5)


# ---------------------------------------------------------------- face 6

_DELAYS6 = (510, 130, 130, 130, 130, 200, 130, 130, 130, 130, 130, 130, 130, 130, 130, 200,
            130, 130, 130, 130)
# The head keeps still: the eyes and the sweat carry the worry. Two drops a
# loop, one from either temple in turn, with a rest after each. A drop
# beads on the temple, swells, and is flung off up and out into the corner
# above the head, where it hangs at the top of its flight on the longer
# frame (6 or 16); then it drifts on outwards, paling, and is gone. It
# never falls down past the cheek, where it would read as a tear.
_DROPS6 = [(2, -1), (12, 1)]
# (x, y, size, heading, paling) for the left side, in picture coordinates,
# from the first bead to the last of it. The heading turns the point from
# up (0) towards the head (positive): a bead points up and out, a drop in
# flight trails its point back along its path.
_HEAD6_CY = 47.0  # the head's centre, at rest, that the path is drawn for
_DROP_PATH6 = [(20.0, 21.5, 6.5, -0.5, 0.0), (19.0, 20.5, 9.5, -0.5, 0.0),
               (16.0, 15.0, 10.5, 2.4, 0.0), (14.0, 11.8, 10.5, 1.45, 0.0),
               (13.0, 14.0, 9.5, 1.1, 0.45), (12.5, 16.5, 9.0, 0.7, 0.8)]
# Where the eyes look, each held for a few frames: ahead, up at the bead
# on the left temple as it swells and flies, out to the left as the drop
# hangs and goes; ahead again; then the same to the right.
_AHEAD6, _UP_L6, _OUT_L6 = (0.05, 0.2), (-0.75, -0.75), (-1.0, -0.35)
_UP_R6, _OUT_R6 = (0.75, -0.75), (1.0, -0.35)
_LOOK6 = [_AHEAD6, _AHEAD6, _UP_L6, _UP_L6, _UP_L6, _OUT_L6, _OUT_L6, _OUT_L6, _AHEAD6, _AHEAD6,
          _AHEAD6, _AHEAD6, _UP_R6, _UP_R6, _UP_R6, _OUT_R6, _OUT_R6, _OUT_R6, _AHEAD6, _AHEAD6]
# A paling drop goes from sweat blue with an ink outline to a pale blue
# with a soft blue one, never through grey.
_PALE_SWEAT = (0.76, 0.89, 1.0)
_PALE_SWEAT_INK = (0.48, 0.68, 0.98)


def _worried_brow(ctx, x_out, y_out, x_in, y_in):
    """A thick brow with rounded ends, raised and fattest at its inner end
    and bowed up a little: the pinched brows of a worried face."""
    at = _tapered_brow(ctx, x_out, y_out, x_in, y_in, 0.8, 1.5, 2.6, 10, 0.6)
    # Rounded ends, so the brows read soft rather than stern.
    for t, w in ((0.0, 1.5), (1.0, 2.6)):
        ctx.new_sub_path()
        ctx.arc(*at(t, 0.0), w + LW * 0.3, 0, 2 * math.pi)
    ctx.fill()


def _drop6(ctx, age, side, cx, cy):
    """Sweat drop at age frames into its life, on side of the head centred
    at (cx, cy); a bead on the temple goes with the head."""
    x, y, size, heading, pale = _DROP_PATH6[age]
    if age < 2:
        y += cy - _HEAD6_CY
    if side > 0:
        x, heading = 2 * cx - x, -heading
    if pale:
        fill = tuple(lerp(a, b, pale) for a, b in zip(SWEAT, _PALE_SWEAT))
        ink = tuple(lerp(a, b, pale) for a, b in zip(SWEAT_DARK, _PALE_SWEAT_INK))
    else:
        fill, ink = SWEAT, INK
    drop(ctx, x, y, size, heading, fill=fill, ink=ink)


def _face6(ctx, k):
    cx, cy = face_head_centre(6)
    r = FACE_HEAD_R
    cx -= 1  # the picture is 90 wide: equal room for the drops on either side
    look = _LOOK6[k]
    # Quick, shallow breaths, two a loop: the head rises and sinks by a
    # pixel at most, smoothly, enough to keep the held stares alive.
    t = sum(_DELAYS6[:k]) + _DELAYS6[k] / 2
    cy += 1 - 0.5 * math.sin(4 * math.pi * t / sum(_DELAYS6))
    with head_space(ctx, cx, cy, r):
        head(ctx)
        blush(ctx, 26, 19, 5.5, 3.0, 0.3)
        _worried_brow(ctx, -27, -18, -9, -31)
        _worried_brow(ctx, 27, -18, 9, -31)
        # Big, round, wide-open whites, no lids, the pupils with a shine.
        eye(ctx, -13.5, -1, 11.0, 13.5, look=look, iris_r=7.6)
        eye(ctx, 13.5, -1, 11.0, 13.5, look=look, iris_r=7.6)
        # A small round mouth, open in dismay and held still.
        o_mouth(ctx, 0, 23, 6.2, 5.8)
    for start, side in _DROPS6:
        age = (k - start) % len(_DELAYS6)
        if age < len(_DROP_PATH6):
            _drop6(ctx, age, side, cx, cy)


FACE6 = Face(6, (90, 90), _DELAYS6, _face6)


# ---------------------------------------------------------------- face 7

_YAWN = [2.5, 4.5, 7.5, 10.5, 12.5, 13.5, 14.0, 13.6, 13.0, 12.0, 9.0, 5.5, 3.5, 2.8]


_ZEE_BLUE = (0.25, 0.38, 0.95)
# The palest a z gets, as it comes and goes: light, but still plain to see
# at real size on the white ground.
_ZEE_PALE = (0.70, 0.76, 1.0)
_ZEE_PALE_INK = (0.42, 0.48, 0.82)


def _zee(ctx, x, y, size, angle=0.0, fade=0.0):
    """A letter z, centred on (x, y), in one flat blue with an ink outline;
    as fade goes to 1 both lighten to a flat pale tint."""
    fill = tuple(lerp(a, b, fade) for a, b in zip(_ZEE_BLUE, _ZEE_PALE))
    ink = tuple(lerp(a, b, fade) for a, b in zip(INK, _ZEE_PALE_INK))
    with saved(ctx):
        ctx.translate(x, y)
        ctx.rotate(angle)
        ctx.scale(size, size)
        glyph_path(ctx, "z", -260, 270, 1.0)
        ctx.set_source_rgb(*fill)
        ctx.fill_preserve()
        ctx.set_source_rgb(*ink)
        pen(ctx, LW * 0.6)
        ctx.stroke()


_DELAYS7 = (500, 150, 150, 150, 150, 120, 120, 120, 120, 120, 150, 150, 140, 500)


# The propping hand, in picture coordinates: the heel of the palm under
# the left jaw, the fingers together up along the cheek, and the cuff below
# the wrist, the unseen forearm rising from the bottom left.
_PALM7 = (20.0, 69.0)
_PALM7_ANGLE = 0.40
_SPREAD7 = 0.6


def _palm_space(ctx, r):
    return local_space(ctx, *_PALM7, _PALM7_ANGLE, hand_scale(r))


def _propping_palm(ctx, r):
    """The open gloved hand, drawn before the head so that the jaw sits in
    the palm."""
    with _palm_space(ctx, r):
        open_hand(ctx, spread=_SPREAD7, fill=GLOVE, cuff=CUFF)


def _propping_fingers(ctx, r):
    """The fingers of the propping hand again, over the cheek: drawn after
    the head and clipped to it, so they curl round in front of the face
    while the palm stays behind the jaw."""
    with _palm_space(ctx, r):
        s = Silhouette(GLOVE)
        tips = [(-9.5 * _SPREAD7, -17), (-3.4 * _SPREAD7, -21), (2.6 * _SPREAD7, -21), (8.2 * _SPREAD7, -17.5)]
        bases = [(-6.2, -4), (-2.2, -6), (2.0, -6), (6.0, -4)]
        for base, tip in zip(bases, tips):
            s.capsule([base, tip], 5.6)
        s.draw(ctx)
        for i in range(3):
            ctx.move_to((tips[i][0] + tips[i + 1][0]) / 2, (tips[i][1] + tips[i + 1][1]) / 2 + 3.8)
            ctx.line_to((bases[i][0] + bases[i + 1][0]) / 2, (bases[i][1] + bases[i + 1][1]) / 2 - 0.5)
            stroke(ctx, LW * 0.6)


def _face7(ctx, k):
    opening = _YAWN[k]
    yawning = opening > 6
    cx, cy = face_head_centre(7)
    r = FACE_HEAD_R
    # Breathing: the head rises and tips back a little as the yawn draws
    # breath in, then sinks back into the hand as it lets it out; the hand
    # stays where it is, propping it.
    breath = (opening - 2.5) / 11.5
    lean = -0.31 + 0.12 * breath
    # Resting, the cheek is pushed wide onto the glove; breathing in lifts
    # the head off it and the squash eases.
    press = 1.0 - breath
    _propping_palm(ctx, r)
    picture = ctx.get_matrix()
    with head_space(ctx, cx - 1, cy - 0.5 - 3.0 * breath, r, lean, 1.0 + 0.035 * press, 1.0 - 0.035 * press):
        head(ctx)
        blush(ctx, 24, 13, 6, 3.5, 0.4)
        brow(ctx, -24, -20, -9, -21, 1.0 if yawning else -1.0, LW * 1.2)
        brow(ctx, 9, -21, 24, -20, 1.0 if yawning else -1.0, LW * 1.2)
        sag = 4.5 if not yawning else 2.5
        # The left eye keeps one short lash, so nothing runs down the cheek
        # to the hand like a crease.
        eye_shut(ctx, -14, -6, 8.5, sag, lashes=False)
        for t, length in ((0.6, 2.2),):
            px, py = -14 - 8.5 * t, -6 + sag * 0.8 * (1 - t * t) - 0.2
            ctx.move_to(px, py)
            ctx.line_to(px - length * 0.7, py + length * 0.75)
            stroke(ctx, LW * 0.8)
        eye_shut(ctx, 14, -6, 8.5, sag, outer=1)
        o_mouth(ctx, 3, 17 + opening * 0.35, 4 + opening * 0.3, opening)
        with saved(ctx):
            ellipse_path(ctx, 0, 0, 40, 40)
            ctx.clip()
            ctx.set_matrix(picture)
            _propping_fingers(ctx, r)
    # Two z's, half a loop apart, each rising at an even pace, the same
    # step every frame, along one straight line: from the empty corner
    # below the right cheek up past the side of the head, clear of its
    # outline, into the corner above it. Each grows as it climbs, and near
    # the top shrinks a little and pales away.
    for i in range(2):
        u = ((k + 0.5) / len(_DELAYS7) + i / 2) % 1.0
        x = 87.0 + 3.5 * u
        y = 79.0 - 64.0 * u
        # Small as it passes the widest part of the head, but even the
        # smallest a z that reads at real size (about 9 px tall).
        grow = min(max(u - 0.25, 0.0) / 0.5, 1.0)
        gone = max(0.0, (u - 0.82) / 0.18)
        size = (0.019 + 0.011 * grow) * (1.0 - 0.3 * gone)
        _zee(ctx, x, y, size, -0.12, max(gone, 1.0 - u / 0.1))


FACE7 = Face(7, (100, 90), _DELAYS7, _face7)


# ---------------------------------------------------------------- face 11

# Per frame: the hand (picture position of the palm on the unsquashed head,
# and its angle), the head's tilt and squash (width, height about its
# chin), and the face: "uhoh" (it has just seen the mistake), "oh" (eyes
# wide), "shut" (screwed shut), "sheepish" (eyes half open, looking away).
# The gloved hand floats beside the head, the arm it belongs to unseen
# down to the right: wound up high beside the head, palm out and fingers
# leaning back, it swings in, lands flat across the forehead, fingers
# towards the far side, and the head squashes under the smack and springs
# back; then the hand slides off sheepishly, down and to the right, and
# rises again into the wind-up where the loop began.
_SLAP = [
    dict(hand=(87, 33), angle=0.5, squash=(1.0, 1.0), tilt=0.01, face="uhoh"),  # wound up
    dict(hand=(82, 29), angle=-0.8, squash=(1.0, 1.0), tilt=0.02, face="oh"),
    dict(hand=(60, 27), angle=-1.57, squash=(1.10, 0.85), tilt=0.0, face="shut"),  # smack
    dict(hand=(60, 26.5), angle=-1.57, squash=(0.975, 1.025), tilt=-0.04, face="shut"),  # spring back
    dict(hand=(60, 27.5), angle=-1.56, squash=(1.02, 0.98), tilt=0.02, face="shut"),
    dict(hand=(60, 27.5), angle=-1.55, squash=(1.0, 1.0), tilt=0.03, face="shut"),    # held
    dict(hand=(88, 47), angle=-0.2, squash=(1.0, 1.0), tilt=0.01, face="sheepish"),  # sliding off
]


def _moods_cuff(ctx, y0=7.0, y1=15.0, half=9.0):
    """A glove's red cuff across the wrist, in the hand's own space."""
    round_rect_path(ctx, -half, y0, half, y1, 3)
    fill_stroke(ctx, CUFF, LW * 0.9)


def _face11(ctx, k):
    f = _SLAP[k]
    cx, cy = face_head_centre(11)
    r = FACE_HEAD_R
    sx, sy = f["squash"]
    chin = cy + r
    with head_space(ctx, cx, cy, r, f["tilt"], sx, sy, pivot=(cx, chin)):
        head(ctx)
        # Blushing with embarrassment from the start, more after the smack.
        blush(ctx, 25, 12, 6.5, 3.5, 0.4 if f["face"] == "oh" else 0.65)
        if f["face"] == "shut":
            # Screwed-shut eyes; the brows are under the palm.
            eye_squeezed(ctx, -14, 0, 8, 5.5, side=-1)
            eye_squeezed(ctx, 14, 0, 8, 5.5, side=1)
            o_mouth(ctx, 0, 21, 5.5, 6.5)
        elif f["face"] == "uhoh":
            # Uh-oh: it has just seen the mistake. Wide eyes with small
            # pupils, brows up, the mouth a little open.
            brow(ctx, -23, -23, -7, -26, 2.0, LW * 1.4)
            brow(ctx, 7, -26, 23, -23, 2.0, LW * 1.4)
            eye(ctx, -14, -5, 9, 11, look=(0.05, 0.15), iris_r=4.6)
            eye(ctx, 14, -5, 9, 11, look=(0.05, 0.15), iris_r=4.6)
            o_mouth(ctx, 0, 22, 4.0, 3.2)
        elif f["face"] == "sheepish":
            brow(ctx, -23, -19, -7, -24, -1.0, LW * 1.4)
            brow(ctx, 7, -24, 23, -19, -1.0, LW * 1.4)
            eye(ctx, -14, -4, 8.5, 9.5, look=(-0.6, 0.4), iris_r=4.8, lid=0.5)
            eye(ctx, 14, -4, 8.5, 9.5, look=(-0.6, 0.4), iris_r=4.8, lid=0.5)
            wavy(ctx, w=9, y=22, amp=1.5, waves=1.5)
        else:
            brow(ctx, -23, -24, -7, -26, 2.5, LW * 1.4)
            brow(ctx, 7, -26, 23, -24, 2.5, LW * 1.4)
            eye(ctx, -14, -6, 8.5, 10.5, look=(0.2, 0), iris_r=4.8)
            eye(ctx, 14, -6, 8.5, 10.5, look=(0.2, 0), iris_r=4.8)
            o_mouth(ctx, 0, 21, 3.5, 4.0)
    # The hand goes down with the squashed forehead.
    hx, hy = f["hand"]
    hy = chin + (hy - chin) * sy
    hs = hand_scale(r) * 1.25
    if k == 1:
        motion_lines(ctx, 97, 33, -1.0, 3, 8, 5, LW * 0.8)
    with local_space(ctx, hx, hy, f["angle"], hs, mirror=True):
        open_hand(ctx, spread=0.45, fill=GLOVE, cuff=CUFF)
    if k == 2:
        # Impact: long strokes bursting out all round the palm.
        for a in (-2.75, -2.3, -1.85, -1.35, -0.9, -0.45):
            with local_space(ctx, hx - 4, hy - 2, a):
                ctx.move_to(19, 0)
                ctx.line_to(28, 0)
                stroke(ctx, LW * 1.1)
    if k >= 4:
        # A bead of sweat on the temple while the hand stays put, running
        # down the cheek as the hand slides off.
        x, y, size = {4: (19.5, 24.0, 7.0), 5: (18.5, 27.0, 9.0), 6: (17.0, 33.0, 8.5)}[k]
        drop(ctx, x, y, size, -0.4)


FACE11 = Face(11, (110, 103), (1000, 250, 100, 250, 250, 1500, 250), _face11)

FACES = [FACE4, FACE5, FACE6, FACE7, FACE11]
