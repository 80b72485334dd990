#!/usr/bin/env python3
"""Reads the machine's log ("logData.log" and its older generation
"logData.bak" in the data root) as text: one line per record, as the
machine's console shows the line, with the record's time in front.

    vyxlog.py [PATH ...] [--source NAME] [--level LEVEL] [--follow]

    PATH             a data root (its "logData.bak", then its "logData.log") or
                     a log file; default: the run command's data root,
                     build/release/bin/AppData of this checkout
    --source NAME    only the records of this trace source (repeatable; any
                     case; a source the checkout does not name is #HASH)
    --level LEVEL    only records of this level or a graver one: Fatal (1),
                     Error (2), Warning (3), Info (4)
    --follow         then waits for new records of the last log, as the
                     machine writes them (in pieces of 1 KiB and when it ends),
                     also across the move to "logData.bak"; Ctrl+C ends it

A line reads "TIME SRC/Level/Kind> text": TIME is the seconds since the trace
control started ("-" for a line written before it ran), then what the console
prints. The record that marks each start of logging reads
"TCS/Info/Processing> --- log sync ---". Control characters in a text are
written as \\xNN, so that every record is one line. The names of the sources
are those of this checkout's code; a source it does not name is shown by its
hash (#1A2B3C4D).

A damaged log (bytes that are no record, a record cut short when the machine
stopped abruptly) is read up to the damage; one line on standard error says
where the damage is and where reading goes on: at the next start of logging,
or nowhere when none follows. Exit status: 0 when every byte was read, 1 after
damage, 2 when there is no log to read (or a wrong argument), 141 when the
reader of the output went (`... | head`).
"""

import argparse
import contextlib
import os
import re
import struct
import sys
import time
from dataclasses import dataclass
from functools import lru_cache
from pathlib import Path

EXIT_READ = 0
EXIT_DAMAGED = 1
EXIT_NO_LOG = 2
EXIT_OUTPUT_CLOSED = 141

CHECKOUT = Path(__file__).resolve().parents[1]
DEFAULT_ROOT = CHECKOUT / "build" / "release" / "bin" / "AppData"
LOG_NAME = "logData.log"
BACKUP_NAME = "logData.bak"
POLL_SECONDS = 0.2

SYNC_MARKER = b"+-*lOgSyNc*-+"
SYNC_TEXT = b"--- log sync ---"
CUT_BY_A_START = "a record cut short by a start of logging"
LEVELS = {1: "FatalError", 2: "Error", 3: "Warning", 4: "Info"}
LEVEL_NAMES = {"off": 0, "fatal": 1, "fatalerror": 1, "error": 2, "warning": 3, "info": 4}
KINDS = {1: "Default", 2: "In", 4: "Out", 8: "Processing", 16: "Master", 32: "Slave",
         64: "Manual", 128: "Hardware"}

# A record's head: source hash, level, kind, thread id.
HEAD = struct.Struct("<IbBI")
TAG_BOOL, TAG_BYTES, TAG_UCHAR, TAG_CHAR, TAG_TEXT = 0, 1, 2, 3, 4
TAG_DOUBLE, TAG_FLOAT, TAG_LONG, TAG_SHORT, TAG_ULONG, TAG_USHORT, TAG_END = 5, 6, 7, 8, 9, 10, 11
# Values of a fixed size: tag -> (struct, how the console prints it).
FIXED = {
    TAG_BOOL: (struct.Struct("<h"), None),
    TAG_UCHAR: (struct.Struct("<B"), None),
    TAG_CHAR: (struct.Struct("<B"), None),
    TAG_DOUBLE: (struct.Struct("<d"), "%g"),
    TAG_FLOAT: (struct.Struct("<f"), "%g"),
    TAG_LONG: (struct.Struct("<i"), "%d"),
    TAG_SHORT: (struct.Struct("<h"), "%d"),
    TAG_ULONG: (struct.Struct("<I"), "%u"),
    TAG_USHORT: (struct.Struct("<H"), "%u"),
}
LENGTH = struct.Struct("<H")
# The time stamp the trace control puts first into every record: "%d.%03d ".
STAMP = re.compile(rb"-?[0-9]+\.[0-9]{3} ")
# Where a sync record can begin before its marker: its head, then perhaps a
# stamp of up to 24 characters, then the marker's tag and length.
SYNC_LEAD = [HEAD.size + 3] + [HEAD.size + 3 + 3 + n for n in range(1, 25)]


