#!/usr/bin/env python3
"""Whole-process timings of report-dump over many saved reports, next to one
process per report and to cat of the same files, all in one run; then one
realistic report of 1 MiB against cat of it. Run by scripts/bench-batch.sh,
which builds report-dump and makes the files.

    batch_bench.py REPORT-DUMP BATCH-DIR ONE-MIB-REPORT [--runs N]

Each figure is the median of N runs (default 5; the one-process-per-report
loop runs max(1, N // 2) times), timed from outside around the whole
process, output to /dev/null. Throughput counts the reports' bytes.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times), max(times)


def timed_each(commands, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        for command in commands:
            subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times), max(times)


def row(what, figures, total_bytes, files):
    median, low, high = figures
    mb = total_bytes / 1e6
    print(f"  {what:<44} {median * 1000:10.1f} ms  ({low * 1000:.1f} to {high * 1000:.1f})"
          f"  {mb / median:8.1f} MB/s  {files / median:9.0f} files/s")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dump")
    ap.add_argument("batch_dir")
    ap.add_argument("one_mib")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()

    files = sorted(os.path.join(args.batch_dir, f) for f in os.listdir(args.batch_dir))
    total = sum(os.path.getsize(f) for f in files)
    print(f"{len(files)} reports, {total / 1e6:.1f} MB in all "
          f"(median {statistics.median(os.path.getsize(f) for f in files) / 1e3:.0f} KB)")
    # Page cache warm for everything that follows.
    subprocess.run(["cat"] + files, stdout=subprocess.DEVNULL, check=True)

    print("Batch")
    row("report-dump --json, one process", timed([args.dump, "--json"] + files, args.runs),
        total, len(files))
    row("report-dump (text), one process", timed([args.dump] + files, args.runs), total,
        len(files))
    row("report-dump --json, one process per report",
        timed_each([[args.dump, "--json", f] for f in files], max(1, args.runs // 2)), total,
        len(files))
    row("cat, one process", timed(["cat"] + files, args.runs), total, len(files))

    size = os.path.getsize(args.one_mib)
    print(f"One report of {size} bytes")
    one_runs = args.runs * 10
    dump = timed([args.dump, "--json", args.one_mib], one_runs)
    cat = timed(["cat", args.one_mib], one_runs)
    row("report-dump --json", dump, size, 1)
    row("cat", cat, size, 1)
    print(f"  {'ratio of the medians, report-dump / cat':<44} {dump[0] / cat[0]:10.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
