#!/usr/bin/env python3
"""Writes content/scenes/Sandbox.json: the furnished room that a new player walks around in.
The room is laid out here as data (sizes, places, colours) so it is easy to change and to read;
the written scene is what the game loads."""
import json
import pathlib


def box(name, pos, size, color, tag=None, collider=True, shape="Box", rot=None, emission=None):
    """`color` is a colour, a shared material's name, or a list of slots (one per part)."""
    if isinstance(color, str):
        slots = [{"material": color}]
    elif isinstance(color[0], dict):
        slots = color
    else:
        slots = [{"color": color}]
    if emission:
        slots[-1]["emission"] = emission
    comps = [{"type": "ShapeRenderer",
              "fields": {"shape": shape, "size": size, "materials": slots}}]
    if collider:
        comps.append({"type": "BoxCollider", "fields": {"size": size}})
    o = {"name": name, "transform": {"position": pos}, "components": comps}
    if rot:
        o["transform"]["rotation"] = rot
    if tag:
        o["tag"] = tag
    return o


def group(name, pos, children):
    return {"name": name, "transform": {"position": pos}, "children": children}


def ui(name, anchor, pivot, pos, size, comps=None, children=None, active=True):
    o = {"name": name,
         "components": [{"type": "RectTransform",
                         "fields": {"anchorMin": anchor[0], "anchorMax": anchor[1], "pivot": pivot,
                                    "anchoredPosition": pos, "sizeDelta": size}}] + (comps or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(text, size=48, color=(1, 1, 1, 1)):
    return ui("Label", [[0, 0], [1, 1]], [0.5, 0.5], [0, 0], [0, 0],
              [{"type": "Text", "fields": {"text": text, "fontSize": size,
                                           "alignment": "MiddleCenter", "color": list(color),
                                           "raycastTarget": False}}])


WALL = "Wall"  # shared materials of content/assets/looks.json
WOOD = "SandboxWood"
FABRIC = [0.32, 0.45, 0.7, 1]

room = group("Room", [0, 0, 0], [
    box("Floor", [0, -0.1, 0], [14, 0.2, 12], [{"color": [0.5, 0.4, 0.3, 1]}, {"material": "Floor"}]),
    box("WallNorth", [0, 1.5, 6.15], [14.6, 3, 0.3], WALL, tag="Wall"),
    box("WallSouth", [0, 1.5, -6.15], [14.6, 3, 0.3], WALL, tag="Wall"),
    box("WallEast", [7.15, 1.5, 0], [0.3, 3, 12], WALL, tag="Wall"),
    box("WallWest", [-7.15, 1.5, 0], [0.3, 3, 12], WALL, tag="Wall"),
    box("Rug", [0, 0.005, 0.5], [5, 0.01, 3.5], [0.72, 0.25, 0.3, 1], shape="Plane",
        collider=False),
    group("Sofa", [-4.5, 0, 4.6], [
        box("Seat", [0, 0.25, 0], [2.6, 0.5, 1.0], FABRIC),
        box("Back", [0, 0.75, 0.4], [2.6, 0.9, 0.25], FABRIC),
        box("ArmLeft", [-1.2, 0.45, 0], [0.25, 0.5, 1.0], FABRIC),
        box("ArmRight", [1.2, 0.45, 0], [0.25, 0.5, 1.0], FABRIC),
    ]),
    group("Table", [0, 0, 0.5], [
        box("Top", [0, 0.75, 0], [1.6, 0.08, 0.9], WOOD),
        *[box(f"Leg{i}", [x, 0.36, z], [0.08, 0.72, 0.08], WOOD, shape="Cylinder", collider=False)
          for i, (x, z) in enumerate([(-0.7, -0.35), (0.7, -0.35), (-0.7, 0.35), (0.7, 0.35)])],
        box("Book", [0.3, 0.82, 0.1], [0.3, 0.06, 0.22], [0.85, 0.2, 0.2, 1], collider=False),
    ]),
    group("Bed", [4.8, 0, 3.8], [
        box("Frame", [0, 0.25, 0], [2.0, 0.5, 3.0], WOOD),
        box("Mattress", [0, 0.6, 0], [1.9, 0.2, 2.9], [0.95, 0.95, 0.98, 1], collider=False),
        box("Pillow", [0, 0.78, 1.1], [1.2, 0.15, 0.5], [0.8, 0.85, 1, 1], collider=False),
    ]),
    box("Shelf", [6.6, 1.0, -2.5], [0.6, 2.0, 2.2], WOOD),
    group("Lamp", [-6.2, 0, -5.2], [
        box("Stand", [0, 0.8, 0], [0.08, 1.6, 0.08], [0.2, 0.2, 0.2, 1], shape="Cylinder"),
        box("Shade", [0, 1.7, 0], [0.5, 0.4, 0.5],
            [{"color": [1, 0.9, 0.6, 1], "emission": [0.35, 0.3, 0.15]},
             {"color": [0.25, 0.22, 0.18, 1]}], shape="Cylinder", collider=False),
    ]),
    group("Plant", [-6.2, 0, 5.2], [
        box("Pot", [0, 0.25, 0], [0.5, 0.5, 0.5], [0.7, 0.4, 0.25, 1], shape="Cylinder"),
        box("Leaves", [0, 0.85, 0], [0.9, 0.9, 0.9], [0.2, 0.6, 0.25, 1], shape="Sphere",
            collider=False),
    ]),
])

marker = {
    "name": "TaskMarker",
    "transform": {"position": [2.5, 0, -3]},
    "components": [
        {"type": "ShapeRenderer", "fields": {"shape": "Cylinder", "size": [1.2, 0.04, 1.2],
                                             "materials": [{"color": [1, 0.85, 0.1, 0.8],
                                                            "emission": [0.5, 0.4, 0.0]}]}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 2, 1.2],
                                           "center": [0, 1, 0]}},
        {"type": "SandboxMarker", "fields": {"taskButton": "/Canvas/TaskButton", "reward": 50}},
    ],
}

