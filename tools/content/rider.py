"""The rider: a bone tree computed from a handful of joint positions (2-bone reach for knees and
elbows), once with its colliders and looks and once bare for each of the three poses the rider
blends between."""
import math

from objects import angle_of, obj, part, r3, rot2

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


class Bone:
    def __init__(self, name, start, end, z=0.0, collider=None, meshes=None, extra=None):
        self.name, self.start, self.end, self.z = name, start, end, z
        self.collider, self.meshes, self.extra = collider, meshes or [], extra or []
        self.children = []


def skeleton(j, peg):
    """The rider's bone tree for one pose: the armature's child 0 (hips) with the fixed child order.
    j and peg are in the rider's frame."""
    L = 0.17  # half the hip width
    S = 0.21  # half the shoulder width at the hands' side

    def leg(side, z):
        p = "mixamorig:" + side
        toe = (peg[0] + 0.16, peg[1] - 0.03)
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


# The limp rider: the bones with a body of their own, its mass (kg) and the joint to the nearest
# body above (twist about the bone, swing 1 in the plane the limb bends in, swing 2 across it, in
# degrees about the riding pose). The pelvis is the rider's root body (Ragdoll.mass); the rest of
# the 70 kg is spread as a body's is. Knees and elbows bend in their plane but hardly twist or
# splay, so a riding pose's bent joints can fold further or open to straight, never backwards.
RAGDOLL_MASS = 12.0
RAGDOLL = {
    "Spine1": (18.0, (10, 35, 15)),
    "Head": (5.0, (30, 40, 25)),
    "Arm": (3.0, (30, 80, 60)),
    "ForeArm": (2.5, (5, 70, 5)),
    "UpLeg": (8.0, (15, 85, 25)),
    "Leg": (4.0, (5, 65, 5)),
}


def ragdoll_part(name):
    short = name.split(":")[-1]
    for side in ("Left", "Right"):
        if short.startswith(side):
            short = short[len(side):]
    return RAGDOLL.get(short)


def ragdoll_components(b, parent_body):
    part = ragdoll_part(b.name)
    if not part:
        return []
    mass, (twist, swing1, swing2) = part
    # Switched off while riding: the figure is one kinematic body until the crash releases them.
    return [{"type": "RigidBody", "enabled": False, "mass": mass, "angularDrag": 0.8, "maxAngularVelocity": 20},
            {"type": "CharacterJoint", "enabled": False, "connectedBody": parent_body, "axis": [0, 1, 0],
             "swingAxis": [0, 0, 1], "lowTwistLimit": -twist, "highTwistLimit": twist,
             "swing1Limit": swing1, "swing2Limit": swing2}]


def bone_objects(b, parent_angle, parent_start, looks, world_z=0.0, path="", parent_body=""):
    ang = angle_of(b.start, b.end)
    rel = (b.start[0] - parent_start[0], b.start[1] - parent_start[1])
    local = rot2(rel, -parent_angle)
    length = math.hypot(b.end[0] - b.start[0], b.end[1] - b.start[1])
    here = path + "/" + b.name
    own_body = here if looks and ragdoll_part(b.name) else parent_body
    children = [bone_objects(c, ang, b.start, looks, b.z, here, own_body) for c in b.children]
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
                # The head-top bone: anything it touches crashes the bike.
                components = [{"type": "SphereCollider", "radius": b.collider[1], "isTrigger": True}, CRASH_SOUNDS]
            components += ragdoll_components(b, parent_body)
        for e in b.extra:
            if e == "bodyTrigger":
                children.append(obj("BodyTrigger", [
                    {"type": "BoxCollider", "isTrigger": True, "size": [0.34, 0.62, 0.4], "center": [0, 0.12, 0]},
                    CRASH_SOUNDS],
                    tag="BikeMan", layer="Ragdoll"))
        children += look_children(b, length)
    dz = b.z - world_z
    return obj(b.name, components, children, position=(local[0], local[1], dz), euler=(0, 0, math.degrees(ang - parent_angle)),
               tag=tag, layer=layer)


# The rider's crash triggers (head top and body) and the sounds they play.
CRASH_SOUNDS = {"type": "BodyTrigger", "bonesCrackSound": "sounds/bones.ogg", "hitSound": "sounds/hit.ogg",
                "oohCrowdSound": "sounds/crowd.ogg"}


RIDER_ORIGIN = (-0.26, 0.42)  # the rider root sits on the seat, at the normal pose's hips


RIDER_PATH = "Body/Rider"  # the rider in the bike prefab


def armature(pose_name, looks):
    j = {k: (v[0] - RIDER_ORIGIN[0], v[1] - RIDER_ORIGIN[1]) for k, v in POSES[pose_name].items()}
    hips = skeleton(j, (PEG[0] - RIDER_ORIGIN[0], PEG[1] - RIDER_ORIGIN[1]))
    return obj("mixamorig:Armature", children=[
        bone_objects(hips, 0.0, (0.0, 0.0), looks, path=RIDER_PATH + "/mixamorig:Armature", parent_body=RIDER_PATH)])


def rider():
    poses = [
        obj("NormalPose", children=[armature("normal", False)], active=False),
        obj("LeanForwardPose", children=[armature("forward", False)], active=False),
        obj("LeanBackPose", children=[armature("back", False)], active=False),
    ]
    return obj("Rider", [
        {"type": "RigidBody", "mass": 70, "isKinematic": True, "useGravity": False, "sleepThreshold": 0},
        {"type": "BikeRiderAnim", "AnimSpeed": 6, "NormalPosition": "Body/Rider/NormalPose",
         "BackSide": "Body/Rider/LeanForwardPose", "LeftSide": "Body/Rider/LeanBackPose"},
        {"type": "Ragdoll", "mass": RAGDOLL_MASS}],
        children=[armature("normal", True)] + poses, position=(RIDER_ORIGIN[0], RIDER_ORIGIN[1], 0),
        layer="Ragdoll", tag="BikeMan")
