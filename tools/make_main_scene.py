#!/usr/bin/env python3
"""Writes the generated parts of the gameplay scene "MainScene":

  content/scenes/main/hud.json     the in-level canvases: the HUD (pause, skip, coins, minimap),
                                   the walking controls, the task button, a checkpoint's start
                                   button, the dialogue box, the instruction box, the success
                                   panels with their doubled-coins offer, the failure and pause
                                   panels, the item panel, the popups, the reward pickups' popups
                                   and the mystery gift, the fade,
                                   the first-run panel, the settings canvas and the driving canvas,
                                   the onboarding object that GameManager switches on, the reward
                                   pickups' RewardManager and TimerManager, and the scene's own
                                   ad-loading panel
  content/scenes/main/marker.json  the marker a task point shows, a copy of the shared template
                                   "TaskMarker" that a level includes as the point's child
  content/scenes/main/pickup_*.json the looks of the reward pickups (coins, briefcase, gift, run),
                                   which a level includes as the pickup's child
  content/assets/hud.json          the minimap panel's animation controller
  content/scenes/DriveTour.json    a small scene to drive the family car on the street with its
                                   follow camera and the driving canvas

Nothing here is what a level designer edits: MainScene.json itself (the house, the game
manager with its level lists, the cameras, the wallet and one include per level), the levels
under content/scenes/levels/ and the catalogue content/assets/catalogue.json are written by
hand and are never touched by this script. The paths of the elements below are what
MainScene.json's game manager names, so renaming one here means changing it there too.

The layout helpers are the chain scenes' (tools/make_chain_scenes.py): a 1920 x 1080 canvas,
buttons with a readable text child, since the autoplay bot reads what is on screen."""
import json

from make_chain_scenes import (BLUE, CENTER, CONTENT, FULL, GOLD, GREEN, GREY, INK, ORANGE, RED,
                               SCENES, SHADE, WHITE, ad_load, burst_point, button, call, canvas,
                               coins, default, image, label, panel, text, text_comp, ui,
                               video_offer, write)

GM = "/Manager"
C = "/Canvas"
DARK = [0.08, 0.09, 0.14, 0.78]
CLEAR = [0, 0, 0, 0]

TOP_LEFT = [[0, 1], [0, 1]]
TOP_RIGHT = [[1, 1], [1, 1]]
BOTTOM_LEFT = [[0, 0], [0, 0]]
BOTTOM_RIGHT = [[1, 0], [1, 0]]
BOTTOM = [[0.5, 0], [0.5, 0]]
TOP = [[0.5, 1], [0.5, 1]]


def gm_call(method, argument=None):
    return [call(GM, "GameManager", method, argument)]


# The walking HUD keeps to the screen's edges: nothing of it lies in the middle two thirds (a
# sixth of the width from each side, a sixth of the height from the top and the bottom), where
# the task rings and markers a player walks to show, on landscape phones from 16:9 to 21:9 (a
# wider screen scales the canvas up a little, so the bottom row stays under 158 units). In canvas
# units at 1920 x 1080:
EDGE_X = 320
EDGE_Y = 180


def icon_button(name, anchor, pivot, pos, sprite, caption, calls, size=150, hold=None,
                caption_width=150):
    """A round picture button with its caption under the picture. With `hold` it is a held
    button that holds the Input's button of that name while a finger is on it."""
    comps = [image(WHITE, sprite=sprite)]
    if hold:
        comps.append({"type": "HoldButton", "fields": {"inputButton": hold}})
    else:
        comps.append({"type": "Button", "fields": {"onClick": calls}})
    caption_box = ui("Label", [[0.5, 0], [0.5, 0]], (0.5, 1), (0, -4), (caption_width, 44),
                     comps=[text_comp(caption, 32)])
    o = ui(name, anchor, pivot, pos, (size, size), comps=comps, children=[caption_box])
    return o


def hud():
    """The HUD that GuiOn and GuiOff switch: pause, settings and skip in the top-right corner,
    the minimap in the top-left corner under the coins, and under the minimap the mode and level
    in play ("Mode 1 · Level 2", filled by the game manager when the level starts), which the
    autoplay bot reads to know which level it plays. All of it keeps out of the middle of the
    screen (EDGE_X, EDGE_Y). The minimap draws the floor plan (the house's MapPlan), the player
    as an arrow with her heading, the markers, and an arrow on its rim for a marker off the map;
    its mask clips the plan to the panel."""
    pause = icon_button("PauseButton", TOP_RIGHT, (1, 1), (-24, -215), "Pause", "Pause",
                        gm_call("PauseMenu"), size=110)
    settings = icon_button("SettingsButton", TOP_RIGHT, (1, 1), (-164, -215), "Settings",
                           "Settings", gm_call("Setting"), size=110)
    skip = button("SkipLevel", (-24, -420), "Skip level", ORANGE, gm_call("Skiplevel"),
                  size=(270, 90), font=38, anchor=TOP_RIGHT,
                  children_first=[ui("Video", [[0, 0.5], [0, 0.5]], (0, 0.5), (12, 0), (64, 64),
                                     [image(WHITE, sprite="Video", raycastTarget=False)])])
    video_offer(skip)
    skip["components"][0]["fields"]["pivot"] = [1, 1]
    skip["children"][-1]["components"][0]["fields"]["anchoredPosition"] = [34, 0]
    minimap = ui("Map", TOP_LEFT, (0, 1), (20, -318), (290, 290),
                 comps=[image([0.1, 0.14, 0.12, 0.85], raycastTarget=False),
                        {"type": "RectMask"},
                        {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}},
                        {"type": "AnimationController", "fields": {"controller": "MapPanel"}},
                        {"type": "MapCanvasController",
                         "fields": {"mapRadius": 18, "iconSize": 16, "clampToEdge": True,
                                    "arrowSprite": "MapArrow",
                                    "trackedColor": [0.25, 0.65, 1, 1]}}],
                 children=[ui("Frame", FULL, size=(0, 0),
                              comps=[image([1, 1, 1, 0.08], raycastTarget=False)]),
                           ui("Plan", FULL, size=(0, 0)),
                           ui("Icons", FULL, size=(0, 0))])
    mode_level = ui("ModeLevel", TOP_LEFT, (0, 1), (20, -616), (290, 64),
                    comps=[image([0, 0, 0, 0.45], raycastTarget=False)],
                    children=[label("", 36)])
    return ui("Hud", FULL, size=(0, 0), children=[pause, settings, skip, minimap, mode_level],
              active=False)


