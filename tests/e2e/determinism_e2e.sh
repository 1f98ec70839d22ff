#!/usr/bin/env bash
# Determinism: two headless runs with the same seed and the same input file (a tree felled
# far from the player, whose drops fly out at random and lie where they land, then a walk
# past items and the trader, 40 s of game time with two autosaves) leave byte-identical
# saved stores; another seed throws the drops elsewhere.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

for t in 1.0 1.1 1.2 1.3 1.4 1.5; do echo "$t hit Game_Elements/World_Items_Patch/Tree"; done > "$work/play.txt"
printf '2.0 down 540 960\n2.0 drag 200 250\n6 up 740 1210\n7 down 540 960\n7 drag -300 0\n12 up 240 960\n' \
  >> "$work/play.txt"
run() {  # run NAME SEED: plays the script and prints the saved store to NAME.json
  "$kelvar" --headless --seconds 40 --seed "$2" --data-dir "$work/$1" --input "$work/play.txt" --save-on-exit \
    > /dev/null 2>&1 || fail "run $1 failed"
  "$kelvar" --data-dir "$work/$1" --print-store > "$work/$1.json"
}
run first 7
run again 7
run other 8
grep -q 'Lying_Drops' "$work/first.json" || fail "the felled tree's drops are not in the save"
cmp -s "$work/first.json" "$work/again.json" ||
  fail "the same seed and input saved different stores: $(diff "$work/first.json" "$work/again.json" | head -c 400)"
! cmp -s "$work/first.json" "$work/other.json" || fail "another seed saved the same store: the seed reaches nothing"
