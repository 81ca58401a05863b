"""The two start-up screens: the title over the showcase bike, a loading bar that fills over the
screen's wait, and a riding tip. The first screen also creates the objects that live for the run."""
import persistent
from menu_ui import GOLD, WHITE, canvas, image, label, rect, shadowed, showcase_bike, stage
from objects import obj

TIPS = {
    "Temp": "Tip: hold lean back in the air to turn a back flip",
    "Load_Home_Scene": "Tip: finish inside the target time for the third star",
}


def loading_bar(seconds):
    fill_image = image("Fill", rect((0, 0), (1, 1), size=(-8, -8)), "ui/Button.png", GOLD, raycast=False,
                       extra=[])
    fill_image["components"][1].update({"fillMethod": 1, "fillAmount": 0.0})
    bar = image("LoadingBar", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 84), size=(560, 30)), "ui/Button.png",
                [0.05, 0.06, 0.1, 0.7], children=[fill_image], raycast=False,
                extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Fill%d" % seconds}])
    return bar


def screen(name, script, seconds, camera, subtitle):
    ui = canvas("Canvas", [
        # Each veil reaches a few units past the screen's edge, where its clear end row lies.
        image("TopShade", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 6), size=(0, 290)), "ui/ShadeTop.png",
              WHITE, raycast=False),
        image("BottomShade", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, -6), size=(0, 240)),
              "ui/ShadeBottom.png", WHITE, raycast=False),
        shadowed("Title", "STUNTLINE", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -36), size=(0, 130)), 112),
        label("Subtitle", subtitle, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -160), size=(0, 50)), 30, GOLD,
              4, True),
        loading_bar(seconds),
        label("Loading", "LOADING", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 122), size=(560, 40)), 26, WHITE, 4,
              True, extra=[{"type": "Animator", "controller": "MenuLoading", "defaultState": "Blink"}]),
        label("Tip", TIPS[name], rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 30), size=(0, 40)), 24,
              [1, 1, 1, 0.85]),
    ])
    objects = stage(*camera) + [showcase_bike(position=(0, 0, 0)), ui, obj(name, [{"type": script}])]
    if name == "Temp":
        objects = persistent.instances() + objects
    return {"version": 1, "name": name, "objects": objects}


def loading_animation():
    # One bar over both screens: the first fills its first third in 5 s, the second the rest in 10 s.
    def fill(seconds, start, end):
        return {"loop": False, "length": seconds, "tracks": [
            {"path": "Fill", "component": "Image", "field": "fillAmount", "keys": [
                {"t": 0, "value": start}, {"t": seconds, "value": end}]}]}
    return {"version": 1, "states": {
        "Fill5": fill(5, 0.0, 1 / 3), "Fill10": fill(10, 1 / 3, 1.0),
        "Blink": {"loop": True, "length": 1.6, "tracks": [
            {"path": "", "component": "Text", "field": "color", "keys": [
                {"t": 0, "value": [1, 1, 1, 1], "ease": "easeInOut"}, {"t": 0.8, "value": [1, 1, 1, 0.35],
                                                                         "ease": "easeInOut"},
                {"t": 1.6, "value": [1, 1, 1, 1]}]}]},
    }}


def outputs(dump):
    return {
        "scenes/Temp.scene.json": dump(screen("Temp", "Temp", 5, ((0.0, 1.9, -7.4), (6, 0, 0)), "MOTO STUNT TRIALS")),
        "scenes/Load_Home_Scene.scene.json": dump(screen("Load_Home_Scene", "Load_Home_Scene", 10,
                                                         ((3.6, 1.7, -6.2), (5, -30, 0)),
                                                         "20 COURSES  \u2022  FLIPS  \u2022  STARS")),
        "animations/MenuLoading.anim.json": dump(loading_animation()),
    }
