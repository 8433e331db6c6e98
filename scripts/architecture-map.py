#!/usr/bin/env python3
"""The map of docs/ARCHITECTURE.md, kept by the build.

Reads the graph CMake writes at configure time (build/layering_graph.txt, cmake/Layering.cmake)
and keeps two parts of the document, each between marker comments, true to it:

- the diagram (<!-- architecture-map: diagram --> ... <!-- architecture-map: end -->): every
  library of src/ with the libraries it declares, part by part (core, gui) and floor by floor, and
  the programs (src/ and tools/) with what they declare;
- the "used by" column of the module table (<!-- architecture-map: table --> ... end): the
  libraries and programs that declare each module. The table has a row for every library of src/;
  the other columns are prose and are left as they are.

Without --write: exit status 1, with what differs and the command that brings the document up to
date, when the document does not match the graph; 0 when it does. With --write: the two parts are
written again (a missing row is added, its "holds" to be described), and the status is 1 only for
what needs a hand (markers missing, a row naming no library).
"""

import argparse
import difflib
import importlib.util
import os
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The graph reader of the layering check, so that both read the graph the same way (loaded without
# leaving compiled files in the source tree).
sys.dont_write_bytecode = True
_spec = importlib.util.spec_from_file_location("check_layering",
                                               os.path.join(HERE, "check-layering.py"))
layering = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(layering)

MARK = "<!-- architecture-map: "
DIAGRAM = MARK + "diagram"
TABLE = MARK + "table"
END = MARK + "end -->"
WIDTH = 100
NOT_DESCRIBED = "*(to be described)*"


class Map:
    """The modules (libraries with sources in src/), the programs, and who declares whom."""

    def __init__(self, graph_path, root):
        g = self.g = layering.Graph(graph_path, root)
        self.module = {}  # target -> "core/ini", "gui/shell"
        self.program = {}  # target -> its name and where it lives
        for t in sorted(g.kind):
            if not g.ours(t):
                continue
            sources = [s for s in g.sources[t]
                       if g.in_tree(s) and s.endswith(layering.CXX_SUFFIXES)]
            if not sources:
                continue
            folder = g.rel(layering.common_folder(sources))
            if g.kind[t] in layering.LIBRARY_TYPES and folder.startswith("src" + os.sep):
                self.module[t] = folder[len("src" + os.sep):].replace(os.sep, "/")
            elif g.kind[t] == "EXECUTABLE" and folder.split(os.sep)[0] in ("src", "tools"):
                where = g.rel(sources[0]) if len(sources) == 1 else folder
                self.program[t] = f"{t} ({where.replace(os.sep, '/')})"
        # What each module and program declares: the project's libraries it links directly, a
        # bundle (an INTERFACE library) counted as what it stands for.
        self.declares = {t: sorted({d for d in g.direct(t) if g.ours(d)})
                         for t in list(self.module) + list(self.program)}

    def name(self, t):
        return self.module.get(t, t)

    def part(self, t):
        return self.module[t].split("/")[0] if t in self.module else "programs"

    def short(self, t):
        """A module's name within its part: "ini" for core/ini."""
        return self.module[t].split("/", 1)[-1]

    def floor(self, t, memo=None):
        """0 for a module that declares nothing of its part, else one above the highest it does."""
        memo = {} if memo is None else memo
        if t not in memo:
            memo[t] = 0  # a cycle (refused by the layering check) must not loop here
            same = [d for d in self.declares.get(t, []) if d in self.module
                    and self.part(d) == self.part(t)]
            memo[t] = 1 + max(self.floor(d, memo) for d in same) if same else 0
        return memo[t]

    def parts(self):
        """The parts top down: a part that declares another is drawn above it."""
        names = sorted({self.part(t) for t in self.module})
        below = {p: {self.part(d) for t in self.module if self.part(t) == p
                     for d in self.declares[t] if d in self.module} - {p} for p in names}

        def height(p, seen=()):
            return 1 + max((height(q, seen + (p,)) for q in below[p] if q not in seen), default=0)

        return sorted(names, key=lambda p: (-height(p), p))

    def arrows(self, t):
        """What t declares: its own part's libraries first, then each other part's."""
        own = self.part(t)
        by_part = {}
        for d in self.declares[t]:
            p = self.part(d) if d in self.module else "other"
            by_part.setdefault(p, []).append(self.short(d) if d in self.module else d)
        pieces = []
        if own in by_part:
            pieces.append(", ".join(by_part.pop(own)))
        for p in self.parts() + ["other"]:
            if p in by_part:
                pieces.append(f"{p}: " + ", ".join(by_part[p]))
        return pieces or ["—"]

    def diagram(self):
        lines = ["```",
                 "Each line: a library → the libraries it declares (links) in CMake. Floors count",
                 "up from 0 within a part: a library declares only lower floors of its own part",
                 "and the parts drawn below it."]
        sections = [("programs", [("", self.program[t], t)
                                  for t in sorted(self.program, key=self.program.get)])]
        for p in self.parts():
            members = [t for t in self.module if self.part(t) == p]
            rows = []
            for floor in sorted({self.floor(t) for t in members}, reverse=True):
                label = f"floor {floor}"
                for t in sorted((t for t in members if self.floor(t) == floor),
                                key=self.module.get):
                    rows.append((label, self.short(t), t))
                    label = ""
            sections.append((f"{p}  (src/{p}: one library a folder)", rows))
        label_width = max((len(label) for _, rows in sections for label, _, _ in rows), default=0)
        for heading, rows in sections:
            lines += ["", heading]
            name_width = max((len(name) for _, name, _ in rows), default=0)
            for label, name, t in rows:
                head = f"  {label:<{label_width}}  {name:<{name_width}} → "
                pieces = self.arrows(t)
                # One line when it fits, else a line for each part declared.
                if len(head) + len("; ".join(pieces)) > WIDTH:
                    pieces = [piece + ";" for piece in pieces[:-1]] + pieces[-1:]
                else:
                    pieces = ["; ".join(pieces)]
                for piece in pieces:
                    lines.extend(textwrap.wrap(piece, WIDTH, initial_indent=head,
                                               subsequent_indent=" " * len(head),
                                               break_on_hyphens=False))
                    head = " " * len(head)
        lines.append("```")
        return lines

    def used_by(self, t):
        users = sorted((self.name(u) for u, ds in self.declares.items() if t in ds),
                       key=lambda n: (n not in self.module.values(), n))
        return ", ".join(users) or "—"


def region(lines, begin_prefix, path):
    """The indices of the begin and end markers of one region, or a fault."""
    begins = [i for i, line in enumerate(lines) if line.startswith(begin_prefix)]
    if len(begins) != 1:
        return None, (f"{path}: {'no' if not begins else 'more than one'} line starting with "
                      f"'{begin_prefix}': mark where the map goes with it and a line '{END}'")
    # Its end: the first end marker, before any other marker begins.
    marks = [i for i in range(begins[0] + 1, len(lines)) if lines[i].startswith(MARK)]
    if not marks or lines[marks[0]] != END:
        return None, f"{path}: no '{END}' after '{begin_prefix}'"
    return (begins[0], marks[0]), None


def table(m, old, faults, path):
    """The table between its markers with its "used by" column from the graph."""
    out = []
    rows = []  # (index in out, target) of each module row
    header = True
    for line in old:
        body = line.rstrip()
        if body.startswith("|") and not set(body) <= set("|-: "):
            cells = body.split("|")
            if header:
                header = False
            elif len(cells) < 4 or cells[-1] != "":
                faults.append(f"{path}: the table's line '{body[:40]}...' is not a row of cells "
                              f"ending in '|': mend it by hand")
            else:
                module = cells[1].strip().strip("`")
                target = next((t for t, n in m.module.items() if n == module), None)
                if target is None:
                    faults.append(f"{path}: the table's row `{module}` names no library of src/ "
                                  f"in the build: rename or remove the row by hand")
                else:
                    line = "|".join(cells[:-2]) + f"| {m.used_by(target)} |"
                    rows.append((len(out), target))
        out.append(line)
    table_end = max((i + 1 for i, line in enumerate(out) if line.startswith("|")), default=0)
    present = {t for _, t in rows}
    for t in sorted(m.module, key=lambda t: (m.floor(t), m.module[t])):
        if t in present:
            continue
        # After the last row of its part on its floor or below, else before its part's rows, else
        # at the end of the table.
        part_rows = [i for i, u in rows if m.part(u) == m.part(t)]
        lower = [i for i, u in rows if m.part(u) == m.part(t) and m.floor(u) <= m.floor(t)]
        at = max(lower) + 1 if lower else min(part_rows, default=table_end)
        out.insert(at, f"| `{m.module[t]}` | {NOT_DESCRIBED} | {m.used_by(t)} |")
        rows = [(i + 1 if i >= at else i, u) for i, u in rows] + [(at, t)]
        table_end += 1
    return out


def updated(m, text, path):
    lines = text.split("\n")
    faults = []
    for begin, make in ((DIAGRAM, lambda old: m.diagram()),
                        (TABLE, lambda old: table(m, old, faults, path))):
        span, fault = region(lines, begin, path)
        if fault:
            faults.append(fault)
            continue
        b, e = span
        lines[b + 1:e] = make(lines[b + 1:e])
    return "\n".join(lines), faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--graph", default=os.path.join(ROOT, "build", "layering_graph.txt"),
                    help="the graph CMake wrote (default: build/layering_graph.txt)")
    ap.add_argument("--source", default=ROOT, help="the source tree (default: this checkout)")
    ap.add_argument("--doc", help="the document (default: docs/ARCHITECTURE.md of the source)")
    ap.add_argument("--write", action="store_true", help="write the map into the document")
    args = ap.parse_args()
    doc = args.doc or os.path.join(args.source, "docs", "ARCHITECTURE.md")
    shown = os.path.relpath(doc, args.source)
    if not os.path.isfile(args.graph):
        print(f"architecture-map: no graph at {args.graph}: configure the build first")
        return 1
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    m = Map(args.graph, args.source)
    new, faults = updated(m, text, shown)
    for fault in faults:
        print(fault)
    if args.write:
        if new != text:
            with open(doc, "w", encoding="utf-8") as f:
                f.write(new)
            print(f"architecture-map: wrote the map of {shown}")
        return 1 if faults else 0
    if new != text:
        diff = list(difflib.unified_diff(text.split("\n"), new.split("\n"), shown,
                                         shown + " (from the graph)", lineterm="", n=1))
        print("\n".join(diff[:80] + (["..."] if len(diff) > 80 else [])))
        print(f"architecture-map: {shown} does not match the build's dependency graph; run\n"
              f"  python3 scripts/architecture-map.py --graph {args.graph} --write\n"
              f"and commit the document (then describe any row marked {NOT_DESCRIBED})")
        return 1
    if faults:
        return 1
    print(f"architecture-map: {shown} matches the graph ({len(m.module)} libraries, "
          f"{len(m.program)} programs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
