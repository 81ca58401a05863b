#!/usr/bin/env python3
"""The game's start and its first ride, windowed on a virtual display with
Mesa's software rasteriser, as a new player meets them.

Starts: the game is started from a fresh data folder and stopped after its
first frames; the figure is the time from the start to the first buffer swap
(wall clock, and the CPU time of the game's main thread by then, which the
machine's load moves far less). Each start is taken with an empty shader
cache (a first start on a device) and with the cache the previous start left.

First ride: a first start goes through the start-up screens to the home menu,
opens the course list, starts course 1 and rides it for ten seconds; the
figures are the worst frame and the frames over 33 ms during the start-up
screens and during the ride, and the largest resident memory.

With --compare OTHER the same runs are made with another build, alternating
with the first, so both see the same load.

    bench/frame/start_bench.py [--game build/stuntline] [--compare OTHER] [--runs 5] [--rides 1]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import side_by_side  # noqa: E402  (the virtual display, the swap stamps and the run)

# The home menu comes 15 s after the start; with the tutorial not offered, Play
# opens the course list.
RIDE = """15.5 click HomeCanvas/HomePanel/Play
16.0 click HomeCanvas/LevelPanel/LevelMain/Course1/Button
16.5 click Canvas/StartingPanel/Box/Go
16.7 key Up down
26.0 key Up up
26.2 quit
"""
HOME_AT_S = 15.0
RIDE_FROM_S = 16.7
SLOW_MS = 33.0


def stamps(file):
    """(wall ms, main-thread CPU ms) of each swap."""
    if not os.path.exists(file):
        return []
    with open(file) as f:
        return [tuple(float(v) for v in line.split()[:2]) for line in f if len(line.split()) >= 2]


def run(game, tmp, env, args, timeout):
    data = tempfile.mkdtemp(dir=tmp)
    file = os.path.join(tmp, "swaps.txt")
    _, start, mb, _ = side_by_side.run([game, "--data-dir", data] + args, env, file, timeout)
    return [(wall - start, cpu) for wall, cpu in stamps(file)], mb


def frames(swaps, since_s, until_s):
    kept = [wall for wall, _ in swaps if since_s * 1000 <= wall < until_s * 1000]
    return [b - a for a, b in zip(kept, kept[1:])]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--compare", help="another build of the game, run alternating with --game")
    parser.add_argument("--runs", type=int, default=5, help="starts of each kind per build")
    parser.add_argument("--rides", type=int, default=1, help="first rides per build")
    args = parser.parse_args()
    games = [args.game] + ([args.compare] if args.compare else [])
    for game in games:
        if not os.access(game, os.X_OK):
            sys.exit(f"{game}: no game binary (build it first)")
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (apt-get install xvfb)")

    tmp = tempfile.mkdtemp(prefix="stuntline-start-")
    server = None
    try:
        stamp = side_by_side.build_stamp(tmp)
        server, display = side_by_side.start_display()
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=stamp, LIBGL_ALWAYS_SOFTWARE="1", ALSOFT_DRIVERS="null",
                   SDL_AUDIODRIVER="dummy", HOME=os.path.join(tmp, "home"))
        env.pop("SDL_VIDEODRIVER", None)
        os.makedirs(env["HOME"], exist_ok=True)
        ride = os.path.join(tmp, "ride.timeline")
        with open(ride, "w") as f:
            f.write(RIDE)

        starts = {(g, kind): [] for g in games for kind in ("cold", "warm")}
        for _ in range(args.runs):
            for g in games:
                cache = tempfile.mkdtemp(dir=tmp)
                for kind in ("cold", "warm"):  # the second start finds the first one's shaders
                    swaps, _ = run(g, tmp, dict(env, MESA_SHADER_CACHE_DIR=cache), ["--frames", "3"], 60)
                    if swaps:
                        starts[(g, kind)].append(swaps[0])
        rides = {g: [] for g in games}
        for _ in range(args.rides):
            for g in games:
                cache = tempfile.mkdtemp(dir=tmp)
                rides[g].append(run(g, tmp, dict(env, MESA_SHADER_CACHE_DIR=cache),
                                    ["--service", "tutorialDecision=false", "--input", ride], 120))

        for g in games:
            print(f"\n{g}")
            for kind in ("cold", "warm"):
                s = starts[(g, kind)]
                if not s:
                    print(f"  {kind} start: no frame")
                    continue
                walls = [w for w, _ in s]
                cpus = [c for _, c in s]
                print(f"  {kind} shader cache, first frame after start: median {statistics.median(walls):.0f} ms, "
                      f"worst {max(walls):.0f} ms; main thread CPU by then median {statistics.median(cpus):.0f} ms "
                      f"({len(s)} starts)")
            for swaps, mb in rides[g]:
                screens = frames(swaps, 1.0, HOME_AT_S)
                ridden = frames(swaps, RIDE_FROM_S, 1e9)
                print(f"  first ride: start-up screens worst frame {max(screens, default=0):.0f} ms, "
                      f"{sum(t > SLOW_MS for t in screens)} of {len(screens)} over {SLOW_MS:g} ms; "
                      f"course 1 worst {max(ridden, default=0):.0f} ms, "
                      f"{sum(t > SLOW_MS for t in ridden)} of {len(ridden)} over {SLOW_MS:g} ms; "
                      f"largest resident memory {mb:.0f} MB")
    finally:
        side_by_side.stop(server, tmp)


if __name__ == "__main__":
    main()
