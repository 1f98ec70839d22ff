#!/usr/bin/env bash
# End to end: the whole quest chain played from the first giver's popup to the end of
# the level, in legs. Each leg is one run of the game that goes on from the save the last
# one left, so the chain also survives a relaunch at every step; a leg's walks start from
# where the saved player stands. The scripted hit line stands in for the long tool work on
# the tree, the rock, the hunted animal and the wheat grass; each felled thing is judged
# when the player next picks something up. Stations are fed through their popups' add
# buttons, the trader's popup sells, the boxes open for free from their popups, the
# map piece's cinematics reveal the mill and the bridge, and the bridge ends the level,
# whose completed screen's next button moves the saved level index on.
# The registry's current quest follows the chain in order; every tool is locked until
# its quest unlocks it; the hut and the bridge are built; a fresh start holds every tool
# but bare hands locked, the trader closed and the crate, the boots box and the map
# piece put away until their quests.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

hold_hint_seen "$work/data"  # the stations' add buttons must not meet the hold hint
python3 - "$kelvar" "$work" "$(dirname "$0")/e2e_lib.sh" <<'PY' || fail "chain"
import json, math, re, subprocess, sys

kelvar, work, lib = sys.argv[1:4]
data = work + "/data"
found = "Canvas/Game_Screen/World_Popups/Found_Item_Popup/Card/Button"
tool = "Canvas/Game_Screen/Tool_Buttons_Popup/Tool_Button"
popups = "Canvas/Game_Screen/World_Popups"
patch = "Game_Elements/World_Items_Patch"
chain = "Game_Elements/Quest_Chain"
# Screen points (1080 x 1920, y up) of the buttons that feed and sell.
inlet_add, worker_add = (390, 700), (390, 1180)
sell_wood, sell_stone = (704, 1093), (704, 927)


def records():  # the store and its saved records by identifier; none before the first save
    store = json.loads(subprocess.check_output([kelvar, "--data-dir", data, "--print-store"]))
    entries = json.loads(store["Scene_Save_Data"])["Saveables"] if "Scene_Save_Data" in store else []
    return store, {e["ID"]: json.loads(e["Data"]) for e in entries}


def seed_held(**counts):
    """Sets held counts in the save, for a leg that would only repeat gathering played
    through input before (more trees felled, more rocks broken)."""
    collector_id, held = next((i, r) for i, r in records()[1].items() if "Types" in r)
    wanted = [counts.get(kind, count) for kind, count in zip(held["Types"], held["Counts"])]
    subprocess.check_call(["bash", "-c", 'kelvar="$1"; source "$2"; set_saved_to "$3" Counts "$4" "$5"', "seed",
                           kelvar, lib, data, json.dumps(wanted), collector_id])


class Leg:
    """One run's input, written as walks and taps from where the saved player stands."""

    def __init__(self):
        self.x, self.z, self.speed = 0, 0, 6  # a fresh game
        player = next((r for r in records()[1].values() if "Running_Boots_Powerup" in r), None)
        if player:
            boots = json.loads(player["Running_Boots_Powerup"])
            self.speed *= boots["Move_Speed_Multiplier"] if boots["Active"] else 1
            self.x, self.z = player["Position"]["x"], player["Position"]["z"]
        self.t, self.lines = 1.2, []

    def at(self, line, dt=0.0):
        self.lines.append("%.2f %s" % (self.t + dt, line))

    def go(self, x, z, y=1650):  # one drag from the screen's middle, at height y
        dx, dz = x - self.x, z - self.z
        d = math.hypot(dx, dz)
        self.at("down 540 %d" % y)
        self.at("drag %d %d" % (round(300 * dx / d), round(300 * dz / d)))
        self.t += d / self.speed
        self.at("up 540 %d" % y)
        self.t += 0.3
        self.x, self.z = x, z
        return self

    def click(self, path, wait=0.4):
        self.at("click " + path)
        self.t += wait
        return self

    def tap(self, point, times=1):
        for _ in range(times):
            self.at("down %d %d" % point)
            self.at("up %d %d" % point, 0.05)
            self.t += 0.3
        return self

    def hit(self, path, times=5):
        for _ in range(times):
            self.at("hit " + path)
            self.t += 0.3
        return self

    def wait(self, seconds):
        self.t += seconds
        return self

    def run(self, name, tail=1.0):
        with open("%s/%s.txt" % (work, name), "w") as f:
            f.write("\n".join(self.lines) + "\n")
        log = subprocess.check_output([kelvar, "--headless", "--seconds", "%.2f" % (self.t + tail), "--data-dir",
                                       data, "--input", "%s/%s.txt" % (work, name), "--ads", "success",
                                       "--save-on-exit"], text=True)
        with open(work + "/run.log", "a") as f:
            f.write("=== %s\n%s" % (name, log))
        for bad in ("Scripted click", "error"):
            if bad in log:
                sys.exit("leg %s: %s" % (name, [l for l in log.splitlines() if bad in l]))
        return log


