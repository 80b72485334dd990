#!/usr/bin/env python3
"""vyx_pch_headers.py <share> <include folder>... -- <file>...: the project
headers that at least <share> per cent of the files (a program's compiles)
include, directly or through other headers, and that guard themselves
(#pragma once) and include no <filesystem>, one a line, as each is spelled
below the first include folder that holds it, a header after the headers it
includes.

Only quoted includes are followed: "name" is looked for beside the file that
includes it, then in the include folders in their order (as the compiler
does); one found nowhere (a system header) is not followed. The includes are
read from the files' text, whatever preprocessor branch they stand in. A
header that a file includes brings every header it includes into the file,
so the headers chosen are closed over what they include: each one's own
headers are in the list too, before it.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SYSTEM = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.MULTILINE)
# Standard headers whose inline functions, all of which the precompiled
# header's object holds (used or not), call functions the standard library
# keeps to itself: a header that includes one stays out.
UNSHARED = {"filesystem"}
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\b', re.MULTILINE)


def main(argv):
    if len(argv) < 3 or "--" not in argv:
        sys.exit(__doc__)
    share = float(argv[0])
    split = argv.index("--")
    folders = [os.path.realpath(d) for d in argv[1:split]]
    files = [os.path.realpath(f) for f in argv[split + 1:]]

    direct = {}

    def includes(path):
        if path not in direct:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            found = []
            for name in INCLUDE.findall(text):
                for where in [os.path.dirname(path)] + folders:
                    candidate = os.path.realpath(os.path.join(where, name))
                    if os.path.isfile(candidate):
                        found.append(candidate)
                        break
            direct[path] = found
        return direct[path]

    def guarded(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            return path.endswith(".h") and PRAGMA_ONCE.search(f.read()) is not None

    def unshared(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            return any(h in UNSHARED for h in SYSTEM.findall(f.read()))

    closure = {}

    def reach(path, seen):
        # Every header the file brings in, itself left out.
        if path in closure:
            return closure[path]
        if path in seen:
            return set()  # an include cycle: its guard ends it
        seen.add(path)
        got = set()
        for h in includes(path):
            got.add(h)
            got |= reach(h, seen)
        seen.discard(path)
        closure[path] = got
        return got

    count = {}
    for f in files:
        for h in reach(f, set()):
            count[h] = count.get(h, 0) + 1
    least = share / 100.0 * len(files)
    # Only a header that guards itself (#pragma once) can come first and be
    # included again for nothing; a file meant to be read several times
    # over (an X-macro table) stays where it is read.
    chosen = {h for h, n in count.items()
              if n >= least and guarded(h) and not any(unshared(i) for i in reach(h, set()) | {h})}

    # A header after the headers it includes; otherwise in the order the
    # files first bring them in.
    done = []
    placed = set()

    def place(h, path):
        if h in placed or h in path:
            return
        path.add(h)
        for inner in includes(h):
            if inner in chosen:
                place(inner, path)
        path.discard(h)
        placed.add(h)
        done.append(h)

    def walk(path, seen):
        for h in includes(path):
            if h in chosen:
                place(h, set())
            elif h not in seen:
                seen.add(h)
                walk(h, seen)

    for f in files:
        walk(f, set())
    for h in done:
        for d in folders:
            if h.startswith(d + os.sep):
                print(os.path.relpath(h, d))
                break
        else:
            print(h)


if __name__ == "__main__":
    main(sys.argv[1:])
