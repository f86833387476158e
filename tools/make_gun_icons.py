#!/usr/bin/env python3
"""Draws the shop and weapon-slot icons of the player's guns: each gun template's parts seen
from the side (barrel to the right), in their own colours, with a dark outline.
Output: assets/prefabs/weapons/icons/<Gun>.png (160 x 64 RGBA), or under --out DIR."""
import json
import math
import os

from content import arguments, source, write_png

GUNS = "prefabs/weapons"
W, H, MARGIN = 160, 64, 6
# Half extents of the primitives (cube and sphere 1 across; cylinder 2 tall along Y, 1 across).
HALF = {"Cube": (0.5, 0.5, 0.5), "Sphere": (0.5, 0.5, 0.5), "Cylinder": (0.5, 1.0, 0.5)}


def rot(euler):
    """R = Ry * Rx * Rz from Euler degrees."""
    x, y, z = (math.radians(a) for a in euler)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    mul = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def parts(doc):
    """Side rectangles (zmin, ymin, zmax, ymax, rgb) of every mesh part, local to the gun."""
    out = []
    for o in doc["objects"]:
        for c in o.get("components", []):
            if c["type"] != "MeshRenderer":
                continue
            t = o.get("transform", {})
            p, s = t.get("position", [0, 0, 0]), t.get("scale", [1, 1, 1])
            r = rot(t.get("rotation", [0, 0, 0]))
            h = HALF[c["fields"]["mesh"]]
            zs, ys = [], []
            for sx in (-1, 1):
                for sy in (-1, 1):
                    for sz in (-1, 1):
                        v = (sx * h[0] * s[0], sy * h[1] * s[1], sz * h[2] * s[2])
                        w = [sum(r[i][k] * v[k] for k in range(3)) for i in range(3)]
                        zs.append(w[2] + p[2])
                        ys.append(w[1] + p[1])
            out.append((min(zs), min(ys), max(zs), max(ys), colour(c["fields"]["color"])))
    return out


def draw(rects):
    z0, y0 = min(r[0] for r in rects), min(r[1] for r in rects)
    z1, y1 = max(r[2] for r in rects), max(r[3] for r in rects)
    scale = min((W - 2 * MARGIN) / (z1 - z0), (H - 2 * MARGIN) / (y1 - y0))
    ox = (W - (z1 - z0) * scale) / 2
    oy = (H - (y1 - y0) * scale) / 2
    img = [[(0, 0, 0, 0) for _ in range(W)] for _ in range(H)]
    filled = [[False] * W for _ in range(H)]
    for zmin, ymin, zmax, ymax, rgb in rects:  # later parts draw over earlier ones
        ax, bx = ox + (zmin - z0) * scale, ox + (zmax - z0) * scale
        top, bottom = H - (oy + (ymax - y0) * scale), H - (oy + (ymin - y0) * scale)
        for y in range(max(0, int(top)), min(H, int(math.ceil(bottom)))):
            for x in range(max(0, int(ax)), min(W, int(math.ceil(bx)))):
                # Lit from above: the upper part of each piece a little brighter.
                k = 1.15 - 0.3 * (y - top) / max(1.0, bottom - top)
                img[y][x] = tuple(min(255, int(v * k + 25)) for v in rgb) + (255,)
                filled[y][x] = True
    for y in range(H):
        for x in range(W):
            if filled[y][x]:
                continue
            near = any(filled[j][i] for j in range(max(0, y - 2), min(H, y + 3))
                       for i in range(max(0, x - 2), min(W, x + 3)))
            if near:
                img[y][x] = (20, 20, 22, 230)
    return img


def main():
    arguments(__doc__.splitlines()[0])
    for name in sorted(os.listdir(source(GUNS))):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(source(GUNS), name)) as f:
            rects = parts(json.load(f))
        rgba = bytes(v for row in draw(rects) for px in row for v in px)
        write_png("%s/icons/%s.png" % (GUNS, name[:-5]), W, H, rgba)


if __name__ == "__main__":
    main()
