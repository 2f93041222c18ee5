#!/bin/bash
# Builds the benchmarks (Release, in build-bench) and prints one table:
# start-up against a minimal baseline window (runs alternating, medians) and
# the start-up's steps inside the process, peak memory, idle CPU and anonymous
# memory with a face animating (and, from bench_idle, what is painted while
# idle), one drawing and the panel's set-up, and how long tones last.
# Runs on a private X server (Xvfb, Mesa llvmpipe).
# Writes the table and the machine into bench/RESULTS.md, above its notes.
#   tools/bench.sh [start-up runs]      (default 10 of each program)
# TAVOLIM_IDLE_RUNS (default 3) and TAVOLIM_IDLE_SECONDS (default 60) set the
# idle measurement. TAVOLIM_COMPARE_BUILD names the build-bench folder of
# another commit: its Tavolim joins the alternating start-up runs and the
# in-process steps, as a row of its own (before and after a change).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
runs=${1:-10}
idle_runs=${TAVOLIM_IDLE_RUNS:-3}
idle_seconds=${TAVOLIM_IDLE_SECONDS:-60}
python=/usr/bin/python3

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 \
    --target tavolim bench_baseline startwatch bench_drawing bench_playtone \
    bench_startup_phases bench_idle >/dev/null

out=$(mktemp -d)
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$out/display")
exec 3>&-
export QT_QPA_PLATFORM=xcb

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
watch=$build/bench/startwatch
tavolim=$build/src/tavolim
baseline=$build/bench/bench_baseline
# Both windows open at 192,114 (no window manager): the drawing panel lies at
# 200,130, 300 x 300; the splash is clicked on its left picture.
region=(--region 200 130 300 300)
click=(--click 300 300)

compare=${TAVOLIM_COMPARE_BUILD:-}
for _ in $(seq "$runs"); do
    "$watch" "${region[@]}" -- "$baseline" >>"$out/base" 2>/dev/null
    "$watch" "${region[@]}" "${click[@]}" -- "$tavolim" >>"$out/tav" 2>/dev/null
    "$watch" "${region[@]}" -- "$baseline" --draw >>"$out/draw" 2>/dev/null
    if [ -n "$compare" ]; then
        "$watch" "${region[@]}" "${click[@]}" -- "$compare/src/tavolim" >>"$out/tav_cmp" 2>/dev/null
    fi
done
for _ in $(seq "$idle_runs"); do
    "$watch" "${region[@]}" "${click[@]}" --idle "$idle_seconds" -- "$tavolim" \
        >>"$out/tav_idle" 2>/dev/null
    "$watch" "${region[@]}" --idle "$idle_seconds" -- "$baseline" >>"$out/base_idle" 2>/dev/null
done
for _ in $(seq "$runs"); do
    "$build/bench/bench_startup_phases" >>"$out/phases" 2>/dev/null
    "$build/bench/bench_startup_phases" --baseline >>"$out/phases_base" 2>/dev/null
    if [ -n "$compare" ]; then
        "$compare/bench/bench_startup_phases" >>"$out/phases_cmp" 2>/dev/null
    fi
done
"$build/bench/bench_idle" "$idle_seconds" >"$out/idle_paints" 2>/dev/null || true
"$build/bench/bench_drawing" 2000 >"$out/drawing" 2>/dev/null
"$build/bench/bench_playtone" >"$out/tones" 2>/dev/null || true

machine=$(
    lscpu | sed -n 's/^Model name: *//p' | head -1
    echo "; $(nproc) logical CPUs"
    lscpu | sed -n 's/^CPU max MHz: *\(.*\)/, max \1 MHz/p'
    echo "; $(free -m | awk '/^Mem:/ {print $2}') MB memory; load (1, 5, 15 min) before the run: $load_before"
    echo "; $(uname -srmo); $(sed -n 's/^PRETTY_NAME=//p' /etc/os-release | tr -d '"')"
    echo "; Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null)"
    echo "; $(sed -n 's/^renderer=//p' "$out/drawing")"
)
machine=$(echo "$machine" | tr -d '\n')
machine="$machine; load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

