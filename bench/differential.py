#!/usr/bin/env python3
"""Differential run: report-dump as built from a named commit against the
one of this tree, byte for byte, as text and as --json, over every input
that can be had here:

- the real reports of ../shared/reports and their variants in every
  encoding and line-end style (the reference check's, tests/dump_reference_check.py),
  and the test fixtures;
- every hostile shape and the realistic report at the sizes given (bench's
  make-report-shapes);
- every input the fuzzers have kept in their corpora (build/fuzz/corpus-*).

    bench/differential.py REFERENCE-COMMIT [--sizes 1 8] [--corpus DIR ...]

The reference is built from the commit in a worktree of its own under
build/differential (never from a copy of old code); this tree's is the
native preset's. Prints the counts, names every input whose outputs differ,
and exits 1 when any does.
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
        for options in ([], ["--json"]):
            if outputs(reference, batch, options) == outputs(current, batch, options):
                continue
            for f in batch:  # find which
                if outputs(reference, [f], options) != outputs(current, [f], options):
                    differing.append(f"{f.name} ({' '.join(options) or 'text'})")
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
    for group, files in make_inputs(shapes_tool, args.sizes, args.corpus).items():
        differing = compare(reference, current, files)
        failures += len(differing)
        print(f"{group}: {len(files)} inputs, text and --json, {len(differing)} differ")
        for name in differing[:20]:
            print(f"  DIFFERS: {name}")
    print(f"reference {args.commit}: {'all equal' if failures == 0 else f'{failures} differ'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
