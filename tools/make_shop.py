#!/usr/bin/env python3
"""Writes the campaign shop's template, assets/prefabs/ui/Shop.json: the guns tab and the
characters tab (a grid of entries, a preview of the selected one with its stats, its price and
buy button or its equip button, the "N/4" count of carried guns, a line of help) and the
watch-an-ad button. The level's screen (tools/make_hud.py) builds it into its shop box at run
time. Gun prices are the guns' own (prefabs/weapons/<Gun>.json "price"), in the order of the
characters' gun list; character prices are below. Texts a player reads go through language keys
(assets/Languages). Run from anywhere; the output is committed (--out DIR writes elsewhere)."""
import json
import os

from content import TextAnchor, arguments, ref, source
from make_hud import (BLUE, GOLD, GREEN, MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT, PANEL,
                      PANEL_LIGHT, ROUNDED, WHITE, Doc, at, call, image, main_button, stretch,
                      text, translator)

# Coins for each character, by list position (the first one is the free starting character).
CHARACTER_PRICES = [0, 250, 400, 600, 800]
UPPER_LEFT, UPPER_RIGHT = TextAnchor.UpperLeft, TextAnchor.UpperRight
SIZE = (1260, 660)  # the shop box's content area, canvas units


def gun_list():
    """(template name, price) of each gun in the characters' gun list, in list order."""
    with open(source("prefabs/characters/Character0.json")) as f:
        doc = json.load(f)
    by_id = {o["id"]: o for o in doc["objects"]}
    shoot = next(c for c in doc["objects"][0]["components"] if c["type"] == "ShootController")
    guns = []
    for r in shoot["fields"]["weaponsResource"]:
        path = by_id[r["ref"]]["template"]
        with open(source(path + ".json")) as f:
            gun = json.load(f)
        fields = gun["objects"][0]["components"][0]["fields"]
        guns.append((os.path.basename(path), fields["price"]))
    return guns


def rich(key, size_en, size_fa, box):
    """A wrapped text of several lines, sized and aligned for each language."""
    return [{"type": "Text", "fields": {"text": "", "fontSize": size_en, "color": "#C9D3E8FF",
                                        "alignment": UPPER_LEFT, "raycastTarget": False,
                                        "resizeTextForBestFit": True, "resizeTextMinSize": 18,
                                        "resizeTextMaxSize": size_en}},
            {"type": "RichTextTranslator", "fields": {
                "myText": ref(box, "Text"), "key": key, "fontSizeEn": size_en,
                "fontSizeFa": size_fa, "alignmentEn": UPPER_LEFT, "alignmentFa": UPPER_RIGHT}}]


def label(d, name, parent, rect, key, size, color="#B8C4DDFF", align=MIDDLE_LEFT):
    return d.add(name, parent, rect, [text("", size, color, align, best=True), translator(key)])


def tab(d, root, panel_id, kind, count, prices, icon_size, stats):
    """One tab's panel: entries, preview, help line, buy and equip buttons; returns the fields
    of its selection component."""
    component = "GunSelection" if kind == "gun" else "CharacterSelection"
    select = "SelectGun" if kind == "gun" else "SelectCharacter"

    # Left: the entries, three to a row.
    grid = d.add("Entries", panel_id, at((0, 1), (0, 0), (670, 320), (0, 1)))
    items = []
    for j in range(count):
        col, row = j % 3, j // 3
        cell = d.add("Entry%d" % j, grid, at((0, 1), (col * 230, -row * 170), (210, 150), (0, 1)),
                     [image(ROUNDED, PANEL_LIGHT, raycast=True, sliced=True),
                      main_button(call(panel_id, component, select, j))])
        sel = d.add("Selected", cell, stretch(inset=(-6, -6, -6, -6)),
                    [image(ROUNDED, GOLD, sliced=True)], active=False)
        d.add("Back", cell, stretch(), [image(ROUNDED, PANEL_LIGHT, sliced=True)])
        icon = d.add("Icon", cell, stretch(inset=icon_size), [image(None, WHITE, aspect=True)])
        items.append({"selectObject": ref(sel), "icon": ref(icon, "Image"), "price": prices[j],
                      "index": j})

    # Below the entries: what the tab is for.
    help_box = d.add("Help", panel_id, at((0, 0), (0, 0), (670, 215), (0, 0)),
                     [image(ROUNDED, "#00000040", sliced=True)])
    help_text = d.add("HelpText", help_box, stretch(inset=(24, 16, 24, 16)))
    d.objects[help_text - 1]["components"].extend(rich("shop_%s_help" % kind, 34, 40, help_text))

    # Right: the selected entry.
    side = d.add("Preview", panel_id, at((1, 0), (0, 0), (560, 555), (1, 0)),
                 [image(ROUNDED, PANEL, sliced=True)])
    preview_size = (470, 188) if kind == "gun" else (250, 250)
    preview = d.add("PreviewIcon", side, at((0.5, 1), (0, -30), preview_size, (0.5, 1)),
                    [image(None, WHITE, aspect=True)])
    fields = {"itemList": items, "previewIcon": ref(preview, "Image")}
    if stats:
        for k, (name, key) in enumerate([("Damage", "shop_damage"), ("Speed", "shop_speed"),
                                         ("Slots", "shop_slots")]):
            y = 305 - k * 56
            row = d.add(name + "Row", side, at((0.5, 0), (0, y), (480, 52), (0.5, 0.5)),
                        [image(ROUNDED, "#00000040", sliced=True)])
            label(d, name + "Label", row, at((0, 0.5), (18, 0), (300, 46), (0, 0.5)), key, 32)
            value = d.add(name + "Text", row, at((1, 0.5), (-18, 0), (160, 46), (1, 0.5)),
                          [text("0", 36, WHITE, MIDDLE_RIGHT)])
            fields[{"Damage": "damageText", "Speed": "speedText", "Slots": "slotText"}[name]] = \
                ref(value, "Text")

    # The buy button (price and coin) and the equip button share the bottom of the preview.
    unlock = d.add("UnlockButton", side, at((0.5, 0), (0, 30), (420, 104), (0.5, 0)),
                   [image(ROUNDED, GREEN, raycast=True, sliced=True),
                    main_button(call(panel_id, component,
                                     "UnlockGun" if kind == "gun" else "UnlockCharacter"))],
                   active=False)
    d.add("Coin", unlock, at((0.5, 0.5), (-70, 0), (70, 70)), [image("ui/Coin")])
    price = d.add("PriceText", unlock, at((0.5, 0.5), (50, 0), (170, 80)),
                  [text("0", 56, WHITE, MIDDLE_LEFT, best=True)])
    equip = d.add("EquipButton", side, at((0.5, 0), (0, 30), (420, 104), (0.5, 0)),
                  [image(ROUNDED, BLUE, raycast=True, sliced=True),
                   main_button(call(panel_id, component,
                                    "EquipGun" if kind == "gun" else "EquipCharacter"))],
                  active=False)
    equip_text = d.add("EquipText", equip, stretch(inset=(16, 8, 16, 8)),
                       [text("", 50, WHITE, MIDDLE_CENTER, font=None, best=True)])
    fields.update({"equipBtn": ref(equip), "unlockBtn": ref(unlock, "MainButton"),
                   "equipText": ref(equip_text, "Text"), "priceText": ref(price, "Text")})
    return component, fields


