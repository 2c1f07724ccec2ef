#!/usr/bin/env bash
# Builds the web page: the seven programs compiled to WebAssembly with
# emscripten (emcmake, from the same CMake files, in build/web), and the
# static site in build/web/site: the page (web/), xterm.js from the npm
# packages pinned by web/package-lock.json, the programs and the samples.
# Installs what is missing first (tools/install-deps.sh web).
#
#   web/build.sh [SITE]   the site into SITE instead of build/web/site
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
site=${1:-build/web/site}

bash tools/install-deps.sh web
# The npm packages, exactly as the lock file pins them, again only when
# the lock file has changed since.
stamp=web/node_modules/.installed-from-lock
if ! cmp -s web/package-lock.json "$stamp" 2>/dev/null; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp web/package-lock.json "$stamp"
fi

# Debian's emscripten runs its JavaScript optimiser with Node, which finds
# Debian's node modules (acorn) only on this path.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
log=build/web-build.log
mkdir -p build
if ! { emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build/web -j "$(nproc 2>/dev/null || echo 2)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "web/build.sh: the build failed" >&2
  exit 1
fi

rm -rf "$site"
mkdir -p "$site/bin" "$site/xterm" "$site/samples"
cp web/index.html web/app.js web/run.js web/program.js web/tty.js web/text.js web/style.css web/icon.svg "$site/"
cp build/web/page/page_codes.js "$site/"
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css "$site/xterm/"
cp build/web/bin/*.js build/web/bin/*.wasm "$site/bin/"
# The catalogue the page lists (the build's, from each program's program()
# line) and the samples it names.
cp build/web/programs.json "$site/"
node -e 'for (const p of require(process.argv[1]).programs) if (p.sample) console.log(p.sample)' \
  "$root/build/web/programs.json" | sort -u | while read -r name; do cp "samples/$name" "$site/samples/"; done
# The service worker that keeps the site for offline use, named by what
# this build holds, with the list of what it keeps.
(cd "$site" && find . -type f ! -name sw.js ! -name .files | sed 's|^\./||' | LC_ALL=C sort) > "$site/.files"
version=$(cd "$site" && xargs sha256sum < .files | sha256sum | cut -c1-16)
files=$(node -e 'const fs = require("fs");
  const list = fs.readFileSync(process.argv[1], "utf8").trim().split("\n");
  console.log(JSON.stringify(["./", ...list]))' "$site/.files")
rm "$site/.files"
sed "s|@VERSION@|$version|; s|@FILES@|$files|" web/sw.js > "$site/sw.js"
case $site in
  /*) echo "web/build.sh: the site is in $site" ;;  # an absolute folder as it is
  *) echo "web/build.sh: the site is in $root/$site" ;;
esac
