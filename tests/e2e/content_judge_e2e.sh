#!/usr/bin/env bash
# End to end: the content check and the launch judge content alike. Each case breaks a
# copy of the shipped content in one way; `kelvar --check-content` must exit 1 with an
# error line naming the file, the object and the field, and a short headless launch
# must refuse to start (exit 1) with one of the check's own lines.
set -euo pipefail
kelvar="$1"
content="$(cd "$(dirname "$0")/../.." && pwd)/content"
source "$(dirname "$0")/e2e_lib.sh"
make_work

python3 - "$kelvar" "$content" "$work" <<'PY'
import json, os, shutil, subprocess, sys

kelvar, shipped, work = sys.argv[1:4]

def load(content, file):
    with open(os.path.join(content, file)) as f:
        return json.load(f)

def save(content, file, value):
    with open(os.path.join(content, file), "w") as f:
        json.dump(value, f, indent=1)

def objects(file_json):
    return file_json["Objects"] if "Objects" in file_json else [file_json["Object"]]

def walk(objs, parent=""):
    for o in objs:
        path = (parent + "/" if parent else "") + o.get("Name", "")
        yield path, o
        yield from walk(o.get("Children", []), path)

def component(content, file, cls, wanted=lambda c: True):
    """The path and the JSON of the first component of class `cls` in `file` (changes
    to it are saved by edit())."""
    for path, o in walk(objects(edits.setdefault(file, load(content, file)))):
        for c in o.get("Components", []):
            if c["Class"] == cls and wanted(c):
                return path, c
    raise SystemExit(f"FAIL: no {cls} in {file}: the case needs one")

def first_object(content, file, name):
    for path, o in walk(objects(edits.setdefault(file, load(content, file)))):
        if o.get("Name") == name:
            return path, o
    raise SystemExit(f"FAIL: no object {name} in {file}")

MAIN = "scenes/Main.json"
edits = {}

def game_control(content):
    return component(content, MAIN, "Game_Control")

def set_levels(levels):
    def case(content):
        path, gc = game_control(content)
        gc["Levels"] = levels
        return [MAIN, path, "Game_Control.Levels"]
    return case

def level_with_game_control(content, level, names):
    with open(os.path.join(content, "scenes", level + ".json"), "w") as f:
        json.dump({"Objects": [{"Name": "Level_Control", "Components": [
            {"Class": "Level_Control"}, {"Class": "Game_Control", "Levels": names}]}]}, f)

def level_names_itself(content):
    level_with_game_control(content, "Level_1", ["Level_1"])
    return [MAIN, game_control(content)[0], "Game_Control.Levels[0]", "Level_1"]

def levels_in_a_cycle(content):
    level_with_game_control(content, "Level_1", ["Level_2"])
    level_with_game_control(content, "Level_2", ["Level_1"])
    return [MAIN, game_control(content)[0], "Game_Control.Levels[0]", "Level_1"]

def level_deleted(content):
    os.remove(os.path.join(content, "scenes", "Level_1.json"))
    return [MAIN, game_control(content)[0], "Game_Control.Levels[0]", "Level_1.json"]

def main_replaced(make):
    def case(content):
        file = os.path.join(content, MAIN)
        os.remove(file)
        make(file)
        return ["Main.json"]
    return case

def field(file, cls, key, value, wanted=lambda c: True):
    def case(content):
        path, c = component(content, file, cls, wanted)
        c[key] = value
        return [file, path, cls + "." + key]
    return case

def broken_file(file, text, named_by):
    def case(content):
        with open(os.path.join(content, file), "w") as f:
            f.write(text)
        return [file] + named_by(content)
    return case

def quest_count(value):
    def case(content):
        path, quest = component(content, "templates/Quest_Chain.json", "Quest", lambda c: c.get("Requirements"))
        quest["Requirements"][0]["Item"]["Count"] = value
        return ["Quest_Chain.json", path, "Quest.Requirements[0].Item.Count"]
    return case

def scale_zero(content):
    path, o = first_object(content, MAIN, "Player")
    o["Scale"] = [0, 1, 1]
    return [MAIN, path, "Scale"]

def drop_count(content):
    file = "scenes/Level_1.json"
    path, o = first_object(content, file, "Level_Control")
    o.setdefault("Components", []).append({"Class": "Drop_Small_Items", "Drop_Count": 1000000000})
    return [file, path, "Drop_Small_Items.Drop_Count"]

