#!/usr/bin/env python3
"""Writes the family: content/scenes/house/family.json (mother, dad, boy, girl, the pet rabbit
and the family car under one root "Family", each character also in its own file beside it) and
content/assets/family.json (their materials, textures and animation controllers).

Every character is the same rig of shapes — hips, spine, head, arms with forearms and hands, legs
with shins and feet — under a child "Rig" scaled to the character's size, so one animation
controller drives all of them (one for the grown-ups and one for the children, which differ only
in how high their hips sit on a chair or a bed). Run: python3 tools/make_family.py
"""
import sys

sys.dont_write_bytecode = True  # the shared modules leave no __pycache__ in tools/
import content_kit as kit  # noqa: E402
from content_kit import obj, renderer  # noqa: E402

# --- the rig ------------------------------------------------------------------------------------

# Bone paths under a character (the object with the AnimationController).
PATHS = {
    "Hips": "Rig/Hips",
    "Spine": "Rig/Hips/Spine",
    "Head": "Rig/Hips/Spine/Head",
    "ArmL": "Rig/Hips/Spine/ArmL",
    "ForearmL": "Rig/Hips/Spine/ArmL/ForearmL",
    "ArmR": "Rig/Hips/Spine/ArmR",
    "ForearmR": "Rig/Hips/Spine/ArmR/ForearmR",
    "LegL": "Rig/Hips/LegL",
    "ShinL": "Rig/Hips/LegL/ShinL",
    "LegR": "Rig/Hips/LegR",
    "ShinR": "Rig/Hips/LegR/ShinR",
}
UPPER = ["Spine", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR"]
LOWER = ["Hips", "LegL", "ShinL", "LegR", "ShinR"]
HIP_HEIGHT = 0.95  # rig units: the hips' rest height; a grown-up's rig is scaled about 0.9

# Rotations are Euler degrees (x, y, z) of a bone in its parent. In this rig a negative x swings
# a leg or an arm forward and a positive x bends a knee; z < 0 lifts the left arm sideways and
# z > 0 the right one; a positive y turns the head to the right; a positive x bows the spine.


class Motion:
    """Keyframes of some bones: rotation keys per bone and, for the hips, position keys."""

    def __init__(self, length=0.0):
        self.length = length
        self.rot = {}
        self.pos = []

    def set(self, bone, *keys):
        """keys: (time, (x, y, z)) pairs, or one (x, y, z) for a still bone."""
        if len(keys) == 1 and not isinstance(keys[0][0], (tuple, list)):
            keys = ((0.0, keys[0]),)
        self.rot[bone] = [(t, tuple(v)) for t, v in keys]
        return self

    def hips(self, *keys):
        if len(keys) == 1 and not isinstance(keys[0][0], (tuple, list)):
            keys = ((0.0, keys[0]),)
        self.pos = [(t, tuple(v)) for t, v in keys]
        return self

    def moves(self):
        return self.length > 0


def still(**bones):
    m = Motion()
    for b, v in bones.items():
        m.set(b, v)
    return m


def mirror(v):
    return (v[0], -v[1], -v[2])


def arms(m, left, fore_left, right=None, fore_right=None):
    """Sets both arms; the right arm mirrors the left unless given."""
    m.set("ArmL", left)
    m.set("ForearmL", fore_left)
    m.set("ArmR", right if right is not None else mirror(left))
    m.set("ForearmR", fore_right if fore_right is not None else fore_left)
    return m


# Lower bodies: hips, legs and shins.


def stand():
    m = still(Hips=(0, 0, 0), LegL=(0, 0, 0), ShinL=(0, 0, 0), LegR=(0, 0, 0), ShinR=(0, 0, 0))
    return m.hips((0, HIP_HEIGHT, 0))


def walk():
    m = Motion(0.8)
    m.hips((0, (0, 0.95, 0)), (0.2, (0, 0.975, 0)), (0.4, (0, 0.95, 0)), (0.6, (0, 0.975, 0)),
           (0.8, (0, 0.95, 0)))
    m.set("Hips", (0, (0, -3, 0)), (0.4, (0, 3, 0)), (0.8, (0, -3, 0)))
    m.set("LegL", (0, (-25, 0, 0)), (0.4, (22, 0, 0)), (0.8, (-25, 0, 0)))
    m.set("LegR", (0, (22, 0, 0)), (0.4, (-25, 0, 0)), (0.8, (22, 0, 0)))
    m.set("ShinL", (0, (5, 0, 0)), (0.3, (6, 0, 0)), (0.4, (12, 0, 0)), (0.6, (45, 0, 0)),
          (0.8, (5, 0, 0)))
    m.set("ShinR", (0, (12, 0, 0)), (0.2, (45, 0, 0)), (0.4, (5, 0, 0)), (0.7, (6, 0, 0)),
          (0.8, (12, 0, 0)))
    return m


def run():
    m = Motion(0.6)
    m.hips((0, (0, 0.93, 0)), (0.15, (0, 0.99, 0)), (0.3, (0, 0.93, 0)), (0.45, (0, 0.99, 0)),
           (0.6, (0, 0.93, 0)))
    m.set("Hips", (0, (0, -5, 0)), (0.3, (0, 5, 0)), (0.6, (0, -5, 0)))
    m.set("LegL", (0, (-42, 0, 0)), (0.3, (35, 0, 0)), (0.6, (-42, 0, 0)))
    m.set("LegR", (0, (35, 0, 0)), (0.3, (-42, 0, 0)), (0.6, (35, 0, 0)))
    m.set("ShinL", (0, (15, 0, 0)), (0.2, (20, 0, 0)), (0.3, (30, 0, 0)), (0.45, (95, 0, 0)),
          (0.6, (15, 0, 0)))
    m.set("ShinR", (0, (30, 0, 0)), (0.15, (95, 0, 0)), (0.3, (15, 0, 0)), (0.5, (20, 0, 0)),
          (0.6, (30, 0, 0)))
    return m


def sit(hip_y):
    m = still(Hips=(0, 0, 0), LegL=(-88, 0, -3), ShinL=(88, 0, 0), LegR=(-88, 0, 3),
              ShinR=(88, 0, 0))
    return m.hips((0, hip_y, 0))


# Upper bodies: spine, head and arms. `rest` is what each lower body does with its arms when
# nothing else is asked.

REST_ARM = (0, 0, -4)


def rest_stand():
    m = Motion(3.0)
    m.set("Spine", (0, (0, 0, 0)), (1.5, (1.5, 0, 0)), (3.0, (0, 0, 0)))
    m.set("Head", (0, (0, 0, 0)), (1.5, (-1.5, 0, 0)), (3.0, (0, 0, 0)))
    m.set("ArmL", (0, (0, 0, -4)), (1.5, (2, 0, -6)), (3.0, (0, 0, -4)))
    m.set("ArmR", (0, (0, 0, 4)), (1.5, (2, 0, 6)), (3.0, (0, 0, 4)))
    m.set("ForearmL", (-10, 0, 0))
    m.set("ForearmR", (-10, 0, 0))
    return m


def rest_walk():
    m = Motion(0.8)
    m.set("Spine", (0, (3, 4, 0)), (0.4, (3, -4, 0)), (0.8, (3, 4, 0)))
    m.set("Head", (0, (-3, -3, 0)), (0.4, (-3, 3, 0)), (0.8, (-3, -3, 0)))
    m.set("ArmL", (0, (18, 0, -6)), (0.4, (-18, 0, -6)), (0.8, (18, 0, -6)))
    m.set("ArmR", (0, (-18, 0, 6)), (0.4, (18, 0, 6)), (0.8, (-18, 0, 6)))
    m.set("ForearmL", (0, (-10, 0, 0)), (0.4, (-30, 0, 0)), (0.8, (-10, 0, 0)))
    m.set("ForearmR", (0, (-30, 0, 0)), (0.4, (-10, 0, 0)), (0.8, (-30, 0, 0)))
    return m


def rest_run():
    m = Motion(0.6)
    m.set("Spine", (0, (12, 6, 0)), (0.3, (12, -6, 0)), (0.6, (12, 6, 0)))
    m.set("Head", (-10, 0, 0))
    m.set("ArmL", (0, (40, 0, -8)), (0.3, (-40, 0, -8)), (0.6, (40, 0, -8)))
    m.set("ArmR", (0, (-40, 0, 8)), (0.3, (40, 0, 8)), (0.6, (-40, 0, 8)))
    m.set("ForearmL", (0, (-75, 0, 0)), (0.3, (-95, 0, 0)), (0.6, (-75, 0, 0)))
    m.set("ForearmR", (0, (-95, 0, 0)), (0.3, (-75, 0, 0)), (0.6, (-95, 0, 0)))
    return m


def rest_sit():
    return arms(still(Spine=(-4, 0, 0), Head=(2, 0, 0)), (-25, 0, -8), (-45, 0, 0))


# The held poses that bool parameters ask for (upper body only).


def take():
    return arms(still(Spine=(18, 0, 0), Head=(-8, 0, 0)), (-65, 0, 6), (-25, 0, 0))


def take1():
    return arms(still(Spine=(0, 0, 0), Head=(5, 0, 0)), REST_ARM, (-10, 0, 0),
                (-25, 0, -5), (-95, 0, 0))


def tray():
    return arms(still(Spine=(-2, 0, 0), Head=(0, 0, 0)), (-20, 0, -4), (-78, 0, 0))


def use_mobile():
    return arms(still(Spine=(6, 0, 0), Head=(22, 0, 0)), (-30, 0, 12), (-85, 0, 0))


def ice_cream():
    m = Motion(1.2)
    m.set("Spine", (0, 0, 0))
    m.set("Head", (0, (-5, 0, 0)), (0.6, (0, 0, 0)), (1.2, (-5, 0, 0)))
    m.set("ArmL", REST_ARM)
    m.set("ForearmL", (-10, 0, 0))
    m.set("ArmR", (-30, 0, -8))
    m.set("ForearmR", (0, (-120, 0, 0)), (0.6, (-128, 0, 0)), (1.2, (-120, 0, 0)))
    return m


def clean():
    m = Motion(1.0)
    m.set("Spine", (25, 0, 0))
    m.set("Head", (-10, 0, 0))
    m.set("ArmR", (0, (-55, 0, -5)), (0.25, (-60, 0, -22)), (0.5, (-55, 0, -5)),
          (0.75, (-50, 0, 12)), (1.0, (-55, 0, -5)))
    m.set("ForearmR", (-25, 0, 0))
    m.set("ArmL", (-20, 0, -10))
    m.set("ForearmL", (-40, 0, 0))
    return m


def fry():
    m = Motion(0.5)
    m.set("Spine", (8, 0, 0))
    m.set("Head", (5, 0, 0))
    m.set("ArmR", (-45, 0, -5))
    m.set("ForearmR", (0, (-50, 0, 0)), (0.25, (-62, 0, 0)), (0.5, (-50, 0, 0)))
    m.set("ArmL", (-40, 0, 5))
    m.set("ForearmL", (-45, 0, 0))
    return m


def wash1():
    m = Motion(0.6)
    m.set("Spine", (15, 0, 0))
    m.set("Head", (-5, 0, 0))
    m.set("ArmL", (0, (-50, 0, 10)), (0.3, (-55, 0, 20)), (0.6, (-50, 0, 10)))
    m.set("ArmR", (0, (-55, 0, -20)), (0.3, (-50, 0, -10)), (0.6, (-55, 0, -20)))
    m.set("ForearmL", (-40, 0, 0))
    m.set("ForearmR", (-40, 0, 0))
    return m


def nervous():
    m = Motion(0.4)
    m.set("Spine", (5, 0, 0))
    m.set("Head", (0, (0, 4, 0)), (0.2, (0, -4, 0)), (0.4, (0, 4, 0)))
    m.set("ArmL", (-40, 0, 15))
    m.set("ArmR", (-40, 0, -15))
    m.set("ForearmL", (0, (-105, 0, 0)), (0.2, (-115, 0, 0)), (0.4, (-105, 0, 0)))
    m.set("ForearmR", (0, (-110, 0, 0)), (0.2, (-100, 0, 0)), (0.4, (-110, 0, 0)))
    return m


def panic_look():
    m = Motion(1.0)
    m.set("Spine", (0, (0, -8, 0)), (0.5, (0, 8, 0)), (1.0, (0, -8, 0)))
    m.set("Head", (0, (-5, -35, 0)), (0.5, (-5, 35, 0)), (1.0, (-5, -35, 0)))
    return arms(m, (-25, 0, -30), (-70, 0, 0))


def see_right():
    return arms(still(Spine=(0, 15, 0), Head=(0, 55, 0)), REST_ARM, (-10, 0, 0))


def angry_new():
    m = Motion(0.4)
    m.set("Spine", (-5, 0, 0))
    m.set("Head", (8, 0, 0))
    m.set("ArmR", (0, (-150, 0, -10)), (0.2, (-138, 0, -10)), (0.4, (-150, 0, -10)))
    m.set("ForearmR", (-40, 0, 0))
    m.set("ArmL", (0, 0, -45))
    m.set("ForearmL", (0, 0, 100))
    return m


def head_no():
    m = Motion(0.5)
    m.set("Spine", (0, 0, 0))
    m.set("Head", (0, (0, -25, 0)), (0.25, (0, 25, 0)), (0.5, (0, -25, 0)))
    return arms(m, REST_ARM, (-10, 0, 0))


def crying():
    m = Motion(0.6)
    m.set("Spine", (0, (15, 0, 0)), (0.3, (21, 0, 0)), (0.6, (15, 0, 0)))
    m.set("Head", (25, 0, 0))
    return arms(m, (-55, 0, 15), (-125, 0, 0))


def wave():
    m = Motion(0.6)
    m.set("Spine", (0, 0, 0))
    m.set("Head", (0, 8, 0))
    m.set("ArmL", REST_ARM)
    m.set("ForearmL", (-10, 0, 0))
    m.set("ArmR", (-10, 0, 150))
    m.set("ForearmR", (0, (0, 0, -20)), (0.3, (0, 0, 25)), (0.6, (0, 0, -20)))
    return m


def get_up():
    return arms(still(Spine=(-10, 0, 0), Head=(-15, 0, 0)), (-165, 0, -15), (-10, 0, 0))


# Whole-body poses.


def lie(hip_y, arms_up=False):
    m = still(Hips=(-90, 0, 0), Spine=(0, 0, 0), Head=(0, 15 if arms_up else 0, 0),
              LegL=(0, 0, -3), ShinL=(0, 0, 0), LegR=(0, 0, 3), ShinR=(0, 0, 0))
    m.hips((0, hip_y, 0))
    if arms_up:
        m.set("LegR", (-45, 0, 3))
        m.set("ShinR", (90, 0, 0))
        return arms(m, (-170, 0, -35), (-120, 0, 0))
    return arms(m, (0, 0, -8), (0, 0, 0))


def kneel_reach():
    """Kneeling and reaching down in front with both hands: picking something up from the floor
    or a low table, putting it down there, tucking in a bed."""
    m = still(Hips=(0, 0, 0), LegL=(0, 0, -4), LegR=(0, 0, 4), ShinL=(90, 0, 0),
              ShinR=(90, 0, 0), Spine=(40, 0, 0), Head=(-25, 0, 0))
    m.hips((0, 0.5, 0))
    return arms(m, (-60, 0, 8), (-20, 0, 0))


def kneel_iron():
    m = Motion(1.2)
    m.hips((0, 0.5, 0))
    m.set("Hips", (0, 0, 0))
    m.set("LegL", (0, 0, -4))
    m.set("LegR", (0, 0, 4))
    m.set("ShinL", (90, 0, 0))
    m.set("ShinR", (90, 0, 0))
    m.set("Spine", (20, 0, 0))
    m.set("Head", (-10, 0, 0))
    m.set("ArmR", (0, (-55, 0, -5)), (0.6, (-42, 0, -5)), (1.2, (-55, 0, -5)))
    m.set("ForearmR", (0, (-20, 0, 0)), (0.6, (-40, 0, 0)), (1.2, (-20, 0, 0)))
    m.set("ArmL", (-40, 0, 5))
    m.set("ForearmL", (-50, 0, 0))
    return m


# One-shots: played once, then back to what the parameters ask for. Drink and Angry move the
# upper body only, so a seated character drinks (and gets angry) seated.


def drink():
    m = Motion(2.8)
    m.set("Spine", (0, (0, 0, 0)), (0.5, (-5, 0, 0)), (2.3, (-5, 0, 0)), (2.8, (0, 0, 0)))
    m.set("Head", (0, (5, 0, 0)), (0.5, (-18, 0, 0)), (2.3, (-18, 0, 0)), (2.8, (5, 0, 0)))
    m.set("ArmR", (0, (-25, 0, -5)), (0.5, (-55, 0, -8)), (2.3, (-55, 0, -8)), (2.8, (-25, 0, -5)))
    m.set("ForearmR", (0, (-95, 0, 0)), (0.5, (-135, 0, 0)), (2.3, (-135, 0, 0)),
          (2.8, (-95, 0, 0)))
    m.set("ArmL", REST_ARM)
    m.set("ForearmL", (-10, 0, 0))
    return m


def angry():
    m = Motion(2.0)
    m.set("Spine", (0, (0, 0, 0)), (0.3, (-8, 0, 0)), (1.6, (-8, 0, 0)), (2.0, (0, 0, 0)))
    m.set("Head", (0, (0, 0, 0)), (0.3, (5, -15, 0)), (0.55, (5, 15, 0)), (0.8, (5, -15, 0)),
          (1.05, (5, 15, 0)), (1.3, (5, 0, 0)), (2.0, (0, 0, 0)))
    for side, s in (("L", 1), ("R", -1)):
        m.set("Arm" + side, (0, (0, 0, -6 * s)), (0.3, (-100, 0, -30 * s)), (1.6, (-100, 0, -30 * s)),
              (2.0, (0, 0, -6 * s)))
        m.set("Forearm" + side, (0, (-10, 0, 0)), (0.3, (-70, 0, 0)), (1.6, (-70, 0, 0)),
              (2.0, (-10, 0, 0)))
    return m


def throw():
    m = Motion(1.2)
    m.hips((0, (0, 0.95, 0)), (0.2, (0, 0.88, 0)), (0.45, (0, 0.99, 0)), (0.7, (0, 0.95, 0)))
    m.set("Hips", (0, 0, 0))
    for leg in ("LegL", "LegR"):
        m.set(leg, (0, (-8, 0, 0)), (0.2, (-25, 0, 0)), (0.45, (0, 0, 0)))
    for shin in ("ShinL", "ShinR"):
        m.set(shin, (0, (10, 0, 0)), (0.2, (45, 0, 0)), (0.45, (0, 0, 0)))
    m.set("Spine", (0, (5, 0, 0)), (0.2, (10, 0, 0)), (0.45, (-8, 0, 0)), (0.8, (5, 0, 0)),
          (1.2, (0, 0, 0)))
    m.set("Head", (0, (0, 0, 0)), (0.45, (-15, 0, 0)), (1.2, (0, 0, 0)))
    for side, s in (("L", 1), ("R", -1)):
        m.set("Arm" + side, (0, (-40, 0, 5 * s)), (0.2, (-50, 0, 5 * s)), (0.45, (-165, 0, 5 * s)),
              (0.8, (-120, 0, 0)), (1.2, (0, 0, -6 * s)))
        m.set("Forearm" + side, (0, (-90, 0, 0)), (0.2, (-110, 0, 0)), (0.45, (-15, 0, 0)),
              (0.8, (-20, 0, 0)), (1.2, (-10, 0, 0)))
    return m


# --- the controller -----------------------------------------------------------------------------

# Whole-body bools, first true wins.
FULL_BODY = [("sleep", "Sleep"), ("Sleep_2", "Sleep2"), ("FSit", "FSit"), ("kneel", "Kneel")]
# Lower-body bools, first true wins; none means standing.
LOWERS = [("sit", "Sit"), ("run", "Run"), ("walk", "Walk")]
# Upper-body bools, first true wins, with the state-name part of each.
UPPERS = [("AngryNew", "AngryNew", angry_new), ("sitCrying", "Crying", crying),
          ("HeadNo", "HeadNo", head_no), ("SeeRight", "SeeRight", see_right),
          ("PanicLook", "PanicLook", panic_look), ("Narvous", "Narvous", nervous),
          ("Fry", "Fry", fry), ("clean", "Clean", clean), ("wash1", "Wash1", wash1),
          ("take1", "Take1", take1), ("take", "Take", take), ("tray", "Tray", tray),
          ("IceCream", "IceCream", ice_cream), ("useMobile", "UseMobile", use_mobile),
          ("wave", "Wave", wave), ("GetUp", "GetUp", get_up)]
# Which upper poses each lower body takes (in the order above); others are ignored while it lasts.
ALLOWED = {
    "": [u[0] for u in UPPERS],
    "Walk": ["take1", "take", "tray", "useMobile"],
    "Run": ["tray"],
    "Sit": ["AngryNew", "sitCrying", "HeadNo", "SeeRight", "PanicLook", "Narvous", "take1", "take",
            "IceCream", "useMobile", "wave", "GetUp"],
}
TRIGGERS = [("Drink", drink), ("Angry", angry)]
OTHER_BOOLS = ["idle"]  # set by the walking code; Idle is simply what shows when nothing else does


def combine(lower, upper):
    """One clip from a lower body and an upper body. When both move they share one period."""
    m = Motion(max(lower.length, upper.length))
    if lower.moves() and upper.moves():
        assert abs(lower.length - upper.length) < 1e-6, "combine moving parts of one period only"
    for part in (lower, upper):
        m.rot.update(part.rot)
    m.pos = lower.pos
    return m


def clip_fields(m, loop=True):
    tracks = []
    if m.pos:
        tracks.append(track(PATHS["Hips"], "Position", m.pos))
    for bone in LOWER + UPPER:
        if bone in m.rot:
            tracks.append(track(PATHS[bone], "Rotation", m.rot[bone]))
    f = {"length": m.length if m.length > 0 else 1.0, "loop": loop, "tracks": tracks}
    return f


def track(path, prop, keys):
    t = {"path": path, "property": prop, "keys": [{"time": k, "value": list(v)} for k, v in keys]}
    if len(keys) > 1:
        t["interpolation"] = "Smooth"
    return t


def lit(param, on):
    return {"parameter": param, "mode": "If" if on else "IfNot"}


def controller(name, sit_y, lie_y):
    """The characters' state machine. Every state but the one-shots and "Hub" stands for one
    choice of the bool parameters: the first whole-body pose that is on, else the first lower
    body that is on (or standing) with the first of its upper poses that is on (or its rest).
    Each state's conditions are that choice written out (its bool on, those before it off), so
    at any moment exactly one state's conditions hold. A state leaves for "Hub" as soon as one of
    its conditions fails, and "Hub" goes on at once to the state whose conditions hold, with a
    short cross-fade. The triggers "Drink" and "Angry" play their one-shot from any state, and
    "Throw" is played by name; each goes back through "Hub" when it ends."""
    states, transitions = [], []
    exits, entries = [], []

    def add_state(state_name, motion, clause):
        states.append({"name": state_name, **clip_fields(motion)})
        for c in clause:
            exits.append({"from": state_name, "to": "Hub",
                          "conditions": [lit(c["parameter"], c["mode"] == "IfNot")]})
        entries.append({"from": "Hub", "to": state_name, "conditions": clause, "duration": 0.25})

    full_off = [lit(p, False) for p, _ in FULL_BODY]
    lowers = {"": stand(), "Walk": walk(), "Run": run(), "Sit": sit(sit_y)}
    rests = {"": rest_stand(), "Walk": rest_walk(), "Run": rest_run(), "Sit": rest_sit()}
    default_names = {"": "Idle", "Walk": "Walk", "Run": "Run", "Sit": "Sit"}
    uppers = {p: (n, f) for p, n, f in UPPERS}
    for lower_name in ["", "Sit", "Walk", "Run"]:
        if lower_name == "":
            lower_clause = [lit(p, False) for p, _ in LOWERS]
        else:
            i = [n for _, n in LOWERS].index(lower_name)
            lower_clause = [lit(p, False) for p, _ in LOWERS[:i]] + [lit(LOWERS[i][0], True)]
        allowed = ALLOWED[lower_name]
        lower = lowers[lower_name]
        rest = rests[lower_name]
        add_state(default_names[lower_name], combine(lower, rest),
                  full_off + lower_clause + [lit(p, False) for p in allowed])
        for j, param in enumerate(allowed):
            part, make = uppers[param]
            upper = make()
            assert not (lower.moves() and upper.moves()), f"{lower_name} with {param}: see ALLOWED"
            state_name = part if lower_name == "" else f"{lower_name}_{part}"
            clause = full_off + lower_clause + [lit(p, False) for p in allowed[:j]] + [lit(param, True)]
            add_state(state_name, combine(lower, upper), clause)
    for i, (param, state_name) in enumerate(FULL_BODY):
        motion = {"sleep": lie(lie_y), "Sleep_2": lie(lie_y, arms_up=True),
                  "FSit": kneel_iron(), "kneel": kneel_reach()}[param]
        add_state(state_name, motion, [lit(p, False) for p, _ in FULL_BODY[:i]] + [lit(param, True)])

    for trig, make in TRIGGERS:
        states.append({"name": trig, **clip_fields(make(), loop=False)})
        transitions.append({"from": "Any", "to": trig, "conditions": [lit(trig, True)],
                            "duration": 0.2})
    states.append({"name": "Throw", **clip_fields(throw(), loop=False)})
    states.append({"name": "Hub", "length": 0})
    for one_shot in [t for t, _ in TRIGGERS] + ["Throw"]:
        transitions.append({"from": one_shot, "to": "Hub", "exitTime": 1.0})
    transitions += exits + entries

    params = [{"name": n, "type": "Bool"} for n, _ in FULL_BODY + LOWERS]
    params += [{"name": p, "type": "Bool"} for p, _, _ in UPPERS]
    params += [{"name": n, "type": "Bool"} for n in OTHER_BOOLS]
    params += [{"name": t, "type": "Trigger"} for t, _ in TRIGGERS]
    return {"kind": "animationController", "name": name, "parameters": params,
            "defaultState": "Idle", "states": states, "transitions": transitions}


def pet_controller():
    """The rabbit hops while a walker sets "walk" or "run", and sits twitching an ear otherwise."""
    states = [
        {"name": "Idle", "length": 2.0, "loop": True, "tracks": [
            track("Body", "Position", [(0, (0, 0, 0)), (1.0, (0, 0.01, 0)), (2.0, (0, 0, 0))]),
            track("Body/Head/EarL", "Rotation", [(0, (0, 0, -8)), (1.6, (0, 0, -8)), (1.8, (-15, 0, -8)),
                                                 (2.0, (0, 0, -8))])]},
        {"name": "Hop", "length": 0.45, "loop": True, "tracks": [
            track("Body", "Position", [(0, (0, 0, 0)), (0.2, (0, 0.12, 0)), (0.45, (0, 0, 0))]),
            track("Body", "Rotation", [(0, (0, 0, 0)), (0.12, (-12, 0, 0)), (0.3, (8, 0, 0)),
                                       (0.45, (0, 0, 0))])]},
    ]
    return {"kind": "animationController", "name": "PetRabbit",
            "parameters": [{"name": "walk", "type": "Bool"}, {"name": "run", "type": "Bool"}],
            "defaultState": "Idle", "states": states,
            "transitions": [
                {"from": "Idle", "to": "Hop", "conditions": [lit("walk", True)], "duration": 0.1},
                {"from": "Idle", "to": "Hop", "conditions": [lit("run", True)], "duration": 0.1},
                {"from": "Hop", "to": "Idle", "conditions": [lit("walk", False), lit("run", False)],
                 "duration": 0.2}]}


# --- the characters -----------------------------------------------------------------------------


def part(name, kind, size, mat, pos=None, center=None, rot=None, children=None, active=True):
    return obj(name, pos, rot, components=[renderer(kind, size, mat, center)], children=children,
               active=active)


def face(p):
    """Eyes, brows, nose, mouth and ears on a head of height `p['head'][1]`."""
    hx, hy, hz = p["head"]
    cy = hy * 0.55
    front = hz * 0.48
    out = []
    for side, x in (("L", -1), ("R", 1)):
        out.append(part(f"Eye{side}", "Sphere", [0.05, 0.05, 0.02], "EyeWhite",
                        [x * hx * 0.2, cy + hy * 0.06, front - 0.005]))
        out.append(part(f"Pupil{side}", "Sphere", [0.03, 0.035, 0.02], "Eyes",
                        [x * hx * 0.2, cy + hy * 0.06, front + 0.004]))
        out.append(part(f"Brow{side}", "Box", [0.06, 0.014, 0.012], p["hair"],
                        [x * hx * 0.21, cy + hy * 0.2, front - 0.01], rot=[0, 0, -x * 8]))
        out.append(part(f"Ear{side}", "Sphere", [0.035, 0.07, 0.05], p["skin"],
                        [x * hx * 0.49, cy, -0.005]))
    out.append(part("Nose", "Sphere", [0.035, 0.045, 0.045], p["skin"],
                    [0, cy - hy * 0.04, front + 0.01]))
    # The lips with the dark line between them; TalkingMouth opens the two together by
    # stretching the mouth's height while the character speaks in the dialogue box.
    out.append(part("Mouth", "Box", [0.075, 0.016, 0.012], "Lips", [0, cy - hy * 0.22, front - 0.02],
                    children=[part("Inside", "Box", [0.056, 0.007, 0.012], "MouthInside",
                                   [0, 0, 0.005])]))
    return out


def hair(p):
    hx, hy, hz = p["head"]
    cy = hy * 0.55
    m = p["hair"]
    style = p["style"]
    out = [part("Hair", "Sphere", [hx * 1.1, hy * 0.8, hz * 1.08], m, [0, cy + hy * 0.2, -0.012])]
    if style == "long":
        out.append(part("HairBack", "Capsule", [hx * 1.04, hy * 1.5, hz * 0.45], m,
                        [0, cy - hy * 0.25, -hz * 0.34]))
        out.append(part("Fringe", "Box", [hx * 0.8, hy * 0.12, 0.04], m, [0, cy + hy * 0.36, hz * 0.38],
                        rot=[-20, 0, 0]))
    elif style == "short":
        out.append(part("HairBack", "Sphere", [hx * 1.06, hy * 0.7, hz * 0.7], m,
                        [0, cy + hy * 0.02, -hz * 0.2]))
    elif style == "spiky":
        for i, (x, z, r) in enumerate([(0, 0.04, 0), (-0.06, 0.0, -20), (0.06, 0.0, 20), (0, -0.07, 0)]):
            out.append(part(f"Spike{i}", "Capsule", [0.07, 0.12, 0.07], m, [x, cy + hy * 0.5, z],
                            rot=[15 if z > 0 else -15, 0, r]))
        out.append(part("HairBack", "Sphere", [hx * 1.06, hy * 0.7, hz * 0.7], m,
                        [0, cy + hy * 0.05, -hz * 0.2]))
    elif style == "pigtails":
        out.append(part("HairBack", "Sphere", [hx * 1.06, hy * 0.85, hz * 0.8], m,
                        [0, cy + hy * 0.0, -hz * 0.18]))
        out.append(part("Fringe", "Box", [hx * 0.8, hy * 0.14, 0.04], m, [0, cy + hy * 0.34, hz * 0.38],
                        rot=[-15, 0, 0]))
        for side, x in (("L", -1), ("R", 1)):
            out.append(part(f"Pigtail{side}", "Capsule", [0.09, 0.2, 0.09], m,
                            [x * hx * 0.62, cy - hy * 0.05, -hz * 0.2], rot=[0, 0, -x * 20]))
            out.append(part(f"Bow{side}", "Box", [0.07, 0.045, 0.045], "Ribbon",
                            [x * hx * 0.55, cy + hy * 0.18, -hz * 0.2]))
    if p.get("moustache"):
        out.append(part("Moustache", "Box", [0.1, 0.022, 0.02], m, [0, cy - hy * 0.14, hz * 0.47]))
    return out


def arm(side, p, extra=()):
    x = -1 if side == "L" else 1
    sw = p["torso"][0] / 2 + 0.035
    hand = part(f"Hand{side}", "Sphere", [0.1, 0.12, 0.08], p["skin"], [0, -0.31, 0.01])
    forearm_children = [hand] + [c for s, c in extra if s == "forearm"]
    forearm = obj(f"Forearm{side}", [0, -0.3, 0],
                  components=[renderer("Capsule", [0.105, 0.31, 0.105], p["forearm"], [0, -0.14, 0])],
                  children=forearm_children)
    upper = obj(f"Arm{side}", [x * sw, 0.5, 0],
                components=[renderer("Capsule", [0.125, 0.34, 0.125], p["sleeve"], [0, -0.14, 0])],
                children=[forearm])
    return upper


def leg(side, p):
    x = -1 if side == "L" else 1
    foot = part(f"Foot{side}", "Box", [0.115, 0.08, 0.25], p["shoes"], [0, -0.46, 0.05])
    shin = obj(f"Shin{side}", [0, -0.45, 0],
               components=[renderer("Capsule", [0.13, 0.47, 0.13], p["shin"], [0, -0.21, 0])],
               children=[foot])
    return obj(f"Leg{side}", [x * 0.1, 0, 0],
               components=[renderer("Capsule", [0.165, 0.48, 0.165], p["thigh"], [0, -0.21, 0])],
               children=[shin])


def rig(p):
    tw, th, td = p["torso"]
    head_children = face(p) + hair(p) + list(p.get("head_extra", []))
    head = obj("Head", [0, 0.6, 0],
               components=[renderer("Sphere", p["head"], p["skin"], [0, p["head"][1] * 0.55, 0])],
               children=head_children)
    neck = part("Neck", "Cylinder", [0.09, 0.1, 0.09], p["skin"], [0, 0.58, 0])
    spine_children = [neck, head, arm("L", p, p.get("arm_extra", ())), arm("R", p)]
    spine_children += list(p.get("spine_extra", []))
    spine = obj("Spine", [0, 0.1, 0],
                components=[renderer("Capsule", [tw, th, td], p["top"], [0, th * 0.45, 0])],
                children=spine_children)
    hips_children = [spine, leg("L", p), leg("R", p)] + list(p.get("hips_extra", []))
    hips = obj("Hips", [0, HIP_HEIGHT, 0],
               components=[renderer("Box", [tw * 0.9, 0.2, td * 0.95], p["pelvis"], [0, 0.02, 0])],
               children=hips_children)
    s = p["scale"]
    return obj("Rig", scale=[s, s, s], children=[hips])


def dress_parts(mat, p):
    """A straight skirt from the waist to above the knee, with a wider hem."""
    tw, _, td = p
    return [part("Skirt", "Cylinder", [tw * 1.22, 0.46, td * 1.5], mat, [0, -0.1, 0]),
            part("SkirtHem", "Cylinder", [tw * 1.34, 0.06, td * 1.64], mat, [0, -0.31, 0])]


def mother_accessories():
    """The wardrobe's accessories, hidden until the player wears them."""
    phones = obj("HeadPhone", active=False, children=[
        part("Band", "Box", [0.25, 0.035, 0.06], "MotherHeadphone", [0, 0.31, 0]),
        part("BandL", "Box", [0.035, 0.12, 0.06], "MotherHeadphone", [-0.125, 0.25, 0], rot=[0, 0, -18]),
        part("BandR", "Box", [0.035, 0.12, 0.06], "MotherHeadphone", [0.125, 0.25, 0], rot=[0, 0, 18]),
        part("CupL", "Cylinder", [0.1, 0.05, 0.1], "MotherHeadphone", [-0.135, 0.15, 0], rot=[0, 0, 90]),
        part("CupR", "Cylinder", [0.1, 0.05, 0.1], "MotherHeadphone", [0.135, 0.15, 0], rot=[0, 0, 90]),
    ])
    watch = obj("WristWatch", active=False, children=[
        part("Strap", "Cylinder", [0.1, 0.045, 0.1], "MotherWatch", [0, -0.24, 0]),
        part("Face", "Cylinder", [0.055, 0.02, 0.055], "ClockFace", [-0.05, -0.24, 0], rot=[0, 0, 90]),
    ])
    return phones, watch


def people():
    phones, watch = mother_accessories()
    mother = dict(scale=0.89, controller="FamilyAdult", skin="MotherSkin", hair="MotherHair",
                  style="long", top="MotherDress", sleeve="MotherDress", forearm="MotherSkin",
                  pelvis="MotherDress", thigh="MotherSkin", shin="MotherSkin", shoes="MotherShoes",
                  head=[0.23, 0.27, 0.25], torso=[0.35, 0.6, 0.22],
                  hips_extra=dress_parts("MotherDress", [0.35, 0.6, 0.22]), head_extra=[phones],
                  arm_extra=[("forearm", watch)], height=1.7)
    dad = dict(scale=0.95, controller="FamilyAdult", skin="DadSkin", hair="DadHair",
               style="short", top="DadShirt", sleeve="DadShirt", forearm="DadShirt",
               pelvis="DadTrousers", thigh="DadTrousers", shin="DadTrousers", shoes="DadShoes",
               head=[0.24, 0.28, 0.26], torso=[0.45, 0.62, 0.27], moustache=True,
               hips_extra=[part("Belt", "Box", [0.41, 0.05, 0.27], "DadBelt", [0, 0.1, 0])],
               spine_extra=[part("Collar", "Box", [0.2, 0.05, 0.2], "DadShirt", [0, 0.54, 0.02])],
               height=1.82)
    boy = dict(scale=0.66, controller="FamilyChild", skin="BoySkin", hair="BoyHair",
               style="spiky", top="BoyShirt", sleeve="BoyShirt", forearm="BoySkin",
               pelvis="BoyShorts", thigh="BoyShorts", shin="BoySkin", shoes="BoyShoes",
               head=[0.3, 0.33, 0.31], torso=[0.4, 0.58, 0.26], height=1.3)
    girl = dict(scale=0.69, controller="FamilyChild", skin="GirlSkin", hair="GirlHair",
                style="pigtails", top="GirlDress", sleeve="GirlDress", forearm="GirlSkin",
                pelvis="GirlDress", thigh="GirlSkin", shin="GirlSkin", shoes="GirlShoes",
                head=[0.29, 0.32, 0.3], torso=[0.37, 0.58, 0.24],
                hips_extra=dress_parts("GirlDress", [0.37, 0.58, 0.24]),
                spine_extra=[part("Collar", "Cylinder", [0.26, 0.05, 0.2], "GirlCollar", [0, 0.55, 0])],
                height=1.35)
    return {"Mother": mother, "Dad": dad, "Boy": boy, "Girl": girl}


def character(name, p, path, pos, yaw, walking=False, tag="Player"):
    """A family member at `path` in its scene. With `walking` the player's movement components
    start enabled (the tour); in the family file they wait for the level to hand over control."""
    h = p["height"]
    radius = 0.28 if h > 1.5 else 0.24
    cam_height = h * 0.75
    comps = [
        {"type": "CharacterController",
         "fields": {"radius": radius, "height": h, "center": [0, h / 2 + 0.02, 0], "stepOffset": 0.3}},
        {"type": "AnimationController", "fields": {"controller": p["controller"]}},
        {"type": "PlayerMove", "enabled": walking, "fields": {"speed": 3.5, "jumpSpeed": 6}},
        {"type": "PlayerInputControllerC", "enabled": walking,
         "fields": {"walkSpeed": 3.5, "sprintSpeed": 7}},
        {"type": "PlayerAnimationC", "enabled": walking, "fields": {"b_Animator": True}},
        {"type": "PlayersCameCangfigratons",
         "fields": {"Heigth": cam_height, "Distance": 4, "leftMove": path + "/CamLeft",
                    "rightMove": path + "/CamRight"}},
        {"type": "changeTexture"},
        {"type": "NavMeshAgent", "enabled": False,
         "fields": {"speed": 2.2, "radius": radius, "height": h, "angularSpeed": 360,
                    "acceleration": 8}},
        {"type": "NavMeshTest", "enabled": False},
        # The dialogue box opens and closes the mouth while the character's line shows.
        {"type": "TalkingMouth", "fields": {"mouth": path + "/" + PATHS["Head"] + "/Mouth",
                                            "openScale": [0.85, 3.4, 1]}},
    ]
    if name == "Mother":
        # She wears what the wardrobe stored: its lists, in the wardrobe's order, and the shared
        # materials it changes.
        comps.append({"type": "Inapp_Impletent", "fields": {
            "HeadPhone": path + "/Rig/Hips/Spine/Head/HeadPhone",
            "Wrist_Watch": path + "/Rig/Hips/Spine/ArmL/ForearmL/WristWatch",
            "PlayerText": [f"Dress{i}" for i in range(1, 7)],
            "HeadPhoneTexture": [f"Headphone{i}" for i in range(1, 5)],
            "WatchesTexture": [f"Watch{i}" for i in range(1, 5)],
            "MainMeterial": "MotherDress", "HeadPhoneMaterial": "MotherHeadphone",
            "WatchesMaterials": "MotherWatch"}})
    look = [0, h * 0.62, 0]
    # Characters are tagged "Player", so the orbit camera finds them solid through a shell of
    # their own, a little larger than the capsule, tagged "Wall"; on the layer the navigation mesh
    # leaves out, since they walk about (and a character's own collider never meets its shell).
    shell = obj("CameraShell", tag="Wall", layer=3, components=[
        {"type": "CapsuleCollider",
         "fields": {"radius": radius + 0.02, "height": h + 0.04, "center": [0, h / 2 + 0.02, 0]}}])
    children = [rig(p), shell,
                kit.view("CamLeft", [-1.7, h * 0.85, 1.9], look),
                kit.view("CamRight", [1.7, h * 0.85, 1.9], look)]
    return obj(name, pos, [0, yaw, 0], components=comps, children=children, tag=tag)


def rabbit(name, fur, pos, yaw=0, with_walker=True):
    body_children = [
        obj("Head", [0, 0.2, 0.16], children=[
            part("Skull", "Sphere", [0.17, 0.16, 0.17], fur),
            part("EarL", "Capsule", [0.045, 0.2, 0.03], fur, [-0.04, 0.14, -0.02], rot=[-10, 0, -8]),
            part("EarR", "Capsule", [0.045, 0.2, 0.03], fur, [0.04, 0.14, -0.02], rot=[-10, 0, 8]),
            part("EyeL", "Sphere", [0.025, 0.03, 0.02], "Eyes", [-0.05, 0.02, 0.07]),
            part("EyeR", "Sphere", [0.025, 0.03, 0.02], "Eyes", [0.05, 0.02, 0.07]),
            part("Nose", "Sphere", [0.03, 0.02, 0.02], "PetNose", [0, -0.01, 0.085]),
        ]),
        part("Belly", "Sphere", [0.24, 0.22, 0.32], fur, [0, 0.1, 0]),
        part("Tail", "Sphere", [0.08, 0.08, 0.08], "PetTail", [0, 0.12, -0.16]),
        part("FootL", "Sphere", [0.07, 0.05, 0.14], fur, [-0.07, 0.025, 0.02]),
        part("FootR", "Sphere", [0.07, 0.05, 0.14], fur, [0.07, 0.025, 0.02]),
    ]
    comps = [{"type": "AnimationController", "fields": {"controller": "PetRabbit"}}]
    if with_walker:
        # A walker's character collider, switched on with its agent, sets off the door volumes.
        comps += [{"type": "CharacterController", "enabled": False,
                   "fields": {"radius": 0.18, "height": 0.45, "center": [0, 0.24, 0],
                              "stepOffset": 0.1}},
                  {"type": "NavMeshAgent", "enabled": False,
                   "fields": {"speed": 1.8, "radius": 0.2, "height": 0.4}},
                  {"type": "NavMeshTest", "enabled": False},
                  {"type": "changeTexture"}]
    return obj(name, pos, [0, yaw, 0], components=comps,
               children=[obj("Body", children=body_children)])


def car(name, pos, yaw):
    """The family car: a kinematic, parked body until the level hands it to the player."""
    body = [
        part("Chassis", "Box", [1.8, 0.55, 4.1], "CarPaint", [0, 0.62, 0]),
        part("Bonnet", "Box", [1.76, 0.08, 1.2], "CarPaint", [0, 0.92, 1.3], rot=[4, 0, 0]),
        part("Cabin", "Box", [1.6, 0.52, 2.1], "CarPaint", [0, 1.14, -0.25]),
        part("Windscreen", "Box", [1.5, 0.5, 0.04], "CarWindow", [0, 1.12, 0.83], rot=[-35, 0, 0]),
        part("RearWindow", "Box", [1.5, 0.44, 0.04], "CarWindow", [0, 1.14, -1.31], rot=[30, 0, 0]),
        part("WindowL", "Box", [0.03, 0.36, 1.8], "CarWindow", [-0.805, 1.17, -0.25]),
        part("WindowR", "Box", [0.03, 0.36, 1.8], "CarWindow", [0.805, 1.17, -0.25]),
        part("BumperFront", "Box", [1.84, 0.16, 0.14], "Bumper", [0, 0.42, 2.07]),
        part("BumperBack", "Box", [1.84, 0.16, 0.14], "Bumper", [0, 0.42, -2.07]),
        part("HeadLightL", "Box", [0.36, 0.12, 0.04], "HeadLight", [-0.6, 0.72, 2.05]),
        part("HeadLightR", "Box", [0.36, 0.12, 0.04], "HeadLight", [0.6, 0.72, 2.05]),
        part("TailLightL", "Box", [0.32, 0.12, 0.04], "TailLight", [-0.62, 0.74, -2.05]),
        part("TailLightR", "Box", [0.32, 0.12, 0.04], "TailLight", [0.62, 0.74, -2.05]),
        part("Plate", "Box", [0.5, 0.12, 0.02], "NumberPlate", [0, 0.5, -2.14]),
    ]
    wheels = []
    for wname, x, z in [("WheelFL", -0.82, 1.3), ("WheelFR", 0.82, 1.3), ("WheelBL", -0.82, -1.3),
                        ("WheelBR", 0.82, -1.3)]:
        wheels.append(obj(wname, [x, 0.33, z], [0, 0, 90], children=[
            part("Tyre", "Cylinder", [0.66, 0.26, 0.66], "Tyre"),
            part("Rim", "Cylinder", [0.36, 0.28, 0.36], "Rim")]))
    comps = [
        {"type": "RigidBody", "fields": {"mass": 1200, "drag": 8, "isKinematic": True}},
        kit.box_collider([1.8, 1.3, 4.2], [0, 0.72, 0]),
        {"type": "CarController", "enabled": False, "fields": {"maxSpeed": 14}},
    ]
    # The car's tag is the driving controls' ("Player" while driven), so the orbit camera finds
    # it solid through a shell of its own, a little larger than the car's collider, tagged "Wall".
    shell = obj("CameraShell", tag="Wall",
                components=[kit.box_collider([1.84, 1.34, 4.24], [0, 0.72, 0])])
    children = [obj("Body", children=body + wheels), shell,
                kit.place("LeavePoint", [-1.7, 0, 0.4], 270),
                kit.view("DriveView", [0, 3.2, -7.5], [0, 1.0, 2.0])]
    return obj(name, pos, [0, yaw, 0], components=comps, children=children)


# Where the family stands in the shipped house: the living room, in a row facing the front.
FAMILY_ROOT = "/Family"
LINEUP = {"Girl": ([-5.6, 0.05, -2.2], 170), "Mother": ([-4.8, 0.05, -2.0], 180),
          "Dad": ([-3.9, 0.05, -1.9], 185), "Boy": ([-3.1, 0.05, -2.1], 195)}
PET = ([-4.4, 0.05, -2.9], 200)
CAR = ([16.0, 0, -6.0], 180)


def family_objects(skip=()):
    ps = people()
    out = []
    for name in ["Mother", "Dad", "Boy", "Girl"]:
        if name in skip:
            continue
        pos, yaw = LINEUP[name]
        out.append(character(name, ps[name], f"{FAMILY_ROOT}/{name}", pos, yaw))
    out.append(rabbit("Pet", "PetFur", *PET))
    out.append(car("Car", *CAR))
    return out


def tour_player(path, pos, yaw):
    """The mother as the walking player of a viewing scene."""
    return character(path.strip("/").split("/")[-1], people()["Mother"], path, pos, yaw, walking=True)


def main():
    members = family_objects()
    for o in members:
        kit.write_json(f"scenes/house/family/{o['name'].lower()}.json", {"objects": [o]})
    kit.write_json("scenes/house/family.json", {"objects": [{"name": "Family", "children": [
        {"include": f"family/{o['name'].lower()}.json"} for o in members]}]})
    assets = kit.material_assets("family")
    assets += [controller("FamilyAdult", sit_y=0.56, lie_y=0.70),
               controller("FamilyChild", sit_y=0.755, lie_y=0.80),
               pet_controller()]
    # The wardrobe's textures: every dress, headphone and watch the player can put on.
    extra = [t for t in kit.TEXTURES if t.startswith(("Dress", "Headphone", "Watch", "Fur"))]
    textures = {a["name"] for a in assets if a["kind"] == "texture"}
    assets = [{"kind": "texture", "name": t, "file": kit.TEXTURES[t]}
              for t in extra if t not in textures] + assets
    kit.write_json("assets/family.json", {"assets": assets})


if __name__ == "__main__":
    main()
