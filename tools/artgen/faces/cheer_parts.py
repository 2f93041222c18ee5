"""Parts of the happy faces that the shared style sheet does not have."""

from style import INK, LW, WHITE, ellipse_path, saved, stroke


def toothy_grin(ctx, w=24.0, y=4.0, depth=17.0, top_curve=4.0):
    """A broad grin of clenched teeth, in head space: a white crescent split
    by the line where the rows meet, with a few pale gaps in the upper row
    only, so that at real size it reads as teeth and never as a grid."""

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
        # Where the upper and lower rows meet: a gentle smile of its own.
        bite = y + top_curve * 0.8 + depth * 0.38
        ctx.move_to(-w, y + top_curve * 0.2)
        ctx.curve_to(-w * 0.45, bite + 2.5, w * 0.45, bite + 2.5, w, y + top_curve * 0.2)
        stroke(ctx, LW * 0.75, INK)
        # Soft shade at the corners, where the cheeks push in.
        for s in (-1, 1):
            ellipse_path(ctx, s * w * 0.98, y + depth * 0.2, w * 0.2, depth * 0.5)
            ctx.set_source_rgba(0.80, 0.72, 0.62, 0.55)
            ctx.fill()
        for tx in (-0.36, 0.0, 0.36):
            x = tx * w
            ctx.move_to(x, y + top_curve * 0.6)
            ctx.line_to(x, bite + 1.5 - abs(tx) * 2.5)
            stroke(ctx, LW * 0.45, (0.74, 0.70, 0.66))
    outline()
    stroke(ctx, LW * 1.1)
