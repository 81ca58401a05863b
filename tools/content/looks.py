"""Course looks, each a prefab under prefabs/looks/ named in the course catalogue and in a course's
description: the sky, fog and ambient light of a course, its sun, and the far backdrop. A course root
holds its look, so the course shown sets the scene's light; the props beside the track (scenery())
and the ground's materials (GROUND) follow the course's own length.

    Meadow  green fields, trees and round hills under a clear sky
    Canyon  a desert canyon: sand, red rock mesas and cacti in a hot orange haze
    Quarry  a gravel quarry: grey heaps, stacked containers, a crane and cones under an overcast sky
    Night   the fields at night: a dim blue moon, dark fog and a lamp post every 30 m beside the track"""
import random

from objects import mesh, obj, part

# The sun of each look: colour, intensity, shadow strength and its turn.
SUNS = {
    "Meadow": ([1.0, 0.96, 0.88, 1], 1.1, 0.6, (48, -35, 0)),
    "Canyon": ([1.0, 0.82, 0.6, 1], 1.25, 0.7, (30, -50, 0)),
    "Quarry": ([0.92, 0.94, 1.0, 1], 0.85, 0.4, (60, -20, 0)),
    "Night": ([0.6, 0.7, 1.0, 1], 0.6, 0.5, (40, 30, 0)),
}

SETTINGS = {
    "Meadow": {"ambientSkyColor": [0.62, 0.7, 0.82, 1], "ambientGroundColor": [0.36, 0.34, 0.3, 1],
               "fog": True, "fogColor": [0.74, 0.84, 0.93, 1], "fogStart": 60, "fogEnd": 260,
               "skyTopColor": [0.28, 0.52, 0.86, 1], "skyHorizonColor": [0.76, 0.86, 0.95, 1],
               "skyBottomColor": [0.56, 0.62, 0.58, 1], "shadowDistance": 40},
    "Canyon": {"ambientSkyColor": [0.8, 0.62, 0.45, 1], "ambientGroundColor": [0.5, 0.32, 0.2, 1],
               "fog": True, "fogColor": [0.93, 0.7, 0.48, 1], "fogStart": 50, "fogEnd": 230,
               "skyTopColor": [0.36, 0.5, 0.78, 1], "skyHorizonColor": [0.98, 0.74, 0.5, 1],
               "skyBottomColor": [0.7, 0.45, 0.3, 1], "shadowDistance": 40},
    "Quarry": {"ambientSkyColor": [0.62, 0.64, 0.68, 1], "ambientGroundColor": [0.4, 0.38, 0.36, 1],
               "fog": True, "fogColor": [0.7, 0.71, 0.72, 1], "fogStart": 40, "fogEnd": 200,
               "skyTopColor": [0.5, 0.54, 0.6, 1], "skyHorizonColor": [0.78, 0.78, 0.78, 1],
               "skyBottomColor": [0.5, 0.48, 0.45, 1], "shadowDistance": 35},
    "Night": {"ambientSkyColor": [0.3, 0.35, 0.52, 1], "ambientGroundColor": [0.14, 0.14, 0.2, 1],
              "fog": True, "fogColor": [0.1, 0.13, 0.24, 1], "fogStart": 30, "fogEnd": 170,
              "skyTopColor": [0.04, 0.06, 0.17, 1], "skyHorizonColor": [0.2, 0.25, 0.44, 1],
              "skyBottomColor": [0.04, 0.05, 0.08, 1], "shadowDistance": 30},
}

# The ground pieces' field and track strip in each look (the Ground prefab's own are the meadow's).
GROUND = {"Meadow": ("Grass", "TrackDirt"), "Canyon": ("Sand", "SandTrack"), "Quarry": ("Gravel", "QuarryTrack"),
          "Night": ("NightGrass", "NightTrack")}


def sun(look):
    colour, intensity, strength, euler = SUNS[look]
    return obj("Sun", [{"type": "Light", "color": colour, "intensity": intensity, "shadows": True,
                        "shadowStrength": strength}], euler=euler)


def tree(name, x, z, h):
    return obj(name, children=[
        part("Trunk", "cylinder", "TreeTrunk", (0, h * 0.3, 0), radius=0.18, height=h * 0.6, segments=8),
        part("Crown", "sphere", "TreeLeaves", (0, h * 0.75, 0), radius=h * 0.32, segments=10, rings=6)],
        position=(x, 0, z))


def hills(material, spots):
    # Sunk to 0.6 of their radius: the bands wholly under the ground are left out.
    return [obj("Hill%d" % i, mesh("sphere", material, radius=r, segments=24, rings=12, cutBelow=0.6),
                position=(x, -r * 0.6, z))
            for i, (x, z, r) in enumerate(spots)]


def meadow():
    # Green fields under a clear sky: trees beside the first 300 m (the test track's) and hills behind them.
    rnd = random.Random(4)
    trees = []
    for i in range(40):
        x = -20 + i * 8 + rnd.uniform(-2, 2)
        trees.append(tree("Tree%d" % i, x, rnd.uniform(9, 26), rnd.uniform(2.5, 4.5)))
    backdrop = trees + hills("Hill", [(20, 70, 30), (110, 80, 40), (210, 75, 35), (300, 85, 45)])
    return look_prefab("Meadow", backdrop)


