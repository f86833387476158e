#!/usr/bin/env python3
"""Writes the long-lived services' templates: assets/prefabs/services/GameMultiLang.json (the
language service; the store comes from the services config), StartPlugin.json (the start-up
services and, on the same object, the reminder service BaseNotification) and AdManager.json (the
ad manager with the in-game advertiser banner its button opens). Run from anywhere; the output
is committed (--out DIR writes elsewhere). It draws with make_hud.py's layout helpers."""
from content import AppStores, arguments
from make_hud import (Doc, GOLD, MIDDLE_CENTER, PANEL_SOLID, at, call, image, main_button, ref,
                      stretch, text, translator)


def language():
    d = Doc()
    d.add("GameMultiLang", None, None, [{"type": "GameMultiLang",
                                          "fields": {"currentAppStore": AppStores.playstore}}])
    d.write("prefabs/services/GameMultiLang.json")


def start_up():
    d = Doc()
    d.add("StartPlugin", None, None, [{"type": "StartPlugin"}, {"type": "BaseNotification"}])
    d.write("prefabs/services/StartPlugin.json")


def ads():
    d = Doc()
    ad = d.add("AdManager", None, None, [None])
    banner = d.add("CustomeBannerAd", ad, stretch(),
                   [{"type": "Canvas", "fields": {"sortingOrder": 60}}], active=False)
    # Its first child is the one the ad manager lifts above network A's banner.
    b = d.add("Banner", banner, at((0.5, 0), (0, 0), (640, 100), (0.5, 0)),
              [image(None, "#F2F4F8FF", raycast=True),
               main_button(call(ad, "AdManager", "OpenAdUrl"))])
    d.add("Badge", b, at((0, 1), (0, 0), (60, 30), (0, 1)), [image(None, GOLD)])
    d.add("BadgeText", b, at((0, 1), (0, 0), (60, 30), (0, 1)),
          [text("Ad", 22, PANEL_SOLID, best=True), translator("banner_ad")])
    d.add("Text", b, stretch(inset=(80, 10, 20, 10)),
          [text("More games from Ironpost", 40, "#1B2438FF", MIDDLE_CENTER, best=True),
           translator("banner_text")])
    d.objects[ad - 1]["components"] = [{"type": "AdManager",
                                        "fields": {"customeBannerAd": ref(banner)}}]
    d.write("prefabs/services/AdManager.json")


def main():
    arguments(__doc__.splitlines()[0])
    language()
    start_up()
    ads()


if __name__ == "__main__":
    main()
