#!/usr/bin/env bash
# tools/install-deps.sh against stand-ins for dpkg-query, apt-get, id and
# sudo: what it asks apt-get to do (or not), what it prints, its status.
#
# Usage: check_install_deps.sh
set -uo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps.sh
stubs=$(mktemp -d)
[ -d "$stubs" ] || exit 1
trap 'rm -rf "$stubs"' EXIT
failed=0

# With dpkg: dpkg-query knows every package but those in $MISSING; apt-get
# and sudo write what they were asked into $LOG.
mkdir "$stubs/dpkg"
cat > "$stubs/dpkg/dpkg-query" <<'EOF'
#!/bin/sh
for p in $MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'ii '
EOF
cat > "$stubs/dpkg/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* [$DEBIAN_FRONTEND] [$(readlink /proc/$$/fd/0)]" >> "$LOG"
EOF
cat > "$stubs/dpkg/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat > "$stubs/dpkg/sudo" <<'EOF'
#!/bin/sh
[ "$SUDO_OK" = yes ] || exit 1
[ "$1 $2" = "-n true" ] && exit 0
shift
echo "sudo" >> "$LOG"
exec "$@"
EOF
# Without dpkg: only the commands named in $HAVE, and pkg-config modules
# named in $MODULES.
mkdir "$stubs/plain"
for c in g++ cmake ninja pkg-config; do
  cat > "$stubs/plain/$c" <<'EOF'
#!/bin/sh
EOF
done
cat >> "$stubs/plain/pkg-config" <<'EOF'
for m in $MODULES; do [ "$m" = "$2" ] && exit 0; done
exit 1
EOF
chmod +x "$stubs"/*/*

# name | set | path | uid | sudo | missing (dpkg) or commands (plain) | modules
#      | status | apt-get log | what it prints ('' nothing, else a pattern)
cases=(
  "all there|tests|dpkg|0|no|||0|||"
  "programs need no test package|programs|dpkg|1000|no|libvterm-dev libgtest-dev clang||0|||"
  "root installs the missing|tests|dpkg|0|no|cmake libvterm-dev clang-tidy||0|apt-get update -qq [noninteractive] [/dev/null];apt-get install -y -qq --no-install-recommends cmake libvterm-dev clang-tidy [noninteractive] [/dev/null]|installing cmake libvterm-dev clang-tidy$"
  "a password-free sudo installs|programs|dpkg|1000|yes|ninja-build||0|sudo;apt-get update -qq [noninteractive] [/dev/null];sudo;apt-get install -y -qq --no-install-recommends ninja-build [noninteractive] [/dev/null]|installing ninja-build$"
  "no way to install: one line|programs|dpkg|1000|no|cmake libncurses-dev||1||^tools/install-deps.sh: missing cmake libncurses-dev; .*: apt-get update \&\& apt-get install cmake libncurses-dev$"
  "the web page needs emscripten, not the test packages|web|dpkg|0|no|emscripten chromium libvterm-dev||0|apt-get update -qq [noninteractive] [/dev/null];apt-get install -y -qq --no-install-recommends emscripten [noninteractive] [/dev/null]|installing emscripten$"
  "the tests need the browser too|tests|dpkg|0|no|chromium||0|apt-get update -qq [noninteractive] [/dev/null];apt-get install -y -qq --no-install-recommends chromium [noninteractive] [/dev/null]|installing chromium$"
  "no dpkg, all there|programs|plain|||g++ cmake ninja pkg-config|ncursesw|0|||"
  "no dpkg, a command and a module missing|programs|plain|||g++ cmake pkg-config||1||^tools/install-deps.sh: missing ninja, pkg-config module ncursesw; install them with the system's package manager$"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name set path uid sudo names modules status log shows <<<"$row"
  log_file=$stubs/log
  rm -f "$log_file"
  if [ "$path" = plain ]; then
    rm -rf "$stubs/have" && mkdir "$stubs/have"
    for c in $names; do ln -s "$stubs/plain/$c" "$stubs/have/$c"; done
    out=$(env -i PATH="$stubs/have" MODULES="$modules" /bin/bash "$script" "$set" 2>&1 </dev/null)
  else
    out=$(env -i PATH="$stubs/dpkg:/usr/bin:/bin" LOG="$log_file" FAKE_UID="$uid" SUDO_OK="$sudo" \
            MISSING="$names" /bin/bash "$script" "$set" 2>&1 </dev/null)
  fi
  got_status=$?
  got_log=$(paste -sd';' "$log_file" 2>/dev/null)
  [ "$got_status" = "$status" ] || { echo "FAIL: $name: status $got_status, expected $status"; failed=1; }
  [ "$got_log" = "$log" ] || { echo "FAIL: $name: apt-get was asked [$got_log], expected [$log]"; failed=1; }
  if [ -z "$shows" ]; then
    [ -z "$out" ] || { echo "FAIL: $name: printed [$out], expected nothing"; failed=1; }
  elif [ "$(wc -l <<<"$out")" != 1 ] || ! grep -Eq "$shows" <<<"$out"; then
    echo "FAIL: $name: printed [$out], expected one line matching [$shows]"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "install-deps: every case as expected"
exit "$failed"
