#!/usr/bin/env python3
"""Writes the scenes of the game's scene chain and what they need:

  content/scenes/shared/LongLived.json  the objects that live for the whole run (ads, analytics,
                                        music, the no-connection panel), included by SplashScene
  content/scenes/SplashScene.json       the timed bar, then the app-open ad
  content/scenes/MainMenu.json          play, store, settings, exit, rating, share, the wheel
  content/scenes/LevelSelector.json     modes, then the levels of a mode
  content/scenes/Loading.json           banner, interstitial, the loading bar
  content/assets/chain.json             the locked mode button's picture (the other pictures and
                                        the sounds come from content/assets/art.json)
  content/build.json                    the build list, SplashScene first

The gameplay scene "MainScene" and its levels are not written here: MainScene.json, the levels
under content/scenes/levels/ and the level catalogue content/assets/catalogue.json are edited by
hand, and tools/make_main_scene.py writes the in-level HUD they include.

The screens are laid out here from a handful of helpers (a 1920 x 1080 canvas); the written
files are what the game loads. Every button carries a text child with what it does, since the
autoplay bot reads what is on screen."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
SCENES = CONTENT / "scenes"

# --- colours ------------------------------------------------------------------------------------

WHITE = [1, 1, 1, 1]
INK = [0.12, 0.12, 0.16, 1]
BACKDROP = [0.16, 0.22, 0.34, 1]
PANEL = [0.1, 0.12, 0.2, 0.92]
BLUE = [0.2, 0.5, 0.85, 1]
GREEN = [0.2, 0.62, 0.32, 1]
ORANGE = [0.9, 0.55, 0.15, 1]
RED = [0.78, 0.25, 0.25, 1]
GREY = [0.42, 0.42, 0.48, 1]
GOLD = [1, 0.8, 0.15, 1]
SHADE = [0, 0, 0, 0.6]

CENTER = [[0.5, 0.5], [0.5, 0.5]]
FULL = [[0, 0], [1, 1]]

# --- layout helpers -----------------------------------------------------------------------------


def ui(name, anchor=CENTER, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), comps=None,
       children=None, active=True):
    """A UI element: a RectTransform laid out in its parent, then its other components."""
    o = {"name": name,
         "components": [{"type": "RectTransform",
                         "fields": {"anchorMin": anchor[0], "anchorMax": anchor[1],
                                    "pivot": list(pivot), "anchoredPosition": list(pos),
                                    "sizeDelta": list(size)}}] + (comps or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(color, **fields):
    return {"type": "Image", "fields": {"color": color, **fields}}


def text_comp(text, size=48, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": align,
                                       "color": color, "raycastTarget": False}}


def label(text, size=48, color=WHITE, name="Label"):
    """A text that fills its parent and takes no pointer."""
    return ui(name, FULL, size=(0, 0), comps=[text_comp(text, size, color)])


def text(name, pos, size, content, font=48, color=WHITE, anchor=CENTER, active=True):
    return ui(name, anchor, pos=pos, size=size, comps=[text_comp(content, font, color)],
              active=active)


def call(obj, component, method, argument=None):
    c = {"object": obj, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, pos, caption, colour, calls, size=(440, 120), font=48, anchor=CENTER,
           extra=None, children_first=None, sprite=None):
    """A button with its caption; `calls` are its authored click handlers."""
    img = image(colour)
    if sprite:
        img["fields"]["sprite"] = sprite
    children = (children_first or []) + [label(caption, font)]
    return ui(name, anchor, pos=pos, size=size,
              comps=[img, {"type": "Button", "fields": {"onClick": calls}}] + (extra or []),
              children=children)


def button_fields(o):
    return next(c for c in o["components"] if c["type"] in ("Button", "HoldButton"))[
        "fields"]


def default(o):
    """Marks a button as its panel's default: keyboard and gamepad focus start on it (Enter with
    nothing focused)."""
    button_fields(o)["isDefault"] = True
    return o


def video_offer(o):
    """Marks a button that starts a rewarded video: focus never starts on it."""
    button_fields(o)["videoOffer"] = True
    return o


def panel(name, children, colour=PANEL, size=(1100, 700), active=False, pos=(0, 0)):
    """A centred panel (an image that takes the pointer) holding its children."""
    return ui(name, pos=pos, size=size, comps=[image(colour)], children=children, active=active)


def screen(name, colour, children, active=True):
    """A full-screen picture that holds a screen's elements."""
    return ui(name, FULL, size=(0, 0), comps=[image(colour)], children=children, active=active)


