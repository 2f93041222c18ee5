#!/bin/sh
# Sets up what is missing, builds and runs every test. With no display the
# tests run inside a private X server (xvfb-run) with Mesa's software OpenGL.
# In CI (CI=true) the suite also runs under the sanitizers, and the answer
# fuzzer runs for a minute.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVOLIM_BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"

run() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    fi
}

run ctest --test-dir "$build" --output-on-failure "$@"

if [ "${CI:-}" = "true" ]; then
    "$root/tools/sanitize.sh"
    "$root/tools/fuzz.sh" 60
fi
