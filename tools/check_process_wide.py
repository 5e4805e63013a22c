#!/usr/bin/env python3
"""Checks that the process-wide look-ups outside the framework stay the ones the architecture
names: a class reached through its own `X::instance()` from a feature folder of app/ must be in
ALLOWED (and in docs/architecture.md). Objects reach the rest through their constructors.
Exits 1 and lists the new look-ups when there are any.
    python3 tools/check_process_wide.py [repository root]"""
import pathlib
import re
import sys

# The framework and the shell may look up what they like: they make the objects.
EXEMPT_FOLDERS = {"platform", "extensions", "app"}

# Each is named, with its reason, in docs/architecture.md ("A few objects outside the registry").
ALLOWED = {
    "Clock",              # time; tests install a ManualClock
    "PlatformPlugins",    # the host's plugins, registered before anything else runs
    "StandardDirs",       # the system's folders; tests point them at temporary ones
    "ShimmerClock",       # one beat for every loading placeholder
    "LocalizationScope",  # the texts of the current locale
    "QCoreApplication",   # Qt's own
    "ServiceRegistry",    # only for the look: ThemeController::current() and Iconz
}

# The look may read the registry; nothing else outside the exempt folders may.
REGISTRY_READERS = {
    "app/common/view/theme/theme_controller.cpp",
    "app/common/view/icons/iconz.cpp",
}

LOOKUP = re.compile(r"\b([A-Z][A-Za-z0-9]*)::instance\(\)")
COMMENT = re.compile(r"//.*$")


def check(root):
    problems = []
    app = root / "app"
    for source in sorted(app.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        parts = source.relative_to(app).parts
        if len(parts) < 2 or parts[0] in EXEMPT_FOLDERS:
            continue
        relative = source.relative_to(root).as_posix()
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            for match in LOOKUP.finditer(COMMENT.sub("", line)):
                name = match.group(1)
                if name not in ALLOWED:
                    problems.append(f"{relative}:{number}: {name}::instance() is a new "
                                    "process-wide look-up; pass the object in instead")
                elif name == "ServiceRegistry" and relative not in REGISTRY_READERS:
                    problems.append(f"{relative}:{number}: the registry is read only where "
                                    "objects are made; take the service through the constructor")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