# Bare hands pick up the wood east of the start (the axe, whose card holds the player
# until it is closed); the tree falls and its wood comes in (the hut's plot is framed,
# which stops the walk where it stands); walking round the shrine into the plot with the
# wood and the stone held builds the hut (the pickaxe); the rock breaks (the sawmill).
Leg().click("Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button").go(2.8, 0).wait(0.3).click(found) \
    .go(4.5, 0).hit(patch + "/Tree").go(-2.5, -2.5).wait(3.2).run("tree")
Leg().go(-1.5, 0.3).go(-8.5, 0.3).click(found).hit(patch + "/Rock").go(-1.5, 0.3).go(2.5, -3).run("hut_rock")
# A walk into a station's volume ends where its popup opens, so a leg ends there and the
# next one walks on from where the player really stands.
# The sawmill turns six wood into planks.
Leg().go(-1, -7.5).go(-1, -11.3).go(-3.3, -10.9).tap(inlet_add, 6).run("sawmill")
Leg().wait(36).go(-0.9, -11.2).go(-0.9, -7.2).go(-1.4, -6.6).wait(1).run("planks")
# Berries picked up south-east of the stone cutter and fed to its mason, who stands by
# its inlet; then ten stones into five bricks.
Leg().go(3.8, -11).go(11.5, -9.8).go(3.8, -11).go(3.6, -5.6).go(5.5, -4).go(6.5, -2.6).wait(0.3).tap(worker_add, 2).run("mason")
Leg().go(6.8, -2.6).tap(inlet_add, 10).run("cutter")
Leg().wait(30).go(9.2, -1.1).wait(1.5).run("bricks")
# Twelve wood sold at the trader's (the spear); the hunting ground's reveal. Felling was
# played on the first tree: the wood of more trees is seeded.
seed_held(Wood_Item=12)
Leg().go(12.5, 0).wait(0.5).tap(sell_wood, 12).wait(4).click(found).run("trade")
# The hunt, its meat picked up west of the bakery (the water tools; the dry tree's reveal).
Leg().hit(chain + "/Hunt_Animal").go(8, 6).go(-4.5, 7.5).wait(4.5).click(found).run("hunt")
# Water drawn at the source; then poured on the dry tree east of it, from where the
# next quest's giver stands (the sickle).
Leg().go(8.5, -2).wait(0.4).click(tool, 10).go(12.8, -2.3).wait(0.4).click(tool, 3).click(found).run("water")
# The three wheat grasses cut and their wheat picked up (the flour).
Leg().hit(patch + "/Wheatgrass", 8).hit(patch + "/Wheatgrass_2", 8).hit(patch + "/Wheatgrass_3", 8).go(10.2, -2.2).go(8, 0.5) \
    .go(1, -1.5).go(-2, -6).go(-5.5, -6).go(-7, -7.3).go(-8.2, -7.2).go(-9.2, -8.3).go(-10.7, -8.6).go(-9.6, -9.3) \
    .go(-8, -8.8).wait(1).run("wheat")
