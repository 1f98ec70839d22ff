#!/usr/bin/env bash
# End to end on the island's interactables: walking into the hut with the items builds
# it; selling to the trader turns items into coin items in the collector; with the
# rewarded advertisement watched the crate opens, hands over its contents and its
# rewarded ones once and stays gone after a restart; the map piece plays the mill's cinematic, which builds the
# mill and gives the screen and input back. Every record is checked in its layout.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work
popups=Canvas/Game_Screen/World_Popups

# Prints the named fields of the world's records: "ID=<data>" per line, and the held
# counts as "held <kind>=<count>".
records() {  # records DATA_DIR
  "$kelvar" --data-dir "$1" --print-store | python3 -c '
import json, sys
entries = json.loads(json.load(sys.stdin)["Scene_Save_Data"])["Saveables"]
layouts = {"Structure": ["Active", "State"], "Merchant": ["Enabled"], "Item_Box": ["Active", "Collected"],
           "Powerup_Box": ["Active", "Collected"], "Trigger_Item": ["Active"]}
for e in entries:
    pairs = json.loads(e["Data"], object_pairs_hook=list)
    if e["Class"] in layouts:
        keys = [k for k, _ in pairs]
        if keys != layouts[e["Class"]]:
            sys.exit("%s %s saved as %s" % (e["Class"], e["ID"], keys))
        print("%s=%s" % (e["ID"], ",".join(str(v) for _, v in pairs)))
    if e["Class"] == "Item_Collector":
        record = dict(pairs)
        for kind, count in zip(record["Types"], record["Counts"]):
            print("held %s=%d" % (kind, count))
'
}
has() {  # has DATA_DIR LINE  (read whole first: grep -q leaving early would break the pipe)
  grep -qx "$2" <<< "$(records "$1")"
}

# The hut: walk east over two wood and a stone, then west into the hut. The quest chain
# puts the hut up for building only later: this run starts with it waiting to be built.
set_saved "$work/hut" Active uBjjCjXkR0enGktmSrr2yA
set_saved_to "$work/hut" State 1 uBjjCjXkR0enGktmSrr2yA
printf '1.0 down 540 960\n1.0 drag 300 0\n2.4 up 840 960\n2.6 down 540 960\n2.6 drag -300 0\n5.5 up 240 960\n' \
  > "$work/hut.txt"
first_quest_put_off "$work/hut"
"$kelvar" --headless --seconds 7 --data-dir "$work/hut" --input "$work/hut.txt" --save-on-exit > "$work/hut.log"
has "$work/hut" "uBjjCjXkR0enGktmSrr2yA=True,2" || fail "the hut is not saved built: $(records "$work/hut" | grep stHut)"
has "$work/hut" "held Wood_Item=0" && has "$work/hut" "held Stone_Item=0" || fail "the hut's items were not spent"

# The trader: walk east over the items into the stall, then tap the sell buttons of its
# rows (stacked from the popup's foot: meat, berry, stone, wood) where they lie on the
# 1080 x 1920 screen: both wood, the berry, and the meat, of which none is held. The
# quest chain opens the trade only later: this run starts with it open.
printf '1.0 down 540 960\n1.0 drag 300 0\n3.3 up 840 960\n' > "$work/sell.txt"
set_saved "$work/sell" Enabled HlKN3nVkEWkyosWVSTURw
first_quest_put_off "$work/sell"
for tap in "4.0 1093" "4.2 1093" "4.4 761" "4.6 595"; do
  read -r at y <<< "$tap"
  printf '%s down 704 %s\n%s up 704 %s\n' "$at" "$y" "$(python3 -c "print($at + 0.05)")" "$y"
