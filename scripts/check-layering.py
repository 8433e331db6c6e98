#!/usr/bin/env python3
"""The layering check: every #include against the libraries its target declares.

Reads the graph CMake writes at configure time (cmake/Layering.cmake: each target with its sources,
the libraries it links and its include folders) and scans the project's C++ files:

- A header belongs to a library of the project when it sits beside one of the library's sources
  (same name), or anywhere in the library's folder when no executable has sources in that folder
  (src/core/ini, src/gui/widgets, tests/core/desktop/support, ...). Headers of imported libraries
  (Qt modules, GLib, ...) belong to the imported target whose include folder holds them.
- A library in src/ may include only the headers of itself and of the libraries it links directly
  (an INTERFACE library counts as the libraries it stands for); every library it links directly
  must be included somewhere in it, so that the declarations say exactly what is used.
- Any other target (tests, tools, benchmarks) may include what it links, directly or not.
- External headers need their imported target among what the target links, directly or not, and
  nothing in src/core includes Qt Widgets.
- The libraries of the project link one another without a cycle.
- With --policy: every library in src/ has a row in the policy table (cmake/layering_policy.txt),
  and every library of the project it links directly is one its row allows. Rows of libraries
  this configuration leaves out (the core-only builds have no window) are passed over.

Exit status 1 with one line per fault; 0 when every include is declared.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CXX_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "MODULE_LIBRARY"}
SYSTEM_DIRS = {"/usr/include", "/usr/local/include"}
# Folders whose files never include these Qt modules, whatever they link.
FORBIDDEN_MODULES = {"src/core/": ("QtWidgets", "QtSvgWidgets", "QtOpenGLWidgets")}


class Graph:
    def __init__(self, path, source_root):
        self.root = os.path.realpath(source_root)
        self.kind = {}  # target -> CMake type, or IMPORTED
        self.source_dir = {}
        self.sources = defaultdict(list)
        self.links = defaultdict(list)
        self.include_dirs = defaultdict(list)
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if parts[0] == "target":
                    self.kind[parts[1]] = parts[2]
                    self.source_dir[parts[1]] = parts[3]
                elif parts[0] == "source":
                    self.sources[parts[1]].append(os.path.realpath(parts[2]))
                elif parts[0] == "link":
                    if parts[2] not in self.links[parts[1]]:
                        self.links[parts[1]].append(parts[2])
                elif parts[0] == "include":
                    self.include_dirs[parts[1]].append(os.path.realpath(parts[2]))

    def ours(self, t):
        return t in self.kind and self.kind[t] != "IMPORTED"

    def in_tree(self, path):
        return path.startswith(self.root + os.sep)

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def direct(self, t):
        """What t links directly, INTERFACE libraries of the project replaced by what they link."""
        out, stack, seen = [], list(self.links.get(t, [])), set()
        while stack:
            d = stack.pop(0)
            if d in seen:
                continue
            seen.add(d)
            if self.ours(d) and self.kind[d] == "INTERFACE_LIBRARY":
                stack.extend(self.links.get(d, []))
            else:
                out.append(d)
        return out

    def closure(self, t):
        seen, stack = set(), list(self.links.get(t, []))
        while stack:
            d = stack.pop()
            if d in seen:
                continue
            seen.add(d)
            stack.extend(self.links.get(d, []))
        return seen


def read_policy(path):
    """The policy table: library -> the libraries it may declare."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                rows[words[0]] = set(words[1:])
    return rows


def policy_faults(g, path):
    """Declared dependencies of the libraries in src/ that the policy table does not allow."""
    rows = read_policy(path)
    table = os.path.relpath(path, g.root)
    faults = []
    in_src = [t for t in g.kind if g.ours(t) and
              g.rel(os.path.realpath(g.source_dir[t])).startswith("src" + os.sep) and
              (g.kind[t] in LIBRARY_TYPES or g.kind[t] == "INTERFACE_LIBRARY")]
    for t in sorted(in_src):
        if t not in rows:
            faults.append(f"{t} has no row in {table}: add one with what it may declare")
            continue
        for d in g.links.get(t, []):
            if g.ours(d) and d not in rows[t]:
                faults.append(f"{t} declares {d}, which {table} does not allow it: widen its row "
                              f"(a reviewed change) or move the code")
    return faults