# Sixteen wheat ground into eight flour at the mill, with the four lying by the start.
Leg().go(-6, 2).go(-7.17, 6.63).tap(inlet_add, 16).wait(60).run("flour")
# Eight flour baked into bread, the baker fed two berries.
Leg().go(0.9, 8.9).tap(inlet_add, 8).run("oven")
Leg().go(3.2, 8.9).wait(0.3).tap(worker_add, 2).wait(58).run("baker")
Leg().go(-1.6, 8.6).wait(4).run("bread")  # the boxes' corner is framed
# South to the crate, opened for free; then the boots box beside it.
Leg().go(-2.5, 6).go(-2, 0).go(0, -12.5).wait(0.5).click(popups + "/Item_Box_Popup/Free_Button", 2.5).run("crate")
Leg().go(-3, -12.5).wait(0.5).click(popups + "/Powerup_Box_Popup/Free_Button", 2.5).run("boots")
# The bridge will ask for more than is held: the south meadow's tree and rock, felled,
# and their drops picked up.
Leg().hit(patch + "/Tree_South", 10).hit(patch + "/Rock_South").go(-5.5, -13.2).go(-8.5, -12).wait(1).go(5, -14.5).wait(1).run("meadow")
# North past the wheat field and east of the hut onto the map piece: the mill's cinematic,
# then the bridge's reveal (the bridge quest).
Leg().go(-5.3, -13.2).go(-5.3, -10.5).go(-5.3, -3).go(-6, 2).go(-8.8, 3).wait(7.5).click(found).run("map")
# Sixteen more planks at the sawmill and five more bricks at the stone cutter: the bridge
# is built, the level ends, and its completed screen's next button is there to tap. The
# meadow's felling and breaking were played above: the wood and stone of the grove's
# trees and rock are seeded.
seed_held(Wood_Item=16, Stone_Item=10)
Leg().go(-6, 2).go(-5.3, -3).go(-5.5, -5.5).go(-5.4, -10.8).go(-3.3, -10.9).tap(inlet_add, 16).run("sawmill_2")
Leg().go(-5.3, -10.8).go(-5.3, -7.2).go(-1.4, -6.6).wait(99).run("planks_2")
Leg().go(2, -7).go(2.5, -1.5).go(7.17, -2.63).tap(inlet_add, 10).run("cutter_2")
Leg().wait(30).go(9.2, -1.1).wait(11).click("Canvas/Level_Completed_Screen/Next_Button").run("bridge")

# The registry's current quest followed the chain (each leg names the restored one again).
legs = [[(float(m.group(1)), m.group(2)) for m in (re.match(r"\[\s*([\d.]+)\] (.*)", l) for l in leg.splitlines()) if m]
        for leg in open(work + "/run.log").read().split("=== ")[1:]]
named = []
for leg in legs:
    for _, text in leg:
        if text.startswith("Current quest: ") and text[15:] != "none" and named[-1:] != [text[15:]]:
            named.append(text[15:])
order = ["Quest_Wood", "Quest_Axe", "Quest_Hut", "Quest_Rock", "Quest_Planks", "Quest_Bricks", "Quest_Trade",
         "Quest_Hunt", "Quest_Water", "Quest_Replant", "Quest_Wheat", "Quest_Flour", "Quest_Bread", "Quest_Crate", "Quest_Boots",
         "Quest_Map", "Quest_Bridge"]
if named != order:
    sys.exit("current quests %s" % named)
last = [text for _, text in legs[-1] if text.startswith("Current quest: ")]
if last[-1] != "Current quest: none":
    sys.exit("the last quest did not end: %s" % last)
# The felled things count only once their quest runs: nothing is judged ahead.
for quest, thing in [("Quest_Axe", "Tree"), ("Quest_Rock", "Rock"), ("Quest_Hunt", "Hunt_Animal"),
                     ("Quest_Wheat", "Wheatgrass")]:
    leg = next(leg for leg in legs if any('/%s" died' % thing in text for _, text in leg))
    died = next(t for t, text in leg if '/%s" died' % thing in text)
    if not any(t < died and text == "Current quest: " + quest for t, text in leg):
        sys.exit("%s died at %.2f before %s started" % (thing, died, quest))

store, records_now = records()
quests = {"Cb6DVx4hUSTs0mHA7342w": "wood", "ofo2g8lWekyRmhQhD1Flg": "axe", "9ydYjUltbkescd8P7C49ag": "hut", "MrDgOAqqyUOGT4AYsUih5A": "rock",
          "LB1wm3Gn5UWgqdkJqxXg": "planks", "UmZpic9My0OGw9MJRsuFA": "bricks", "sNX963WqW0eXnZooGB6Q": "trade",
          "AcNe2LvPP0OctGyqi05gug": "hunt", "bDUYLAzuB0GADSpSqwn4BQ": "water", "raNWQHI9WECRATRbOuslnA": "replant",
          "JPnRjEWsSUKqiAVqcrc89w": "wheat",
          "ImC0vMjGy0aHRx6humWYQ": "flour", "Tih8N3G8ak2U71NyjETdA": "bread", "fsrgpdFXx06PhPLwjHIGiQ": "crate",
          "AI88ZckJU6aWXpvUVlcw": "boots", "BKqOboCY8E2ISTv0XiC1Q": "map", "G1n6M4Me3kyaf5VPIi2Yg": "bridge"}
