#!/usr/bin/env bash
# Installs what the tests need and is missing (tools/install-deps.sh),
# then builds everything three times and runs every test in each build:
# g++ with warnings as errors, g++ with AddressSanitizer and
# UndefinedBehaviorSanitizer, and clang++ with warnings as errors. Then
# clang-tidy, a build of the programs alone without the test libraries,
# the programs built with the default generator (Unix Makefiles), the
# packages, the Windows build with its tests under wine, and the web page:
# its build with emscripten and its tests in a headless Chromium against
# the release build's programs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/install-deps.sh tests

for variant in release sanitize clang; do
  dir=build/$variant
  case $variant in
    release) flags=(-DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-Werror) ;;
    sanitize) flags=(-DCMAKE_CXX_COMPILER=g++ -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    clang) flags=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Werror) ;;
  esac
  echo "== $variant build"
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $variant tests"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" -j "$jobs" --output-on-failure
done

echo "== clang-tidy"
bash tests/tidy.sh build/clang

echo "== programs alone"
bash tests/install/check_programs_only.sh build/programs-only

echo "== programs with the default generator"
# Unix Makefiles, which unlike Ninja makes no output's directory for it.
rm -rf build/make
cmake -S . -B build/make -G "Unix Makefiles" -DBUILD_TESTING=OFF >/dev/null
cmake --build build/make -j "$jobs" >/dev/null

echo "== packages"
bash tests/install/check_package.sh build/release

echo "== windows"
bash tests/windows/run.sh build/windows build/release

echo "== web page"
bash web/tests/run.sh build/release
