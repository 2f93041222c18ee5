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


def chunky_thumbs_up(ctx, fill, lw=LW):
    """A fist seen from the front with a fat thumb raised: the thumbs-up
    glove, its thumb wide enough to read as a thumb at real size."""
    s = Silhouette(fill, lw)
    s.area(lambda c: round_rect_path(c, -10, -7, 10, 12, 6))
    s.capsule([(-4.0, -5), (-5.0, -19.5)], 9.5)
    s.draw(ctx)
    for y in (-1.5, 3.5, 8.0):
        ctx.move_to(0, y)
        ctx.curve_to(3.5, y - 1.2, 7, y - 1.2, 9.5, y)
        stroke(ctx, lw * 0.75)
    ctx.move_to(0.5, -6.5)
    ctx.curve_to(0.5, -2.5, -2, -1, -6, -1)
    stroke(ctx, lw * 0.75)
