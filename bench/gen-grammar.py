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

  bench/gen-grammar.py [--rules N] [--tokens N] [--nvars N] [--seed N]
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

    out = []
    for i in range(0, len(tokens), 10):
        out.append("%token " + " ".join(tokens[i:i + 10]))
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
        out.append("%s: %s;" % (nterm(i), "\n  | ".join(alts)))
    print("\n".join(out))


if __name__ == "__main__":
    main()