def canvas(name, children, sort=0, active=True):
    o = {"name": name, "components": [{"type": "RectTransform"},
                                      {"type": "Canvas", "fields": {"sortOrder": sort}}],
         "children": children}
    if not active:
        o["active"] = False
    return o


def bar(name, pos, size, fill_colour=GOLD):
    """A loading bar: a dark track with a horizontally filled image on it, empty at the start."""
    return ui(name, pos=pos, size=size, comps=[image([0, 0, 0, 0.5], raycastTarget=False)],
              children=[ui("Fill", FULL, size=(-12, -12),
                           comps=[image(fill_colour, type="Filled", fillMethod="Horizontal",
                                        fillAmount=0, raycastTarget=False)])])


def camera(colour=BACKDROP, pos=(0, 1, -10), rot=None, extra=None):
    o = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": list(pos)},
         "components": [{"type": "Camera", "fields": {"backgroundColor": colour}}] + (extra or [])}
    if rot:
        o["transform"]["rotation"] = rot
    return o


def ad_load():
    """The scene's own ad-loading panel: a full-screen picture that takes every pointer while it
    shows, with its bar. The newest scene's panel replaces the older one."""
    return {"name": "AdLoad",
            "components": [{"type": "AdLoad",
                            "fields": {"loadingCanvas": "/AdLoad/Panel",
                                       "loadingFiller": "/AdLoad/Panel/Shade/Bar/Fill"}}],
            "children": [canvas("Panel", [screen("Shade", [0.05, 0.06, 0.1, 0.94], [
                text("Title", (0, 90), (1200, 120), "Loading...", 84),
                bar("Bar", (0, -60), (900, 60)),
            ])], sort=40)]}


def wallet(coin_text):
    return {"name": "Wallet", "components": [{"type": "ScoreManager",
                                               "fields": {"coinText": coin_text}}]}


def coins(name="Coins", pos=(40, -230), size=(320, 100)):
    """The coin counter in the top-left corner, below the small banner."""
    return ui(name, [[0, 1], [0, 1]], (0, 1), pos, size, [image([0, 0, 0, 0.45])], [
        ui("CoinIcon", [[0, 0.5], [0, 0.5]], (0, 0.5), (20, 0), (64, 64),
           [image(WHITE, sprite="Coin")]),
        ui("CoinText", FULL, pos=(40, 0), size=(-80, 0), comps=[text_comp("0", 52)])])


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {path.relative_to(ROOT)}")


# --- assets -------------------------------------------------------------------------------------

# The modes of the selector, in mode order; their levels are counted by the catalogue
# ("LevelCatalogue" in content/assets/catalogue.json).
MODES = ["Career", "Prank", "Family"]


def assets():
    doc = {"assets": [
        {"kind": "sprite", "name": "ModeLocked", "size": [480, 560], "color": GREY},
    ]}
    write(CONTENT / "assets" / "chain.json", doc)


# --- the long-lived objects ---------------------------------------------------------------------


def overlay(name, sort, colour, children):
    """A full-screen canvas of its own, hidden, that takes every pointer over the game."""
    return canvas(name, [screen("Shade", colour, children)], sort=sort, active=False)


def long_lived():
    ads = {"name": "Ads",
           "components": [
               {"type": "AdManager", "fields": {"testMode": True, "isAdaptiveBanner": True,
                                                "adaptiveBannerPos": "Top",
                                                "largeBannerPos": "Center",
                                                "adLoadingPanel": "/Ads/AdLoading",
                                                "_consentController": "/Ads"}},
               {"type": "ConsentController"}],
           # The no-connection panel goes with the ad manager, so a later copy of this file
           # (every visit to the splash scene) takes its own copy away with it.
           "children": [
               overlay("AdLoading", 50, SHADE, [text("Text", (0, 0), (900, 160), "Loading ad...",
                                                     64)]),
               {"name": "Connectivity",
                "components": [{"type": "CheckConnectivity",
                                "fields": {"Connection_Canvas": "/Ads/Connectivity/NoConnection"}}],
                "children": [overlay("NoConnection", 60, [0.08, 0.08, 0.12, 0.94], [
                    text("Title", (0, 120), (1400, 140), "No internet connection", 90),
                    default(button("RetryButton", (0, -80), "Retry", BLUE,
                                   [call("/Ads/Connectivity", "CheckConnectivity",
                                         "Restore_Connection")])),
                ])]}]}
    analytics = {"name": "Analytics", "components": [{"type": "AnalyticsInitializer"}]}
    music = {"name": "Music", "components": [
        {"type": "MusicOn"},
        {"type": "AudioSource", "fields": {"clip": "Music", "loop": True, "volume": 1}}]}
    check = {"name": "CheckActiveLoading", "components": [{"type": "CheckActiveLoading"}]}
    write(SCENES / "shared" / "LongLived.json", {"objects": [ads, analytics, music, check]})


