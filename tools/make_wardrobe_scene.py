#!/usr/bin/env python3
"""Writes the wardrobe scene "InApp": content/scenes/InApp.json, with its canvas and popups in
content/scenes/inapp/, and adds "InApp" to content/build.json.

The wardrobe shows the family's mother (content/scenes/house/family/mother.json, see
docs/content_art.md) on a small stage. Her dress, headphones and watch are put into the shared
materials "MotherDress", "MotherHeadphone" and "MotherWatch" by a changeTexture of the scene (the
house writes her parts with looks of their own), and the wardrobe changes those materials'
textures. The items, their textures and thumbnails are the house content's, in its order; a
level's Inapp_Impletent lists its textures in the same order.

Standard library only; run it from anywhere (after the house content's generators) and commit
what it writes."""
import json
import math
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
SCENES = CONTENT / "scenes"
MOTHER_FILE = "house/family/mother.json"

# The wardrobe's items in order: texture, thumbnail and price. The first dress is always free.
PRICES = {"dress": [0, 300, 500, 800, 1200, 2000],
          "headphone": [400, 700, 1000, 1500],
          "watch": [300, 600, 900, 1400]}
STEMS = {"dress": "Dress", "headphone": "Headphone", "watch": "Watch"}
# The per-item unlock keys, by category: the names the rest of the game writes.
KEYS = {"dress": "Drees", "headphone": "Headphone", "watch": "WristWatch"}
MATERIALS = {"dress": "MotherDress", "headphone": "MotherHeadphone", "watch": "MotherWatch"}


def texture(kind, i):
    return f"{STEMS[kind]}{i + 1}"


def thumbnail(kind, i):
    return f"{STEMS[kind]}{i + 1}Thumb"


# --- the 3D room and the mother -----------------------------------------------------------------

def shape(name, pos, size, slots, kind="Box", rot=None):
    if isinstance(slots, str):
        slots = [{"material": slots}]
    o = {"name": name, "transform": {"position": pos},
         "components": [{"type": "ShapeRenderer",
                         "fields": {"shape": kind, "size": size, "materials": slots}}]}
    if rot:
        o["transform"]["rotation"] = rot
    return o


def point(name, pos, rot=None, components=None, children=None):
    o = {"name": name, "transform": {"position": pos}}
    if rot:
        o["transform"]["rotation"] = rot
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


STAGE_TOP = 0.1
room = point("Room", [0, 0, 0], children=[
    shape("Floor", [0, -0.1, 1], [14, 0.2, 10], [{"color": [0.8, 0.66, 0.55, 1]}]),
    shape("Backdrop", [0, 2.5, 2.6], [14, 5, 0.2], "WallBedroom"),
    shape("Stage", [0, STAGE_TOP / 2, 0], [1.6, STAGE_TOP, 1.6],
          [{"color": [0.96, 0.9, 0.95, 1]}], "Cylinder"),
    # A clothes rail beside her, with four of the dresses hanging on it.
    point("Rail", [-1.7, 0, 1.2], children=[
        shape("PoleLeft", [-0.7, 0.85, 0], [0.05, 1.7, 0.05], "Wood", "Cylinder"),
        shape("PoleRight", [0.7, 0.85, 0], [0.05, 1.7, 0.05], "Wood", "Cylinder"),
        shape("Bar", [0, 1.7, 0], [0.05, 1.45, 0.05], "Wood", "Cylinder", [0, 0, 90]),
        *[shape(f"Hanging{i}", [-0.45 + 0.3 * i, 1.25, 0], [0.26, 0.8, 0.1],
                [{"texture": f"textures/dress{i + 2}.png"}]) for i in range(4)],
    ]),
])