def lookup2(data, initval=1):
    """The hash that names a trace source in a record (Jenkins' lookup2)."""
    mask = 0xFFFFFFFF

    def mix(a, b, c):
        a = (a - b - c) & mask; a ^= c >> 13
        b = (b - c - a) & mask; b ^= (a << 8) & mask
        c = (c - a - b) & mask; c ^= b >> 13
        a = (a - b - c) & mask; a ^= c >> 12
        b = (b - c - a) & mask; b ^= (a << 16) & mask
        c = (c - a - b) & mask; c ^= b >> 5
        a = (a - b - c) & mask; a ^= c >> 3
        b = (b - c - a) & mask; b ^= (a << 10) & mask
        c = (c - a - b) & mask; c ^= b >> 15
        return a, b, c

    a = b = 0x9E3779B9
    c = initval
    k, rest = 0, len(data)
    while rest >= 12:
        a = (a + int.from_bytes(data[k:k + 4], "little")) & mask
        b = (b + int.from_bytes(data[k + 4:k + 8], "little")) & mask
        c = (c + int.from_bytes(data[k + 8:k + 12], "little")) & mask
        a, b, c = mix(a, b, c)
        k, rest = k + 12, rest - 12
    c = (c + len(data)) & mask
    tail = data[k:]
    # The lowest byte of c is the length's.
    for i, byte in enumerate(tail):
        if i < 4:
            a = (a + (byte << (8 * i))) & mask
        elif i < 8:
            b = (b + (byte << (8 * (i - 4)))) & mask
        else:
            c = (c + (byte << (8 * (i - 7)))) & mask
    return mix(a, b, c)[2]


LITERAL = re.compile(rb'"([A-Za-z0-9_:./|\\ -]{1,80})"')


@lru_cache(maxsize=1)
def checkout_source_names(src=CHECKOUT / "src"):
    """{hash: name} of every string in the code that could name a trace
    source: the sources are named by string literals (the packages', the
    channels' after their message classes)."""
    names = {}
    for path in src.rglob("*"):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        for match in LITERAL.finditer(path.read_bytes()):
            name = match.group(1).replace(b"\\\\", b"\\")
            names.setdefault(lookup2(name), name.decode("latin-1"))
    return names


SYNC_SOURCE = lookup2(b"TCS")


@dataclass
class Record:
    offset: int
    hash: int
    level: int
    kind: int
    thread: int
    time: str
    text: bytes

    def source(self, names):
        return names.get(self.hash) or f"#{self.hash:08X}"

    def line(self, names):
        """The record as the console prints it, after its time."""
        head = f"{self.time} {self.source(names)}/{LEVELS.get(self.level, 'Off')}/" \
               f"{KINDS.get(self.kind, 'Undefined')}> "
        return head.encode() + escape(self.text)


@dataclass
class Damage:
    """Bytes at `offset` that are no record; reading goes on at `resumed` (a
    start of logging), or nowhere when it is None."""
    name: str
    offset: int
    reason: str
    resumed: int | None

    def line(self):
        where = f"read on at byte {self.resumed}, where logging started again" \
            if self.resumed is not None else "nothing after it is read"
        return f"vyxlog: {self.name}: damaged at byte {self.offset} ({self.reason}); {where}"


CONTROL = re.compile(rb"[\x00-\x08\x0a-\x1f\x7f]")


def escape(text):
    return CONTROL.sub(lambda m: b"\\x%02X" % m.group(0)[0], text)


class CutShort(Exception):
    """The bytes end inside the record."""


class NoRecord(Exception):
    """The bytes are no record; the text says why, `at` where it showed."""

    def __init__(self, reason, at):
        super().__init__(reason)
        self.at = at


def cut_short(data, marker):
    """A record that the end of the bytes cuts short: it may still come
    whole, unless a start of logging follows it whole."""
    if 0 <= marker and len(data) >= marker + len(SYNC_MARKER) + 1:
        return NoRecord(CUT_BY_A_START, len(data))
    return CutShort()


