#!/usr/bin/env bash
# Writes the README's screen pictures (docs/screens/) anew from the
# programs as they are now: builds screen_picture and the programs in
# build/screens, then runs each program on its bundled sample on a
# pseudo-terminal and saves the screen as NAME.svg and NAME.txt. Run it
# after a change to what a program shows; the test command fails until
# the pictures match.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/screens

bash tools/install-deps.sh tests
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target screen_picture >/dev/null
mkdir -p docs/screens
"$build/bin/screen_picture" --all samples docs/screens
git status --short docs/screens 2>/dev/null || true
