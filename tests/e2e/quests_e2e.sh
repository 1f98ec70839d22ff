#!/usr/bin/env bash
# End to end: at launch the player stands at the first quest giver, whose popup is
# open; the input taps its start button and walks east over two pieces of wood. The
# registry's current quest becomes the wood quest, then none when it completes, then the
# axe quest that its complete actions enable (they also unlock the axe); a save follows about 2 s after the completion
# (the run ends before the autosave and does not save on exit), and the saved quest
# record has its five keys in order. A restart makes the axe quest current again.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

printf '%s\n' '# start the first quest from its popup, then walk east over the wood' \
  '1.0 click Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button' \
  '1.5 down 540 960' '1.5 drag 300 0' '4.5 up 840 960' > "$work/input.txt"
"$kelvar" --headless --seconds 7 --data-dir "$work/data" --input "$work/input.txt" > "$work/run.log"
grep -q 'Scripted click' "$work/run.log" && fail "the popup's start button was not there to tap"

python3 - "$work/run.log" <<'PY' || fail "log"
import re, sys
lines = [(float(m.group(1)), m.group(2)) for m in
         (re.match(r"\[\s*([\d.]+)\] (.*)", l) for l in open(sys.argv[1])) if m]
current = [(t, text.split(": ", 1)[1]) for t, text in lines if text.startswith("Current quest: ")]
names = [n for _, n in current]
if names[:3] != ["Quest_Wood", "none", "Quest_Axe"]:
    sys.exit("current quest changes: %s" % current)
if not 0.9 < current[0][0] < 1.2:
    sys.exit("the wood quest started at %.2f s, not at the tap" % current[0][0])
completed = current[1][0]
saves = [t for t, text in lines if text == "Game Data Saved!"]
if not any(abs(t - (completed + 2)) < 0.1 for t in saves):
    sys.exit("completed at %.2f s, saves at %s" % (completed, saves))
PY

"$kelvar" --data-dir "$work/data" --print-store | python3 -c '
import json, sys
entries = json.loads(json.load(sys.stdin)["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: (e["Class"], json.loads(e["Data"], object_pairs_hook=list)) for e in entries}
cls, wood = records["Cb6DVx4hUSTs0mHA7342w"]
keys = [k for k, _ in wood]
if cls != "Quest" or keys != ["State", "Collect_Done", "Enable_Action_Data", "Start_Action_Data", "Complete_Action_Data"]:
    sys.exit("wood quest record %s %s" % (cls, wood))
values = dict(wood)
if values["State"] != 4 or values["Collect_Done"] is not True:
    sys.exit("wood quest saved as %s" % wood)
flags = [dict(a)["Triggered"] for a in values["Complete_Action_Data"]]
if not flags or not all(flags):
    sys.exit("complete actions %s" % values["Complete_Action_Data"])
axe = dict(records["ofo2g8lWekyRmhQhD1Flg"][1])
if axe["State"] != 2:
    sys.exit("the axe quest, enabled and started by the wood quest, is saved as %s" % axe)
if dict(records["tEDkpFNQg0i5eYfNeOILg"][1])["Unlocked"] is not True:
    sys.exit("the wood quest did not unlock the axe")
' || fail "store"
# A restart brings the chain back where it was: the axe quest is current again, no error.
"$kelvar" --headless --seconds 1 --data-dir "$work/data" > "$work/restart.log"
grep -q 'Current quest: Quest_Axe' "$work/restart.log" || fail "after a restart the axe quest is not current"
grep -q 'error' "$work/restart.log" && fail "the restart logged an error: $(grep error "$work/restart.log")"
echo "quests end-to-end: ok"
