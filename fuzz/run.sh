#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a
# copy of its seed corpus (corpus/<target>/), then prints the executions
# each reached. A target that fails (a finding) keeps its input under the
# build directory, and the script ends with status 1. A target whose fuzz
# support failed (its scratch file could not be made or written: a full
# disk, say) found nothing and keeps no input; the script then ends with
# status 2, unless a finding gives it 1.
#
#   fuzz/run.sh [target...]          all targets when none is named
#   FUZZ_SECONDS   time per target (default 20)
#   FUZZ_BUILD     build directory (default build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-20}
build=${FUZZ_BUILD:-$root/build/fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# Each target runs in a scratch directory of its own, which also takes the
# result files the programs' routines write (tiles.txt, txtfix.txt, ...).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
support_failed=0
printf '%-18s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp -r "$root/fuzz/corpus/$t" "$work/$t/corpus"
  log=$work/$t/log
  code=0
  (cd "$work/$t" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/$t/" corpus >"$log" 2>&1) || code=$?
  # 75 with its line: the support's own failure (fuzz/support/fuzz_support.h).
  status=ok
  if [ "$code" -eq 75 ] && grep -q '^fuzz support: ' "$log"; then
    status="not run, the fuzz support failed"
  elif [ "$code" -ne 0 ]; then
    status=FAILED
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%-18s %12s  %s\n' "$t" "${runs:-?}" "$status"
  case $status in
    ok) ;;
    FAILED)
      failed=1
      mkdir -p "$build/failures/$t"
      cp "$log" "$work/$t"/crash-* "$work/$t"/timeout-* "$work/$t"/leak-* "$work/$t"/oom-* \
        "$build/failures/$t/" 2>/dev/null || true
      echo "--- $t: the end of its log (all of it, and the input, in $build/failures/$t)"
      grep -v '^#[0-9]' "$log" | tail -25
      ;;
    *)
      support_failed=1
      grep '^fuzz support: ' "$log"
      ;;
  esac
done
if [ $failed -ne 0 ]; then exit 1; fi
if [ $support_failed -ne 0 ]; then exit 2; fi
exit 0
