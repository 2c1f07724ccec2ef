#!/usr/bin/env bash
# The web page's tests: builds the site (web/build.sh), then runs
# web/tests/browser.test.mjs and visitor.test.mjs in Debian's Chromium,
# headless, against the native programs and screen_picture of a test
# build, and server.test.mjs against the site's server.
#
#   web/tests/run.sh [BUILD]   BUILD: the native test build (build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}

# The site built into an absolute folder, which the build names as it is.
site=$(pwd)/build/web/site
mkdir -p build/web
bash web/build.sh "$site" | tee build/web/build.log
if ! tail -n 1 build/web/build.log | grep -qxF "web/build.sh: the site is in $site"; then
  echo "web/tests/run.sh: web/build.sh named the site as: $(tail -n 1 build/web/build.log)" >&2
  exit 1
fi
if [ ! -x "$build/bin/screen_picture" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target screen_picture >/dev/null
fi
NATIVE_BIN=$(pwd)/$build/bin WEB_SITE=$(pwd)/build/web/site \
  node --test web/tests/browser.test.mjs web/tests/visitor.test.mjs web/tests/server.test.mjs
