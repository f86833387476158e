#!/usr/bin/env python3
"""Writes the store update popup, assets/prefabs/ui/UpdatePopup.json: a canvas above every HUD
with the CheckUpdate component, a dimmed backdrop and a panel that scales in, with a title, a
message (mandatory or not), the update button and the later button. Placed once in the scene
that runs the check. Run from anywhere; the output is committed."""
from content import arguments
from make_hud import (CENTER, GREEN, GREY, PANEL_LIGHT, PANEL_SOLID, ROUNDED, WHITE, Doc, at,
                      backdrop, call, image, main_button, panel, ref, stretch, text, translator)


def popup():
    d = Doc()
    root = d.add("CheckUpdate", None, stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 50, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0.5}},
        None])
    dim = backdrop(d, "UpdatePupUp", root, active=False, color="#000000B8")
    box = panel(d, "UpdatePanel", dim, at(CENTER, (0, 0), (960, 620)), PANEL_SOLID, active=False)
    d.add("Header", box, at((0.5, 1), (0, -20), (920, 110), (0.5, 1)),
          [image(ROUNDED, PANEL_LIGHT, sliced=True)])
    icon = d.add("Icon", box, at((0.5, 1), (-330, -75), (80, 80), (0.5, 0.5)),
                 [image("ui/Arrow", GREEN, aspect=True)])
    d.transform(icon, rotation=[0, 0, 90])  # pointing up: something new to get
    d.add("TitleText", box, at((0.5, 1), (30, -75), (600, 96), (0.5, 0.5)),
          [text("New version", 60, WHITE, best=True), translator("update_title")])
    # Its text is one of two table entries, picked when the popup shows.
    message = d.add("MessageText", box, at(CENTER, (0, 40), (840, 200)),
                    [text("", 48, WHITE, font=None, best=True)])

    def button(name, x, color, method, label, key):
        b = d.add(name, box, at((0.5, 0), (x, 50), (340, 120), (0.5, 0)),
                  [image(ROUNDED, color, raycast=True, sliced=True),
                   main_button(call(root, "CheckUpdate", method))])
        d.add("Label", b, stretch(inset=(16, 10, 16, 10)),
              [text(label, 52, WHITE, best=True), translator(key)])
        return b

    update = button("UpdateButton", 190, GREEN, "OnUpdateButton", "Update", "update_button")
    later = button("LaterButton", -190, GREY, "CloseUpdatePanel", "Later", "update_later")
    d.objects[root - 1]["components"][2] = {"type": "CheckUpdate", "fields": {
        "updatePupUp": ref(dim), "updatePanel": ref(box), "updateButton": ref(update),
        "laterButton": ref(later), "messageText": ref(message, "Text")}}
    d.write("prefabs/ui/UpdatePopup.json")


if __name__ == "__main__":
    arguments(__doc__.splitlines()[0])
    popup()