def walking_controls():
    """The joystick and the sprint button that the walking hand-over shows (Controls, Joystick,
    sprint), and the joystick hint of a player's first walk."""
    joystick = ui("Joystick", BOTTOM_LEFT, (0.5, 0.5), (170, 170), (260, 260),
                  comps=[image([1, 1, 1, 0.85], sprite="JoystickBase", raycastTarget=False)],
                  children=[ui("Knob", CENTER, size=(112, 112),
                               comps=[image(WHITE, sprite="JoystickKnob", raycastTarget=False)])],
                  active=False)
    sprint = icon_button("Sprint", BOTTOM_RIGHT, (1, 0), (-60, 60), "Sprint", "Run", [],
                         size=160, hold="Sprint")
    sprint["active"] = False
    # Tutorial hint 1 of the game manager: hidden once the player first sprints.
    sprint["children"].append(ui("Hint", [[0.5, 1], [0.5, 1]], (0.5, 0), (0, 10), (240, 46),
                                 comps=[text_comp("Hold to run", 32)]))
    # The first walk's hint, in the left column between the joystick and the level's tag.
    hint = ui("JoystickHint", BOTTOM_LEFT, (0, 0), (20, 306), (290, 86),
              comps=[image(DARK, raycastTarget=False)],
              children=[label("Push the stick up (or W) to walk", 30)], active=False)
    controls = ui("Controls", FULL, size=(0, 0), children=[joystick, sprint], active=False)
    return controls, hint


def task_panel():
    """The task button (TaskPerfrome, its picture is the task's icon) with the task's caption
    beside it, on a panel at the bottom of the screen."""
    return ui("TaskPanel", BOTTOM, (0.5, 0), (0, 8), (1080, 148),
              comps=[image(DARK, raycastTarget=False)], active=False, children=[
                  ui("TaskPerfrome", [[0, 0.5], [0, 0.5]], (0, 0.5), (16, 0), (130, 130),
                     comps=[image(WHITE, sprite="TaskHand"),
                            {"type": "Button", "fields": {"isDefault": True}}]),
                  ui("Caption", FULL, (0.5, 0.5), (84, 0), (-200, -16),
                     comps=[text_comp("", 44, align="MiddleLeft")]),
              ])


def drag_hint():
    """The hint of a player's first drag (GameManager.DragTutorial): shown by a drag task until
    the first touch. It takes no pointer, so the touch reaches what is dragged."""
    return ui("DragHint", TOP, (0.5, 1), (0, -260), (760, 150),
              comps=[image(DARK, raycastTarget=False)], active=False, children=[
                  ui("Hand", [[0, 0.5], [0, 0.5]], (0, 0.5), (24, 0), (110, 110),
                     comps=[image(WHITE, sprite="TaskHand", raycastTarget=False)]),
                  ui("Text", FULL, (0.5, 0.5), (70, 0), (-180, -20),
                     comps=[text_comp("Drag it to where it goes", 44, align="MiddleLeft")])])


def instruction():
    box = panel("Instruction", [
        text("Heading", (0, 190), (1000, 100), "Your job", 70, GOLD),
        text("Statement", (0, 30), (1040, 240), "", 50),
        default(button("Ok", (0, -190), "OK", GREEN, gm_call("ShowLevelRequirment"),
                       size=(300, 110))),
    ], size=(1200, 600))
    box["children"][2]["active"] = False
    return box


def home(pos):
    return button("HomeButton", pos, "Home", BLUE, gm_call("Home"), size=(320, 110))


