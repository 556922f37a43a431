#!/usr/bin/env python3
"""Checks that every C++ source of the project is laid out as .clang-format says.

Usage: format_check.py ROOT [CLANG_FORMAT]
Prints each file whose layout differs (fix them all with `make format`) and
exits 1 when there is any; 2 when clang-format cannot be run.
"""
import pathlib
import subprocess
import sys

FOLDERS = ("src", "tests", "tools", "bench", "fuzz")
SUFFIXES = (".h", ".cpp")


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    tool = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    differing = []
    for path in sources(root):
        try:
            result = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", str(path)],
                                    cwd=root, capture_output=True, text=True)
        except OSError as error:
            print(f"format check: cannot run {tool}: {error}")
            return 2
        if result.returncode != 0:
            differing.append(path.relative_to(root))
    for path in differing:
        print(f"not laid out as .clang-format says: {path}")
    print(f"format check: {len(differing)} file(s) differ" if differing else "format check: every source is laid out")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
