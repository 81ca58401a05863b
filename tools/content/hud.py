"""The course HUD, prefabs/course/Hud: the drive buttons, the timer, the course label, the progress
bar with its star markers, the lives, the tutorial prompts, and the course's panels (starting,
pause, game over, completion, tutorial end, the last course's congratulations, loading) with the
CanvasManager whose actions their buttons call; the rider input and the course scene's GameManager.

Contract the game's classes rely on: the five drive buttons are the first five children of
"Controls", which also holds the pause panel; each result row of the completion panel has its tick
as child 0's child 0 and its label as child 1; the lives' children 0 to 2 are the hearts, white;
the star markers lie on a bar 400 units long, placed from its start."""
from menu_ui import GOLD, WHITE, button, call, fill, image, label, rect
from objects import obj
import tutorial_ui

BAR_LENGTH = 400  # the star markers are placed at four times their percentage
SHADE = [0.02, 0.03, 0.07, 0.62]
BOX = [0.07, 0.09, 0.15, 0.94]
GREEN = (0.2, 0.68, 0.3, 1)
ORANGE = (0.98, 0.62, 0.12, 1)
BLUE = (0.18, 0.45, 0.82, 1)
RED = [0.92, 0.3, 0.22, 1]


def drive_button(name, caption, anchor, pos, size, press, release, action, font=30):
    comps = [
        rect(anchor, pos=pos, size=size),
        {"type": "Image", "sprite": "generated:gradient?size=32&a=#ffffff&b=#c8c8c8", "color": [0.12, 0.14, 0.18, 0.55]},
        {"type": "Button", "onPress": press, "onRelease": release,
         "normalColor": [1, 1, 1, 1], "pressedColor": [1.0, 0.75, 0.3, 1]},
        {"type": "KeyboardShortcut", "action": action}]
    return obj(name, comps, children=[label("Label", caption, fill(), font, [1, 1, 1, 0.95], bold=True)], layer="UI")


def drive(op, arg=None):
    return call("Input", "InputSystem", op, arg)


def canvas_call(op, arg=None):
    return call(".", "CanvasManager", op, arg)


def panel_button(name, caption, pos, size, on_click, color, keys=None, anchor=(0.5, 0), pivot=(0.5, 0), font=32):
    # Every panel button clicks.
    return button(name, rect(anchor, pivot=pivot, pos=pos, size=size), caption,
                  on_click=on_click + [canvas_call("ClickPlay")], color=color, size=font, keys=keys)


def heading(text, y=-34, size=50, color=WHITE, name="Title"):
    return label(name, text, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, y), size=(0, size + 16)), size, color,
                 bold=True)


def popping_box(size, children, pos=(0, 0)):
    """The panel's box, which pops in each time its panel first shows."""
    return image("Box", rect(pos=pos, size=size), "ui/Panel.png", BOX, children=children,
                 extra=[{"type": "Animator", "controller": "Panel", "defaultState": "PanelEnter"}])


def panel(name, box, shaded=True, active=False):
    """A panel over the whole screen: a dark veil (which also keeps taps off the ride) and its box."""
    children = [box]
    return image(name, fill(), None, SHADE if shaded else [0, 0, 0, 0], children=children, active=active)


def promotion(name, pos, size):
    # Filled with a promoted game's picture by the cross-promotion reader, which shows it; tapping it opens the game.
    return image(name, rect((0.5, 0), pivot=(0.5, 0), pos=pos, size=size), None, WHITE, active=False,
                 extra=[{"type": "Button", "onClick": [canvas_call("adButtonClick")]}])


