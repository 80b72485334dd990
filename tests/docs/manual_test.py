#!/usr/bin/env python3
"""Tests of the manual (README.md and the pages of docs/): every link
between them reaches its file and heading, the environment table names
exactly the variables that the code and the scripts read, the README
stays a guide, and the development page's package map names every package
folder of src/."""

import re
import sys
import tempfile
import unittest
from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[2]
PAGES = [CHECKOUT / "README.md", *sorted((CHECKOUT / "docs").glob("*.md"))]
ENV_PAGE = CHECKOUT / "docs" / "running.md"
MAP_PAGE = CHECKOUT / "docs" / "development.md"

FENCE = re.compile(r"^```.*?^```", re.M | re.S)
CODE_SPAN = re.compile(r"`[^`\n]*`")
LINK = re.compile(r"\]\(([^()\s]+)\)")
HEADING = re.compile(r"^#{1,6} (.+)$", re.M)


def anchor(heading):
    """The anchor a Markdown renderer gives a heading."""
    text = CODE_SPAN.sub(lambda m: m.group(0)[1:-1], heading).strip().lower()
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def prose(text):
    """The text without its code: links in code are no links."""
    return CODE_SPAN.sub("", FENCE.sub("", text))


def links(page):
    """(target file, anchor or None) of every link of the page to a file of the checkout."""
    for target in LINK.findall(prose(page.read_text())):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, fragment = target.partition("#")
        yield (page.parent / path).resolve() if path else page, fragment or None


# Where the code reads the environment: getenv("NAME"), the helpers that
# read the variable they are given ("NAME" as their first argument), and
# constants named for a variable (k...Env, k...Variable) that are handed
# to those.
ENV_READ = re.compile(r'\b(?:getenv|numberFromEnvironment|env|isSwitchedOn)\(\s*"([A-Z][A-Z0-9_]*)"')
ENV_CONSTANT = re.compile(r'\bk\w*(?:Env|Variable)\s*=\s*"([A-Z][A-Z0-9_]*)"')
# A getenv of anything else than a literal: the names that stand for one of
# the above. Another form needs its reading taught to this test.
INDIRECT = {"name", "variable", "kVariable", "kStopAtEnv", "kCtrlHeldVariable", "kSwitchVariable"}
GETENV_ARGUMENT = re.compile(r"\bgetenv\(\s*([^)\s]+)\s*\)")
# A script reads a variable where it takes a default for it: ${NAME:-...}.
SCRIPT_READ = re.compile(r"\$\{([A-Z][A-Z0-9_]*):?-")


def variables_read():
    names = set()
    for path in (CHECKOUT / "src").rglob("*"):
        if path.suffix not in (".h", ".cpp"):
            continue
        text = path.read_text(errors="replace")
        names |= set(ENV_READ.findall(text)) | set(ENV_CONSTANT.findall(text))
        for argument in GETENV_ARGUMENT.findall(text):
            if not argument.startswith('"') and argument not in INDIRECT:
                raise AssertionError(f"{path}: getenv({argument}): a variable this test cannot name")
    for path in (CHECKOUT / "scripts").glob("*.sh"):
        names |= set(SCRIPT_READ.findall(path.read_text()))
    return names


