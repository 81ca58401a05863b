#!/usr/bin/env python3
"""Writes the bike prefab, the test track scene and their materials.

The rider's skeleton and its three poses are computed here from a handful of
joint positions (2-bone reach for knees and elbows), so the JSON files are
generated; edit this script and run it again instead of editing them by hand:

    python3 tools/content/make_content.py
"""
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Collision settings of every part of the bike while it is ridden: it stays in
# the course's plane and pitches only about z.
RIDE_CONSTRAINTS = 8 | 16 | 32  # freeze position z, rotation x and y

# ---------------------------------------------------------------- tuning
WHEEL_RADIUS = 0.37
WHEEL_X = 0.76          # half the wheelbase
BODY_Y = 0.80           # body origin above the ground
TUNING = {
    "bodyMass": 20.0,
    "bodyAngularDrag": 12.0,
    "forkMass": 2.0,
    "frontWheelMass": 3.0,
    "rearWheelMass": 5.0,  # the input switches it between 5 and 1
    "tyreFriction": 1.6,
    "groundFriction": 1.0,
}
# Ground lean and wheelie lift below the stock 20 and 30: with them the front comes up over about
# a second and a half of holding lean back and settles near 20 degrees, instead of looping out in
# half a second once the speed-squared lift takes over.
BIKE_FIELDS = {"speed": 200, "groundedWeightFactor": 18, "inAirRotationSpeed": 15, "wheelieStrength": 15}


def r3(v):
    return [round(float(c), 4) for c in v]


def obj(name, components=None, children=None, position=None, euler=None, tag=None, layer=None, active=None,
        scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if euler is not None:
        o["euler"] = r3(euler)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, material, **fields):
    pm = {"type": "ProceduralMesh", "shape": shape}
    for k, v in fields.items():
        pm[k] = r3(v) if isinstance(v, (list, tuple)) and v and not isinstance(v[0], (list, tuple)) else v
    return [pm, {"type": "MeshRenderer", "material": material}]


def part(name, shape, material, position=(0, 0, 0), euler=None, **fields):
    return obj(name, mesh(shape, material, **fields), position=position, euler=euler)


# ---------------------------------------------------------------- materials
MATERIALS = {
    # Named slots the shop swaps.
    "TextureObject": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=3&a=#f4f4f4&b=#d8dde3&vertical=1",
                      "specular": 0.35},
    "WheelObject": {"color": "#ffffff", "mainTexture": "generated:stripes?size=128&count=22&a=#1d1d1d&b=#3a3a3a&vertical=1&filter=nearest",
                    "tiling": [1, 1], "specular": 0.05},
    "RimObject": {"color": "#ffffff", "mainTexture": "generated:gradient?size=32&a=#e8e8ea&b=#9ea2a8", "specular": 0.8},
    "Tshrt": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=4&a=#1f5fbf&b=#f2f2f2", "specular": 0.1},
    "Boot": {"color": "#ffffff", "mainTexture": "generated:noise?size=64&scale=6&seed=5&a=#202020&b=#3b3b3b", "specular": 0.3},
    "Pant": {"color": "#ffffff", "mainTexture": "generated:noise?size=64&scale=4&seed=9&a=#2b2f38&b=#3c4250", "specular": 0.1},
    "Glose": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=2&a=#e03a2a&b=#f5f5f5", "specular": 0.6},
    # The bike's paint; the shop tints it.
    "BikeColor": {"color": "#e2462a", "specular": 0.6},
    # Fixed parts.
    "BikeChrome": {"color": "#c9ccd1", "specular": 0.9},
    "BikeBlack": {"color": "#202124", "specular": 0.15},
    "BikeEngine": {"color": "#6d7178", "specular": 0.5},
    "RiderSkin": {"color": "#e0ac84"},
    "HelmetVisor": {"color": "#20262e", "specular": 1.0},
    "Headlamp": {"color": "#fff7c2", "unlit": True},
    # The track.
    "Grass": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=2&a=#6aa84f&b=#5d9945",
              "tiling": [0.25, 0.25]},
    "TrackDirt": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=10&seed=3&a=#a0784e&b=#8a6540",
                  "tiling": [0.25, 0.25]},
    "RampWood": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=6&a=#c8955c&b=#b07f4a",
                 "tiling": [0.5, 0.5], "specular": 0.1},
    "RampSide": {"color": "#ffffff", "mainTexture": "generated:checker?size=64&cells=8&a=#8a8f96&b=#7b8087",
                 "tiling": [0.25, 0.25]},
    "WallBrick": {"color": "#ffffff", "mainTexture": "generated:stripes?size=64&count=8&a=#b5523b&b=#9c4431",
                  "tiling": [0.5, 0.5]},
    "MarkerWhite": {"color": "#f5f5f5"},
    "MarkerRed": {"color": "#d6402c"},
    "TreeTrunk": {"color": "#7a5230"},
    "TreeLeaves": {"color": "#3f8a3a"},
    "Hill": {"color": "#ffffff", "mainTexture": "generated:noise?size=128&scale=6&seed=11&a=#7fb069&b=#6b9a58"},
    "UiButton": {"color": "#ffffff", "unlit": True},
}


