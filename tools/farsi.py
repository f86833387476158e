#!/usr/bin/env python3
"""Farsi for a renderer that draws characters as stored, left to right: letters take their joined
presentation forms and each line is put in visual order (runs of digits and Latin letters keep
their own order), as game/localization/FarsiText does in the game.

    python3 tools/farsi.py "متن فارسی"     prints the stored form of a logical-order text
    python3 tools/farsi.py --table         rewrites assets/Languages/Fa from its sources
    python3 tools/farsi.py --table --out DIR   writes the rewritten table to DIR/Languages/Fa

In assets/Languages/Fa every entry may carry its readable source on the comment line above it,
"#~key=text in logical order"; --table writes the entry under each such comment (adding it when
missing), so the table is edited through those comments. A test checks that every entry with a
source equals the game's own shaping of it."""
import os
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Languages", "Fa")

# letter: isolated, final, initial, medial (0: the letter joins only to the one before it).
FORMS = {
    0x0621: (0xFE80, 0, 0, 0), 0x0622: (0xFE81, 0xFE82, 0, 0), 0x0623: (0xFE83, 0xFE84, 0, 0),
    0x0624: (0xFE85, 0xFE86, 0, 0), 0x0625: (0xFE87, 0xFE88, 0, 0),
    0x0626: (0xFE89, 0xFE8A, 0xFE8B, 0xFE8C), 0x0627: (0xFE8D, 0xFE8E, 0, 0),
    0x0628: (0xFE8F, 0xFE90, 0xFE91, 0xFE92), 0x0629: (0xFE93, 0xFE94, 0, 0),
    0x062A: (0xFE95, 0xFE96, 0xFE97, 0xFE98), 0x062B: (0xFE99, 0xFE9A, 0xFE9B, 0xFE9C),
    0x062C: (0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0), 0x062D: (0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4),
    0x062E: (0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8), 0x062F: (0xFEA9, 0xFEAA, 0, 0),
    0x0630: (0xFEAB, 0xFEAC, 0, 0), 0x0631: (0xFEAD, 0xFEAE, 0, 0), 0x0632: (0xFEAF, 0xFEB0, 0, 0),
    0x0633: (0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4), 0x0634: (0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8),
    0x0635: (0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC), 0x0636: (0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0),
    0x0637: (0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4), 0x0638: (0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8),
    0x0639: (0xFEC9, 0xFECA, 0xFECB, 0xFECC), 0x063A: (0xFECD, 0xFECE, 0xFECF, 0xFED0),
    0x0641: (0xFED1, 0xFED2, 0xFED3, 0xFED4), 0x0642: (0xFED5, 0xFED6, 0xFED7, 0xFED8),
    0x0643: (0xFED9, 0xFEDA, 0xFEDB, 0xFEDC), 0x0644: (0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0),
    0x0645: (0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4), 0x0646: (0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8),
    0x0647: (0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC), 0x0648: (0xFEED, 0xFEEE, 0, 0),
    0x0649: (0xFEEF, 0xFEF0, 0, 0), 0x064A: (0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4),
    0x067E: (0xFB56, 0xFB57, 0xFB58, 0xFB59), 0x0686: (0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D),
    0x0698: (0xFB8A, 0xFB8B, 0, 0), 0x06A9: (0xFB8E, 0xFB8F, 0xFB90, 0xFB91),
    0x06AF: (0xFB92, 0xFB93, 0xFB94, 0xFB95), 0x06CC: (0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF),
}
# Lam before an alef form: isolated and final ligatures.
LAM_ALEF = {0x0622: (0xFEF5, 0xFEF6), 0x0623: (0xFEF7, 0xFEF8), 0x0625: (0xFEF9, 0xFEFA),
            0x0627: (0xFEFB, 0xFEFC)}


def transparent(c):
    return 0x064B <= c <= 0x065F or c == 0x0670


def joins_forward(c):
    return c in FORMS and FORMS[c][2] != 0


def joins_backward(c):
    return c in FORMS and FORMS[c][1] != 0


def left_to_right(c):
    return (0x30 <= c <= 0x39 or 0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A or 0x06F0 <= c <= 0x06F9
            or 0x0660 <= c <= 0x0669)


def shape_line(text):
    cps = [ord(ch) for ch in text]

    def neighbour(i, step):
        j = i + step
        while 0 <= j < len(cps):
            if not transparent(cps[j]):
                return cps[j]
            j += step
        return 0

    out = []
    i = 0
    while i < len(cps):
        c = cps[i]
        if c not in FORMS:
            out.append(c)
            i += 1
            continue
        iso, fin, ini, med = FORMS[c]
        prev = joins_forward(neighbour(i, -1)) and fin != 0
        nxt = neighbour(i, +1)
        if c == 0x0644 and nxt in LAM_ALEF:
            out.append(LAM_ALEF[nxt][1] if prev else LAM_ALEF[nxt][0])
            i += 1
            while i < len(cps) and cps[i] != nxt:  # marks before the alef
                out.append(cps[i])
                i += 1
            i += 1
            continue
        next_join = ini != 0 and joins_backward(nxt)
        out.append(med if prev and next_join else fin if prev else ini if next_join else iso)
        i += 1
    out.reverse()
    i = 0
    while i < len(out):
        if not left_to_right(out[i]):
            i += 1
            continue
        j = i
        while j < len(out) and left_to_right(out[j]):
            j += 1
        out[i:j] = reversed(out[i:j])
        i = j
    return "".join(chr(c) for c in out)


def shape(text):
    return "\n".join(shape_line(line) for line in text.split("\n"))


def stored(text):
    """A table text: a line break is written as backslash n."""
    return "\\n".join(shape_line(line) for line in text.split("\\n"))


def rewrite_table(path=TABLE, out_path=None):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        out.append(line)
        i += 1
        if not line.startswith("#~") or "=" not in line:
            continue
        key, text = line[2:].split("=", 1)
        entry = key + "=" + stored(text)
        if i < len(lines) and lines[i].startswith(key + "="):
            i += 1  # replaced
        out.append(entry)
    with open(out_path or path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    if sys.argv[1:] == ["--table"]:
        rewrite_table()
    elif sys.argv[1:3] == ["--table", "--out"] and len(sys.argv) == 4:
        out = os.path.join(sys.argv[3], "Languages", "Fa")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        rewrite_table(TABLE, out)
    elif len(sys.argv) == 2:
        print(shape(sys.argv[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
