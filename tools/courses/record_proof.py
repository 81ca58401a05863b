#!/usr/bin/env python3
"""Records a course's finishing run, assets/courses/proofs/N.timeline, from the rider written into
its description (the "ride" lines of tools/content/courses/NN.course), by riding the real game
headless.

The rider's moves are placed by what the bike does, not by the clock: "when the bike passes x = 118
and is in the air, hold lean back for 0.4 s". The tool turns them into the timeline's seconds one
after another: it rides the course with the moves placed so far and a trace of every frame, finds
the first frame after the previous move where the next move's condition holds, and writes the move
there. A ride is the same to the bit every time, so a move placed later never changes what came
before it. When a move leads to a crash before the next one is due (or before the finish), the
tool searches the frames around it, nearest first, for a timing that rides on. At the end it rides
the whole timeline once more and keeps it only if the run reached the finish with all three star
pickups inside the course's target time, paid 2000 coins.

    tools/courses/record_proof.py 3 [4 ...]    # record courses 3 and 4
    tools/courses/record_proof.py --all        # every course that has a description

A ride line: ride [at X] [air|ground] [below V|above V] [angle FROM TO] [after S] MOVE, where MOVE is "press KEY",
"release KEY" or "hold KEY SECONDS", KEY one of accelerate, brake, leanBack, leanForward, jump.
"at X": the bike's body has passed x = X; "air"/"ground": both wheels off the ground / on it;
"below V"/"above V": the bike goes forward slower / faster than V m/s;
"angle FROM TO": the bike's pitch (degrees, 0 level, rising as the front lifts, in [0, 360)) lies
between them, FROM above TO wrapping through 0; "after S": at least S seconds after the previous
move. A line with no condition comes right after the previous move.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import course_files  # noqa: E402

FRAME = 1.0 / 60
GO = "click Canvas/StartingPanel/Box/Go"
GO_AT = 0.3
KEYS = ("accelerate", "brake", "leanBack", "leanForward", "jump")
# The completion panel shows four seconds after the finish; the run ends a little after it.
AFTER_FINISH = 5.0
SEARCH_FRAMES = 8
# How far past a move, in seconds of the run, the next one is looked for before the whole course is ridden.
WINDOW = 25.0


class RideError(Exception):
    pass


def bindings():
    with open(os.path.join(ROOT, "assets", "input", "bindings.json"), encoding="utf-8") as f:
        table = json.load(f)["bindings"]
    return {k: table[k][0] for k in KEYS}


def target_time(n):
    with open(os.path.join(ROOT, "assets", "courses", "catalogue.json"), encoding="utf-8") as f:
        for c in json.load(f)["courses"]:
            if c["number"] == n:
                return c["targetTime"]
    raise RideError("course %d is not in the catalogue" % n)


def parse_ride(line, args, where):
    """One rider line as a dict: its conditions and its move."""
    step = {"line": line, "at": None, "air": None, "angle": None, "after": 0.0, "below": None, "above": None}
    i = 0

    def num():
        nonlocal i
        if i >= len(args):
            raise RideError("%s: a number is missing at the end" % where)
        v = course_files.number(args[i], where)
        i += 1
        return v

    while i < len(args):
        w = args[i]
        i += 1
        if w == "at":
            step["at"] = num()
        elif w in ("air", "ground"):
            step["air"] = w == "air"
        elif w == "angle":
            step["angle"] = (num(), num())
        elif w == "after":
            step["after"] = num()
        elif w in ("below", "above"):
            step[w] = num()
        elif w in ("press", "release", "hold"):
            if i >= len(args) or args[i] not in KEYS:
                raise RideError("%s: %s takes a key, one of %s" % (where, w, ", ".join(KEYS)))
            step["move"], step["key"] = w, args[i]
            i += 1
            step["hold"] = num() if w == "hold" else None
            if i != len(args):
                raise RideError("%s: %r after the move" % (where, " ".join(args[i:])))
            return step
        else:
            raise RideError("%s: %r is neither a condition nor a move" % (where, w))
    raise RideError("%s: the line has no move (press, release or hold)" % where)


def course_ride(n):
    path = course_files.description_files().get(n)
    if not path:
        raise RideError("course %d has no description under %s" % (n, course_files.COURSES))
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rel = os.path.relpath(path, ROOT)
    items, rides = course_files.parse(text, rel)
    finish = next(f["x"] for _, word, f, _ in items if word == "finish")
    steps = [parse_ride(line, args, "%s:%d" % (rel, line)) for line, args in rides]
    if not steps:
        raise RideError("%s: no ride lines" % rel)
    return steps, finish, rel


class Game:
    def __init__(self, binary, n, work):
        self.binary, self.n, self.work = binary, n, work
        self.keys = bindings()
        self.runs = 0

    def ride(self, actions, until, report=False):
        """Ride the course with these (seconds, text) actions until the run's clock reaches until; the
        trace of every frame, and the report when asked."""
        self.runs += 1
        timeline = os.path.join(self.work, "ride.timeline")
        with open(timeline, "w", encoding="utf-8") as f:
            # In time order and, within one instant, in the order the moves were made, as the game
            # reads the kept file: a hold let go on the frame the next press comes must end held.
            f.write(timeline_text(sorted(actions, key=lambda a: a[0]) + [(until, "quit")]))
        trace = os.path.join(self.work, "trace.jsonl")
        rep = os.path.join(self.work, "report.json")
        prefs = os.path.join(self.work, "prefs.db")
        for p in (trace, rep, prefs):
            if os.path.exists(p):
                os.remove(p)
        cmd = [self.binary, "--headless", "--assets", os.path.join(ROOT, "assets"), "--data-dir",
               os.path.join(self.work, "data"), "--prefs", prefs, "--level", str(self.n), "--input", timeline,
               "--trace", trace]
        if report:
            cmd += ["--report", rep]
        env = dict(os.environ, XDG_STATE_HOME=os.path.join(self.work, "state"))
        done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            raise RideError("the game exited with %d:\n%s" % (done.returncode, done.stdout[-2000:]))
        with open(trace, encoding="utf-8") as f:
            frames = [json.loads(l) for l in f if l.strip()]
        if report:
            with open(rep, encoding="utf-8") as f:
                return frames, json.load(f)
        return frames


def timeline_text(actions):
    return "".join("%.4f %s\n" % (t, a) for t, a in actions)


def holds(step, bike):
    if bike is None or bike["crash"]:
        return False
    if step["at"] is not None and bike["position"][0] < step["at"]:
        return False
    if step["air"] is not None and bike["inAir"] != step["air"]:
        return False
    if step["air"] is False and not bike["onGround"]:
        return False
    speed = bike["velocity"][0]
    if (step["below"] is not None and speed >= step["below"]) or (step["above"] is not None and speed <= step["above"]):
        return False
    if step["angle"] is not None:
        a, lo, hi = bike["angleZ"], step["angle"][0], step["angle"][1]
        if not (lo <= a <= hi if lo <= hi else a >= lo or a <= hi):
            return False
    return True


def first_frame(step, frames, since):
    """The run's time of the first frame after since where the step's conditions hold."""
    for fr in frames:
        if fr["t"] >= since + step["after"] - 1e-9 and holds(step, fr["bike"]):
            return fr["t"]
    return None


def crashed_between(frames, t0, t1):
    for fr in frames:
        if t0 <= fr["t"] <= t1 and fr["bike"] is not None and fr["bike"]["crash"]:
            return fr
    return None


def move_actions(game, step, t):
    # Written half a frame early: the timeline acts at the start of the frame after the one traced at t.
    key = game.keys[step["key"]]
    at = t - FRAME / 2
    if step["move"] == "press":
        return [(at, "key %s down" % key)]
    if step["move"] == "release":
        return [(at, "key %s up" % key)]
    return [(at, "key %s down" % key), (at + step["hold"], "key %s up" % key)]


def describe(bike):
    return "x %.1f, y %.1f, angle %.0f" % (bike["position"][0], bike["position"][1], bike["angleZ"])


def record(game, steps, finish, target, rel, log):
    actions = [(GO_AT, GO)]
    since = GO_AT
    horizon = target + 30
    for k, step in enumerate(steps):
        # Each ride goes on only a while past the previous move, where the next one is looked for; the
        # whole course only when the move is not found that soon.
        frames = game.ride(actions, min(horizon, since + WINDOW))
        t = first_frame(step, frames, since)
        if t is None and since + WINDOW < horizon:
            frames = game.ride(actions, horizon)
            t = first_frame(step, frames, since)
        if t is None:
            last = frames[-1]["bike"] if frames else None
            raise RideError("%s:%d: its condition never held after %.2f s (the bike ended at %s%s)" % (
                rel, step["line"], since, describe(last) if last else "nowhere",
                ", crashed" if last and last["crash"] else ""))
        nxt = steps[k + 1] if k + 1 < len(steps) else None
        chosen = None
        # The frames around the first one where the move may come, nearest first.
        for d in [0] + [s * j for j in range(1, SEARCH_FRAMES + 1) for s in (1, -1)]:
            tt = t + d * FRAME
            if tt < since:
                continue
            trial = actions + move_actions(game, step, tt)
            fr = game.ride(trial, horizon if nxt is None else min(horizon, tt + WINDOW))
            if nxt is not None:
                t_next = first_frame(nxt, fr, tt)
                if t_next is None and crashed_between(fr, tt, horizon) is None and tt + WINDOW < horizon:
                    fr = game.ride(trial, horizon)
                    t_next = first_frame(nxt, fr, tt)
                ok = t_next is not None and crashed_between(fr, tt, t_next) is None
            else:
                t_next = next((f["t"] for f in fr if f["bike"] and f["bike"]["position"][0] >= finish + 2), None)
                ok = t_next is not None and crashed_between(fr, tt, t_next) is None
            if ok:
                chosen = tt
                break
        if chosen is None:
            crash = crashed_between(fr, t, horizon)
            raise RideError("%s:%d: no timing within %d frames of %.2f s rides on to the next move%s" % (
                rel, step["line"], SEARCH_FRAMES, t, " (crash at %s)" % describe(crash["bike"]) if crash else ""))
        if chosen != t:
            log("  %s:%d moved %+d frames to ride on" % (rel, step["line"], round((chosen - t) / FRAME)))
        actions = trial
        since = chosen
    frames = game.ride(actions, horizon)
    t_end = next((f["t"] for f in frames if f["bike"] and f["bike"]["position"][0] >= finish + 2), None)
    if t_end is None:
        raise RideError("%s: the ride never reached the finish" % rel)
    actions.append((t_end + AFTER_FINISH, "quit"))
    frames, report = game.ride(actions[:-1], actions[-1][0], report=True)
    return actions, report


def check(n, report):
    prefs = report["prefs"]

    def pref(k):
        return prefs.get(k, {}).get("value", 0)

    want = {"LevelPass%d" % n: 1, "Level%dCoinpik" % n: 1, "Level%dTimePass" % n: 1, "Coin": 2000}
    return ["%s is %s, not %s" % (k, pref(k), v) for k, v in want.items() if pref(k) != v]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("courses", nargs="*", type=int)
    parser.add_argument("--all", action="store_true", help="every course that has a description")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--draft", metavar="DIR",
                        help="also write each ride that reached the finish to DIR/N.timeline, kept or not, to replay")
    args = parser.parse_args(argv)
    courses = sorted(course_files.description_files()) if args.all else args.courses
    if not courses:
        parser.error("name the courses to record, or --all")
    failed = 0
    for n in courses:
        try:
            steps, finish, rel = course_ride(n)
            target = target_time(n)
            with tempfile.TemporaryDirectory(prefix="stuntline-proof-") as work:
                game = Game(args.binary, n, work)
                actions, report = record(game, steps, finish, target, rel, print)
                if args.draft:
                    with open(os.path.join(args.draft, "%d.timeline" % n), "w", encoding="utf-8") as f:
                        f.write(timeline_text(actions))
                bad = check(n, report)
                ridden = report["statics"]["TimeCounter"]["i"]
                if bad:
                    raise RideError("course %d: the ride finished but %s" % (n, "; ".join(bad)))
        except (RideError, course_files.CourseError) as e:
            print("record_proof: %s" % e, file=sys.stderr)
            failed += 1
            continue
        out = os.path.join(ROOT, "assets", "courses", "proofs", "%d.timeline" % n)
        with open(out, "w", encoding="utf-8") as f:
            f.write("# Course %d ridden to its finish with all three stars in %.1f s of its %d, recorded by\n"
                    "# tools/courses/record_proof.py from the ride lines of %s.\n" % (n, ridden, target, rel))
            f.write(timeline_text(actions))
        print("course %d: finished in %.1f s (target %d), %d rides; wrote %s" % (
            n, ridden, target, game.runs, os.path.relpath(out, ROOT)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
