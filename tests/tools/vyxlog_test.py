#!/usr/bin/env python3
"""Tests of the log reader tools/vyxlog.py: records written here in the
machine's byte form (independently of the reader) read back as the console
prints them; damaged and cut logs read up to the damage with one note; many
random cuts and corruptions; the filters; following a log that grows and is
moved aside. The follow tests hand the reader a sleep that writes instead of
waiting."""

import io
import random
import struct
import sys
import tempfile
import unittest
import unittest.mock
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "vyxlog.py"
sys.path.insert(0, str(TOOL.parent))
import vyxlog  # noqa: E402

MARKER = b"+-*lOgSyNc*-+"
# Hashes the machine gives these names (its lookup2 with initial value 1).
MACHINE_HASHES = {
    "": 0x6DDFB8C9, "A": 0x80BADCF9, "SYM": 0xAAD50889, "TCS": 0x0EB1B1BC, "PAC": 0xE8E968F4,
    "PFEAudio": 0x1396601F, "UMS_CDrive": 0xF35FF135, "TwelveBytes!": 0x03E3C2FC,
    "ThirteenBytes": 0x7D17CF47, "UMS_CMinTimeManager": 0xE90134E1,
    "CMsgMIEEncoderValueChanged": 0xA4526541,
}
NAMES = {MACHINE_HASHES[n]: n for n in ("SYM", "TCS", "PAC", "PFEAudio", "UMS_CDrive")}
SYM, TCS, PAC = MACHINE_HASHES["SYM"], MACHINE_HASHES["TCS"], MACHINE_HASHES["PAC"]


def text(value):
    data = value if isinstance(value, bytes) else value.encode()
    return b"\x04" + struct.pack("<H", len(data)) + data


# How each value kind is written into a record: tag, then the value.
WRITE = {
    "bool": lambda v: b"\x00" + struct.pack("<h", v),
    "bytes": lambda v: b"\x01" + struct.pack("<H", len(v)) + v,
    "uchar": lambda v: b"\x02" + bytes([v]),
    "char": lambda v: b"\x03" + bytes([v]),
    "text": text,
    "double": lambda v: b"\x05" + struct.pack("<d", v),
    "float": lambda v: b"\x06" + struct.pack("<f", v),
    "long": lambda v: b"\x07" + struct.pack("<i", v),
    "short": lambda v: b"\x08" + struct.pack("<h", v),
    "ulong": lambda v: b"\x09" + struct.pack("<I", v),
    "ushort": lambda v: b"\x0a" + struct.pack("<H", v),
}


def record(source, level, kind, *values, stamp="12.345 ", thread=0x13FB):
    """A record as the machine's trace writer puts it into the log."""
    body = struct.pack("<IbBI", source, level, kind, thread)
    if stamp is not None:
        body += text(stamp)
    for kind_, value in values:
        body += WRITE[kind_](value)
    return body + b"\x0b"


def sync(stamp="0.002 "):
    return record(TCS, 4, 8, ("text", MARKER), stamp=stamp)


def info(message, stamp="3.007 ", source=PAC):
    return record(source, 4, 8, ("text", message), stamp=stamp)


def append(path, data):
    with path.open("ab") as log:
        log.write(data)


def read(data, final=True):
    """(lines, damage notes) of the bytes read as one file."""
    items = vyxlog.LogReader("logData.log").feed(data, final=final)
    lines = [i.line(NAMES).decode("latin-1") for i in items if isinstance(i, vyxlog.Record)]
    notes = [i.line() for i in items if isinstance(i, vyxlog.Damage)]
    return lines, notes


class LogFolder:
    """A data root of its own with the given log files."""

    def __init__(self, test, **files):
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.path = Path(folder.name)
        for name, data in files.items():
            (self.path / name.replace("_", ".")).write_bytes(data)

    def run(self, *argv, **kwargs):
        out, err = io.BytesIO(), io.StringIO()
        status = vyxlog.run([*argv, str(self.path)], out=out, err=err, names=NAMES, **kwargs)
        return status, out.getvalue().decode("latin-1").splitlines(), err.getvalue().splitlines()