def read_mother():
    """The mother's object in the house content, and the paths (below her) of the parts that show
    each wardrobe category: the shapes whose look has that category's first texture."""
    mother = json.loads((SCENES / MOTHER_FILE).read_text())["objects"][0]
    first = {kind: f"textures/{STEMS[kind].lower()}1.png" for kind in STEMS}
    parts = {kind: [] for kind in STEMS}

    def walk(o, path):
        for c in o.get("components", []):
            if c["type"] != "ShapeRenderer":
                continue
            for s, look in enumerate(c["fields"].get("materials", [])):
                for kind, file in first.items():
                    if look.get("texture") == file:
                        parts[kind].append((path, s))
        for child in o.get("children", []):
            walk(child, f"{path}/{child['name']}")
    walk(mother, "")
    return mother, parts


mother, mother_parts = read_mother()
# She is included under /Family (her camera places name /Family/Mother/...): the root is placed so
# that she stands on the stage at the origin, facing the camera (-Z); her left hand is on +X.
MOTHER_AT = mother["transform"]["position"]
family = {"name": "Family",
          "transform": {"position": [-MOTHER_AT[0], STAGE_TOP - MOTHER_AT[1], -MOTHER_AT[2]]},
          "children": [{"include": MOTHER_FILE}]}
MOTHER = "/Family/Mother"

# Her wardrobe parts draw the shared materials: dress 1 of this changeTexture, put on before its
# first frame (dress 0 is the same, for a call with the first number).
wearing = {"numRend": [
    {"Render": MOTHER + path, "matNum": [{"matNumber": s, "chnagedMat": MATERIALS[kind]}]}
    for kind in STEMS for path, s in mother_parts[kind]]}
dresser = {"name": "WardrobeLooks",
           "components": [{"type": "changeTexture", "fields": {"dres": [wearing, wearing]}}]}

# Camera viewpoints by category (dress, headphone, watch), each aimed by InAppCamera at a point
# chosen so that what the category dresses stands at about a third of the screen's width, left of
# the item panel.
FOV = 40
HALF_WIDTH = math.tan(math.radians(FOV / 2)) * 16 / 9


def aim(camera, target, screen_x, height):
    """The point at `height` that the camera looks at so that `target` shows at `screen_x` of the
    screen's width (0 left, 1 right)."""
    d = [t - c for t, c in zip(target, camera)]
    turn = math.atan((0.5 - screen_x) * 2 * HALF_WIDTH)
    x = d[0] * math.cos(turn) + d[2] * math.sin(turn)
    z = -d[0] * math.sin(turn) + d[2] * math.cos(turn)
    return [round(camera[0] + x, 3), height, round(camera[2] + z, 3)]


BODY = [0, 1.0, 0]
HEAD = [0, 1.76, 0]
WRIST = [0.2, 1.0, 0]
# Each viewpoint: its position, what it shows and the height it looks at (which sets how high
# that shows on the screen).
VIEWS = {"dress": ("DressView", [0.7, 1.15, -4.4], BODY, 0.95),
         "headphone": ("HeadphoneView", [-0.3, 1.8, -2.0], HEAD, 1.6),
         "watch": ("WatchView", [1.15, 1.2, -1.15], WRIST, 0.95)}
views = point("Viewpoints", [0, 0, 0], children=[
    point(f"Look{STEMS[kind]}", aim(at, target, 0.34, height))
    for kind, (_, at, target, height) in VIEWS.items()
] + [
    point(name, at, components=[{"type": "InAppCamera",
                                 "fields": {"Player": f"/Viewpoints/Look{STEMS[kind]}"}}])
    for kind, (name, at, _, _) in VIEWS.items()
])


def look_rotation(frm, to):
    """Euler angles (degrees, X then Y) of a camera at `frm` looking at `to`."""
    d = [t - f for t, f in zip(to, frm)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch, 3), round(yaw, 3), 0]


