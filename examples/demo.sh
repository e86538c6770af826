#!/bin/sh
# The demo: generate the example calculator with the gorsk given as $1
# (build/gorsk by default), compile it as C and run it on a few lines.
set -e
gorsk=${1:-build/gorsk}
case $gorsk in /*) ;; *) gorsk=$(pwd)/$gorsk ;; esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}

"$gorsk" --version | sed 1q
cd "$work"
cp "$here/calc.y" .
echo "\$ gorsk -d calc.y"
"$gorsk" -d calc.y
echo "\$ $cc -Wall -Wextra -Werror calc.tab.c -o calc"
$cc -Wall -Wextra -Werror calc.tab.c -o calc
printf '1 + 2 * 3\n2 ^ 10 - (3 - 1)\n-7 %% 4\n4 / 0\n1 + * 2\n' > input
echo "\$ ./calc"
sed 's/^/> /' input
./calc < input 2>&1
