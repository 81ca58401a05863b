"""The set-up every course shares, each a prefab under prefabs/course/: the camera rig, the sun,
the sound manager, the music, and the HUD with its drive buttons, labels, tutorial prompts, the
rider input and the course's GameManager. A course places them and sets its own HUD title."""
from bike import BODY_Y
from objects import obj
from pieces import marker


def ui_button(name, label, anchor, pos, size, press, release, keys, font=30):
    comps = [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
         "anchoredPosition": pos, "sizeDelta": size},
        {"type": "Image", "sprite": "generated:gradient?size=32&a=#ffffff&b=#c8c8c8", "color": [0.12, 0.14, 0.18, 0.55]},
        {"type": "Button", "onPress": press, "onRelease": release,
         "normalColor": [1, 1, 1, 1], "pressedColor": [1.0, 0.75, 0.3, 1]},
        {"type": "KeyboardShortcut", "keys": keys}]
    text = obj("Label", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": label, "fontSize": font, "alignment": 4, "bold": True, "color": [1, 1, 1, 0.95],
         "raycastTarget": False}])
    return obj(name, comps, children=[text], layer="UI")


def call(op, arg=None, cls="InputSystem"):
    c = {"target": "Input", "type": cls, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def label(name, anchor, pivot, pos, size, text, font, color, align=4, active=None):
    return obj(name, [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
         "anchoredPosition": pos, "sizeDelta": size},
        {"type": "Text", "text": text, "fontSize": font, "alignment": align, "bold": True, "color": color,
         "raycastTarget": False}], active=active, layer="UI")


def prompt(name, text):
    # A tutorial prompt across the middle of the screen; the tutorial shows it and the prompted control hides it.
    return obj(name, [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 40], "sizeDelta": [640, 120]},
        {"type": "Image", "sprite": "generated:gradient?size=32&a=#ffffff&b=#c8c8c8", "color": [0.1, 0.12, 0.16, 0.7],
         "raycastTarget": False}],
        children=[label("Text", [0.5, 0.5], [0.5, 0.5], [0, 0], [600, 100], text, 34, [1, 1, 1, 1])],
        active=False, layer="UI")


def hud():
    br, bl = [1, 0], [0, 0]
    buttons = [
        ui_button("Accelerate", "▲\nGAS", br, [-120, 130], [180, 180],
                  [call("SetMobileInputVertical", 1)], [call("SetMobileInputVertical", 0)], ["Up", "W"]),
        ui_button("Brake", "▼\nBRAKE", br, [-320, 110], [160, 140],
                  [call("SetMobileInputVertical", -1)], [call("SetMobileInputVertical", 0)], ["Down", "S"]),
        ui_button("LeanBack", "◀\nLEAN", bl, [120, 120], [170, 170],
                  [call("SetMobileInputHorizontal", -1), call("TutorialLeftRight")],
                  [call("SetMobileInputHorizontal", 0)], ["Left", "A"]),
        ui_button("LeanForward", "▶\nLEAN", bl, [320, 120], [170, 170],
                  [call("SetMobileInputHorizontal", 1), call("TutorialLeftRight")],
                  [call("SetMobileInputHorizontal", 0)], ["Right", "D"]),
        ui_button("Jump", "JUMP", br, [-120, 330], [150, 120],
                  [call("BikeJump"), call("TutorialJump")], [], ["Space"], font=28),
    ]
    air = label("AirTime", [0.5, 1], [0.5, 1], [0, -40], [600, 70], "", 44, [1, 0.93, 0.35, 1], active=False)
    flip = label("FlipLabel", [0.5, 0.5], [0.5, 0.5], [0, 140], [600, 140], "", 56, [1, 1, 1, 1])
    flip["components"].append({"type": "Animator", "controller": "FlipText"})
    # The course sets its own title; the course number goes under it.
    title = label("TrackName", [0, 1], [0, 1], [24, -20], [420, 50], "", 28, [1, 1, 1, 0.8], align=0)
    number = label("LevelNumber", [0, 1], [0, 1], [24, -62], [420, 40], "", 24, [1, 1, 1, 0.7], align=0)
    timer = label("Timer", [1, 1], [1, 1], [-24, -20], [200, 50], "00:00", 32, [1, 1, 1, 0.9], align=2)
    timer["components"].append({"type": "TimeCounter"})
    prompts = [prompt("AccePanel", "Hold GAS to ride"), prompt("BrackPanel", "Press BRAKE to slow down"),
               prompt("LeftRightPanel", "Lean with the arrows"), prompt("JumpPanel", "Press JUMP to hop")]
    manager = obj("GameManager", [
        {"type": "GameManager", "AccePanel": "AccePanel", "BrackPanel": "BrackPanel",
         "LeftRightPanel": "LeftRightPanel", "JumpPanel": "JumpPanel",
         "BrackButton": "Controls/Brake", "AcceButton": "Controls/Accelerate", "LeftButton": "Controls/LeanBack",
         "RightButton": "Controls/LeanForward", "JumpButton": "Controls/Jump", "TimeText": "Timer",
         "LevelText": ["TrackName", "LevelNumber"]}])
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                          {"type": "CanvasManager", "AirtimeText": "AirTime", "flipLabel": "FlipLabel"}],
               children=[obj("Controls", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                            "sizeDelta": [0, 0]}], children=buttons, layer="UI"),
                         air, flip, title, number, timer] + prompts + [
                         # The drive buttons call the rider input; it finds the bike by its tag. A course
                         # scene lists its course roots in the manager's Levels.
                         obj("Input", [{"type": "InputSystem"}]), manager], layer="UI")


