"""Course descriptions: tools/content/courses/NN.course, one per numbered course, each turned into the
course root prefabs/courses/CourseNN.prefab.json. A description is a text a designer reads and edits:
one thing a line, placed by where it stands along the course (x, metres from the start, forward),
how high (y, metres above the flat ground) and, for props beside the track, how far to the side (z).
A "#" starts a comment.

    look Meadow              # the course's look (prefabs/looks/), named in the catalogue too
    finish 300               # the finish gate and the end point; a run-out and an end wall follow it
    ground 150               # a 360 m field centred at x (the road's flat surface)
    kicker 40                # road pieces, by the x where each starts (prefabs/pieces/)
    landing 57.78
    gap 125
    tallramp 195
    seesaw 260
    bridge 300 4             # a bridge of 4 loose planks, 3 m each, starting at x
    wall 470
    checkpoint 95            # checkpoints in order along the course; "0" is the start at x = 0
    star 1 58 3.4            # star pickup 1, 2 or 3 at x, y
    coin 102 0.8             # a coin at x, y
    coins 10 20 2.5 0.8      # a row of coins: from x, to x, every, at y
    bomb 54 0.35             # a bomb at x, y
    water 140 0.15           # a pool starting at x, its surface at y
    windmill 30 12           # a spinning prop at x, z beside the track
    ride at 118 air hold leanBack 0.3   # the proof rider (tools/courses/record_proof.py), ignored here

Names follow the kind and its count: Kicker0, Kicker1, Coin0, Bomb0, ... A line that cannot be read
stops the generator, naming the file, the line and what is wrong with it."""
import os
import re

import looks
from objects import obj

COURSES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "courses")

# Road pieces: the keyword, the prefab it places and its object name.
PIECES = {"ground": ("pieces/Ground", "Ground"), "kicker": ("pieces/Kicker", "Kicker"),
          "landing": ("pieces/Landing", "Landing"), "gap": ("pieces/Gap", "Gap"),
          "tallramp": ("pieces/TallRamp", "TallRamp"), "seesaw": ("pieces/SeeSaw", "SeeSaw"),
          "wall": ("pieces/Wall", "Wall")}
BRIDGE_PLANK = 3.0

# The run-out past the finish: a field the finished bike slides to a stop on, well short of the wall.
RUN_OUT_FIELD, RUN_OUT_WALL = 180.0, 170.0

# Each keyword's numbers, by name; a trailing "?" marks an optional one.
SHAPES = {"look": ["name"], "finish": ["x"], "bridge": ["x", "planks"], "checkpoint": ["x"],
          "star": ["number", "x", "y"], "coin": ["x", "y"], "coins": ["from", "to", "every", "y"],
          "bomb": ["x", "y"], "water": ["x", "y"], "windmill": ["x", "z"]}
SHAPES.update({k: ["x"] for k in PIECES})


class CourseError(Exception):
    pass


def description_files():
    """The course numbers that have a description, with its path."""
    out = {}
    if os.path.isdir(COURSES):
        for name in sorted(os.listdir(COURSES)):
            m = re.fullmatch(r"(\d\d)\.course", name)
            if m:
                out[int(m.group(1))] = os.path.join(COURSES, name)
    return out


def number(text, where):
    try:
        v = float(text)
    except ValueError:
        raise CourseError("%s: %r is not a number" % (where, text)) from None
    if v != v or v in (float("inf"), float("-inf")):
        raise CourseError("%s: %r is not a finite number" % (where, text))
    return v


def short(v):
    """A position as the course files spell it: whole metres without a fraction."""
    return int(v) if float(v).is_integer() else v


def parse(text, path):
    """The description's lines as (line number, keyword, fields); rider lines are kept apart."""
    items, rides = [], []
    for i, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        where = "%s:%d" % (path, i)
        word, args = line[0].lower(), line[1:]
        if word == "ride":
            rides.append((i, args))
            continue
        if word not in SHAPES:
            raise CourseError("%s: unknown keyword %r (known: %s)" % (where, line[0], ", ".join(sorted(SHAPES))))
        shape = SHAPES[word]
        if len(args) != len(shape):
            raise CourseError("%s: %s takes %d values (%s), got %d" % (where, word, len(shape), " ".join(shape),
                                                                        len(args)))
        if word == "look":
            fields = {"name": args[0]}
        else:
            fields = {k: number(a, where) for k, a in zip(shape, args)}
        items.append((i, word, fields, where))
    return items, rides


def ground_overrides(look, where):
    """A ground field dressed in the look's materials."""
    if look is None:
        raise CourseError("%s: the look line comes before the ground" % where)
    if look not in looks.GROUND:
        raise CourseError("%s: unknown look %r (known: %s)" % (where, look, ", ".join(sorted(looks.GROUND))))
    field, strip = looks.GROUND[look]
    if (field, strip) == looks.GROUND["Meadow"]:
        return []
    return [{"path": "Field", "type": "MeshRenderer", "field": "material", "value": field},
            {"path": "Track", "type": "MeshRenderer", "field": "material", "value": strip}]