def write_materials():
    folder = os.path.join(ASSETS, "materials")
    os.makedirs(folder, exist_ok=True)
    for name, m in MATERIALS.items():
        data = {"version": 1}
        data.update(m)
        with open(os.path.join(folder, name + ".material.json"), "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")


# ---------------------------------------------------------------- rider
# Joint positions in the body's frame (x forward, y up); z is taken from the
# side of the limb. One dictionary per pose.
def reach(start, end, upper, lower, bend):
    """The middle joint of a two-bone limb from start to end (bend +1: to the left of start->end)."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    d = max(1e-6, min(math.hypot(dx, dy), upper + lower - 1e-4))
    a = math.atan2(dy, dx)
    cos_s = (upper * upper + d * d - lower * lower) / (2 * upper * d)
    s = a + bend * math.acos(max(-1.0, min(1.0, cos_s)))
    return (start[0] + upper * math.cos(s), start[1] + upper * math.sin(s))


THIGH, SHIN = 0.46, 0.45
UPPER_ARM, FOREARM = 0.30, 0.30
GRIP = (0.50, 0.50)
PEG = (-0.08, -0.24)


def pose(hips, chest, head_tilt):
    """Joint positions of a pose from the hips, the top of the chest and the head's forward tilt."""
    j = {"hips": hips}
    j["ankle"] = PEG
    j["knee"] = reach(hips, PEG, THIGH, SHIN, -1)  # knees forward
    # Spine: three bones on a slight curve from the hips to the top of the chest.
    for i, name in enumerate(["spine", "spine1", "spine2", "neck"]):
        t = (i + 0.3) / 3.3
        bow = 0.04 * math.sin(math.pi * t)
        x = hips[0] + (chest[0] - hips[0]) * t - bow
        y = hips[1] + 0.05 + (chest[1] - hips[1] - 0.05) * t
        j[name] = (x, y)
    j["neck"] = chest
    j["head"] = (chest[0] + 0.10 * math.sin(head_tilt), chest[1] + 0.10 * math.cos(head_tilt))
    j["headTop"] = (j["head"][0] + 0.24 * math.sin(head_tilt), j["head"][1] + 0.24 * math.cos(head_tilt))
    j["shoulder"] = (chest[0] - 0.02, chest[1] - 0.04)
    j["arm"] = (chest[0] - 0.03, chest[1] - 0.06)
    j["wrist"] = (GRIP[0] - 0.05, GRIP[1] + 0.02)
    j["elbow"] = reach(j["arm"], j["wrist"], UPPER_ARM, FOREARM, -1)  # elbows down and back
    return j


POSES = {
    # Standing on the pegs, knees and elbows bent, looking ahead.
    "normal": pose(hips=(-0.26, 0.42), chest=(0.02, 0.92), head_tilt=0.25),
    # Chest over the bars, elbows bent, hips up and forward.
    "forward": pose(hips=(0.04, 0.52), chest=(0.36, 0.86), head_tilt=0.75),
    # Hips back over the rear fender, arms straight.
    "back": pose(hips=(-0.52, 0.30), chest=(-0.10, 0.74), head_tilt=-0.05),
}


def angle_of(a, b):
    """Turn about z that points a bone's +y from a to b."""
    return math.atan2(-(b[0] - a[0]), b[1] - a[1])


def rot2(v, ang):
    c, s = math.cos(ang), math.sin(ang)
    return (c * v[0] - s * v[1], s * v[0] + c * v[1])


