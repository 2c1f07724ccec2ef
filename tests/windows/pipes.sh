#!/usr/bin/env bash
# The Windows programs into a pipe, against the Unix programs: every run of
# one program on its sample and on the inputs that end in an error, with
# standard output into a pipe, once as it is and once with
# DOSCLASSICS_TEXT=unix, must give the same exit status, the same standard
# output and the same result file, byte for byte, and the same line on
# standard error; where that line's cause is the system's own words (a
# file not found, a directory), Windows words it its own way, and only
# the line's "PROGRAM: NAME: " is compared. A file name outside the ANSI
# code page opens on Windows as on Unix; "/?" and "-?" give the usage as
# "--help" does.
#
#   tests/windows/pipes.sh HOST_BUILD WINDOWS_BUILD PROGRAM
#
# The programs' facts (result file, sample, what each reads) come from the
# host build's programs.tsv.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: tests/windows/pipes.sh HOST_BUILD WINDOWS_BUILD PROGRAM" >&2; exit 2; }
host=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
program=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$source/tools/wine-run.sh
export WINEPREFIX=${WINEPREFIX:-$(cd "$win" && pwd)/wine}

line=$(awk -F'\t' -v p="$program" '$1 == p' "$host/programs.tsv")
[ -n "$line" ] || { echo "$program is not in $host/programs.tsv" >&2; exit 2; }
IFS=$'\t' read -r _ _ result sample reads _ <<<"$line"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-pipes.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
runs=0

# The inputs the cases name, made in each run's directory.
make_inputs() {
  local dir=$1
  mkdir -p "$dir"
  if [ "$sample" != - ]; then
    cp "$source/samples/$sample" "$dir/"
    # A name with letters outside every ANSI code page but one.
    cp "$source/samples/$sample" "$dir/пара ☺.txt"
  fi
  : >"$dir/empty.txt"
  printf 'one line only\r\n' >"$dir/one.txt"
  printf '3 3\r\n1 2 3\r\n4 5\r\n' >"$dir/short.txt"
  printf '1 1\r\n0\r\n' >"$dir/tiny.txt"
  printf '3\r\n3\r\n1 2 3\r\n4 5 6\r\n7 8 8\r\n' >"$dir/notboard.txt"
  printf '3\r\n3\r\n2 1 3\r\n4 5 6\r\n7 8 0\r\n' >"$dir/odd.txt"
  for i in $(seq 1 50); do printf 'w%d\r\n' "$i"; done >"$dir/many.txt"
  printf 'abc\r\nabd\r\n' >"$dir/near.txt"
  printf '\xa4\xae\xac\r\n\xa4\xa0\xac\r\n' >"$dir/russian.txt"
  printf '\x00\x01\xff\xfe junk\r\n\x1b[2J\r\n' >"$dir/junk.txt"
  mkdir -p "$dir/folder"
}

