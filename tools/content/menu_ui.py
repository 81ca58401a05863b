"""Building blocks of the menu screens: layout rectangles, labels, images and buttons, and the 3D
set that the start-up screens and the home menu share, with its prefabs under prefabs/menu/: the
menu ground, the dirt pad and the turning showcase bike."""
from objects import obj

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.78, 0.18, 1]
INK = [0.08, 0.09, 0.12, 1]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    """A rectangle over the whole parent."""
    return rect((0, 0), (1, 1), size=(0, 0))


def label(name, text, r, size=28, color=WHITE, align=4, bold=False, active=None, extra=()):
    return obj(name, [r, {"type": "Text", "text": text, "fontSize": size, "alignment": align, "bold": bold,
                          "color": color, "raycastTarget": False}] + list(extra), layer="UI", active=active)


def shadowed(name, text, r, size, color=WHITE, offset=(4, -4), align=4):
    """A label over a dark copy of itself, nudged down and right: title lettering."""
    shadow = dict(r)
    shadow["anchoredPosition"] = [r["anchoredPosition"][0] + offset[0], r["anchoredPosition"][1] + offset[1]]
    return obj(name, children=[
        label("Shadow", text, shadow, size, [0, 0, 0, 0.55], align, True),
        label("Face", text, r, size, color, align, True)], layer="UI",
        components=[fill()])


def image(name, r, sprite=None, color=WHITE, children=None, active=None, raycast=True, extra=()):
    comp = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        comp["sprite"] = sprite
    return obj(name, [r, comp] + list(extra), children=children, layer="UI", active=active)


def call(target, cls, op, arg=None):
    c = {"target": target, "type": cls, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, r, caption, on_click=None, color=(0.98, 0.62, 0.12, 1), text_color=WHITE, size=34,
           sprite="ui/Button.png", keys=None, extra_children=()):
    """A button whose child 0 is its caption."""
    comps = [r, {"type": "Image", "sprite": sprite, "color": list(color)},
             {"type": "Button", "onClick": on_click or [], "pressedColor": [0.8, 0.8, 0.8, 1]}]
    if keys:
        comps.append({"type": "KeyboardShortcut", "keys": keys})
    return obj(name, comps, children=[label("Caption", caption, fill(), size, text_color, 4, True)] +
               list(extra_children), layer="UI")


def canvas(name, children, components=(), order=0):
    return obj(name, [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                       "sortingOrder": order}] + list(components), children=children, layer="UI")


def stage(camera_position, camera_euler, pad=(0, 0), fov=42, camera_extra=()):
    """The 3D set of a menu screen: the meadow look, the sun, the menu ground with its dirt pad
    under the showcase bike, and the main camera."""
    return [
        {"prefab": "looks/Meadow"},
        {"prefab": "course/Sun"},
        {"prefab": "menu/Ground"},
        {"prefab": "menu/Pad", "position": [pad[0], 0.02, pad[1]]},
        obj("Main Camera", [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": 300},
                            {"type": "AudioListener"}] + list(camera_extra),
            position=camera_position, euler=camera_euler, tag="MainCamera"),
    ]


def ground():
    return obj("Ground", [
        {"type": "ProceduralMesh", "shape": "box", "size": [200, 2, 200]},
        {"type": "MeshRenderer", "material": "Grass", "castShadows": False},
        {"type": "BoxCollider", "size": [200, 2, 200], "friction": 1.0}],
        position=(0, -1, 0), tag="Ground", layer="Ground")


def pad():
    return obj("Pad", [{"type": "ProceduralMesh", "shape": "cylinder", "radius": 2.6, "height": 0.04, "segments": 40},
                       {"type": "MeshRenderer", "material": "TrackDirt"}])


# The bike prefab as a showpiece: its bodies follow the animation instead of the physics, and its
# controller stays off, so nothing takes it for the ridden bike.
SHOWCASE_BODIES = ["Body", "FrontFork", "RearFork", "FrontWheel", "RearWheel"]


def showcase():
    overrides = [{"path": ".", "type": "BikeController", "enabled": False}]
    overrides += [{"path": b, "type": "RigidBody", "field": "isKinematic", "value": True} for b in SHOWCASE_BODIES]
    return obj("Showcase", [{"type": "Animator", "controller": "MenuShowcase", "defaultState": "Turntable"}],
               children=[{"prefab": "Bike", "name": "Bike", "position": [0, 0, 0], "overrides": overrides}])


def showcase_bike(position=(0, 0, 0)):
    return {"prefab": "menu/Showcase", "position": list(position)}


def showcase_animation():
    """The showpiece's states: a slow turn on the spot with the wheels rolling."""
    def spin(path, seconds, turns):
        return {"path": path, "property": "rotation", "keys": [
            {"t": 0, "value": [0, 0, 0]}, {"t": seconds, "value": [0, 0, -360 * turns]}]}
    turn = {"path": "", "property": "rotation", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 16, "value": [0, 360, 0]}]}
    return {"version": 1, "states": {
        "Turntable": {"loop": True, "length": 16, "tracks": [turn, spin("Bike/FrontWheel", 16, 24),
                                                                 spin("Bike/RearWheel", 16, 24)]},
    }}


def outputs(dump):
    prefabs = {"Ground": ground, "Pad": pad, "Showcase": showcase}
    out = {"prefabs/menu/%s.prefab.json" % name: dump({"version": 1, "root": make()}) for name, make in prefabs.items()}
    out["animations/MenuShowcase.anim.json"] = dump(showcase_animation())
    return out
