#!/usr/bin/env python3
"""Draws the front screens' sprites (assets/ui/*.png): icons for settings, music, sound,
language, aim, fullscreen, home, quit, more games, rate, island and survival, the two faces of
a switch, and the icons of the games the more-games popup lists (assets/ui/games/*.png). Icons
are white on transparent so the screens tint them; switches and game icons carry their own
colours. Uses the shape helpers of make_ui_sprites.py. Run from anywhere; the output is
committed (--out DIR writes elsewhere)."""
import math

from content import arguments, write_png
from make_ui_sprites import (W, arc, box, capsule, circle, minus, polygon, render, ring,
                             star_points, union)

GREEN = (47, 180, 87, 255)
GREY = (92, 102, 124, 255)
KNOB = (255, 255, 255, 255)


def gear(teeth=8, r_out=0.92, r_in=0.7, hole=0.3):
    def f(x, y):
        d = math.hypot(x, y)
        if d <= hole:
            return False
        if d <= r_in:
            return True
        if d > r_out:
            return False
        a = (math.atan2(y, x) / (2 * math.pi) * teeth) % 1.0
        return 0.25 <= a <= 0.75
    return f


def icons():
    s = {}
    s["Settings"] = (96, [(gear(), W)])
    s["Music"] = (96, [  # two joined notes
        (circle(-0.45, -0.55, 0.26), W), (circle(0.45, -0.38, 0.26), W),
        (box(-0.26, -0.55, -0.12, 0.72), W), (box(0.64, -0.38, 0.78, 0.88), W),
        (polygon([(-0.26, 0.56), (0.78, 0.74), (0.78, 0.92), (-0.26, 0.74)]), W),
    ])
    s["Sound"] = (96, [  # a speaker and its waves
        (polygon([(-0.9, -0.28), (-0.5, -0.28), (-0.05, -0.72), (-0.05, 0.72), (-0.5, 0.28),
                  (-0.9, 0.28)]), W),
        (minus(arc(-0.05, 0, 0.3, 0.44, -50, 50), box(-1, -1, -0.05, 1)), W),
        (minus(arc(-0.05, 0, 0.6, 0.74, -50, 50), box(-1, -1, -0.05, 1)), W),
    ])
    s["Globe"] = (96, [
        (ring(0, 0, 0.76, 0.9), W), (box(-0.85, -0.06, 0.85, 0.06), W),
        (box(-0.06, -0.85, 0.06, 0.85), W),
        (lambda x, y: abs((x / 0.42) ** 2 + (y / 0.82) ** 2 - 1) < 0.16, W),
        (box(-0.72, 0.4, 0.72, 0.5), W), (box(-0.72, -0.5, 0.72, -0.4), W),
    ])
    s["Aim"] = (96, [
        (ring(0, 0, 0.5, 0.64), W), (circle(0, 0, 0.1), W),
        (box(-0.06, 0.4, 0.06, 0.95), W), (box(-0.06, -0.95, 0.06, -0.4), W),
        (box(0.4, -0.06, 0.95, 0.06), W), (box(-0.95, -0.06, -0.4, 0.06), W),
    ])
    corner = lambda sx, sy: union(box(min(sx * 0.9, sx * 0.35), min(sy * 0.9, sy * 0.76),
                                      max(sx * 0.9, sx * 0.35), max(sy * 0.9, sy * 0.76)),
                                  box(min(sx * 0.9, sx * 0.76), min(sy * 0.9, sy * 0.35),
                                      max(sx * 0.9, sx * 0.76), max(sy * 0.9, sy * 0.35)))
    s["Fullscreen"] = (96, [(corner(sx, sy), W) for sx in (-1, 1) for sy in (-1, 1)])
    s["Home"] = (96, [
        (polygon([(-0.92, 0.05), (0, 0.88), (0.92, 0.05), (0.72, 0.05), (0, 0.62),
                  (-0.72, 0.05)]), W),
        (minus(box(-0.58, -0.85, 0.58, 0.12), box(-0.18, -0.85, 0.18, -0.28)), W),
    ])
    s["Quit"] = (96, [  # the power sign
        (minus(ring(0, -0.05, 0.6, 0.76), polygon([(0, -0.05), (-0.5, 1), (0.5, 1)])), W),
        (capsule(0, 0.05, 0, 0.85, 0.09), W),
    ])
    s["MoreGames"] = (96, [
        (box(-0.85, 0.1, -0.1, 0.85, 0.14), W), (box(0.1, 0.1, 0.85, 0.85, 0.14), W),
        (box(-0.85, -0.85, -0.1, -0.1, 0.14), W),
        (box(0.39, -0.85, 0.56, -0.1), W), (box(0.1, -0.56, 0.85, -0.39), W),
    ])
    s["Rate"] = (96, [(polygon(star_points(0, -0.06, 0.96, 0.42)), W)])
    s["Island"] = (128, [  # a palm on a round island over a wave
        (minus(circle(0, -0.95, 0.72), box(-1, -1, 1, -0.55)), W),
        (capsule(0.05, -0.3, 0.2, 0.45, 0.07), W),
        (minus(circle(-0.18, 0.42, 0.42), circle(-0.18, 0.2, 0.44)), W),
        (minus(circle(0.58, 0.42, 0.42), circle(0.58, 0.2, 0.44)), W),
        (minus(circle(0.2, 0.78, 0.34), circle(0.2, 0.58, 0.34)), W),
        (lambda x, y: -0.86 < y < -0.7 + 0.06 * math.sin(x * 9) and abs(x) < 0.95, W),
    ])
    s["Campaign"] = (128, [  # a soldier's helmet over a star
        (union(minus(circle(0, -0.05, 0.78), box(-1, -1, 1, -0.05)),
               box(-0.95, -0.22, 0.95, -0.05, 0.06)), W),
        (polygon(star_points(0, -0.58, 0.32, 0.14)), W),
    ])
    return s


