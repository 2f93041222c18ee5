"""Happy faces: congratulations (1, 2, 12, 13) and the new-drawing grin (3)."""

import math

import style

from . import Face
from .cheer_parts import cheer_cuff, chunky_thumbs_up, toothy_grin
from style import (
    FACE_HEAD_R, GLOVE, INK, SKIN, IRIS_GREEN, LW, blush, brow, ellipse_path, eye,
    eye_happy, eye_squeezed, face_head_centre, fill_stroke, hand_scale, head, head_space, laugh,
    local_space, open_hand, side_hand, Silhouette, sparkle, stroke, GREY, saved,
)


# ---------------------------------------------------------------- face 1


# The thumbs-up, frame by frame: the fist winds down low (frame 8, the
# anticipation), both spring up, the thumb overshoots and settles into the
# held pose of frame 4 (the head leaning into it, a wink and a twinkle at
# the thumb), then they sink back in even steps. A slight bob: a few px.
# (thumb height, head height, head tilt), heights in px upwards.
_THUMB = [(-3.5, -1.0, 0.01), (2.5, 1.0, -0.04), (7.0, 2.5, -0.10), (5.5, 2.0, -0.13),
          (2.0, 0.5, -0.08), (-1.5, -1.0, -0.03), (-4.5, -2.0, 0.01), (-6.0, -2.5, 0.03)]


def _face1(ctx, k):
    thumb_up, head_up, tilt = _THUMB[k]
    r = FACE_HEAD_R
    cx, cy = face_head_centre(1)
    # With the big glove raised beside it, the head sits a little left of
    # and below the set's centre, so that the whole pose fits the picture.
    cx, cy = cx - 2, cy + 15
    held = k == 3
    with head_space(ctx, cx, cy - head_up, r, -tilt):
        head(ctx)
        blush(ctx, 27, 9)
        lift = 3 if held else 0
        brow(ctx, -23, -27 - lift, -8, -29 - lift, 2.5)
        brow(ctx, 8, -29 - lift, 23, -27 - lift, 2.5)
        if held:
            # A big, clear wink and a wide eye while the thumb is held up.
            eye_happy(ctx, -14, -11, 10, 7)
            eye(ctx, 14, -12, 10, 13.5, look=(0.05, 0.1))
        else:
            eye(ctx, -14, -12, 9, 12, look=(0.05, 0.1))
            eye(ctx, 14, -12, 9, 12, look=(0.05, 0.1))
        laugh(ctx, w=21, y=5, depth=19 + (3 if held else 0), top_curve=3)
    # The big glove raised beside the head at the height of its temple, in
    # front of the head's rim.
    tx, ty = cx + r + 9.5, cy - 9 - thumb_up
    with local_space(ctx, tx, ty, 0.10 - tilt, THUMB_GLOVE):
        chunky_thumbs_up(ctx, GLOVE)
        # The glove's red cuff at the wrist, under the fist.
        cheer_cuff(ctx, 0.5, 15.0, 8.0, 4.5)
    if held:
        sparkle(ctx, tx - 17, ty - 31, 9.0)
        sparkle(ctx, tx + 10, ty - 21, 4.5)


# The thumbs-up glove's scale: well over a hand's, so that the gesture
# carries at real size.
THUMB_GLOVE = hand_scale(FACE_HEAD_R) * 1.72


FACE1 = Face(1, (110, 110), (130, 130, 130, 530, 130, 130, 130, 130), _face1)


# ---------------------------------------------------------------- face 2