def duplicate_name(content):
    path, gc = game_control(content)
    target = gc["Player_Control"]            # a reference by path, e.g. Game_Elements/Player
    parent_path, name = target.rsplit("/", 1)
    _, parent = first_object(content, MAIN, parent_path.split("/")[-1])
    parent.setdefault("Children", []).append({"Name": name})
    return [MAIN, path, "Game_Control.Player_Control", "ambiguous"]

def mesh_of(content):
    return [MAIN, component(content, MAIN, "Mesh_Renderer", lambda c: c.get("Mesh") == "Rock")[0]]

def animator_of(content):
    return [MAIN, component(content, MAIN, "Animator")[0]]

def sound_of(content):
    return ["Tree_Entity.json"]

cases = {
    "the main scene as a level": set_levels(["Main"]),
    "a level that names itself": level_names_itself,
    "levels in a cycle": levels_in_a_cycle,
    "a missing level scene": set_levels(["Level_9"]),
    "a deleted level scene": level_deleted,
    "a level outside content/": set_levels(["../scenes/Level_1"]),
    "an absolute level name": set_levels(["/tmp/Level_1"]),
    "no level scenes": set_levels([]),
    "Main.json deleted": main_replaced(lambda file: None),
    "Main.json a directory": main_replaced(os.mkdir),
    "Main.json a link to a device": main_replaced(lambda file: os.symlink("/dev/zero", file)),
    "a missing mesh": field(MAIN, "Mesh_Renderer", "Mesh", "No_Such_Mesh"),
    "a mesh outside content/": field(MAIN, "Mesh_Renderer", "Mesh", "../meshes/Rock"),
    "a missing animator": field(MAIN, "Animator", "Controller", "No_Such_Animator"),
    "a missing sound": field("templates/Tree_Entity.json", "Tree_Entity", "Hit_SFX", "No_Such_Sound"),
    "a sound outside content/": field("templates/Tree_Entity.json", "Tree_Entity", "Hit_SFX", "/dev/zero"),
    "a missing icon": field(MAIN, "Settings", "Item_Icons", ["No_Such_Icon"]),
    "an icon outside content/": field(MAIN, "Image", "Sprite", "../icons/Panel", lambda c: c.get("Sprite")),
    "a broken mesh": broken_file("meshes/Rock.json", "{\"Parts\": 3}", mesh_of),
    "a broken animator": broken_file("animators/Character.json", "[]", animator_of),
    "a broken sound recipe": broken_file("sounds/Tree_Hit.json", "{ \"Layers\": ", sound_of),
    "a broken settings.json": broken_file("settings.json", "{\"Interstitial_Interval_Seconds\": -1}",
                                          lambda content: ["Interstitial_Interval_Seconds"]),
    "Drop_Count 1e9": drop_count,
    "a quest Count of -5": quest_count(-5),
    "a quest Count of 1e9": quest_count(1000000000),
    "a scale of 0": scale_zero,
    "a negative collider radius": field(MAIN, "Sphere_Collider", "Radius", -0.5),
    "Autosave_Interval 0": field(MAIN, "Game_Control", "Autosave_Interval", 0),
    "Autosave_Interval below 0": field(MAIN, "Game_Control", "Autosave_Interval", -20),
    "an empty quest _ID": field("templates/Quest_Chain.json", "Quest", "_ID", ""),
    "duplicate names on a referenced path": duplicate_name,
}

failures = []
for name, make in cases.items():
    content = os.path.join(work, "content")
    shutil.rmtree(content, ignore_errors=True)
    shutil.copytree(shipped, content, symlinks=True)
    edits = {}
    fragments = make(content)
    for file, value in edits.items():
        if file:
            save(content, file, value)
    check = subprocess.run([kelvar, "--check-content", "--content", content], capture_output=True, text=True)
    launch = subprocess.run([kelvar, "--headless", "--seconds", "0.5", "--content", content,
                             "--data-dir", os.path.join(work, "data")], capture_output=True, text=True)
    errors = [l[len("error: "):] for l in check.stdout.splitlines() if l.startswith("error: ")]
    refusal = [l[len("kelvar: "):] for l in launch.stderr.splitlines() if l.startswith("kelvar: ")]
    named = [e for e in errors if all(f in e for f in fragments)]
    problem = None
    if check.returncode != 1:
        problem = f"the check exited {check.returncode}"
    elif not named:
        problem = f"no error names {fragments}"
    elif launch.returncode != 1:
        problem = f"the launch exited {launch.returncode}"
    elif not refusal or refusal[0] not in errors:
        problem = f"the launch's refusal {refusal[:1]} is not among the check's errors"
    if problem:
        failures.append(f"{name}: {problem}\n  check: {check.stdout.strip()}\n  launch: {launch.stderr.strip()[-600:]}")
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
echo "content judge e2e: ok"
