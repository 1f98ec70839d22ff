#!/usr/bin/env bash
# End to end: the headless game killed outright (SIGKILL) 200 times, at seeded random
# moments while it plays and saves after nearly every frame; after every kill the store
# holds one whole save and the next launch restores it (crash_check.py says what is
# checked). A launch lives for a few seconds of game time while the autoplay bot plays on
# from the state it restored, through the quest chain and, once the level is completed,
# into the next one. The kills run in chains at once, each over a store of its own
# (CRASH_CHAINS, by default one for every two processors, at most four), which together
# cover the game's course as one chain would.
#
# crash_e2e.sh KELVAR [OPTIMISED_KELVAR]: the second, when it is there and no older than
# the first (else it may be a build of older sources), is the one killed: a kill test of
# the store gains nothing from the sanitizers, and the optimised game starts and saves
# several times faster. CRASH_KILLS=N runs more or fewer kills.
set -euo pipefail
kelvar="$1"
if [ -n "${2:-}" ] && [ -x "$2" ] && [ ! "$2" -ot "$1" ]; then
  kelvar="$2"
elif [ -n "${2:-}" ]; then
  echo "crash: $2 is missing or older than $1; killing $1" >&2
fi
source "$(dirname "$0")/e2e_lib.sh"
make_work
processors=$(nproc)
chains=${CRASH_CHAINS:-$(( processors / 2 < 1 ? 1 : (processors / 2 > 4 ? 4 : processors / 2) ))}
echo "crash: killing $kelvar; chains of kills at once: $chains"
python3 "$(dirname "$0")/crash_check.py" --data-dir "$work/data" --kills "${CRASH_KILLS:-200}" --seed 19 \
  --chains "$chains" "$kelvar" --autoplay --keep-playing
