#!/usr/bin/env python3
"""Writes the survival mode's screen: the template assets/prefabs/ui/SurvivalHud.json (guide,
start panel, saved-run panel, HUD, scope overlay, pause, game over, leaderboard panel) and its
sprites assets/ui/survival/*.png (scope, heart, skull, cartridge, hostage, warning, first aid,
helicopter, zoom in and out, home). Shapes and layout helpers are the campaign HUD's
(make_hud.py, make_ui_sprites.py). Run from anywhere; the output is committed (--out DIR writes
elsewhere). Layout units are the canvas's (1920x1080 reference); what a player reads or touches
sits inside the safe area."""
import math

import make_hud as H
import make_ui_sprites as S
from content import arguments, write_png

W = S.W

RED = "#D8433BFF"
HEALTH = "#45C463FF"
NIGHT_PANEL = "#0E1424E6"


# ---- sprites ---------------------------------------------------------------------------------
def icon_sprites():
    s = {}
    s["Heart"] = (128, [(S.union(S.circle(-0.38, 0.3, 0.42), S.circle(0.38, 0.3, 0.42),
                                 S.polygon([(-0.78, 0.16), (0.78, 0.16), (0, -0.85)])), W)])
    s["Skull"] = (128, [(S.minus(S.union(S.circle(0, 0.18, 0.72), S.box(-0.42, -0.75, 0.42, -0.2, 0.1)),
                                 S.union(S.circle(-0.3, 0.1, 0.2), S.circle(0.3, 0.1, 0.2),
                                         S.polygon([(0, -0.05), (-0.1, -0.28), (0.1, -0.28)]),
                                         S.box(-0.2, -0.75, -0.12, -0.45), S.box(0.12, -0.75, 0.2, -0.45),
                                         S.box(-0.04, -0.75, 0.04, -0.45))), W)])
    s["Cartridge"] = (128, [(S.union(S.box(-0.26, -0.95, 0.26, 0.3, 0.06),
                                     S.polygon([(-0.2, 0.3), (0.2, 0.3), (0.12, 0.75), (0, 0.95),
                                                (-0.12, 0.75)])), W),
                            (S.box(-0.26, -0.72, 0.26, -0.62), (0, 0, 0, 0))])
    s["Hostage"] = (128, [(S.union(S.circle(0, 0.52, 0.3), S.box(-0.5, -0.9, 0.5, 0.12, 0.3)), W)])
    s["Warning"] = (128, [(S.minus(S.polygon([(0, 0.92), (0.95, -0.78), (-0.95, -0.78)]),
                                   S.union(S.box(-0.08, -0.25, 0.08, 0.42, 0.04),
                                           S.circle(0, -0.48, 0.1))), W)])
    s["FirstAid"] = (128, [(S.minus(S.box(-0.9, -0.9, 0.9, 0.9, 0.22),
                                    S.union(S.box(-0.16, -0.6, 0.16, 0.6), S.box(-0.6, -0.16, 0.6, 0.16))), W)])
    s["Helicopter"] = (128, [(S.union(S.capsule(-0.35, 0.0, 0.2, 0.0, 0.3), S.box(0.1, -0.06, 0.92, 0.06),
                                      S.box(0.8, -0.06, 0.9, 0.28), S.box(-0.85, 0.44, 0.75, 0.5),
                                      S.box(-0.1, 0.28, 0.0, 0.46), S.box(-0.55, -0.5, 0.3, -0.44),
                                      S.box(-0.4, -0.5, -0.34, -0.25), S.box(0.1, -0.5, 0.16, -0.25)), W)])
    lens = S.ring(-0.15, 0.15, 0.48, 0.66)
    handle = S.capsule(0.33, -0.33, 0.78, -0.78, 0.13)
    s["Zoom"] = (128, [(S.union(lens, handle, S.box(-0.4, 0.1, 0.1, 0.2), S.box(-0.2, -0.1, -0.1, 0.4)), W)])
    s["ZoomOut"] = (128, [(S.union(lens, handle, S.box(-0.4, 0.1, 0.1, 0.2)), W)])
    s["Home"] = (128, [(S.minus(S.union(S.polygon([(0, 0.9), (0.9, 0.05), (-0.9, 0.05)]),
                                        S.box(-0.6, -0.85, 0.6, 0.1)),
                                S.box(-0.16, -0.85, 0.16, -0.3)), W)])
    return s


