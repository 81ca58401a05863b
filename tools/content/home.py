"""The home menu: the title, the lifetime statistics, the star total and the coin balance, the gift
icon, the course list with its twenty entries, the settings (music, sound, buttons or tilt), the
achievements with their progress, the rate-us panel that the back key opens, and the loading screen.

The menu's root, HomeCanvas, holds by child index: 0 the home panel, 1 the course list, 2 the
overlay of the settings and the achievements (the back key closes child 1, then child 2), 3 and 4
the shop's bike and rider showrooms (showroom_panels), then the rate-us panel, the panels of other
modules (MORE_PANELS) and, over everything, the loading screen."""
from menu_ui import (GOLD, WHITE, button, call, canvas, fill, image, label, rect, shadowed, showcase_bike, stage)
from objects import obj
import shop_ui
import tutorial_ui
import services_ui

COURSES = 20
COLUMNS = 5
ENTRY = (200, 118)
GAP = (24, 14)
STAR = 40
BLACK = [0, 0, 0, 1]
DIM = [0.02, 0.03, 0.07, 0.78]
BOX = [0.09, 0.11, 0.19, 0.97]
CARD = [0.05, 0.07, 0.12, 0.72]
SOFT = [1, 1, 1, 0.78]
ACHIEVEMENTS = 8

# Camera poses: the home view (where the main camera starts; its sway settles at this heading and
# pitch) and the shop's two showroom views.
HOME_VIEW = ((-3.9, 1.75, -3.3), (10, 45, 0))
BIKE_VIEW = ((-0.2, 1.05, -2.3), (6, 45, 0))
MAN_VIEW = ((0.75, 1.75, -1.35), (14, 45, 0))
BIKE_AT = (2.0, 0, 0.6)


def menu_call(op, arg=None):
    return call("HomeCanvas", "UIManager", op, arg)


CLICK = menu_call("ClickPlay")


def at(anchor, pos, size, pivot=None):
    """A rectangle of a fixed size at an anchor of its parent (pivot at the anchor unless given)."""
    return rect(anchor, pivot=pivot or anchor, pos=pos, size=size)


# ---------------------------------------------------------------- the home panel

def badge(name, icon, value_name, pos, width=236):
    return image(name, at((1, 1), pos, (width, 76)), "ui/Button.png", CARD, raycast=False, children=[
        image("Icon", at((0, 0.5), (14, 0), (54, 54)), icon, WHITE, raycast=False),
        label(value_name, "0", rect((0, 0), (1, 1), pos=(28, 0), size=(-100, 0)), 38, WHITE, 5, True),
    ])


def stat_row(i, caption, value_name, unit=None):
    y = -22 - i * 56
    row = [label("Caption", caption, rect((0, 1), (1, 1), pivot=(0, 1), pos=(26, y), size=(-52, 48)), 26, SOFT, 3,
                 True),
           label(value_name, "0", rect((0, 1), (1, 1), pivot=(1, 1), pos=(-58 if unit else -26, y), size=(-52, 48)), 36,
                 WHITE, 5, True)]
    if unit:
        row.append(label("Unit", unit, at((1, 1), (-24, y - 8), (34, 40)), 24, SOFT, 5))
    return obj("Row%d" % i, [fill()], children=row, layer="UI")


def stats_card():
    return image("Stats", at((0, 1), (56, -212), (420, 188)), "ui/Panel.png", CARD, raycast=False, children=[
        stat_row(0, "BACK FLIPS", "BFText"),
        stat_row(1, "FRONT FLIPS", "FFText"),
        stat_row(2, "BEST AIR TIME", "AirText", "s"),
    ])


def open_overlay(panel, other):
    return [menu_call("SetTrue", "HomeCanvas/Panels"), menu_call("SetTrue", "HomeCanvas/Panels/" + panel),
            menu_call("SetFalse", "HomeCanvas/Panels/" + other), CLICK]


