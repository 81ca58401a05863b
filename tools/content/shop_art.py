"""The shop's textures for the bike and the rider, drawn here as small PNG pictures. A look is a
recipe: a pattern over a base colour, and an optional decal on top. Patterns tile, since the
meshes wrap their coordinates around tubes, tyres and limbs."""
import math
import random

from art import inside, png, star_points


def hex_color(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def tile_noise(scale, seed):
    """Smooth value noise over u, v in 0..1 that wraps at the edges."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(scale)] for _ in range(scale)]

    def at(u, v):
        x, y = (u % 1.0) * scale, (v % 1.0) * scale
        x0, y0 = int(x), int(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = lambda i, j: grid[j % scale][i % scale]  # noqa: E731
        top = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx
        bottom = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx
        return top + (bottom - top) * fy
    return at


STAR = star_points(0, 0.04, 0.5, 0.21)


def star_inside(x, y):
    """True when x, y (centred, y down) lies in a five-pointed star of radius 0.5."""
    return inside(STAR, x, y)


BOLT = [(0.15, -0.5), (-0.25, 0.05), (0.0, 0.05), (-0.15, 0.5), (0.25, -0.08), (0.0, -0.08)]


def bolt_inside(x, y):
    """A lightning bolt in a unit box centred on 0."""
    return inside(BOLT, x, y)


def pattern(recipe):
    """The colour function (u, v) -> rgb of a recipe's pattern, u across, v down, each 0..1."""
    kind = recipe["pattern"]
    a = hex_color(recipe["a"])
    b = hex_color(recipe.get("b", recipe["a"]))
    if kind == "plain":
        return lambda u, v: a
    if kind == "stripes":
        count, share, across = recipe.get("count", 4), recipe.get("share", 0.5), recipe.get("across", False)
        return lambda u, v: b if ((u if across else v) * count) % 1.0 < share else a
    if kind == "checker":
        cells = recipe.get("cells", 4)
        return lambda u, v: b if (int(u * cells) + int(v * cells)) % 2 else a
    if kind == "diagonal":
        count = recipe.get("count", 4)
        return lambda u, v: b if ((u + v) * count) % 1.0 < 0.5 else a
    if kind == "camo":
        noise = tile_noise(recipe.get("scale", 4), recipe.get("seed", 1))
        detail = tile_noise(recipe.get("scale", 4) * 2, recipe.get("seed", 1) + 7)
        c = hex_color(recipe.get("c", recipe["a"]))

        def camo(u, v):
            n = noise(u, v) * 0.7 + detail(u, v) * 0.3
            return a if n < 0.42 else b if n < 0.58 else c
        return camo
    if kind == "flames":
        c = hex_color(recipe.get("c", recipe["b"]))
        tongues = recipe.get("tongues", 4)

        def flames(u, v):
            # Tongues rise from the bottom; v grows downwards.
            height = 0.45 + 0.25 * math.sin(u * tongues * 2 * math.pi) + 0.1 * math.sin(u * tongues * 6 * math.pi)
            up = 1.0 - v
            if up < height * 0.65:
                return c
            if up < height:
                return b
            return a
        return flames
    if kind == "tread":
        blocks, wall = recipe.get("blocks", 22), recipe.get("wall")
        wall_c = hex_color(recipe.get("c", recipe["b"]))

        def tread(u, v):
            # Around the tube: v 0.25 and 0.75 are the tyre's two sides.
            if wall and (abs(v - 0.25) < wall or abs(v - 0.75) < wall):
                return wall_c
            return b if (u * blocks) % 1.0 < 0.45 and 0.35 < v % 0.5 * 2 < 1.65 else a
        return tread
    if kind == "metal":
        bands = recipe.get("bands", 2)
        return lambda u, v: mix(a, b, 0.5 + 0.5 * math.cos(v * bands * 2 * math.pi))
    raise ValueError("unknown pattern %r" % kind)


def decal(recipe, base):
    """The base colour function with the recipe's decal (a star, a bolt, a ring) over it."""
    d = recipe.get("decal")
    if not d:
        return base
    color = hex_color(d["color"])
    size = d.get("size", 0.35)
    cu, cv = d.get("at", (0.5, 0.5))
    kind = d["kind"]

    def with_decal(u, v):
        x, y = (u - cu) / size, (v - cv) / size
        if kind == "star":
            hit = star_inside(x, y)
        elif kind == "bolt":
            hit = bolt_inside(x, y)
        elif kind == "ring":
            hit = 0.32 < math.hypot(x, y) < 0.5
        elif kind == "dot":
            hit = math.hypot(x, y) < 0.5
        else:
            raise ValueError("unknown decal %r" % kind)
        return color if hit else base(u, v)
    return with_decal


def texture(recipe):
    """PNG bytes of a recipe: size (a side, or [w, h]) with 2 x 2 samples a pixel."""
    size = recipe.get("size", 64)
    w, h = (size, size) if isinstance(size, int) else size
    colour = decal(recipe, pattern(recipe))
    offsets = (0.25, 0.75)

    def px(x, y):
        r = g = b = 0.0
        for i in offsets:
            for j in offsets:
                c = colour((x - 0.5 + i) / w, (y - 0.5 + j) / h)
                r, g, b = r + c[0], g + c[1], b + c[2]
        return (r / 4, g / 4, b / 4, 1.0)
    return png(w, h, px)
