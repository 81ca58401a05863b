"""The tutorial's screens: the four prompts of the tutorial course (throttle, brake, lean, jump), each
a line of text with a pulsing ring and an arrow at the one button it asks for, and their pictures
and pulse; and the home scene's tutorial offer panel, whose child 0 is its content, with its start
button.

A prompt freezes the ride, so its pulse runs in real time. It covers the screen without taking taps:
the button it points at is pressed through it. Its line comes from the string table; the course
manager puts it in at the course's set-up, and the scene holds the English one for a picture taken
without it."""
import json
import os

from art import coverage, inside, png, round_rect_distance, supersampled
from menu_ui import GOLD, WHITE, button, fill, image, label, rect
from objects import obj

STRINGS = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "strings", "en.json"))
RING_COLOR = [1.0, 0.82, 0.2, 1]
OUTLINE = (0.1, 0.08, 0.1, 1.0)

# Each prompt: its panel (a GameManager field), the string-table key of its line and the buttons
# (children of the HUD's "Controls") it rings. At the lean prompt only lean back can be pressed.
PROMPTS = [("AccePanel", "promptThrottle", "Accelerate"), ("BrackPanel", "promptBrake", "Brake"),
           ("LeftRightPanel", "promptLean", "LeanBack"), ("JumpPanel", "promptJump", "Jump")]


def english(key):
    with open(STRINGS, encoding="utf-8") as f:
        return json.load(f)["strings"][key]


def ring(size=128, radius=30, stroke=12):
    """A rounded square outline, white with dark edges so it shows over sky and grass alike."""
    def px(x, y):
        d = abs(round_rect_distance(x + 0.5, y + 0.5, size, size, radius) + stroke / 2 + 2) - stroke / 2
        a = coverage(d)
        if a == 0:
            return (0, 0, 0, 0)
        edge = d > -3
        return (OUTLINE[0], OUTLINE[1], OUTLINE[2], a) if edge else (1, 1, 1, a)
    return png(size, size, px)


def arrow(size=96):
    """An arrow pointing down, white with a dark rim."""
    s = size

    def shape(scale):
        c = s / 2
        pts = [(0.36, 0.06), (0.64, 0.06), (0.64, 0.5), (0.86, 0.5), (0.5, 0.94), (0.14, 0.5), (0.36, 0.5)]
        return [(c + (x * s - c) * scale, c + (y * s - c) * scale) for x, y in pts]
    outer, core = shape(1.0), shape(0.8)

    def fill_px(x, y):
        if not inside(outer, x, y):
            return None
        return (1, 1, 1, 1) if inside(core, x, y) else OUTLINE
    return supersampled(size, fill_px)


def pulse_animation():
    # The ring swells and fades back, the arrow bobs towards the button: about once a second.
    return {"version": 1, "states": {
        "Pulse": {"loop": True, "length": 0.9, "tracks": [
            {"path": "Ring", "property": "scale", "keys": [
                {"t": 0, "value": 1.0, "ease": "easeInOut"}, {"t": 0.45, "value": 1.12, "ease": "easeInOut"},
                {"t": 0.9, "value": 1.0}]},
            {"path": "Ring", "component": "Image", "field": "color", "keys": [
                {"t": 0, "value": RING_COLOR, "ease": "easeInOut"},
                {"t": 0.45, "value": RING_COLOR[:3] + [0.45], "ease": "easeInOut"}, {"t": 0.9, "value": RING_COLOR}]},
            {"path": "Arrow", "component": "RectTransform", "field": "anchoredPosition", "relative": True, "keys": [
                {"t": 0, "value": [0, 0], "ease": "easeInOut"}, {"t": 0.45, "value": [0, -18], "ease": "easeInOut"},
                {"t": 0.9, "value": [0, 0]}]},
        ]}}}


def place_of(controls, name):
    """The layout rectangle of a drive button among the HUD's controls."""
    for child in controls["children"]:
        if child["name"] == name:
            return child["components"][0]
    raise KeyError("no control %r in the HUD" % name)


def prompt(name, key, target):
    anchor, pos, size = target["anchorMin"], target["anchoredPosition"], target["sizeDelta"]
    halo = rect(anchor, pos=pos, size=(size[0] + 44, size[1] + 44))
    # Above the button, pointing down at it.
    pointer = rect(anchor, pos=(pos[0], pos[1] + size[1] / 2 + 84), size=(84, 84))
    strip = image("Box", rect((0.5, 0.5), pos=(0, 60), size=(760, 96)),
                  "generated:gradient?size=32&a=#ffffff&b=#c8c8c8", [0.08, 0.1, 0.14, 0.78], raycast=False,
                  children=[label("Text", english(key), rect((0, 0), (1, 1), size=(-40, 0)), 36, WHITE, bold=True)])
    return image(name, fill(), None, [0, 0, 0, 0], raycast=False, active=False, children=[
        strip,
        image("Ring", halo, "ui/PromptRing.png", RING_COLOR, raycast=False),
        image("Arrow", pointer, "ui/PromptArrow.png", GOLD, raycast=False),
    ], extra=[{"type": "Animator", "controller": "PromptPulse", "defaultState": "Pulse", "unscaledTime": True}])


def prompts(controls):
    """The four prompt panels, each ringing its button among the HUD's controls."""
    return [prompt(name, key, place_of(controls, target)) for name, key, target in PROMPTS]


def offer_panel(menu_call, start_size=(360, 96)):
    """The home scene's tutorial offer: child 0 is the content, shown with the panel; START loads the
    tutorial course, LATER puts the offer away and starts the tutorial's tracking afresh."""
    box = image("Box", rect(size=(760, 420)), "ui/Panel.png", [0.07, 0.09, 0.15, 0.96], children=[
        label("Title", "NEW RIDER?", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(0, 66)), 50, GOLD,
              bold=True),
        label("Text", "Ride the tutorial course: it hands you the controls one at a time.",
              rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -116), size=(-80, 100)), 30, WHITE),
        button("Start", rect((0.5, 0), pivot=(0.5, 0), pos=(90, 40), size=start_size), "START",
               on_click=[menu_call("click_on_start")], color=(0.2, 0.68, 0.3, 1), size=40, keys=["Return"]),
        button("Later", rect((0.5, 0), pivot=(0.5, 0), pos=(-200, 40), size=(180, 96)), "LATER",
               on_click=[menu_call("tutorialStepsreset"), menu_call("ClickPlay")], color=(0.18, 0.45, 0.82, 1),
               size=32),
    ])
    content = obj("Content", [fill()], children=[box], layer="UI", active=False)
    return image("TutorialPanel", fill(), None, [0.02, 0.03, 0.07, 0.72], children=[content], active=False)


# The tracker's name for the game's tutorial.
TUTORIAL_ID = "stuntline.firstRide"


def add_offer(panels, fields, menu_call):
    """The offer panel among the home menu's panels, and the menu's fields that point at it."""
    panels.append(offer_panel(menu_call))
    fields.update({"Tutorial_panel": "HomeCanvas/TutorialPanel", "m_TutorialToStart": TUTORIAL_ID})


def outputs(dump):
    return {
        "ui/PromptRing.png": ring(),
        "ui/PromptArrow.png": arrow(),
        "animations/PromptPulse.anim.json": dump(pulse_animation()),
    }
