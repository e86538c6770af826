#!/bin/sh
# C++ parser speed, before and after: generate the C++ calculator of
# calc.yy with two builds of gorsk, $1 the baseline and $2 the new one,
# compile both, and run them in turn for $4 rounds (11 by default) on $3
# megabytes of input (16), each parsing it three times; it prints the
# median parse time per token of each and the median of the rounds' ratios.
# The two parsers are separate programs, as the class name is the same.
set -e
[ $# -ge 2 ] || { echo "usage: compare-cxx.sh OLD-GORSK NEW-GORSK [MEGABYTES] [ROUNDS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
abs () { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
old=$(abs "$1")
new=$(abs "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-compare-cxx.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# build GORSK NAME: the calculator that GORSK generates, as program NAME.
build () {
  "$1" -o $2.cc "$here/calc.yy"
  ${CXX:-c++} -O2 -Wall -Wextra -Werror $2.cc -o $2
}
build "$old" old
build "$new" new
parse () { ./$1 "${2:-16}" 3 | sed -n 's/.*parsing: \([0-9.]*\) .*/\1/p'; }
i=0
while [ $i -lt "${4:-11}" ]; do
  a=$(parse old "$3"); b=$(parse new "$3")
  echo "$a $b"
  i=$((i + 1))
done > rounds
median () { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
echo "baseline: $(cut -d' ' -f1 rounds | median) ns/token (median parse time)"
echo "new:      $(cut -d' ' -f2 rounds | median) ns/token"
echo "the new parser is $(awk '{ print $1 / $2 }' rounds | median) times as fast (median of the rounds' ratios)"
