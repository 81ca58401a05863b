"""The two course scenes, scenes/Levels (the tutorial course 0 and courses 1 to 10) and
scenes/Levels1 (courses 11 to 20; its entry 0 is an empty root that is never shown), and the course
roots under prefabs/courses/: each made from its description (course_files.py, courses/NN.course),
or a stub for a course that has none yet.

A course root is a prefab of its own, prefabs/courses/CourseNN, so that a course is edited in one
place. Its top level holds "SavePoites" (the checkpoints "0", "1", ... in order), "Stars" ("1", "2",
"3"), "EndPoint", "Finish" (the finish gate with its LevelCompleteScript) and "Navigation" (the
LevelNavigation with the end point, stars and bombs). The scene places every root and wires what
lies outside a root: the HUD's progress bar and star markers into its navigation, the completion
panels into its finish, and the roots into the GameManager's Levels."""
import json
import os

import course_files
from objects import obj

# Courses whose root is written by hand under prefabs/courses/ instead of made here.
HAND_WRITTEN = {0}
SCENES = {"Levels": list(range(0, 11)), "Levels1": [None] + list(range(11, 21))}


def root_name(n):
    return "Course%02d" % n


def place(prefab, x, name=None, y=0.0, z=0.0):
    o = {"prefab": prefab, "position": [x, y, z]}
    if name is not None:
        o["name"] = name
    return o


def start_gate():
    """Checkpoint "0": the bike appears on it, so its pole and flag on the camera's side stay away."""
    gate = place("pickups/Checkpoint", 0, "0")
    gate["overrides"] = [{"path": "PoleNear", "active": False}, {"path": "Flag", "active": False}]
    return gate


def stub(n):
    """A short course that holds the whole contract: a start and a second checkpoint, one to three
    kicker jumps with a bomb under the first, three stars, coins, a spinning prop and the finish.
    Ridden at full throttle it reaches the finish."""
    kickers = [40 + 65 * k for k in range(1 + n % 3)]
    finish = kickers[-1] + 90
    second = kickers[0] + 48
    coins = [place("pickups/Coin", 12 + 2.5 * k, "Coin%d" % k, y=0.8) for k in range(5)]
    pieces = [place("pieces/Ground", 150)]
    for k, x in enumerate(kickers):
        pieces += [place("pieces/Kicker", x, "Kicker%d" % k), place("pieces/Landing", x + 17.78, "Landing%d" % k)]
    # A run-out past the finish: the finished bike slides to a stop on its locked rear wheel
    # well short of the wall.
    pieces += [place("pieces/Ground", finish + 150, "RunOut"), place("pieces/Wall", finish + 120, "EndWall")]
    stars = [place("pickups/Star", x, str(k + 1), y=1.1) for k, x in enumerate((26, second + 6, finish - 10))]
    return obj(root_name(n), children=[
        {"prefab": "looks/Meadow", "name": "Look"},
        obj("Track", children=pieces),
        obj("SavePoites", children=[start_gate(), place("pickups/Checkpoint", second, "1")]),
        obj("Stars", children=stars),
        obj("Coins", children=coins),
        obj("Bombs", children=[place("pickups/Bomb", kickers[0] + 14, "Bomb0", y=0.35)]),
        obj("Props", children=[place("pickups/Windmill", kickers[0] + 20, "Windmill0", z=11)]),
        obj("EndPoint", position=(finish, 0, 0)),
        place("pickups/Finish", finish, "Finish"),
        obj("Navigation", [{"type": "LevelNavigation", "EndPoint": "EndPoint", "Star1": "Stars/1", "Star2": "Stars/2",
                            "Star3": "Stars/3", "Bomb": ["Bombs/Bomb0"]}]),
    ])


def wiring(n):
    """What a course root takes from the scene: the HUD's bar and markers, and the completion panels."""
    hud, done = "Canvas/Progress", "Canvas/CompletePanel"
    nav = {"LevelNev": hud, "StarR1": hud + "/StarR1", "StarR2": hud + "/StarR2", "StarR3": hud + "/StarR3"}
    fin = {"CompletePanel": done, "LevelTime": done + "/Box/LevelTime", "LevelStar": done + "/Box/LevelStar",
           "Star2": done + "/Box/Stars/Star2", "Star3": done + "/Box/Stars/Star3", "HomeButton": done + "/Box/Home",
           "NextButton": done + "/Box/Next", "CongoPanel": "Canvas/CongoPanel"}
    out = [{"path": "Navigation", "type": "LevelNavigation", "field": k, "value": v} for k, v in nav.items()]
    out += [{"path": "Finish", "type": "LevelCompleteScript", "field": k, "value": v} for k, v in fin.items()]
    return out


def scene(name, courses):
    roots = [root_name(n) if n is not None else "NoCourse" for n in courses]
    # Each course root holds its own look (sky, fog, sun), so the course shown lights the scene.
    objects = [{"prefab": "course/CameraRig"},
               {"prefab": "course/SoundManager"}, {"prefab": "course/Music"},
               {"prefab": "course/Hud", "overrides": [
                   {"path": "GameManager", "type": "GameManager", "field": "Levels", "value": roots}]}]
    # Only the course played is read and built: the others' roots stay empty and hidden.
    for n in courses:
        objects.append(obj("NoCourse") if n is None else
                       {"prefab": "courses/" + root_name(n), "name": root_name(n), "buildWhenShown": True,
                        "overrides": wiring(n)})
    return {"version": 1, "name": name, "objects": objects}


def outputs(dump):
    out = {"scenes/%s.scene.json" % name: dump(scene(name, courses)) for name, courses in SCENES.items()}
    described = course_files.description_files()
    catalogue = catalogue_looks()
    for n in (n for n in range(0, 21) if n not in HAND_WRITTEN):
        root, look = course_files.load(n, described[n]) if n in described else (stub(n), "Meadow")
        if catalogue.get(n) != look:
            raise course_files.CourseError("course %d has the look %s, the catalogue (%s) says %s" % (
                n, look, os.path.relpath(CATALOGUE), catalogue.get(n)))
        out["prefabs/courses/%s.prefab.json" % root_name(n)] = dump({"version": 1, "root": root})
    return out


CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "courses", "catalogue.json")


def catalogue_looks():
    """Each course's look as the course catalogue names it."""
    with open(CATALOGUE, encoding="utf-8") as f:
        return {c["number"]: c["look"] for c in json.load(f)["courses"]}
