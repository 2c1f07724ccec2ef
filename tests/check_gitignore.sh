#!/usr/bin/env bash
# .gitignore keeps out of the checkout every program's result file and the
# hidden temporary files a killed run leaves beside it (.NAME.*), as the
# build's table names them, and names no result file the table does not.
#
#   tests/check_gitignore.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source "$1/tools/program-table.sh"
read_programs "$2" || exit 1
ignore=$1/.gitignore
status=0
declare -A results=()
for p in "${programs[@]}"; do
  r=${result[$p]}
  [ -n "$r" ] || continue
  results[$r]=1
  for line in "$r" ".$r.*"; do
    grep -qxF -- "$line" "$ignore" || { echo ".gitignore lacks $line ($p's result file)"; status=1; }
  done
done
# The result files' lines: the plain names of .txt files, each with or
# without its leading dot and trailing .*.
while read -r line; do
  name=${line#.}
  name=${name%.\*}
  [ -n "${results[$name]:-}" ] || { echo ".gitignore names $line, no program's result file"; status=1; }
done < <(grep -E '^\.?[A-Za-z0-9_-]+\.txt(\.\*)?$' "$ignore")
exit "$status"
