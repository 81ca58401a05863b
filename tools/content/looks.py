"""Course looks, each a prefab under prefabs/looks/ named in the course catalogue: the sky, fog and
ambient light of a course with the scenery around it."""
import random

from objects import mesh, obj, part


def scenery(seed, count, x_from, spacing, hills):
    out = []
    rnd = random.Random(seed)
    for i in range(count):
        x = x_from + i * spacing + rnd.uniform(-2, 2)
        z = rnd.uniform(9, 26)
        h = rnd.uniform(2.5, 4.5)
        out.append(obj("Tree%d" % i, children=[
            part("Trunk", "cylinder", "TreeTrunk", (0, h * 0.3, 0), radius=0.18, height=h * 0.6, segments=8),
            part("Crown", "sphere", "TreeLeaves", (0, h * 0.75, 0), radius=h * 0.32, segments=10, rings=6)],
            position=(x, 0, z)))
    for i, (x, z, r) in enumerate(hills):
        out.append(obj("Hill%d" % i, mesh("sphere", "Hill", radius=r, segments=24, rings=12), position=(x, -r * 0.6, z)))
    return obj("Scenery", children=out)


def meadow():
    # Green fields under a clear sky: trees beside the first 300 m and hills behind them.
    return obj("Meadow", [
        {"type": "RenderSettings", "ambientSkyColor": [0.62, 0.7, 0.82, 1], "ambientGroundColor": [0.36, 0.34, 0.3, 1],
         "fog": True, "fogColor": [0.74, 0.84, 0.93, 1], "fogStart": 60, "fogEnd": 260,
         "skyTopColor": [0.28, 0.52, 0.86, 1], "skyHorizonColor": [0.76, 0.86, 0.95, 1],
         "skyBottomColor": [0.56, 0.62, 0.58, 1], "shadowDistance": 40}],
        children=[scenery(4, 40, -20, 8, [(20, 70, 30), (110, 80, 40), (210, 75, 35), (300, 85, 45)])])


LOOKS = {"Meadow": meadow}


def outputs(dump):
    return {"prefabs/looks/%s.prefab.json" % name: dump({"version": 1, "root": make()}) for name, make in LOOKS.items()}
