#!/usr/bin/env python3
"""Writes the game's generated pictures and sounds, and content/assets/art.json.

- content/textures/: tileable surface textures (floors, grass, road, court ...) and the wardrobe's
  dress, headphone and watch textures and the pets' fur;
- content/sprites/: the icons, buttons, thumbnails, loading bar and logo of the menus and HUD, and
  the family's portraits for the dialogue box;
- content/sounds/: short effects and two loops (music, ambience), as PCM WAV;
- content/assets/art.json: the "sprite" and "audioClip" entries that name them.

Everything is drawn from code with the standard library only (PNG through zlib, WAV through wave),
seeded, so running it again writes the same files. Run: python3 tools/make_art.py
"""
import math
import random
import struct
import sys
import wave
import zlib

sys.dont_write_bytecode = True  # the shared modules leave no __pycache__ in tools/
import content_kit as kit  # noqa: E402

# --- PNG -----------------------------------------------------------------------------------------


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(relative, width, height, rows, channels):
    """`rows`: one bytes object per row, `channels` bytes per pixel (3 RGB, 4 RGBA). Each row is
    written with the PNG filter that leaves the smallest sum, then deflated."""
    bpp = channels
    out = bytearray()
    prev = bytes(width * bpp)
    for row in rows:
        best = None
        for ftype in (0, 1, 2, 4):
            f = bytearray(len(row))
            for i in range(len(row)):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                if ftype == 0:
                    p = 0
                elif ftype == 1:
                    p = a
                elif ftype == 2:
                    p = b
                else:
                    c = prev[i - bpp] if i >= bpp else 0
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                f[i] = (row[i] - p) & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, ftype, f)
        out.append(best[1])
        out += best[2]
        prev = row
    ctype = 6 if channels == 4 else 2
    data = (b"\x89PNG\r\n\x1a\n" +
            _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, ctype, 0, 0, 0)) +
            _chunk(b"IDAT", zlib.compress(bytes(out), 9)) + _chunk(b"IEND", b""))
    path = kit.CONTENT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return len(data)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def to_byte(v):
    return int(round(clamp01(v) * 255))


# --- textures: tileable colour fields ------------------------------------------------------------


