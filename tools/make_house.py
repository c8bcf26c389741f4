#!/usr/bin/env python3
"""Writes the shipped house and its neighbourhood as scene includes, the task-point marker
template, the house's registry file and the viewing scene HouseTour:

- content/scenes/house/house.json: "/House" with its rooms (kitchen, living room, bathroom,
  laundry, kids' room, bedroom), each with Floor, Walls, Furniture, Props, Places, Seats and Views;
- content/scenes/house/neighbourhood.json: "/Garden" (lawn, basketball court, swings, carousel),
  "/Street" (road, pavements, bus stop, front yard, driveway) and "/Shop" (shelves, checkout,
  pet corner), plus the ground and the edges of the world;
- content/templates/markers.json: the "TaskMarker" template (tagged "Marker");
- content/assets/house.json: the materials and textures of the house, and the animation
  controllers of its props (doors, rides, the pan, the washing drum, the ironed dress ...);
- content/scenes/HouseTour.json: the mother walks the house under the orbit camera.

Places are empty objects where a task point or a character stands (each on the navigation mesh,
reachable from every other); Seats are the poses of sitting or lying characters (the character's
feet below its hips, facing away from the backrest); Views are camera poses. Coordinates: metres,
+X east, +Z north, +Y up; the house floor is at 0.05, the ground at 0, pavements at 0.1.
Run after make_art.py and make_family.py: python3 tools/make_house.py
"""
import json
import math
import sys

sys.dont_write_bytecode = True  # the shared modules leave no __pycache__ in tools/
import content_kit as kit  # noqa: E402
import make_family  # noqa: E402
from content_kit import group, obj, place, shape, solid, view  # noqa: E402

FLOOR_Y = 0.05  # top of the house floor
WALL_H = 3.0
WALL_T = 0.2
DOOR_H = 2.2
DOOR_W = 1.4
CAMERA_SOLID_TAG = "Wall"  # what the orbit camera pulls itself in front of

# --- building blocks -----------------------------------------------------------------------------


def tiles(name, x0, x1, z0, z1, y, mat, tile):
    """Textured planes over a rectangle, each about `tile` metres, so the texture keeps its scale."""
    nx = max(1, round((x1 - x0) / tile))
    nz = max(1, round((z1 - z0) / tile))
    sx, sz = (x1 - x0) / nx, (z1 - z0) / nz
    out = []
    for i in range(nx):
        for j in range(nz):
            out.append(shape(f"{name}{i}_{j}", [x0 + (i + 0.5) * sx, y, z0 + (j + 0.5) * sz],
                             [sx, 0, sz], mat, kind="Plane"))
    return out


