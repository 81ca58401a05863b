"""Pickups, markers and spinning props, each a prefab under prefabs/pickups/: what they look like, their behaviour,
and the trigger colliders, tags and children the game's classes test. A course names its
instances: the three star pickups "1", "2" and "3", the checkpoints by their number under the
course's "SavePoites"."""
from objects import obj, part


def star():
    # Child 0 is the visible star; the pickup's sound and burst sit on the pickup itself so that they
    # play out after the star is hidden.
    look = obj("Look", children=[
        part("Core", "sphere", "StarGold", radius=0.28, segments=12, rings=8),
        part("RayA", "box", "StarGold", (0, 0, 0), (0, 0, 0), size=[0.9, 0.16, 0.16]),
        part("RayB", "box", "StarGold", (0, 0, 0), (0, 0, 60), size=[0.9, 0.16, 0.16]),
        part("RayC", "box", "StarGold", (0, 0, 0), (0, 0, 120), size=[0.9, 0.16, 0.16]),
    ])
    return obj("Star", [
        {"type": "SphereCollider", "radius": 0.6, "isTrigger": True},
        {"type": "AudioSource", "clip": "sounds/star.ogg", "playOnAwake": False, "loop": False},
        {"type": "StarScript"},
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.4, "emissionRate": 0,
         "lifetime": 0.8, "startSpeed": 2.5, "spread": 180, "startSize": 0.35, "endSize": 0.05,
         "startColor": [1.0, 0.9, 0.3, 1], "endColor": [1, 0.6, 0.1, 0], "additive": True, "seed": 5}],
        children=[look])


def coin():
    return obj("Coin", [{"type": "SphereCollider", "radius": 0.4, "isTrigger": True}, {"type": "CoinScript"}],
               children=[part("Look", "cylinder", "CoinGold", euler=(90, 0, 0), radius=0.3, height=0.06, segments=20)])


def checkpoint():
    # A gate across the track; child 0 is the flag that its animator raises when the checkpoint is reached.
    # The checkpoint whose number is the stored one creates the bike from the bike prefab.
    flag = obj("Flag", [{"type": "Animator", "controller": "CheckpointFlag", "enabled": False}], children=[
        part("Cloth", "box", "CheckpointFlag", (0.3, 0, 0), size=[0.6, 0.4, 0.02])], position=(0, 0.6, -2.2))
    return obj("Checkpoint", [{"type": "BoxCollider", "size": [1.0, 4.0, 4.4], "center": [0, 2.0, 0], "isTrigger": True},
                              {"type": "SavePoint", "Player": "Bike"}],
               children=[flag,
                         part("PoleNear", "cylinder", "MarkerWhite", (0, 1.5, -2.2), radius=0.06, height=3.0),
                         part("PoleFar", "cylinder", "MarkerWhite", (0, 1.5, 2.2), radius=0.06, height=3.0)])


def bomb():
    # Child 0 is the explosion, off until a wheel hits the bomb; the bomb's own mesh is switched off then.
    blast = obj("Explosion", [
        {"type": "ParticleSystem", "playOnAwake": True, "loop": False, "duration": 0.3, "emissionRate": 80,
         "lifetime": 0.9, "startSpeed": 5, "spread": 180, "startSize": 0.8, "endSize": 2.0,
         "startColor": [1.0, 0.6, 0.1, 1], "endColor": [0.3, 0.3, 0.3, 0], "additive": True, "seed": 9}],
        active=False)
    return obj("Bomb", [
        {"type": "ProceduralMesh", "shape": "sphere", "radius": 0.35, "segments": 14, "rings": 8},
        {"type": "MeshRenderer", "material": "BombBlack"},
        {"type": "SphereCollider", "radius": 0.35},
        {"type": "BombScr"}],
        children=[blast, part("Fuse", "cylinder", "MarkerRed", (0, 0.4, 0), radius=0.03, height=0.12)])


