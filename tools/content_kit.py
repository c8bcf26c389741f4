"""Shared pieces of the content generators (make_art.py, make_family.py, make_house.py).

Python 3 standard library only. Holds:
- where the content lives and a JSON writer that keeps short values on one line;
- the one table of textures and materials every generated shape draws with, and `slot()`, the one
  place that turns a material name into what a ShapeRenderer's `materials` list holds;
- small builders for scene objects (shapes, groups, empty places, colliders).
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# --- writing -------------------------------------------------------------------------------------


def _round(v):
    """Floats to at most four decimals, so the files stay short and free of 0.30000000000000004."""
    if isinstance(v, float):
        r = round(v, 4)
        if r == int(r) and abs(r) < 1e9:
            return int(r)
        return r
    if isinstance(v, (list, tuple)):
        return [_round(x) for x in v]
    if isinstance(v, dict):
        return {k: _round(x) for k, x in v.items()}
    return v


def dumps(value, indent=0, lead=0, width=100):
    """JSON text with every value that fits in `width` columns written on one line; `lead` is
    what the line already holds before the value (its key)."""
    flat = json.dumps(value, separators=(", ", ": "))
    if indent + lead + len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 1, 0, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k) + ": "
        items.append(pad + key + dumps(v, indent + 1, len(key), width))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_json(relative, value):
    path = CONTENT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(_round(value)) + "\n")
    print(f"wrote {path.relative_to(ROOT)} ({path.stat().st_size // 1024} KB)")
    return path


# --- looks ---------------------------------------------------------------------------------------

# Texture assets: name -> image file under content/ (written by make_art.py).
TEXTURES = {
    "WoodFloor": "textures/wood_floor.png",
    "KitchenTiles": "textures/kitchen_tiles.png",
    "BathTiles": "textures/bath_tiles.png",
    "LaundryTiles": "textures/laundry_tiles.png",
    "Carpet": "textures/carpet.png",
    "WoodGrain": "textures/wood_grain.png",
    "Grass": "textures/grass.png",
    "Road": "textures/road.png",
    "Pavement": "textures/pavement.png",
    "Court": "textures/court.png",
    "ShopFloor": "textures/shop_floor.png",
    **{f"Dress{i}": f"textures/dress{i}.png" for i in range(1, 7)},
    **{f"Headphone{i}": f"textures/headphone{i}.png" for i in range(1, 5)},
    **{f"Watch{i}": f"textures/watch{i}.png" for i in range(1, 5)},
    **{f"Fur{i}": f"textures/fur{i}.png" for i in range(1, 4)},
}

# Materials: name -> colour (multiplies the texture), texture asset name, emission.
# Every shape of the house, the neighbourhood, the family and the car names one of these.
MATERIALS = {}


def material(name, color, texture="", emission=None, group="house"):
    """Adds a material to the table; `group` says which registry file lists it ("house" for
    content/assets/house.json, "family" for content/assets/family.json)."""
    MATERIALS[name] = {"color": list(color) + ([1] if len(color) == 3 else []),
                       "texture": texture, "emission": list(emission or [0, 0, 0]),
                       "group": group}


# Floors and grounds (textured).
material("WoodFloor", [1, 1, 1], "WoodFloor")
material("KitchenTiles", [1, 1, 1], "KitchenTiles")
material("BathTiles", [1, 1, 1], "BathTiles")
material("LaundryTiles", [1, 1, 1], "LaundryTiles")
material("Carpet", [1, 1, 1], "Carpet")
material("Grass", [1, 1, 1], "Grass")
material("Road", [1, 1, 1], "Road")
material("Pavement", [1, 1, 1], "Pavement")
material("Court", [1, 1, 1], "Court")
material("ShopFloor", [1, 1, 1], "ShopFloor")
# Walls.
material("WallOutside", [0.93, 0.86, 0.74])
material("WallTrim", [0.55, 0.36, 0.26])
material("WallLiving", [0.95, 0.9, 0.8])
material("WallKitchen", [0.98, 0.93, 0.72])
material("WallBath", [0.78, 0.9, 0.94])
material("WallLaundry", [0.86, 0.88, 0.9])
material("WallBedroom", [0.9, 0.82, 0.9])
material("WallKids", [0.78, 0.9, 0.76])
material("WallShop", [0.96, 0.96, 0.94])
material("ShopFront", [0.2, 0.5, 0.75])
material("Glass", [0.7, 0.85, 0.95, 0.35])
material("DoorFrame", [0.96, 0.96, 0.94])
material("DoorLeaf", [0.62, 0.42, 0.26], "WoodGrain")
# Furniture.
material("Wood", [1, 1, 1], "WoodGrain")
material("DarkWood", [0.6, 0.5, 0.45], "WoodGrain")
material("LightWood", [1, 0.95, 0.85], "WoodGrain")
material("Sofa", [0.3, 0.45, 0.68])
material("Cushion", [0.93, 0.73, 0.3])
material("Armchair", [0.62, 0.3, 0.26])
material("Rug", [0.72, 0.27, 0.3])
material("RugKids", [0.96, 0.72, 0.3])
material("Fabric", [0.93, 0.93, 0.96])
material("Blanket", [0.45, 0.55, 0.8])
material("BlanketBoy", [0.3, 0.55, 0.95])
material("BlanketGirl", [0.95, 0.55, 0.7])
material("Pillow", [0.97, 0.97, 1])
material("Counter", [0.35, 0.33, 0.33])
material("CounterTop", [0.88, 0.86, 0.8])
material("Cabinet", [0.45, 0.62, 0.55])
material("Steel", [0.75, 0.77, 0.8])
material("DarkSteel", [0.25, 0.26, 0.28])
material("Appliance", [0.94, 0.95, 0.96])
material("Screen", [0.08, 0.1, 0.14], emission=[0.05, 0.08, 0.12])
material("Porcelain", [0.97, 0.98, 1])
material("Water", [0.45, 0.7, 0.95, 0.6], emission=[0.05, 0.1, 0.15])
material("Mirror", [0.8, 0.9, 0.95], emission=[0.15, 0.18, 0.2])
material("Flame", [1, 0.55, 0.1, 0.85], emission=[1, 0.45, 0.05])
material("LampShade", [1, 0.92, 0.7], emission=[0.4, 0.35, 0.2])
material("LampFitting", [0.92, 0.92, 0.9])
material("Plant", [0.25, 0.6, 0.3])
material("Pot", [0.75, 0.42, 0.28])
material("Books", [0.7, 0.25, 0.25])
material("BooksBlue", [0.25, 0.4, 0.7])
material("BooksGreen", [0.3, 0.6, 0.35])
material("Toy", [0.95, 0.8, 0.2])
material("ToyRed", [0.9, 0.25, 0.2])
material("Plastic", [0.2, 0.6, 0.9])
material("Clothes", [0.85, 0.4, 0.55])
material("Basket", [0.8, 0.65, 0.4])
material("Juice", [1, 0.6, 0.1, 0.85])
material("Milk", [0.98, 0.98, 0.95])
material("Food", [0.95, 0.78, 0.35])
material("Router", [0.15, 0.15, 0.18], emission=[0, 0.3, 0.1])
material("ClockFace", [1, 1, 0.95], emission=[0.2, 0.2, 0.18])
# Outside.
material("Fence", [0.95, 0.95, 0.92])
material("Hedge", [0.2, 0.5, 0.25])
material("Trunk", [0.45, 0.32, 0.22])
material("Leaves", [0.3, 0.62, 0.3])
material("LeavesDark", [0.22, 0.5, 0.26])
material("Flowers", [0.95, 0.4, 0.6])
material("FlowersYellow", [1, 0.85, 0.25])
material("Soil", [0.45, 0.33, 0.24])
material("Kerb", [0.72, 0.72, 0.7])
material("LaneLine", [0.97, 0.97, 0.95])
material("Metal", [0.55, 0.58, 0.62])
material("Paint", [0.9, 0.35, 0.2])
material("PaintBlue", [0.25, 0.5, 0.85])
material("PaintYellow", [0.98, 0.8, 0.15])
material("Backboard", [0.97, 0.97, 0.97])
material("Hoop", [0.95, 0.4, 0.1])
material("Net", [1, 1, 1, 0.6])
material("Ball", [0.92, 0.45, 0.12])
material("BusShelter", [0.3, 0.55, 0.45])
material("Sign", [0.15, 0.45, 0.8], emission=[0.05, 0.12, 0.25])
material("StreetLamp", [1, 0.95, 0.75], emission=[0.5, 0.45, 0.3])
material("Roof", [0.62, 0.28, 0.22])
material("NeighbourWall", [0.82, 0.86, 0.92])
material("NeighbourWall2", [0.95, 0.84, 0.72])
material("Awning", [0.9, 0.3, 0.3])
material("Shelf", [0.85, 0.85, 0.82])
material("BoxRed", [0.9, 0.3, 0.25])
material("BoxBlue", [0.25, 0.45, 0.85])
material("BoxGreen", [0.35, 0.7, 0.35])
material("BoxYellow", [0.98, 0.85, 0.3])
material("CardReader", [0.2, 0.2, 0.22], emission=[0.05, 0.2, 0.05])
material("Card", [0.2, 0.4, 0.85])
# Markers.
material("MarkerRing", [1, 0.82, 0.15, 0.85], emission=[0.9, 0.7, 0.1])
material("MarkerArrow", [1, 0.9, 0.3], emission=[0.8, 0.65, 0.15])
material("MarkerGlow", [1, 0.9, 0.4, 0.25], emission=[0.6, 0.5, 0.2])


def family_material(name, color, texture="", emission=None):
    material(name, color, texture, emission, group="family")


# The family car.
family_material("CarPaint", [0.8, 0.12, 0.15])
family_material("CarWindow", [0.25, 0.35, 0.45, 0.8], emission=[0.02, 0.04, 0.06])
family_material("Tyre", [0.1, 0.1, 0.11])
family_material("Rim", [0.8, 0.82, 0.85])
family_material("HeadLight", [1, 1, 0.85], emission=[0.7, 0.7, 0.5])
family_material("TailLight", [0.9, 0.1, 0.1], emission=[0.5, 0.05, 0.05])
family_material("Bumper", [0.2, 0.2, 0.22])
family_material("NumberPlate", [0.98, 0.85, 0.2])
# The family. The mother's dress, headphones and watch take a texture each, so the wardrobe
# dresses her by changing the texture of one material.
family_material("MotherDress", [1, 1, 1], "Dress1")
family_material("MotherHeadphone", [1, 1, 1], "Headphone1")
family_material("MotherWatch", [1, 1, 1], "Watch1")
family_material("MotherSkin", [0.93, 0.76, 0.63])
family_material("MotherHair", [0.28, 0.16, 0.09])
family_material("MotherShoes", [0.55, 0.12, 0.18])
family_material("DadSkin", [0.84, 0.64, 0.49])
family_material("DadHair", [0.12, 0.1, 0.09])
family_material("DadShirt", [0.45, 0.65, 0.88])
family_material("DadTrousers", [0.22, 0.25, 0.33])
family_material("DadShoes", [0.33, 0.21, 0.12])
family_material("DadBelt", [0.16, 0.12, 0.1])
family_material("BoySkin", [0.92, 0.73, 0.59])
family_material("BoyHair", [0.42, 0.26, 0.13])
family_material("BoyShirt", [0.95, 0.45, 0.2])
family_material("BoyShorts", [0.18, 0.26, 0.52])
family_material("BoyShoes", [0.2, 0.5, 0.92])
family_material("GirlSkin", [0.95, 0.8, 0.67])
family_material("GirlHair", [0.55, 0.22, 0.1])
family_material("GirlDress", [0.98, 0.8, 0.28])
family_material("GirlCollar", [1, 1, 1])
family_material("GirlShoes", [0.92, 0.4, 0.6])
family_material("Ribbon", [0.9, 0.2, 0.45])
family_material("Eyes", [0.1, 0.08, 0.08])
family_material("EyeWhite", [0.98, 0.98, 0.98])
family_material("Lips", [0.78, 0.36, 0.38])
family_material("MouthInside", [0.3, 0.08, 0.1])
family_material("Socks", [0.97, 0.97, 0.97])
family_material("PetFur", [1, 1, 1], "Fur1")
family_material("PetFur2", [1, 1, 1], "Fur2")
family_material("PetFur3", [1, 1, 1], "Fur3")
family_material("PetNose", [0.95, 0.55, 0.6])
family_material("PetTail", [0.99, 0.99, 0.99])


def slot(name):
    """What a ShapeRenderer's `materials` list holds for the material `name`: the shared material
    asset itself, so that whatever code does to that material (the wardrobe's dress) shows on
    every shape that wears it."""
    assert name in MATERIALS, name
    return {"material": name}


def material_assets(group, extra_textures=()):
    """Registry entries for the materials of `group` and the textures they use, textures first
    (with `extra_textures` named too)."""
    names = [n for n, m in MATERIALS.items() if m["group"] == group]
    textures = sorted({MATERIALS[n]["texture"] for n in names if MATERIALS[n]["texture"]} |
                      set(extra_textures))
    out = [{"kind": "texture", "name": t, "file": TEXTURES[t]} for t in textures]
    for n in names:
        m = MATERIALS[n]
        e = {"kind": "material", "name": n, "color": m["color"]}
        if m["texture"]:
            e["texture"] = m["texture"]
        if any(m["emission"]):
            e["emission"] = m["emission"]
        out.append(e)
    return out


# --- scene objects -------------------------------------------------------------------------------


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None,
        active=True, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        t["position"] = list(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        t["rotation"] = list(rot)
    if scale is not None and any(abs(v - 1) > 1e-9 for v in scale):
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(shape, size, mat, center=None):
    f = {"shape": shape, "size": list(size), "materials": [slot(mat)]}
    if center is not None and any(abs(v) > 1e-9 for v in center):
        f["center"] = list(center)
    if shape == "Box":
        del f["shape"]
    return {"type": "ShapeRenderer", "fields": f}


def box_collider(size, center=None, trigger=False):
    f = {"size": list(size)}
    if center is not None and any(abs(v) > 1e-9 for v in center):
        f["center"] = list(center)
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def shape(name, pos, size, mat, kind="Box", rot=None, collider=False, tag=None, children=None,
          center=None, active=True):
    """One visible shape; with `collider` a box collider of the same size (furniture, walls)."""
    comps = [renderer(kind, size, mat, center)]
    if collider:
        comps.append(box_collider(size, center))
    return obj(name, pos, rot, components=comps, children=children, tag=tag, active=active)


def solid(name, pos, size, mat, **kw):
    return shape(name, pos, size, mat, collider=True, **kw)


def group(name, pos=None, children=None, rot=None, **kw):
    return obj(name, pos or [0, 0, 0], rot, children=children, **kw)


def place(name, pos, yaw=0.0):
    """An empty object that marks where a task point or a character stands, facing `yaw`."""
    return obj(name, [pos[0], pos[1], pos[2]], [0, yaw, 0])


def view(name, eye, target):
    """An empty object posed as a camera at `eye` looking at `target` (pitch and yaw only)."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return obj(name, eye, [pitch, yaw % 360, 0])
