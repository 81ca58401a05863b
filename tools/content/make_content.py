#!/usr/bin/env python3
"""Writes the game's generated content: the bike prefab with its rider and poses (bike.py,
rider.py), the track pieces (pieces.py), the pickups and markers (pickups.py), the set-up every
course shares (course_setup.py) with the course HUD and its panels (hud.py, its pictures in
hud_art.py), the two course scenes and the stub courses (course_scenes.py), the course looks
(looks.py), the materials (materials.py), and the menus: the persistent objects (persistent.py),
the menu set and showcase bike (menu_ui.py), the start-up screens (startup_screens.py), the home
menu (home.py) and their pictures (art.py, home_art.py).

Courses place these prefabs: the test track is a hand-written scene file, each numbered course a
root prefab under prefabs/courses/ made from its description, courses/NN.course here (course_files.py
tells how to write one; until a course has one, a stub stands in).
The files this writes are generated; edit the module of their subject here and run it again
instead of editing them by hand:

    python3 tools/content/make_content.py            # rewrite the files
    python3 tools/content/make_content.py --check    # compare with the committed files

The check regenerates into a temporary folder and exits non-zero naming every file that differs
or is missing, and every file in a folder the generator owns that it no longer makes.
"""
import argparse
import filecmp
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import bike  # noqa: E402
import course_files  # noqa: E402
import course_scenes  # noqa: E402
import course_setup  # noqa: E402
import home  # noqa: E402
import home_art  # noqa: E402
import hud_art  # noqa: E402
import looks  # noqa: E402
import materials  # noqa: E402
import menu_ui  # noqa: E402
import persistent  # noqa: E402
import pickups  # noqa: E402
import pieces  # noqa: E402
import shop_ui  # noqa: E402
import startup_screens  # noqa: E402
import tutorial_ui  # noqa: E402
from objects import dump  # noqa: E402

ASSETS = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def outputs():
    """Every generated file: its path under assets/ and its text."""
    out = materials.outputs()
    out["prefabs/Bike.prefab.json"] = dump(bike.bike_prefab())
    for subject in (pieces, pickups, course_setup, looks, persistent, menu_ui, startup_screens, home, art, hud_art,
                    home_art, shop_ui, course_scenes, tutorial_ui):
        out.update(subject.outputs(dump))
    return out


# Folders whose every file the generator makes; a file it no longer makes is left over.
OWNED_FOLDERS = ["materials", "prefabs/pieces", "prefabs/pickups", "prefabs/course", "prefabs/looks", "prefabs/menu",
                 "ui", "shop"]


def write_all(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(text, bytes):  # pictures
            with open(path, "wb") as f:
                f.write(text)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def check(assets, files):
    """Names of the committed files that differ from what the generator makes now."""
    with tempfile.TemporaryDirectory(prefix="stuntline-content-") as tmp:
        write_all(tmp, files)
        bad = []
        for rel in sorted(files):
            committed = os.path.join(assets, rel)
            if not os.path.isfile(committed):
                bad.append((rel, "is missing"))
            elif not filecmp.cmp(os.path.join(tmp, rel), committed, shallow=False):
                bad.append((rel, "differs from the generator's output"))
        for folder in OWNED_FOLDERS:
            if not os.path.isdir(os.path.join(assets, folder)):
                continue
            for name in sorted(os.listdir(os.path.join(assets, folder))):
                rel = folder + "/" + name
                if rel not in files:
                    bad.append((rel, "is not made by the generator (left over?)"))
        return bad


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    parser.add_argument("--assets", default=ASSETS, help="the assets folder (default: the repository's)")
    parser.add_argument("--courses", default=course_files.COURSES,
                        help="the folder of course descriptions (default: courses/ beside this)")
    args = parser.parse_args(argv)
    course_files.COURSES = args.courses
    try:
        files = outputs()
    except course_files.CourseError as e:
        print("make_content: %s" % e, file=sys.stderr)
        return 2
    if not args.check:
        write_all(args.assets, files)
        return 0
    bad = check(args.assets, files)
    for rel, why in bad:
        print("make_content: %s %s" % (os.path.join(args.assets, rel), why), file=sys.stderr)
    if bad:
        print("make_content: run python3 tools/content/make_content.py and commit the result", file=sys.stderr)
        return 1
    print("make_content: %d generated files match" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
