#!/usr/bin/env bash
# End to end: launching the shipped island again and again without playing makes
# nothing. A game saved with one brick lying in the stone cutter's outlet is relaunched
# five times; after each launch every station outlet holds what it held before, no more
# and no less.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

cutter_outlet=WI3Fjt5PT0aoLHucMLH5Zg
# outlet_products DATA_DIR: each outlet's identifier and how many products it saved.
outlet_products() {
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
store = json.load(sys.stdin)
for e in json.loads(store["Scene_Save_Data"])["Saveables"]:
    if e["Class"] == "Craft_Station_Outlet":
        print(e["ID"], len(json.loads(e["Data"])["Item_Positions"]))' | sort
}

# One brick at rest in the middle of the cutter outlet's volume, relative to the outlet.
set_saved_to "$work/data" Item_Positions '[{"x":0,"y":0.05,"z":1.2}]' "$cutter_outlet"
saved="$(outlet_products "$work/data")"
grep -qx "$cutter_outlet 1" <<< "$saved" || fail "the seeded brick is not in the store: $saved"
for launch in 1 2 3 4 5; do
  "$kelvar" --headless --seconds 1 --data-dir "$work/data" --save-on-exit > "$work/launch$launch.log" 2>&1
  grep -q 'Game Data Loaded!' "$work/launch$launch.log" || fail "launch $launch did not load"
  now="$(outlet_products "$work/data")"
  [ "$now" = "$saved" ] || fail "after launch $launch the outlets hold $(tr '\n' ' ' <<< "$now"), not $(tr '\n' ' ' <<< "$saved")"
done
echo "relaunch end-to-end: ok"
