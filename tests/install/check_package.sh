#!/usr/bin/env bash
# Builds the packages of a build with CPack and checks them:
# - the tarball and the Debian package hold exactly the build's programs
#   (its table, BUILD_DIR/programs.tsv), their man pages and the suite's
#   overview page dosclassics(7) (compressed), the copyright file, the
#   changelog and the programs' samples in the documentation's examples
#   directory;
# - the Debian package's dependencies were computed by dpkg-shlibdeps: libc6
#   with its version, and the terminfo library's package, which the
#   programs open only at a terminal and link no copy of;
# - lintian, with its informational and pedantic tags too, finds nothing
#   in the Debian package;
# - as root, `dpkg -i` installs it, each installed program run on its
#   installed sample as its man page's EXAMPLES runs it, the keys its waits
#   take typed, ends with status 0, prints something, writes its result
#   file and the same transcript and result file as the build's own
#   program, man finds the pages, and `dpkg -r` takes it all away again.
#   Elsewhere it says why it skipped this step.
#
# Usage: check_package.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
name=dosclassics
source "$(dirname "$0")/../../tools/program-table.sh"
read_programs "$build" || exit 1
mapfile -t samples < <(samples_of_programs)

scratch=$(mktemp -d)
[ -d "$scratch" ] || exit 1
installed=0
cleanup() {
  [ "$installed" = 1 ] && dpkg -r "$name" >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Exactly the programs in BIN, their pages in MAN/man1 and the overview in
# MAN/man7, the copyright file, the changelog and the samples in DOC, given
# as a listing of file paths (directories left out).
check_files() {
  local what=$1 bin=$2 man=$3 doc=$4 listing=$5 want p
  want=$( (for p in "${programs[@]}"; do echo "$bin/$p"; echo "$man/man1/$p.1.gz"; done
          echo "$man/man7/$name.7.gz"
          for p in "${samples[@]}"; do echo "$doc/examples/$p"; done
          echo "$doc/copyright"; echo "$doc/changelog.gz") | sort)
  [ "$want" = "$(sort <<<"$listing")" ] ||
    fail "$what holds:"$'\n'"$listing"$'\n'"expected:"$'\n'"$want"
}

pack() {  # pack GENERATOR: the package file it made, on standard output
  local out=$scratch/$1
  if ! log=$(cpack --config "$build/CPackConfig.cmake" -G "$1" -B "$out" 2>&1); then
    echo "$log" >&2
    return 1
  fi
  find "$out" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.tar.gz' \)
}

if tgz=$(pack TGZ) && [ -f "$tgz" ]; then
  top=$(basename "$tgz" .tar.gz)
  check_files "$(basename "$tgz")" "$top/bin" "$top/share/man" "$top/share/doc/$name" \
    "$(tar -tzf "$tgz" | grep -v '/$')"
else
  fail "cpack -G TGZ made no package"
fi

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package: Debian package skipped: no dpkg-deb and dpkg-shlibdeps here (package dpkg-dev)"
  exit "$failed"
fi
deb=$(pack DEB)
if [ ! -f "$deb" ]; then
  fail "cpack -G DEB made no package"
  exit 1
fi
check_files "$(basename "$deb")" ./usr/bin ./usr/share/man "./usr/share/doc/$name" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}')"
[ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || fail "the package is not named $name"
depends=$(dpkg-deb -f "$deb" Depends)
grep -Eq "(^|, )libc6 \(>= [0-9.]+\)" <<<"$depends" || fail "Depends [$depends] names no versioned libc6"
grep -Eq "(^|, )libtinfo[0-9]+(,|$| )" <<<"$depends" || fail "Depends [$depends] names no terminfo library"
for p in "${programs[@]}"; do
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/bin/$p" > "$scratch/$p"
  objdump -p "$scratch/$p" | grep -q 'NEEDED.*tinfo' && fail "$p is linked with the terminfo library"
  grep -q 'setupterm' "$scratch/$p" || fail "$p has no way to the terminfo library"
  file -b "$scratch/$p" | grep -q "not stripped" && fail "$p is not stripped"
  rm -f "$scratch/$p"
done
if command -v lintian >/dev/null; then
  root=()
  [ "$(id -u)" = 0 ] && root=(--allow-root)
  lint=$(lintian "${root[@]}" --display-info --pedantic "$deb" 2>&1)
  [ $? = 0 ] && [ -z "$lint" ] ||
    fail "lintian --display-info --pedantic finds in $(basename "$deb"):"$'\n'"$lint"
else
  fail "no lintian here (package lintian)"
fi

skip() {
  echo "package: $(basename "$deb") built and checked; install step skipped: $*"
  exit "$failed"
}
[ "$(id -u)" = 0 ] || skip "dpkg -i needs root (this runs as uid $(id -u))"
[ "$failed" = 0 ] || exit 1
if dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | grep -q '^i'; then
  skip "$name is installed on this machine already, and stays as it is"
fi
for p in "${programs[@]}"; do
  [ -e "/usr/bin/$p" ] && skip "/usr/bin/$p exists already and would be replaced"
done

# One install at a time on this machine: a second run's dpkg -r would take
# the programs away under the first.
exec 9>"${TMPDIR:-/tmp}/$name-package-check.lock"
flock -w 600 9 || skip "another package check held the lock for 10 minutes"

if ! log=$(dpkg -i "$deb" 2>&1 </dev/null); then
  echo "$log"
  fail "dpkg -i $(basename "$deb")"
  exit 1
fi
installed=1

# Each program on its installed sample, as its man page's EXAMPLES runs it
# (named on its command line, or typed at its prompts), from the package
# and from the build.
examples=/usr/share/doc/$name/examples
mkdir -p "$scratch/keys"
run() {  # run DIR EXE PROGRAM: the transcript in DIR.out, the status in DIR.status
  local p=$3 args=()
  mkdir -p "$1"
  # The keys from a file, not a pipe: a program that ends before it reads
  # them would leave a writer into its pipe to die of SIGPIPE.
  [ "${reads[$p]}" = file ] && args=("$examples/${sample[$p]}")
  sample_input "$p" "$examples" > "$scratch/keys/$p"
  (cd "$1" && TERM=dumb "$2" "${args[@]}" < "$scratch/keys/$p" > "$1.out" 2>&1)
  echo $? > "$1.status"
}
for p in "${programs[@]}"; do
  run "$scratch/installed/$p" "/usr/bin/$p" "$p"
  run "$scratch/built/$p" "$build/bin/$p" "$p"
  status=$(cat "$scratch/installed/$p.status")
  [ "$status" = 0 ] || fail "/usr/bin/$p ended with status $status: $(head -c 300 "$scratch/installed/$p.out")"
  [ -s "$scratch/installed/$p.out" ] || fail "/usr/bin/$p printed nothing"
  if [ -n "${result[$p]}" ] && [ ! -f "$scratch/installed/$p/${result[$p]}" ]; then
    fail "/usr/bin/$p wrote no ${result[$p]}"
  fi
done
diff -r "$scratch/built" "$scratch/installed" >/dev/null ||
  fail "the installed programs differ from the build's:"$'\n'"$(diff -r "$scratch/built" "$scratch/installed" | head -20)"
for p in "${programs[@]}"; do
  page=$(man -w "$p" 2>/dev/null)
  [[ "$page" = /usr/share/man/man1/"$p".1* ]] || fail "man -w $p finds '$page'"
done
page=$(man -w 7 "$name" 2>/dev/null)
[[ "$page" = /usr/share/man/man7/"$name".7* ]] || fail "man -w 7 $name finds '$page'"

if ! log=$(dpkg -r "$name" 2>&1 </dev/null); then
  echo "$log"
  fail "dpkg -r $name"
fi
installed=0
for p in "${programs[@]}"; do
  [ -e "/usr/bin/$p" ] && fail "/usr/bin/$p is still there after dpkg -r"
done
[ "$failed" = 0 ] && echo "package: $(basename "$deb") installed, each program ran from /usr/bin, removed"
exit "$failed"
