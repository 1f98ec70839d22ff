#!/bin/sh
# The windowed game on a virtual display (with no window manager): it starts, plays
# past the loading screen's fade at a fixed step, writes a screenshot of the window's
# size, and the picture is not blank; started fullscreen, it covers the whole display.
# Kept short: software OpenGL costs tens of milliseconds a frame, and the headless
# end-to-end test covers scripted input.
#   window_smoke.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -eu
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/window_lib.sh"
start_display

run_window --screenshot "$work/out.png" --seconds 0.4
python3 "$here/check_png.py" "$work/out.png" 540 960
run_window --screenshot "$work/full.png" --seconds 0.4 --fullscreen
python3 "$here/check_png.py" "$work/full.png" 600 1000
