#!/usr/bin/env python3
"""Frame times of the game next to X-Moto's replay benchmark, windowed on a
virtual display with Mesa's software rasteriser.

Every buffer swap of both games is timestamped by a preloaded library
(swapstamp.c); the frame time is the time between two swaps. For each number
of rasteriser threads and each quality setting the game rides the test track
with its golden input timeline, uncapped, alternating with X-Moto's replay of
its tutorial (when xmoto is installed); the script prints the median, the
99th percentile, the frames over 33 ms and the game's median over X-Moto's.
It also runs the game as shipped (paced to 60 Hz) and reports the quality its
first start's trial kept, its first frame after start and the largest resident
memory. The CPU column is each game's CPU time (every thread, loading included)
over its frames: unlike the frame times, it hardly moves with the machine's load.

    bench/frame/side_by_side.py [--game build/stuntline] [--runs 3] [--seconds 20]
        [--threads 15,2] [--quality low,medium,high] [--scene TestTrack | --level N]

Absolute figures drift with the machine's load; compare the ratios, which are
taken from runs made next to each other.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SKIP_MS = 1500.0  # loading and the first frames are left out of the figures
SLOW_MS = 33.0


def build_stamp(tmp):
    lib = os.path.join(tmp, "swapstamp.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", lib, os.path.join(HERE, "swapstamp.c"), "-ldl"],
                   check=True)
    return lib


def start_display():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                               # without it the server resets as a game closes, refusing the next one meanwhile
                               "-noreset"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def run(cmd, env, stamps, timeout, log=None):
    """Runs one game (its standard error into log, if given); returns (swap times in ms, start time in ms,
    max RSS in MB, CPU seconds)."""
    if os.path.exists(stamps):
        os.remove(stamps)
    env = dict(env, SWAP_TIMES=stamps)
    start = time.monotonic() * 1000.0
    with open(log or os.devnull, "w") as errors:
        child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=errors)
    deadline = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            child.kill()
            pid, status, usage = os.wait4(child.pid, 0)
            print(f"  (killed after {timeout} s: {' '.join(cmd[:2])})", file=sys.stderr)
            break
        time.sleep(0.05)
    swaps = []
    if os.path.exists(stamps):
        with open(stamps) as f:
            swaps = [float(line.split()[0]) for line in f if line.strip()]
    return swaps, start, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def stop(server, tmp):
    """Stops the virtual display and removes the run's files."""
    if server:
        server.terminate()
        server.wait()
    shutil.rmtree(tmp, ignore_errors=True)


def frame_times(swaps):
    if not swaps:
        return []
    first = swaps[0]
    kept = [t for t in swaps if t - first >= SKIP_MS]
    return [b - a for a, b in zip(kept, kept[1:])]


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p))] if ordered else float("nan")


