#!/usr/bin/env bash
# The suite on a busy machine: the whole ctest suite N times in a row
# (10 unless told) with every core busy, a busy loop for each core and one
# more; then N times on two cores only (taskset), under the same load, as
# on a small CI machine that has other work. It stops at the first run that
# fails and names the tests that failed; the run's whole output stays in
# BUILD_DIR/load-check.log.
#
#   tests/load-check.sh [-n N] [-c CPUS] [BUILD_DIR]
#
# Without BUILD_DIR it first builds build/load-check (g++, warnings as
# errors). CPUS are the two cores of the second half, as taskset -c takes
# them (0,1 unless told). The busy loops end with the script, however it
# ends; each also ends by itself once the script is gone.
set -euo pipefail
cd "$(dirname "$0")/.."
self=tests/load-check.sh

usage() {
  echo "usage: $self [-n N] [-c CPUS] [BUILD_DIR]" >&2
  exit 2
}
runs=10
cpus=0,1
while getopts n:c: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    c) cpus=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
case $runs in '' | *[!0-9]*) usage ;; esac
command -v taskset >/dev/null || {
  echo "$self: taskset is missing (util-linux)" >&2
  exit 1
}

build=${1:-}
if [ -z "$build" ]; then
  build=build/load-check
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-Werror >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi
[ -f "$build/CTestTestfile.cmake" ] || {
  echo "$self: $build holds no CTest build" >&2
  exit 1
}
log=$build/load-check.log

busy=()
suite=
stop() {
  # The suite first (ctest ends the tests it runs), then the loops.
  if [ -n "$suite" ]; then
    kill "$suite" 2>/dev/null || true
    wait "$suite" 2>/dev/null || true
  fi
  [ ${#busy[@]} -gt 0 ] || return 0
  kill "${busy[@]}" 2>/dev/null || true
  wait "${busy[@]}" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

cores=$(nproc)
script=$$
for ((i = 0; i <= cores; i++)); do
  # Spins; now and then it looks whether the script is still there, so
  # that not even a kill -9 of the script leaves it spinning.
  (
    trap - HUP INT TERM
    while kill -0 "$script" 2>/dev/null; do
      for ((k = 0; k < 200000; k++)); do :; done
    done
  ) &
  busy+=($!)
done
echo "== $((cores + 1)) busy loops on $cores cores"

# ctest N times, each as "$@" ctest ...; stops at the first failure. Each
# runs in the background so that a signal to the script is taken at once.
runs_of() {
  local what=$1 jobs=$2 run start status
  shift 2
  for ((run = 1; run <= runs; run++)); do
    start=$SECONDS
    ASAN_OPTIONS=detect_leaks=0 "$@" ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$log" 2>&1 &
    suite=$!
    status=0
    wait "$suite" || status=$?
    suite=
    if [ "$status" != 0 ]; then
      echo "$what: run $run of $runs FAILED after $((SECONDS - start)) s" >&2
      sed -n '/The following tests FAILED:/,$p' "$log" >&2
      echo "(the run's output: $log)" >&2
      exit 1
    fi
    echo "$what: run $run of $runs passed in $((SECONDS - start)) s"
  done
}

runs_of "every core busy, ctest -j $cores" "$cores"
runs_of "two cores ($cpus), ctest -j 2" 2 taskset -c "$cpus"
echo "== $runs runs passed each way"
