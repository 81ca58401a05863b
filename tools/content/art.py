"""Small pictures for the menus, drawn here and written as PNG files: star slots, the lock, rounded
panels and buttons. White shapes take their colour from the image tint in the scene; the earned star
carries its own gold. Edges are anti-aliased from a signed distance or by supersampling."""
import math
import struct
import zlib


def png(width, height, pixels):
    """PNG bytes of an RGBA picture; pixels(x, y) gives (r, g, b, a) in 0..1, y down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            for c in pixels(x + 0.5, y + 0.5):
                rows.append(max(0, min(255, int(round(c * 255)))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def coverage(d):
    """Opacity of a pixel whose centre lies d pixels outside a shape's edge."""
    return max(0.0, min(1.0, 0.5 - d))


def round_rect_distance(x, y, w, h, r):
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def round_rect(w, h, r, border=0.0, shade=0.12, pad=0):
    """A white rounded rectangle, a touch darker at the bottom; with border, a lighter rim of that width;
    with pad, clear margins of that width left and right."""
    def px(x, y):
        d = round_rect_distance(x - pad, y, w, h, r)
        a = coverage(d)
        v = 1.0 - shade * (y / h)
        if border and d > -border:
            v = min(1.0, v + 0.25 * coverage(-border - d + 1))
        return (v, v, v, a)
    return png(w + 2 * pad, h, px)


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        ang = math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(ang), cy - rad * math.sin(ang)))
    return pts


def inside(pts, x, y):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def supersampled(size, fill, n=3):
    """A picture whose pixels average n x n samples of fill(x, y) -> (r, g, b, a) or None."""
    def px(x, y):
        r = g = b = a = 0.0
        for i in range(n):
            for j in range(n):
                c = fill(x - 0.5 + (i + 0.5) / n, y - 0.5 + (j + 0.5) / n)
                if c:
                    r, g, b, a = r + c[0] * c[3], g + c[1] * c[3], b + c[2] * c[3], a + c[3]
        if a == 0:
            return (0, 0, 0, 0)
        return (r / a, g / a, b / a, a / (n * n))
    return png(size, size, px)


def star(size, gold):
    """A five-pointed star: gold with a darker rim when earned, else a white outline over a faint fill."""
    c = size / 2
    outer_pts = star_points(c, c * 1.04, c * 0.96, c * 0.42)
    inner_pts = star_points(c, c * 1.04, c * 0.72, c * 0.31)

    def fill(x, y):
        if not inside(outer_pts, x, y):
            return None
        core = inside(inner_pts, x, y)
        if gold:
            t = y / size
            return (1.0, 0.86 - 0.22 * t, 0.22 - 0.12 * t, 1.0) if core else (0.78, 0.45, 0.05, 1.0)
        return (1, 1, 1, 0.28) if core else (1, 1, 1, 1)
    return supersampled(size, fill)


def lock(size):
    """A white padlock: a shackle over a rounded body with a keyhole."""
    s = size

    def fill(x, y):
        bx0, bx1, by0, by1 = 0.2 * s, 0.8 * s, 0.45 * s, 0.9 * s
        in_body = bx0 <= x <= bx1 and by0 <= y <= by1
        if in_body:
            kx, ky = x - 0.5 * s, y - 0.62 * s
            keyhole = math.hypot(kx, ky) < 0.07 * s or (abs(kx) < 0.03 * s and 0 < ky < 0.16 * s)
            return None if keyhole else (1, 1, 1, 1)
        rx, ry = x - 0.5 * s, y - 0.45 * s
        ring = 0.17 * s < math.hypot(rx, ry) < 0.26 * s
        if ring and ry <= 0:
            return (1, 1, 1, 1)
        if ring and ry <= 0.02 * s:
            return (1, 1, 1, 1)
        return None
    return supersampled(size, fill)


def disc(size):
    c = size / 2
    return png(size, size, lambda x, y: (1, 1, 1, coverage(math.hypot(x - c, y - c) - (c - 1))))


def shade(length, dark_first, across=False):
    """A dark veil that fades out down (or across) the picture; its first and last rows are clear
    because the renderer's textures wrap, and a clear end next to a dark one would show a seam."""
    def px(x, y):
        at = int(x if across else y)
        if at in (0, length - 1):
            return (0.04, 0.06, 0.12, 0.0)
        t = (at - 1) / (length - 3)
        if not dark_first:
            t = 1 - t
        return (0.04, 0.06, 0.12, 0.88 * (1 - t) ** 1.6)
    return png(length, 4, px) if across else png(4, length, px)


def outputs(dump=None):
    """The pictures by their path under assets/ (bytes: the dump of text files does not apply)."""
    return {
        "ui/StarEarned.png": star(96, True),
        "ui/StarSlot.png": star(96, False),
        "ui/Lock.png": lock(64),
        "ui/Disc.png": disc(64),
        "ui/ShadeTop.png": shade(64, True),
        "ui/ShadeBottom.png": shade(64, False),
        "ui/ShadeLeft.png": shade(64, True, across=True),
        # Drawn at half the size they show at, so each keeps its corners' shape when stretched.
        "ui/CourseEntry.png": round_rect(100, 64, 14, border=3),
        "ui/Button.png": round_rect(160, 48, 20, border=2),
        # The message panel's buttons: the clear margins keep them off the box's sides wherever the
        # panel anchors them, since it moves anchors and pivots only.
        "ui/DialogButton.png": round_rect(120, 42, 18, border=2, pad=12),
        "ui/Panel.png": round_rect(320, 180, 22, border=3, shade=0.06),
    }
