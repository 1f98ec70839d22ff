#!/usr/bin/env bash
# End to end: the headless runner plays the real content, saves, restores, survives a
# broken store, walks the player by scripted drags and keys, refuses bad command lines, and
# without a display says so in one line.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

# A first launch finds no save, autosaves about 23 s in; the next launch restores it.
"$kelvar" --headless --seconds 25 --data-dir "$work/a" > "$work/first.log"
grep -q '^\[    0\.[0-9][0-9]\] Game data invalid!$' "$work/first.log" || fail "no 'Game data invalid!' at launch"
saved_at=$(grep 'Game Data Saved!' "$work/first.log" | head -1 | sed 's/^\[ *\([0-9.]*\)\].*/\1/')
python3 -c "import sys; sys.exit(0 if 22.5 <= float('$saved_at') <= 23.5 else 1)" || fail "first save at $saved_at s, not about 23"
"$kelvar" --headless --seconds 1 --data-dir "$work/a" > "$work/second.log" 2> "$work/second.err"
grep -q 'Game Data Loaded!' "$work/second.log" || fail "the second launch did not load"
grep -q '^kelvar: ran 1.0 s of game time in .* real time), 0 saves$' "$work/second.err" || fail "no summary line"
[ "$(store_value "$work/a" 's["Save_Data_Version"]')" = 5 ] || fail "Save_Data_Version is not 5"
store_value "$work/a" 'json.loads(s["Scene_Save_Data"])["Saveables"][0]["ID"]' > /dev/null || fail "no envelope"
[ "$(stat -c %a "$work/a/kelvar.db")" = 600 ] || fail "the store is not private (0600)"

# A store overwritten with random bytes is set aside, logged, and the game starts fresh.
head -c 65536 /dev/urandom > "$work/a/kelvar.db"
rm -f "$work/a/kelvar.db-wal" "$work/a/kelvar.db-shm"
"$kelvar" --headless --seconds 1 --data-dir "$work/a" > "$work/broken.log" 2>&1 || fail "a broken store crashed the game"
grep -q 'Game data invalid!' "$work/broken.log" || fail "the broken store was not replaced by a fresh one"
ls "$work/a" | grep -q 'kelvar.db.broken' || fail "the broken store was not kept aside"

# A saved world of 100 000 keys, written behind the game's back, costs only the world:
# the game launches, restores the coins beside it, and keeps the text under a backup key.
"$kelvar" --headless --seconds 1 --data-dir "$work/h" --save-on-exit > /dev/null
python3 - "$work/h/kelvar.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
envelope = "{" + ",".join('"k%d":%d' % (i, i) for i in range(100000)) + "}"
db.execute("UPDATE entries SET value = ? WHERE key = 'Scene_Save_Data'", (envelope,))
db.execute("UPDATE entries SET value = 321 WHERE key = 'Coins'")
db.commit()
PY
"$kelvar" --headless --seconds 1 --data-dir "$work/h" > "$work/hostile.log" 2>&1 || fail "a hostile save stopped the game"
grep -q 'Scene save data has no "Saveables" list' "$work/hostile.log" || fail "the hostile save is not named"
grep -q 'Game Data Loaded!' "$work/hostile.log" || fail "the keys beside the hostile save did not load"
[ "$(store_value "$work/h" 's["Coins"]')" = 321 ] || fail "the coins beside the hostile save were lost"
store_value "$work/h" '[k for k in s if k.startswith("Scene_Save_Data.unreadable-")][0]' > /dev/null ||
  fail "the hostile save was not kept under a backup key"

# Drags walk the player: a step north, off the lane that the trader's stall stands in,
# then 3 s at full deflection east is about 18 units, facing +x.
printf '# walk north, then east\n1.0 down 540 960\n1.0 drag 0 300\n1.4 up 540 960\n1.6 down 540 960\n1.6 drag 300 0\n4.6 up 840 960\n' > "$work/walk.txt"
first_quest_put_off "$work/b"
hold_hint_seen "$work/b"  # the walk passes the trader, whose sell buttons would call the hint
"$kelvar" --headless --seconds 6.6 --data-dir "$work/b" --input "$work/walk.txt" --save-on-exit > /dev/null
player='[json.loads(e["Data"]) for e in json.loads(s["Scene_Save_Data"])["Saveables"] if "Running_Boots_Powerup" in e["Data"]][0]'
x=$(store_value "$work/b" "$player[\"Position\"][\"x\"]")
yaw=$(store_value "$work/b" "$player[\"Rotation\"][\"y\"]")
python3 -c "import sys; sys.exit(0 if 17 <= $x <= 18.5 else 1)" || fail "player walked to x=$x, not about 18"
python3 -c "import sys; sys.exit(0 if abs($yaw - 90) < 0.5 else 1)" || fail "player faces yaw $yaw, not +x"
store_value "$work/b" "json.loads($player[\"Running_Boots_Powerup\"])[\"Timeout\"]" > /dev/null || fail "no power-up record"

# A scripted key walks as the window's does: W held for a second is about 6 units north.
printf '1.0 key W down\n2.0 key w up\n' > "$work/keys.txt"
first_quest_put_off "$work/k"
"$kelvar" --headless --seconds 3 --data-dir "$work/k" --input "$work/keys.txt" --save-on-exit > /dev/null
x=$(store_value "$work/k" "$player[\"Position\"][\"x\"]")
z=$(store_value "$work/k" "$player[\"Position\"][\"z\"]")
python3 -c "import sys; sys.exit(0 if 5.5 <= $z <= 6.2 and abs($x) < 0.1 else 1)" ||
  fail "a second of W walked the player to x=$x, z=$z, not about z=6"