def scope_sprite(size, reticle):
    """The scope in two layers: the mask (reticle False), black outside the lens with a soft rim
    and the four thick posts; the reticle (True), its thin lines, mil dots and centre in white
    for the HUD to tint."""
    px = bytearray(size * size * 4)
    r_lens = 0.94
    pix = 2.0 / size
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = 1 - (j + 0.5) / size * 2
            d = math.hypot(x, y)
            ax, ay = abs(x), abs(y)
            inside = d < r_lens
            if reticle:
                thin = pix * 1.2
                line = inside and ((ay < thin and 0.035 < ax <= 0.55) or
                                   (ax < thin and 0.035 < ay <= 0.55))
                for k in range(1, 5):
                    m = k * 0.11
                    line = line or math.hypot(ax - m, ay) < pix * 3 or math.hypot(ax, ay - m) < pix * 3
                line = line or d < pix * 1.6
                a = 1.0 if line else 0.0
            else:
                # Black outside, the rim soft over a few pixels, an inner shadow near it.
                a = min(1.0, max(0.0, (d - r_lens) / (pix * 3) + 0.5))
                a = max(a, min(1.0, max(0.0, (d - 0.78) / 0.16)) ** 2 * 0.55)
                thick = pix * 5
                if inside and ((ay < thick and ax > 0.55) or (ax < thick and ay > 0.55)):
                    a = 0.95
            k4 = (j * size + i) * 4
            col = 255 if reticle else 0
            px[k4:k4 + 4] = bytes((col, col, col, int(round(a * 255))))
    return px


def write_sprites():
    for name, (size, layers) in icon_sprites().items():
        write_png("ui/survival/%s.png" % name, size, size, S.render(size, layers))
    write_png("ui/survival/Scope.png", 512, 512, scope_sprite(512, False))
    write_png("ui/survival/ScopeReticle.png", 512, 512, scope_sprite(512, True))


# ---- the HUD ---------------------------------------------------------------------------------
at, stretch, image, text, translator = H.at, H.stretch, H.image, H.text, H.translator
call, main_button, icon_button, panel, backdrop, safe = (H.call, H.main_button, H.icon_button,
                                                       H.panel, H.backdrop, H.safe)
ref, CENTER = H.ref, H.CENTER
ML, MC, MR = H.MIDDLE_LEFT, H.MIDDLE_CENTER, H.MIDDLE_RIGHT


def sprite(name):
    return "ui/survival/" + name


def label(d, name, parent, rect, key, english, size, color=H.WHITE, align=MC):
    """A translated text: its key's text in the player's language."""
    return d.add(name, parent, rect, [text(english, size, color, align, font=None, best=True),
                                      translator(key)])


