#!/usr/bin/env bash
# Scripted keys reach the windowed game as the player's own (app/input_script.h: queued
# as SDL's key events of the window): F11 makes the window cover the whole display, W
# walks the player north for a second and D east for another, as WASD do; the scripted
# focus loss at the end saves where the player stands. Kept short, as the window smoke
# test.
#   window_keys.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
source "$here/../e2e/e2e_lib.sh"
start_display

first_quest_put_off "$work/data"  # nothing stops the walk from the first frame
printf '%s\n' "0.2 key F11 down" "0.25 key F11 up" "0.5 key W down" "1.5 key w up" "1.5 key D down" "2.5 key d up" \
  "2.8 window focus-out" > "$work/keys.txt"
run_window --seconds 3 --input "$work/keys.txt" --screenshot "$work/keys.png"
python3 "$here/check_png.py" "$work/keys.png" 600 1000 || fail "F11 did not make the window fullscreen"

player='[json.loads(e["Data"]) for e in json.loads(s["Scene_Save_Data"])["Saveables"] if "Running_Boots_Powerup" in e["Data"]][0]'
x=$(store_value "$work/data" "$player[\"Position\"][\"x\"]")
z=$(store_value "$work/data" "$player[\"Position\"][\"z\"]")
python3 -c "import sys; sys.exit(0 if 5 <= $z <= 6.5 and 5 <= $x <= 6.5 else 1)" ||
  fail "a second of W and one of D walked the player to x=$x, z=$z, not about 6 and 6"
echo "window keys: ok"
