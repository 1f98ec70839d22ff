#!/usr/bin/env bash
# Builds a floor's probe twice: the legal one (an include from the floor itself) must
# build, the planted one (an include of `header`, from a floor above) must fail because
# `header` is not found on the floor's view, and for no other reason.
# Usage: planted_include.sh <build dir> <legal target> <planted target> <header>
set -u
build=$1 legal=$2 planted=$3 header=$4

if ! out=$(cmake --build "$build" --target "$legal" 2>&1); then
  echo "the legal probe $legal does not build:"
  echo "$out"
  exit 1
fi
if out=$(cmake --build "$build" --target "$planted" 2>&1); then
  echo "the planted include of $header built: the floor sees above itself"
  exit 1
fi
# clang says "'h' file not found", g++ "h: No such file or directory".
missing="'$header' file not found|$header: No such file or directory"
if ! grep -Eq "$missing" <<<"$out"; then
  echo "the planted probe $planted did not fail on '$header' not found:"
  echo "$out"
  exit 1
fi
if grep "error:" <<<"$out" | grep -Evq "$missing"; then
  echo "the planted probe $planted failed with more than the missing header:"
  echo "$out"
  exit 1
fi
echo "$header is out of sight of the floor, as it must be"