def parse_record(data, at, marker):
    """The record at `at` and where it ends. `marker` is where the next sync
    marker at or after `at` begins (-1: none): no record reaches past it but
    the sync record it ends."""
    if len(data) - at < HEAD.size:
        raise CutShort()
    (hash_, level, kind, thread) = HEAD.unpack_from(data, at)
    if not 0 <= level <= 4:
        raise NoRecord(f"{level} is no trace level", at + 4)
    pos = at + HEAD.size
    values = []
    while True:
        if pos >= len(data):
            raise cut_short(data, marker)
        tag = data[pos]
        pos += 1
        if tag == TAG_END:
            break
        if tag in (TAG_TEXT, TAG_BYTES):
            if pos + 2 > len(data):
                raise cut_short(data, marker)
            (n,) = LENGTH.unpack_from(data, pos)
            if pos + 2 + n > len(data):
                raise cut_short(data, marker)
            values.append((tag, data[pos + 2:pos + 2 + n], pos + 2))
            pos += 2 + n
        elif tag in FIXED:
            shape, _ = FIXED[tag]
            if pos + shape.size > len(data):
                raise cut_short(data, marker)
            (value,) = shape.unpack_from(data, pos)
            if tag == TAG_BOOL and value not in (0, 1):
                raise NoRecord(f"{value} is no truth value", pos)
            values.append((tag, value, pos))
            pos += shape.size
        else:
            raise NoRecord(f"{tag} is no value tag", pos - 1)
    if 0 <= marker < pos and not is_sync(hash_, values, marker, pos):
        raise NoRecord(CUT_BY_A_START, pos)
    return render(at, hash_, level, kind, thread, values), pos


def is_sync(hash_, values, marker, end):
    """Whether the record is the sync record of the marker: the trace
    control's, the marker alone after the time stamp, then the end tag."""
    if hash_ != SYNC_SOURCE or not 1 <= len(values) <= 2 or end != marker + len(SYNC_MARKER) + 1:
        return False
    if len(values) == 2 and not (values[0][0] == TAG_TEXT and STAMP.fullmatch(values[0][1])):
        return False
    return values[-1][0] == TAG_TEXT and values[-1][2] == marker and values[-1][1] == SYNC_MARKER


def render(at, hash_, level, kind, thread, values):
    stamp = "-"
    if values and values[0][0] == TAG_TEXT and STAMP.fullmatch(values[0][1]):
        stamp = values[0][1][:-1].decode()
        values = values[1:]
    text = b""
    for tag, value, _ in values:
        if tag in (TAG_TEXT, TAG_BYTES):
            text += SYNC_TEXT if value == SYNC_MARKER else value
        elif tag == TAG_BOOL:
            text += b"1" if value else b"0"
        elif tag in (TAG_UCHAR, TAG_CHAR):
            text += bytes([value])
        else:
            text += (FIXED[tag][1] % value).encode()
    return Record(at, hash_, level, kind, thread, stamp, text)


def find_sync(data, at):
    """Where the next sync record at or after `at` begins, or None."""
    marker = data.find(SYNC_MARKER, at)
    while marker >= 0:
        for lead in SYNC_LEAD:
            start = marker - lead
            if start < at:
                break
            with contextlib.suppress(CutShort, NoRecord):
                if parse_record(data, start, marker)[1] == marker + len(SYNC_MARKER) + 1:
                    return start
        marker = data.find(SYNC_MARKER, marker + 1)
    return None


class LogReader:
    """Turns the bytes of one log file, as they come, into records and damage
    notes. Bytes that may still become a record wait for more; `finish` says
    that no more come."""

    def __init__(self, name):
        self.name = name
        self.pending = b""
        self.base = 0  # the file offset of pending[0]
        self.damage = None  # (offset, reason) until reading goes on

    def feed(self, data, final=False):
        data = self.pending + data
        items, at = [], 0
        while True:
            if self.damage is not None:
                start = find_sync(data, at)
                if start is None:
                    if not final:
                        # A marker may be arriving.
                        at = max(at, len(data) - len(SYNC_MARKER) - max(SYNC_LEAD))
                        break
                    items.append(Damage(self.name, *self.damage, None))
                    self.damage, at = None, len(data)
                    break
                items.append(Damage(self.name, *self.damage, self.base + start))
                self.damage, at = None, start
            if at >= len(data):
                break
            try:
                record, end = parse_record(data, at, data.find(SYNC_MARKER, at))
            except CutShort:
                if not final:
                    break
                self.damage = (self.base + at, "the file ends inside a record")
                at += 1
                continue
            except NoRecord as e:
                # Bytes that no longer read once a start of logging began
                # are a record that the start cut short.
                start = find_sync(data, at + 1)
                reason = CUT_BY_A_START if start is not None and start <= e.at else str(e)
                self.damage = (self.base + at, reason)
                at += 1
                continue
            record.offset += self.base
            items.append(record)
            at = end
        self.pending = data[at:]
        self.base += at
        return items

    def finish(self):
        return self.feed(b"", final=True)