def wall(name, a, b, openings=(), core="WallOutside", left=(), right=(), height=WALL_H,
         base=FLOOR_Y, thick=WALL_T, tag="Wall"):
    """A straight wall from point a to point b (x, z), cut by openings (centre as a distance from
    a, width, bottom, top, glass). Each piece is a box collider tagged "Wall" drawn in `core`, with
    thin skins on its faces: `left` and `right` (seen walking from a to b) list (from, to,
    material) as distances from a, so one wall can face several rooms."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    ux, uz = (bx - ax) / length, (bz - az) / length
    yaw = math.degrees(math.atan2(ux, uz)) - 90  # the box's x runs along the wall, its +z to the left
    pieces = []

    def piece(pname, s, e, y0, y1, glass=False):
        if e - s < 0.01 or y1 - y0 < 0.01:
            return
        c = (s + e) / 2
        pos = [ax + ux * c, base + (y0 + y1) / 2, az + uz * c]
        if glass:
            pieces.append(shape(pname, pos, [e - s, y1 - y0, 0.04], "Glass", rot=[0, yaw, 0]))
            return
        size = [e - s, y1 - y0, thick]
        skins = []
        for side, sign in ((left, 1), (right, -1)):
            for ss, se, mat in side:
                lo, hi = max(s, ss), min(e, se)
                if hi - lo > 0.01:
                    skins.append(kit.renderer("Box", [hi - lo, y1 - y0, 0.01], mat,
                                              [(lo + hi) / 2 - c, 0, sign * (thick / 2 + 0.006)]))
        pieces.append(obj(pname, pos, [0, yaw, 0], tag=tag,
                          components=[kit.renderer("Box", size, core), kit.box_collider(size)] + skins))

    cursor = 0.0
    for k, (c, w, y0, y1, glass) in enumerate(sorted(openings, key=lambda o: o[0])):
        s, e = c - w / 2, c + w / 2
        piece(f"{name}{k}", cursor, s, 0, height)
        piece(f"{name}Below{k}", s, e, 0, y0)
        piece(f"{name}Above{k}", s, e, y1, height)
        if glass:
            piece(f"{name}Glass{k}", s, e, y0, y1, glass=True)
        cursor = e
    piece(f"{name}End", cursor, length, 0, height)
    return pieces


def door(at):
    return (at, DOOR_W, 0.0, DOOR_H, False)


def window(at, width=1.6, sill=0.9, top=2.2):
    return (at, width, sill, top, True)


LEAF_W = DOOR_W - 0.1  # a hinged leaf, 5 cm short of each jamb
IGNORE_NAVMESH = 3  # the layer of things that get out of the way of whoever walks up
# The doors open in 0.6 s, so a leaf has swung clear by the time someone walking up at 3.5 m/s
# (the player's walking speed) reaches it, also coming along the wall into the side of the volume.
DOOR_SPEED = 1.6


def door_panel(width, height, thickness, mat, center, handle=True):
    """The leaf's solid panel: drawn, a box collider tagged "Wall" (the orbit camera stays on
    the near side of a shut or open leaf) on the "Ignore NavMesh" layer (the doorway stays in
    the navigation mesh; the door opens for the walker instead). With `handle`, a lever on each
    face near the free edge (the panel's -z end), under the child `Handle`."""
    children = []
    if handle:
        children.append(obj("Handle", [0, 1.0 - center[1], -width / 2 + 0.1], children=[
            shape("Front", [thickness / 2 + 0.02, 0, 0.06], [0.03, 0.03, 0.13], "Steel"),
            shape("Back", [-thickness / 2 - 0.02, 0, 0.06], [0.03, 0.03, 0.13], "Steel")]))
    size = [thickness, height, width]
    return obj("Panel", center, tag="Wall", layer=IGNORE_NAVMESH,
               components=[kit.renderer("Box", size, mat), kit.box_collider(size)],
               children=children)


def door_volume(name, centre, yaw, door_path, components=(), depth=2.4, width=3.2):
    """The trigger volume of a door: `depth` metres on each side of the doorway, `width` across
    it, as high as the doorway, with the DoorTrigger that opens the door at `door_path`."""
    return obj(name, [centre[0], FLOOR_Y, centre[1]], [0, yaw, 0], components=[
        kit.box_collider([2 * depth, DOOR_H, width], [0, DOOR_H / 2, 0], trigger=True),
        {"type": "DoorTrigger", "fields": {"Door": door_path}}, *components])


def hinged_door(name, centre, along, handle_controller=False):
    """A hinged door in the doorway centred at `centre` (x, z, on the wall's centre line).
    `along` is the unit direction (x, z) from the hinge across the doorway. The Door sits on the
    pivot at the hinge, turned so that its +x (the leaf's front) faces across the wall and the
    panel runs from the hinge along its -z, as Door expects: the leaf swings away from whoever
    walks up. Returns the door and its volume."""
    ax, az = along
    hinge = (centre[0] - ax * LEAF_W / 2, centre[1] - az * LEAF_W / 2)
    front = (-az, ax)
    yaw = math.degrees(math.atan2(-front[1], front[0]))
    comps = [{"type": "Door", "fields": {"Speed": DOOR_SPEED}}]
    if handle_controller:
        comps.append({"type": "AnimationController", "fields": {"controller": "DoorHandle"}})
    panel = door_panel(LEAF_W, DOOR_H - 0.04, 0.05, "DoorLeaf", [0, DOOR_H / 2 - 0.01, -LEAF_W / 2])
    door = obj(name, [hinge[0], FLOOR_Y, hinge[1]], [0, yaw, 0], components=comps,
               children=[panel])
    return door, door_volume(name + "Volume", centre, yaw, f"/House/Doors/{name}")


def sliding_door(name, centre, slide, outward):
    """A glass sliding door on the outside face of the wall, covering the doorway centred at
    `centre` when shut and sliding `slide` (a unit direction along the wall) to open. `outward` is
    the unit direction (x, z) out of the house. Returns the door and its volume."""
    width = DOOR_W + 0.1
    ox, oz = outward
    pos = [centre[0] + ox * (WALL_T / 2 + 0.04), FLOOR_Y, centre[1] + oz * (WALL_T / 2 + 0.04)]
    yaw = math.degrees(math.atan2(ox, oz)) - 90  # the panel's width along the wall
    height = DOOR_H + 0.05
    glass = obj("Panel", [0, height / 2, 0], tag="Wall", layer=IGNORE_NAVMESH,
                components=[kit.renderer("Box", [0.04, height, width], "Glass"),
                            kit.box_collider([0.06, height, width])],
                children=[shape("FrameTop", [0, height / 2 - 0.03, 0], [0.06, 0.06, width], "DoorFrame"),
                          shape("FrameBottom", [0, -height / 2 + 0.03, 0], [0.06, 0.06, width],
                                "DoorFrame"),
                          shape("FrameLeft", [0, 0, width / 2 - 0.03], [0.06, height, 0.06], "DoorFrame"),
                          shape("FrameRight", [0, 0, -width / 2 + 0.03], [0.06, height, 0.06],
                                "DoorFrame"),
                          shape("Pull", [0.05, 0, -width / 2 + 0.12], [0.03, 0.4, 0.03], "Steel")])
    door = obj(name, pos, [0, yaw, 0], components=[{"type": "Door", "fields": {
        "IsRotatingDoor": False, "Speed": DOOR_SPEED, "SlideDirection": [slide[0], 0, slide[1]],
        "SlideAmount": width}}],
        children=[glass])
    nav_yaw = math.degrees(math.atan2(-oz, ox))
    return door, door_volume(name + "Volume", centre, nav_yaw, f"/House/Doors/{name}")


def lamp(name, pos, on=True, kind="Ceiling", rot=None):
    """A lamp whose light is its child `Glow` (switched by the door passes)."""
    if kind == "Ceiling":
        parts = [shape("Fitting", [0, 0.02, 0], [0.5, 0.04, 0.5], "LampFitting", kind="Cylinder"),
                 shape("Glow", [0, -0.04, 0], [0.42, 0.08, 0.42], "LampShade", kind="Cylinder",
                       active=on)]
    else:  # a wall lamp, on a wall facing +z
        parts = [shape("Fitting", [0, 0, -0.04], [0.22, 0.3, 0.06], "LampFitting"),
                 shape("Glow", [0, 0, 0.04], [0.16, 0.24, 0.1], "LampShade", active=on)]
    return group(name, pos, parts, rot=rot)


def frame(name, center, along_x, width=DOOR_W, height=DOOR_H):
    """White jambs and a head around a doorway, proud of the wall on both sides."""
    cx, cz = center
    d = WALL_T + 0.04
    if along_x:
        parts = [shape("JambL", [cx - width / 2 - 0.04, FLOOR_Y + height / 2, cz],
                       [0.08, height, d], "DoorFrame"),
                 shape("JambR", [cx + width / 2 + 0.04, FLOOR_Y + height / 2, cz],
                       [0.08, height, d], "DoorFrame"),
                 shape("Head", [cx, FLOOR_Y + height + 0.04, cz], [width + 0.16, 0.08, d], "DoorFrame")]
    else:
        parts = [shape("JambL", [cx, FLOOR_Y + height / 2, cz - width / 2 - 0.04],
                       [d, height, 0.08], "DoorFrame"),
                 shape("JambR", [cx, FLOOR_Y + height / 2, cz + width / 2 + 0.04],
                       [d, height, 0.08], "DoorFrame"),
                 shape("Head", [cx, FLOOR_Y + height + 0.04, cz], [d, 0.08, width + 0.16], "DoorFrame")]
    return group(name, children=parts)


def chair(name, pos, yaw, mat="Wood", seat=0.45):
    """A chair whose seat faces `yaw` (a sitter looks that way)."""
    parts = [shape("Seat", [0, seat - 0.03, 0], [0.46, 0.06, 0.46], mat),
             shape("Back", [0, seat + 0.35, -0.21], [0.46, 0.6, 0.05], mat)]
    for i, (x, z) in enumerate([(-0.19, -0.19), (0.19, -0.19), (-0.19, 0.19), (0.19, 0.19)]):
        parts.append(shape(f"Leg{i}", [x, (seat - 0.06) / 2, z], [0.05, seat - 0.06, 0.05], mat))
    return obj(name, [pos[0], FLOOR_Y if len(pos) == 2 else pos[1], pos[-1]], [0, yaw, 0],
               components=[kit.box_collider([0.46, seat, 0.46], [0, seat / 2, 0])], children=parts)


def seat_pose(name, pos, yaw):
    """Where a sitting character's feet go: under the hips, looking `yaw`."""
    return place(name, pos, yaw)


def table(name, pos, size, mat="Wood", yaw=0):
    w, h, d = size
    parts = [shape("Top", [0, h - 0.03, 0], [w, 0.06, d], mat)]
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(shape(f"Leg{i}", [x * (w / 2 - 0.06), (h - 0.06) / 2, z * (d / 2 - 0.06)],
                           [0.06, h - 0.06, 0.06], mat))
    return obj(name, [pos[0], FLOOR_Y, pos[1]], [0, yaw, 0],
               components=[kit.box_collider([w, h, d], [0, h / 2, 0])], children=parts)


def plant(name, pos, size=1.0):
    return group(name, [pos[0], FLOOR_Y, pos[1]], [
        solid("Pot", [0, 0.2 * size, 0], [0.4 * size, 0.4 * size, 0.4 * size], "Pot", kind="Cylinder"),
        shape("Leaves", [0, 0.75 * size, 0], [0.8 * size, 0.9 * size, 0.8 * size], "Plant",
              kind="Sphere")])


def bed(name, pos, yaw, width, length, mattress_top, blanket, pillows=1):
    """A bed whose head is at its local -z end (lying characters have their heads that way)."""
    frame_h = mattress_top - 0.2
    parts = [shape("Frame", [0, frame_h / 2, 0], [width, frame_h, length], "Wood"),
             shape("Headboard", [0, mattress_top / 2 + 0.25, -length / 2 + 0.04],
                   [width + 0.04, mattress_top + 0.5, 0.08], "DarkWood"),
             shape("Mattress", [0, mattress_top - 0.1, 0.02], [width - 0.06, 0.2, length - 0.12],
                   "Fabric"),
             shape("Blanket", [0, mattress_top - 0.07, 0.3], [width - 0.02, 0.18, length * 0.62],
                   blanket)]
    for i in range(pillows):
        x = 0 if pillows == 1 else (i - (pillows - 1) / 2) * (width / pillows)
        parts.append(shape(f"Pillow{i}", [x, mattress_top + 0.04, -length / 2 + 0.3],
                           [min(0.6, width / pillows - 0.1), 0.12, 0.35], "Pillow"))
    return obj(name, [pos[0], FLOOR_Y, pos[1]], [0, yaw, 0],
               components=[kit.box_collider([width, mattress_top, length], [0, mattress_top / 2, 0])],
               children=parts)


def shelf_unit(name, pos, yaw, width, height, depth, books=True,
               mats=("Books", "BooksBlue", "BooksGreen")):
    parts = [shape("Body", [0, height / 2, 0], [width, height, depth], "Wood")]
    if books:
        for r in range(int(height / 0.45)):
            for k in range(3):
                parts.append(shape(f"Books{r}_{k}",
                                   [(k - 1) * width / 3.2, 0.3 + r * 0.42, depth / 2 + 0.01],
                                   [width / 3.8, 0.28, 0.04], mats[(r + k) % len(mats)]))
    return obj(name, [pos[0], FLOOR_Y, pos[1]], [0, yaw, 0],
               components=[kit.box_collider([width, height, depth], [0, height / 2, 0])], children=parts)


def room(name, floor_mat, bounds, tile, walls=(), furniture=(), props=(), places=(), seats=(),
         views=(), extra=()):
    x0, x1, z0, z1 = bounds
    children = [group("Floor", children=tiles("Tile", x0, x1, z0, z1, FLOOR_Y + 0.001, floor_mat, tile))]
    for label, items in (("Walls", walls), ("Furniture", furniture), ("Props", props),
                         ("Places", places), ("Seats", seats), ("Views", views)):
        if items:
            children.append(group(label, children=list(items)))
    children += list(extra)
    return group(name, children=children)


# --- the house -----------------------------------------------------------------------------------

# Rooms (x0, x1, z0, z1), inner walls on their edges.
KITCHEN = (-12, -5, 1.5, 7)
BATHROOM = (-5, -1, 1.5, 7)
LAUNDRY = (-1, 3, 1.5, 7)
KIDS = (3, 12, 1.5, 7)
LIVING = (-12, 6, -7, 1.5)
BEDROOM = (6, 12, -7, 1.5)
# Doorways: (x or z along their wall).
KITCHEN_DOOR_X, BATH_DOOR_X, LAUNDRY_DOOR_X, KIDS_DOOR_X = -9.0, -3.0, 1.0, 4.5
BEDROOM_DOOR_Z = -2.5
FRONT_DOOR_X = -3.0
BACK_DOOR_X = -8.2


def house_walls():
    h = WALL_T / 2
    inf = 99.0
    out = []
    # Outside walls: the outside colour, the rooms' colours on their inner faces.
    out += wall("South", (12 + h, -7), (-12 - h, -7),
                [door(12 + h - FRONT_DOOR_X), window(12 + h + 9.0), window(12 + h - 2.5),
                 window(12 + h - 9.0)],
                right=[(0, 6.1, "WallBedroom"), (6.1, inf, "WallLiving")])
    out += wall("North", (-12 - h, 7), (12 + h, 7),
                [window(1.6, 1.4), door(BACK_DOOR_X + 12 + h), window(9.1, 0.8, 1.5, 2.1),
                 window(13.1, 1.2), window(21.1)],
                right=[(0, 7.1, "WallKitchen"), (7.1, 11.1, "WallBath"), (11.1, 15.1, "WallLaundry"),
                       (15.1, inf, "WallKids")])
    out += wall("West", (-12, -7 - h), (-12, 7 + h), [window(6.1)],
                right=[(0, 8.6, "WallLiving"), (8.6, inf, "WallKitchen")])
    out += wall("East", (12, 7 + h), (12, -7 - h), [window(2.8), window(12.1)],
                right=[(0, 5.6, "WallKids"), (5.6, inf, "WallBedroom")])
    # Inside walls, a room's colour on each face.
    out += wall("Middle", (-12 + h, 1.5), (12 - h, 1.5),
                [door(KITCHEN_DOOR_X + 12 - h), door(BATH_DOOR_X + 12 - h),
                 door(LAUNDRY_DOOR_X + 12 - h),
                 door(KIDS_DOOR_X + 12 - h)], core="WallLiving",
                left=[(0, 6.9, "WallKitchen"), (6.9, 10.9, "WallBath"), (10.9, 14.9, "WallLaundry"),
                      (14.9, inf, "WallKids")],
                right=[(0, 17.9, "WallLiving"), (17.9, inf, "WallBedroom")])
    for wname, x, west, east in (("KitchenBath", -5, "WallKitchen", "WallBath"),
                                 ("BathLaundry", -1, "WallBath", "WallLaundry"),
                                 ("LaundryKids", 3, "WallLaundry", "WallKids")):
        out += wall(wname, (x, 1.5 + h), (x, 7 - h), (), core=west,
                    left=[(0, inf, west)], right=[(0, inf, east)])
    out += wall("LivingBedroom", (6, -7 + h), (6, 1.5 - h), [door(BEDROOM_DOOR_Z + 7 - h)],
                core="WallLiving", left=[(0, inf, "WallLiving")], right=[(0, inf, "WallBedroom")])
    # A trim along the top of the outside walls, so the house reads as a house from the garden.
    for n, pos, size in [("TrimSouth", [0, FLOOR_Y + WALL_H + 0.05, -7], [24.5, 0.1, 0.34]),
                         ("TrimNorth", [0, FLOOR_Y + WALL_H + 0.05, 7], [24.5, 0.1, 0.34]),
                         ("TrimWest", [-12, FLOOR_Y + WALL_H + 0.05, 0], [0.34, 0.1, 14.5]),
                         ("TrimEast", [12, FLOOR_Y + WALL_H + 0.05, 0], [0.34, 0.1, 14.5])]:
        out.append(shape(n, pos, size, "WallTrim"))
    return out


def door_pass(name, centre, door, near, beyond, beyond_width, enables, disables,
              kind="InsideDoor"):
    """One way through an animated door in a wall along x: the volume at the door, `near` metres
    off the wall's centre line (signed, + north), with its InsideDoor or OutsideDoor, and the
    volume `<name>Beyond` (`beyond` metres off, `beyond_width` wide, inactive until the volume at
    the door arms it) that completes the pass with its InsideDisables or OutSideDisbale. `door`
    names the door whose animation controller the pass drives. Returns the two volumes."""
    x, z = centre
    base = f"/House/Doors/{name}"
    beyond_kind = "InsideDisables" if kind == "InsideDoor" else "OutSideDisbale"

    def volume(vname, offset, width, depth, comp, active):
        return obj(vname, [x, FLOOR_Y, z + offset], active=active, components=[
            kit.box_collider([width, DOOR_H, depth], [0, DOOR_H / 2, 0], trigger=True), comp])

    at_door = volume(name, near, DOOR_W, 0.5, {"type": kind, "fields": {
        "Enables": enables, "Disables": disables, "DoorAnim": f"/House/Doors/{door}",
        "onColide": base + "Beyond"}}, True)
    past_door = volume(name + "Beyond", beyond, beyond_width, 0.6,
                       {"type": beyond_kind, "fields": {"Coliderof": base}}, False)
    return [at_door, past_door]


def house_doors():
    frames = [frame("FrontDoorFrame", (FRONT_DOOR_X, -7), True),
              frame("BackDoorFrame", (BACK_DOOR_X, 7), True),
              frame("KitchenDoorFrame", (KITCHEN_DOOR_X, 1.5), True),
              frame("BathroomDoorFrame", (BATH_DOOR_X, 1.5), True),
              frame("LaundryDoorFrame", (LAUNDRY_DOOR_X, 1.5), True),
              frame("KidsRoomDoorFrame", (KIDS_DOOR_X, 1.5), True),
              frame("BedroomDoorFrame", (6, BEDROOM_DOOR_Z), False)]
    # Hinged leaves inside and at the front, shut at rest; a glass door slides open to the
    # garden. Each opens for whoever walks into its volume and closes after them.
    doors = [hinged_door("FrontDoor", (FRONT_DOOR_X, -7), (-1, 0), handle_controller=True),
             sliding_door("BackDoor", (BACK_DOOR_X, 7), (1, 0), (0, 1)),
             hinged_door("BathroomDoor", (BATH_DOOR_X, 1.5), (1, 0), handle_controller=True),
             hinged_door("LaundryDoor", (LAUNDRY_DOOR_X, 1.5), (1, 0)),
             hinged_door("KidsRoomDoor", (KIDS_DOOR_X, 1.5), (-1, 0)),
             hinged_door("BedroomDoor", (6, BEDROOM_DOOR_Z), (0, 1))]
    leaves = [d for d, _ in doors]
    volumes = [v for _, v in doors]
    # The bathroom's light comes on as someone goes in and goes off two seconds after the player
    # has come out; the living room's lights and the porch lamp change over the same way at the
    # front door (the outside pass sees the player in, the inside pass sees them out).
    bath_glow = ["/House/Bathroom/Lamp/Glow"]
    living_glow = ["/House/LivingRoom/Lamps/Lamp1/Glow", "/House/LivingRoom/Lamps/Lamp2/Glow"]
    porch_glow = ["/House/Doors/PorchLamp/Glow"]
    passes = (door_pass("BathroomIn", (BATH_DOOR_X, 1.5), "BathroomDoor", -0.35, 1.9, 3.6,
                        bath_glow, [])
              + door_pass("BathroomOut", (BATH_DOOR_X, 1.5), "BathroomDoor", 0.35, -1.9, 3.6, [],
                          bath_glow)
              + door_pass("FrontDoorOut", (FRONT_DOOR_X, -7), "FrontDoor", 0.35, -3.0, 7.0,
                          porch_glow, living_glow)
              + door_pass("FrontDoorIn", (FRONT_DOOR_X, -7), "FrontDoor", -0.35, 2.5, 7.0,
                          living_glow, porch_glow, kind="OutsideDoor"))
    porch = lamp("PorchLamp", [FRONT_DOOR_X - 1.2, FLOOR_Y + 2.3, -7 - WALL_T / 2 - 0.01],
                 on=False, kind="Wall", rot=[0, 180, 0])
    return group("Doors", children=frames + leaves + volumes + passes + [porch])


def kitchen():
    x0, x1, z0, z1 = KITCHEN
    fy = FLOOR_Y
    counter = []
    # The counter run along the west wall: cabinets, a worktop, the stove and the sink in it.
    counter.append(solid("Cabinets", [-11.6, fy + 0.43, 3.85], [0.6, 0.86, 4.3], "Cabinet"))
    counter.append(shape("Worktop", [-11.6, fy + 0.89, 3.85], [0.66, 0.06, 4.4], "CounterTop"))
    counter.append(shape("WallCabinets", [-11.75, fy + 1.95, 3.9], [0.35, 0.7, 3.8], "Cabinet"))
    stove = group("Stove", [-11.6, fy, 4.4], [
        shape("Hob", [0, 0.93, 0], [0.56, 0.02, 0.7], "DarkSteel"),
        *[shape(f"Ring{i}", [dx, 0.945, dz], [0.2, 0.01, 0.2], "Steel", kind="Cylinder")
          for i, (dx, dz) in enumerate([(-0.12, -0.17), (-0.12, 0.17), (0.14, -0.17), (0.14, 0.17)])],
        shape("Oven", [0.31, 0.42, 0], [0.02, 0.5, 0.6], "DarkSteel"),
        shape("Hood", [-0.05, 1.75, 0], [0.5, 0.25, 0.8], "Steel")])
    sink = group("Sink", [-11.6, fy, 2.7], [
        shape("Basin", [0, 0.9, 0], [0.45, 0.04, 0.6], "Steel"),
        shape("Tap", [-0.2, 1.05, 0], [0.04, 0.25, 0.04], "Steel", kind="Cylinder"),
        shape("Spout", [-0.12, 1.16, 0], [0.18, 0.03, 0.03], "Steel")])
    fridge = group("Fridge", [-11.55, fy, 6.45], [
        solid("Body", [0, 0.95, 0], [0.72, 1.9, 0.7], "Appliance"),
        shape("Handle", [0.37, 1.2, 0.2], [0.03, 0.5, 0.04], "Steel")])
    dining = [table("DiningTable", (-6.3, 4.2), (0.9, 0.76, 1.6), "LightWood"),
              chair("Chair1", (-7.15, 3.8), 90, "LightWood"),
              chair("Chair2", (-7.15, 4.6), 90, "LightWood"),
              chair("Chair3", (-5.5, 3.8), 270, "LightWood"),
              chair("Chair4", (-5.5, 4.6), 270, "LightWood")]
    furniture = counter + [stove, sink, fridge] + dining + [plant("Plant", (-5.55, 6.5), 0.9)]
    props = [
        group("Pan", [-11.48, fy + 0.95, 4.22], [
            shape("Body", [0, 0.03, 0], [0.28, 0.06, 0.28], "DarkSteel", kind="Cylinder"),
            shape("Handle", [0.24, 0.05, 0], [0.22, 0.025, 0.04], "DarkSteel")],
            components=[{"type": "AnimationController", "fields": {"controller": "Pan"}}]),
        shape("Flame", [-11.48, fy + 0.955, 4.22], [0.2, 0.05, 0.2], "Flame", kind="Cylinder",
              active=False),
        group("Jug", [-11.55, fy + 0.92, 3.35], [
            shape("Body", [0, 0.12, 0], [0.14, 0.24, 0.14], "Glass", kind="Cylinder"),
            shape("Juice", [0, 0.09, 0], [0.12, 0.16, 0.12], "Juice", kind="Cylinder")]),
        shape("Glass1", [-6.35, fy + 0.82, 3.7], [0.07, 0.12, 0.07], "Glass", kind="Cylinder"),
        shape("Glass2", [-6.35, fy + 0.82, 4.7], [0.07, 0.12, 0.07], "Glass", kind="Cylinder"),
        shape("Plate", [-6.2, fy + 0.77, 4.2], [0.26, 0.02, 0.26], "Porcelain", kind="Cylinder"),
        shape("Cup", [-11.55, fy + 0.97, 5.3], [0.08, 0.1, 0.08], "Porcelain", kind="Cylinder"),
        shape("Bowl", [-6.25, fy + 0.8, 3.95], [0.18, 0.07, 0.18], "Porcelain", kind="Sphere"),
        group("LunchBox", [-11.55, fy + 0.92, 5.8], [
            shape("Box", [0, 0.05, 0], [0.22, 0.1, 0.3], "Plastic"),
            group("Lid", [0, 0.1, -0.15],
                  [shape("Top", [0, 0.01, 0.15], [0.23, 0.02, 0.31], "ToyRed")])],
            components=[{"type": "AnimationController", "fields": {"controller": "LunchBox"}}]),
    ]
    places = [place("Stove", [-10.7, fy, 4.4], 270), place("Sink", [-10.7, fy, 2.7], 270),
              place("Fridge", [-10.6, fy, 5.9], 270), place("Counter", [-10.7, fy, 5.5], 270),
              place("Table", [-8.0, fy, 4.2], 90), place("BackDoor", [BACK_DOOR_X, fy, 6.2], 0),
              place("Door", [KITCHEN_DOOR_X, fy, 2.3], 0), place("Center", [-8.5, fy, 3.8], 0)]
    seats = [seat_pose("Chair1", [-7.15, fy, 3.8], 90), seat_pose("Chair2", [-7.15, fy, 4.6], 90),
             seat_pose("Chair3", [-5.5, fy, 3.8], 270), seat_pose("Chair4", [-5.5, fy, 4.6], 270)]
    views = [view("Overview", [-6.0, 6.5, 0.2], [-9.5, 0.5, 4.8]),
             view("Stove", [-9.0, 2.1, 4.4], [-11.5, 1.0, 4.4]),
             view("Table", [-8.8, 2.0, 1.9], [-6.3, 0.8, 4.2])]
    return room("Kitchen", "KitchenTiles", KITCHEN, 2.0, furniture=furniture, props=props,
                places=places, seats=seats, views=views)


def living_room():
    fy = FLOOR_Y
    sofa = group("Sofa", [-8.0, fy, -4.0], [
        solid("Base", [0, 0.22, 0], [0.95, 0.44, 2.6], "Sofa"),
        solid("Back", [0.38, 0.62, 0], [0.2, 0.8, 2.6], "Sofa"),
        solid("ArmN", [0, 0.5, 1.2], [0.95, 0.35, 0.2], "Sofa"),
        solid("ArmS", [0, 0.5, -1.2], [0.95, 0.35, 0.2], "Sofa"),
        *[shape(f"Cushion{i}", [-0.05, 0.48, z], [0.8, 0.1, 0.7], "Cushion")
          for i, z in enumerate([-0.72, 0, 0.72])]], rot=[0, 0, 0])
    tv = group("TV", [-11.7, fy, -4.0], [
        solid("Stand", [0, 0.25, 0], [0.45, 0.5, 2.0], "DarkWood"),
        shape("Screen", [0.05, 1.15, 0], [0.06, 0.75, 1.35], "Screen"),
        shape("Frame", [0.02, 1.15, 0], [0.05, 0.8, 1.4], "DarkSteel")])
    armchair = group("DadChair", [-10.2, fy, -6.1], [
        solid("Base", [0, 0.22, 0], [0.9, 0.44, 0.9], "Armchair"),
        solid("Back", [0, 0.65, -0.35], [0.9, 0.8, 0.2], "Armchair"),
        shape("Cushion", [0, 0.47, 0.05], [0.7, 0.08, 0.7], "Cushion")], rot=[0, 40, 0])
    furniture = [
        shape("Rug", [-9.8, fy + 0.006, -4.0], [3.2, 0, 3.2], "Rug", kind="Plane"),
        sofa, tv, armchair,
        table("CoffeeTable", (-9.9, -4.0), (0.7, 0.42, 1.2), "Wood"),
        shelf_unit("Bookshelf", (0.0, -6.7), 0, 1.8, 2.0, 0.4),
        table("SideTable", (5.3, -6.6), (0.7, 0.7, 0.5), "Wood"),
        group("Lamp", [-11.6, fy, -6.6], [
            solid("Stand", [0, 0.8, 0], [0.08, 1.6, 0.08], "DarkSteel", kind="Cylinder"),
            shape("Shade", [0, 1.7, 0], [0.5, 0.4, 0.5], "LampShade", kind="Cylinder")]),
        plant("PlantWest", (-11.5, 1.0)), plant("PlantEast", (5.5, 1.0)),
        plant("PlantDoor", (-1.3, -6.6), 0.8),
        group("Shoes", [-4.4, fy, -6.7], [shape("Rack", [0, 0.2, 0], [0.8, 0.4, 0.3], "Wood")]),
        group("Sideboard", [-6.0, fy, 1.12], [solid("Body", [0, 0.4, 0], [2.0, 0.8, 0.45], "DarkWood"),
                                              shape("Vase", [0.6, 0.95, 0], [0.16, 0.3, 0.16],
                                                    "PaintBlue", kind="Cylinder"),
                                              shape("Flowers", [0.6, 1.15, 0], [0.3, 0.22, 0.3],
                                                    "Flowers", kind="Sphere"),
                                              shape("Photo", [-0.5, 0.95, 0.05], [0.3, 0.24, 0.03],
                                                    "WallTrim")]),
        shape("PlayRug", [2.6, fy + 0.006, -2.6], [3.0, 0, 2.2], "RugKids", kind="Plane"),
        group("ReadingChair", [2.4, fy, -5.7], [
            solid("Base", [0, 0.22, 0], [0.85, 0.44, 0.85], "Sofa"),
            solid("Back", [0, 0.65, -0.33], [0.85, 0.8, 0.2], "Sofa"),
            shape("Cushion", [0, 0.47, 0.05], [0.65, 0.08, 0.65], "Cushion")], rot=[0, 20, 0]),
        group("FloorLamp", [3.4, fy, -6.5], [
            solid("Stand", [0, 0.8, 0], [0.06, 1.6, 0.06], "DarkSteel", kind="Cylinder"),
            shape("Shade", [0, 1.65, 0], [0.4, 0.35, 0.4], "LampShade", kind="Cylinder")]),
        group("ToyBox", [4.4, fy, -1.0], [solid("Body", [0, 0.22, 0], [0.8, 0.44, 0.5], "ToyRed")]),
    ]
    props = [group("Router", [5.3, fy + 0.7, -6.6], [
                 shape("Box", [0, 0.04, 0], [0.25, 0.06, 0.16], "Router"),
                 shape("AerialL", [-0.09, 0.15, -0.05], [0.015, 0.18, 0.015], "Router", kind="Cylinder"),
                 shape("AerialR", [0.09, 0.15, -0.05], [0.015, 0.18, 0.015], "Router",
                       kind="Cylinder")]),
             shape("Remote", [-9.9, fy + 0.43, -3.8], [0.05, 0.02, 0.16], "DarkSteel"),
             shape("Book", [-9.85, fy + 0.43, -4.3], [0.2, 0.04, 0.28], "BooksBlue"),
             shape("Phone", [5.1, fy + 0.71, -6.5], [0.08, 0.012, 0.15], "Screen")]
    places = [place("Center", [-1.0, fy, -3.0], 0), place("FrontDoor", [FRONT_DOOR_X, fy, -6.2], 180),
              place("Sofa", [-8.9, fy, -2.2], 270), place("TV", [-10.3, fy, -1.8], 270),
              place("DadChair", [-9.2, fy, -6.0], 220), place("Router", [5.2, fy, -5.8], 180),
              place("Bookshelf", [0.0, fy, -5.9], 180), place("Window", [-9.0, fy, -6.2], 180),
              place("KitchenDoor", [KITCHEN_DOOR_X, fy, 0.7], 0),
              place("BathroomDoor", [BATH_DOOR_X, fy, 0.7], 0),
              place("LaundryDoor", [LAUNDRY_DOOR_X, fy, 0.7], 0),
              place("KidsRoomDoor", [KIDS_DOOR_X, fy, 0.7], 0),
              place("BedroomDoor", [5.2, fy, BEDROOM_DOOR_Z], 90)]
    seats = [seat_pose("SofaLeft", [-8.15, fy, -4.72], 270),
             seat_pose("SofaMiddle", [-8.15, fy, -4.0], 270),
             seat_pose("SofaRight", [-8.15, fy, -3.28], 270),
             seat_pose("DadChair", [-10.2, fy, -6.1], 40)]
    views = [view("Overview", [1.0, 7.0, 0.8], [-5.0, 0.5, -4.0]),
             view("East", [-3.0, 6.0, 0.8], [3.0, 0.3, -4.0]),
             view("Sofa", [-11.0, 1.8, -1.5], [-8.2, 0.8, -4.0]),
             view("Family", [-5.0, 1.6, -6.2], [-4.3, 0.95, -2.0])]
    lamps = group("Lamps", children=[lamp("Lamp1", [-7.0, FLOOR_Y + WALL_H - 0.05, -2.75]),
                                     lamp("Lamp2", [1.5, FLOOR_Y + WALL_H - 0.05, -2.75])])
    return room("LivingRoom", "WoodFloor", LIVING, 2.0, furniture=furniture, props=props,
                places=places, seats=seats, views=views, extra=[lamps])


def bathroom():
    fy = FLOOR_Y
    furniture = [
        group("Tub", [-4.0, fy, 6.45], [
            solid("Body", [0, 0.2, 0], [1.75, 0.4, 0.8], "Porcelain"),
            shape("RimN", [0, 0.48, 0.35], [1.75, 0.16, 0.1], "Porcelain"),
            shape("RimS", [0, 0.48, -0.35], [1.75, 0.16, 0.1], "Porcelain"),
            shape("RimE", [0.83, 0.48, 0], [0.1, 0.16, 0.6], "Porcelain"),
            shape("RimW", [-0.83, 0.48, 0], [0.1, 0.16, 0.6], "Porcelain"),
            shape("Inside", [0, 0.46, 0], [1.56, 0, 0.6], "Water", kind="Plane"),
            shape("Tap", [-0.8, 0.7, 0], [0.05, 0.25, 0.05], "Steel", kind="Cylinder")]),
        group("Toilet", [-1.45, fy, 5.4], [
            solid("Bowl", [0.05, 0.2, 0], [0.55, 0.4, 0.4], "Porcelain", kind="Cylinder"),
            solid("Tank", [0.28, 0.6, 0], [0.2, 0.45, 0.45], "Porcelain"),
            shape("Lid", [0.05, 0.41, 0], [0.5, 0.03, 0.38], "Porcelain", kind="Cylinder")]),
        group("Sink", [-4.72, fy, 3.3], [
            solid("Stand", [0, 0.4, 0], [0.4, 0.8, 0.5], "Cabinet"),
            shape("Basin", [0.03, 0.83, 0], [0.45, 0.08, 0.55], "Porcelain"),
            shape("Mirror", [-0.16, 1.55, 0], [0.03, 0.7, 0.55], "Mirror"),
            shape("Tap", [-0.12, 0.95, 0], [0.04, 0.16, 0.04], "Steel", kind="Cylinder")]),
        group("Towels", [-1.15, fy, 2.6], [shape("Rail", [0, 1.2, 0], [0.04, 0.04, 0.7], "Steel"),
                                          shape("Towel", [0, 0.95, 0], [0.03, 0.5, 0.6], "Cushion")]),
        shape("Mat", [-3.9, fy + 0.006, 5.6], [1.2, 0, 0.6], "RugKids", kind="Plane"),
    ]
    props = [shape("Soap", [-4.55, fy + 0.88, 3.1], [0.08, 0.04, 0.05], "Cushion"),
             shape("Bubbles", [-4.0, fy + 0.6, 6.45], [1.3, 0.15, 0.5], "Pillow", kind="Sphere",
                   active=False)]
    places = [place("Tub", [-4.0, fy, 5.55], 0), place("Sink", [-4.0, fy, 3.3], 270),
              place("Toilet", [-2.3, fy, 5.4], 90), place("Door", [BATH_DOOR_X, fy, 2.3], 0),
              place("Center", [-3.0, fy, 4.0], 0)]
    views = [view("Overview", [-1.5, 5.8, 1.9], [-3.2, 0.4, 5.0]),
             view("Tub", [-2.6, 1.9, 4.3], [-4.0, 0.5, 6.4])]
    return room("Bathroom", "BathTiles", BATHROOM, 1.0, furniture=furniture, props=props,
                places=places, views=views, extra=[lamp("Lamp", [-3.0, FLOOR_Y + WALL_H - 0.05, 4.25])])


def laundry():
    fy = FLOOR_Y
    washer = group("WashingMachine", [2.45, fy, 6.5], [
        solid("Body", [0, 0.43, 0], [0.62, 0.86, 0.62], "Appliance"),
        shape("Door", [0, 0.45, -0.32], [0.42, 0.03, 0.42], "Glass", kind="Cylinder", rot=[90, 0, 0]),
        shape("Panel", [0, 0.8, -0.3], [0.5, 0.06, 0.03], "DarkSteel"),
        group("Drum", [0, 0.45, -0.15], [
            shape("Clothes", [0, 0, 0], [0.32, 0.32, 0.2], "Clothes", kind="Sphere")],
            components=[{"type": "AnimationController", "fields": {"controller": "WashDrum"}}])],
        rot=[0, 0, 0])
    dryer = group("Dryer", [1.7, fy, 6.5], [
        solid("Body", [0, 0.43, 0], [0.62, 0.86, 0.62], "Appliance"),
        shape("Door", [0, 0.45, -0.32], [0.42, 0.03, 0.42], "Glass", kind="Cylinder", rot=[90, 0, 0])])
    board = group("IroningBoard", [0.6, fy, 4.2], [
        solid("Board", [0, 0.85, 0], [1.3, 0.04, 0.38], "Fabric"),
        shape("LegA", [0, 0.42, 0], [0.03, 0.9, 0.03], "Steel", rot=[0, 0, 30]),
        shape("LegB", [0, 0.42, 0], [0.03, 0.9, 0.03], "Steel", rot=[0, 0, -30])])
    furniture = [washer, dryer, board,
                 shelf_unit("Shelf", (-0.7, 3.6), 90, 1.6, 1.8, 0.4,
                            mats=("Clothes", "Fabric", "Plastic")),
                 group("Basket", [-0.4, fy, 6.4],
                       [solid("Body", [0, 0.25, 0], [0.5, 0.5, 0.4], "Basket", kind="Cylinder"),
                                                  shape("Clothes", [0, 0.5, 0], [0.4, 0.12, 0.32],
                                                        "Clothes", kind="Sphere")])]
    props = [group("Dress", [0.6, fy + 0.88, 4.2],
                   [shape("Cloth", [0, 0, 0], [0.8, 0.02, 0.34], "Clothes")],
                   components=[{"type": "AnimationController", "fields": {"controller": "PressDress"}}]),
             group("Iron", [0.95, fy + 0.88, 4.2],
                   [shape("Body", [0, 0.04, 0], [0.22, 0.08, 0.12], "Plastic"),
                                                   shape("Handle", [0, 0.11, 0], [0.16, 0.03, 0.04],
                                                         "Plastic")]),
             group("IronStored", [-0.55, fy + 1.27, 3.6],
                   [shape("Body", [0, 0.04, 0], [0.12, 0.08, 0.22], "Plastic")],
                   active=False)]
    places = [place("WashingMachine", [2.45, fy, 5.5], 0), place("IroningBoard", [0.6, fy, 3.4], 0),
              place("Basket", [-0.3, fy, 5.6], 0), place("Door", [LAUNDRY_DOOR_X, fy, 2.3], 0),
              place("Center", [1.2, fy, 4.9], 0)]
    views = [view("Overview", [2.6, 5.8, 1.9], [0.8, 0.4, 5.0]),
             view("Machine", [1.4, 1.8, 4.6], [2.45, 0.6, 6.4])]
    return room("Laundry", "LaundryTiles", LAUNDRY, 2.0, furniture=furniture, props=props,
                places=places, views=views)


def kids_room():
    fy = FLOOR_Y
    furniture = [
        shape("Rug", [8.0, fy + 0.006, 4.0], [3.0, 0, 2.0], "RugKids", kind="Plane"),
        bed("BoyBed", (7.0, 5.95), 180, 1.0, 1.9, 0.45, "BlanketBoy"),
        bed("GirlBed", (10.3, 5.95), 180, 1.0, 1.9, 0.45, "BlanketGirl"),
        group("Nightstand", [8.65, fy, 6.5],
              [solid("Body", [0, 0.25, 0], [0.5, 0.5, 0.45], "LightWood")]),
        table("Desk", (4.0, 6.4), (1.2, 0.7, 0.6), "LightWood"),
        chair("DeskChair", (4.0, 5.75), 0, "Plastic", 0.42),
        group("ToyBox", [11.4, fy, 2.3], [solid("Body", [0, 0.25, 0], [0.6, 0.5, 0.9], "Toy")]),
        group("Wardrobe", [6.0, fy, 1.9], [solid("Body", [0, 0.9, 0], [1.2, 1.8, 0.5], "LightWood")]),
    ]
    props = [shape("ToyBall", [9.0, fy + 0.12, 3.3], [0.24, 0.24, 0.24], "ToyRed", kind="Sphere"),
             shape("ToyCar", [7.6, fy + 0.06, 3.6], [0.2, 0.1, 0.35], "Plastic"),
             group("Alarm", [8.65, fy + 0.5, 6.5], [
                 shape("Body", [0, 0.08, 0], [0.14, 0.06, 0.14], "ToyRed", kind="Cylinder",
                       rot=[90, 0, 0]),
                 shape("Face", [0, 0.08, -0.035], [0.11, 0.02, 0.11], "ClockFace", kind="Cylinder",
                       rot=[90, 0, 0])]),
             shape("Books", [4.2, fy + 0.74, 6.45], [0.3, 0.08, 0.22], "BooksGreen")]
    places = [place("BoyBed", [7.0, fy, 4.5], 0), place("GirlBed", [10.3, fy, 4.5], 0),
              place("Desk", [4.9, fy, 5.3], 0), place("ToyBox", [10.6, fy, 2.3], 90),
              place("Door", [KIDS_DOOR_X, fy, 2.3], 0), place("Center", [8.0, fy, 3.6], 0)]
    seats = [seat_pose("BoyBed", [7.0, fy, 5.95], 180), seat_pose("GirlBed", [10.3, fy, 5.95], 180),
             seat_pose("DeskChair", [4.0, fy, 5.75], 0)]
    views = [view("Overview", [5.0, 6.0, 1.9], [8.5, 0.4, 5.0])]
    return room("KidsRoom", "Carpet", KIDS, 1.5, furniture=furniture, props=props, places=places,
                seats=seats, views=views)


def bedroom():
    fy = FLOOR_Y
    furniture = [
        shape("Rug", [9.6, fy + 0.006, -2.5], [2.6, 0, 2.8], "Rug", kind="Plane"),
        bed("Bed", (10.85, -2.5), 270, 1.7, 2.1, 0.55, "Blanket", pillows=2),
        group("NightstandN", [11.55, fy, -0.95],
              [solid("Body", [0, 0.28, 0], [0.5, 0.56, 0.45], "Wood")]),
        group("NightstandS", [11.55, fy, -4.05],
              [solid("Body", [0, 0.28, 0], [0.5, 0.56, 0.45], "Wood")]),
        group("Wardrobe", [8.6, fy, 1.1], [solid("Body", [0, 1.05, 0], [1.8, 2.1, 0.6], "Wood"),
                                          shape("Split", [0, 1.05, -0.31], [0.02, 1.9, 0.01],
                                                "DarkWood")]),
        group("Dresser", [9.0, fy, -6.65], [solid("Body", [0, 0.4, 0], [1.2, 0.8, 0.5], "Wood"),
                                           shape("Mirror", [0, 1.4, 0.2], [0.8, 1.0, 0.03], "Mirror")]),
        plant("Plant", (6.6, -6.5), 0.8),
    ]
    props = [group("Alarm", [11.55, fy + 0.56, -0.95], [
                 shape("Body", [0, 0.08, 0], [0.14, 0.06, 0.14], "ToyRed", kind="Cylinder",
                       rot=[0, 0, 90]),
                 shape("Face", [-0.035, 0.08, 0], [0.11, 0.02, 0.11], "ClockFace", kind="Cylinder",
                       rot=[0, 0, 90])]),
             group("Lamp", [11.55, fy + 0.56, -4.05],
                   [shape("Shade", [0, 0.2, 0], [0.25, 0.25, 0.25], "LampShade", kind="Cylinder")])]
    places = [place("BedSide", [10.4, fy, -0.8], 180), place("Wardrobe", [8.6, fy, 0.2], 0),
              place("Dresser", [9.0, fy, -5.8], 180), place("Alarm", [10.9, fy, -0.4], 90),
              place("Door", [6.8, fy, BEDROOM_DOOR_Z], 270), place("Center", [8.2, fy, -3.5], 0)]
    # Lying: feet toward the foot of the bed (west), head on the pillows (east).
    seats = [seat_pose("BedLeft", [10.9, fy, -2.95], 270), seat_pose("BedRight", [10.9, fy, -2.05], 270),
             seat_pose("BedEdge", [9.95, fy, -2.5], 270)]
    views = [view("Overview", [6.6, 6.2, -6.6], [9.8, 0.3, -2.2]),
             view("Bed", [8.0, 2.4, -2.5], [10.9, 0.6, -2.5])]
    return room("Bedroom", "WoodFloor", BEDROOM, 2.0, furniture=furniture, props=props,
                places=places, seats=seats, views=views)


def house():
    x0, x1, z0, z1 = -12.1, 12.1, -7.1, 7.1
    slab = obj("Slab", [0, -0.1, 0], components=[kit.box_collider([x1 - x0, 0.3, z1 - z0])])
    steps = [solid("FrontStep", [FRONT_DOOR_X, 0.025, -7.45], [2.0, 0.05, 0.7], "Kerb"),
             solid("BackStep", [BACK_DOOR_X, 0.025, 7.45], [2.0, 0.05, 0.7], "Kerb")]
    return group("House", children=[slab] + steps + [
        group("Walls", children=house_walls()), house_doors(),
        kitchen(), living_room(), bathroom(), laundry(), kids_room(), bedroom()])


# --- the neighbourhood ---------------------------------------------------------------------------

WORLD = (-34, 34, -38, 28)  # the ground: x0, x1, z0, z1
LOT = (-22, 22, -11.2, 26)  # the family's plot (fence on the sides and the back)


def tree(name, pos, height=4.0, crown=2.6, mat="Leaves"):
    return group(name, [pos[0], 0, pos[1]], [
        solid("Trunk", [0, height * 0.3, 0], [0.35, height * 0.6, 0.35], "Trunk", kind="Cylinder"),
        shape("Crown", [0, height * 0.72, 0], [crown, crown * 0.9, crown], mat, kind="Sphere"),
        shape("CrownTop", [0.3, height * 0.9, 0.2], [crown * 0.7, crown * 0.6, crown * 0.7], mat,
              kind="Sphere")])


def fence(name, a, b):
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    n = max(1, int(length / 1.5))
    parts = [solid("Rail", [0, 0.6, length / 2], [0.06, 0.1, length], "Fence"),
             shape("RailLow", [0, 0.3, length / 2], [0.06, 0.08, length], "Fence")]
    for i in range(n + 1):
        parts.append(shape(f"Post{i}", [0, 0.45, i * length / n], [0.1, 0.9, 0.1], "Fence"))
    # The collider is a low wall along the whole run, so nobody walks through the gaps.
    parts[0]["components"][1] = kit.box_collider([0.1, 1.0, length], [0, -0.1, 0])
    return obj(name, [ax, 0, az], [0, yaw, 0], children=parts)


def ride_controller_obj(controller):
    return {"type": "AnimationController", "fields": {"controller": controller}}


def garden():
    out = []
    # Lawn (the ground under everything is grass), the patio and a path.
    paths = tiles("Patio", -10.2, -6.2, 7.8, 10.0, 0.003, "Pavement", 2.0)
    paths += tiles("Path", -9.0, -7.4, 10.0, 15.0, 0.003, "Pavement", 1.6)
    out.append(group("Paths", children=paths))
    # The basketball court, its hoop at the north end.
    court_children = tiles("Surface", 2.5, 17.5, 10.0, 24.0, 0.004, "Court", 15.0)
    hoop = group("Hoop", [10.0, 0, 24.6], [
        solid("Pole", [0, 1.75, 0], [0.16, 3.5, 0.16], "Metal", kind="Cylinder"),
        shape("Arm", [0, 3.35, -0.55], [0.1, 0.1, 1.1], "Metal"),
        solid("Backboard", [0, 3.45, -1.15], [1.8, 1.05, 0.05], "Backboard"),
        shape("Square", [0, 3.3, -1.18], [0.6, 0.45, 0.01], "Paint"),
        shape("Ring", [0, 3.05, -1.55], [0.46, 0.03, 0.46], "Hoop", kind="Cylinder"),
        shape("Net", [0, 2.85, -1.55], [0.4, 0.38, 0.4], "Net", kind="Cylinder"),
        # Where the hoop's basket counter and the miss counter go (trigger volumes).
        obj("WinVolume", [0, 2.8, -1.55], components=[kit.box_collider([0.3, 0.25, 0.3], trigger=True)]),
    ])
    court_children += [
        hoop,
        obj("MissVolume", [10.0, 0.15, 17.0],
            components=[kit.box_collider([15.0, 0.3, 14.0], trigger=True)]),
        group("Ball", [11.2, 0.12, 18.4],
              [shape("Leather", [0, 0, 0], [0.24, 0.24, 0.24], "Ball", kind="Sphere"),
                                           shape("Seam", [0, 0, 0], [0.245, 0.02, 0.245],
                                                 "DarkSteel", kind="Cylinder")],
              tag="Ball",
              components=[{"type": "RigidBody", "fields": {"mass": 0.6, "isKinematic": True}},
                                      {"type": "SphereCollider", "fields": {"radius": 0.12}}]),
        obj("BallSpot", [10.0, 1.35, 18.9]),
        # The aim: `Target` itself sweeps across the hoop (a throw reads its position).
        obj("AimTarget", [10.0, 3.5, 23.05], children=[
            obj("Target", components=[kit.renderer("Sphere", [0.18, 0.18, 0.18], "MarkerArrow"),
                                      ride_controller_obj("HoopTarget")])]),
        group("Bench", [2.0, 0, 16.0], [solid("Seat", [0, 0.42, 0], [0.45, 0.06, 2.0], "Wood"),
                                        shape("LegN", [0, 0.2, 0.8], [0.4, 0.4, 0.06], "Metal"),
                                        shape("LegS", [0, 0.2, -0.8], [0.4, 0.4, 0.06], "Metal")]),
        group("Places", children=[place("Entrance", [10.0, 0, 11.0], 0),
                                  place("ThrowSpot", [10.0, 0, 18.5], 0),
                                  place("UnderHoop", [10.0, 0, 21.5], 180)]),
        group("Views", children=[view("Throw", [11.8, 2.6, 15.0], [10.0, 2.2, 22.0]),
                                 view("Overview", [17.0, 7.0, 9.0], [10.0, 0.5, 18.0])]),
    ]
    out.append(group("Court", children=court_children))
    # Swings: two seats hanging from one bar; each swing object turns about the bar.
    swing_children = [
        group("Frame", [-14.5, 0, 16.0], [
            # A-frames: each pair of posts leans in to meet under the bar.
            solid("PostWA", [-2.0, 1.3, -0.3], [0.12, 2.7, 0.12], "PaintBlue", kind="Cylinder",
                  rot=[13, 0, 0]),
            solid("PostWB", [-2.0, 1.3, 0.3], [0.12, 2.7, 0.12], "PaintBlue", kind="Cylinder",
                  rot=[-13, 0, 0]),
            solid("PostEA", [2.0, 1.3, -0.3], [0.12, 2.7, 0.12], "PaintBlue", kind="Cylinder",
                  rot=[13, 0, 0]),
            solid("PostEB", [2.0, 1.3, 0.3], [0.12, 2.7, 0.12], "PaintBlue", kind="Cylinder",
                  rot=[-13, 0, 0]),
            shape("Bar", [0, 2.6, 0], [0.1, 4.2, 0.1], "PaintYellow", kind="Cylinder", rot=[0, 0, 90])])]
    for k, x in ((1, -15.4), (2, -13.6)):
        swing_children.append(obj(f"Swing{k}", [x, 2.6, 16.0],
                                  components=[ride_controller_obj("SwingRide")], children=[
            shape("RopeL", [-0.25, -1.02, 0], [0.03, 2.05, 0.03], "Metal", kind="Cylinder"),
            shape("RopeR", [0.25, -1.02, 0], [0.03, 2.05, 0.03], "Metal", kind="Cylinder"),
            shape("Seat", [0, -2.08, 0], [0.6, 0.05, 0.32], "Paint"),
            place("SeatPlace", [0, -2.5, 0], 180),
        ]))
    swing_children += [
        group("Places",
              children=[place("Front", [-14.5, 0, 13.8], 0), place("Leave", [-15.4, 0, 14.6], 180),
                                  place("OtherLeave", [-13.6, 0, 14.6], 180)]),
        group("Views", children=[view("Ride", [-12.0, 2.2, 11.5], [-14.5, 1.0, 16.0])]),
    ]
    out.append(group("Swings", children=swing_children))
    # A carousel for two that turns about its post.
    out.append(group("Carousel", children=[
        obj("Ride", [-9.0, 0, 20.5], components=[ride_controller_obj("CarouselRide")], children=[
            solid("Disc", [0, 0.08, 0], [3.0, 0.16, 3.0], "PaintYellow", kind="Cylinder"),
            shape("Post", [0, 0.6, 0], [0.12, 1.0, 0.12], "Metal", kind="Cylinder"),
            shape("Wheel", [0, 1.1, 0], [0.9, 0.05, 0.9], "Paint", kind="Cylinder"),
            shape("BarA", [0, 0.75, 0], [2.4, 0.05, 0.05], "Metal"),
            shape("BarB", [0, 0.75, 0], [0.05, 0.05, 2.4], "Metal"),
            place("SeatPlace1", [0, 0.16, 1.0], 90),
            place("SeatPlace2", [0, 0.16, -1.0], 270)]),
        group("Places",
              children=[place("Front", [-9.0, 0, 18.0], 0), place("Leave", [-10.0, 0, 18.3], 180),
                                  place("OtherLeave", [-8.0, 0, 18.3], 180)]),
        group("Views", children=[view("Ride", [-5.5, 3.0, 17.0], [-9.0, 0.6, 20.5])]),
    ]))
    # Trees, flowers and the fence.
    greens = [tree("TreeNW", (-19.0, 23.0), 5.0, 3.2),
              tree("TreeW", (-19.5, 10.0), 4.2, 2.8, "LeavesDark"),
              tree("TreeN", (-2.0, 24.0), 4.6, 3.0),
              tree("TreeNE", (20.0, 23.5), 4.0, 2.6, "LeavesDark"),
              tree("TreeE", (20.0, 12.0), 4.4, 2.8)]
    beds = []
    for k, (x0, x1) in enumerate([(-11.8, -9.2), (-6.8, -1.2), (2.5, 11.8)]):
        beds.append(group(f"FlowerBed{k}", [(x0 + x1) / 2, 0, 7.6], [
            solid("Soil", [0, 0.08, 0], [x1 - x0, 0.16, 0.7], "Soil"),
            *[shape(f"Flower{i}", [-(x1 - x0) / 2 + 0.3 + i * 0.55, 0.26, 0], [0.3, 0.25, 0.3],
                    "Flowers" if i % 2 else "FlowersYellow", kind="Sphere")
              for i in range(int((x1 - x0 - 0.3) / 0.55))]]))
    fences = [fence("FenceWest", (-22, -11.2), (-22, 26)), fence("FenceNorth", (-22, 26), (22, 26)),
              fence("FenceEast", (22, 26), (22, -11.2))]
    out.append(group("Greens", children=greens + beds))
    out.append(group("Fence", children=fences))
    out.append(group("Places", children=[
        place("BackDoor", [BACK_DOOR_X, 0, 8.6], 0), place("Patio", [-7.2, 0, 9.2], 0),
        place("Lawn", [-2.0, 0, 15.0], 0), place("SideEast", [17.0, 0, 0.0], 0),
        place("SideWest", [-17.0, 0, 0.0], 0)]))
    out.append(group("Views", children=[view("Overview", [-3.0, 14.0, 0.5], [0.0, 0.0, 17.0]),
                                        view("Lawn", [-2.0, 2.2, 9.0], [-10.0, 1.0, 18.0])]))
    return group("Garden", children=out)


def street():
    out = []
    rx0, rx1 = WORLD[0], WORLD[1]
    # Road with a dashed middle line, and a crossing.
    road = tiles("Asphalt", rx0, rx1, -20.0, -13.0, 0.004, "Road", 7.0)
    dashes = [shape(f"Dash{i}", [x, 0.008, -16.5], [2.5, 0, 0.15], "LaneLine", kind="Plane")
              for i, x in enumerate(range(rx0 + 3, rx1 - 2, 6)) if abs(x) > 3]
    zebra = [shape(f"Stripe{i}", [x, 0.008, -16.5], [0.5, 0, 6.2], "LaneLine", kind="Plane")
             for i, x in enumerate([-1.8, -0.9, 0.0, 0.9, 1.8])]
    out.append(group("Road", children=road + dashes + zebra))
    # Pavements on both sides, a kerb higher than the road.
    pav = []
    for name, z0, z1 in (("North", -13.0, -11.0), ("South", -22.0, -20.0)):
        pav.append(solid(f"Kerb{name}", [0, 0.05, (z0 + z1) / 2], [rx1 - rx0, 0.1, z1 - z0], "Kerb"))
        pav += tiles(f"Slab{name}", rx0, rx1, z0, z1, 0.101, "Pavement", 2.0)
    out.append(group("Pavements", children=pav))
    # The front yard: a path to the front door and the driveway with the car's place.
    yard = tiles("Path", FRONT_DOOR_X - 0.8, FRONT_DOOR_X + 0.8, -11.0, -7.8, 0.003, "Pavement", 1.6)
    yard += tiles("Driveway", 13.5, 18.5, -11.0, -1.0, 0.003, "Pavement", 2.5)
    hedges = [solid("HedgeWest", [-12.95, 0.45, -10.75], [18.1, 0.9, 0.5], "Hedge"),
              solid("HedgeMiddle", [5.65, 0.45, -10.75], [15.5, 0.9, 0.5], "Hedge"),
              solid("HedgeEast", [20.3, 0.45, -10.75], [3.4, 0.9, 0.5], "Hedge"),
              group("Mailbox", [-1.6, 0, -10.7], [solid("Post", [0, 0.5, 0], [0.08, 1.0, 0.08], "Wood"),
                                                  shape("Box", [0, 1.1, 0], [0.3, 0.25, 0.45],
                                                        "Paint")])]
    out.append(group("Yard", children=yard + hedges))
    # Street furniture.
    lamps = []
    for i, x in enumerate([-26, -12, 2, 16, 30]):
        lamps.append(group(f"Lamp{i}", [x, 0.1, -12.4], [
            solid("Pole", [0, 2.2, 0], [0.12, 4.4, 0.12], "DarkSteel", kind="Cylinder"),
            shape("Arm", [0, 4.35, -0.4], [0.08, 0.08, 0.8], "DarkSteel"),
            shape("Light", [0, 4.25, -0.75], [0.35, 0.12, 0.25], "StreetLamp")]))
    trees = [tree(f"Tree{i}", (x, -21.6), 4.0, 2.2) for i, x in enumerate([-28, 16, 28])]
    out.append(group("Furniture", children=lamps + trees + [
        group("Bin", [8.8, 0.1, -12.2],
              [solid("Body", [0, 0.45, 0], [0.5, 0.9, 0.5], "BoxGreen", kind="Cylinder")])]))
    # The bus stop on the far pavement.
    stop = group("BusStop", [6.0, 0.1, -21.2], [
        shape("Roof", [0, 2.5, 0], [3.2, 0.1, 1.4], "BusShelter"),
        solid("Back", [0, 1.3, -0.6], [3.0, 2.3, 0.05], "Glass"),
        solid("PostW", [-1.5, 1.25, -0.6], [0.08, 2.5, 0.08], "BusShelter"),
        solid("PostE", [1.5, 1.25, -0.6], [0.08, 2.5, 0.08], "BusShelter"),
        solid("Bench", [0, 0.43, -0.3], [2.2, 0.06, 0.45], "Wood"),
        group("Sign", [2.0, 0, 0.4],
              [solid("Pole", [0, 1.3, 0], [0.07, 2.6, 0.07], "Metal", kind="Cylinder"),
                                       shape("Plate", [0, 2.55, 0], [0.5, 0.05, 0.5], "Sign",
                                             kind="Cylinder", rot=[90, 0, 0])]),
        # Where computer-driven cars stop for the bus stop (a trigger volume over the near lane).
        obj("StopVolume", [0, 0.4, 3.5], components=[kit.box_collider([5.0, 1.0, 3.0], trigger=True)]),
        group("Places", children=[place("Wait", [-0.8, 0, 0.35], 0)]),
        group("Seats", children=[seat_pose("Bench", [0.3, 0, -0.3], 0)]),
        group("Views", children=[view("Overview", [-4.0, 2.4, -7.0], [0.0, 1.0, 0.5])]),
    ])
    out.append(stop)
    out.append(group("Places", children=[
        place("FrontDoor", [FRONT_DOOR_X, 0, -8.2], 180),
        place("FrontPath", [FRONT_DOOR_X, 0, -10.3], 180),
        place("Pavement", [FRONT_DOOR_X, 0.1, -12.0], 90), place("Crossing", [0.0, 0.1, -12.3], 180),
        place("CrossingSouth", [0.0, 0.1, -20.7], 180), place("Driveway", [16.0, 0, -2.5], 180),
        place("CarPark", [14.2, 0, -6.0], 180), place("ShopDoor", [-9.0, 0.1, -21.5], 180)]))
    out.append(group("Views", children=[view("Overview", [12.0, 7.0, -30.0], [2.0, 0.5, -13.0]),
                                        view("Road", [-14.0, 2.0, -16.5], [6.0, 0.8, -16.5])]))
    return group("Street", children=out)


def shop():
    fy = 0.15
    x0, x1, z0, z1 = -16.0, -2.0, -34.0, -23.0
    door_x = -9.0
    h = 0.1
    walls = []
    inside = [(0, 99, "WallShop")]
    walls += wall("Front", (x1 + h, z1), (x0 - h, z1),
                  [door(x1 + h - door_x), window(3.1, 3.0, 0.6, 2.4),
                                                      window(11.1, 3.0, 0.6, 2.4)],
                  core="ShopFront", left=inside, base=fy)
    walls += wall("Back", (x0 - h, z0), (x1 + h, z0), (), core="NeighbourWall", left=inside, base=fy)
    walls += wall("West", (x0, z0 - h), (x0, z1 + h), (), core="NeighbourWall", right=inside, base=fy)
    walls += wall("East", (x1, z1 + h), (x1, z0 - h), (), core="NeighbourWall", right=inside, base=fy)
    roof = [shape("Awning", [door_x, fy + 2.6, z1 + 0.55], [3.2, 0.08, 1.2], "Awning", rot=[-10, 0, 0]),
            shape("SignBoard", [-9.0, fy + 3.35, z1 + 0.13], [5.0, 0.6, 0.06], "Sign"),
            shape("Trim", [(x0 + x1) / 2, fy + WALL_H + 0.05, z1], [x1 - x0 + 0.4, 0.1, 0.34], "Awning")]
    slab = obj("Slab", [(x0 + x1) / 2, -0.1, (z0 + z1) / 2], components=[
        kit.box_collider([x1 - x0 + 0.2, 0.5, z1 - z0 + 0.2])])
    shelves = []
    colours = ["BoxRed", "BoxBlue", "BoxGreen", "BoxYellow"]
    for i, x in enumerate([-13.0, -10.5, -8.0]):
        items = [solid("Body", [0, 0.8, 0], [0.6, 1.6, 5.0], "Shelf")]
        for r in range(3):
            for k in range(6):
                for side in (-1, 1):
                    items.append(shape(f"Goods{r}_{k}_{'E' if side > 0 else 'W'}",
                                       [side * 0.33, 0.35 + r * 0.5, -2.1 + k * 0.84], [0.08, 0.3, 0.6],
                                       colours[(i + r + k) % 4]))
        shelves.append(group(f"Shelf{i + 1}", [x, fy, -29.5], items))
    checkout = group("Checkout", [-4.6, fy, -26.0], [
        solid("Counter", [0, 0.5, 0], [1.0, 1.0, 2.4], "Counter"),
        shape("Top", [0, 1.02, 0], [1.05, 0.04, 2.45], "CounterTop"),
        group("Reader", [-0.2, 1.04, -0.6],
              [shape("Body", [0, 0.06, 0], [0.12, 0.12, 0.18], "CardReader")]),
        shape("Scanner", [-0.1, 1.06, 0.3], [0.3, 0.04, 0.3], "Glass"),
        shape("ScanLight", [-0.1, 1.09, 0.3], [0.25, 0.005, 0.05], "TailLight", active=False),
        shape("Barcode", [-0.45, 1.2, 0.3], [0.02, 0.12, 0.25], "ClockFace", active=False),
        shape("Card", [-0.35, 1.05, -0.2], [0.1, 0.01, 0.16], "Card"),
        shape("CardOnReader", [-0.2, 1.17, -0.6], [0.1, 0.01, 0.16], "Card", active=False),
        shape("Bag", [0.0, 1.2, 0.9], [0.35, 0.4, 0.2], "Basket", active=False)])
    pets = [group("PetCorner", [-14.2, fy, -25.3], [
        solid("Pen", [0, 0.2, 0], [2.6, 0.4, 2.4], "LightWood"),
        shape("Straw", [0, 0.41, 0], [2.4, 0.02, 2.2], "Basket")])]
    rabbits = [make_family.rabbit(f"Pet{i + 1}", f, [-14.2, fy + 0.42, -26.1 + i * 0.8], 90,
                                  with_walker=False)
               for i, f in enumerate(["PetFur", "PetFur2", "PetFur3"])]
    for r in rabbits:
        r["components"].append({"type": "changeTexture"})
    children = [slab,
                group("Floor", children=tiles("Tile", x0, x1, z0, z1, fy + 0.001, "ShopFloor", 2.0)),
                group("Walls", children=walls + roof), frame("DoorFrame", (door_x, z1), True),
                group("Furniture", children=shelves + [checkout] + pets),
                group("Pets", children=rabbits),
                group("Places", children=[
                    place("Entrance", [door_x, fy, -24.0], 180),
                    place("Checkout", [-5.7, fy, -25.6], 90),
                    place("Cashier", [-3.4, fy, -26.0], 270), place("Aisle1", [-11.75, fy, -29.5], 0),
                    place("Aisle2", [-9.25, fy, -29.5], 0), place("Aisle3", [-6.5, fy, -29.5], 0),
                    place("PetCorner", [-12.3, fy, -25.3], 270)]),
                group("Views", children=[
                    view("Overview", [-3.0, 6.5, -23.6], [-9.5, 0.5, -29.0]),
                    view("Checkout", [-7.2, 2.0, -24.2], [-4.6, 1.0, -26.0]),
                    *[view(f"Pet{i + 1}", [-12.6, 1.0, -26.1 + i * 0.8], [-14.2, 0.6, -26.1 + i * 0.8])
                      for i in range(3)]])]
    return group("Shop", children=children)


def neighbours():
    """Two neighbours' houses along the street, closed blocks with roofs."""
    out = []
    for name, x, mat in (("NeighbourWest", -29.0, "NeighbourWall"),
                         ("NeighbourEast", 28.5, "NeighbourWall2")):
        out.append(group(name, [x, 0, -4.0], [
            solid("Block", [0, 1.6, 0], [8.0, 3.2, 9.0], mat, tag="Wall"),
            shape("RoofA", [0, 4.0, -2.25], [8.4, 0.15, 5.2], "Roof", rot=[-30, 0, 0]),
            shape("RoofB", [0, 4.0, 2.25], [8.4, 0.15, 5.2], "Roof", rot=[30, 0, 0]),
            shape("Door", [0, 1.1, -4.52], [1.1, 2.1, 0.05], "DoorLeaf"),
            shape("WindowA", [-2.5, 1.7, -4.52], [1.4, 1.1, 0.05], "Glass"),
            shape("WindowB", [2.5, 1.7, -4.52], [1.4, 1.1, 0.05], "Glass")]))
    return group("Neighbours", children=out)


def ground():
    x0, x1, z0, z1 = WORLD
    grass = [t for t in tiles("Grass", x0, x1, z0, z1, 0.001, "Grass", 8.5)]
    edges = []
    for name, pos, size in (("EdgeWest", [x0 - 0.5, 1.5, (z0 + z1) / 2], [1.0, 3.0, z1 - z0 + 2]),
                            ("EdgeEast", [x1 + 0.5, 1.5, (z0 + z1) / 2], [1.0, 3.0, z1 - z0 + 2]),
                            ("EdgeSouth", [(x0 + x1) / 2, 1.5, z0 - 0.5], [x1 - x0 + 2, 3.0, 1.0]),
                            ("EdgeNorth", [(x0 + x1) / 2, 1.5, z1 + 0.5], [x1 - x0 + 2, 3.0, 1.0])):
        edges.append(obj(name, pos, components=[kit.box_collider(size)]))
    return group("Ground", children=[
        obj("Earth", [(x0 + x1) / 2, -0.25, (z0 + z1) / 2],
            components=[kit.box_collider([x1 - x0, 0.5, z1 - z0])]),
        group("Grass", children=grass), group("Edges", children=edges)])


def neighbourhood():
    return [ground(), garden(), street(), shop(), neighbours()]


# --- markers -------------------------------------------------------------------------------------


def task_marker(name="TaskMarker", pos=None):
    """What a player sees at a task point: a glowing ring on the floor and an arrow bobbing above
    it, tagged "Marker" (the autoplay bot walks to shown markers)."""
    return obj(name, pos, tag="Marker", components=[ride_controller_obj("MarkerBob")], children=[
        shape("Ring", [0, 0.02, 0], [1.3, 0.03, 1.3], "MarkerRing", kind="Cylinder"),
        shape("Glow", [0, 0.03, 0], [1.1, 0.02, 1.1], "MarkerGlow", kind="Cylinder"),
        obj("Arrow", [0, 2.2, 0], children=[
            shape("Head", [0, 0, 0], [0.34, 0.34, 0.1], "MarkerArrow", rot=[0, 0, 45]),
            shape("Stem", [0, 0.32, 0], [0.13, 0.42, 0.1], "MarkerArrow")]),
    ])


# --- animation controllers of the props ----------------------------------------------------------


def rot_track(path, keys, smooth=True):
    t = {"path": path, "property": "Rotation", "keys": [{"time": k, "value": list(v)} for k, v in keys]}
    if smooth and len(keys) > 1:
        t["interpolation"] = "Smooth"
    return t


def pos_track(path, keys):
    return {"path": path, "property": "Position", "interpolation": "Smooth",
            "keys": [{"time": k, "value": list(v)} for k, v in keys]}


def cond(p, on=True):
    return {"parameter": p, "mode": "If" if on else "IfNot"}


def toggle_controller(name, param, still_state, moving_state, fade=0.3, extra_params=()):
    """Two states: `still_state` while the bool is off, `moving_state` while it is on."""
    return {"kind": "animationController", "name": name,
            "parameters": [{"name": param, "type": "Bool"}] + [{"name": p,
                                                                "type": "Bool"} for p in extra_params],
            "defaultState": still_state["name"], "states": [still_state, moving_state],
            "transitions": [{"from": still_state["name"], "to": moving_state["name"],
                             "conditions": [cond(param)], "duration": fade},
                            {"from": moving_state["name"], "to": still_state["name"],
                             "conditions": [cond(param, False)], "duration": fade}]}


def house_door_controller():
    """"HouseDoor": an animated door that swings its child `Hinge`. "open" swings it out and
    holds it open while set, "openIn" the same inwards. "Open" is the scripted pass's request
    (DoorManager on an inside door sets it and never clears it): the door swings out, stays open
    for the 1.6 s of the pass and swings shut again (unless "open" holds it), and a set "Open"
    does not open it again until it has been cleared."""
    out_pose, in_pose, rest = (0, -90, 0), (0, 90, 0), (0, 0, 0)

    def move(name, a, b, length=1, hold=None):
        keys = [(0, a), (1, b)] + ([(hold, b)] if hold else [])
        return {"name": name, "length": hold or length, "tracks": [rot_track("Hinge", keys)]}

    def still(name, pose):
        return {"name": name, "length": 1, "loop": True, "tracks": [rot_track("Hinge", [(0, pose)])]}

    def go(a, b, *conds, exit_time=None, fade=0.0):
        t = {"from": a, "to": b}
        if conds:
            t["conditions"] = list(conds)
        if exit_time is not None:
            t["exitTime"] = exit_time
        if fade:
            t["duration"] = fade
        return t

    states = [still("Closed", rest), move("Opening", rest, out_pose), still("Open", out_pose),
              move("Closing", out_pose, rest), move("OpeningIn", rest, in_pose),
              still("OpenIn", in_pose), move("ClosingIn", in_pose, rest),
              move("PassOpening", rest, out_pose, hold=1.6), move("PassClosing", out_pose, rest),
              still("PassDone", rest)]
    transitions = [
        go("Closed", "Opening", cond("open")), go("Closed", "OpeningIn", cond("openIn")),
        go("Closed", "PassOpening", cond("Open")),
        go("Opening", "Open", exit_time=1.0), go("Opening", "Closing", cond("open", False), fade=0.3),
        go("Open", "Closing", cond("open", False)),
        # Shut with "Open" still set, the door waits in PassDone until it is cleared.
        go("Closing", "Closed", cond("Open", False), exit_time=1.0),
        go("Closing", "PassDone", cond("Open"), exit_time=1.0),
        go("Closing", "Opening", cond("open"), fade=0.3),
        go("OpeningIn", "OpenIn", exit_time=1.0),
        go("OpeningIn", "ClosingIn", cond("openIn", False), fade=0.3),
        go("OpenIn", "ClosingIn", cond("openIn", False)),
        go("ClosingIn", "Closed", cond("Open", False), exit_time=1.0),
        go("ClosingIn", "PassDone", cond("Open"), exit_time=1.0),
        go("ClosingIn", "OpeningIn", cond("openIn"), fade=0.3),
        go("PassOpening", "Open", cond("open"), exit_time=1.0),
        go("PassOpening", "PassClosing", cond("open", False), exit_time=1.0),
        go("PassClosing", "PassDone", exit_time=1.0),
        go("PassClosing", "Opening", cond("open"), fade=0.3),
        go("PassDone", "Opening", cond("open")), go("PassDone", "OpeningIn", cond("openIn")),
        go("PassDone", "Closed", cond("Open", False)),
    ]
    return {"kind": "animationController", "name": "HouseDoor",
            "parameters": [{"name": p, "type": "Bool"} for p in ("open", "openIn", "Open")],
            "defaultState": "Closed", "states": states, "transitions": transitions}


def door_handle_controller():
    """"DoorHandle": the levers of a door that its Door moves, pressed once each time one of the
    animated door's bools ("open", "openIn", "Open") is set: down, held a moment and back; the
    next press waits until that bool has been cleared."""
    states = [{"name": "Still", "length": 1, "loop": True,
               "tracks": [rot_track("Panel/Handle", [(0, (0, 0, 0))])]}]
    transitions = []
    for p in ("open", "openIn", "Open"):
        states.append({"name": f"Press_{p}", "length": 0.9, "tracks": [rot_track(
            "Panel/Handle", [(0, (0, 0, 0)), (0.2, (32, 0, 0)), (0.6, (32, 0, 0)), (0.9, (0, 0, 0))])]})
        states.append({"name": f"Pressed_{p}", "length": 1, "loop": True,
                       "tracks": [rot_track("Panel/Handle", [(0, (0, 0, 0))])]})
        transitions += [{"from": "Still", "to": f"Press_{p}", "conditions": [cond(p)]},
                        {"from": f"Press_{p}", "to": f"Pressed_{p}", "exitTime": 1.0},
                        {"from": f"Pressed_{p}", "to": "Still", "conditions": [cond(p, False)]}]
    return {"kind": "animationController", "name": "DoorHandle",
            "parameters": [{"name": p, "type": "Bool"} for p in ("open", "openIn", "Open")],
            "defaultState": "Still", "states": states, "transitions": transitions}


def prop_controllers():
    door = house_door_controller()
    handle = door_handle_controller()
    swing = toggle_controller(
        "SwingRide", "swing",
        {"name": "Still", "length": 1, "loop": True, "tracks": [rot_track("", [(0, (0, 0, 0))])]},
        {"name": "Swinging", "length": 2.4, "loop": True,
         "tracks": [rot_track("", [(0, (25, 0, 0)), (1.2, (-25, 0, 0)), (2.4, (25, 0, 0))])]}, fade=0.6)
    carousel = toggle_controller(
        "CarouselRide", "swing",
        {"name": "Still", "length": 1, "loop": True, "tracks": []},
        {"name": "Turning", "length": 5, "loop": True,
         "tracks": [rot_track("", [(0, (0, 0, 0)), (5, (0, 360, 0))], smooth=False)]}, fade=0.5)
    pan = toggle_controller(
        "Pan", "fry",
        {"name": "Still", "length": 1, "loop": True, "tracks": [rot_track("", [(0, (0, 0, 0))])]},
        {"name": "Frying", "length": 0.5, "loop": True,
         "tracks": [rot_track("", [(0, (0, 0, 0)), (0.25, (0, 0, -6)), (0.5, (0, 0, 0))]),
                    pos_track("Body", [(0, (0, 0, 0)), (0.25, (0.03, 0.01, 0)), (0.5, (0, 0, 0))])]})
    drum = toggle_controller(
        "WashDrum", "wash",
        {"name": "Still", "length": 1, "loop": True, "tracks": []},
        {"name": "Washing", "length": 1.2, "loop": True,
         "tracks": [rot_track("", [(0, (0, 0, 0)), (1.2, (0, 0, 360))], smooth=False)]})
    press = toggle_controller(
        "PressDress", "press",
        {"name": "Crumpled", "length": 1, "loop": True,
         "tracks": [{"path": "Cloth", "property": "Scale", "keys": [{"time": 0, "value": [1, 3, 1]}]}]},
        {"name": "Pressing", "length": 8, "loop": False,
         "tracks": [{"path": "Cloth", "property": "Scale", "interpolation": "Smooth",
                     "keys": [{"time": 0, "value": [1, 3, 1]}, {"time": 8, "value": [1, 1, 1]}]}]})
    lunch = toggle_controller(
        "LunchBox", "open",
        {"name": "Shut", "length": 1, "loop": True, "tracks": [rot_track("Lid", [(0, (0, 0, 0))])]},
        {"name": "Opened", "length": 0.6, "loop": False,
         "tracks": [rot_track("Lid", [(0, (0, 0, 0)), (0.6, (-110, 0, 0))])]})
    target = {"kind": "animationController", "name": "HoopTarget", "parameters": [],
              "states": [{"name": "Sweep", "length": 2.4, "loop": True, "tracks": [
                  pos_track("", [(0, (-1.1, 0, 0)), (1.2, (1.1, 0.3, 0)), (2.4, (-1.1, 0, 0))])]}]}
    bob = {"kind": "animationController", "name": "MarkerBob", "parameters": [],
           "states": [{"name": "Bob", "length": 2.0, "loop": True, "tracks": [
               pos_track("Arrow", [(0, (0, 2.2, 0)), (1.0, (0, 2.5, 0)), (2.0, (0, 2.2, 0))]),
               rot_track("Arrow", [(0, (0, 0, 0)), (2.0, (0, 360, 0))], smooth=False),
               {"path": "Glow", "property": "Scale", "interpolation": "Smooth",
                "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1.0, "value": [1.12, 1, 1.12]},
                         {"time": 2.0, "value": [1, 1, 1]}]}]}]}
    return [door, handle, swing, carousel, pan, drum, press, lunch, target, bob]