def shop():
    d = Doc()
    root = d.add("Shop", None, stretch())

    # Top: the two tabs, the coins for a video.
    def tab_button(name, x, key, method):
        b = d.add(name, root, at((0, 1), (x, 0), (290, 76), (0, 1)),
                  [image(ROUNDED, PANEL_LIGHT, raycast=True, sliced=True),
                   main_button(call(root, "ShopManager", method))])
        mark = d.add("Selected", b, stretch(inset=(-5, -5, -5, -5)),
                     [image(ROUNDED, GOLD, sliced=True)])
        d.add("Back", b, stretch(), [image(ROUNDED, PANEL_LIGHT, sliced=True)])
        label(d, "Label", b, stretch(inset=(12, 6, 12, 6)), key, 40, WHITE, MIDDLE_CENTER)
        return b, mark

    gun_btn, gun_mark = tab_button("GunsTab", 0, "shop_guns", "OnGunSelectionBtn")
    char_btn, char_mark = tab_button("CharactersTab", 310, "shop_characters",
                                     "OnCharacterSelectionBtn")
    d.objects[char_mark - 1]["active"] = False
    video = d.add("VideoCoinButton", root, at((1, 1), (0, 0), (400, 76), (1, 1)),
                  [image(ROUNDED, GREEN, raycast=True, sliced=True),
                   main_button(call(root, "ShopManager", "OnVideoCoinReward"))])
    glow = d.add("RewardGlow", video, at((0, 0.5), (50, 0), (120, 120), (0.5, 0.5)),
                 [image("ui/Glow", "#FFE27AFF")])
    icon = d.add("RewardIcon", video, at((0, 0.5), (50, 0), (60, 60), (0.5, 0.5)),
                 [image("ui/Video", WHITE, aspect=True)])
    watch = d.add("WachVideo", video, at((0, 0.5), (100, 0), (285, 64), (0, 0.5)),
                  [text("", 40, WHITE, MIDDLE_CENTER, font=None, best=True)])

    # The tabs' panels below.
    area = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, -48], "sizeDelta": [0, -96]}
    guns = gun_list()
    gun_panel = d.add("GunSelectionPanel", root, dict(area))
    comp, fields = tab(d, root, gun_panel, "gun", len(guns), [p for _, p in guns],
                       (14, 40, 14, 40), True)
    d.objects[gun_panel - 1]["components"].append({"type": comp, "fields": fields})
    char_panel = d.add("CharacterSelectionPanel", root, dict(area), active=False)
    comp, fields = tab(d, root, char_panel, "character", len(CHARACTER_PRICES), CHARACTER_PRICES,
                       (40, 8, 40, 8), False)
    d.objects[char_panel - 1]["components"].append({"type": comp, "fields": fields})

    d.objects[root - 1]["components"].append({"type": "ShopManager", "fields": {
        "gunSelectionPanel": ref(gun_panel), "characterSelectionPanel": ref(char_panel),
        "gunSelected": ref(gun_mark), "characterSelected": ref(char_mark),
        "gunBtn": ref(gun_btn, "MainButton"), "characterBtn": ref(char_btn, "MainButton"),
        "rewardGlowEffect": ref(glow), "rewardIcon": ref(icon), "wachVideo": ref(watch, "Text")}})
    d.write("prefabs/ui/Shop.json")


if __name__ == "__main__":
    arguments(__doc__.splitlines()[0])
    shop()
