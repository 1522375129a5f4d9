#!/usr/bin/env python3
"""Compares two runs of the benchmark by the tables they wrote.

    scripts/bench_compare.py A.md B.md

A.md and B.md are tables as a run writes them (build/bench/tables.md, or the README between its
markers). It prints each goal that one run meets and the other misses, and each ratio whose
median lies outside the other run's range, and then how many of each there are. A cell is read
as "<median> (<low>-<high>)", with ", <verdict>" after it where it is a goal's; a ratio is a
column whose heading starts with "x " or holds " x ". Only the standard library is used.
"""

import re
import sys

CELL = re.compile(r"^([0-9.]+) \(([0-9.]+)-([0-9.]+)\)(?:, (met|missed|unsettled))?$")
COUNTED = re.compile(r"^([0-9.]+), (met|missed)$")  # the heap goal: a count, without a range


def read(path):
    """{(table, row, column): (median, low, high, verdict or None, whether a ratio)}."""
    cells, heading, table = {}, None, 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.startswith("|"):
                heading = None
                continue
            parts = [p.strip() for p in line.strip("|").split("|")]
            if heading is None:
                heading, table = parts, table + 1
                continue
            if set(parts[0]) <= set("-:") or heading[0] == "goal":
                continue
            for column, cell in zip(heading[1:], parts[1:]):
                ratio = column.startswith("x ") or " x " in column
                m = CELL.match(cell)
                if m:
                    cells[(table, parts[0], column)] = (float(m[1]), float(m[2]), float(m[3]), m[4], ratio)
                elif COUNTED.match(cell):
                    c = COUNTED.match(cell)
                    cells[(table, parts[0], column)] = (float(c[1]), float(c[1]), float(c[1]), c[2], False)
    return cells


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    a, b = read(argv[1]), read(argv[2])
    conflicts = outside = ratios = goals = 0
    unsettled = [0, 0]
    for key in sorted(set(a) & set(b)):
        x, y = a[key], b[key]
        where = f"{key[1]} | {key[2]}"
        if x[3] and y[3]:
            goals += 1
            unsettled[0] += x[3] == "unsettled"
            unsettled[1] += y[3] == "unsettled"
            if {x[3], y[3]} == {"met", "missed"}:
                conflicts += 1
                print(f"met in one, missed in the other: {where}: {x[3]} {x[0]} ({x[1]}-{x[2]}), {y[3]} {y[0]} ({y[1]}-{y[2]})")
        if x[4]:
            ratios += 1
            if not (y[1] <= x[0] <= y[2] and x[1] <= y[0] <= x[2]):
                outside += 1
                print(f"outside the other's range: {where}: {x[0]} ({x[1]}-{x[2]}) and {y[0]} ({y[1]}-{y[2]})")
    print(f"{conflicts} of {goals} goals met in one run and missed in the other (unsettled: {unsettled[0]} in the"
          f" first, {unsettled[1]} in the second); {outside} of {ratios} ratios with a median outside the other"
          " run's range")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
