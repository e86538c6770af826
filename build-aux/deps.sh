#!/bin/sh
# Check what building and testing gorsk needs; install what is missing with
# apt-get when running as root on Debian, else name the missing package.
# Each line: a command or file to look for, then the Debian package.
# With the argument "check", also what the tests use (Graphviz to check the
# DOT graphs, clang to compile generated parsers with a second compiler, a
# JDK to compile and run the generated Java parsers).
set -u
need='
g++ g++
cmake cmake
ninja ninja-build
m4 m4
python3 python3
/usr/include/gtest/gtest.h libgtest-dev
'
if [ "${1-}" = check ]; then
  need="$need
dot graphviz
clang clang
javac default-jdk-headless
"
fi
missing=''
have() {
  case $1 in
    /*) [ -e "$1" ] ;;
    *) command -v "$1" >/dev/null 2>&1 ;;
  esac
}
while read -r what pkg; do
  [ -n "$what" ] || continue
  have "$what" || missing="$missing $pkg"
done <<EOT
$need
EOT
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && [ -r /etc/debian_version ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null || {
    echo "gorsk: could not install:$missing" >&2; exit 1; }
  exit 0
fi
for pkg in $missing; do
  echo "gorsk: missing package $pkg (install it, for example: sudo apt-get install $pkg)" >&2
done
exit 1