class Bone:
    def __init__(self, name, start, end, z=0.0, collider=None, meshes=None, extra=None):
        self.name, self.start, self.end, self.z = name, start, end, z
        self.collider, self.meshes, self.extra = collider, meshes or [], extra or []
        self.children = []


def skeleton(j, side_names=True, with_looks=True):
    """The rider's bone tree for one pose: the armature's child 0 (hips) with the fixed child order."""
    L = 0.17  # half the hip width
    S = 0.21  # half the shoulder width at the hands' side

    def leg(side, z):
        p = "mixamorig:" + side
        toe = (PEG[0] + 0.16, PEG[1] - 0.03)
        toe_end = (toe[0] + 0.07, toe[1])
        toe_end_end = (toe_end[0] + 0.03, toe_end[1])
        up = Bone(p + "UpLeg", j["hips"], j["knee"], z, collider=("capsule", 0.085, THIGH + 0.1),
                  meshes=[("capsule", "Pant", 0.085, THIGH + 0.12)])
        low = Bone(p + "Leg", j["knee"], j["ankle"], z, collider=("capsule", 0.07, SHIN + 0.08),
                   meshes=[("capsule", "Pant", 0.07, SHIN * 0.7), ("bootShaft", "Boot", 0.078, SHIN * 0.45)])
        foot = Bone(p + "Foot", j["ankle"], toe, z, meshes=[("boot", "Boot")])
        toeb = Bone(p + "ToeBase", toe, toe_end, z)
        toee = Bone(p + "Toe_End", toe_end, toe_end_end, z)
        toeee = Bone(p + "Toe_End_end", toe_end_end, (toe_end_end[0] + 0.02, toe_end_end[1]), z)
        up.children = [low]
        low.children = [foot]
        foot.children = [toeb]
        toeb.children = [toee]
        toee.children = [toeee]
        return up

    def arm(side, z):
        p = "mixamorig:" + side
        sh = Bone(p + "Shoulder", j["shoulder"], j["arm"], z * 0.6)
        up = Bone(p + "Arm", j["arm"], j["elbow"], z, collider=("capsule", 0.065, UPPER_ARM + 0.08),
                  meshes=[("capsule", "Tshrt", 0.07, UPPER_ARM + 0.1)])
        fore = Bone(p + "ForeArm", j["elbow"], j["wrist"], z, collider=("capsule", 0.055, FOREARM + 0.06),
                    meshes=[("capsule", "Tshrt", 0.058, FOREARM * 0.6), ("glove", "Glose", 0.062, FOREARM * 0.45)])
        knuckle = (j["wrist"][0] + 0.07, j["wrist"][1] - 0.01)
        hand = Bone(p + "Hand", j["wrist"], knuckle, z, meshes=[("fist", "Glose")])
        fingers = []
        at = knuckle
        for i in range(1, 5):
            nxt = (at[0] + 0.025, at[1] - 0.02)
            fingers.append(Bone(p + "HandIndex%d" % i, at, nxt, z))
            at = nxt
        thumbs = []
        at = (j["wrist"][0] + 0.03, j["wrist"][1] + 0.02)
        for i in range(1, 5):
            nxt = (at[0] + 0.02, at[1] + 0.005)
            thumbs.append(Bone(p + "HandThumb%d" % i, at, nxt, z - math.copysign(0.03, z)))
            at = nxt
        for chain in (fingers, thumbs):
            for a, b in zip(chain, chain[1:]):
                a.children = [b]
        sh.children = [up]
        up.children = [fore]
        fore.children = [hand]
        hand.children = [fingers[0], thumbs[0]]
        return sh

    hips = Bone("mixamorig:Hips", j["hips"], j["spine"], 0.0, collider=("capsuleX", 0.12, 0.42),
                meshes=[("pelvis", "Pant")])
    spine = Bone("mixamorig:Spine", j["spine"], j["spine1"], 0.0)
    spine1 = Bone("mixamorig:Spine1", j["spine1"], j["spine2"], 0.0, collider=("capsule", 0.15, 0.42),
                  meshes=[("torso", "Tshrt")], extra=["bodyTrigger"])
    spine2 = Bone("mixamorig:Spine2", j["spine2"], j["neck"], 0.0, meshes=[("chest", "Tshrt")])
    neck = Bone("mixamorig:Neck", j["neck"], j["head"], 0.0, meshes=[("capsule", "RiderSkin", 0.05, 0.14)])
    head = Bone("mixamorig:Head", j["head"], j["headTop"], 0.0, collider=("sphere", 0.15),
                meshes=[("helmet", "Glose"), ("visor", "HelmetVisor"), ("peak", "Glose")])
    top = Bone("mixamorig:HeadTop_End_end", j["headTop"], (j["headTop"][0], j["headTop"][1] + 0.05), 0.0,
               collider=("trigger", 0.1))
    head.children = [top]
    neck.children = [head]
    spine2.children = [arm("Left", S), neck, arm("Right", -S)]
    spine1.children = [spine2]
    spine.children = [spine1]
    hips.children = [leg("Left", L), leg("Right", -L), spine]
    return hips


