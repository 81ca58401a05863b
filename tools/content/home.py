"""The home menu: the title, the star total, the showcase bike, the course-list button and the
course list itself, twenty entries on one page of five columns."""
from menu_ui import (GOLD, INK, WHITE, button, call, canvas, fill, image, label, rect, shadowed, showcase_bike,
                     stage)
from objects import obj

COURSES = 20
COLUMNS = 5
ENTRY = (200, 124)
GAP = (24, 18)
STAR = 40


def menu_call(op, arg=None):
    return call("HomeCanvas", "UIManager", op, arg)


def course_entry(n):
    """Entry of course n: child 0 its button and number, 1-3 the star slots, 4 the lock."""
    col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
    tint = (0.16, 0.42, 0.78, 1) if n <= 10 else (0.55, 0.24, 0.7, 1)
    content = button("Button", fill(), str(n), on_click=[menu_call("LevelSelection", n)], color=tint, size=46,
                     sprite="ui/CourseEntry.png")
    content["children"][0]["components"][0] = rect((0, 0), (1, 1), pos=(0, 18), size=(0, -36))
    stars = [image("Star%d" % k, rect((0.5, 0), pivot=(0.5, 0), pos=((k - 2) * (STAR + 6), 10), size=(STAR, STAR)),
                   "ui/StarSlot.png", [1, 1, 1, 0.9], raycast=False) for k in (1, 2, 3)]
    lock = image("Lock", rect((1, 1), pivot=(1, 1), pos=(-8, -8), size=(30, 30)), "ui/Lock.png", [1, 1, 1, 0.9],
                 raycast=False)
    return obj("Course%d" % n, [
        rect((0, 1), pivot=(0, 1), pos=(col * (ENTRY[0] + GAP[0]), -row * (ENTRY[1] + GAP[1])), size=ENTRY),
        {"type": "LevelStars", "StarDark": "ui/StarSlot.png", "StarLight": "ui/StarEarned.png"}],
        children=[content] + stars + [lock], layer="UI")


def level_panel():
    rows = (COURSES + COLUMNS - 1) // COLUMNS
    width = COLUMNS * ENTRY[0] + (COLUMNS - 1) * GAP[0]
    height = rows * ENTRY[1] + (rows - 1) * GAP[1]
    grid = obj("LevelMain", [rect((0.5, 0.5), pos=(0, -24), size=(width, height))],
               children=[course_entry(n) for n in range(1, COURSES + 1)], layer="UI")
    close = button("Close", rect((1, 1), pivot=(1, 1), pos=(-28, -22), size=(72, 72)), "\u2715",
                   on_click=[menu_call("SetFalse", "HomeCanvas/LevelPanel")], color=(0.85, 0.25, 0.2, 1), size=34,
                   sprite="ui/Disc.png")
    header = label("Header", "SELECT A COURSE", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -26), size=(0, 64)), 44,
                   WHITE, 4, True)
    return image("LevelPanel", fill(), None, [0.03, 0.05, 0.1, 0.86], children=[header, grid, close], active=False)


def home_panel():
    title = shadowed("Title", "STUNTLINE", rect((0, 1), (0, 1), pivot=(0, 1), pos=(56, -40), size=(700, 120)), 96,
                     align=3)
    subtitle = label("Subtitle", "MOTO STUNT TRIALS", rect((0, 1), (0, 1), pivot=(0, 1), pos=(62, -150),
                                                            size=(600, 44)), 30, GOLD, 3, True)
    badge = image("StarBadge", rect((1, 1), pivot=(1, 1), pos=(-32, -32), size=(210, 76)), "ui/Button.png",
                  [0.05, 0.07, 0.12, 0.7], raycast=False, children=[
                      image("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(54, 54)), "ui/StarEarned.png",
                            WHITE, raycast=False),
                      label("StarText", "0", rect((0, 0), (1, 1), pos=(34, 0), size=(-84, 0)), 40, WHITE, 4, True),
                  ])
    play = button("Play", rect((0, 0), pivot=(0, 0), pos=(64, 84), size=(380, 120)), "PLAY",
                  on_click=[menu_call("SetTrue", "HomeCanvas/LevelPanel")], size=56)
    hint = label("Hint", "Choose a course and ride it to the finish", rect((0, 0), (0, 0), pivot=(0, 0),
                                                                             pos=(66, 36), size=(700, 40)),
                 24, [1, 1, 1, 0.85], 3)
    # Reaches past the left edge, where the veil's clear end column lies.
    shade = image("Shade", rect((0, 0), (0.55, 1), pivot=(0, 0.5), pos=(-30, 0), size=(30, 0)), "ui/ShadeLeft.png",
                  WHITE, raycast=False)
    return obj("HomePanel", [fill()], children=[shade, title, subtitle, badge, play, hint], layer="UI")


def loading_screen():
    return image("LoadingScreen", fill(), None, [0.03, 0.05, 0.1, 1], active=False, children=[
        shadowed("Title", "STUNTLINE", rect((0, 0.5), (1, 0.5), pos=(0, 60), size=(0, 120)), 88),
        label("Loading", "LOADING COURSE", rect((0, 0.5), (1, 0.5), pos=(0, -50), size=(0, 50)), 32, GOLD, 4, True,
              extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Blink"}]),
    ])


def home():
    ui = canvas("HomeCanvas", [home_panel(), level_panel(), loading_screen()], components=[
        {"type": "UIManager", "LoadingScreen": "HomeCanvas/LoadingScreen",
         "StarText": "HomeCanvas/HomePanel/StarBadge/StarText", "Level_panel": "HomeCanvas/LevelPanel",
         "LevelMain": "HomeCanvas/LevelPanel/LevelMain", "StarSprite": "ui/StarEarned.png"}])
    music = obj("Music", [{"type": "AudioSource", "clip": "sounds/music_home.wav", "loop": True, "playOnAwake": False,
                           "volume": 0.45}, {"type": "BGSound"}])
    objects = stage((0.6, 1.7, -6.4), (6, 0, 0), pad=(1.9, 0)) + [showcase_bike(position=(1.9, 0, 0)), music, ui]
    return {"version": 1, "name": "Home", "objects": objects}


def outputs(dump):
    return {"scenes/Home.scene.json": dump(home())}