def water():
    # A pool across the track: the trigger fills it from its surface down.
    return obj("Water", [{"type": "BoxCollider", "size": [6, 1.2, 6], "center": [3, -0.6, 0], "isTrigger": True},
                         {"type": "Water"}],
               children=[part("Surface", "box", "Water", (3, -0.05, 0), size=[6, 0.1, 6])], layer="Water")


def fireworks():
    # Bursts over the finish, off until a run finishes; each rocket is a looping spray of sparks.
    colours = [([1.0, 0.35, 0.25, 1], [1.0, 0.8, 0.2, 0]), ([0.35, 0.7, 1.0, 1], [0.8, 0.4, 1.0, 0]),
               ([0.5, 1.0, 0.4, 1], [1.0, 1.0, 0.5, 0]), ([1.0, 0.85, 0.3, 1], [1.0, 0.3, 0.6, 0])]
    rockets = []
    for i, (start, end) in enumerate(colours):
        rockets.append(obj("Burst%d" % i, [
            {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 0.9 + 0.2 * i,
             "emissionRate": 0, "burstCount": 90, "lifetime": 1.4, "startSpeed": 6, "spread": 180,
             "startSize": 0.55, "endSize": 0.15, "startColor": start, "endColor": end, "gravity": 2.5,
             "seed": 21 + i}], position=(-4 + 3.5 * i, 6.2 + 1.2 * (i % 2), 4 + 2 * (i % 3))))
    # The bangs play once, from the finish script and only with the sound on, over the four seconds
    # before the completion panel.
    bangs = {"type": "AudioSource", "clip": "sounds/fireworks.ogg", "playOnAwake": False, "loop": False,
             "volume": 0.8}
    return obj("Fireworks", [bangs], children=rockets, active=False)


def finish():
    # The finish gate: a trigger across the track tagged "Finish", with a banner overhead. The first
    # wheel through it ends the run; the fireworks and a camera that watches the bike roll out come on.
    return obj("Finish", [{"type": "BoxCollider", "size": [1.0, 4.0, 4.4], "center": [0, 2.0, 0], "isTrigger": True},
                          {"type": "LevelCompleteScript", "Fatakda": "Fireworks", "Camera": "FinishCamera",
                           "StarSprite": "ui/StarEarned.png"}],
               children=[part("PoleNear", "cylinder", "MarkerRed", (0, 1.75, -2.3), radius=0.08, height=3.5),
                         part("PoleFar", "cylinder", "MarkerRed", (0, 1.75, 2.3), radius=0.08, height=3.5),
                         part("Banner", "box", "FinishBanner", (0, 3.4, 0), size=[0.06, 0.6, 4.6]),
                         fireworks(),
                         obj("FinishCamera", [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1,
                                               "farClipPlane": 400, "depth": 1}],
                             position=(8, 2.0, -8), euler=(6, -45, 0), active=False)],
               tag="Finish")


def windmill():
    # A spinning prop beside the track: the rotor turns about its own z, facing the camera.
    blades = [part("Blade%d" % i, "box", "MarkerWhite", (0, 0, 0), (0, 0, 90 * i + 45), size=[0.35, 3.2, 0.06])
              for i in range(2)]
    rotor = obj("Rotor", [{"type": "Rotation"}], children=blades + [
        part("Hub", "cylinder", "MarkerRed", (0, 0, 0), (90, 0, 0), radius=0.3, height=0.3)],
        position=(0, 6.2, -0.45))
    return obj("Windmill", children=[
        part("Tower", "cylinder", "RampSide", (0, 3.0, 0), radius=0.35, height=6.2, segments=10), rotor])


PICKUPS = {"Star": star, "Coin": coin, "Checkpoint": checkpoint, "Bomb": bomb, "Water": water, "Finish": finish,
           "Windmill": windmill}


def outputs(dump):
    return {"prefabs/pickups/%s.prefab.json" % name: dump({"version": 1, "root": make()})
            for name, make in PICKUPS.items()}
