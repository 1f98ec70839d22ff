#!/usr/bin/env bash
# End to end: a game saved with the first quest started, launched again three times, on
# content whose first quest opens a once-only found-item popup when it starts. The first
# run taps the quest popup's start button and then the found-item popup's button; each
# relaunch finds the quest current again and no found-item popup to tap. Every run
# appends to one analytics file (--analytics), which holds one start of the quest.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work
popup_content "$work/content"

printf '%s\n' "1.0 click $quest_start_button" "1.5 click $found_item_button" > "$work/first.txt"
printf '%s\n' "1.5 click $found_item_button" > "$work/again.txt"
run() {
  "$kelvar" --headless --seconds 2 --content "$work/content" --data-dir "$work/data" --save-on-exit \
    --analytics "$work/analytics.jsonl" --input "$1" > "$2"
}
run "$work/first.txt" "$work/first.log"
grep -q 'Current quest: Quest_Wood' "$work/first.log" || fail "the first run did not start the wood quest"
grep -q 'Scripted click' "$work/first.log" && fail "a button was not there to tap: $(grep 'Scripted click' "$work/first.log")"
[ "$(quest_starts "$work/analytics.jsonl" Quest_Wood)" = 1 ] || fail "the first run did not send the quest's start"

for launch in 1 2 3; do
  run "$work/again.txt" "$work/again$launch.log"
  grep -q 'Current quest: Quest_Wood' "$work/again$launch.log" || fail "relaunch $launch: the wood quest is not current"
  grep -q "Scripted click: the button at \"$found_item_button\" is not interactable now" "$work/again$launch.log" ||
    fail "relaunch $launch showed the once-only popup again"
done
starts=$(quest_starts "$work/analytics.jsonl" Quest_Wood)
[ "$starts" = 1 ] || fail "one real start, $starts start events sent"
echo "replay end-to-end: ok"
