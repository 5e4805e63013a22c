#!/usr/bin/env python3
"""Checks that docs/architecture.md says what the code is: every path it names exists, its
layer list is the one tools/check_includes.py enforces, its table of checks is the checks CTest
runs, and the registration order ends where the set-up's does. Given a build folder, it also
runs the document's example commands in a mode that lists what they select, and fails when
one selects no test.
    python3 tools/check_architecture_doc.py [repository root] [--build BUILD]"""
import pathlib
import re
import shlex
import subprocess
import sys

ROOTS = ("app/", "host/", "tests/", "tools/", "bench/", "scripts/", "docs/", "fuzz/", "cmake/")
PATH = re.compile(r"`([A-Za-z0-9_./-]+)`")


def named_paths(text):
    for token in PATH.findall(text):
        if token.startswith(ROOTS) and not any(c in token for c in "<>*{}"):
            yield token


def check_paths(root, text):
    return [f"names {p}, which does not exist" for p in sorted(set(named_paths(text)))
            if not (root / p.rstrip("/")).exists()]


def check_layers(root, text):
    sys.path.insert(0, str(root / "tools"))
    import check_includes  # noqa: E402 (the one list of layers)
    section = text.split("## Layers", 1)[1]
    block = section.split("```", 2)[1]
    listed = [line.split()[0] for line in block.splitlines() if line.strip()]
    expected = list(reversed(check_includes.LAYERS))
    if listed != expected:
        return [f"lists the layers as {listed}, the check holds {expected}"]
    return []


def check_table(root, text):
    cmake = (root / "tests" / "CMakeLists.txt").read_text(encoding="utf-8")
    in_ctest = set(re.findall(r"add_test\(NAME\s+([A-Za-z_]+)\s", cmake))
    table = text.split("## Checks under tools/", 1)[1].split("\n## ", 1)[0]
    in_doc = set(re.findall(r"^\|[^|]*\|\s*`([A-Za-z_]+)`\s*\|", table, re.M))
    problems = []
    if in_ctest - in_doc:
        problems.append(f"its table of checks leaves out {sorted(in_ctest - in_doc)}")
    if in_doc - in_ctest:
        problems.append(f"its table of checks names {sorted(in_doc - in_ctest)}, which CTest does not run")
    return problems


def check_registrations(root, text):
    setup = (root / "app" / "app" / "service_registry_setup.cpp").read_text(encoding="utf-8")
    places = [int(n) for n in re.findall(r"//\s*(\d+)[\s,]", setup)]
    stated = re.search(r"from 1 to (\d+)", text)
    if not stated:
        return ["does not say how many places the registration order has"]
    if places and int(stated.group(1)) != max(places):
        return [f"says the registration order runs to {stated.group(1)}, the set-up to {max(places)}"]
    return []


def check_commands(root, text, build):
    problems = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if "--gtest_filter=" in line and line.startswith("build/"):
            words = shlex.split(line)
            executable = build / pathlib.Path(words[0]).relative_to("build/asan")
            listed = subprocess.run([str(executable), "--gtest_list_tests", *words[1:]],
                                    capture_output=True, text=True, cwd=build)
            if listed.returncode != 0 or not re.search(r"^  \S", listed.stdout, re.M):
                problems.append(f"its command '{line}' selects no test")
        elif "ctest " in line and " -R " in line:
            words = shlex.split(line.split("&&", 1)[1] if "&&" in line else line)
            pattern = words[words.index("-R") + 1]
            listed = subprocess.run(["ctest", "-N", "-R", pattern], capture_output=True,
                                    text=True, cwd=build)
            if not re.search(r"Total Tests: [1-9]", listed.stdout):
                problems.append(f"its command '{line}' selects no test")
    return problems


def main():
    args = sys.argv[1:]
    build = None
    if "--build" in args:
        index = args.index("--build")
        build = pathlib.Path(args[index + 1]).resolve()
        del args[index:index + 2]
    root = pathlib.Path(args[0] if args else ".").resolve()
    text = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
    problems = (check_paths(root, text) + check_layers(root, text) + check_table(root, text)
                + check_registrations(root, text))
    if build:
        problems += check_commands(root, text, build)
    for problem in problems:
        print(f"docs/architecture.md {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
