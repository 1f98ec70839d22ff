#!/usr/bin/env bash
# End to end: the autoplay bot stopped halfway through the chain by the end of its game
# time, and started again on the same data dir, still completes
# the level, and nothing is lost across the restart: the quests completed before stay
# completed (the second report shows them as not done by that run), and the items held
# at the stop are still held when play resumes.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

# check_restart DIR: compares DIR/first.json (the stopped run) with DIR/second.json.
check_restart() {
  python3 - "$1" <<'PY' || fail "restart in $1"
import json, sys
work = sys.argv[1]
first, second = (json.load(open("%s/%s.json" % (work, name))) for name in ("first", "second"))
if first["level_completed"] or not second["level_completed"]:
    sys.exit("completed: first %s, second %s" % (first["level_completed"], second["level_completed"]))
names = [q["name"] for q in first["quests"]]
if names != [q["name"] for q in second["quests"]]:
    sys.exit("the two runs list other quests")
done_first = {q["name"] for q in first["quests"] if q["completed"] is not None}
done_second = {q["name"] for q in second["quests"] if q["completed"] is not None}
if not done_first or done_first == set(names):
    sys.exit("the stop did not fall halfway: %s" % sorted(done_first))
if done_first & done_second or done_first | done_second != set(names):
    sys.exit("completed before %s, after %s" % (sorted(done_first), sorted(done_second)))
for q in second["quests"]:
    if q["name"] in done_first and q["started"] is not None:
        sys.exit("a quest completed before the stop started again: %s" % q)
# Held at the stop, held when play resumes (an item lying at the player's feet at the
# stop may be picked up at once: more, never fewer).
held, resumed = first["counts"][-1], second["counts"][0]
lost = {k: (held[k], resumed[k]) for k in held if k != "t" and resumed[k] < held[k]}
if lost:
    sys.exit("items held at the stop, and when play resumed: %s" % lost)
PY
}

# Stopped by its game time, with the save at the end, at several points of the chain:
# shares of the time an uninterrupted run takes, so that the stops fall on different
# quests whatever the chain holds.
"$kelvar" --headless --autoplay --seconds 1200 --data-dir "$work/whole" --report "$work/whole.json" \
  > "$work/whole.log" 2>&1 || fail "uninterrupted run: exit $?"
length=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["game_seconds"])' "$work/whole.json")
for share in 0.1 0.35 0.6 0.85; do
  stop=$(python3 -c "print(round($length * $share, 1))")
  dir="$work/stop_$share"
  "$kelvar" --headless --autoplay --seconds "$stop" --save-on-exit --data-dir "$dir/data" \
    --report "$dir/first.json" > "$dir.log" 2>&1 || fail "run stopped at $stop s: exit $?"
  "$kelvar" --headless --autoplay --seconds 1200 --data-dir "$dir/data" --report "$dir/second.json" \
    >> "$dir.log" 2>&1 || fail "run after the stop at $stop s: exit $?"
  check_restart "$dir"
done
echo "autoplay restart end-to-end: ok"
