#!/usr/bin/env python3
"""Writes the front screens from the layout below: the entry scene assets/scenes/Loading.json,
the main menu assets/scenes/MainMenu.json (backdrop, title, mode buttons, side buttons, locked-
mode and rate popups, loading panel), and the templates they and the mode scenes nest:
assets/prefabs/ui/SettingPanel.json (the menu's settings), GameSettingPanel.json (the settings
inside a mode's pause screen), MoreGamePupUp.json with MoreGameItem.json (the cross-promotion
popup and one entry), ToastCanvas.json (short notices) and ModePlaceholder.json (the screen of a
mode not built yet); and the promotion list assets/MoreGames.json. Run from anywhere; the output
is committed (--out DIR writes elsewhere). Layout units are the canvas's (1920x1080 reference); everything a player reads or
touches sits inside the safe area. Sprites come from tools/make_menu_sprites.py."""
import json

import farsi
from content import arguments, path, source
from make_hud import (BLUE, CENTER, FONT_EN, GOLD, GREEN, GREY, MIDDLE_CENTER, MIDDLE_LEFT,
                      PANEL_LIGHT, PANEL_SOLID, RED, ROUNDED, WHITE, Doc, at, backdrop, call,
                      icon_button, image, main_button, panel, ref, stretch, text, translator)

FONT_FA = "AssetFont/SARBAZ"
SOFT = "#B8C4DDFF"
FILLED, FILL_HORIZONTAL = 3, 0
MIXER_MUSIC = "Audio/Mixers/Music"
MIXER_SOUND = "Audio/Mixers/Sound"
PLAY_STORE_PAGE = "https://play.google.com/store/apps/details?id=com.ironpost.game"

# The titles as the entry scene has always shown them (the Farsi one shaped, in visual order).
TITLE_EN = "IRONPOST"
TITLE_FA = "ﺖﺴﭘ\u200cﻥﻭﺮﯾﺁ"

