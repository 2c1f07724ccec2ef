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

bash web/build.sh build/web/site
if [ ! -x "$build/bin/screen_picture" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target screen_picture >/dev/null
fi
NATIVE_BIN=$(pwd)/$build/bin WEB_SITE=$(pwd)/build/web/site \
  node --test web/tests/browser.test.mjs web/tests/visitor.test.mjs web/tests/server.test.mjs
