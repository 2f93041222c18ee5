#!/usr/bin/python3
"""Draws every picture of Tavolim and writes it under resources/: the
fifteen faces and the three splash pictures, each also drawn at twice the
density for HiDPI screens (name@2x.gif: same frames and delays, twice the
pixels), the icon in its sizes, and the embedded fonts. Run it with Debian's python3 (pycairo, Pillow, fontTools):

    /usr/bin/python3 tools/artgen/generate.py [--contact DIR]

--contact also writes contact sheets (every frame, at 1x, enlarged to 2x,
and the twin drawn at 2x) to DIR;
out/contact in the worktree is a good place, as out/ is not committed.
"""

import argparse
import os
import sys

import contact
import fonts
import gifwriter
import icon
import splash
import style
from faces import PANEL_SIZE, all_faces

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")


def _draw_frames(face):
    frames = []
    for k in range(len(face.delays)):
        surface, ctx = style.new_frame(*face.size)
        face.draw(ctx, k)
        _check_border(face, k, surface)
        frames.append(surface)
    return frames


# Densities every face and splash picture is written at.
DENSITIES = (1, 2)


def _at(name, density):
    stem, ext = os.path.splitext(name)
    return name if density == 1 else f"{stem}@{density}x{ext}"


def _check_border(face, k, surface):
    """Refuses a frame that draws within the style's margin of its edge."""
    _, drawn = gifwriter.surface_to_rgba(surface)
    m = style.MARGIN * style.density()
    inside = drawn[m:-m, m:-m].sum()
    if drawn.sum() != inside:
        raise ValueError(f"face {face.number}, frame {k + 1}: {drawn.sum() - inside} pixels drawn "
                         f"within {m} px of the edge")


def make_faces(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    faces = all_faces()
    for density in DENSITIES:
        with style.pixel_density(density):
            for face in faces:
                path = os.path.join(out_dir, face.file_name_at(density))
                gifwriter.write_gif(path, _draw_frames(face), face.delays, loop=True)
                print(f"{path}: {face.size[0] * density}x{face.size[1] * density}, "
                      f"{len(face.delays)} frames, loop {sum(face.delays)} ms")
    return faces


def make_splash(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for density in DENSITIES:
        with style.pixel_density(density):
            for name, draw in splash.PICTURES.items():
                path = os.path.join(out_dir, _at(name, density))
                gifwriter.write_gif(path, [draw()])
                if density == 1:
                    paths.append(path)
                print(path)
    return paths


def make_icons(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for size in icon.SIZES:
        path = os.path.join(out_dir, f"tavolim-{size}.png")
        icon.write_png(size, path)
        paths.append(path)
    with open(os.path.join(out_dir, "tavolim.svg"), "w") as f:
        f.write(icon.svg())
    print(f"{out_dir}: tavolim-{{{','.join(map(str, icon.SIZES))}}}.png, tavolim.svg")
    return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--contact", metavar="DIR", help="also write contact sheets here")
    args = parser.parse_args()

    fonts.make_fonts(os.path.join(RESOURCES, "fonts"))
    faces = make_faces(os.path.join(RESOURCES, "faces"))
    splash_paths = make_splash(os.path.join(RESOURCES, "splash"))
    icon_paths = make_icons(os.path.join(RESOURCES, "icons"))

    if args.contact:
        os.makedirs(args.contact, exist_ok=True)
        for face in faces:
            for scale in (1, 2):
                contact.face_sheet(os.path.join(RESOURCES, "faces", face.file_name), face.offset, PANEL_SIZE,
                                   os.path.join(args.contact, f"face{face.number:02d}-{scale}x.png"), scale)
            # The twin drawn at 2x, as a 2x screen shows it.
            contact.face_sheet(os.path.join(RESOURCES, "faces", face.file_name_at(2)),
                               tuple(2 * v for v in face.offset), tuple(2 * v for v in PANEL_SIZE),
                               os.path.join(args.contact, f"face{face.number:02d}-2x-drawn.png"), 1)
        contact.all_faces_sheet(faces, os.path.join(RESOURCES, "faces"),
                                os.path.join(args.contact, "faces.png"), PANEL_SIZE)
        contact.still_sheet(splash_paths, os.path.join(args.contact, "splash.png"))
        contact.still_sheet(icon_paths, os.path.join(args.contact, "icons.png"))
        print(f"contact sheets in {args.contact}")


if __name__ == "__main__":
    sys.exit(main())
