#!/usr/bin/env python3
"""Runs the examples of the manual against the real emulator and compares
what they print with what the page shows.

    manual_examples.py VYX_BINARY PAGE...

An example is a ```console block: each "$ COMMAND" line is run (bash, in
the checkout, its standard error joined to its output) and the lines after
it, up to the next command, are what it prints. In a printed line "..."
stands for any text. A block after the comment
<!-- example: after the machine has stopped --> runs once the emulator has
been stopped (SIGTERM) and has ended with 0; the others run while it runs.

Each page's examples run in order on an emulator of their own, which runs headless on a data root of its own with the factory
data installed, a settings store of its own and a host port of its own
(VYX_HOST_PORT, which the host tool takes too). In the commands, the run
command's data root build/release/bin/AppData stands for that data root,
and the host tool waits as long as a loaded computer may need (--timeout
600). Exit status: 0 when every example printed what its page shows, 1
otherwise (each difference named with its page and line)."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[2]
RUNNING = "vyx: running (Ctrl+C ends it)"
AFTER_STOP = "<!-- example: after the machine has stopped -->"
DATA_ROOT = "build/release/bin/AppData"
HOST_TOOL = "python3 tools/vyxhost.py "
# Bounds only a run that would never end.
GUARD_SECONDS = 600


class Example:
    def __init__(self, page, line, command, expected, after_stop):
        self.page, self.line, self.command = page, line, command
        self.expected, self.after_stop = expected, after_stop


def examples(page):
    """The examples of a page, in order."""
    lines = page.read_text().split("\n")
    found, at = [], 0
    while at < len(lines):
        if lines[at].strip() != "```console":
            at += 1
            continue
        before = [l for l in lines[:at] if l.strip()]
        after_stop = bool(before) and before[-1].strip() == AFTER_STOP
        at += 1
        current = None
        while at < len(lines) and lines[at].strip() != "```":
            text = lines[at]
            if text.startswith("$ "):
                current = Example(page, at + 1, text[2:], [], after_stop)
                found.append(current)
            elif current is not None:
                current.expected.append(text)
            at += 1
        at += 1
    return found


def trimmed(lines):
    lines = [l.rstrip() for l in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def matches(expected, actual):
    expected, actual = trimmed(expected), trimmed(actual)
    if len(expected) != len(actual):
        return False
    for want, got in zip(expected, actual):
        pattern = ".*".join(re.escape(piece) for piece in want.split("..."))
        if not re.fullmatch(pattern, got):
            return False
    return True


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Emulator:
    """The emulator in a folder of its own, its output read line by line."""

    def __init__(self, binary, folder):
        self.folder = folder
        (folder / "bin").mkdir()
        self.root = folder / "bin" / "AppData"
        self.root.mkdir()
        executable = folder / "bin" / "vyx"
        try:
            os.link(binary, executable)
        except OSError:
            shutil.copy2(binary, executable)
        subprocess.run(["bash", str(CHECKOUT / "scripts" / "install_factory.sh"), str(CHECKOUT / "factory"),
                        str(self.root)], check=True, stdout=subprocess.DEVNULL)
        self.port = free_port()
        env = dict(os.environ, VYX_SETTINGS_FILE=str(folder / "settings.reg"), VYX_HOST_PORT=str(self.port),
                   VYX_DISPLAY="headless", VYX_SCREENSHOT=str(folder / "screen.png"))
        self.process = subprocess.Popen([str(executable)], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.output = []
        self.running = threading.Event()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        self.guard = threading.Timer(GUARD_SECONDS, self.process.kill)
        self.guard.start()

    def read(self):
        for line in self.process.stdout:
            self.output.append(line.rstrip("\n"))
            if line.rstrip("\n") == RUNNING:
                self.running.set()
        self.running.set()

    def await_running(self):
        self.running.wait()
        return self.process.poll() is None

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        status = self.process.wait()
        self.reader.join()
        self.guard.cancel()
        return status


def run(example, emulator, cwd, path):
    command = example.command.replace(DATA_ROOT, str(emulator.root))
    command = command.replace(HOST_TOOL, HOST_TOOL + "--timeout 600 ")
    if re.fullmatch(r"cd \S+", command):
        return [], (cwd / command[3:]).resolve()
    done = subprocess.run(["bash", "-c", command], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=dict(os.environ, VYX_HOST_PORT=str(emulator.port), PATH=path), text=True,
                          timeout=GUARD_SECONDS)
    return done.stdout.split("\n"), cwd


def interpreter_first(folder):
    """The PATH for the examples: "python3" there is this interpreter itself,
    as a version manager's launcher on the PATH would start it, but without
    the launcher's cost at every start."""
    (folder / "python").mkdir()
    os.symlink(sys.executable, folder / "python" / "python3")
    return os.pathsep.join([str(folder / "python"), os.environ.get("PATH", "")])


def run_page(binary, page, found):
    """Runs the page's examples on an emulator of their own; the differences."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        emulator = Emulator(binary, Path(folder))
        path = interpreter_first(Path(folder))
        if not emulator.await_running():
            emulator.stop()
            return [f"{page.name}: the emulator never ran:\n" + "\n".join(emulator.output)]
        stopped, cwd = False, CHECKOUT
        for example in sorted(found, key=lambda e: e.after_stop):
            if example.after_stop and not stopped:
                status, stopped = emulator.stop(), True
                if status != 0:
                    failures.append(f"{page.name}: the emulator ended with {status}")
            actual, cwd = run(example, emulator, cwd, path)
            if not matches(example.expected, actual):
                failures.append(f"{example.page.relative_to(CHECKOUT)}:{example.line}: $ {example.command}\n"
                                f"  the page shows:\n" + "".join(f"    {l}\n" for l in trimmed(example.expected)) +
                                "  it printed:\n" + "".join(f"    {l}\n" for l in trimmed(actual)))
        if not stopped and emulator.stop() != 0:
            failures.append(f"{page.name}: the emulator did not end with 0")
    return failures


def main(argv):
    binary, pages = Path(argv[0]).resolve(), [CHECKOUT / p for p in argv[1:]]
    failures, count = [], 0
    for page in pages:
        found = examples(page)
        count += len(found)
        if not found:
            failures.append(f"{page.name}: no examples")
            continue
        failures += run_page(binary, page, found)
    for failure in failures:
        print(failure)
    print(f"manual_examples: {count} examples, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