def common_folder(paths):
    return os.path.commonpath([os.path.dirname(p) for p in paths]) if paths else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--graph", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--policy", help="the table of what each library in src/ may declare")
    args = ap.parse_args()
    g = Graph(args.graph, args.source)

    ours = [t for t in g.kind if g.ours(t)]
    tree_sources = {t: [s for s in g.sources[t] if g.in_tree(s) and s.endswith(CXX_SUFFIXES)]
                    for t in ours}
    libraries = [t for t in ours if g.kind[t] in LIBRARY_TYPES and tree_sources[t]]
    executables = [t for t in ours if g.kind[t] == "EXECUTABLE"]

    # Who owns a header: a library beside whose source it sits, else the library with the deepest
    # folder that holds it, when no executable has sources in that folder.
    by_stem = {}
    for t in ours:
        for s in tree_sources[t]:
            by_stem.setdefault(os.path.splitext(s)[0], t)
    folder = {t: common_folder(tree_sources[t]) for t in libraries}
    exe_sources = [s for t in executables for s in tree_sources[t]]
    exclusive = {t: not any(s.startswith(folder[t] + os.sep) for s in exe_sources)
                 for t in libraries}

    def owner(path):
        stem_owner = by_stem.get(os.path.splitext(path)[0])
        if stem_owner is not None:
            return stem_owner if stem_owner in libraries else None
        best = None
        for t in libraries:
            if exclusive[t] and path.startswith(folder[t] + os.sep):
                if best is None or len(folder[t]) > len(folder[best]):
                    best = t
        return best

    tree_dirs = sorted({d for t in ours for d in g.include_dirs[t] if g.in_tree(d)})
    external_dirs = sorted({(d, t) for t in g.kind if not g.ours(t) for d in g.include_dirs[t]
                            if d not in SYSTEM_DIRS and not re.match(r"/usr/include/[^/]+-linux-gnu$", d)},
                           key=lambda x: -len(x[0]))
    qt_roots = sorted({d for d, _ in external_dirs if os.path.basename(d) == "qt6"})

    def resolve(including_file, quote, name):
        candidates = ([os.path.dirname(including_file)] if quote == '"' else []) + tree_dirs
        for d in candidates:
            p = os.path.join(d, name)
            if os.path.isfile(p):
                return os.path.realpath(p), None
        for d, t in external_dirs:
            p = os.path.join(d, name)
            if os.path.isfile(p):
                real = os.path.realpath(p)
                # The deepest include folder holding the file names its owners (GLib's folder
                # comes with glib-2.0 and with gio-2.0 alike).
                holders = [x for x in external_dirs if real.startswith(x[0] + os.sep)] or [(d, t)]
                deepest = max(len(x[0]) for x in holders)
                return real, sorted({x[1] for x in holders if len(x[0]) == deepest})
        return None, None

    def qt_module(name, resolved):
        first = name.split("/")[0]
        if first.startswith("Qt") and "/" in name:
            return first
        if resolved is not None:
            parent = os.path.basename(os.path.dirname(resolved))
            if parent.startswith("Qt"):
                return parent
        for root in qt_roots:
            for module in os.listdir(root):
                if os.path.isfile(os.path.join(root, module, name)):
                    return module
        return None

    faults = []

    def scan(target, files, allowed, used):
        closure = g.closure(target)
        done, queue = set(), list(files)
        while queue:
            f = queue.pop()
            if f in done or not os.path.isfile(f):
                continue
            done.add(f)
            rel = g.rel(f)
            with open(f, encoding="utf-8", errors="replace") as src:
                for number, line in enumerate(src, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    quote, name = m.groups()
                    where = f"{rel}:{number}: {target}"
                    path, ext_owner = resolve(f, quote, name)
                    for prefix, modules in FORBIDDEN_MODULES.items():
                        if rel.startswith(prefix) and qt_module(name, path) in modules:
                            faults.append(f"{where} includes <{name}>: nothing in {prefix} uses "
                                          f"{qt_module(name, path)}")
                    if path is None:
                        continue
                    if ext_owner is not None:
                        if not closure.intersection(ext_owner):
                            faults.append(f"{where} includes <{name}> of {' or '.join(ext_owner)}, "
                                          f"which it does not link")
                        continue
                    if not g.in_tree(path):
                        continue
                    o = owner(path)
                    if o is None:
                        # A header of this target alone (a test's fixture): scanned as its own.
                        if path.endswith(CXX_SUFFIXES):
                            queue.append(path)
                        continue
                    if o == target:
                        continue
                    if o not in allowed:
                        faults.append(f'{where} includes "{name}" of {o}, which it does not '
                                      f"declare")
                    elif used is not None:
                        used.add(o)

    for t in libraries:
        in_src = g.rel(folder[t]).startswith("src" + os.sep)
        files = set(tree_sources[t])
        if exclusive[t]:
            for dirpath, _, names in os.walk(folder[t]):
                files.update(os.path.join(dirpath, n) for n in names if n.endswith(CXX_SUFFIXES)
                             and owner(os.path.join(dirpath, n)) == t)
        else:
            files.update(p for s in tree_sources[t] for p in
                         [os.path.splitext(s)[0] + ".h"] if os.path.isfile(p))
        if in_src:
            declared = [d for d in g.direct(t) if g.ours(d)]
            used = set()
            scan(t, sorted(files), set(declared), used)
            explicit = [d for d in g.links.get(t, []) if g.ours(d) and d in libraries]
            for d in explicit:
                if d not in used:
                    faults.append(f"{g.rel(folder[t])}: {t} links {d} but includes nothing of it")
        else:
            scan(t, sorted(files), {d for d in g.closure(t) if g.ours(d)}, None)

    for t in executables:
        scan(t, sorted(tree_sources[t]), {d for d in g.closure(t) if g.ours(d)}, None)

    if args.policy:
        faults.extend(policy_faults(g, args.policy))

    # No cycle among the project's libraries.
    state = {}

    def visit(t, path):
        state[t] = 1
        for d in g.links.get(t, []):
            if not g.ours(d):
                continue
            if state.get(d) == 1:
                faults.append("cycle: " + " -> ".join(path[path.index(d):] + [d]))
            elif d not in state:
                visit(d, path + [d])
        state[t] = 2

    for t in sorted(ours):
        if t not in state:
            visit(t, [t])

    for line in sorted(set(faults)):
        print(line)
    if faults:
        print(f"layering: {len(set(faults))} faults; declare the library in CMake (DEPS/LIBS), "
              f"drop what is not used, or move the code down a layer", file=sys.stderr)
        return 1
    print(f"layering: {len(libraries)} libraries and {len(executables)} executables include only "
          f"what they declare")
    return 0


if __name__ == "__main__":
    sys.exit(main())