class Noise:
    """Value noise on a lattice that wraps every `period` cells, so textures tile."""

    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.period = period
        self.values = [rnd.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values

        def g(i, j):
            return v[(j % p) * p + (i % p)]

        a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx
        b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx
        return a + (b - a) * fy

    def fbm(self, x, y, octaves=3):
        """Sum of octaves; `x`, `y` in cells of the first octave (0..period wraps)."""
        total, amp, norm, f = 0.0, 1.0, 0.0, 1
        for _ in range(octaves):
            total += amp * self.at(x * f, y * f)
            norm += amp
            amp *= 0.5
            f *= 2
        return total / norm


def texture(relative, size, color_at):
    """A square RGB texture; color_at(u, v) gives (r, g, b) in 0..1 for u, v in [0, 1)."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = color_at(x / size, y / size)
            row += bytes((to_byte(r), to_byte(g), to_byte(b)))
        rows.append(bytes(row))
    return write_png(relative, size, size, rows, 3)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, k):
    return tuple(x * k for x in c)


def hex_color(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def wood_floor():
    n = Noise(11, 16)
    rnd = random.Random(12)
    rows = 8  # planks across one texture (2 m: 0.25 m planks)
    joints = [rnd.random() for _ in range(rows)]
    tones = [0.85 + 0.3 * rnd.random() for _ in range(rows)]
    base = hex_color("b07a4a")

    def at(u, v):
        row = int(v * rows)
        fv = v * rows - row
        lu = (u + joints[row]) % 1.0
        seam = fv < 0.04 or fv > 0.96 or lu < 0.006 or abs(lu - 0.5) < 0.004
        grain = 0.5 + 0.5 * math.sin((fv * 9 + n.fbm(u * 16, v * 4 + row * 3) * 6) * math.pi)
        c = shade(base, tones[row] * (0.86 + 0.14 * grain))
        c = mix(c, hex_color("6e4526"), 0.35 * n.fbm(u * 32, v * 32, 2))
        return shade(c, 0.55) if seam else c

    return texture(kit.TEXTURES["WoodFloor"], 256, at)


def tiles(name, count, color_a, color_b, grout, seed, speckle=0.06, accent=None):
    n = Noise(seed, 16)
    rnd = random.Random(seed)
    pick = [[rnd.random() for _ in range(count)] for _ in range(count)]

    def at(u, v):
        i, j = int(u * count), int(v * count)
        fu, fv = u * count - i, v * count - j
        if fu < 0.05 or fv < 0.05:
            return grout
        c = color_a if (i + j) % 2 == 0 or color_b is None else color_b
        if accent and pick[j][i] < accent[1]:
            c = accent[0]
        k = 1 - speckle + speckle * 2 * n.fbm(u * 32, v * 32, 2)
        edge = min(fu - 0.05, fv - 0.05, 1 - fu, 1 - fv)
        if edge < 0.06:
            k *= 0.93 + edge
        return shade(c, k)

    return texture(kit.TEXTURES[name], 256, at)


def carpet():
    n = Noise(21, 32)

    def at(u, v):
        w = 0.5 + 0.5 * math.sin((u + v) * 2 * math.pi * 48)
        k = 0.85 + 0.15 * n.fbm(u * 32, v * 32, 3) + 0.04 * w
        return shade(hex_color("6fa7c9"), k)

    return texture(kit.TEXTURES["Carpet"], 128, at)


def wood_grain():
    n = Noise(31, 8)

    def at(u, v):
        ring = math.sin((u * 10 + n.fbm(u * 8, v * 2) * 4) * math.pi)
        c = mix(hex_color("c79563"), hex_color("8d5b33"), 0.5 + 0.5 * ring)
        return shade(c, 0.9 + 0.1 * n.fbm(u * 8, v * 8))

    return texture(kit.TEXTURES["WoodGrain"], 128, at)


def grass():
    n = Noise(41, 16)
    m = Noise(42, 64)

    def at(u, v):
        k = n.fbm(u * 16, v * 16, 3)
        blade = m.at(u * 64, v * 64)
        c = mix(hex_color("4d8f38"), hex_color("79b04a"), k)
        if blade > 0.78:
            c = mix(c, hex_color("9cc95e"), (blade - 0.78) * 3)
        elif blade < 0.18:
            c = shade(c, 0.85 + blade)
        return c

    return texture(kit.TEXTURES["Grass"], 256, at)


def road():
    n = Noise(51, 32)
    m = Noise(52, 128)

    def at(u, v):
        k = 0.85 + 0.15 * n.fbm(u * 32, v * 32, 2)
        s = m.at(u * 128, v * 128)
        c = shade(hex_color("55585c"), k)
        if s > 0.85:
            c = shade(c, 1.25)
        elif s < 0.12:
            c = shade(c, 0.8)
        return c

    return texture(kit.TEXTURES["Road"], 256, at)


def pavement():
    n = Noise(61, 16)

    def at(u, v):
        fu, fv = (u * 2) % 1, (v * 2) % 1
        if fu < 0.02 or fv < 0.02:
            return hex_color("8c8a86")
        return shade(hex_color("c9c5bd"), 0.9 + 0.1 * n.fbm(u * 16, v * 16, 3))

    return texture(kit.TEXTURES["Pavement"], 128, at)


def shop_floor():
    def at(u, v):
        fu, fv = (u * 2) % 1, (v * 2) % 1
        if fu < 0.015 or fv < 0.015:
            return hex_color("b9bcc0")
        return hex_color("eeeeec") if (int(u * 2) + int(v * 2)) % 2 else hex_color("e2e5e8")

    return texture(kit.TEXTURES["ShopFloor"], 64, at)


def court():
    """A half court seen from above: u across (15 m), v along (14 m), the hoop end at v = 1."""
    size = 256
    W, L = 15.0, 14.0
    line = 0.08  # metres

    def at(u, v):
        x, z = (u - 0.5) * W, (1 - v) * L  # z: metres from the hoop end line
        c = hex_color("3f7f6a")
        key = abs(x) < 2.45 and z < 5.8
        if key:
            c = hex_color("c8643a")
        lines = [
            abs(abs(x) - 7.4) < line or abs(z - 0.1) < line or abs(z - 13.9) < line,
            abs(abs(x) - 2.45) < line and z < 5.8,
            abs(z - 5.8) < line and abs(x) < 2.45,
            abs(math.hypot(x, z - 5.8) - 1.8) < line and z > 5.8,
            abs(math.hypot(x, z - 1.6) - 6.75) < line and z > 1.6 and abs(x) < 6.7,
            abs(abs(x) - 6.7) < line and z < 1.6 + math.sqrt(max(0, 6.75 ** 2 - 6.7 ** 2)),
            abs(math.hypot(x, z - 14) - 1.8) < line,
        ]
        if any(lines):
            return hex_color("f4f1e8")
        return c

    return texture(kit.TEXTURES["Court"], size, at)


def dress_textures():
    """Six dresses: the wardrobe's dress list, in order (dress 1 is the free one)."""
    n = Noise(71, 16)

    def weave(u, v):
        return 0.92 + 0.08 * n.fbm(u * 16, v * 16, 2)

    def dress1(u, v):  # rose, plain with a fine weave
        return shade(hex_color("e07a8f"), weave(u, v))

    def dress2(u, v):  # sailor stripes
        return hex_color("f5f2ea") if int(v * 12) % 2 else hex_color("2f5aa8")

    def dress3(u, v):  # polka dots, yellow on green
        fu, fv = (u * 6) % 1, (v * 6) % 1
        row = int(v * 6)
        fu = (fu + 0.5 * (row % 2)) % 1
        d = math.hypot(fu - 0.5, fv - 0.5)
        return hex_color("f7d548") if d < 0.2 else shade(hex_color("3f9a63"), weave(u, v))

    def dress4(u, v):  # little flowers on navy
        fu, fv = (u * 4) % 1, (v * 4) % 1
        dx, dy = fu - 0.5, fv - 0.5
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        petal = 0.18 + 0.08 * math.cos(5 * a)
        if r < 0.07:
            return hex_color("ffd23f")
        if r < petal:
            return hex_color("f5f5ff")
        return shade(hex_color("23305e"), weave(u, v))

    def dress5(u, v):  # gingham checks
        a, b = int(u * 8) % 2, int(v * 8) % 2
        c = hex_color("f7f3ef")
        if a and b:
            c = hex_color("c0392b")
        elif a or b:
            c = hex_color("e59a92")
        return c

    def dress6(u, v):  # purple with gold chevrons
        fv = (v * 6 + abs((u * 6) % 1 - 0.5)) % 1
        return hex_color("e2b33c") if fv < 0.22 else shade(hex_color("6c3b8f"), weave(u, v))

    sizes = 0
    for i, f in enumerate([dress1, dress2, dress3, dress4, dress5, dress6], 1):
        sizes += texture(kit.TEXTURES[f"Dress{i}"], 128, f)
    return sizes, [dress1, dress2, dress3, dress4, dress5, dress6]


def accessory_textures():
    def two_tone(a, b, stripes=0):
        def f(u, v):
            if stripes and int(u * stripes) % 2:
                return hex_color(b)
            return mix(hex_color(a), hex_color(b), 0.25 * math.sin(v * math.pi))
        return f

    camo = Noise(81, 8)

    def camo_f(u, v):
        k = camo.fbm(u * 8, v * 8, 2)
        return (hex_color("3e5a2c") if k < 0.42 else hex_color("6b7d3e") if k < 0.58
                else hex_color("a39a6a"))

    def metal(base):
        def f(u, v):
            return shade(hex_color(base), 0.8 + 0.35 * abs(math.sin(u * math.pi * 3)))
        return f

    phones = [two_tone("1d1d22", "d02b2b", 0), two_tone("f2f3f5", "2f6fd6", 0),
              two_tone("f29bc0", "ffffff", 0), camo_f]
    watches = [two_tone("7a4a26", "5b351a", 16), two_tone("1b1c20", "3a3c44", 16),
               metal("b8bec6"), metal("d4a637")]
    sizes = 0
    for i, f in enumerate(phones, 1):
        sizes += texture(kit.TEXTURES[f"Headphone{i}"], 64, f)
    for i, f in enumerate(watches, 1):
        sizes += texture(kit.TEXTURES[f"Watch{i}"], 64, f)
    return sizes, phones, watches


def fur_textures():
    n = Noise(91, 16)
    sizes = 0
    for i, base in enumerate(["f4f1ec", "9b6a45", "8d9096"], 1):
        def f(u, v, base=base):
            k = n.fbm(u * 16, v * 48, 3)
            return shade(hex_color(base), 0.82 + 0.25 * k)
        sizes += texture(kit.TEXTURES[f"Fur{i}"], 64, f)
    return sizes


# --- sprites: anti-aliased shapes on a transparent picture ---------------------------------------


class Picture:
    """An RGBA picture with straight alpha. Shapes are signed distance functions in pixels
    (negative inside); their coverage of a pixel is 0.5 - distance, clamped, which smooths edges."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, sdf, color, box=None, alpha=1.0):
        """`color`: (r, g, b) or a function (x, y) -> (r, g, b)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                a = clamp01(0.5 - sdf(cx, cy)) * alpha
                if a <= 0:
                    continue
                c = color(cx, cy) if callable(color) else color
                p = self.px[y * self.w + x]
                da = p[3]
                oa = a + da * (1 - a)
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * da * (1 - a)) / oa
                p[3] = oa

    def cut(self, sdf, box=None):
        """Makes the shape see-through."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                a = clamp01(0.5 - sdf(x + 0.5, y + 0.5))
                self.px[y * self.w + x][3] *= 1 - a

    def save(self, relative):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                p = self.px[y * self.w + x]
                if p[3] <= 0:
                    row += b"\0\0\0\0"
                else:
                    row += bytes((to_byte(p[0]), to_byte(p[1]), to_byte(p[2]), to_byte(p[3])))
            rows.append(bytes(row))
        return write_png(relative, self.w, self.h, rows, 4)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, thick):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thick / 2


def rrect(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def arc(cx, cy, r, thick, start, end):
    """A ring between two angles (degrees, clockwise on screen from +x), with round ends."""
    def d(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        s, e = start % 360, end % 360
        within = (s <= a <= e) if s <= e else (a >= s or a <= e)
        if within:
            return abs(math.hypot(x - cx, y - cy) - r) - thick / 2
        ends = []
        for ang in (s, e):
            ex, ey = cx + r * math.cos(math.radians(ang)), cy + r * math.sin(math.radians(ang))
            ends.append(math.hypot(x - ex, y - ey) - thick / 2)
        return min(ends)
    return d


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, clamp01((y - y0) / max(1, y1 - y0)))


WHITE = (1, 1, 1)
SHADOW = (0, 0, 0)


def button_base(pic, color, rounded=0.22, circle_shape=False):
    """The game's button: a glossy rounded square (or disc) with a darker rim below."""
    w, h = pic.w, pic.h
    m = w * 0.06
    r = (min(w, h) - 2 * m) * rounded
    base = hex_color(color)
    if circle_shape:
        rr = min(w, h) / 2 - m
        pic.paint(circle(w / 2, h / 2 + m * 0.5, rr), shade(base, 0.6))
        pic.paint(circle(w / 2, h / 2 - m * 0.2, rr), vgrad(mix(base, WHITE, 0.35), base, m, h - m))
        pic.paint(circle(w / 2, h / 2 - rr * 0.45, rr * 0.55), WHITE, alpha=0.18)
        return
    pic.paint(rrect(w / 2, h / 2 + m * 0.5, w / 2 - m, h / 2 - m, r), shade(base, 0.6))
    pic.paint(rrect(w / 2, h / 2 - m * 0.2, w / 2 - m, h / 2 - m * 1.2, r),
              vgrad(mix(base, WHITE, 0.35), base, m, h - m))
    pic.paint(rrect(w / 2, h * 0.3, w / 2 - m * 2.2, h * 0.14, r * 0.6), WHITE, alpha=0.15)


def glyph(pic, sdf, color=WHITE):
    """A white symbol with a soft shadow under it."""
    off = pic.w * 0.025
    pic.paint(lambda x, y: sdf(x - off * 0.4, y - off), SHADOW, alpha=0.25)
    pic.paint(sdf, color)


def play_glyph(s, cx=None, cy=None, k=1.0):
    cx = s / 2 + s * 0.04 if cx is None else cx
    cy = s / 2 if cy is None else cy
    a = s * 0.22 * k
    return rounded_poly([(cx - a * 0.8, cy - a), (cx + a * 1.05, cy), (cx - a * 0.8, cy + a)], s * 0.03)


def rounded_poly(points, r):
    p = polygon(points)
    return lambda x, y: p(x, y) - r


