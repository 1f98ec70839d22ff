#!/usr/bin/env bash
# The Debian package of the build tree (cpack) names the packages the game needs, and,
# unpacked into a temporary folder (dpkg-deb -x), plays from another working folder
# as an install does.
#   deb_e2e.sh <build tree>
set -euo pipefail
build=$1
source "$(dirname "$0")/package_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/package/kelvar_*.deb)

# The libraries the binary links, found by dpkg-shlibdeps, and OpenGL and the font,
# which it opens at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2 libbullet libsqlite3 libgl1 fonts-dejavu-core; do
  [[ $depends =~ (^|, )$package ]] || fail "the package does not depend on $package: $depends"
done

dpkg-deb -x "$deb" "$work/root"
check_installed "$work/root/usr"
