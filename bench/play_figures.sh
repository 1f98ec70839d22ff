#!/usr/bin/env bash
# The figures of whole headless runs, which no benchmark case can give: the worst frame
# of the first minute of play against the median, over launches on a new save and on an
# existing one (a hitch of first use shows there), the frames that save (each at the game
# time of a "Game Data Saved!" line of the log), and the peak resident memory of a full
# run. The autoplay bot plays (a full run ends when it completes the level).
#   bench/play_figures.sh [KELVAR]     (default build/release/app/kelvar)
set -euo pipefail
kelvar="${1:-build/release/app/kelvar}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play=(--autoplay)
full_seconds=3600
launches=5

# The first minute, each frame timed, over several launches: on a new save (a data
# folder of its own each time) and on an existing one (one folder, played once before
# and carried on by every launch). A line per launch, then the worst of each case.
minute() {  # minute DATA_DIR FRAMES_FILE
  "$kelvar" --headless --seconds 60 --data-dir "$1" --frame-times "$2" "${play[@]}" > "$2.log" 2> "$work/minute.err"
  grep 'frame times' "$work/minute.err" | sed 's/^kelvar: frame times: //'
}
"$kelvar" --headless --seconds 60 --data-dir "$work/existing" "${play[@]}" > /dev/null 2>&1
for case in new existing; do
  for launch in $(seq "$launches"); do
    dir="$work/existing"
    [ "$case" = new ] && dir="$work/new-$launch"
    echo "$case save, launch $launch: $(minute "$dir" "$work/frames-$case-$launch.txt")"
  done
done | tee "$work/launches.txt"
for case in new existing; do
  sed -n "s/^$case save.*(\([0-9]*\)x the median).*/\1/p" "$work/launches.txt" |
    sort -n | tail -n 1 | sed "s/^/$case save: worst frame at most /; s/\$/x the median over $launches launches/"
done
# The same without the launch's first second (the level scene read, play begun): the
# worst frame of play itself, over every launch.
cat "$work"/frames-*.txt |
  awk '$1 > 1 && $1 <= 60 && $2 > worst { worst = $2; at = $1 }
       END { printf "worst frame of play (after the first second): %.3f ms at %.2f s\n", worst, at }'

# The frames that save, over every launch: a frame stands at the game time its log line
# gives to the hundredth of a second.
python3 - "$work"/frames-*.txt <<'PY'
import re, statistics, sys
saves, medians = [], []
for frames in sys.argv[1:]:
    rows = [tuple(map(float, line.split())) for line in open(frames)]
    medians.append(statistics.median(ms for s, ms in rows if s <= 60))
    for line in open(frames + ".log"):
        m = re.match(r"\[\s*([0-9.]+)\] Game Data Saved!", line)
        if m and float(m.group(1)) <= 60:
            saves += [max(ms for s, ms in rows if abs(s - float(m.group(1))) < 0.006)]
print("frames that save: median %.3f ms, worst %.3f ms over %d saves (median frame %.3f ms)"
      % (statistics.median(saves), max(saves), len(saves), statistics.median(medians)))
PY

# A full run, its peak resident set as the kernel counts it for a finished child.
python3 - "$kelvar" --headless --seconds "$full_seconds" --data-dir "$work/full" "${play[@]}" \
  2> "$work/full.err" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("peak resident memory: %d MiB" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
PY
tail -n 1 "$work/full.err"
