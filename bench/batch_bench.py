#!/usr/bin/env python3
"""Whole-process timings of report-dump over many saved reports, next to one
process per report and to cat of the same files, all in one run; then one
realistic report of 1 MiB against cat of it; then the batch read with
--jobs 1, 2 and 4, each pinned to as many cores. Run by
scripts/bench-batch.sh, which builds report-dump and makes the files.

    batch_bench.py REPORT-DUMP BATCH-DIR ONE-MIB-REPORT [--runs N]
                   [--reference OTHER-REPORT-DUMP] [--work DIR]

Each figure is the median of N runs (default 5; the one-process-per-report
loop runs max(1, N // 2) times), timed from outside around the whole
process, output to /dev/null. Throughput counts the reports' bytes.

The jobs' figures are paired: each round runs cat, the reference (when
given) and --jobs 1, 2 and 4 in turn, each under taskset on as many cores
as it has jobs (cat, the reference and --jobs 1 on one), in an order that
changes from round to round, and each speed-up is a quotient of two
medians of the same rounds. The outputs of every number of jobs are then
compared with --jobs 1's, byte for byte (cmp), as text, --json and
--summary, and each one's peak memory (the kernel's maximum resident set)
is measured over the batch and over the batch named four times in a row,
above the peak of `report-dump --version` given the same names (which
reads nothing: the names themselves, held by the kernel and the program,
take more memory the more there are): the same peak for four times the
files is a bound that does not grow with them.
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


JOBS = (1, 2, 4)


def pinned(cores, command):
    """The command on the first `cores` cores only."""
    return ["taskset", "-c", f"0-{cores - 1}"] + command


def peak_kib(command):
    """The kernel's maximum resident set of the command, in KiB."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, check=False)
    return int(done.stderr.strip().splitlines()[-1])


def jobs_section(dump, reference, files, total, runs, work):
    cores = os.cpu_count() or 1
    jobs = [j for j in JOBS if j <= cores]
    print(f"Jobs: report-dump --json --jobs N over the batch, on N cores (taskset), "
          f"{runs} paired rounds")
    commands = {"cat, 1 core": pinned(1, ["cat"] + files)}
    if reference:
        commands["reference --json, 1 core"] = pinned(1, [reference, "--json"] + files)
    for j in jobs:
        commands[f"--jobs {j}, {j} core{'s' if j > 1 else ''}"] = pinned(
            j, [dump, "--json", "--jobs", str(j)] + files)
    times = {name: [] for name in commands}
    cpu = {name: [] for name in commands}
    names = list(commands)
    for round_number in range(runs):
        # Each round in another order, so that no command always follows
        # the same one.
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            start = time.perf_counter()
            process = subprocess.Popen(commands[name], stdout=subprocess.DEVNULL)
            _, _, usage = os.wait4(process.pid, 0)
            times[name].append(time.perf_counter() - start)
            cpu[name].append(usage.ru_utime + usage.ru_stime)
    medians = {name: statistics.median(t) for name, t in times.items()}
    one = medians["--jobs 1, 1 core"]
    for name in names:
        row(name, (medians[name], min(times[name]), max(times[name])), total, len(files))
        print(f"  {'':<44} {statistics.median(cpu[name]) * 1000:10.1f} ms of CPU (user and system)")
    fastest = {name: min(t) for name, t in times.items()}
    for j in jobs[1:]:
        name = f"--jobs {j}, {j} cores"
        print(f"  {'speed-up of ' + name + ' over --jobs 1':<44} {one / medians[name]:10.2f}"
              f"  (of the fastest rounds: {fastest['--jobs 1, 1 core'] / fastest[name]:.2f})")
    if reference:
        print(f"  {'--jobs 1 over the reference, time':<44} "
              f"{one / medians['reference --json, 1 core']:10.3f}")
    print(f"  {'--jobs 1 over cat, time':<44} {one / medians['cat, 1 core']:10.3f}")

    print("Outputs of --jobs N against --jobs 1 (cmp), and peak memory")
    os.makedirs(work, exist_ok=True)
    fourfold = files * 4
    for form in ([], ["--json"], ["--summary"]):
        label = form[0] if form else "text"
        first = None
        for j in jobs:
            path = os.path.join(work, f"jobs-{j}{'-' + label.lstrip('-') if form else '-text'}.out")
            with open(path, "wb") as out:
                subprocess.run([dump] + form + ["--jobs", str(j)] + files, stdout=out, check=False)
            same = "the reference" if first is None else (
                "identical" if subprocess.run(["cmp", "-s", first, path]).returncode == 0
                else "DIFFERENT")
            if first is None:
                first = path
            peaks = [peak_kib([dump] + form + ["--jobs", str(j)] + batch) -
                     peak_kib([dump, "--version"] + batch) for batch in (files, fourfold)]
            print(f"  {label:<10} --jobs {j}: {os.path.getsize(path) / 1e6:7.1f} MB, {same:<13}"
                  f" peak above the names' {peaks[0]:7,} KiB for {len(files)} files, "
                  f"{peaks[1]:7,} KiB for {len(fourfold)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dump")
    ap.add_argument("batch_dir")
    ap.add_argument("one_mib")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--reference", help="another report-dump, measured beside --jobs 1")
    ap.add_argument("--work", default=None, help="where the outputs compared are written")
    ap.add_argument("--jobs-only", action="store_true", help="only the jobs' figures")
    args = ap.parse_args()

    files = sorted(os.path.join(args.batch_dir, f) for f in os.listdir(args.batch_dir))
    total = sum(os.path.getsize(f) for f in files)
    print(f"{len(files)} reports, {total / 1e6:.1f} MB in all "
          f"(median {statistics.median(os.path.getsize(f) for f in files) / 1e3:.0f} KB)")
    # Page cache warm for everything that follows.
    subprocess.run(["cat"] + files, stdout=subprocess.DEVNULL, check=True)
    work = args.work or os.path.join(os.path.dirname(os.path.abspath(args.batch_dir)), "jobs")
    if args.jobs_only:
        jobs_section(args.dump, args.reference, files, total, args.runs, work)
        return 0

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

    jobs_section(args.dump, args.reference, files, total, args.runs, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
