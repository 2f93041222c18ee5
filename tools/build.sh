#!/bin/sh
# Configures and builds Tavolim into ./build (or $TAVOLIM_BUILD_DIR).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVOLIM_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
