"""The set-up every course shares: the HUD canvas with its drive buttons and labels, the sound
manager and its sources."""
from objects import obj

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


def canvas():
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
    air = obj("AirTime", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -40], "sizeDelta": [600, 70]},
        {"type": "Text", "text": "", "fontSize": 44, "alignment": 4, "bold": True, "color": [1, 0.93, 0.35, 1],
         "raycastTarget": False}], active=False, layer="UI")
    flip = obj("FlipLabel", [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 140], "sizeDelta": [600, 140]},
        {"type": "Text", "text": "", "fontSize": 56, "alignment": 4, "bold": True, "color": [1, 1, 1, 1],
         "raycastTarget": False},
        {"type": "Animator", "controller": "FlipText"}], layer="UI")
    title = obj("TrackName", [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [24, -20], "sizeDelta": [420, 50]},
        {"type": "Text", "text": "TEST TRACK", "fontSize": 28, "alignment": 0, "bold": True,
         "color": [1, 1, 1, 0.8], "raycastTarget": False}], layer="UI")
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                          {"type": "CanvasManager", "AirtimeText": "Canvas/AirTime", "flipLabel": "Canvas/FlipLabel"}],
               children=[obj("Controls", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                            "sizeDelta": [0, 0]}], children=buttons, layer="UI"),
                         air, flip, title], layer="UI")


def sound_source(name, clip, volume=1.0):
    return obj(name, [{"type": "AudioSource", "clip": clip, "playOnAwake": False, "loop": False, "volume": volume}])


def sound_manager():
    return obj("SoundManager", [
        {"type": "SoundManger", "crackSound": "SoundManager/Crack", "crowdSound": "SoundManager/Crowd",
         "hitSound": "SoundManager/Hit", "coinSound": "SoundManager/Coin", "starsSound": "SoundManager/Stars",
         "checkPointSound": "SoundManager/CheckPoint", "tireLandSound": "SoundManager/TireLand"}],
        children=[sound_source("Crack", "sounds/bones.wav"), sound_source("Crowd", "sounds/crowd.wav", 0.8),
                  sound_source("Hit", "sounds/hit.wav"), sound_source("Coin", "sounds/coin.wav", 0.8),
                  sound_source("Stars", "sounds/star.wav"), sound_source("CheckPoint", "sounds/checkpoint.wav"),
                  sound_source("TireLand", "sounds/landing.wav", 0.8)])