def look_children(b, length):
    """Visible meshes of a bone, in its own frame (+y runs along the bone)."""
    out = []
    for i, m in enumerate(b.meshes):
        kind, material = m[0], m[1]
        n = "Look%d" % i
        if kind == "capsule":
            out.append(part(n, "capsule", material, (0, length * 0.5 if len(m) < 4 else m[3] * 0.5, 0),
                            radius=m[2], height=m[3]))
        elif kind == "bootShaft":
            out.append(part(n, "capsule", material, (0, length - m[3] * 0.5 + 0.02, 0), radius=m[2], height=m[3]))
        elif kind == "glove":
            out.append(part(n, "capsule", material, (0, length - m[3] * 0.5 + 0.02, 0), radius=m[2], height=m[3]))
        elif kind == "boot":
            out.append(part(n, "box", material, (0.0, length * 0.45, 0), size=[0.11, length + 0.1, 0.1]))
        elif kind == "fist":
            out.append(part(n, "sphere", material, (0, 0.04, 0), radius=0.055))
        elif kind == "pelvis":
            out.append(part(n, "box", material, (0, 0.02, 0), size=[0.26, 0.2, 0.38]))
        elif kind == "torso":
            out.append(part(n, "capsule", material, (0, length * 0.5, 0), radius=0.16, height=0.46))
        elif kind == "chest":
            out.append(part(n, "box", material, (0, length * 0.4, 0), size=[0.26, length + 0.12, 0.44]))
        elif kind == "helmet":
            out.append(part(n, "sphere", material, (0, 0.11, 0), radius=0.17, segments=16, rings=10))
        elif kind == "visor":
            out.append(part(n, "box", material, (-0.125, 0.08, 0), size=[0.08, 0.09, 0.24]))
        elif kind == "peak":
            out.append(part(n, "box", material, (-0.17, 0.2, 0), (0, 0, 20), size=[0.16, 0.02, 0.2]))
    return out


def bone_objects(b, parent_angle, parent_start, looks, world_z=0.0):
    ang = angle_of(b.start, b.end)
    rel = (b.start[0] - parent_start[0], b.start[1] - parent_start[1])
    local = rot2(rel, -parent_angle)
    length = math.hypot(b.end[0] - b.start[0], b.end[1] - b.start[1])
    children = [bone_objects(c, ang, b.start, looks, b.z) for c in b.children]
    components = None
    tag = layer = None
    if looks:
        if b.collider:
            kind = b.collider[0]
            tag, layer = "BikeMan", "Ragdoll"
            if kind == "capsule":
                components = [{"type": "CapsuleCollider", "radius": b.collider[1], "height": b.collider[2],
                               "direction": 1, "center": r3([0, length * 0.5, 0])}]
            elif kind == "capsuleX":
                components = [{"type": "CapsuleCollider", "radius": b.collider[1], "height": b.collider[2],
                               "direction": 2, "center": [0, 0, 0]}]
            elif kind == "sphere":
                components = [{"type": "SphereCollider", "radius": b.collider[1], "center": [0, 0.11, 0]}]
            elif kind == "trigger":
                components = [{"type": "SphereCollider", "radius": b.collider[1], "isTrigger": True}]
        for e in b.extra:
            if e == "bodyTrigger":
                children.append(obj("BodyTrigger", [
                    {"type": "BoxCollider", "isTrigger": True, "size": [0.34, 0.62, 0.4], "center": [0, 0.12, 0]}],
                    tag="BikeMan", layer="Ragdoll"))
        children += look_children(b, length)
    dz = b.z - world_z
    return obj(b.name, components, children, position=(local[0], local[1], dz), euler=(0, 0, math.degrees(ang - parent_angle)),
               tag=tag, layer=layer)