class LogReaderValues(unittest.TestCase):
    def test_each_value_reads_as_the_console_prints_it(self):
        cases = [
            ([("text", "Send 4 93 6")], "Send 4 93 6"),
            ([("text", "speed "), ("long", -1070)], "speed -1070"),
            ([("ulong", 0xFFFFFFFF)], "4294967295"),
            ([("short", -2), ("text", " "), ("ushort", 65535)], "-2 65535"),
            ([("bool", 1), ("bool", 0)], "10"),
            ([("char", ord("x")), ("uchar", ord("y"))], "xy"),
            ([("double", 2.5), ("text", " "), ("double", 1e-7), ("text", " "), ("double", 123456789.0)],
             "2.5 1e-07 1.23457e+08"),
            ([("float", 0.1)], "0.1"),
            ([("bytes", b"raw\x01")], "raw\\x01"),
            ([("text", "two\nlines\ttab\x7f")], "two\\x0Alines\ttab\\x7F"),
            ([("text", "")], ""),
            ([], ""),
        ]
        for values, expected in cases:
            with self.subTest(expected=expected):
                lines, notes = read(record(PAC, 4, 8, *values))
                self.assertEqual(notes, [])
                self.assertEqual(lines, ["12.345 PAC/Info/Processing> " + expected])

    def test_the_head_names_source_level_kind_and_time(self):
        cases = [
            (record(SYM, 4, 16, ("text", "+++"), stamp="2.012 "), "2.012 SYM/Info/Master> +++"),
            (record(PAC, 1, 1, ("text", "x")), "12.345 PAC/FatalError/Default> x"),
            (record(PAC, 2, 2, ("text", "x")), "12.345 PAC/Error/In> x"),
            (record(PAC, 3, 4, ("text", "x")), "12.345 PAC/Warning/Out> x"),
            (record(PAC, 4, 32, ("text", "x")), "12.345 PAC/Info/Slave> x"),
            (record(PAC, 4, 64, ("text", "x")), "12.345 PAC/Info/Manual> x"),
            (record(PAC, 4, 128, ("text", "x")), "12.345 PAC/Info/Hardware> x"),
            (record(PAC, 4, 3, ("text", "x")), "12.345 PAC/Info/Undefined> x"),
            (record(PAC, 0, 1, ("text", "x")), "12.345 PAC/Off/Default> x"),
            (record(0x12AB, 3, 1, ("text", "x")), "12.345 #000012AB/Warning/Default> x"),
            # A line written before the trace control ran has no time.
            (record(PAC, 3, 1, ("text", "early"), stamp=None), "- PAC/Warning/Default> early"),
            # Only a whole first value of the stamp's form is the time.
            (record(PAC, 3, 1, ("text", "1.5 x"), stamp=None), "- PAC/Warning/Default> 1.5 x"),
            (sync(), "0.002 TCS/Info/Processing> --- log sync ---"),
        ]
        for data, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(read(data), ([expected], []))

    def test_the_source_hash_is_the_machines(self):
        for name, expected in MACHINE_HASHES.items():
            with self.subTest(name=name):
                self.assertEqual(vyxlog.lookup2(name.encode()), expected)

    def test_the_checkout_names_the_machines_sources(self):
        names = vyxlog.checkout_source_names()
        for name in ("SYM", "TCS", "PAC", "PFEAudio", "UMS_CDrive", "UMS_CMinTimeManager"):
            with self.subTest(name=name):
                self.assertEqual(names.get(MACHINE_HASHES[name]), name)