def switch(on):
    """A 2:1 pill, knob right and green when on, left and grey when off."""
    track = box(-0.98, -0.49, 0.98, 0.49, 0.49)
    knob = circle(0.49 if on else -0.49, 0, 0.4)
    return [(track, GREEN if on else GREY), (knob, KNOB)]


def render_wide(w, h, layers):
    """The middle h rows of a w x w render: shapes on [-1, 1] x [-h/w, h/w]."""
    full = render(w, layers)
    top = (w - h) // 2
    return full[top * w * 4:(top + h) * w * 4]


GAMES = {
    "Rally": ((236, 120, 40, 255), [  # a car
        (minus(union(box(-0.78, -0.3, 0.78, 0.1, 0.1),
                     polygon([(-0.42, 0.06), (-0.25, 0.45), (0.3, 0.45), (0.5, 0.06)])),
               union(circle(-0.42, -0.34, 0.24), circle(0.42, -0.34, 0.24))), W),
        (circle(-0.42, -0.34, 0.17), W), (circle(0.42, -0.34, 0.17), W)]),
    "Courier": ((58, 123, 224, 255), [  # a plane
        (polygon([(-0.8, -0.06), (0.6, -0.06), (0.85, 0.04), (0.6, 0.14), (-0.8, 0.14)]), W),
        (polygon([(-0.1, 0.1), (0.2, 0.1), (-0.25, 0.7), (-0.45, 0.7)]), W),
        (polygon([(-0.1, -0.02), (0.2, -0.02), (-0.25, -0.6), (-0.45, -0.6)]), W),
        (polygon([(-0.8, 0.1), (-0.62, 0.1), (-0.78, 0.42), (-0.9, 0.42)]), W)]),
    "Harbor": ((32, 150, 150, 255), [  # a boat on a wave
        (polygon([(-0.8, -0.1), (0.8, -0.1), (0.55, -0.45), (-0.55, -0.45)]), W),
        (box(-0.04, -0.1, 0.06, 0.75), W),
        (polygon([(0.1, 0.05), (0.1, 0.72), (0.62, 0.05)]), W),
        (lambda x, y: -0.72 < y < -0.58 + 0.05 * math.sin(x * 10) and abs(x) < 0.9, W)]),
    "Convoy": ((200, 150, 60, 255), [  # a truck
        (minus(union(box(-0.85, -0.3, 0.25, 0.45, 0.06), box(0.25, -0.3, 0.85, 0.2, 0.08),
                     polygon([(0.3, 0.2), (0.62, 0.2), (0.8, 0.0), (0.3, 0.0)])),
               union(circle(-0.5, -0.34, 0.22), circle(0.55, -0.34, 0.22))), W),
        (circle(-0.5, -0.34, 0.15), W), (circle(0.55, -0.34, 0.15), W)]),
    "Watch": ((60, 60, 120, 255), [  # a watchtower under the moon
        (minus(circle(0.45, 0.55, 0.3), circle(0.58, 0.65, 0.26)), W),
        (polygon([(-0.5, 0.35), (0.1, 0.35), (-0.2, 0.6)]), W),
        (box(-0.45, 0.1, 0.05, 0.35), W),
        (capsule(-0.4, 0.1, -0.55, -0.8, 0.05), W), (capsule(0.0, 0.1, 0.15, -0.8, 0.05), W),
        (capsule(-0.48, -0.35, 0.08, -0.35, 0.04), W)]),
}


def main():
    arguments(__doc__.splitlines()[0])
    for name, (size, layers) in icons().items():
        write_png("ui/%s.png" % name, size, size, render(size, layers))
    for name, on in (("SwitchOn", True), ("SwitchOff", False)):
        write_png("ui/%s.png" % name, 128, 64, render_wide(128, 64, switch(on)))
    for name, (color, layers) in GAMES.items():
        back = [(box(-0.96, -0.96, 0.96, 0.96, 0.3), color)]
        write_png("ui/games/%s.png" % name, 128, 128, render(128, back + layers))


if __name__ == "__main__":
    main()
