#!/usr/bin/env python3
"""Writes the scenes of the game's scene chain and what they need:

  content/scenes/shared/LongLived.json  the objects that live for the whole run (ads, analytics,
                                        music, the no-connection panel), included by SplashScene
  content/scenes/SplashScene.json       the timed bar, then the app-open ad
  content/scenes/MainMenu.json          play, the store's video offers, settings, exit, rating,
                                        share, the prize wheel and the daily reward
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

# The ad manager's large banner (a medium rectangle, 300 x 250 points) stands in the middle of the
# screen: about 675 x 563 canvas units on a 16:9 screen, less on a wider one. Every screen or panel
# shown with it keeps its buttons, sliders and texts out of this box around the middle (a little
# larger than the banner), above it, below it or beside it.
AD_BOX = (760, 640)
ABOVE_AD = 380   # the centre line of a row above the banner
BELOW_AD = -380  # the centre line of a row below it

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
            # The large banner shows over it: the title above the banner, the bar below.
            "children": [canvas("Panel", [screen("Shade", [0.05, 0.06, 0.1, 0.94], [
                text("Title", (0, ABOVE_AD), (1200, 120), "Loading...", 84),
                bar("Bar", (0, BELOW_AD), (900, 60)),
            ])], sort=40)]}


def wallet(coin_text=None, burst_from=None, counter="/Canvas/Coins"):
    """The scene's coin wallet. With `burst_from` (an element in the middle of the screen) its
    changes fly as coins between there and the counter's icon, with the coin sound; without
    `coin_text` the counter's own CoinCounter writes the number."""
    fields = {}
    if coin_text:
        fields["coinText"] = coin_text
    if burst_from:
        fields.update({"coinFlyPrefab": "/[Templates]/FlyingCoin",
                       "addTarget": f"{counter}/CoinIcon", "addSpawnPoint": burst_from,
                       "subTarget": burst_from, "subSpawnPoint": f"{counter}/CoinIcon",
                       "audioSource": "/Wallet", "coinCollectClip": "Coin"})
    comps = [{"type": "ScoreManager", "fields": fields}]
    if burst_from:
        comps.append({"type": "AudioSource", "fields": {"playOnAwake": False}})
    return {"name": "Wallet", "components": comps}


def flying_coin():
    """The template of one coin of the wallet's burst."""
    return {"name": "FlyingCoin", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [72, 72]}},
        {"type": "Image", "fields": {"sprite": "Coin", "raycastTarget": False}}]}


def coins(name="Coins", pos=(40, -230), rolling=False, size=(320, 100)):
    """The coin counter in the top-left corner, below the small banner. A rolling one counts on
    to each new balance (CoinCounter) instead of being written by the wallet."""
    number = [text_comp("0", 52)]
    if rolling:
        number.append({"type": "CoinCounter"})
    return ui(name, [[0, 1], [0, 1]], (0, 1), pos, size, [image([0, 0, 0, 0.45])], [
        ui("CoinIcon", [[0, 0.5], [0, 0.5]], (0, 0.5), (20, 0), (64, 64),
           [image(WHITE, sprite="Coin")]),
        ui("CoinText", FULL, pos=(40, 0), size=(-80, 0), comps=number)])


def burst_point(name="CoinBurst", pos=(0, 0)):
    """Where the wallet's coins start from (and go to when coins are taken)."""
    return ui(name, pos=pos, size=(10, 10))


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
               overlay("AdLoading", 50, SHADE, [text("Text", (0, ABOVE_AD), (900, 160),
                                                     "Loading ad...", 64)]),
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


# The daily reward's seven days and their coins (DailyReward pays them in this order).
DAY_COINS = [200, 500, 800, 1000, 1200, 1500, 2000]
# The prize wheel's segments, 1 to 8 (the picture "Wheel" shows them in the same order,
# tools/make_art.py).
WHEEL_PRIZES = [100, 250, 50, 500, 150, 1000, 200, 300]
STORE = "/Canvas/StorePanel"
DAILY = "/Daily"


