#!/usr/bin/env bash
# Runs a Windows program under wine, as the Windows build's tests do:
#
#   tools/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# The wine prefix is WINEPREFIX where that is set, else wine/ in the build
# directory the program lies in (the nearest directory above it that holds
# CMakeCache.txt), else ~/.cache/dosclassics-wine. It is made at the first
# run, under a lock, so that tests run in parallel make it once: no
# Mono or Gecko installer is asked for (they would wait for a click), and
# nothing needs a display or a terminal. Wine's own messages are off
# (WINEDEBUG=-all), so standard error holds the program's alone.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/wine-run.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }

if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  if [ -f "$dir/CMakeCache.txt" ]; then WINEPREFIX=$dir/wine; else WINEPREFIX=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/dosclassics-wine; fi
fi
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# The 64-bit loader itself: Debian's `wine` script asks for the 32-bit one
# as well, which a 64-bit program does not need.
loader=$(command -v wine64 || true)
[ -n "$loader" ] || [ ! -x /usr/lib/wine/wine64 ] || loader=/usr/lib/wine/wine64
[ -n "$loader" ] || loader=$(command -v wine || true)
[ -n "$loader" ] || { echo "tools/wine-run.sh: wine is not installed (tools/install-deps.sh tests)" >&2; exit 127; }

if [ ! -f "$WINEPREFIX/.made" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      "$loader" wineboot -i </dev/null >/dev/null 2>&1 || true
      # wineboot returns before the prefix is written out; the server's end says it is.
      wineserver -w 2>/dev/null || true
      [ -f "$WINEPREFIX/system.reg" ] || { echo "tools/wine-run.sh: could not make the wine prefix $WINEPREFIX" >&2; exit 1; }
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX/.lock"
fi
exec "$loader" "$@"
