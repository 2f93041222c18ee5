#!/bin/sh
# Builds Tavolim with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (the "sanitize" preset, into build-asan) and runs every test
# under them, the end-to-end runs of the real program included. Any report
# fails the run: UBSan and ASan stop the program, a leak makes it exit non-zero
# and the end-to-end tests also fail on anything printed on standard error.
# The soak test runs with a shorter count (TAVOLIM_SOAK_EXERCISES, default
# 1000) since everything is several times slower here. Extra arguments go to
# ctest, e.g. tools/sanitize.sh -LE soak to leave the soak out.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel 2
export TAVOLIM_SOAK_EXERCISES="${TAVOLIM_SOAK_EXERCISES:-1000}"
if [ -n "${DISPLAY:-}" ]; then
    exec ctest --preset sanitize "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset sanitize "$@"
