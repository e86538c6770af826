#!/usr/bin/env python3
"""Write MEGABYTES of statements in the language of bench/parse/sql.y to
standard output, the same for a given seed: queries with joins, subqueries,
grouping and window functions, inserts, updates, deletes, definitions of
tables, indexes and views, and transactions, laid out on lines as people
write them, with comments now and then.

  make-sql.py [--seed N] MEGABYTES
"""

import argparse
import random
import sys

TABLES = ["users", "orders", "items", "products", "customers", "invoices",
          "payments", "accounts", "events", "sessions", "reviews", "stock",
          "suppliers", "shipments", "regions", "employees"]
COLUMNS = ["id", "name", "email", "price", "qty", "total", "status",
           "created_at", "updated_at", "user_id", "order_id", "product_id",
           "amount", "balance", "score", "region_id", "kind", "title",
           "body", "rating", "weight", "city", "country", "zip", "phone",
           "note", "flags", "level", "parent_id", "starts_on", "ends_on"]
FUNCTIONS = ["count", "sum", "max", "min", "avg", "coalesce", "lower",
             "upper", "substr", "length", "abs", "round", "trim",
             "ifnull", "nullif", "strftime", "row_number", "rank"]
TYPES = ["INT", "INTEGER", "BIGINT", "SMALLINT", "REAL", "DOUBLE PRECISION",
         "FLOAT", "DECIMAL(10, 2)", "NUMERIC(12, 4)", "CHAR(8)",
         "VARCHAR(255)", "TEXT", "BLOB", "BOOLEAN", "DATE", "TIME",
         "TIMESTAMP"]
WORDS = ["alpha", "beta", "gamma", "delta", "new", "paid", "open",
         "closed", "o'neil", "north", "south", "%smith%", "a_b", "x"]

