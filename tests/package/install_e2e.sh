#!/usr/bin/env bash
# The game installed into a temporary prefix (cmake --install) lays out the FHS way and
# plays from another working folder with the content installed beside it.
#   install_e2e.sh <build tree>
set -euo pipefail
build=$1
source "$(dirname "$0")/package_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || fail "cmake --install failed"
check_installed "$work/prefix"
