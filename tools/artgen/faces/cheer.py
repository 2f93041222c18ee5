"""Happy faces: congratulations (1, 2, 12, 13) and the new-drawing grin (3)."""

import math

import style

from . import Face
from .cheer_parts import cheer_cuff, chunky_thumbs_up, toothy_grin
from style import (
    FACE_HEAD_R, GLOVE, INK, IRIS_GREEN, LW, blush, brow, ellipse_path, eye,
    eye_happy, eye_squeezed, face_head_centre, fill_stroke, hand_scale, head, head_space, laugh,
    local_space, open_hand, side_hand, Silhouette, sparkle, stroke, saved,
)


# ---------------------------------------------------------------- face 1


# The thumbs-up, frame by frame: two pumps a loop. The fist winds down
# to cheek height, tipped back (frame 1, the anticipation), thrusts up
# past the temple and grows as it comes at us, overshoots and settles into
# the held pose of frame 4 (the head bobbing up into it, a wink and a
# twinkle at the thumb); then a smaller second pump (frames 5 to 7) and a
# dip back down to where the loop starts. The head bobs with each pump.
# (fist height in px above its lowest, fist tilt in radians (positive
# leans the thumb out, away from the head), fist scale, head height, head
# tilt.)
_THUMB = [(0.0, 0.20, 0.97, -2.0, 0.02), (6.5, 0.02, 1.02, 2.5, -0.05),
          (11.5, -0.10, 1.05, 3.5, -0.09), (10.0, -0.05, 1.07, 3.0, -0.10),
          (3.0, 0.14, 0.99, 0.0, -0.05), (9.5, -0.08, 1.04, 2.5, -0.07),
          (6.0, 0.02, 1.02, 1.0, -0.03), (1.5, 0.16, 0.98, -1.0, 0.0)]


def _face1(ctx, k):
    thumb_up, fist_tilt, fist_scale, head_up, tilt = _THUMB[k]
    r = FACE_HEAD_R
    cx, cy = face_head_centre(1)
    cx -= 4  # room for the glove beside the head, clear of its cheek
    held = k == 3
    with head_space(ctx, cx, cy - head_up, r, -tilt):
        head(ctx)
        blush(ctx, 27, 9)
        lift = 3 if held else 0
        brow(ctx, -23, -28 - lift, -8, -30 - lift, 2.5)
        brow(ctx, 8, -30 - lift, 23, -28 - lift, 2.5)
        if held:
            # A big, clear wink and a wide eye while the thumb is held up.
            eye_happy(ctx, -14, -13, 10, 7)
            eye(ctx, 14, -14, 10, 13, look=(0.05, 0.1))
        else:
            eye(ctx, -14, -14, 9, 12, look=(0.05, 0.1))
            eye(ctx, 14, -14, 9, 12, look=(0.05, 0.1))
        # A wide-open laugh, wider still at the pumps' tops.
        laugh(ctx, w=24, y=1.5, depth=22 + 0.35 * thumb_up, top_curve=1.5)
    # The glove floats beside the head, against the cheek and clear of the
    # eye: the fist seen from the side, knuckles out, its fat thumb rising
    # past the temple; the red cuff below, where the arm would come up from.
    tx, ty = cx + r + 10.0, cy - 4.0 - thumb_up
    with local_space(ctx, tx, ty, fist_tilt, THUMB_GLOVE * fist_scale):
        cheer_cuff(ctx, -2.0, 20.0, 9.5, 4.5)
        chunky_thumbs_up(ctx, GLOVE)
    if held:
        # Flat twinkles with no dark outline, big enough to read as
        # twinkles at real size and not as specks.
        _twinkle(ctx, tx - 19, ty - 17, 8.0)
        _twinkle(ctx, tx + 10, ty - 23, 5.0)


# The thumbs-up glove's scale: the most a hand may grow, so that the
# gesture carries at real size.
THUMB_GLOVE = hand_scale(FACE_HEAD_R) * 1.15


FACE1 = Face(1, (110, 110), (130, 130, 130, 530, 130, 130, 130, 130), _face1)


# ---------------------------------------------------------------- face 2