def arrow_glyph(s, direction):
    """A thick arrow pointing left (-1) or right (+1)."""
    cx, cy = s / 2, s / 2
    a = s * 0.24
    tip = cx + direction * a
    head = rounded_poly([(tip, cy), (tip - direction * a * 0.9, cy - a * 0.85),
                         (tip - direction * a * 0.9, cy + a * 0.85)], s * 0.02)
    shaft = segment(cx - direction * a, cy, tip - direction * a * 0.6, cy, s * 0.075)
    return union(head, shaft)


def gear_glyph(s):
    cx, cy = s / 2, s / 2
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(segment(cx + math.cos(a) * s * 0.18, cy + math.sin(a) * s * 0.18,
                             cx + math.cos(a) * s * 0.27, cy + math.sin(a) * s * 0.27, s * 0.055))
    body = union(circle(cx, cy, s * 0.2), *teeth)
    return subtract(body, circle(cx, cy, s * 0.085))


def house_glyph(s, cx=None, cy=None, k=1.0):
    cx = s / 2 if cx is None else cx
    cy = s / 2 if cy is None else cy
    a = s * 0.26 * k
    roof = rounded_poly([(cx, cy - a * 1.05), (cx + a * 1.05, cy - a * 0.05),
                         (cx - a * 1.05, cy - a * 0.05)], s * 0.02 * k)
    walls = rrect(cx, cy + a * 0.4, a * 0.72, a * 0.55, s * 0.02 * k)
    door = rrect(cx, cy + a * 0.62, a * 0.2, a * 0.34, s * 0.01 * k)
    return subtract(union(roof, walls), door)


def retry_glyph(s):
    cx, cy = s / 2, s / 2
    r = s * 0.2
    body = arc(cx, cy, r, s * 0.09, 320, 250)
    ax, ay = cx + r * math.cos(math.radians(250)), cy + r * math.sin(math.radians(250))
    head = rounded_poly([(ax + s * 0.13, ay), (ax - s * 0.02, ay - s * 0.12),
                         (ax - s * 0.02, ay + s * 0.12)], s * 0.015)
    return union(body, head)


def close_glyph(s):
    a = s * 0.17
    c = s / 2
    return union(segment(c - a, c - a, c + a, c + a, s * 0.065),
                 segment(c - a, c + a, c + a, c - a, s * 0.065))


def pause_glyph(s):
    c = s / 2
    return union(rrect(c - s * 0.1, c, s * 0.06, s * 0.2, s * 0.025),
                 rrect(c + s * 0.1, c, s * 0.06, s * 0.2, s * 0.025))


def next_glyph(s):
    c = s / 2
    a = s * 0.16
    return union(rounded_poly([(c - a * 1.2, c - a), (c + a * 0.2, c), (c - a * 1.2, c + a)], s * 0.02),
                 rounded_poly([(c - a * 0.1, c - a), (c + a * 1.3, c), (c - a * 0.1, c + a)], s * 0.02))


def video_glyph(s, cx=None, cy=None, k=1.0):
    cx = s / 2 - s * 0.04 * k if cx is None else cx
    cy = s / 2 if cy is None else cy
    body = rrect(cx - s * 0.05 * k, cy, s * 0.19 * k, s * 0.14 * k, s * 0.04 * k)
    lens = rounded_poly([(cx + s * 0.12 * k, cy - s * 0.02 * k), (cx + s * 0.27 * k, cy - s * 0.12 * k),
                         (cx + s * 0.27 * k, cy + s * 0.12 * k), (cx + s * 0.12 * k, cy + s * 0.02 * k)],
                        s * 0.015 * k)
    return union(body, lens)


def lock_sprite(s):
    pic = Picture(s, s)
    gold, dark = hex_color("f4c542"), hex_color("b8862a")
    pic.paint(arc(s / 2, s * 0.42, s * 0.2, s * 0.08, 180, 360), shade(hex_color("9aa3ad"), 0.85))
    pic.paint(rrect(s / 2, s * 0.64, s * 0.3, s * 0.24, s * 0.06), dark)
    pic.paint(rrect(s / 2, s * 0.62, s * 0.3, s * 0.23, s * 0.06),
              vgrad(mix(gold, WHITE, 0.3), gold, s * 0.4, s * 0.86))
    pic.paint(union(circle(s / 2, s * 0.59, s * 0.055),
                    rrect(s / 2, s * 0.68, s * 0.025, s * 0.07, s * 0.02)),
              shade(dark, 0.7))
    return pic


def coin_sprite(s):
    pic = Picture(s, s)
    gold = hex_color("f6c744")
    pic.paint(circle(s / 2, s / 2 + s * 0.03, s * 0.44), hex_color("b98516"))
    pic.paint(circle(s / 2, s / 2, s * 0.44),
              vgrad(mix(gold, WHITE, 0.35), hex_color("e0a92a"), s * 0.06, s * 0.94))
    pic.paint(ring(s / 2, s / 2, s * 0.33, s * 0.035), hex_color("c8921f"))
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = s * 0.2 if i % 2 == 0 else s * 0.085
        star.append((s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
    pic.paint(lambda x, y: polygon(star)(x - s * 0.01, y - s * 0.015), hex_color("b98516"))
    pic.paint(polygon(star), hex_color("fff1b5"))
    return pic


def briefcase_glyph(s):
    c = s / 2
    body = rrect(c, c + s * 0.05, s * 0.24, s * 0.16, s * 0.04)
    handle = subtract(rrect(c, c - s * 0.13, s * 0.09, s * 0.06, s * 0.03),
                      rrect(c, c - s * 0.115, s * 0.05, s * 0.035, s * 0.015))
    band = rrect(c, c + s * 0.02, s * 0.25, s * 0.012, 0)
    return subtract(union(body, handle), band)


def laugh_glyph(s):
    c = s / 2
    face = circle(c, c, s * 0.23)
    eyes = union(arc(c - s * 0.085, c - s * 0.04, s * 0.04, s * 0.025, 190, 350),
                 arc(c + s * 0.085, c - s * 0.04, s * 0.04, s * 0.025, 190, 350))
    mouth = subtract(circle(c, c + s * 0.04, s * 0.12), rrect(c, c - s * 0.04, s * 0.2, s * 0.08, 0))
    return subtract(face, union(eyes, mouth))


def family_glyph(s):
    c = s / 2
    parts = [circle(c - s * 0.14, c - s * 0.12, s * 0.075),
             circle(c + s * 0.14, c - s * 0.12, s * 0.075),
             circle(c, c - s * 0.02, s * 0.06),
             rrect(c - s * 0.14, c + s * 0.12, s * 0.1, s * 0.14, s * 0.07),
             rrect(c + s * 0.14, c + s * 0.12, s * 0.1, s * 0.14, s * 0.07),
             rrect(c, c + s * 0.15, s * 0.075, s * 0.1, s * 0.06)]
    return union(*parts)


def heart(cx, cy, r):
    """The classic heart curve as a polygon, `r` about half its width."""
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x / 16 * r, cy - y / 16 * r))
    return polygon(pts)


def _ellipse(cx, cy, rx, ry, a0, a1, steps=10):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# The logo's letters as strokes in a box 1 wide and 1.4 high (y down); each entry is a polyline.
STROKES = {
    "H": [[(0, 0), (0, 1.4)], [(1, 0), (1, 1.4)], [(0, 0.7), (1, 0.7)]],
    "E": [[(1, 0), (0, 0), (0, 1.4), (1, 1.4)], [(0, 0.7), (0.8, 0.7)]],
    "A": [[(0, 1.4), (0.5, 0), (1, 1.4)], [(0.22, 0.92), (0.78, 0.92)]],
    "R": [[(0, 1.4), (0, 0), (0.6, 0)] + _ellipse(0.6, 0.35, 0.38, 0.35, -90, 90)[1:] + [(0, 0.7)],
          [(0.5, 0.7), (1, 1.4)]],
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1.4)]],
    "W": [[(0, 0), (0.22, 1.4), (0.5, 0.45), (0.78, 1.4), (1, 0)]],
    "I": [[(0.5, 0), (0.5, 1.4)], [(0.2, 0), (0.8, 0)], [(0.2, 1.4), (0.8, 1.4)]],
    "C": [_ellipse(0.55, 0.7, 0.5, 0.7, 45, 315, 16)],
    "K": [[(0, 0), (0, 1.4)], [(1, 0), (0, 0.85)], [(0.32, 0.6), (1, 1.4)]],
}