"$python" - "$out" "$runs" "$idle_runs" "$idle_seconds" "$machine" "$root/bench/RESULTS.md" <<'PY'
import statistics, sys, datetime, re
out, runs, idle_runs, idle_seconds, machine, results = sys.argv[1:]

def read(name):
    rows = []
    try:
        for line in open(f"{out}/{name}"):
            rows.append({k: float(v) for k, v in re.findall(r"(\w+)=(-?[\d.]+)", line)})
    except FileNotFoundError:
        pass
    return rows

def values(rows, key):
    return [r[key] for r in rows if r.get(key, -1) >= 0]

def med(rows, key, scale=1.0, fmt="{:.1f}"):
    v = values(rows, key)
    if not v:
        return "failed"
    m = statistics.median(v) * scale
    missing = len(rows) - len(v)
    spread = f" ({fmt.format(min(v) * scale)}–{fmt.format(max(v) * scale)})" if len(v) > 1 else ""
    return fmt.format(m) + spread + (f", {missing} failed" if missing else "")

def median(rows, key):
    v = values(rows, key)
    return statistics.median(v) if v else float("nan")

base, tav, draw = read("base"), read("tav"), read("draw")
tav_idle, base_idle = read("tav_idle"), read("base_idle")
drawing = {k: v for k, v in re.findall(r"(\w+)=(-?[\d.]+)", open(f"{out}/drawing").read())}
tones = open(f"{out}/tones").read().rstrip()
idle_paints = open(f"{out}/idle_paints").read().rstrip()

def verdict(ok):
    return "met" if ok else "**missed**"

ratio = median(tav, "mapped_ms") / median(base, "mapped_ms")
painted_early = median(tav, "painted_ms") - median(base, "painted_ms")
rss_extra = (median(tav, "peak_rss_kb") - median(draw, "peak_rss_kb")) / 1024
rss_idle_extra = (median(tav_idle, "peak_rss_kb") - median(base_idle, "peak_rss_kb")) / 1024
idle = median(tav_idle, "idle_cpu_pct")
anon_idle = median(tav_idle, "anonymous_kb") / 1024
mb = 1 / 1024

table = f"""| Measure | Tavolim | Baseline | Baseline drawing a triangle | Goal |
|---|---|---|---|---|
| Start-up: exec to window mapped, ms, median of {runs} (min–max) | {med(tav, "mapped_ms")} | {med(base, "mapped_ms")} | {med(draw, "mapped_ms")} | ≤ 0.8 × baseline: {ratio:.2f} ×, {verdict(ratio <= 0.8)} |
| Start-up: exec to first pixels in the panel area, ms (Tavolim: the splash) | {med(tav, "painted_ms")} | {med(base, "painted_ms")} | {med(draw, "painted_ms")} | no later than the baseline: {painted_early:+.1f} ms, {verdict(painted_early <= 0)} |
| Splash clicked (at its first pixels) to figure on screen, ms | {med(tav, "figure_ms")} | – | – | |
| Peak resident memory after start-up, MB | {med(tav, "peak_rss_kb", mb)} | {med(base, "peak_rss_kb", mb)} | {med(draw, "peak_rss_kb", mb)} | ≤ triangle + 12 MB: {rss_extra:+.1f} MB, {verdict(rss_extra <= 12)} |
| Peak resident memory after {idle_seconds} s idle, MB, median of {idle_runs} | {med(tav_idle, "peak_rss_kb", mb)} | {med(base_idle, "peak_rss_kb", mb)} | – | +{rss_idle_extra:.1f} MB |
| Anonymous memory after {idle_seconds} s idle, MB, median of {idle_runs} | {med(tav_idle, "anonymous_kb", mb)} | {med(base_idle, "anonymous_kb", mb)} | – | ≤ 21 MB (KBruch idle): {verdict(anon_idle <= 21)} |
| CPU while idle {idle_seconds} s, a face animating, % of one core, median of {idle_runs} | {med(tav_idle, "idle_cpu_pct", 1, "{:.2f}")} | {med(base_idle, "idle_cpu_pct", 1, "{:.2f}")} | – | ≤ 0.3 %: {verdict(idle <= 0.3)} |
| One `DesenhaTudo` + swap, rendering finished, ms: median / p99 of {drawing.get("drawings", "?")} | {float(drawing["drawing_median_ms"]):.3f} / {float(drawing["drawing_p99_ms"]):.3f} | – | – | |
| Panel constructed to `AfterLoad`, ms: median / p99 of 20 | {float(drawing["panel_setup_median_ms"]):.2f} / {float(drawing["panel_setup_p99_ms"]):.2f} | – | – | |"""

