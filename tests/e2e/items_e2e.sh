#!/usr/bin/env bash
# End to end: the player walks over the items lying east of the start; the collector's
# saved counts rise by exactly those items, they are gone from the saved world, the rest
# still lie there, and a restart brings the counts back.
set -euo pipefail
kelvar="$1"
patch="$(cd "$(dirname "$0")/../.." && pwd)/content/templates/World_Items_Patch.json"
source "$(dirname "$0")/e2e_lib.sh"
make_work

# Compares the store with the patch: items on the walked strip (z near 0, x from 0 to
# the player's end) are counted and saved hidden, all others saved lying.
check() {  # check DATA_DIR
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
from collections import Counter
store = json.load(sys.stdin)
records = {e["ID"]: json.loads(e["Data"]) for e in json.loads(store["Scene_Save_Data"])["Saveables"]}
player = next(r for r in records.values() if "Running_Boots_Powerup" in r)
end_x = player["Position"]["x"]
collector = next(r for r in records.values() if "Types" in r)
held = Counter({t: c for t, c in zip(collector["Types"], collector["Counts"]) if c})
walked = Counter()
for o in json.load(open(sys.argv[1]))["Object"]["Children"]:
    if not o["Template"].endswith("_Item"):
        continue
    ident = next(iter(o["Overrides"].values()))
    x, _, z = o["Position"]
    on_path = abs(z) < 0.5 and 0 < x < end_x
    if on_path:
        walked[o["Template"]] += 1
    if records[ident]["Active"] == on_path:
        sys.exit("item %s (%s) saved %s" % (ident, o["Template"], "lying" if on_path else "taken"))
if not walked:
    sys.exit("no item lies on the walked path")
if held != walked:
    sys.exit("held %s, walked over %s" % (dict(held), dict(walked)))
' "$patch"
}

# The first quest's card holds the player until it is started; its two pieces of wood
# bring the axe on a found-item card, which holds the player too: the walk answers both
# and pushes on once the card has gone.
printf '%s\n# walk east\n1.0 down 540 960\n1.0 drag 300 0\n1.6 click %s\n1.7 drag 300 0\n4.0 up 840 960\n' \
  "$start_first_quest" "$found_item_button" > "$work/walk.txt"
"$kelvar" --headless --seconds 6 --data-dir "$work/a" --input "$work/walk.txt" --save-on-exit > "$work/walk.log"
check "$work/a" || fail "after the walk"

"$kelvar" --headless --seconds 1 --data-dir "$work/a" --save-on-exit > "$work/restart.log"
grep -q 'Game Data Loaded!' "$work/restart.log" || fail "the restart did not load"
check "$work/a" || fail "after the restart"
# The debug hook fells the tree out of the magnet's reach: its nine drops lie saved
# with it, come back at a restart, and are saved again.
tree_drops() {  # tree_drops DATA_DIR
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
s = json.load(sys.stdin)
tree = [json.loads(e["Data"]) for e in json.loads(s["Scene_Save_Data"])["Saveables"] if e["ID"] == "qu35EItxrEOC9dFtGFZvhg"][0]
print("%s %d" % (tree["Alive"], len(tree["Lying_Drops"])))'
}
for t in 1.0 1.1 1.2 1.3 1.4 1.5; do echo "$t hit Game_Elements/World_Items_Patch/Tree"; done > "$work/fell.txt"
echo "1.6 hit Game_Elements/Nowhere" >> "$work/fell.txt"
"$kelvar" --headless --seconds 5 --data-dir "$work/b" --input "$work/fell.txt" --save-on-exit > "$work/fell.log"
grep -q 'no entity at "Game_Elements/Nowhere"' "$work/fell.log" || fail "a hit on nothing is not reported"
[ "$(grep -c 'Tree" died' "$work/fell.log")" = 1 ] || fail "the tree did not die exactly once"
[ "$(tree_drops "$work/b")" = "False 9" ] || fail "felled tree saved as $(tree_drops "$work/b")"
"$kelvar" --headless --seconds 1 --data-dir "$work/b" --save-on-exit > /dev/null
[ "$(tree_drops "$work/b")" = "False 9" ] || fail "after a restart the tree's drops are $(tree_drops "$work/b")"
echo "items end-to-end: ok"
