#!/usr/bin/env bash
# End to end: the launch and what it promises about the save. One run at a time plays a
# data folder; a stop signal at any moment of the start ends the run with its log whole
# and the stored game kept; printing the store leaves the folder as it was; a brand-new
# save and an unreachable display are told in plain words.
set -euo pipefail
kelvar="$1"
source "$(dirname "$0")/e2e_lib.sh"
make_work

# A brand-new save: the layout check's own line, then what it means.
"$kelvar" --headless --seconds 0.1 --data-dir "$work/new" > "$work/new.log"
grep -A1 '\] Game data invalid!$' "$work/new.log" | tail -1 | grep -q '\] No saved game was found; a new game starts\.$' ||
  fail "no plain line after 'Game data invalid!' on a new save: $(cat "$work/new.log")"

# A second run on the same folder is refused in one line and writes nothing. The first
# is held still meanwhile, so whatever the store holds then is the first run's.
"$kelvar" --headless --seconds 100000 --level 2 --data-dir "$work/one" > /dev/null 2>&1 &
first=$!
wait_until_saved "$work/one"
kill -STOP "$first"
"$kelvar" --data-dir "$work/one" --print-store > "$work/one.before"
set +e
"$kelvar" --headless --seconds 1 --level 7 --save-on-exit --data-dir "$work/one" > "$work/second.out" 2> "$work/second.err"
code=$?
set -e
"$kelvar" --data-dir "$work/one" --print-store > "$work/one.after"
kill -CONT "$first"
kill -TERM "$first"
wait "$first" || true
[ "$code" -eq 1 ] || fail "a second run on one folder exited $code, not 1"
[ "$(wc -l < "$work/second.err")" -eq 1 ] && grep -q "in use by another run" "$work/second.err" ||
  fail "the second run did not say in one line that the save is in use: $(cat "$work/second.err")"
[ ! -s "$work/second.out" ] || fail "the refused run logged: $(cat "$work/second.out")"
cmp -s "$work/one.before" "$work/one.after" || fail "the refused run changed the first run's save"

# A stop signal at any moment of the start: exit 128 + the signal, the log ends with what
# became of the save, and the stored game (777 coins) is never replaced by a fresh one.
# The row at 0 s is launched with both signals blocked, as a launcher may hold them until
# the game can take them: the signal is then already pending when the game starts.
"$kelvar" --headless --seconds 1 --data-dir "$work/s" --save-on-exit > /dev/null
python3 - "$work/s/kelvar.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE entries SET value = 777 WHERE key = 'Coins'")
db.commit()
PY
python3 - "$kelvar" "$work/s" <<'PY'
import signal, subprocess, sys, time
kelvar, data = sys.argv[1], sys.argv[2]
rows = [(0.0, signal.SIGTERM, True), (0.1, signal.SIGINT, False), (0.2, signal.SIGTERM, False),
        (0.3, signal.SIGINT, False), (0.4, signal.SIGTERM, False), (0.5, signal.SIGINT, False)]
ends = ("Game Data Saved!", "Game data not saved: the saved game has not been restored yet.")
def block():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
failures = []
for delay, sig, blocked in rows:
    run = subprocess.Popen([kelvar, "--headless", "--seconds", "100000", "--data-dir", data],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=block if blocked else None)
    if blocked:
        run.send_signal(sig)
    time.sleep(delay)
    if not blocked:
        run.send_signal(sig)
    log = run.communicate(timeout=120)[0].decode().splitlines()
    texts = [line.split("] ", 1)[-1] for line in log]
    row = "%s at %.1f s" % (signal.Signals(sig).name, delay)
    if run.returncode != 128 + sig:
        failures.append("%s: exit %s, not %d" % (row, run.returncode, 128 + sig))
    elif "Stopped by signal %d." % sig not in texts or texts[-1] not in ends:
        failures.append("%s: the log is not whole: %s" % (row, log[-3:]))
    coins = subprocess.run([kelvar, "--data-dir", data, "--print-store"], capture_output=True, text=True).stdout
    if '"Coins": 777' not in coins:
        failures.append("%s: the stored game was replaced: %s" % (row, coins[:200]))
sys.exit("\n".join(failures) or None)
PY

# Printing the store leaves the folder byte for byte as it was, names included: a store
# closed cleanly, and one whose run was killed so that its log still holds commits.
snapshot() { (cd "$1" && for f in *; do printf '%s ' "$f"; sha256sum < "$f"; done); }
"$kelvar" --headless --seconds 1 --data-dir "$work/p" --save-on-exit > /dev/null
"$kelvar" --headless --seconds 100000 --data-dir "$work/k" > /dev/null 2>&1 &
killed=$!
wait_until_saved "$work/k"
kill -KILL "$killed"
wait "$killed" || true
[ -s "$work/k/kelvar.db-wal" ] || fail "the killed run left no log to read"
for dir in "$work/p" "$work/k"; do
  snapshot "$dir" > "$work/print.before"
  "$kelvar" --data-dir "$dir" --print-store > "$work/print.out"
  snapshot "$dir" > "$work/print.after"
  diff "$work/print.before" "$work/print.after" > /dev/null || fail "--print-store changed $dir: $(diff "$work/print.before" "$work/print.after")"
  grep -q '"Save_Data_Version": 5' "$work/print.out" || fail "--print-store did not print the save of $dir"
done

# A display that does not answer is named, in one line that points at --headless.
set +e
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 timeout 10 "$kelvar" --data-dir "$work/w" > "$work/display.out" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || fail "an unreachable display must exit 1, not $code"
[ "$(wc -l < "$work/display.out")" -eq 1 ] && grep -q "the display ':987' could not be opened.*--headless" "$work/display.out" ||
  fail "the unreachable display is not named in one line: $(cat "$work/display.out")"
echo "start-up end-to-end: ok"
