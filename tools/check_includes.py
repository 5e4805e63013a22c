#!/usr/bin/env python3
"""Checks every include between the folders of app/ against the layering below: a folder
may include its own files and those of the folders listed before it, never those after.
Inside a folder, the kinds of code are layered the same way (a view may include a manager,
never the reverse). Exits 1 and lists the upward includes when there are any.
    python3 tools/check_includes.py [repository root]"""
import pathlib
import re
import sys

# Lowest first. A new top-level folder of app/ must be placed here before it builds.
LAYERS = [
    "platform",       # registry, state scope, router, database executor, plugin interfaces, logger
    "l10n",           # the message catalogue
    "extensions",     # small helpers over Qt and the standard library
    "common",         # records, persistence, shared services, the navigation floor, shared views
    "notifications",  # desktop notifications
    "settings",       # preferences and the settings page
    "external_path",  # file and folder choosers, kept folder access (kept in the preferences)
    "player",         # playback, the queue, the player's views
    "local_audio",    # the music library
    "lyrics",         # lyrics from tags, side-car files and the online source; synced ones written back
    "podcasts",       # podcast search, feeds, subscriptions and downloads
    "radio",          # the radio directory, starred stations and favourite tags
    "search",         # the search page: one query to the library, the radio or the podcast directory
    "custom_content", # OPML, M3U and PLS files of the subscriptions, stations and playlists
    "adapters",       # our adapters from outside libraries to the plugin interfaces
    "app",            # the shell: registers every feature and builds the window
]

# Inside a folder, lowest first; folders not named here sit beside each other at the bottom.
KINDS = ["util", "color", "data", "logging", "persistence", "engine", "service", "manager",
         "navigation", "view"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path_parts):
    return LAYERS.index(path_parts[0]) if path_parts and path_parts[0] in LAYERS else None


def kind_of(path_parts):
    for part in path_parts[1:-1]:
        if part in KINDS:
            return KINDS.index(part)
    return -1


def check(root):
    app = root / "app"
    problems = []
    for source in sorted(app.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        parts = source.relative_to(app).parts
        if len(parts) < 2:
            continue
        own = layer_of(parts)
        if own is None:
            problems.append(f"{source.relative_to(root)}: folder '{parts[0]}' has no place in the layering")
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1).split("/")
            other = layer_of(target)
            if other is None:
                continue  # a header beside the file, or a generated or outside one
            where = f"{source.relative_to(root)}:{number}: includes {match.group(1)}"
            if other > own:
                problems.append(f"{where} (from {parts[0]} up to {target[0]})")
            elif other == own and kind_of(target) > kind_of(parts):
                problems.append(f"{where} (inside {parts[0]}, from a lower kind of code up)")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering (see tools/check_includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