def end_panels():
    """The success panels (each title says "Level Complete", which is how a player, and the
    autoplay bot, reads that the level was won), the failure panel ("Level Failed") and the
    pause panel. Each of them comes with the ad manager's large banner in the middle of the
    screen, so the panels keep the middle free: the title above it, the texts beside it and the
    buttons below it.

    A success panel first offers to double the level's coins for a video (JobDon, its
    "WellDone" child: the offer and the result of the video); "No thanks", or OK after the
    video, shows the ordinary panel ("Complete") with its buttons."""
    def coin_row(pos, font=60):
        return ui("Coins", pos=pos, size=(440, 110), children=[
            ui("Coin", [[0, 0.5], [0, 0.5]], (0, 0.5), (60, 0), (96, 96),
               comps=[image(WHITE, sprite="Coin", raycastTarget=False)]),
            ui("Amount", FULL, pos=(70, 0), size=(-140, 0), comps=[text_comp("200", font, GOLD)]),
        ])

    def end_panel(name, title, colour, left, right, buttons, title_font=80):
        children = [text("Title", (0, 350), (1600, 90), title, title_font, colour)]
        if left:
            children.append(text("Left", (-600, 0), (440, 400), left, 54))
        if right:
            children.append(text("Right", (600, 0), (440, 400), right, 48))
        return panel(name, children + buttons, size=(1760, 900))

    def success_panel(name, title, right, buttons, title_font=80):
        p = f"{C}/{name}"
        complete = ui("Complete", FULL, size=(0, 0), comps=[image(CLEAR, raycastTarget=False)],
                      children=[
                          text("Title", (0, 350), (1600, 90), title, title_font, GOLD),
                          coin_row((-600, 40)),
                          text("Left", (-600, -50), (440, 60), "coins earned", 40),
                          text("Right", (600, 0), (440, 400), right, 48),
                          *buttons])
        offer = ui("Offer", FULL, size=(0, 0), comps=[image(CLEAR)], children=[
            text("Title", (0, 350), (1600, 90), title, title_font, GOLD),
            coin_row((-600, 60)),
            text("Left", (-600, -40), (440, 120), "Well done! Double your coins?", 44),
            ui("Video", pos=(600, 40), size=(150, 150),
               comps=[image(WHITE, sprite="Video", raycastTarget=False)]),
            text("Right", (600, -90), (440, 90), "Watch a video for 200 more", 40),
            video_offer(button("WatchButton", (-220, -340), "Watch video", ORANGE,
                               [call(f"{p}/WellDone", "JobDon", "DoubleCOins")],
                               size=(400, 110))),
            default(button("NoThanksButton", (220, -340), "No thanks", GREY,
                           [call(f"{p}/WellDone", "JobDon", "Nothanks")], size=(340, 110))),
        ])
        result = ui("Result", FULL, size=(0, 0), comps=[image(CLEAR)], active=False, children=[
            ui("Heading", pos=(0, 330), size=(140, 140),
               comps=[image(WHITE, sprite="Coin", raycastTarget=False)]),
            text("Text", (-600, 0), (440, 300), "", 50),
            default(button("OkButton", (0, -340), "OK", GREEN,
                           [call(f"{p}/WellDone", "JobDon", "OkayDon")], size=(300, 110))),
        ])
        well_done = {"name": "WellDone", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [0, 0]}},
            {"type": "JobDon", "fields": {
                "GoodDon_Popup": f"{p}/WellDone/Offer", "LevelComplete_Popup": f"{p}/Complete",
                "WatchVideoPanel": f"{p}/WellDone/Result", "Heading": f"{p}/WellDone/Result/Heading",
                "WatchVideotext": f"{p}/WellDone/Result/Text", "VideoNotAvailable": "Video",
                "Congratulations": "Coin", "LevelScoreTxt": f"{p}/Complete/Coins/Amount",
                "LevelScoreTxt_1": f"{p}/WellDone/Offer/Coins/Amount"}}],
            "children": [offer, result]}
        return panel(name, [complete, well_done], size=(1760, 900))

    win = success_panel("Win", "Level Complete", "Well done!", [
        default(button("Next", (-200, -340), "Next", GREEN, [], size=(340, 110))),
        home((200, -340)),
    ])
    unlock = success_panel("UnlockMode", "Level Complete! New mode unlocked",
                           "A new mode is waiting for you.", [
                               default(button("NextMode", (-210, -340), "Next mode", GREEN,
                                              [], size=(380, 110))),
                               home((220, -340)),
                           ], title_font=70)
    complete = success_panel("CompleteGame", "Level Complete! Every level done",
                             "The whole family says thank you.", [default(home((0, -340)))],
                             title_font=70)
    loose = end_panel("Loose", "Level Failed", RED, None, "Have another go?", [
        default(button("Restart", (-200, -340), "Restart", GREEN, gm_call("Restart"),
                       size=(340, 110))),
        home((200, -340)),
    ])
    # The pause panel shows the level's instruction beside the banner, and offers the settings
    # as the HUD does (they close back to this panel).
    pause = end_panel("Pause", "Paused", WHITE, "", None, [
        default(button("Resume", (-400, -340), "Resume", GREEN, gm_call("Resume"),
                       size=(340, 110))),
        button("Settings", (0, -340), "Settings", BLUE, gm_call("Setting"), size=(340, 110)),
        home((400, -340)),
    ])
    pause["children"].insert(1, text("Text", (-590, 0), (430, 560), "", 40))
    return [win, unlock, complete, loose, pause]


REWARDS = "/Rewards"
# The mystery boxes: three, dealing these rewards (MistryGift's types) with their pictures.
MYSTERY_REWARDS = [("500", "Coins500"), ("1000", "Coins1000"), ("0", "Oops")]


