"""Writes cairo-drawn frames as GIF89a pictures and checks what was written.

All frames of a picture share one global colour table. Index 255 is kept for
transparency; antialiased edges are blended with white, the colour of the
panels the pictures sit on, because a GIF pixel is either opaque or not.
"""

import struct

import numpy as np
from PIL import Image

TRANSPARENT_INDEX = 255
# Pixels fainter than this disappear into the white panel anyway; keeping them
# transparent avoids a pale halo wherever a picture covers something else.
ALPHA_CUTOFF = 16


def surface_to_rgba(surface):
    """Cairo ARGB32 (premultiplied, BGRA in memory) to straight RGB over white + alpha."""
    surface.flush()
    h, w, stride = surface.get_height(), surface.get_width(), surface.get_stride()
    raw = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = raw.reshape(h, w, 4).astype(np.int32)
    alpha = bgra[:, :, 3]
    # Premultiplied colour over white: c + (255 - a).
    rgb = np.stack([bgra[:, :, 2], bgra[:, :, 1], bgra[:, :, 0]], axis=2) + (255 - alpha)[:, :, None]
    return np.clip(rgb, 0, 255).astype(np.uint8), alpha >= ALPHA_CUTOFF


def _build_palette(frames, max_colours):
    opaque = np.concatenate([rgb[mask] for rgb, mask in frames])
    if len(opaque) == 0:
        opaque = np.array([[255, 255, 255]], dtype=np.uint8)
    strip = Image.fromarray(opaque.reshape(1, -1, 3), "RGB")
    quant = strip.quantize(colors=max_colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    used = sorted(set(quant.getdata()))
    pal = quant.getpalette()[: 3 * (max(used) + 1)]
    colours = [tuple(pal[3 * i : 3 * i + 3]) for i in used]
    # Unique entries only, or Pillow's palette normalisation reorders them.
    uniq = []
    for c in colours:
        if c not in uniq:
            uniq.append(c)
    return np.array(uniq, dtype=np.int32)


def _padded_palette(colours):
    entries = [tuple(int(v) for v in c) for c in colours]
    filler = 0
    while len(entries) < 256:
        cand = (1, 2, filler)  # never drawn; only keeps entries distinct
        filler += 1
        if cand not in entries:
            entries.append(cand)
    return bytes(v for c in entries for v in c)


def _map_to_palette(rgb, mask, colours):
    h, w, _ = rgb.shape
    px = rgb.reshape(-1, 3).astype(np.int32)
    dist = ((px[:, None, :] - colours[None, :, :]) ** 2).sum(axis=2)
    idx = dist.argmin(axis=1).astype(np.uint8)
    idx[~mask.reshape(-1)] = TRANSPARENT_INDEX
    return idx.reshape(h, w)


def write_gif(path, surfaces, delays_ms=None, loop=False):
    """Writes one picture; refuses what Pillow would silently change.

    A still picture has one frame and no delays; an animation has one delay
    per frame, in milliseconds.
    """
    delays_ms = list(delays_ms or [])
    if len(surfaces) > 1 and len(surfaces) != len(delays_ms):
        raise ValueError(f"{path}: {len(surfaces)} frames but {len(delays_ms)} delays")
    for d in delays_ms:
        if d <= 0 or d % 10:
            raise ValueError(f"{path}: delay {d} ms is not a positive multiple of 10")
    frames = [surface_to_rgba(s) for s in surfaces]
    colours = _build_palette(frames, TRANSPARENT_INDEX)
    palette = _padded_palette(colours)
    images = []
    for rgb, mask in frames:
        im = Image.fromarray(_map_to_palette(rgb, mask, colours), "P")
        im.putpalette(palette)
        images.append(im)
    for i in range(len(images)):
        j = (i + 1) % len(images)
        if len(images) > 1 and np.array_equal(np.asarray(images[i]), np.asarray(images[j])):
            raise ValueError(f"{path}: frames {i + 1} and {j + 1} are identical")
    options = dict(
        transparency=TRANSPARENT_INDEX,
        palette=palette,
        optimize=False,
        disposal=2,
    )
    if len(images) > 1:
        options.update(save_all=True, append_images=images[1:], duration=list(delays_ms))
    if loop:
        options["loop"] = 0
    images[0].save(path, "GIF", **options)
    info = read_gif_structure(path)
    check_structure(path, info, delays_ms, loop)
    return info


def read_gif_structure(path):
    """Parses the block structure of a GIF file (not the pixels)."""
    data = open(path, "rb").read()
    info = {"version": data[:6], "frames": [], "loop": None}
    width, height, flags = struct.unpack("<HHB", data[6:11])
    info["size"] = (width, height)
    pos = 13
    info["global_table"] = bool(flags & 0x80)
    if flags & 0x80:
        pos += 3 * (2 << (flags & 7))
    gce = None
    while pos < len(data):
        block = data[pos]
        if block == 0x3B:
            break
        if block == 0x21:
            label = data[pos + 1]
            pos += 2
            subs = []
            while data[pos]:
                subs.append(data[pos + 1 : pos + 1 + data[pos]])
                pos += 1 + data[pos]
            pos += 1
            if label == 0xF9:
                packed, delay, tindex = struct.unpack("<BHB", subs[0][:4])
                gce = {
                    "disposal": (packed >> 2) & 7,
                    "transparent": tindex if packed & 1 else None,
                    "delay_cs": delay,
                }
            elif label == 0xFF and subs and subs[0][:11] == b"NETSCAPE2.0":
                info["loop"] = struct.unpack("<H", subs[1][1:3])[0]
        elif block == 0x2C:
            x, y, w, h, f = struct.unpack("<HHHHB", data[pos + 1 : pos + 10])
            pos += 10
            local = bool(f & 0x80)
            if local:
                pos += 3 * (2 << (f & 7))
            pos += 1  # LZW minimum code size
            while data[pos]:
                pos += 1 + data[pos]
            pos += 1
            info["frames"].append({"rect": (x, y, w, h), "local_table": local, **(gce or {})})
            gce = None
        else:
            raise ValueError(f"{path}: unexpected block 0x{block:02x} at {pos}")
    return info


def check_structure(path, info, delays_ms, loop):
    problems = []
    if info["version"] != b"GIF89a":
        problems.append(f"header {info['version']!r}")
    if not info["global_table"]:
        problems.append("no global colour table")
    if len(info["frames"]) != max(len(delays_ms), 1):
        problems.append(f"{len(info['frames'])} frames written, {max(len(delays_ms), 1)} drawn")
    for n, frame in enumerate(info["frames"], 1):
        if frame["local_table"]:
            problems.append(f"frame {n} has its own colour table")
        if frame.get("transparent") != TRANSPARENT_INDEX:
            problems.append(f"frame {n} transparency {frame.get('transparent')}")
        if len(delays_ms) > 1 and frame.get("disposal") != 2:
            problems.append(f"frame {n} disposal {frame.get('disposal')}")
    if len(delays_ms) > 1:
        written = [f.get("delay_cs", 0) * 10 for f in info["frames"]]
        if written != list(delays_ms):
            problems.append(f"delays {written} instead of {list(delays_ms)}")
    if loop and info["loop"] != 0:
        problems.append(f"loop count {info['loop']}")
    if problems:
        raise ValueError(f"{path}: " + "; ".join(problems))
