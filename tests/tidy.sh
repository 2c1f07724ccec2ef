#!/usr/bin/env bash
# clang-tidy over the programs, the shared routines and the platform layer,
# with the checks of .clang-tidy; fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The files: every C++ source but those of the tests, the benchmarks, the
# fuzz targets and the tools, so a new program's folder is in at once; and
# but the web and Windows builds' platform files (platform/web/,
# platform/windows/), which need their toolchains' headers and are not
# part of this build.
# Every file's findings and errors are shown: a file clang-tidy cannot
# process (a compile error, a bad option) fails the run as a finding does.
status=0
out=$(git ls-files '*.cpp' ':!tests/' ':!bench/' ':!fuzz/' ':!tools/' ':!platform/web/' ':!platform/windows/' |
      xargs -n1 -P "$(nproc 2>/dev/null || echo 2)" clang-tidy -p "$build" --quiet 2>&1) || status=$?
if [ "$status" -ne 0 ] || grep -qE "(warning|error):" <<<"$out"; then
  grep -vE "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$" <<<"$out" || true
  echo "clang-tidy: failed (status $status)"
  exit 1
fi
echo "clang-tidy: no findings"