# The clap, frame by frame: hands wide apart in a V, swinging in fast
# (speed strokes trailing them), slapping together (the hands squash on a
# slant, the head bobs down and squashes a little, the mouth opens wide, and
# clap marks burst out from the hands, clear of the face), then springing
# apart while the marks fly further out and fade. marks: 0 none, 1 the
# burst, 2 fading.
_CLAP = [
    dict(gap=26.0, lean=-0.32, bob=-1.5, squash=1.0, mouth=12.0, marks=0),
    dict(gap=7.0, lean=-0.10, bob=0.0, squash=1.0, mouth=13.0, marks=0),
    dict(gap=0.0, lean=0.0, bob=2.0, squash=0.88, mouth=15.0, marks=1),
    dict(gap=13.0, lean=-0.20, bob=0.5, squash=1.0, mouth=15.0, marks=2),
]
_CLAP_MARK_FADED = (0.62, 0.52, 0.42)


def _face2(ctx, k):
    f = _CLAP[k]
    r = FACE_HEAD_R
    cx, cy = face_head_centre(2)
    cy -= 3  # room below for the gloves' cuffs
    contact = k == 2
    hsx, hsy = (1.02, 0.975) if contact else (1.0, 1.0)
    # Palm centres, just below the chin; on contact a little lower, so the
    # clapped hands leave the open mouth clear.
    hand_y = cy + r + 4.5 + f["bob"] * 0.5 + (1.5 if contact else 0.0)
    if f["marks"]:
        _clap_marks(ctx, cx, hand_y - 6, f["marks"])
    with head_space(ctx, cx, cy + f["bob"], r, sx=hsx, sy=hsy):
        head(ctx)
        blush(ctx, 26, 8, 7.5, 4.5, 0.55)
        raise_ = 2 if f["marks"] else 0
        brow(ctx, -22, -27 - raise_, -8, -29 - raise_, 2.5)
        brow(ctx, 8, -29 - raise_, 22, -27 - raise_, 2.5)
        eye(ctx, -13, -10, 8.5, 11, look=(0, 0.4), iris=IRIS_GREEN, iris_r=6.6)
        eye(ctx, 13, -10, 8.5, 11, look=(0, 0.4), iris=IRIS_GREEN, iris_r=6.6)
        laugh(ctx, w=16, y=9, depth=f["mouth"], top_curve=2.5)
    scale = hand_scale(r) * (1.2 if contact else 1.3)
    # On contact the pair of hands meets on a slant, one palm slapping
    # across the other, so that it reads as a clap and not as hands held
    # together.
    slant = 0.36 if contact else 0.0
    with local_space(ctx, cx, hand_y, slant):
        ctx.translate(-cx, -hand_y)
        for side in (-1, 1):
            lean = side * f["lean"]  # negative: fingertips apart
            # Put the flat of the palm (x = 6.5 in hand space, at its middle)
            # gap / 2 from the middle.
            edge = scale * 6.5 * f["squash"] * math.cos(f["lean"])
            x = cx + side * (f["gap"] / 2 + edge)
            y = hand_y - (2.5 * side if contact else 0.0)
            with local_space(ctx, x, y, -lean if side < 0 else lean, 1.0, mirror=side > 0):
                ctx.scale(scale * f["squash"], scale * (2 - f["squash"]) if contact else scale)
                side_hand(ctx, fill=GLOVE)
                cheer_cuff(ctx, -0.5, 13.5, 6.0, 3.3)
            if k == 1:
                # Short, light speed arcs trailing the outer edge of each hand.
                for out, top, bottom in ((5.5, -8.0, 1.0), (10.0, -5.5, -0.5)):
                    ox = x + side * (edge + out)
                    ctx.move_to(ox - side * 1.2, y + top)
                    ctx.curve_to(ox, y + top + 2.5, ox, y + bottom - 2.5, ox - side * 1.2, y + bottom)
                    stroke(ctx, LW * 0.7, GREY)


