#!/usr/bin/env bash
# The zip for Windows: `cpack -G ZIP` in the Windows build makes
# dosclassics-VERSION-win64.zip, whose one folder holds the seven programs
# (each needing no DLL beyond Windows' own), their samples beside them,
# README.txt, LICENSE.txt and each program's manual as text, every text
# file with CR LF. Unpacked, each program runs there on its sample under
# wine, as a user would run it in that folder (`textfix2 pair.txt`), and
# ends with status 0 and its result file.
#
#   tests/windows/zip.sh WINDOWS_BUILD
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tests/windows/zip.sh WINDOWS_BUILD" >&2; exit 2; }
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wine}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=dosclassics-$version-win64

scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$scratch" && cpack -G ZIP --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || {
  cat "$scratch/cpack.log"
  exit 1
}
zip=$scratch/$name.zip
[ -f "$zip" ] || { echo "FAIL: cpack made no $name.zip"; ls "$scratch"; exit 1; }
mkdir "$scratch/unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$scratch/unpacked"
dir=$scratch/unpacked/$name
[ -d "$dir" ] || { echo "FAIL: the zip holds no folder $name"; exit 1; }

# What it holds, exactly.
expected=(README.txt LICENSE.txt manuals/dosclassics.txt)
while IFS=$'\t' read -r program _ _ sample _ _; do
  expected+=("$program.exe" "manuals/$program.txt")
  [ "$sample" = - ] || expected+=("$sample")
done <"$build/programs.tsv"
diff <(printf '%s\n' "${expected[@]}" | sort -u) <(cd "$dir" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the zip's files differ from those expected (< expected, > in the zip)"

for text in README.txt LICENSE.txt $(cd "$dir" && echo manuals/*.txt); do
  [ -s "$dir/$text" ] || { fail "$text is empty"; continue; }
  # Every line ends with CR LF.
  if LC_ALL=C grep -q $'[^\r]$' "$dir/$text" || LC_ALL=C grep -q $'^$' "$dir/$text"; then fail "$text has a line without CR LF"; fi
done
grep -q 'MIT License' "$dir/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -q 'On Windows' "$dir/README.txt" || fail "README.txt says nothing of Windows"
cmp -s <(tr -d '\r' <"$dir/README.txt") "$source/README.md" || fail "README.txt is not the README"
for sample in "$dir"/*.txt; do
  base=$(basename "$sample")
  [ -f "$source/samples/$base" ] || continue
  cmp -s "$sample" "$source/samples/$base" || fail "$base is not the sample as it stands"
done

while IFS=$'\t' read -r program _ result sample reads _; do
  exe=$dir/$program.exe
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  for dll in $imports; do
    case $dll in
      kernel32.dll | user32.dll | advapi32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | shell32.dll | ntdll.dll) ;;
      *) fail "$program.exe needs $dll" ;;
    esac
  done
  grep -q "$program" "$dir/manuals/$program.txt" || fail "manuals/$program.txt is not $program's page"
  # In the folder, as a user runs it there.
  args=()
  input=/dev/null
  case $reads in
    file) args=("$sample") ;;
    typed) input=$dir/$sample ;;
  esac
  status=0
  (cd "$dir" && "$source/tools/wine-run.sh" "./$program.exe" "${args[@]}" <"$input" >"$scratch/$program.out" 2>&1) ||
    status=$?
  [ "$status" = 0 ] || { fail "$program on its sample: status $status"; cat "$scratch/$program.out"; }
  [ -s "$scratch/$program.out" ] || fail "$program on its sample wrote nothing"
  if [ "$result" != - ]; then
    [ -s "$dir/$result" ] || fail "$program on its sample left no $result"
    rm -f "$dir/$result"
  fi
done <"$build/programs.tsv"

echo "$name.zip: $(cd "$dir" && find . -type f | wc -l) files, $failures failures"
[ "$failures" = 0 ]
