#!/usr/bin/env python3
"""Writes the leaderboard's templates: assets/prefabs/ui/Leaderboard.json (the panel: title,
board-type tabs, the scrolling list of rows, the loading panel and the player's own line with
avatar, rank, name and score), assets/prefabs/ui/LeaderboardItem.json (one row, with its medals
and rank colours) and the long-lived client assets/prefabs/services/APIManager.json. The panel
is nested into a mode's HUD (the campaign's LevelHud); it has no canvas of its own. Run from
anywhere; the output is committed."""
from content import arguments
from make_hud import (BLUE, CENTER, GOLD, GREY, MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT,
                      PANEL_LIGHT, PANEL_SOLID, ROUNDED, WHITE, Doc, at, backdrop, call,
                      icon_button, image, main_button, panel, ref, stretch, text, translator)

ROW_W, ROW_H = 1120, 92
GOLD_RANK = "#FFC424FF"
SILVER_RANK = "#C9D3E0FF"
BRONZE_RANK = "#D9884AFF"
TOP_TEXT = "#1B2438FF"
OTHER_RANK = "#2A3656FF"
OTHER_TEXT = "#FFFFFFFF"
MEDAL_W = 120


def item():
    d = Doc()
    root = d.add("LeaderboardItem", None, at((0, 1), (0, 0), (ROW_W, ROW_H), (0, 1)),
                 [image(ROUNDED, OTHER_RANK, sliced=True), None])
    rank_back = d.add("RankBack", root, at((0, 0.5), (56, 0), (76, 76), (0.5, 0.5)),
                      [image("Shapes/Circle", OTHER_TEXT)])
    rank = d.add("RankText", rank_back, stretch(), [text("1", 40, OTHER_RANK, font=None, best=True)])
    # The name and score area; rows without a medal widen it to the right edge.
    info = d.add("UserInfoPanel", root, stretch(inset=(116, 0, MEDAL_W, 0)))
    name = d.add("UsernameText", info, stretch(inset=(10, 8, 240, 8)),
                 [text("", 42, OTHER_TEXT, MIDDLE_LEFT, font=None, best=True)])
    score = d.add("ScoreText", info, at((1, 0.5), (-24, 0), (220, 70), (1, 0.5)),
                  [text("0", 46, OTHER_TEXT, MIDDLE_RIGHT, font=None, best=True)])
    medals = d.add("MedalPanel", root, at((1, 0.5), (-MEDAL_W / 2, 0), (MEDAL_W, ROW_H),
                                          (0.5, 0.5)))
    ids = {}
    for kind in ("Gold", "Silver", "Bronze"):
        ids[kind] = d.add(kind + "Medal", medals, at(CENTER, (0, 0), (84, 84)),
                          [image("ui/Medal%sLevel" % kind, WHITE, aspect=True)], active=False)
    fields = {
        "rankText": ref(rank, "Text"), "scoreText": ref(score, "Text"),
        "usernameText": ref(name, "Text"), "backImage": ref(root, "Image"),
        "rankBackImage": ref(rank_back, "Image"), "userInfoPanel": ref(info, "RectTransform"),
        "medalPanel": ref(medals),
        "goldRankColor": GOLD_RANK, "silverRankColor": SILVER_RANK,
        "bronzeRankColor": BRONZE_RANK, "TopRankTextColor": TOP_TEXT,
        "otherRankColor": OTHER_RANK, "otherRankTextColor": OTHER_TEXT}
    for kind in ("Gold", "Silver", "Bronze"):
        low = kind.lower()
        fields[low + "Medal"] = ref(ids[kind], "Image")
        fields[low + "MedalLevel"] = "ui/Medal%sLevel" % kind
        fields[low + "MedalHunter"] = "ui/Medal%sHunter" % kind
    d.objects[root - 1]["components"][2] = {"type": "LeaderboardItem", "fields": fields}
    d.write("prefabs/ui/LeaderboardItem.json")