def home_panel():
    title = shadowed("Title", "STUNTLINE", at((0, 1), (56, -36), (700, 120)), 96, align=3)
    subtitle = label("Subtitle", "MOTO STUNT TRIALS", at((0, 1), (62, -146), (600, 44)), 30, GOLD, 3, True)
    stars = badge("StarBadge", "ui/StarEarned.png", "StarText", (-32, -120))
    coins = badge("CoinBadge", "ui/Coin.png", "Coin", (-32, -32))
    gift = image("Gift", at((1, 1), (-67, -204), (80, 80)), "ui/Gift.png", WHITE, extra=[
        {"type": "Button", "onClick": [menu_call("clickonGift"), CLICK], "pressedColor": [0.8, 0.8, 0.8, 1]},
        {"type": "Animator", "controller": "GiftIcon", "defaultState": "GiftIdle"}])
    play = button("Play", at((0, 0), (56, 78), (380, 124)), "PLAY",
                  on_click=[menu_call("SetTrue", "HomeCanvas/LevelPanel"), CLICK], size=60)
    # The shop's own calls join the click here.
    side = [("Shop", "SHOP", (0.16, 0.66, 0.4, 1), [CLICK]),
            ("Settings", "SETTINGS", (0.2, 0.46, 0.86, 1), open_overlay("SettingsPanel", "AchievementsPanel")),
            ("Achievements", "TROPHIES", (0.58, 0.3, 0.78, 1), open_overlay("AchievementsPanel", "SettingsPanel"))]
    buttons = [button(name, at((0, 0), (458 + i * 196, 98), (182, 84)), caption, on_click=calls, color=color, size=30)
               for i, (name, caption, color, calls) in enumerate(side)]
    quit_button = button("Quit", at((1, 0), (-32, 24), (150, 48)), "QUIT", on_click=[CLICK, menu_call("CloseApp")],
                         color=(0.8, 0.22, 0.2, 1), size=24)
    # Reaches past the left edge, where the veil's clear end column lies.
    shade = image("Shade", rect((0, 0), (0.55, 1), pivot=(0, 0.5), pos=(-30, 0), size=(30, 0)), "ui/ShadeLeft.png",
                  WHITE, raycast=False)
    bottom = image("ShadeBottom", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, -2), size=(0, 240)),
                   "ui/ShadeBottom.png", [1, 1, 1, 0.8], raycast=False)
    return obj("HomePanel", [fill()], children=[shade, bottom, title, subtitle, stats_card(), stars, coins, gift, play]
               + buttons + [quit_button], layer="UI")


# ---------------------------------------------------------------- the course list

def course_entry(n):
    """Entry of course n: child 0 its button and number, 1-3 the star slots, 4 the lock."""
    col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
    tint = (0.16, 0.42, 0.78, 1) if n <= 10 else (0.55, 0.24, 0.7, 1)
    content = button("Button", fill(), str(n), on_click=[menu_call("LevelSelection", n)], color=tint, size=46,
                     sprite="ui/CourseEntry.png")
    content["children"][0]["components"][0] = rect((0, 0), (1, 1), pos=(0, 18), size=(0, -36))
    stars = [image("Star%d" % k, rect((0.5, 0), pivot=(0.5, 0), pos=((k - 2) * (STAR + 6), 10), size=(STAR, STAR)),
                   "ui/StarSlot.png", [1, 1, 1, 0.9], raycast=False) for k in (1, 2, 3)]
    lock = image("Lock", at((1, 1), (-8, -8), (30, 30)), "ui/Lock.png", [1, 1, 1, 0.9], raycast=False)
    return obj("Course%d" % n, [
        at((0, 1), (col * (ENTRY[0] + GAP[0]), -row * (ENTRY[1] + GAP[1])), ENTRY),
        {"type": "LevelStars", "StarDark": "ui/StarSlot.png", "StarLight": "ui/StarEarned.png"}],
        children=[content] + stars + [lock], layer="UI")


def close_button(target, pos=(-20, -20)):
    return button("Close", at((1, 1), pos, (72, 72)), "\u2715", on_click=[menu_call("SetFalse", target), CLICK],
                  color=(0.85, 0.25, 0.2, 1), size=34, sprite="ui/Disc.png")


def level_panel():
    rows = (COURSES + COLUMNS - 1) // COLUMNS
    width = COLUMNS * ENTRY[0] + (COLUMNS - 1) * GAP[0]
    height = rows * ENTRY[1] + (rows - 1) * GAP[1]
    # Hung under the header, so a wide phone's shorter canvas keeps the two apart.
    grid = obj("LevelMain", [at((0.5, 1), (0, -104), (width, height), pivot=(0.5, 1))],
               children=[course_entry(n) for n in range(1, COURSES + 1)], layer="UI")
    header = label("Header", "SELECT A COURSE", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -26), size=(0, 64)), 44,
                   WHITE, 4, True)
    return image("LevelPanel", fill(), None, [0.03, 0.05, 0.1, 0.86],
                 children=[header, grid, close_button("HomeCanvas/LevelPanel", (-28, -22))], active=False)


# ---------------------------------------------------------------- settings and achievements

def box(name, size, title, children, extra=()):
    header = label("Header", title, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -22), size=(0, 60)), 42, WHITE, 4,
                   True)
    return image(name, at((0.5, 0.5), (0, 0), size), "ui/Panel.png", BOX, active=False,
                 children=[header] + children + [close_button("HomeCanvas/Panels")], extra=extra)


