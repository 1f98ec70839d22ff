#!/usr/bin/env bash
# End to end: a save after 30 s of play on the shipped island holds one record for every
# identifier authored in content/ (placed in the main scene or a template it places, shown
# or put away), each in the generated form, and the island holds at least what a complete
# level is made of, by kind.
set -euo pipefail
kelvar="$1"
content="$(cd "$(dirname "$0")/../.." && pwd)/content"
source "$(dirname "$0")/e2e_lib.sh"
make_work

"$kelvar" --headless --seconds 30 --data-dir "$work/data" --save-on-exit > "$work/run.log"
"$kelvar" --data-dir "$work/data" --print-store > "$work/store.json"
python3 - "$work/store.json" "$content" <<'PY' || fail "the saved island"
import collections, glob, json, re, sys

store_file, content = sys.argv[1:3]
entries = json.loads(json.load(open(store_file))["Scene_Save_Data"])["Saveables"]
saved = collections.Counter(e["ID"] for e in entries)
twice = [i for i, n in saved.items() if n > 1]
if twice:
    sys.exit("identifiers saved twice: %s" % twice)

# Identifiers as authored: a saveable's own "_ID" field or an override of one.
authored = set()
for path in glob.glob(content + "/**/*.json", recursive=True):
    authored.update(re.findall(r'_ID"\s*:\s*"([^"]*)"', open(path).read()))
# Made by Saveable::Generate_New_ID: a GUID in Base64 (22 characters) less its '/', '+'.
made_by_hand = sorted(i for i in authored if not re.fullmatch(r"[A-Za-z0-9]{16,22}", i))
if made_by_hand:
    sys.exit("identifiers not in the generated form: %s" % made_by_hand)
missing = sorted(authored - set(saved))
if missing:
    sys.exit("authored but not saved: %s" % missing)

classes = collections.Counter(e["Class"] for e in entries)
def count(names): return sum(classes[n] for n in names)
resources = ["Tree_Entity", "Rock_Entity", "Animal_Entity", "Water_Entity"]
items = [c for c in classes if c.endswith("_Item") and c != "Trigger_Item"]
tools = [c for c in classes if c.endswith("_Tool")]
wanted = [  # what, its record classes, at least
    ("resource entities", resources, 10),
    ("waterable plants", ["Wheatgrass_Entity", "Waterable_Tree_Entity", "Berry_Entity"], 3),
    ("crafting stations", ["Craft_Station"], 4),
    ("station workers", ["Craft_Station_Worker"], 1),
    ("structures", ["Structure"], 2),
    ("merchants", ["Merchant"], 1),
    ("item boxes", ["Item_Box"], 1),
    ("power-up boxes", ["Powerup_Box"], 1),
    ("placed items", items, 20),
    ("quests", ["Quest"], 12),
    ("tools", tools, 7),
] + [(kind, [kind], 1) for kind in resources]
short = ["%s: %d of %d" % (what, count(names), least) for what, names, least in wanted if count(names) < least]
if short:
    sys.exit("the island is short of %s" % short)
PY
echo "island save end-to-end: ok"
