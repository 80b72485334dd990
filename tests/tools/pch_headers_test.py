#!/usr/bin/env python3
"""Tests of cmake/vyx_pch_headers.py, which chooses the project headers of a
test program's own precompiled header: the share of the compiles that
include a header, directly or not, what is left out, and the order."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "cmake" / "vyx_pch_headers.py"
ONCE = "#pragma once\n"


class PchHeadersTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = Path(self.tmp.name)
        self.src = self.root / "src"
        self.tests = self.root / "tests"

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        p = self.root / path
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
        return p

    def chosen(self, share, files):
        out = subprocess.run([sys.executable, str(TOOL), str(share), str(self.tests), str(self.src), "--"] +
                             [str(f) for f in files], check=True, capture_output=True, text=True).stdout
        return out.split()

    def test_a_header_is_chosen_by_the_share_of_compiles_that_include_it(self):
        self.write("src/a/common.h", ONCE)
        self.write("src/a/half.h", ONCE)
        self.write("src/a/rare.h", ONCE)
        files = [self.write("tests/u1.cpp", '#include "a/common.h"\n#include "a/half.h"\n'),
                 self.write("tests/u2.cpp", '#include "a/common.h"\n#include "a/half.h"\n'),
                 self.write("tests/u3.cpp", '#include "a/common.h"\n#include "a/rare.h"\n'),
                 self.write("tests/u4.cpp", '#include "a/common.h"\n')]
        self.assertEqual(self.chosen(50, files), ["a/common.h", "a/half.h"])
        self.assertEqual(self.chosen(75, files), ["a/common.h"])
        self.assertEqual(self.chosen(25, files), ["a/common.h", "a/half.h", "a/rare.h"])

    def test_a_header_included_through_others_counts_and_comes_before_them(self):
        self.write("src/a/base.h", ONCE)
        self.write("src/a/left.h", ONCE + '#include "a/base.h"\n')
        self.write("src/a/right.h", ONCE + '#include "base.h"\n')  # found beside its includer
        files = [self.write("tests/u1.cpp", '#include "a/left.h"\n'),
                 self.write("tests/u2.cpp", '#include "a/right.h"\n')]
        self.assertEqual(self.chosen(100, files), ["a/base.h"])
        self.assertEqual(self.chosen(50, files), ["a/base.h", "a/left.h", "a/right.h"])

    def test_a_header_is_the_first_include_folders_and_spelled_below_it(self):
        self.write("tests/support/bed.h", ONCE + '#include "a/core.h"\n')
        self.write("tests/a/core.h", ONCE + '#include "a/tested.h"\n')
        self.write("src/a/core.h", ONCE)
        self.write("src/a/tested.h", ONCE)
        files = [self.write("tests/ui/u1.cpp", '#include "support/bed.h"\n#include <vector>\n#include "none.h"\n')]
        self.assertEqual(self.chosen(100, files), ["a/tested.h", "a/core.h", "support/bed.h"])

    def test_unguarded_files_and_what_brings_in_the_filesystem_header_stay_out(self):
        self.write("src/a/table.def", "ENTRY(1)\n")
        self.write("src/a/plain.h", "int plain();\n")
        self.write("src/a/paths.h", ONCE + "#include <filesystem>\n")
        self.write("src/a/user.h", ONCE + '#include "a/paths.h"\n#include "a/table.def"\n')
        self.write("src/a/kept.h", ONCE + '#include "a/table.def"\n')
        files = [self.write("tests/u1.cpp", '#include "a/user.h"\n#include "a/plain.h"\n#include "a/kept.h"\n')]
        self.assertEqual(self.chosen(100, files), ["a/kept.h"])

    def test_an_include_cycle_ends(self):
        self.write("src/a/one.h", ONCE + '#include "a/two.h"\n')
        self.write("src/a/two.h", ONCE + '#include "a/one.h"\n')
        files = [self.write("tests/u1.cpp", '#include "a/one.h"\n')]
        self.assertEqual(sorted(self.chosen(100, files)), ["a/one.h", "a/two.h"])


if __name__ == "__main__":
    unittest.main()
