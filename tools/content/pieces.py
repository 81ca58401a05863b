"""Track pieces, each a prefab under prefabs/pieces/ that a course places by position.

A piece's origin is where it meets the ground at its start: x runs along the course, y up from
the ground's top, z across the track. Ridden surfaces are tagged "Ground" (the bike's probes look
for it); a surface that ends a run when the rider's body touches it is tagged "Road"."""
import math

from objects import mesh, obj, part, r3

GROUND_FRICTION = 1.0
TRACK_WIDTH = 4.0

# Pieces that move: they stay in the course's plane and pitch only about z, like the bike.
PLANE_CONSTRAINTS = 8 | 16 | 32  # freeze position z, rotation x and y


def polygon_block(name, poly, material, tag="Ground", width=TRACK_WIDTH, position=None, components=None):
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
        {"type": "MeshCollider", "vertices": verts, "indices": idx, "friction": GROUND_FRICTION}] + (components or []),
        tag=tag, layer="Ground", position=position)


def ramp_top(radius, angle_deg, straight, steps=16):
    """A ramp's ridden surface from x = 0: a circular transition from flat up to angle_deg, then a straight
    run to the lip. The straight end keeps both wheels on one line at take-off, so the lip does not kick
    the rear up."""
    th = math.radians(angle_deg)
    pts = []
    for i in range(steps + 1):
        a = th * i / steps
        pts.append((radius * math.sin(a), radius * (1 - math.cos(a))))
    x, y = pts[-1]
    pts.append((x + straight * math.cos(th), y + straight * math.sin(th)))
    return pts


def kicker():
    # Rises 2 m over about 10 m: a short round-in, then a straight 11 degree run to the lip.
    top = ramp_top(8.0, 11.31, 9.41)
    lip = top[-1]
    return polygon_block("Kicker", [(0, -0.05), (lip[0], -0.05)] + list(reversed(top)), "RampWood")


def landing():
    # A steep face that a short jump can still climb, a small table, then a long gentle slope down.
    return polygon_block("Landing", [(0, -0.05), (23.0, -0.05), (23.0, 0.0), (5.0, 2.2), (3.0, 2.2), (0, 0.0)],
                         "RampWood")


def tall_ramp():
    # Curves up from flat to 38 degrees and runs straight to a lip 4.8 m up, 11 m on; the landing slope
    # starts under the lip and runs down to the ground 71 m from the start.
    top = ramp_top(14.0, 38.0, 3.0, steps=24)
    lip = top[-1]
    return polygon_block("TallRamp", [(0, -0.05), (71.0, -0.05), (71.0, 0.0), (lip[0] + 0.5, lip[1] - 0.4)]
                         + list(reversed(top)), "RampWood")


def gap():
    # A take-off deck and a landing deck 1.6 m up with 8 m of nothing between them: the ground below is
    # the course's own, so a short jump drops into the gap and climbs out over the landing deck's ramp.
    h = 1.6
    takeoff = [(0, -0.05), (14.0, -0.05), (14.0, h), (8.0, h)]
    landing_deck = [(22.0, -0.05), (36.0, -0.05), (28.0, h), (22.0, h)]
    return obj("Gap", children=[
        polygon_block("TakeOff", takeoff, "RampWood"),
        polygon_block("LandingDeck", landing_deck, "RampWood"),
    ])


def flat(shape, material, **fields):
    """A flat surface everything else stands on: it takes shadows but casts none (there is nothing under it to
    shade, and drawn into the sun's map it would cover all of it)."""
    pm, renderer = mesh(shape, material, **fields)
    renderer["castShadows"] = False
    return [pm, renderer]


def ground():
    # A 360 m field, 2 m deep, with the dirt strip of the track down its middle; its top is at the origin.
    return obj("Ground", [
        {"type": "BoxCollider", "size": [360, 2, 60], "center": [0, -1, 0], "friction": GROUND_FRICTION}],
        children=[obj("Field", flat("box", "Grass", size=[360, 2, 60]), position=(0, -1, 0)),
                  obj("Track", flat("box", "TrackDirt", size=[360, 0.02, 3.2]), position=(0, 0.005, 0))],
        tag="Ground", layer="Ground")


def wall():
    # A brick wall across the track, 5 m high; riding into it ends the run.
    return obj("Wall", [{"type": "BoxCollider", "size": [2, 5, 8], "center": [0, 2.5, 0]}],
               children=[obj("Bricks", mesh("box", "WallBrick", size=[2, 5, 8]), position=(0, 2.5, 0))], tag="Road")


