#!/usr/bin/env python3
"""scripts/check-layers.py on small trees: each fault it exists to find is
found, with the file and line that make it, and a tree without one passes."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-layers.py")

TABLE = """# lowest first
base
middle other
top
programs/*
~ tests/*
"""

# A tree without a fault: each folder uses lower ones only, through
# includes, links and a function that defines a program.
GOOD = {
    "CMakeLists.txt": "function(library name)\n  add_library(${name} STATIC x.cpp)\nendfunction()\n"
                      "function(program name)\n  add_executable(${name} main.cpp)\n"
                      "  target_link_libraries(${name} PRIVATE top)\nendfunction()\n",
    "base/CMakeLists.txt": "library(base)  # links nothing\n",
    "base/base.h": "#include <string>\n#include \"GL/outside.h\"\n",
    "middle/CMakeLists.txt": "library(middle)\ntarget_link_libraries(middle PUBLIC base Threads::Threads)\n",
    "middle/middle.h": "#include \"base/base.h\"\n#include \"middle/own.h\"\n",
    "other/CMakeLists.txt": "add_library(other INTERFACE)\ntarget_link_libraries(other INTERFACE base)\n",
    "top/CMakeLists.txt": "library(top)\ntarget_link_libraries(top\n  PUBLIC middle # the middle\n"
                          "  PRIVATE other)\n",
    "top/top.cpp": "#include \"top/top.h\"\n\n#include \"middle/middle.h\"\n#include \"other/o.h\"\n",
    "programs/game/CMakeLists.txt": "program(game)\n",
    "programs/game/main.cpp": "#include \"top/top.h\"\n",
    "tests/chess/position.h": "#include \"base/base.h\"\n",
    "tests/game/game_test.cpp": "#include \"tests/chess/position.h\"\n#include \"programs/game/x.h\"\n",
    "build/ignored.cpp": "#include \"tests/game/anything.h\"\n",
}


def run_checker(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as out:
            out.write(table)
        done = subprocess.run(
            [sys.executable, CHECKER, "--root", root, "--layers", os.path.join(root, "layers.txt")],
            capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr


class CheckLayers(unittest.TestCase):
    def test_a_tree_without_faults_passes(self):
        status, out, err = run_checker(GOOD)
        self.assertEqual((0, ""), (status, err))
        self.assertIn("7 folders; 7 includes and 5 links between folders", out)

    def test_each_fault_is_found_where_it_is(self):
        cases = [
            ("a lower folder includes a higher one",
             {"base/base.cpp": "#include <vector>\n\n#include \"top/top.h\"\n"},
             ["base/base.cpp:3: includes top/top.h (base -> top: a higher layer)"]),
            ("two folders of one line include each other's headers",
             {"middle/m.cpp": "#include \"other/o.h\"\n"},
             ["middle/m.cpp:1: includes other/o.h (middle -> other: the same layer)"]),
            ("one program includes another",
             {"programs/tool/t.cpp": "#include \"programs/game/x.h\"\n"},
             ["programs/tool/t.cpp:1: includes programs/game/x.h "
              "(programs/tool -> programs/game: the same layer)"]),
            ("a lower target links a higher one",
             {"base/CMakeLists.txt": "library(base)\ntarget_link_libraries(base PRIVATE\n  top)\n"},
             ["base/CMakeLists.txt:2: base links top (base -> top: a higher layer)"]),
            ("a program made by a function links upward from a lower folder",
             {"middle/CMakeLists.txt": "library(middle)\nprogram(middle_tool)\n"},
             ["middle/CMakeLists.txt:2: middle_tool links top (middle -> top: a higher layer)"]),
            ("a folder that is not in the table",
             {"extra/e.h": "#include \"base/base.h\"\n"},
             ["extra: not in the layer table"]),
            ("a target named through a variable",
             {"top/CMakeLists.txt": "foreach(p a b)\n  add_executable(${p} main.cpp)\nendforeach()\n"},
             ["top/CMakeLists.txt:2: a target named by a variable (${p})"]),
            ("test folders that include each other in a cycle",
             {"tests/chess/position.h": "#include \"tests/game/game.h\"\n"},
             ["a cycle of folders: tests/chess -> tests/game -> tests/chess"]),
        ]
        for what, change, faults in cases:
            with self.subTest(what):
                status, out, err = run_checker({**GOOD, **change})
                self.assertEqual(1, status, out)
                self.assertEqual(faults, err.splitlines()[:-1])
                self.assertIn(f"Layers: {len(faults)} faults", err)

    def test_a_folder_listed_twice_is_a_fault(self):
        status, _, err = run_checker(GOOD, TABLE + "middle\n")
        self.assertEqual(1, status)
        self.assertIn("layers.txt:7: middle is listed twice", err)


if __name__ == "__main__":
    unittest.main()
