#!/usr/bin/python3
# Start-up to the first frame, Tavolim against the baseline window, on a
# private headless weston (pixman renderer) and on a private Xvfb, both
# running at once. Each round starts the four program/window-system pairs
# one after another, in an order that turns every round, so that a load from
# elsewhere falls on all four alike.
#
# Each program runs with bench/firstframe.c preloaded, which notes inside the
# process the moment it hands its first frame to the window system (Wayland:
# the first commit of a surface with a buffer; X11: the first window-sized
# image put) and the processor time, user + system over all its threads, used
# up to then. The wall time is counted from the moment before the start. The
# processor time moves far less with the machine's load than the wall time.
#
# Usage: bench/startup_first_frame.py <build dir> [rounds] [scale]
# Prints, per pair, the median and quartiles of both times, and the ratios
# Tavolim / baseline on each window system: of the medians, and the median
# of the ratios within a round (pairs started seconds apart share the load).
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def first_frame(cmd, env, note):
    """Runs cmd until it notes its first frame: (wall ms, cpu ms), or None."""
    if os.path.exists(note):
        os.remove(note)
    started = monotonic_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and proc.poll() is None:
            if os.path.exists(note):
                with open(note) as f:
                    fields = f.read().split()
                if len(fields) == 2:
                    return ((int(fields[0]) - started) / 1e6, int(fields[1]) / 1e6)
            time.sleep(0.005)
        return None
    finally:
        proc.kill()
        proc.wait()


def quartiles(values):
    if len(values) < 4:
        return min(values), max(values)
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def start_weston(work, scale, env):
    runtime = os.path.join(work, "run")
    os.mkdir(runtime, 0o700)
    ini = os.path.join(work, "weston.ini")
    with open(ini, "w") as f:
        f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                f"[output]\nname=headless\nscale={scale}\n")
    socket = f"tavolim-bench-{os.getpid()}"
    wenv = dict(env, XDG_RUNTIME_DIR=runtime)
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280",
         "--height=1024", f"--socket={socket}", f"--config={ini}"],
        env=wenv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(os.path.join(runtime, socket)):
            break
        time.sleep(0.05)
    time.sleep(0.5)
    return weston, dict(wenv, WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")


def start_xvfb(env):
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    return xvfb, dict(env, DISPLAY=f":{display}", XDG_SESSION_TYPE="x11")


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    shim = os.path.join(build, "bench", "libfirstframe.so")
    work = tempfile.mkdtemp(prefix="tavolim-startbench-")
    note = os.path.join(work, "first-frame")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                        "LD_PRELOAD", "XDG_SESSION_TYPE", "WAYLAND_DEBUG")}
    env.update(LD_PRELOAD=shim, FIRSTFRAME_FILE=note)
    servers = []
    try:
        weston, wayland_env = start_weston(work, scale, env)
        servers.append(weston)
        xvfb, x11_env = start_xvfb(env)
        servers.append(xvfb)
        tavolim = [os.path.join(build, "src", "tavolim")]
        baseline = [os.path.join(build, "bench", "bench_baseline")]
        pairs = [
            # Tavolim chooses the window system itself, from the session.
            ("Wayland", "Tavolim", tavolim, wayland_env),
            ("Wayland", "Baseline", baseline, dict(wayland_env, QT_QPA_PLATFORM="wayland")),
            ("X11", "Tavolim", tavolim, x11_env),
            ("X11", "Baseline", baseline, x11_env),
        ]
        results = {(system, name): [] for system, name, _, _ in pairs}
        per_round = []
        loads = []
        for r in range(rounds):
            with open("/proc/loadavg") as f:
                loads.append(float(f.read().split()[0]))
            seen = {}
            for i in range(len(pairs)):
                system, name, cmd, cenv = pairs[(i + r) % len(pairs)]
                got = first_frame(cmd, cenv, note)
                if got is not None:
                    results[(system, name)].append(got)
                    seen[(system, name)] = got
            per_round.append(seen)
        print(f"{rounds} rounds, weston headless (pixman, scale {scale}) and Xvfb; "
              f"load average (1 min) during the rounds {min(loads):.1f}-{max(loads):.1f}, "
              f"median {statistics.median(loads):.1f}")
        for (system, name), got in results.items():
            if not got:
                print(f"{system} {name}: no first frame")
                continue
            for what, index in (("wall", 0), ("cpu", 1)):
                values = [g[index] for g in got]
                lo, hi = quartiles(values)
                print(f"{system:8} {name:9} {what}: median {statistics.median(values):7.1f} ms "
                      f"(quartiles {lo:.1f}-{hi:.1f}, min {min(values):.1f}, "
                      f"max {max(values):.1f}, n={len(values)})")
        for system in ("Wayland", "X11"):
            for what, index in (("wall", 0), ("cpu", 1)):
                t = [g[index] for g in results[(system, "Tavolim")]]
                b = [g[index] for g in results[(system, "Baseline")]]
                within = [s[(system, "Tavolim")][index] / s[(system, "Baseline")][index]
                          for s in per_round
                          if (system, "Tavolim") in s and (system, "Baseline") in s]
                if t and b and within:
                    lo, hi = quartiles(within)
                    print(f"{system:8} ratio {what}: of medians "
                          f"{statistics.median(t) / statistics.median(b):.2f} x; "
                          f"within rounds median {statistics.median(within):.2f} x "
                          f"(quartiles {lo:.2f}-{hi:.2f})")
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
