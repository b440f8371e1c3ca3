#!/usr/bin/env python3
"""Gathers the files that report-dump --check --output writes into a share,
one <computer>.json per machine, into one JSON Lines file on standard
output, for the jq lines of docs/fleet.md:

    collect-share.py /mnt/dxdiag > dxdiag-check.jsonl

Any computer account may create a file of any name in such a share, so a
file is taken only when it is what report-dump writes there: a plain file
named <computer>.json that holds one JSON object, alone on its line, whose
"computer" is that same <computer>. Every other entry of the folder is
refused, each with its reason on standard error:

    collect-share.py: LAB-PC-07.json: refused: its "computer" is LAB-PC-03, not LAB-PC-07

A file that cannot be read, or is no JSON, never stops the others. The
lines come in the order of the files' names, each written again from the
object that was checked (so that a key given twice cannot say one thing
to this check and another to jq).

Exit status: 0 every entry was taken, 1 some were refused (the others are
on standard output all the same), 2 the folder could not be read."""
import json
import os
import stat
import sys

# report-dump's line for a machine is some tens of kilobytes; a file far
# larger than any is not one, and is not read into memory.
MAX_BYTES = 16 * 1024 * 1024
SUFFIX = ".json"


def refuse_constant(name):
    # NaN and Infinity are Python's, not JSON's.
    raise ValueError("%s is not JSON" % name)


def check(folder, name):
    """The object of the entry `name`, or the reason it is refused."""
    path = os.path.join(folder, name)
    if name.startswith("qrd") and name.endswith(".tmp"):
        return None, "report-dump's new file, not yet in its place"
    if not name.endswith(SUFFIX) or len(name) == len(SUFFIX):
        return None, "not named <computer>.json"
    try:
        info = os.lstat(path)
    except OSError as error:
        return None, "cannot be read: %s" % error.strerror
    if stat.S_ISLNK(info.st_mode):
        return None, "a link, not a file"
    if not stat.S_ISREG(info.st_mode):
        return None, "not a file"
    if info.st_size > MAX_BYTES:
        return None, "larger than %d MiB" % (MAX_BYTES // (1024 * 1024))
    try:
        # O_NOFOLLOW: a link put in the file's place since it was looked at
        # is not followed.
        descriptor = os.open(path, os.O_RDONLY | getattr(os, "O_NOFOLLOW", 0))
        with os.fdopen(descriptor, "rb") as file:
            data = file.read(MAX_BYTES + 1)
    except OSError as error:
        return None, "cannot be read: %s" % error.strerror
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None, "not UTF-8"
    body = text[:-1] if text.endswith("\n") else text
    if not body.strip():
        return None, "empty"
    if "\n" in body:
        return None, "more than one line"
    try:
        value = json.loads(body, parse_constant=refuse_constant)
    except ValueError as error:
        return None, "not one JSON value (%s)" % error
    except RecursionError:
        return None, "not one JSON value (nested too deeply)"
    if not isinstance(value, dict):
        return None, "not a JSON object"
    computer = value.get("computer")
    expected = name[: -len(SUFFIX)]
    if not isinstance(computer, str):
        return None, 'no "computer"'
    if computer != expected:
        return None, 'its "computer" is %s, not %s' % (computer, expected)
    return value, None


def main(arguments):
    if len(arguments) != 1:
        print("usage: collect-share.py FOLDER > fleet.jsonl", file=sys.stderr)
        return 2
    folder = arguments[0]
    try:
        names = sorted(os.listdir(folder))
    except OSError as error:
        print("collect-share.py: %s: cannot be read: %s" % (folder, error.strerror), file=sys.stderr)
        return 2
    refused = 0
    out = sys.stdout
    for name in names:
        value, reason = check(folder, name)
        if reason:
            refused += 1
            print("collect-share.py: %s: refused: %s" % (name, reason), file=sys.stderr)
            continue
        out.write(json.dumps(value, ensure_ascii=False, separators=(",", ":")) + "\n")
    out.flush()
    return 1 if refused else 0


if __name__ == "__main__":
    # The lines are UTF-8 whatever the locale says.
    sys.stdout.reconfigure(encoding="utf-8", newline="\n")
    sys.exit(main(sys.argv[1:]))
