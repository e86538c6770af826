#!/bin/sh
# Parser speed, before and after: generate the parsers of the benchmark
# grammars with two builds of gorsk, $1 the baseline and $2 the new one,
# link both parsers of each grammar into one program, and run it on $3
# megabytes of input (32 by default) for $4 rounds (11), the two parsers
# taking turns; it prints the best round of each and the median ratio of
# their parse times.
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
for g in calc sql; do
  "$old" -p base_ -o $g-base.c "$here/$g.y"
  "$new" -o $g.c "$here/$g.y"
  $cc -DBENCH_GRAMMAR=bench_baseline -c $g-base.c
  $cc -DBENCH_GRAMMAR=bench_grammar -c $g.c
  $cc -DBENCH_BASELINE $g.o $g-base.o "$here/driver.c" -o $g
  python3 "$here/make-$g.py" "${3:-32}" > $g.txt
  echo "$g:"
  ./$g $g.txt "${4:-11}"
done
