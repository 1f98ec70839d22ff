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
source "$(dirname "$0")/../tests/smoke/window_lib.sh"
start_display

for round in $(seq 1 "$rounds"); do
  for kelvar in "$@"; do
    rm -rf "$work/data" "$work/state"
    LP_NUM_THREADS=2 run_window --seconds "$seconds" --stats >"$work/stats.txt"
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
