#!/usr/bin/env bash
# Builds the packages of a build with CPack and checks them:
# - the tarball and the Debian package hold exactly the seven programs,
#   their seven man pages and the suite's overview page dosclassics(7)
#   (compressed), the copyright file, the changelog and the sample inputs
#   in the documentation's examples directory;
# - the Debian package's dependencies were computed by dpkg-shlibdeps: libc6
#   with its version, and the terminfo library's package, which the
#   programs open only at a terminal and link no copy of;
# - lintian, with its informational and pedantic tags too, finds nothing
#   in the Debian package;
# - as root, `dpkg -i` installs it, each installed program run once on a
#   small input ends with status 0 and writes the same transcript and result
#   files as the build's own program, the installed samples give each
#   program a run that ends with status 0, man finds the pages, and `dpkg -r`
#   takes it all away again. Elsewhere it says why it skipped this step.
#
# Usage: check_package.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
name=dosclassics
programs=(zerozone tiles wordlink2 textfix2 textfix choosek samesum)
samples=(board.txt choosek.txt pair.txt words.txt zeros.txt)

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

# Each program on a small input, from the package and from the build.
declare -A input=(
  [zerozone]="3 3\n0 1 0\n1 1 1\n0 1 0\n" [tiles]="3 3\n1 2 3\n4 5 6\n7 0 8\n"
  [wordlink2]="ab\nbc\ncd" [textfix2]="phone\nstone\n" [textfix]="phone\nstone\n")
declare -A keys=([zerozone]="" [tiles]="\n" [wordlink2]="\n\n" [textfix2]="\n\n"
                 [textfix]="\n\n" [choosek]="4\n2\n" [samesum]="")
run() {  # run DIR EXE PROGRAM: the transcript in DIR.out, the status in DIR.status
  local args=()
  mkdir -p "$1"
  if [ -n "${input[$3]:-}" ]; then
    printf '%b' "${input[$3]}" > "$1/in.txt"
    args=(in.txt)
  fi
  # The keys from a file, not a pipe: a program that ends before it reads
  # them would leave a writer into its pipe to die of SIGPIPE.
  mkdir -p "$scratch/keys"
  printf '%b' "${keys[$3]}" > "$scratch/keys/$3"
  (cd "$1" && TERM=dumb "$2" "${args[@]}" < "$scratch/keys/$3" > "$1.out" 2>&1)
  echo $? > "$1.status"
}
for p in "${programs[@]}"; do
  run "$scratch/installed/$p" "/usr/bin/$p" "$p"
  run "$scratch/built/$p" "$build/bin/$p" "$p"
  status=$(cat "$scratch/installed/$p.status")
  [ "$status" = 0 ] || fail "/usr/bin/$p ended with status $status: $(head -c 300 "$scratch/installed/$p.out")"
  [ -s "$scratch/installed/$p.out" ] || fail "/usr/bin/$p printed nothing"
done
diff -r "$scratch/built" "$scratch/installed" >/dev/null ||
  fail "the installed programs differ from the build's:"$'\n'"$(diff -r "$scratch/built" "$scratch/installed" | head -20)"
for p in "${programs[@]}"; do
  page=$(man -w "$p" 2>/dev/null)
  [[ "$page" = /usr/share/man/man1/"$p".1* ]] || fail "man -w $p finds '$page'"
done
page=$(man -w 7 "$name" 2>/dev/null)
[[ "$page" = /usr/share/man/man7/"$name".7* ]] || fail "man -w 7 $name finds '$page'"

# Each program on its installed sample, as its man page's EXAMPLES runs it
# (choosek reads its answers from its sample).
examples=/usr/share/doc/$name/examples
declare -A sample=([zerozone]=zeros.txt [tiles]=board.txt [wordlink2]=words.txt
                   [textfix2]=pair.txt [textfix]=pair.txt)
for p in "${!sample[@]}"; do
  mkdir -p "$scratch/sample/$p"
  printf '\n\n' > "$scratch/keys/enter"
  (cd "$scratch/sample/$p" && TERM=dumb "/usr/bin/$p" "$examples/${sample[$p]}" < "$scratch/keys/enter" >/dev/null 2>&1)
  status=$?
  [ "$status" = 0 ] || fail "$p on $examples/${sample[$p]} ended with status $status"
  [ -n "$(ls -A "$scratch/sample/$p")" ] || fail "$p on $examples/${sample[$p]} wrote no result file"
done
TERM=dumb /usr/bin/choosek < "$examples/choosek.txt" >/dev/null 2>&1 ||
  fail "choosek < $examples/choosek.txt ended with status $?"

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
