#!/usr/bin/env python3
"""The architecture map on a graph and a document of their own: --write draws every library of
src/ with what it declares, fills the "used by" column (libraries and programs, not tests or
bundles), adds a missing row and keeps the prose; the check then passes, and fails with the
command to run once the graph gains an arrow the document does not show."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                   "architecture-map.py")

PROSE_BEFORE = "# Architecture\n\nThe window asks the core.\n\n"
PROSE_AFTER = "\nTests mirror the layout.\n"
DOC = (PROSE_BEFORE +
       "<!-- architecture-map: diagram -->\n"
       "```\nlow ──► everything\n```\n"
       "<!-- architecture-map: end -->\n\n"
       "Between the two parts.\n\n"
       "<!-- architecture-map: table -->\n"
       "| module | holds | used by |\n"
       "|---|---|---|\n"
       "| `core/low` | the ground, `Low` | everything |\n"
       "| `gui/panel` | the one panel | nobody |\n"
       "<!-- architecture-map: end -->\n" +
       PROSE_AFTER)


class ArchitectureMap(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.root = os.path.realpath(self.dir.name)
        self.graph = os.path.join(root, "graph.txt")
        self.doc = os.path.join(root, "ARCHITECTURE.md")
        self.facts = []
        for target, kind, source in (
                ("vorkel_low", "STATIC_LIBRARY", "src/core/low/low.cpp"),
                ("vorkel_mid", "STATIC_LIBRARY", "src/core/mid/mid.cpp"),
                ("vorkel_gui_panel", "STATIC_LIBRARY", "src/gui/panel/panel.cpp"),
                ("prog", "EXECUTABLE", "src/main.cpp"),
                ("tool", "EXECUTABLE", "tools/tool/tool.cpp"),
                ("test_mid", "EXECUTABLE", "tests/mid/mid_test.cpp")):
            self.facts += [f"target\t{target}\t{kind}\t{root}/{os.path.dirname(source)}",
                           f"source\t{target}\t{root}/{source}"]
        self.facts += [f"target\tvorkel_core\tINTERFACE_LIBRARY\t{root}/src/core",
                       "target\tQt6::Core\tIMPORTED\t"]
        for user, used in (("vorkel_mid", "vorkel_low"), ("vorkel_mid", "Qt6::Core"),
                           ("vorkel_gui_panel", "vorkel_mid"), ("prog", "vorkel_gui_panel"),
                           ("tool", "vorkel_low"), ("test_mid", "vorkel_mid"),
                           ("vorkel_core", "vorkel_low"), ("vorkel_core", "vorkel_mid")):
            self.facts.append(f"link\t{user}\t{used}")
        self.write_graph()
        with open(self.doc, "w", encoding="utf-8") as f:
            f.write(DOC)

    def tearDown(self):
        self.dir.cleanup()

    def write_graph(self):
        with open(self.graph, "w", encoding="utf-8") as f:
            f.write("\n".join(self.facts) + "\n")

    def run_map(self, *extra):
        run = subprocess.run([sys.executable, MAP, "--graph", self.graph, "--source", self.root,
                              "--doc", self.doc, *extra], capture_output=True, text=True)
        return run.returncode, run.stdout

    def text(self):
        with open(self.doc, encoding="utf-8") as f:
            return f.read()

    def test_write_draws_every_library_fills_used_by_and_keeps_the_prose(self):
        code, out = self.run_map("--write")
        self.assertEqual(code, 0, out)
        text = self.text()
        for prose in (PROSE_BEFORE, PROSE_AFTER, "Between the two parts.",
                      "| `core/low` | the ground, `Low` |", "| `gui/panel` | the one panel |"):
            self.assertIn(prose, text)
        self.assertNotIn("everything", text)
        lines = text.split("\n")
        for drawn in (r"prog \(src/main\.cpp\) +→ gui: panel",
                      r"tool \(tools/tool/tool\.cpp\) +→ core: low",
                      r"floor 1 +mid +→ low", r"floor 0 +low +→ —", r"floor 0 +panel +→ core: mid"):
            self.assertTrue(any(re.search(drawn + "$", line) for line in lines),
                            drawn + "\n" + text)
        # Users are libraries and programs of the project: neither the test nor the bundle.
        self.assertIn("| `core/low` | the ground, `Low` | core/mid, tool |", lines)
        self.assertIn("| `gui/panel` | the one panel | prog |", lines)
        # The missing row is added, after the lower floor of its part, for its prose to be written.
        low = lines.index("| `core/low` | the ground, `Low` | core/mid, tool |")
        self.assertEqual(lines[low + 1], "| `core/mid` | *(to be described)* | gui/panel |")
        code, out = self.run_map()
        self.assertEqual(code, 0, out)
        self.assertIn("matches the graph", out)

    def test_an_arrow_the_document_does_not_show_fails_with_the_command_to_run(self):
        self.assertEqual(self.run_map("--write")[0], 0)
        written = self.text()
        self.facts.append("link\tvorkel_gui_panel\tvorkel_low")
        self.write_graph()
        code, out = self.run_map()
        self.assertEqual(code, 1)
        self.assertIn("does not match the build's dependency graph", out)
        self.assertIn(f"architecture-map.py --graph {self.graph} --write", out)
        self.assertIn("+  floor 0  panel → core: low, mid", out)
        self.assertEqual(self.text(), written, "the check writes nothing")
        self.assertEqual(self.run_map("--write")[0], 0)
        self.assertIn("| `core/low` | the ground, `Low` | core/mid, gui/panel, tool |", self.text())

    def test_what_needs_a_hand_fails_even_when_writing(self):
        cases = (
            ("a row naming no library",
             DOC.replace("| `gui/panel`", "| `core/gone` | old | x |\n| `gui/panel`"),
             "the table's row `core/gone` names no library"),
            ("a row cut short", DOC.replace("| nobody |", "| nobody"),
             "is not a row of cells ending in '|'"),
            ("no table markers", DOC.replace("<!-- architecture-map: table -->\n", ""),
             "no line starting with '<!-- architecture-map: table'"),
            ("a diagram without its end",
             DOC.replace("```\n<!-- architecture-map: end -->\n\nBetween", "```\n\nBetween"),
             "no '<!-- architecture-map: end -->' after '<!-- architecture-map: diagram'"),
        )
        for name, doc, fault in cases:
            with self.subTest(name):
                for extra in ((), ("--write",)):
                    with open(self.doc, "w", encoding="utf-8") as f:
                        f.write(doc)
                    code, out = self.run_map(*extra)
                    self.assertEqual(code, 1, out)
                    self.assertIn(fault, out)


if __name__ == "__main__":
    unittest.main()