RIDER_ORIGIN = (-0.26, 0.42)  # the rider root sits on the seat, at the normal pose's hips


def armature(pose_name, looks):
    j = {k: (v[0] - RIDER_ORIGIN[0], v[1] - RIDER_ORIGIN[1]) for k, v in POSES[pose_name].items()}
    global PEG_SAVED
    hips = skeleton_for(j)
    return obj("mixamorig:Armature", children=[bone_objects(hips, 0.0, (0.0, 0.0), looks)])


def skeleton_for(j):
    global PEG, GRIP
    saved = PEG, GRIP
    PEG = (saved[0][0] - RIDER_ORIGIN[0], saved[0][1] - RIDER_ORIGIN[1])
    GRIP = (saved[1][0] - RIDER_ORIGIN[0], saved[1][1] - RIDER_ORIGIN[1])
    try:
        return skeleton(j)
    finally:
        PEG, GRIP = saved


def rider():
    poses = [
        obj("NormalPose", children=[armature("normal", False)], active=False),
        obj("LeanForwardPose", children=[armature("forward", False)], active=False),
        obj("LeanBackPose", children=[armature("back", False)], active=False),
    ]
    return obj("Rider", [
        {"type": "RigidBody", "mass": 70, "isKinematic": True, "useGravity": False, "sleepThreshold": 0},
        {"type": "BikeRiderAnim", "AnimSpeed": 6, "NormalPosition": "Body/Rider/NormalPose",
         "BackSide": "Body/Rider/LeanForwardPose", "LeftSide": "Body/Rider/LeanBackPose"}],
        children=[armature("normal", True)] + poses, position=(RIDER_ORIGIN[0], RIDER_ORIGIN[1], 0),
        layer="Ragdoll", tag="BikeMan")


# ---------------------------------------------------------------- bike
def wheel(name, x, fork):
    R = WHEEL_RADIUS
    looks = [
        part("Tyre", "torus", "WheelObject", euler=(90, 0, 0), radius=R - 0.075, tubeRadius=0.075, segments=40, rings=10),
        part("Rim", "torus", "RimObject", euler=(90, 0, 0), radius=R - 0.14, tubeRadius=0.018, segments=32, rings=6),
        part("Hub", "cylinder", "RimObject", euler=(90, 0, 0), radius=0.055, height=0.16, segments=12),
    ]
    for i in range(6):
        looks.append(part("Spoke%d" % i, "box", "BikeChrome", euler=(0, 0, i * 30), size=[0.012, 2 * (R - 0.15), 0.012]))
    mass = TUNING["rearWheelMass"] if name == "RearWheel" else TUNING["frontWheelMass"]
    return obj(name, [
        {"type": "RigidBody", "mass": mass, "angularDrag": 0.05, "constraints": RIDE_CONSTRAINTS,
         # The controller caps the rear at 50 rad/s; the front must roll freely at any speed.
         "maxAngularVelocity": 50 if name == "RearWheel" else 80, "sleepThreshold": 0},
        {"type": "CylinderCollider", "radius": R, "height": 0.14, "axis": 2, "friction": TUNING["tyreFriction"]},
        {"type": "HingeJoint", "connectedBody": fork, "anchor": [0, 0, 0], "axis": [0, 0, 1]}],
        children=looks, position=(x, R, 0), tag="Wheel", layer="Motorcycle")


