#!/usr/bin/env python3
"""A whole ridden run's speed headless and the game's memory in a course, windowed.

1. Speed: every kept run (assets/courses/proofs/N.timeline) replayed headless from the
   start of the program to its exit, one at a time; each run's game time (its --report)
   over the CPU time of the whole process (start-up, scene loads, the ride and the
   teardown), per course and for all of them together, as "x real time".
2. Memory: the game in a 1280x720 window on a virtual display (Xvfb) with Mesa's
   software rasteriser, as shipped (paced to 60 Hz), put on a course with --level and
   ridden by its kept run; after --ride seconds its resident memory (VmRSS) and the
   largest so far (VmHWM) are read from /proc. Then the player's way in: the home menu
   first, Play, the course, Go, and the same reading after the same ride, so the
   home's and the course list's memory on the way counts in VmHWM.

With --compare OTHER the same runs are made with another build, alternating with the
first, so both see the same load; --compare-assets gives that build its asset folder.

    bench/courses/run_bench.py [--game build/stuntline] [--assets assets]
        [--compare OTHER --compare-assets DIR] [--courses 1,12] [--ride 8] [--skip-speed]

Absolute figures drift with the machine's load; the CPU figures far less than wall time."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench", "frame"))
import side_by_side  # noqa: E402  (the virtual display)

PROOFS = os.path.join(ROOT, "assets", "courses", "proofs")
# The home menu's way onto course 1 (the course list opens on courses 1 to 10).
WAY_IN = """0.5 click HomeCanvas/HomePanel/Play
1.0 click HomeCanvas/LevelPanel/LevelMain/Course{n}/Button
"""


def courses():
    return sorted(int(f.split(".")[0]) for f in os.listdir(PROOFS) if f.endswith(".timeline"))


def proof(n):
    with open(os.path.join(PROOFS, "%d.timeline" % n)) as f:
        return f.read()


def shifted(timeline, by):
    """The timeline's actions by seconds later (comments dropped)."""
    out = []
    for line in timeline.splitlines():
        words = line.split("#", 1)[0].split() if not line.lstrip().startswith("#") else []
        if words:
            out.append("%.4f %s" % (float(words[0]) + by, " ".join(words[1:])))
    return "\n".join(out) + "\n"


def headless(game, assets, n, work):
    """(game seconds, CPU seconds) of one kept run."""
    data = tempfile.mkdtemp(dir=work)
    report = os.path.join(data, "report.json")
    cmd = [game, "--headless", "--assets", assets, "--data-dir", data, "--prefs", os.path.join(data, "prefs.db"),
           "--level", str(n), "--input", os.path.join(PROOFS, "%d.timeline" % n), "--report", report]
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(data, "state"))
    child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s: course %d's kept run failed (status %d)" % (game, n, status))
    with open(report) as f:
        return json.load(f)["time"], usage.ru_utime + usage.ru_stime


def memory(pid):
    """(VmRSS, VmHWM) in MB of a running process."""
    figures = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(value.split()[0]) / 1024.0
    return figures.get("VmRSS", 0.0), figures.get("VmHWM", 0.0)


def where(pid):
    """Resident MB by mapping (the heap, anonymous memory, each library), largest first."""
    by = {}
    name = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            words = line.split()
            if len(words) >= 5 and "-" in words[0] and ":" not in words[0]:
                name = os.path.basename(words[5]) if len(words) > 5 else "[anonymous]"
            elif words and words[0] == "Rss:" and name:
                by[name] = by.get(name, 0) + int(words[1]) / 1024.0
    return sorted(by.items(), key=lambda kv: -kv[1])


def windowed(game, assets, args_in, timeline, ride_at, env, work, smaps=False):
    """Resident memory after riding: starts the game, waits ride_at seconds, reads /proc."""
    data = tempfile.mkdtemp(dir=work)
    path = os.path.join(data, "ride.timeline")
    with open(path, "w") as f:
        f.write(timeline)
    cmd = [game, "--assets", assets, "--data-dir", data, "--prefs", os.path.join(data, "prefs.db"),
           "--input", path] + args_in
    child = subprocess.Popen(cmd, env=dict(env, XDG_STATE_HOME=os.path.join(data, "state")),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(ride_at)
        if child.poll() is not None:
            return None
        if smaps:
            print("    " + ", ".join("%s %.1f" % kv for kv in where(child.pid)[:12]))
        return memory(child.pid)
    finally:
        child.kill()
        child.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--compare", help="another build of the game, run alternating with --game")
    parser.add_argument("--compare-assets", help="the other build's asset folder (default: --assets)")
    parser.add_argument("--courses", default="1,12", help="the courses whose memory is read")
    parser.add_argument("--ride", type=float, default=8.0, help="seconds of riding before memory is read")
    parser.add_argument("--skip-speed", action="store_true", help="only the memory figures")
    parser.add_argument("--quality", help="low, medium or high for the windowed runs (default: as the first start's trial picks)")
    parser.add_argument("--smaps", action="store_true", help="also print where the resident memory of each reading lies")
    args = parser.parse_args()
    games = [(args.game, args.assets)]
    if args.compare:
        games.append((args.compare, args.compare_assets or args.assets))
    for game, _ in games:
        if not os.access(game, os.X_OK):
            sys.exit(f"{game}: no game binary (build it first)")

    work = tempfile.mkdtemp(prefix="stuntline-run-")
    server = None
    try:
        if not args.skip_speed:
            totals = {g: [0.0, 0.0] for g, _ in games}
            for n in courses():
                line = "course %2d:" % n
                for game, assets in games:
                    played, cpu = headless(game, assets, n, work)
                    totals[game][0] += played
                    totals[game][1] += cpu
                    line += "  %5.1f s of game in %.2f s CPU (%4.0fx)" % (played, cpu, played / cpu)
                print(line, flush=True)
            for game, _ in games:
                played, cpu = totals[game]
                print("%s: every kept run, %.0f s of game in %.2f s CPU: %.0fx real time" % (
                    game, played, cpu, played / cpu))

        if not shutil.which("Xvfb"):
            sys.exit("Xvfb is needed for the memory figures (apt-get install xvfb)")
        server, display = side_by_side.start_display()
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", ALSOFT_DRIVERS="null",
                   SDL_AUDIODRIVER="dummy", HOME=os.path.join(work, "home"))
        env.pop("SDL_VIDEODRIVER", None)
        os.makedirs(env["HOME"], exist_ok=True)
        quality = ["--quality", args.quality] if args.quality else []
        for n in (int(c) for c in args.courses.split(",")):
            ride = proof(n)
            first = min(float(l.split()[0]) for l in ride.splitlines() if l.strip() and not l.startswith("#"))
            for game, assets in games:
                direct = windowed(game, assets, ["--level", str(n)] + quality, ride, first + args.ride, env, work,
                                  args.smaps)
                scene = "Levels" if n <= 10 else "Levels1"
                # The course list shows one page of ten: its buttons are Course1 to Course10.
                way = WAY_IN.format(n=(n - 1) % 10 + 1) if n >= 1 else None
                home = None
                if way and n <= 10:
                    home = windowed(game, assets, ["--scene", "Home", "--service", "tutorialDecision=false"] + quality,
                                    way + shifted(ride, 1.5), 1.5 + first + args.ride, env, work, args.smaps)
                text = "course %2d (%s), %s: " % (n, scene, game)
                text += "--level: VmRSS %.0f MB, VmHWM %.0f MB" % direct if direct else "--level: no reading"
                if home:
                    text += "; from the home menu: VmRSS %.0f MB, VmHWM %.0f MB" % home
                print(text, flush=True)
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
