#!/usr/bin/env bash
# End to end: the autoplay bot plays the shipped level from a fresh start to its end
# through the pointer alone, within the game time this test allows, and ends the run
# itself; its report lists every quest in chain order, each started and completed in
# this run, and its chart draws them; it takes rewarded offers only when the
# advertisements pay, and with advertisements that fail or are unavailable it still
# completes the level: no quest waits on one. The same seed plays the same run again, to the byte. With --keep-playing it presses the completed screen's next button and plays on
# until --seconds ends the run.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work
bound=720  # seconds of game time the whole chain may take (the 17 quests take some 380)

run() {  # run NAME ARGS...: an autoplay run on its own data dir, its report and chart
  local name="$1"; shift
  "$kelvar" --headless --autoplay --data-dir "$work/$name" --report "$work/$name.json" \
    --report-svg "$work/$name.svg" --save-on-exit "$@" > "$work/$name.log" 2> "$work/$name.err" ||
    fail "$name: exit $? $(tail -3 "$work/$name.err")"
}
run first --seconds $bound --ads success
grep -q 'error' "$work/first.log" && fail "the run logged an error: $(grep error "$work/first.log")"

python3 - "$work" "$bound" <<'PY' || fail "report"
import json, re, sys, xml.dom.minidom
work, bound = sys.argv[1], float(sys.argv[2])
report = json.load(open(work + "/first.json"))
if list(report) != ["seed", "game_seconds", "level_completed", "quests", "counts"]:
    sys.exit("report keys %s" % list(report))
if not report["level_completed"] or report["seed"] != 1:
    sys.exit("the level was not completed: %s" % report)
if not report["game_seconds"] < bound:
    sys.exit("the bot did not end the run at the level's end: %s s" % report["game_seconds"])
quests = report["quests"]
if len(quests) < 2:
    sys.exit("quests %s" % quests)
# Chain order: each quest starts no sooner than the one before it completes.
previous_end = 0
for q in quests:
    if q["started"] is None or q["completed"] is None or not previous_end <= q["started"] <= q["completed"]:
        sys.exit("quest %s out of order after %s" % (q, previous_end))
    previous_end = q["completed"]
# The log has one line a quest as it starts and as it completes, at the report's times.
log = open(work + "/first.log").read()
for q in quests:
    for what in ("started", "completed"):
        line = "Autoplay: quest %s %s at %.2f s" % (q["name"], what, q[what])
        if line not in log:
            sys.exit("no log line %r" % line)
counts = report["counts"]
kinds = ["Wood_Item", "Stone_Item", "Meat_Item", "Water_Item", "Coin_Item", "Plank_Item", "Stone_Brick_Item",
         "Wheat_Item", "Flour_Pack_Item", "Bread_Item", "Berry_Item"]
if not counts or any(list(c) != ["t"] + kinds for c in counts):
    sys.exit("count samples %s" % counts[:2])
times = [c["t"] for c in counts]
if times != sorted(times) or times[-1] != report["game_seconds"]:
    sys.exit("sample times %s" % times)
if not any(c["Wood_Item"] > 0 for c in counts):
    sys.exit("no wood ever held: %s" % counts)
chart = xml.dom.minidom.parse(work + "/first.svg")
labels = [t.firstChild.data for t in chart.getElementsByTagName("text") if t.firstChild]
missing = [q["name"] for q in quests if q["name"] not in labels]
if missing:
    sys.exit("the chart names no %s" % missing)
if len(chart.getElementsByTagName("polyline")) == 0:
    sys.exit("the chart draws no item counts")
PY

# Rewarded offers are taken when the advertisements pay, and only then. Without them
# the bot still plays the whole chain in order to the level's end.
grep -q 'Autoplay: tap rewarded' "$work/first.log" || fail "no rewarded offer was taken with --ads success"
for ads in fail unavailable; do
  run "unpaid_$ads" --seconds $bound --ads $ads
  grep -q 'Autoplay: tap rewarded' "$work/unpaid_$ads.log" && fail "a rewarded offer was taken with --ads $ads"
  python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
done = [q["completed"] is not None for q in report["quests"]]
if not report["level_completed"] or not all(done):
    sys.exit("the level was not completed without advertisements: %s" % [q["name"] for q in report["quests"]])
' "$work/unpaid_$ads.json" || fail "ads $ads"
done

# What the bot did is saved: every quest completed, the level index unchanged.
"$kelvar" --data-dir "$work/first" --print-store | python3 -c '
import json, sys
store = json.load(sys.stdin)
states = [json.loads(e["Data"])["State"] for e in json.loads(store["Scene_Save_Data"])["Saveables"] if e["Class"] == "Quest"]
if not states or any(s != 4 for s in states):
    sys.exit("quest states saved %s" % states)
if store.get("Current_Level_Index", 0) != 0:
    sys.exit("the bot moved the level on: %s" % store.get("Current_Level_Index"))
' || fail "store"

# The same seed, the same run: the reports and the saved stores are identical.
run again --seconds $bound --ads success
cmp -s "$work/first.json" "$work/again.json" || fail "a second run of seed 1 differs: $(diff "$work/first.json" "$work/again.json" | head -5)"
"$kelvar" --data-dir "$work/first" --print-store > "$work/first.store"
"$kelvar" --data-dir "$work/again" --print-store > "$work/again.store"
cmp -s "$work/first.store" "$work/again.store" || fail "the saved stores of two runs of seed 1 differ"

# Playing on: the next button is pressed and the run lasts its whole time.
run soak --seconds 800 --keep-playing
grep -q 'Autoplay: tap next level' "$work/soak.log" || fail "the completed screen's next button was not pressed"
python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
if not report["level_completed"] or report["game_seconds"] != 800:
    sys.exit("keep playing: %s s, completed %s" % (report["game_seconds"], report["level_completed"]))
' "$work/soak.json" || fail "keep playing"
"$kelvar" --data-dir "$work/soak" --print-store | python3 -c '
import json, sys
if json.load(sys.stdin).get("Current_Level_Index", 0) < 1:
    sys.exit("the level index did not move on")
' || fail "keep playing store"
echo "autoplay end-to-end: ok"
