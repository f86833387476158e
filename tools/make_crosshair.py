#!/usr/bin/env python3
"""Writes the aim crosshair sprite: four white ticks around a dot, outlined in dark grey so it
reads over sky and ground alike. Output: assets/prefabs/effects/Crosshair.png (48 x 48 RGBA), or
under --out DIR."""
from content import arguments, write_png

SIZE = 48
C = (SIZE - 1) / 2.0


def coverage(x, y):
    """1 inside the white shape, 0.5 on its outline, 0 outside."""
    dx, dy = abs(x - C), abs(y - C)
    def inside(pad):
        tick = (dx <= 1.5 + pad and 6 - pad <= dy <= 17 + pad) or \
               (dy <= 1.5 + pad and 6 - pad <= dx <= 17 + pad)
        dot = dx * dx + dy * dy <= (2.2 + pad) ** 2
        return tick or dot
    if inside(0):
        return 1.0
    if inside(1.5):
        return 0.5
    return 0.0


def main():
    arguments(__doc__.splitlines()[0])
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            # 4x4 supersampling for soft edges
            white = edge = 0.0
            for sy in range(4):
                for sx in range(4):
                    c = coverage(x + (sx + 0.5) / 4 - 0.5, y + (sy + 0.5) / 4 - 0.5)
                    white += c == 1.0
                    edge += c == 0.5
            white /= 16
            edge /= 16
            alpha = white + edge * 0.75
            lum = 255 if alpha == 0 else int(255 * white / max(alpha, 1e-6) + 40 * (1 - white / max(alpha, 1e-6)))
            row += bytes([lum, lum, lum, int(255 * min(1.0, alpha))])
        rows.append(bytes(row))
    write_png("prefabs/effects/Crosshair.png", SIZE, SIZE, b"".join(rows))


if __name__ == "__main__":
    main()