# --- the tour ------------------------------------------------------------------------------------


def ui(name, anchor, pivot, pos, size, comps=None, children=None):
    o = {"name": name,
         "components": [{"type": "RectTransform",
                         "fields": {"anchorMin": anchor[0], "anchorMax": anchor[1], "pivot": pivot,
                                    "anchoredPosition": pos, "sizeDelta": size}}] + (comps or [])}
    if children:
        o["children"] = children
    return o


def label(name, text, size, anchor, pivot, pos, box, align="MiddleLeft"):
    return ui(name, anchor, pivot, pos, box,
              [{"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": align,
                                           "color": [1, 1, 1, 1], "raycastTarget": False}}])


def tour():
    start, yaw = make_family.LINEUP["Mother"]
    camera = {
        "name": "Main Camera", "tag": "MainCamera",
        "transform": {"position": [start[0], 3.2, start[2] - 4.5], "rotation": [20, 0, 0]},
        "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 300,
                                                      "backgroundColor": [0.6, 0.78, 0.95, 1]}},
                       {"type": "RPGCamera", "fields": {"target": "/Player", "distance": 4.2,
                                                         "targetHeight": 1.35, "yMinLimit": 5,
                                                         "yMaxLimit": 65}}]}
    family = {"name": "Family", "children": [{"include": f"house/family/{n}.json"}
                                             for n in ("dad", "boy", "girl", "pet", "car")]}
    player = make_family.tour_player("/Player", start, 180)
    canvas = {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
              "children": [
        ui("Banner", [[0, 1], [0, 1]], [0, 1], [30, -230], [760, 130],
           [{"type": "Image", "fields": {"color": [0, 0, 0, 0.4], "raycastTarget": False}}], [
               label("Title", "House tour", 54, [[0, 1], [1, 1]], [0, 1], [28, -10], [-40, 64]),
               label("Hint", "Walk: W A S D or arrows   Run: Shift   Look: drag", 32,
                     [[0, 0], [1, 0]], [0, 0], [28, 10], [-40, 50])])]}
    sound = {"name": "Sound", "components": [
        {"type": "AudioSource",
         "fields": {"clip": "Ambience", "loop": True, "playOnAwake": True, "volume": 0.5}}],
        "children": [{"name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "Music", "loop": True, "playOnAwake": True,
                                               "volume": 0.25}}]}]}
    markers = group("Markers", children=[
        task_marker("Stove", [-10.7, FLOOR_Y, 4.4]), task_marker("Court", [10.0, 0, 18.5])])
    return {"objects": [camera, {"include": "house/house.json"}, {"include": "house/neighbourhood.json"},
                        family, player, markers, canvas, sound]}


