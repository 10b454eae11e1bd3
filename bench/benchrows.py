"""Rows of make bench's one table of ratios.

Every benchmark that make bench runs appends its rows to the file named by the
environment variable TAVRO_BENCH_ROWS, one JSON object per line, and
bench/table prints them all at the end. Run by hand, without the variable, a
benchmark adds no rows and prints its own report only.

A row: section (the surface and build, "C++ -O3"), case (what was measured),
ratio (the number its goal applies to), reads (how to read the ratio, "x the
floor"), goal ("<=1.5", ">=10", or none for a row shown for information) and
detail (the absolute figures, one short line).
"""
import json
import math
import os
import re

GOAL = re.compile(r"^(<=|>=)(\d+(\.\d+)?)$")


def add(section, case, ratio, reads, goal=None, detail=""):
    if goal is not None and not GOAL.match(goal):
        raise ValueError(f"goal {goal!r} is neither <=N nor >=N")
    if not isinstance(ratio, (int, float)) or not math.isfinite(ratio):
        raise ValueError(f"ratio {ratio!r} of {case!r} is not a finite number")
    path = os.environ.get("TAVRO_BENCH_ROWS")
    if not path:
        return
    row = {"section": section, "case": case, "ratio": ratio, "reads": reads}
    if goal is not None:
        row["goal"] = goal
    if detail:
        row["detail"] = detail
    with open(path, "a", encoding="utf-8") as rows:
        rows.write(json.dumps(row) + "\n")


def met(row):
    """Whether a row meets its goal; None for a row without one."""
    goal = row.get("goal")
    if goal is None:
        return None
    sign, limit = GOAL.match(goal).group(1, 2)
    return row["ratio"] <= float(limit) if sign == "<=" else row["ratio"] >= float(limit)