def reward_popups():
    """The reward pickups' shared popups (RewardManager): the offer with its picture, text,
    countdown ring and line, watch and cancel; the panel shown while the video is asked for; the
    one after the reward. And the mystery gift's boxes and result (MistryGift)."""
    offer = ui("RewardOffer", BOTTOM, (0.5, 0), (0, 250), (1200, 330),
               comps=[image([0.1, 0.12, 0.2, 0.94])], active=False, children=[
                   ui("Glow", [[0, 0.5], [0, 0.5]], (0.5, 0.5), (150, 20), (240, 240),
                      comps=[image([1, 0.85, 0.35, 0.8], sprite="Glow", raycastTarget=False)]),
                   ui("Icon", [[0, 0.5], [0, 0.5]], (0.5, 0.5), (150, 20), (150, 150),
                      comps=[image(WHITE, sprite="GiftBox", raycastTarget=False)]),
                   ui("Text", FULL, (0.5, 0.5), (120, 70), (-320, -150),
                      comps=[text_comp("", 44, align="MiddleLeft")]),
                   ui("Timer", FULL, (0.5, 0.5), (120, 5), (-320, -270),
                      comps=[text_comp("", 40, GOLD, align="MiddleLeft")]),
                   # The countdown empties from right to left as the video draws near.
                   ui("Countdown", [[0, 0.5], [0, 0.5]], (0, 0.5), (300, -38), (560, 20),
                      comps=[image([0, 0, 0, 0.5], raycastTarget=False)],
                      children=[ui("Fill", FULL, size=(0, 0),
                                   comps=[image(GOLD, type="Filled", fillMethod="Horizontal",
                                                fillAmount=1, raycastTarget=False)])]),
                   video_offer(button("WatchButton", (150, -110), "Watch video", ORANGE, [],
                                      size=(360, 96), font=40)),
                   default(button("CancelButton", (470, -110), "Cancel", GREY,
                                  gm_call("HideObject", f"{C}/RewardOffer"), size=(240, 96),
                                  font=40)),
               ])
    loading = ui("LoadingVideo", FULL, size=(0, 0), comps=[image(SHADE)], active=False,
                 children=[text("Text", (0, 0), (1000, 120), "Loading video...", 64)])
    granted = panel("RewardGranted", [
        text("Heading", (0, 110), (1000, 110), "Reward!", 80, GOLD),
        text("Text", (0, -10), (1000, 100), "", 50),
        default(button("OkButton", (0, -150), "OK", GREEN,
                       gm_call("HideObject", f"{C}/RewardGranted"), size=(300, 110))),
    ], size=(1100, 480))
    g = f"{C}/MysteryGift"
    boxes = []
    for i in range(len(MYSTERY_REWARDS)):
        boxes.append(ui(f"Box{i + 1}", pos=(-380 + 380 * i, -20), size=(300, 360),
                        comps=[image([0.42, 0.3, 0.62, 1], sprite="Panel"), {"type": "Button"}],
                        children=[ui("Picture", pos=(0, 10), size=(240, 240),
                                     comps=[image(WHITE, sprite="GiftBox", raycastTarget=False)]),
                                  text("Label", (0, -150), (280, 50), f"Box {i + 1}", 36)]))
    gift_boxes = panel("Boxes", [
        text("Title", (0, 270), (1300, 100), "Mystery gift", 84, GOLD),
        text("Text", (0, 195), (1300, 60), "Pick a box!", 46),
        *boxes,
    ], size=(1400, 720), active=True)
    gift_result = panel("Result", [
        text("Heading", (0, 110), (1000, 110), "Mystery gift", 80, GOLD),
        text("Text", (0, -10), (1000, 100), "", 50),
        default(button("OkButton", (0, -150), "OK", GREEN, gm_call("HideObject", g),
                       size=(300, 110))),
    ], size=(1100, 480), active=False)
    gift = {"name": "MysteryGift", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        {"type": "MistryGift", "fields": {
            "mysteryButtons": [f"{g}/Boxes/Box{i + 1}" for i in range(len(MYSTERY_REWARDS))],
            "rewardImages": [f"{g}/Boxes/Box{i + 1}/Picture" for i in range(len(MYSTERY_REWARDS))],
            "rewards": [{"rewardType": t, "rewardSprite": sp} for t, sp in MYSTERY_REWARDS],
            "questionMarkSprite": "GiftBox", "Popup": f"{g}/Boxes", "CompletePopup": f"{g}/Result",
            "Popup_txt": f"{g}/Result/Text"}}],
        "children": [gift_boxes, gift_result]}
    return [offer, gift, granted, loading]


def rewards_object():
    """The level's RewardManager and TimerManager, on one object beside the canvas."""
    return {"name": "Rewards", "components": [
        {"type": "RewardManager", "fields": {
            "GetReward_Popup": f"{C}/RewardOffer",
            "VideoNotAvailable_Popup": f"{C}/VideoNotAvailable",
            "PostReward_Popup": f"{C}/RewardGranted", "LoadingAd": f"{C}/LoadingVideo",
            "b_WatchVideo": f"{C}/RewardOffer/WatchButton",
            "b_Cancle": f"{C}/RewardOffer/CancelButton",
            "PostRewardtext": f"{C}/RewardGranted/Text", "popuptxt": f"{C}/RewardOffer/Text",
            "ItemIcon": f"{C}/RewardOffer/Icon", "TimerTxt": f"{C}/RewardOffer/Timer",
            "TimerFill": f"{C}/RewardOffer/Countdown/Fill"}},
        {"type": "TimerManager"}]}


