#!/bin/sh
# Remakes the README's pictures: runs the built program inside a private X
# server, captures the screen while the splash shows and again once a click
# has brought the first exercise, and crops each capture to the window.
#
#   tools/screenshots.sh [output folder]       (default: docs/screenshots)
#
# TAVOLIM_BUILD_DIR names the build (default ./build, as tools/build.sh makes
# it); QT_SCALE_FACTOR=2 shows the window at twice the size, on a screen of
# SCREEN (default 1280x1024x24, or 2560x2048x24 when scaled), and names the
# pictures after the scale (exercise@2x.png).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVOLIM_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
exe=$build/src/tavolim

if [ ! -x "$exe" ]; then
    echo "screenshots: $exe is missing; build first with tools/build.sh" >&2
    exit 1
fi

if [ -z "${TAVOLIM_SCREENSHOTS_INSIDE:-}" ]; then
    case ${QT_SCALE_FACTOR:-1} in
    1) screen=${SCREEN:-1280x1024x24} ;;
    *) screen=${SCREEN:-2560x2048x24} ;;
    esac
    TAVOLIM_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
fi

case ${QT_SCALE_FACTOR:-1} in
1) suffix= ;;
*) suffix=@${QT_SCALE_FACTOR}x ;;
esac

mkdir -p "$out"
"$exe" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavolim$' | head -n 1)
if [ -z "$wid" ]; then
    echo "screenshots: the Tavolim window did not appear" >&2
    exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y, WIDTH, HEIGHT
crop="${WIDTH}x${HEIGHT}+${X}+${Y}"

capture() {
    # -strip: no time stamps in the file, so an unchanged picture stays unchanged.
    /usr/bin/import -window root -crop "$crop" +repage -strip "$out/$1$suffix.png"
    echo "wrote $out/$1$suffix.png ($WIDTH x $HEIGHT)"
}

# The splash lasts six seconds from the window's creation: capture it well
# inside them, once the pictures are painted.
sleep 2
capture splash

# A click on the splash, away from its pictures, starts the first exercise.
# The window is 681 x 338 at a scale of 1; the point scales with it.
xdotool mousemove $((X + WIDTH * 200 / 681)) $((Y + HEIGHT * 300 / 338)) click 1
sleep 2
capture exercise
