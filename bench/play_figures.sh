#!/usr/bin/env bash
# The figures of whole headless runs, which no benchmark case can give: the worst frame
# of the first minute of play against the median (a hitch of first use shows there),
# and the peak resident memory of a full run. The autoplay bot plays (a full run ends
# when it completes the level).
#   bench/play_figures.sh [KELVAR]     (default build/release/app/kelvar)
set -euo pipefail
kelvar="${1:-build/release/app/kelvar}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play=(--autoplay)
full_seconds=3600

# The first minute, each frame timed.
"$kelvar" --headless --seconds 60 --data-dir "$work/minute" --frame-times "$work/frames.txt" "${play[@]}" \
  > /dev/null 2> "$work/minute.err"
grep 'frame times' "$work/minute.err"
# The same without the launch's last frames (the level scene read, play begun): the
# worst frame of play itself.
awk '$1 > 1 && $1 <= 60 && $2 > worst { worst = $2; at = $1 }
     END { printf "worst frame of play (after the first second): %.3f ms at %.2f s\n", worst, at }' "$work/frames.txt"

# A full run, its peak resident set as the kernel counts it for a finished child.
python3 - "$kelvar" --headless --seconds "$full_seconds" --data-dir "$work/full" "${play[@]}" \
  2> "$work/full.err" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("peak resident memory: %d MiB" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
PY
tail -n 1 "$work/full.err"
