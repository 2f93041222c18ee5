#!/bin/bash
# Builds the benchmarks (Release, in build-bench) and prints one table:
# start-up against a minimal baseline window, peak memory, idle CPU with a face
# animating, the time of one drawing and of the panel's set-up, and how long
# tones last. Runs on a private X server. Also writes bench/RESULTS.md.
#   tools/bench.sh [runs]        (default 10 start-ups of each, alternating)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
runs=${1:-10}
idle_seconds=${TAVOLIM_IDLE_SECONDS:-60}

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display

watch=$build/bench/startwatch
tavolim=$build/src/tavolim
baseline=$build/bench/bench_baseline
# Window at 192,114 (no window manager): the splash is clicked at its middle,
# the drawing panel lies at 200,130, 300 x 300.
tavolim_args=(--click 492 300 --region 200 130 300 300 -- "$tavolim")

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
field() { sed -n "s/.*$1=\([-0-9.]*\).*/\1/p"; }

: >"$build/base.txt"
: >"$build/tav.txt"
for _ in $(seq "$runs"); do
    "$watch" -- "$baseline" >>"$build/base.txt"
    "$watch" "${tavolim_args[@]}" >>"$build/tav.txt" 2>/dev/null
done

base_map=$(field mapped_ms <"$build/base.txt" | median)
tav_map=$(field mapped_ms <"$build/tav.txt" | median)
tav_fig=$(field figure_ms <"$build/tav.txt" | median)
base_rss=$(field peak_rss_kb <"$build/base.txt" | median)
tav_rss=$(field peak_rss_kb <"$build/tav.txt" | median)

cpu_percent() { # pid seconds
    local t0 t1
    t0=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sleep "$2"
    t1=$(awk '{print $14 + $15}' "/proc/$1/stat")
    awk -v a="$t0" -v b="$t1" -v s="$2" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", 100 * (b - a) / hz / s}'
}
"$tavolim" 2>/dev/null &
pid=$!
sleep 2
xdotool mousemove 492 300 click 1
sleep 2
tav_idle=$(cpu_percent $pid "$idle_seconds")
kill $pid; wait $pid 2>/dev/null || true
"$baseline" &
pid=$!
sleep 2
base_idle=$(cpu_percent $pid "$idle_seconds")
kill $pid; wait $pid 2>/dev/null || true

drawing=$("$build/bench/bench_drawing" 1000 2>/dev/null | tr '\n' ' ')
tones=$("$build/bench/bench_playtone" 2>/dev/null || true)

ratio=$(awk -v a="$tav_map" -v b="$base_map" 'BEGIN {printf "%.2f", a / b}')
rss_extra=$(awk -v a="$tav_rss" -v b="$base_rss" 'BEGIN {printf "%.1f", (a - b) / 1024}')
verdict() { if awk "BEGIN {exit !($1)}"; then echo met; else echo MISSED; fi; }

table=$(cat <<TABLE
| Measure | Tavolim | Baseline | Goal |
|---|---|---|---|
| Start-up to window mapped, median of $runs (ms) | $tav_map | $base_map | ratio $ratio, goal <= 1.2: $(verdict "$ratio <= 1.2") |
| Splash clicked to figure on screen, median (ms) | $tav_fig | - | - |
| Peak resident memory, median (MB) | $(awk -v a="$tav_rss" 'BEGIN {printf "%.1f", a / 1024}') | $(awk -v a="$base_rss" 'BEGIN {printf "%.1f", a / 1024}') | +$rss_extra MB, goal <= +15: $(verdict "$rss_extra <= 15") |
| CPU while idle ${idle_seconds} s, face animating (% of one core) | $tav_idle | $base_idle | goal < 1: $(verdict "$tav_idle < 1") |
| One DesenhaTudo + swap, median / p99 (ms) | $(echo "$drawing" | field drawing_median_ms) / $(echo "$drawing" | field drawing_p99_ms) | - | - |
| Panel construction to AfterLoad, median (ms) | $(echo "$drawing" | field panel_setup_median_ms) | - | - |
TABLE
)

echo "$table"
echo
echo "PlayTone(f, d): time over d"
echo "$tones"

{
    echo "# Benchmark results"
    echo
    echo "Latest run of \`tools/bench.sh\` ($(date -u +%Y-%m-%d), Release build, Xvfb with Mesa llvmpipe)."
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores, $(uname -sr)."
    echo
    echo "$table"
    echo
    echo "## PlayTone(f, d)"
    echo
    echo '```'
    echo "$tones"
    echo '```'
} >"$root/bench/RESULTS.md"
