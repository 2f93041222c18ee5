"""The fonts embedded in the program: Liberation Sans as it is, and the
Latin part of Cherry Bomb, converted to TrueType outlines, with their
licences beside them."""

import logging
import os
import shutil

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

LIBERATION_DIR = "/usr/share/fonts/truetype/liberation2"
CHERRY_BOMB_OTF = "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf"
LICENCES = {
    "LiberationSans-OFL.txt": "/usr/share/doc/fonts-liberation2/copyright",
    "CherryBomb-OFL.txt": "/usr/share/doc/fonts-cherrybomb/copyright",
}
# Basic Latin and Latin-1 Supplement: every letter of the Portuguese texts.
LATIN = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))


def _to_truetype_outlines(font):
    """Replaces the CFF outlines with quadratic glyf outlines."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    del font["CFF "]
    glyf.compile(font)
    hmtx = font["hmtx"]
    for name, glyph in glyphs.items():
        if hasattr(glyph, "xMin"):
            hmtx[name] = (hmtx[name][0], glyph.xMin)
    font["maxp"] = maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.compile(font)
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\0\1\0\0"


def make_fonts(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for style in ("Regular", "Bold"):
        shutil.copyfile(os.path.join(LIBERATION_DIR, f"LiberationSans-{style}.ttf"),
                        os.path.join(out_dir, f"LiberationSans-{style}.ttf"))
    for name, source in LICENCES.items():
        shutil.copyfile(source, os.path.join(out_dir, name))

    # Keep the font's own timestamps so that regenerating changes nothing.
    font = TTFont(CHERRY_BOMB_OTF, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    # It tells about every table it drops (FontForge's timestamp table among them).
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=LATIN)
    subsetter.subset(font)
    _to_truetype_outlines(font)
    font.save(os.path.join(out_dir, "CherryBomb-Latin.ttf"))
