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
#
# PLACEMENTS in the environment, a list of byte counts ("0 16 32 48"),
# links that much padding before the parsers, one placement after another:
# the alignment of the hot loop moves both orders' figures by a few
# hundredths, which one placement can take for the change's own.  Each
# placement prints its figure, and the closing one is their geometric
# mean.  The padding is assembled by the C compiler from GNU assembler
# text for ELF.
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
# objects PROGRAM FIRST-GORSK SECOND-GORSK GRAMMAR: the first build's
# parser is "new" to the driver, the second's "baseline".
objects () {
  "$2" -o $1-a.c "$here/$4.y"
  "$3" -p base_ -o $1-b.c "$here/$4.y"
  $cc -DBENCH_GRAMMAR=bench_grammar -c $1-a.c
  $cc -DBENCH_GRAMMAR=bench_baseline -c $1-b.c
}
# link PROGRAM PAD: the program with PAD bytes before its parsers.
link () {
  pad=
  if [ "$2" -gt 0 ]; then
    printf '\t.section .note.GNU-stack,"",@progbits\n\t.text\n\t.skip %d\n' \
      "$2" > pad.s
    ${CC:-cc} -c pad.s -o pad.o
    pad=pad.o
  fi
  $cc -DBENCH_BASELINE $pad $1-a.o $1-b.o "$here/driver.c" -o $1
}
median () { sed -n 's/.*median \([0-9.]*\) .*/\1/p' "$1"; }
for g in ${GRAMMARS:-calc sql}; do
  python3 "$here/make-$g.py" "${3:-32}" > $g.txt
  objects $g "$new" "$old" $g
  objects $g-swapped "$old" "$new" $g
  : > $g.figures
  for p in ${PLACEMENTS:-0}; do
    link $g $p
    link $g-swapped $p
    [ -z "$PLACEMENTS" ] || echo "$g, $p bytes before the parsers:"
    echo "$g:"
    ./$g $g.txt "${4:-11}" | tee $g.out
    echo "$g, the two parsers swapped (\"new\" is the baseline):"
    ./$g-swapped $g.txt "${4:-11}" | tee $g-swapped.out
    awk -v a="$(median $g.out)" -v b="$(median $g-swapped.out)" \
      'BEGIN { printf "%.6f\n", sqrt (a / b) }' >> $g.figures
    [ -z "$PLACEMENTS" ] ||
      awk -v g=$g -v p=$p '{ f = $1 } END { printf "%s, %d bytes before: the new parser is %.3f times as fast\n", g, p, f }' $g.figures
  done
  awk -v g=$g '{ s += log ($1); n++ }
    END { printf "%s: the new parser is %.3f times as fast\n", g, exp (s / n) }' $g.figures
done
