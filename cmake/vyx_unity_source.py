#!/usr/bin/env python3
"""vyx_unity_source.py <build folder> <output>=<file>,<file>... ...: writes the
source of each compile group of a target (cmake/VyxSubsystem.cmake,
vyx_unity): the files' text one after the other, each behind a line
directive that names it.

The text is put in the group's file, not included, so that every file of a
group is the compile's main file: a compiler reports an unused constant or
inline function of a file's own only there (in an included file it takes it
for a header's), and a group then warns of what the file would warn of alone.
The line directive names the file by its path from the build folder, where
the compiles run, so that reports and __FILE__ name the file itself and the
group's text is the same in every checkout whose build folder lies as deep.
A quoted include that the file finds beside itself is written as the path
from the group's folder to it (the group's file lies elsewhere). The output
is written only when its text changes.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"', re.M)


def group_text(output, build, files):
    here = os.path.dirname(os.path.abspath(output))
    parts = []
    for file in files:
        folder = os.path.dirname(os.path.abspath(file))
        with open(file, encoding="utf-8") as source:
            text = source.read()

        def beside(match):
            found = os.path.join(folder, match.group(2))
            if not os.path.isfile(found):
                return match.group(0)
            return '%s"%s"' % (match.group(1), os.path.relpath(found, here))

        text = INCLUDE.sub(beside, text)
        if not text.endswith("\n"):
            text += "\n"
        parts.append('#line 1 "%s"\n%s' % (os.path.relpath(os.path.abspath(file), build), text))
    return "".join(parts)


def main(argv):
    build = os.path.abspath(argv[1])
    for spec in argv[2:]:
        output, _, members = spec.partition("=")
        text = group_text(output, build, members.split(","))
        try:
            with open(output, encoding="utf-8") as old:
                if old.read() == text:
                    continue
        except FileNotFoundError:
            pass
        os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
        with open(output, "w", encoding="utf-8") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