# The clap, frame by frame: hands wide apart in a V, palms turned to us
# and open, then turning to face each other as they swing in fast (speed
# strokes trailing them), slapping together (the hands squash on a slant,
# the head bobs down and squashes a little, the mouth opens wide, and clap
# marks burst out from the hands, clear of the face), then springing apart
# while the marks fly further out and fade. marks: 0 none, 1 the burst, 2
# fading; open: the palms turned to us.
_CLAP = [
    dict(gap=24.0, lean=-0.18, bob=-1.5, squash=1.0, mouth=12.0, marks=0, open=True),
    dict(gap=7.0, lean=-0.10, bob=0.0, squash=1.0, mouth=13.0, marks=0, open=False),
    dict(gap=0.0, lean=0.0, bob=2.0, squash=0.88, mouth=15.0, marks=1, open=False),
    dict(gap=13.0, lean=-0.20, bob=0.5, squash=1.0, mouth=15.0, marks=2, open=False),
]
_CLAP_MARK_FADED = (0.62, 0.52, 0.42)


def _face2(ctx, k):
    f = _CLAP[k]
    r = FACE_HEAD_R
    cx, cy = face_head_centre(2)
    cy -= 2  # as near the set's place as the clapped gloves' cuffs allow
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
        # Big green irises looking straight out, at the one watching.
        eye(ctx, -13, -11, 8.5, 11, look=(0, 0.12), iris=IRIS_GREEN, iris_r=7.3)
        eye(ctx, 13, -11, 8.5, 11, look=(0, 0.12), iris=IRIS_GREEN, iris_r=7.3)
        laugh(ctx, w=16, y=9, depth=f["mouth"], top_curve=2.5)
    scale = hand_scale(r) * (1.12 if contact else 1.15)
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
            if f["open"]:
                # Wide apart the hands turn their palms to us, fingers
                # together and leaning out, thumbs in: open, ready to clap.
                with local_space(ctx, cx + side * 26.0, y - 2.0, side * 0.3, scale * 0.86, mirror=side < 0):
                    open_hand(ctx, spread=0.8, fill=GLOVE, cuff=style.CUFF)
                continue
            with local_space(ctx, x, y, -lean if side < 0 else lean, 1.0, mirror=side > 0):
                ctx.scale(scale * f["squash"], scale * (2 - f["squash"]) if contact else scale)
                side_hand(ctx, fill=GLOVE)
                cheer_cuff(ctx, -0.5, 13.5, 6.0, 3.3)
            if k == 1:
                # Short speed arcs trailing the outer edge of each hand, in
                # ink and wide enough to read at real size.
                for out, top, bottom in ((5.5, -8.0, 1.0), (10.0, -5.5, -0.5)):
                    ox = x + side * (edge + out)
                    ctx.move_to(ox - side * 1.2, y + top)
                    ctx.curve_to(ox, y + top + 2.5, ox, y + bottom - 2.5, ox - side * 1.2, y + bottom)
                    stroke(ctx, LW * 1.0, INK)


def _clap_marks(ctx, x, y, stage):
    """Clap marks bursting out sideways from the meeting hands, none
    pointing steeply down, where they would read as legs (stage 1), or
    further out, thinner and paler as they fade (stage 2), with a twinkle
    to either side."""
    if stage == 1:
        inner, outer, lw, colour, angles = 17.0, 28.0, LW * 1.35, INK, (-0.42, -0.07, 0.28)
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
                 6.5 if stage == 1 else 4.0)


def _twinkle(ctx, x, y, r):
    """A four-pointed star, flat orange with a thin deeper-orange edge."""
    sparkle(ctx, x, y, r, waist=0.34, edge=(0.85, 0.40, 0.02), edge_lw=LW * 0.35)


FACE2 = Face(2, (110, 110), (120, 120, 120, 120), _face2)


# ---------------------------------------------------------------- face 3


