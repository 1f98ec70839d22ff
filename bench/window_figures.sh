#!/usr/bin/env bash
# The window's frame on software OpenGL: each kelvar given plays SECONDS of a new game
# (the island in view) in a 540x960 window on llvmpipe with two threads, under Xvfb, and
# prints the median of its once-a-second --stats lines (frame time, draw calls,
# triangles) beside the load average. Several executables take turns, ROUNDS times, so
# that a before and an after meet the same load of a shared machine.
#   bench/window_figures.sh [KELVAR...]     (default build/release/app/kelvar)
#   SECONDS_PER_RUN=12 ROUNDS=2 bench/window_figures.sh old/kelvar build/release/app/kelvar
set -euo pipefail
[ $# -gt 0 ] || set -- build/release/app/kelvar
seconds=${SECONDS_PER_RUN:-12}
rounds=${ROUNDS:-2}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=:$(cat "$work/display")

for round in $(seq 1 "$rounds"); do
  for kelvar in "$@"; do
    rm -rf "$work/data" "$work/state"
    DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy \
      XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
      "$kelvar" --data-dir "$work/data" --seconds "$seconds" --stats >"$work/stats.txt"
    # The first seconds hold the loading screen and its fade: only the last half counts.
    python3 - "$work/stats.txt" "$kelvar" "$round" <<'PY'
import os, re, statistics, sys
rows = [l for l in open(sys.argv[1]) if "fps" in l]
rows = rows[len(rows) // 2:]
def column(pattern):
    return statistics.median(float(re.search(pattern, l).group(1)) for l in rows)
print("round %s  %-40s frame %6.1f ms  %5.1f draw calls  %7.0f triangles  load %.1f" % (
    sys.argv[3], sys.argv[2], column(r"frame ([\d.]+) ms"), column(r"([\d.]+) draw calls"),
    column(r"(\d+) triangles"), os.getloadavg()[0]))
PY
  done
done
