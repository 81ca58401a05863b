"""Track pieces: ridden blocks swept from a side outline, the ground, the end wall, the distance
markers and the scenery around the track."""
import math
import random

from objects import mesh, obj, part, r3

GROUND_FRICTION = 1.0

def polygon_block(name, poly, material, side_material=None, tag="Ground", width=4.0):
    """A solid block whose side outline (counter-clockwise, x forward, y up) is swept across z; its top is ridden."""
    half = width / 2
    verts = []
    for x, y in poly:
        verts.append(r3([x, y, half]))
        verts.append(r3([x, y, -half]))
    idx = []
    n = len(poly)
    for i in range(n):
        a, b = 2 * i, 2 * ((i + 1) % n)
        idx += [a, b, a + 1, b, b + 1, a + 1]
    return obj(name, [
        {"type": "ProceduralMesh", "shape": "extrusion", "profile": [r3(p)[:2] for p in poly],
         "path": [[0, 0, half], [0, 0, -half]], "capEnds": True, "uvScale": [1, 1]},
        {"type": "MeshRenderer", "material": material},
        {"type": "MeshCollider", "vertices": verts, "indices": idx, "friction": GROUND_FRICTION}],
        tag=tag, layer="Ground")


def ramp_top(x_start, radius, angle_deg, straight, steps=16):
    """A ramp's ridden surface: a circular transition from flat up to angle_deg, then a straight run to the lip.
    The straight end keeps both wheels on one line at take-off, so the lip does not kick the rear up."""
    th = math.radians(angle_deg)
    pts = []
    for i in range(steps + 1):
        a = th * i / steps
        pts.append((x_start + radius * math.sin(a), radius * (1 - math.cos(a))))
    x, y = pts[-1]
    pts.append((x + straight * math.cos(th), y + straight * math.sin(th)))
    return pts


def kicker():
    # Rises 2 m over about 10 m from x = 60: a short round-in, then a straight 11 degree run to the lip at x = 70.
    top = ramp_top(59.22, 8.0, 11.31, 9.41)
    lip = top[-1]
    pts = [(top[0][0], -0.05), (lip[0], -0.05)] + list(reversed(top))
    return polygon_block("Kicker", pts, "RampWood")


def landing():
    # A steep face that a short jump can still climb, a small table, then a long gentle slope down.
    pts = [(77.0, -0.05), (100.0, -0.05), (100.0, 0.0), (82.0, 2.2), (80.0, 2.2), (77.0, 0.0)]
    return polygon_block("Landing", pts, "RampWood")


def tall_ramp():
    # Curves up from flat at x = 139 to 38 degrees and runs straight to a lip 4.8 m up at x = 150; the
    # landing slope starts under the lip and runs down to the ground at x = 210.
    top = ramp_top(139.0, 14.0, 38.0, 3.0, steps=24)
    lip = top[-1]
    pts = [(top[0][0], -0.05), (210.0, -0.05), (210.0, 0.0), (lip[0] + 0.5, lip[1] - 0.4)] + list(reversed(top))
    return polygon_block("TallRamp", pts, "RampWood")


def ground():
    return obj("Ground", [
        {"type": "ProceduralMesh", "shape": "box", "size": [360, 2, 60]},
        {"type": "MeshRenderer", "material": "Grass"},
        {"type": "BoxCollider", "size": [360, 2, 60], "friction": GROUND_FRICTION}],
        children=[obj("Track", mesh("box", "TrackDirt", size=[360, 0.02, 3.2]), position=(0, 1.005, 0))],
        position=(145, -1, 0), tag="Ground", layer="Ground")


def wall():
    return obj("EndWall", [
        {"type": "ProceduralMesh", "shape": "box", "size": [2, 5, 8]},
        {"type": "MeshRenderer", "material": "WallBrick"},
        {"type": "BoxCollider", "size": [2, 5, 8]}], position=(261, 2.5, 0), tag="Road")


def markers():
    out = []
    for x in range(0, 260, 10):
        mat = "MarkerRed" if x % 50 == 0 else "MarkerWhite"
        out.append(obj("Marker%d" % x, children=[
            part("Post", "box", mat, (0, 0.5, 0), size=[0.08, 1.0, 0.08]),
            part("Board", "box", mat, (0, 1.05, 0), size=[0.4, 0.22, 0.04])], position=(x, 0, 4.0)))
    return obj("Markers", children=out)


def scenery():
    out = []
    rnd = random.Random(4)
    for i in range(40):
        x = -20 + i * 8 + rnd.uniform(-2, 2)
        z = rnd.uniform(9, 26)
        h = rnd.uniform(2.5, 4.5)
        out.append(obj("Tree%d" % i, children=[
            part("Trunk", "cylinder", "TreeTrunk", (0, h * 0.3, 0), radius=0.18, height=h * 0.6, segments=8),
            part("Crown", "sphere", "TreeLeaves", (0, h * 0.75, 0), radius=h * 0.32, segments=10, rings=6)],
            position=(x, 0, z)))
    for i, (x, z, r) in enumerate([(20, 70, 30), (110, 80, 40), (210, 75, 35), (300, 85, 45)]):
        out.append(obj("Hill%d" % i, mesh("sphere", "Hill", radius=r, segments=24, rings=12), position=(x, -r * 0.6, z)))
    return obj("Scenery", children=out)
