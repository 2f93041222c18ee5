#!/usr/bin/python3
# Start-up on a Wayland compositor: Tavolim and the baseline window, each
# started fresh and in turn on a private headless weston (pixman renderer),
# timed from the moment before the start to the first frame the client hands
# the compositor (its first wl_surface.commit with a buffer attached, as
# WAYLAND_DEBUG=client shows it; the log costs both programs alike).
# Usage: bench/wayland_startup.py <build dir> [runs] [scale]
# Prints the medians (and ranges) and the ratio Tavolim / baseline.
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ATTACH = re.compile(r"\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@(\d+)\.attach\(wl_buffer@")
COMMIT = re.compile(r"\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@(\d+)\.commit\(\)")


def first_frame_ms(cmd, env, started_us):
    """Runs cmd until its first committed buffer; ms from started_us, or None."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors="replace")
    attached = set()
    found = None
    deadline = time.monotonic() + 20
    try:
        for line in proc.stderr:
            m = ATTACH.search(line)
            if m:
                attached.add(m.group(3))
                continue
            m = COMMIT.search(line)
            if m and m.group(3) in attached:
                # libwayland prints microseconds of CLOCK_REALTIME, cut to 32 bits.
                at_us = int(m.group(1)) * 1000 + int(m.group(2))
                found = ((at_us - started_us) % 2**32) / 1000.0
                break
            if time.monotonic() > deadline:
                break
    finally:
        proc.kill()
        proc.wait()
    return found


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    work = tempfile.mkdtemp(prefix="tavolim-wlbench-")
    runtime = os.path.join(work, "run")
    os.mkdir(runtime, 0o700)
    ini = os.path.join(work, "weston.ini")
    with open(ini, "w") as f:
        f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                f"[output]\nname=headless\nscale={scale}\n")
    socket = f"tavolim-bench-{os.getpid()}"
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "LD_PRELOAD")}
    env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket)
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280",
         "--height=1024", f"--socket={socket}", f"--config={ini}"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(os.path.join(runtime, socket)):
                break
            time.sleep(0.05)
        time.sleep(0.5)
        client = dict(env, WAYLAND_DEBUG="client")
        programs = {
            # Tavolim chooses Wayland itself; Qt alone would take X11.
            "Tavolim": ([os.path.join(build, "src", "tavolim")], client),
            "Baseline": ([os.path.join(build, "bench", "bench_baseline")],
                         dict(client, QT_QPA_PLATFORM="wayland")),
        }
        times = {name: [] for name in programs}
        for _ in range(runs):
            for name, (cmd, cenv) in programs.items():
                started_us = int(time.time() * 1e6) % 2**32
                ms = first_frame_ms(cmd, cenv, started_us)
                if ms is not None:
                    times[name].append(ms)
        with open("/proc/loadavg") as f:
            load = " ".join(f.read().split()[:3])
        print(f"weston headless, pixman, scale {scale}; {runs} runs each, alternating; "
              f"load after: {load}")
        for name, t in times.items():
            if t:
                print(f"{name}: exec to first frame {statistics.median(t):.1f} ms "
                      f"(min {min(t):.1f}, max {max(t):.1f}, n={len(t)})")
        if times["Tavolim"] and times["Baseline"]:
            print(f"ratio: {statistics.median(times['Tavolim']) / statistics.median(times['Baseline']):.2f} x")
    finally:
        weston.terminate()
        weston.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