# --- the minimap's plan -------------------------------------------------------------------------

PLAN_COLOURS = {
    "lawn": [0.30, 0.45, 0.28, 1], "path": [0.56, 0.55, 0.52, 1], "road": [0.22, 0.22, 0.25, 1],
    "court": [0.72, 0.42, 0.24, 1], "floor": [0.86, 0.80, 0.68, 1], "shop": [0.78, 0.78, 0.82, 1],
    "wall": [0.14, 0.12, 0.12, 1], "fence": [0.62, 0.52, 0.38, 1], "block": [0.46, 0.40, 0.38, 1],
}
PLAN_WALL = 0.4  # metres: walls are drawn at least this thick, so they read at the map's scale


def plan_rect(x0, x1, z0, z1, colour):
    return {"center": [(x0 + x1) / 2, (z0 + z1) / 2], "size": [x1 - x0, z1 - z0],
            "color": PLAN_COLOURS[colour]}


def plan_solids(objects, pick, pos=(0.0, 0.0, 0.0), yaw=0.0, inside=False):
    """The footprints of the box colliders under the objects that `pick` chooses (by name): their
    centre, size and heading in the ground plane, with their bottom height."""
    out = []
    for o in objects:
        t = o.get("transform", {})
        lp = t.get("position", [0, 0, 0])
        ly = t.get("rotation", [0, 0, 0])[1]
        c, sn = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        wp = (pos[0] + c * lp[0] + sn * lp[2], pos[1] + lp[1], pos[2] - sn * lp[0] + c * lp[2])
        wy = yaw + ly
        here = inside or pick(o.get("name", ""))
        if here:
            for comp in o.get("components", []):
                if comp["type"] != "BoxCollider" or comp.get("fields", {}).get("isTrigger"):
                    continue
                size = comp["fields"]["size"]
                cx, cy, cz = comp["fields"].get("center", [0, 0, 0])
                cc, cs = math.cos(math.radians(wy)), math.sin(math.radians(wy))
                centre = (wp[0] + cc * cx + cs * cz, wp[2] - cs * cx + cc * cz)
                out.append((centre, (size[0], size[2]), wy, wp[1] + cy - size[1] / 2))
        out += plan_solids(o.get("children", []), pick, wp, wy, here)
    return out