def word_sdf(text, x0, y0, unit, thick=0.2, gap=0.45):
    """The word in stroke letters, `unit` pixels per letter width; returns the shape and width."""
    segs = []
    for k, ch in enumerate(text):
        ox = x0 + k * (1 + gap) * unit
        for line in STROKES[ch]:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                segs.append(segment(ox + ax * unit, y0 + ay * unit, ox + bx * unit, y0 + by * unit,
                                    thick * unit / 2))
    return union(*segs), (len(text) * (1 + gap) - gap) * unit


def logo_sprite():
    w, h = 512, 256
    pic = Picture(w, h)
    # Badge.
    pic.paint(rrect(w / 2, h / 2 + 6, w / 2 - 10, h / 2 - 14, 40), hex_color("7a2d1f"))
    pic.paint(rrect(w / 2, h / 2, w / 2 - 10, h / 2 - 16, 40),
              vgrad(hex_color("ffb35c"), hex_color("e0602f"), 16, h - 16))
    # The house with a heart for a window.
    hx, hy = 108, 126
    pic.paint(house_glyph(220, hx, hy + 7), hex_color("7a2d1f"), alpha=0.45)
    pic.paint(house_glyph(220, hx, hy), hex_color("fff7ea"))
    pic.paint(heart(hx, hy - 8, 20), hex_color("e23d4b"))
    # The name on two lines.
    unit = 31
    for text, top in (("HEARTH", 56), ("WICK", 140)):
        d, width = word_sdf(text, 0, 0, unit, thick=0.27)
        x0 = 214 + (w - 214 - 30 - width) / 2
        pic.paint(lambda x, y, d=d, x0=x0, top=top: d(x - x0 - 2, y - top - 5),
                  hex_color("7a2d1f"), box=(x0 - 10, top - 8, x0 + width + 12, top + 62))
        pic.paint(lambda x, y, d=d, x0=x0, top=top: d(x - x0, y - top), hex_color("fffaf0"),
                  box=(x0 - 10, top - 10, x0 + width + 10, top + 60))
    return pic


def bar_sprite(w, h, color_top, color_bottom, rim):
    pic = Picture(w, h)
    r = h / 2 - 1
    pic.paint(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), hex_color(rim))
    pic.paint(rrect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, r - 3),
              vgrad(hex_color(color_top), hex_color(color_bottom), 4, h - 4))
    pic.paint(rrect(w / 2, h * 0.32, w / 2 - 10, h * 0.1, h * 0.1), WHITE, alpha=0.25)
    return pic


def dress_thumb(s, pattern):
    pic = Picture(s, s)
    pic.paint(rrect(s / 2, s / 2, s / 2 - 2, s / 2 - 2, s * 0.12), hex_color("fdf6ee"))
    cx = s / 2
    outline = [(cx - s * 0.12, s * 0.16), (cx + s * 0.12, s * 0.16), (cx + s * 0.16, s * 0.3),
               (cx + s * 0.1, s * 0.44), (cx + s * 0.3, s * 0.86), (cx - s * 0.3, s * 0.86),
               (cx - s * 0.1, s * 0.44), (cx - s * 0.16, s * 0.3)]
    body = polygon(outline)
    straps = union(segment(cx - s * 0.1, s * 0.17, cx - s * 0.08, s * 0.08, s * 0.02),
                   segment(cx + s * 0.1, s * 0.17, cx + s * 0.08, s * 0.08, s * 0.02))
    pic.paint(lambda x, y: body(x - 2, y - 3), SHADOW, alpha=0.2)
    pic.paint(straps, shade(pattern(0.1, 0.1), 0.8))
    pic.paint(body, lambda x, y: pattern((x / s * 1.6) % 1, (y / s * 1.6) % 1))
    pic.paint(lambda x, y: abs(body(x, y) + 0.8) - 0.8, shade(pattern(0.5, 0.5), 0.55))
    return pic


def headphone_thumb(s, pattern):
    pic = Picture(s, s)
    pic.paint(rrect(s / 2, s / 2, s / 2 - 2, s / 2 - 2, s * 0.12), hex_color("b9c6da"))
    cx, cy = s / 2, s * 0.52
    band = arc(cx, cy, s * 0.27, s * 0.07, 180, 360)
    cups = union(rrect(cx - s * 0.27, cy + s * 0.08, s * 0.08, s * 0.14, s * 0.06),
                 rrect(cx + s * 0.27, cy + s * 0.08, s * 0.08, s * 0.14, s * 0.06))
    col = lambda x, y: pattern((x / s) % 1, (y / s) % 1)
    pic.paint(lambda x, y: union(band, cups)(x - 2, y - 3), SHADOW, alpha=0.2)
    pic.paint(band, col)
    pic.paint(cups, col)
    pic.paint(union(rrect(cx - s * 0.24, cy + s * 0.08, s * 0.03, s * 0.1, s * 0.03),
                    rrect(cx + s * 0.24, cy + s * 0.08, s * 0.03, s * 0.1, s * 0.03)), WHITE, alpha=0.25)
    return pic


def watch_thumb(s, pattern):
    pic = Picture(s, s)
    pic.paint(rrect(s / 2, s / 2, s / 2 - 2, s / 2 - 2, s * 0.12), hex_color("cfc6dc"))
    cx, cy = s / 2, s / 2
    strap = rrect(cx, cy, s * 0.11, s * 0.4, s * 0.05)
    col = lambda x, y: pattern((x / s * 2) % 1, (y / s * 2) % 1)
    pic.paint(lambda x, y: strap(x - 2, y - 3), SHADOW, alpha=0.2)
    pic.paint(strap, col)
    pic.paint(circle(cx, cy, s * 0.19), shade(pattern(0.3, 0.3), 0.7))
    pic.paint(circle(cx, cy, s * 0.15), hex_color("fbfbf6"))
    pic.paint(segment(cx, cy, cx, cy - s * 0.1, s * 0.015), hex_color("333333"))
    pic.paint(segment(cx, cy, cx + s * 0.07, cy + s * 0.02, s * 0.015), hex_color("333333"))
    return pic


def icon(name, color, glyph_sdf=None, circle_shape=False, s=128):
    pic = Picture(s, s)
    button_base(pic, color, circle_shape=circle_shape)
    if glyph_sdf:
        glyph(pic, glyph_sdf)
    return pic


def joystick_sprites():
    base = Picture(256, 256)
    base.paint(circle(128, 128, 124), (0, 0, 0), alpha=0.25)
    base.paint(ring(128, 128, 118, 6), WHITE, alpha=0.6)
    for a in range(4):
        ang = a * math.pi / 2
        cx, cy = 128 + math.cos(ang) * 92, 128 + math.sin(ang) * 92
        tip = (cx + math.cos(ang) * 14, cy + math.sin(ang) * 14)
        l = (cx + math.cos(ang + 2.2) * 12, cy + math.sin(ang + 2.2) * 12)
        r = (cx + math.cos(ang - 2.2) * 12, cy + math.sin(ang - 2.2) * 12)
        base.paint(polygon([tip, l, r]), WHITE, alpha=0.6)
    knob = Picture(128, 128)
    knob.paint(circle(64, 68, 56), (0, 0, 0), alpha=0.3)
    knob.paint(circle(64, 64, 56), vgrad((0.95, 0.95, 0.97), (0.72, 0.74, 0.8), 8, 120))
    knob.paint(circle(64, 46, 30), WHITE, alpha=0.3)
    return base, knob


def hand_glyph(s):
    c = s / 2
    palm = rrect(c + s * 0.02, c + s * 0.1, s * 0.14, s * 0.13, s * 0.07)
    fingers = [rrect(c - s * 0.07 + i * s * 0.065, c - s * 0.05 - (0.02 if i in (1, 2) else 0) * s,
                     s * 0.028, s * 0.12, s * 0.028) for i in range(4)]
    thumb = segment(c - s * 0.12, c + s * 0.08, c - s * 0.2, c - s * 0.02, s * 0.035)
    pointer = rrect(c - s * 0.07, c - s * 0.14, s * 0.03, s * 0.16, s * 0.03)
    return union(palm, thumb, pointer, *fingers[1:])