def read_file(path):
    reader = LogReader(path.name)
    return reader.feed(path.read_bytes(), final=True)


@dataclass
class Filter:
    sources: set
    level: int

    def keeps(self, record, names):
        if self.level and not 1 <= record.level <= self.level:
            return False
        return not self.sources or record.source(names).lower() in self.sources


class Output:
    """Writes the kept records to standard output and the damage notes to
    standard error; counts the damage."""

    def __init__(self, keep, names, out=None, err=None):
        self.keep, self.names = keep, names
        self.out = out or sys.stdout.buffer
        self.err = err or sys.stderr
        self.damaged = False

    def write(self, items):
        for item in items:
            if isinstance(item, Damage):
                self.out.flush()
                print(item.line(), file=self.err, flush=True)
                self.damaged = True
            elif self.keep.keeps(item, self.names):
                self.out.write(item.line(self.names) + b"\n")
        self.out.flush()


def log_files(path):
    """The files to read for a PATH argument, oldest first."""
    if path.is_dir():
        return [p for p in (path / BACKUP_NAME, path / LOG_NAME) if p.is_file()]
    return [path] if path.is_file() else []


def follow(path, output, reader, offset, sleep=time.sleep, polls=None):
    """Prints what the machine appends to the log at `path` from `offset` on;
    when the machine moves the file to "logData.bak", reads what the old file
    got last, then the new log from its start. `polls` limits the waits
    (tests); Ctrl+C ends it."""
    handle = open(path, "rb")
    handle.seek(offset)
    try:
        while polls is None or polls > 0:
            data = handle.read()
            if data:
                output.write(reader.feed(data))
                continue
            with contextlib.suppress(FileNotFoundError):
                if os.stat(path).st_ino != os.fstat(handle.fileno()).st_ino:
                    output.write(reader.feed(handle.read(), final=True))
                    handle.close()
                    handle = open(path, "rb")
                    reader = LogReader(path.name)
                    continue
            if polls is not None:
                polls -= 1
            sleep(POLL_SECONDS)
    except KeyboardInterrupt:
        pass
    finally:
        handle.close()
    output.write(reader.finish())


def level_setting(text):
    level = LEVEL_NAMES.get(text.lower())
    if level is None and text.isdigit() and 1 <= int(text) <= 4:
        level = int(text)
    if not level:
        raise argparse.ArgumentTypeError(f"no trace level: {text} (Fatal, Error, Warning, Info or 1 to 4)")
    return level


def parser():
    p = argparse.ArgumentParser(prog="vyxlog.py", description="Reads the machine's log as text.")
    p.add_argument("paths", nargs="*", type=Path, metavar="PATH",
                   help="a data root or a log file (default: the run command's data root)")
    p.add_argument("--source", action="append", default=[], metavar="NAME",
                   help="only the records of this trace source (repeatable)")
    p.add_argument("--level", type=level_setting, default=0, metavar="LEVEL",
                   help="only records of this level or a graver one (Fatal, Error, Warning, Info)")
    p.add_argument("--follow", action="store_true", help="then wait for new records (until Ctrl+C)")
    return p


def run(argv, out=None, err=None, sleep=time.sleep, polls=None, names=None):
    args = parser().parse_args(argv)
    err = err or sys.stderr
    paths = args.paths or [DEFAULT_ROOT]
    files = [f for p in paths for f in log_files(p)]
    if not files:
        print(f"vyxlog: no log in {', '.join(str(p) for p in paths)}", file=err)
        return EXIT_NO_LOG
    names = checkout_source_names() if names is None else names
    output = Output(Filter({s.lower() for s in args.source}, args.level), names, out, err)
    last = None
    for path in files:
        last = LogReader(path.name)
        data = path.read_bytes()
        items = last.feed(data, final=not args.follow or path is not files[-1])
        output.write(items)
    if args.follow:
        follow(files[-1], output, last, len(data), sleep, polls)
    return EXIT_DAMAGED if output.damaged else EXIT_READ


def main(argv):
    try:
        return run(argv)
    except BrokenPipeError:
        with contextlib.suppress(OSError, ValueError):
            os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return EXIT_OUTPUT_CLOSED


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