def _clap_marks(ctx, x, y, stage):
    """Clap marks bursting out sideways from the meeting hands, below the
    cheeks (stage 1), or further out, thinner and paler as they fade
    (stage 2), with a twinkle to either side."""
    if stage == 1:
        inner, outer, lw, colour, angles = 19.0, 28.0, LW * 1.2, INK, (-0.3, 0.15, 0.6)
    else:
        # The hands have sprung apart: the marks now fly off beyond them.
        inner, outer, lw, colour, angles = 31.0, 36.0, LW * 0.85, _CLAP_MARK_FADED, (0.05, 0.5)
    for a in angles:
        for side in (-1, 1):
            with local_space(ctx, x, y, a if side > 0 else math.pi - a):
                ctx.move_to(inner, 0)
                ctx.line_to(outer, 0)
                stroke(ctx, lw, colour)
    for side in (-1, 1):
        # Twinkles just beside the fingertips, clear of the head: plain
        # flat stars with no dark outline, so they never read as horns.
        _twinkle(ctx, x + side * (29 if stage == 1 else 33), y + (-3 if stage == 1 else -7),
                 5.5 if stage == 1 else 4.0)


def _twinkle(ctx, x, y, r):
    """A four-pointed star, flat orange with a thin deeper-orange edge."""
    sparkle(ctx, x, y, r, waist=0.34, edge=(0.85, 0.40, 0.02), edge_lw=LW * 0.35)


FACE2 = Face(2, (110, 110), (120, 120, 120, 120), _face2)


# ---------------------------------------------------------------- face 3


def _grin_face(ctx, squint=False, lag=0.0, divisions=False, blush_inset=2.2, blush_lag=1.0,
               blush_at=(27, 7, 7.5, 4.5), tooth_lw=None):
    """The broad grin; squint screws the eyes shut, as on a hard landing;
    lag shifts the eyes and mouth that many units sideways on the head, as
    they trail behind a quick turn (the blush, at blush_at, blush_lag of
    that, clipped blush_inset units inside the head's edge); divisions
    marks the upper front teeth, with lines tooth_lw wide if given."""
    head(ctx)
    ctx.save()
    with saved(ctx):
        # The blush stays inside the outline, however far the features lag.
        ellipse_path(ctx, 0, 0, style.HEAD_R - blush_inset, style.HEAD_R - blush_inset)
        ctx.clip()
        ctx.translate(lag * blush_lag, 0)
        blush(ctx, *blush_at, 0.55)
    ctx.translate(lag, 0)
    if squint:
        eye_squeezed(ctx, -14, -12, 8, 5.5, side=-1)
        eye_squeezed(ctx, 14, -12, 8, 5.5, side=1)
    else:
        eye_happy(ctx, -14, -12, 9, 5.5)
        eye_happy(ctx, 14, -12, 9, 5.5)
    if tooth_lw is None:
        toothy_grin(ctx, w=25, y=4, depth=19, top_curve=4, divisions=divisions)
    else:
        toothy_grin(ctx, w=25, y=4, depth=19, top_curve=4, divisions=divisions,
                    tooth_lw=tooth_lw, tooth_line=TOOTH_LINE3)
    ctx.restore()


# The rocking grin's tooth lines: a grey a little darker than the set's.
TOOTH_LINE3 = (0.60, 0.56, 0.54)


# The rocking, frame by frame, -1..1: upright at frames 1 and 6, easing out
# to either side and settling there for two frames (a hold), then swinging
# back through the middle.
_ROCK = [0.0, 0.6, 0.93, 1.0, 0.65, 0.0, -0.6, -0.93, -1.0, -0.65]


def _face3(ctx, k):
    # A happy rock from side to side, like a rocking chair: the head tilts
    # well over each way about a point low in it, so the whole face turns
    # rather than slides, settling at either end for a moment; it dips a
    # touch and widens as it passes upright, as if its weight rolled
    # through the middle, and the eyes and grin trail the swing a little.
    r = FACE_HEAD_R
    cx, cy = face_head_centre(3)
    cx += 3  # room for the tilt either way
    rock = _ROCK[k]
    swing = _ROCK[(k + 1) % 10] - _ROCK[k - 1]  # where it is heading
    upright = 1.0 - abs(rock)
    sx, sy = 1.0 + 0.025 * upright, 1.0 - 0.035 * upright
    with head_space(ctx, cx, cy + 1.5 * upright, r, 0.32 * rock, sx, sy, pivot=(cx, cy + 0.55 * r)):
        # The blush sits above the grin's corners and keeps a clear band of
        # skin inside the head's outline even at the ends of the rock, so it
        # never runs over an outline; the tooth lines are bold enough for
        # real size.
        _grin_face(ctx, lag=-2.0 * swing, divisions=True, blush_inset=5.0, blush_lag=0.5,
                   blush_at=(26.5, -1.0, 7.0, 4.2), tooth_lw=LW * 0.8)


