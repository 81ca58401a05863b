"""The bike prefab: wheels, forks, body with the rider, and the ride tuning they carry."""
import math

import rider
from objects import angle_of, arc_points, obj, part, r3, r3s, rot_local

# Collision settings of every part of the bike while it is ridden: it stays in
# the course's plane and pitches only about z.
RIDE_CONSTRAINTS = 8 | 16 | 32  # freeze position z, rotation x and y

# ---------------------------------------------------------------- tuning
WHEEL_RADIUS = 0.37
WHEEL_X = 0.76          # half the wheelbase
BODY_Y = 0.80           # body origin above the ground
# A light bike: a jump gives each wheel one step of a fixed upward force, which lifts both wheels
# clear only if the whole bike weighs under about 16 kg; and a braking weight moved a fixed 2 m
# forward stays behind the front axle only if the body is a small part of that. So the wheels and
# forks carry most of the mass, and the body's own centre of mass sits back and low (its box),
# so that braking puts the weight just behind the front axle, low enough that a braking jolt at a
# standstill presses the rear down instead of tipping the bike onto its nose.
TUNING = {
    "bodyMass": 3.06,
    "bodyAngularDrag": 57.93,  # the body is light: it alone damps the bike's pitching
    "bodyBoxCenter": [-0.23, -0.14, 0],
    "forkMass": 0.91,
    "frontWheelMass": 2.61,
    "rearWheelMass": 5.0,  # the input switches it between this and the lean-forward mass
    "tyreFriction": 1.54,
}
# The lean and lift factors are scaled down with the bike's weight (the torques they give are
# fixed, the weight that resists them is not); with these the front comes up over about a second
# of holding lean back, and a back flip off the tall ramp comes round over a wide range of holds.
BIKE_FIELDS = {"speed": 200, "groundedWeightFactor": 9.1, "inAirRotationSpeed": 7.92, "wheelieStrength": 3}
# The rest of the ride's numbers, written out so that a course or a designer can change them in the
# prefab; these are the controller's own defaults.
RIDE_TUNING = {
    "driveTorqueLimit": 15,
    "rearWheelSpinLimit": 50,
    "brakeDeceleration": 95,
    "brakingCenterOfMassShift": [2, -0.85, 0],
    "centerOfMassShiftRate": 25,
    "centerOfMassReturnRate": 2,
    "leanMultiplier": 2,
    "leanTorqueScale": 200,
    "wheelieLeanScale": 50,
    "wheelieLeanBoost": 2.5,
    "wheelieSpeedScale": 100,
    "wheelieLiftDrop": 0.5,
    "probeMargin": 0.2,
    "selfLevelTorque": 80,
    "selfLevelFrom": 40,
    "selfLevelTo": 180,
    "jumpPermitAngle": 40,
    "airTimeLabelAfter": 1,
    "jumpForce": [0, 1000, 0],
    "flipArmFrom": 210,
    "flipArmTo": 220,
    "backFlipAbove": 320,
    "frontFlipBelow": 30,
    "tiltDeadZone": 0.2,
    "rearWheelMass": TUNING["rearWheelMass"],
    "leanForwardRearWheelMass": 1,
    "pitchRise": 2,
    "pitchFall": 2,
    "pitchTargetMin": 0.5,
    "pitchTargetMax": 1.8,
    "pitchSettle": 1.2,
    "pitchMin": 0.3,
    "pitchMax": 1.2,
}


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
        # A sphere, not a cylinder: a cylinder's contact on a long ground box creeps the bike along at rest.
        {"type": "SphereCollider", "radius": R, "friction": TUNING["tyreFriction"]},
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

    def wreck(x, yy, z=0.0):
        """A point of the body's frame given inside the wrecked look (which sits at the engine)."""
        return (round(x - 0.05, 4), round(yy - 0.75, 4), z)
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
        part("Pegs", "cylinder", "BikeChrome", at(rider.PEG[0], rider.PEG[1] + y - 0.06), (90, 0, 0), radius=0.018, height=0.46),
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
        children=[
            part("BentPlate", "box", "TextureObject", at(-0.4, 0.88), (0, 0, -30), size=[0.3, 0.03, 0.26]),
            # The headlamp knocked askew and dark, a side panel torn loose, the number plate folded.
            part("DeadLamp", "cylinder", "BikeBlack", wreck(0.63, 1.02), (20, 0, 35), radius=0.06, height=0.035),
            part("LampShard", "box", "Headlamp", wreck(0.6, 0.93), (0, 30, 60), size=[0.05, 0.02, 0.04]),
            part("TornPanel", "box", "TextureObject", wreck(-0.3, 0.78, 0.15), (12, 0, -58), size=[0.26, 0.12, 0.02]),
            part("FoldedPlate", "box", "MarkerRed", wreck(-1.0, 0.9), (0, 0, -70), size=[0.02, 0.12, 0.14]),
            obj("OilDrip", [
                {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 1, "emissionRate": 6,
                 "lifetime": 0.7, "startSpeed": 0.3, "spread": 10, "startSize": 0.05, "endSize": 0.03,
                 "startColor": [0.08, 0.07, 0.05, 0.9], "endColor": [0.08, 0.07, 0.05, 0], "gravity": 1.0,
                 "seed": 5}], position=wreck(0.0, 0.45), euler=(0, 0, 180)),
        ],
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
        # The frame, engine and tank as one box; its centre is the body's centre of mass.
        {"type": "BoxCollider", "size": [1.5, 0.34, 0.26], "center": TUNING["bodyBoxCenter"]},
        {"type": "AudioSource", "clip": "sounds/engine.ogg", "loop": True, "playOnAwake": False, "volume": 0.55,
         "pitch": 1, "spatialBlend": 0}],
        # Children 3 and 4 are swapped at a crash.
        children=[frame, exhaust, rider.rider(), ride_look, crash_look, flip_back, flip_front],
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
    controller.update(RIDE_TUNING)
    # The root's own source is the finish fanfare, which the finish plays and a restart stops.
    fanfare = {"type": "AudioSource", "clip": "sounds/finish.ogg", "playOnAwake": False, "loop": False}
    root = obj("Bike", [controller, fanfare], children=[
        wheel("RearWheel", -WHEEL_X, "RearFork"),
        wheel("FrontWheel", WHEEL_X, "FrontFork"),
        body(),
        rear_fork(),
        front_fork(),
        dirt(),
    ], tag="Player")
    return {"version": 1, "root": root}
