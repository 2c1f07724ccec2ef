#!/usr/bin/env bash
# The web page's benchmark: builds the site (web/build.sh) and the native
# half (web_native_bench, in BUILD), then times both and prints the
# figures that bench/README.md records.
#
#   bench/web/run.sh [BUILD] [rounds]   BUILD: a native build (build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
rounds=${2:-7}

bash web/build.sh build/web/site
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target web_native_bench >/dev/null
times=$(mktemp)
trap 'rm -f "$times"' EXIT
"$build/bin/web_native_bench" samples "$rounds" > "$times"
NATIVE_BIN=$(pwd)/$build/bin node bench/web/web_bench.mjs "$times" "$rounds" "$build/bin/web_native_bench"
