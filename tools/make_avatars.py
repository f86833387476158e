#!/usr/bin/env python3
"""Draws the leaderboard's pictures: the player avatars assets/Avatars/avatar0..avatar9 and
avatara..avatarz (a soldier's head on a coloured badge, varied by the character: skin, headgear,
face gear and badge colour), and the row medals assets/ui/Medal{Gold,Silver,Bronze}{Level,Hunter}
(a ribboned star medal for the campaign, a crosshair medal for the survival hunt). The player's
avatar is picked by the last character of the player's id. Pure Python on make_ui_sprites'
shape renderer. Run from anywhere; the output is committed."""
from multiprocessing import Pool

from content import arguments
from make_ui_sprites import (box, capsule, circle, minus, polygon, render, ring, star_points,
                             union, write_png)

NAMES = "0123456789abcdefghijklmnopqrstuvwxyz"

BADGES = [(58, 123, 224), (47, 180, 87), (216, 67, 59), (255, 160, 40), (142, 84, 209),
          (38, 166, 170), (214, 84, 150), (110, 120, 144), (90, 160, 60)]
SKINS = [(235, 193, 158), (214, 160, 118), (156, 107, 71), (242, 207, 176), (110, 74, 50)]
GEAR = [(70, 88, 52), (60, 64, 70), (120, 96, 62), (40, 48, 72), (150, 40, 40), (30, 30, 30)]
DARK = (24, 27, 40, 255)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def avatar(i):
    badge = BADGES[i % len(BADGES)]
    skin = SKINS[(i * 7 + 3) % len(SKINS)]
    gear = GEAR[(i * 5 + 1) % len(GEAR)]
    hat = (i // 3) % 4        # helmet, beret, cap, bare hair
    face = (i * 11 // 5) % 4  # none, goggles, scarf, beard
    layers = [
        (circle(0, 0, 0.98), rgba(shade(badge, 0.7))),
        (circle(0, 0, 0.88), rgba(badge)),
        # shoulders and collar
        (polygon([(-0.78, -1.0), (-0.7, -0.55), (-0.3, -0.38), (0.3, -0.38), (0.7, -0.55),
                  (0.78, -1.0)]), rgba(gear)),
        (polygon([(-0.2, -0.4), (0.2, -0.4), (0, -0.62)]), rgba(shade(gear, 0.6))),
        (capsule(0, -0.3, 0, -0.45, 0.16), rgba(shade(skin, 0.85))),  # neck
        (circle(0, 0.06, 0.4), rgba(skin)),                             # head
        (circle(-0.14, 0.08, 0.05), DARK), (circle(0.14, 0.08, 0.05), DARK),
        (box(-0.1, -0.14, 0.1, -0.1, 0.02), rgba(shade(skin, 0.6))),   # mouth
    ]
    if face == 1:
        layers += [(box(-0.34, 0.02, 0.34, 0.16, 0.06), rgba((40, 44, 52))),
                   (circle(-0.15, 0.09, 0.07), rgba((120, 200, 255))),
                   (circle(0.15, 0.09, 0.07), rgba((120, 200, 255)))]
    elif face == 2:
        layers += [(box(-0.38, -0.3, 0.38, -0.04, 0.1), rgba(shade(gear, 1.3)))]
    elif face == 3:
        layers += [(minus(circle(0, -0.02, 0.4), box(-0.5, -0.06, 0.5, 0.6)),
                    rgba(shade(gear, 0.5))),
                   (box(-0.1, -0.14, 0.1, -0.1, 0.02), rgba(shade(skin, 0.6)))]
    if hat == 0:
        layers += [(minus(circle(0, 0.12, 0.47), box(-0.6, -0.6, 0.6, 0.16)), rgba(gear)),
                   (box(-0.5, 0.12, 0.5, 0.2, 0.04), rgba(shade(gear, 0.7)))]
    elif hat == 1:
        layers += [(polygon([(-0.44, 0.24), (0.4, 0.3), (0.5, 0.46), (0.1, 0.6), (-0.4, 0.5)]),
                    rgba(gear)),
                   (circle(0.32, 0.38, 0.08), rgba((255, 196, 36)))]
    elif hat == 2:
        layers += [(minus(circle(0, 0.16, 0.42), box(-0.6, -0.6, 0.6, 0.22)), rgba(gear)),
                   (box(0.0, 0.18, 0.62, 0.26, 0.04), rgba(shade(gear, 0.7)))]
    else:
        layers += [(minus(circle(0, 0.12, 0.43), box(-0.6, -0.6, 0.6, 0.2)),
                    rgba(shade(skin, 0.35)))]
    # Everything but the badge itself stays inside the badge.
    inside = circle(0, 0, 0.88)
    clipped = [((lambda f: (lambda x, y: f(x, y) and inside(x, y)))(f), c)
               for f, c in layers[2:]]
    return layers[:2] + clipped + [(ring(0, 0, 0.88, 0.98), rgba(shade(badge, 0.7)))]


MEDALS = {"Gold": ((255, 196, 36), (204, 132, 10)),
          "Silver": ((214, 222, 234), (140, 152, 170)),
          "Bronze": ((214, 136, 74), (150, 86, 40))}


def medal(kind, style):
    face, rim = MEDALS[kind]
    ribbon = [(polygon([(-0.5, 1.0), (-0.16, 1.0), (0.06, 0.2), (-0.28, 0.2)]), (58, 123, 224, 255)),
              (polygon([(0.5, 1.0), (0.16, 1.0), (-0.06, 0.2), (0.28, 0.2)]), (216, 67, 59, 255))]
    disc = [(circle(0, -0.22, 0.7), rgba(rim)), (circle(0, -0.22, 0.58), rgba(face))]
    if style == "Level":
        mark = [(polygon(star_points(0, -0.24, 0.44, 0.2)), rgba(rim))]
    else:
        mark = [(ring(0, -0.22, 0.28, 0.38), rgba(rim)),
                (union(box(-0.52, -0.26, -0.2, -0.18), box(0.2, -0.26, 0.52, -0.18),
                       box(-0.04, -0.74, 0.04, -0.54), box(-0.04, 0.1, 0.04, 0.3)), rgba(rim)),
                (circle(0, -0.22, 0.08), (216, 67, 59, 255))]
    return ribbon + disc + mark


def draw(job):
    """One picture from its description (shapes are closures, so each worker builds its own):
    (relative path, size, pixels). Pure, so the pictures are drawn in parallel."""
    rel, size, make, args = job
    return rel, size, render(size, make(*args))


def main():
    arguments(__doc__.splitlines()[0])
    jobs = [("Avatars/avatar%s.png" % ch, 128, avatar, (i,)) for i, ch in enumerate(NAMES)]
    jobs += [("ui/Medal%s%s.png" % (kind, style), 96, medal, (kind, style))
             for kind in MEDALS for style in ("Level", "Hunter")]
    with Pool() as pool:
        for rel, size, pixels in pool.imap(draw, jobs):
            write_png(rel, size, size, pixels)


if __name__ == "__main__":
    main()
