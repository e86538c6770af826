#!/usr/bin/env python3
"""Write a large grammar for timing the automaton stages.

The grammar looks like many small languages side by side: NVARS
nonterminals in families of ten precedence levels, about RULES / NVARS
rules each, NTOKENS tokens.  Within a family, level k derives level k + 1
(unit rules and left-recursive operators), so the closures stay the size
of a real grammar's; every other use of a nonterminal, of any family,
follows a token.  Every nonterminal is productive (its first rule has
only tokens) and reachable (the top of a family is named by its parent
family).  Deterministic for a given seed.

With --actions the grammar also carries what a real grammar gives the
reader to do: a prologue and an epilogue, %union with typed tokens (every
fifth with a string alias) and %type lines, precedence levels, and an
action on every rule, with positional, named and location references and
mid-rule actions.  That is the reading benchmark of bench/README.md.

  bench/gen-grammar.py [--rules N] [--tokens N] [--nvars N] [--seed N]
                       [--actions]
"""

import argparse
import random

LEVELS = 10


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rules", type=int, default=20000)
    ap.add_argument("--tokens", type=int, default=300)
    ap.add_argument("--nvars", type=int, default=2500)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--actions", action="store_true",
                    help="typed symbols, actions and mid-rule actions")
    args = ap.parse_args()
    rnd = random.Random(args.seed)

    tokens = ["T%d" % i for i in range(args.tokens)]
    nvars = args.nvars
    per_var = [args.rules // nvars] * nvars
    for i in range(args.rules - sum(per_var)):
        per_var[i] += 1

    def nterm(i):
        return "n%d" % i

    def tok():
        return rnd.choice(tokens)

    def act(rhs, k):
        """RHS with the K-th of four kinds of action."""
        syms = rhs.split()
        kind = k % 4
        if kind == 0:
            return rhs + " { $$ = $1; }"
        if kind == 1:
            return rhs + " { $$ = $1 + $%d; /* last */ }" % len(syms)
        if kind == 2 and len(syms) >= 2:
            # A named reference, read by a mid-rule action.
            return "%s[first] { $<ival>$ = $first; } %s" \
                   " { $$ = $<ival>2 + @1.first_line; }" \
                   % (syms[0], " ".join(syms[1:]))
        return rhs + ' { $$ = 0; printf ("%d\\n", $1); }'

    out = []
    if args.actions:
        out.append("%{\n#include <stdio.h>\nint yylex (void);\n"
                   "void yyerror (const char *msg);\n%}")
        out.append("%union { int ival; const char *sval; }")
        out.append("%define parse.error verbose\n%locations")
    for i in range(0, len(tokens), 10):
        if args.actions:
            out.append("%token <ival> " + " ".join(
                t + (' "tok %d"' % k if k % 5 == 0 else "")
                for k, t in enumerate(tokens[i:i + 10], i)))
        else:
            out.append("%token " + " ".join(tokens[i:i + 10]))
    if args.actions:
        for i in range(0, min(len(tokens), 40), 8):
            out.append("%s %s" % (("%left", "%right", "%nonassoc")[i // 8 % 3],
                                  " ".join(tokens[i:i + 8])))
        for i in range(0, nvars, 10):
            out.append("%type <ival> "
                       + " ".join(nterm(k) for k in range(i, min(i + 10, nvars))))
    out.append("%start n0")
    out.append("%%")
    nfamilies = (nvars + LEVELS - 1) // LEVELS
    for i in range(nvars):
        family, level = divmod(i, LEVELS)
        below = i + 1 if level + 1 < LEVELS and i + 1 < nvars else None
        alts = [" ".join(tok() for _ in range(rnd.randint(1, 3)))]
        if below is not None:
            alts.append(nterm(below))
            alts.append("%s %s %s" % (nterm(i), tok(), nterm(below)))
        if level == 0:
            # The tops of the child families hang below a family's top.
            for c in range(2 * family + 1, 2 * family + 3):
                if c < nfamilies and c * LEVELS < nvars:
                    alts.append("%s %s %s" % (tok(), nterm(c * LEVELS), tok()))
        while len(alts) < per_var[i]:
            rhs = [tok()]
            for _ in range(rnd.randint(0, 6)):
                if rnd.random() < 0.5:
                    rhs.append(tok())
                else:
                    rhs.append(nterm(rnd.randrange(nvars)))
            alts.append(" ".join(rhs))
        if args.actions:
            alts = [act(a, k) for k, a in enumerate(alts)]
        out.append("%s: %s;" % (nterm(i), "\n  | ".join(alts)))
    if args.actions:
        out.append("%%\nint\nmain (void)\n{\n  return yyparse ();\n}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
