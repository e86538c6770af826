#!/bin/sh
# Parser speed: generate the benchmark calculator with the gorsk given as
# $1 (build/gorsk by default), compile it optimised, and run it on $2
# megabytes of input (32 by default).
set -e
gorsk=${1:-build/gorsk}
case $gorsk in /*) ;; *) gorsk=$(pwd)/$gorsk ;; esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-parse-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$gorsk" -o calc.c "$here/calc.y"
${CC:-cc} -O2 -Wall -Wextra -Werror calc.c -o calc
./calc "${2:-32}"