def popups():
    """The centre popups. They may open over a panel that has the large banner up (no video for
    the success panel's offer), so, like the end panels, they keep the middle free: the heading
    and the text above the banner, the button below it."""
    popup = panel("Popup", [
        text("Heading", (0, 400), (1000, 90), "", 66),
        text("Text", (0, 320), (1000, 70), "", 46),
        default(button("OkButton", (0, -370), "OK", BLUE, gm_call("HideObject", f"{C}/Popup"),
                       size=(300, 110))),
    ], size=(1100, 960))
    video_na = panel("VideoNotAvailable", [
        text("Heading", (0, 400), (1000, 90), "Video Not Available", 66),
        text("Text", (0, 320), (1000, 70), "Please try again later.", 46),
        default(button("OkButton", (0, -370), "OK", BLUE,
                       gm_call("HideObject", f"{C}/VideoNotAvailable"), size=(300, 110))),
    ], size=(1100, 960))
    # A short notice along the bottom edge (the top is the banner's).
    notification = ui("Notification", BOTTOM, (0.5, 0), (0, 40), (900, 90),
                      [image([0, 0, 0, 0.7], raycastTarget=False)], [label("", 44)],
                      active=False)
    # The item panel sits under the popups, which its "Not Enough coins" and "Video Not
    # Available" answers open over it.
    return [item_panel(), popup, video_na, notification]


ITEM_SLOTS = 3
DIALOGUE = "/Dialogue"  # the object of the ChatBox (and the game manager's Reference) in MainScene


def item_panel():
    """The items a level needs before play starts (GameManager.ItemRequirmentPop): up to three
    items side by side, each its picture (BuyItems[i], shown when the level needs that item) with
    its price, its Buy button and the tick that marks it owned; under them the button that gets
    every item for a video, the done button that starts play once everything is owned, and the
    way out for a player who cannot pay. The level's ItemRequirments fills the slots and wires
    the buy and video buttons. It leaves the coin counter in the top-left corner in view."""
    slots = []
    for i in range(ITEM_SLOTS):
        price = ui("Price", [[0.5, 0], [0.5, 0]], (0.5, 1), (0, -16), (240, 64),
                   comps=[image([0, 0, 0, 0.35], raycastTarget=False)], children=[
                       ui("Coin", [[0, 0.5], [0, 0.5]], (0, 0.5), (14, 0), (48, 48),
                          [image(WHITE, sprite="Coin", raycastTarget=False)]),
                       ui("Text", FULL, pos=(28, 0), size=(-70, 0), comps=[text_comp("0", 44)])])
        buy = button("Buy", (0, -136), "Buy", GREEN, [], size=(220, 84), font=42,
                     anchor=[[0.5, 0], [0.5, 0]])
        buy["components"][0]["fields"]["pivot"] = [0.5, 1]
        # The owned mark: a tick on the picture, and "Owned" where the Buy button was.
        tick = ui("Tick", FULL, size=(0, 0), comps=[image(CLEAR, raycastTarget=False)],
                  active=False, children=[
            ui("Mark", [[1, 1], [1, 1]], (0.5, 0.5), (-10, -10), (84, 84),
               [image(WHITE, sprite="Tick", raycastTarget=False)]),
            ui("Owned", [[0.5, 0], [0.5, 0]], (0.5, 1), (0, -136), (220, 84),
               comps=[text_comp("Owned", 42, GREEN)])])
        slots.append(ui(f"Item{i}", pos=((i - 1) * 360, 110), size=(200, 200),
                        comps=[image(WHITE, raycastTarget=False)],
                        children=[price, buy, tick], active=False))
    free = video_offer(button("Free", (-220, -300), "Get all free", ORANGE, [], size=(400, 110),
                              font=44,
                              children_first=[ui("Video", [[0, 0.5], [0, 0.5]], (0, 0.5), (14, 0),
                                                 (70, 70), [image(WHITE, sprite="Video",
                                                                  raycastTarget=False)])]))
    free["children"][-1]["components"][0]["fields"]["anchoredPosition"] = [36, 0]
    done = default(button("Done", (-220, -300), "Start", GREEN, gm_call("StartOk"),
                          size=(400, 110)))
    done["active"] = False
    leave = button("Home", (250, -300), "Home", BLUE, gm_call("Home"), size=(300, 110),
                   children_first=[ui("Icon", [[0, 0.5], [0, 0.5]], (0, 0.5), (14, 0), (70, 70),
                                      [image(WHITE, sprite="Home", raycastTarget=False)])])
    leave["children"][-1]["components"][0]["fields"]["anchoredPosition"] = [30, 0]
    return panel("ItemPop", [
        text("Title", (0, 330), (1000, 100), "Items needed", 70, GOLD),
        text("Text", (0, 262), (1100, 60), "Get these before you start:", 42),
        *slots, free, done, leave,
    ], size=(1180, 800))