def pause_panel():
    box = popping_box((560, 400), [
        heading("PAUSED"),
        label("Level", "", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -100), size=(0, 40)), 28, GOLD, bold=True),
        panel_button("Resume", "RESUME", (0, 176), (360, 84),
                     [canvas_call("PlayPause", True), canvas_call("SetFalse", "Controls/PlayPanel")], GREEN,
                     keys=["Return"], font=36),
        panel_button("Restart", "RESTART", (-96, 52), (172, 76), [canvas_call("LevelReset")], ORANGE, font=28),
        panel_button("Home", "HOME", (96, 52), (172, 76), [canvas_call("Home")], BLUE, font=28),
    ])
    return panel("PlayPanel", box)


def pause_button():
    return image("PauseButton", rect((1, 1), pivot=(1, 1), pos=(-18, -14), size=(76, 76)), "ui/Disc.png",
                 [0.08, 0.1, 0.15, 0.6], children=[
                     image("Sign", fill(), "ui/Pause.png", WHITE, raycast=False)],
                 extra=[{"type": "Button", "onClick": [canvas_call("PlayPause", False), canvas_call("ClickPlay")],
                         "pressedColor": [0.8, 0.8, 0.8, 1]}])


def controls():
    br, bl = [1, 0], [0, 0]
    buttons = [
        drive_button("Accelerate", "\u25b2\nGAS", br, [-120, 130], [180, 180],
                     [drive("SetMobileInputVertical", 1)], [drive("SetMobileInputVertical", 0)], "accelerate"),
        drive_button("Brake", "\u25bc\nBRAKE", br, [-320, 110], [160, 140],
                     [drive("SetMobileInputVertical", -1)], [drive("SetMobileInputVertical", 0)], "brake"),
        drive_button("LeanBack", "\u25c0\nLEAN", bl, [120, 120], [170, 170],
                     [drive("SetMobileInputHorizontal", -1), drive("TutorialLeftRight")],
                     [drive("SetMobileInputHorizontal", 0)], "leanBack"),
        drive_button("LeanForward", "\u25b6\nLEAN", bl, [320, 120], [170, 170],
                     [drive("SetMobileInputHorizontal", 1), drive("TutorialLeftRight")],
                     [drive("SetMobileInputHorizontal", 0)], "leanForward"),
        drive_button("Jump", "JUMP", br, [-120, 330], [150, 120],
                     [drive("BikeJump"), drive("TutorialJump")], [], "jump", font=28),
    ]
    # The finish locks the first five children; the pause panel sits beside them.
    return obj("Controls", [fill()], children=buttons + [pause_button(), pause_panel()], layer="UI")


def progress_bar():
    """The course's progress from the bike's start to its end point, a star marker for each star."""
    markers = [image("StarR%d" % k, rect((0, 0.5), pos=(0, 0), size=(34, 34)), "ui/StarEarned.png", WHITE,
                     raycast=False, extra=[{"type": "Animator", "controller": "StarMarker",
                                            "defaultState": "StarMarkerPop"}])
               for k in (1, 2, 3)]
    fill_bar = image("Fill", rect((0, 0), (0, 1), size=(0, 0)), "ui/Button.png", GOLD, raycast=False)
    handle = image("Handle", rect((0, 0.5), (0, 0.5), size=(26, 26)), "ui/Disc.png", WHITE, raycast=False)
    return image("Progress", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(BAR_LENGTH, 18)), "ui/Button.png",
                 [0.05, 0.07, 0.12, 0.65], raycast=False, children=[fill_bar, handle] + markers,
                 extra=[{"type": "Slider", "interactable": False, "fillRect": "Progress/Fill",
                         "handleRect": "Progress/Handle"}])


def lives():
    hearts = [image("Heart%d" % k, rect((0, 0.5), pivot=(0, 0.5), pos=(k * 48, 0), size=(42, 42)), "ui/Heart.png",
                    WHITE, raycast=False) for k in range(3)]
    return obj("Lives", [rect((0, 1), pivot=(0, 1), pos=(24, -66), size=(144, 44)), {"type": "PlayerLife"}],
               children=hearts, layer="UI")


