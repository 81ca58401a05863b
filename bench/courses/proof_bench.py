#!/usr/bin/env python3
"""The courses' kept finishing runs as a benchmark.

1. Every kept run (assets/courses/proofs/N.timeline) replayed headless, all of them one after another
   and two at a time (the CI machine's two cores): the wall time of the lot.
2. Logic and physics per frame of each run, from the game's own frame times (--frame-times, headless,
   so nothing is drawn), on one core (taskset): median and 99th percentile; the heaviest course is
   the one with the highest median (the 99th percentile follows the machine's load).
3. The heaviest course ridden by its kept run in a 1280x720 window on a virtual display (Xvfb) with
   Mesa's software rasteriser, as shipped (paced to 60 Hz): median and 99th-percentile frame time
   (buffer swap to buffer swap, bench/frame/swapstamp.c) and the frames over 33 ms.

    bench/courses/proof_bench.py [--game build/stuntline] [--course N]

Absolute figures drift with the machine's load."""
import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench", "frame"))
import side_by_side  # noqa: E402  (the virtual display, the swap stamps and the figures)

PROOFS = os.path.join(ROOT, "assets", "courses", "proofs")


def courses():
    return sorted(int(f.split(".")[0]) for f in os.listdir(PROOFS) if f.endswith(".timeline") and f != "0.timeline")


def headless(game, n, work, extra=(), prefix=()):
    data = tempfile.mkdtemp(dir=work)
    cmd = list(prefix) + [game, "--headless", "--assets", os.path.join(ROOT, "assets"), "--data-dir", data,
                          "--prefs", os.path.join(data, "prefs.db"), "--level", str(n), "--input",
                          os.path.join(PROOFS, "%d.timeline" % n)] + list(extra)
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(data, "state"))
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def replay_all(game, work, workers):
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        list(pool.map(lambda n: headless(game, n, work), courses()))
    return time.monotonic() - start


def logic_frames(game, n, work, cpu):
    out = os.path.join(work, "frames%d.txt" % n)
    prefix = ["taskset", "-c", cpu] if shutil.which("taskset") else []
    headless(game, n, work, ["--frame-times", out], prefix)
    with open(out) as f:
        times = [float(line) for line in f if line.strip()]
    return times[60:]  # the scene's loading frames are left out


def windowed(game, n, tmp, seconds):
    stamp = side_by_side.build_stamp(tmp)
    server, display = side_by_side.start_display()
    try:
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=stamp, LIBGL_ALWAYS_SOFTWARE="1", ALSOFT_DRIVERS="null",
                   SDL_AUDIODRIVER="dummy", HOME=os.path.join(tmp, "home"))
        env.pop("SDL_VIDEODRIVER", None)
        os.makedirs(env["HOME"], exist_ok=True)
        data = tempfile.mkdtemp(dir=tmp)
        cmd = [game, "--assets", os.path.join(ROOT, "assets"), "--data-dir", data, "--prefs",
               os.path.join(data, "prefs.db"), "--level", str(n), "--input", os.path.join(PROOFS, "%d.timeline" % n)]
        swaps, _, mb, _ = side_by_side.run(cmd, env, os.path.join(tmp, "swaps.txt"), seconds + 60)
        return side_by_side.summary(side_by_side.frame_times(swaps)), mb
    finally:
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--course", type=int, help="the course to ride windowed (default: the heaviest)")
    parser.add_argument("--cpu", default="0", help="the core the logic figures are taken on (taskset -c)")
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"{args.game}: no game binary (build it first)")
    work = tempfile.mkdtemp(prefix="stuntline-proofs-")
    try:
        print("kept runs: %s" % " ".join(map(str, courses())))
        print("headless replay of them all: %.1f s one at a time, %.1f s two at a time" % (
            replay_all(args.game, work, 1), replay_all(args.game, work, 2)))
        heaviest, worst = None, -1.0
        for n in courses():
            times = logic_frames(args.game, n, work, args.cpu)
            p99 = side_by_side.percentile(times, 0.99)
            print("course %2d: logic and physics per frame median %.3f ms, p99 %.3f ms, max %.3f ms (%d frames)" % (
                n, statistics.median(times), p99, max(times), len(times)))
            if statistics.median(times) > worst:
                heaviest, worst = n, statistics.median(times)
        n = args.course or heaviest
        figures, mb = windowed(args.game, n, work, 400)
        if not figures:
            sys.exit("course %d: no frames were drawn" % n)
        print("course %d in a 1280x720 window, software rasteriser: median %.2f ms, p99 %.2f ms, "
              "%d of %d frames over %.0f ms; %.0f MB resident" % (
                  n, figures["median"], figures["p99"], figures["slow"], figures["frames"], side_by_side.SLOW_MS, mb))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
