#!/usr/bin/env python3
"""Fails when two folders of game/ include each other, naming a file of each side.

The floors (game/CMakeLists.txt) keep includes from running upward; this check holds
the folders that share a floor (save, util and services) to one direction too, and says
where a pair of folders meet when the floors are ever bent.
Usage: folder_cycles.py <game dir>
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^/"]+)/[^"]+"', re.M)


def folder_includes(game):
    """{(from folder, to folder): [file that includes]} over every source of game/."""
    found = collections.defaultdict(list)
    for path in sorted(game.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == game:
            continue
        folder = path.relative_to(game).parts[0]
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != folder:
                found[(folder, target)].append(str(path.relative_to(game)))
    return found


def main():
    game = pathlib.Path(sys.argv[1])
    found = folder_includes(game)
    pairs = sorted({tuple(sorted(pair)) for pair in found if pair[::-1] in found})
    for a, b in pairs:
        print(f"game/{a} and game/{b} include each other: "
              f"{found[(a, b)][0]} includes {b}/, {found[(b, a)][0]} includes {a}/")
    if not found:
        print(f"no include between the folders of {game}: is it the game?")
        return 1
    return 1 if pairs else 0


if __name__ == "__main__":
    sys.exit(main())