def place(prefab, name, x, y=0.0, z=0.0):
    return {"prefab": prefab, "name": name, "position": [short(x), short(y), short(z)]}


def build(n, text, path):
    """Course n's root prefab from its description."""
    items, _ = parse(text, path)
    counts = {}

    def next_name(kind):
        k = counts.get(kind, 0)
        counts[kind] = k + 1
        return "%s%d" % (kind, k)

    track, points, stars, coins, bombs, hazards, props = [], [], {}, [], [], [], []
    finish = look = None
    for line, word, f, where in items:
        if word == "look":
            look = f["name"]
        elif word == "finish":
            if finish is not None:
                raise CourseError("%s: a second finish" % where)
            finish = f["x"]
        elif word in PIECES:
            prefab, kind = PIECES[word]
            track.append(place(prefab, next_name(kind), f["x"]))
            if word == "ground":
                track[-1]["overrides"] = ground_overrides(look, where)
        elif word == "bridge":
            planks = int(f["planks"])
            if planks != f["planks"] or not 1 <= planks <= 40:
                raise CourseError("%s: a bridge has 1 to 40 planks" % where)
            name = next_name("Bridge")
            track.append(obj(name, children=[place("pieces/BridgePlank", "Plank%d" % k, BRIDGE_PLANK * k)
                                             for k in range(planks)], position=(short(f["x"]), 0, 0)))
        elif word == "checkpoint":
            points.append(place("pickups/Checkpoint", str(len(points) + 1), f["x"]))
        elif word == "star":
            k = int(f["number"])
            if k != f["number"] or k not in (1, 2, 3):
                raise CourseError("%s: stars are numbered 1, 2 and 3" % where)
            if k in stars:
                raise CourseError("%s: star %d is placed twice" % (where, k))
            stars[k] = place("pickups/Star", str(k), f["x"], f["y"])
        elif word == "coin":
            coins.append((f["x"], f["y"]))
        elif word == "coins":
            if f["every"] <= 0 or f["to"] < f["from"]:
                raise CourseError("%s: a row of coins runs forward, every more than 0 m" % where)
            count = int(round((f["to"] - f["from"]) / f["every"])) + 1
            coins += [(round(f["from"] + f["every"] * k, 3), f["y"]) for k in range(count)]
        elif word == "bomb":
            bombs.append(place("pickups/Bomb", next_name("Bomb"), f["x"], f["y"]))
        elif word == "water":
            hazards.append(place("pickups/Water", next_name("Water"), f["x"], f["y"]))
        elif word == "windmill":
            props.append(place("pickups/Windmill", next_name("Windmill"), f["x"], 0, f["z"]))
    if finish is None:
        raise CourseError("%s: no finish line" % path)
    if look is None:
        raise CourseError("%s: no look line" % path)
    missing = [k for k in (1, 2, 3) if k not in stars]
    if missing:
        raise CourseError("%s: star %s is missing" % (path, ", ".join(map(str, missing))))
    if not bombs:
        raise CourseError("%s: a course holds at least one bomb" % path)
    if not points:
        raise CourseError("%s: a course has a checkpoint besides its start" % path)
    xs = [p["position"][0] for p in points]
    if xs != sorted(xs) or not 0 < xs[0] or xs[-1] >= finish:
        raise CourseError("%s: checkpoints stand in order between the start and the finish" % path)

    run_out = place("pieces/Ground", "RunOut", finish + RUN_OUT_FIELD)
    run_out["overrides"] = ground_overrides(look, path)
    track += [run_out, place("pieces/Wall", "EndWall", finish + RUN_OUT_WALL)]
    start = place("pickups/Checkpoint", "0", 0)
    # The bike appears on the start gate, so its pole and flag on the camera's side stay away.
    start["overrides"] = [{"path": "PoleNear", "active": False}, {"path": "Flag", "active": False}]
    # The meadow's own backdrop has trees along the first 300 m already.
    props_from = 320 if look == "Meadow" else -20
    groups = [dict({"prefab": "looks/" + look, "name": "Look"}),
              looks.scenery(look, n, props_from, finish + RUN_OUT_FIELD),
              obj("Track", children=track), obj("SavePoites", children=[start] + points),
              obj("Stars", children=[stars[k] for k in (1, 2, 3)]),
              obj("Coins", children=[place("pickups/Coin", "Coin%d" % k, x, y) for k, (x, y) in enumerate(coins)]),
              obj("Bombs", children=bombs)]
    if hazards:
        groups.append(obj("Hazards", children=hazards))
    if props:
        groups.append(obj("Props", children=props))
    groups += [obj("EndPoint", position=(short(finish), 0, 0)), place("pickups/Finish", "Finish", finish),
               obj("Navigation", [{"type": "LevelNavigation", "EndPoint": "EndPoint", "Star1": "Stars/1",
                                   "Star2": "Stars/2", "Star3": "Stars/3",
                                   "Bomb": ["Bombs/" + b["name"] for b in bombs]}])]
    return obj("Course%02d" % n, children=groups), look


def load(n, path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return build(n, text, os.path.relpath(path))