class LogReaderDamage(unittest.TestCase):
    RUN = sync() + info("one") + info("two")
    LINES = ["0.002 TCS/Info/Processing> --- log sync ---", "3.007 PAC/Info/Processing> one",
             "3.007 PAC/Info/Processing> two"]

    def test_a_damaged_log_is_read_up_to_the_damage_with_one_note(self):
        good = len(self.RUN)
        bad_level = struct.pack("<IbBI", PAC, 9, 8, 1) + text("x") + b"\x0b"
        bad_tag = struct.pack("<IbBI", PAC, 4, 8, 1) + b"\x0c\x00" + b"\x0b"
        bad_bool = record(PAC, 4, 8, ("bool", 2))
        cases = [
            ("cut in the head", self.RUN + info("three")[:7], [],
             f"damaged at byte {good} (the file ends inside a record); nothing after it is read"),
            ("cut in a text", self.RUN + info("three")[:-3], [],
             f"damaged at byte {good} (the file ends inside a record); nothing after it is read"),
            ("cut before the end tag", self.RUN + info("three")[:-1], [],
             f"damaged at byte {good} (the file ends inside a record); nothing after it is read"),
            ("no trace level", self.RUN + bad_level + info("three"), [],
             f"damaged at byte {good} (9 is no trace level); nothing after it is read"),
            ("no value tag", self.RUN + bad_tag + info("three"), [],
             f"damaged at byte {good} (12 is no value tag); nothing after it is read"),
            ("no truth value", self.RUN + bad_bool + info("three"), [],
             f"damaged at byte {good} (2 is no truth value); nothing after it is read"),
            # The machine stopped in the middle of a record and started again.
            ("cut by a restart", self.RUN + info("three")[:-4] + sync("0.001 ") + info("four", "2.500 "),
             ["0.001 TCS/Info/Processing> --- log sync ---", "2.500 PAC/Info/Processing> four"],
             f"damaged at byte {good} (a record cut short by a start of logging); "
             f"read on at byte {good + len(info('three')) - 4}, where logging started again"),
            # A long text cut short: its length reaches past the restart.
            ("long text cut by a restart", self.RUN + info("x" * 300)[:40] + sync(), [
                "0.002 TCS/Info/Processing> --- log sync ---"],
             f"damaged at byte {good} (a record cut short by a start of logging); "
             f"read on at byte {good + 40}, where logging started again"),
        ]
        for name, data, after, note in cases:
            with self.subTest(name):
                status, out, err = LogFolder(self, logData_log=data).run()
                self.assertEqual(out, self.LINES + after)
                self.assertEqual(err, [f"vyxlog: logData.log: {note}"])
                self.assertEqual(status, 1)

    def test_bytes_before_the_log_hide_none_of_its_records(self):
        status, out, err = LogFolder(self, logData_log=b"\xff\x00junk" + self.RUN).run()
        self.assertEqual(out, self.LINES)
        self.assertEqual(err, ["vyxlog: logData.log: damaged at byte 0 (110 is no trace level); "
                               "read on at byte 6, where logging started again"])
        self.assertEqual(status, 1)

    def test_a_whole_log_reads_without_a_note(self):
        self.assertEqual(LogFolder(self, logData_log=self.RUN).run(), (0, self.LINES, []))


