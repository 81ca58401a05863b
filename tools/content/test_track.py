"""The test track scene: a straight run with a kicker, a landing, a tall ramp and an end wall."""
import bike
from course_setup import canvas, sound_manager
from objects import obj
from pieces import ground, kicker, landing, markers, scenery, tall_ramp, wall


def test_track():
    sounds = sound_manager()
    objects = [
        obj("GlobalVariable", [{"type": "GlobalVariable"}]),
        obj("Environment", [
            {"type": "RenderSettings", "ambientSkyColor": [0.62, 0.7, 0.82, 1], "ambientGroundColor": [0.36, 0.34, 0.3, 1],
             "fog": True, "fogColor": [0.74, 0.84, 0.93, 1], "fogStart": 60, "fogEnd": 260,
             "skyTopColor": [0.28, 0.52, 0.86, 1], "skyHorizonColor": [0.76, 0.86, 0.95, 1],
             "skyBottomColor": [0.56, 0.62, 0.58, 1], "shadowDistance": 40}]),
        obj("Sun", [{"type": "Light", "color": [1.0, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True,
                     "shadowStrength": 0.6}], euler=(48, -35, 0)),
        obj("Main Camera", [
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 500},
            {"type": "SmoothFollow", "target": "BikePos", "distance": 6, "heightDamping": 2, "rotationDamping": 3,
             "CamFlg": True},
            {"type": "AudioListener"}], position=(0, 2, -6), tag="MainCamera"),
        obj("BikePos", [{"type": "BikePos"}], position=(0, bike.BODY_Y, 0)),
        obj("Input", [{"type": "InputSystem", "Bike": "Bike"}]),
        sounds,
        obj("Music", [{"type": "AudioSource", "clip": "sounds/music_course.wav", "loop": True, "playOnAwake": False,
                       "volume": 0.45}, {"type": "BGSound"}]),
        {"prefab": "Bike", "name": "Bike", "position": [0, 0, 0]},
        ground(), kicker(), landing(), tall_ramp(), wall(), markers(), scenery(),
        canvas(),
    ]
    return {"version": 1, "name": "TestTrack", "objects": objects}
