"""The report the measuring scripts print: figures in a Markdown table, each beside its
verdict, so that a run can be pasted into docs/performance.md as it is.

Imported by tools/perf/measure.py, tools/liveperf/measure.py and tools/webperf/report.py,
which put this folder on their path.
"""


def table(rows):
    """Prints rows of strings as a Markdown table, the first row being its head."""
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(rows[0]))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows[1:]:
        print(line(r))


def verdict(ok):
    return "ok" if ok else "MISSED"