def run_glyph(s):
    c = s / 2
    head = circle(c + s * 0.05, c - s * 0.2, s * 0.06)
    body = segment(c + s * 0.02, c - s * 0.11, c - s * 0.03, c + s * 0.06, s * 0.045)
    arm1 = segment(c + s * 0.01, c - s * 0.08, c + s * 0.14, c - s * 0.02, s * 0.03)
    arm2 = segment(c + s * 0.01, c - s * 0.08, c - s * 0.12, c - s * 0.03, s * 0.03)
    leg1 = union(segment(c - s * 0.03, c + s * 0.06, c + s * 0.1, c + s * 0.12, s * 0.035),
                 segment(c + s * 0.1, c + s * 0.12, c + s * 0.08, c + s * 0.24, s * 0.03))
    leg2 = union(segment(c - s * 0.03, c + s * 0.06, c - s * 0.1, c + s * 0.16, s * 0.035),
                 segment(c - s * 0.1, c + s * 0.16, c - s * 0.22, c + s * 0.14, s * 0.03))
    return union(head, body, arm1, arm2, leg1, leg2)


def tick_sprite(s):
    pic = Picture(s, s)
    pic.paint(circle(s / 2, s / 2 + 2, s * 0.44), hex_color("1f7a3a"))
    pic.paint(circle(s / 2, s / 2, s * 0.44), hex_color("37b24d"))
    pic.paint(union(segment(s * 0.28, s * 0.52, s * 0.44, s * 0.68, s * 0.06),
                    segment(s * 0.44, s * 0.68, s * 0.74, s * 0.34, s * 0.06)), WHITE)
    return pic


def map_arrow_sprite(s):
    """The minimap's arrow, pointing up: white (the map tints it) with a dark rim, so it reads on
    any part of the plan."""
    pic = Picture(s, s)
    tip, base, notch, half = s * 0.06, s * 0.92, s * 0.7, s * 0.4
    c = s / 2
    pic.paint(rounded_poly([(c, tip), (c + half, base), (c, notch), (c - half, base)], s * 0.05),
              hex_color("1b1b22"))
    pic.paint(rounded_poly([(c, tip + s * 0.1), (c + half * 0.72, base - s * 0.07), (c, notch - s * 0.06),
                            (c - half * 0.72, base - s * 0.07)], s * 0.02), WHITE)
    return pic


def panel_sprite():
    pic = Picture(256, 256)
    pic.paint(rrect(128, 132, 124, 122, 36), (0.25, 0.18, 0.35), alpha=0.5)
    pic.paint(rrect(128, 128, 124, 122, 36), vgrad(hex_color("fffaf2"), hex_color("f1e5d3"), 6, 250))
    pic.paint(lambda x, y: abs(rrect(128, 128, 118, 116, 32)(x, y)) - 2, hex_color("e5cfae"))
    return pic


# --- the rewards: the prize wheel, the mystery boxes, the calendar's light -----------------------

# Digits as strokes in the logo's box (1 wide, 1.4 high, y down), for the amounts on the wheel.
DIGITS = {
    "0": [_ellipse(0.5, 0.7, 0.5, 0.7, 0, 360, 24)],
    "1": [[(0.2, 0.3), (0.55, 0), (0.55, 1.4)], [(0.2, 1.4), (0.9, 1.4)]],
    "2": [_ellipse(0.5, 0.45, 0.45, 0.42, 180, 380, 12) + [(0, 1.4), (1, 1.4)]],
    "3": [_ellipse(0.47, 0.36, 0.43, 0.36, -160, 90, 12),
          _ellipse(0.47, 1.02, 0.5, 0.38, -90, 160, 12)],
    "5": [[(0.95, 0), (0.12, 0), (0.05, 0.62)] + _ellipse(0.45, 0.95, 0.5, 0.45, -125, 150, 12)],
}

# The wheel's prizes, segment 1 first, clockwise from the top when the wheel stands at 0 degrees
# (the order of SpiningManager.PrizeName in the menu scene).
WHEEL_PRIZES = [100, 250, 50, 500, 150, 1000, 200, 300]


def number_shapes(text, cx, cy, unit, angle, thick=0.24, gap=0.35):
    """The number in stroke digits centred on (cx, cy), turned `angle` degrees clockwise (its top
    towards the rim); one shape and bounding box per digit."""
    width = (len(text) * (1 + gap) - gap) * unit
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def place(u, v):  # u, v from the number's centre, y down
        return cx + u * ca - v * sa, cy + u * sa + v * ca

    out = []
    for k, ch in enumerate(text):
        ox = -width / 2 + k * (1 + gap) * unit
        segs, xs, ys = [], [], []
        for line in DIGITS[ch]:
            pts = [place(ox + x * unit, (y - 0.7) * unit) for x, y in line]
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                segs.append(segment(ax, ay, bx, by, thick * unit / 2))
            xs += [x for x, _ in pts]
            ys += [y for _, y in pts]
        pad = thick * unit + 2
        out.append((union(*segs), (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)))
    return out


