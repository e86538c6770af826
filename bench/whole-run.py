#!/usr/bin/env python3
"""Time whole runs of gorsk, m4 included, from grammar file to C parser.

Grammars from gen-grammar.py: one of a large real language's size (3,500
rules, about 7,000 states, 600 tokens), and one of 20,000 rules (68,000
states) with and without actions.  Each grammar is run RUNS times; the
minimum, median and maximum wall times are printed, with the phase
timings of the median run when --phases is given.

  bench/whole-run.py [--runs N] [--phases] [GORSK]

GORSK defaults to build/gorsk; the data directory is the source tree's.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

GRAMMARS = [
    ("3,500 rules, 600 tokens",
     ["--rules", "3500", "--tokens", "600", "--nvars", "1200", "--actions"]),
    ("20,000 rules", []),
    ("20,000 rules with actions", ["--actions"]),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("gorsk", nargs="?",
                    default=os.path.join(ROOT, "build", "gorsk"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--phases", action="store_true",
                    help="print the phase timings of the median run")
    args = ap.parse_args()
    env = dict(os.environ, GORSK_PKGDATADIR=os.path.join(ROOT, "data"),
               LC_ALL="C")
    with tempfile.TemporaryDirectory() as tmp:
        for title, opts in GRAMMARS:
            grammar = os.path.join(tmp, "g.y")
            with open(grammar, "w") as out:
                subprocess.run([sys.executable,
                                os.path.join(HERE, "gen-grammar.py")] + opts,
                               stdout=out, check=True)
            runs = []
            for _ in range(args.runs):
                start = time.perf_counter()
                proc = subprocess.run([args.gorsk, "--trace=time",
                                       "-o", os.path.join(tmp, "g.c"),
                                       grammar],
                                      env=env, stderr=subprocess.PIPE,
                                      text=True)
                wall = time.perf_counter() - start
                if proc.returncode != 0:
                    sys.exit("%s failed:\n%s" % (title, proc.stderr))
                runs.append((wall, proc.stderr))
            walls = sorted(w for w, _ in runs)
            print("%-28s min %.2f s  median %.2f s  max %.2f s"
                  % (title, walls[0], statistics.median(walls), walls[-1]))
            if args.phases:
                median = sorted(runs)[len(runs) // 2][1]
                start = median.find("Execution times")
                print(median[start:] if start >= 0 else median)


if __name__ == "__main__":
    main()
