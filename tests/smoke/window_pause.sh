#!/usr/bin/env bash
# The windowed game pauses while the player is away: a scripted focus loss, and later a
# minimise, each save, stop the game clock for the time away and resume it on the
# return, and a routine waiting meanwhile still waits its remaining time afterwards: on
# content that autosaves 0.5 s in (the save comes 3 s after the request), the save due
# at 3.5 s of game time comes at 3.5 s, after a 2 s minimise that began at 0.7 s. A
# headless run skips the window events. Events are queued as the window system's own
# (app/input_script.h): the virtual display has no window manager to minimise with.
# Kept short, as the window smoke test.
#   window_pause.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
start_display

cp -r "$here/../../content" "$work/content"
sed -i 's/"Autosave_Interval": 20/"Autosave_Interval": 0.5/' "$work/content/scenes/Main.json"
# Away from 0.2 to 1.2 s of the run, then from 1.7 to 3.7: 4 s of play in 7 s.
printf '%s\n' "0.2 window focus-out" "1.2 window focus-in" "1.7 window minimise" "3.7 window restore" \
  > "$work/away.txt"
run_window --content "$work/content" --seconds 7 --input "$work/away.txt"
log="$work/state/kelvar/kelvar.log"

# Sets $line and $time (game seconds) to those of the first line after line `after`
# that holds `text`; fails saying `missing` when there is none.
#   find_after AFTER TEXT MISSING
find_after() {
  local found
  found=$(awk -v after="$1" -v text="$2" 'NR > after && index($0, text) {
    sub(/^\[ */, ""); sub(/\].*/, ""); print NR, $0; exit }' "$log")
  [ -n "$found" ] || fail "$3: $(cat "$log")"
  read -r line time <<<"$found"
}
left="The player left the window: the game is saved and paused"
back="The player is back: the game resumes after"
saved="Game Data Saved!"
find_after 0 "$left" "no pause"; left1_line=$line left1=$time
find_after "$left1_line" "$saved" "leaving did not save"; save1_line=$line
find_after "$save1_line" "$back" "no return"; back1_line=$line back1=$time
find_after "$back1_line" "$left" "no second pause"; left2_line=$line left2=$time
find_after "$left2_line" "$saved" "minimising did not save"; save2_line=$line
find_after "$save2_line" "$back" "no return from the minimise"; back2_line=$line back2=$time
find_after "$save2_line" "$saved" "no autosave"; autosave_line=$line autosave=$time

[ "$left1" = 0.20 ] || [ "$left1" = 0.22 ] || fail "the focus went at $left1 s of game time, not 0.2"
[ "$back1" = "$left1" ] || fail "the game clock ran while unfocused: left at $left1 s, back at $back1 s"
grep -q "$back 1.00 s away" "$log" || fail "the first absence did not last 1 s: $(cat "$log")"
awk -v a="$left2" -v b="$left1" 'BEGIN { exit !(a - b > 0.49 && a - b < 0.51) }' ||
  fail "between the two absences the game ran from $left1 s to $left2 s, not 0.5 s"
[ "$back2" = "$left2" ] || fail "the game clock ran while minimised: left at $left2 s, back at $back2 s"
grep -q "$back 2.00 s away" "$log" || fail "the minimise did not last 2 s: $(cat "$log")"
[ "$autosave_line" -gt "$back2_line" ] && [ "$autosave" = 3.50 ] ||
  fail "the autosave came at $autosave s on line $autosave_line, the return from the minimise on line $back2_line"

# A headless run has no window: its scripted window events are skipped with a warning.
"$kelvar" --headless --seconds 4 --data-dir "$work/headless" --input "$work/away.txt" > "$work/headless.log"
[ "$(grep -c 'Scripted window event: no window in this run' "$work/headless.log")" = 4 ] ||
  fail "the headless run did not skip its window events: $(cat "$work/headless.log")"
echo "window pause: ok"
