#!/usr/bin/env python3
"""Fails when a file includes a folder its library does not declare.

    python3 cmake/check_includes.py build/modules.txt [--root .] [--folders engine game]

The map (written by CMake's ip_write_module_map) gives each module's folder and its declared
dependencies; a group (engine) stands for its members. A file belongs to the module with the
longest folder that holds it (a flat module holds only the files directly in its folder). Each
quoted include that names a project file must lie in the file's own module or in one it
declares directly: leaning on a dependency of a dependency is refused as well. Every source
file under the checked folders must belong to some module."""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def read_map(path):
    modules, groups = {}, {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "module":  # module NAME KIND DIR : DEPS...
                name, kind, folder = words[1], words[2], os.path.normpath(words[3])
                modules[name] = {"flat": kind == "flat", "dir": folder, "deps": words[5:]}
            elif words[0] == "group":  # group NAME : MEMBERS...
                groups[words[1]] = words[3:]
    return modules, groups


def allowed(name, modules, groups):
    out = set()
    for d in modules[name]["deps"]:
        out.update(groups.get(d, [d]))
    return out & set(modules)


def owner(path, modules):
    """The module holding the project-relative path, or None."""
    best, depth = None, -1
    folder = os.path.dirname(path)
    for name, m in modules.items():
        d = m["dir"]
        if m["flat"]:
            inside = folder == d
        else:
            inside = d == "." or folder == d or folder.startswith(d + "/")
        if inside and len(d) > depth:
            best, depth = name, len(d)
    return best


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("map")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    ap.add_argument("--folders", nargs="+", default=["engine", "game"])
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    modules, groups = read_map(a.map)
    problems, files = [], 0
    for top in a.folders:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for n in sorted(names):
                if not n.endswith(SOURCES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, n), root)
                files += 1
                mine = owner(rel, modules)
                if mine is None:
                    problems.append("%s: belongs to no library (give its folder one)" % rel)
                    continue
                ok = allowed(mine, modules, groups) | {mine}
                with open(os.path.join(root, rel), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or not os.path.isfile(os.path.join(root, m.group(1))):
                            continue
                        theirs = owner(os.path.normpath(m.group(1)), modules)
                        if theirs in ok:
                            continue
                        what = theirs or "no library"
                        problems.append("%s:%d: includes \"%s\" (%s), which %s does not declare"
                                        % (rel, number, m.group(1), what, mine))
    for p in problems:
        print(p)
    print("%d files of %d modules checked, %d problem(s)" % (files, len(modules), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