def board():
    d = Doc()
    root = d.add("Leaderboard", None, stretch(), [None])
    backdrop(d, "Dim", root)
    # Clear of the bottom banner of the menus.
    box = panel(d, "Box", root, at(CENTER, (0, 45), (1240, 930)), PANEL_SOLID)
    d.add("Header", box, at((0.5, 1), (0, -20), (1200, 100), (0.5, 1)),
          [image(ROUNDED, PANEL_LIGHT, sliced=True)])
    d.add("HeaderIcon", box, at((0.5, 1), (-300, -70), (76, 76), (0.5, 0.5)),
          [image("ui/Trophy", GOLD, aspect=True)])
    d.add("TitleText", box, at((0.5, 1), (40, -70), (520, 90), (0.5, 0.5)),
          [text("Leaderboard", 56, WHITE, best=True), translator("leaderboard_title")])
    icon_button(d, "CloseButton", box, at((1, 1), (-24, -22), (100, 100)), "ui/Close", GREY,
                [call(root, "LeaderboardCanvas", "ClosePanel")])

    tab_images = []
    for k, (name, kind) in enumerate([("TotalTab", "total"), ("WeeklyTab", "weekly")]):
        tab = d.add(name, box, at((0.5, 1), ((k - 0.5) * 340, -170), (320, 80), (0.5, 0.5)),
                    [image(ROUNDED, BLUE, raycast=True, sliced=True),
                     main_button(call(root, "LeaderboardCanvas", "OnLeaderboardLoad", kind))])
        tab_images.append(tab)
        d.add("Label", tab, stretch(inset=(12, 6, 12, 6)),
              [text(kind, 40, WHITE, best=True), translator("leaderboard_" + kind)])

    viewport = d.add("Viewport", box, stretch(inset=(40, 170, 40, 220)),
                     [image(None, "#00000001", raycast=True), {"type": "RectMask2D"}])
    content = d.add("Content", viewport, {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                          "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                                          "sizeDelta": [0, 0]}, [
        {"type": "VerticalLayoutGroup", "fields": {
            "spacing": 10, "childAlignment": 1, "childControlWidth": False,
            "childControlHeight": False, "childForceExpandWidth": False,
            "childForceExpandHeight": False, "padding": {"top": 6, "bottom": 6}}},
        {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}])
    d.objects[viewport - 1]["components"].append({"type": "ScrollRect", "fields": {
        "content": ref(content, "RectTransform"), "viewport": ref(viewport, "RectTransform"),
        "horizontal": False, "vertical": True}})

    loading = d.add("LoadingPanel", box, stretch(inset=(40, 170, 40, 220)),
                    [image(ROUNDED, "#0B0F1AB3", raycast=True, sliced=True)], active=False)
    d.add("Spinner", loading, at(CENTER, (0, 50), (110, 110)),
          [image("ui/Glow", GOLD)])
    d.add("LoadingText", loading, at(CENTER, (0, -50), (600, 80)),
          [text("Loading...", 48, WHITE, best=True), translator("leaderboard_loading")])

    # The player's own line.
    me = d.add("UserPanel", box, at((0.5, 0), (0, 40), (1160, 140), (0.5, 0)),
               [image(ROUNDED, GOLD, sliced=True)])
    d.add("AvatarBack", me, at((0, 0.5), (80, 0), (124, 124), (0.5, 0.5)),
          [image("Shapes/Circle", PANEL_SOLID)])
    avatar = d.add("Avatar", me, at((0, 0.5), (80, 0), (116, 116), (0.5, 0.5)),
                   [image("Avatars/avatare", WHITE, aspect=True)])
    rank = d.add("UserRankText", me, at((0, 0.5), (160, 0), (150, 100), (0, 0.5)),
                 [text("-", 54, TOP_TEXT, MIDDLE_CENTER, font=None, best=True)])
    name = d.add("UserNameText", me, at((0, 0.5), (320, 0), (520, 100), (0, 0.5)),
                 [text("", 46, TOP_TEXT, MIDDLE_LEFT, font=None, best=True)])
    score = d.add("UserScoreText", me, at((1, 0.5), (-36, 0), (260, 100), (1, 0.5)),
                  [text("-", 54, TOP_TEXT, MIDDLE_RIGHT, font=None, best=True)])

    d.objects[root - 1]["components"][1] = {"type": "LeaderboardCanvas", "fields": {
        "loadingPanel": ref(loading), "leaderboardContent": ref(content),
        "leaderboardItemPrefab": "prefabs/ui/LeaderboardItem",
        "userRankText": ref(rank, "Text"), "userScoreText": ref(score, "Text"),
        "userNameText": ref(name, "Text"), "userAvatarImage": ref(avatar, "Image"),
        "maximumPlayers": 50, "totalTab": ref(tab_images[0], "Image"),
        "weeklyTab": ref(tab_images[1], "Image"), "selectedTabColor": BLUE,
        "otherTabColor": GREY}}
    d.write("prefabs/ui/Leaderboard.json")


def service():
    d = Doc()
    d.add("APIManager", None, None, [{"type": "APIManager"}])
    d.write("prefabs/services/APIManager.json")


def main():
    arguments(__doc__.splitlines()[0])
    item()
    board()
    service()


if __name__ == "__main__":
    main()