def _grin_face(ctx, squint=False, lag=0.0, blush_inset=5.0, blush_lag=0.5,
               blush_at=(26.5, -1.0, 7.0, 4.2), open_=0.0, laugh=0.0):
    """The broad grin of faces 3, 12 and 13, in head space. squint screws
    the eyes shut, as on a hard landing; lag shifts the eyes and mouth that
    many units sideways on the head, as they trail behind a quick turn (the
    blush, at blush_at, blush_lag of that, clipped blush_inset units inside
    the head's edge, so it never runs over the outline); open_ opens the
    grin that many units wider; laugh (0..1) pushes the happy eyes up into
    the cheeks, as a laugh does."""
    head(ctx)
    ctx.save()
    with saved(ctx):
        ellipse_path(ctx, 0, 0, style.HEAD_R - blush_inset, style.HEAD_R - blush_inset)
        ctx.clip()
        ctx.translate(lag * blush_lag, 0)
        blush(ctx, *blush_at, 0.55)
    ctx.translate(lag, 0)
    if squint:
        eye_squeezed(ctx, -14, -12, 8, 5.5, side=-1)
        eye_squeezed(ctx, 14, -12, 8, 5.5, side=1)
    else:
        eye_happy(ctx, -14, -12 - 1.5 * laugh, 9, 5.5 + 1.5 * laugh)
        eye_happy(ctx, 14, -12 - 1.5 * laugh, 9, 5.5 + 1.5 * laugh)
    # Four broad upper teeth over a plain lower row: few lines, dark and
    # wide enough to stay lines at real size, so the grin reads as teeth,
    # neither a white band nor a grille.
    toothy_grin(ctx, w=25, y=4, depth=19 + open_, top_curve=4, divisions=True,
                tooth_lw=LW * 0.85, tooth_line=TOOTH_LINE3, upper=(-0.45, 0.0, 0.45), lower=())
    ctx.restore()


# The grin's tooth lines: a warm dark grey, so they stay lines at real
# size even on a tilted head.
TOOTH_LINE3 = (0.36, 0.30, 0.28)


# The rocking, frame by frame, -1..1: upright at frames 1 and 6, easing out
# to either side and settling there for two frames (a hold), then swinging
# back through the middle.
_ROCK = [0.0, 0.6, 0.93, 1.0, 0.65, 0.0, -0.6, -0.93, -1.0, -0.65]


def _face3(ctx, k):
    # A happy rock from side to side, like a rocking chair: the head tilts
    # well over each way about a point low in it, so the whole face turns
    # rather than slides, settling at either end for a moment. It laughs as
    # it goes: at either end it rises a little, the eyes crinkle up and the
    # grin opens wide, and as it rolls back through the middle it sinks a
    # little, round as ever, the grin closing a touch, with a swish beside
    # it; the eyes and grin trail the swing a little.
    r = FACE_HEAD_R
    cx, cy = face_head_centre(3)
    cx += 3  # room for the tilt either way
    rock = _ROCK[k]
    swing = _ROCK[(k + 1) % 10] - _ROCK[k - 1]  # where it is heading
    upright = 1.0 - abs(rock)
    rise = 2.5 * abs(rock) - 1.5 * upright
    with head_space(ctx, cx, cy - rise, r, 0.32 * rock, pivot=(cx, cy + 0.55 * r)):
        _grin_face(ctx, lag=-2.0 * swing, open_=3.0 * abs(rock) - 1.0, laugh=abs(rock))
    swung = _ROCK[k] - _ROCK[k - 2]  # how it came into this frame
    if abs(swing) > 1.0 or abs(swung) > 1.0:
        # The swish: two short arcs trailing the head's top as it swings
        # through the middle, and in the next frame the outer one alone,
        # paler and thinner, fading behind it.
        fading = abs(swing) <= 1.0
        side = -1 if (swung if fading else swing) > 0 else 1
        arcs = ((r + 3.5, 0.0), (r + 7.0, 4.0))
        for i, (reach, drop) in enumerate(arcs):
            if fading and i == 0:
                continue
            x = cx + side * reach
            y = cy - 14 + drop
            ctx.move_to(x, y - 8 + 2 * i)
            ctx.curve_to(x + side * 2.2, y - 3, x + side * 2.2, y + 3, x, y + 8 - 2 * i)
            stroke(ctx, LW * (0.7 if fading else 0.85), style.GREY if fading else style.GREY_DARK)


FACE3 = Face(3, (100, 90), (120,) * 10, _face3)


# ---------------------------------------------------------------- face 12


