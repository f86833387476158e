#!/usr/bin/env python3
"""Writes the campaign HUD's templates from the layout below: assets/prefabs/ui/LevelHud.json
(start menu, level list, HUD, supply panel, pause, win and lose screens, cinematic bars),
assets/prefabs/ui/LevelItem.json (one level list entry), assets/prefabs/ui/CoinEffect.json
(one flying coin), assets/prefabs/ui/HatEffect.json and ShieldEffect.json (the bursts on the
player) and the toast template assets/Message.json (the long-lived services' templates come from
tools/make_services.py). Run from anywhere; the
output is committed (--out DIR writes elsewhere). Layout units are the canvas's (1920x1080 reference); everything a player
reads or touches sits inside the safe area."""
import sys

import hud_captions
from content import (AppStores, FillMethod, FitMode, GridConstraint, HorizontalWrap, ImageType,
                     Origin360, ParticleShape, SimulationSpace, StopAction, TextAnchor, arguments,
                     ref, write_objects)

# Palette.
PANEL = "#141B2DE6"
PANEL_SOLID = "#1B2438FF"
PANEL_LIGHT = "#2A3656FF"
GOLD = "#FFC424FF"
GREEN = "#2FB457FF"
BLUE = "#3A7BE0FF"
RED = "#D8433BFF"
GREY = "#6E7890FF"
WHITE = "#FFFFFFFF"
DIM = "#000000A6"
STAR_EMPTY = "#0B0F1ACC"

FONT_EN = "AssetFont/GUAVA CANDY"
ROUNDED = "Shapes/RoundedRect"

SLICED, FILLED = ImageType.Sliced, ImageType.Filled
FILL_HORIZONTAL, FILL_RADIAL360 = FillMethod.Horizontal, FillMethod.Radial360
ORIGIN_TOP_360 = Origin360.Top
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT, UPPER_CENTER = (
    TextAnchor.MiddleLeft, TextAnchor.MiddleCenter, TextAnchor.MiddleRight, TextAnchor.UpperCenter)
OVERFLOW = HorizontalWrap.Overflow


class Doc:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, rect=None, components=(), active=None):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        if active is not None:
            o["active"] = active
        comps = []
        if rect is not None:
            comps.append({"type": "RectTransform", "fields": rect})
        comps.extend(components)  # None: a placeholder filled in later
        if comps:
            o["components"] = comps
        self.objects.append(o)
        return oid

    def nest(self, template, parent=None, active=None):
        """An entry made from another template (its own tool writes it)."""
        oid = len(self.objects) + 1
        o = {"id": oid, "template": template}
        if parent:
            o["parent"] = parent
        if active is not None:
            o["active"] = active
        self.objects.append(o)
        return oid

    def transform(self, oid, **t):
        self.objects[oid - 1]["transform"] = t

    def write(self, path):
        for o in self.objects:
            o["components"] = [c for c in o.get("components", []) if c]
            if not o["components"]:
                del o["components"]
        write_objects(path, self.objects, indent="", ensure_ascii=False)


# Rectangles.
def at(anchor, pos=(0, 0), size=(100, 100), pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def stretch(lo=(0, 0), hi=(1, 1), inset=(0, 0, 0, 0)):
    """Fills the anchors lo..hi, inset left, bottom, right, top."""
    l, b, r, t = inset
    return {"anchorMin": list(lo), "anchorMax": list(hi), "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}


CENTER = (0.5, 0.5)


# Components.
def image(sprite=None, color=WHITE, raycast=False, sliced=False, fill=None, aspect=False):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if sliced:
        f["type"] = SLICED
    if aspect:
        f["preserveAspect"] = True
    if fill:
        f.update(fill)
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align=MIDDLE_CENTER, font=FONT_EN, best=False):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "horizontalOverflow": OVERFLOW}
    if font:
        f["font"] = font
    if best:
        f.update({"horizontalOverflow": HorizontalWrap.Wrap, "resizeTextForBestFit": True,
                  "resizeTextMinSize": 20, "resizeTextMaxSize": size})
    return {"type": "Text", "fields": f}


def translator(key):
    """Puts the language table's text of key into the text beside it (assets/Languages)."""
    return {"type": "TextTranslator", "fields": {"key": key}}


def call(target, component, method, argument=None):
    c = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        c["argument"] = str(argument).lower() if isinstance(argument, bool) else str(argument)
    return c


def main_button(*calls, interactable=True):
    f = {"m_OnClick": list(calls)}
    if not interactable:
        f["interactable"] = False
    return {"type": "MainButton", "fields": f}