# The screens' texts are the language tables' (assets/Languages/En and Fa, a block of their own):
# the content carries the English as its text and a translator with the key.
def english_table():
    table = {}
    with open(source("Languages/En"), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                table[key] = value
    return table


TEXTS = english_table()


def label(key, size, color=WHITE, align=MIDDLE_CENTER, best=True):
    """A text of the language tables: its English form, and a translator (added by finish)."""
    t = text(TEXTS[key], size, color, align, font=FONT_EN, best=best)
    t["fields"]["_key"] = key
    return t


def put(d, oid, component):
    """Fills the object's first component placeholder (None)."""
    comps = d.objects[oid - 1]["components"]
    comps[comps.index(None)] = component


def finish(d):
    for o in d.objects:
        o["components"] = [c for c in o.get("components", []) if c]
        for c in list(o["components"]):
            key = c.get("fields", {}).pop("_key", None)
            if key:
                o["components"].append(translator(key))
        if not o["components"]:
            del o["components"]


def canvas(order):
    return {"type": "Canvas", "fields": {"sortingOrder": order, "referenceResolution": [1920, 1080],
                                         "matchWidthOrHeight": 0.5}}


def safe_area(rects):
    return {"type": "SafeArea", "fields": {"SafeRects": [ref(r, "RectTransform") for r in rects]}}


def toggle(d, name, parent, rect, target, component, method):
    """A switch: the off face always, the on face as the toggle's graphic."""
    tid = d.add(name, parent, rect, [image("ui/SwitchOff", WHITE, raycast=True, aspect=True), None])
    on = d.add("On", tid, stretch(), [image("ui/SwitchOn", WHITE, aspect=True)])
    put(d, tid, {"type": "Toggle", "fields": {
        "isOn": True, "graphic": ref(on, "Image"), "transition": 0,
        "onValueChanged": [dict(call(target, component, method), objectArgument=ref(tid))]}})
    return tid


def slider(d, name, parent, rect, target, component, method, lo, hi):
    sid = d.add(name, parent, rect, [None])
    area = d.add("Track", sid, stretch(inset=(20, 0, 20, 0)))
    d.add("Back", area, stretch(inset=(0, 30, 0, 30)), [image(ROUNDED, "#00000080", sliced=True)])
    fill_holder = d.add("FillArea", area, stretch(inset=(0, 30, 0, 30)))
    fill = d.add("Fill", fill_holder, stretch(), [image(ROUNDED, BLUE, sliced=True)])
    handle = d.add("Handle", area, {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                    "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                    "sizeDelta": [64, 64]},
                   [image("Shapes/Circle", WHITE, raycast=True)])
    put(d, sid, {"type": "Slider", "fields": {
        "fillRect": ref(fill, "RectTransform"), "handleRect": ref(handle, "RectTransform"),
        "minValue": lo, "maxValue": hi, "value": 0, "transition": 0,
        "onValueChanged": [call(target, component, method)]}})
    # The touch area is the whole row height.
    d.objects[sid - 1]["components"].insert(1, image(None, "#00000001", raycast=True))
    return sid


def row_label(d, parent, icon, key):
    d.add("Icon", parent, at((0, 0.5), (50, 0), (72, 72), (0.5, 0.5)), [image(icon, GOLD, aspect=True)])
    d.add("Label", parent, at((0, 0.5), (110, 0), (430, 80), (0, 0.5)), [label(key, 48, WHITE, MIDDLE_LEFT)])


ROW_W, ROW_H = 1120, 112


def stack(spacing=12, top=20, bottom=36):
    """A column that sizes its panel to what it holds: rows hidden on some machines leave no gap."""
    return [{"type": "VerticalLayoutGroup", "fields": {
                "spacing": spacing, "childAlignment": 1, "childControlWidth": False,
                "childControlHeight": False, "childForceExpandWidth": False,
                "childForceExpandHeight": False, "padding": {"top": top, "bottom": bottom}}},
            {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}]


def row(d, box, name, icon=None, key=None, height=ROW_H):
    r = d.add(name, box, at((0.5, 1), (0, 0), (ROW_W, height), (0.5, 1)))
    if icon:
        row_label(d, r, icon, key)
    return r


def settings_box(d, root, panel_type, icon, title_key, close_calls, rows_extra):
    """The panel both settings templates share: music, sound, aim and fullscreen rows."""
    backdrop(d, "Dim", root)
    safe = d.add("Safe", root, stretch())
    box = d.add("Box", safe, at(CENTER, (0, 0), (ROW_W + 80, 600)),
                [image(ROUNDED, PANEL_SOLID, raycast=True, sliced=True), *stack()])
    header = d.add("Header", box, at((0.5, 1), (0, 0), (ROW_W + 40, 116), (0.5, 1)),
                   [image(ROUNDED, PANEL_LIGHT, sliced=True)])
    d.add("HeaderIcon", header, at((0, 0.5), (60, 0), (70, 70), (0.5, 0.5)), [image(icon, GOLD, aspect=True)])
    d.add("Title", header, at(CENTER, (0, 0), (ROW_W - 300, 80)), [label(title_key, 56, WHITE)])
    if close_calls:
        icon_button(d, "BackButton", header, at((1, 0.5), (-4, 0), (108, 108), (1, 0.5)), "ui/Close", GREY,
                    close_calls(root))
    fields = {"audioMixerMusic": MIXER_MUSIC, "audioMixerSound": MIXER_SOUND}

    def switch_row(name, icon_, key, field, method):
        r = row(d, box, name, icon_, key)
        fields[field] = ref(toggle(d, name.replace("Row", "Toggle"), r,
                                   at((1, 0.5), (-10, 0), (208, 104), (1, 0.5)), root, panel_type, method), "Toggle")
        return r

    switch_row("MusicRow", "ui/Music", "settings_music", "musicToggle", "OnMusicChanged")
    switch_row("SoundRow", "ui/Sound", "settings_sound", "soundToggle", "OnSoundChanged")
    aim = row(d, box, "AimRow", "ui/Aim", "settings_aim")
    fields["aimSensitivitySlider"] = ref(slider(
        d, "AimSlider", aim, at((1, 0.5), (-150, 0), (400, ROW_H), (1, 0.5)), root, panel_type,
        "OnAimSensitivityChanged", -2, 2), "Slider")
    aim_text = d.add("AimValue", aim, at((1, 0.5), (-10, 0), (130, 80), (1, 0.5)),
                     [text("", 44, GOLD, MIDDLE_CENTER, font=FONT_EN, best=True)])
    fields["aimSensitivityText"] = ref(aim_text, "Text")
    fields["fullscreenRow"] = ref(switch_row("FullscreenRow", "ui/Fullscreen", "settings_fullscreen",
                                             "fullscreenToggle", "OnFullscreenChanged"))
    rows_extra(box)
    return safe, box, fields


def setting_panel():
    d = Doc()
    root = d.add("SettingPanel", None, stretch(), [None, None])

    marks = {}

    def extra(box):
        lang = row(d, box, "LanguageRow", "ui/Globe", "settings_language")
        for k, (code, shown, font) in enumerate([("En", "English", FONT_EN), ("Fa", "ﯽﺳﺭﺎﻓ", FONT_FA)]):
            b = d.add("Language" + code, lang, at((1, 0.5), (-10 - (1 - k) * 250, 0), (230, 104), (1, 0.5)),
                      [image(ROUNDED, BLUE, raycast=True, sliced=True),
                       main_button(call(root, "SettingPanel", "OnLanguageChanged", code))])
            # A language's own name reads the same in every language: no translation.
            d.add("Text", b, stretch(inset=(10, 6, 10, 6)),
                  [text(shown, 44, WHITE, font=font, best=True),
                   {"type": "TextTranslator", "fields": {"translate": False}}])
            # The language in force is underlined.
            marks[code] = d.add("Current", b, at((0.5, 0), (0, 8), (150, 8), (0.5, 0)),
                                [image(ROUNDED, GOLD, sliced=True)], active=False)

    safe, box, fields = settings_box(d, root, "SettingPanel", "ui/Settings", "settings_title",
                                     lambda r: [call(r, "SettingPanel", "OnBackButton")], extra)
    fields.update({"englishMark": ref(marks["En"]), "farsiMark": ref(marks["Fa"])})
    put(d, root, {"type": "SettingPanel", "fields": fields})
    put(d, root, safe_area([safe]))
    finish(d)
    d.write("prefabs/ui/SettingPanel.json")


def game_setting_panel():
    """The in-game panel, nested in a mode's pause screen above the mode's own resume button."""
    d = Doc()
    root = d.add("GameSettingPanel", None, stretch(), [None, None])

    def extra(box):
        buttons = row(d, box, "ButtonRow", height=120)
        for k, (name, key, sprite, color, method) in enumerate([
                ("HomeButton", "settings_home", "ui/Home", GREY, "OnHomeButton"),
                ("RetryButton", "settings_retry", "ui/Replay", BLUE, "OnRetryButton")]):
            b = d.add(name, buttons, at(CENTER, ((k - 0.5) * 380, 0), (340, 120)),
                      [image(ROUNDED, color, raycast=True, sliced=True),
                       main_button(call(root, "GameSettingPanel", method))])
            d.add("Icon", b, at((0, 0.5), (60, 0), (70, 70), (0.5, 0.5)), [image(sprite, WHITE, aspect=True)])
            d.add("Label", b, stretch(inset=(110, 10, 20, 10)), [label(key, 48, WHITE, MIDDLE_CENTER)])

    safe, box, fields = settings_box(d, root, "GameSettingPanel", "ui/Pause", "settings_title", None, extra)
    # Above centre, leaving room below for the mode's resume button.
    d.objects[box - 1]["components"][0]["fields"]["anchoredPosition"] = [0, 130]
    put(d, root, {"type": "GameSettingPanel", "fields": fields})
    put(d, root, safe_area([safe]))
    finish(d)
    d.write("prefabs/ui/GameSettingPanel.json")


# --------------------------------------------------------------------------------------------
def more_game_item():
    d = Doc()
    root = d.add("MoreGameItem", None, at((0, 0.5), (0, 0), (300, 380), (0, 0.5)),
                 [image(ROUNDED, PANEL_LIGHT, raycast=True, sliced=True), None, None])
    icon = d.add("Icon", root, at((0.5, 1), (0, -24), (240, 240), (0.5, 1)), [image(None, WHITE, aspect=True)])
    name = d.add("Name", root, at((0.5, 0), (0, 24), (270, 90), (0.5, 0)),
                 [text("", 40, WHITE, MIDDLE_CENTER, font=FONT_EN, best=True)])
    put(d, root, {"type": "MoreGameItem", "fields": {
        "gameIconImage": ref(icon, "Image"), "gameNameText": ref(name, "Text")}})
    put(d, root, main_button(call(root, "MoreGameItem", "OnGameClick")))
    finish(d)
    d.write("prefabs/ui/MoreGameItem.json")


def more_game_popup():
    d = Doc()
    root = d.add("MoreGamePupUp", None, stretch(), [None, None])
    backdrop(d, "Dim", root)
    safe = d.add("Safe", root, stretch())
    # The panel's centre moves between the two markers: hidden wholly below the screen.
    show = d.add("ShowPosition", safe, at(CENTER, (0, -10), (10, 10)))
    hide = d.add("HidePosition", safe, at((0.5, 0), (0, -400), (10, 10), CENTER))
    box = panel(d, "MoreGamePanel", safe, at((0.5, 0), (0, -400), (1500, 640), CENTER), PANEL_SOLID)
    d.add("Header", box, at((0.5, 1), (0, -20), (1460, 100), (0.5, 1)), [image(ROUNDED, PANEL_LIGHT, sliced=True)])
    d.add("HeaderIcon", box, at((0, 1), (70, -70), (70, 70), (0.5, 0.5)), [image("ui/MoreGames", GOLD, aspect=True)])
    d.add("Title", box, at((0.5, 1), (0, -70), (1000, 80), (0.5, 0.5)), [label("moregames_title", 56)])
    close = icon_button(d, "CloseButton", box, at((1, 1), (-28, -20), (100, 100)), "ui/Close", GREY,
                        [call(root, "MoreGamePupUp", "CloseMoreGamePupUp")])
    view = d.add("ScrollView", box, stretch(inset=(40, 40, 40, 150)),
                 [image(None, "#00000001", raycast=True), {"type": "RectMask2D"}, None])
    content = d.add("Content", view, {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                      "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, [
        {"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 40, "childAlignment": 3, "childControlWidth": False,
            "childControlHeight": False, "childForceExpandWidth": False,
            "childForceExpandHeight": False, "padding": {"left": 30, "right": 30}}},
        {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}])
    put(d, view, {"type": "ScrollRect", "fields": {
        "content": ref(content, "RectTransform"), "viewport": ref(view, "RectTransform"),
        "horizontal": True, "vertical": False}})
    put(d, root, {"type": "MoreGamePupUp", "fields": {
        "moreGameItemPrefab": "prefabs/ui/MoreGameItem", "content": ref(content),
        "moreGamePanel": ref(box), "moreGameScrollView": ref(view, "ScrollRect"),
        "showPanelPosition": ref(show), "hidePanelPosition": ref(hide), "gameListFile": "MoreGames"}})
    put(d, root, safe_area([safe]))
    del close
    finish(d)
    d.write("prefabs/ui/MoreGamePupUp.json")


def more_games_list():
    def game(icon, en, fa, package):
        return {"GameIcon": "ui/games/" + icon, "GameName": {"En": en, "Fa": farsi.shape(fa)},
                "GameUrl": "https://play.google.com/store/apps/details?id=" + package}
    games = [game("Rally", "Ironpost Rally", "رالی آیرون‌پست", "com.ironpost.rally"),
             game("Courier", "Sky Courier", "پیک آسمان", "com.ironpost.courier"),
             game("Harbor", "Harbor Guard", "نگهبان بندر", "com.ironpost.harbor"),
             game("Convoy", "Desert Convoy", "کاروان صحرا", "com.ironpost.convoy"),
             game("Watch", "Night Watch", "نگهبان شب", "com.ironpost.watch")]
    myket = [dict(g, GameUrl=g["GameUrl"].replace("https://play.google.com/store/apps/details?id=",
                                                  "https://myket.ir/app/")) for g in games]
    bazar = [dict(g, GameUrl=g["GameUrl"].replace("https://play.google.com/store/apps/details?id=",
                                                  "https://cafebazaar.ir/app/")) for g in games]
    with open(path("MoreGames.json"), "w", encoding="utf-8") as f:
        json.dump({"playstore": games, "myket": myket, "bazar": bazar}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def toast_canvas():
    d = Doc()
    root = d.add("ToastCanvas", None, stretch(), [canvas(800), None, None])
    safe = d.add("Safe", root, stretch())
    toast = d.add("Toast", safe, at((0.5, 0), (0, 150), (1100, 130)),
                  [image(ROUNDED, "#101522EE", sliced=True), None,
                   {"type": "Animator", "fields": {
                       "defaultState": "Hidden", "updateUnscaled": True,
                       "parameters": [{"name": "isActive", "type": 0}],
                       "states": [{"name": "Hidden", "length": 1, "loop": True},
                                  {"name": "ShowToast", "length": 0.25},
                                  {"name": "IdleToast", "length": 1, "loop": True},
                                  {"name": "HideToast", "length": 0.25, "onEnd": "OnToastEnd"}],
                       "transitions": [
                           {"from": "Hidden", "to": "ShowToast", "conditions": [{"parameter": "isActive", "mode": 0}]},
                           {"from": "ShowToast", "to": "IdleToast", "hasExitTime": True, "exitTime": 1},
                           {"from": "ShowToast", "to": "HideToast", "conditions": [{"parameter": "isActive", "mode": 1}]},
                           {"from": "IdleToast", "to": "HideToast", "conditions": [{"parameter": "isActive", "mode": 1}]},
                           {"from": "HideToast", "to": "Hidden", "hasExitTime": True, "exitTime": 1},
                           {"from": "HideToast", "to": "ShowToast", "conditions": [{"parameter": "isActive", "mode": 0}]}]}}])
    note = d.add("Text", toast, stretch(inset=(40, 10, 40, 10)), [text("", 48, WHITE, font=None, best=True)])
    put(d, toast, {"type": "ToastMotion", "fields": {"animator": ref(toast, "Animator")}})
    put(d, root, {"type": "ToastCanvas", "fields": {
        "toastAnimator": ref(toast, "Animator"), "toastText": ref(note, "Text")}})
    put(d, root, safe_area([safe]))
    finish(d)
    d.write("prefabs/ui/ToastCanvas.json")


def mode_placeholder():
    """The screen of a mode whose scene is not built yet; a scene nests it with its own text."""
    d = Doc()
    root = d.add("ModePlaceholder", None, stretch(), [canvas(10), None, None])
    d.add("Back", root, stretch(), [image(None, "#0E1422D9")])
    safe = d.add("Safe", root, stretch())
    box = panel(d, "Box", safe, at(CENTER, (0, 0), (1200, 560)), PANEL_SOLID)
    d.add("SoonIcon", box, at((0.5, 1), (0, -110), (150, 150), (0.5, 0.5)), [image("ui/Clock", GOLD, aspect=True)])
    msg = d.add("Message", box, at(CENTER, (0, 10), (1100, 120)), [label("placeholder_island", 60)])
    back = d.add("BackButton", box, at((0.5, 0), (0, 50), (520, 130), (0.5, 0)),
                 [image(ROUNDED, BLUE, raycast=True, sliced=True),
                  main_button(call(root, "ModePlaceholder", "OnBackToMenu"))])
    d.add("Icon", back, at((0, 0.5), (70, 0), (70, 70), (0.5, 0.5)), [image("ui/Home", WHITE, aspect=True)])
    d.add("Label", back, stretch(inset=(120, 10, 20, 10)), [label("placeholder_back", 50)])
    put(d, root, {"type": "ModePlaceholder", "fields": {"messageText": ref(msg, "Text"),
                                                        "messageKey": "placeholder_island"}})
    put(d, root, safe_area([safe]))
    finish(d)
    d.write("prefabs/ui/ModePlaceholder.json")


# --------------------------------------------------------------------------------------------
FIGURES = [
    ("Character0", 1.8, 1.0, "#EBC19E", "#3B2A1C", "#2F5A8C", "#3B3F47", "#1C1A18"),
    ("Character1", 1.85, 1.1, "#F2CFB0", "#D9B45A", "#A8352E", "#2B2B2E", "#3A2616"),
    ("Character2", 1.72, 0.92, "#9C6B47", "#121212", "#2E8C8C", "#B59E72", "#20201A"),
]
STATES = [("idle", 1.6, True, "Stand"), ("run", 0.66, True, "Run"), ("shoot", 1, True, "Shoot"),
          ("cover", 1, True, "Crouch"), ("win", 1.2, True, "Stand"), ("die", 1.1, False, "Die"),
          ("standCar", 1, True, "Shoot")]
POSES = ["idle", "win", "shoot"]


def figure(name, height, bulk, skin, hair, shirt, pants, boots):
    states = [dict({"name": s, "length": l}, **({"loop": True} if loop else {})) for s, l, loop, _ in STATES]
    return [{"type": "Animator", "fields": {"defaultState": "idle", "states": states}},
            {"type": "PosedFigure", "fields": {
                "height": height, "bulk": bulk, "skinColor": skin, "hairColor": hair,
                "shirtColor": shirt, "pantsColor": pants, "bootColor": boots,
                "poses": [{"state": s, "pose": p} for s, _, _, p in STATES]}}]


def backdrop3d(d, camera_at, character_at, character_yaw):
    d.add("Lighting", None, None, [{"type": "SceneRenderSettings", "fields": {
        "ambientMode": "Trilight", "ambientSkyColor": "#8493A8", "ambientEquatorColor": "#70726E",
        "ambientGroundColor": "#474036", "fog": True, "fogMode": "Linear", "fogColor": "#CBD9E3",
        "fogStartDistance": 20, "fogEndDistance": 90, "skybox": "materials/sky/LevelDusk"}}])
    sun = d.add("Sun", None, None, [{"type": "Light", "fields": {"type": "Directional", "color": "#FFE6C8", "intensity": 1.0}}])
    d.transform(sun, rotation=[40, 150, 0])
    cam = d.add("Main Camera", None, None, [{"type": "Camera", "fields": {
        "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 200, "clearFlags": 1}}])
    d.objects[cam - 1]["tag"] = "MainCamera"
    d.transform(cam, position=camera_at[0], rotation=camera_at[1])
    grounds = []
    for name, color, active in (("Grass", "#6E8A4E", True), ("Sand", "#C8B27A", False)):
        g = d.add(name, None, None, [{"type": "MeshRenderer", "fields": {"mesh": "Plane", "color": color}}],
                  active=None if active else False)
        d.transform(g, position=[0, 0, 6], scale=[4, 1, 4])
        grounds.append(g)
    chars = []
    for f in FIGURES:
        c = d.add(f[0], None, None, figure(*f), active=False)
        d.transform(c, position=character_at, rotation=[0, character_yaw, 0])
        chars.append(c)
    return grounds, chars


def services(d):
    mode = d.add("GameModeManager", None, None, [{"type": "GameModeManager"}])
    for path in ("GameMultiLang", "StartPlugin", "AdManager", "AudioManager"):
        d.objects.append({"id": len(d.objects) + 1, "template": "prefabs/services/" + path})
    return mode


def title(d, parent, pos, size, font_size):
    en = d.add("TitleEnglish", parent, at((0.5, 1), pos, size, (0.5, 1)),
               [text(TITLE_EN, font_size, WHITE, MIDDLE_CENTER, font=FONT_EN)], active=False)
    fa = d.add("TitleFarsi", parent, at((0.5, 1), pos, size, (0.5, 1)),
               [text(TITLE_FA, font_size, WHITE, MIDDLE_CENTER, font=FONT_FA)], active=False)
    return en, fa


def loading_scene():
    d = Doc()
    grounds, chars = backdrop3d(d, ([0, 1.2, -5.2], [4, 0, 0]), [0.9, 0, 0], 200)
    services(d)
    root = d.add("LoadingCanvas", None, stretch(), [canvas(5), None])
    safe = d.add("Safe", root, stretch())
    en, fa = title(d, safe, (-380, -90), (1000, 200), 140)
    back = d.add("ProgressBack", safe, at((0.5, 0), (0, 90), (900, 34), (0.5, 0)),
                 [image(ROUNDED, "#141B2DCC", sliced=True)])
    fill = d.add("ProgressFill", back, stretch(inset=(5, 5, 5, 5)),
                 [image(None, "#F2B233FF", fill={"type": FILLED, "fillMethod": FILL_HORIZONTAL, "fillAmount": 0})])
    put(d, root, safe_area([safe]))
    d.add("SceneLoader", None, None, [{"type": "SceneLoader", "fields": {
        "ground": [ref(g) for g in grounds], "titelFarsi": ref(fa), "titleEnglish": ref(en),
        "animationKeys": POSES, "character": [ref(c) for c in chars], "filledImage": ref(fill, "Image")}}])
    finish(d)
    d.write("scenes/Loading.json")


def mode_card(d, parent, name, y, color, icon, title_key, calls):
    card = d.add(name, parent, at((1, 0.5), (-48, y), (640, 230), (1, 0.5)),
                 [image(ROUNDED, color, raycast=True, sliced=True), main_button(*calls)])
    d.add("IconBack", card, at((0, 0.5), (125, 0), (190, 190), (0.5, 0.5)),
          [image("Shapes/Circle", "#00000040")])
    ic = d.add("Icon", card, at((0, 0.5), (125, 0), (150, 150), (0.5, 0.5)), [image(icon, WHITE, aspect=True)])
    d.add("Title", card, at((0, 0.5), (245, 34), (360, 90), (0, 0.5)),
          [label(title_key, 64, WHITE, MIDDLE_LEFT)])
    return card, ic


def main_menu_scene():
    d = Doc()
    grounds, chars = backdrop3d(d, ([0, 1.2, -4.8], [5, 0, 0]), [-0.3, 0, 0], 15)
    popup_cam = d.add("PupUpCamera", None, None, [{"type": "Camera", "fields": {
        "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 200, "clearFlags": 1, "depth": 1}}],
        active=False)
    # While a locked mode's popup shows, the view turns from the character to the open land.
    d.transform(popup_cam, position=[0, 1.6, 1.5], rotation=[-3, 150, 0])
    services(d)

    menu = d.add("MenuCanvas", None, stretch(), [canvas(10), None, None])
    fields = {"ground": [ref(g) for g in grounds], "character": [ref(c) for c in chars],
              "animationKeys": POSES, "playStoreRateUsUrl": PLAY_STORE_PAGE}
    panel_id = d.add("MainMenuPanle", menu, stretch())
    fields["mainMenuPanle"] = ref(panel_id)

    # Title at the top, over the character; the hidden spot on it.
    en, fa = title(d, panel_id, (-250, -40), (860, 190), 150)
    fields["titleEnglish"], fields["titelFarsi"] = ref(en), ref(fa)
    spot = d.add("HiddenTitleSpot", panel_id, at((0.5, 1), (-250, -50), (560, 170), (0.5, 1)),
                 [image(None, "#00000001", raycast=True),
                  {"type": "Button", "fields": {"transition": 0, "onClick": [
                      call(menu, "MainManuCanvas", "OnTitleHiddentClick")]}}])
    del spot

    # The three modes down the right side.
    campaign, _ = mode_card(d, panel_id, "LevelModeButton", 250, GREEN, "ui/Campaign", "menu_campaign",
                            [call(menu, "MainManuCanvas", "OnLevelMode")])
    d.add("Sub", campaign, at((0, 0.5), (245, -44), (300, 60), (0, 0.5)),
          [label("menu_campaign_sub", 40, "#E6FFE9FF", MIDDLE_LEFT)])
    arrow = d.add("Arrow", campaign, at((1, 0.5), (-40, -40), (80, 80), (1, 0.5)),
                  [image("ui/Arrow", WHITE, aspect=True), None])
    put(d, arrow, {"type": "ButtonEffect", "fields": {
        "rectTransform": ref(arrow, "RectTransform"), "endPositon": [-22, -40, 0], "duration": 0.8}})

    hunter, scope = mode_card(d, panel_id, "HunterModeButton", 0, RED, "ui/Reticle", "menu_hunter",
                              [call(menu, "MainManuCanvas", "OnHunterMode")])
    d.add("Sub", hunter, at((0, 0.5), (245, -44), (330, 60), (0, 0.5)),
          [label("menu_hunter_sub", 40, "#FFE4E1FF", MIDDLE_LEFT)])
    hunter_lock = d.add("HunterLock", hunter, at((0, 0.5), (190, -62), (84, 84), (0.5, 0.5)),
                        [image("Shapes/Circle", PANEL_SOLID)], active=False)
    d.add("Icon", hunter_lock, stretch(inset=(16, 16, 16, 16)), [image("ui/Lock", GOLD, aspect=True)])

    island, mini = mode_card(d, panel_id, "IslandModeButton", -250, BLUE, "ui/Island", "menu_island",
                             [call(menu, "MainManuCanvas", "OnIslandMode")])
    medal = d.add("Medal", island, at((0, 0.5), (245, -44), (300, 64), (0, 0.5)),
                  [image(ROUNDED, "#00000059", sliced=True)])
    d.add("Star", medal, at((0, 0.5), (36, 0), (52, 52), (0.5, 0.5)), [image("ui/Star")])
    medal_text = d.add("IslandMedalText", medal, at((0, 0.5), (72, 0), (210, 56), (0, 0.5)),
                       [text("0/40", 44, WHITE, MIDDLE_LEFT, font=FONT_EN, best=True)])
    island_lock = d.add("IslandLock", island, at((0, 0.5), (190, -62), (84, 84), (0.5, 0.5)),
                        [image("Shapes/Circle", PANEL_SOLID)], active=False)
    d.add("Icon", island_lock, stretch(inset=(16, 16, 16, 16)), [image("ui/Lock", GOLD, aspect=True)])
    fields.update({"snipeUI": ref(scope), "miniIsland": ref(mini), "islandMedalText": ref(medal_text, "Text"),
                   "hunterLock": ref(hunter_lock), "islandLock": ref(island_lock)})

    # Side buttons down the left side.
    side = [("SettingButton", "ui/Settings", PANEL_SOLID, "OnSettingButton"),
            ("RateButton", "ui/Rate", PANEL_SOLID, "OnRateButton"),
            ("MoreGameButton", "ui/MoreGames", PANEL_SOLID, "OnMoreGameButton"),
            ("QuitButton", "ui/Quit", PANEL_SOLID, "OnCloseApplication")]
    for k, (name, sprite, color, method) in enumerate(side):
        b = icon_button(d, name, panel_id, at((0, 0.5), (40, 270 - k * 180), (150, 150), (0, 0.5)),
                        sprite, color, [call(menu, "MainManuCanvas", method)],
                        icon_color=GOLD if name == "RateButton" else WHITE)
        if name == "MoreGameButton":
            fields["moreGameButton"] = ref(b)

    # Loading: the bar at the bottom over a dim screen.
    loading = d.add("LoadingPanel", menu, stretch(), active=False)
    d.add("Dim", loading, stretch(), [image(None, "#0B0F1A99", raycast=True)])
    load_safe = d.add("Safe", loading, stretch())
    # Above the advertiser's banner at the bottom.
    d.add("Label", load_safe, at((0.5, 0), (0, 230), (900, 90), (0.5, 0)), [label("menu_loading", 60)])
    bar = d.add("ProgressBack", load_safe, at((0.5, 0), (0, 170), (900, 34), (0.5, 0)),
                [image(ROUNDED, "#141B2DCC", sliced=True)])
    bar_fill = d.add("ProgressFill", bar, stretch(inset=(5, 5, 5, 5)),
                     [image(None, "#F2B233FF", fill={"type": FILLED, "fillMethod": FILL_HORIZONTAL, "fillAmount": 0})])
    fields.update({"loadingPanel": ref(loading), "loadingOperation": ref(bar_fill, "Image")})

    settings = len(d.objects) + 1
    d.objects.append({"id": settings, "template": "prefabs/ui/SettingPanel", "parent": menu, "active": False})
    more = len(d.objects) + 1
    d.objects.append({"id": more, "template": "prefabs/ui/MoreGamePupUp", "parent": menu, "active": False})
    fields.update({"settingPanel": ref(settings), "moreGamPupUp": ref(more, "MoreGamePupUp")})
    put(d, menu, safe_area([panel_id, load_safe]))

    # Popups on a canvas of their own: the menu's canvas is off while a mode popup shows.
    pop = d.add("PopupCanvas", None, stretch(), [canvas(20), None])
    pop_safe = []

    def locked_popup(name, key_title, key_hint, icon, close_method):
        p = d.add(name, pop, stretch(), active=False)
        backdrop(d, "Dim", p, color="#000000A6")
        s = d.add("Safe", p, stretch())
        pop_safe.append(s)
        box = panel(d, "Box", s, at(CENTER, (0, 0), (980, 620)), PANEL_SOLID)
        d.add("Header", box, at((0.5, 1), (0, -20), (940, 110), (0.5, 1)), [image(ROUNDED, PANEL_LIGHT, sliced=True)])
        d.add("ModeIcon", box, at((0, 1), (80, -75), (80, 80), (0.5, 0.5)), [image(icon, WHITE, aspect=True)])
        d.add("Title", box, at((0.5, 1), (0, -75), (600, 90), (0.5, 0.5)), [label(key_title, 60)])
        d.add("Lock", box, at((0.5, 1), (0, -215), (120, 120), (0.5, 0.5)), [image("ui/Lock", GOLD, aspect=True)])
        d.add("Locked", box, at((0.5, 1), (0, -310), (700, 70), (0.5, 0.5)), [label("menu_locked", 48, SOFT)])
        back = d.add("ProgressBack", box, at((0.5, 0), (-70, 180), (640, 56), (0.5, 0.5)),
                     [image(ROUNDED, "#00000080", sliced=True)])
        fill = d.add("ProgressFill", back, stretch(inset=(6, 6, 6, 6)),
                     [image(None, GOLD, fill={"type": FILLED, "fillMethod": FILL_HORIZONTAL, "fillAmount": 0})])
        pct = d.add("ProgressText", box, at((0.5, 0), (340, 180), (200, 80), (0.5, 0.5)),
                    [text("0%", 60, GOLD, MIDDLE_CENTER, font=FONT_EN, best=True)])
        d.add("Hint", box, at((0.5, 0), (0, 80), (900, 80), (0.5, 0.5)), [label(key_hint, 46, WHITE)])
        icon_button(d, "CloseButton", box, at((1, 1), (-28, -25), (100, 100)), "ui/Close", GREY,
                    [call(menu, "MainManuCanvas", close_method)])
        return p, pct, fill

    hp, htext, hfill = locked_popup("PupUpHunterMode", "menu_hunter", "menu_locked_hunter", "ui/Reticle",
                                    "OnClosePupUpHunterMode")
    ip, itext, ifill = locked_popup("PupUpIslandMode", "menu_island", "menu_locked_island", "ui/Island",
                                    "OnClosePupUpIslandMode")
    fields.update({"PupUpHunterMode": ref(hp), "PupUpIslandMode": ref(ip), "PupUpCamera": ref(popup_cam),
                   "hunterProgressText": ref(htext, "Text"), "islandProgressText": ref(itext, "Text"),
                   "hunterProgressFill": ref(hfill, "Image"), "islandProgressFill": ref(ifill, "Image")})

    rate = d.add("RatePupUp", pop, stretch(), active=False)
    backdrop(d, "Dim", rate, color="#000000A6")
    rs = d.add("Safe", rate, stretch())
    pop_safe.append(rs)
    rbox = panel(d, "Box", rs, at(CENTER, (0, 0), (900, 560)), PANEL_SOLID)
    d.add("Title", rbox, at((0.5, 1), (0, -100), (640, 100), (0.5, 0.5)), [label("menu_rate_title", 60)])
    for i in range(5):
        d.add("Star%d" % i, rbox, at((0.5, 1), ((i - 2) * 120, -230), (104, 104), (0.5, 0.5)), [image("ui/Star")])
    for k, (name, key, color, method) in enumerate([("QuitButton", "menu_rate_quit", GREY, "OnCloseApplication"),
                                                    ("RateButton", "menu_rate_rate", GREEN, "OnRateButton")]):
        b = d.add(name, rbox, at((0.5, 0), ((k - 0.5) * 380, 50), (340, 120), (0.5, 0)),
                  [image(ROUNDED, color, raycast=True, sliced=True), main_button(call(menu, "MainManuCanvas", method))])
        d.add("Label", b, stretch(inset=(16, 10, 16, 10)), [label(key, 52)])
    icon_button(d, "CloseButton", rbox, at((1, 1), (-24, -24), (100, 100)), "ui/Close", GREY,
                [call(menu, "MainManuCanvas", "OnCloseRatePupUp")])
    fields["ratePupUp"] = ref(rate)
    put(d, pop, safe_area(pop_safe))

    d.objects.append({"id": len(d.objects) + 1, "template": "prefabs/ui/ToastCanvas"})
    put(d, menu, {"type": "MainManuCanvas", "fields": fields})
    finish(d)
    d.write("scenes/MainMenu.json")


def main():
    arguments(__doc__.splitlines()[0])
    setting_panel()
    game_setting_panel()
    more_game_item()
    more_game_popup()
    more_games_list()
    toast_canvas()
    mode_placeholder()
    loading_scene()
    main_menu_scene()


if __name__ == "__main__":
    main()
