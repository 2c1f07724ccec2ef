#!/usr/bin/env bash
# The names the test command shows: every line ctest prints for a test of
# the whole suite fits in 120 columns, and every parameter of a
# parameterized test prints by its name, never as raw bytes or an address.
#
#   tests/check_test_names.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1
build=$2
status=0

# ctest pads every name with dots to the longest one, so the longest sets
# the width of every line: "NNN/NNN Test #NNN: " (the test numbers as wide
# as their count), the name and " ...." four past the longest, then
# "   Passed  NNNN.NN sec".
names=$("$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
count=$(printf '%s\n' "$names" | grep -c .)
digits=${#count}
longest=$(printf '%s\n' "$names" | awk '{ if (length > m) m = length } END { print m + 0 }')
width=$((3 * digits + 10 + longest + 4 + 21))
if [ "$width" -gt 120 ]; then
  echo "ctest lines run to $width columns; the names over $((longest - width + 120)) characters:" >&2
  printf '%s\n' "$names" | awk -v max=$((longest - width + 120)) 'length > max { print "  " $0 }' >&2
  status=1
fi
# gtest_discover_tests without NO_PRETTY_VALUES appends the printed value
# to a named parameter's test name.
if printf '%s\n' "$names" | grep -F 'GetParam()' | head -3 | grep . >&2; then
  echo "a value in a test's name (gtest_discover_tests wants NO_PRETTY_VALUES)" >&2
  status=1
fi

# Each test program once, from the commands ctest runs with a gtest filter.
programs=$("$ctest" --test-dir "$build" --show-only=json-v1 | awk '
  /"command" : *$/ { getline; getline; exe = $0; getline
                  if ($0 ~ /--gtest_filter=/) { gsub(/^ *"|",? *$/, "", exe); print exe } }' | sort -u)
[ -n "$programs" ] || { echo "no gtest programs found in $build" >&2; exit 1; }
for p in $programs; do
  list=$("$p" --gtest_list_tests)
  # gtest's own print of a struct without PrintTo ("24-byte object <20-56
  # ...>"), of a pointer (0x55d0...), or a test named by its index only (an
  # instantiation without a name generator).
  bad=$(printf '%s\n' "$list" |
    grep -E 'GetParam\(\) = .*(-byte object <|0x[0-9a-fA-F]{4,})|^  [^ ]*/[0-9]+ +# GetParam' || true)
  if [ -n "$bad" ]; then
    echo "$(basename "$p"): parameters not printed by name (PrintTo, a name generator):" >&2
    printf '%s\n' "$bad" | cut -c1-120 >&2
    status=1
  fi
done
exit $status
