#!/usr/bin/env python3
"""Prints the sources of app/ that the fuzz targets need, ';'-separated for CMake: every file
reached through quoted includes from fuzz/*_fuzz.cpp, with the sources that define each header
reached (x.cpp, and x_part.cpp without a header of its own), and the includes of those in turn. The fuzz build compiles these instead of the whole of App;
a definition that lives elsewhere shows up as an undefined symbol when a fuzz target links.
    python3 tools/fuzz_sources.py [repository root]"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def definitions(header: pathlib.Path) -> list[pathlib.Path]:
    # x.cpp, and x_part.cpp files without a header of their own (a class defined over several).
    found = [header.with_suffix(".cpp")]
    found += [p for p in header.parent.glob(header.stem + "_*.cpp") if not p.with_suffix(".h").exists()]
    return [p for p in found if p.is_file()]


def reachable(root: pathlib.Path) -> list[pathlib.Path]:
    app = root / "app"
    todo = sorted((root / "fuzz").glob("*_fuzz.cpp"))
    seen: set[pathlib.Path] = set()
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            # Generated headers (the catalogue, the tables) resolve nowhere here; App adds them.
            for base in (path.parent, app):
                found = (base / name).resolve()
                if found.is_file():
                    todo.append(found)
                    if found.suffix == ".h":
                        todo.extend(definitions(found))
                    break
    return sorted(p for p in seen if app in p.parents)


if __name__ == "__main__":
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    print(";".join(str(p) for p in reachable(root)), end="")
