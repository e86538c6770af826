#!/bin/sh
# GLR parser speed, with the gorsk given as $1 (build/gorsk by default):
# the benchmark calculator as a deterministic parser and under %glr-parser
# on $2 megabytes of input (32 by default), the SQL-like grammar both ways
# on as much input, then the ambiguous sum of ambiguous.y with $3 '+' (25
# by default).
set -e
gorsk=${1:-build/gorsk}
case $gorsk in /*) ;; *) gorsk=$(pwd)/$gorsk ;; esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-glr-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
{ echo '%glr-parser'; cat "$here/calc.y"; } > glr.y
"$gorsk" -o lr.c "$here/calc.y"
"$gorsk" -o glr.c glr.y
"$gorsk" -o ambiguous.c "$here/ambiguous.y"
for p in lr glr ambiguous; do
  ${CC:-cc} -O2 -Wall -Wextra -Werror $p.c -o $p
done
echo "deterministic:"; ./lr "${2:-32}"
echo "%glr-parser:"; ./glr "${2:-32}"
{ echo '%glr-parser'; cat "$here/sql.y"; } > sql-glr.y
"$gorsk" -o sql-lr.c "$here/sql.y"
"$gorsk" -o sql-glr.c sql-glr.y
python3 "$here/make-sql.py" "${2:-32}" > sql.txt
for p in sql-lr sql-glr; do
  ${CC:-cc} -O2 -Wall -Wextra -Werror -I"$here" $p.c "$here/driver.c" -o $p
done
echo "SQL, deterministic:"; ./sql-lr sql.txt
echo "SQL, %glr-parser:"; ./sql-glr sql.txt
./ambiguous "${3:-25}"