def set_active(target, on):
    return call(target, "GameObject", "SetActive", on)


def icon_button(d, name, parent, rect, sprite, color, calls, icon_color=WHITE, icon_size=0.56,
                shape=ROUNDED, active=None):
    """A button: a coloured shape with an icon, shrinking when pressed."""
    bid = d.add(name, parent, rect, [image(shape, color, raycast=True, sliced=shape == ROUNDED),
                                     main_button(*calls)], active=active)
    w, h = rect["sizeDelta"]
    s = min(w, h) * icon_size
    d.add("Icon", bid, at(CENTER, (0, 0), (s, s)), [image(sprite, icon_color, aspect=True)])
    return bid


def panel(d, name, parent, rect, color=PANEL, active=None, raycast=True):
    return d.add(name, parent, rect, [image(ROUNDED, color, raycast=raycast, sliced=True)],
                 active=active)


def backdrop(d, name, parent, active=None, color=DIM):
    """A full-screen dimmer that also keeps touches off what lies below."""
    return d.add(name, parent, stretch(), [image(None, color, raycast=True)], active=active)


def safe(d, name, parent, components=(), active=None):
    return d.add(name, parent, stretch(), [{"type": "SafeAreaFitter"}, *components], active=active)


# --------------------------------------------------------------------------------------------
def level_hud():
    d = Doc()
    root = d.add("LevelHud", None, stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0.5}},
        None,  # UIManager, filled in at the end once every id is known
        {"type": "HudActions"}])
    ui_fields = {}
    menu_fields = {}

    # ---- the reticle, under everything else -------------------------------------------------
    aim = d.add("Aim", root, at(CENTER, (0, 0), (120, 120)),
                [image("ui/Reticle", "#FFFFFFE6", aspect=True)])

    # ---- the HUD ---------------------------------------------------------------------------
    menu = d.add("GameMenu", root, stretch(), [None])
    blood = d.add("BloodScreen", menu, stretch(),
                  [image("ui/Vignette", "#D01010" + "00")])
    hud = safe(d, "Safe", menu)

    # Top left: who and which level; the segment progress below.
    card = panel(d, "PlayerCard", hud, at((0, 1), (28, -24), (360, 120)), raycast=False)
    d.add("PortraitBack", card, at((0, 0.5), (70, 0), (100, 100), (0.5, 0.5)),
          [image("Shapes/Circle", PANEL_LIGHT)])
    portrait = d.add("Portrait", card, at((0, 0.5), (70, 0), (88, 88), (0.5, 0.5)),
                     [image("Shapes/Circle", WHITE, aspect=True)])
    d.add("LevelLabel", card, at((0, 0.5), (140, 26), (200, 40), (0, 0.5)),
          [text("LEVEL", 30, "#B8C4DDFF", MIDDLE_LEFT), translator("hud_level")])
    level_text = d.add("LevelText", card, at((0, 0.5), (140, -18), (200, 64), (0, 0.5)),
                       [text("1", 58, WHITE, MIDDLE_LEFT)])

    wave_panel = d.add("WavePanel", hud, at((0, 1), (28, -160), (640, 76)), active=False)
    segments = []
    for i in range(5):
        x = i * 126
        seg = d.add("Segment%d" % i, wave_panel, at((0, 1), (x, 0), (116, 76)))
        fire = d.add("FireEffect", seg, stretch(inset=(-6, -6, -6, -6)),
                     [image(ROUNDED, "#FF8A1CFF", sliced=True)], active=False)
        d.add("Back", seg, stretch(), [image(ROUNDED, PANEL, sliced=True)])
        d.add("EnemyIcon", seg, at((0, 0.5), (34, 6), (44, 44), (0.5, 0.5)),
              [image("ui/Enemy", "#E6ECF7FF", aspect=True)])
        count = d.add("EnemyCount", seg, at((0, 0.5), (62, 6), (50, 50), (0, 0.5)),
                      [text("0", 40, WHITE, MIDDLE_LEFT)])
        d.add("FillBack", seg, at((0.5, 0), (0, 10), (96, 10), (0.5, 0)),
              [image(ROUNDED, "#00000080", sliced=False)])
        fill = d.add("Fill", seg, at((0.5, 0), (0, 10), (96, 10), (0.5, 0)),
                     [image(None, RED, fill={"type": FILLED, "fillMethod": FILL_HORIZONTAL,
                                             "fillAmount": 1})])
        segments.append({"wavePanel": ref(seg), "fireEffect": ref(fire),
                         "enemyCountText": ref(count, "Text"), "fill": ref(fill, "Image")})

    # Top centre: the level timer and its three time stars.
    timer = panel(d, "TimerPanel", hud, at((0.5, 1), (0, -24), (300, 96)), raycast=False)
    d.add("ClockIcon", timer, at((0, 0.5), (52, 0), (56, 56), (0.5, 0.5)),
          [image("ui/Clock", GOLD, aspect=True)])
    timer_text = d.add("TimerText", timer, at((0, 0.5), (92, 0), (190, 80), (0, 0.5)),
                       [text("0:00", 60, WHITE, MIDDLE_LEFT)])
    star_row = d.add("TimeStars", hud, at((0.5, 1), (0, -128), (240, 72)))
    time_stars = []
    for i in range(3):
        back = d.add("Star%d" % i, star_row, at((0.5, 0.5), ((i - 1) * 80, 0), (68, 68)),
                     [image("ui/StarWhite", STAR_EMPTY, aspect=True)])
        fill = d.add("Fill", back, stretch(inset=(2, 2, 2, 2)),
                     [image("ui/Star", WHITE, aspect=True,
                            fill={"type": FILLED, "fillMethod": FILL_RADIAL360,
                                  "fillOrigin": ORIGIN_TOP_360, "fillAmount": 1})])
        time_stars.append({"starBackImage": ref(back, "Image"), "starFillImage": ref(fill, "Image")})

    # Top right: pause (shown when play starts); the coin and star totals sit beside it on the
    # screen-wide top bar further down.
    pause_button = icon_button(d, "PauseButton", hud, at((1, 1), (-28, -24), (112, 112)),
                               "ui/Pause", PANEL_SOLID, [call(root, "UIManager", "OnPauseButton")],
                               active=False)

    # Bottom right: the weapon slots, packed to the right edge.
    item_root = d.add("ItemRoot", hud, at((1, 0), (-28, 28), (4 * 180 - 16, 140)), [
        {"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 16, "childAlignment": TextAnchor.LowerRight, "childControlWidth": False,
            "childControlHeight": False, "childForceExpandWidth": False,
            "childForceExpandHeight": False}}], active=False)
    slots = []
    guns = ["ui/Rifle", "ui/MachineGun", "ui/Sniper", "ui/Launcher"]
    for i in range(4):
        slot = d.add("Slot%d" % i, item_root, at((0, 1), (0, 0), (164, 124), (0, 1)),
                     [image(ROUNDED, "#00000001", raycast=True, sliced=True),
                      main_button(call(menu, "GameMenu", "SelectWeapon", i))])
        selected = d.add("Selected", slot, stretch(inset=(-6, -6, -6, -6)),
                         [image(ROUNDED, GOLD, sliced=True)], active=False)
        d.add("Back", slot, stretch(), [image(ROUNDED, PANEL_SOLID, sliced=True)])
        icon = d.add("Icon", slot, stretch(inset=(14, 14, 14, 14)),
                     [image(guns[i], WHITE, aspect=True)])
        d.add("Number", slot, at((0, 1), (10, -6), (30, 30), (0, 1)),
              [text(str(i + 1), 24, "#B8C4DDFF", MIDDLE_LEFT)])
        slots.append({"icon": ref(icon, "Image"), "selectedObj": ref(selected),
                      "item": ref(slot), "index": i})

    # The first-level guide stays up all level: bottom left, on the ground before the player's
    # feet, clear of the enemies, the player and the bar over him, the counters and the guns.
    guide = panel(d, "GuidePanel", hud, at((0, 0), (40, 40), (760, 104)), active=False,
                  raycast=False)
    guide_text = d.add("GuideText", guide, stretch(inset=(24, 8, 24, 8)),
                       [text("", 56, WHITE, MIDDLE_CENTER, font=None, best=True)])

    # The supply panel: hat, shield, free coins, and go.
    supply = d.add("SupplyPanel", menu, stretch(), active=False)
    backdrop(d, "Dim", supply, color="#00000073")
    box = panel(d, "Box", supply, at(CENTER, (0, 0), (1100, 660)), PANEL_SOLID)
    d.add("Header", box, at((0.5, 1), (0, -20), (1060, 96), (0.5, 1)),
          [image(ROUNDED, PANEL_LIGHT, sliced=True)])
    d.add("HeaderIcon", box, at((0.5, 1), (0, -68), (80, 80), (0.5, 0.5)),
          [image("ui/Shield", GOLD, aspect=True)])

    def supply_card(name, x, sprite, color, price_id_holder, calls, price=None):
        card_id = d.add(name, box, at(CENTER, (x, 30), (300, 300)),
                        [image(ROUNDED, color, raycast=True, sliced=True), main_button(*calls)])
        d.add("Icon", card_id, at((0.5, 1), (0, -40), (150, 150), (0.5, 1)),
              [image(sprite, WHITE, aspect=True)])
        row = d.add("Price", card_id, at((0.5, 0), (0, 26), (240, 70), (0.5, 0)),
                    [image(ROUNDED, "#00000059", sliced=True)])
        d.add("Coin", row, at((0, 0.5), (40, 0), (52, 52), (0.5, 0.5)), [image("ui/Coin")])
        tid = d.add("PriceText", row, at((0, 0.5), (78, 0), (150, 60), (0, 0.5)),
                    [text(price or "", 46, WHITE, MIDDLE_LEFT, best=True)])
        price_id_holder.append(tid)
        return card_id

    hat_price, shield_price, free = [], [], []
    hat_button = supply_card("HatButton", -360, "ui/Hat", BLUE, hat_price,
                             [call(menu, "GameMenu", "OnGetHat")], "50")
    shield_button = supply_card("ShieldButton", 0, "ui/Shield", BLUE, shield_price,
                                [call(menu, "GameMenu", "OnGetShield")], "100")
    coin_card = supply_card("FreeCoinButton", 360, "ui/Coin", GREEN, free,
                            [call(menu, "GameMenu", "GetCoin")], "+10")
    # The free coins show their range rather than a price.
    d.objects[free[0] - 1]["components"][1]["fields"]["text"] = "+10-19"
    icon_button(d, "GoButton", box, at((0.5, 0), (0, 36), (360, 110), (0.5, 0)), "ui/Arrow",
                GREEN, [call(menu, "GameMenu", "ShowSupply", False)])

    # The video offer when coins are short.
    video = d.add("VideoCoinRewardPanel", menu, stretch(), active=False)
    backdrop(d, "Dim", video)
    vbox = panel(d, "Box", video, at(CENTER, (0, 0), (760, 520)), PANEL_SOLID)
    glow = d.add("RewardGlow", vbox, at((0.5, 1), (0, -190), (380, 380), (0.5, 0.5)),
                 [image("ui/Glow", "#FFD54AFF")])
    reward_icon = d.add("RewardIcon", vbox, at((0.5, 1), (0, -190), (180, 180), (0.5, 0.5)),
                        [image("ui/Video", WHITE, aspect=True)])
    caption = d.add("Caption", vbox, at((0.5, 0), (0, 190), (680, 80), (0.5, 0.5)),
                    [text("", 56, GOLD, MIDDLE_CENTER, font=None, best=True)])
    watch = icon_button(d, "WatchButton", vbox, at((0.5, 0), (0, 50), (300, 110), (0.5, 0)),
                        "ui/Play", GREEN, [call(menu, "GameMenu", "OnVideoCoinReward")])
    icon_button(d, "CloseButton", vbox, at((1, 1), (-20, -20), (100, 100)), "ui/Close", GREY,
                [set_active(video, False)])

    # ---- the boss's letterbox ----------------------------------------------------------------
    cine = d.add("CinematicEffect", root, stretch(), [
        {"type": "Animator", "fields": {"defaultState": "Show", "states": [
            {"name": "Show", "length": 0.6}, {"name": "Hide", "length": 0.3}]}},
        None], active=False)
    top_bar = d.add("TopBar", cine, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "anchoredPosition": [0, 140], "sizeDelta": [0, 140]},
                    [image(None, "#000000FF")])
    bottom_bar = d.add("BottomBar", cine, {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                           "pivot": [0.5, 0], "anchoredPosition": [0, -140],
                                           "sizeDelta": [0, 140]}, [image(None, "#000000FF")])
    d.objects[cine - 1]["components"][2] = {"type": "CinematicBars", "fields": {
        "topBar": ref(top_bar, "RectTransform"), "bottomBar": ref(bottom_bar, "RectTransform"),
        "barHeight": 140}}

    # ---- the start menu --------------------------------------------------------------------
    start = safe(d, "StartMenu", root)
    play = icon_button(d, "PlayButton", start, at((0.5, 0), (0, 150), (260, 260), (0.5, 0)),
                       "ui/Play", GREEN, [call(root, "HudActions", "TapToPlay")],
                       shape="Shapes/Circle", icon_size=0.5)
    side = [("LevelsButton", "ui/Levels", [call(root, "UIManager", "ShowLevelSelection")]),
            ("ShopButton", "ui/Shop", [call(root, "UIManager", "ShowShopMenu", True)]),
            ("LeaderboardButton", "ui/Trophy", [call(root, "UIManager", "ShowLeaderboard")])]
    for k, (name, sprite, calls) in enumerate(side):
        icon_button(d, name, start, at((0, 0.5), (40, 190 - k * 190), (150, 150), (0, 0.5)),
                    sprite, BLUE, calls)
    hint = d.add("ShopTutorialPanel", start, at((0, 0.5), (200, 0), (300, 150), (0, 0.5)),
                 active=False)
    d.add("Arrow", hint, at((0, 0.5), (0, 0), (110, 110), (0, 0.5)),
          [image("ui/Arrow", GOLD, aspect=True)])
    d.transform(d.objects[-1]["id"], rotation=[0, 0, 180])
    d.add("Badge", hint, at((0, 0.5), (-70, 58), (44, 44), (0.5, 0.5)),
          [image("Shapes/Circle", RED)])
    d.add("Coin", hint, at((0, 0.5), (130, 0), (90, 90), (0, 0.5)), [image("ui/Coin")])

    # ---- pause, mask, results --------------------------------------------------------------
    pause = d.add("PausePanel", root, stretch(), active=False)
    # The in-game settings (tools/make_menu.py) over the paused level, resume below them.
    d.nest("prefabs/ui/GameSettingPanel", pause)
    icon_button(d, "ResumeButton", pause, at(CENTER, (0, -360), (200, 200)), "ui/Play", GREEN,
                [call(root, "UIManager", "OnResumeButton")], shape="Shapes/Circle", icon_size=0.5)

    mask = backdrop(d, "MaskPanel", root, active=False, color="#000000B8")

    win = d.add("GameWin", root, stretch(), [None], active=False)
    wbox = panel(d, "Box", win, at(CENTER, (0, -10), (980, 700)), PANEL_SOLID)
    d.add("Header", wbox, at((0.5, 1), (0, 44), (600, 110), (0.5, 1)),
          [image(ROUNDED, GOLD, sliced=True)])
    d.add("HeaderIcon", wbox, at((0.5, 1), (0, -11), (86, 86), (0.5, 0.5)),
          [image("ui/Trophy", PANEL_SOLID, aspect=True)])
    stars, glows = [], []
    for i, (x, y, s) in enumerate([(-250, 100, 190), (0, 140, 240), (250, 100, 190)]):
        d.add("StarBack%d" % i, wbox, at(CENTER, (x, y), (s, s)),
              [image("ui/StarWhite", STAR_EMPTY, aspect=True)])
        g = d.add("StarGlow%d" % i, wbox, at(CENTER, (x, y), (s * 1.9, s * 1.9)),
                  [image("ui/Glow", "#FFE27AFF")], active=False)
        d.transform(g, scale=[0, 0, 1])
        st = d.add("Star%d" % i, wbox, at(CENTER, (x, y), (s, s)),
                   [image("ui/Star", WHITE, aspect=True)], active=False)
        d.transform(st, scale=[0, 0, 1])
        stars.append(ref(st))
        glows.append(ref(g))
    burst = d.add("CoinEffect", wbox, at(CENTER, (0, -70), (10, 10)), active=False)
    for k, (x, y) in enumerate([(-300, 30), (-220, -60), (230, -50), (310, 40), (-130, 70),
                                (150, 75)]):
        d.add("BurstCoin%d" % k, burst, at(CENTER, (x, y), (70 - k * 4, 70 - k * 4)),
              [image("ui/Coin")])
    reward_row = d.add("Reward", wbox, at(CENTER, (0, -70), (440, 110)),
                       [image(ROUNDED, "#00000066", sliced=True)])
    d.add("Coin", reward_row, at((0, 0.5), (70, 0), (90, 90), (0.5, 0.5)), [image("ui/Coin")])
    reward_text = d.add("RewardCoinText", reward_row, at((0, 0.5), (130, 0), (290, 100), (0, 0.5)),
                        [text("+0", 76, GOLD, MIDDLE_LEFT)])
    button_ad = d.add("ButtonAd", wbox, at((0.5, 0), (-180, 50), (320, 130), (0.5, 0)),
                      [image(ROUNDED, GREEN, raycast=True, sliced=True),
                       main_button(call(win, "GameWin", "X2RewardBtn"))], active=False)
    d.add("Icon", button_ad, at((0, 0.5), (90, 0), (90, 90), (0.5, 0.5)),
          [image("ui/Video", WHITE, aspect=True)])
    d.add("Label", button_ad, at((0, 0.5), (150, 0), (150, 100), (0, 0.5)),
          [text("x2", 70, WHITE, MIDDLE_LEFT, best=True), translator("win_double")])
    button_no_ad = icon_button(d, "ButtonNoAd", wbox, at((0.5, 0), (180, 50), (320, 130), (0.5, 0)),
                               "ui/Arrow", BLUE, [call(win, "GameWin", "OnContinue")],
                               active=False)
    d.objects[win - 1]["components"][1] = {"type": "GameWin", "fields": {
        "rewardCoinText": ref(reward_text, "Text"), "buttonAd": ref(button_ad),
        "buttonNoAd": ref(button_no_ad), "coinEffect": ref(burst), "stars": stars,
        "starsEffect": glows}}

    lose = d.add("GameLose", root, stretch(), [None], active=False)
    lbox = panel(d, "Box", lose, at(CENTER, (0, -10), (860, 600)), PANEL_SOLID)
    d.add("Header", lbox, at((0.5, 1), (0, 44), (520, 110), (0.5, 1)),
          [image(ROUNDED, RED, sliced=True)])
    d.add("HeaderIcon", lbox, at((0.5, 1), (0, -11), (86, 86), (0.5, 0.5)),
          [image("ui/Boss", WHITE, aspect=True)])
    d.add("BigIcon", lbox, at(CENTER, (0, 110), (190, 190)),
          [image("ui/Boss", "#FFFFFF26", aspect=True)])
    cont = d.add("CountinueButton", lbox, at(CENTER, (0, -60), (440, 150)),
                 [image(ROUNDED, GREEN, raycast=True, sliced=True),
                  main_button(call(root, "HudActions", "ContinuesBtn"))], active=False)
    d.add("Icon", cont, at((0.5, 0.5), (-60, 0), (100, 100)), [image("ui/Video", WHITE, aspect=True)])
    d.add("Play", cont, at((0.5, 0.5), (70, 0), (90, 90)), [image("ui/Play", WHITE, aspect=True)])
    no_ad = icon_button(d, "NoAdButton", lbox, at((0.5, 0), (0, 40), (220, 100), (0.5, 0)),
                        "ui/Replay", GREY, [call(root, "UIManager", "Replay")], active=False)
    replay = icon_button(d, "ReplayButton", lbox, at(CENTER, (0, -60), (440, 150)),
                         "ui/Replay", BLUE, [call(root, "UIManager", "Replay")], active=False)
    d.objects[lose - 1]["components"][1] = {"type": "GameLose", "fields": {
        "countinueButton": ref(cont), "noAdButton": ref(no_ad), "replayButton": ref(replay)}}

    # ---- menus over the start menu ---------------------------------------------------------
    def modal(name, sprite, close_calls):
        m = d.add(name, root, stretch(), active=False)
        backdrop(d, "Dim", m)
        b = panel(d, "Box", m, at(CENTER, (0, -20), (1300, 820)), PANEL_SOLID)
        d.add("Header", b, at((0.5, 1), (0, -20), (1260, 100), (0.5, 1)),
              [image(ROUNDED, PANEL_LIGHT, sliced=True)])
        d.add("HeaderIcon", b, at((0.5, 1), (0, -70), (76, 76), (0.5, 0.5)),
              [image(sprite, GOLD, aspect=True)])
        icon_button(d, "CloseButton", b, at((1, 1), (-24, -22), (100, 100)), "ui/Close", GREY,
                    close_calls(m))
        return m, b

    levels, lbox2 = modal("LevelSelectionPanel", "ui/Levels",
                          lambda m: [call(root, "UIManager", "HideLevelSelection")])
    viewport = d.add("Viewport", lbox2, stretch(inset=(40, 30, 40, 140)),
                     [image(None, "#00000001", raycast=True), {"type": "RectMask2D"}])
    content = d.add("Content", viewport, {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                          "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                                          "sizeDelta": [0, 0]}, [
        {"type": "GridLayoutGroup", "fields": {"cellSize": [170, 170], "spacing": [28, 28],
                                               "constraint": GridConstraint.FixedColumnCount,
                                               "constraintCount": 6,
                                               "childAlignment": TextAnchor.UpperCenter,
                                               "padding": {"top": 10, "bottom": 10}}},
        {"type": "ContentSizeFitter", "fields": {"verticalFit": FitMode.PreferredSize}}])
    d.objects[viewport - 1]["components"].append({"type": "ScrollRect", "fields": {
        "content": ref(content, "RectTransform"), "viewport": ref(viewport, "RectTransform"),
        "horizontal": False, "vertical": True}})
    shop, sbox = modal("ShopMenu", "ui/Shop",
                       lambda m: [call(root, "UIManager", "ShowShopMenu", False)])
    # The shop itself is its own template (tools/make_shop.py), built in here when the level's
    # screen is (by the root's ShopContent).
    shop_place = d.add("ShopContent", sbox, stretch(inset=(20, 20, 20, 140)))

    # ---- totals, on top of everything but the flying coins ---------------------------------
    top = safe(d, "TopBar", root)
    coin_bar = panel(d, "CoinBar", top, at((1, 1), (-160, -30), (280, 100)), raycast=False)
    coin_icon = d.add("CoinIcon", coin_bar, at((0, 0.5), (50, 0), (84, 84), (0.5, 0.5)),
                      [image("ui/Coin")])
    coin_text = d.add("CoinText", coin_bar, at((0, 0.5), (100, 0), (170, 80), (0, 0.5)),
                      [text("0", 54, WHITE, MIDDLE_LEFT)])
    star_item = panel(d, "StarItem", top, at((1, 1), (-460, -30), (220, 100)), raycast=False)
    d.add("StarIcon", star_item, at((0, 0.5), (50, 0), (78, 78), (0.5, 0.5)), [image("ui/Star")])
    star_text = d.add("StarText", star_item, at((0, 0.5), (96, 0), (110, 80), (0, 0.5)),
                      [text("0", 54, WHITE, MIDDLE_LEFT)])

    # The leaderboard covers the totals too: its close button sits where they are.
    board = d.nest("prefabs/ui/Leaderboard", root, active=False)  # tools/make_leaderboard.py

    menu_fields.update({
        "starText": ref(star_text, "Text"), "levelText": ref(level_text, "Text"),
        "segmentList": segments, "weaponSlotList": slots, "wavePanel": ref(wave_panel),
        "pauseButton": ref(pause_button), "itemRoot": ref(item_root),
        "supplyPanel": ref(supply), "videoCoinRewardPanel": ref(video),
        "guidePanel": ref(guide), "guideText": ref(guide_text, "Text"),
        "hatEffect": "prefabs/ui/HatEffect", "shieldEffect": "prefabs/ui/ShieldEffect",
        "rewardGlowEffect": ref(glow), "rewardIcon": ref(reward_icon),
        "shieldPriceText": ref(shield_price[0], "Text"), "hatPriceText": ref(hat_price[0], "Text"),
        "getVideoCoinText": ref(caption, "Text"), "timerText": ref(timer_text, "Text"),
        "starInGame": time_stars, "playerCharacterIcon": ref(portrait, "Image"),
        "bloodScreen": ref(blood, "Image"), "shieldButton": ref(shield_button, "MainButton"),
        "hatButton": ref(hat_button, "MainButton"), "shieldPrice": 100, "hatPrice": 50})
    d.objects[menu - 1]["components"][1] = {"type": "GameMenu", "fields": menu_fields}

    ui_fields.update({
        "gameMenu": ref(menu, "GameMenu"), "gameWin": ref(win, "GameWin"),
        "gameLose": ref(lose, "GameLose"), "coinText": ref(coin_text, "Text"),
        "coinIcon": ref(coin_icon), "coinEffect": "prefabs/ui/CoinEffect",
        "pausePanel": ref(pause), "maskPanel": ref(mask), "startMenu": ref(start),
        "shopMenu": ref(shop), "levelItemPrefab": "prefabs/ui/LevelItem",
        "levelSelectionPanel": ref(levels),
        "levelSelectionContent": ref(content), "leaderboard": ref(board), "aim": ref(aim),
        "starItem": ref(star_item), "shopTutorialPanel": ref(hint),
        "cinematicEffect": ref(cine, "Animator")})
    d.objects[root - 1]["components"][2] = {"type": "UIManager", "fields": ui_fields}
    d.objects[root - 1]["components"].append(
        {"type": "ShopContent", "fields": {"shop": "prefabs/ui/Shop", "content": ref(shop_place)}})
    # Panel titles and the supplies' names and effects (tools/hud_captions.py).
    hud_captions.add(d, sys.modules[__name__], {
        "supply_box": box, "hat": hat_button, "shield": shield_button, "coins": coin_card,
        "video_box": vbox, "pause": pause, "win_box": wbox, "lose_box": lbox, "lose": lose,
        "levels_box": lbox2})
    for o in d.objects:
        o["components"] = [c for c in o.get("components", []) if c]
        if not o["components"]:
            del o["components"]
    d.write("prefabs/ui/LevelHud.json")


