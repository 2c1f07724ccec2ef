#!/usr/bin/env bash
# Builds the programs and runs each one on a bundled sample input, in a
# scratch directory, showing what it prints and the result file it writes.
#
# The programs' console texts are code page 866 (they came from DOS);
# here their output goes through a pipe, so each program writes its plain
# transcript, which iconv turns into UTF-8. Keys the programs wait for
# come from standard input.
#
# It builds the programs alone (no tests, no benchmarks) in build/programs,
# after installing what that needs and is missing (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/programs

bash tools/install-deps.sh programs
cmake -S . -B "$build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin=$root/$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

show() {  # code page 866 -> UTF-8; CR LF as a plain line end, a lone CR as one too
  iconv -f cp866 -t utf-8 | sed -e 's/\r$//' -e 's/\r/\n/g'
  echo
}

heading() {
  printf '\n=== %s\n' "$*"
}

declare -A shown=()
run() {  # run NAME KEYS ARGS...: the program's transcript, then its status
  local name=$1 keys=$2
  shift 2
  shown[$name]=1
  set +e
  printf '%b' "$keys" | "$bin/$name" "$@" | show
  local status=${PIPESTATUS[1]}
  set -e
  echo "[exit status $status]"
}

heading "zerozone: regions of zeros in a matrix (cells touching in 8 directions)"
cp "$root/samples/zeros.txt" .
echo "input zeros.txt (first the row and column counts, then the matrix):"; cat zeros.txt
run zerozone '\n' zeros.txt
echo "result zerozone.txt:"; show < zerozone.txt

heading "tiles: the 3 x 3 sliding-tile puzzle, every move shown (0 is the empty cell)"
cp "$root/samples/board.txt" .
echo "input board.txt (3 rows, 3 columns, then the board):"; cat board.txt
echo "transcript (each board as the search shows it):"
run tiles '\n' board.txt
echo "result tiles.txt (the final board, then the tiles moved):"; show < tiles.txt

heading "wordlink2: the shortest line that lays each word over the end of the line before"
cp "$root/samples/words.txt" .
echo "input words.txt:"; cat words.txt; echo
echo "transcript (the joined line of every order tried):"
run wordlink2 '\n\n' words.txt
echo "result wordlink.txt:"; show < wordlink.txt

heading "textfix2 and textfix: turn line 1 into line 2 by greedy one-character edits"
cp "$root/samples/pair.txt" .
echo "input pair.txt (line 1 the source, line 2 the target):"; cat pair.txt
echo "(each pass shows the trial edits that improved, then the string after the chosen edit;"
echo " the Russian line says the results are in the named file)"
echo "textfix2 (shift measure), transcript:"
run textfix2 '\n\n' pair.txt
echo "result txtfix.txt (source, one edit a line, target):"; show < txtfix.txt
echo "textfix (position measure), transcript:"
run textfix '\n\n' pair.txt
echo "result textfix.txt:"; show < textfix.txt

heading "samesum: two-digit numbers whose multiples by 2..9 share one digit sum"
run samesum ''

heading "choosek: combinations of m elements taken k at a time"
echo "answers typed: $(tr '\n' ' ' < "$root/samples/choosek.txt")"
run choosek "$(cat "$root/samples/choosek.txt")\n"

# Every program the build declares has its run above.
missing=0
while read -r name; do
  if [ -z "${shown[$name]:-}" ]; then
    echo "samples/run.sh: $name has no sample run here" >&2
    missing=1
  fi
done < "$root/$build/programs.txt"
exit "$missing"