# Precedence levels of the grammar, loosest first; PRIMARY binds tightest.
OR, AND, NOT, IS, CMP, PRED, CONCAT, ADD, MUL, NEG, COLLATE, PRIMARY = range(12)


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def pick(self, seq):
        return self.r.choice(seq)

    def chance(self, p):
        return self.r.random() < p

    # Expressions are (text, level); an operand looser than its operator
    # allows is put in parentheses.
    @staticmethod
    def tight(e, level):
        return e[0] if e[1] > level else "(" + e[0] + ")"

    def name(self):
        return self.pick(COLUMNS)

    def column(self):
        if self.chance(0.3):
            return self.pick(TABLES)[0] + "." + self.name()
        return self.name()

    def literal(self):
        k = self.r.random()
        if k < 0.45:
            return str(self.r.randrange(0, 1000 if self.chance(0.8) else 10 ** 9))
        if k < 0.6:
            return "%d.%02d" % (self.r.randrange(0, 10000), self.r.randrange(100))
        if k < 0.9:
            return "'" + self.pick(WORDS).replace("'", "''") + "'"
        return self.pick(["NULL", "TRUE", "FALSE"])

    def primary(self, depth):
        k = self.r.random()
        if depth <= 0 or k < 0.45:
            return (self.column(), PRIMARY)
        if k < 0.7:
            return (self.literal(), PRIMARY)
        if k < 0.75:
            return ("?", PRIMARY)
        if k < 0.86:
            return (self.call(depth - 1), PRIMARY)
        if k < 0.9:
            return ("(" + self.expr(depth - 1)[0] + ")", PRIMARY)
        if k < 0.93:
            return ("(" + self.select(depth - 2, True) + ")", PRIMARY)
        if k < 0.96:
            whens = " ".join("WHEN %s THEN %s" % (self.expr(depth - 1)[0],
                                                  self.expr(depth - 1)[0])
                             for _ in range(self.r.randrange(1, 4)))
            operand = self.column() + " " if self.chance(0.3) else ""
            other = " ELSE " + self.literal() if self.chance(0.6) else ""
            return ("CASE %s%s%s END" % (operand, whens, other), PRIMARY)
        if k < 0.98:
            return ("CAST(%s AS %s)" % (self.expr(depth - 1)[0], self.pick(TYPES)), PRIMARY)
        return ("EXISTS (" + self.select(depth - 2, True) + ")", PRIMARY)

    def call(self, depth):
        f = self.pick(FUNCTIONS)
        if f == "count" and self.chance(0.5):
            args = "*"
        elif f in ("row_number", "rank"):
            args = ""
        else:
            n = self.r.randrange(1, 4)
            args = ("DISTINCT " if self.chance(0.05) else "") + ", ".join(
                self.expr(depth)[0] for _ in range(n))
        over = ""
        if f in ("row_number", "rank") or self.chance(0.05):
            parts = []
            if self.chance(0.7):
                parts.append("PARTITION BY " + self.column())
            parts.append("ORDER BY " + self.column() + self.pick(["", " DESC", " ASC"]))
            over = " OVER (" + " ".join(parts) + ")"
        return "%s(%s)%s" % (f, args, over)

    def arith(self, depth):
        """An expression of the arithmetic kind (the bounds of BETWEEN)."""
        if depth <= 0 or self.chance(0.6):
            return self.primary(depth - 1)
        if self.chance(0.1):
            # "- -x", as "--" starts a comment.
            x = self.tight(self.arith(depth - 1), NEG - 1)
            return (("- " if x.startswith("-") else "-") + x, NEG)
        o, level = self.pick([("+", ADD), ("-", ADD), ("*", MUL), ("/", MUL),
                              ("%", MUL), ("||", CONCAT)])
        a = self.tight(self.arith(depth - 1), level - 1)
        b = self.tight(self.arith(depth - 1), level)
        return ("%s %s %s" % (a, o, b), level)

    def expr(self, depth):
        if depth <= 0:
            return self.primary(0)
        k = self.r.random()
        if k < 0.3:
            return self.primary(depth)
        if k < 0.55:
            return self.arith(depth)
        if k < 0.75:
            o = self.pick(["=", "<>", "<", ">", "<=", ">=", "!=", "=="])
            a = self.tight(self.arith(depth - 1), CMP)
            b = self.tight(self.arith(depth - 1), CMP)
            return ("%s %s %s" % (a, o, b), CMP)
        if k < 0.87:
            o, level = self.pick([("AND", AND), ("OR", OR), ("AND", AND)])
            a = self.tight(self.expr(depth - 1), level - 1)
            b = self.tight(self.expr(depth - 1), level)
            return ("%s %s %s" % (a, o, b), level)
        x = self.tight(self.arith(depth - 1), PRED)
        neg = "NOT " if self.chance(0.2) else ""
        k = self.r.random()
        if k < 0.25:
            return ("%s %sBETWEEN %s AND %s" % (x, neg, self.arith(depth - 1)[0],
                                                self.arith(depth - 1)[0]), PRED)
        if k < 0.5:
            items = ", ".join(self.literal() for _ in range(self.r.randrange(1, 6)))
            return ("%s %sIN (%s)" % (x, neg, items), PRED)
        if k < 0.6:
            return ("%s %sIN (%s)" % (x, neg, self.select(depth - 2, True)), PRED)
        if k < 0.8:
            return ("%s %sLIKE '%s'" % (x, neg, self.pick(WORDS).replace("'", "''")), PRED)
        if k < 0.9:
            return ("%s IS %sNULL" % (self.tight(self.arith(depth - 1), IS), neg), IS)
        return ("NOT " + self.tight(self.expr(depth - 1), NOT - 1), NOT)

    def table(self, depth):
        if depth > 1 and self.chance(0.08):
            return "(" + self.select(depth - 2, True) + ") AS sub"
        t = self.pick(TABLES)
        return t + (" " + t[0] if self.chance(0.5) else "")

    def select_core(self, depth, inner):
        cols = []
        for _ in range(self.r.randrange(1, 2 if inner else 7)):
            k = self.r.random()
            if k < 0.1:
                cols.append("*")
            elif k < 0.15:
                cols.append(self.pick(TABLES)[0] + ".*")
            else:
                e = self.expr(depth)[0]
                if self.chance(0.3):
                    e += (" AS " if self.chance(0.8) else " ") + self.pick(["n", "total_sum", "c", "label", "val"])
                cols.append(e)
        text = "SELECT " + ("DISTINCT " if self.chance(0.05) else "") + ", ".join(cols)
        text += "\n  FROM " + self.table(depth)
        for _ in range(self.r.randrange(0, 3 if depth > 1 else 1)):
            join = self.pick(["JOIN", "LEFT JOIN", "INNER JOIN", "LEFT OUTER JOIN",
                              "CROSS JOIN", "JOIN", "RIGHT JOIN", "FULL OUTER JOIN"])
            text += "\n  %s %s" % (join, self.table(depth))
            if join != "CROSS JOIN":
                if self.chance(0.9):
                    text += " ON %s = %s" % (self.column(), self.column())
                else:
                    text += " USING (%s)" % self.name()
        if self.chance(0.75):
            text += "\n  WHERE " + self.expr(depth + 1)[0]
        if self.chance(0.15):
            text += "\n  GROUP BY " + ", ".join(self.column() for _ in range(self.r.randrange(1, 3)))
            if self.chance(0.4):
                text += " HAVING " + self.expr(depth)[0]
        return text

    def select(self, depth, inner=False):
        text = ""
        if not inner and self.chance(0.05):
            text = "WITH recent AS (%s)\n" % self.select_core(max(depth - 1, 0), True)
        text += self.select_core(depth, inner)
        if not inner and self.chance(0.05):
            text += "\nUNION%s\n%s" % (self.pick(["", " ALL"]), self.select_core(depth - 1, inner))
        if not inner and self.chance(0.3):
            text += "\n  ORDER BY " + ", ".join(
                self.column() + self.pick(["", " DESC", " ASC"])
                for _ in range(self.r.randrange(1, 3)))
        if self.chance(0.2):
            text += "\n  LIMIT %d" % self.r.randrange(1, 100)
            if self.chance(0.3):
                text += " OFFSET %d" % self.r.randrange(1, 1000)
        return text

    def insert(self):
        t = self.pick(TABLES)
        cols = self.r.sample(COLUMNS, self.r.randrange(2, 7))
        text = "INSERT INTO %s (%s)" % (t, ", ".join(cols))
        if self.chance(0.15):
            return text + "\n  " + self.select(2)
        rows = []
        for _ in range(self.r.randrange(1, 5)):
            rows.append("(" + ", ".join(
                self.literal() if self.chance(0.8) else self.expr(1)[0] for _ in cols) + ")")
        text += "\n  VALUES " + ",\n         ".join(rows)
        if self.chance(0.1):
            text += "\n  RETURNING id"
        return text

    def update(self):
        sets = ", ".join("%s = %s" % (c, self.expr(2)[0])
                         for c in self.r.sample(COLUMNS, self.r.randrange(1, 4)))
        text = "UPDATE %s\n  SET %s" % (self.pick(TABLES), sets)
        if self.chance(0.9):
            text += "\n  WHERE " + self.expr(3)[0]
        return text

    def delete(self):
        return "DELETE FROM %s\n  WHERE %s" % (self.pick(TABLES), self.expr(3)[0])

    def create_table(self):
        cols = []
        for c in self.r.sample(COLUMNS, self.r.randrange(3, 10)):
            d = "  %s %s" % (c, self.pick(TYPES))
            if c == "id":
                d += " PRIMARY KEY" + (" AUTOINCREMENT" if self.chance(0.5) else "")
            else:
                for _ in range(self.r.randrange(0, 3)):
                    d += self.pick([" NOT NULL", " UNIQUE", " DEFAULT " + self.literal(),
                                    " CHECK (%s)" % self.expr(1)[0],
                                    " REFERENCES %s (id) ON DELETE CASCADE" % self.pick(TABLES),
                                    " COLLATE nocase", " NULL"])
            cols.append(d)
        if self.chance(0.3):
            cols.append("  PRIMARY KEY (%s, %s)" % tuple(self.r.sample(COLUMNS, 2)))
        if self.chance(0.3):
            cols.append("  CONSTRAINT fk_%d FOREIGN KEY (%s) REFERENCES %s (id) ON UPDATE SET NULL"
                        % (self.r.randrange(100), self.name(), self.pick(TABLES)))
        return "CREATE TABLE%s %s (\n%s\n)" % (
            " IF NOT EXISTS" if self.chance(0.5) else "", self.pick(TABLES), ",\n".join(cols))

    def other(self):
        k = self.r.random()
        if k < 0.25:
            cols = ", ".join(self.name() + self.pick(["", " DESC"])
                             for _ in range(self.r.randrange(1, 4)))
            text = "CREATE %sINDEX idx_%d ON %s (%s)" % (
                self.pick(["", "UNIQUE "]), self.r.randrange(1000), self.pick(TABLES), cols)
            if self.chance(0.2):
                text += " WHERE " + self.expr(1)[0]
            return text
        if k < 0.4:
            return "CREATE VIEW v_%d AS\n  %s" % (self.r.randrange(1000), self.select(2))
        if k < 0.5:
            return "DROP %s IF EXISTS %s" % (self.pick(["TABLE", "INDEX", "VIEW"]), self.pick(TABLES))
        if k < 0.6:
            return "ALTER TABLE %s ADD COLUMN %s %s" % (self.pick(TABLES), self.name(), self.pick(TYPES))
        return self.pick(["BEGIN", "BEGIN TRANSACTION", "COMMIT", "ROLLBACK",
                          "SAVEPOINT sp1", "RELEASE SAVEPOINT sp1",
                          "ROLLBACK TO sp1"])

    def statement(self):
        k = self.r.random()
        if k < 0.5:
            s = self.select(3)
        elif k < 0.7:
            s = self.insert()
        elif k < 0.82:
            s = self.update()
        elif k < 0.9:
            s = self.delete()
        elif k < 0.94:
            s = self.create_table()
        else:
            s = self.other()
        if self.chance(0.05):
            s = "-- %s\n%s" % (self.pick(["the daily report", "fix up", "see the ticket"]), s)
        elif self.chance(0.02):
            s = "/* %s */ %s" % (self.pick(["generated", "keep in sync"]), s)
        return s + ";\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("megabytes", type=float)
    args = ap.parse_args()
    g = Gen(args.seed)
    size = int(args.megabytes * 1000 * 1000)
    out = []
    n = 0
    while n < size:
        s = g.statement()
        out.append(s)
        n += len(s)
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
