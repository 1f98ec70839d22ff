#!/bin/bash
# The commit-msg hook takes a well-formed message and refuses each malformed one.
set -u
hook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # expected status, description, message
  printf '%b' "$3" >"$work/msg"
  "$hook" "$work/msg" 2>/dev/null
  status=$?
  if [ "$status" -ne "$1" ]; then
    echo "FAIL: $2 (status $status, expected $1)"
    failed=1
  fi
}
long=$(printf 'x%.0s' $(seq 72))
check 0 "subject, blank line, body" "Short subject\n\nWhy it is made.\n"
check 0 "git's comment lines ignored" "Short subject\n\nWhy.\n# Please enter the commit message\n"
check 0 "a merge keeps git's subject" "Merge branch 'floors'\n"
check 1 "subject of 72 characters" "$long\n\nWhy.\n"
check 1 "no body" "Short subject\n"
check 1 "body only of blanks" "Short subject\n\n   \n"
check 1 "no blank second line" "Short subject\nWhy.\n"
exit $failed
