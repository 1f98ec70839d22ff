#!/usr/bin/env bash
# The figures of whole headless runs, which no benchmark case can give: the worst frame
# of the first minute of play against the median (a hitch of first use shows there),
# and the peak resident memory of a full run. The bot plays when the game has one
# (--autoplay: a full run ends when it completes the level); otherwise a scripted minute
# does: the first quest started, a walk to the berry bush, the bare hands chosen, then
# pacing beside the bush (the play of BM_Island_Frame).
#   bench/play_figures.sh [KELVAR]     (default build/release/app/kelvar)
set -euo pipefail
kelvar="${1:-build/release/app/kelvar}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if "$kelvar" --help | grep -q -- '--autoplay'; then
  play=(--autoplay)
  full_seconds=3600
  echo "play: the bot (--autoplay)"
else
  python3 - > "$work/input.txt" <<'PY'
print("1.0 click Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button")
print("1.5 down 540 960\n1.5 drag -100 280\n2.0 up 440 1240")
print("2.1 click Canvas/Game_Screen/Tool_Buttons_Popup/Tool_Button")
t, d = 2.2, 300
while t < 600:
    print("%.2f down 540 960\n%.2f drag %d 0\n%.2f up %d 960" % (t, t, d, t + 0.25, 540 + d))
    t, d = t + 0.3, -d
PY
  play=(--input "$work/input.txt")
  full_seconds=600
  echo "play: a scripted walk (no --autoplay in this build)"
fi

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