def look_prefab(name, backdrop):
    return obj(name, [dict({"type": "RenderSettings"}, **SETTINGS[name])],
               children=[sun(name), obj("Scenery", children=backdrop)])


def scenery(look, seed, x_from, x_to):
    """The props beside a course's track from x_from to x_to, drawn from the look's kinds."""
    rnd = random.Random(seed)
    out = []
    x = x_from
    i = 0
    while x < x_to:
        z = rnd.uniform(9, 30)
        if look == "Meadow":
            out.append(tree("Tree%d" % i, x, z, rnd.uniform(2.5, 4.5)))
            x += rnd.uniform(6, 11)
        elif look == "Canyon":
            if i % 3 == 0:
                w, h = rnd.uniform(8, 16), rnd.uniform(9, 22)
                out.append(obj("Mesa%d" % i, children=[
                    part("Rock", "box", "CanyonRock", (0, h / 2, 0), (0, rnd.uniform(0, 40), 0), size=[w, h, w * 0.8]),
                    part("Cap", "box", "CanyonCap", (0, h + 0.4, 0), (0, rnd.uniform(0, 40), 0),
                         size=[w * 1.1, 0.8, w * 0.9])], position=(x, 0, z + 20)))
            else:
                h = rnd.uniform(1.6, 3.2)
                out.append(obj("Cactus%d" % i, children=[
                    part("Stem", "capsule", "Cactus", (0, h / 2, 0), radius=0.22, height=h),
                    part("Arm", "capsule", "Cactus", (0.35, h * 0.55, 0), (0, 0, -35), radius=0.15, height=h * 0.45)],
                    position=(x, 0, z * 0.6 + 4)))
            x += rnd.uniform(8, 16)
        elif look == "Quarry":
            kind = i % 4
            if kind == 0:
                r = rnd.uniform(4, 9)
                out.append(obj("Heap%d" % i, mesh("sphere", "Heap", radius=r, segments=16, rings=8),
                               position=(x, -r * 0.45, z + 8), scale=(1.4, 0.7, 1.0)))
            elif kind == 1:
                out.append(obj("Containers%d" % i, children=[
                    part("Lower", "box", "Container", (0, 1.3, 0), size=[6, 2.6, 2.4]),
                    part("Upper", "box", "ContainerBlue", (0.8, 3.9, 0), (0, 8, 0), size=[6, 2.6, 2.4])],
                    position=(x, 0, z)))
            elif kind == 2:
                h = rnd.uniform(16, 24)
                out.append(obj("Crane%d" % i, children=[
                    part("Mast", "box", "Container", (0, h / 2, 0), size=[1.2, h, 1.2]),
                    part("Jib", "box", "Container", (-4, h, 0), size=[16, 0.9, 0.9]),
                    part("Counterweight", "box", "Steel", (3.5, h - 1.0, 0), size=[2.2, 1.6, 1.4])],
                    position=(x, 0, z + 14)))
            else:
                out.append(obj("Cones%d" % i, children=[
                    part("Cone%d" % k, "cylinder", "MarkerRed", (k * 1.2, 0.35, 0), radius=0.2, height=0.7,
                         segments=10) for k in range(3)], position=(x, 0, 5.5)))
            x += rnd.uniform(10, 18)
        else:  # Night: a lamp post every 30 m beside the track, and trees in the dark beyond
            out.append(obj("Lamp%d" % i, children=[
                part("Post", "cylinder", "Steel", (0, 2.5, 0), radius=0.08, height=5.0, segments=8),
                part("Arm", "box", "Steel", (0, 5.0, -0.6), size=[0.12, 0.12, 1.3]),
                part("Bulb", "sphere", "LampGlow", (0, 4.85, -1.2), radius=0.28, segments=10, rings=6),
                part("Pool", "cylinder", "LampPool", (0, 0.02, -2.2), radius=2.2, height=0.01, segments=20)],
                position=(x, 0, 4.2)))
            out.append(tree("Tree%d" % i, x + rnd.uniform(5, 20), z + 6, rnd.uniform(3, 5)))
            x += 30
        i += 1
    return obj("Scenery", children=out)


def canyon():
    return look_prefab("Canyon", hills("CanyonRock", [(60, 160, 60), (260, 180, 70), (520, 170, 65), (800, 190, 80),
                                                      (1100, 175, 70), (1400, 185, 75), (1700, 180, 70)]))


def quarry():
    return look_prefab("Quarry", hills("Heap", [(80, 140, 50), (330, 150, 60), (640, 145, 55), (950, 160, 65),
                                                (1250, 150, 60), (1550, 155, 60), (1850, 150, 55)]))


def night():
    return look_prefab("Night", hills("NightHill", [(100, 120, 45), (400, 130, 55), (750, 125, 50), (1100, 135, 60),
                                                    (1450, 125, 50), (1800, 130, 55)]))


LOOKS = {"Meadow": meadow, "Canyon": canyon, "Quarry": quarry, "Night": night}


def outputs(dump):
    return {"prefabs/looks/%s.prefab.json" % name: dump({"version": 1, "root": make()}) for name, make in LOOKS.items()}
