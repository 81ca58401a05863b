"""The set-up every course shares, each a prefab under prefabs/course/: the camera rig, the sun,
the sound manager, the music, and the HUD (hud.py) with its drive buttons, labels, panels, the
rider input and the course's GameManager. A course places them and sets its own HUD title."""
from bike import BODY_Y
from hud import hud
from objects import obj
from pieces import marker


def sound_source(name, clip, volume=1.0):
    return obj(name, [{"type": "AudioSource", "clip": clip, "playOnAwake": False, "loop": False, "volume": volume}])


def sound_manager():
    return obj("SoundManager", [
        {"type": "SoundManger", "crackSound": "Crack", "crowdSound": "Crowd", "hitSound": "Hit", "coinSound": "Coin",
         "starsSound": "Stars", "checkPointSound": "CheckPoint", "tireLandSound": "TireLand"}],
        children=[sound_source("Crack", "sounds/bones.ogg"), sound_source("Crowd", "sounds/crowd.ogg", 0.8),
                  sound_source("Hit", "sounds/hit.ogg"), sound_source("Coin", "sounds/coin.ogg", 0.8),
                  sound_source("Stars", "sounds/star.ogg"), sound_source("CheckPoint", "sounds/checkpoint.ogg"),
                  sound_source("TireLand", "sounds/landing.ogg", 0.8)])


def music():
    return obj("Music", [{"type": "AudioSource", "clip": "sounds/music_course.ogg", "loop": True, "playOnAwake": False,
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
