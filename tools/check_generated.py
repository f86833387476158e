#!/usr/bin/env python3
"""Regenerates all the generated content into a temporary folder and fails when any of it
differs from what is committed under assets/ (a generator changed and its output not rewritten,
or an output edited by hand), or when a folder only generators write holds a file none of them
writes any more. CTest runs it as generated_content.

    python3 tools/check_generated.py [--keep DIR]

A new generator takes --out DIR (content.arguments() gives it) and gets its line below."""
import argparse
import difflib
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
# Each generator with its arguments; --out DIR is added.
GENERATORS = [
    ["make_levels.py"],
    ["make_hud.py"],
    ["make_services.py"],
    ["make_menu.py"],
    ["make_menu_sprites.py"],
    ["make_mode_placeholders.py"],
    ["make_ui_sprites.py"],
    ["make_crosshair.py"],
    ["make_gun_icons.py"],
    ["make_character_icons.py"],
    ["make_shop.py"],
    ["make_survival.py"],
    ["make_survival_hud.py"],
    ["farsi.py", "--table"],
    ["make_avatars.py"],
    ["make_leaderboard.py"],
    ["make_update_popup.py"],
    ["make_island.py"],
]
# Folders whose every file comes from a generator.
OWNED = ["levels", "prefabs/enemies", "prefabs/vehicles", "prefabs/props",
         "prefabs/weapons/icons", "prefabs/characters/icons", "ui", "Avatars", "prefabs/island",
         "materials/island", "prefabs/survival", "Audio/Survival", "materials/survival"]


def files_under(root):
    out = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(dirpath, n), root))
    return out


def show_diff(committed, generated):
    try:
        with open(committed, encoding="utf-8") as a, open(generated, encoding="utf-8") as b:
            lines = list(difflib.unified_diff(a.read().splitlines(), b.read().splitlines(),
                                              "committed", "generated", lineterm="", n=1))
    except UnicodeDecodeError:
        return "  (binary)"
    more = "\n  ..." if len(lines) > 12 else ""
    return "\n".join("  " + l[:160] for l in lines[:12]) + more


def check(out):
    problems = []
    for g in GENERATORS:
        cmd = [sys.executable, os.path.join(HERE, g[0])] + g[1:] + ["--out", out]
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
        if r.returncode != 0:
            problems.append("%s failed (%d):\n%s" % (" ".join(g), r.returncode, r.stderr[-2000:]))
    made = files_under(out)
    for rel in sorted(made):
        committed = os.path.join(ASSETS, rel)
        if not os.path.exists(committed):
            problems.append("assets/%s: generated but not committed" % rel)
        elif not filecmp.cmp(committed, os.path.join(out, rel), shallow=False):
            problems.append("assets/%s: differs from what the generators write\n%s"
                            % (rel, show_diff(committed, os.path.join(out, rel))))
    for folder in OWNED:
        for rel in sorted(files_under(os.path.join(ASSETS, folder))):
            rel = os.path.join(folder, rel)
            if rel not in made:
                problems.append("assets/%s: no generator writes it any more" % rel)
    return made, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--keep", help="generate into this folder and keep it")
    a = ap.parse_args()
    if a.keep:
        os.makedirs(a.keep, exist_ok=True)
        made, problems = check(os.path.abspath(a.keep))
    else:
        with tempfile.TemporaryDirectory(prefix="ironpost-generated-") as out:
            made, problems = check(out)
    for p in problems:
        print(p)
    print("%d generated files compared with assets/, %d problem(s)" % (len(made), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