FACE3 = Face(3, (100, 90), (120,) * 10, _face3)


# ---------------------------------------------------------------- face 12


# The bounce, frame by frame, with gravity's timing and the same on the
# way up as on the way down: (px of the head's bottom above the floor;
# squash, above 1 a stretch). Frame 1 lands flat and spreads, eyes
# screwed shut; the ball leaves the floor stretched, fast, with big steps
# near the floor and ever smaller ones as it slows into the top of the hop
# (frames 5 and 6, the hang), then falls back ever faster and stretches
# again just as before it left, mirror-timed: the heights of a thrown
# ball, 4 h t (1 - t) at t = k / 9.
_HOP = 24.5
_BOUNCE = [(0.0, 0.76)] + [
    (4.0 * _HOP * (k / 9.0) * (1.0 - k / 9.0), (1.0, 1.12, 1.05, 1.0, 1.0, 1.0, 1.0, 1.05, 1.12)[k])
    for k in range(1, 9)]
# The ball's radius: a picture 90 px tall holds a head this big and the
# hop, which reads at real size.
_BALL_R = 28.0


def _face12(ctx, k):
    # The same grinning head as face 3, bouncing off the floor.
    r = _BALL_R
    cx = face_head_centre(12)[0] + 4
    floor = 85.0  # the head's bottom when it touches the floor
    lift, sy = _BOUNCE[k]
    # Squashed flat on landing it spreads wide; stretched it narrows.
    sx = 1.2 if k == 0 else 1.0 / math.sqrt(sy)
    near = 1.0 - lift / _HOP
    # The shadow: wide and dark under the landing head, small and pale
    # under the top of the hop (a flat tint, which the picture's palette
    # holds without dithering).
    shadow_w = r * (0.45 + 0.6 * near) * (sx if k == 0 else 1.0)
    ellipse_path(ctx, cx, floor - 0.3, shadow_w, 0.8 + 1.2 * near)
    ctx.set_source_rgb(*(0.80 - 0.22 * near, 0.77 - 0.23 * near, 0.74 - 0.24 * near))
    ctx.fill()
    bottom = floor - lift
    # A little roll on the way, one way going up and the other coming down,
    # so the shine turns with the face.
    spin = 0.0 if k == 0 else 0.06 * (k - 4.5) / 3.5
    with head_space(ctx, cx, bottom - r, r, sx=sx, sy=sy):  # squashes about its bottom
        ctx.rotate(spin)
        _grin_face(ctx, squint=k == 0, divisions=True)
    if k == 0:
        # The thump of the landing, to either side of the flattened head.
        for side in (-1, 1):
            for d in (-0.35, -0.95):
                angle = d if side > 0 else math.pi - d
                with local_space(ctx, cx + side * r * sx * 0.88, floor - 1, angle):
                    ctx.move_to(4, 0)
                    ctx.line_to(9.0, 0)
                    stroke(ctx, LW * 0.85)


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


# The dance, frame by frame: a step onto the right foot (frame 1: it lands,
# the body dips over it, dust puffs where it lands), the left foot kicks up
# and out, swings back in, and lands in frame 4; then the same on the other
# side. A planted foot never moves. (body sway -1..1, body dip in px down,
# the free foot's lift in px and its reach outwards in px.)
_STEP = [(0.8, 4.0, 3.0, 2.0), (1.0, 0.0, 12.0, 7.0), (0.25, -1.5, 6.0, 1.0)]


