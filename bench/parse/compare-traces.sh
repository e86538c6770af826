#!/bin/sh
# Parser behaviour, before and after: write the parsers of the SQL-like
# grammar with two builds of gorsk, $1 the old one and $2 the new one, with
# parse.trace, run both on $3 small inputs (1000 by default) that
# mutate-sql.py cuts from make-sql.py's text, most of them with syntax
# errors, and compare what each writes: the trace of every state, shift,
# reduction and error recovery, the messages, the status and the figure of
# the actions' work.  The C parser, the same grammar under %glr-parser and
# the C++ twin are compared in turn; a form that one of the builds cannot
# write is skipped.  Any difference names the inputs, keeps the work
# directory and makes the exit status 1.  CFLAGS and CXXFLAGS in the
# environment add to the compilers' flags (for example the sanitizers).
set -e
[ $# -ge 2 ] || { echo "usage: compare-traces.sh OLD-GORSK NEW-GORSK [INPUTS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
abs () { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
old=$(abs "$1")
new=$(abs "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-traces.XXXXXX")
cd "$work"
cc="${CC:-cc} -O1 -Wall -Wextra -Werror -I$here $CFLAGS"
cxx="${CXX:-c++} -O1 -Wall -Wextra -Werror -I$here $CXXFLAGS"
python3 "$here/make-sql.py" 1 > sql.txt
python3 "$here/mutate-sql.py" sql.txt in "${3:-1000}"
{ echo '%glr-parser'; cat "$here/sql.y"; } > sql-glr.y
$cc -c "$here/trace.c" -o trace.o
# build FORM NAME GORSK: the parser of FORM written by GORSK, as program
# FORM-NAME; fails when GORSK cannot write it.
build () {
  case $1 in
    c) "$3" -t -o $1-$2.c "$here/sql.y" 2> /dev/null &&
         $cc $1-$2.c trace.o -o $1-$2 ;;
    glr) "$3" -t -o $1-$2.c sql-glr.y 2> /dev/null &&
         $cc $1-$2.c trace.o -o $1-$2 ;;
    c++) "$3" -t -o $1-$2.cc "$here/sql.yy" 2> /dev/null &&
         $cxx $1-$2.cc trace.o -o $1-$2 ;;
  esac
}
differ=0
for form in c glr c++; do
  if ! build $form old "$old" || ! build $form new "$new"; then
    echo "$form: skipped, one of the builds cannot write it"
    continue
  fi
  n=0 errors=0 bad=0
  for f in in/*.sql; do
    BENCH_TRACE=1 ./$form-old $f > old.out 2>&1 || echo "exit $?" >> old.out
    BENCH_TRACE=1 ./$form-new $f > new.out 2>&1 || echo "exit $?" >> new.out
    n=$((n + 1))
    ! grep -q "syntax error" new.out || errors=$((errors + 1))
    if ! cmp -s old.out new.out; then
      bad=$((bad + 1))
      [ $bad -gt 5 ] || echo "$form: $f differs"
    fi
  done
  echo "$form: $n inputs, $errors with syntax errors, $bad differ"
  [ $bad -eq 0 ] || differ=1
done
if [ $differ -eq 0 ]; then
  rm -rf "$work"
else
  echo "the inputs and parsers are kept in $work" >&2
  exit 1
fi
