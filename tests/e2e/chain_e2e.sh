#!/usr/bin/env bash
# End to end: the whole quest chain played from the first giver's popup to the end of
# the level. The player walks east over the lying wood, stone, coin and berry, taps
# every unlock popup away, and the scripted hit line stands in for the long tool work
# on the tree, the rock, the hunted animal and the wheat; each felled thing is judged
# when the player next picks something up. After the hunt the player fills the water
# collector at the water source and waters the dry tree east of it back to a sapling,
# which opens the trade and the wheat. The map piece's cinematic builds the mill, which
# the last quest asks for. The registry's current quest follows the chain in order;
# every tool is locked until its quest unlocks it; the hut is built and its items spent;
# the last quest ends the level, whose completed screen's next button moves the saved
# level index on. A fresh start holds every tool but bare hands locked and the trader
# closed.
set -euo pipefail
kelvar="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
found=Canvas/Game_Screen/World_Popups/Found_Item_Popup/Button
tool=Canvas/Game_Screen/Tool_Buttons_Popup/Tool_Button
world=Game_Elements/World_Items_Patch

low=960
walk() {  # walk FROM TO DX DY: one drag from the screen's middle, at height $low
  printf '%s down 540 %s\n%s drag %s %s\n%s up %s %s\n' "$1" "$low" "$1" "$3" "$4" "$2" $((540 + $3)) $((low + $4))
}
hits() {  # hits FROM PATH N: N hits 0.3 s apart
  for i in $(seq 0 $(($3 - 1))); do printf '%s hit %s\n' "$(python3 -c "print($1 + $i * 0.3)")" "$2"; done
}
{
  echo '1.0 click Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button'
  walk 1.5 1.9 300 0                 # the two wood: the first quest, the axe
  echo "3.0 click $found"
  hits 4.0 $world/Tree 5
  walk 6.0 6.3 300 0                 # the stone: the tree counts, the hut is built
  echo "8.0 click $found"            # the pickaxe
  hits 9.0 $world/Rock 5             # its stone is pulled in: the spear
  echo "11.0 click $found"
  hits 12.0 Game_Elements/Quest_Chain/Hunt_Animal 5
  walk 14.0 14.3 300 0               # the coin: the hunt counts, the water tools and sickle
  echo "16.0 click $found"
  walk 16.5 16.9 150 -255            # south-east to the water source
  echo "17.6 click $tool"            # the water collector fills up
  # From here the drags start low on the screen, clear of the tool buttons.
  low=1500
  walk 20.0 20.8 300 0               # east to the dry tree, out of the water's reach
  echo "21.5 click $tool"            # the watering can brings it back as a sapling
  walk 23.0 24.06 -284 98            # back to where the hunt ended
  hits 24.5 $world/Wheatgrass 5
  walk 26.5 29.5 -277 -116           # back west over the felled tree to the stump
  # Round the stump to the cut wheat, where it lies today, and back against the stump.
  walk 30.0 30.3 0 -300; walk 30.5 30.8 -300 0; walk 31.8 32.1 300 0; walk 32.3 32.6 0 300
  walk 32.8 33.3 -277 -116
  # Round the stump and the hut to the map piece: its cinematic builds the mill and
  # gives input back.
  walk 34.0 34.4 300 0; walk 35.0 35.6 0 300; walk 36.0 36.7 -300 0; walk 37.0 37.25 0 300
  walk 37.5 37.8 -300 0; walk 38.0 38.65 0 300; walk 39.0 39.35 -300 0; walk 39.6 39.85 0 300
  walk 43.5 44.1 0 300               # north over the hunted meat: the built mill counts
  echo "48.0 click Canvas/Level_Completed_Screen/Next_Button"
} > "$work/input.txt"
"$kelvar" --headless --seconds 51 --data-dir "$work/data" --input "$work/input.txt" --ads success \
  --save-on-exit > "$work/run.log"
grep -q 'Scripted click' "$work/run.log" && fail "a button was not there to tap: $(grep 'Scripted click' "$work/run.log")"
grep -q 'error' "$work/run.log" && fail "the run logged an error: $(grep error "$work/run.log")"

python3 - "$work/run.log" <<'PY' || fail "log"
import re, sys
lines = [(float(m.group(1)), m.group(2)) for m in
         (re.match(r"\[\s*([\d.]+)\] (.*)", l) for l in open(sys.argv[1])) if m]
