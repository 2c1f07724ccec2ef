#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there:
# bin/ holds exactly the build's programs (its table, programs.tsv),
# executable and runnable from there; share/man/man1 holds exactly their
# pages and share/man/man7 the suite's overview page, compressed, which man
# finds by name and which format without a warning in the C locale and in a
# UTF-8 one; share/doc holds the copyright file, the changelog and the
# programs' samples.
#
# Usage: check_install.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
source "$(dirname "$0")/../../tools/program-table.sh"
read_programs "$build" || exit 1
mapfile -t samples < <(samples_of_programs)

prefix=$(mktemp -d)
[ -d "$prefix" ] || exit 1
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# A DESTDIR from the caller's environment would put the files elsewhere.
if ! out=$(env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" 2>&1); then
  echo "$out"
  echo "FAIL: cmake --install"
  exit 1
fi

# Exactly these entries in DIR, no more and no fewer.
check_listing() {
  local dir=$1
  shift
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(ls -A "$dir" 2>/dev/null | sort)
  [ "$want" = "$got" ] ||
    fail "$dir holds [$(echo $got)], expected [$(echo $want)]"
}

check_listing "$prefix/bin" "${programs[@]}"
check_listing "$prefix/share/man/man1" "${programs[@]/%/.1.gz}"
check_listing "$prefix/share/man/man7" dosclassics.7.gz
check_listing "$prefix/share/doc/dosclassics" copyright changelog.gz examples
check_listing "$prefix/share/doc/dosclassics/examples" "${samples[@]}"

# Each installed program ends at once with a known status, by what it
# reads: one that reads a file refuses a missing argument (1), one that
# reads typed lines ends at the end of its input (1), one that reads
# nothing does its work (0). Standard input is empty, so no key wait can
# block.
work=$(mktemp -d -p "$prefix")
declare -A status=([file]=1 [typed]=1 [nothing]=0)
for p in "${programs[@]}"; do
  exe=$prefix/bin/$p
  if [ ! -f "$exe" ] || [ ! -x "$exe" ]; then
    fail "$exe is not an executable file"
    continue
  fi
  err=$(cd "$work" && TERM=dumb "$exe" </dev/null 2>&1 >/dev/null)
  rc=$?
  want=${status[${reads[$p]}]}
  [ "$rc" = "$want" ] || fail "$p ran from the prefix with status $rc, expected $want: $err"
done

# A page formats without a warning for a UTF-8 device and for ASCII, which
# man uses in the C locale (a warning there is text lost, such as a
# character the device lacks); and so does man itself in both locales,
# where it has them.
locales=(C)
locale -a 2>/dev/null | grep -qix 'C\.utf-\?8' && locales+=(C.UTF-8)
check_formatting() {  # check_formatting PAGE.gz
  local page=$1 what device loc warnings
  what=$(basename "$page" .gz)
  if command -v groff >/dev/null; then
    for device in utf8 ascii; do
      warnings=$(gzip -dc "$page" | groff -man -ww -z -T"$device" 2>&1)
      [ -z "$warnings" ] || fail "$what formats for $device with warnings:"$'\n'"$warnings"
    done
  fi
  if command -v man >/dev/null; then
    for loc in "${locales[@]}"; do
      warnings=$(env -u LANGUAGE LC_ALL="$loc" MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "LC_ALL=$loc man $what prints warnings:"$'\n'"$warnings"
    done
  fi
}

for p in "${programs[@]}"; do
  page=$prefix/share/man/man1/$p.1.gz
  [ -f "$page" ] || continue  # already reported by the listing
  text=$(gzip -dc "$page")
  if command -v man >/dev/null; then
    found=$(man -M "$prefix/share/man" -w "$p" 2>/dev/null)
    [ "$found" = "$page" ] || fail "man -M <prefix>/share/man finds '$found' for $p"
  fi
  check_formatting "$page"
  for section in NAME SYNOPSIS DESCRIPTION "RESULT FILE" "EXIT STATUS" EXAMPLES; do
    grep -q "^\.SH \"\?$section\"\?\$" <<<"$text" || fail "$p.1 has no $section section"
  done
done
page=$prefix/share/man/man7/dosclassics.7.gz
if [ -f "$page" ]; then
  if command -v man >/dev/null; then
    found=$(man -M "$prefix/share/man" -w 7 dosclassics 2>/dev/null)
    [ "$found" = "$page" ] || fail "man -M <prefix>/share/man finds '$found' for dosclassics(7)"
  fi
  check_formatting "$page"
fi
if ! command -v groff >/dev/null; then
  echo "note: groff not found, man pages not formatted"
fi

[ "$failed" = 0 ] && echo "installed: ${programs[*]} and their man pages"
exit "$failed"
