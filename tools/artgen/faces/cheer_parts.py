"""Parts of the happy faces that the shared style sheet does not have."""

from style import CUFF, INK, LW, MOUTH, WHITE, Silhouette, fill_stroke, pen, round_rect_path, saved, stroke


def toothy_grin(ctx, w=24.0, y=4.0, depth=17.0, top_curve=4.0, divisions=False,
                tooth_lw=LW * 0.55, tooth_line=None, upper=(-0.3, 0.3), lower=()):
    """A broad grin, in head space: a white crescent of teeth parted by a
    dark smiling gap between the rows. No gaps between single teeth, so
    that at real size it reads as a grin and never as a grid or braces;
    divisions draws a few lines between the teeth, tooth_lw wide, in
    tooth_line (a light grey unless given): in the upper row at the shares
    of the half-width in upper, in the lower row at those in lower."""

    def outline():
        ctx.move_to(-w, y)
        ctx.curve_to(-w * 0.45, y + top_curve, w * 0.45, y + top_curve, w, y)
        ctx.curve_to(w * 0.85, y + depth * 1.25, -w * 0.85, y + depth * 1.25, -w, y)
        ctx.close_path()

    outline()
    with saved(ctx):
        ctx.set_source_rgb(*WHITE)
        ctx.fill_preserve()
        ctx.clip()
        # The parted rows: a dark band that smiles with the mouth, widest in
        # the middle, closing at the corners.
        ends = y + top_curve * 0.1
        top_edge, bottom_edge = y + depth * 0.6, y + depth * 0.84  # control heights of the gap's edges
        if divisions:
            # The upper row's lines stop at the gap and the lower row's
            # start below it, so no line crosses from one row to the other.
            with saved(ctx):
                ctx.move_to(-w, y - depth)
                ctx.line_to(w, y - depth)
                ctx.line_to(w, ends)
                ctx.curve_to(w * 0.45, top_edge, -w * 0.45, top_edge, -w, ends)
                ctx.close_path()
                ctx.clip()
                for share in upper:
                    ctx.move_to(share * w, y)
                    ctx.line_to(share * w, y + depth)
                stroke(ctx, tooth_lw, tooth_line or TOOTH_LINE)
            for share in lower:
                # Lower teeth lean out a little, following the lip.
                ctx.move_to(share * w * 1.1, y + depth * 1.2)
                ctx.line_to(share * w, y + depth * 0.6)
            stroke(ctx, tooth_lw, tooth_line or TOOTH_LINE)
        ctx.move_to(-w, ends)
        ctx.curve_to(-w * 0.45, top_edge, w * 0.45, top_edge, w, ends)
        ctx.curve_to(w * 0.45, bottom_edge, -w * 0.45, bottom_edge, -w, ends)
        ctx.close_path()
        ctx.set_source_rgb(*MOUTH)
        ctx.fill_preserve()
        stroke(ctx, LW * 0.6, INK)
    outline()
    stroke(ctx, LW * 1.1)


# The faint grey of the lines between teeth.
TOOTH_LINE = (0.70, 0.66, 0.64)


def cheer_cuff(ctx, x, y, half_w, half_h, lw=LW * 0.9):
    """A glove's red cuff, in hand space: a rounded band centred at (x, y)."""
    round_rect_path(ctx, x - half_w, y - half_h, x + half_w, y + half_h, min(half_h, 3.0))
    fill_stroke(ctx, CUFF, lw)


# The thumbnail's line: a soft grey, so it shapes the thumb without
# drawing a second outline inside it.
NAIL = (0.62, 0.64, 0.70)

# The curled fingers of the thumbs-up fist, top to bottom: (centre across,
# centre down, half-width, half-height), in hand space. Each sticks out a
# little further than the one above, as a fist's knuckles do seen from the
# side.
_CURLS = ((7.0, -3.6, 6.0, 3.3), (7.6, 2.0, 6.4, 3.3), (7.6, 7.6, 6.2, 3.3), (6.4, 12.8, 5.4, 3.0))


def chunky_thumbs_up(ctx, fill, lw=LW):
    """The thumbs-up glove as it is drawn on signs: a fist seen from the
    side, its four curled fingers stacked as rolls down the front, and a
    short fat thumb standing straight up from the top, with its nail, so
    that at real size it reads as a thumb on a fist and never as a finger
    pointing. Hand space: the fist's centre near the origin, the thumb up,
    the knuckles to the right (mirror it for a left hand); the cuff is
    drawn separately, below (y = 16 and down)."""
    s = Silhouette(fill, lw)
    s.area(lambda c: round_rect_path(c, -10.5, -7.5, 6.0, 16.0, 6.0))
    for x, y, rx, ry in _CURLS:
        s.ellipse(x, y, rx, ry)
    # The thumb: as wide as two fingers, rounded at the top, leaning a
    # touch back.
    s.area(lambda c: round_rect_path(c, -11.0, -25.0, 1.0, -2.0, 6.0))
    s.draw(ctx)
    # The thumb's nail, on its front near the tip.
    round_rect_path(ctx, -3.6, -22.5, 0.0, -16.5, 1.8)
    ctx.set_source_rgb(*NAIL)
    pen(ctx, lw * 0.5)
    ctx.stroke()
    # Where the thumb meets the fist.
    ctx.move_to(0.5, -6.0)
    ctx.curve_to(-1.5, -4.5, -3.5, -4.0, -6.0, -4.2)
    stroke(ctx, lw * 0.7)
    # The creases between the curled fingers, from the front inwards.
    for (x0, y0, rx0, ry0), (x1, y1, rx1, ry1) in zip(_CURLS, _CURLS[1:]):
        y = (y0 + ry0 + y1 - ry1) / 2
        ctx.move_to(x0 + rx0 * 0.85, y)
        ctx.curve_to(x0 + 2.0, y - 0.6, x0 - 1.0, y - 0.6, x0 - 3.0, y - 0.2)
        stroke(ctx, lw * 0.75)
