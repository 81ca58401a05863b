#!/usr/bin/env python3
"""Writes docs/courses.png, a contact sheet of the twenty courses: one headless screenshot of each,
taken as its kept finishing run (assets/courses/proofs/N.timeline) carries the bike up to the course's
first star, shrunk to a quarter and laid out four a row in course order, each with its number.

    tools/courses/contact_sheet.py [--binary build/stuntline] [--out docs/courses.png] [--jobs 4]

A course without a kept run is left as a dark tile. Pure Python: the game writes the PNGs, this reads
and writes them with zlib alone."""
import argparse
import concurrent.futures
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
COLUMNS, SHRINK, COURSES = 4, 4, range(1, 21)

# Digits 3 wide and 5 high, a row of bits each.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]


def read_png(path):
    """Width, height and rows of (r, g, b) bytes of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shrink(width, height, rows):
    w, h = width // SHRINK, height // SHRINK
    out = []
    for y in range(h):
        line = bytearray(w * 3)
        for x in range(w):
            for ch in range(3):
                total = sum(rows[y * SHRINK + dy][(x * SHRINK + dx) * 3 + ch] for dy in range(SHRINK)
                            for dx in range(SHRINK))
                line[x * 3 + ch] = total // (SHRINK * SHRINK)
        out.append(line)
    return w, h, out


def stamp(tile, number, scale=4):
    """The course number in white on a dark box at the tile's top left."""
    text = str(number)
    box_w, box_h = (len(text) * 4 + 1) * scale, 7 * scale
    for y in range(box_h):
        for x in range(box_w):
            tile[y][x * 3:x * 3 + 3] = b"\x20\x20\x20"
    for k, d in enumerate(text):
        bits = DIGITS[int(d)]
        for r in range(5):
            for c in range(3):
                if bits[r * 3 + c] == "1":
                    for y in range(scale):
                        for x in range(scale):
                            px, py = (1 + k * 4 + c) * scale + x, (1 + r) * scale + y
                            tile[py][px * 3:px * 3 + 3] = b"\xff\xff\xff"


def run(binary, n, work, extra):
    proof = os.path.join(ROOT, "assets", "courses", "proofs", "%d.timeline" % n)
    cmd = [binary, "--headless", "--assets", os.path.join(ROOT, "assets"), "--data-dir", os.path.join(work, "data"),
           "--prefs", os.path.join(work, "prefs%d.db" % len(os.listdir(work))), "--level", str(n), "--input", proof]
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(work, "state"))
    done = subprocess.run(cmd + extra, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise RuntimeError("course %d: the game exited with %d\n%s" % (n, done.returncode, done.stdout[-1000:]))


def star_x(n):
    with open(os.path.join(ROOT, "assets", "prefabs", "courses", "Course%02d.prefab.json" % n), encoding="utf-8") as f:
        root = json.load(f)["root"]
    stars = next(c for c in root["children"] if c.get("name") == "Stars")
    return next(s["position"][0] for s in stars["children"] if s.get("name") == "1")


def screenshot(binary, n, work):
    """Course n's picture as its proof reaches star 1, or None without a kept run."""
    if not os.path.exists(os.path.join(ROOT, "assets", "courses", "proofs", "%d.timeline" % n)):
        return None
    trace = os.path.join(work, "trace%d.jsonl" % n)
    run(binary, n, work, ["--trace", trace])
    x = star_x(n) - 6  # a little before it, so the star shows ahead of the bike
    frame = None
    with open(trace, encoding="utf-8") as f:
        for k, line in enumerate(f, 1):
            bike = json.loads(line)["bike"]
            if bike and bike["position"][0] >= x:
                frame = k
                break
    if frame is None:
        raise RuntimeError("course %d: the kept run never reaches its first star" % n)
    shot = os.path.join(work, "course%d.png" % n)
    # A run that takes a picture draws every frame: it stops at the picture's frame.
    run(binary, n, work, ["--frames", str(frame), "--at-frame", str(frame), "--screenshot", shot])
    return shrink(*read_png(shot))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "stuntline"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "courses.png"))
    parser.add_argument("--jobs", type=int, default=4, help="courses taken at once")
    args = parser.parse_args(argv)
    tiles = {}
    with tempfile.TemporaryDirectory(prefix="stuntline-sheet-") as work:
        def one(n):
            folder = os.path.join(work, str(n))
            os.makedirs(folder)
            return n, screenshot(args.binary, n, folder)
        try:
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
                tiles = dict(pool.map(one, COURSES))
        except (RuntimeError, ValueError) as e:
            print("contact_sheet: %s" % e, file=sys.stderr)
            return 1
    size = next((t for t in tiles.values() if t), None)
    if size is None:
        print("contact_sheet: no course has a kept run", file=sys.stderr)
        return 1
    w, h = size[0], size[1]
    rows_n = (len(COURSES) + COLUMNS - 1) // COLUMNS
    sheet = [bytearray(b"\x10\x10\x14" * (w * COLUMNS)) for _ in range(h * rows_n)]
    for i, n in enumerate(COURSES):
        tile = tiles[n][2] if tiles[n] else [bytearray(b"\x18\x18\x1c" * w) for _ in range(h)]
        stamp(tile, n)
        ox, oy = (i % COLUMNS) * w, (i // COLUMNS) * h
        for y in range(h):
            sheet[oy + y][ox * 3:(ox + w) * 3] = tile[y][:w * 3]
    write_png(args.out, w * COLUMNS, h * rows_n, sheet)
    print("contact_sheet: wrote %s" % os.path.relpath(args.out, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
