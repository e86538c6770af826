#!/bin/sh
# The scale benchmarks: every workload of the generation speed and memory
# goals, built with a fixed seed, each measured by one shell function.
#
#   bench/scale.sh [-n RUNS] [-g GORSK] [-d DATADIR] [WORKLOAD...]
#
# GORSK is the program to measure (build/gorsk by default), DATADIR the
# data directory it reads (the source tree's data/ by default), so that
# the same script measures any two builds; compare them on the same
# machine, run after run.  Each figure is the median of RUNS runs (5 by
# default): wall seconds of the whole process, peak resident memory
# (MiB, the largest of the runs), and processor time over wall time (user
# and system of the process and its children, m4 among them).  Phase figures are the phase's wall
# time from --trace=time, which prints hundredths of a second.  Without
# a WORKLOAD (or with "all"), every workload runs; -l lists them.
#
# A workload is a function that generates its input with `gen` and
# measures it with `run` or `phase` (below), named in the list and the
# `case` at the end.
set -e

here=$(cd "$(dirname "$0")" && pwd)
runs=5
gorsk=$here/../build/gorsk
datadir=$here/../data
list=false
while getopts n:g:d:l opt; do
  case $opt in
    n) runs=$OPTARG ;;
    g) gorsk=$OPTARG ;;
    d) datadir=$OPTARG ;;
    l) list=true ;;
    *) echo "usage: $0 [-n RUNS] [-g GORSK] [-d DATADIR] [-l] [WORKLOAD]..." >&2
       exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $gorsk in /*) ;; *) gorsk=$(pwd)/$gorsk ;; esac
gorsk=$(cd "$(dirname "$gorsk")" && pwd)/$(basename "$gorsk")
case $datadir in /*) ;; *) datadir=$(pwd)/$datadir ;; esac
GORSK_PKGDATADIR=$datadir
LC_ALL=C
export GORSK_PKGDATADIR LC_ALL

work=$(mktemp -d "${TMPDIR:-/tmp}/gorsk-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# gen FILE ARGS...: FILE is gen-grammar.py's grammar for ARGS, seed 1.
gen () {
  out=$1
  shift
  python3 "$here/gen-grammar.py" --seed 1 "$@" > "$out"
}

# The median of the numbers on standard input.
median () {
  sort -n | awk '{ v[NR] = $1 } END { print v[int ((NR + 1) / 2)] }'
}

# run LABEL COMMAND...: the median wall time, the peak memory and the
# median ratio of processor to wall time of RUNS runs of COMMAND (its
# output thrown away).
run () {
  label=$1
  shift
  : > times
  : > peaks
  : > loads
  i=0
  while [ $i -lt "$runs" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f '%M %U %S' -o peak "$@" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 )) >> times
    awk '{ print $1 }' peak >> peaks
    awk -v us=$(( (end - start) / 1000 )) \
      '{ print ($2 + $3) * 1e6 / (us > 0 ? us : 1) }' peak >> loads
    i=$((i + 1))
  done
  printf '%-28s %8.3f s  %7.1f MiB  cpu/wall %4.2f\n' "$label" \
    "$(median < times | awk '{ print $1 / 1e6 }')" \
    "$(sort -n peaks | tail -1 | awk '{ print $1 / 1024 }')" \
    "$(median < loads)"
}

# phase LABEL PHASE COMMAND...: the median wall time of the timing
# phase PHASE (as --trace=time names it) over RUNS runs of COMMAND,
# which gets --trace=time as its first option.
phase () {
  label=$1
  name=$2
  prog=$3
  shift 3
  : > times
  i=0
  while [ $i -lt "$runs" ]; do
    "$prog" --trace=time "$@" 2>&1 >/dev/null \
      | awk -v name="$name" '
          index ($0, " " name " ") == 1 && / wall$/ {
            sub (/ *\( *[0-9]+%\) wall$/, ""); print $NF }' >> times || true
    i=$((i + 1))
  done
  printf '%-28s %8.2f s  (%s)\n' "$label" "$(median < times)" "$name"
}

# The 20,000-rule grammar of the reader and output-stage goals.
big_grammar () {
  [ -f big.y ] || gen big.y --rules 20000 --tokens 600 --nvars 2500 --actions
}

# Whole runs, m4 included.
wl_big () {
  big_grammar
  run "big: whole run" "$gorsk" -o big.c big.y
}

wl_mid () {
  [ -f mid.y ] || gen mid.y --rules 3400 --tokens 540 --nvars 700 --actions
  run "mid: whole run" "$gorsk" -o mid.c mid.y
}

wl_small () {
  [ -f small.y ] || gen small.y --rules 500 --tokens 170 --nvars 140 --actions
  run "small: whole run" "$gorsk" -o small.c small.y
}

wl_one_rule () {
  printf '%%%%\ns: %%empty;\n' > one.y
  run "one-rule: whole run" "$gorsk" -o one.c one.y
}

# The reader alone: an undefined symbol stops the run right after
# reading (GNU sed adds it after the "%%" that opens the rules).
wl_reader () {
  big_grammar
  sed '0,/^%%$/s//%%\nzz: undefined_symbol;/' big.y > reader.y
  run "reader: run stopped after it" "$gorsk" reader.y
  phase "reader: phase" "reader" "$gorsk" reader.y
}

# The output stage: building the muscles and writing them to m4, which
# reads them meanwhile, so that the phase lasts at least as long as m4
# takes to read them.  With m4 replaced by a sink that only reads its
# input, the phase is the program's own work (the files come out empty).
wl_output () {
  big_grammar
  phase "output: phase" "outputing parser" "$gorsk" -o big.c big.y
  printf '#!/bin/sh\nexec cat > /dev/null\n' > sink
  chmod +x sink
  M4=$work/sink phase "output: phase, m4 a sink" "outputing parser" \
    "$gorsk" -o big.c big.y
}

# The table packing shape: N rules x: Ta Tb Tc over 500 tokens, the pairs
# a, b in turn and c the round.  One base the short rows need is taken
# early, which leaves a free slot no row can fill and a run of used slots
# behind it that every later search crosses.
pack_grammar () {
  python3 -c "import sys; n=int(sys.argv[1]); print('%token ' + ' '.join('T%d' % i for i in range(500))); print('%%\ns : x ;\nx : ' + '\n  | '.join('T%d T%d T%d' % ((k // 500) % 500, k % 500, k // 250000) for k in range(n)) + '\n  ;')" "$1" > "$2"
}

wl_pack () {
  [ -f "pack$1.y" ] || pack_grammar "$1" "pack$1.y"
  run "pack-$1: whole run" "$gorsk" -o "pack$1.c" "pack$1.y"
}

# Memory, in two shapes at 20,000, 40,000 and 80,000 rules: many tokens,
# where the Follow sets of the gotos dominate, and many nonterminals with
# their mid-rule actions, where the closure's rule sets dominated.
wl_mem () {
  [ -f "mem$1.y" ] || gen "mem$1.y" --rules "$1" --tokens $(($1 / 40)) \
                                    --nvars $(($1 / 8))
  run "mem-$1: whole run" "$gorsk" -o "mem$1.c" "mem$1.y"
}

wl_closure () {
  [ -f "closure$1.y" ] || gen "closure$1.y" --rules "$1" --nvars $(($1 / 4)) \
                                            --actions
  run "closure-$1: whole run" "$gorsk" -o "closure$1.c" "closure$1.y"
}

# Every workload, in the order "all" runs them.
workloads="big mid small one-rule reader output pack-250000 pack-300000
pack-1300000 mem-20000 mem-40000 mem-80000 closure-20000 closure-40000
closure-80000"

workload () {
  case $1 in
    big) wl_big ;;
    mid) wl_mid ;;
    small) wl_small ;;
    one-rule) wl_one_rule ;;
    reader) wl_reader ;;
    output) wl_output ;;
    pack-250000 | pack-300000 | pack-1300000) wl_pack "${1#pack-}" ;;
    mem-20000 | mem-40000 | mem-80000) wl_mem "${1#mem-}" ;;
    closure-20000 | closure-40000 | closure-80000) wl_closure "${1#closure-}" ;;
    *) echo "$0: unknown workload: $1" >&2; exit 2 ;;
  esac
}

if $list; then
  for w in $workloads; do echo "$w"; done
  exit 0
fi
[ $# -gt 0 ] || set -- all
echo "# $gorsk, $runs runs"
for w in "$@"; do
  case $w in
    all) for v in $workloads; do workload "$v"; done ;;
    *) workload "$w" ;;
  esac
done
