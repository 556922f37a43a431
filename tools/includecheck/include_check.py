#!/usr/bin/env python3
"""Checks that #include "..." lines under src/ point down the stack.

Layers, top to bottom: app, game, sdk, engine. A layer may include itself and
the layers below it. Inside src/game the folders form their own stack:

    shell > pets, zoo > screens > control > race > foundation

A folder may include itself and the folders below it; pets and zoo stand side
by side and include neither each other.

The engine keeps its internals in internal/ folders (src/engine/*/internal/):
only the engine includes them, and no public engine header (one outside an
internal/ folder) does either, or every includer would see them. The
libraries behind the engine and the services (SDL2, SDL2_mixer, GL, Bullet,
SQLite, stb, OpenSSL, emscripten) appear in no public engine header and no
sdk header, nowhere in the game, and in the app only as emscripten in its
web/ folder (the browser's frame loop); engine and sdk sources use them.

The script prints every forbidden edge (folder to folder, with each include
line), the folder cycles of src/game and how many of its units (a .h with its
.cpp) take part in an include cycle, and exits 1 when any edge is forbidden.

Usage: include_check.py [SRC_DIR]   (default: the src/ beside tools/)
"""

import os
import re
import sys
from collections import defaultdict

LAYERS = ["engine", "sdk", "game", "app"]
GAME_RANKS = {
    "foundation": 0,
    "race": 1,
    "control": 2,
    "screens": 3,
    "pets": 4,
    "zoo": 4,
    "shell": 5,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
# The outside libraries only the engine's (and the sdk's) own sources use,
# by the headers they are reached through.
OUTSIDE_LIBRARIES = [
    ("SDL2", re.compile(r"^(SDL2/|SDL[_.])")),
    ("GL", re.compile(r"^(GL|GLES\d*|EGL|KHR)/")),
    ("Bullet", re.compile(r"^(bt[A-Z]\w*\.h$|Bullet\w*/|LinearMath/)")),
    ("SQLite", re.compile(r"^sqlite3")),
    ("stb", re.compile(r"^stb_")),
    ("OpenSSL", re.compile(r"^openssl/")),
    ("emscripten", re.compile(r"^emscripten(\.h$|/)")),
]


def source_files(src):
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".hpp", ".cpp", ".inl")):
                path = os.path.join(root, name)
                yield os.path.relpath(path, src).replace(os.sep, "/")


def layer_of(path):
    return path.split("/", 1)[0]