def see_saw():
    # A beam on a pivot 1.3 m up: it rests on its entry end, tips over as the bike passes the pivot and
    # lets the bike down on the far side. The pivot is a hinge to the world. The beam is thick enough
    # not to be skipped by a wheel at top speed in one physics step, so a wedge before its entry end
    # takes the wheels up onto it.
    length, thickness, pivot_x, pivot_y = 8.0, 0.45, 4.0, 1.3
    # Tipped so that the entry end's lower edge just meets the ground.
    tilt = math.asin((pivot_y - thickness / 2) / (length / 2))
    entry = pivot_x - length / 2 * math.cos(tilt)
    # The beam's top edge at its entry end; the wedge stops just short of the beam's end face.
    top_x, top_y = entry - thickness * math.sin(tilt), thickness * math.cos(tilt)
    wedge = [(top_x - 2.6, -0.05), (top_x - 0.03, -0.05), (top_x - 0.03, top_y)]
    rest = pivot_y - thickness / 2 - 0.25  # the pivot stands clear of the beam at either tilt
    return obj("SeeSaw", children=[
        polygon_block("Wedge", wedge, "RampWood", width=3.0),
        obj("Pivot", [
            {"type": "ProceduralMesh", "shape": "extrusion", "profile": [[-0.6, 0], [0.6, 0], [0, rest]],
             "path": [[0, 0, 1.2], [0, 0, -1.2]], "capEnds": True, "uvScale": [1, 1]},
            {"type": "MeshRenderer", "material": "RampSide"},
            {"type": "BoxCollider", "size": [0.8, rest, 2.4], "center": r3([0, rest / 2, 0])}],
            position=(pivot_x, 0, 0), layer="Ground"),
        obj("Plank", [
            {"type": "ProceduralMesh", "shape": "box", "size": [length, thickness, 3.0]},
            {"type": "MeshRenderer", "material": "RampWood"},
            {"type": "BoxCollider", "size": [length, thickness, 3.0], "friction": GROUND_FRICTION},
            {"type": "RigidBody", "mass": 60, "angularDrag": 0.5, "constraints": PLANE_CONSTRAINTS},
            {"type": "HingeJoint", "anchor": [0, 0, 0], "axis": [0, 0, 1]}],
            position=(pivot_x, pivot_y, 0), euler=(0, 0, math.degrees(tilt)), tag="Ground", layer="Ground"),
    ])


def bridge_plank():
    # One loose plank of a bridge, laid on two posts with its top level with a gap's decks (1.6 m): it
    # carries the bike across, rocks under a hard landing and falls off when knocked from its posts. A
    # beam and posts this thick are not skipped by a wheel at top speed in one physics step.
    length, top, thickness, post = 3.0, 1.6, 0.45, 0.5
    height = top - thickness
    posts = [obj("Post%d" % i, [
        {"type": "ProceduralMesh", "shape": "box", "size": [post, height, 2.8]},
        {"type": "MeshRenderer", "material": "RampSide"},
        {"type": "BoxCollider", "size": [post, height, 2.8]}], position=(x, height / 2, 0), layer="Ground")
        for i, x in enumerate((post / 2, length - post / 2))]
    plank = obj("Plank", [
        {"type": "ProceduralMesh", "shape": "box", "size": [length, thickness, 2.6]},
        {"type": "MeshRenderer", "material": "RampWood"},
        {"type": "BoxCollider", "size": [length, thickness, 2.6], "friction": GROUND_FRICTION},
        {"type": "RigidBody", "mass": 60, "angularDrag": 0.2, "constraints": PLANE_CONSTRAINTS},
        {"type": "BridgeRotationPrivent"}],
        position=(length / 2, height + thickness / 2, 0), tag="Ground", layer="Ground")
    return obj("BridgePlank", children=posts + [plank])


def marker(material="MarkerWhite"):
    # A distance post beside the track, on its far side from the camera.
    return obj("Marker", children=[
        part("Post", "box", material, (0, 0.5, 0), size=[0.08, 1.0, 0.08]),
        part("Board", "box", material, (0, 1.05, 0), size=[0.4, 0.22, 0.04])])


PIECES = {"Ground": ground, "Kicker": kicker, "Landing": landing, "TallRamp": tall_ramp, "Gap": gap,
          "SeeSaw": see_saw, "BridgePlank": bridge_plank, "Wall": wall, "Marker": marker}


def outputs(dump):
    return {"prefabs/pieces/%s.prefab.json" % name: dump({"version": 1, "root": make()})
            for name, make in PIECES.items()}
