#!/usr/bin/env bash
# Runs a fuzz target for a bounded time, with the words of tests/fuzz/<target>.dict when
# there is one:
#   run_fuzz.sh <target> <seconds> <seed folder>...
# New inputs go to a scratch corpus (or to $KELVAR_FUZZ_CORPUS, kept, when set). A
# crash, a sanitizer report, a leak, a broken promise or an input that runs over 10 s
# fails the run, and the input is kept as findings/<target>/<kind>-<hash> beside the
# target; replay it with `<target> <that file>`.
set -euo pipefail
target="$1"
seconds="$2"
shift 2
findings="$(dirname "$target")/findings/$(basename "$target")"
mkdir -p "$findings"
if [[ -n ${KELVAR_FUZZ_CORPUS:-} ]]; then
  corpus="$KELVAR_FUZZ_CORPUS"
  mkdir -p "$corpus"
else
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
fi
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/")
dictionary="$(dirname "$0")/$(basename "$target").dict"  # words the target's inputs are made of
if [[ -f $dictionary ]]; then options+=(-dict="$dictionary"); fi
"$target" "${options[@]}" "$corpus" "$@"
