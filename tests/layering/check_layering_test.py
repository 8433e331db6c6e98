#!/usr/bin/env python3
"""The layering check on trees made here. Two libraries: a declared dependency that the policy
table does not allow and a library without a row are faults; the same tree with the row widened
passes, also beside a row of a library this configuration leaves out. A window library that
declares only the session (and common): an include of another core module fails, though the
session brings that module along, and so does declaring that module without its policy row."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check-layering.py")


class Tree(unittest.TestCase):
    """A source tree and its graph in a folder of their own."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.dir.name)
        self.graph = os.path.join(self.root, "graph.txt")

    def tearDown(self):
        self.dir.cleanup()

    def write_files(self, files):
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
            with open(os.path.join(self.root, name), "w", encoding="utf-8") as f:
                f.write(text)

    def write_graph(self, libraries, links):
        """libraries: (target, folder of its CMakeLists, sources); links: (target, library)."""
        lines = []
        for target, folder, sources in libraries:
            lines += [f"target\t{target}\tSTATIC_LIBRARY\t{self.root}/{folder}",
                      f"include\t{target}\t{self.root}/src"]
            lines += [f"source\t{target}\t{self.root}/{s}" for s in sources]
        lines += [f"link\t{target}\t{library}" for target, library in links]
        with open(self.graph, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def check(self, policy):
        path = os.path.join(self.root, "policy.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(policy)
        run = subprocess.run([sys.executable, CHECK, "--graph", self.graph, "--source", self.root,
                              "--policy", path], capture_output=True, text=True)
        return run.returncode, run.stdout


class PolicyTable(Tree):
    def setUp(self):
        super().setUp()
        self.write_files({
            "src/lowest/low.h": "#pragma once\nint Low();\n",
            "src/lowest/low.cpp": '#include "lowest/low.h"\nint Low() { return 1; }\n',
            "src/upper/up.cpp": '#include "lowest/low.h"\nint Up() { return Low(); }\n',
        })
        self.write_graph([("vorkel_low", "src/lowest", ["src/lowest/low.cpp"]),
                          ("vorkel_up", "src/upper", ["src/upper/up.cpp"])],
                         [("vorkel_up", "vorkel_low")])  # the dependency under review

    def test_an_allowed_dependency_passes(self):
        code, out = self.check("# floors\nvorkel_low\nvorkel_up  vorkel_low  # the one arrow\n")
        self.assertEqual(code, 0, out)

    def test_a_dependency_without_its_row_entry_fails(self):
        code, out = self.check("vorkel_low\nvorkel_up\n")
        self.assertEqual(code, 1)
        self.assertIn("vorkel_up declares vorkel_low, which policy.txt does not allow", out)

    def test_a_library_without_a_row_fails(self):
        code, out = self.check("vorkel_low\n")
        self.assertEqual(code, 1)
        self.assertIn("vorkel_up has no row in policy.txt", out)

    def test_a_row_of_a_library_left_out_of_the_build_is_passed_over(self):
        code, out = self.check("vorkel_low\nvorkel_up vorkel_low\nvorkel_window vorkel_up\n")
        self.assertEqual(code, 0, out)


class WindowOnTheSession(Tree):
    """gui/wallpaper declares the session (core/app) and common only; the session links schedule,
    so schedule's headers are within reach of the window's build, yet not declared by it."""

    POLICY = ("vorkel_common\nvorkel_schedule\nvorkel_app vorkel_common vorkel_schedule\n"
              "vorkel_gui_wallpaper vorkel_app vorkel_common\n")
    PLANTED = '#include "core/schedule/due.h"\n'

    def setUp(self):
        super().setUp()
        self.files = {
            "src/core/common/io.h": "#pragma once\nint Io();\n",
            "src/core/common/io.cpp": '#include "core/common/io.h"\nint Io() { return 0; }\n',
            "src/core/schedule/due.h": "#pragma once\nbool Due();\n",
            "src/core/schedule/due.cpp": ('#include "core/schedule/due.h"\n'
                                          "bool Due() { return 1; }\n"),
            "src/core/app/session.h": '#pragma once\n#include "core/schedule/due.h"\nint Run();\n',
            "src/core/app/session.cpp": ('#include "core/app/session.h"\n'
                                         '#include "core/common/io.h"\n'
                                         "int Run() { return Due() + Io(); }\n"),
            "src/gui/wallpaper/panel_parts.h": "#pragma once\nint Parts();\n",
            "src/gui/wallpaper/panel.cpp": ('#include "gui/wallpaper/panel_parts.h"\n'
                                            '#include "core/app/session.h"\n'
                                            '#include "core/common/io.h"\n'
                                            "int Panel() { return Run() + Io() + Parts(); }\n"),
        }
        self.libraries = [
            ("vorkel_common", "src/core/common", ["src/core/common/io.cpp"]),
            ("vorkel_schedule", "src/core/schedule", ["src/core/schedule/due.cpp"]),
            ("vorkel_app", "src/core/app", ["src/core/app/session.cpp"]),
            ("vorkel_gui_wallpaper", "src/gui", ["src/gui/wallpaper/panel.cpp"]),
        ]
        self.links = [("vorkel_app", "vorkel_common"), ("vorkel_app", "vorkel_schedule"),
                      ("vorkel_gui_wallpaper", "vorkel_app"),
                      ("vorkel_gui_wallpaper", "vorkel_common")]

    def run_check(self, planted_in=None, links=(), policy=POLICY):
        files = dict(self.files)
        if planted_in is not None:
            files[planted_in] = self.PLANTED + files[planted_in]
        self.write_files(files)
        self.write_graph(self.libraries, self.links + list(links))
        return self.check(policy)

    def test_the_window_on_the_session_alone_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_a_planted_include_of_another_core_module_fails(self):
        for planted_in in ("src/gui/wallpaper/panel.cpp", "src/gui/wallpaper/panel_parts.h"):
            with self.subTest(planted_in):
                code, out = self.run_check(planted_in)
                self.assertEqual(code, 1, out)
                self.assertIn(f'{planted_in}:1: vorkel_gui_wallpaper includes '
                              f'"core/schedule/due.h" of vorkel_schedule, which it does not '
                              f"declare", out)

    def test_declaring_the_module_without_its_policy_row_fails(self):
        declared = [("vorkel_gui_wallpaper", "vorkel_schedule")]
        code, out = self.run_check("src/gui/wallpaper/panel.cpp", declared)
        self.assertEqual(code, 1, out)
        self.assertEqual(out.splitlines(), [
            "vorkel_gui_wallpaper declares vorkel_schedule, which policy.txt does not allow it: "
            "widen its row (a reviewed change) or move the code"])
        # The same tree with the row widened passes: the row was the one fault.
        widened = self.POLICY.replace("vorkel_gui_wallpaper vorkel_app",
                                      "vorkel_gui_wallpaper vorkel_schedule vorkel_app")
        code, out = self.run_check("src/gui/wallpaper/panel.cpp", declared, widened)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
