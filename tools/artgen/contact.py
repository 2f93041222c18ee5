"""Contact sheets for looking at the pictures as written: every frame of a
face in its place in the panel, at the size the window shows it (1x) and
enlarged (2x), with its delay."""

import os

from PIL import Image, ImageDraw, ImageSequence

SCALE = 2
PER_ROW = 5
PER_ROW_1X = 10


def _frames(path):
    with Image.open(path) as im:
        out = []
        for frame in ImageSequence.Iterator(im):
            out.append((frame.convert("RGBA"), frame.info.get("duration", 0)))
        return out


def face_sheet(path, offset, panel, out_path, scale=SCALE):
    frames = _frames(path)
    pw, ph = panel[0] * scale, panel[1] * scale
    cols = min(PER_ROW if scale > 1 else PER_ROW_1X, len(frames))
    rows = (len(frames) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * (pw + 10) + 10, rows * (ph + 26) + 10), (200, 200, 200))
    draw = ImageDraw.Draw(sheet)
    for i, (frame, delay) in enumerate(frames):
        x = 10 + (i % cols) * (pw + 10)
        y = 10 + (i // cols) * (ph + 26)
        tile = Image.new("RGBA", panel, (255, 255, 255, 255))
        tile.alpha_composite(frame, offset)
        sheet.paste(tile.convert("RGB").resize((pw, ph), Image.NEAREST), (x, y))
        draw.text((x, y + ph + 4), f"{i + 1}: {delay} ms", fill=(0, 0, 0))
    sheet.save(out_path)


def still_sheet(paths, out_path, background=(255, 255, 255)):
    ims = []
    for p in paths:
        with Image.open(p) as im:
            ims.append(im.convert("RGBA"))
    w = sum(i.width * SCALE + 10 for i in ims) + 10
    h = max(i.height * SCALE for i in ims) + 20
    sheet = Image.new("RGB", (w, h), (200, 200, 200))
    x = 10
    for im in ims:
        tile = Image.new("RGBA", im.size, background + (255,))
        tile.alpha_composite(im)
        sheet.paste(tile.convert("RGB").resize((im.width * SCALE, im.height * SCALE), Image.NEAREST), (x, 10))
        x += im.width * SCALE + 10
    sheet.save(out_path)


def all_faces_sheet(faces, faces_dir, out_path, panel):
    """First frame of every face at its real size, in its panel."""
    cols = 5
    sheet = Image.new("RGB", (cols * (panel[0] + 6) + 6, 3 * (panel[1] + 6) + 6), (200, 200, 200))
    for i, face in enumerate(faces):
        frame = _frames(os.path.join(faces_dir, face.file_name))[0][0]
        tile = Image.new("RGBA", panel, (255, 255, 255, 255))
        tile.alpha_composite(frame, face.offset)
        sheet.paste(tile.convert("RGB"), (6 + (i % cols) * (panel[0] + 6), 6 + (i // cols) * (panel[1] + 6)))
    sheet.save(out_path)