# The camera starts at the dress viewpoint, already aimed.
camera = {
    "name": "Main Camera",
    "tag": "MainCamera",
    "transform": {"position": VIEWS["dress"][1],
                  "rotation": look_rotation(VIEWS["dress"][1], views["children"][0]["transform"][
                      "position"])},
    "components": [{"type": "Camera", "fields": {"fieldOfView": FOV,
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


def mark(o, **fields):
    """Marks a button for keyboard and gamepad focus: `isDefault` (focus starts on it) or
    `videoOffer` (it starts a rewarded video: focus never starts on it)."""
    next(c for c in o["components"] if c["type"] == "Button")["fields"].update(fields)
    return o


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


def item_cell(kind, i, price):
    return ui(f"Item{i + 1}", CENTRE, [0.5, 0.5], [0, 0], [196, 200],
              [{"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
               {"type": "Button", "fields": {"onClick": [call("SelectItem", i)]}}],
              [ui("Thumb", [[0.5, 1], [0.5, 1]], [0.5, 1], [0, -8], [136, 136],
                  [{"type": "Image", "fields": {"sprite": thumbnail(kind, i),
                                                "raycastTarget": False}}]),
               text("Price", f"{price} coins" if price else "Free", 32, (0.3, 0.2, 0.3, 1),
                    [[0, 0], [1, 0]], (0, 30), (0, 50)),
               ui("Tick", [[1, 1], [1, 1]], [1, 1], [-6, -6], [56, 56],
                  [{"type": "Image", "fields": {"sprite": "Tick",
                                                "raycastTarget": False}}], active=False)])


def item_panel(kind):
    field, name, _ = CATEGORY[kind]
    cells = [item_cell(kind, i, price) for i, price in enumerate(PRICES[kind])]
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
    n = len(PRICES[kind])
    base = f"{SIDE}/{name}"
    return {fields[0]: [texture(kind, i) for i in range(n)],
            fields[1]: PRICES[kind],
            "Pricetext": [f"{base}/Item{i + 1}/Price" for i in range(n)],
            "SelectedTick": [f"{base}/Item{i + 1}/Tick" for i in range(n)],
            fields[2]: [f"{KEYS[kind]}{i + 1}" for i in range(n)]}


tabs = ui("Tabs", [[0, 1], [1, 1]], [0.5, 1], [0, 0], [0, 94], children=[
    button("DressTab", [[0, 0], [0, 1]], [0, 0.5], [0, 0], [226, 0], PINK, "Dresses",
           [call("DressPanelOn")], 40),
    button("HeadphoneTab", [[0.5, 0], [0.5, 1]], [0.5, 0.5], [0, 0], [226, 0], PINK, "Headphones",
           [call("HeadPhonePanelOn")], 40),
    button("WatchTab", [[1, 0], [1, 1]], [1, 0.5], [0, 0], [226, 0], PINK, "Watches",
           [call("WristWatch_PanelOn")], 40),
])

actions = ui("Actions", [[0, 0], [1, 0]], [0.5, 0], [0, 0], [0, 120], children=[
    button("UnlockButton", [[0, 0], [0.5, 1]], [0, 0.5], [0, 0], [-10, 0], PURPLE, "Unlock",
           [call("UnlockedWithCoins")], 46, [
               ui("Cost", [[0, 0], [1, 0.45]], [0.5, 0.5], [0, 0], [0, 0], children=[
                   ui("Coin", [[0.5, 0.5], [0.5, 0.5]], [1, 0.5], [-6, 0], [40, 40],
                      [{"type": "Image", "fields": {"sprite": "Coin",
                                                    "raycastTarget": False}}]),
                   text("Price", "", 36, (1, 0.93, 0.6, 1), [[0.5, 0], [0.5, 1]], (70, 0),
                        (140, 0))])], caption_at="UpperCenter"),
    mark(button("VideoButton", [[0.5, 0], [1, 1]], [1, 0.5], [0, 0], [-10, 0], ORANGE,
                "Watch video", [call("Unlock_WatchVideo")], 42), videoOffer=True),
])
side = ui("Side", [[1, 0], [1, 0]], [1, 0], [-50, 40], [714, 700],
          children=[tabs, item_panel("dress"), item_panel("headphone"), item_panel("watch"),
                    actions])

COIN_REWARD = 500
top_bar = [
    button("BackBtn", [[0, 1], [0, 1]], [0, 1], [50, -215], [230, 104], DARK, "Back",
           [call("Back_To_Menu")], 48),
    ui("Coins", [[1, 1], [1, 1]], [1, 1], [-50, -215], [330, 104],
       [{"type": "Image", "fields": {"color": DARK}}],
       [ui("CoinIcon", [[0, 0.5], [0, 0.5]], [0, 0.5], [18, 0], [70, 70],
           [{"type": "Image", "fields": {"sprite": "Coin", "raycastTarget": False}}]),
        text("CoinText", "0", 52, anchor=FILL, pos=(40, 0), box=(-80, 0))]),
    mark(button("FreeCoinsButton", [[1, 1], [1, 1]], [1, 1], [-400, -215], [330, 104], ORANGE,
                f"Video: +{COIN_REWARD} coins", [call("GetCoins", COIN_REWARD)], 36),
         videoOffer=True),
    text("Title", "Wardrobe", 64, (0.42, 0.2, 0.36, 1), [[0, 1], [0, 1]], (510, -267), (400, 104),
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
    return mark(button("OkButton", [[0.5, 0], [0.5, 0]], [0.5, 0], [0, 50], [300, 110], GREEN,
                       "OK", [call("HideGameObjedct", target)], 52), isDefault=True)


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
                   mark(button("WatchVideoButton", [[1, 0.5], [1, 0.5]], [1, 0.5], [-16, 0],
                               [260, 110], ORANGE, "Watch video",
                               [call("GetCoins", COIN_REWARD)], 38), videoOffer=True)]),
            ok(f"{POPUPS}/NotEnoughCoins")]),
        popup("VideoNotAvailable", "Video Not Available", "Please try again later.",
              [ok(f"{POPUPS}/VideoNotAvailable")]),
    ],
}

canvas = {
    "name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    # Play takes the place of the unlock buttons under the item panel, when the item is unlocked.
    "children": top_bar + [side,
                           mark(button("PlayBtn", [[1, 0], [1, 0]], [1, 0], [-50, 40],
                                       [714, 120], GREEN, "Play", [call("PlayLevel")], 60),
                                isDefault=True),
                           ui("CoinBurst", CENTRE, [0.5, 0.5], [-200, 0], [10, 10])],
}

wallet = {"name": "Wallet", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": False}},
    {"type": "ScoreManager", "fields": {
        "coinText": "/Canvas/Coins/CoinText",
        "coinFlyPrefab": "/[Templates]/FlyingCoin",
        "addTarget": "/Canvas/Coins/CoinIcon", "addSpawnPoint": "/Canvas/CoinBurst",
        "subTarget": "/Canvas/CoinBurst", "subSpawnPoint": "/Canvas/Coins/CoinIcon",
        "audioSource": "/Wallet", "coinCollectClip": "Coin"}}]}

flying_coin = ui("FlyingCoin", CENTRE, [0.5, 0.5], [0, 0], [64, 64],
                 [{"type": "Image", "fields": {"sprite": "Coin", "raycastTarget": False}}])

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
            "HeadPhone": MOTHER + "/Rig/Hips/Spine/Head/HeadPhone",
            "Wrist_Watch": MOTHER + "/Rig/Hips/Spine/ArmL/ForearmL/WristWatch",
            "AllThings": "/Room",
            "PlayBtn": "/Canvas/PlayBtn",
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
            "ClickButton": "Click",
        }}],
}

# The mother, the canvas and the popups are files of their own, included where they stand.
# The canvas and the popups are files of their own, included where they stand, so that each file
# stays small.
PARTS = {"inapp/canvas.json": canvas, "inapp/popups.json": popups}
scene = {"objects": [wardrobe, camera, room, family, dresser, views,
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
    print(f"wrote {out} and its parts in {SCENES / 'inapp'}")


if __name__ == "__main__":
    main()