# --- SplashScene --------------------------------------------------------------------------------


def splash():
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, [
        text("Title", (0, 160), (1600, 220), "Hearthwick", 160),
        text("Subtitle", (0, 20), (1600, 90), "A house full of little jobs", 56,
             [0.85, 0.88, 0.95, 1]),
        text("Loading", (0, -180), (900, 80), "Loading...", 48),
        bar("Bar", (0, -270), (1000, 56)),
    ])])
    loader = {"name": "Splash", "components": [
        {"type": "LoadingCanvas", "fields": {"loadingBar": "/Canvas/Background/Bar/Fill",
                                             "LoadingTime": 3, "Scenetoload": "MainMenu"}}]}
    write(SCENES / "SplashScene.json",
          {"objects": [{"include": "shared/LongLived.json"}, camera(), ad_load(), ui_canvas,
                       loader]})


# --- MainMenu -----------------------------------------------------------------------------------

MENU = "/Menu"


def menu_call(method, argument=None):
    return [call(MENU, "MainMenu", method, argument)]


def close_button(target, pos=(0, -240), caption="OK"):
    return default(button("CloseButton", pos, caption, BLUE,
                          menu_call("HideGameObeject", target), size=(320, 110)))


def main_menu():
    c = "/Canvas"
    main_panel = ui("MainMenuPanel", FULL, size=(0, 0), comps=[image([0, 0, 0, 0])], children=[
        text("Title", (0, 250), (1600, 160), "Hearthwick", 120),
        default(button("PlayButton", (0, 90), "Play", GREEN, menu_call("PlayLevel"),
                       size=(560, 160), font=72)),
        button("StoreButton", (-300, -100), "Store", BLUE, menu_call("OpenStore")),
        button("SettingsButton", (300, -100), "Settings", BLUE, menu_call("Setting")),
        button("SpinButton", (-300, -230), "Free spin", ORANGE, menu_call("spinPopup")),
        button("RateButton", (300, -230), "Rate us", BLUE, menu_call("RateUS")),
        button("ShareButton", (-300, -360), "Share", BLUE, menu_call("share")),
        button("ExitButton", (300, -360), "Exit", RED, menu_call("ShowExitCanvas")),
    ])
    store = panel("StorePanel", [
        text("Title", (0, 250), (1000, 120), "Store", 90),
        text("Note", (0, 40), (1000, 200), "Video offers open here soon.", 52),
        button("BackButton", (0, -240), "Back", BLUE, menu_call("closeStore"), size=(320, 110)),
    ])
    settings = panel("SettingPanel", [
        text("Title", (0, 250), (1000, 120), "Settings", 90),
        text("SoundLabel", (-200, 90), (400, 90), "Sound", 56),
        ui("SoundToggle", pos=(200, 90), size=(110, 110),
           comps=[image([0.25, 0.25, 0.3, 1]),
                  {"type": "Toggle", "fields": {"isOn": True,
                                                "graphic": f"{c}/SettingPanel/SoundToggle/Check"}}],
           children=[ui("Check", FULL, size=(-30, -30),
                        comps=[image(GREEN, raycastTarget=False)])]),
        text("MusicLabel", (-200, -50), (400, 90), "Music", 56),
        ui("MusicSlider", pos=(200, -50), size=(420, 50),
           comps=[image([0.25, 0.25, 0.3, 1]),
                  {"type": "Slider", "fields": {
                      "value": 1, "fillRect": f"{c}/SettingPanel/MusicSlider/Fill",
                      "handleRect": f"{c}/SettingPanel/MusicSlider/Handle"}}],
           children=[ui("Fill", FULL, size=(0, 0), comps=[image(BLUE, raycastTarget=False)]),
                     ui("Handle", [[1, 0.5], [1, 0.5]], size=(50, 80),
                        comps=[image(WHITE, raycastTarget=False)])]),
        button("CloseButton", (0, -240), "Back", BLUE, menu_call("SettingClose"), size=(320, 110)),
    ])
    settings["components"].append(
        {"type": "SettingMusic", "fields": {"SoundCheck": f"{c}/SettingPanel/SoundToggle",
                                            "VolumeSlider": f"{c}/SettingPanel/MusicSlider",
                                            "ButtonClick": "Click"}})
    exit_panel = panel("ExitPanel", [
        text("Title", (0, 150), (1000, 160), "Quit the game?", 90),
        button("YesButton", (-220, -150), "Yes", RED, menu_call("YesExit"), size=(340, 120)),
        button("NoButton", (220, -150), "No", BLUE, menu_call("NOExit"), size=(340, 120)),
    ], size=(1000, 600))
    spin_offer = panel("WatchSpinVideo", [
        text("Title", (0, 200), (1000, 120), "Free spin used", 80),
        text("Text", (0, 40), (1000, 160), "Come back tomorrow, or watch a video for one more.",
             46),
        video_offer(button("WatchButton", (-220, -200), "Watch video", ORANGE,
                           menu_call("Getspins"), size=(400, 120))),
        default(button("CloseButton", (220, -200), "Close", BLUE,
                       menu_call("HideGameObeject", f"{c}/WatchSpinVideo"), size=(340, 120))),
    ], size=(1100, 640))
    wheel_panel = panel("SpinWheelPanel", [
        text("Title", (0, 270), (1000, 110), "Prize wheel", 80),
        ui("Wheel", pos=(0, 20), size=(360, 360), comps=[image(GOLD), {"type": "SpiningManager"}],
           children=[label("Spin!", 64, INK)]),
        text("Spinning", (0, -210), (800, 80), "Spinning...", 52, active=False),
        button("CloseButton", (0, -300), "Close", BLUE,
               menu_call("HideGameObeject", f"{c}/SpinWheelPanel"), size=(320, 100)),
    ], size=(1100, 760))
    message = panel("WatchVideoPanel", [
        text("Heading", (0, 150), (1000, 120), "", 80),
        text("Text", (0, 0), (1000, 120), "", 52),
        close_button(f"{c}/WatchVideoPanel", pos=(0, -180)),
    ], size=(1100, 560))
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, []), main_panel, store, settings,
                                   exit_panel, spin_offer, wheel_panel, message, coins()])
    menu = {"name": "Menu", "components": [
        {"type": "MainMenu", "fields": {
            "MainMenuPanel": f"{c}/MainMenuPanel", "ExitPanel": f"{c}/ExitPanel",
            "SettingPanel": f"{c}/SettingPanel", "StorePanel": f"{c}/StorePanel",
            "sceneToLoad": "InApp", "clicksound": "Click",
            "WatchVideoPanel": f"{c}/WatchVideoPanel",
            "Heading": f"{c}/WatchVideoPanel/Heading", "WatchVideoText": f"{c}/WatchVideoPanel/Text",
            "spinwheel": f"{c}/SpinWheelPanel/Wheel", "WatchSpinVideo": f"{c}/WatchSpinVideo",
            "SpnerOn": f"{c}/SpinWheelPanel/Spinning", "spinwheelPanel": f"{c}/SpinWheelPanel"}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}}]}
    write(SCENES / "MainMenu.json", {"objects": [camera(), ad_load(), ui_canvas, menu,
                                                 wallet(f"{c}/Coins/CoinText")]})


