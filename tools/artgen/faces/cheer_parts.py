"""Parts of the happy faces that the shared style sheet does not have."""

from style import CUFF, INK, LW, MOUTH, WHITE, Silhouette, fill_stroke, round_rect_path, saved, stroke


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
        if divisions:
            # Drawn before the gap, which hides their lower ends.
            for share in upper:
                ctx.move_to(share * w, y)
                ctx.line_to(share * w, y + depth * 0.7)
            for share in lower:
                # Lower teeth lean out a little, following the lip.
                ctx.move_to(share * w * 1.1, y + depth * 1.2)
                ctx.line_to(share * w, y + depth * 0.6)
            stroke(ctx, tooth_lw, tooth_line or TOOTH_LINE)
        # The parted rows: a dark band that smiles with the mouth, widest in
        # the middle, closing at the corners.
        ends = y + top_curve * 0.1
        upper, lower = y + depth * 0.6, y + depth * 0.84  # control heights of the gap's edges
        ctx.move_to(-w, ends)
        ctx.curve_to(-w * 0.45, upper, w * 0.45, upper, w, ends)
        ctx.curve_to(w * 0.45, lower, -w * 0.45, lower, -w, ends)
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


def chunky_thumbs_up(ctx, fill, lw=LW, thumb_top=-14.5, thumb_w=11.0):
    """A fist seen from the front with its thumb raised: the thumbs-up
    glove. The fist is wide and the thumb short and fat, a rounded stub
    with a nail, so that at real size it reads as a thumb on a fist and
    never as a tube; the curled fingers show as three rolls across the
    front. Hand space: the fist's centre at the origin, the thumb up; the
    cuff is drawn separately, below (y = 12 and down); thumb_top is the
    height of the thumb's tip, less its rounding; thumb_w its thickness."""
    s = Silhouette(fill, lw)
    s.area(lambda c: round_rect_path(c, -11.5, -6.5, 11.5, 12.5, 6.5))
    s.capsule([(-4.5, -3.0), (-5.0, thumb_top)], thumb_w)
    s.draw(ctx)
    # The thumb's nail, near its tip.
    nail = thumb_top + 1.5
    ctx.move_to(-7.5, nail)
    ctx.curve_to(-7.2, nail - 3.5, -2.8, nail - 3.5, -2.5, nail)
    stroke(ctx, lw * 0.5, NAIL)
    # The thumb's crease where it folds down over the fist.
    ctx.move_to(-10.0, -2.5)
    ctx.curve_to(-6.5, -0.5, -2.0, -0.5, 1.0, -3.5)
    stroke(ctx, lw * 0.75)
    # The curled fingers: rolls across the front, their ends rounding off
    # at the knuckle side.
    for y in (2.5, 6.5, 10.5):
        ctx.move_to(-3.0, y)
        ctx.curve_to(1.0, y - 1.0, 7.0, y - 1.0, 11.0, y - 0.2)
        stroke(ctx, lw * 0.7)
