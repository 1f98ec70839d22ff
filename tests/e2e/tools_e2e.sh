#!/usr/bin/env bash
# End to end: the player walks to the tree south-west of the start with the axe
# unlocked (seeded in a store saved at the start), taps the popup's plain axe button, and the axe fells the tree at its rhythm
# (a hit 0.42 s after each swing, a swing every 0.88 s: the fifth hit lands at about
# 6.47 s). The saved tree is dead, the collector holds the tree's nine drops more than
# the same walk without the tap, and every tool's record has its two fields in order.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

walk='# walk south-west to the tree
1.0 down 540 960
1.0 drag -250 -250
1.75 up 290 710'
printf '%s\n' "$walk" > "$work/walk.txt"
printf '%s\n2.5 click Canvas/Game_Screen/Tool_Buttons_Popup/Tool_Button\n' "$walk" > "$work/fell.txt"

# state DATA_DIR: the tree's health and life, the collector's wood count, and the tool
# records' check ("ok" or what is wrong).
state() {
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
store = json.load(sys.stdin)
entries = json.loads(store["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: json.loads(e["Data"]) for e in entries}
tree = records["qu35EItxrEOC9dFtGFZvhg"]
collector = next(r for r in records.values() if "Types" in r)
wood = collector["Counts"][collector["Types"].index("Wood_Item")]
tools = [json.loads(e["Data"], object_pairs_hook=list) for e in entries if e["Class"].endswith("_Tool")]
check = "ok"
if len(tools) != 7:
    check = "%d tool records" % len(tools)
for pairs in tools:
    keys = [k for k, _ in pairs]
    if keys != ["Unlocked", "RV_Upgrade_Countdown"] or not isinstance(pairs[0][1], bool) \
            or not isinstance(pairs[1][1], float):
        check = "tool record %s" % pairs
print(int(tree["Health"]), tree["Alive"], wood, check)'
}

# The quest chain unlocks the axe after its first quest; these runs start with it.
for run in base early fell; do
  unlock_tools "$work/$run" tEDkpFNQg0i5eYfNeOILg
  first_quest_put_off "$work/$run"
done

"$kelvar" --headless --seconds 10 --data-dir "$work/base" --input "$work/walk.txt" --save-on-exit > "$work/base.log"
read -r _ base_alive base_wood _ <<< "$(state "$work/base")"
[ "$base_alive" = True ] || fail "the walk alone felled the tree"

"$kelvar" --headless --seconds 6.3 --data-dir "$work/early" --input "$work/fell.txt" --save-on-exit > "$work/early.log"
read -r health alive _ _ <<< "$(state "$work/early")"
[ "$health $alive" = "1 True" ] || fail "at 6.3 s the tree should have taken four hits: $health $alive"

"$kelvar" --headless --seconds 10 --data-dir "$work/fell" --input "$work/fell.txt" --save-on-exit > "$work/fell.log"
grep -q 'Scripted click' "$work/fell.log" && fail "the popup's plain button was not there to tap"
read -r health alive wood check <<< "$(state "$work/fell")"
[ "$health $alive" = "0 False" ] || fail "the tree is saved as $health $alive"
[ "$wood" = $((base_wood + 9)) ] || fail "wood $wood, expected the walk's $base_wood and the tree's 9"
[ "$check" = ok ] || fail "$check"
echo "tools end-to-end: ok"
