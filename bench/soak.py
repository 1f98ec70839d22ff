#!/usr/bin/env python3
"""Soak: plays the headless game for hours of game time at full speed and samples its
resident memory from /proc while it runs.

    python3 bench/soak.py build/release/app/kelvar --hours 8

Prints the resident set at the start (once the level plays), the middle and the end of
the run, its peak, and a line every tenth of the run; exits 1 when the resident set grew
from the first tenth of the run to the end by more than --allowed-growth-mib, and 2 when
the game itself did not end well. The play is a scripted input made here (the first
quest, strikes on the first tree and rock, then walks in squares over the island for
the whole run); --play replaces it with other options of the game.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

SAMPLE_EVERY_WALL_SECONDS = 0.2
STAMP = re.compile(rb"\[\s*([\d.]+)\]")
# The resident set is read from here once the level plays, not while content loads.
SETTLED_GAME_SECONDS = 30


def walk(start, end, dx, dy):
    """One drag from the screen's middle."""
    return ["%.2f down 540 960" % start, "%.2f drag %d %d" % (start, dx, dy),
            "%.2f up %d %d" % (end, 540 + dx, 960 + dy)]


def scripted_play(game_seconds):
    found = "Canvas/Game_Screen/World_Popups/Found_Item_Popup/Button"
    world = "Game_Elements/World_Items_Patch"
    lines = ["0.5 click Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button"]
    lines += walk(0.8, 1.2, 300, 0) + ["1.5 click " + found]
    lines += ["%.1f hit %s/Tree" % (2.0 + 0.3 * i, world) for i in range(5)]
    lines += walk(3.5, 3.8, 300, 0) + ["4.5 click " + found]
    lines += ["%.1f hit %s/Rock" % (5.0 + 0.3 * i, world) for i in range(5)]
    # A square of four walks every 8 s, the size of the first clearing.
    start = 8.0
    while start < game_seconds:
        for step, (dx, dy) in enumerate([(0, 300), (300, 0), (0, -300), (-300, 0)]):
            lines += walk(start + 2 * step, start + 2 * step + 0.5, dx, dy)
        start += 8
    return "\n".join(lines) + "\n"


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def last_game_seconds(log_path):
    """The game time of the last line the game logged, 0 before any."""
    with open(log_path, "rb") as log:
        log.seek(max(0, os.path.getsize(log_path) - 512))
        stamps = STAMP.findall(log.read())
    return float(stamps[-1]) if stamps else 0.0


def sample_at(samples, fraction):
    """The sample nearest to a fraction of the run's game time."""
    end = samples[-1][0]
    return min(samples, key=lambda sample: abs(sample[0] - fraction * end))


def mib(kib):
    return "%.1f MiB" % (kib / 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kelvar")
    parser.add_argument("--hours", type=float, default=8, help="game time to play")
    parser.add_argument("--play", help="game options that replace the scripted input, e.g. '--autoplay'")
    parser.add_argument("--allowed-growth-mib", type=float, default=4)
    args = parser.parse_args()

    game_seconds = args.hours * 3600
    with tempfile.TemporaryDirectory(prefix="kelvar-soak-") as work:
        if args.play:
            play = shlex.split(args.play)
        else:
            input_path = os.path.join(work, "input.txt")
            with open(input_path, "w") as script:
                script.write(scripted_play(game_seconds))
            play = ["--input", input_path]
        command = [args.kelvar, "--headless", "--seconds", "%g" % game_seconds,
                   "--data-dir", os.path.join(work, "data")] + play
        log_path = os.path.join(work, "game.log")
        start = time.monotonic()
        samples = []  # (game seconds, resident KiB)
        progress_path = os.path.join(work, "progress.txt")
        with open(log_path, "wb") as log, open(progress_path, "wb") as progress:
            game = subprocess.Popen(command, stdout=log, stderr=progress)
        while game.poll() is None:
            kib = resident_kib(game.pid)
            if kib is not None:
                samples.append((last_game_seconds(log_path), kib))
            time.sleep(SAMPLE_EVERY_WALL_SECONDS)
        wall = time.monotonic() - start
        summary = open(progress_path, errors="replace").read().strip().splitlines()
        errors = [line for line in open(log_path, errors="replace") if "] error: " in line]

    print("command: " + " ".join(shlex.quote(part) for part in command))
    print(summary[-1] if summary else "(no summary)")
    settled = [sample for sample in samples if sample[0] >= SETTLED_GAME_SECONDS]
    if game.returncode != 0 or errors or not settled:
        print("the game ended with %d, %d error lines, %d samples after the level began%s"
              % (game.returncode, len(errors), len(settled), (": " + errors[0].strip()) if errors else ""))
        return 2
    print("%.2f hours of game time in %.0f s of wall time, %d samples of the resident set"
          % (settled[-1][0] / 3600, wall, len(samples)))
    for tenth in range(11):
        game_time, kib = sample_at(settled, tenth / 10)
        print("  %8.0f s  %s" % (game_time, mib(kib)))
    first = sample_at(settled, 0)[1]
    tenth = sample_at(settled, 0.1)[1]
    middle = sample_at(settled, 0.5)[1]
    end = settled[-1][1]
    peak = max(kib for _, kib in settled)
    print("start %s, middle %s, end %s, peak %s" % (mib(first), mib(middle), mib(end), mib(peak)))
    growth = (end - tenth) / 1024
    if growth > args.allowed_growth_mib:
        print("the resident set grew by %.1f MiB from the first tenth of the run to its end" % growth)
        return 1
    print("flat: %+.1f MiB from the first tenth of the run to its end" % growth)
    return 0


if __name__ == "__main__":
    sys.exit(main())