def level_item():
    d = Doc()
    root = d.add("LevelItem", None, at((0, 1), (0, 0), (170, 170), (0, 1)),
                 [image(ROUNDED, BLUE, raycast=True, sliced=True), None, None])
    num = d.add("LevelText", root, at(CENTER, (0, 16), (150, 90)), [text("1", 64, WHITE)])
    stars_panel = d.add("LevelStarPanel", root, at((0.5, 0), (0, 14), (150, 44), (0.5, 0)))
    stars = []
    for i in range(3):
        slot = d.add("StarBack%d" % i, stars_panel, at(CENTER, ((i - 1) * 48, 0), (42, 42)),
                     [image("ui/StarWhite", STAR_EMPTY, aspect=True)])
        st = d.add("Star%d" % i, slot, stretch(), [image("ui/Star", WHITE, aspect=True)],
                   active=False)
        stars.append(ref(st))
    lock = d.add("LevelLock", root, at(CENTER, (0, 8), (90, 90)),
                 [image("ui/Lock", "#FFFFFFCC", aspect=True)], active=False)
    boss = d.add("BossLevelIcon", root, at((1, 1), (6, 6), (58, 58), (1, 1)),
                 [image("Shapes/Circle", RED)], active=False)
    d.add("Icon", boss, stretch(inset=(10, 10, 10, 10)), [image("ui/Boss", WHITE, aspect=True)])
    car = d.add("CarLevelIcon", root, at((1, 1), (6, 6), (58, 58), (1, 1)),
                [image("Shapes/Circle", GOLD)], active=False)
    d.add("Icon", car, stretch(inset=(9, 9, 9, 9)), [image("ui/Car", PANEL_SOLID, aspect=True)])
    d.objects[root - 1]["components"][2] = {"type": "LevelItem", "fields": {
        "bossLevelIcon": ref(boss), "carLevelIcon": ref(car), "levelLock": ref(lock),
        "levelStarPanel": ref(stars_panel), "levelStarImage": stars,
        "levelText": ref(num, "Text")}}
    d.objects[root - 1]["components"][3] = main_button(call(root, "LevelItem", "LoadLevel"))
    for o in d.objects:
        o["components"] = [c for c in o.get("components", []) if c]
    d.write("prefabs/ui/LevelItem.json")


