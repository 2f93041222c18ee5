#!/bin/sh
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (CMake preset "sanitize", into build-asan) and runs it.
#
# LeakSanitizer runs on the tests of the Qt-free code (rules, tone generator,
# pictures). For the tests that open windows and OpenGL it is switched off:
# Mesa's driver and Qt's platform plugins are unloaded at exit, and the few
# blocks they keep for the process's life are then reported from an unknown
# module, which no suppression can name. ASan's other checks and UBSan stay on.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"

run() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    fi
}

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
qtfree='tst_(frases|answerreading|answerjudging|facechoice|accessibletexts|pcspeaker|sounddevices|artwork)$'

ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" \
    run ctest --test-dir build-asan --output-on-failure -R "$qtfree"
ASAN_OPTIONS="detect_leaks=0:halt_on_error=1" \
    run ctest --test-dir build-asan --output-on-failure -E "$qtfree|tst_install" -LE soak
