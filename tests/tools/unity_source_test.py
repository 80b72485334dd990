#!/usr/bin/env python3
"""Tests of cmake/vyx_unity_source.py, which writes the file a compile group
is compiled from: the group warns of what a file of it would warn of alone,
a header beside a file is still found, and the text is the same in every
checkout."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "cmake" / "vyx_unity_source.py"
COMPILER = shutil.which("clang++-16") or shutil.which("clang++")


def write_group(root, files):
    """The group of the files (name: text below root/src) in root/build/t.unity."""
    for name, text in files.items():
        path = root / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    output = root / "build" / "t.unity" / "unity_1.cpp"
    members = ",".join(str(root / "src" / name) for name in files)
    subprocess.run([sys.executable, str(TOOL), str(root / "build"), "%s=%s" % (output, members)], check=True)
    return output


def compile_group(root, output):
    return subprocess.run([COMPILER, "-std=c++20", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
                           "-I", str(root / "src"), str(output)],
                          cwd=root / "build", capture_output=True, text=True)


@unittest.skipIf(COMPILER is None, "no clang")
class UnitySource(unittest.TestCase):
    def test_an_unused_constant_of_a_grouped_file_is_reported_at_its_own_line(self):
        files = {"a.cpp": "int a() { return 0; }\n",
                 "b.cpp": "namespace {\nconstexpr int kUnused = 1;\n}\nint b() { return 1; }\n"}
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            run = compile_group(root, write_group(root, files))
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("../src/b.cpp:2:", run.stderr)
            self.assertIn("kUnused", run.stderr)
            # Included instead, the same file is taken for a header's, and
            # nothing is said.
            included = root / "build" / "included.cpp"
            included.write_text('#include "a.cpp"\n#include "b.cpp"\n')
            self.assertEqual(compile_group(root, included).returncode, 0)

    def test_a_header_beside_a_file_is_found_and_a_clean_group_compiles(self):
        files = {"ui/page.cpp": '#include "page_rows.h"\nint page() { return kRows; }\n',
                 "ui/page_rows.h": "#pragma once\ninline constexpr int kRows = 3;\n"}
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "src" / "ui").mkdir(parents=True)
            (root / "src" / "ui" / "page_rows.h").write_text(files.pop("ui/page_rows.h"))
            # Only the .cpp is a member; the header stays an include.
            output = write_group(root, files)
            run = compile_group(root, output)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn('#include "../../src/ui/page_rows.h"', output.read_text())

    def test_a_group_whose_text_is_the_same_is_not_written_again(self):
        files = {"a.cpp": "int a() { return 0; }\n"}
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            output = write_group(root, files)
            output.write_text(output.read_text())
            stamp = output.stat().st_mtime_ns
            os.utime(output, ns=(stamp - 10**9, stamp - 10**9))
            write_group(root, files)
            self.assertEqual(output.stat().st_mtime_ns, stamp - 10**9, "the same text is left as it was")
            write_group(root, {"a.cpp": "int a() { return 1; }\n"})
            self.assertIn("return 1", output.read_text())

    def test_the_text_is_the_same_in_every_checkout(self):
        files = {"a.cpp": "int a() { return 0; }\n", "b.cpp": "int b() { return 1; }"}
        texts = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as folder:
                texts.append(write_group(Path(folder), files).read_text())
        self.assertEqual(texts[0], texts[1])
        self.assertEqual(texts[0], '#line 1 "../src/a.cpp"\nint a() { return 0; }\n'
                                   '#line 1 "../src/b.cpp"\nint b() { return 1; }\n')


if __name__ == "__main__":
    unittest.main()
