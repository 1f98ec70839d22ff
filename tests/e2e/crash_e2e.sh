#!/usr/bin/env bash
# End to end: the headless game killed outright (SIGKILL) 200 times over one store, at
# seeded random moments while it plays and saves every few milliseconds; after every kill
# the store holds one whole save and the next launch restores it (crash_check.py says
# what is checked). A launch lives for a few seconds of game time while the autoplay bot
# plays on from the state it restored, through the quest chain and, once the level is
# completed, into the next one.
set -euo pipefail
kelvar="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/crash_check.py" --data-dir "$work/data" --kills "${CRASH_KILLS:-200}" --seed 19 \
  "$kelvar" --autoplay --keep-playing
