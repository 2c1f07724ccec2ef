#!/usr/bin/env bash
# Installs what is missing for one set of work:
#
#   tools/install-deps.sh programs   build and run the seven programs
#   tools/install-deps.sh tests      also every test build, clang-tidy, the
#                                    fuzz targets, the Debian package and
#                                    the web page's build and browser tests
#   tools/install-deps.sh web        build the web page (web/build.sh):
#                                    emscripten, Node.js and npm
#
# On Debian and its derivatives each package is checked with dpkg-query and
# the missing ones are installed with apt-get, as root or through a sudo
# that asks no password; otherwise the script stops with one line naming
# the command to run. Without dpkg it checks the commands and pkg-config
# modules themselves and names what is missing. When nothing is missing it
# installs nothing and prints nothing.
set -euo pipefail
self=tools/install-deps.sh

set_name=${1:-}
case $set_name in
  programs | tests | web) ;;
  *)
    echo "usage: $self programs|tests|web" >&2
    exit 2
    ;;
esac

# A C++20 compiler, CMake with Ninja, and ncursesw found through pkg-config.
packages=(g++ cmake ninja-build pkg-config libncurses-dev)
if [ "$set_name" = tests ]; then
  # libvterm reads back the terminal tests; clang with its sanitizer and
  # libFuzzer runtime builds the clang variant and the fuzz targets; groff
  # and man-db check the man pages; locales for the UTF-8 terminal runs;
  # dpkg-dev (dpkg-shlibdeps) and file let CPack compute the package's
  # dependencies, and lintian checks the package; ncurses-base holds the
  # terminfo entries the tests use (xterm-256color, linux, vt100, xterm-mono,
  # dumb) and ncurses-bin the tic that compiles the hand-made ones.
  packages+=(libvterm-dev libgtest-dev clang clang-tidy libclang-rt-dev groff-base man-db
             locales dpkg-dev file lintian ncurses-base ncurses-bin)
  # The Windows build and its tests: Debian's mingw-w64 cross compiler,
  # GoogleTest's sources to build with it, and wine to run the programs.
  packages+=(g++-mingw-w64-x86-64 googletest wine wine64)
fi
if [ "$set_name" = web ] || [ "$set_name" = tests ]; then
  # The web page: Debian's emscripten (with its Node.js), npm for xterm.js
  # and the test driver (a Node.js that brings its own npm needs no
  # package), and Chromium for the browser tests.
  packages+=(emscripten)
  command -v npm >/dev/null || packages+=(npm)
  [ "$set_name" = tests ] && packages+=(chromium)
fi

with_dpkg() {
  local missing=() p
  for p in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" = "ii " ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local as
  if [ "$(id -u)" = 0 ]; then
    as=(env)
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as=(sudo -n env)
  else
    echo "$self: missing ${missing[*]}; install them as root with: apt-get update && apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "$self: installing ${missing[*]}"
  "${as[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null
  "${as[@]}" DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# Without dpkg: what the build and the tests call, by name.
without_dpkg() {
  local missing=() c m
  command -v g++ >/dev/null || command -v c++ >/dev/null || missing+=("a C++20 compiler")
  for c in cmake ninja pkg-config; do
    command -v "$c" >/dev/null || missing+=("$c")
  done
  local modules=(ncursesw)
  if [ "$set_name" = web ] || [ "$set_name" = tests ]; then
    for c in emcc node npm; do
      command -v "$c" >/dev/null || missing+=("$c")
    done
  fi
  if [ "$set_name" = tests ]; then
    command -v chromium >/dev/null || missing+=("chromium")
  fi
  if [ "$set_name" = tests ]; then
    modules+=(vterm gtest)
    for c in clang++ clang-tidy groff man lintian tic x86_64-w64-mingw32-g++-posix wine; do
      command -v "$c" >/dev/null || missing+=("$c")
    done
    if command -v clang++ >/dev/null &&
       ! echo 'int main() {}' | clang++ -x c++ -fsanitize=address,undefined -o /dev/null - 2>/dev/null; then
      missing+=("clang's sanitizer runtime")
    fi
  fi
  if command -v pkg-config >/dev/null; then
    for m in "${modules[@]}"; do
      pkg-config --exists "$m" || missing+=("pkg-config module $m")
    done
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  local list
  list=$(printf '%s, ' "${missing[@]}")
  echo "$self: missing ${list%, }; install them with the system's package manager" >&2
  return 1
}

if command -v dpkg-query >/dev/null && command -v apt-get >/dev/null; then
  with_dpkg
else
  without_dpkg
fi