def setting_row(i, caption, control):
    return obj("Row%d" % i, [at((0, 1), (0, -112 - i * 104), (760, 96), pivot=(0, 1))], layer="UI", children=[
        label("Caption", caption, at((0, 0.5), (56, 0), (300, 60)), 32, WHITE, 3, True)] + control)


def switch(name, on_click):
    return obj(name, [at((1, 0.5), (-64, 0), (120, 56)), {"type": "Image", "sprite": "ui/SwitchOn.png",
                                                          "color": WHITE, "raycastTarget": True},
                      {"type": "Button", "onClick": on_click, "pressedColor": [0.85, 0.85, 0.85, 1]}], layer="UI")


def option(name, caption, chosen, pos, mode):
    return button(name, at((1, 0.5), pos, (176, 64)), caption, on_click=[menu_call("Control", mode), CLICK],
                  color=WHITE, text_color=BLACK if chosen else WHITE, size=26,
                  sprite="ui/OptionChosen.png" if chosen else "ui/OptionOther.png")


def settings_panel():
    music = switch("MusicButton", [menu_call("Music", "HomeCanvas/Panels/SettingsPanel/Row0/MusicButton"), CLICK])
    sound = switch("SoundButton", [menu_call("Sound", "HomeCanvas/Panels/SettingsPanel/Row1/SoundButton"), CLICK])
    by = option("ByButton", "BUTTONS", True, (-248, 0), "BUTTON")
    tilt = option("TiltButton", "TILT", False, (-56, 0), "TILT")
    note = label("Note", "Tilt: lean the bike by tilting the phone", at((0.5, 0), (0, 28), (660, 36)), 22, SOFT, 4)
    return box("SettingsPanel", (760, 470), "SETTINGS", [
        setting_row(0, "MUSIC", [music]), setting_row(1, "SOUND", [sound]),
        setting_row(2, "CONTROLS", [by, tilt]), note])


ROW = (540, 116)


def achievement_row(i):
    """Row i of the achievements board: 0 the medal, 1 the name, 2 what earns it, 3 the progress line,
    4 the progress bar with its fill as child 0, 5 the state."""
    col, row = i // 4, i % 4
    bar = image("Bar", at((0, 0), (96, 12), (ROW[0] - 112, 6)), None, [1, 1, 1, 0.16], raycast=False,
                children=[image("Fill", fill(), None, GOLD, raycast=False)])
    bar["children"][0]["components"][1].update({"fillMethod": 1, "fillAmount": 0})
    return image("Achievement%d" % i, at((0, 1), (col * (ROW[0] + 24), -row * (ROW[1] + 12)), ROW), "ui/Panel.png",
                 [1, 1, 1, 0.06], raycast=False, children=[
                     image("Medal", at((0, 0.5), (18, 0), (62, 62)), "ui/Medal.png", [0.55, 0.58, 0.66, 1],
                           raycast=False),
                     label("Title", "", at((0, 1), (96, -8), (300, 34), pivot=(0, 1)), 26, WHITE, 3, True),
                     label("Detail", "", at((0, 1), (96, -42), (430, 28), pivot=(0, 1)), 20, SOFT, 3),
                     label("Progress", "", at((0, 1), (96, -70), (430, 28), pivot=(0, 1)), 20, WHITE, 3, True),
                     bar,
                     label("State", "", at((1, 1), (-16, -10), (140, 30)), 20, GOLD, 5, True),
                 ])


def achievements_panel():
    width = 2 * ROW[0] + 24
    rows = obj("Rows", [at((0.5, 1), (0, -96), (width, 4 * ROW[1] + 36), pivot=(0.5, 1))], layer="UI",
               children=[achievement_row(i) for i in range(ACHIEVEMENTS)])
    return box("AchievementsPanel", (width + 64, 640), "TROPHIES", [rows], extra=[
        {"type": "AchievementBoard", "Rows": "HomeCanvas/Panels/AchievementsPanel/Rows"}])


def overlay():
    return image("Panels", fill(), None, DIM, active=False, children=[settings_panel(), achievements_panel()])


# ---------------------------------------------------------------- the rest of the root's children

def showroom_panels():
    """Children 3 and 4 of the menu: the shop's bike and rider showrooms."""
    return [obj(name, [fill()], layer="UI", active=False) for name in ("BikeShowroom", "ManShowroom")]


# Panels that other modules add to the menu, over its own and under the loading screen, and the
# menu's fields that point at them.
MORE_PANELS = []
MORE_FIELDS = {}
tutorial_ui.add_offer(MORE_PANELS, MORE_FIELDS, menu_call)


