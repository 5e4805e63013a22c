#!/usr/bin/env python3
"""Checks that every C++ source of the repository is formatted as .clang-format says.
Lists the files that are not and exits 1; `--fix` formats them in place instead.
    python3 tools/check_format.py [--fix] [repository root]"""
import pathlib
import shutil
import subprocess
import sys

FOLDERS = ["app", "host", "tests", "bench", "fuzz"]
SUFFIXES = {".cpp", ".h"}


def clang_format():
    # The version is pinned: another version formats some lines differently.
    for name in ("clang-format-14", "clang-format"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("check_format: clang-format-14 is not installed (scripts/setup installs it)")


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def main(argv):
    fix = "--fix" in argv
    args = [a for a in argv if a != "--fix"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    tool = clang_format()
    files = [str(p) for p in sources(root)]
    bad = []
    # In batches: one process per file would cost more than the formatting.
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        if fix:
            subprocess.run([tool, "-i", "--style=file", *batch], check=True)
            continue
        result = subprocess.run([tool, "--dry-run", "--Werror", "--style=file", *batch],
                                capture_output=True, text=True)
        # Each difference is reported as "<file>:<line>:<column>: error: ...".
        for line in result.stderr.splitlines():
            name = line.split(":", 1)[0]
            if ": error:" in line and name in batch and name not in bad:
                bad.append(name)
    if bad:
        print(f"{len(bad)} of {len(files)} files are not formatted (python3 tools/check_format.py --fix):")
        for path in bad:
            print("  " + str(pathlib.Path(path).relative_to(root)))
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