def map_plan(house_obj, areas):
    """The minimap's floor plan (a MapPlan, drawn in order): the lawn of the plot, the paths, the
    court and the street, the floors of the house and the shop, then their walls (the pieces that
    stand on the floor: a doorway's lintel leaves the doorway open), the fences and the
    neighbours' houses."""
    shapes = [plan_rect(*LOT, "lawn"),
              plan_rect(-10.2, -6.2, 7.8, 10.0, "path"), plan_rect(-9.0, -7.4, 10.0, 15.0, "path"),
              plan_rect(2.5, 17.5, 10.0, 24.0, "court"),
              plan_rect(WORLD[0], WORLD[1], -20.0, -13.0, "road"),
              plan_rect(WORLD[0], WORLD[1], -13.0, -11.0, "path"),
              plan_rect(WORLD[0], WORLD[1], -22.0, -20.0, "path"),
              plan_rect(FRONT_DOOR_X - 0.8, FRONT_DOOR_X + 0.8, -11.0, -7.8, "path"),
              plan_rect(13.5, 18.5, -11.0, -1.0, "path"),
              plan_rect(-12.1, 12.1, -7.1, 7.1, "floor"),
              plan_rect(-16.0, -2.0, -34.0, -23.0, "shop")]
    walls = plan_solids([house_obj] + areas, lambda name: name == "Walls")
    for (cx, cz), (sx, sz), heading, bottom in walls:
        if bottom > FLOOR_Y + 0.2:
            continue  # above a doorway or a window: the plan shows the opening
        shapes.append({"center": [cx, cz], "size": [sx, max(sz, PLAN_WALL)], "yaw": heading,
                       "color": PLAN_COLOURS["wall"]})
    for (cx, cz), (sx, sz), heading, _ in plan_solids(areas, lambda name: name.startswith("Fence")):
        shapes.append({"center": [cx, cz], "size": [max(sx, 0.25), sz], "yaw": heading,
                       "color": PLAN_COLOURS["fence"]})
    for (cx, cz), (sx, sz), heading, _ in plan_solids(areas, lambda name: name == "Block"):
        shapes.append({"center": [cx, cz], "size": [sx, sz], "yaw": heading,
                       "color": PLAN_COLOURS["block"]})
    for sh in shapes:
        sh["center"] = [round(v, 3) for v in sh["center"]]
        sh["size"] = [round(v, 3) for v in sh["size"]]
        if abs(sh.get("yaw", 0)) < 1e-6:
            sh.pop("yaw", None)
        else:
            sh["yaw"] = round(sh["yaw"], 2)
    return obj("Plan", components=[{"type": "MapPlan", "fields": {"shapes": shapes}}])


