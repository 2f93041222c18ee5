#!/bin/sh
# Sets up what is missing, builds and runs Tavolim.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec "${TAVOLIM_BUILD_DIR:-$root/build}/src/tavolim"