def starting_panel():
    # No veil, and beside the bike rather than over it: the ride can start with it open.
    box = popping_box((460, 300), [
        heading("GET READY", y=-26, size=42, color=GOLD),
        label("Time", "Time: 0 Seconds", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -96), size=(0, 44)), 32,
              bold=True),
        label("Stars", "Collect 3 Star", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -142), size=(0, 44)), 32,
              bold=True),
        panel_button("Go", "GO!", (0, 28), (240, 76), [canvas_call("SetFalse", "StartingPanel")], GREEN,
                     keys=["Return"], font=36),
    ], pos=(-360, 60))
    p = panel("StartingPanel", box, shaded=False, active=True)
    p["components"].append({"type": "LevelStart", "TimeText": "StartingPanel/Box/Time",
                            "StarText": "StartingPanel/Box/Stars"})
    # The open space around the box lets taps through to the drive buttons.
    p["components"][1]["raycastTarget"] = False
    return p


def game_over_panel():
    box = popping_box((760, 460), [
        heading("CRASHED!", color=RED, size=56),
        label("Level", "", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -104), size=(0, 40)), 28, GOLD, bold=True),
        promotion("OverAd", (0, 148), (300, 150)),
        panel_button("Continue", "CONTINUE", (0, 36), (300, 88), [canvas_call("Reset")], GREEN, keys=["Return"],
                     font=36),
        panel_button("Restart", "RESTART", (-250, 36), (170, 76), [canvas_call("LevelReset")], ORANGE, font=26),
        panel_button("Home", "HOME", (250, 36), (170, 76), [canvas_call("Home")], BLUE, font=26),
    ])
    return panel("GameOverPanel", box)


def result_row(name, y, text):
    """A result row: child 0 the tick's box with the tick as its child 0 (hidden until earned), child 1 its label."""
    tick_box = image("TickBox", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(52, 52)), "ui/CourseEntry.png",
                     [0.16, 0.2, 0.3, 1], raycast=False, children=[
                         image("Tick", rect(size=(46, 46)), "ui/Tick.png", [0.4, 0.95, 0.4, 1], raycast=False,
                               active=False)])
    text_label = label("Text", text, rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(70, 0), size=(-70, 0)), 30,
                       align=3, bold=True)
    return obj(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(40, y), size=(460, 56))], children=[tick_box, text_label],
               layer="UI")


def complete_panel():
    stars = [image("Star%d" % k, rect((0.5, 1), pivot=(0.5, 1), pos=((k - 2) * 120, -150 + (12 if k == 2 else 0)),
                                      size=(104, 104)), "ui/StarEarned.png" if k == 1 else "ui/StarSlot.png", WHITE,
                   raycast=False) for k in (1, 2, 3)]
    box = popping_box((760, 600), [
        heading("LEVEL COMPLETE!", size=50, color=GOLD, y=-26),
        label("Level", "", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -92), size=(0, 40)), 28, bold=True),
        obj("Stars", [fill()], children=stars, layer="UI"),
        result_row("LevelStar", -270, "Pick 0/3 Star"),
        result_row("LevelTime", -334, "Pass Time 00:00/00:00"),
        promotion("Ad", (0, 128), (260, 130)),
        panel_button("Home", "HOME", (-150, 30), (220, 84), [canvas_call("Home")], BLUE, font=32),
        panel_button("Next", "NEXT \u25b6", (150, 30), (220, 84), [canvas_call("NextLevel")], GREEN, keys=["Return"],
                     font=32),
    ])
    return panel("CompletePanel", box)


def message_panel(name, title, text, buttons, size=(700, 360), title_color=GOLD):
    box = popping_box(size, [
        heading(title, color=title_color, size=50),
        label("Text", text, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -110), size=(-60, 100)), 30),
    ] + buttons)
    return panel(name, box)