def daily_reward():
    """The daily reward: the calendar of seven day boxes over a dimmed backdrop (today's box
    lit, pulsing and saying "Collect", the days already paid ticked), and the panel that says
    what was collected. The check opens them itself, when the day has come."""
    c = "/Canvas/DailyReward"
    back = ui("Backdrop", FULL, size=(0, 0), comps=[image(SHADE)], active=False)
    days = []
    for i, amount in enumerate(DAY_COINS):
        # Today's box is lit and says "Collect" (the check shows its "Today"); a paid day has
        # its tick.
        today = ui("Today", FULL, size=(0, 0), active=False, children=[
            ui("Light", FULL, size=(60, 60),
               comps=[image(WHITE, sprite="GlowFrame", raycastTarget=False)]),
            ui("Collect", [[0.5, 0], [0.5, 0]], (0.5, 0.5), (0, 0), (170, 46),
               comps=[image(GREEN, raycastTarget=False)], children=[label("Collect", 32)]),
        ])
        box = ui(f"Day{i + 1}", pos=(-615 + 205 * i, -30), size=(180, 250),
                 comps=[image([0.98, 0.93, 0.82, 1], sprite="Panel"),
                        # Only today's box can be tapped, so focus starts on it.
                        {"type": "Button", "fields": {"interactable": False, "isDefault": True}},
                        {"type": "ScaleAnimation", "enabled": False,
                         "fields": {"loop": True, "Duration": 0.55, "Delay": 0,
                                    "startScale": [0.9, 0.9, 0.9], "TweenType": "InOutSine"}}],
                 children=[
                     text("Title", (0, 92), (170, 50), f"Day {i + 1}", 36, INK),
                     ui("Coin", pos=(0, 10), size=(84, 84),
                        comps=[image(WHITE, sprite="Coin", raycastTarget=False)]),
                     text("Amount", (0, -62), (170, 50), str(amount), 38, INK),
                     today,
                     ui("Tick", [[1, 1], [1, 1]], (0.5, 0.5), (-18, -18), (64, 64),
                        comps=[image(WHITE, sprite="Tick", raycastTarget=False)], active=False),
                 ])
        days.append(box)
    calendar = panel("Calendar", [
        text("Title", (0, 250), (1400, 110), "Daily reward", 84, GOLD),
        text("Text", (0, 170), (1400, 70), "Come back every day: the rewards grow for a week.",
             42),
        ui("Days", FULL, size=(0, 0), children=days),
        button("CloseButton", (0, -270), "Later", GREY,
               [call(DAILY, "DailyReward", "hideTarget", f"{c}/Calendar"),
                call(DAILY, "DailyReward", "hideTarget", f"{c}/Backdrop")], size=(260, 90),
               font=40),
    ], size=(1560, 680))
    collected = panel("Collected", [
        text("Heading", (0, 130), (1000, 110), "Congratulations!", 80, GOLD),
        ui("Coin", pos=(-330, -10), size=(110, 110),
           comps=[image(WHITE, sprite="Coin", raycastTarget=False)]),
        text("Text", (40, -10), (700, 100), "", 52),
        default(button("OkButton", (0, -160), "OK", GREEN,
                       [call(DAILY, "DailyReward", "okayButton")], size=(300, 110))),
    ], size=(1100, 480))
    holder = ui("DailyReward", FULL, size=(0, 0), children=[back, calendar, collected])
    component = {"name": "Daily", "components": [{"type": "DailyReward", "fields": {
        "_WaitBeforeActivating": 0.2, "RewardsBackPanel": f"{c}/Backdrop",
        "RewardsText": f"{c}/Collected/Text", "RewardsPanel": f"{c}/Calendar",
        "dayRewardButton": [f"{c}/Calendar/Days/Day{i + 1}" for i in range(len(DAY_COINS))],
        "RewardCollectedPanel": f"{c}/Collected",
        "dayClaimedMarks": [f"{c}/Calendar/Days/Day{i + 1}/Tick" for i in range(len(DAY_COINS))],
        "dayTodayMarks": [f"{c}/Calendar/Days/Day{i + 1}/Today" for i in range(len(DAY_COINS))]}}]}
    return holder, component


