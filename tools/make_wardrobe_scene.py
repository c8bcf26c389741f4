#!/usr/bin/env python3
"""Writes the wardrobe ("InApp"): content/scenes/InApp.json (with the mother, the canvas and the
popups in content/scenes/inapp/), the item textures under content/textures/wardrobe/, their
thumbnails and icons under content/sprites/wardrobe/ and the asset list
content/assets/wardrobe.json.

The wardrobe shows the mother on a small stage, built from shapes: her dress, headphones and
wristwatch draw the shared materials "WardrobeDress", "WardrobeHeadphone" and "WardrobeWatch",
which the wardrobe changes. A level's character wears the same choices through Inapp_Impletent,
whose texture arrays must list the items in the order of ITEMS below.

Standard library only; run it from anywhere and commit what it writes."""
import json
import math
import pathlib
import struct
import zlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
TEX_DIR = "textures/wardrobe"
SPRITE_DIR = "sprites/wardrobe"


# --- pictures ----------------------------------------------------------------------------------

def write_png(rel, w, h, pixel):
    """Writes an RGBA picture; pixel(x, y) gives (r, g, b, a) in 0..1 with y = 0 at the top."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(max(0, min(255, round(c * 255))) for c in pixel(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    path = CONTENT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def hexc(s, a=1.0):
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


# Patterns of the item textures: functions of (u, v) in 0..1 giving a colour.
def solid(c):
    return lambda u, v: c


def dots(base, dot, n=4, r=0.16):
    def f(u, v):
        cu, cv = (u * n) % 1 - 0.5, (v * n) % 1 - 0.5
        return dot if cu * cu + cv * cv < r * r else base
    return f


def stripes(a, b, n=6, vertical=False):
    return lambda u, v: a if int((u if vertical else v) * n * 2) % 2 == 0 else b


def gingham(base, line, n=5):
    def f(u, v):
        a, b = int(u * n * 2) % 2, int(v * n * 2) % 2
        if a and b:
            return line
        if a or b:
            return tuple((x + y) / 2 for x, y in zip(base, line))
        return base
    return f


def flowers(base, petal, centre, n=3):
    def f(u, v):
        cu, cv = (u * n) % 1 - 0.5, (v * n) % 1 - 0.5
        d = math.hypot(cu, cv)
        if d < 0.07:
            return centre
        ang = math.atan2(cv, cu)
        return petal if d < 0.2 + 0.09 * math.cos(5 * ang) else base
    return f


def chevrons(base, line, n=4):
    def f(u, v):
        w = (v * n + abs((u * n) % 1 - 0.5)) % 1
        return line if w < 0.28 else base
    return f


def diamonds(a, b, line, n=3):
    def f(u, v):
        cu, cv = (u * n) % 1 - 0.5, (v * n) % 1 - 0.5
        d = abs(cu) + abs(cv)
        if abs(d - 0.5) < 0.04:
            return line
        return a if d < 0.5 else b
    return f


def band(base, stripe, at=0.5, width=0.18):
    return lambda u, v: stripe if abs(v - at) < width / 2 else base


# The wardrobe's items in order: name stem, price and pattern. The first dress is always free.
ITEMS = {
    "dress": [
        ("dress1", 0, dots(hexc("f4a6c1"), hexc("ffffff"))),
        ("dress2", 300, stripes(hexc("3f7fd0"), hexc("f2f6ff"))),
        ("dress3", 500, gingham(hexc("f4fbf2"), hexc("3aa65a"))),
        ("dress4", 800, flowers(hexc("7b4bb3"), hexc("ffd84a"), hexc("ffffff"))),
        ("dress5", 1200, chevrons(hexc("d9363e"), hexc("ffe9e0"))),
        ("dress6", 2000, diamonds(hexc("1f9e96"), hexc("f0c43c"), hexc("ffffff"))),
    ],
    "headphone": [
        ("headphone1", 400, band(hexc("232326"), hexc("e23b3b"))),
        ("headphone2", 700, band(hexc("f4f5f8"), hexc("3b8be2"))),
        ("headphone3", 1000, band(hexc("f07aa8"), hexc("ffffff"))),
        ("headphone4", 1500, band(hexc("d8a936"), hexc("5a3d12"))),
    ],
    "watch": [
        ("watch1", 300, stripes(hexc("7a4a26"), hexc("6a3f20"), 8)),
        ("watch2", 600, stripes(hexc("c9ced6"), hexc("aab0ba"), 8)),
        ("watch3", 900, stripes(hexc("e0b64a"), hexc("c99a2e"), 8)),
        ("watch4", 1400, stripes(hexc("2d6fd8"), hexc("e9f0ff"), 4)),
    ],
}
# The per-item unlock keys, by category: the names the rest of the game writes.
KEYS = {"dress": "Drees", "headphone": "Headphone", "watch": "WristWatch"}


def texture_file(stem):
    return f"{TEX_DIR}/{stem}.png"


def thumb_file(stem):
    return f"{SPRITE_DIR}/{stem}_thumb.png"


def asset_name(stem, kind):
    """WardrobeDress1, WardrobeDress1Thumb ..."""
    base = "Wardrobe" + stem[0].upper() + stem[1:]
    return base + ("Thumb" if kind == "thumb" else "")


def inside_dress(x, y):
    """The dress silhouette in a 0..1 square (y down)."""
    if 0.12 <= y <= 0.2:  # straps
        return 0.3 <= x <= 0.37 or 0.63 <= x <= 0.7
    if 0.2 < y <= 0.5:  # bodice, narrowing to the waist
        half = 0.2 - 0.05 * (y - 0.2) / 0.3
        return abs(x - 0.5) <= half
    if 0.5 < y <= 0.9:  # skirt, flaring
        half = 0.15 + 0.27 * (y - 0.5) / 0.4
        return abs(x - 0.5) <= half
    return False


def inside_headphone(x, y):
    r = math.hypot(x - 0.5, y - 0.55)
    if y <= 0.6 and 0.3 <= r <= 0.37:  # the band
        return "band"
    for cx in (0.16, 0.84):
        if abs(x - cx) <= 0.09 and 0.5 <= y <= 0.82:
            return "cup"
    return None


def inside_watch(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    if r <= 0.17:
        return "face"
    if r <= 0.21:
        return "bezel"
    if abs(x - 0.5) <= 0.13 and 0.06 <= y <= 0.94:
        return "strap"
    return None


def thumbnail(kind, pattern):
    edge = (0.25, 0.2, 0.25, 1)

    def px(x, y):
        u, v = (x + 0.5) / 128, (y + 0.5) / 128
        if kind == "dress":
            if inside_dress(u, v):
                near = not all(inside_dress(u + du, v + dv)
                               for du, dv in ((0.012, 0), (-0.012, 0), (0, 0.012), (0, -0.012)))
                return edge if near else pattern(u * 2 % 1, v * 2 % 1)
            return (0, 0, 0, 0)
        if kind == "headphone":
            part = inside_headphone(u, v)
            if part == "band":
                return pattern(0.5, 0.5)
            if part == "cup":
                return pattern(0.5, (v - 0.5) / 0.32)
            return (0, 0, 0, 0)
        part = inside_watch(u, v)
        if part == "face":
            ang = math.atan2(v - 0.5, u - 0.5)
            d = math.hypot(u - 0.5, v - 0.5)
            hand = (abs(u - 0.5) < 0.012 and 0.39 < v < 0.5) or (abs(v - 0.5) < 0.012 and 0.5 < u < 0.58)
            tick = d > 0.14 and abs(math.sin(ang * 6)) < 0.12
            return (0.15, 0.15, 0.18, 1) if hand or tick else (0.98, 0.98, 0.96, 1)
        if part == "bezel":
            return (0.55, 0.57, 0.6, 1)
        if part == "strap":
            return pattern(u, v)
        return (0, 0, 0, 0)
    return px


def tick_icon(x, y):
    u, v = (x + 0.5) / 64 - 0.5, (y + 0.5) / 64 - 0.5
    if u * u + v * v > 0.24:
        return (0, 0, 0, 0)

    def near(ax, ay, bx, by):
        t = max(0, min(1, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) /
                       ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(u - ax - t * (bx - ax), v - ay - t * (by - ay)) < 0.06
    if near(-0.22, 0.0, -0.06, 0.17) or near(-0.06, 0.17, 0.24, -0.16):
        return (1, 1, 1, 1)
    return hexc("2fb34a")


def coin_icon(x, y):
    u, v = (x + 0.5) / 64 - 0.5, (y + 0.5) / 64 - 0.5
    d = math.hypot(u, v)
    if d > 0.48:
        return (0, 0, 0, 0)
    if d > 0.42:
        return hexc("c88a12")
    if 0.26 < d < 0.31:
        return hexc("e0a51c")
    return hexc("ffd23f")


def write_pictures():
    for kind, items in ITEMS.items():
        for stem, _, pattern in items:
            # The shapes wrap a texture once around and once along their height: the picture
            # repeats the pattern three times across, so it keeps its proportions on a body.
            write_png(texture_file(stem), 96, 32,
                      lambda x, y, p=pattern: p((x + 0.5) / 32 % 1, (y + 0.5) / 32))
            write_png(thumb_file(stem), 128, 128, thumbnail(kind, pattern))
    write_png(f"{SPRITE_DIR}/tick.png", 64, 64, tick_icon)
    write_png(f"{SPRITE_DIR}/coin.png", 64, 64, coin_icon)


# --- assets -------------------------------------------------------------------------------------

MATERIALS = {"dress": "WardrobeDress", "headphone": "WardrobeHeadphone", "watch": "WardrobeWatch"}


def assets():
    out = []
    for kind, items in ITEMS.items():
        for stem, _, _ in items:
            out.append({"kind": "texture", "name": asset_name(stem, "texture"),
                        "file": texture_file(stem)})
            out.append({"kind": "sprite", "name": asset_name(stem, "thumb"),
                        "texture": thumb_file(stem), "size": [128, 128]})
    first = {kind: asset_name(items[0][0], "texture") for kind, items in ITEMS.items()}
    out += [
        {"kind": "material", "name": MATERIALS["dress"], "texture": first["dress"]},
        {"kind": "material", "name": MATERIALS["headphone"], "texture": first["headphone"],
         "emissionMap": first["headphone"], "emission": [0.12, 0.12, 0.12]},
        {"kind": "material", "name": MATERIALS["watch"], "texture": first["watch"]},
        {"kind": "material", "name": "WardrobeSkin", "color": [0.93, 0.75, 0.62, 1]},
        {"kind": "material", "name": "WardrobeHair", "color": [0.3, 0.17, 0.1, 1]},
        {"kind": "material", "name": "WardrobeShoes", "color": [0.62, 0.14, 0.22, 1]},
        {"kind": "material", "name": "WardrobeEyes", "color": [0.12, 0.09, 0.09, 1]},
        {"kind": "material", "name": "WardrobeLips", "color": [0.8, 0.35, 0.4, 1]},
        {"kind": "material", "name": "WardrobeStage", "color": [0.96, 0.9, 0.95, 1]},
        {"kind": "material", "name": "WardrobeBackdrop", "color": [0.98, 0.86, 0.8, 1]},
        {"kind": "sprite", "name": "WardrobeTick", "texture": f"{SPRITE_DIR}/tick.png",
         "size": [64, 64]},
        {"kind": "sprite", "name": "WardrobeCoin", "texture": f"{SPRITE_DIR}/coin.png",
         "size": [64, 64]},
        {"kind": "audioClip", "name": "WardrobeClick", "length": 0.08},
    ]
    return {"assets": out}


# --- the 3D room and the mother -----------------------------------------------------------------

def shape(name, pos, size, material, kind="Box", rot=None, active=True, children=None):
    slots = [{"material": m} for m in (material if isinstance(material, list) else [material])]
    o = {"name": name, "transform": {"position": pos},
         "components": [{"type": "ShapeRenderer",
                         "fields": {"shape": kind, "size": size, "materials": slots}}]}
    if rot:
        o["transform"]["rotation"] = rot
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def point(name, pos, rot=None, components=None, children=None, active=True):
    o = {"name": name, "transform": {"position": pos}}
    if rot:
        o["transform"]["rotation"] = rot
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


SKIN, HAIR, DRESS = "WardrobeSkin", "WardrobeHair", MATERIALS["dress"]
PHONES, WATCH = MATERIALS["headphone"], MATERIALS["watch"]

# The mother stands at the origin facing the camera (-Z); her left hand is on +X.
mother = point("Mother", [0, 0.1, 0], [0, 0, 0])
mother["children"] = [
    shape("LegLeft", [0.09, 0.38, 0], [0.12, 0.62, 0.12], SKIN, "Cylinder"),
    shape("LegRight", [-0.09, 0.38, 0], [0.12, 0.62, 0.12], SKIN, "Cylinder"),
    shape("ShoeLeft", [0.09, 0.04, -0.03], [0.14, 0.08, 0.24], "WardrobeShoes"),
    shape("ShoeRight", [-0.09, 0.04, -0.03], [0.14, 0.08, 0.24], "WardrobeShoes"),
    shape("Skirt", [0, 0.74, 0], [0.62, 0.46, 0.5], DRESS, "Cylinder"),
    shape("Bodice", [0, 1.19, 0], [0.44, 0.62, 0.3], DRESS, "Capsule"),
    shape("SleeveLeft", [0.25, 1.36, 0], [0.16, 0.22, 0.16], DRESS, "Capsule", [0, 0, 12]),
    shape("SleeveRight", [-0.25, 1.36, 0], [0.16, 0.22, 0.16], DRESS, "Capsule", [0, 0, -12]),
    shape("ArmLeft", [0.31, 1.08, 0], [0.1, 0.56, 0.1], SKIN, "Capsule", [0, 0, 12]),
    shape("ArmRight", [-0.31, 1.08, 0], [0.1, 0.56, 0.1], SKIN, "Capsule", [0, 0, -12]),
    shape("HandLeft", [0.374, 0.78, 0], [0.1, 0.12, 0.1], SKIN, "Sphere"),
    shape("HandRight", [-0.374, 0.78, 0], [0.1, 0.12, 0.1], SKIN, "Sphere"),
    shape("Neck", [0, 1.52, 0], [0.1, 0.12, 0.1], SKIN, "Cylinder"),
    shape("Head", [0, 1.7, 0], [0.28, 0.32, 0.28], SKIN, "Sphere"),
    shape("Hair", [0, 1.76, 0.035], [0.31, 0.28, 0.3], HAIR, "Sphere"),
    shape("Ponytail", [0, 1.62, 0.17], [0.12, 0.3, 0.12], HAIR, "Capsule", [20, 0, 0]),
    shape("EyeLeft", [0.055, 1.71, -0.128], [0.035, 0.045, 0.02], "WardrobeEyes", "Sphere"),
    shape("EyeRight", [-0.055, 1.71, -0.128], [0.035, 0.045, 0.02], "WardrobeEyes", "Sphere"),
    shape("Mouth", [0, 1.625, -0.125], [0.07, 0.02, 0.02], "WardrobeLips", "Sphere"),
    # The accessories: shown when worn (or while tried on).
    point("Headphones", [0, 0, 0], active=False, children=[
        shape("Band", [0, 1.92, 0.02], [0.27, 0.035, 0.06], PHONES),
        shape("BandLeft", [0.148, 1.85, 0.01], [0.035, 0.16, 0.06], PHONES, rot=[0, 0, 10]),
        shape("BandRight", [-0.148, 1.85, 0.01], [0.035, 0.16, 0.06], PHONES, rot=[0, 0, -10]),
        shape("CupLeft", [0.155, 1.72, 0], [0.13, 0.07, 0.13], PHONES, "Cylinder", [0, 0, 90]),
        shape("CupRight", [-0.155, 1.72, 0], [0.13, 0.07, 0.13], PHONES, "Cylinder", [0, 0, 90]),
    ]),
    point("Watch", [0, 0, 0], active=False, children=[
        shape("Strap", [0.357, 0.86, 0], [0.13, 0.075, 0.13], WATCH, "Cylinder", [0, 0, 12]),
        shape("Face", [0.357, 0.86, -0.068], [0.095, 0.025, 0.095], WATCH, "Cylinder", [90, 0, 0]),
        {"name": "Dial", "transform": {"position": [0.357, 0.86, -0.082], "rotation": [90, 0, 0]},
         "components": [{"type": "ShapeRenderer", "fields": {
             "shape": "Cylinder", "size": [0.075, 0.006, 0.075],
             "materials": [{"color": [0.98, 0.98, 0.95, 1]}]}}]},
    ]),
]

room = point("Room", [0, 0, 0], children=[
    shape("Floor", [0, -0.1, 1], [14, 0.2, 10], "Floor"),
    shape("Backdrop", [0, 2.5, 2.6], [14, 5, 0.2], "WardrobeBackdrop"),
    shape("Stage", [0, 0.05, 0], [1.6, 0.1, 1.6], ["WardrobeStage", "WardrobeStage"], "Cylinder"),
    # A clothes rail beside her, with a few dresses hanging on it.
    point("Rail", [-1.7, 0, 1.2], children=[
        shape("PoleLeft", [-0.7, 0.85, 0], [0.05, 1.7, 0.05], "Wood", "Cylinder"),
        shape("PoleRight", [0.7, 0.85, 0], [0.05, 1.7, 0.05], "Wood", "Cylinder"),
        shape("Bar", [0, 1.7, 0], [0.05, 1.45, 0.05], "Wood", "Cylinder", [0, 0, 90]),
        # Four of the dresses, in looks of their own (not the shared dress material).
        *[{"name": f"Hanging{i}", "transform": {"position": [-0.45 + 0.3 * i, 1.25, 0]},
           "components": [{"type": "ShapeRenderer", "fields": {
               "size": [0.26, 0.8, 0.1], "materials": [{"texture": texture_file(stem)}]}}]}
          for i, (stem, _, _) in enumerate(ITEMS["dress"][1:5])],
    ]),
])

# Camera viewpoints by category (dress, headphone, watch); each one is kept aimed at its point
# on the mother by InAppCamera. The points sit to the side of her, so that she stands left of
# the item panel.
views = point("Viewpoints", [0, 0, 0], children=[
    point("LookDress", [0.85, 0.95, 0]),
    point("LookHeadphone", [0.36, 1.7, 0]),
    point("LookWatch", [0.88, 0.83, 0]),
    point("DressView", [0.85, 1.2, -4.8],
          components=[{"type": "InAppCamera", "fields": {"Player": "/Viewpoints/LookDress"}}]),
    point("HeadphoneView", [0.0, 1.78, -1.85],
          components=[{"type": "InAppCamera", "fields": {"Player": "/Viewpoints/LookHeadphone"}}]),
    point("WatchView", [0.55, 1.0, -1.85],
          components=[{"type": "InAppCamera", "fields": {"Player": "/Viewpoints/LookWatch"}}]),
])

camera = {
    "name": "Main Camera",
    "tag": "MainCamera",
    "transform": {"position": [0.85, 1.2, -4.8], "rotation": [3, 0, 0]},
    "components": [{"type": "Camera", "fields": {"fieldOfView": 40,
                                                  "backgroundColor": [0.98, 0.86, 0.8, 1]}}],
}


# --- the interface ------------------------------------------------------------------------------

def ui(name, anchor, pivot, pos, size, comps=None, children=None, active=True):
    rect = {"anchorMin": anchor[0], "anchorMax": anchor[1], "pivot": pivot,
            "anchoredPosition": list(pos), "sizeDelta": list(size)}
    defaults = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}
    rect = {k: v for k, v in rect.items() if v != defaults[k]}
    transform = {"type": "RectTransform"}
    if rect:
        transform["fields"] = rect
    o = {"name": name, "components": [transform] + (comps or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


FILL = [[0, 0], [1, 1]]
CENTRE = [[0.5, 0.5], [0.5, 0.5]]
WARDROBE = "/InApp"


def text(name, value, size, colour=(1, 1, 1, 1), anchor=FILL, pos=(0, 0), box=(0, 0),
         align="MiddleCenter"):
    return ui(name, anchor, [0.5, 0.5], list(pos), list(box),
              [{"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align,
                                           "color": list(colour), "raycastTarget": False}}])


def call(method, argument=None):
    c = {"object": WARDROBE, "component": "InAppPurchase", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, anchor, pivot, pos, size, colour, caption, calls, caption_size=46, children=None,
           caption_at="MiddleCenter"):
    label = text("Label", caption, caption_size, align=caption_at,
                 pos=(0, -14) if caption_at == "UpperCenter" else (0, 0))
    return ui(name, anchor, pivot, pos, size,
              [{"type": "Image", "fields": {"color": colour}},
               {"type": "Button", "fields": {"onClick": calls}}],
              [label] + (children or []))


GREEN = [0.18, 0.66, 0.34, 1]
ORANGE = [0.93, 0.52, 0.13, 1]
PINK = [0.86, 0.33, 0.56, 1]
PURPLE = [0.45, 0.3, 0.62, 1]
DARK = [0.2, 0.16, 0.24, 0.92]
PANEL = [1, 1, 1, 0.82]

CATEGORY = {"dress": ("Dress_Panel", "DressPanel", "Dresses"),
            "headphone": ("HeadPhone_Panel", "HeadphonePanel", "Headphones"),
            "watch": ("Wrist_Watch_Panel", "WatchPanel", "Watches")}
SIDE = "/Canvas/Side"


def item_cell(kind, i, stem, price):
    return ui(f"Item{i + 1}", CENTRE, [0.5, 0.5], [0, 0], [196, 200],
              [{"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
               {"type": "Button", "fields": {"onClick": [call("SelectItem", i)]}}],
              [ui("Thumb", [[0.5, 1], [0.5, 1]], [0.5, 1], [0, -8], [136, 136],
                  [{"type": "Image", "fields": {"sprite": asset_name(stem, "thumb"),
                                                "raycastTarget": False}}]),
               text("Price", f"{price} coins" if price else "Free", 32, (0.3, 0.2, 0.3, 1),
                    [[0, 0], [1, 0]], (0, 30), (0, 50)),
               ui("Tick", [[1, 1], [1, 1]], [1, 1], [-6, -6], [56, 56],
                  [{"type": "Image", "fields": {"sprite": "WardrobeTick",
                                                "raycastTarget": False}}], active=False)])


def item_panel(kind):
    field, name, _ = CATEGORY[kind]
    cells = [item_cell(kind, i, stem, price) for i, (stem, price, _) in enumerate(ITEMS[kind])]
    return ui(name, [[0, 1], [1, 1]], [0.5, 1], [0, -110], [0, 458],
              [{"type": "Image", "fields": {"color": PANEL}},
               {"type": "GridLayoutGroup", "fields": {
                   "padding": {"left": 18, "right": 18, "top": 20, "bottom": 20},
                   "cellSize": [196, 200], "spacing": [18, 18], "columns": 3}}],
              cells, active=kind == "dress")


def item_list(kind):
    _, name, _ = CATEGORY[kind]
    fields = {"dress": ("PlayerDress", "DreesPrice", "Dress_UnlockKey"),
              "headphone": ("HeadPhoneType", "HeadphonePrice", "HeadPhone_UnlockKey"),
              "watch": ("WristTexture", "WatchPrice", "Watch_UnlockKey")}[kind]
    items = ITEMS[kind]
    base = f"{SIDE}/{name}"
    return {fields[0]: [asset_name(stem, "texture") for stem, _, _ in items],
            fields[1]: [price for _, price, _ in items],
            "Pricetext": [f"{base}/Item{i + 1}/Price" for i in range(len(items))],
            "SelectedTick": [f"{base}/Item{i + 1}/Tick" for i in range(len(items))],
            fields[2]: [f"{KEYS[kind]}{i + 1}" for i in range(len(items))]}


tabs = ui("Tabs", [[0, 1], [1, 1]], [0.5, 1], [0, 0], [0, 94], children=[
    button("DressTab", [[0, 0], [0, 1]], [0, 0.5], [0, 0], [226, 0], PINK, "Dresses",
           [call("DressPanelOn")], 40),
    button("HeadphoneTab", [[0.5, 0], [0.5, 1]], [0.5, 0.5], [0, 0], [226, 0], PINK, "Headphones",
           [call("HeadPhonePanelOn")], 40),
    button("WatchTab", [[1, 0], [1, 1]], [1, 0.5], [0, 0], [226, 0], PINK, "Watches",
           [call("WristWatch_PanelOn")], 40),
])

actions = ui("Actions", [[0, 0], [1, 0]], [0.5, 0], [0, 0], [0, 120], children=[
    button("PlayButton", FILL, [0.5, 0.5], [0, 0], [0, 0], GREEN, "Play", [call("PlayLevel")], 60),
    button("UnlockButton", [[0, 0], [0.5, 1]], [0, 0.5], [0, 0], [-10, 0], PURPLE, "Unlock",
           [call("UnlockedWithCoins")], 46, [
               ui("Cost", [[0, 0], [1, 0.45]], [0.5, 0.5], [0, 0], [0, 0], children=[
                   ui("Coin", [[0.5, 0.5], [0.5, 0.5]], [1, 0.5], [-6, 0], [40, 40],
                      [{"type": "Image", "fields": {"sprite": "WardrobeCoin",
                                                    "raycastTarget": False}}]),
                   text("Price", "", 36, (1, 0.93, 0.6, 1), [[0.5, 0], [0.5, 1]], (70, 0),
                        (140, 0))])], caption_at="UpperCenter"),
    button("VideoButton", [[0.5, 0], [1, 1]], [1, 0.5], [0, 0], [-10, 0], ORANGE, "Watch video",
           [call("Unlock_WatchVideo")], 42),
])
side = ui("Side", [[1, 0], [1, 0]], [1, 0], [-50, 40], [714, 700],
          children=[tabs, item_panel("dress"), item_panel("headphone"), item_panel("watch"),
                    actions])

COIN_REWARD = 500
top_bar = [
    button("BackButton", [[0, 1], [0, 1]], [0, 1], [50, -200], [230, 104], DARK, "Back",
           [call("Back_To_Menu")], 48),
    ui("Coins", [[1, 1], [1, 1]], [1, 1], [-50, -200], [330, 104],
       [{"type": "Image", "fields": {"color": DARK}}],
       [ui("CoinIcon", [[0, 0.5], [0, 0.5]], [0, 0.5], [18, 0], [70, 70],
           [{"type": "Image", "fields": {"sprite": "WardrobeCoin", "raycastTarget": False}}]),
        text("CoinText", "0", 52, anchor=FILL, pos=(40, 0), box=(-80, 0))]),
    button("FreeCoinsButton", [[1, 1], [1, 1]], [1, 1], [-400, -200], [330, 104], ORANGE,
           f"Video: +{COIN_REWARD} coins", [call("GetCoins", COIN_REWARD)], 36),
    text("Title", "Wardrobe", 64, (0.42, 0.2, 0.36, 1), [[0, 1], [0, 1]], (510, -252), (400, 104),
         "MiddleLeft"),
]


def popup(name, heading, message, children, colour=(0.42, 0.2, 0.36, 1), message_name="Message"):
    """A full-screen shade (the popup image) with a card in the middle; no message line when
    `message` is None."""
    lines = [text("Heading", heading, 64, colour, [[0, 1], [1, 1]], (0, -80), (0, 100))]
    if message is not None:
        lines.append(text(message_name, message, 44, (0.25, 0.2, 0.25, 1), [[0, 0.5], [1, 0.5]],
                          (0, 30), (-80, 130)))
    card = ui("Card", CENTRE, [0.5, 0.5], [0, 0], [900, 520],
              [{"type": "Image", "fields": {"color": [1, 0.97, 0.98, 1]}}], lines + children)
    return ui(name, FILL, [0.5, 0.5], [0, 0], [0, 0],
              [{"type": "Image", "fields": {"color": [0, 0, 0, 0.55]}}], [card], active=False)


def ok(target):
    return button("OkButton", [[0.5, 0], [0.5, 0]], [0.5, 0], [0, 50], [300, 110], GREEN, "OK",
                  [call("HideGameObjedct", target)], 52)


POPUPS = "/Popups"
popups = {
    "name": "Popups",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 20}}],
    "children": [
        popup("UnlockedPopup", "Congratulations!", "", [ok(f"{POPUPS}/UnlockedPopup")],
              message_name="UnlockedText"),
        popup("NotEnoughCoins", "Not Enough coins", None, [
            ui("RewardOffer", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, 10], [780, 150],
               [{"type": "Image", "fields": {"color": [1, 0.9, 0.75, 1]}}], [
                   text("OfferText", f"Watch a video for {COIN_REWARD} coins", 38,
                        (0.35, 0.2, 0.1, 1), [[0, 0], [0.62, 1]], (0, 0), (-20, 0)),
                   button("WatchVideoButton", [[1, 0.5], [1, 0.5]], [1, 0.5], [-16, 0],
                          [260, 110], ORANGE, "Watch video", [call("GetCoins", COIN_REWARD)], 38)]),
            ok(f"{POPUPS}/NotEnoughCoins")]),
        popup("VideoNotAvailable", "Video Not Available", "Please try again later.",
              [ok(f"{POPUPS}/VideoNotAvailable")]),
    ],
}

canvas = {
    "name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": top_bar + [side,
                           ui("CoinBurst", CENTRE, [0.5, 0.5], [-200, 0], [10, 10])],
}

wallet = {"name": "Wallet", "components": [
    {"type": "ScoreManager", "fields": {
        "coinText": "/Canvas/Coins/CoinText",
        "coinFlyPrefab": "/[Templates]/FlyingCoin",
        "addTarget": "/Canvas/Coins/CoinIcon", "addSpawnPoint": "/Canvas/CoinBurst",
        "subTarget": "/Canvas/CoinBurst", "subSpawnPoint": "/Canvas/Coins/CoinIcon"}}]}

flying_coin = ui("FlyingCoin", CENTRE, [0.5, 0.5], [0, 0], [64, 64],
                 [{"type": "Image", "fields": {"sprite": "WardrobeCoin", "raycastTarget": False}}])

loading = {
    "name": "AdLoad",
    "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 40}},
        {"type": "AdLoad", "fields": {"loadingCanvas": "/AdLoad",
                                       "loadingFiller": "/AdLoad/Shade/Bar/Filler"}}],
    "children": [ui("Shade", FILL, [0.5, 0.5], [0, 0], [0, 0],
                    [{"type": "Image", "fields": {"color": [0.16, 0.1, 0.18, 0.96]}}], [
        # Below the large banner, which shows in the middle of the screen while the panel is up.
        text("Text", "Loading...", 64, anchor=CENTRE, pos=(0, -330), box=(900, 90)),
        ui("Bar", CENTRE, [0.5, 0.5], [0, -420], [900, 40],
           [{"type": "Image", "fields": {"color": [1, 1, 1, 0.25], "raycastTarget": False}}], [
               ui("Filler", FILL, [0.5, 0.5], [0, 0], [0, 0],
                  [{"type": "Image", "fields": {"color": [1, 0.6, 0.8, 1], "type": "Filled",
                                                "fillMethod": "Horizontal", "fillAmount": 0,
                                                "raycastTarget": False}}])])])],
}


def overlay(name, sort, colour, children):
    return {"name": name, "active": False,
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "fields": {"sortOrder": sort}}],
            "children": [ui("Shade", FILL, [0.5, 0.5], [0, 0], [0, 0],
                            [{"type": "Image", "fields": {"color": colour}}], children)]}


# The ad manager of the game is made by the first scene; this one gives way to it, and shows the
# ads when the wardrobe is opened on its own.
ads = {"name": "Ads",
       "components": [
           {"type": "AdManager", "fields": {"testMode": True, "isAdaptiveBanner": True,
                                            "adaptiveBannerPos": "Top", "largeBannerPos": "Center",
                                            "adLoadingPanel": "/Ads/AdLoading",
                                            "_consentController": "/Ads"}},
           {"type": "ConsentController"}],
       "children": [overlay("AdLoading", 50, [0, 0, 0, 0.6], [
           text("Text", "Loading ad...", 64, anchor=CENTRE, box=(900, 160))])]}

wardrobe = {
    "name": "InApp",
    "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "InAppPurchase", "fields": {
            "MainMaterial": MATERIALS["dress"],
            "Headphone_Material": MATERIALS["headphone"],
            "WristWatch_Material": MATERIALS["watch"],
            "UnlockButtonPrice": f"{SIDE}/Actions/UnlockButton/Cost/Price",
            "PlayerTexture": item_list("dress"),
            "HeadphoneSelection": item_list("headphone"),
            "WristSelection": item_list("watch"),
            "CameraPos": ["/Viewpoints/DressView", "/Viewpoints/HeadphoneView",
                          "/Viewpoints/WatchView"],
            "MainCamera": "/Main Camera",
            "HeadPhone": "/Mother/Headphones",
            "Wrist_Watch": "/Mother/Watch",
            "AllThings": "/Room",
            "PlayBtn": f"{SIDE}/Actions/PlayButton",
            "UnlockTexte_Btn": f"{SIDE}/Actions/UnlockButton",
            "UnlockTexte_OnVideo": f"{SIDE}/Actions/VideoButton",
            "WristWatchPanel_btn": f"{SIDE}/Tabs/WatchTab",
            "DressPanel_btn": f"{SIDE}/Tabs/DressTab",
            "HeadPhonePanel_btn": f"{SIDE}/Tabs/HeadphoneTab",
            "UnlockedPlayer": f"{POPUPS}/UnlockedPopup",
            "UnlockedText": f"{POPUPS}/UnlockedPopup/Card/UnlockedText",
            "Video_Not_Availble": f"{POPUPS}/VideoNotAvailable",
            "Not_enough_Coins": f"{POPUPS}/NotEnoughCoins",
            "RewardPopup": f"{POPUPS}/NotEnoughCoins/Card/RewardOffer",
            "Wrist_Watch_Panel": f"{SIDE}/WatchPanel",
            "Dress_Panel": f"{SIDE}/DressPanel",
            "HeadPhone_Panel": f"{SIDE}/HeadphonePanel",
            "ClickButton": "WardrobeClick",
        }}],
}

# The mother, the canvas and the popups are files of their own, included where they stand.
PARTS = {"inapp/mother.json": mother, "inapp/canvas.json": canvas, "inapp/popups.json": popups}
scene = {"objects": [ads, wardrobe, camera, room, {"include": "inapp/mother.json"}, views,
                     {"include": "inapp/canvas.json"}, {"include": "inapp/popups.json"}, wallet,
                     loading],
         "templates": [flying_coin]}


def dumps(value, indent=0, width=100):
    """JSON with every value that fits on one line written on one line, so the scene stays
    readable and small."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 1, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 1, width)}" for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    write_pictures()
    registry = CONTENT / "assets" / "wardrobe.json"
    registry.write_text(json.dumps(assets(), indent=1) + "\n")
    out = CONTENT / "scenes" / "InApp.json"
    out.write_text(dumps(scene) + "\n")
    for rel, part in PARTS.items():
        path = CONTENT / "scenes" / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(dumps({"objects": [part]}) + "\n")
    build = CONTENT / "build.json"
    names = json.loads(build.read_text())
    if "InApp" not in names["scenes"]:
        names["scenes"].append("InApp")
        build.write_text(json.dumps(names) + "\n")
    print(f"wrote {out}, {registry} and the wardrobe's pictures")


if __name__ == "__main__":
    main()