def dialogue_box():
    """The dialogue box (ChatBox.DialogBox) along the bottom of the screen: the speaker's
    portrait in its frame on the left, the speaker's name and the line beside it, and the next
    button (ChatBox.NextBtn) or, on the last line of a talk, the close button (D_OffBtn) in the
    bottom-right corner. The box takes the pointer, so a tap on it never turns the camera."""
    def chat_call(method):
        return [call(DIALOGUE, "ChatBox", method)]

    # The portraits are round pictures with their own rim.
    frame = ui("Portrait", [[0, 0.5], [0, 0.5]], (0, 0.5), (24, 0), (252, 252), children=[
        ui("Photo", FULL, size=(0, 0),
           comps=[image(WHITE, raycastTarget=False, preserveAspect=True)])])
    name = ui("Name", TOP_LEFT, (0, 1), (300, -18), (600, 64),
              comps=[text_comp("", 46, GOLD, align="MiddleLeft")])
    # The line fills the box right of the portrait and left of the buttons' column.
    line = ui("Line", FULL, (0, 1), (300, -92), (-590, -112),
              comps=[text_comp("", 44, align="UpperLeft")])
    next_button = default(button("Next", (-24, 20), "Next", GREEN, chat_call("LevelStatements"),
                                 size=(240, 90), font=44, anchor=BOTTOM_RIGHT))
    next_button["components"][0]["fields"]["pivot"] = [1, 0]
    next_button["active"] = False
    close = default(button("Close", (-24, 20), "Close", BLUE, chat_call("BoxOff"),
                           size=(240, 90), font=44, anchor=BOTTOM_RIGHT))
    close["components"][0]["fields"]["pivot"] = [1, 0]
    close["active"] = False
    return ui("Dialog", BOTTOM, (0.5, 0), (0, 40), (1400, 300),
              comps=[image([0.1, 0.12, 0.2, 1])],
              children=[frame, name, line, next_button, close], active=False)


def checkpoint_button():
    """The start button that a TaskMasterPro checkpoint with `useButton` shows while it waits
    (its `buttonText` goes on the label, its `buttonIcon` on the picture)."""
    start = default(button("StartTask", (0, 24), "Start", GREEN, [], size=(460, 120), font=50,
                           anchor=BOTTOM))
    start["components"][0]["fields"]["pivot"] = [0.5, 0]
    start["active"] = False
    return start


def onboarding_panel():
    """The first-run panel: how to walk and look around; its button hands walking over."""
    return panel("FirstRun", [
        text("Title", (0, 190), (1000, 110), "How to walk", 80, GOLD),
        text("Text", (0, 30), (1040, 200),
             "Push the stick (or W A S D) to walk, drag to look around. "
             "Walk to the glowing rings to do each job.", 46),
        default(button("GotIt", (0, -190), "Got it", GREEN, gm_call("HideTrackPadOnBoarding"),
                       size=(320, 110))),
    ], size=(1200, 600))


def main_canvas():
    controls, joystick_hint = walking_controls()
    letterbox = ui("SkipBox", FULL, size=(0, 0), comps=[image(CLEAR, raycastTarget=False)],
                   active=False, children=[
                       ui("Top", [[0, 1], [1, 1]], (0.5, 1), (0, 0), (0, 110),
                          [image([0, 0, 0, 1], raycastTarget=False)]),
                       ui("Bottom", [[0, 0], [1, 0]], (0.5, 0), (0, 0), (0, 110),
                          [image([0, 0, 0, 1], raycastTarget=False)])])
    # The cutscene's skip is a rewarded video.
    cutscene_skip = video_offer(button("SkipButton", (-40, 40), "Skip", ORANGE, [],
                                       size=(220, 90), font=40, anchor=BOTTOM_RIGHT))
    cutscene_skip["components"][0]["fields"]["pivot"] = [1, 0]
    cutscene_skip["active"] = False
    banner = ui("Banner", BOTTOM, (0.5, 0), (0, 20), (900, 110),
                [image([0.95, 0.75, 0.2, 0.95], raycastTarget=False)],
                [label("More family fun tomorrow!", 44, INK)], active=False)
    fade = ui("Fade", FULL, size=(0, 0),
              comps=[image([0, 0, 0, 1], raycastTarget=False), {"type": "CanvasGroup"}],
              active=False)
    start_view = ui("StartView", FULL, size=(0, 0),
                    comps=[image([0.05, 0.06, 0.1, 1], raycastTarget=False),
                           {"type": "CanvasGroup"}], active=False)
    # The touch pad that turns the orbit camera takes no pointer itself: a drag that starts
    # off every other element is the camera's.
    track_pad = ui("TrackPad", FULL, size=(0, 0))
    # The pause panel goes over the popups (a pause opened over one goes back to it), the popups
    # over the end panels (no video for the success panel's offer).
    *ends, pause = end_panels()
    return canvas("Canvas", [
        track_pad, hud(), controls, joystick_hint, task_panel(), drag_hint(), checkpoint_button(),
        dialogue_box(), instruction(), onboarding_panel(), *ends, *reward_popups(), *popups(),
        pause, letterbox, cutscene_skip, banner, start_view, fade, burst_point(),
        coins(pos=(20, -215), size=(290, 90), rolling=True),
    ])