done >> "$work/sell.txt"
"$kelvar" --headless --seconds 6 --data-dir "$work/sell" --input "$work/sell.txt" --save-on-exit > "$work/sell.log"
has "$work/sell" "held Coin_Item=6" || fail "coins: $(records "$work/sell" | grep Coin), expected 1 picked up + 2 x 2 + 1"
has "$work/sell" "held Wood_Item=0" && has "$work/sell" "held Berry_Item=0" || fail "the sold items are still held"
has "$work/sell" "held Stone_Item=1" || fail "the stone was sold unasked"

# The crate: walk south into it and open it with the advertisement watched; a restart
# keeps it gone and gives nothing again. The quest chain shows the crate only later: this
# run starts with it shown.
set_saved "$work/box" Active Xn7QV8Kc80qtf7zmHOsceQ
first_quest_put_off "$work/box"
printf '1.0 down 540 960\n1.0 drag 0 -300\n3.3 up 540 660\n4.0 click %s/Item_Box_Popup/Button\n' "$popups" > "$work/box.txt"
"$kelvar" --headless --seconds 9 --ads success --data-dir "$work/box" --input "$work/box.txt" --save-on-exit \
  > "$work/box.log"
has "$work/box" "Xn7QV8Kc80qtf7zmHOsceQ=False,True" || fail "the crate is saved as $(records "$work/box" | grep ibCrate)"
has "$work/box" "held Plank_Item=6" && has "$work/box" "held Bread_Item=4" || fail "the crate's contents and its rewarded ones are not held"
# The crate completes its quest, whose save request (2 s) comes before the box's own (3 s).
grep -q '^\[    6\.00\] Game Data Saved!$' "$work/box.log" || fail "opening the crate did not save 2 s later"
"$kelvar" --headless --seconds 5 --ads success --data-dir "$work/box" --input "$work/box.txt" --save-on-exit \
  > "$work/box2.log"
grep -q 'Game Data Loaded!' "$work/box2.log" || fail "the restart did not load"
grep -q 'Item_Box_Popup/Button" ' "$work/box2.log" || fail "the crate's popup opened again after the restart"
has "$work/box" "Xn7QV8Kc80qtf7zmHOsceQ=False,True" || fail "after the restart the crate is $(records "$work/box" | grep ibCrate)"
has "$work/box" "held Plank_Item=6" || fail "the crate paid twice"

# The map piece: west, then north onto it. The mill's cinematic builds the mill and hands
# over to the bridge's reveal; at its end the found-item popup's button can be used and
# the joystick walks again. The quest chain lays the map piece out only later: this run
# starts with it lying.
set_saved "$work/map" Active nv3ep9abUCnufHnVOrw4Q
first_quest_put_off "$work/map"
printf '1.0 down 540 960\n1.0 drag -300 0\n2.6 up 240 960\n2.8 down 540 960\n2.8 drag 0 300\n3.8 up 540 1260\n' \
  > "$work/map.txt"
printf '10.5 click %s/Found_Item_Popup/Card/Button\n11.0 down 540 960\n11.0 drag 300 0\n12.0 up 840 960\n' "$popups" >> "$work/map.txt"
"$kelvar" --headless --seconds 13 --data-dir "$work/map" --input "$work/map.txt" --save-on-exit > "$work/map.log"
has "$work/map" "FgBKYYZJUU2B3Pvu0f0CRg=True,2" || fail "the mill is saved as $(records "$work/map" | grep stMill)"
has "$work/map" "nv3ep9abUCnufHnVOrw4Q=False" || fail "the map piece is still lying"
grep -q 'Scripted click' "$work/map.log" && fail "the found-item popup's button was not usable after the cinematic"
x=$("$kelvar" --data-dir "$work/map" --print-store | python3 -c '
import json, sys
e = [json.loads(e["Data"]) for e in json.loads(json.load(sys.stdin)["Scene_Save_Data"])["Saveables"] if e["Class"] == "Player_Control"]
print(e[0]["Position"]["x"])')
python3 -c "import sys; sys.exit(0 if $x > -6 else 1)" || fail "input did not come back after the cinematic: x=$x"
echo "world end-to-end: ok"
