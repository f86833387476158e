#!/usr/bin/env python3
"""Draws the HUD's sprites (assets/ui/*.png) from simple shapes: coins, stars, icons for pause,
play, shop, levels, leaderboard, video, lock, boss, car, hat, shield, reticle, glow, replay,
enemy, clock, four gun silhouettes and the hit vignette. Icons are white on transparent so the HUD tints them; coins and stars carry
their own colours. Pure Python (4x4 supersampling). Run from anywhere; the output is committed
(--out DIR writes elsewhere)."""
import math

from content import arguments, write_png

SS = 4  # samples per axis per pixel


# Shapes: functions (x, y) -> bool on the square [-1, 1]^2, y up.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1, r=0.0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if r <= 0:
            return True
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return f


def polygon(pts):
    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return inside
    return f


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= r * r
    return f


def arc(cx, cy, r0, r1, a0, a1):
    """Ring sector between angles a0..a1 (degrees, counter-clockwise from +x)."""
    def f(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        lo, hi = a0 % 360, a1 % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return f


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star_points(cx, cy, r_out, r_in, n=5, rot=90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def render(size, layers):
    """layers: list of (shape, (r, g, b, a)) painted in order."""
    px = bytearray(size * size * 4)
    n = SS * SS
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = ((i + (sx + 0.5) / SS) / size) * 2 - 1
                    y = 1 - ((j + (sy + 0.5) / SS) / size) * 2
                    c = None
                    for shape, col in layers:
                        if shape(x, y):
                            c = col
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            k = (j * size + i) * 4
            a = acc[3] / n
            if a > 0:
                px[k] = min(255, int(round(acc[0] / acc[3])))
                px[k + 1] = min(255, int(round(acc[1] / acc[3])))
                px[k + 2] = min(255, int(round(acc[2] / acc[3])))
                px[k + 3] = min(255, int(round(a * 255)))
    return px


def render_vignette(size):
    px = bytearray(size * size * 4)
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = 1 - (j + 0.5) / size * 2
            d = math.hypot(x * 0.9, y)
            v = min(1.0, max(0.0, (d - 0.55) / 0.65)) ** 1.5
            k = (j * size + i) * 4
            px[k:k + 4] = bytes((255, 255, 255, min(255, int(v * 255))))
    return px


def render_glow(size):
    px = bytearray(size * size * 4)
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = 1 - (j + 0.5) / size * 2
            d = math.hypot(x, y)
            a = math.atan2(y, x)
            rays = 0.55 + 0.45 * math.cos(a * 8)  # eight soft rays
            v = max(0.0, 1 - d) ** 1.6 * (0.35 + 0.65 * rays)
            k = (j * size + i) * 4
            px[k:k + 4] = bytes((255, 255, 255, min(255, int(v * 255))))
    return px


W = (255, 255, 255, 255)
GOLD = (255, 196, 36, 255)
GOLD_DARK = (204, 132, 10, 255)
GOLD_LIGHT = (255, 230, 120, 255)


def sprites():
    s = {}
    s["Coin"] = (128, [
        (circle(0, 0, 0.96), GOLD_DARK),
        (circle(0, 0, 0.84), GOLD),
        (ring(0, 0, 0.62, 0.70), GOLD_DARK),
        (polygon(star_points(0, -0.02, 0.42, 0.18)), GOLD_DARK),
        (arc(0, 0, 0.74, 0.82, 100, 160), GOLD_LIGHT),
    ])
    s["Star"] = (128, [
        (polygon(star_points(0, -0.06, 0.98, 0.44)), GOLD_DARK),
        (polygon(star_points(0, -0.06, 0.80, 0.36)), GOLD),
        (polygon([(-0.08, 0.52), (0.08, 0.52), (0.0, 0.74)]), GOLD_LIGHT),
    ])
    s["StarWhite"] = (128, [(polygon(star_points(0, -0.06, 0.98, 0.44)), W)])
    s["Pause"] = (96, [(box(-0.55, -0.7, -0.15, 0.7, 0.12), W), (box(0.15, -0.7, 0.55, 0.7, 0.12), W)])
    s["Play"] = (96, [(polygon([(-0.45, -0.75), (-0.45, 0.75), (0.8, 0.0)]), W)])
    s["Shop"] = (96, [  # a cart
        (polygon([(-0.9, 0.62), (-0.62, 0.62), (-0.42, -0.22), (0.72, -0.22), (0.9, 0.42),
                  (-0.5, 0.42), (-0.44, 0.24), (0.66, 0.24), (0.6, 0.02), (-0.38, 0.02),
                  (-0.56, 0.76), (-0.9, 0.76)]), W),
        (circle(-0.3, -0.55, 0.17), W), (circle(0.58, -0.55, 0.17), W),
    ])
    s["Levels"] = (96, [(box(-0.85 + 0.62 * c, -0.85 + 0.62 * r, -0.35 + 0.62 * c,
                            -0.35 + 0.62 * r, 0.1), W) for r in range(3) for c in range(3)])
    s["Trophy"] = (96, [
        (polygon([(-0.6, 0.8), (0.6, 0.8), (0.5, 0.2), (0.2, -0.1), (-0.2, -0.1), (-0.5, 0.2)]), W),
        (ring(-0.6, 0.42, 0.16, 0.3), W), (ring(0.6, 0.42, 0.16, 0.3), W),
        (box(-0.12, -0.45, 0.12, -0.05), W), (box(-0.5, -0.8, 0.5, -0.5, 0.08), W),
    ])
    s["Video"] = (96, [
        (minus(box(-0.9, -0.6, 0.45, 0.6, 0.18), polygon([(-0.42, -0.3), (-0.42, 0.3), (0.1, 0.0)])), W),
        (polygon([(0.5, -0.1), (0.5, 0.1), (0.92, 0.45), (0.92, -0.45)]), W),
    ])
    s["Lock"] = (96, [
        (minus(box(-0.62, -0.8, 0.62, 0.15, 0.14), union(circle(0, -0.25, 0.14),
                                                        box(-0.06, -0.6, 0.06, -0.25))), W),
        (minus(arc(0, 0.18, 0.3, 0.48, 0, 180), box(-1, -1, 1, 0.18)), W),
        (box(-0.48, 0.1, -0.3, 0.2), W), (box(0.3, 0.1, 0.48, 0.2), W),
    ])
    s["Boss"] = (96, [  # a skull
        (minus(union(circle(0, 0.15, 0.72), box(-0.42, -0.75, 0.42, -0.1, 0.12)),
               union(circle(-0.3, 0.12, 0.2), circle(0.3, 0.12, 0.2),
                     polygon([(0, -0.1), (-0.1, -0.3), (0.1, -0.3)]),
                     box(-0.2, -0.75, -0.12, -0.45), box(0.12, -0.75, 0.2, -0.45))), W),
    ])
    s["Car"] = (96, [
        (minus(union(box(-0.92, -0.35, 0.92, 0.15, 0.12),
                     polygon([(-0.5, 0.1), (-0.3, 0.55), (0.35, 0.55), (0.6, 0.1)])),
               union(circle(-0.5, -0.4, 0.28), circle(0.5, -0.4, 0.28))), W),
        (circle(-0.5, -0.4, 0.2), W), (circle(0.5, -0.4, 0.2), W),
    ])
    s["Hat"] = (96, [  # a helmet
        (union(minus(circle(0, -0.1, 0.78), box(-1, -1, 1, -0.1)), box(-0.95, -0.28, 0.95, -0.1, 0.08)), W),
    ])
    s["Shield"] = (96, [
        (minus(polygon([(-0.75, 0.7), (0, 0.92), (0.75, 0.7), (0.7, -0.1), (0.35, -0.6),
                        (0, -0.9), (-0.35, -0.6), (-0.7, -0.1)]),
               polygon([(0, 0.68), (0.52, 0.52), (0.48, -0.05), (0.22, -0.45), (0, -0.64)])), W),
    ])
    s["Reticle"] = (128, [
        (ring(0, 0, 0.55, 0.64), W), (circle(0, 0, 0.08), W),
        (box(-0.04, 0.35, 0.04, 0.95), W), (box(-0.04, -0.95, 0.04, -0.35), W),
        (box(0.35, -0.04, 0.95, 0.04), W), (box(-0.95, -0.04, -0.35, 0.04), W),
    ])
    s["Replay"] = (96, [
        (arc(0, 0, 0.48, 0.72, 110, 400), W),
        (polygon([(0.0, 0.95), (0.0, 0.25), (-0.45, 0.6)]), W),
    ])
    s["Enemy"] = (96, [  # a soldier's head and shoulders
        (circle(0, 0.32, 0.36), W),
        (minus(circle(0, -0.95, 0.8), box(-1, -1, 1, -0.9)), W),
        (box(-0.46, 0.38, 0.46, 0.5, 0.06), W),
    ])
    s["Clock"] = (96, [
        (ring(0, 0, 0.72, 0.9), W), (box(-0.06, -0.02, 0.06, 0.55), W),
        (capsule(0, 0, 0.32, -0.22, 0.07), W),
    ])
    s["Close"] = (96, [(capsule(-0.55, -0.55, 0.55, 0.55, 0.13), W),
                       (capsule(-0.55, 0.55, 0.55, -0.55, 0.13), W)])
    s["Arrow"] = (96, [(polygon([(-0.8, -0.18), (0.2, -0.18), (0.2, -0.55), (0.85, 0.0),
                                 (0.2, 0.55), (0.2, 0.18), (-0.8, 0.18)]), W)])
    s["Flame"] = (96, [(union(circle(0, -0.35, 0.5),
                              polygon([(-0.48, -0.22), (0.0, 0.95), (0.48, -0.22)])), W)])
    # Gun silhouettes, muzzle to the right.
    s["Rifle"] = (128, [(union(box(-0.9, -0.02, 0.55, 0.2, 0.04), box(0.5, 0.06, 0.95, 0.14),
                               polygon([(-0.95, -0.3), (-0.6, 0.05), (-0.4, 0.05), (-0.6, -0.3)]),
                               polygon([(-0.05, 0.0), (0.12, 0.0), (0.05, -0.35), (-0.12, -0.35)]),
                               box(-0.3, 0.2, 0.2, 0.3, 0.04)), W)])
    s["MachineGun"] = (128, [(union(box(-0.85, -0.05, 0.6, 0.25, 0.05), box(0.55, 0.05, 0.95, 0.17),
                                    box(-0.2, -0.45, 0.15, -0.05, 0.06),
                                    polygon([(-0.95, -0.35), (-0.7, 0.05), (-0.5, 0.05), (-0.7, -0.35)]),
                                    box(-0.4, 0.25, 0.3, 0.33)), W)])
    s["Sniper"] = (128, [(union(box(-0.9, -0.02, 0.35, 0.14, 0.04), box(0.3, 0.03, 0.97, 0.1),
                                box(-0.35, 0.2, 0.2, 0.34, 0.07), box(-0.15, 0.14, -0.05, 0.2),
                                polygon([(-0.95, -0.28), (-0.7, 0.02), (-0.5, 0.02), (-0.68, -0.28)]),
                                polygon([(0.0, 0.0), (0.12, 0.0), (0.06, -0.28), (-0.06, -0.28)])), W)])
    s["Launcher"] = (128, [(union(box(-0.9, -0.08, 0.7, 0.22, 0.1),
                                  polygon([(0.65, -0.08), (0.95, -0.18), (0.95, 0.32), (0.65, 0.22)]),
                                  box(-0.25, -0.42, -0.08, -0.08, 0.04), box(0.15, -0.38, 0.3, -0.08, 0.04)), W)])
    return s


def main():
    arguments(__doc__.splitlines()[0])
    for name, (size, layers) in sprites().items():
        write_png("ui/%s.png" % name, size, size, render(size, layers))
    write_png("ui/Glow.png", 128, 128, render_glow(128))
    write_png("ui/Vignette.png", 128, 128, render_vignette(128))


if __name__ == "__main__":
    main()
