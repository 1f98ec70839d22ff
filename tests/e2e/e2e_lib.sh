# Helpers shared by the end-to-end scripts; source it after setting $kelvar.

fail() { echo "FAIL: $*" >&2; exit 1; }

# store_value DATA_DIR EXPRESSION: prints the Python EXPRESSION over the store of DATA_DIR,
# read as one JSON object `s` (--print-store).
store_value() {
  "$kelvar" --data-dir "$1" --print-store | python3 -c "import json,sys; s=json.load(sys.stdin); print($2)"
}

# wait_until_saved DATA_DIR: waits (at most 30 s) until a run on DATA_DIR has written its
# first save, and returns at once when it has.
wait_until_saved() {
  for _ in $(seq 300); do
    [ -e "$1/kelvar.db" ] && [ "$(store_value "$1" 's.get("Save_Data_Version", 0)')" = 5 ] && return 0
    sleep 0.1
  done
}

# make_work: sets $work to a new folder, removed when the script exits.
make_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# hold_hint_seen DATA_DIR: makes the store of DATA_DIR one in which the hold-to-repeat hint
# has had all its showings, for runs whose scripted taps must not meet it (it blocks input
# for 3 s the first times an auto-repeat button appears).
hold_hint_seen() {
  "$kelvar" --headless --seconds 0 --data-dir "$1" > /dev/null 2>&1
  python3 - "$1/kelvar.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO entries (key, value) VALUES ('Hold_To_Auto_Tap_Shown', 3)")
db.commit()
PY
}

# set_saved DATA_DIR FIELD ID...: makes the store of DATA_DIR a game saved at the start in
# which the records of those identifiers hold FIELD true.
set_saved() {
  local dir="$1" field="$2"; shift 2
  set_saved_to "$dir" "$field" true "$@"
}

# set_saved_to DATA_DIR FIELD JSON_VALUE ID...: the same with FIELD set to that value.
set_saved_to() {
  local dir="$1" field="$2" value="$3"; shift 3
  "$kelvar" --headless --seconds 0.1 --data-dir "$dir" --save-on-exit > /dev/null 2>&1
  python3 - "$dir/kelvar.db" "$field" "$value" "$@" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
(scene,) = db.execute("SELECT value FROM entries WHERE key = 'Scene_Save_Data'").fetchone()
scene = json.loads(scene)
field, value, wanted = sys.argv[2], json.loads(sys.argv[3]), set(sys.argv[4:])
for entry in scene["Saveables"]:
    if entry["ID"] in wanted:
        record = json.loads(entry["Data"])
        record[field] = value
        entry["Data"] = json.dumps(record, separators=(",", ":"))
        wanted.discard(entry["ID"])
if wanted:
    sys.exit("no records %s" % sorted(wanted))
db.execute("UPDATE entries SET value = ? WHERE key = 'Scene_Save_Data'", (json.dumps(scene, separators=(",", ":")),))
db.commit()
PY
}

# The first quest's card asks to be started from the first frame of play and holds the
# player until it is answered; the found-item card holds the player too, and a drag held
# through a card walks on only once the pointer moves again.
quest_start_button='Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button'
start_first_quest="0.5 click $quest_start_button"
found_item_button='Canvas/Game_Screen/World_Popups/Found_Item_Popup/Card/Button'

# first_quest_put_off DATA_DIR: a store saved at the start in which the first quest is
# not yet offered, for runs that only walk from the first frame.
first_quest_put_off() {
  set_saved_to "$1" State 0 Cb6DVx4hUSTs0mHA7342w
}

# unlock_tools DATA_DIR ID...: a store saved at the start with the tools of those
# identifiers unlocked, for runs that use a tool the quest chain would unlock only later.
unlock_tools() {
  local dir="$1"; shift
  set_saved "$dir" Unlocked "$@"
}

# popup_content DIR: a copy of the shipped content in DIR in which the first quest's start
# actions open the found-item popup, once only, for runs that look for a once-only start
# action coming back.
popup_content() {
  cp -r "$(dirname "${BASH_SOURCE[0]}")/../../content" "$1"
  python3 - "$1/scenes/Main.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def chains(node):
    if isinstance(node, dict):
        if node.get("Template") == "Quest_Chain":
            yield node
        for value in node.values():
            yield from chains(value)
    elif isinstance(node, list):
        for value in node:
            yield from chains(value)
(chain,) = chains(scene)
chain["Overrides"]["Quest_Wood/Quest.Start_Actions"] = [{
    "Action_Type": "Found_Item_Popup", "Trigger_Once": True, "Item_Image": "Check",
    "Found_Item_Text": "A note pinned to the sign: <blue>two pieces of wood</blue>, please."}]
json.dump(scene, open(path, "w"), indent=1)
PY
}

# quest_starts FILE QUEST: the number of start events of QUEST in the analytics lines of FILE.
quest_starts() {
  python3 - "$1" "$2" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
print(sum(1 for l in lines if l["kind"] == "progression" and l["fields"]["status"] == "start"
          and l["fields"]["first"].startswith("Q_") and l["fields"]["second"] == sys.argv[2]))
PY
}
