#!/usr/bin/env bash
# Builds the programs and runs each one on a bundled sample input, in a
# scratch directory, showing what it prints and the result file it writes.
#
# The programs' console texts are code page 866 (they came from DOS);
# here their output goes through a pipe, so each program writes its plain
# transcript, which iconv turns into UTF-8. Each runs on its sample, as the
# build's table of programs names it, and the keys its waits take come from
# standard input.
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

# What each program does, what its sample and its result file hold, and
# how to read its transcript, in words; the facts (the sample, the keys its
# waits take, the result file) are the build's table (programs.tsv).
declare -A does=(
  [zerozone]="regions of zeros in a matrix (cells touching in 8 directions)"
  [tiles]="the 3 x 3 sliding-tile puzzle, every move shown (0 is the empty cell)"
  [wordlink2]="the shortest line that lays each word over the end of the line before"
  [textfix2]="turn line 1 into line 2 by greedy one-character edits (shift measure)"
  [textfix]="turn line 1 into line 2 by greedy one-character edits (position measure)"
  [choosek]="combinations of m elements taken k at a time"
  [samesum]="two-digit numbers whose multiples by 2..9 share one digit sum")
declare -A holds=(
  [zeros.txt]="first the row and column counts, then the matrix"
  [board.txt]="3 rows, 3 columns, then the board"
  [pair.txt]="line 1 the source, line 2 the target")
declare -A transcript=(
  [tiles]="each board as the search shows it"
  [wordlink2]="the joined line of every order tried"
  [textfix2]="each pass shows the trial edits that improved, then the string after the chosen edit; the Russian line says the results are in the named file"
  [textfix]="as textfix2's, by the position measure")
declare -A writes=(
  [tiles]="the final board, then the tiles moved"
  [textfix2]="source, one edit a line, target"
  [textfix]="source, one edit a line, target")

about() {  # about TABLE KEY: " (its words)", or nothing
  local -n table=$1
  [ -n "${table[$2]:-}" ] && printf ' (%s)' "${table[$2]}"
  return 0
}

# run NAME: the program on its sample, its transcript, its status and its
# result file.
run() {
  local p=$1 args=() status
  heading "$p${does[$p]:+: ${does[$p]}}"
  case ${reads[$p]} in
    file)
      cp "$root/samples/${sample[$p]}" .
      echo "input ${sample[$p]}$(about holds "${sample[$p]}"):"
      cat "${sample[$p]}"
      [ -z "$(tail -c 1 "${sample[$p]}")" ] || echo
      args=("${sample[$p]}")
      ;;
    typed) echo "answers typed: $(tr '\n' ' ' < "$root/samples/${sample[$p]}")" ;;
  esac
  echo "transcript$(about transcript "$p"):"
  set +e
  sample_input "$p" "$root/samples" | "$bin/$p" "${args[@]}" | show
  status=${PIPESTATUS[1]}
  set -e
  echo "[exit status $status]"
  if [ -n "${result[$p]}" ]; then
    echo "result ${result[$p]}$(about writes "$p"):"
    show < "${result[$p]}"
  fi
}

source "$root/tools/program-table.sh"
read_programs "$root/$build"
for p in "${programs[@]}"; do
  run "$p"
done