def table_variables(text):
    section = text.split("## Environment variables", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^\| `([A-Z][A-Z0-9_]*)` \|", section, re.M)


def broken_links(pages):
    """What the links of the pages miss: a file, or a heading in it."""
    broken, anchors = [], {}
    for page in pages:
        for target, fragment in links(page):
            if not target.exists():
                broken.append(f"{page.name}: {target.name} is missing")
            elif fragment is not None:
                if target not in anchors:
                    anchors[target] = {anchor(h) for h in HEADING.findall(target.read_text())}
                if fragment not in anchors[target]:
                    broken.append(f"{page.name}: {target.name} has no heading #{fragment}")
    return broken


# A package is a folder of src/ that holds code itself; an internal/ folder
# is part of the package above it, and src/app is the executable.
CODE_SUFFIXES = (".h", ".cpp")
MAP_ROW = re.compile(r"^\| `([a-z0-9]+)` \| `(src/[a-z0-9_/]+)/` \| [^|\n]*\S[^|\n]* \|$", re.M)
SOURCE_NAMED = re.compile(r"`((?:src|tools|tests)/[\w/.]+\.(?:h|cpp|py|sh))`")
# A file named without its folder: one of the folder the step named before.
FILE_NAMED = re.compile(r"`(\w+\.(?:h|cpp))`")


def package_folders(src):
    folders = {path.parent for path in src.rglob("*") if path.suffix in CODE_SUFFIXES}
    return {folder.relative_to(src.parent).as_posix() for folder in folders
            if "internal" not in folder.relative_to(src).parts and folder != src / "app"}


def map_section(text):
    """The package map and the walks: the page's text from its first section to the next after the walks."""
    start = text.index("\n## Package map\n")
    end = text.index("\n## ", text.index("\n## Three walks through the code\n") + 1)
    return text[start:end]


def map_rows(text):
    """(code, folder) of every row of the package map."""
    section = text[text.index("\n## Package map\n"):]
    section = section[:section.index("\n## ", 1)]
    return MAP_ROW.findall(section)


def map_faults(text, src):
    """What the package map misses or names wrongly, against the folders under src."""
    rows = map_rows(text)
    folders = [folder for _, folder in rows]
    faults = [f"{folder}: no row" for folder in sorted(package_folders(src) - set(folders))]
    faults += [f"{folder}: no package folder" for folder in sorted(set(folders) - package_folders(src))]
    faults += [f"{folder}: two rows" for folder in sorted({f for f in folders if folders.count(f) > 1})]
    faults += [f"{folder}: the code is not `{code}`" for code, folder in rows if folder.rsplit("/", 1)[-1] != code]
    if [code for code, _ in rows] != sorted(code for code, _ in rows):
        faults.append("the rows are not in the order of their codes")
    return faults


class ManualLinks(unittest.TestCase):
    def test_every_link_reaches_its_file_and_heading(self):
        self.assertEqual(broken_links(PAGES), [])

    def test_every_page_is_linked_from_the_readme(self):
        linked = {target for target, _ in links(CHECKOUT / "README.md")}
        self.assertEqual([p.name for p in PAGES[1:] if p.resolve() not in linked], [])

    def test_a_link_to_nowhere_is_found(self):
        with tempfile.TemporaryDirectory() as folder:
            page, other = Path(folder) / "a.md", Path(folder) / "b.md"
            other.write_text("# B\n\n## The `ls` command\n")
            page.write_text("# A\n\n## Here\n\n[1](missing.md) [2](b.md#no-such-heading) [3](#here)\n"
                            "[4](b.md#the-ls-command) `[5](in-code.md)` [6](https://example.org/x)\n"
                            "```\n[7](fenced.md)\n```\n![a picture\nover two lines](gone.png)\n")
            self.assertEqual(broken_links([page]), ["a.md: missing.md is missing",
                                                    "a.md: b.md has no heading #no-such-heading",
                                                    "a.md: gone.png is missing"])


class ManualEnvironment(unittest.TestCase):
    def test_the_table_names_every_variable_the_code_reads_and_no_other(self):
        table = table_variables(ENV_PAGE.read_text())
        self.assertEqual(len(table), len(set(table)), "a variable listed twice")
        read = variables_read()
        self.assertEqual(sorted(read - set(table)), [], "read by the code but not in the table")
        self.assertEqual(sorted(set(table) - read), [], "in the table but read by no code")

    def test_the_code_is_read_for_its_variables(self):
        # A few the emulator is known to read, each in one of the forms.
        read = variables_read()
        for name in ("VYX_DISPLAY", "VYX_HOST_PORT", "VYX_SETTINGS_FILE", "VYX_STOP_AT", "VYX_SCREENSHOT",
                     "VYX_CTRL_HELD", "VYX_BUILD_SLOT_COUNT"):
            with self.subTest(name=name):
                self.assertIn(name, read)


class ManualReadme(unittest.TestCase):
    def test_the_readme_is_a_guide_of_short_lines(self):
        lines = (CHECKOUT / "README.md").read_text().split("\n")
        self.assertLessEqual(len(lines) - 1, 200, "the README at most 200 lines")
        self.assertEqual([n for n, line in enumerate(lines, 1) if len(line) > 120], [])
        # The two commands a new user looks for, at the top.
        self.assertEqual([line for line in lines[:15] if line.startswith("    ")],
                         ["    bash scripts/run.sh", "    bash scripts/test.sh"])


class ManualPackageMap(unittest.TestCase):
    def test_the_page_opens_with_the_map_and_the_walks(self):
        headings = re.findall(r"^## (.+)$", MAP_PAGE.read_text(), re.M)
        self.assertEqual(headings[:2], ["Package map", "Three walks through the code"])

    def test_every_package_folder_has_one_row_under_its_code(self):
        self.assertEqual(map_faults(MAP_PAGE.read_text(), CHECKOUT / "src"), [])

    def test_every_file_the_map_and_the_walks_name_exists(self):
        named = SOURCE_NAMED.findall(map_section(MAP_PAGE.read_text()))
        self.assertGreater(len(named), 30)
        self.assertEqual([name for name in named if not (CHECKOUT / name).is_file()], [])
        files = {path.name for path in (CHECKOUT / "src").rglob("*") if path.suffix in CODE_SUFFIXES}
        bare = FILE_NAMED.findall(map_section(MAP_PAGE.read_text()))
        self.assertEqual([name for name in bare if name not in files], [])

    def test_a_package_without_its_row_is_found(self):
        with tempfile.TemporaryDirectory() as folder:
            src = Path(folder) / "src"
            for name in ("core/msb/bus.h", "core/msbi/msg.cpp", "core/msbi/internal/x.h", "app/main.cpp",
                         "ui/windows/sewing/page.cpp", "ui/util/images/a.png"):
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text("")
            page = ("# Development\n\n## Package map\n\n| Code | Folder | What it holds |\n|---|---|---|\n"
                    "| `msbi` | `src/core/msbi/` | The bus interface |\n"
                    "| `msb` | `src/core/msbx/` | The bus |\n"
                    "| `sewing` | `src/ui/windows/sewing/` | The sewing window |\n"
                    "| `sewing` | `src/ui/windows/sewing/` | Twice |\n\n## Three walks through the code\n")
            self.assertEqual(map_faults(page, src), [
                "src/core/msb: no row",
                "src/core/msbx: no package folder",
                "src/ui/windows/sewing: two rows",
                "src/core/msbx: the code is not `msb`",
                "the rows are not in the order of their codes",
            ])


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
