"""Helpers that build scene and prefab objects as the engine's files spell them."""
import json
import math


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


def angle_of(a, b):
    """Turn about z that points a bone's +y from a to b."""
    return math.atan2(-(b[0] - a[0]), b[1] - a[1])


def rot2(v, ang):
    c, s = math.cos(ang), math.sin(ang)
    return (c * v[0] - s * v[1], s * v[0] + c * v[1])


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


def dump(data, indent=1, ensure_ascii=False):
    """A data file's text as the generator writes it."""
    return json.dumps(data, indent=indent, ensure_ascii=ensure_ascii) + "\n"