def summary(times):
    if not times:
        return None
    return {"median": statistics.median(times), "p99": percentile(times, 0.99),
            "slow": sum(1 for t in times if t > SLOW_MS), "frames": len(times)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--threads", default="15,2")
    parser.add_argument("--quality", default="low,medium,high",
                        help="quality settings to run (skipped when the game has no --quality)")
    parser.add_argument("--scene", default="TestTrack")
    parser.add_argument("--level", type=int, help="ride this course (its kept finishing run) instead of --scene")
    parser.add_argument("--input", default=os.path.join(ROOT, "tests", "content", "data", "golden", "TestTrack.timeline"))
    parser.add_argument("--replay", default=os.path.join(HERE, "xmoto-tut1.rpl"))
    parser.add_argument("--xmoto", default=shutil.which("xmoto") or "/usr/games/xmoto")
    parser.add_argument("--no-shipped", action="store_true", help="skip the 60 Hz run as shipped")
    args = parser.parse_args()
    if args.level is not None:
        args.scene = f"course {args.level}"
        if args.input == parser.get_default("input"):
            args.input = os.path.join(ROOT, "assets", "courses", "proofs", f"{args.level}.timeline")

    if not os.access(args.game, os.X_OK):
        sys.exit(f"{args.game}: no game binary (build it first)")
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (apt-get install xvfb)")
    usage = subprocess.run([args.game, "--help"], capture_output=True, text=True).stdout
    qualities = [q for q in args.quality.split(",") if q] if "--quality" in usage else ["default"]
    uncapped = ["--max-fps", "0"] if "--max-fps" in usage else ["--frame-dt", "0.0001"]
    peer = os.access(args.xmoto, os.X_OK) and os.path.exists(args.replay)
    if not peer:
        print("xmoto or its replay is missing: the game's figures only (apt-get install xmoto)")

    tmp = tempfile.mkdtemp(prefix="stuntline-frame-")
    server = None
    try:
        stamp = build_stamp(tmp)
        server, display = start_display()
        base_env = dict(os.environ, DISPLAY=display, LD_PRELOAD=stamp, LIBGL_ALWAYS_SOFTWARE="1",
                        ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy", HOME=os.path.join(tmp, "home"))
        base_env.pop("SDL_VIDEODRIVER", None)
        os.makedirs(base_env["HOME"], exist_ok=True)
        stamps = os.path.join(tmp, "swaps.txt")
        timeout = args.seconds + 60

        def game_cmd(extra, quality):
            data = tempfile.mkdtemp(dir=tmp)
            where = ["--scene", args.scene] if args.level is None else ["--level", str(args.level)]
            cmd = [args.game, "--data-dir", data] + where + ["--input", args.input, "--seconds", str(args.seconds)] + extra
            if quality != "default":
                cmd += ["--quality", quality]
            return cmd

        xmoto_cmd = [args.xmoto, "--nowww", "--nosound", "-res", "1280x720", "-win", "--timedemo", "--benchmark",
                     args.replay]
        if peer:  # a first run fills X-Moto's level cache and profile
            run(xmoto_cmd, base_env, stamps, 300)

        results = {}
        cpu_used = {}  # CPU seconds and frames of each game's runs

        def add_cpu(key, seconds, swaps):
            used = cpu_used.setdefault(key, [0.0, 0])
            used[0] += seconds
            used[1] += len(swaps)
        memory = {}  # largest resident memory of a quality's runs, in MB
        starts, rss = [], []
        for threads in [int(t) for t in args.threads.split(",") if t]:
            env = dict(base_env, LP_NUM_THREADS=str(threads))
            for _ in range(args.runs):
                if peer:
                    swaps, _, _, cpu = run(xmoto_cmd, env, stamps, timeout)
                    results.setdefault((threads, "xmoto"), []).extend(frame_times(swaps))
                    add_cpu((threads, "xmoto"), cpu, swaps)
                for quality in qualities:
                    swaps, start, mb, cpu = run(game_cmd(uncapped, quality), env, stamps, timeout)
                    results.setdefault((threads, quality), []).extend(frame_times(swaps))
                    add_cpu((threads, quality), cpu, swaps)
                    memory[quality] = max(memory.get(quality, 0.0), mb)
                    if swaps:
                        starts.append(swaps[0] - start)
                    rss.append(mb)

        def cpu_ms(threads, what):
            seconds, frames = cpu_used.get((threads, what), (0.0, 0))
            return seconds * 1000.0 / frames if frames else None

        print(f"\n{args.scene}, {args.seconds:g} s ridden, uncapped, {args.runs} runs alternating; "
              f"frame times in ms (swap to swap)")
        print(f"{'threads':>7} {'what':>10} {'frames':>7} {'median':>7} {'p99':>7} {'>33ms':>6} {'ratio':>6} {'RSS MB':>7} "
              f"{'CPU ms':>7} {'ratio':>6}")
        for threads in [int(t) for t in args.threads.split(",") if t]:
            peer_stats = summary(results.get((threads, "xmoto"), []))
            for what in (["xmoto"] if peer else []) + qualities:
                s = summary(results.get((threads, what), []))
                if not s:
                    print(f"{threads:>7} {what:>10}   no frames")
                    continue
                ratio = s["median"] / peer_stats["median"] if peer_stats and what != "xmoto" else None
                mb = f"{memory[what]:.0f}" if what in memory else ""
                cpu = cpu_ms(threads, what)
                peer_cpu = cpu_ms(threads, "xmoto") if peer and what != "xmoto" else None
                cpu_ratio = f"{cpu / peer_cpu:.2f}x" if cpu and peer_cpu else ""
                print(f"{threads:>7} {what:>10} {s['frames']:>7} {s['median']:>7.2f} {s['p99']:>7.2f} "
                      f"{s['slow']:>6} {'' if ratio is None else f'{ratio:.2f}x':>6} {mb:>7} "
                      f"{'' if cpu is None else f'{cpu:.2f}':>7} {cpu_ratio:>6}")

        if not args.no_shipped:
            env = dict(base_env, LP_NUM_THREADS=str(max(int(t) for t in args.threads.split(",") if t)))
            log = os.path.join(tmp, "shipped.log")
            # --verbose only adds the few lines that name the kept level
            swaps, start, mb, _ = run(game_cmd(["--verbose"], "default"), env, stamps, timeout, log)
            with open(log, errors="replace") as f:
                kept = re.search(r"(\w+) quality kept after timing", f.read())
            s = summary(frame_times(swaps))
            if s:
                print(f"\nas shipped (60 Hz, the first start's trial kept {kept.group(1) if kept else 'no level'}), "
                      f"{env['LP_NUM_THREADS']} threads: {s['frames']} "
                      f"frames, median {s['median']:.2f} ms, p99 {s['p99']:.2f} ms, {s['slow']} over {SLOW_MS:g} ms, "
                      f"{mb:.0f} MB")
            if swaps:
                starts.append(swaps[0] - start)
            rss.append(mb)
        if starts:
            print(f"first frame after start: median {statistics.median(starts):.0f} ms, worst {max(starts):.0f} ms")
        if rss:
            print(f"largest resident memory: {max(rss):.0f} MB")
    finally:
        stop(server, tmp)


if __name__ == "__main__":
    main()