def tag_solids(objects):
    """Tags everything solid "Wall": every untagged object with a collider that is not a trigger.
    The orbit camera pulls itself in front of what is tagged so; anything solid left untagged
    (a wardrobe, a shelf, a door leaf) would let it pass behind and hide the player."""
    for o in objects:
        comps = o.get("components", [])
        solid_here = any(c["type"].endswith("Collider") and not c.get("fields", {}).get("isTrigger")
                         for c in comps)
        if solid_here and o.get("tag", "Untagged") == "Untagged":
            o["tag"] = CAMERA_SOLID_TAG
        tag_solids(o.get("children", []))
    return objects


def main():
    the_house = house()
    areas = neighbourhood()
    # The plan lies on the ground, under the house's own objects.
    next(a for a in areas if a["name"] == "Ground").setdefault("children", []).append(
        map_plan(the_house, areas))
    kit.write_json("scenes/house/house.json", {"objects": tag_solids([the_house])})
    kit.write_json("scenes/house/neighbourhood.json", {"objects": tag_solids(areas)})
    kit.write_json("templates/markers.json", {"templates": [task_marker()]})
    kit.write_json("assets/house.json", {"assets": kit.material_assets("house") + prop_controllers()})
    kit.write_json("scenes/HouseTour.json", tour())
    build = json.loads((kit.CONTENT / "build.json").read_text())
    if "HouseTour" not in build["scenes"]:
        build["scenes"].append("HouseTour")
        (kit.CONTENT / "build.json").write_text(json.dumps(build) + "\n")
        print("added HouseTour to content/build.json")


if __name__ == "__main__":
    main()
