#!/usr/bin/env python3
"""Kills the headless game outright (SIGKILL) again and again over one store, and checks
the store after every kill and the restore at every launch.

Each launch plays and saves after nearly every frame (--autosave-every); once it has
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

With --chains N the kills are shared among N chains that run at once, each over a store
of its own. One chain's launches play on from one another, through the game's course;
so that the chains together cover the course one chain would, chain i first plays the
game time that the kills of the chains before it are expected to play, in one run, and
its launches carry on from there.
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
import threading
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


class Chain:
    """One run of kills over one store: `kills` launches, each killed, then a last launch
    that ends by itself."""

    def __init__(self, index, folder, kills, first_kill, rng, args):
        self.index = index
        os.makedirs(folder, exist_ok=True)
        self.store_dir = os.path.join(folder, "data")
        self.store = os.path.join(self.store_dir, "kelvar.db")
        self.log_path = os.path.join(folder, "launch.log")  # outside the data folder
        self.kills = kills
        self.first_kill = first_kill  # the number of the chain's first kill among all
        self.rng = rng
        self.args = args
        self.saves = 0
        self.serial = 0
        self.game_seconds = []
        self.kills_done = False

    def launch(self, extra):
        return [self.args.kelvar, "--headless", "--data-dir", self.store_dir] + extra + self.args.play

    def play_ahead(self, seconds):
        """Plays `seconds` of game time in one run that saves as it ends."""
        with open(self.log_path, "w") as log:
            code = subprocess.call(self.launch(["--seconds", "%.1f" % seconds, "--save-on-exit", "--seed",
                                                str(self.first_kill + 1)]), stdout=log, stderr=subprocess.DEVNULL)
        if code != 0:
            raise Failure("the run that plays ahead %.1f s: exit code %d" % (seconds, code))
        check_log(read_lines(self.log_path), first_launch=True)
        self.serial = saved_serial(self.store)

    def kill_once(self, kill):
        command = self.launch(["--seconds", "1000000", "--autosave-every", self.args.autosave_every, "--seed",
                               str(self.first_kill + kill + 1)])
        with open(self.log_path, "w") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.DEVNULL)
        try:
            play_until_killed(process, self.log_path, self.rng, self.args.longest_play)
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()
        lines = read_lines(self.log_path)
        check_log(lines, first_launch=kill == 0 and self.serial == 0)
        logged = sum(1 for line in lines if line.endswith(SAVED))
        after = saved_serial(self.store)
        # Each save commits with a serial above the one before, so the newest logged
        # save (or a later one) holds at least this one.
        if after < self.serial + logged:
            raise Failure("%d saves were logged after serial %d, but the store holds serial %d"
                          % (logged, self.serial, after))
        self.serial = after
        self.saves += logged
        self.game_seconds.append(max(game_time(line) or 0 for line in lines))

    def last_launch(self):
        """After the last kill, a launch that runs to its end restores the last save cleanly."""
        with open(self.log_path, "w") as log:
            code = subprocess.call(self.launch(["--seconds", "1"]), stdout=log, stderr=subprocess.DEVNULL)
        if code != 0:
            raise Failure("exit code %d" % code)
        check_log(read_lines(self.log_path), first_launch=False)

    def run(self, play_ahead_seconds, stop):
        """Runs the chain; returns None, or what failed. Stops early once `stop` is set."""
        where = "chain %d: " % (self.index + 1) if self.args.chains > 1 else ""
        try:
            if play_ahead_seconds > 0:
                self.play_ahead(play_ahead_seconds)
            for kill in range(self.kills):
                if stop.is_set():
                    return None
                try:
                    self.kill_once(kill)
                except (Failure, sqlite3.Error, ValueError) as failure:
                    return "%skill %d of %d: %s" % (where, kill + 1, self.kills, failure)
            self.kills_done = True
            self.last_launch()
        except (Failure, sqlite3.Error, ValueError) as failure:
            return "%sthe launch %s the kills: %s" % (where, "after" if self.kills_done else "before", failure)
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", required=True, help="a folder for the chains' stores and logs")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chains", type=int, default=1, help="chains of kills run at once, each over its own store")
    # A save of the whole game costs well under a millisecond in the optimised build and
    # a few in the sanitized one: either way the game saves after nearly every frame.
    parser.add_argument("--autosave-every", default="0.0001", help="wall-clock seconds between saves")
    parser.add_argument("--longest-play", type=float, default=6,
                        help="the longest game time a launch plays after its restore before it is killed")
    parser.add_argument("kelvar")
    parser.add_argument("play", nargs=argparse.REMAINDER, help="the options that make the game play")
    args = parser.parse_args()

    args.chains = max(1, min(args.chains, args.kills))
    start = time.monotonic()
    chains = []
    first_kill = 0
    for index in range(args.chains):
        kills = args.kills // args.chains + (1 if index < args.kills % args.chains else 0)
        # Chain 0 of a single chain plays exactly the run of one chain with this seed.
        rng = random.Random(args.seed + 7919 * index)
        chains.append(Chain(index, os.path.join(args.data_dir, "chain-%d" % (index + 1)), kills, first_kill, rng, args))
        first_kill += kills
    # A launch plays half the longest play after its restore, on average.
    per_kill = args.longest_play / 2
    stop = threading.Event()
    failures = [None] * len(chains)

    def run(chain):
        try:
            failures[chain.index] = chain.run(chain.first_kill * per_kill, stop)
        except Exception as error:  # anything else a chain meets fails the run too, and says what
            failures[chain.index] = "chain %d: %r" % (chain.index + 1, error)
        if failures[chain.index]:
            stop.set()

    threads = [threading.Thread(target=run, args=(chain,)) for chain in chains]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    failed = [failure for failure in failures if failure]
    if failed:
        sys.exit("; ".join(failed))
    game_seconds = [seconds for chain in chains for seconds in chain.game_seconds]
    print("crash: %d kills in %d chain%s in %.1f s of wall time, %d saves logged, the stores at serial %s, killed at "
          "%.1f to %.1f s of game time" % (args.kills, len(chains), "" if len(chains) == 1 else "s",
                                           time.monotonic() - start, sum(chain.saves for chain in chains),
                                           ", ".join(str(chain.serial) for chain in chains), min(game_seconds),
                                           max(game_seconds)))


if __name__ == "__main__":
    main()