def front_fork():
    # From the front axle up to the steering head; raked back by about 24 degrees.
    top = (0.46, BODY_Y + 0.34)
    axle = (WHEEL_X, WHEEL_RADIUS)
    mid = ((top[0] + axle[0]) / 2, (top[1] + axle[1]) / 2)
    ang = math.degrees(angle_of(axle, top))
    length = math.hypot(top[0] - axle[0], top[1] - axle[1])
    tubes = []
    for z in (0.1, -0.1):
        tubes.append(part("Slider%s" % ("L" if z > 0 else "R"), "cylinder", "BikeBlack", (0, -length * 0.25, z),
                          radius=0.032, height=length * 0.5))
        tubes.append(part("Stanchion%s" % ("L" if z > 0 else "R"), "cylinder", "BikeChrome", (0, length * 0.2, z),
                          radius=0.024, height=length * 0.6))
    tubes.append(part("TripleClamp", "box", "BikeEngine", (0, length * 0.46, 0), size=[0.08, 0.05, 0.28]))
    # Handlebar across, with grips, turned back to the bike's frame.
    bar = obj("Handlebar", children=[
        part("Bar", "cylinder", "BikeBlack", euler=(90, 0, 0), radius=0.014, height=0.72),
        part("GripL", "cylinder", "BikeBlack", (0, 0, 0.3), (90, 0, 0), radius=0.024, height=0.12),
        part("GripR", "cylinder", "BikeBlack", (0, 0, -0.3), (90, 0, 0), radius=0.024, height=0.12),
        part("Riser", "box", "BikeBlack", (-0.02, -0.05, 0), size=[0.03, 0.1, 0.05]),
    ], position=(0.0, length * 0.5 + 0.09, 0), euler=(0, 0, -ang))
    fender = obj("FrontFender", [{"type": "ProceduralMesh", "shape": "extrusion",
                                  "profile": [[0.09, 0], [-0.09, 0], [-0.09, -0.015], [0.09, -0.015]],
                                  "path": r3s(arc_points((0, 0), WHEEL_RADIUS + 0.06, 20, 150, 8)),
                                  "pathSubdivisions": 0},
                                 {"type": "MeshRenderer", "material": "BikeColor"}],
                 position=rot_local((axle[0] - mid[0], axle[1] - mid[1]), -math.radians(ang)), euler=(0, 0, -ang))
    number = part("NumberPlate", "box", "TextureObject", (0.07, length * 0.38, 0), (0, 0, 12), size=[0.02, 0.2, 0.24])
    return obj("FrontFork", [
        {"type": "RigidBody", "mass": TUNING["forkMass"], "constraints": RIDE_CONSTRAINTS, "sleepThreshold": 0},
        {"type": "BoxCollider", "size": r3([0.08, length, 0.22])},
        {"type": "FixedJoint", "connectedBody": "Body"}],
        children=tubes + [bar, fender, number], position=(mid[0], mid[1], 0), euler=(0, 0, ang), layer="Motorcycle")


def rot_local(v, ang):
    p = rot2(v, ang)
    return (p[0], p[1], 0)


def arc_points(center, radius, a0, a1, n):
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((center[0] + radius * math.cos(a), center[1] + radius * math.sin(a), 0))
    return pts


def r3s(points):
    return [r3(p) for p in points]


def rear_fork():
    pivot = (-0.08, BODY_Y - 0.3)
    axle = (-WHEEL_X, WHEEL_RADIUS)
    mid = ((pivot[0] + axle[0]) / 2, (pivot[1] + axle[1]) / 2)
    ang = math.degrees(math.atan2(pivot[1] - axle[1], pivot[0] - axle[0]))
    length = math.hypot(pivot[0] - axle[0], pivot[1] - axle[1])
    arms = [part("Arm%s" % ("L" if z > 0 else "R"), "box", "BikeEngine", (0, 0, z), size=[length, 0.06, 0.035])
            for z in (0.095, -0.095)]
    arms.append(part("Shock", "cylinder", "BikeColor", (0.12, 0.16, 0), (0, 0, 30), radius=0.028, height=0.36))
    arms.append(part("Spring", "torus", "BikeChrome", (0.12, 0.16, 0), (0, 0, 30), radius=0.036, tubeRadius=0.008,
                     segments=10, rings=4))
    return obj("RearFork", [
        {"type": "RigidBody", "mass": TUNING["forkMass"], "constraints": RIDE_CONSTRAINTS, "sleepThreshold": 0},
        {"type": "BoxCollider", "size": r3([length, 0.07, 0.22])},
        {"type": "FixedJoint", "connectedBody": "Body"}],
        children=arms, position=(mid[0], mid[1], 0), euler=(0, 0, ang), layer="Motorcycle")