player = {
    "name": "Player",
    "tag": "Player",
    "transform": {"position": [-1.5, 0.05, -1.2]},
    "components": [
        {"type": "ShapeRenderer", "fields": {"shape": "Capsule", "size": [0.6, 1.8, 0.6],
                                             "center": [0, 0.9, 0],
                                             "materials": [{"material": "Dress"},
                                                           {"material": "Skin"}]}},
        {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.8,
                                                   "center": [0, 0.9, 0]}},
        {"type": "PlayerMove", "fields": {"speed": 3}},
        {"type": "PlayerInputControllerC"},
    ],
    "children": [
        box("Nose", [0, 1.5, 0.3], [0.15, 0.15, 0.15], [0.3, 0.2, 0.2, 1], collider=False),
    ],
}

camera = {
    "name": "Main Camera",
    "tag": "MainCamera",
    "transform": {"position": [0, 7.5, -5.9], "rotation": [50, 0, 0]},
    "components": [{"type": "Camera", "fields": {"fieldOfView": 55,
                                                  "backgroundColor": [0.55, 0.7, 0.85, 1]}},
                   {"type": "RPGCamera", "fields": {"target": "/Player", "distance": 4.5,
                                                     "targetHeight": 1.4, "yMinLimit": 5}}],
}

canvas = {
    "name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [
        # Below the small banner, which sits at the top of the screen.
        ui("Coins", [[0, 1], [0, 1]], [0, 1], [40, -230], [320, 100],
           [{"type": "Image", "fields": {"color": [0, 0, 0, 0.45]}}],
           [ui("CoinIcon", [[0, 0.5], [0, 0.5]], [0, 0.5], [20, 0], [64, 64],
               [{"type": "Image", "fields": {"color": [1, 0.8, 0.1, 1]}}]),
            ui("CoinText", [[0, 0], [1, 1]], [0.5, 0.5], [40, 0], [-80, 0],
               [{"type": "Text", "fields": {"text": "0", "fontSize": 52,
                                            "alignment": "MiddleCenter",
                                            "raycastTarget": False}}])]),
        ui("PauseButton", [[1, 1], [1, 1]], [1, 1], [-40, -40], [110, 110],
           [{"type": "Image", "fields": {"color": [0.15, 0.15, 0.2, 0.8]}},
            {"type": "Button", "fields": {"onClick": [
                {"object": "/Wallet", "component": "SandboxPause", "method": "TogglePause"}]}}],
           [label("II", 56)]),
        ui("PausedPanel", [[0, 0], [1, 1]], [0.5, 0.5], [0, 0], [0, 0],
           [{"type": "Image", "fields": {"color": [0, 0, 0, 0.55]}}],
           [ui("Title", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, 120], [800, 140],
               [{"type": "Text", "fields": {"text": "Paused", "fontSize": 110,
                                            "alignment": "MiddleCenter",
                                            "raycastTarget": False}}]),
            ui("ResumeButton", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, -80], [420, 130],
               [{"type": "Image", "fields": {"color": [0.2, 0.55, 0.85, 1]}},
                {"type": "Button", "fields": {"onClick": [
                    {"object": "/Wallet", "component": "SandboxPause",
                     "method": "TogglePause"}]}}],
               [label("Resume", 56)])]),
        ui("TaskButton", [[0.5, 0], [0.5, 0]], [0.5, 0], [0, 90], [520, 140],
           [{"type": "Image", "fields": {"color": [0.2, 0.65, 0.3, 1]}},
            {"type": "Button", "fields": {"onClick": [
                {"object": "/TaskMarker", "component": "SandboxMarker", "method": "TaskDone"}]}}],
           [label("Pick up the book", 50)]),
    ],
}


