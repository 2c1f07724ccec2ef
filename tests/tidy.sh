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
# The Windows layer, with the mingw-w64 toolchain's headers, where it is
# installed: the Windows build's compile commands (configured beside the
# build, in BUILD-windows), clang for the Windows target, and the C++ and
# C headers of mingw-w64 (its GCC's own intrinsics headers are not
# clang's).
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake -S . -B "$build-windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/windows.cmake \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  windows_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++
                "--extra-arg=-isystem$gcc_dir/include/c++" "--extra-arg=-isystem$gcc_dir/include/c++/x86_64-w64-mingw32"
                --extra-arg=-isystem/usr/x86_64-w64-mingw32/include)
  out=$(git ls-files 'platform/windows/*.cpp' |
        xargs -n1 -P "$(nproc 2>/dev/null || echo 2)" clang-tidy -p "$build-windows" --quiet "${windows_args[@]}" 2>&1) ||
    status=$?
  if [ "$status" -ne 0 ] || grep -qE "(warning|error):" <<<"$out"; then
    grep -vE "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$" <<<"$out" || true
    echo "clang-tidy: the Windows layer failed (status $status)"
    exit 1
  fi
fi
echo "clang-tidy: no findings"
