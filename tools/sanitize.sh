#!/bin/sh
# Builds the test suite with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (CMake preset "sanitize", into build-asan) and runs it, the
# soak and the package test excepted.
#
# Mesa's driver and Qt's plugins are loaded at run time; a small preloaded
# library keeps them from being unloaded at exit, so that the blocks they keep
# for the life of the process are reported with names that
# tools/sanitizer/lsan.supp suppresses. Leaks in Tavolim's code are reported.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"
cc -shared -fPIC -o build-asan/libnoclose.so tools/sanitizer/noclose.c

asan=$(ldd build-asan/src/tavolim | awk '/libasan/ { print $3 }')
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizer/lsan.supp:print_suppressions=0"

set -- ctest --test-dir build-asan --output-on-failure -E tst_install -LE soak
if [ -z "${DISPLAY:-}" ]; then
    set -- xvfb-run -a -s "-screen 0 1280x1024x24" env LD_PRELOAD="$asan $root/build-asan/libnoclose.so" "$@"
else
    set -- env LD_PRELOAD="$asan $root/build-asan/libnoclose.so" "$@"
fi
exec "$@"
