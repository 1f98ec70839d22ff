#!/usr/bin/env bash
# End to end: `kelvar --check-content` on the shipped content prints one summary line
# with no errors and no warnings and exits 0; on a copy with a refused file it names the
# file and exits 1.
set -euo pipefail
kelvar="$1"
content="$(cd "$(dirname "$0")/../.." && pwd)/content"
source "$(dirname "$0")/e2e_lib.sh"
make_work

"$kelvar" --check-content > "$work/clean.out" 2>&1 || { cat "$work/clean.out" >&2; fail "the shipped content has errors"; }
[ "$(wc -l < "$work/clean.out")" -eq 1 ] || { cat "$work/clean.out" >&2; fail "the shipped content is not reported clean"; }
grep -Eq '^.*/content: [0-9]+ files, 0 errors, 0 warnings$' "$work/clean.out" || { cat "$work/clean.out" >&2; fail "no clean summary"; }

cp -r "$content" "$work/content"
printf '{ "Object": { "Name": "Broken", "Components": [ { "Class": "No_Such_Class" } ] } }\n' \
  > "$work/content/templates/Broken.json"
status=0
"$kelvar" --check-content --content "$work/content" > "$work/broken.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a refused template exited $status, not 1"
grep -q 'Broken' "$work/broken.out" || { cat "$work/broken.out" >&2; fail "the refused template is not named"; }
echo "content check e2e: ok"