# The bounce, frame by frame, timed as a ball bounces: (px of the head's
# bottom above the floor; its height as a share of its width's, below 1
# squashed, above 1 stretched; speed strokes: 0 none, 1 short, 2 long).
# Frame 1 lands and squashes flat, eyes screwed shut; frame 2 springs off
# the floor stretched tall; then it rises ever slower, a third of the
# picture's height, and hangs about the top, round and laughing (frames 4
# to 6, within two px of it);
# then it drops fast, in three frames, stretching as it nears the floor,
# so that the landing comes as a thump.
_BOUNCE = [(0.0, 0.64, 0), (10.0, 1.15, 2), (18.5, 1.05, 1), (22.5, 1.0, 0), (23.5, 1.0, 0),
           (22.0, 1.0, 0), (16.0, 1.04, 1), (6.5, 1.12, 2), (0.8, 1.18, 2)]
_HOP = 23.5
_FLOOR = 100.0  # the head's bottom, in the picture, when it touches the floor


def _face12(ctx, k):
    # The same grinning head as face 3, bouncing off the floor.
    r = FACE_HEAD_R
    cx = face_head_centre(12)[0] + 4
    floor = _FLOOR
    lift, squash, speed = _BOUNCE[k]
    # Squashed flat it spreads wide; stretched it narrows, keeping its bulk.
    sx, sy = 1.0 / math.sqrt(squash), math.sqrt(squash)
    near = 1.0 - lift / _HOP
    # The shadow: wide and dark under the head on the floor, shrinking and
    # paling as it rises (a flat tint, which the picture's palette holds
    # without dithering).
    shadow_w = r * (0.35 + 0.6 * near) * (sx if k == 0 else 1.0)
    ellipse_path(ctx, cx, floor - 0.3, shadow_w, 0.7 + 1.3 * near)
    ctx.set_source_rgb(*(0.84 - 0.30 * near, 0.81 - 0.30 * near, 0.78 - 0.30 * near))
    ctx.fill()
    bottom = floor - lift
    # A little roll on the way, one way going up and the other coming down,
    # so the shine turns with the face.
    spin = 0.0 if k == 0 else 0.06 * (k - 4.5) / 3.5
    up = 0 < k < 4
    top = k in (4, 5)
    with head_space(ctx, cx, bottom - r, r, sx=sx, sy=sy):  # squashes about its bottom
        ctx.rotate(spin)
        _grin_face(ctx, squint=k == 0, open_=3.0 if up or top else 0.0,
                   laugh=1.0 if top else 0.8 if up else 0.2)
    if speed:
        # Speed strokes where it moves fastest: one long line each side,
        # straight up and down, trailing below the head's widest point on
        # the way up and above it on the way down.
        trail = 1 if k < 4 else -1
        length = 20.0 if speed == 2 else 11.0
        hw = r * sx * 0.9  # the head's half-width at the strokes' start
        for side in (-1, 1):
            x = cx + side * (hw + 5.0)
            y0 = bottom - r * sy + trail * 0.3 * r * sy
            ctx.move_to(x, y0)
            ctx.line_to(x, y0 + trail * length)
            stroke(ctx, LW * 0.8, INK)
    if k == 0:
        # The thump of the landing, to either side of the flattened head.
        for side in (-1, 1):
            for d in (-0.35, -0.95):
                angle = d if side > 0 else math.pi - d
                with local_space(ctx, cx + side * r * sx * 0.84, floor - 1, angle):
                    ctx.move_to(3.5, 0)
                    ctx.line_to(7.0, 0)
                    stroke(ctx, LW * 0.85)


# Taller than face 3's picture: the room above the head is the hop.
FACE12 = Face(12, (100, 105), (120,) * 9, _face12, offset=(0, 8))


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


# The dance, frame by frame: a hop from foot to foot, three frames a
# step (frames 4 to 6 mirror frames 1 to 3). The foot lands, both feet
# flat, dust puffing under it, the head dipping and leaning over it (1);
# the other foot kicks up and out, toe first, the head rising over the
# standing leg (2); it swings down and in as the head crosses back towards
# the middle (3), to land in the next frame. A planted foot never moves.
# The head keeps the set's size; short legs come out from under it to the
# big sneakers, so the whole step shows. (head sway -1..1 over the
# standing foot; dip in px; the free foot's lift and reach outwards in px
# and its toe's rise, radians.)
_STEP = [
    dict(sway=0.6, dip=4.0, lift=0.0, reach=0.0, toe=0.0),
    dict(sway=1.0, dip=1.5, lift=15.0, reach=1.5, toe=0.55),
    dict(sway=0.3, dip=0.0, lift=5.0, reach=2.0, toe=0.2),
]
_DANCE_GLOVE = hand_scale(FACE_HEAD_R) * 0.8
_LEG_W = 7.0  # px, the outline around it excluded
_SHOE = 1.0
_GROUND = 92.0  # the sneakers' origin, in the picture, standing
_STANCE = 27.0  # a standing foot's distance from the picture's middle
_TOP = 40.5  # the head's centre at the top of the hop: as high as the margin allows


