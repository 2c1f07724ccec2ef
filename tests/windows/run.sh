#!/usr/bin/env bash
# The Windows build and its tests: cross-compiles the programs with
# mingw-w64 (cmake/windows.cmake, warnings as errors) into BUILD_DIR and
# runs its tests under wine, in a wine prefix of its own (BUILD_DIR/wine).
# The tests that hold the Windows programs to the Unix ones take them from
# HOST_BUILD, a build of this checkout for this machine.
#
#   bash tests/windows/run.sh [BUILD_DIR [HOST_BUILD]]   (build/windows, build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build/windows}
host=${2:-build/release}
jobs=$(nproc 2>/dev/null || echo 2)

host=$(cd "$host" && pwd)
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/windows.cmake -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS=-Werror -DHOST_BUILD="$host" >/dev/null
cmake --build "$dir" -j "$jobs"

export WINEPREFIX
WINEPREFIX=$(cd "$dir" && pwd)/wine
# The wine server outlives a run by a few seconds; it goes with this script.
trap 'wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir "$dir" -j "$jobs" --output-on-failure