def _limb(ctx, start, c1, c2, end, width):
    """An outlined skin-coloured limb along a curve, width px across."""
    for colour, w in ((INK, width + 2 * LW * style.PX_PER_UNIT), (SKIN, width)):
        ctx.move_to(*start)
        ctx.curve_to(*c1, *c2, *end)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(w)  # designed px: the frame is scaled to its density
        ctx.stroke()


def _face13(ctx, k):
    # Weight shifts from foot to foot: the body sways over the foot it
    # lands on and the head dips as it lands, the other foot kicks up and
    # out, both hands swing over with the step (the one on the kicking side
    # up high, the other down), and the head rises again between steps.
    side_down = 1 if k < 3 else -1  # the foot the body stands on
    sway_share, dip, free_lift, reach = _STEP[k % 3]
    sway = side_down * sway_share
    r = 28
    mid = 53.5
    cx, cy = mid + 5.0 * sway, 36 + dip
    feet_y = 80.0
    lifts = {side_down: 0.0, -side_down: free_lift}
    hands = {}
    for side in (-1, 1):
        kicking = side == -side_down
        # The hand over the standing foot throws up high, beside the top of
        # the head leaning over it; the other swings down and out, where the
        # head has leant away.
        up = (-6.0 * sway_share if kicking else 7.5 * sway_share) + (1.5 if k % 3 == 0 and not kicking else 0.0)
        hands[side] = (mid + side * (31.5 + (1.5 if kicking else 0.0) * sway_share) + 1.0 * sway,
                       cy - 5 - up + 0.5 * dip, side * 0.10 + 0.30 * sway)
    # Limbs first, so head, hands and shoes cover their ends.
    feet = {}
    for side in (-1, 1):
        fx = mid + side * 19 + (side * reach if side == -side_down else 0.0)
        feet[side] = (fx, feet_y - lifts[side])
        hip = (cx + side * 9, cy + r - 6)
        foot = (fx - side * 3, feet_y - 4 - lifts[side])
        _limb(ctx, hip, (hip[0] + side * 2, hip[1] + 7), (foot[0] - side * 2, foot[1] - 6), foot, 6.5)
        shoulder = (cx + side * r * 0.7, cy + r * 0.6)
        hx, hy, _ = hands[side]
        # Out wide of the body and up, leaving a clear gap, never a sliver.
        _limb(ctx, shoulder, (shoulder[0] + side * 15, shoulder[1] + 9), (hx + side * 7, hy + 17), (hx, hy + 9), 4.2)
    for side in (-1, 1):
        fx, fy = feet[side]
        _sneaker(ctx, fx, fy, -side * 0.45 * lifts[side] / 10.0, side < 0, 1.05)
    if k % 3 == 0:
        # A puff of dust where the foot has just landed, low at both ends
        # of the sole.
        fx, fy = feet[side_down]
        for end, d in ((-1, -0.35), (1, -0.35), (-1, -1.0), (1, -1.0)):
            angle = d if end > 0 else math.pi - d
            with local_space(ctx, fx + end * 12 + 1.5 * side_down, fy + 5, angle):
                ctx.move_to(3, 0)
                ctx.line_to(8.5, 0)
                stroke(ctx, LW * 0.9)
    with head_space(ctx, cx, cy, r, 0.20 * sway):
        _grin_face(ctx)
    for side in (-1, 1):
        hx, hy, angle = hands[side]
        with local_space(ctx, hx, hy, angle, hand_scale(r) * 1.05, mirror=side > 0):
            open_hand(ctx, spread=1.05, fill=GLOVE, cuff=style.CUFF)


FACE13 = Face(13, (107, 93), (120,) * 6, _face13, offset=(0, 8))


FACES = [FACE1, FACE2, FACE3, FACE12, FACE13]