def settings_canvas():
    """Shown instead of the main canvas by the HUD's and the pause panel's settings buttons. The
    large banner comes with it in the middle of the screen, so, like the end panels, it keeps the
    middle free: the title above the banner, the sound switch left of it, the music slider right
    of it and the back button below it."""
    c = "/SettingsCanvas/Panel"
    box = panel("Panel", [
        text("Title", (0, 350), (1600, 90), "Settings", 80),
        text("SoundLabel", (-600, 110), (400, 90), "Sound", 56),
        ui("SoundToggle", pos=(-600, -20), size=(110, 110),
           comps=[image([0.25, 0.25, 0.3, 1]),
                  {"type": "Toggle", "fields": {"isOn": True, "graphic": f"{c}/SoundToggle/Check"}}],
           children=[ui("Check", FULL, size=(-30, -30), comps=[image(GREEN, raycastTarget=False)])]),
        text("MusicLabel", (600, 110), (400, 90), "Music", 56),
        ui("MusicSlider", pos=(600, -20), size=(420, 50),
           comps=[image([0.25, 0.25, 0.3, 1]),
                  {"type": "Slider", "fields": {"value": 1, "fillRect": f"{c}/MusicSlider/Fill",
                                                "handleRect": f"{c}/MusicSlider/Handle"}}],
           children=[ui("Fill", FULL, size=(0, 0), comps=[image(BLUE, raycastTarget=False)]),
                     ui("Handle", [[1, 0.5], [1, 0.5]], size=(50, 80),
                        comps=[image(WHITE, raycastTarget=False)])]),
        default(button("CloseButton", (0, -340), "Back", BLUE, gm_call("SettingOff"),
                       size=(320, 110))),
    ], size=(1760, 900), active=True)
    box["components"].append(
        {"type": "SettingMusic", "fields": {"SoundCheck": f"{c}/SoundToggle",
                                            "VolumeSlider": f"{c}/MusicSlider",
                                            "ButtonClick": "Click"}})
    return canvas("SettingsCanvas", [box], sort=5, active=False)


def driving_canvas(active=False, extra=None):
    """The car's pedals and steering: held buttons that hold the Input's buttons the car
    reads."""
    def pedal(name, anchor, pivot, pos, caption, colour, hold, size=(210, 210)):
        o = ui(name, anchor, pivot, pos, size,
               comps=[image(colour), {"type": "HoldButton", "fields": {"inputButton": hold}}],
               children=[label(caption, 44)])
        return o
    return canvas("DrivingCanvas", [
        pedal("Left", BOTTOM_LEFT, (0, 0), (60, 60), "Left", [0.2, 0.25, 0.35, 0.85], "Left"),
        pedal("Right", BOTTOM_LEFT, (0, 0), (300, 60), "Right", [0.2, 0.25, 0.35, 0.85],
              "Right"),
        pedal("Brake", BOTTOM_RIGHT, (1, 0), (-300, 60), "Brake", [0.7, 0.22, 0.22, 0.9],
              "Brake"),
        pedal("Accelerate", BOTTOM_RIGHT, (1, 0), (-60, 60), "Gas", [0.2, 0.6, 0.3, 0.9],
              "Accelerate"),
        *(extra or []),
    ], sort=2, active=active)


def onboarding_object():
    return {"name": "OnBoarding", "active": False,
            "components": [{"type": "OnBoarding",
                            "fields": {"OnboardingPanel": f"{C}/FirstRun",
                                       "JoytstickOnBoarding": f"{C}/JoystickHint"}}]}


def marker():
    """The shared task-point marker as an object a level includes under its task point."""
    doc = json.loads((CONTENT / "templates" / "markers.json").read_text())
    template = next(t for t in doc["templates"] if t["name"] == "TaskMarker")
    # On the minimap too, while the point is active (the point destroys its marker when the
    # player arrives).
    template = dict(template, name="Marker",
                    components=template["components"] + [
                        {"type": "MapMarker", "fields": {"color": [1, 0.82, 0.15, 1]}}])
    write(SCENES / "main" / "marker.json", {"objects": [template]})


def shape(name, kind, size, colour, glow=0.0, at=(0, 0, 0), rot=None, extra=None, children=None):
    """A shape of a pickup's look; `glow` lights it from within in its own colour."""
    slot = {"color": colour}
    if glow:
        slot["emission"] = [c * glow for c in colour[:3]]
    o = {"name": name, "transform": {"position": list(at)},
         "components": [{"type": "ShapeRenderer",
                         "fields": {"shape": kind, "size": list(size), "materials": [slot]}}] +
         (extra or [])}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if children:
        o["children"] = children
    return o


# The colour of a pickup on the minimap: apart from the task markers' gold.
PICKUP_MAP_COLOUR = [0.35, 0.9, 1, 1]


def pickup_look(name, prize):
    """A reward pickup's look, which its level includes under the pickup: a halo on the ground
    that pulses, and the prize floating above it, turning and glowing, with a light blue dot on
    the minimap. Tagged "Pickup", not "Marker": a player (and the autoplay bot) sees it as
    something to take on the way, while the way on is the task points'."""
    halo = shape("Halo", "Cylinder", (1.5, 0.02, 1.5), [1, 0.82, 0.25, 0.55], glow=0.9,
                 at=(0, 0.03, 0),
                 extra=[{"type": "ScaleTween", "fields": {
                     "EaseType": "InOutSine", "Time": 0.7, "Sscale": [1, 1, 1],
                     "FScale": [1.3, 1, 1.3], "Loop": True, "start": True}}])
    beam = shape("Beam", "Cylinder", (0.8, 2.4, 0.8), [1, 0.9, 0.5, 0.12], glow=0.5,
                 at=(0, 1.2, 0))
    spin = {"name": "Prize", "transform": {"position": [0, 0.95, 0], "scale": [1.6, 1.6, 1.6]},
            "components": [{"type": "Rotate"}], "children": prize}
    write(SCENES / "main" / f"pickup_{name}.json",
          {"objects": [{"name": "Look", "tag": "Pickup",
                        "components": [{"type": "MapMarker",
                                        "fields": {"color": PICKUP_MAP_COLOUR}}],
                        "children": [halo, beam, spin]}]})


