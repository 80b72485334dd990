#!/usr/bin/env python3
"""vyx_syntax_alone.py <build folder> <jobs>: compiles every source file of a
build folder configured without compile groups and without precompiled
headers, each on its own, as far as the compiler's checks and warnings go
(-fsyntax-only: no object is written). It is the check that each file takes
what it uses from its own includes, not from a file beside it in a group nor
from a precompiled header, and that nothing of its own is left unused.

The commands are the folder's compile_commands.json, each run as it stands
but for its output and dependency options; files the build generates are
left out (they do not exist before their generator has run). Prints each
file that fails with the compiler's report, then one line with the count;
exits 1 when any failed.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Options that name or ask for what a syntax check does not write.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}


def syntax_command(entry):
    """The compile of the entry as a syntax check, without a launcher."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    compiler = next(i for i, a in enumerate(args) if "clang" in os.path.basename(a) or
                    os.path.basename(a).startswith(("g++", "gcc", "c++")))
    out, skip = [], False
    for arg in args[compiler:]:
        if skip:
            skip = False
        elif arg in DROP_WITH_VALUE:
            skip = True
        elif arg not in DROP:
            out.append(arg)
    return out + ["-fsyntax-only"]


def check(entry):
    run = subprocess.run(syntax_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr


def main(argv):
    build, jobs = os.path.abspath(argv[1]), int(argv[2])
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    mine = [e for e in entries if not os.path.abspath(e["file"]).startswith(build + os.sep)]
    failed = 0
    with ThreadPoolExecutor(jobs) as pool:
        for file, code, report in pool.map(check, mine):
            if code != 0:
                failed += 1
                print("== %s\n%s" % (file, report), flush=True)
    print("%d of %d files compiled alone failed" % (failed, len(mine)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
