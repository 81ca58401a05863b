"""Pictures of the home menu, written as PNG files: the settings' on/off switch and control options,
the coin, the gift box and the achievement medal. Each is drawn at the shape it shows at, since the
UI stretches a picture over its rectangle. The medal is white so that its tint tells an earned one
from one still to earn."""
import math

from art import coverage, png, round_rect_distance, supersampled

INK = (0.08, 0.09, 0.12)


def switch(on, w=120, h=56):
    """A rounded track with a round knob: green with the knob right when on, grey with it left when off."""
    r = h / 2
    track = (0.2, 0.74, 0.36) if on else (0.36, 0.39, 0.46)
    kx = w - r if on else r

    def px(x, y):
        d = round_rect_distance(x, y, w, h, r)
        a = coverage(d)
        if a == 0:
            return (0, 0, 0, 0)
        k = math.hypot(x - kx, y - r) - (r - 6)
        if k < 1:
            shade = 1 - 0.08 * (y / h)
            c = (shade, shade, shade)
            t = coverage(k)
            base = tuple(track[i] * (1 - t) + c[i] * t for i in range(3))
        else:
            v = 1 - 0.18 * (y / h)
            base = tuple(ch * v for ch in track)
        return base + (a,)
    return png(w, h, px)


def option(chosen, w=160, h=56):
    """A control option's background: gold when chosen, a dark glass with a light rim when not."""
    r = 22

    def px(x, y):
        d = round_rect_distance(x, y, w, h, r)
        a = coverage(d)
        if chosen:
            v = 1 - 0.2 * (y / h)
            return (1.0 * v + 0.0, 0.8 * v, 0.22 * v, a)
        rim = coverage(-2.5 - d + 1) if d > -3.5 else 0
        return (0.1 + 0.7 * rim, 0.12 + 0.7 * rim, 0.18 + 0.7 * rim, a * (0.75 + 0.25 * rim))
    return png(w, h, px)


def coin(size=64):
    """A gold coin with a darker rim and a raised inner ring."""
    c = size / 2

    def fill(x, y):
        d = math.hypot(x - c, y - c) / c
        if d > 0.96:
            return None
        t = y / size
        if d > 0.84 or 0.6 < d < 0.68:
            return (0.78, 0.48, 0.06, 1)
        return (1.0, 0.84 - 0.2 * t, 0.25 - 0.15 * t, 1)
    return supersampled(size, fill)


def gift(size=96):
    """A red present with a gold ribbon and bow."""
    s = size

    def fill(x, y):
        u, v = x / s, y / s
        # The bow: two loops above the lid.
        for cx in (0.38, 0.62):
            if math.hypot((u - cx) / 1.2, v - 0.2) < 0.11 and v < 0.3:
                return (1.0, 0.78, 0.18, 1)
        lid = 0.12 <= u <= 0.88 and 0.28 <= v <= 0.42
        box = 0.18 <= u <= 0.82 and 0.42 <= v <= 0.9
        if not (lid or box):
            return None
        if abs(u - 0.5) < 0.07:
            return (1.0, 0.78, 0.18, 1)
        if box and abs(v - 0.42) < 0.02:
            return (0.55, 0.08, 0.1, 1)
        shade = 1 - 0.25 * v
        return (0.9 * shade, 0.16 * shade, 0.2 * shade, 1)
    return supersampled(size, fill)


def medal(size=80):
    """A white medal: a disc with a star cut out of its middle, hanging from a ribbon."""
    s = size

    def fill(x, y):
        u, v = x / s, y / s
        if 0.3 <= u <= 0.7 and v <= 0.38 and abs(u - 0.5) > 0.04 + (0.38 - v) * 0.1:
            return (1, 1, 1, 0.75)
        d = math.hypot(u - 0.5, v - 0.64)
        if d > 0.33:
            return None
        if d > 0.27:
            return (1, 1, 1, 1)
        ang = math.atan2(v - 0.64, u - 0.5)
        star = 0.11 + 0.07 * math.cos(5 * (ang + math.pi / 2))
        return (1, 1, 1, 0.35) if d < star else (1, 1, 1, 1)
    return supersampled(size, fill)


def outputs(dump=None):
    return {
        "ui/SwitchOn.png": switch(True),
        "ui/SwitchOff.png": switch(False),
        "ui/OptionChosen.png": option(True),
        "ui/OptionOther.png": option(False),
        "ui/Coin.png": coin(),
        "ui/Gift.png": gift(),
        "ui/Medal.png": medal(),
    }
