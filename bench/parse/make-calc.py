#!/usr/bin/env python3
"""Write MEGABYTES of arithmetic lines for bench/parse/calc.y to standard
output, always the same: five lines drawn by a linear congruential
generator.

  make-calc.py MEGABYTES
"""

import sys

LINES = ["1 + 2 * 3\n", "(4 - 5) * -6 / 7\n", "12 * (3 + 4) - 5 / (6 - 7)\n",
         "-(1 + 2) * (3 + 4) * (5 + 6)\n", "100 / 3 - 2 * -8 + 7\n"]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    size = int(float(sys.argv[1]) * 1000 * 1000)
    out = []
    n = 0
    seed = 1
    while n < size:
        seed = (seed * 1103515245 + 12345) % 2 ** 32
        line = LINES[(seed >> 16) % 5]
        out.append(line)
        n += len(line)
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