def survival_hud():
    d = H.Doc()
    root = d.add("SurvivalHud", None, stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0.5}},
        None])  # SurvivalUI, once every id is known
    ui = {}
    me = lambda method, arg=None: call(root, "SurvivalUI", method, arg)  # noqa: E731

    warn_back = d.add("WarningBack", root, stretch(), [image("ui/Vignette", "#E0181899")],
                      active=False)

    # ---- the scope overlay, with its own shoot and lower-the-scope buttons ------------------
    aim = d.add("AimPanel", root, stretch(), active=False)
    d.add("Scope", aim, at(CENTER, (0, 0), (1080, 1080)),
          [image(sprite("Scope"), "#FFFFFFFF", aspect=True)])
    # A lit reticle: it reads on a dark night as well as against the sky.
    d.add("Reticle", aim, at(CENTER, (0, 0), (1080, 1080)),
          [image(sprite("ScopeReticle"), "#FF4A2EE6", aspect=True)])
    for name, lo, hi, inset in [("MaskLeft", (0, 0), (0.5, 1), (0, 0, 540, 0)),
                                ("MaskRight", (0.5, 0), (1, 1), (540, 0, 0, 0))]:
        d.add(name, aim, stretch(lo, hi, inset), [image(None, "#000000FF")])
    aim_safe = safe(d, "Safe", aim)
    icon_button(d, "ShootButton", aim_safe, at((1, 0), (-60, 60), (230, 230)), "ui/Reticle",
                RED, [me("OnShootButton")], shape="Shapes/Circle", icon_size=0.62)
    icon_button(d, "ZoomOutButton", aim_safe, at((1, 0), (-100, 320), (150, 150)),
                sprite("ZoomOut"), H.PANEL_SOLID, [me("OnZoomOutButton")], shape="Shapes/Circle")

    # ---- the controls of the unscoped view ---------------------------------------------------
    game_ui = d.add("GameUI", root, stretch(), active=False)
    d.add("Crosshair", game_ui, at(CENTER, (0, 0), (96, 96)),
          [image("ui/Reticle", "#FFFFFFCC", aspect=True)])
    gsafe = safe(d, "Safe", game_ui)
    icon_button(d, "ShootButton", gsafe, at((1, 0), (-60, 60), (230, 230)), "ui/Reticle", RED,
                [me("OnShootButton")], shape="Shapes/Circle", icon_size=0.62)
    icon_button(d, "ZoomButton", gsafe, at((1, 0), (-100, 320), (150, 150)), sprite("Zoom"),
                H.BLUE, [me("OnZoomButton")], shape="Shapes/Circle")
    icon_button(d, "PauseButton", gsafe, at((1, 1), (-28, -24), (112, 112)), "ui/Pause",
                H.PANEL_SOLID, [me("OnPauseButton")])
    hostage_buttons = []
    for i in range(4):
        b = icon_button(d, "HostageButton%d" % i, gsafe, at((0, 1), (28 + i * 120, -150), (104, 104)),
                        sprite("Hostage"), "#F08A2EFF", [me("OnHostageItem", i)],
                        shape="Shapes/Circle", active=False)
        hostage_buttons.append(ref(b))

    # ---- what stays on screen while playing, scoped or not ----------------------------------
    info = safe(d, "Info", root)
    bar = H.panel(d, "HealthBar", info, at((0, 1), (28, -24), (520, 96)), raycast=False)
    d.add("Heart", bar, at((0, 0.5), (48, 0), (60, 60), (0.5, 0.5)),
          [image(sprite("Heart"), RED, aspect=True)])
    d.add("FillBack", bar, at((0, 0.5), (92, 0), (400, 36), (0, 0.5)),
          [image(H.ROUNDED, "#00000099", sliced=True)])
    fill = d.add("FillHealth", bar, at((0, 0.5), (96, 0), (392, 28), (0, 0.5)),
                 [image(None, HEALTH, fill={"type": H.FILLED, "fillMethod": H.FILL_HORIZONTAL,
                                            "fillAmount": 1})])
    warnings = []
    for i in range(4):
        w = d.add("Warning%d" % i, info, at((0, 1), (72 + i * 120, -120), (56, 56), (0.5, 0.5)),
                  [image(sprite("Warning"), "#FFD23CFF", aspect=True)], active=False)
        warnings.append(ref(w))
    timer = panel(d, "TimerPanel", info, at((0.5, 1), (0, -24), (300, 96)), raycast=False)
    d.add("ClockIcon", timer, at((0, 0.5), (52, 0), (56, 56), (0.5, 0.5)),
          [image("ui/Clock", H.GOLD, aspect=True)])
    timer_text = d.add("TimerText", timer, at((0, 0.5), (92, 0), (190, 80), (0, 0.5)),
                       [text("0:00", 60, H.WHITE, ML)])
    kills = panel(d, "KillPanel", info, at((1, 1), (-164, -24), (250, 96)), raycast=False)
    d.add("SkullIcon", kills, at((0, 0.5), (50, 0), (60, 60), (0.5, 0.5)),
          [image(sprite("Skull"), H.WHITE, aspect=True)])
    kill_text = d.add("TotalKillText", kills, at((0, 0.5), (94, 0), (140, 80), (0, 0.5)),
                      [text("0", 60, H.WHITE, ML)])
    bullets = d.add("BulletParent", info, at((0, 0), (40, 40), (5 * 56, 110)), [
        {"type": "HorizontalLayoutGroup", "fields": {
            "spacing": 6, "childAlignment": 6, "childControlWidth": False,
            "childControlHeight": False, "childForceExpandWidth": False,
            "childForceExpandHeight": False}}])
    for i in range(5):
        d.add("Cartridge%d" % i, bullets, at((0, 0), (0, 0), (50, 100), (0, 0)),
              [image(sprite("Cartridge"), "#F2C14EFF", aspect=True)])
    guide_aid = panel(d, "HelthPackGuid", info, at((0.5, 1), (0, -140), (820, 96)), NIGHT_PANEL,
                      active=False, raycast=False)
    d.add("Helicopter", guide_aid, at((0, 0.5), (60, 0), (70, 70), (0.5, 0.5)),
          [image(sprite("Helicopter"), H.WHITE, aspect=True)])
    label(d, "Text", guide_aid, stretch(inset=(110, 8, 24, 8)), "survival_first_aid",
          "First aid! Shoot the crate", 46, H.GOLD)
    aid_icon = d.add("HelthIcon", root, at(CENTER, (0, 80), (150, 150)),
                     [image(sprite("FirstAid"), "#E8F4EAFF", aspect=True)], active=False)

    # ---- panels ------------------------------------------------------------------------------
    def title_box(parent, name, size, header_color, icon, pos=(0, -10)):
        box = panel(d, name, parent, at(CENTER, pos, size), H.PANEL_SOLID)
        d.add("Header", box, at((0.5, 1), (0, 44), (560, 110), (0.5, 1)),
              [image(H.ROUNDED, header_color, sliced=True)])
        d.add("HeaderIcon", box, at((0.5, 1), (0, -11), (86, 86), (0.5, 0.5)),
              [image(icon, H.PANEL_SOLID, aspect=True)])
        return box

    def back_button(parent):
        """The way back to the main menu from the screens before a run."""
        icon_button(d, "BackButton", parent, at((0, 1), (28, -24), (112, 112)), sprite("Home"),
                    H.PANEL_SOLID, [me("OnMenuButton")])

    start = d.add("StartPanel", root, stretch(), active=False)
    backdrop(d, "Dim", start, color="#00000066")
    ssafe = safe(d, "Safe", start)
    back_button(ssafe)
    label(d, "Title", ssafe, at((0.5, 1), (0, -150), (1100, 160)), "survival_title", "SURVIVAL",
          130, H.GOLD)
    icon_button(d, "PlayButton", ssafe, at(CENTER, (0, -40), (260, 260)), "ui/Play", H.GREEN,
                [me("OnTapToPlay")], shape="Shapes/Circle", icon_size=0.5)
    label(d, "Hint", ssafe, at(CENTER, (0, -230), (900, 80)), "survival_tap_to_play",
          "TAP TO PLAY", 56)

    saved = d.add("LoadLastSavePanel", root, stretch(), active=False)
    backdrop(d, "Dim", saved)
    back_button(safe(d, "Safe", saved))
    sbox = title_box(saved, "Box", (980, 640), H.GOLD, sprite("Skull"))
    label(d, "Title", sbox, at((0.5, 1), (0, -120), (880, 90)), "survival_saved_title",
          "A saved run is waiting", 58)
    label(d, "KillsLabel", sbox, at(CENTER, (-170, 40), (300, 80)), "survival_kills", "Kills", 50,
          "#B8C4DDFF", MR)
    saved_kills = d.add("SavedKillText", sbox, at(CENTER, (150, 40), (260, 90)),
                        [text("0", 72, H.WHITE, ML)])
    cont = d.add("ContinueButton", sbox, at((0.5, 0), (-220, 50), (380, 130), (0.5, 0)),
                 [image(H.ROUNDED, H.GREEN, raycast=True, sliced=True),
                  main_button(me("OnCountinueToPlayButton"))])
    label(d, "Label", cont, stretch(inset=(16, 10, 16, 10)), "survival_continue", "CONTINUE", 54)
    new_game = d.add("NewGameButton", sbox, at((0.5, 0), (220, 50), (380, 130), (0.5, 0)),
                     [image(H.ROUNDED, H.BLUE, raycast=True, sliced=True),
                      main_button(me("OnNewGameButton"))])
    label(d, "Label", new_game, stretch(inset=(16, 10, 16, 10)), "survival_new_game", "NEW GAME",
          54)

    guide = d.add("GuidPanel", root, stretch(), active=False)
    backdrop(d, "Dim", guide, color="#000000B8")
    back_button(safe(d, "Safe", guide))
    gbox = title_box(guide, "Box", (1400, 860), H.GOLD, sprite("Hostage"), pos=(0, -20))
    label(d, "Title", gbox, at((0.5, 1), (0, -110), (1300, 90)), "survival_guide_title",
          "Protect the hostages", 66, H.GOLD)
    steps = [("ui/Arrow", "survival_guide_drag", "Drag to aim"),
             (sprite("Zoom"), "survival_guide_zoom", "Raise the scope"),
             ("ui/Reticle", "survival_guide_shoot", "Two hits stop a zombie"),
             (sprite("FirstAid"), "survival_guide_aid", "Shoot the helicopter's crate for first aid")]
    for k, (icon, key, english) in enumerate(steps):
        y = 150 - k * 120
        d.add("StepIcon%d" % k, gbox, at(CENTER, (-560, y), (90, 90)),
              [image(icon, H.WHITE, aspect=True)])
        label(d, "Step%d" % k, gbox, at(CENTER, (60, y), (1100, 90)), key, english, 50, H.WHITE,
              ML)
    ok = d.add("OkButton", gbox, at((0.5, 0), (0, 44), (420, 130), (0.5, 0)),
               [image(H.ROUNDED, H.GREEN, raycast=True, sliced=True), main_button(me("OnGuidPanel"))])
    label(d, "Label", ok, stretch(inset=(16, 10, 16, 10)), "survival_guide_ok", "GOT IT", 56)

    pause = d.add("PausePanel", root, stretch(), active=False)
    backdrop(d, "Dim", pause, color="#000000B3")
    # The in-game settings (tools/make_menu.py: music, sound, aim, home, retry), resume below.
    d.nest("prefabs/ui/GameSettingPanel", pause)
    icon_button(d, "ResumeButton", pause, at(CENTER, (0, -360), (200, 200)), "ui/Play", H.GREEN,
                [me("OnResumeButton")], shape="Shapes/Circle", icon_size=0.5)

    over = d.add("GameOverPanel", root, stretch(), active=False)
    backdrop(d, "Dim", over, color="#000000B3")
    obox = title_box(over, "Box", (1000, 740), RED, sprite("Skull"))
    label(d, "Title", obox, at((0.5, 1), (0, -110), (900, 100)), "survival_game_over",
          "GAME OVER", 80, RED)
    label(d, "TimeLabel", obox, at(CENTER, (-170, 140), (300, 80)), "survival_time", "Time", 50,
          "#B8C4DDFF", MR)
    time_end = d.add("TimeEndText", obox, at(CENTER, (150, 140), (260, 90)),
                     [text("0:00", 66, H.WHITE, ML)])
    label(d, "KillsLabel", obox, at(CENTER, (-170, 40), (300, 80)), "survival_kills", "Kills", 50,
          "#B8C4DDFF", MR)
    kill_end = d.add("TotalKillEndText", obox, at(CENTER, (150, 40), (260, 90)),
                     [text("0", 66, H.WHITE, ML)])
    revive = d.add("ContinueButton", obox, at(CENTER, (0, -120), (480, 140)),
                   [image(H.ROUNDED, H.GREEN, raycast=True, sliced=True),
                    main_button(me("OnCountineuButton"))], active=False)
    d.add("Icon", revive, at((0, 0.5), (70, 0), (90, 90), (0.5, 0.5)),
          [image("ui/Video", H.WHITE, aspect=True)])
    label(d, "Label", revive, stretch(inset=(120, 10, 16, 10)), "survival_revive", "REVIVE", 54)
    buttons = d.add("ButtonRoot", obox, at((0.5, 0), (0, 40), (900, 130), (0.5, 0)), active=False)
    icon_button(d, "RetryButton", buttons, at(CENTER, (-250, 0), (200, 120)), "ui/Replay", H.BLUE,
                [me("OnRetryButton")])
    icon_button(d, "MenuButton", buttons, at(CENTER, (0, 0), (200, 120)), sprite("Home"), H.GREY,
                [me("OnMenuButton")])
    icon_button(d, "LeaderboardButton", buttons, at(CENTER, (250, 0), (200, 120)), "ui/Trophy",
                H.GOLD, [me("OnLeaderboardButton")], icon_color=H.PANEL_SOLID)

    # The online board (tools/make_leaderboard.py), over everything.
    board = d.nest("prefabs/ui/Leaderboard", root, active=False)

    ui.update({
        "timerText": ref(timer_text, "Text"), "fillHealth": ref(fill, "Image"),
        "hostageButton": hostage_buttons, "warningIcon": warnings, "warningBack": ref(warn_back),
        "aimPanel": ref(aim), "gameUI": ref(game_ui), "bulletParent": ref(bullets),
        "loadLastSavePanel": ref(saved), "HelthPackGuid": ref(guide_aid), "startPanel": ref(start),
        "buttonRoot": ref(buttons), "totalKillText": ref(kill_text, "Text"),
        "totalKillEndText": ref(kill_end, "Text"), "timeEndText": ref(time_end, "Text"),
        "gameOverPanel": ref(over), "pausePanel": ref(pause), "guidPanel": ref(guide),
        "helthIcon": ref(aid_icon), "leaderboard": ref(board), "continueButton": ref(revive),
        "savedKillText": ref(saved_kills, "Text")})
    d.objects[root - 1]["components"][2] = {"type": "SurvivalUI", "fields": ui}
    d.write("prefabs/ui/SurvivalHud.json")


def main():
    arguments(__doc__.splitlines()[0])
    write_sprites()
    survival_hud()


if __name__ == "__main__":
    main()