def store_panel():
    """The store: one row per rewarded-video offer (AdsWatch's four counters, and the bonus
    mode of UnlockOnVideo), each with its counter and a watch button, and the result popups."""
    def row(name, y, title, what, counter, calls):
        return ui(name, pos=(0, y), size=(1300, 120), comps=[image([1, 1, 1, 0.08])], children=[
            ui("Video", [[0, 0.5], [0, 0.5]], (0, 0.5), (20, 0), (84, 84),
               [image(WHITE, sprite="Video", raycastTarget=False)]),
            ui("Title", [[0, 0.5], [0, 0.5]], (0, 0.5), (130, 18), (700, 56),
               [text_comp(title, 44, align="MiddleLeft")]),
            ui("What", [[0, 0.5], [0, 0.5]], (0, 0.5), (130, -30), (700, 40),
               [text_comp(what, 30, [0.8, 0.84, 0.92, 1], align="MiddleLeft")]),
            ui("Counter", [[1, 0.5], [1, 0.5]], (1, 0.5), (-330, 0), (160, 70),
               [text_comp(counter, 48, GOLD)]),
            video_offer(button("WatchButton", (-20, 0), "Watch video", ORANGE, calls,
                               size=(280, 96), font=38, anchor=[[1, 0.5], [1, 0.5]])),
        ])

    def store_call(method, component="AdsWatch"):
        return [call(STORE, component, method)]

    rows = [
        row("Coins", 200, "500 coins", "after 3 videos", "0/3", store_call("Get500Coins")),
        row("Levels", 80, "Unlock all levels", "after 5 videos", "0/5",
            store_call("UnlockAllLevels")),
        row("Modes", -40, "Unlock all modes", "after 3 videos", "0/3", store_call("UnlockAllModes")),
        row("Dresses", -160, "Unlock every dress and accessory", "after 5 videos", "0/5",
            store_call("UnlockAllPlayersFunc")),
        row("BonusMode", -280, "Unlock the bonus mode", "after 3 videos, ready when it comes",
            "0 / 3", store_call("UnlockMode_1", "UnlockOnVideo")),
    ]
    for r in rows:  # the button's own anchor: the row's right edge
        r["children"][-1]["components"][0]["fields"]["pivot"] = [1, 0.5]
        r["components"][0]["fields"]["sizeDelta"] = [1300, 110]
    # Below the small banner and beside the coin counter.
    store = panel("StorePanel", [
        text("Title", (0, 355), (1000, 100), "Store", 80),
        text("Text", (0, 290), (1300, 56), "Watch videos to earn coins and unlock the game.", 40),
        *rows,
        default(button("BackButton", (0, -380), "Back", BLUE, menu_call("closeStore"),
                       size=(280, 90), font=40)),
    ], size=(1500, 860), pos=(0, -90))
    store["components"] += [
        {"type": "AdsWatch", "fields": {
            "videoWatchedPopup": "/Canvas/StoreResult", "HeadingText": "/Canvas/StoreResult/Heading",
            "videoWatchedText": "/Canvas/StoreResult/Text",
            "videoNotAvailble": "Video Not Available", "videoWatched": "Congratulations!",
            "For500Coins": f"{STORE}/Coins/Counter", "UnlockLevels": f"{STORE}/Levels/Counter",
            "ModeVideoText": f"{STORE}/Modes/Counter",
            "UnlockAllPlayersText": f"{STORE}/Dresses/Counter",
            "TotalVideo500Coins": 3, "TotalVideoLevels": 5, "TotalVideoAllModes": 3,
            "TotalVideoAllPlayers": 5, "WrongSound": "Fail", "SuccessClip": "Success"}},
        {"type": "UnlockOnVideo", "fields": {
            "HuntingModeText": f"{STORE}/BonusMode/Counter", "TotalVideoHuntingMode": 3,
            "videoWatchedPopup": "/Canvas/BonusResult", "Heading": "/Canvas/BonusResult/Heading",
            "videoWatchedText": "/Canvas/BonusResult/Text", "videoNotAvailble": "Video",
            "ButonClick": "Click", "ErrorClip": "Fail"}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}}]
    result = panel("StoreResult", [
        text("Heading", (0, 150), (1000, 110), "", 76, GOLD),
        text("Text", (0, 10), (1000, 160), "", 48),
        close_button("/Canvas/StoreResult", pos=(0, -170)),
    ], size=(1100, 520))
    bonus = panel("BonusResult", [
        ui("Heading", pos=(0, 140), size=(130, 130), comps=[image(WHITE, sprite="Video")]),
        text("Text", (0, 0), (1000, 100), "", 48),
        close_button("/Canvas/BonusResult", pos=(0, -170)),
    ], size=(1100, 520))
    return store, result, bonus