class LogReaderRandomCuts(unittest.TestCase):
    """Fuzzing with a fixed seed: logs of random records, cut and corrupted
    at random places."""

    @staticmethod
    def random_record(rng):
        kinds = list(WRITE)
        values = []
        for _ in range(rng.randrange(0, 5)):
            kind = rng.choice(kinds)
            value = {
                "bool": lambda: rng.randrange(2), "bytes": lambda: rng.randbytes(rng.randrange(8)),
                "uchar": lambda: rng.randrange(256), "char": lambda: rng.randrange(256),
                "text": lambda: rng.randbytes(rng.randrange(20)).replace(MARKER, b""),
                "double": lambda: rng.uniform(-1e6, 1e6), "float": lambda: rng.uniform(-100, 100),
                "long": lambda: rng.randrange(-2**31, 2**31), "short": lambda: rng.randrange(-2**15, 2**15),
                "ulong": lambda: rng.randrange(2**32), "ushort": lambda: rng.randrange(2**16),
            }[kind]()
            values.append((kind, value))
        stamp = rng.choice([None, f"{rng.randrange(10000)}.{rng.randrange(1000):03d} "])
        return record(rng.choice(list(NAMES)), rng.randrange(1, 5), rng.choice([1, 2, 4, 8, 16]),
                      *values, stamp=stamp, thread=rng.randrange(2**32))

    def log(self, rng, count):
        records = [sync()] + [self.random_record(rng) for _ in range(count)]
        lines, notes = read(b"".join(records))
        self.assertEqual((len(lines), notes), (len(records), []))
        return records, lines

    def test_a_log_cut_anywhere_reads_every_whole_record_and_names_the_cut_one(self):
        rng = random.Random(170)
        for _ in range(40):
            records, lines = self.log(rng, 30)
            data = b"".join(records)
            starts = [sum(len(r) for r in records[:i]) for i in range(len(records) + 1)]
            for cut in rng.sample(range(len(data) + 1), 60) + starts:
                whole = max(i for i, s in enumerate(starts) if s <= cut)
                got, notes = read(data[:cut])
                self.assertEqual(got, lines[:whole], cut)
                if cut == starts[whole]:
                    self.assertEqual(notes, [], cut)
                else:
                    self.assertEqual(notes, [f"vyxlog: logData.log: damaged at byte {starts[whole]} "
                                             "(the file ends inside a record); nothing after it is read"], cut)

    def test_a_cut_log_then_a_restart_loses_only_the_cut_record(self):
        rng = random.Random(171)
        for _ in range(300):
            before, before_lines = self.log(rng, rng.randrange(1, 6))
            after, after_lines = self.log(rng, rng.randrange(1, 6))
            cut_record = self.random_record(rng)
            cut = rng.randrange(1, len(cut_record))
            got, notes = read(b"".join(before) + cut_record[:cut] + b"".join(after))
            self.assertEqual(got, before_lines + after_lines)
            self.assertEqual(len(notes), 1)
            self.assertRegex(notes[0], r"read on at byte [0-9]+, where logging started again$")

    def test_corrupted_bytes_never_stop_the_reader(self):
        rng = random.Random(172)
        for _ in range(500):
            records, lines = self.log(rng, 10)
            data = bytearray(b"".join(records))
            changed = rng.sample(range(len(data)), rng.randrange(1, 6))
            for at in changed:
                data[at] ^= rng.randrange(1, 256)
            starts = [sum(len(r) for r in records[:i]) for i in range(len(records) + 1)]
            untouched = max(i for i, s in enumerate(starts) if s <= min(changed))
            for final in (True, False):
                reader = vyxlog.LogReader("logData.log")
                items = reader.feed(bytes(data[:len(data) // 2]), final=False)
                items += reader.feed(bytes(data[len(data) // 2:]), final=final)
                items += reader.finish()
                offsets = [i.offset for i in items]
                self.assertEqual(offsets, sorted(offsets))
                for item in items:
                    if isinstance(item, vyxlog.Record):
                        self.assertNotIn(b"\n", item.line(NAMES))
                    else:
                        self.assertLess(item.offset, len(data))
                        self.assertTrue(item.resumed is None or item.offset < item.resumed <= len(data))
                # The records before the first changed byte read as written.
                got = [i.line(NAMES).decode("latin-1") for i in items[:untouched]]
                self.assertEqual(got, lines[:untouched])

    def test_bytes_fed_in_any_pieces_read_as_the_whole(self):
        rng = random.Random(173)
        for _ in range(100):
            records, lines = self.log(rng, 20)
            data = b"".join(records) + self.random_record(rng)[:5]
            whole = read(data)
            reader, items, at = vyxlog.LogReader("logData.log"), [], 0
            while at < len(data):
                step = rng.randrange(1, 40)
                items += reader.feed(data[at:at + step])
                at += step
            items += reader.finish()
            self.assertEqual(([i.line(NAMES).decode("latin-1") for i in items if isinstance(i, vyxlog.Record)],
                              [i.line() for i in items if isinstance(i, vyxlog.Damage)]), whole)


class LogReaderFilters(unittest.TestCase):
    LOG = (sync() + record(SYM, 4, 16, ("text", "banner")) + record(PAC, 2, 8, ("text", "refused"))
           + record(PAC, 3, 8, ("text", "warned")) + record(PAC, 1, 1, ("text", "fatal")))

    def test_sources_and_levels_select_the_records(self):
        cases = [
            ([], ["log sync", "banner", "refused", "warned", "fatal"]),
            (["--source", "PAC"], ["refused", "warned", "fatal"]),
            (["--source", "pac", "--source", "SYM"], ["banner", "refused", "warned", "fatal"]),
            (["--source", f"#{SYM:08X}"], []),
            (["--level", "Error"], ["refused", "fatal"]),
            (["--level", "3"], ["refused", "warned", "fatal"]),
            (["--level", "fatal", "--source", "PAC"], ["fatal"]),
            (["--source", "NONE"], []),
        ]
        folder = LogFolder(self, logData_log=self.LOG)
        for argv, texts in cases:
            with self.subTest(argv=argv):
                status, out, err = folder.run(*argv)
                self.assertEqual(([line.split("> ")[1].strip("- ") for line in out], err, status),
                                 (texts, [], 0))

    def test_a_wrong_level_is_named(self):
        err = io.StringIO()
        with self.assertRaises(SystemExit) as ended, unittest.mock.patch("sys.stderr", err):
            vyxlog.run(["--level", "loud"], names=NAMES)
        self.assertEqual(ended.exception.code, 2)
        self.assertIn("no trace level: loud (Fatal, Error, Warning, Info or 1 to 4)", err.getvalue())

    def test_the_older_generation_comes_first_and_a_missing_log_is_named(self):
        folder = LogFolder(self, logData_bak=sync() + info("older"), logData_log=sync("9.000 ") + info("newer"))
        status, out, err = folder.run("--source", "PAC")
        self.assertEqual((status, out, err), (0, ["3.007 PAC/Info/Processing> older",
                                                  "3.007 PAC/Info/Processing> newer"], []))
        empty = LogFolder(self)
        status, out, err = empty.run()
        self.assertEqual((status, out, err), (2, [], [f"vyxlog: no log in {empty.path}"]))


class LogReaderFollow(unittest.TestCase):
    def test_follow_prints_each_new_record_once_across_the_move_to_bak(self):
        folder = LogFolder(self, logData_log=sync() + info("first"))
        log, bak = folder.path / "logData.log", folder.path / "logData.bak"
        second = info("second")
        # What the machine does while the reader waits, one step a wait.
        steps = [
            lambda: None,
            lambda: append(log, second[:9]),  # a record written halfway
            lambda: append(log, second[9:] + info("third")),
            lambda: log.rename(bak),  # moved aside; the new log is not made yet
            lambda: log.write_bytes(info("fourth")),
            lambda: append(log, info("fifth")),
        ]

        def machine(_seconds):
            steps.pop(0)() if steps else None

        status, out, err = folder.run("--follow", sleep=machine, polls=8)
        self.assertEqual([line.split("> ")[1] for line in out],
                         ["--- log sync ---", "first", "second", "third", "fourth", "fifth"])
        self.assertEqual((status, err, steps), (0, [], []))

    def test_follow_notes_a_record_left_cut_when_it_ends(self):
        folder = LogFolder(self, logData_log=sync() + info("first")[:-2])
        status, out, err = folder.run("--follow", sleep=lambda _: None, polls=2)
        self.assertEqual(out, ["0.002 TCS/Info/Processing> --- log sync ---"])
        self.assertEqual(err, [f"vyxlog: logData.log: damaged at byte {len(sync())} "
                               "(the file ends inside a record); nothing after it is read"])
        self.assertEqual(status, 1)


if __name__ == "__main__":
    unittest.main()
