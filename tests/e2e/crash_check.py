#!/usr/bin/env python3
"""Kills the headless game outright (SIGKILL) again and again over one store, and checks
the store after every kill and the restore at every launch.

Each launch plays and saves every few milliseconds (--autosave-every); once it has
restored the saved game it plays on for a random (seeded) stretch of game time, at most
--longest-play seconds, and is killed. Then:
- the store opens and passes SQLite's integrity check;
- the keys of a save ("Coins", "Current_Level_Index", "Save_Data_Version",
  "Scene_Save_Data") are all there with one serial, the serial of the commit that wrote
  them: one whole save, never a mix of two;
- that serial is at least the serial of the last save the killed run logged (each save
  takes a serial above the one before): the newest save that finished before the kill
  is there, or a newer one whose log line the kill cut off;
- the envelope is a JSON object with its list of records;
- the launch logged a clean restore ("Game Data Loaded!"), no store set aside, no stored
  game kept as unreadable, and no error.
A last launch after the last kill must restore cleanly and end well.
"""
import argparse
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import time

SAVE_KEYS = ("Coins", "Current_Level_Index", "Save_Data_Version", "Scene_Save_Data")
RESTORED = "Game Data Loaded!"
SAVED = "Game Data Saved!"
FRESH = "Game data invalid!"
# Warnings that scripted input gives when a button or entity is not there in the state
# a launch restored; any other warning or error fails the run.
EXPECTED_WARNINGS = ("warning: Scripted click:", "warning: Scripted hit:")
LAUNCH_TIMEOUT_SECONDS = 60
STAMP = re.compile(r"\[\s*([\d.]+)\] ")


class Failure(Exception):
    pass


def saved_serial(store_path):
    """The serial of the whole save in the store, 0 when nothing was saved yet."""
    # Read-only, so that closing neither checkpoints nor removes the write-ahead log: the
    # next launch must find the store exactly as the kill left it.
    db = sqlite3.connect("file:%s?mode=ro" % store_path, uri=True)
    try:
        (verdict,) = db.execute("PRAGMA integrity_check").fetchone()
        if verdict != "ok":
            raise Failure("the store fails its integrity check: %s" % verdict)
        marks = ",".join("?" * len(SAVE_KEYS))
        rows = {key: (value, serial) for key, value, serial in
                db.execute("SELECT key, value, serial FROM entries WHERE key IN (%s)" % marks, SAVE_KEYS)}
    finally:
        db.close()
    if not rows:
        return 0
    if set(rows) != set(SAVE_KEYS):
        raise Failure("a save with only some of its keys: %s" % sorted(rows))
    serials = {key: serial for key, (_, serial) in rows.items()}
    if len(set(serials.values())) != 1:
        raise Failure("the keys come from different saves: %s" % serials)
    envelope = json.loads(rows["Scene_Save_Data"][0])
    if not isinstance(envelope, dict) or not isinstance(envelope.get("Saveables"), list) or not envelope["Saveables"]:
        raise Failure("the saved envelope holds no records: %.200s" % rows["Scene_Save_Data"][0])
    return next(iter(serials.values()))


def check_log(lines, first_launch):
    """The launch's log: a clean restore and no unexpected warning or error."""
    text = [line.split("] ", 1)[-1] for line in lines]
    if FRESH in text and not first_launch:
        raise Failure("a launch after a save found no valid saved game")
    if RESTORED not in text and not (first_launch and FRESH in text):
        raise Failure("no restore in the log")
    for line in text:
        if (line.startswith("warning: ") or line.startswith("error: ")) and not line.startswith(EXPECTED_WARNINGS):
            raise Failure("the log says: %s" % line)


def read_lines(path):
    with open(path, errors="replace") as log:
        return log.read().splitlines()


def game_time(line):
    """The game time a log line is stamped with; None for a line that is not whole."""
    stamp = STAMP.match(line)
    return float(stamp.group(1)) if stamp else None


def wait_for_game_time(process, log_path, predicate):
    """Waits until the launch's log holds a line for which `predicate` is true, and
    returns that line."""
    deadline = time.monotonic() + LAUNCH_TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure("the game ended (exit %s) before it was killed" % process.returncode)
        for line in reversed(read_lines(log_path)):
            if predicate(line):
                return line
        time.sleep(0.002)
    raise Failure("the game did not get there within %d s" % LAUNCH_TIMEOUT_SECONDS)


def play_until_killed(process, log_path, rng, longest_play):
    """Kills the launch at a random moment of its play, up to `longest_play` seconds of
    game time after it restored the saved game (or found none)."""
    # A fresh store has nothing to restore; check_log tells whether that may be.
    restored = wait_for_game_time(process, log_path, lambda line: line.endswith((RESTORED, FRESH)))
    kill_at = game_time(restored) + rng.uniform(0, longest_play)
    # Saves log every few milliseconds, so the newest line tells the game time.
    wait_for_game_time(process, log_path, lambda line: (game_time(line) or 0) >= kill_at)
    # Not always right after a line was written.
    time.sleep(rng.uniform(0, 0.003))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--autosave-every", default="0.003", help="wall-clock seconds between saves")
    parser.add_argument("--longest-play", type=float, default=6,
                        help="the longest game time a launch plays after its restore before it is killed")
    parser.add_argument("kelvar")
    parser.add_argument("play", nargs=argparse.REMAINDER, help="the options that make the game play")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    store = os.path.join(args.data_dir, "kelvar.db")
    log_path = os.path.join(os.path.dirname(os.path.abspath(args.data_dir)), "launch.log")
    command = [args.kelvar, "--headless", "--seconds", "1000000", "--data-dir", args.data_dir,
               "--autosave-every", args.autosave_every] + args.play
    start = time.monotonic()
    serial = 0
    saves = 0
    game_seconds = []
    for kill in range(args.kills):
        try:
            with open(log_path, "w") as log:
                process = subprocess.Popen(command + ["--seed", str(kill + 1)], stdout=log, stderr=subprocess.DEVNULL)
            try:
                play_until_killed(process, log_path, rng, args.longest_play)
            finally:
                process.send_signal(signal.SIGKILL)
                process.wait()
            lines = read_lines(log_path)
            check_log(lines, first_launch=kill == 0)
            logged = sum(1 for line in lines if line.endswith(SAVED))
            after = saved_serial(store)
            # Each save commits with a serial above the one before, so the newest logged
            # save (or a later one) holds at least this one.
            if after < serial + logged:
                raise Failure("%d saves were logged after serial %d, but the store holds serial %d"
                              % (logged, serial, after))
            serial = after
            saves += logged
            game_seconds.append(max(game_time(line) or 0 for line in lines))
        except (Failure, sqlite3.Error, ValueError) as failure:
            sys.exit("kill %d of %d: %s" % (kill + 1, args.kills, failure))

    # After the last kill, a launch that runs to its end restores the last save cleanly.
    with open(log_path, "w") as log:
        code = subprocess.call([args.kelvar, "--headless", "--seconds", "1", "--data-dir", args.data_dir] + args.play,
                               stdout=log, stderr=subprocess.DEVNULL)
    try:
        if code != 0:
            raise Failure("exit code %d" % code)
        check_log(read_lines(log_path), first_launch=False)
    except Failure as failure:
        sys.exit("the launch after the last kill: %s" % failure)
    print("crash: %d kills in %.1f s of wall time, %d saves logged, the store at serial %d, killed at %.1f to %.1f s "
          "of game time" % (args.kills, time.monotonic() - start, saves, serial, min(game_seconds), max(game_seconds)))


if __name__ == "__main__":
    main()