def body():
    y = BODY_Y
    def at(x, yy):
        return (x, yy - y, 0)
    frame = obj("Chassis", children=[
        # Main frame rails from the steering head down to the swingarm pivot.
        part("DownTube", "cylinder", "TextureObject", at(0.3, 0.72), (0, 0, 58), radius=0.035, height=0.62),
        part("TopRail", "cylinder", "TextureObject", at(0.12, 0.98), (0, 0, 75), radius=0.03, height=0.74),
        part("SubFrame", "cylinder", "TextureObject", at(-0.42, 0.86), (0, 0, 70), radius=0.022, height=0.6),
        part("Engine", "box", "BikeEngine", at(0.03, 0.58), size=[0.36, 0.3, 0.24]),
        part("EngineCover", "cylinder", "BikeChrome", at(0.0, 0.56, ), (90, 0, 0), radius=0.1, height=0.27),
        part("Cylinder", "box", "BikeEngine", at(0.18, 0.76), (0, 0, -20), size=[0.14, 0.16, 0.18]),
        part("Tank", "capsule", "BikeColor", at(0.18, 1.03), (0, 0, 78), radius=0.1, height=0.44),
        part("TankPanel", "box", "TextureObject", at(0.14, 0.98), (0, 0, -12), size=[0.28, 0.12, 0.24]),
        part("Seat", "box", "BikeBlack", at(-0.3, 1.02), (0, 0, -6), size=[0.56, 0.06, 0.2]),
        part("SidePanel", "box", "TextureObject", at(-0.36, 0.9), (0, 0, -10), size=[0.34, 0.16, 0.26]),
        part("RearFender", "box", "BikeColor", at(-0.78, 0.98), (0, 0, 16), size=[0.5, 0.025, 0.16]),
        part("Pegs", "cylinder", "BikeChrome", at(PEG[0], PEG[1] + y - 0.06), (90, 0, 0), radius=0.018, height=0.46),
        part("Radiator", "box", "BikeBlack", at(0.3, 0.86), (0, 0, 20), size=[0.04, 0.22, 0.3]),
    ])
    exhaust = obj("Exhaust", [
        {"type": "ProceduralMesh", "shape": "extrusion",
         "profile": [[round(0.03 * math.cos(i * math.pi / 5), 4), round(0.03 * math.sin(i * math.pi / 5), 4)]
                     for i in range(10)],
         "path": r3s([(0.2, -0.02, -0.1), (0.3, -0.24, -0.14), (0.12, -0.34, -0.16), (-0.2, -0.3, -0.16),
                      (-0.45, -0.02, -0.16)]),
         "pathSubdivisions": 4, "side": [0, 0, 1]},
        {"type": "MeshRenderer", "material": "BikeChrome"}], children=[
        part("Muffler", "cylinder", "BikeChrome", (-0.58, 0.06, -0.16), (0, 0, 72), radius=0.055, height=0.34),
        part("MufflerEnd", "cylinder", "BikeBlack", (-0.75, 0.12, -0.16), (0, 0, 72), radius=0.04, height=0.05),
    ])
    ride_look = obj("RideLook", children=[
        part("Headlamp", "cylinder", "Headlamp", at(0.62, 1.06), (0, 0, 78), radius=0.06, height=0.03),
        part("TailLight", "box", "MarkerRed", at(-1.02, 1.02), size=[0.02, 0.04, 0.08]),
    ])
    crash_look = obj("CrashLook", [
        {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 1, "emissionRate": 14,
         "lifetime": 1.6, "startSpeed": 0.8, "spread": 20, "startSize": 0.25, "endSize": 0.9,
         "startColor": [0.35, 0.35, 0.35, 0.7], "endColor": [0.6, 0.6, 0.6, 0], "gravity": -0.05}],
        children=[part("BentPlate", "box", "TextureObject", at(-0.4, 0.88), (0, 0, -30), size=[0.3, 0.03, 0.26])],
        position=at(0.05, 0.75), active=False)
    flip_back = obj("BackFlipBurst", [
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.5, "emissionRate": 0,
         "lifetime": 0.9, "startSpeed": 1.5, "spread": 180, "startSize": 1.4, "endSize": 0.2,
         "startColor": [1.0, 0.85, 0.2, 1], "endColor": [1, 0.4, 0.1, 0], "additive": True, "seed": 7}],
        position=(0, 0.6, 0))
    flip_front = obj("FrontFlipBurst", [
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.5, "emissionRate": 0,
         "lifetime": 0.9, "startSpeed": 1.5, "spread": 180, "startSize": 1.4, "endSize": 0.2,
         "startColor": [0.3, 0.9, 1.0, 1], "endColor": [0.2, 0.4, 1, 0], "additive": True, "seed": 11}],
        position=(0, 0.6, 0))
    return obj("Body", [
        {"type": "RigidBody", "mass": TUNING["bodyMass"], "angularDrag": TUNING["bodyAngularDrag"],
         "constraints": RIDE_CONSTRAINTS, "maxAngularVelocity": 7, "sleepThreshold": 0},
        # The frame, engine and tank as one box: it sets the body's centre of mass low between the wheels.
        {"type": "BoxCollider", "size": [1.5, 0.34, 0.26], "center": [0.0, -0.12, 0]},
        {"type": "AudioSource", "clip": "sounds/engine.wav", "loop": True, "playOnAwake": False, "volume": 0.55,
         "pitch": 1, "spatialBlend": 0}],
        # Children 3 and 4 are swapped at a crash.
        children=[frame, exhaust, rider(), ride_look, crash_look, flip_back, flip_front],
        position=(0, y, 0), layer="Motorcycle")


