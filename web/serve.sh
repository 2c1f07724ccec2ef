#!/usr/bin/env bash
# Builds the web page (web/build.sh) and serves it at http://127.0.0.1:PORT/
# until stopped (Ctrl-C). The page makes no request beyond this server.
#
#   web/serve.sh [PORT]   PORT: 8000 unless given
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
case $port in
  ''|*[!0-9]*) echo "usage: bash web/serve.sh [PORT]" >&2; exit 2 ;;
esac
bash web/build.sh
exec node web/server.mjs build/web/site "$port"
