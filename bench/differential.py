#!/usr/bin/env python3
"""Differential run: report-dump as built from a named commit against the
one of this tree, byte for byte (standard output, standard error and exit
status), in every output:

- text, --json and --summary, over every input that can be had here:
  - the real reports of ../shared/reports and their variants in every
    encoding and line-end style (the reference check's,
    tests/dump_reference_check.py), and the test fixtures;
  - every hostile shape and the realistic report at the sizes given
    (bench's make-report-shapes);
  - every input the fuzzers have kept in their corpora (build/fuzz/corpus-*);
- --diff, as text and as --json, each with and without --all, over pairs:
  the two real reports of one machine (27-win11-ansi1252-pt.txt and
  28-win11-ascii-pt.txt) both ways, each real report against the next one in
  name order and against itself, and every ordered pair of the test fixtures
  that are reports (those the reference reads with exit status 0), each
  against itself included.

    bench/differential.py REFERENCE-COMMIT [--sizes 1 8] [--corpus DIR ...]

The reference is built from the commit in a worktree of its own under
build/differential (never from a copy of old code); this tree's is the
native preset's. Prints the counts, names every input or pair whose outputs
differ, and exits 1 when any does.
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests"))
import dump_reference_check  # noqa: E402  (the variants of each report)

WORK = ROOT / "build" / "differential"
BATCH = 400  # files per run: command lines stay short
FORMS = ([], ["--json"], ["--summary"])
DIFF_FORMS = (["--diff"], ["--diff", "--json"], ["--diff", "--all"], ["--diff", "--json", "--all"])
REAL_PAIR = ("27-win11-ansi1252-pt.txt", "28-win11-ascii-pt.txt")


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build_reference(commit):
    """report-dump built from COMMIT, in a worktree and a build folder of its
    own under build/differential (one each per commit, so that several
    references can stand side by side; a worktree already at the commit is
    reused, and so is its build)."""
    full = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--verify", f"{commit}^{{commit}}"],
                          check=True, capture_output=True, text=True).stdout.strip()
    source = WORK / f"reference-source-{full[:12]}"
    build = WORK / f"reference-build-{full[:12]}"
    at = subprocess.run(["git", "-C", str(source), "rev-parse", "HEAD"], capture_output=True,
                        text=True).stdout.strip() if (source / ".git").exists() else ""
    if at != full:
        if source.exists():
            run(["git", "-C", str(ROOT), "worktree", "remove", "--force", str(source)])
        # --force: also where a folder deleted by hand is still registered.
        run(["git", "-C", str(ROOT), "worktree", "add", "--force", "--detach", str(source), full],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shared = ROOT.parent / "shared"
    run(["cmake", "-S", str(source), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
         f"-DQUELMORA_SHARED_DIR={shared}"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", str(build), "-j2", "--target", "report-dump"], stdout=subprocess.DEVNULL)
    return build / "report-dump"


def build_current():
    run(["cmake", "--preset", "native"], cwd=ROOT, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", "--preset", "native", "-j2", "--target", "report-dump",
         "make-report-shapes"], cwd=ROOT, stdout=subprocess.DEVNULL)
    return ROOT / "build" / "native" / "report-dump", ROOT / "build" / "native" / "make-report-shapes"


def make_inputs(shapes_tool, sizes, corpora):
    """Writes the inputs under WORK/inputs; returns {group: [paths]}."""
    inputs = WORK / "inputs"
    shutil.rmtree(inputs, ignore_errors=True)
    groups = {}
    reports = ROOT.parent / "shared" / "reports"
    real = inputs / "reports"
    real.mkdir(parents=True)
    sources = sorted(reports.glob("*.txt")) if reports.is_dir() else []
    sources += sorted((ROOT / "tests" / "fixtures").glob("*.txt"))
    for path in sources:
        for name, data in dump_reference_check.variants(path.name, path.read_bytes()):
            (real / name).write_bytes(data)
    groups["real reports, fixtures and their variants"] = sorted(real.iterdir())
    shapes = inputs / "shapes"
    shapes.mkdir()
    run([str(shapes_tool), str(shapes)] + [str(s) for s in sizes], stdout=subprocess.DEVNULL)
    groups["hostile shapes and the realistic report"] = sorted(shapes.iterdir())
    for corpus in corpora:
        corpus = pathlib.Path(corpus)
        if corpus.is_dir():
            groups[f"fuzz corpus {corpus.name}"] = sorted(p for p in corpus.iterdir() if p.is_file())
    return groups


def outputs(program, files, options):
    result = subprocess.run([str(program)] + options + ["--"] + [str(f) for f in files],
                            capture_output=True)
    return result.returncode, result.stdout, result.stderr


def compare(reference, current, files):
    """Names of the files whose outputs differ, in any of the forms."""
    differing = []
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        for options in FORMS:
            if outputs(reference, batch, options) == outputs(current, batch, options):
                continue
            for f in batch:  # find which
                if outputs(reference, [f], options) != outputs(current, [f], options):
                    differing.append(f"{f.name} ({' '.join(options) or 'text'})")
    return differing


def diff_pairs(reference):
    """{group: [(old, new)]} of the pairs --diff is compared on."""
    groups = {}
    reports_dir = ROOT.parent / "shared" / "reports"
    reports = sorted(reports_dir.glob("*.txt")) if reports_dir.is_dir() else []
    if reports:
        old, new = (reports_dir / name for name in REAL_PAIR)
        if old.is_file() and new.is_file():
            groups["the two reports of one machine, both ways"] = [(old, new), (new, old)]
        groups["each real report against the next and against itself"] = (
            list(zip(reports, reports[1:])) + [(r, r) for r in reports])
    fixtures = [f for f in sorted((ROOT / "tests" / "fixtures").iterdir())
                if f.is_file() and outputs(reference, [f], [])[0] == 0]
    groups["the fixtures that are reports, every ordered pair"] = [
        (a, b) for a in fixtures for b in fixtures]
    return groups


def compare_diffs(reference, current, pairs):
    """Names of the pairs whose --diff outputs differ, in any of its forms."""
    differing = []
    for old, new in pairs:
        for options in DIFF_FORMS:
            if outputs(reference, [old, new], options) != outputs(current, [old, new], options):
                differing.append(f"{old.name} {new.name} ({' '.join(options)})")
    return differing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("commit", help="the commit whose report-dump is the reference")
    parser.add_argument("--sizes", nargs="*", type=int, default=[1, 8],
                        help="sizes in MiB of the shapes (default 1 8)")
    parser.add_argument("--corpus", nargs="*",
                        default=[str(ROOT / "build" / "fuzz" / f"corpus-{t}")
                                 for t in ("report_fuzzer", "json_fuzzer")])
    args = parser.parse_args()
    WORK.mkdir(parents=True, exist_ok=True)
    reference = build_reference(args.commit)
    current, shapes_tool = build_current()
    failures = 0

    def show(group, what, differing):
        print(f"{group}: {what}, {len(differing)} differ")
        for name in differing[:20]:
            print(f"  DIFFERS: {name}")
        return len(differing)

    for group, files in make_inputs(shapes_tool, args.sizes, args.corpus).items():
        failures += show(group, f"{len(files)} inputs, text, --json and --summary",
                         compare(reference, current, files))
    for group, pairs in diff_pairs(reference).items():
        failures += show(group, f"{len(pairs)} pairs, --diff as text and --json, with and "
                         "without --all", compare_diffs(reference, current, pairs))
    print(f"reference {args.commit}: {'all equal' if failures == 0 else f'{failures} differ'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
