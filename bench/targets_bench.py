#!/usr/bin/env python3
"""The figures report-dump's targets are set in, for several builds side by
side, each timing paired with `cat` of the same bytes in the same rounds.
Run by scripts/bench-targets.sh, which builds the programs, makes the
inputs and pins everything to one core.

    targets_bench.py --dump LABEL=REPORT-DUMP [--dump ...] --shapes DIR --tiny FILE
                     --empty FILE [--reports DIR] [--batch DIR] [--runs N] [--no-instructions]

Times: in each round `cat FILE` and every build's `report-dump --json FILE`
run in turn (floor_bench's alternation), output to /dev/null; each figure is
a build's median over cat's median of the same rounds:

- the empty file: start-up;
- every real report of --reports, one by one: the median of their ratios;
- the realistic report at 1 and 8 MiB (make-report-shapes in --shapes);
- the reports of --batch (1,000 real ones) in one call, over `cat` of them.

Peak memory: the median of nine runs' maximum resident sets
(/usr/bin/time -f %M) above that of `--json` on the tiny report, as a
multiple of the file's size: the realistic 8 MiB report, the largest real
report, the worst hostile shape (many-entries-numbered, 8 MiB); and
`--diff` of the realistic 8 MiB report against itself above `--diff` of the
tiny report against itself, in MiB and over the file.

Instructions (valgrind's cachegrind, whole process): `--json` on the empty
file and on the realistic 8 MiB report. They do not move with the machine.

Prints a markdown table, one column per build, then the medians in ms.
"""
import argparse
import pathlib
import re
import statistics
import subprocess
import sys

from floor_bench import alternate, peak_kib

# Peak memory moves by a few hundred KiB from run to run here, as much as a
# small report's whole reading: each peak is the median of this many runs.
PEAK_RUNS = 9
WORST_SHAPE = "many-entries-numbered"


def timed_figures(dumps, files, runs, options=("--json",)):
    """cat and every build over the same files, alternated: medians in s."""
    files = [str(f) for f in files]
    commands = [["cat"] + files] + [[dump] + list(options) + files for _, dump in dumps]
    medians = alternate(commands, runs)
    return medians[0], medians[1:]


def median_peak_kib(command, runs):
    """The median of `runs` peaks of resident memory, in KiB."""
    return statistics.median(peak_kib(command, 1) for _ in range(runs))


def peak_over(dump, command_tail, baseline_tail):
    """KiB of peak resident memory of `dump command_tail` above `dump baseline_tail`."""
    return (median_peak_kib([dump] + command_tail, PEAK_RUNS) -
            median_peak_kib([dump] + baseline_tail, PEAK_RUNS))


def has_diff(dump, tiny):
    return subprocess.run([dump, "--diff", tiny, tiny], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def instructions(command):
    """Instructions of the whole process under cachegrind, or None."""
    result = subprocess.run(["valgrind", "--tool=cachegrind", "--cache-sim=no",
                             "--cachegrind-out-file=/dev/null"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = re.search(r"I\s+refs:\s+([\d,]+)", result.stderr)
    return int(found.group(1).replace(",", "")) if found else None


def ratio(value):
    return f"{value:.2f}×"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dump", action="append", required=True, metavar="LABEL=REPORT-DUMP")
    ap.add_argument("--shapes", required=True, type=pathlib.Path)
    ap.add_argument("--tiny", required=True)
    ap.add_argument("--empty", required=True)
    ap.add_argument("--reports", type=pathlib.Path)
    ap.add_argument("--batch", type=pathlib.Path)
    ap.add_argument("--runs", type=int, default=25)
    ap.add_argument("--no-instructions", action="store_true")
    args = ap.parse_args()
    dumps = [tuple(d.split("=", 1)) for d in args.dump]
    realistic = {size: args.shapes / f"realistic-{size}MiB.txt" for size in (1, 8)}
    worst = args.shapes / f"{WORST_SHAPE}-8MiB.txt"
    reports = sorted(args.reports.glob("*.txt")) if args.reports and args.reports.is_dir() else []
    batch = sorted(args.batch.iterdir()) if args.batch and args.batch.is_dir() else []

    rows = []      # (figure, [cell per build])
    medians = []   # (what, cat s, [s per build])

    def timed_row(figure, what, files):
        cat, times = timed_figures(dumps, files, args.runs)
        rows.append((figure, [ratio(t / cat) for t in times]))
        medians.append((what, cat, times))

    timed_row("empty file (start-up), over `cat`", "empty file", [args.empty])
    if reports:
        per_report = []
        for report in reports:
            cat, times = timed_figures(dumps, [report], args.runs)
            per_report.append([t / cat for t in times])
        rows.append((f"the {len(reports)} real reports one by one, median over `cat`",
                     [ratio(statistics.median(r[i] for r in per_report))
                      for i in range(len(dumps))]))
    for size in (1, 8):
        timed_row(f"realistic {size} MiB report, `--json`, over `cat`", f"realistic {size} MiB",
                  [realistic[size]])
    if batch:
        timed_row(f"{len(batch):,} real reports in one call, `--json`, over `cat` of them",
                  f"{len(batch):,} reports", batch)

    tiny_tail = ["--json", args.tiny]
    peak_inputs = [("realistic 8 MiB", realistic[8])]
    if reports:
        largest = max(reports, key=lambda p: p.stat().st_size)
        peak_inputs.append((f"the largest real report ({largest.stat().st_size / 1000:.0f} KB)",
                            largest))
    peak_inputs.append((f"the worst shape ({WORST_SHAPE}, 8 MiB)", worst))
    for what, path in peak_inputs:
        size = path.stat().st_size
        rows.append((f"peak memory above a tiny report's, {what}",
                     [f"{peak_over(dump, ['--json', str(path)], tiny_tail) * 1024 / size:.2f}× the file"
                      for _, dump in dumps]))
    cells = []
    size = realistic[8].stat().st_size
    for _, dump in dumps:
        if not has_diff(dump, args.tiny):
            cells.append("no `--diff`")
            continue
        over = peak_over(dump, ["--diff", str(realistic[8]), str(realistic[8])],
                         ["--diff", args.tiny, args.tiny])
        cells.append(f"{over / 1024:.1f} MiB ({over * 1024 / size:.2f}× the file)")
    rows.append(("`--diff` of the realistic 8 MiB report against itself, peak above a tiny "
                 "report's", cells))

    if not args.no_instructions:
        for what, path in (("empty file", args.empty), ("realistic 8 MiB", realistic[8])):
            counts = [instructions([dump, "--json", str(path)]) for _, dump in dumps]
            rows.append((f"instructions, `--json`, {what}",
                         [f"{c / 1e6:,.2f} M" if c else "?" for c in counts]))

    labels = [label for label, _ in dumps]
    print(f"{args.runs} rounds, each build and `cat` in turn, one core\n")
    print("| figure | " + " | ".join(labels) + " |")
    print("|---|" + "---:|" * len(labels))
    for figure, cells in rows:
        print(f"| {figure} | " + " | ".join(cells) + " |")
    print("\nMedians, ms\n")
    print("| input | `cat` | " + " | ".join(labels) + " |")
    print("|---|---:|" + "---:|" * len(labels))
    for what, cat, times in medians:
        print(f"| {what} | {cat * 1000:.2f} | " + " | ".join(f"{t * 1000:.2f}" for t in times)
              + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