def tutorial_panel():
    # Its way on is the course list, in the home menu.
    return message_panel("TutorialPanel", "TUTORIAL COMPLETE", "You have the controls. The courses are waiting!",
                         [panel_button("Courses", "COURSES", (0, 36), (300, 84), [canvas_call("CourseList")], GREEN,
                                       keys=["Return"], font=34)])


def congratulation_panel():
    # The last course's finish: no next course. Its own home button sits at the bottom right.
    return message_panel("CongoPanel", "CONGRATULATIONS!", "You rode all twenty courses. You are a Stuntline master!",
                         [panel_button("Home", "HOME", (-28, 28), (220, 84), [canvas_call("Home")], BLUE,
                                       keys=["Return"], anchor=(1, 0), pivot=(1, 0), font=32)], size=(760, 400))


def loading_panel():
    return image("LoadingPanel", fill(), None, [0.03, 0.05, 0.1, 1], active=False, children=[
        label("Text", "LOADING", rect(size=(600, 80)), 48, WHITE, bold=True,
              extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Blink"}])])


def hud():
    air = label("AirTime", "", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(600, 70)), 44, [1, 0.93, 0.35, 1],
                bold=True, active=False)
    flip = label("FlipLabel", "", rect(pos=(0, 140), size=(600, 140)), 56, WHITE, bold=True,
                 extra=[{"type": "Animator", "controller": "FlipText"}])
    # A course scene labels the course; the test track sets its own title on the same line.
    title = label("TrackName", "", rect((0, 1), pivot=(0, 1), pos=(24, -18), size=(420, 50)), 30, [1, 1, 1, 0.9],
                  align=0, bold=True)
    number = label("LevelNumber", "", rect((0, 1), pivot=(0, 1), pos=(24, -18), size=(420, 50)), 30, [1, 1, 1, 0.9],
                   align=0, bold=True)
    timer = label("Timer", "00:00", rect((1, 1), pivot=(1, 1), pos=(-112, -24), size=(200, 60)), 38,
                  [1, 1, 1, 0.95], align=2, bold=True, extra=[{"type": "TimeCounter"}])
    drive_controls = controls()
    prompts = tutorial_ui.prompts(drive_controls)
    manager = obj("GameManager", [
        {"type": "GameManager", "AccePanel": "AccePanel", "BrackPanel": "BrackPanel",
         "LeftRightPanel": "LeftRightPanel", "JumpPanel": "JumpPanel",
         "BrackButton": "Controls/Brake", "AcceButton": "Controls/Accelerate", "LeftButton": "Controls/LeanBack",
         "RightButton": "Controls/LeanForward", "JumpButton": "Controls/Jump", "TimeText": "Timer",
         # Entry 0 keeps its own text; the others show the course number.
         "LevelText": ["TrackName", "LevelNumber", "Controls/PlayPanel/Box/Level", "GameOverPanel/Box/Level",
                       "CompletePanel/Box/Level"]}])
    manager_fields = {
        "type": "CanvasManager", "AirtimeText": "AirTime", "flipLabel": "FlipLabel", "LoadingPanel": "LoadingPanel",
        "GameOverPanel": "GameOverPanel", "CompletePanel": "CompletePanel", "PlayPanel": "Controls/PlayPanel",
        "TutorialPanel": "TutorialPanel", "adImage": "CompletePanel/Box/Ad", "OveradImage": "GameOverPanel/Box/OverAd",
        "StartingPanel": "StartingPanel"}
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                          manager_fields,
                          {"type": "AudioSource", "clip": "sounds/click.ogg", "playOnAwake": False, "loop": False}],
               children=[air, flip, title, number, timer, lives(), progress_bar(), drive_controls] + prompts + [
                   starting_panel(), game_over_panel(), complete_panel(), tutorial_panel(), congratulation_panel(),
                   loading_panel(),
                   # The drive buttons call the rider input; it finds the bike by its tag. A course
                   # scene lists its course roots in the manager's Levels.
                   obj("Input", [{"type": "InputSystem"}]), manager], layer="UI")
