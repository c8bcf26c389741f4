#!/usr/bin/env python3
"""Writes the game's small generated textures under content/textures/ as PNG files: the floor's
checker, a wood grain and two dress prints. Each picture is drawn here from a few numbers, so
the files stay tiny and can be made again at any time."""
import math
import pathlib
import struct
import zlib

SIZE = 64
OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "textures"


def png(name, pixel):
    """Writes a SIZE x SIZE RGB picture; pixel(x, y) gives (r, g, b), y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y))
                    for y in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / name).write_bytes(data)
    print(f"wrote {OUT / name} ({len(data)} bytes)")


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


# Floor tiles: eight by eight squares in two warm tones.
png("checker.png", lambda x, y: (214, 196, 170) if (x // 8 + y // 8) % 2 else (176, 150, 118))

# Wood: bands that wave a little along the grain.
png("wood.png", lambda x, y: mix((120, 78, 44), (168, 116, 70),
                                 0.5 + 0.5 * math.sin(x * 0.55 + 2.2 * math.sin(y * 0.12))))

# Dresses: wide stripes, and dots on a plain ground.
png("dress_stripes.png", lambda x, y: (236, 120, 150) if (x // 8) % 2 else (250, 236, 240))
png("dress_dots.png", lambda x, y: (250, 250, 250)
    if (x % 16 - 8) ** 2 + (y % 16 - 8) ** 2 < 16 else (70, 110, 200))
