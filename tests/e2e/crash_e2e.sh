#!/usr/bin/env bash
# End to end: the headless game killed outright (SIGKILL) 200 times over one store, at
# seeded random moments while it plays and saves every few milliseconds; after every kill
# the store holds one whole save and the next launch restores it (crash_check.py says
# what is checked). A launch lives for a few seconds of game time: the player takes the
# first quest, walks over the first items, strikes the first tree and rock, then walks
# in squares; each launch plays the same input from the state it restored.
set -euo pipefail
kelvar="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=Canvas/Game_Screen/World_Popups/Found_Item_Popup/Button
world=Game_Elements/World_Items_Patch

walk() {  # walk FROM TO DX DY: one drag from the screen's middle
  printf '%s down 540 960\n%s drag %s %s\n%s up %s %s\n' "$1" "$1" "$3" "$4" "$2" $((540 + $3)) $((960 + $4))
}
{
  echo '0.5 click Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button'
  walk 0.8 1.2 300 0
  echo "1.5 click $found"
  for t in 2.0 2.3 2.6 2.9 3.2; do echo "$t hit $world/Tree"; done
  walk 3.5 3.8 300 0
  echo "4.5 click $found"
  for t in 5.0 5.3 5.6 5.9 6.2; do echo "$t hit $world/Rock"; done
  for start in 7 9 11; do
    walk $start.0 $start.2 0 300; walk $start.3 $start.5 300 0
    walk $start.6 $start.8 0 -300; walk $((start + 1)).0 $((start + 1)).2 -300 0
  done
} > "$work/input.txt"
python3 "$here/crash_check.py" --data-dir "$work/data" --kills "${CRASH_KILLS:-200}" --seed 19 \
  "$kelvar" --input "$work/input.txt"