def sound_source(name, clip, volume=1.0):
    return obj(name, [{"type": "AudioSource", "clip": clip, "playOnAwake": False, "loop": False, "volume": volume}])


def sound_manager():
    return obj("SoundManager", [
        {"type": "SoundManger", "crackSound": "Crack", "crowdSound": "Crowd", "hitSound": "Hit", "coinSound": "Coin",
         "starsSound": "Stars", "checkPointSound": "CheckPoint", "tireLandSound": "TireLand"}],
        children=[sound_source("Crack", "sounds/bones.wav"), sound_source("Crowd", "sounds/crowd.wav", 0.8),
                  sound_source("Hit", "sounds/hit.wav"), sound_source("Coin", "sounds/coin.wav", 0.8),
                  sound_source("Stars", "sounds/star.wav"), sound_source("CheckPoint", "sounds/checkpoint.wav"),
                  sound_source("TireLand", "sounds/landing.wav", 0.8)])


def music():
    return obj("Music", [{"type": "AudioSource", "clip": "sounds/music_course.wav", "loop": True, "playOnAwake": False,
                          "volume": 0.45}, {"type": "BGSound"}])


def sun():
    return obj("Sun", [{"type": "Light", "color": [1.0, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True,
                        "shadowStrength": 0.6}], euler=(48, -35, 0))


def camera_rig():
    # BikePos keeps itself on the bike body; the main camera trails it.
    return obj("CameraRig", children=[
        obj("Main Camera", [
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 500},
            {"type": "SmoothFollow", "target": "BikePos", "distance": 6, "heightDamping": 2, "rotationDamping": 3,
             "CamFlg": True},
            {"type": "AudioListener"}], position=(0, 2, -6), tag="MainCamera"),
        obj("BikePos", [{"type": "BikePos"}], position=(0, BODY_Y, 0)),
    ])


def distance_markers():
    # A post every 10 m along the far side of the track, a red one every 50 m.
    posts = []
    for x in range(0, 260, 10):
        post = marker("MarkerRed" if x % 50 == 0 else "MarkerWhite")
        post["name"] = "Marker%d" % x
        post["position"] = [x, 0, 4.0]
        posts.append(post)
    return obj("Markers", children=posts)


SET_UP = {"CameraRig": camera_rig, "DistanceMarkers": distance_markers, "Sun": sun, "SoundManager": sound_manager, "Music": music, "Hud": hud}


def outputs(dump):
    return {"prefabs/course/%s.prefab.json" % name: dump({"version": 1, "root": make()})
            for name, make in SET_UP.items()}
