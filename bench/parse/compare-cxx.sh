#!/bin/sh
# C++ parser speed, before and after: generate the C++ parsers of the
# benchmark grammars with two builds of gorsk, $1 the baseline and $2 the
# new one, compile both, and run them in turn for $4 rounds (11 by default)
# on $3 megabytes of input (16): the calculator of calc.yy parsing it three
# times a run, the SQL-like grammar of sql.yy under driver.c, whose best of
# three rounds a run gives.  It prints the median parse time per token of
# each and the median of the rounds' ratios.  The two parsers are separate
# programs, as the class name is the same.  GRAMMARS in the environment
# picks the grammars ("calc sql").
set -e
[ $# -ge 2 ] || { echo "usage: compare-cxx.sh OLD-GORSK NEW-GORSK [MEGABYTES] [ROUNDS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
abs () { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
old=$(abs "$1")
new=$(abs "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-compare-cxx.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cxx="${CXX:-c++} -O2 -Wall -Wextra -Werror"
# build GORSK GRAMMAR NAME: the C++ parser of GRAMMAR that GORSK generates,
# as program NAME.
build () {
  "$1" -o $3.cc "$here/$2.yy"
  case $2 in
    calc) $cxx $3.cc -o $3 ;;
    *) $cxx -I"$here" -c $3.cc && $cxx driver.o $3.o -o $3 ;;
  esac
}
# parse NAME GRAMMAR: one run's parse time per token.
parse () {
  case $2 in
    calc) ./$1 "${3:-16}" 3 ;;
    *) ./$1 $2.txt 3 ;;
  esac | sed -n 's/.*parsing:* \([0-9.]*\) .*/\1/p'
}
median () { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for g in ${GRAMMARS:-calc sql}; do
  if [ $g != calc ]; then
    [ -f driver.o ] || ${CC:-cc} -O2 -Wall -Wextra -Werror -c "$here/driver.c"
    python3 "$here/make-$g.py" "${3:-16}" > $g.txt
  fi
  build "$old" $g $g-old
  build "$new" $g $g-new
  if [ $g != calc ]; then
    result () { ./$1 $g.txt 1 | sed -n 's/.*result \([-0-9]*\),.*/\1/p'; }
    [ "$(result $g-old)" = "$(result $g-new)" ] || { echo "$g: the two parsers disagree" >&2; exit 1; }
  fi
  i=0
  while [ $i -lt "${4:-11}" ]; do
    a=$(parse $g-old $g "$3"); b=$(parse $g-new $g "$3")
    echo "$a $b"
    i=$((i + 1))
  done > $g.rounds
  echo "$g:"
  echo "baseline: $(cut -d' ' -f1 $g.rounds | median) ns/token (median parse time)"
  echo "new:      $(cut -d' ' -f2 $g.rounds | median) ns/token"
  echo "the new parser is $(awk '{ print $1 / $2 }' $g.rounds | median) times as fast (median of the rounds' ratios)"
done
