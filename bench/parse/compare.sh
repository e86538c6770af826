#!/bin/sh
# Parser speed, before and after: generate the parsers of the benchmark
# grammars with two builds of gorsk, $1 the baseline and $2 the new one,
# link both parsers of each grammar into one program, and run it on $3
# megabytes of input (32 by default) for $4 rounds (11), the two parsers
# taking turns; it prints the best round of each and the median ratio of
# their parse times.  Where a parser sits in the program moves its speed by
# up to a tenth, so each grammar is built twice, the two builds' parsers
# swapping places, and the closing figure is the geometric mean of the two
# medians.  GRAMMARS in the environment picks the grammars ("calc sql").
set -e
[ $# -ge 2 ] || { echo "usage: compare.sh OLD-GORSK NEW-GORSK [MEGABYTES] [ROUNDS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
abs () { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
old=$(abs "$1")
new=$(abs "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cc="${CC:-cc} -O2 -Wall -Wextra -Werror -I$here"
# build PROGRAM FIRST-GORSK SECOND-GORSK GRAMMAR: the first build's parser
# is "new" to the driver, the second's "baseline".
build () {
  "$2" -o $1-a.c "$here/$4.y"
  "$3" -p base_ -o $1-b.c "$here/$4.y"
  $cc -DBENCH_GRAMMAR=bench_grammar -c $1-a.c
  $cc -DBENCH_GRAMMAR=bench_baseline -c $1-b.c
  $cc -DBENCH_BASELINE $1-a.o $1-b.o "$here/driver.c" -o $1
}
median () { sed -n 's/.*median \([0-9.]*\) .*/\1/p' "$1"; }
for g in ${GRAMMARS:-calc sql}; do
  python3 "$here/make-$g.py" "${3:-32}" > $g.txt
  build $g "$new" "$old" $g
  build $g-swapped "$old" "$new" $g
  echo "$g:"
  ./$g $g.txt "${4:-11}" | tee $g.out
  echo "$g, the two parsers swapped (\"new\" is the baseline):"
  ./$g-swapped $g.txt "${4:-11}" | tee $g-swapped.out
  awk -v g=$g -v a="$(median $g.out)" -v b="$(median $g-swapped.out)" \
    'BEGIN { printf "%s: the new parser is %.3f times as fast\n", g, sqrt (a / b) }'
done