def pickup_looks():
    gold = [1, 0.78, 0.2, 1]
    coins = [shape(f"Coin{i}", "Cylinder", (0.42, 0.07, 0.42), gold, glow=0.5,
                   at=(0.05 * (i % 2), 0.08 * i, 0)) for i in range(4)]
    pickup_look("coins", coins)
    leather = [0.45, 0.27, 0.12, 1]
    briefcase = [shape("Case", "Box", (0.62, 0.44, 0.18), leather, glow=0.25),
                 shape("Handle", "Box", (0.22, 0.08, 0.05), [0.25, 0.15, 0.07, 1], glow=0.2,
                       at=(0, 0.27, 0)),
                 shape("Clasp", "Box", (0.08, 0.06, 0.2), gold, glow=0.6, at=(0, 0.12, 0))]
    pickup_look("briefcase", briefcase)
    purple = [0.62, 0.32, 0.86, 1]
    ribbon = [1, 0.84, 0.3, 1]
    gift = [shape("Box", "Box", (0.5, 0.42, 0.5), purple, glow=0.35),
            shape("Lid", "Box", (0.56, 0.1, 0.56), purple, glow=0.45, at=(0, 0.24, 0)),
            shape("RibbonA", "Box", (0.1, 0.52, 0.52), ribbon, glow=0.6, at=(0, 0.03, 0)),
            shape("RibbonB", "Box", (0.52, 0.52, 0.1), ribbon, glow=0.6, at=(0, 0.03, 0)),
            shape("Bow", "Sphere", (0.2, 0.12, 0.2), ribbon, glow=0.7, at=(0, 0.33, 0))]
    pickup_look("gift", gift)
    shoe = [0.2, 0.55, 0.95, 1]
    run = [shape("Shoe", "Box", (0.22, 0.14, 0.5), shoe, glow=0.4),
           shape("Sole", "Box", (0.24, 0.05, 0.52), [1, 1, 1, 1], glow=0.3, at=(0, -0.09, 0)),
           shape("Wing", "Box", (0.04, 0.18, 0.28), [1, 1, 1, 1], glow=0.6, at=(0.14, 0.08, -0.05),
                 rot=(20, 0, 0))]
    pickup_look("run", run)


def hud_assets():
    doc = {"assets": [
        # The minimap panel: shown while "on" is set (the panel's controller fades it).
        {"kind": "animationController", "name": "MapPanel",
         "parameters": [{"name": "on", "type": "Bool"}], "defaultState": "Hidden",
         "states": [{"name": "Hidden", "length": 1, "loop": True},
                    {"name": "Shown", "length": 1, "loop": True}],
         "transitions": [
             {"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "on", "mode": "If"}]},
             {"from": "Shown", "to": "Hidden",
              "conditions": [{"parameter": "on", "mode": "IfNot"}]}]},
    ]}
    write(CONTENT / "assets" / "hud.json", doc)


def drive_tour():
    """The house and the street with the family car under the player's control: the car as
    content/scenes/house/family/car.json has it, but on the road, dynamic and with its
    controller on, and the driving camera following it."""
    car = json.loads((SCENES / "house" / "family" / "car.json").read_text())["objects"][0]
    car = json.loads(json.dumps(car))
    car["tag"] = "Player"
    car["transform"] = {"position": [-24, 0.02, -15.2], "rotation": [0, 90, 0]}
    for comp in car["components"]:
        if comp["type"] == "RigidBody":
            comp["fields"].update({"isKinematic": False, "drag": 0.05})
        if comp["type"] == "CarController":
            comp.pop("enabled", None)
    camera = {"name": "DrivingCamera", "tag": "MainCamera",
              "transform": {"position": [-31, 3, -15.2], "rotation": [12, 90, 0]},
              "components": [
                  {"type": "Camera", "fields": {"fieldOfView": 60,
                                                "backgroundColor": [0.55, 0.7, 0.85, 1]}},
                  {"type": "CarFollowCamera", "fields": {"target": "/Family/Car", "distance": 7,
                                                          "height": 2.8}}]}
    banner = ui("Banner", TOP_LEFT, (0, 1), (30, -220), (820, 130),
                comps=[image([0, 0, 0, 0.4], raycastTarget=False)], children=[
                    ui("Title", [[0, 1], [1, 1]], (0, 1), (28, -10), (-40, 64),
                       comps=[text_comp("Drive tour", 54, align="MiddleLeft")]),
                    ui("Hint", [[0, 0], [1, 0]], (0, 0), (28, 10), (-40, 50),
                       comps=[text_comp("Drive: W S or the arrows, steer: A D, or the pedals",
                                        32, align="MiddleLeft")])])
    sound = {"name": "Ambience", "components": [
        {"type": "AudioSource", "fields": {"clip": "Ambience", "loop": True, "playOnAwake": True,
                                           "volume": 0.5}}]}
    write(SCENES / "DriveTour.json", {"objects": [
        {"include": "house/house.json"}, {"include": "house/neighbourhood.json"},
        {"name": "Family", "children": [car]}, camera,
        driving_canvas(active=True, extra=[banner]), sound]})


if __name__ == "__main__":
    hud_assets()
    write(SCENES / "main" / "hud.json", {"objects": [main_canvas(), settings_canvas(),
                                                      driving_canvas(), onboarding_object(),
                                                      rewards_object(), ad_load()]})
    marker()
    pickup_looks()
    drive_tour()