def dirt():
    return obj("Dirt", [
        {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "emissionRate": 45,
         "lifetime": 0.55, "startSpeed": 3.2, "spread": 22, "startSize": 0.16, "endSize": 0.34,
         "startColor": [0.45, 0.32, 0.2, 0.9], "endColor": [0.55, 0.42, 0.3, 0], "gravity": 0.8, "seed": 3}],
        position=(-WHEEL_X, 0.05, 0), euler=(0, 0, 55))


def bike_prefab():
    controller = {"type": "BikeController", "body": "Body", "frontFork": "FrontFork", "frontWheel": "FrontWheel",
                  "rearFork": "RearFork", "rearWheel": "RearWheel",
                  "bodyTrigger": "Body/Rider/mixamorig:Armature/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/BodyTrigger",
                  "head": "Body/Rider", "dirt": "Dirt", "backflipParticle": "Body/BackFlipBurst",
                  "frontflipParticle": "Body/FrontFlipBurst"}
    controller.update(BIKE_FIELDS)
    root = obj("Bike", [controller], children=[
        wheel("RearWheel", -WHEEL_X, "RearFork"),
        wheel("FrontWheel", WHEEL_X, "FrontFork"),
        body(),
        rear_fork(),
        front_fork(),
        dirt(),
    ], tag="Player")
    return {"version": 1, "root": root}


# ---------------------------------------------------------------- track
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
        {"type": "MeshCollider", "vertices": verts, "indices": idx, "friction": TUNING["groundFriction"]}],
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
        {"type": "BoxCollider", "size": [360, 2, 60], "friction": TUNING["groundFriction"]}],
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
    import random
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


def test_track():
    sounds = obj("SoundManager", [
        {"type": "SoundManger", "crackSound": "SoundManager/Crack", "crowdSound": "SoundManager/Crowd",
         "hitSound": "SoundManager/Hit", "coinSound": "SoundManager/Coin", "starsSound": "SoundManager/Stars",
         "checkPointSound": "SoundManager/CheckPoint", "tireLandSound": "SoundManager/TireLand"}],
        children=[sound_source("Crack", "sounds/bones.wav"), sound_source("Crowd", "sounds/crowd.wav", 0.8),
                  sound_source("Hit", "sounds/hit.wav"), sound_source("Coin", "sounds/coin.wav", 0.8),
                  sound_source("Stars", "sounds/star.wav"), sound_source("CheckPoint", "sounds/checkpoint.wav"),
                  sound_source("TireLand", "sounds/landing.wav", 0.8)])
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
        obj("BikePos", [{"type": "BikePos"}], position=(0, BODY_Y, 0)),
        obj("Input", [{"type": "InputSystem", "Bike": "Bike"}]),
        sounds,
        obj("Music", [{"type": "AudioSource", "clip": "sounds/music_course.wav", "loop": True, "playOnAwake": False,
                       "volume": 0.45}, {"type": "BGSound"}]),
        {"prefab": "Bike", "name": "Bike", "position": [0, 0, 0]},
        ground(), kicker(), landing(), tall_ramp(), wall(), markers(), scenery(),
        canvas(),
    ]
    return {"version": 1, "name": "TestTrack", "objects": objects}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write_materials()
    write(os.path.join(ASSETS, "prefabs", "Bike.prefab.json"), bike_prefab())
    write(os.path.join(ASSETS, "scenes", "TestTrack.scene.json"), test_track())
