#!/bin/sh
# Parser speed: generate the benchmark calculator and the SQL-like grammar,
# each in C and in C++, with the gorsk given as $1 (build/gorsk by default),
# compile them optimised, and run each on $2 megabytes of input (32 by
# default), parsing it $3 times (once by default).
set -e
gorsk=${1:-build/gorsk}
case $gorsk in /*) ;; *) gorsk=$(pwd)/$gorsk ;; esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$gorsk" -o calc.c "$here/calc.y"
${CC:-cc} -O2 -Wall -Wextra -Werror calc.c -o calc
"$gorsk" -o calcxx.cc "$here/calc.yy"
${CXX:-c++} -O2 -Wall -Wextra -Werror calcxx.cc -o calcxx
echo "C:"
./calc "${2:-32}" "${3:-1}"
echo "C++:"
./calcxx "${2:-32}" "${3:-1}"
"$gorsk" -o sql.c "$here/sql.y"
${CC:-cc} -O2 -Wall -Wextra -Werror -I"$here" sql.c "$here/driver.c" -o sql
python3 "$here/make-sql.py" "${2:-32}" > sql.txt
echo "SQL:"
./sql sql.txt "${3:-1}"
"$gorsk" -o sqlxx.cc "$here/sql.yy"
${CXX:-c++} -O2 -Wall -Wextra -Werror -I"$here" -c sqlxx.cc
${CC:-cc} -O2 -Wall -Wextra -Werror -c "$here/driver.c"
${CXX:-c++} sqlxx.o driver.o -o sqlxx
echo "SQL, C++:"
./sqlxx sql.txt "${3:-1}"