# run NAME SYSCAUSE INPUT [ARGUMENT...]: one case, each program in a
# directory of its own with standard input from the file INPUT ("-" for
# an empty one).
run() {
  local name=$1 syscause=$2 input=$3
  shift 3
  local variant
  for variant in dos unix; do
    runs=$((runs + 1))
    local a=$scratch/$name.$variant.unix b=$scratch/$name.$variant.windows
    make_inputs "$a"
    make_inputs "$b"
    # A directory where the result file goes: it cannot be written.
    if [ "${result_is_directory:-}" = yes ]; then mkdir "$a/$result" "$b/$result"; fi
    local in_a=/dev/null in_b=/dev/null
    if [ "$input" != - ]; then in_a=$a/$input; in_b=$b/$input; fi
    local text=()
    [ "$variant" = dos ] || text=(DOSCLASSICS_TEXT=unix)
    local sa=0 sb=0
    (cd "$a" && env "${text[@]}" "$host/bin/$program" "$@" <"$in_a" >"$a.out" 2>"$a.err") || sa=$?
    (cd "$b" && env "${text[@]}" "$wine_run" "$win/bin/$program.exe" "$@" <"$in_b" >"$b.out" 2>"$b.err") || sb=$?
    # Every run of these programs writes something, so a run that wrote
    # nothing at all never reached the program: seen once under wine with
    # many runs at once; run again, once, and say so.
    if [ ! -s "$b.out" ] && [ ! -s "$b.err" ] && { [ -s "$a.out" ] || [ -s "$a.err" ]; }; then
      echo "note: $program $* ($variant text): the Windows run wrote nothing (status $sb); once more"
      rm -rf "$b"
      make_inputs "$b"
      if [ "${result_is_directory:-}" = yes ]; then mkdir "$b/$result"; fi
      [ "$input" = - ] || in_b=$b/$input
      sb=0
      (cd "$b" && env "${text[@]}" "$wine_run" "$win/bin/$program.exe" "$@" <"$in_b" >"$b.out" 2>"$b.err") || sb=$?
    fi
    local what="$program $* ($variant text, input $input)"
    fail() {
      echo "FAIL: $what: $1"
      failures=$((failures + 1))
    }
    [ "$sa" = "$sb" ] || fail "status $sb on Windows, $sa on Unix"
    cmp -s "$a.out" "$b.out" || {
      fail "standard output differs (standard error on Windows: '$(cat "$b.err")')"
      diff <(od -c "$a.out") <(od -c "$b.out") | head -20 || true
    }
    if [ "$syscause" = yes ]; then
      # The line up to the cause.
      local ea eb
      ea=$(sed 's/^\(.*: \).*/\1/' "$a.err")
      eb=$(sed 's/^\(.*: \).*/\1/' "$b.err")
      [ "$ea" = "$eb" ] || fail "standard error: '$(cat "$b.err")' on Windows, '$(cat "$a.err")' on Unix"
      [ -s "$b.err" ] || fail "nothing on standard error"
    else
      cmp -s "$a.err" "$b.err" || fail "standard error: '$(cat "$b.err")' on Windows, '$(cat "$a.err")' on Unix"
    fi
    if [ "$result" != - ]; then
      if [ -f "$a/$result" ] || [ -f "$b/$result" ]; then
        cmp -s "$a/$result" "$b/$result" || fail "$result differs (or is missing on one side)"
      fi
      # No temporary file is left on either side.
      local left
      left=$(cd "$b" && ls -A | grep "^\.$result\." || true)
      [ -z "$left" ] || fail "temporary file left: $left"
    fi
  done
}

run help no - --help
run version no - --version
case $reads in
  file)
    run sample no - "$sample"
    run unicode-name no - "пара ☺.txt"
    run missing-unicode-name yes - "нет ☺.txt"
    run no-argument no -
    run two-arguments no - "$sample" "$sample"
    run missing yes - nosuch.txt
    run directory yes - folder
    run dash-dash yes - -- --help
    for input in empty one short tiny notboard odd many near russian junk; do
      run "$input" no - "$input.txt"
    done
    result_is_directory=yes run result-is-a-directory yes - "$sample"
    ;;
  typed)
    run sample no "$sample"
    run no-input no -
    run junk no junk.txt
    run russian no russian.txt
    ;;
  nothing)
    run plain no -
    run with-input no junk.txt
    ;;
esac
# Windows' own way of asking for the usage: "/?" (and "-?") answer as
# "--help" does on Unix.
for ask in /? -?; do
  runs=$((runs + 1))
  (cd "$scratch" && "$host/bin/$program" --help >"$scratch/help.unix" 2>&1) || true
  status=0
  (cd "$scratch" && "$wine_run" "$win/bin/$program.exe" "$ask" </dev/null >"$scratch/help.windows" 2>&1) || status=$?
  [ "$status" = 0 ] || { echo "FAIL: $program $ask: status $status"; failures=$((failures + 1)); }
  cmp -s "$scratch/help.unix" "$scratch/help.windows" || {
    echo "FAIL: $program $ask: not the usage --help gives"
    failures=$((failures + 1))
  }
done

echo "$program: $runs runs, $failures differences"
[ "$failures" = 0 ]