def wheel_panels():
    """The prize wheel: the wheel (SpiningManager, its picture's segments in WHEEL_PRIZES order)
    under its pointer, which closes itself when the prize is paid, and the prize panel."""
    c = "/Canvas"
    w = f"{c}/SpinWheelPanel/Wheel"
    wheel = ui("Wheel", pos=(0, -20), size=(560, 560),
               comps=[image(WHITE, sprite="Wheel", raycastTarget=False),
                      {"type": "SpiningManager", "fields": {
                          "congrats": f"{c}/SpinPrize", "winText": f"{c}/SpinPrize/Text",
                          "PrizeName": WHEEL_PRIZES, "audioSource": w, "spin": "WheelSpin",
                          "collect": "Success", "SpinerPanel": f"{c}/SpinWheelPanel"}},
                      {"type": "AudioSource", "fields": {"playOnAwake": False}}])
    wheel_panel = panel("SpinWheelPanel", [
        text("Title", (0, 330), (1000, 100), "Prize wheel", 80, GOLD),
        ui("Rim", pos=(0, -20), size=(640, 640),
           comps=[image([1, 0.85, 0.4, 0.55], sprite="Glow", raycastTarget=False)]),
        wheel,
        ui("Pointer", pos=(0, 255), size=(84, 112),
           comps=[image(WHITE, sprite="WheelPointer", raycastTarget=False)]),
        text("Spinning", (0, -340), (800, 70), "Spinning... good luck!", 48, active=False),
    ], size=(1000, 820))
    prize = panel("SpinPrize", [
        text("Heading", (0, 150), (1000, 110), "Congratulations!", 80, GOLD),
        ui("Coin", pos=(-360, 0), size=(110, 110),
           comps=[image(WHITE, sprite="Coin", raycastTarget=False)]),
        text("Text", (40, 0), (760, 150), "", 50),
        close_button(f"{c}/SpinPrize", pos=(0, -170), caption="Collect"),
    ], size=(1100, 520))
    return wheel_panel, prize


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
    store, store_result, bonus_result = store_panel()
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
        default(button("CloseButton", (0, -240), "Back", BLUE, menu_call("SettingClose"),
                       size=(320, 110))),
    ])
    settings["components"].append(
        {"type": "SettingMusic", "fields": {"SoundCheck": f"{c}/SettingPanel/SoundToggle",
                                            "VolumeSlider": f"{c}/SettingPanel/MusicSlider",
                                            "ButtonClick": "Click"}})
    # The exit question comes with the large banner: the question above it, the answers below.
    exit_panel = panel("ExitPanel", [
        text("Title", (0, ABOVE_AD), (1000, 140), "Quit the game?", 90),
        button("YesButton", (-220, BELOW_AD), "Yes", RED, menu_call("YesExit"), size=(340, 120)),
        default(button("NoButton", (220, BELOW_AD), "No", BLUE, menu_call("NOExit"),
                       size=(340, 120))),
    ], size=(1100, 960))
    spin_offer = panel("WatchSpinVideo", [
        text("Title", (0, 200), (1000, 120), "Free spin used", 80),
        text("Text", (0, 40), (1000, 160), "Come back tomorrow, or watch a video for one more.",
             46),
        video_offer(button("WatchButton", (-220, -200), "Watch video", ORANGE,
                           menu_call("Getspins"), size=(400, 120))),
        default(button("CloseButton", (220, -200), "Close", BLUE,
                       menu_call("HideGameObeject", f"{c}/WatchSpinVideo"), size=(340, 120))),
    ], size=(1100, 640))
    wheel_panel, prize = wheel_panels()
    message = panel("WatchVideoPanel", [
        text("Heading", (0, 150), (1000, 120), "", 80),
        text("Text", (0, 0), (1000, 120), "", 52),
        close_button(f"{c}/WatchVideoPanel", pos=(0, -180)),
    ], size=(1100, 560))
    daily, daily_component = daily_reward()
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, []), main_panel, store, settings,
                                   exit_panel, spin_offer, wheel_panel, prize, message,
                                   store_result, bonus_result, daily, burst_point(),
                                   coins(rolling=True)])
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
                                                 daily_component,
                                                 wallet(burst_from=f"{c}/CoinBurst")],
                                     "templates": [flying_coin()]})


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
        if i == 0:
            default(tile)  # the first mode is always open: focus starts there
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
    # The large banner shows for the whole scene: the title above it, the hint and the bar below.
    ui_canvas = canvas("Canvas", [screen("Background", BACKDROP, [
        text("Title", (0, ABOVE_AD + 20), (1600, 140), "Getting the house ready", 90),
        text("Hint", (0, BELOW_AD + 40), (1600, 70), "Tap the task buttons to get each job done.",
             44, [0.85, 0.88, 0.95, 1]),
        bar("Bar", (0, BELOW_AD - 60), (1000, 56)),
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
