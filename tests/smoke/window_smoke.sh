#!/bin/sh
# The windowed game on a virtual display (with no window manager): it starts, plays
# past the loading screen's fade at a fixed step, writes a screenshot of the window's
# size, and the picture is not blank; started fullscreen, it covers the whole display.
# Its log goes to kelvar.log in the state folder, the run before kept beside it, and
# a save that a headless run holds is refused in one line.
# Kept short: software OpenGL costs tens of milliseconds a frame, and the headless
# end-to-end test covers scripted input.
#   window_smoke.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -eu
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/window_lib.sh"
start_display

fail() { echo "FAIL: $*"; exit 1; }
run_window --screenshot "$work/out.png" --seconds 0.4
python3 "$here/check_png.py" "$work/out.png" 540 960
run_window --screenshot "$work/full.png" --seconds 0.4 --fullscreen
python3 "$here/check_png.py" "$work/full.png" 600 1000

# Two runs, two logs: this run's and the one before.
log="$work/state/kelvar/kelvar.log"
grep -q 'Game data invalid!' "$log" || fail "the window's log was not written to $log"
grep -q 'Game data invalid!' "$log.1" || fail "the run before's log was not kept as $log.1"

# A save in use by another run: one line, exit 1, before any window.
"$kelvar" --headless --seconds 100000 --data-dir "$work/data" >/dev/null 2>&1 &
holder=$!
held=
for _ in $(seq 1 600); do
  if [ -e "$work/data/kelvar.lock" ] && ! flock -n "$work/data/kelvar.lock" true; then held=1; break; fi
  sleep 0.1
done
[ -n "$held" ] || fail "the headless run did not take the save's lock"
set +e
run_window --seconds 1 >"$work/in_use.out" 2>&1
code=$?
set -e
kill "$holder"
wait "$holder" || true
[ "$code" -eq 1 ] || fail "a window on a save in use exited $code, not 1"
[ "$(wc -l <"$work/in_use.out")" -eq 1 ] && grep -q 'in use by another run' "$work/in_use.out" ||
  fail "a window on a save in use: $(cat "$work/in_use.out")"
