#!/bin/sh
# Regenerates every picture and embedded font under resources/ from the
# drawing code in tools/artgen. Needs Debian's python3 with python3-cairo,
# python3-pil, python3-numpy and python3-fonttools, and the fonts-liberation2
# and fonts-cherrybomb packages. Extra arguments go to the generator, e.g.
# --contact out/contact to write contact sheets (out/ is git-ignored).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exec /usr/bin/python3 "$root/tools/artgen/generate.py" "$@"