def game_folder(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "game" and len(parts) > 2 else None


def is_engine_internal(path):
    parts = path.split("/")
    return parts[0] == "engine" and "internal" in parts[1:-1]


def is_header(path):
    return path.endswith((".h", ".hpp", ".inl"))


def forbidden(src_path, dst_path):
    """Why an include from src_path of dst_path breaks the stack, or None."""
    a, b = layer_of(src_path), layer_of(dst_path)
    if a not in LAYERS or b not in LAYERS:
        return None
    if is_engine_internal(dst_path):
        if a != "engine":
            return "engine internals are the engine's own: %s may not include them" % a
        if is_header(src_path) and not is_engine_internal(src_path):
            return "a public engine header may not include an internal one"
    if LAYERS.index(b) > LAYERS.index(a):
        return "layer %s may not include %s" % (a, b)
    fa, fb = game_folder(src_path), game_folder(dst_path)
    if a == b == "game" and fa != fb:
        if fa not in GAME_RANKS or fb not in GAME_RANKS:
            return "game/%s or game/%s has no place in the stack" % (fa, fb)
        if GAME_RANKS[fb] >= GAME_RANKS[fa]:
            return "game/%s may not include game/%s" % (fa, fb)
    return None


def outside_library(header):
    for name, pattern in OUTSIDE_LIBRARIES:
        if pattern.match(header):
            return name
    return None


def forbidden_outside(src_path, header):
    """Why src_path may not include the outside library's `header`, or None."""
    library = outside_library(header)
    layer = layer_of(src_path)
    if not library or layer not in LAYERS:
        return None
    if layer == "engine":
        if is_header(src_path) and not is_engine_internal(src_path):
            return "a public engine header may not include %s" % library
        return None
    if layer == "sdk":
        return "an sdk header may not include %s" % library if is_header(src_path) else None
    if layer == "app" and library == "emscripten" and "/web/" in src_path:
        return None
    return "%s may not include %s (it is the engine's own)" % (layer, library)


def elementary_cycles(graph):
    """Every simple cycle of a small directed graph, each once, as node lists."""
    cycles = []
    nodes = sorted(graph)
    for i, start in enumerate(nodes):
        allowed = set(nodes[i:])
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(graph[node]):
                if nxt == start:
                    cycles.append(path)
                elif nxt in allowed and nxt not in path:
                    stack.append((nxt, path + [nxt]))
    return cycles


def strongly_connected(graph):
    """Tarjan's components, iterative so deep unit graphs do not overflow."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                result.append(sorted(component))
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "src")
    src = os.path.abspath(src)
    if not os.path.isdir(src):
        print("include_check: %s is not a folder" % src, file=sys.stderr)
        return 2

    files = list(source_files(src))
    known = set(files)
    bad = defaultdict(list)  # (from folder, to folder) -> [(line, why)]
    folder_graph = defaultdict(set)
    folder_lines = defaultdict(int)
    unit_graph = defaultdict(set)
    missing = []

    for path in files:
        with open(os.path.join(src, path), encoding="utf-8") as f:
            lines = f.read().splitlines()
        unit = os.path.splitext(path)[0]
        if game_folder(path):
            unit_graph[unit]
            folder_graph[game_folder(path)]
        for number, line in enumerate(lines, 1):
            system = SYSTEM_INCLUDE.match(line)
            if system:
                why = forbidden_outside(path, system.group(1))
                if why:
                    key = (path.rsplit("/", 1)[0], "<%s>" % outside_library(system.group(1)))
                    bad[key].append(("%s:%d includes <%s>" % (path, number, system.group(1)), why))
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target not in known:
                # Includes beside the file or from outside src/ are not part of the stack.
                if not os.path.exists(os.path.join(src, os.path.dirname(path), target)) and "/" in target \
                        and layer_of(target) in LAYERS:
                    missing.append("%s:%d: %s" % (path, number, target))
                continue
            why = forbidden(path, target)
            where = "%s:%d includes %s" % (path, number, target)
            if why:
                key = (path.rsplit("/", 1)[0], target.rsplit("/", 1)[0])
                bad[key].append((where, why))
            fa, fb = game_folder(path), game_folder(target)
            if fa and fb:
                if fa != fb:
                    folder_graph[fa].add(fb)
                    folder_lines[(fa, fb)] += 1
                target_unit = os.path.splitext(target)[0]
                if target_unit != unit:
                    unit_graph[unit].add(target_unit)

    edge_count = sum(len(v) for v in bad.values())
    print("include check over %s: %d files" % (src, len(files)))
    print("forbidden edges: %d folder pairs, %d include lines" % (len(bad), edge_count))
    for (fa, fb), hits in sorted(bad.items()):
        print("  %s -> %s (%d): %s" % (fa, fb, len(hits), hits[0][1]))
        for where, _ in hits:
            print("      %s" % where)

    engine_headers = [f for f in files if layer_of(f) == "engine" and is_header(f)]
    internal = [f for f in engine_headers if is_engine_internal(f)]
    print("engine headers: %d public, %d internal (in %d internal/ folders)"
          % (len(engine_headers) - len(internal), len(internal), len({f.rsplit("/", 1)[0] for f in internal})))

    cycles = elementary_cycles(folder_graph)
    print("folder cycles in src/game: %d" % len(cycles))
    for component in strongly_connected(folder_graph):
        if len(component) > 1:
            print("  folders in one cycle: " + ", ".join(component))
    for fa, fb in sorted((a, b) for a in folder_graph for b in folder_graph[a] if a < b):
        if fa in folder_graph[fb]:
            print("  %s <-> %s (%d/%d includes)" % (fa, fb, folder_lines[(fa, fb)], folder_lines[(fb, fa)]))

    cyclic_units = [c for c in strongly_connected(unit_graph) if len(c) > 1]
    in_cycles = sum(len(c) for c in cyclic_units)
    largest = max((len(c) for c in cyclic_units), default=0)
    print("units of src/game in include cycles: %d of %d (largest cycle %d units)"
          % (in_cycles, len(unit_graph), largest))

    if missing:
        print("includes of files that do not exist: %d" % len(missing))
        for line in missing:
            print("  " + line)

    return 1 if bad or cycles or missing else 0


if __name__ == "__main__":
    sys.exit(main())
