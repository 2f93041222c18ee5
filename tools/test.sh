#!/bin/sh
# Sets up what is missing, builds and runs every test. With no display the
# tests run inside a private X server (xvfb-run) with Mesa's software OpenGL.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVOLIM_BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
    exec ctest --output-on-failure "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "$@"