current = [(t, text.split(": ", 1)[1]) for t, text in lines if text.startswith("Current quest: ")]
named = [n for _, n in current if n != "none"]
chain = ["Quest_Wood", "Quest_Axe", "Quest_Hut", "Quest_Rock", "Quest_Hunt", "Quest_Water", "Quest_Wheat",
         "Quest_Map"]
if named != chain:
    sys.exit("current quests %s" % current)
if current[-1][1] != "none":
    sys.exit("the last quest did not end: %s" % current)
# The felled things count only once their quest runs: nothing is judged ahead.
started = dict((n, t) for t, n in current if n != "none")
died = {m.group(1): t for t, text in lines for m in [re.match(r'Scripted hit: ".*/(\w+)" died', text)] if m}
for quest, thing in [("Quest_Axe", "Tree"), ("Quest_Rock", "Rock"), ("Quest_Hunt", "Hunt_Animal"),
                     ("Quest_Wheat", "Wheatgrass")]:
    if not started[quest] < died[thing]:
        sys.exit("%s died at %.2f, before %s started at %.2f" % (thing, died[thing], quest, started[quest]))
PY

"$kelvar" --data-dir "$work/data" --print-store | python3 -c '
import json, sys
store = json.load(sys.stdin)
entries = json.loads(store["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: json.loads(e["Data"]) for e in entries}
quests = {"qsWood4kT7pQ1z": "wood", "qsAxeT2hN6pW8d": "axe", "qsHutB6nV9tU3b": "hut", "qsRock3jP7qX9e": "rock",
          "qsHunt5mU8rS2a": "hunt", "qsWatr7nD2kV4h": "water", "qsWhet4kQ8rY0f": "wheat",
          "qsMapP5mR9sZ1g": "map"}
for qid, name in quests.items():
    if records[qid]["State"] != 4:
        sys.exit("the %s quest is saved in state %s" % (name, records[qid]["State"]))
tools = ["tlAxe4Hq8Lm2Vr", "tlPck5Jr9Mn3Ws", "tlSpr8Mu2Pq6Zv", "tlWcl9Nv3Qr7Aw", "tlWcn0Ow4Rs8Bx", "tlSck6Ks0No4Xt"]
locked = [t for t in tools if records[t]["Unlocked"] is not True]
if locked:
    sys.exit("tools still locked at the end: %s" % locked)
for sid, name in [("stHutC0sZ3yY7f", "quest hut"), ("stMill3kP8zL5xN1", "mill")]:
    if records[sid]["State"] != 2:
        sys.exit("the %s is saved as %s" % (name, records[sid]))
# Watered, the dry tree grew from a sapling; the water quest opened the trade.
if records["enDryT6pL3sQ8w"]["State"] == 0:
    sys.exit("the dry tree is saved dead: %s" % records["enDryT6pL3sQ8w"])
if records["mcTrader6vB4nM2q"]["Enabled"] is not True:
    sys.exit("the trader is saved disabled")
if store.get("Current_Level_Index") != 1:
    sys.exit("the level index after the next button is %s" % store.get("Current_Level_Index"))
' || fail "store"

# Before the chain only bare hands work, the dry tree is dead and the trade closed: a run
# that stops at once holds every other tool locked.
"$kelvar" --headless --seconds 1 --data-dir "$work/fresh" --save-on-exit > /dev/null
"$kelvar" --data-dir "$work/fresh" --print-store | python3 -c '
import json, sys
entries = json.loads(json.load(sys.stdin)["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: json.loads(e["Data"]) for e in entries}
if records["enDryT6pL3sQ8w"]["State"] != 0 or records["mcTrader6vB4nM2q"]["Enabled"] is not False:
    sys.exit("the dry tree and the trader at the start: %s %s"
             % (records["enDryT6pL3sQ8w"], records["mcTrader6vB4nM2q"]))
tools = {e["Class"]: json.loads(e["Data"])["Unlocked"] for e in entries if e["Class"].endswith("_Tool")}
unlocked = sorted(k for k, v in tools.items() if v)
if len(tools) != 7 or unlocked != ["Hand_Hit_Tool"]:
    sys.exit("tools at the start: %s" % tools)
' || fail "start"
echo "chain end-to-end: ok"