# Steps after the window is exposed (the set-up behind the first frame) are
# listed after the total to exposure.
AFTER = ("after_first_frame",)

def phase_row(rows):
    keys = [k for k in rows[0] if k != "before_main"] if rows else []
    return keys, {k: statistics.median(values(rows, k)) for k in keys}

def cell(m, k):
    return f"{m[k]:.1f}" if k in m else "–"

phases, phases_base = read("phases"), read("phases_base")
pk, pm = phase_row(phases)
bk, bm = phase_row(phases_base)
before = [k for k in pk if k not in AFTER]
after = [k for k in pk if k in AFTER]
def total(m):
    return sum(v for k, v in m.items() if k not in AFTER)
phase_table = ("Start-up steps in the process, ms, median of " + runs
    + " (total: to the window exposed; then what follows its first frame):\n\n"
    "| | " + " | ".join(before) + " | total | " + " | ".join(after) + " |\n|---|"
    + "---|" * (len(pk) + 1) + "\n"
    "| Tavolim | " + " | ".join(cell(pm, k) for k in before) + f" | {total(pm):.1f} | "
    + " | ".join(cell(pm, k) for k in after) + " |\n"
    "| Baseline | " + " | ".join(cell(bm, k) for k in before) + f" | {total(bm):.1f} | "
    + " | ".join(cell(bm, k) for k in after) + " |")
phases_cmp, tav_cmp = read("phases_cmp"), read("tav_cmp")
if phases_cmp:
    ck, cm = phase_row(phases_cmp)
    phase_table += ("\n| Tavolim, compared build | " + " | ".join(cell(cm, k) for k in before)
        + f" | {total(cm):.1f} | " + " | ".join(cell(cm, k) for k in after) + " |")
if tav_cmp:
    table += (f"\n| Compared build of Tavolim, in the same alternation: mapped / first pixels / "
        f"clicked to figure, ms; peak MB | {med(tav_cmp, 'mapped_ms')} / "
        f"{med(tav_cmp, 'painted_ms')} / {med(tav_cmp, 'figure_ms')}; "
        f"{med(tav_cmp, 'peak_rss_kb', mb)} | – | – | "
        f"{median(tav_cmp, 'mapped_ms') / median(base, 'mapped_ms'):.2f} × baseline |")

report = f"""{table}

{phase_table}

Idle in the process (`bench_idle {idle_seconds}`: the window past its splash, face 3 animating, the
answer box's cursor blinking, the idle faces changing; then what was painted, per second):

```
{idle_paints or "not run"}
```

`PlayTone(f, d)`: time over d (ms), {tones.splitlines()[0] if tones else "not run"}

```
{chr(10).join(tones.splitlines()[1:])}
```
"""
print(report)

stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
measured = f"""<!-- measured: written by tools/bench.sh -->
Latest run of `tools/bench.sh {runs}` ({stamp}): Release build, Xvfb 1280x1024x24,
no window manager. Each start-up run starts the program fresh; the three programs
alternate.

Machine: {machine}.

{report}<!-- /measured -->"""
try:
    text = open(results).read()
except FileNotFoundError:
    text = "# Benchmark results\n\n<!-- measured --><!-- /measured -->\n"
start, end = text.find("<!-- measured"), text.find("<!-- /measured -->")
if start < 0 or end < 0:
    text = text.rstrip() + "\n\n" + measured + "\n"
else:
    text = text[:start] + measured + text[end + len("<!-- /measured -->"):]
open(results, "w").write(text)
PY