def coin_effect():
    d = Doc()
    d.add("CoinEffect", None, at(CENTER, (0, 0), (76, 76)), [image("ui/Coin")])
    d.write("prefabs/ui/CoinEffect.json")


def supply_effect(name, color):
    """A short sparkle on the player when a hat or a shield is taken; it removes itself."""
    d = Doc()
    d.add(name, None, None, [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 0.6, "looping": False, "startLifetime": 0.9, "startSpeed": 2.5,
                 "startSize": 0.22, "startColor": color, "gravityModifier": -0.15,
                 "maxParticles": 60, "simulationSpace": SimulationSpace.World,
                 "stopAction": StopAction.Destroy},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
        "shape": {"shapeType": ParticleShape.Sphere, "radius": 0.5},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFFFF",
                              "endColor": "#FFFFFF00"}}}])
    d.transform(1, position=[0, 1.2, 0])
    d.write("prefabs/ui/%s.json" % name)


def message():
    d = Doc()
    root = d.add("Message", None, stretch(), [{"type": "Canvas", "fields": {"sortingOrder": 900}}])
    p = d.add("Panel", root, at((0.5, 0), (0.5, 100), (900, 120)),
              [image(ROUNDED, "#101522EE", sliced=True)])
    d.add("Text", p, stretch(inset=(30, 10, 30, 10)), [text("", 48, WHITE, font=None, best=True)])
    d.write("Message.json")


def main():
    arguments(__doc__.splitlines()[0])
    level_hud()
    level_item()
    coin_effect()
    supply_effect("HatEffect", "#5AA0FFFF")
    supply_effect("ShieldEffect", "#FFC424FF")
    message()


if __name__ == "__main__":
    main()
