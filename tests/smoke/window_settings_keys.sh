#!/usr/bin/env bash
# The settings by keys alone in the window: Esc opens the panel, Tab moves the focus from
# the sound switch to the music switch, Enter turns the music off, and Esc closes the
# panel again (its Close is the panel's back button). The stored switches say what
# Enter did, and the last frame shows the game with no panel over it.
#   window_settings_keys.sh <kelvar executable>
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
kelvar=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
source "$here/../e2e/e2e_lib.sh"
start_display

first_quest_put_off "$work/data"  # no quest card covers the game when Esc comes
printf '%s\n' "1.0 key Escape down" "1.05 key Escape up" "1.5 key Tab down" "1.55 key Tab up" \
  "2.0 key Return down" "2.05 key Return up" "2.5 key Escape down" "2.55 key Escape up" > "$work/keys.txt"
run_window --seconds 3 --input "$work/keys.txt" --screenshot "$work/closed.png"

music=$(store_value "$work/data" 's.get("Settings_Music_On")')
sound=$(store_value "$work/data" 's.get("Settings_Sound_On")')
[ "$music" = "False" ] || [ "$music" = "0" ] || fail "Esc, Tab and Enter left the music switch at $music, not off"
[ "$sound" != "False" ] && [ "$sound" != "0" ] || fail "the focus pressed the sound switch, not the music one"

# The panel's face colour across its middle, where the game shows once it is closed.
python3 -c "
import sys; sys.path.insert(0, '$here'); import check_png
width, height, channels, rows = check_png.read_png('$work/closed.png')
panel = (51, 71, 102)
samples = [(x, y) for x in range(width // 8, width * 7 // 8, 8) for y in range(height // 3, height * 2 // 3, 8)]
on_panel = sum(1 for x, y in samples if tuple(rows[y][x * channels:x * channels + 3]) == panel)
sys.exit(0 if on_panel < len(samples) // 4 else 1)
" || fail "Esc did not close the settings panel"
echo "window settings by keys: ok"
