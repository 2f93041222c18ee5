"""The fifteen faces of the face panel, each with its frame delays.

A face is a size, an offset in the 121 x 113 panel, a list of frame delays
(ms, multiples of 10, all explicit) and a function that draws frame k.
"""

from dataclasses import dataclass
from typing import Callable, Tuple

PANEL_SIZE = (121, 113)


@dataclass(frozen=True)
class Face:
    number: int
    size: Tuple[int, int]
    delays: Tuple[int, ...]
    draw: Callable  # draw(ctx, k): paints frame k (0-based) on a clear canvas
    offset: Tuple[int, int] = (0, 0)

    @property
    def file_name(self):
        return f"carinha{self.number}.gif"

    def file_name_at(self, density):
        """carinhaN.gif at 1x, carinhaN@2x.gif for the twin drawn at 2x."""
        return self.file_name if density == 1 else f"carinha{self.number}@{density}x.gif"


def all_faces():
    from . import busy, cheer, greet, moods

    faces = sorted(cheer.FACES + greet.FACES + moods.FACES + busy.FACES, key=lambda f: f.number)
    assert [f.number for f in faces] == list(range(1, 16))
    for f in faces:
        fits = all(o + s <= p for o, s, p in zip(f.offset, f.size, PANEL_SIZE))
        assert fits, f"face {f.number} does not fit the panel"
    return faces