def wheel_sprite(s=512):
    """Eight segments in two alternating pairs of colours with their prizes, a gold rim with
    lamps, and the hub. Segment k lies clockwise from the top between (k - 1) x 45 and k x 45
    degrees."""
    pic = Picture(s, s)
    c = s / 2
    r = s * 0.47
    colours = [hex_color(h) for h in ("e8504a", "f6b93b", "3d8bd9", "4bb05a",
                                      "9b59d0", "f08c1d", "2aa1c9", "e0457b")]
    pic.paint(circle(c, c + s * 0.012, r + s * 0.02), (0.2, 0.12, 0.05), alpha=0.45)

    def segment_colour(x, y):
        theta = math.degrees(math.atan2(x - c, -(y - c))) % 360  # clockwise from the top
        k = int(theta // 45)
        base = colours[k]
        edge = abs(((theta + 22.5) % 45) - 22.5)  # darker near the dividing lines
        return mix(shade(base, 0.82), mix(base, WHITE, 0.12), clamp01(edge / 6))
    pic.paint(circle(c, c, r * 0.9), segment_colour)
    for k in range(8):
        a = math.radians(k * 45)
        pic.paint(segment(c, c, c + r * 0.9 * math.sin(a), c - r * 0.9 * math.cos(a), s * 0.006),
                  hex_color("fff4d6"))
    pic.paint(ring(c, c, r * 0.95, r * 0.11), vgrad(hex_color("ffe27a"), hex_color("c9901e"), 0, s))
    for k in range(16):
        a = math.radians(k * 22.5 + 11.25)
        pic.paint(circle(c + r * 0.95 * math.sin(a), c - r * 0.95 * math.cos(a), s * 0.014),
                  hex_color("fffbe8"))
    for k, prize in enumerate(WHEEL_PRIZES):
        theta = k * 45 + 22.5
        a = math.radians(theta)
        px, py = c + r * 0.6 * math.sin(a), c - r * 0.6 * math.cos(a)
        unit = s * (0.042 if prize >= 1000 else 0.05)
        for shape, box in number_shapes(str(prize), px, py, unit, theta):
            pic.paint(lambda x, y, f=shape: f(x - 1.5, y + 1.5), SHADOW, box, alpha=0.3)
            pic.paint(shape, WHITE, box)
    pic.paint(circle(c, c, r * 0.16), vgrad(hex_color("ffe27a"), hex_color("c9901e"), c - r * 0.16,
                                             c + r * 0.16))
    pic.paint(circle(c, c, r * 0.08), hex_color("fff4d6"))
    return pic


def wheel_pointer_sprite(w=96, h=128):
    """The arrow over the wheel's top, pointing down into it."""
    pic = Picture(w, h)
    tip = [(w * 0.5, h * 0.96), (w * 0.1, h * 0.34), (w * 0.9, h * 0.34)]
    pic.paint(lambda x, y: polygon(tip)(x, y - 3), (0.2, 0.05, 0.05), alpha=0.4)
    pic.paint(union(polygon(tip), circle(w * 0.5, h * 0.32, w * 0.34)),
              vgrad(hex_color("ff7a6e"), hex_color("c0322a"), 0, h))
    pic.paint(circle(w * 0.5, h * 0.32, w * 0.14), hex_color("fff4d6"))
    return pic


def gift_sprite(s=192, question=True):
    """A wrapped present, with a question mark on its front when face down."""
    pic = Picture(s, s)
    c = s / 2
    body = rrect(c, s * 0.62, s * 0.34, s * 0.28, s * 0.04)
    lid = rrect(c, s * 0.35, s * 0.39, s * 0.08, s * 0.04)
    pic.paint(lambda x, y: union(body, lid)(x, y - 4), SHADOW, alpha=0.3)
    pic.paint(body, vgrad(hex_color("b46be0"), hex_color("7b3fb0"), s * 0.34, s * 0.9))
    pic.paint(lid, vgrad(hex_color("c98af0"), hex_color("9150c8"), s * 0.27, s * 0.43))
    ribbon = hex_color("ffd54a")
    pic.paint(union(rrect(c, s * 0.6, s * 0.055, s * 0.33, 0)), ribbon)
    pic.paint(union(arc(c - s * 0.1, s * 0.22, s * 0.08, s * 0.04, 100, 350),
                    arc(c + s * 0.1, s * 0.22, s * 0.08, s * 0.04, 190, 80)), ribbon)
    if question:
        q = union(arc(c, s * 0.55, s * 0.085, s * 0.045, 180, 90),
                  segment(c, s * 0.635, c, s * 0.69, s * 0.024),
                  circle(c, s * 0.77, s * 0.03))
        pic.paint(lambda x, y: q(x - 2, y - 2), SHADOW, alpha=0.35)
        pic.paint(q, WHITE)
    return pic


def coins_sprite(s, amount):
    """A stack of coins with its amount under it."""
    pic = Picture(s, s)
    gold = hex_color("f6c744")
    for i, (dx, dy) in enumerate([(-0.16, 0.1), (0.16, 0.1), (0, -0.08)]):
        cx, cy = s / 2 + dx * s, s * 0.42 + dy * s
        pic.paint(circle(cx, cy + s * 0.025, s * 0.2), hex_color("b98516"))
        pic.paint(circle(cx, cy, s * 0.2), vgrad(mix(gold, WHITE, 0.35), hex_color("e0a92a"),
                                                 cy - s * 0.2, cy + s * 0.2))
        pic.paint(ring(cx, cy, s * 0.14, s * 0.025), hex_color("c8921f"))
    unit = s * (0.085 if amount >= 1000 else 0.1)
    for shape, box in number_shapes(str(amount), s / 2, s * 0.84, unit, 0):
        pic.paint(lambda x, y, f=shape: f(x - 2, y - 2), SHADOW, box, alpha=0.35)
        pic.paint(shape, hex_color("fff1b5"), box)
    return pic


def oops_sprite(s=192):
    """An empty open box: nothing this time."""
    pic = Picture(s, s)
    c = s / 2
    pic.paint(polygon([(c - s * 0.34, s * 0.42), (c + s * 0.34, s * 0.42), (c + s * 0.28, s * 0.86),
                       (c - s * 0.28, s * 0.86)]),
              vgrad(hex_color("c49a6c"), hex_color("8d6a43"), s * 0.42, s * 0.86))
    pic.paint(polygon([(c - s * 0.34, s * 0.42), (c - s * 0.44, s * 0.26), (c - s * 0.08, s * 0.3),
                       (c, s * 0.42)]), hex_color("d8b184"))
    pic.paint(polygon([(c + s * 0.34, s * 0.42), (c + s * 0.44, s * 0.26), (c + s * 0.08, s * 0.3),
                       (c, s * 0.42)]), hex_color("d8b184"))
    face = union(circle(c - s * 0.09, s * 0.58, s * 0.025), circle(c + s * 0.09, s * 0.58, s * 0.025),
                 arc(c, s * 0.76, s * 0.09, s * 0.03, 200, 340))
    pic.paint(face, hex_color("5a4027"))
    return pic


def glow_frame_sprite(w=240, h=310):
    """A soft golden light around a rounded box, clear in the middle: the calendar's box of the
    day shows through it."""
    pic = Picture(w, h)
    m = 30
    for i in range(10, 0, -1):
        grow = i * 2.6
        pic.paint(lambda x, y, g=grow: abs(rrect(w / 2, h / 2, w / 2 - m + g / 2, h / 2 - m + g / 2,
                                                 24 + g / 2)(x, y)) - g / 2,
                  (1, 0.84, 0.3), alpha=0.12)
    pic.paint(lambda x, y: abs(rrect(w / 2, h / 2, w / 2 - m, h / 2 - m, 24)(x, y)) - 4,
              hex_color("ffd54a"))
    return pic


def glow_sprite(s=256):
    """A soft round light, white, for the box of the day and the pickups' halos."""
    pic = Picture(s, s)
    c = s / 2
    for i in range(12, 0, -1):
        pic.paint(circle(c, c, c * i / 12), (1, 0.95, 0.7), alpha=0.09)
    return pic


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def above(y0):
    """The half plane over the line y = y0 (y grows downwards)."""
    return lambda x, y: y - y0


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def rgb(values):
    return tuple(values[:3])


# The speakers of the dialogue box: each family member's colours (skin and hair from their
# materials, the top from the clothes they wear in the house) and hair style.
PORTRAITS = {
    "Mother": dict(skin="MotherSkin", hair="MotherHair", top=hex_color("e07a8f"),
                   back=("fde3ea", "f3b4c3"), style="long"),
    "Dad": dict(skin="DadSkin", hair="DadHair", top=None, back=("dceafb", "a9c8ee"),
                style="short", moustache=True),
    "Boy": dict(skin="BoySkin", hair="BoyHair", top=None, back=("ffe6cc", "f7bf86"),
                style="spiky"),
    "Girl": dict(skin="GirlSkin", hair="GirlHair", top=None, back=("fff4c9", "f6d86f"),
                 style="pigtails"),
}
PORTRAIT_TOPS = {"Dad": "DadShirt", "Boy": "BoyShirt", "Girl": "GirlDress"}


def portrait_sprite(name, s=256):
    """A family member's head and shoulders in a round frame, for the dialogue box."""
    p = PORTRAITS[name]
    skin = rgb(kit.MATERIALS[p["skin"]]["color"])
    hair = rgb(kit.MATERIALS[p["hair"]]["color"])
    top = p["top"] or rgb(kit.MATERIALS[PORTRAIT_TOPS[name]]["color"])
    pic = Picture(s, s)
    c = s / 2
    k = s / 256
    pic.paint(circle(c, c, 124 * k), vgrad(hex_color(p["back"][0]), hex_color(p["back"][1]), 0, s))
    style = p["style"]
    if style == "long":
        pic.paint(rrect(c, 160 * k, 74 * k, 86 * k, 56 * k), shade(hair, 0.85))
    if style == "pigtails":
        for x in (52, 204):
            pic.paint(ellipse(x * k, 150 * k, 24 * k, 34 * k), hair)
    # Shoulders and neck.
    pic.paint(rrect(c, 196 * k, 22 * k, 26 * k, 10 * k), shade(skin, 0.88))
    pic.paint(rrect(c, 266 * k, 100 * k, 66 * k, 56 * k), top)
    # Ears and head.
    for x in (66, 190):
        pic.paint(circle(x * k, 126 * k, 13 * k), shade(skin, 0.92))
    pic.paint(ellipse(c, 120 * k, 60 * k, 66 * k), skin)
    # The hair over the head.
    if style == "long":
        pic.paint(intersect(ellipse(c, 100 * k, 66 * k, 56 * k), above(104 * k)), hair)
        pic.paint(ellipse(104 * k, 84 * k, 40 * k, 20 * k), hair)
    elif style == "short":
        pic.paint(intersect(ellipse(c, 96 * k, 64 * k, 46 * k), above(92 * k)), hair)
    elif style == "spiky":
        pic.paint(intersect(ellipse(c, 98 * k, 64 * k, 48 * k), above(96 * k)), hair)
        for x, h in ((86, 40), (112, 50), (140, 50), (166, 40)):
            pic.paint(polygon([((x - 16) * k, 70 * k), (x * k, (70 - h + 20) * k),
                               ((x + 16) * k, 70 * k)]), hair)
    elif style == "pigtails":
        pic.paint(intersect(ellipse(c, 100 * k, 66 * k, 54 * k), above(100 * k)), hair)
        for x in (58, 198):
            pic.paint(rrect(x * k, 108 * k, 14 * k, 10 * k, 5 * k), hex_color("e6336f"))
    # Face: brows, eyes with a highlight, nose, cheeks and a smile.
    for x, tilt in ((104, 1), (152, -1)):
        pic.paint(segment((x - 12) * k, (104 + tilt * 2) * k, (x + 12) * k, (104 - tilt * 2) * k,
                          3 * k), hair)
        pic.paint(ellipse(x * k, 122 * k, 8 * k, 10 * k), hex_color("2a1d1a"))
        pic.paint(circle((x + 3) * k, 118 * k, 3 * k), WHITE)
        pic.paint(circle((x + (-8 if x < c else 8)) * k, 146 * k, 11 * k), hex_color("f08a8a"),
                  alpha=0.3)
    pic.paint(ellipse(c, 138 * k, 7 * k, 9 * k), shade(skin, 0.85))
    if p.get("moustache"):
        pic.paint(rrect(c, 152 * k, 22 * k, 6 * k, 5 * k), hair)
        pic.paint(arc(c, 148 * k, 16 * k, 5 * k, 30, 150), hex_color("b8545a"))
    else:
        pic.paint(arc(c, 142 * k, 18 * k, 5 * k, 25, 155), hex_color("b8545a"))
    # Everything outside the round frame goes, then the frame's rim.
    pic.cut(lambda x, y: -circle(c, c, 124 * k)(x, y))
    pic.paint(ring(c, c, 122 * k, 4 * k), WHITE, alpha=0.7)
    return pic


SPRITES = []  # (name, file, (w, h)) in the order art.json lists them


# --- the items a level needs (the item panel's pictures) -----------------------------------------

def frying_pan_sprite(s=192):
    """A frying pan seen from above, its wooden handle to the upper right."""
    pic = Picture(s, s)
    k = s / 192
    cx, cy = 82 * k, 106 * k
    pic.paint(segment(128 * k, 82 * k, 178 * k, 44 * k, 11 * k), hex_color("5c3b1c"))
    pic.paint(segment(130 * k, 80 * k, 176 * k, 46 * k, 8 * k), hex_color("9a6632"))
    pic.paint(circle(cx, cy + 4 * k, 66 * k), (0, 0, 0), alpha=0.25)
    pic.paint(circle(cx, cy, 66 * k), hex_color("2f343b"))
    pic.paint(circle(cx, cy, 54 * k), vgrad(hex_color("5d6673"), hex_color("3b424c"),
                                            cy - 54 * k, cy + 54 * k))
    pic.paint(arc(cx, cy, 40 * k, 6 * k, 200, 250), WHITE, alpha=0.35)
    return pic


def basket_sprite(s=192):
    """A woven picnic basket with its handle up."""
    pic = Picture(s, s)
    k = s / 192
    pic.paint(arc(96 * k, 96 * k, 58 * k, 13 * k, 180, 360), hex_color("7a4b22"))
    body = polygon([(30 * k, 96 * k), (162 * k, 96 * k), (146 * k, 172 * k), (46 * k, 172 * k)])
    pic.paint(lambda x, y: body(x, y - 4 * k), (0, 0, 0), alpha=0.25)
    pic.paint(body, hex_color("c98f4a"))
    for i in range(4):
        y = (110 + i * 18) * k
        pic.paint(intersect(body, rrect(96 * k, y, 80 * k, 3 * k, 1.5 * k)), hex_color("9a6632"))
    for i in range(7):
        x = (48 + i * 16) * k
        pic.paint(intersect(body, rrect(x, 134 * k, 2 * k, 40 * k, 1 * k)), hex_color("a8743b"),
                  alpha=0.8)
    pic.paint(rrect(96 * k, 96 * k, 70 * k, 9 * k, 4 * k), hex_color("8a5a2b"))
    return pic


def save_sprite(name, pic, file=None):
    file = file or f"sprites/{name_to_file(name)}.png"
    size = pic.save(file)
    SPRITES.append((name, file, (pic.w, pic.h)))
    return size


def name_to_file(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i and not name[i - 1].isupper():
            out += "_"
        out += ch.lower()
    return out


def sprites(dress_patterns, phone_patterns, watch_patterns):
    total = 0
    total += save_sprite("Coin", coin_sprite(128))
    total += save_sprite("Lock", lock_sprite(128))
    total += save_sprite("LevelButton", icon("LevelButton", "2aa1c9"))
    skip = icon("LevelButtonSkip", "d9485f")
    glyph(skip, video_glyph(128, 64 - 5, 64, 1.15))
    total += save_sprite("LevelButtonSkip", skip)
    for name, color, g in [("ModeCareer", "3d8bd9", briefcase_glyph),
                           ("ModePrank", "f08c1d", laugh_glyph),
                           ("ModeFamily", "4bb05a", family_glyph)]:
        pic = Picture(192, 192)
        button_base(pic, color)
        glyph(pic, g(192))
        total += save_sprite(name, pic)
    for name, color, g, round_ in [
            ("Play", "43b649", play_glyph(128), False), ("Back", "f08c1d", arrow_glyph(128, -1), False),
            ("Settings", "6b7a8f", gear_glyph(128), False), ("Pause", "3d8bd9", pause_glyph(128), False),
            ("Home", "7b5cd6", house_glyph(128), False), ("Next", "43b649", next_glyph(128), False),
            ("Retry", "f08c1d", retry_glyph(128), False), ("Close", "e0453a", close_glyph(128), True),
            ("Video", "d9485f", video_glyph(128), False), ("TaskHand", "2aa1c9", hand_glyph(128), True),
            ("Sprint", "f0b41d", run_glyph(128), True)]:
        total += save_sprite(name, icon(name, color, g, circle_shape=round_))
    total += save_sprite("Tick", tick_sprite(64))
    total += save_sprite("MapArrow", map_arrow_sprite(64))
    total += save_sprite("Wheel", wheel_sprite())
    total += save_sprite("WheelPointer", wheel_pointer_sprite())
    total += save_sprite("GiftBox", gift_sprite())
    total += save_sprite("GiftOpen", gift_sprite(question=False))
    total += save_sprite("Coins500", coins_sprite(192, 500))
    total += save_sprite("Coins1000", coins_sprite(192, 1000))
    total += save_sprite("Oops", oops_sprite())
    total += save_sprite("Glow", glow_sprite())
    total += save_sprite("GlowFrame", glow_frame_sprite())
    total += save_sprite("Panel", panel_sprite())
    base, knob = joystick_sprites()
    total += save_sprite("JoystickBase", base)
    total += save_sprite("JoystickKnob", knob)
    total += save_sprite("LoadingBarBack", bar_sprite(512, 48, "3a3346", "2a2433", "1b1722"))
    total += save_sprite("LoadingBarFill", bar_sprite(512, 48, "9be15d", "3fb34f", "2a7d36"))
    total += save_sprite("Logo", logo_sprite())
    for i, p in enumerate(dress_patterns, 1):
        total += save_sprite(f"Dress{i}Thumb", dress_thumb(128, p))
    for i, p in enumerate(phone_patterns, 1):
        total += save_sprite(f"Headphone{i}Thumb", headphone_thumb(128, p))
    for i, p in enumerate(watch_patterns, 1):
        total += save_sprite(f"Watch{i}Thumb", watch_thumb(128, p))
    for name in PORTRAITS:
        total += save_sprite(f"Portrait{name}", portrait_sprite(name))
    total += save_sprite("ItemFryingPan", frying_pan_sprite())
    total += save_sprite("ItemBasket", basket_sprite())
    return total


# --- sounds --------------------------------------------------------------------------------------

CLIPS = []  # (name, file, seconds)


def write_wav(name, file, samples, rate):
    path = kit.CONTENT / file
    path.parent.mkdir(parents=True, exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.89 / peak)
    data = bytearray()
    for s in samples:
        data += struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(data))
    CLIPS.append((name, file, round(len(samples) / rate, 4)))
    return path.stat().st_size


def note_freq(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def tone(freq, t, kind="sine"):
    ph = 2 * math.pi * freq * t
    if kind == "sine":
        return math.sin(ph)
    if kind == "bell":
        return (math.sin(ph) + 0.4 * math.sin(2.76 * ph) * math.exp(-t * 6) +
                0.2 * math.sin(5.4 * ph) * math.exp(-t * 9))
    if kind == "tri":
        x = (freq * t) % 1.0
        return 4 * abs(x - 0.5) - 1
    if kind == "pluck":
        return (math.sin(ph) + 0.5 * math.sin(2 * ph) * math.exp(-t * 8) +
                0.25 * math.sin(3 * ph) * math.exp(-t * 12))
    raise ValueError(kind)


def render(length, rate, events):
    """`events`: (start, duration, freq_fn(t) or freq, kind, volume, attack, decay)."""
    n = int(length * rate)
    out = [0.0] * n
    for start, dur, freq, kind, vol, attack, decay in events:
        i0 = int(start * rate)
        for i in range(int(dur * rate)):
            t = i / rate
            f = freq(t) if callable(freq) else freq
            env = min(1.0, t / attack) if attack > 0 else 1.0
            env *= math.exp(-t * decay)
            tail = min(1.0, (dur - t) / 0.01)
            k = i0 + i
            if 0 <= k < n:
                out[k] += vol * env * tail * tone(f, t, kind)
    return out


def noise_burst(length, rate, seed, decay, lowpass=0.3):
    rnd = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(length * rate)):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out.append(y * math.exp(-i / rate * decay))
    return out


def add(a, b, k=1.0):
    n = max(len(a), len(b))
    a = a + [0.0] * (n - len(a))
    for i, v in enumerate(b):
        a[i] += k * v
    return a


def sounds():
    total = 0
    fx = 22050
    click = add(render(0.07, fx, [(0, 0.07, 1800, "sine", 0.6, 0.001, 70)]),
                noise_burst(0.03, fx, 1, 120, 0.6), 0.4)
    total += write_wav("Click", "sounds/click.wav", click, fx)
    total += write_wav("Coin", "sounds/coin.wav", render(0.6, fx, [
        (0, 0.12, note_freq(83), "bell", 0.5, 0.002, 10),
        (0.08, 0.5, note_freq(88), "bell", 0.6, 0.002, 6)]), fx)
    total += write_wav("Pick", "sounds/pick.wav", render(0.18, fx, [
        (0, 0.18, lambda t: 420 + 2600 * t, "sine", 0.7, 0.005, 14)]), fx)
    drop = add(render(0.3, fx, [(0, 0.3, lambda t: 700 - 1500 * t, "sine", 0.5, 0.003, 12)]),
               render(0.3, fx, [(0.08, 0.2, 110, "sine", 0.8, 0.002, 25)]))
    total += write_wav("Drop", "sounds/drop.wav", drop, fx)
    total += write_wav("Success", "sounds/success.wav", render(1.6, fx, [
        (0.0, 1.0, note_freq(72), "bell", 0.45, 0.003, 3),
        (0.12, 1.0, note_freq(76), "bell", 0.45, 0.003, 3),
        (0.24, 1.0, note_freq(79), "bell", 0.45, 0.003, 3),
        (0.36, 1.2, note_freq(84), "bell", 0.6, 0.003, 2.5),
        (0.36, 1.2, note_freq(76), "sine", 0.2, 0.01, 2.5)]), fx)
    total += write_wav("Fail", "sounds/fail.wav", render(1.4, fx, [
        (0.0, 0.4, lambda t: note_freq(67) * (1 - 0.03 * t), "tri", 0.4, 0.01, 2),
        (0.35, 0.4, lambda t: note_freq(64) * (1 - 0.03 * t), "tri", 0.4, 0.01, 2),
        (0.7, 0.7, lambda t: note_freq(60) * (1 - 0.05 * t) * (1 + 0.01 * math.sin(t * 30)), "tri",
         0.45, 0.01, 1.5)]), fx)
    door = add(noise_burst(0.45, fx, 7, 8, 0.08), render(0.45, fx, [
        (0.0, 0.45, lambda t: 300 + 80 * math.sin(t * 40), "tri", 0.15, 0.02, 5),
        (0.3, 0.15, 70, "sine", 0.9, 0.002, 30)]))
    total += write_wav("Door", "sounds/door.wav", door, fx)
    total += write_wav("Swoosh", "sounds/swoosh.wav", noise_burst(0.35, fx, 9, 9, 0.25), fx)
    total += write_wav("WheelSpin", "sounds/wheel_spin.wav", wheel_ticks(fx), fx)
    total += write_wav("Music", "sounds/music.wav", music(), 11025)
    total += write_wav("Ambience", "sounds/ambience.wav", ambience(), 11025)
    return total


def wheel_ticks(rate):
    """The prize wheel's pegs: ticks that come quicker as it speeds up, then slow to a stop, over
    the 3.4 s of a run."""
    length = 3.4
    events, t = [], 0.0
    while t < length:
        # The wheel's speed along its run: up for the first half, down over the second.
        x = t / length
        speed = max(0.08, 1 - abs(2 * x - 1))
        events.append((t, 0.03, 2400, "sine", 0.5, 0.001, 90))
        t += 0.035 / speed
    return add(render(length, rate, events), noise_burst(length, rate, 11, 0.6, 0.02), 0.05)


def looped(events, length, rate):
    """Renders events over one loop; what rings past the end comes back in at the start."""
    long = render(length + 2.0, rate, events)
    n = int(length * rate)
    out = long[:n]
    for i in range(n, len(long)):
        out[i - n] += long[i]
    return out


def music():
    """Four bars in C at 112 beats a minute: I - vi - IV - V with a plucked arpeggio, a soft bass
    and a bell melody; it loops without a seam."""
    beat = 60 / 112
    bars = [(60, [60, 64, 67, 72]), (57, [57, 60, 64, 69]), (53, [53, 57, 60, 65]),
            (55, [55, 59, 62, 67])]
    melody = [(76, 1), (79, 1), (77, 0.5), (76, 0.5), (74, 1),
              (72, 1.5), (74, 0.5), (76, 2),
              (77, 1), (76, 1), (74, 1), (72, 1),
              (74, 1.5), (72, 0.5), (71, 2)]
    events = []
    for b, (root, chord) in enumerate(bars):
        t0 = b * 4 * beat
        events.append((t0, 4 * beat, note_freq(root - 12), "sine", 0.35, 0.01, 0.6))
        events.append((t0 + 2 * beat, 2 * beat, note_freq(root - 12), "sine", 0.25, 0.01, 0.8))
        for k in range(8):
            n = chord[[0, 1, 2, 3, 2, 1, 2, 3][k]]
            events.append((t0 + k * beat / 2, 0.9, note_freq(n), "pluck", 0.16, 0.003, 4))
    t = 0.0
    for n, d in melody:
        events.append((t, d * beat * 1.2, note_freq(n), "bell", 0.22, 0.005, 2.2))
        t += d * beat
    return looped(events, 16 * beat, 11025)


def ambience():
    """A garden: soft wind and a few birds, six seconds that loop."""
    rate, length = 11025, 6.0
    n = int(rate * length)
    rnd = random.Random(5)
    wind, y, z = [], 0.0, 0.0
    for i in range(n + rate):
        y += 0.02 * (rnd.uniform(-1, 1) - y)
        z += 0.002 * (y - z)
        wind.append(y * 0.9)
    # Cross-fade the extra second into the start so the loop has no seam.
    out = wind[:n]
    for i in range(rate):
        k = i / rate
        out[i] = out[i] * k + wind[n + i] * (1 - k)
    out = [v * (0.6 + 0.4 * math.sin(2 * math.pi * i / n)) for i, v in enumerate(out)]
    birds = []
    for start, base in [(0.6, 3000), (0.85, 3300), (2.7, 2600), (2.9, 2800), (3.1, 2700), (4.6, 3400)]:
        birds.append((start, 0.12, lambda t, b=base: b + 900 * math.sin(t * 60), "sine", 0.25, 0.01, 18))
    return add(out, looped(birds, length, rate))


# --- registry ------------------------------------------------------------------------------------


def main():
    sizes = {}
    sizes["textures"] = sum([wood_floor(),
                             tiles("KitchenTiles", 4, hex_color("f1e6cf"), hex_color("d7b98b"),
                                   hex_color("bfb3a0"), 13),
                             tiles("BathTiles", 8, hex_color("a9d6e8"), None, hex_color("f3f7f9"), 14,
                                   accent=(hex_color("4d9cc4"), 0.12)),
                             tiles("LaundryTiles", 4, hex_color("c7cbd0"), hex_color("b3b8be"),
                                   hex_color("8f959c"), 15, speckle=0.1),
                             carpet(), wood_grain(), grass(), road(), pavement(), court(),
                             shop_floor(), fur_textures()])
    dress_size, dresses = dress_textures()
    acc_size, phones, watches = accessory_textures()
    sizes["textures"] += dress_size + acc_size
    sizes["sprites"] = sprites(dresses, phones, watches)
    sizes["sounds"] = sounds()
    assets = [{"kind": "sprite", "name": n, "texture": f, "size": list(s)} for n, f, s in SPRITES]
    # The length is written out: the loader reads a file's header only from where it runs.
    assets += [{"kind": "audioClip", "name": n, "length": l, "file": f} for n, f, l in CLIPS]
    kit.write_json("assets/art.json", {"assets": assets})
    for k, v in sizes.items():
        print(f"{k}: {v // 1024} KB")


if __name__ == "__main__":
    main()
