#!/usr/bin/env python3
"""Write COUNT small inputs for the parsers of bench/parse/sql.y to OUTDIR,
each a few statements of INPUT (what make-sql.py writes) with a few words
dropped, repeated, replaced or inserted, and now and then cut short, so
that most of them hold syntax errors; the same for a given seed.

  mutate-sql.py [--seed N] INPUT OUTDIR COUNT
"""

import argparse
import os
import random
import re

# Words that the edits put in: punctuation, keywords, operands, comments.
WORDS = ["(", ")", ",", ";", ".", "=", "<=", "<>", "||", "?", "*", "+", "-",
         "'x'", "12", "3.5", "SELECT", "FROM", "WHERE", "AND", "OR", "NOT",
         "IN", "AS", "JOIN", "ON", "GROUP", "BY", "ORDER", "INSERT", "INTO",
         "VALUES", "UPDATE", "SET", "DELETE", "CREATE", "TABLE", "NULL",
         "CASE", "WHEN", "THEN", "END", "BEGIN", "x", '"q"', "/* c */",
         "--c\n", "\n", "LIMIT", "UNION", "EXISTS", "BETWEEN", "LIKE", "IS"]


def mutant(r, statements):
    i = r.randrange(len(statements) - 8)
    words = re.split(r"(\s+)", ";".join(statements[i:i + r.randint(1, 6)]) + ";")
    for _ in range(r.randint(0, 4)):
        j = r.randrange(len(words))
        edit = r.randrange(4)
        if edit == 0:
            words[j] = ""
        elif edit == 1:
            words.insert(j, " " + r.choice(WORDS) + " ")
        elif edit == 2:
            words[j] = r.choice(WORDS)
        else:
            words.insert(j, words[r.randrange(len(words))])
    text = "".join(words)
    if r.random() < 0.1:
        text = text[:r.randrange(len(text) + 1)]
    return text


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("input")
    p.add_argument("outdir")
    p.add_argument("count", type=int)
    a = p.parse_args()
    with open(a.input) as f:
        statements = f.read().split(";")
    os.makedirs(a.outdir, exist_ok=True)
    for k in range(a.count):
        with open(os.path.join(a.outdir, "%05d.sql" % k), "w") as f:
            f.write(mutant(random.Random(a.seed * 1000003 + k), statements))


main()
