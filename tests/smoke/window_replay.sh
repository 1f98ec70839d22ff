#!/usr/bin/env bash
# A game saved with the first quest started (by a headless run, on content whose first
# quest opens a once-only found-item popup when it starts), launched in the window: the
# found-item popup does not come back, and the window's analytics.jsonl holds the
# session's start but no second start of the quest. Kept short, as the window smoke test.
#   window_replay.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
source "$here/../e2e/e2e_lib.sh"
start_display
popup_content "$work/content"

printf '%s\n' "1.0 click $quest_start_button" > "$work/first.txt"
"$kelvar" --headless --seconds 1.5 --content "$work/content" --data-dir "$work/data" --save-on-exit \
  --input "$work/first.txt" > "$work/first.log"
grep -q 'Current quest: Quest_Wood' "$work/first.log" || fail "the headless run did not start the wood quest"

printf '%s\n' "1.2 click $found_item_button" > "$work/again.txt"
run_window --content "$work/content" --seconds 1.5 --input "$work/again.txt" 2> "$work/window.err"
grep -q "Scripted click: the button at \"$found_item_button\" is not interactable now" "$work/window.err" ||
  fail "the window showed the once-only popup again"
analytics="$work/data/analytics.jsonl"
grep -q '"kind":"initialise"' "$analytics" || fail "the window wrote no analytics"
starts=$(quest_starts "$analytics" Quest_Wood)
[ "$starts" = 0 ] || fail "the window sent the restored quest's start again ($starts times)"
echo "window replay: ok"
