#!/usr/bin/env bash
# End to end: the autoplay bot on a copy of the shipped content whose last quest also asks
# for planks, stone bricks, coins and bread, so the bot must feed stations (and the
# oven's worker), fetch what they take, and sell to the trader what the quest does not
# ask for. Its workers start hungry. It completes the level, holding and pressing
# through the pointer as ever.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work
source_content="$(dirname "$0")/../../content"
cp -r "$source_content" "$work/content"
python3 - "$work/content" <<'PY' || fail "the chain's last quest was not found"
import json, sys
content = sys.argv[1]
chain_path, main_path = content + "/templates/Quest_Chain.json", content + "/scenes/Main.json"
chain, main = json.load(open(chain_path)), json.load(open(main_path))
last = None
def walk(o):
    global last
    for c in o.get("Components", []):
        if c.get("Class") == "Quest":
            last = (o["Name"], c)
    for child in o.get("Children", []):
        walk(child)
walk(chain["Object"])
if not last:
    sys.exit("no quests")
name, quest = last
asked = [{"Type": "Collect", "Item": {"Collect_Item": kind, "Count": count}}
         for kind, count in [("Plank_Item", 4), ("Stone_Brick_Item", 2), ("Coin_Item", 3), ("Bread_Item", 2)]]
# The scene's instance of the chain may set the quest's requirements over the template's.
key = name + "/Quest.Requirements"
def overriding(o):
    if key in o.get("Overrides", {}):
        return o["Overrides"]
    for child in o.get("Children", []):
        found = overriding(child)
        if found is not None:
            return found
    return None
for root in main["Objects"]:
    found = overriding(root)
    if found is not None:
        found[key].extend(asked)
        break
else:
    quest.setdefault("Requirements", []).extend(asked)
quest["Spend_Items_On_Complete"] = True
json.dump(chain, open(chain_path, "w"), indent=1)
json.dump(main, open(main_path, "w"), indent=1)
PY
"$kelvar" --check-content --content "$work/content" > "$work/check.log" || fail "the patched content: $(cat "$work/check.log")"
# Every worker starts hungry, so that one must be fed before its station works.
"$kelvar" --headless --seconds 0.1 --content "$work/content" --data-dir "$work/data" --save-on-exit > /dev/null 2>&1
python3 - "$work/data/kelvar.db" <<'PY' || fail "no workers to starve"
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
(text,) = db.execute("SELECT value FROM entries WHERE key = 'Scene_Save_Data'").fetchone()
scene = json.loads(text)
workers = [e for e in scene["Saveables"] if e.get("Class") == "Craft_Station_Worker"]
if not workers:
    sys.exit("no worker records")
for entry in workers:
    record = json.loads(entry["Data"])
    record["Item_Count"] = 0
    entry["Data"] = json.dumps(record, separators=(",", ":"))
db.execute("UPDATE entries SET value = ? WHERE key = 'Scene_Save_Data'", (json.dumps(scene, separators=(",", ":")),))
db.commit()
PY
"$kelvar" --headless --autoplay --seconds 1200 --content "$work/content" --data-dir "$work/data" \
  --report "$work/report.json" > "$work/run.log" 2>&1 || fail "exit $?"
for what in 'hold feed the station' 'hold feed the worker' 'hold sell'; do
  grep -q "Autoplay: $what" "$work/run.log" || fail "the bot did not $what"
done
python3 - "$work/report.json" <<'PY' || fail "report"
import json, sys
report = json.load(open(sys.argv[1]))
if not report["level_completed"]:
    sys.exit("not completed in %s s: %s" % (report["game_seconds"], [q for q in report["quests"] if q["completed"] is None]))
PY
echo "autoplay crafting end-to-end: ok"
