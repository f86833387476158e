#!/usr/bin/env python3
"""Draws the portrait of every playable character (the shop's entries, the HUD's player icon)
from its template's figure colours: shoulders in the shirt, head and neck in the skin, hair on
top, a dark outline. Output: assets/prefabs/characters/icons/<Character>.png (128 x 128 RGBA),
or under --out DIR. Run from anywhere; the output is committed."""
import json
import math
import os

from content import arguments, source, write_png

CHARACTERS = "prefabs/characters"
SIZE, SS = 128, 4  # pixels, supersampling per axis
OUTLINE = (20, 20, 22)


def colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shade(rgb, k):
    return tuple(max(0, min(255, int(v * k))) for v in rgb)


def figure(doc):
    for o in doc["objects"]:
        for c in o.get("components", []):
            if c["type"] == "PosedFigure":
                return c["fields"]
    raise ValueError("no PosedFigure")


def shapes(f):
    """Painter's list of (inside(x, y), rgb) in unit coordinates, y down, 0..1."""
    skin, hair, shirt = colour(f["skinColor"]), colour(f["hairColor"]), colour(f["shirtColor"])
    bulk = f.get("bulk", 1.0)
    half = 0.3 + 0.1 * (bulk - 1)  # shoulder half-width
    head_r, head_y = 0.19, 0.42

    def shoulders(x, y):
        if y < 0.72:
            return False
        # Rounded top corners.
        dx = abs(x - 0.5)
        top = 0.72 + max(0.0, dx - (half - 0.08)) ** 2 * 8
        return dx <= half and y >= top

    def collar(x, y):
        return shoulders(x, y) and abs(x - 0.5) < 0.08 - (y - 0.72) * 0.2 and y < 0.84

    def neck(x, y):
        return abs(x - 0.5) < 0.075 and 0.55 < y < 0.8

    def head(x, y):
        return (x - 0.5) ** 2 / 0.88 + (y - head_y) ** 2 <= head_r ** 2

    def hair_cap(x, y):
        return head(x, y) and (y < head_y - 0.05 - 0.06 * math.cos((x - 0.5) * 6) or
                               (y < head_y + 0.02 and abs(x - 0.5) > head_r * 0.78))

    def eye(cx):
        return lambda x, y: (x - cx) ** 2 + (y - (head_y + 0.01)) ** 2 <= 0.022 ** 2

    return [(shoulders, shirt), (collar, shade(skin, 0.85)), (neck, shade(skin, 0.88)),
            (head, skin), (hair_cap, hair), (eye(0.43), (30, 24, 20)), (eye(0.57), (30, 24, 20))]


def draw(f):
    parts = shapes(f)
    n = SIZE * SS
    cover = [[None] * n for _ in range(n)]
    for j in range(n):
        y = (j + 0.5) / n
        for i in range(n):
            x = (i + 0.5) / n
            for inside, rgb in parts:
                if inside(x, y):
                    # Lit from above.
                    cover[j][i] = shade(rgb, 1.12 - 0.25 * y)
    img = []
    r = 2 * SS  # outline width in subpixels
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc, count, edge = [0, 0, 0], 0, 0
            for sj in range(SS):
                for si in range(SS):
                    j, i = py * SS + sj, px * SS + si
                    c = cover[j][i]
                    if c:
                        for k in range(3):
                            acc[k] += c[k]
                        count += 1
                    elif any(cover[jj][ii] for jj in (max(0, j - r), min(n - 1, j + r))
                             for ii in (max(0, i - r), i, min(n - 1, i + r))):
                        edge += 1
            total = SS * SS
            if count:
                rgb = [int(v / count) for v in acc]
                a = count / total
                # Outline blended under partially covered pixels.
                e = edge / total
                rgb = [int(rgb[k] * a / (a + e) + OUTLINE[k] * e / (a + e)) for k in range(3)]
                row.append(tuple(rgb) + (int(255 * min(1.0, a + e)),))
            elif edge:
                row.append(OUTLINE + (int(230 * edge / total),))
            else:
                row.append((0, 0, 0, 0))
        img.append(row)
    return img


def main():
    arguments(__doc__.splitlines()[0])
    for name in sorted(os.listdir(source(CHARACTERS))):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(source(CHARACTERS), name)) as fh:
            f = figure(json.load(fh))
        rgba = bytes(v for row in draw(f) for px in row for v in px)
        write_png("%s/icons/%s.png" % (CHARACTERS, name[:-5]), SIZE, SIZE, rgba)


if __name__ == "__main__":
    main()