def button(name, pos, text, colour, target, method, size=(440, 120), caption_size=44):
    return ui(name, [[0, 0.5], [0, 0.5]], [0, 0.5], pos, list(size),
              [{"type": "Image", "fields": {"color": colour}},
               {"type": "Button", "fields": {"onClick": [
                   {"object": target, "component": "SandboxAds", "method": method}]}}],
              [label(text, caption_size)])


# The ad panel: an interstitial, a rewarded video that pays coins, and the large banner.
AD_BLUE = [0.3, 0.3, 0.75, 1]
canvas["children"] += [
    button("InterstitialButton", [40, 110], "Interstitial", AD_BLUE, "/AdPanel",
           "ShowInterstitial"),
    button("RewardedButton", [40, -30], "Watch video: +100", [0.8, 0.45, 0.1, 1], "/AdPanel",
           "WatchRewarded"),
    button("BannerButton", [40, -170], "Banner", AD_BLUE, "/AdPanel", "ToggleBanner"),
    ui("VideoNotAvailable", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, 0], [900, 200],
       [{"type": "Image", "fields": {"color": [0.1, 0.1, 0.1, 0.85], "raycastTarget": False}}],
       [label("Video Not Available", 64)], active=False),
]

ad_panel = {"name": "AdPanel", "components": [
    {"type": "SandboxAds", "fields": {"rewardCoins": 100,
                                      "notAvailable": "/Canvas/VideoNotAvailable",
                                      "bannerLabel": "/Canvas/BannerButton/Label"}}]}


def overlay(name, sort, colour, children, active=False):
    """A full-screen canvas of its own that takes every pointer over the game."""
    o = {"name": name,
         "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": sort}}],
         "children": [ui("Shade", [[0, 0], [1, 1]], [0.5, 0.5], [0, 0], [0, 0],
                         [{"type": "Image", "fields": {"color": colour}}], children)]}
    if not active:
        o["active"] = False
    return o


# The ad manager and its consent controller, kept across scene loads; the loading panel is its
# child so that it goes with it.
ads = {"name": "Ads",
       "components": [
           {"type": "AdManager", "fields": {"testMode": True, "isAdaptiveBanner": True,
                                            "adaptiveBannerPos": "Top", "largeBannerPos": "Center",
                                            "adLoadingPanel": "/Ads/AdLoading",
                                            "_consentController": "/Ads"}},
           {"type": "ConsentController"}],
       "children": [overlay("AdLoading", 50, [0, 0, 0, 0.6], [
           ui("Text", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, 0], [900, 160],
              [{"type": "Text", "fields": {"text": "Loading ad...", "fontSize": 64,
                                           "alignment": "MiddleCenter",
                                           "raycastTarget": False}}])])]}

analytics = {"name": "Analytics", "components": [{"type": "AnalyticsInitializer"}]}

connectivity = {
    "name": "Connectivity",
    "components": [{"type": "CheckConnectivity",
                    "fields": {"Connection_Canvas": "/Connectivity/NoConnection"}}],
    "children": [overlay("NoConnection", 60, [0.08, 0.08, 0.12, 0.92], [
        ui("Title", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, 120], [1200, 140],
           [{"type": "Text", "fields": {"text": "No internet connection", "fontSize": 90,
                                        "alignment": "MiddleCenter", "raycastTarget": False}}]),
        ui("RetryButton", [[0.5, 0.5], [0.5, 0.5]], [0.5, 0.5], [0, -80], [420, 130],
           [{"type": "Image", "fields": {"color": [0.2, 0.55, 0.85, 1]}},
            {"type": "Button", "fields": {"onClick": [
                {"object": "/Connectivity", "component": "CheckConnectivity",
                 "method": "Restore_Connection"}]}}],
           [label("Retry", 56)])])]}

wallet = {"name": "Wallet", "components": [
    {"type": "ScoreManager", "fields": {"coinText": "/Canvas/Coins/CoinText"}},
    {"type": "SandboxPause", "fields": {"pausedPanel": "/Canvas/PausedPanel"}}]}

scene = {"objects": [ads, analytics, camera, room, marker, player, canvas, wallet, ad_panel,
                     connectivity]}
out = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "Sandbox.json"
out.write_text(json.dumps(scene, indent=1) + "\n")
print(f"wrote {out}")
