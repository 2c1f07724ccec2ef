#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there:
# bin/ holds exactly the seven programs, executable and runnable from
# there; share/man/man1 holds exactly their seven pages, compressed, which
# man finds by name and troff formats without a warning; share/doc holds the
# copyright file and the changelog.
#
# Usage: check_install.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
programs=(zerozone tiles wordlink2 textfix2 textfix choosek samesum)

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
check_listing "$prefix/share/doc/dosclassics/examples" board.txt choosek.txt pair.txt words.txt zeros.txt

# Each installed program ends at once with a known status: the ones that
# need a file refuse a missing argument (1), choosek ends at the end of
# its input (1), samesum prints its list (0). Standard input is empty, so
# no key wait can block.
work=$(mktemp -d -p "$prefix")
declare -A status=([zerozone]=1 [tiles]=1 [wordlink2]=1 [textfix2]=1 [textfix]=1
                   [choosek]=1 [samesum]=0)
for p in "${programs[@]}"; do
  exe=$prefix/bin/$p
  if [ ! -f "$exe" ] || [ ! -x "$exe" ]; then
    fail "$exe is not an executable file"
    continue
  fi
  err=$(cd "$work" && TERM=dumb "$exe" </dev/null 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = "${status[$p]}" ] || fail "$p ran from the prefix with status $rc, expected ${status[$p]}: $err"
done

for p in "${programs[@]}"; do
  page=$prefix/share/man/man1/$p.1.gz
  [ -f "$page" ] || continue  # already reported by the listing
  text=$(gzip -dc "$page")
  if command -v man >/dev/null; then
    found=$(man -M "$prefix/share/man" -w "$p" 2>/dev/null)
    [ "$found" = "$page" ] || fail "man -M <prefix>/share/man finds '$found' for $p"
  fi
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z -Tutf8 <<<"$text" 2>&1)
    [ -z "$warnings" ] || fail "$p.1 formats with warnings:"$'\n'"$warnings"
  fi
  for section in NAME SYNOPSIS DESCRIPTION "RESULT FILE" "EXIT STATUS" EXAMPLES; do
    grep -q "^\.SH \"\?$section\"\?\$" <<<"$text" || fail "$p.1 has no $section section"
  done
done
if ! command -v groff >/dev/null; then
  echo "note: groff not found, man pages not formatted"
fi

[ "$failed" = 0 ] && echo "installed: ${programs[*]} and their man pages"
exit "$failed"
