#!/usr/bin/env python3
"""report-dump against the floor: cat of the same file, paired.

For each input (the realistic report and every hostile shape, at 1 and
8 MiB, from bench's make-report-shapes) it runs `report-dump --json FILE`
and `cat FILE` of both sizes in turn, output to /dev/null, N rounds, and prints
the medians of the whole-process wall times, their ratio, the 8 MiB over
1 MiB time of report-dump, and report-dump's peak resident memory above
that of a tiny report, as a multiple of the file's size, with the size of
the JSON output beside it.

    floor_bench.py REPORT-DUMP SHAPES-DIR TINY-REPORT [--runs N] [--only NAME...]

Times are taken from outside around each process (posix_spawn to its
end); peak memory is the kernel's own maximum resident set of the finished
process, as /usr/bin/time -f %M reads it (a small parent, so that nothing
of this script's own memory is counted).
"""
import argparse
import os
import statistics
import sys
import time


DEVNULL = os.open(os.devnull, os.O_WRONLY)


def run_once(command):
    """Wall seconds of one run, output to /dev/null."""
    actions = [(os.POSIX_SPAWN_DUP2, DEVNULL, 1), (os.POSIX_SPAWN_DUP2, DEVNULL, 2)]
    start = time.perf_counter()
    pid = os.posix_spawnp(command[0], command, os.environ, file_actions=actions)
    os.waitpid(pid, 0)
    return time.perf_counter() - start


def peak_kib(command, runs=3):
    """The largest peak resident set of a few runs, in KiB."""
    import subprocess
    peaks = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        peaks.append(int(result.stderr.strip().splitlines()[-1]))
    return max(peaks)


def alternate(commands, runs):
    """Runs the commands in turn, `runs` rounds; the median wall time of each."""
    times = [[] for _ in commands]
    for command in commands:  # warm-up: page cache, dynamic loader
        run_once(command)
    for _ in range(runs):
        for i, command in enumerate(commands):
            times[i].append(run_once(command))
    return [statistics.median(t) for t in times]


def output_size(dump, path):
    import subprocess
    return len(subprocess.run([dump, "--json", path], capture_output=True).stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dump")
    ap.add_argument("shapes")
    ap.add_argument("tiny")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args()

    tiny_peak = peak_kib([args.dump, "--json", args.tiny], 5)
    print(f"tiny report: peak {tiny_peak} KiB")
    names = sorted({f.rsplit("-", 1)[0] for f in os.listdir(args.shapes) if f.endswith("MiB.txt")})
    names.sort(key=lambda n: (n != "realistic", n))
    print(f"{'input':<26} {'MiB':>3} {'dump ms':>8} {'cat ms':>7} {'ratio':>6} "
          f"{'8/1':>5} {'peak over tiny':>15} {'output':>8}")
    worst_scaling = 0.0
    for name in names:
        if args.only and name not in args.only:
            continue
        paths = [os.path.join(args.shapes, f"{name}-{size}MiB.txt") for size in (1, 8)]
        if not all(os.path.exists(p) for p in paths):
            continue
        # Both sizes in the same rounds, so that the 8 MiB over 1 MiB time
        # compares minutes of the same machine.
        commands = []
        for path in paths:
            commands += [[args.dump, "--json", path], ["cat", path]]
        medians = alternate(commands, args.runs)
        for size, path, (dump_t, cat_t) in zip((1, 8), paths, (medians[0:2], medians[2:4])):
            file_bytes = os.path.getsize(path)
            over = (peak_kib([args.dump, "--json", path]) - tiny_peak) * 1024 / file_bytes
            out = output_size(args.dump, path) / file_bytes
            scaling = ""
            if size == 8:
                worst_scaling = max(worst_scaling, dump_t / medians[0])
                scaling = f"{dump_t / medians[0]:5.2f}"
            print(f"{name:<26} {size:>3} {dump_t * 1000:8.1f} {cat_t * 1000:7.1f} "
                  f"{dump_t / cat_t:6.2f} {scaling:>5} {over:14.2f}x {out:7.2f}x")
    print(f"worst 8 MiB / 1 MiB time: {worst_scaling:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
