#!/bin/sh
# The windowed game on a virtual display (with no window manager): it starts, plays
# most of a second of a drag at a fixed step, writes a screenshot of the window's size,
# and the picture is not blank; started fullscreen, it covers the whole display. Kept
# short: software OpenGL costs tens of milliseconds a frame.
#   window_smoke.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -eu
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the window smoke test is skipped"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and writes its number to the file.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
display=:$(cat "$work/display")

cat >"$work/drag.txt" <<'SCRIPT'
# press in the lower middle, drag up and to the right, let go
0.3 down 270 300
0.4 drag 10 10
0.5 drag 20 25
0.6 drag 20 25
0.75 up 320 360
SCRIPT

# The system's GL driver and D-Bus keep allocations to the end of the process; in the
# sanitizer build those are not ours to report, so leak checking is off for this run.
run() {
  DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$kelvar" --data-dir "$work/data" "$@"
}
run --screenshot "$work/out.png" --seconds 0.8 --input "$work/drag.txt"
python3 "$here/check_png.py" "$work/out.png" 540 960
run --screenshot "$work/full.png" --seconds 0.4 --fullscreen
python3 "$here/check_png.py" "$work/full.png" 720 1280
