"""Words for the campaign HUD's panels, added by make_hud.py once the panels stand: a title on
every panel (supply stop, video offer, pause, win, lose with its reason, level list) and each
supply item's name and effect. Titles go into the panels' header bars beside their icons; the
supply cards grow to hold a name above the icon and the effect below it. Every text comes from
the language tables (assets/Languages, keys hud_*)."""


def child(d, parent, name):
    for o in d.objects:
        if o.get("parent") == parent and o.get("name") == name:
            return o["id"]
    raise KeyError("%s under %d" % (name, parent))


def rect_of(d, oid):
    return d.objects[oid - 1]["components"][0]["fields"]


def caption(d, h, parent, name, rect, key, size, color, align=None, active=None):
    align = h.MIDDLE_CENTER if align is None else align
    return d.add(name, parent, rect, [h.text("", size, color, align, font=None, best=True),
                                      h.translator(key)], active=active)


def header_title(d, h, box, key, color, size=56, header="Header", icon="HeaderIcon"):
    """The title across the header bar; the bar's icon moves to its left end."""
    bar = rect_of(d, child(d, box, header))
    width, height = bar["sizeDelta"]
    top = bar["anchoredPosition"][1]
    icon_rect = rect_of(d, child(d, box, icon))
    side = icon_rect["sizeDelta"][0]
    icon_rect["anchoredPosition"][0] = -width / 2 + 24 + side / 2
    centre_y = top - height / 2
    return caption(d, h, box, "Title", h.at((0.5, 1), (side / 2 + 12, centre_y),
                                            (width - side - 72, height - 16), (0.5, 0.5)),
                   key, size, color)


def supply_cards(d, h, box, cards):
    """Names above the icons, effects below; the cards and the box grow to hold them."""
    rect_of(d, box)["sizeDelta"][1] += 120
    for card, name_key, effect_key in cards:
        r = rect_of(d, card)
        r["sizeDelta"][1] = 400
        r["anchoredPosition"][1] = 0
        icon = rect_of(d, child(d, card, "Icon"))
        icon["anchoredPosition"] = [0, -78]
        icon["sizeDelta"] = [120, 120]
        caption(d, h, card, "Name", h.at((0.5, 1), (0, -14), (280, 58), (0.5, 1)), name_key, 44,
                h.WHITE)
        caption(d, h, card, "Effect", h.at((0.5, 1), (0, -206), (276, 92), (0.5, 1)), effect_key,
                28, "#E8EEFFFF")


def add(d, h, p):
    """p: the ids make_hud.py built (boxes, cards, panels, the lose screen's component)."""
    header_title(d, h, p["supply_box"], "hud_supply_title", h.WHITE)
    supply_cards(d, h, p["supply_box"], [(p["hat"], "hud_hat_name", "hud_hat_effect"),
                                          (p["shield"], "hud_shield_name", "hud_shield_effect"),
                                          (p["coins"], "hud_coins_name", "hud_coins_effect")])
    # Left of the close button in the top right corner.
    caption(d, h, p["video_box"], "Title", h.at((0.5, 1), (-40, -24), (540, 76), (0.5, 1)),
            "hud_video_title", 56, h.WHITE)
    caption(d, h, p["pause"], "Title", h.at(h.CENTER, (0, 320), (900, 120)), "hud_pause_title",
            96, h.WHITE)
    header_title(d, h, p["win_box"], "hud_win_title", h.PANEL_SOLID)
    killed = header_title(d, h, p["lose_box"], "hud_lose_killed", h.WHITE)
    d.objects[killed - 1]["name"] = "TitleKilled"
    d.objects[killed - 1]["active"] = False
    time_up = caption(d, h, p["lose_box"], "TitleTimeUp",
                      dict(rect_of(d, killed), anchoredPosition=list(
                          rect_of(d, killed)["anchoredPosition"])),
                      "hud_lose_time", 56, h.WHITE, active=False)
    lose_fields = d.objects[p["lose"] - 1]["components"][1]["fields"]
    lose_fields.update({"killedTitle": h.ref(killed), "timeUpTitle": h.ref(time_up)})
    header_title(d, h, p["levels_box"], "hud_levels_title", h.WHITE, size=60)