def rate_panel():
    """The rate-us panel: 0 its box, 1 the row whose children 1-5 are the rating stars, 2 the later
    button, 3 the review message."""
    prompt = image("Box", at((0.5, 0.5), (0, 10), (660, 400)), "ui/Panel.png", BOX, raycast=True, children=[
        label("Header", "ENJOYING STUNTLINE?", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(0, 56)), 40,
              WHITE, 4, True),
        label("Line", "Tap a star to rate the game", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -92), size=(0, 40)),
              26, SOFT, 4),
    ])
    stars = [image("Track", fill(), "ui/Button.png", [1, 1, 1, 0.08], raycast=False)]
    for k in range(1, 6):
        stars.append(obj("Star%d" % k, [at((0, 0.5), (18 + (k - 1) * 92, 0), (80, 80), pivot=(0, 0.5)),
                                         {"type": "Image", "sprite": "ui/StarSlot.png", "color": WHITE,
                                          "raycastTarget": True},
                                         {"type": "Button", "onClick": [CLICK],
                                          "pressedColor": [0.8, 0.8, 0.8, 1]}], layer="UI"))
    row = obj("Stars", [at((0.5, 0.5), (0, 6), (478, 100))], children=stars, layer="UI")
    later = button("Later", at((0.5, 0.5), (0, -126), (220, 70)), "LATER",
                   on_click=[menu_call("SetFalse", "HomeCanvas/RateUsPanel"), CLICK], color=(0.36, 0.4, 0.5, 1),
                   size=28)
    review = label("Review", "Thank you! Tell us what would make the game better.",
                   at((0.5, 0.5), (0, -66), (600, 40)), 24, GOLD, 4, True, active=False,
                   extra=[{"type": "Animator", "controller": "ReviewMessage", "enabled": False}])
    return image("RateUsPanel", fill(), None, DIM, active=False, children=[prompt, row, later, review])


def loading_screen():
    return image("LoadingScreen", fill(), None, [0.03, 0.05, 0.1, 1], active=False, children=[
        shadowed("Title", "STUNTLINE", rect((0, 0.5), (1, 0.5), pos=(0, 60), size=(0, 120)), 88),
        label("Loading", "LOADING COURSE", rect((0, 0.5), (1, 0.5), pos=(0, -50), size=(0, 50)), 32, GOLD, 4, True,
              extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Blink"}]),
    ])


def menu_fields():
    home = "HomeCanvas/HomePanel/"
    settings = "HomeCanvas/Panels/SettingsPanel/"
    fields = {
        "type": "UIManager", "BikePos": "BikePos", "ManPos": "ManPos", "RateauPanel": "HomeCanvas/RateUsPanel",
        "LoadingScreen": "HomeCanvas/LoadingScreen", "Coin": home + "CoinBadge/Coin",
        "BFText": home + "Stats/Row0/BFText", "FFText": home + "Stats/Row1/FFText",
        "AirText": home + "Stats/Row2/AirText", "StarText": home + "StarBadge/StarText", "Gift": home + "Gift",
        "Level_panel": "HomeCanvas/LevelPanel",
        "control_bg": ["ui/OptionChosen.png", "ui/OptionOther.png"],
        "RateasSprite": ["ui/StarEarned.png"] * 5 + ["ui/StarSlot.png"] * 5,
        "LevelMain": "HomeCanvas/LevelPanel/LevelMain", "StarSprite": "ui/StarEarned.png",
        "TiltButton": settings + "Row2/TiltButton", "ByButton": settings + "Row2/ByButton",
        "OnOffSprite": ["ui/SwitchOn.png", "ui/SwitchOff.png"],
        "MusicButton": settings + "Row0/MusicButton", "SoundButton": settings + "Row1/SoundButton",
    }
    fields.update(MORE_FIELDS)
    return fields


def home():
    children = [home_panel(), level_panel(), overlay()] + showroom_panels() + [rate_panel()] + MORE_PANELS
    ui = canvas("HomeCanvas", children + [loading_screen()], components=[
        menu_fields(), {"type": "AudioSource", "clip": "sounds/click.ogg", "playOnAwake": False, "loop": False}])
    music = obj("Music", [{"type": "AudioSource", "clip": "sounds/music_home.ogg", "loop": True, "playOnAwake": False,
                           "volume": 0.45}, {"type": "BGSound"}])
    poses = [obj("BikePos", position=BIKE_VIEW[0], euler=BIKE_VIEW[1]),
             obj("ManPos", position=MAN_VIEW[0], euler=MAN_VIEW[1])]
    objects = stage(HOME_VIEW[0], HOME_VIEW[1], pad=(BIKE_AT[0], BIKE_AT[2]),
                    camera_extra=[{"type": "CameraRotation"}])
    objects += [showcase_bike(position=BIKE_AT)] + poses + [music, ui]
    services_ui.add(ui, objects)
    return shop_ui.furnish({"version": 1, "name": "Home", "objects": objects})


def outputs(dump):
    return {"scenes/Home.scene.json": dump(home())}
