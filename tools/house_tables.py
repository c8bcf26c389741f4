#!/usr/bin/env python3
"""Writes the numbers of docs/content_art.md from the shipped house: the position and facing of
every place, and the footprint of every piece of furniture, as content/scenes/house/house.json
and neighbourhood.json (written by make_house.py) put them in the world.

- A place row of the page (`| `/House/Kitchen/Places/Stove` | in front of the stove | ... |`) gets
  its world position (x, y, z) and its facing (the yaw of its rotation, with the compass point).
- Between `<!-- footprints PATH [NAME ...] -->` and `<!-- end footprints -->` the page gets a table
  of the children of the object at PATH (only those NAMEs, when given): the span each one covers
  on the floor (x and z, from its shapes) and the height of its top.

Run after make_house.py: python3 tools/house_tables.py (Python 3's standard library only). The
test tests/app/house_tour_test.cpp checks that every place of the page stands where it says.
"""
import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "content_art.md"
FILES = [ROOT / "content" / "scenes" / "house" / name
         for name in ("house.json", "neighbourhood.json")]


# --- transforms: 4x4 matrices as lists of rows -----------------------------------------------------

def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def rotation(axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    if axis == "x":
        return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]
    if axis == "y":
        return [[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]]
    return [[c, -s, 0, 0], [s, c, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]


def local(o):
    """An object's local pose: translation, then Euler angles applied Z, X, Y, then scale."""
    t = o.get("transform", {})
    px, py, pz = t.get("position", [0, 0, 0])
    rx, ry, rz = t.get("rotation", [0, 0, 0])
    sx, sy, sz = t.get("scale", [1, 1, 1])
    m = [[1, 0, 0, px], [0, 1, 0, py], [0, 0, 1, pz], [0, 0, 0, 1]]
    m = mul(m, mul(rotation("y", ry), mul(rotation("x", rx), rotation("z", rz))))
    return mul(m, [[sx, 0, 0, 0], [0, sy, 0, 0], [0, 0, sz, 0], [0, 0, 0, 1]])


def apply(m, p):
    return [sum(m[i][k] * v for k, v in enumerate(list(p) + [1])) for i in range(3)]


def objects():
    """Every object by its path, with its world matrix."""
    out = {}

    def walk(o, parent_path, parent):
        path = parent_path + "/" + o["name"]
        world = mul(parent, local(o))
        out[path] = (o, world)
        for child in o.get("children", []):
            walk(child, path, world)

    identity = [[1 if i == j else 0 for j in range(4)] for i in range(4)]
    for f in FILES:
        for o in json.loads(f.read_text())["objects"]:
            walk(o, "", identity)
    return out


def boxes(o, world):
    """The world corners of every shape at or below `o`."""
    for c in o.get("components", []):
        if c["type"] == "ShapeRenderer":
            f = c.get("fields", {})
            size = f.get("size", [1, 1, 1])
            cx, cy, cz = f.get("center", [0, 0, 0])
            yield [apply(world, (cx + dx * size[0] / 2, cy + dy * size[1] / 2, cz + dz * size[2] / 2))
                   for dx in (-1, 1) for dy in (-1, 1) for dz in (-1, 1)]
    for child in o.get("children", []):
        yield from boxes(child, mul(world, local(child)))


# --- the page --------------------------------------------------------------------------------------

def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


COMPASS = {0: "north", 90: "east", 180: "south", 270: "west"}


def facing(world):
    # The way the object's +Z points, as a yaw: 0 north (+Z), 90 east (+X).
    fx, _, fz = (world[0][2], world[1][2], world[2][2])
    yaw = round(math.degrees(math.atan2(fx, fz))) % 360
    return f"{yaw} ({COMPASS[yaw]})" if yaw in COMPASS else str(yaw)


def place_row(line, scene):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    path = cells[0].strip("`")
    if path not in scene:
        sys.exit(f"docs/content_art.md names {path}, which the house does not have")
    world = scene[path][1]
    position = ", ".join(num(world[i][3]) for i in range(3))
    return f"| {cells[0]} | {cells[1]} | {position} | {facing(world)} |"


def footprints(path, names, scene):
    if path not in scene:
        sys.exit(f"docs/content_art.md asks for the footprints of {path}, which the house does not have")
    o, world = scene[path]
    rows = ["| piece | x | z | top |", "|---|---|---|---|"]
    for child in o.get("children", []):
        if names and child["name"] not in names:
            continue
        corners = [p for box in boxes(child, mul(world, local(child))) for p in box]
        if not corners:
            continue
        xs, ys, zs = ([p[i] for p in corners] for i in range(3))
        rows.append(f"| `{child['name']}` | {num(min(xs))} to {num(max(xs))} | "
                    f"{num(min(zs))} to {num(max(zs))} | {num(max(ys))} |")
    return rows


def main():
    scene = objects()
    out, skipping = [], False
    for line in PAGE.read_text().splitlines():
        if skipping:
            if line.strip() == "<!-- end footprints -->":
                out.append(line)
                skipping = False
            continue
        if re.match(r"^\| `/[^`]*/Places/[^`/]+` \|", line):
            out.append(place_row(line, scene))
            continue
        if re.match(r"^\| place \| where \|", line):
            out.append("| place | where | position (x, y, z) | facing |")
            continue
        if re.match(r"^\|---\|---\|(---\|)*$", line) and out and out[-1].startswith("| place |"):
            out.append("|---|---|---|---|")
            continue
        match = re.match(r"^<!-- footprints (\S+)((?: [^ ]+)*) -->$", line.strip())
        out.append(line)
        if match:
            out.extend(footprints(match.group(1), match.group(2).split(), scene))
            skipping = True
    PAGE.write_text("\n".join(out) + "\n")
    print(f"wrote {PAGE.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
