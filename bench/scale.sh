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
# phase PHASE (as --trace=time names it; several, separated by commas,
# count together) over RUNS runs of COMMAND, which gets --trace=time as
# its first option.  The median is left in phase_median.
phase () {
  label=$1
  name=$2
  prog=$3
  shift 3
  : > times
  i=0
  while [ $i -lt "$runs" ]; do
    "$prog" --trace=time "$@" 2>&1 >/dev/null \
      | awk -v names="$name" '
          BEGIN { n = split (names, name, ",") }
          / wall$/ { for (k = 1; k <= n; ++k)
                       if (index ($0, " " name[k] " ") == 1) {
                         sub (/ *\( *[0-9]+%\) wall$/, ""); s += $NF; seen = 1 } }
          END { if (seen) print s }' >> times || true
    i=$((i + 1))
  done
  phase_median=$(median < times)
  printf '%-28s %8.2f s  (%s)\n' "$label" "$phase_median" "$name"
}

# phases LABEL N PHASE_1 ... PHASE_N COMMAND...: like phase, for N
# phases of the same RUNS runs.
phases () {
  label=$1
  n=$2
  shift 2
  : > phase-names
  while [ "$n" -gt 0 ]; do
    echo "$1" >> phase-names
    shift
    n=$((n - 1))
  done
  prog=$1
  shift
  : > phase-times
  i=0
  while [ $i -lt "$runs" ]; do
    "$prog" --trace=time "$@" 2>&1 >/dev/null | grep ' wall$' >> phase-times \
      || true
    i=$((i + 1))
  done
  while read -r name; do
    awk -v name="$name" '
      index ($0, " " name " ") == 1 {
        sub (/ *\( *[0-9]+%\) wall$/, ""); print $NF }' phase-times > times
    printf '%-28s %8.2f s  (%s)\n' "$label" "$(median < times)" "$name"
  done < phase-names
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

# lr_phases LABEL STATES COMMAND...: the median time of the lookahead and
# splitting phases of COMMAND, and that time per state of an automaton of
# STATES states.
lr_phases () {
  label=$1
  states=$2
  shift 2
  phase "$label" \
    "LALR(1),IELR(1) Phase 1,IELR(1) Phase 2,IELR(1) Phase 3,IELR(1) Phase 4" \
    "$@"
  printf '%-28s %8.1f us a state (%d states)\n' "$label" \
    "$(awk "BEGIN { print $phase_median * 1e6 / $states }")" "$states"
}

# The states of the parser in the generated file $1.
nstates () {
  sed -n 's/^#define YYNSTATES *//p' "$1"
}

# Canonical LR(1) on gen-grammar.py's 100-rule shape (--nvars 10 --tokens
# 20), from about 24,000 to 188,000 states: whole runs, and the
# construction's time per state.  RULES:SEED pairs; the last is the goal's
# grammar.  The first has 6 transitions a state, the others about 11, as
# the goal's: they measure the growth with the size alone.
wl_canonical () {
  for rs in 53:1 90:6 85:6 80:5 100:1; do
    c=clr-${rs%:*}-${rs#*:}
    [ -f $c.y ] || {
      echo '%define lr.type canonical-lr'
      python3 "$here/gen-grammar.py" --rules ${rs%:*} --seed ${rs#*:} \
        --nvars 10 --tokens 20
    } > $c.y
    "$gorsk" -o $c.c $c.y > /dev/null 2>&1 || true
    run "canonical $rs: whole run" "$gorsk" -o $c.c $c.y
    lr_phases "canonical $rs: construction" "$(nstates $c.c)" \
      "$gorsk" -o $c.c $c.y
  done
}

# IELR(1) against LALR(1) on the grammar $1.y: whole runs of both, and the
# IELR(1) phases.
ielr_and_lalr () {
  { echo '%define lr.type ielr'; cat "$1.y"; } > "$1-ielr.y"
  run "$1, LALR(1): whole run" "$gorsk" -o "$1.c" "$1.y"
  run "$1, IELR(1): whole run" "$gorsk" -o "$1-ielr.c" "$1-ielr.y"
  lr_phases "$1, IELR(1): phases" "$(nstates "$1-ielr.c")" \
    "$gorsk" -o "$1-ielr.c" "$1-ielr.y"
}

# A grammar of the mid grammar's size (3,412 rules, 7,283 LALR(1) states)
# that IELR(1) splits by one state, as real grammars of that size do: 92
# blocks of statements and expressions with precedence, whose 460,000
# annotations (about 63 a state) are decided alike in every context, and
# one pair of contexts that LALR(1) merges.
wl_ielr () {
  python3 - 92 > ielr-one.y <<'EOF'
import sys
n = int(sys.argv[1])
ops = [("%left", ["'|'"]), ("%left", ["'^'"]), ("%left", ["'&'"]),
       ("%left", ["EQ", "NE"]), ("%left", ["'<'", "'>'", "LE", "GE"]),
       ("%left", ["SHL", "SHR"]), ("%left", ["'+'", "'-'"]),
       ("%left", ["'*'", "'/'", "'%'"]), ("%right", ["POW"]),
       ("%precedence", ["NEG", "'!'", "'~'"])]
print("%token NUM ID IF ELSE WHILE RETURN EQ NE LE GE SHL SHR POW")
print("%token " + " ".join("K%d" % i for i in range(n)))
print("%precedence THEN\n%precedence ELSE")
for kind, toks in ops:
    print(kind, " ".join(toks))
print("%%")
print("prog: %empty | prog item ;")
print("item: " + " | ".join("K%d m%d" % (i, i) for i in range(n)) + " ;")
binops = [t for _, toks in ops[:-1] for t in toks]
for i in range(n):
    e = "e%d" % i
    print("m%d: s%d | m%d s%d ;" % (i, i, i, i))
    print("s%d: %s ';' | IF '(' %s ')' s%d %%prec THEN"
          " | IF '(' %s ')' s%d ELSE s%d | WHILE '(' %s ')' s%d"
          " | RETURN %s ';' | '{' m%d '}' | ID '=' %s ';' ;"
          % (i, e, e, i, e, i, i, e, i, e, i, e))
    alts = ["%s %s %s" % (e, op, e) for op in binops]
    alts += ["'-' %s %%prec NEG" % e, "'!' %s" % e, "'~' %s" % e,
             "'(' %s ')'" % e, "NUM", "ID", "ID '(' args%d ')'" % i]
    print("%s: %s ;" % (e, "\n  | ".join(alts)))
    print("args%d: %%empty | %s | args%d ',' %s ;" % (i, e, i, e))
print("item: 'a' A 'd' | 'b' B 'd' | 'a' B 'e' | 'b' A 'e' ;")
print("A: 'c' ;\nB: 'c' ;")
EOF
  ielr_and_lalr ielr-one
}

# The small grammar, which IELR(1) splits from 1,237 states into 93,595:
# the speed of the splitting itself.
wl_ielr_small () {
  [ -f small.y ] || gen small.y --rules 500 --tokens 170 --nvars 140 --actions
  cp small.y ielr-small.y
  ielr_and_lalr ielr-small
}

# The mid grammar under IELR(1), the goal's workload, is not in "all":
# its mid-rule actions give LALR(1) about 2,000 reduce/reduce conflicts
# whose lookaheads depend on the context, and IELR(1) splits its 9,645
# states into millions (five million after ten minutes and 8 GB, still
# growing).  This runs it once, for IELR_LIMIT seconds (default 60).
wl_ielr_mid () {
  [ -f mid.y ] || gen mid.y --rules 3400 --tokens 540 --nvars 700 --actions
  run "mid, LALR(1): whole run" "$gorsk" -o mid.c mid.y
  { echo '%define lr.type ielr'; cat mid.y; } > mid-ielr.y
  if timeout "${IELR_LIMIT:-60}" "$gorsk" -o mid-ielr.c mid-ielr.y \
       > /dev/null 2>&1; then
    echo "mid, IELR(1): $(nstates mid-ielr.c) states"
  else
    echo "mid, IELR(1): not done after ${IELR_LIMIT:-60} s"
  fi
}

# The automaton stages on the big grammar: the phases from the reduction
# to conflict resolution, and the final release.  m4 is a sink, since
# these phases do not depend on it.
wl_lr () {
  big_grammar
  printf '#!/bin/sh\nexec cat > /dev/null\n' > sink
  chmod +x sink
  M4=$work/sink phases "lr: phase" 6 "reducing the grammar" \
    "computing the sets" "LR(0)" "LALR(1)" conflicts freeing \
    "$gorsk" -o big.c big.y
}

# Every workload, in the order "all" runs them.
workloads="big mid small one-rule reader output lr pack-250000 pack-300000
pack-1300000 mem-20000 mem-40000 mem-80000 closure-20000 closure-40000
closure-80000 canonical ielr ielr-small"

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
    canonical) wl_canonical ;;
    ielr) wl_ielr ;;
    ielr-small) wl_ielr_small ;;
    ielr-mid) wl_ielr_mid ;;
    lr) wl_lr ;;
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
