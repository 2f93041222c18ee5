#!/bin/sh
# Builds the answer fuzzer with clang into build-fuzz and runs it for the given
# number of seconds (default 60) over a copy of the seed corpus, so the seeds
# in the repository stay as they are. Exits non-zero when the fuzzer finds a
# crash, a sanitizer report, a broken rule or an input slower than 10 s; the
# input that did it is left in build-fuzz/artifacts/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
work=$root/fuzz-corpus-work

cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel 2

rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$root/tests/fuzz/corpus/"* "$work/"

exec "$build/fuzz_answers" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$work"