# Scripted clicks reach a real button, and a path with no button is named in the log.
# Without --ads a headless run takes the scripted services: the settings button opens
# no desktop panel that would wait for a person.
printf '2 click Canvas/Game_Screen/Settings_Button\n2 click Canvas/Nowhere\n2.5 click Settings_Panel/Panel/Settings/Close\n' > "$work/clicks.txt"
"$kelvar" --headless --seconds 3 --data-dir "$work/d" --input "$work/clicks.txt" > "$work/clicks.log"
grep -q 'no button at "Canvas/Nowhere"' "$work/clicks.log" || fail "a click on nothing is not reported"
! grep -q 'Settings_Button' "$work/clicks.log" || fail "the settings button did not take its click"
grep -q 'no button at "Settings_Panel/' "$work/clicks.log" || fail "a headless run without --ads showed the desktop settings panel"

# A stop signal mid-run saves without --save-on-exit, keeps every log line (the log
# goes to a file, so it is buffered) and ends with the shell's code for the signal.
for sig in TERM INT; do
  rm -rf "$work/s"
  "$kelvar" --headless --seconds 100000 --data-dir "$work/s" > "$work/signal.log" &
  pid=$!
  # The first autosave (20 s of game time in) is well past the launch's log lines,
  # however slowly a loaded machine starts the run.
  wait_until_saved "$work/s"
  kill -s "$sig" "$pid"
  set +e; wait "$pid"; code=$?; set -e
  expected=$([ "$sig" = TERM ] && echo 143 || echo 130)
  [ "$code" -eq "$expected" ] || fail "SIG$sig ended the run with $code, not $expected"
  grep -q 'Game data invalid!' "$work/signal.log" || fail "SIG$sig lost the early log lines"
  tail -1 "$work/signal.log" | grep -q 'Game Data Saved!' || fail "SIG$sig: the save is not the last log line"
  [ "$(store_value "$work/s" 's["Save_Data_Version"]')" = 5 ] || fail "SIG$sig left no save"
done

# A development start at another level wins over the save, and is saved as any index.
"$kelvar" --headless --seconds 1 --level 2 --data-dir "$work/l" --save-on-exit > "$work/level.log"
grep -q 'Development start at level index 2' "$work/level.log" || fail "--level was not applied"
[ "$(store_value "$work/l" 's["Current_Level_Index"]')" = 2 ] || fail "--level 2 did not reach the save"

# Command-line errors.
# Read whole: grep -q would stop reading at the match, and under pipefail the help's
# later writes, cut off, would count as a failure.
"$kelvar" --help > "$work/help.txt" && grep -q -- '--headless' "$work/help.txt" || fail "--help"
"$kelvar" --version | grep -q '^kelvar ' || fail "--version"
set +e
"$kelvar" --no-such-option 2> /dev/null; [ $? -eq 2 ] || fail "an unknown option must exit 2"
printf '0.5 down 1 2\n0.6 wiggle 3 4\n' > "$work/bad.txt"
"$kelvar" --headless --input "$work/bad.txt" --data-dir "$work/c" 2> "$work/bad.err"; code=$?
[ $code -eq 2 ] || fail "a malformed input file must exit 2"
grep -q 'line 2' "$work/bad.err" || fail "the malformed line is not named"
for input in /dev/zero "$work"; do
  "$kelvar" --headless --input "$input" --data-dir "$work/c" 2> "$work/input.err"; code=$?
  [ $code -eq 2 ] || fail "--input $input must exit 2, not $code"
  grep -q 'not an input script' "$work/input.err" || fail "--input $input: $(cat "$work/input.err")"
done

# Printing the store changes nothing: a broken store is named, and left where it is.
mkdir -p "$work/p"
head -c 8192 /dev/urandom > "$work/p/kelvar.db"
cp "$work/p/kelvar.db" "$work/p.before"
"$kelvar" --print-store --data-dir "$work/p" > "$work/print.out" 2> "$work/print.err"; code=$?
[ $code -eq 1 ] || fail "--print-store on a broken store must exit 1, not $code"
grep -q 'is not a readable store.*nothing was changed' "$work/print.err" || fail "--print-store: $(cat "$work/print.err")"
[ ! -s "$work/print.out" ] || fail "--print-store printed from a broken store"
cmp -s "$work/p/kelvar.db" "$work/p.before" || fail "--print-store changed the broken store"
[ "$(ls "$work/p")" = kelvar.db ] || fail "--print-store made or moved files: $(ls "$work/p")"

# Without a display the window cannot open: one line that points at --headless, at once.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$kelvar" --data-dir "$work/e" > "$work/nodisplay.out" 2>&1; code=$?
set -e
[ $code -eq 1 ] || fail "with no display the game must exit 1 at once, not $code"
[ "$(wc -l < "$work/nodisplay.out")" -eq 1 ] && grep -q -- "--headless" "$work/nodisplay.out" ||
  fail "with no display: not one line pointing at --headless: $(cat "$work/nodisplay.out")"
echo "headless end-to-end: ok"