for qid, name in quests.items():
    if records_now[qid]["State"] != 4:
        sys.exit("the %s quest is saved in state %s" % (name, records_now[qid]["State"]))
tools = ["tEDkpFNQg0i5eYfNeOILg", "xmKKvx2LEOC7IGYnSb6tQ", "1AGKB4FmPUKlr43KiExtEw", "fPe4Ro6lLEWfruyREQzz5g", "i5S7X8aVckykSaID28yNg", "GSjSIYH9uESxzyUWi3EvKg"]
locked = [t for t in tools if records_now[t]["Unlocked"] is not True]
if locked:
    sys.exit("tools still locked at the end: %s" % locked)
for sid, name in [("uBjjCjXkR0enGktmSrr2yA", "hut"), ("FgBKYYZJUU2B3Pvu0f0CRg", "mill"), ("zhfL5CfL60ilLWjVt3iFfA", "bridge")]:
    if records_now[sid]["State"] != 2:
        sys.exit("the %s is saved as %s" % (name, records_now[sid]))
# The linked structures spent what they asked for: the bridge took 24 of the planks
# made or found and all 10 bricks.
collector = next(r for r in records_now.values() if "Types" in r)
held = dict(zip(collector["Types"], collector["Counts"]))
if held["Plank_Item"] != 1 or held["Stone_Brick_Item"] != 0:
    sys.exit("the bridge's items are still held: %s" % held)
# Watered, the dry tree grew from a sapling; the bricks opened the trade.
if records_now["OhTgi7zJ0qLk5YJerYKdQ"]["State"] == 0:
    sys.exit("the dry tree is saved dead: %s" % records_now["OhTgi7zJ0qLk5YJerYKdQ"])
if records_now["HlKN3nVkEWkyosWVSTURw"]["Enabled"] is not True:
    sys.exit("the trader is saved disabled")
for box in ("Xn7QV8Kc80qtf7zmHOsceQ", "wymJLJ1BwEqsnkRY4keYlQ"):
    if records_now[box]["Collected"] is not True:
        sys.exit("the box %s is saved unopened" % box)
if store.get("Current_Level_Index") != 1:
    sys.exit("the level index after the next button is %s" % store.get("Current_Level_Index"))
PY

# Before the chain only bare hands work, the dry tree is dead, the trade closed, and the
# boxes and the map piece are put away: a run that stops at once holds them so.
"$kelvar" --headless --seconds 1 --data-dir "$work/fresh" --save-on-exit > /dev/null
"$kelvar" --data-dir "$work/fresh" --print-store | python3 -c '
import json, sys
entries = json.loads(json.load(sys.stdin)["Scene_Save_Data"])["Saveables"]
records = {e["ID"]: json.loads(e["Data"]) for e in entries}
if records["OhTgi7zJ0qLk5YJerYKdQ"]["State"] != 0 or records["HlKN3nVkEWkyosWVSTURw"]["Enabled"] is not False:
    sys.exit("the dry tree and the trader at the start: %s %s"
             % (records["OhTgi7zJ0qLk5YJerYKdQ"], records["HlKN3nVkEWkyosWVSTURw"]))
shown = [i for i in ("Xn7QV8Kc80qtf7zmHOsceQ", "wymJLJ1BwEqsnkRY4keYlQ", "nv3ep9abUCnufHnVOrw4Q") if records[i]["Active"]]
if shown:
    sys.exit("shown before their quests: %s" % shown)
tools = {e["Class"]: json.loads(e["Data"])["Unlocked"] for e in entries if e["Class"].endswith("_Tool")}
unlocked = sorted(k for k, v in tools.items() if v)
if len(tools) != 7 or unlocked != ["Hand_Hit_Tool"]:
    sys.exit("tools at the start: %s" % tools)
' || fail "start"
echo "chain end-to-end: ok"
