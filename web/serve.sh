#!/usr/bin/env bash
# Builds the web page (web/build.sh) and serves it at http://127.0.0.1:8000/
# until stopped (Ctrl-C). The page makes no request beyond this server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash web/build.sh
echo "Serving the page at http://127.0.0.1:8000/ (Ctrl-C stops)"
exec node web/server.mjs build/web/site 8000