def _leg(ctx, start, c1, c2, end, width=_LEG_W):
    """An outlined skin-coloured leg along a curve, width px across."""
    for colour, w in ((INK, width + 2 * LW * style.PX_PER_UNIT), (style.SKIN, width)):
        ctx.move_to(*start)
        ctx.curve_to(*c1, *c2, *end)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(w)  # designed px: the frame is scaled to its density
        ctx.stroke()


def _pump(k, side):
    """Where a glove is in its pump at frame k, -1 (down) .. 1 (up): the
    gloves pump in turn, each up while the opposite foot kicks, passing
    through the middle on the way rather than jumping."""
    return -side * math.cos(2 * math.pi * (k - 1) / 6)


def _face13(ctx, k):
    # Weight shifts from foot to foot: the head rides over the standing
    # leg, the other foot kicks up and out and steps back down, and the
    # gloves pump up and down in turn, opposite to the feet.
    side_down = -1 if k < 3 else 1  # the foot the body stands on
    f = _STEP[k % 3]
    sway = side_down * f["sway"]
    r = FACE_HEAD_R
    mid = 53.5
    cx, cy = mid + 4.5 * sway, _TOP + f["dip"]
    feet = {}
    for side in (-1, 1):
        free = side == -side_down
        lift, reach = (f["lift"], f["reach"]) if free else (0.0, 0.0)
        fx, fy = mid + side * (_STANCE + reach), _GROUND - lift
        feet[side] = (fx, fy, free)
        # Hips under the head; the knee bows out, and further out on a kick.
        hip = (cx + side * 13.0, cy + 24.0)
        ankle = (fx - side * 2.0, fy - 5.0)
        bow = 6.0 + 0.4 * lift
        _leg(ctx, hip, (hip[0] + side * bow, hip[1] + 10.0),
             (ankle[0] + side * 0.3 * bow, ankle[1] - 9.0), ankle)
    for side in (-1, 1):
        fx, fy, free = feet[side]
        # A kicking foot leads with its toe, up and out.
        angle = -side * f["toe"] if free else 0.0
        _sneaker(ctx, fx, fy, angle, side < 0, _SHOE)
    if k % 3 == 0:
        # A puff of dust where the foot has just landed, low at both ends
        # of the sole.
        fx, fy, _ = feet[side_down]
        for end, d in ((-1, -0.35), (1, -0.35), (-1, -1.0), (1, -1.0)):
            angle = d if end > 0 else math.pi - d
            with local_space(ctx, fx + 1.5 * side_down + end * 13.0, fy + 6.0, angle):
                ctx.move_to(2.5, 0)
                ctx.line_to(6.5, 0)
                stroke(ctx, LW * 0.9)
    with head_space(ctx, cx, cy, r, 0.15 * sway):
        _grin_face(ctx, lag=-1.5 * sway, open_=2.0 if k % 3 == 1 else 0.0, laugh=0.6 if k % 3 == 1 else 0.0)
    for side in (-1, 1):
        # Palm to us, thumb towards the head, beside it and clear of the
        # face: up by the temple at the top of the pump, down by the jaw at
        # its bottom, tipping out as it rises and in as it drops.
        up = _pump(k, side)
        heading = _pump(k + 1, side) - _pump(k - 1, side)
        hx = mid + side * (37.5 + 0.5 * up)
        hy = _TOP - 4.0 - 14.5 * up + 0.5 * f["dip"]
        lean = 0.15 - 0.1 * up + 0.03 * heading
        with local_space(ctx, hx, hy, side * lean, _DANCE_GLOVE, mirror=side < 0):
            open_hand(ctx, spread=1.05, fill=GLOVE, cuff=style.CUFF)


FACE13 = Face(13, (107, 105), (120,) * 6, _face13, offset=(0, 8))


FACES = [FACE1, FACE2, FACE3, FACE12, FACE13]
