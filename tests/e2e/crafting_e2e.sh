#!/usr/bin/env bash
# End to end at the bakery north of the start: the player walks north over the flour
# and berries lying on the way into the inlet's volume, taps the inlet popup's add-one
# button four times, walks east to the baker and feeds it three berries through its
# popup. The bakery bakes one bread every 7 s, thrown into its outlet. Quitting in the
# middle of the second step saves two flour packs stacked, three berries with half a
# berry eaten, and two breads lying in the outlet; a restart restores exactly that, and
# a third run, in which the player walks over the outlet, collects every bread.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

cat > "$work/feed.txt" <<'SCRIPT'
# north to the bakery's inlet, picking up the flour and berries on the way
1.0 down 540 960
1.0 drag 0 300
2.45 up 540 1260
# four taps on the inlet popup's add-one button
2.8 down 390 700
2.85 up 390 700
3.1 down 390 700
3.15 up 390 700
3.4 down 390 700
3.45 up 390 700
3.7 down 390 700
3.75 up 390 700
# east to the baker (the drag starts above the popups), three taps on its add-one button
4.0 down 540 1650
4.0 drag 300 0
4.55 up 840 1650
4.9 down 390 1180
4.95 up 390 1180
5.2 down 390 1180
5.25 up 390 1180
5.5 down 390 1180
5.55 up 390 1180
SCRIPT
printf '# west over the outlet\n1.0 down 540 1650\n1.0 drag -300 0\n1.85 up 240 1650\n' > "$work/collect.txt"

# bakery DATA_DIR: the bakery's records and the player's bread, as one JSON object.
bakery() {
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
store = json.load(sys.stdin)
entries = json.loads(store["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: json.loads(e["Data"], object_pairs_hook=lambda p: dict(p, _keys=[k for k, _ in p])) for e in entries}
collector = next(r for r in records.values() if "Types" in r)
print(json.dumps({"inlet": records["zf7WLKp7SkKRrtseBeuug"], "worker": records["VyDZ8I8UN0K6ou2pGEjNdA"],
                  "outlet": records["EhR9sE3q3UyOuaTaTqhShw"], "station": records["4otD8PbfESFg0IFNtJteA"],
                  "bread": collector["Counts"][collector["Types"].index("Bread_Item")]}))'
}

first_quest_put_off "$work/a"
hold_hint_seen "$work/a"  # the taps are timed to the popups, not to the hint's first showings
set_saved_to "$work/a" Item_Count 0 VyDZ8I8UN0K6ou2pGEjNdA  # the baker starts hungry: fed, he bakes
"$kelvar" --headless --seconds 15 --data-dir "$work/a" --input "$work/feed.txt" --save-on-exit > "$work/feed.log"
grep -q 'Scripted\|error' "$work/feed.log" && fail "the feed run logged a problem: $(grep 'Scripted\|error' "$work/feed.log")"
bakery "$work/a" > "$work/quit.json"
python3 - "$work/quit.json" <<'CHECK' || fail "after the feed"
import json, sys
b = json.load(open(sys.argv[1]))
assert b["station"]["_keys"] == ["Enabled", "Enable_Action_Data", "Start_Action_Data", "Stop_Action_Data"], b["station"]
assert b["inlet"]["_keys"] == ["Item_Count"] and b["inlet"]["Item_Count"] == 2, b["inlet"]
assert b["worker"]["_keys"] == ["Item_Count", "Float_Spend_Amount"], b["worker"]
assert (b["worker"]["Item_Count"], b["worker"]["Float_Spend_Amount"]) == (3, 0.5), b["worker"]
assert b["outlet"]["_keys"] == ["Item_Positions", "Item_Rotations"], b["outlet"]
assert len(b["outlet"]["Item_Positions"]) == 2 == len(b["outlet"]["Item_Rotations"]), b["outlet"]
assert b["bread"] == 0, b
CHECK

# A restart that ends before the level plays: the restored bakery saves what it took.
"$kelvar" --headless --seconds 0.05 --data-dir "$work/a" --save-on-exit > "$work/restart.log"
grep -q 'Game Data Loaded!' "$work/restart.log" || fail "the restart did not load"
bakery "$work/a" > "$work/restart.json"
python3 - "$work/quit.json" "$work/restart.json" <<'CHECK' || fail "after the restart"
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:])
for unit in ("inlet", "worker", "station"):
    assert before[unit] == after[unit], (unit, before[unit], after[unit])
for key in ("Item_Positions", "Item_Rotations"):
    for was, now in zip(before["outlet"][key], after["outlet"][key]):
        tolerance = 0.05 if key == "Item_Positions" else 5
        assert all(abs(was[a] - now[a]) < tolerance or abs(abs(was[a] - now[a]) - 360) < tolerance
                   for a in "xyz"), (key, was, now)
    assert len(before["outlet"][key]) == len(after["outlet"][key]), key
CHECK

"$kelvar" --headless --seconds 4 --data-dir "$work/a" --input "$work/collect.txt" --save-on-exit > "$work/collect.log"
bakery "$work/a" > "$work/collect.json"
python3 - "$work/collect.json" <<'CHECK' || fail "after the walk over the outlet"
import json, sys
b = json.load(open(sys.argv[1]))
# the two restored breads, and those of the steps after play began again
assert b["bread"] >= 3, b
assert b["inlet"]["Item_Count"] < 2 and b["outlet"]["Item_Positions"] == [], b
CHECK
echo "crafting end-to-end: ok"
