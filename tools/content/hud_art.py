"""Pictures of the course HUD and its panels, written as PNG files: the heart of a life, the tick of
a result row and the pause sign. Their light parts are white so that the image tint colours them (a
lost life's heart is tinted red); their outlines stay dark under any tint, so they read over a
bright sky."""
import math

from art import inside, supersampled

OUTLINE = (0.1, 0.08, 0.1, 1.0)


def heart_distance(x, y):
    """Negative inside a heart that fills the unit square (y down), positive outside, roughly in its units."""
    # The classic implicit heart, (u^2 + v^2 - 1)^3 - u^2 v^3 <= 0, over u, v in about [-1.2, 1.2].
    u = (x - 0.5) * 2.6
    v = (0.55 - y) * 2.6
    a = u * u + v * v - 1
    return a * a * a - u * u * v * v * v


def heart(size):
    def fill(x, y):
        d = heart_distance(x / size, y / size)
        if d > 0:
            return None
        # A dark rim: a slightly smaller heart inside is the white core.
        core = heart_distance(0.5 + (x / size - 0.5) * 1.16, 0.52 + (y / size - 0.52) * 1.16) <= 0
        return (1, 1, 1, 1) if core else OUTLINE
    return supersampled(size, fill)


def tick(size):
    """A white check mark with a dark rim."""
    s = size
    stroke = [(0.12, 0.52), (0.4, 0.8), (0.9, 0.2)]

    def segment_distance(px, py, a, b):
        ax, ay, bx, by = a[0] * s, a[1] * s, b[0] * s, b[1] * s
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    def fill(x, y):
        d = min(segment_distance(x, y, stroke[0], stroke[1]), segment_distance(x, y, stroke[1], stroke[2]))
        if d <= 0.07 * s:
            return (1, 1, 1, 1)
        if d <= 0.11 * s:
            return OUTLINE
        return None
    return supersampled(size, fill)


def pause_sign(size):
    """Two upright bars."""
    s = size
    bars = [[(0.26 * s, 0.2 * s), (0.42 * s, 0.2 * s), (0.42 * s, 0.8 * s), (0.26 * s, 0.8 * s)],
            [(0.58 * s, 0.2 * s), (0.74 * s, 0.2 * s), (0.74 * s, 0.8 * s), (0.58 * s, 0.8 * s)]]

    def fill(x, y):
        return (1, 1, 1, 1) if any(inside(b, x, y) for b in bars) else None
    return supersampled(size, fill)


def outputs(dump=None):
    return {
        "ui/Heart.png": heart(64),
        "ui/Tick.png": tick(64),
        "ui/Pause.png": pause_sign(64),
    }
