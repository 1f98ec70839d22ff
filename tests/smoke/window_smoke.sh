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
Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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

# The software GL driver is kept loaded to the end of the process: unloaded at exit,
# the memory its globals hold would read as leaked to the sanitizer build's leak check
# (which runs here as everywhere; tests/sanitizers/lsan.supp names what is not ours).
gl_driver=
for lib in /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  if [ -e "$lib" ]; then gl_driver="${gl_driver:+$gl_driver:}$lib"; fi
done
run() {
  DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LD_PRELOAD="$gl_driver" \
    XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" "$kelvar" --data-dir "$work/data" "$@"
}
fail() { echo "FAIL: $*"; exit 1; }
run --screenshot "$work/out.png" --seconds 0.4
python3 "$here/check_png.py" "$work/out.png" 540 960
run --screenshot "$work/full.png" --seconds 0.4 --fullscreen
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
run --seconds 1 >"$work/in_use.out" 2>&1
code=$?
set -e
kill "$holder"
wait "$holder" || true
[ "$code" -eq 1 ] || fail "a window on a save in use exited $code, not 1"
[ "$(wc -l <"$work/in_use.out")" -eq 1 ] && grep -q 'in use by another run' "$work/in_use.out" ||
  fail "a window on a save in use: $(cat "$work/in_use.out")"
