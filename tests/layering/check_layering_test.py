#!/usr/bin/env python3
"""The layering check on a tree of two libraries made here: a declared dependency that the policy
table does not allow and a library without a row are faults; the same tree with the row widened
passes, also beside a row of a library this configuration leaves out."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check-layering.py")


class PolicyTable(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.root = os.path.realpath(self.dir.name)
        files = {
            "src/lowest/low.h": "#pragma once\nint Low();\n",
            "src/lowest/low.cpp": '#include "lowest/low.h"\nint Low() { return 1; }\n',
            "src/upper/up.cpp": '#include "lowest/low.h"\nint Up() { return Low(); }\n',
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        lines = []
        for target, folder, source in (("vorkel_low", "lowest", "low.cpp"),
                                       ("vorkel_up", "upper", "up.cpp")):
            lines += [f"target\t{target}\tSTATIC_LIBRARY\t{root}/src/{folder}",
                      f"source\t{target}\t{root}/src/{folder}/{source}",
                      f"include\t{target}\t{root}/src"]
        lines.append("link\tvorkel_up\tvorkel_low")  # the dependency under review
        self.graph = os.path.join(root, "graph.txt")
        with open(self.graph, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def tearDown(self):
        self.dir.cleanup()

    def check(self, policy):
        path = os.path.join(self.root, "policy.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(policy)
        run = subprocess.run([sys.executable, CHECK, "--graph", self.graph, "--source", self.root,
                              "--policy", path], capture_output=True, text=True)
        return run.returncode, run.stdout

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


if __name__ == "__main__":
    unittest.main()