# --- LevelSelector ------------------------------------------------------------------------------


def level_selector():
    c = "/Canvas"
    sel = "/Selector"

    def sel_call(method, argument=None):
        return [call(sel, "CLManager", method, argument)]

    mode_buttons = []
    for i, name in enumerate(MODES):
        lock = ui("Lock", [[1, 1], [1, 1]], (1, 1), (-20, -20), (110, 110),
                  [image(WHITE, sprite="Lock", raycastTarget=False)])
        counter = text("AdsText", (0, -170), (300, 70), "0/2", 52, active=False)
        tile = button(f"Mode{i}", (-560 + 560 * i, -30), name, WHITE, [], size=(460, 460),
                      font=60, sprite="ModeCareer" if i == 0 else "ModeLocked",
                      children_first=[lock, counter])
        # The mode's name sits in a strip along the bottom of its tile, under the picture.
        caption = tile["children"][-1]
        caption["components"][0]["fields"].update(
            {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, -72], "sizeDelta": [0, 72]})
        mode_buttons.append(tile)
    modes_panel = ui("ModesPanel", FULL, size=(0, 0), comps=[image([0, 0, 0, 0])], children=[
        text("Title", (0, 255), (1600, 110), "Choose a mode", 80),
        *mode_buttons,
        button("BackButton", (0, -420), "Back", BLUE, sel_call("Back_TO_Inapp"), size=(340, 110)),
    ])
    grid = f"{c}/LevelsPanel/Scroll/Viewport/Grid"
    template = ui("LevelTemplate", [[0, 1], [0, 1]], (0, 1), (0, 0), (200, 200),
                  [image(WHITE), {"type": "Button"},
                   {"type": "ScaleAnimation", "enabled": False,
                    "fields": {"loop": True, "Duration": 0.6, "Delay": 0,
                               "startScale": [0.85, 0.85, 0.85], "TweenType": "InOutSine"}}],
                  [label("1", 80)], active=False)
    levels_panel = ui("LevelsPanel", FULL, size=(0, 0), comps=[image([0, 0, 0, 0])], children=[
        text("Title", (0, 255), (1600, 110), "Choose a level", 80),
        ui("Scroll", pos=(0, -60), size=(1400, 540),
           comps=[image([0, 0, 0, 0.3]),
                  {"type": "ScrollView", "fields": {"content": grid,
                                                    "viewport": f"{c}/LevelsPanel/Scroll/Viewport",
                                                    "horizontal": False, "vertical": True}}],
           children=[ui("Viewport", FULL, size=(-40, -40), comps=[{"type": "RectMask"}], children=[
               ui("Grid", [[0, 1], [1, 1]], (0.5, 1), (0, 0), (0, 600),
                  [{"type": "GridLayoutGroup",
                    "fields": {"cellSize": [200, 200], "spacing": [40, 40], "columns": 5,
                               "padding": {"left": 120, "right": 0, "top": 20, "bottom": 20},
                               "fitContent": True}}],
                  [template])])]),
        button("BackButton", (0, -420), "Back", BLUE, sel_call("Back_TO_Mode"), size=(340, 110)),
    ], active=False)
    not_available = panel("VideoNotAvailable", [
        text("Heading", (0, 110), (1000, 120), "Video Not Available", 80),
        text("Text", (0, -10), (1000, 100), "Please try again later.", 52),
        default(button("OkButton", (0, -160), "OK", BLUE,
                       sel_call("ClosePopup", f"{c}/VideoNotAvailable"), size=(300, 110))),
    ], size=(1100, 520))
    congrats = panel("CongratulationPopup", [
        text("Heading", (0, 110), (1000, 120), "Congratulations", 80),
        text("Text", (0, -10), (1000, 100), "Prank mode is unlocked!", 52),
        default(button("OkButton", (0, -160), "OK", GREEN,
                       sel_call("ClosePopup", f"{c}/CongratulationPopup"), size=(300, 110))),
    ], size=(1100, 520))
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, []), modes_panel, levels_panel,
                                   not_available, congrats, coins()])
    selector = {"name": "Selector", "components": [
        {"type": "CLManager", "fields": {
            "gameData": "LevelCatalogue", "levelsPanels": f"{c}/LevelsPanel",
            "ModesPanels": f"{c}/ModesPanel",
            "modeButton": [f"{c}/ModesPanel/Mode{i}" for i in range(len(MODES))],
            "modeAdsText": [f"{c}/ModesPanel/Mode{i}/AdsText" for i in range(len(MODES))],
            "levelSelectionTemplate": f"{grid}/LevelTemplate", "ButonClick": "Click",
            "VideoNotAvailble": f"{c}/VideoNotAvailable",
            "CongratulationPopup": f"{c}/CongratulationPopup"}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}}]}
    write(SCENES / "LevelSelector.json", {"objects": [camera(), ad_load(), ui_canvas, selector,
                                                      wallet(f"{c}/Coins/CoinText")]})


# --- Loading ------------------------------------------------------------------------------------


def loading():
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, [
        text("Title", (0, 120), (1600, 160), "Getting the house ready", 96),
        text("Hint", (0, 0), (1600, 90), "Tap the task buttons to get each job done.", 48,
             [0.85, 0.88, 0.95, 1]),
        bar("Bar", (0, -200), (1000, 56)),
    ])])
    loader = {"name": "Loader", "components": [
        {"type": "Loading", "fields": {"loadingFiller": "/Canvas/Background/Bar/Fill",
                                       "sceneToLoad": "MainScene"}}]}
    write(SCENES / "Loading.json", {"objects": [camera(), ad_load(), ui_canvas, loader]})


def build_list():
    scenes = ["SplashScene", "MainMenu", "InApp", "LevelSelector", "Loading", "MainScene",
              "Sandbox", "HouseTour", "DriveTour"]
    (CONTENT / "build.json").write_text(json.dumps({"scenes": scenes}) + "\n")
    print("wrote content/build.json")


if __name__ == "__main__":
    assets()
    long_lived()
    splash()
    main_menu()
    level_selector()
    loading()
    build_list()
