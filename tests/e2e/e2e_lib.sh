# Helpers shared by the end-to-end scripts; source it after setting $kelvar.

# hold_hint_seen DATA_DIR: makes the store of DATA_DIR one in which the hold-to-repeat hint
# has had all its showings, for runs whose scripted taps must not meet it (it blocks input
# for 3 s the first times an auto-repeat button appears).
hold_hint_seen() {
  "$kelvar" --headless --seconds 0 --data-dir "$1" > /dev/null 2>&1
  python3 - "$1/kelvar.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO entries VALUES ('Hold_To_Auto_Tap_Shown', 3)")
db.commit()
PY
}
