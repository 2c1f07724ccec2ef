#!/usr/bin/env bash
# The programs build without what only the tests need. With libvterm and
# GoogleTest out of reach (pkg-config sees ncursesw alone, find_package of
# GTest disabled), a fresh configure with tests off and its build succeed,
# and bin/ holds exactly the programs the build declares (programs.txt).
# The same configure with tests on must fail, or the two were never out of
# reach.
#
# Usage: check_programs_only.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
build=$1

pcdir=$(pkg-config --variable=pcfiledir ncursesw) || {
  echo "FAIL: pkg-config finds no ncursesw"
  exit 1
}
only_ncursesw=$(mktemp -d)
trap 'rm -rf "$only_ncursesw"' EXIT
ln -s "$pcdir/ncursesw.pc" "$only_ncursesw/"
hide=(env PKG_CONFIG_LIBDIR="$only_ncursesw" PKG_CONFIG_PATH=)
configure=(cmake -S . -B "$build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

rm -rf "$build"
if out=$("${hide[@]}" "${configure[@]}" -DBUILD_TESTING=ON 2>&1); then
  echo "FAIL: with tests on, the configure succeeded without libvterm and GoogleTest"
  exit 1
fi

rm -rf "$build"
if ! out=$("${hide[@]}" "${configure[@]}" -DBUILD_TESTING=OFF 2>&1); then
  echo "$out"
  echo "FAIL: configure with tests off, without libvterm and GoogleTest"
  exit 1
fi
if ! out=$("${hide[@]}" cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" 2>&1); then
  echo "$out"
  echo "FAIL: build with tests off"
  exit 1
fi

want=$(sort "$build/programs.txt")
got=$(ls -A "$build/bin" 2>/dev/null | sort)
if [ "$want" != "$got" ]; then
  echo "FAIL: $build/bin holds [${got//$'\n'/ }], expected [${want//$'\n'/ }]"
  exit 1
fi
echo "programs alone: configured and built without libvterm and GoogleTest"
