#!/usr/bin/env python3
"""Tests of the host tool tools/vyxhost.py: its codecs against the bytes of
the link, and each of its commands against a scripted machine on a loopback
port (answers, refusals, no answer, no link). Waits are the tool's own
parameters: the tests pass values of milliseconds and never wait out the
tool's real 15 s or 2000 ms. Where the moments count (pings, a reply that
trickles in, a script's own waits) the tool runs on a virtual clock against
a machine served on the test's thread, so the counts are exact."""

import contextlib
import heapq
import io
import select
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import unittest.mock
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "vyxhost.py"
sys.path.insert(0, str(TOOL.parent))
import vyxhost  # noqa: E402

# Waits for runs the machine answers: never reached.
ANSWERED = vyxhost.Waits(reply=20.0, offline_pause=10.0, reply_travel=0.5, parameter=20.0,
                         connect_retry=0.01)
# Waits for runs the machine leaves unanswered.
UNANSWERED = vyxhost.Waits(reply=0.3, offline_pause=0.05, reply_travel=0.05, parameter=0.05,
                           connect_retry=0.01)

PING = struct.pack("<I", 4)


def hexbytes(text):
    return bytes.fromhex(text.replace(" ", ""))


def u32(value):
    return struct.pack("<I", value)


def field(data):
    return u32(len(data)) + data


def adx(name, tags=(), trailing=b""):
    """A port-4 message of the machine, framed, written independently of the tool."""
    block = b"".join(field(k) + field(v) for k, v in tags)
    payload = field(name) + field(block) + trailing
    return b"\xAA\x77\x23\x55" + u32(len(payload)) + payload


def status(ok, code=0):
    return adx(b"Status", [(b"Result", b"true" if ok else b"false"), (b"Message", u32(code))])


def adx_request(message):
    """(name, {key: value}, trailing) of a port-4 request the tool sent."""
    assert message[:4] == b"\xAA\x77\x23\x55", message[:4]
    (length,) = struct.unpack_from("<I", message, 4)
    payload = message[8:8 + length]
    assert len(payload) == length
    (n,) = struct.unpack_from("<I", payload, 0)
    name = payload[4:4 + n]
    (m,) = struct.unpack_from("<I", payload, 4 + n)
    block, at, tags = payload[8 + n:8 + n + m], 0, {}
    while at < len(block):
        (k,) = struct.unpack_from("<I", block, at)
        key = block[at + 4:at + 4 + k]
        at += 4 + k
        (v,) = struct.unpack_from("<I", block, at)
        tags[key] = block[at + 4:at + 4 + v]
        at += 4 + v
    return name, tags, payload[8 + n + m:]


def text_message(text):
    data = text.encode()
    return struct.pack("<H", len(data)) + data


def frames(port, message):
    out = b""
    for at in range(0, max(len(message), 1), 1886):
        piece = message[at:at + 1886]
        out += struct.pack("<BBBI", port, 0, 1 if at + 1886 >= len(message) else 0, len(piece)) + piece
    return out


class FrameReader:
    """The tool's bytes joined into whole messages of their ports."""

    def __init__(self):
        self.data, self.joining = b"", {}

    def feed(self, chunk):
        """The messages the bytes complete, as (port, message)."""
        self.data += chunk
        whole = []
        while len(self.data) >= 7:
            port, _reserved, last, length = struct.unpack_from("<BBBI", self.data)
            if len(self.data) < 7 + length:
                break
            self.joining[port] = self.joining.get(port, b"") + self.data[7:7 + length]
            self.data = self.data[7 + length:]
            if last:
                whole.append((port, self.joining.pop(port)))
        return whole


class FakeMachine:
    """A machine on a loopback port. It answers pings on port 0 itself; every
    other message the tool sends is recorded and handed to answer(port,
    message), whose list of (port, bytes) goes back (None: the machine closes
    the connection). The first drop
    connections are closed unserved, as the link closes a host that waited
    while another held it."""

    def __init__(self, answer=None, drop=0, port=0):
        self.listener = socket.create_server(("127.0.0.1", port))
        self.port = self.listener.getsockname()[1]
        self.answer = answer or (lambda port, message: [])
        self.drop = drop
        self.received = []
        self.pings = 0
        self.connections = 0
        self.ended = 0
        self.settled = threading.Condition()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.connections += 1
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with conn:
                if self.connections > self.drop:
                    self._talk(conn)
            with self.settled:
                self.ended += 1
                self.settled.notify_all()

    def _talk(self, conn):
        reader = FrameReader()
        while True:
            try:
                chunk = conn.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            for port, message in reader.feed(chunk):
                if port == 0 and message == PING:
                    self.pings += 1
                    replies = [(0, PING)]
                else:
                    self.received.append((port, message))
                    replies = self.answer(port, message)
                    if replies is None:
                        return
                try:
                    for reply_port, reply in replies:
                        conn.sendall(frames(reply_port, reply))
                except OSError:
                    # The tool left before the last replies: it had what it wanted.
                    return

    def messages(self, port):
        """The messages received on the port, once the tool's connections have ended."""
        with self.settled:
            self.settled.wait_for(lambda: self.ended == self.connections, 10)
        return [m for p, m in self.received if p == port]

    def requests(self, port=4):
        """The names of the port-4 requests received (the other ports: their messages)."""
        if port == 4:
            return [adx_request(m)[0].decode() for m in self.messages(4)]
        return self.messages(port)

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        self.thread.join(10)


class VirtualClock(vyxhost.Clock):
    """The tool's clock in a test: time passes only while the tool waits for
    the link and nothing is there to read. The machines on it are served at
    every look first, and what they put off (`at`) happens when its time
    comes, so every count and every moment is exact."""

    def __init__(self):
        self.time = 0.0
        self.machines = []
        self.due = []
        self.booked = 0

    def now(self):
        return self.time

    def at(self, when, action):
        # Actions of the same moment in the order they were booked.
        self.booked += 1
        heapq.heappush(self.due, (when, self.booked, action))

    def sleep(self, seconds):
        self._pass_until(self.time + seconds, None)

    def readable(self, sock, seconds):
        return self._pass_until(self.time + max(seconds, 0.0), sock)

    def _pass_until(self, end, sock):
        while True:
            for machine in self.machines:
                machine.serve()
            if sock is not None and select.select([sock], [], [], 0)[0]:
                return True
            if not self.due or self.due[0][0] > end:
                self.time = max(self.time, end)
                return False
            when, _, action = heapq.heappop(self.due)
            self.time = max(self.time, when)
            action()


class InlineMachine:
    """A machine on one end of a local socket pair, served on the test's own
    thread whenever the tool's clock looks at the link: it answers pings
    (noting when each came) and hands every other message to answer(clock,
    port, message), whose (port, bytes) go back at once; the answer may send
    more later through `clock.at` and `send`."""

    def __init__(self, clock, answer=None):
        self.clock = clock
        self.tool_end, self.end = socket.socketpair()
        self.end.setblocking(False)
        self.answer = answer or (lambda clock, port, message: [])
        self.reader = FrameReader()
        self.outgoing = bytearray()
        self.received = []
        self.pings = []
        clock.machines.append(self)

    def close(self):
        self.clock.machines.remove(self)
        self.end.close()
        self.tool_end.close()

    def send(self, port, message):
        """Bytes of port "raw" go as they are."""
        self.outgoing += message if port == "raw" else frames(port, message)
        self._flush()

    def _flush(self):
        with contextlib.suppress(BlockingIOError):
            while self.outgoing:
                del self.outgoing[:self.end.send(self.outgoing)]

    def serve(self):
        self._flush()
        while True:
            try:
                chunk = self.end.recv(65536)
            except (BlockingIOError, OSError):
                return
            if not chunk:
                return
            for port, message in self.reader.feed(chunk):
                if port == 0 and message == PING:
                    self.pings.append(self.clock.now())
                    self.send(0, PING)
                    continue
                self.received.append((self.clock.now(), port, message))
                for reply_port, reply in self.answer(self.clock, port, message):
                    self.send(reply_port, reply)

    def requests(self, port=4):
        """As FakeMachine.requests."""
        messages = [m for _, p, m in self.received if p == port]
        return [adx_request(m)[0].decode() for m in messages] if port == 4 else messages


def run_tool(port, *argv, waits=ANSWERED):
    """(exit status, standard output, standard error) of one run."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        rc = vyxhost.main(["--port", str(port), *argv], waits=waits)
    return rc, out.getvalue(), err.getvalue()


def run_inline(machine, *argv, waits):
    """As run_tool, the link being the machine's socket pair."""
    with unittest.mock.patch.object(vyxhost.socket, "create_connection",
                                    lambda *_args, **_kwargs: machine.tool_end):
        result = run_tool(0, *argv, waits=waits)
    # What the tool sent last, before it closed the link.
    machine.serve()
    return result


class MachineTest(unittest.TestCase):
    def machine(self, answer=None, drop=0):
        machine = FakeMachine(answer, drop)
        self.addCleanup(machine.close)
        return machine

    def inline(self, answer=None):
        """A clock of virtual time and a machine on it, for the waits these tests count."""
        clock = VirtualClock()
        machine = InlineMachine(clock, answer)
        self.addCleanup(machine.close)
        return clock, machine

    def folder(self):
        d = tempfile.TemporaryDirectory()
        self.addCleanup(d.cleanup)
        return Path(d.name)


def by_name(table):
    """An answer from {port-4 request name: [frames...] or a function of the
    request}; port-4 requests of other names are left unanswered."""
    def answer(port, message):
        if port != 4:
            return []
        name, tags, trailing = adx_request(message)
        reply = table.get(name)
        if callable(reply):
            reply = reply(tags, trailing)
        return [(4, r) for r in (reply or [])]
    return answer


MODE_SEWING = adx(b"MachineMode", [(b"Mode", b"Sewing"), (b"EbyRunningAllowed", b"false")])


class HostToolCodecs(unittest.TestCase):
    """The tool's bytes against the link's: frames, the data exchange's
    messages and the parameter texts."""

    def test_a_message_is_cut_into_frames_of_at_most_1886_bytes(self):
        cases = [
            (5, hexbytes("01 02 03"), hexbytes("05 00 01 03 00 00 00 01 02 03")),
            (6, b"x" * 1886, hexbytes("06 00 01 5E 07 00 00") + b"x" * 1886),
            (6, b"y" * 1887, hexbytes("06 00 00 5E 07 00 00") + b"y" * 1886 + hexbytes("06 00 01 01 00 00 00") + b"y"),
        ]
        for port, message, wire in cases:
            with self.subTest(port=port, size=len(message)):
                self.assertEqual(vyxhost.encode_frames(port, message), wire)

    def test_frames_of_two_ports_interleaved_are_joined_each_whatever_the_reserved_byte(self):
        ours, theirs = socket.socketpair()
        self.addCleanup(ours.close)
        self.addCleanup(theirs.close)
        theirs.sendall(hexbytes("01 00 00 02 00 00 00 AA BB") + hexbytes("05 7F 00 01 00 00 00 11")
                       + hexbytes("01 FF 01 01 00 00 00 CC") + hexbytes("05 00 01 02 00 00 00 22 33"))
        link = vyxhost.HostLink(ours)
        self.assertEqual(link.receive_until(5, None), hexbytes("11 22 33"))
        self.assertEqual(link.receive_until(1, None), hexbytes("AA BB CC"))

    def test_a_frame_cut_by_a_time_out_is_read_whole_afterwards(self):
        ours, theirs = socket.socketpair()
        self.addCleanup(ours.close)
        self.addCleanup(theirs.close)
        link = vyxhost.HostLink(ours)
        theirs.sendall(hexbytes("02 00 01 04 00 00 00 61"))
        self.assertIsNone(link.receive_until(2, 0.0))
        theirs.sendall(b"bcd")
        self.assertEqual(link.receive_until(2, None), b"abcd")

    def test_a_frame_without_payload_or_above_the_bound_ends_the_link(self):
        for header in ("03 00 01 00 00 00 00", "03 00 01 00 00 10 00"):
            with self.subTest(header=header):
                ours, theirs = socket.socketpair()
                self.addCleanup(ours.close)
                self.addCleanup(theirs.close)
                theirs.sendall(hexbytes(header))
                with self.assertRaises(vyxhost.LinkError):
                    vyxhost.HostLink(ours).receive_until(3, None)

    def test_the_status_reply_of_59_bytes_reads_as_done_and_the_failed_one_as_its_code(self):
        done = hexbytes("AA 77 23 55 33 00 00 00 06 00 00 00") + b"Status" + hexbytes("25 00 00 00 06 00 00 00") \
            + b"Result" + hexbytes("04 00 00 00") + b"true" + hexbytes("07 00 00 00") + b"Message" \
            + hexbytes("04 00 00 00 00 00 00 00")
        failed = hexbytes("AA 77 23 55 34 00 00 00 06 00 00 00") + b"Status" + hexbytes("26 00 00 00 06 00 00 00") \
            + b"Result" + hexbytes("05 00 00 00") + b"false" + hexbytes("07 00 00 00") + b"Message" \
            + hexbytes("04 00 00 00 14 00 00 00")
        self.assertEqual(len(done), 59)
        for frame, expected in ((done, (True, 0)), (failed, (False, 20))):
            with self.subTest(expected=expected):
                name, tags, trailing = vyxhost.adx_parse(vyxhost.adx_unframe(frame))
                self.assertEqual((name, trailing), (b"Status", b""))
                self.assertEqual(vyxhost.adx_status_code(tags), expected)
        self.assertEqual(vyxhost.refusal_text(20), "refused (code 20)")

    def test_bytes_before_the_magic_are_skipped(self):
        frame = hexbytes("00 AA AA 77 23 55 08 00 00 00 00 00 00 00 00 00 00 00")
        self.assertEqual(vyxhost.adx_unframe(frame), bytes(8))

    def test_machine_state_is_the_40_byte_notification_with_state_started(self):
        payload = hexbytes("0C 00 00 00") + b"MachineState" + hexbytes("14 00 00 00 05 00 00 00") + b"State" \
            + hexbytes("07 00 00 00") + b"Started"
        self.assertEqual(len(payload), 40)
        self.assertEqual(vyxhost.adx_parse(payload), (b"MachineState", [(b"State", b"Started")], b""))
        self.assertIn(b"MachineState", vyxhost.ADX_NOTIFICATIONS)

    def test_the_acknowledge_is_status_with_result_true(self):
        self.assertEqual(vyxhost.ADX_ACKNOWLEDGE,
                         hexbytes("06 00 00 00") + b"Status" + hexbytes("12 00 00 00 06 00 00 00") + b"Result"
                         + hexbytes("04 00 00 00") + b"true")

    def test_requests_are_framed_with_their_length_and_integers_are_four_bytes(self):
        self.assertEqual(vyxhost.adx_frame(vyxhost.adx_message(b"GetMachineMode")),
                         hexbytes("AA 77 23 55 16 00 00 00 0E 00 00 00") + b"GetMachineMode" + bytes(4))
        change = vyxhost.adx_message(b"ChangeParameter", [(b"Id", struct.pack("<I", 1)), (b"Value", b"700")])
        self.assertIn(hexbytes("02 00 00 00") + b"Id" + hexbytes("04 00 00 00 01 00 00 00"), change)

    def test_a_nested_parameter_block_reads_as_its_fields(self):
        item = field(b"Id") + field(u32(17)) + field(b"Min") + field(b"0 ") + field(b"Value") \
            + field(b"1.500000e+000 ")
        self.assertEqual(vyxhost.adx_parameter_text([(b"Parameter", item)]), ["Id=17 Min=0 Value=1.500000e+000"])

    def test_parameter_requests_and_texts(self):
        self.assertEqual(vyxhost.parameter_request(1, 17), hexbytes("01 00 00 00 11 00 00 00"))
        self.assertEqual(vyxhost.parameter_request(3, 300, -2), hexbytes("03 00 00 00 2C 01 00 00 FE FF FF FF"))
        for text in ("4 43 12", "4 61 1", "4 17 2.500000", "4 95 Blue and white "):
            with self.subTest(text=text):
                self.assertEqual(vyxhost.read_port_string(text_message(text)), text)
                self.assertEqual(vyxhost.port_string(text), text_message(text))

    def test_script_request_and_response(self):
        self.assertEqual(vyxhost.script_request(b"<OBJECT/>"), b"<CSI_Command>         9<OBJECT/></CSI_Command>")
        xml = '<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"onCmdExecuterSuccessful"</Successful>\r\n</Result>\r\n'
        response = b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"
        self.assertEqual(vyxhost.script_response_text(response), xml)


class HostToolCommands(MachineTest):
    """One run of each command against the scripted machine."""

    def test_ports_lists_the_open_ports_in_the_order_told(self):
        told = [0, 1, 2, 4, 5, 6, 22, 89, 80, 81]

        def answer(port, message):
            return [(0, u32(1) + u32(p)) for p in told] if (port, message) == (0, u32(3)) else []
        machine = self.machine(answer)
        rc, out, _ = run_tool(machine.port, "ports")
        self.assertEqual((rc, out.split()), (0, [str(p) for p in told]))

    def test_script_prints_the_response_and_a_failed_script_is_status_1(self):
        d = self.folder()
        (d / "s.xml").write_bytes(b"<OBJECT>x</OBJECT>")
        for outcome, expected_rc in (("onCmdExecuterSuccessful", 0), ("onCmdExecuterFailed", 1)):
            with self.subTest(outcome=outcome):
                xml = (f'<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"{outcome}"</Successful>\r\n'
                       '  <Variable SIZE="1 ">\r\n        <Key>"tension"</Key>\r\n</Result>\r\n')
                response = b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"
                machine = self.machine(lambda port, message: [(2, response)] if port == 2 else [])
                rc, out, _ = run_tool(machine.port, "script", str(d / "s.xml"))
                self.assertEqual(rc, expected_rc)
                self.assertIn('<Key>"tension"</Key>', out)
                self.assertEqual(machine.requests(2), [b"<CSI_Command>        18<OBJECT>x</OBJECT></CSI_Command>"])

    def test_mode_and_devices_print_the_answers(self):
        device = field(b"Name") + field(b"PC_CARD") + field(b"Available") + field(b"true") \
            + field(b"FreeSpace") + field(b"100") + field(b"TotalSpace") + field(b"200")
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING],
                                        b"GetDeviceList": [adx(b"DeviceList", [(b"Device", device)])]}))
        self.assertEqual(run_tool(machine.port, "mode"), (0, "Sewing\nembroidery may not run\n", ""))
        self.assertEqual(run_tool(machine.port, "devices"), (0, "PC_CARD  available  free 100  total 200\n", ""))

    def test_change_asks_the_mode_first_and_sends_the_id_as_four_bytes(self):
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING], b"ChangeParameter": [status(True)]}))
        self.assertEqual(run_tool(machine.port, "change", "1", "700"), (0, "done\n", ""))
        self.assertEqual(machine.requests(), ["GetMachineMode", "ChangeParameter"])
        _, tags, _ = adx_request(machine.messages(4)[1])
        self.assertEqual(tags, {b"Id": u32(1), b"Value": b"700"})

    def test_notify_prints_the_changes_acknowledges_each_and_unsubscribes(self):
        item = field(b"Id") + field(u32(1)) + field(b"Value") + field(b"700 ")
        changed = adx(b"ParameterData", [(b"Parameter", item)])
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING],
                                        b"ParameterRequest": lambda tags, _: [status(True)] + (
                                            [changed] if tags[b"Action"] == b"notify" else [])}))
        rc, out, _ = run_tool(machine.port, "notify", "1", "0.05")
        self.assertEqual((rc, out), (0, "ParameterData Id=1 Value=700\n"))
        self.assertEqual(machine.requests(), ["GetMachineMode", "ParameterRequest", "Status",
                                              "GetMachineMode", "ParameterRequest"])
        actions = [adx_request(m)[1].get(b"Action") for m in machine.messages(4)]
        self.assertEqual(actions[1], b"notify")
        self.assertEqual(actions[4], b"remove")
        self.assertEqual(adx_request(machine.messages(4)[2])[1], {b"Result": b"true"})

    def test_ls_lists_folders_and_files(self):
        entries = [(b"Directory", field(b"Name") + field(b".")),
                   (b"File", field(b"Name") + field(b"E2E.BIN") + field(b"Size") + field(b"5000")
                    + field(b"Type") + field(b"unknown") + field(b"ReadOnly") + field(b"true"))]
        machine = self.machine(by_name({b"DirectoryRequest": [adx(b"DirectoryInfo", entries)]}))
        self.assertEqual(run_tool(machine.port, "ls", "PC_CARD"), (0, "./\nE2E.BIN  5000  unknown  read-only\n", ""))
        self.assertEqual(adx_request(machine.messages(4)[0])[1], {b"Path": b"PC_CARD"})

    def test_get_writes_the_bytes_after_the_tags_to_the_file(self):
        data = bytes(range(256)) * 20
        machine = self.machine(by_name({b"LoadFile": [adx(b"LoadResult", [(b"FileName", b"E2E.BIN"),
                                                                        (b"Type", b"unknown")], data)]}))
        target = self.folder() / "copy"
        rc, out, _ = run_tool(machine.port, "get", "PC_CARD/e2e.bin", str(target))
        self.assertEqual((rc, out), (0, f"{target}: 5120 bytes (unknown)\n"))
        self.assertEqual(target.read_bytes(), data)

    def test_get_of_a_file_whose_reply_takes_longer_than_the_wait_is_taken_whole_and_asked_once(self):
        data = bytes(range(256)) * 256
        reply = adx(b"LoadResult", [(b"FileName", b"BIG.BIN"), (b"Type", b"unknown")], data)
        framed = frames(4, reply)
        piece = len(framed) // 6 + 1

        def answer(clock, port, message):
            # The reply's bytes trickle in, a sixth every 0.375 s from the
            # request on: the last comes 2.25 s after it, past the tool's
            # first wait (1.5 s), each next one within the time a message
            # still being joined counts as coming (2 s).
            if port == 4:
                start = clock.now()
                for i, at in enumerate(range(0, len(framed), piece)):
                    clock.at(start + 0.375 * (i + 1), lambda at=at: machine.send("raw", framed[at:at + piece]))
            return []
        clock, machine = self.inline(answer)
        target = self.folder() / "big.bin"
        waits = vyxhost.Waits(reply=1.5, offline_pause=1.0, reply_travel=0.5, connect_retry=0.01, clock=clock)
        self.assertEqual(run_inline(machine, "get", "PC_CARD/BIG.BIN", str(target), waits=waits),
                         (0, f"{target}: {len(data)} bytes (unknown)\n", ""))
        self.assertEqual(target.read_bytes(), data)
        self.assertEqual(machine.requests(), ["LoadFile"])
        self.assertEqual(clock.now(), 2.25, "done when the last bytes came")

    def test_exists_prints_the_name_and_whether_it_was_found(self):
        machine = self.machine(by_name({b"FileExist": [adx(b"FileExistResult", [(b"FileName", b"ROSE.EXP"),
                                                                             (b"FileFound", b"false")])]}))
        self.assertEqual(run_tool(machine.port, "exists", "EmbroideryUserDesigns/rose.exp"),
                         (0, "ROSE.EXP  not found\n", ""))

    def test_each_changing_storage_command_sends_its_request_once_after_the_mode(self):
        d = self.folder()
        (d / "e2e.bin").write_bytes(b"z" * 5000)
        cases = [
            (["rm", "PC_CARD/a.txt"], "DeleteFile", {b"Path": b"PC_CARD/a.txt"}, b""),
            (["rmdir", "EBY_PC_CARD/OLD"], "DeleteFolder", {b"Path": b"EBY_PC_CARD/OLD"}, b""),
            (["mkdir", "EBY_PC_CARD/Tulips"], "StoreFolder", {b"Path": b"EBY_PC_CARD/Tulips"}, b""),
            (["mv", "PC_CARD/a.txt", "b.txt"], "RenameFile",
             {b"SourcePath": b"PC_CARD/a.txt", b"DestinationName": b"b.txt"}, b""),
            (["put", str(d / "e2e.bin"), "PC_CARD/e2e.bin"], "StoreFile", {b"Path": b"PC_CARD/e2e.bin"}, b"z" * 5000),
        ]
        for argv, request, tags, trailing in cases:
            with self.subTest(command=argv[0]):
                machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING], request.encode(): [status(True)]}))
                self.assertEqual(run_tool(machine.port, *argv), (0, "done\n", ""))
                self.assertEqual(machine.requests(), ["GetMachineMode", request])
                self.assertEqual(adx_request(machine.messages(4)[1])[1:], (tags, trailing))

    def test_put_sends_the_thumbnail_and_the_colour_information_as_tags(self):
        d = self.folder()
        (d / "rose.exp").write_bytes(b"stitches")
        (d / "rose.png").write_bytes(b"png")
        (d / "rose.inf").write_bytes(b"inf")
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING], b"StoreFile": [status(True)]}))
        rc, _, _ = run_tool(machine.port, "put", str(d / "rose.exp"), "EBY_PC_CARD/rose.exp",
                            "--bitmap", str(d / "rose.png"), "--design-info", str(d / "rose.inf"))
        self.assertEqual(rc, 0)
        self.assertEqual(adx_request(machine.messages(4)[1])[1:],
                         ({b"Path": b"EBY_PC_CARD/rose.exp", b"DesignInfo": b"inf", b"Bitmap": b"png"}, b"stitches"))

    def test_param_get_watch_set_and_save(self):
        def answer(port, message):
            if port != 1:
                return []
            command, ident = struct.unpack_from("<ii", message)
            if command == 1:
                return [(1, text_message(f"4 {ident} 1.500000"))]
            if command == 3:
                return [(1, text_message(f"4 {ident} {struct.unpack_from('<i', message, 8)[0]}"))]
            return []
        machine = self.machine(answer)
        self.assertEqual(run_tool(machine.port, "param", "get", "300"), (0, "4 300 1.500000\n", ""))
        self.assertEqual(machine.requests(1), [vyxhost.parameter_request(1, 300), vyxhost.parameter_request(2, 300)])
        self.assertEqual(run_tool(machine.port, "param", "watch", "300", "0.05"), (0, "4 300 1.500000\n", ""))
        quick = vyxhost.Waits(reply=20.0, parameter=0.5, connect_retry=0.01)
        self.assertEqual(run_tool(machine.port, "param", "set", "308", "650", waits=quick), (0, "4 308 650\n", ""))
        self.assertEqual(run_tool(machine.port, "param", "save"), (0, "", ""))
        self.assertEqual(machine.requests(1)[-4:], [vyxhost.parameter_request(1, 308),
                                                    vyxhost.parameter_request(3, 308, 650),
                                                    vyxhost.parameter_request(2, 308),
                                                    vyxhost.parameter_request(5, 0)])

    def test_param_set_that_the_machine_refuses_prints_why_and_is_status_1(self):
        why = "Parameter 49 (VYX_SPEED_LIMIT) refuses 999999999: above its maximum 1300"
        machine = self.machine(lambda port, message: [(1, text_message(f"6 49 {why}"))]
                               if port == 1 and struct.unpack_from("<i", message)[0] == 3 else [])
        self.assertEqual(run_tool(machine.port, "param", "set", "49", "999999999"),
                         (1, f"parameter 49: refused: {why}\n", ""))
        self.assertEqual(machine.requests(1)[-1], vyxhost.parameter_request(2, 49))

    def test_inject_prints_the_answer_and_an_unknown_class_is_status_1(self):
        for number, expected_rc in (("12", 0), ("-1", 1)):
            with self.subTest(number=number):
                answer = f'<MessageId>{number} </MessageId> <MessageName>"CMsgValue"</MessageName> '
                machine = self.machine(lambda port, message: [(6, text_message(answer))] if port == 6 else [])
                rc, out, _ = run_tool(machine.port, "inject", '<Message TYPE="CMsgValue"/>')
                self.assertEqual((rc, out), (expected_rc, answer.rstrip() + "\n"))
                self.assertEqual(machine.requests(6), [text_message('<Message TYPE="CMsgValue"/>')])

    def test_listen_prints_the_forwarded_messages_and_unregisters(self):
        forwarded = '<Message TYPE="CMsgValue"> </Message> <MessageId>3 </MessageId>'
        machine = self.machine(lambda port, message: [(5, text_message(forwarded))]
                               if port == 5 and b"> 1 <" in message else [])
        self.assertEqual(run_tool(machine.port, "listen", "CMsgValue", "0.05"), (0, forwarded + "\n", ""))
        self.assertEqual(machine.requests(5), [
            text_message(' <Register> 1 </Register> <MessageName> "CMsgValue" </MessageName> '),
            text_message(' <Register> 0 </Register> <MessageName> "CMsgValue" </MessageName> ')])


class HostToolKeepAlive(MachineTest):
    """The machine drops a host that sends no whole frame for 30 s: a tool that
    waits long (listen, watch, notify) pings while it is silent, and the
    answers of those pings are not taken for anything else."""

    def test_a_long_wait_pings_after_each_silent_spell_and_prints_only_what_was_waited_for(self):
        forwarded = '<Message TYPE="CMsgValue"> </Message> <MessageId>3 </MessageId>'
        clock, machine = self.inline(lambda clock, port, message: [(5, text_message(forwarded))]
                                     if port == 5 and b"> 1 <" in message else [])
        waits = vyxhost.Waits(reply=20.0, connect_retry=0.01, keep_alive=0.125, clock=clock)
        self.assertEqual(run_inline(machine, "listen", "CMsgValue", "1", waits=waits),
                         (0, forwarded + "\n", ""))
        # The link's own ping, then one after each 0.125 s of silence until
        # the second is up; the unregistration is the last message.
        self.assertEqual(machine.pings, [0.125 * k for k in range(8)])
        self.assertEqual([(at, port) for at, port, _ in machine.received], [(0.0, 5), (1.0, 5)])

    def test_a_host_that_sends_no_keep_alive_ping_is_silent_for_the_whole_wait(self):
        clock, machine = self.inline()
        waits = vyxhost.Waits(reply=20.0, connect_retry=0.01, keep_alive=100.0, clock=clock)
        self.assertEqual(run_inline(machine, "listen", "CMsgValue", "10", waits=waits), (0, "", ""))
        self.assertEqual(machine.pings, [0.0])

    def test_the_answers_of_keep_alive_pings_are_not_taken_for_a_later_commands_ping(self):
        def answer(clock, port, message):
            return [(0, struct.pack("<II", 1, 4)), (0, struct.pack("<II", 1, 1))] if port == 0 else []
        clock, machine = self.inline(answer)
        waits = vyxhost.Waits(reply=20.0, connect_retry=0.01, keep_alive=0.25, clock=clock)
        with unittest.mock.patch.object(vyxhost.socket, "create_connection", lambda *_a, **_k: machine.tool_end):
            link = vyxhost.HostLink.open(0, waits)
        self.assertIsNone(link.receive_until(vyxhost.FORWARD_PORT, clock.now() + 1.0))
        self.assertEqual(machine.pings, [0.0, 0.25, 0.5, 0.75])
        link.keep_alive = 100.0
        self.assertEqual(vyxhost.list_ports(link, waits), [4, 1])


class HostToolKeys(MachineTest):
    """`key` sets the window's key item through an injection, one per state."""

    def test_press_release_and_click_inject_the_key_items_values_in_order(self):
        answer = '<MessageId>7 </MessageId> <MessageName>"CMsgPFEChangeItemValue"</MessageName> '
        quick = vyxhost.Waits(reply=20.0, connect_retry=0.01, key_click=0.001)
        for action, values in (("press", [1]), ("release", [0]), ("click", [1, 0])):
            with self.subTest(action=action):
                machine = self.machine(lambda port, message: [(6, text_message(answer))] if port == 6 else [])
                self.assertEqual(run_tool(machine.port, "key", "523", action, waits=quick), (0, "done\n", ""))
                self.assertEqual(machine.requests(6), [
                    text_message('<Message TYPE="CMsgPFEChangeItemValue"> <itemId> "Key523" </itemId> '
                                 f'<value> {value} </value> </Message>') for value in values])

    def test_a_refused_injection_is_status_1_and_a_click_stops_there(self):
        refused = '<MessageId>-1 </MessageId> <MessageName>"CMsgPFEChangeItemValue"</MessageName> '
        quick = vyxhost.Waits(reply=20.0, connect_retry=0.01, key_click=0.001)
        machine = self.machine(lambda port, message: [(6, text_message(refused))] if port == 6 else [])
        self.assertEqual(run_tool(machine.port, "key", "5", "click", waits=quick), (1, refused.rstrip() + "\n", ""))
        self.assertEqual(len(machine.requests(6)), 1)


class HostToolKnobs(MachineTest):
    """`knob` sets the window's knob item to the turn, through one injection."""

    def test_a_turn_injects_the_knob_items_value_once(self):
        answer = '<MessageId>7 </MessageId> <MessageName>"CMsgPFEChangeItemValue"</MessageName> '
        for code, delta in (("1", "5"), ("2", "-5"), ("1", "0")):
            with self.subTest(code=code, delta=delta):
                machine = self.machine(lambda port, message: [(6, text_message(answer))] if port == 6 else [])
                self.assertEqual(run_tool(machine.port, "knob", code, delta), (0, "done\n", ""))
                self.assertEqual(machine.requests(6), [
                    text_message('<Message TYPE="CMsgPFEChangeItemValue"> <itemId> '
                                 f'"Knob{code}" </itemId> <value> {delta} </value> </Message>')])

    def test_a_refused_injection_is_status_1(self):
        refused = '<MessageId>-1 </MessageId> <MessageName>"CMsgPFEChangeItemValue"</MessageName> '
        machine = self.machine(lambda port, message: [(6, text_message(refused))] if port == 6 else [])
        self.assertEqual(run_tool(machine.port, "knob", "2", "5"), (1, refused.rstrip() + "\n", ""))


class HostToolMouse(MachineTest):
    """`mouse` runs one script of the window's mouse command at the point."""

    @staticmethod
    def response(outcome):
        xml = f'<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"{outcome}"</Successful>\r\n</Result>\r\n'
        return b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"

    def test_each_action_is_one_script_at_the_point(self):
        answer = self.response("onCmdExecuterSuccessful")
        for action, name in (("move", "Move"), ("press", "Press"), ("release", "Release"), ("click", "Click")):
            with self.subTest(action=action):
                machine = self.machine(lambda port, message: [(2, answer)] if port == 2 else [])
                self.assertEqual(run_tool(machine.port, "mouse", action, "188", "730"), (0, "done\n", ""))
                script = ('<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdUUIWinMouse">'
                          f'<Action>"{name}"</Action><PositionX>188</PositionX><PositionY>730</PositionY>'
                          '</Element></Commands></CCmdComposite></OBJECT>').encode()
                self.assertEqual(machine.requests(2), [b"<CSI_Command>" + b"%10d" % len(script) + script
                                                       + b"</CSI_Command>"])

    def test_a_failed_script_is_status_1_and_a_point_off_the_window_is_refused_before_the_link(self):
        machine = self.machine(lambda port, message: [(2, self.response("onCmdExecuterFailed"))] if port == 2 else [])
        rc, out, _ = run_tool(machine.port, "mouse", "click", "1", "2")
        self.assertEqual(rc, 1)
        self.assertIn("onCmdExecuterFailed", out)
        for x, y in (("-1", "0"), ("0", "32768"), ("a", "1")):
            with self.subTest(x=x, y=y):
                silent = self.machine()
                rc, _, err = run_tool(silent.port, "mouse", "press", x, y)
                self.assertEqual(rc, 1)
                self.assertIn("not a point of the window", err)
                self.assertEqual(silent.requests(2), [])


def monitor_frame(port, payload, last=True):
    """A message of port 89: one whole frame of the monitor's port 80 or 81."""
    return struct.pack("<BBBI", port, 0, 1 if last else 0, len(payload)) + payload


INJECTED = '<MessageId>7 </MessageId> <MessageName>"CMsgPFEChangeItemValue"</MessageName> '
ENCODER = "CMsgMIEEncoderValueChanged"


class FakeMonitor:
    """The trace levels of a machine behind port 89, written independently of
    the tool. An identification is answered with the list of sources (word 1,
    the version, then hash, name and level of each; cut into frames of 1886
    bytes), then the threads (2) and the values (3); a level command changes
    the list; an injection is answered and writes a trace record of each of
    the hashes given. The first `ignored` identifications go unanswered, as
    on a monitor link a host left before; a `stale` machine sends the list
    once more as it was just before each level change, as the answer of an
    identification asked twice does; a `stubborn` one keeps its levels."""

    def __init__(self, sources, written=(), ignored=0, stale=False, stubborn=False):
        self.levels = {name: list(entry) for name, entry in sources.items()}
        self.written = written
        self.ignored = ignored
        self.stale = stale
        self.stubborn = stubborn
        self.commands = []

    def listing(self):
        body = u32(1) + text_message("EmulatorOrvanelTavi V33.20.31")
        for name, (hash_, level) in self.levels.items():
            body += u32(hash_) + text_message(name) + u32(level)
        pieces = [body[at:at + 1886] for at in range(0, len(body), 1886)]
        return [(89, monitor_frame(81, piece, i == len(pieces) - 1)) for i, piece in enumerate(pieces)]

    def answer(self, port, message):
        if port == 6:
            records = [(89, monitor_frame(80, u32(hash_) + hexbytes("04 04 01 00 00 00 0B"))) for hash_ in self.written]
            return [(6, text_message(INJECTED))] + records
        if port != 89:
            return []
        inner, _reserved, last, length = struct.unpack_from("<BBBI", message)
        assert (inner, last, length) == (81, 1, len(message) - 7), message
        words = struct.unpack(f"<{length // 4}I", message[7:])
        self.commands.append(words)
        if words[0] == 0:
            if self.ignored:
                self.ignored -= 1
                return []
            return self.listing() + [(89, monitor_frame(81, u32(2))), (89, monitor_frame(81, u32(3)))]
        replies = []
        if words[0] == 3:
            if self.stale:
                replies = self.listing()
            for entry in self.levels.values():
                if entry[0] == words[1] and not self.stubborn:
                    entry[1] = words[2]
        return replies


# Enough sources for a list of more than one frame.
SOURCES = {**{f"SRC{i:03d}": (0x1000 + i, 3) for i in range(200)}, ENCODER: (0xABCD1234, 3), "MGC": (0x5151, 3)}
# The lists come at once: never asked for twice.
QUICK_MONITOR = vyxhost.Waits(reply=20.0, connect_retry=0.01, monitor_retry=10.0)
# Lists that stay unanswered are asked for again soon.
RETRYING_MONITOR = vyxhost.Waits(reply=20.0, connect_retry=0.01, monitor_retry=0.2)
SILENT_MONITOR = vyxhost.Waits(reply=0.3, connect_retry=0.01, monitor_retry=0.05)


class HostToolTraces(MachineTest):
    """`--trace SOURCE=LEVEL` sets a trace level as the host monitor, before
    the command, and waits for a line of the source after it."""

    def test_the_level_is_set_by_the_sources_hash_before_the_command_and_its_line_awaited(self):
        monitor = FakeMonitor(SOURCES, written=[0xABCD1234])
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", f"{ENCODER}=Info", "knob", "1", "5", waits=QUICK_MONITOR),
                         (0, "done\n", ""))
        self.assertEqual(monitor.commands, [(0,), (3, 0xABCD1234, 4), (0,)])
        self.assertEqual([port for port, _ in machine.received], [89, 89, 89, 6])
        self.assertEqual(machine.requests(6), [
            text_message('<Message TYPE="CMsgPFEChangeItemValue"> <itemId> "Knob1" </itemId> '
                         '<value> 5 </value> </Message>')])

    def test_levels_are_named_or_numbered(self):
        cases = [("Off", 0), ("fatal", 1), ("Error", 2), ("WARNING", 3), ("Info", 4), ("0", 0), ("4", 4)]
        for text, level in cases:
            with self.subTest(level=text):
                self.assertEqual(vyxhost.trace_setting(f"{ENCODER}={text}"), (ENCODER, level))
        for text in ("MGC=5", "MGC=-1", "MGC=Debug", "MGC=", "=4", "MGC"):
            with self.subTest(setting=text), self.assertRaises(Exception):
                vyxhost.trace_setting(text)

    def test_two_sources_are_both_raised_and_both_awaited(self):
        monitor = FakeMonitor(SOURCES, written=[0x5151, 0xABCD1234])
        machine = self.machine(monitor.answer)
        argv = ("--trace", f"{ENCODER}=4", "--trace", "MGC=Warning", "knob", "2", "-5")
        self.assertEqual(run_tool(machine.port, *argv, waits=QUICK_MONITOR), (0, "done\n", ""))
        self.assertEqual(monitor.commands, [(0,), (3, 0xABCD1234, 4), (3, 0x5151, 3), (0,)])

    def test_a_source_the_machine_lacks_is_status_1_and_the_command_is_not_sent(self):
        monitor = FakeMonitor(SOURCES)
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", "Nope=4", "knob", "1", "5", waits=QUICK_MONITOR),
                         (1, "the machine has no trace source Nope\n", ""))
        self.assertEqual(monitor.commands, [(0,)])
        self.assertEqual(machine.requests(6), [])

    def test_no_line_of_a_raised_source_within_the_wait_is_status_1_after_the_command(self):
        monitor = FakeMonitor(SOURCES, written=[0x5151])
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", f"{ENCODER}=4", "knob", "1", "5", waits=SILENT_MONITOR),
                         (1, f"done\nno trace line of {ENCODER} within 0.3 s\n", ""))

    def test_an_unanswered_list_is_asked_for_again(self):
        monitor = FakeMonitor(SOURCES, written=[0xABCD1234], ignored=2)
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", f"{ENCODER}=4", "knob", "1", "5", waits=RETRYING_MONITOR),
                         (0, "done\n", ""))
        self.assertEqual(monitor.commands, [(0,), (0,), (0,), (3, 0xABCD1234, 4), (0,)])

    def test_a_list_made_before_the_change_is_passed_over(self):
        monitor = FakeMonitor(SOURCES, written=[0xABCD1234], stale=True)
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", f"{ENCODER}=4", "knob", "1", "5", waits=QUICK_MONITOR),
                         (0, "done\n", ""))
        self.assertEqual(monitor.commands, [(0,), (3, 0xABCD1234, 4), (0,)])

    def test_a_level_the_machine_keeps_is_status_1_and_the_command_is_not_sent(self):
        monitor = FakeMonitor(SOURCES, written=[0xABCD1234], stubborn=True)
        machine = self.machine(monitor.answer)
        self.assertEqual(run_tool(machine.port, "--trace", f"{ENCODER}=4", "knob", "1", "5", waits=SILENT_MONITOR),
                         (1, f"the machine keeps the trace source {ENCODER} at level 3\n", ""))
        self.assertEqual(machine.requests(6), [])

    def test_no_list_at_all_is_status_2(self):
        monitor = FakeMonitor(SOURCES, ignored=1000)
        machine = self.machine(monitor.answer)
        rc, out, err = run_tool(machine.port, "--trace", f"{ENCODER}=4", "knob", "1", "5", waits=SILENT_MONITOR)
        self.assertEqual((rc, out), (2, ""))
        self.assertIn("no reply within 0.3 s", err)
        self.assertEqual(machine.requests(6), [])


def script_response(outcome, variables=()):
    """A port-2 response as the machine writes it: the outcome and the session's variables."""
    entries = "".join(f'<e><Key>"{name}"</Key>\r\n<Value v="CVariable">\r\n<VariableValue>{value:e} '
                      f'</VariableValue>\r\n</Value>\r\n</e>\r\n' for name, value in variables)
    xml = (f'<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"{outcome}"</Successful>\r\n'
           f'  <Variable SIZE="{len(variables)} ">\r\n{entries}  </Variable>\r\n</Result>\r\n')
    return b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"


def one_command(command, body=""):
    script = (f'<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="{command}">'
              f'{body}</Element></Commands></CCmdComposite></OBJECT>').encode()
    return b"<CSI_Command>" + b"%10d" % len(script) + script + b"</CSI_Command>"


class HostToolDesigns(MachineTest):
    """The design commands: one script each on port 2, and what they print."""

    FACTS = [("DesignId", 3), ("Layers", 2), ("Entries", 54), ("Left", -10), ("Top", 400), ("Right", 390),
             ("Bottom", 0)]

    def scripted(self, response):
        return self.machine(lambda port, message: [(2, response)] if port == 2 else [])

    def test_each_design_command_sends_its_one_command_script(self):
        cases = [(["design", "load", 'EBY_PC_CARD/A\\B"c.exp'],
                  one_command("CCmdUEPLoadDesign", '<Path>"EBY_PC_CARD/A\\\\B\\"c.exp"</Path>'),
                  "design 3: 2 layers, 54 entries, from -10,0 to 390,400\n"),
                 (["design", "load", "EBY_PC_CARD/BLOCK.EXP", "--characters", "AB 0", "--text", "A B"],
                  one_command("CCmdUEPLoadDesign", '<Path>"EBY_PC_CARD/BLOCK.EXP"</Path>'
                              '<Characters>"AB 0"</Characters><Text>"A B"</Text>'),
                  "design 3: 2 layers, 54 entries, from -10,0 to 390,400\n"),
                 (["design", "load", "EBY_PC_CARD/BLOCK.EXP", "--text", "BA"],
                  one_command("CCmdUEPLoadDesign", '<Path>"EBY_PC_CARD/BLOCK.EXP"</Path><Text>"BA"</Text>'),
                  "design 3: 2 layers, 54 entries, from -10,0 to 390,400\n"),
                 (["design", "scale", "2"],
                  one_command("CCmdUEPTransformDesign", "<DesignId>0</DesignId><ScaleX>2.000000</ScaleX>"
                              "<ScaleY>2.000000</ScaleY><Angle>0</Angle><MoveX>0</MoveX><MoveY>0</MoveY>"),
                  "done\n"),
                 (["design", "scale", "0.85", "--design", "7"],
                  one_command("CCmdUEPTransformDesign", "<DesignId>7</DesignId><ScaleX>0.850000</ScaleX>"
                              "<ScaleY>0.850000</ScaleY><Angle>0</Angle><MoveX>0</MoveX><MoveY>0</MoveY>"),
                  "done\n"),
                 (["design", "svg", "PC_CARD/rose.svg", "--hoop", "4"],
                  one_command("CCmdUEPExportDesign", '<Path>"PC_CARD/rose.svg"</Path><Kind>"svg"</Kind>'
                              "<HoopId>4</HoopId>"),
                  "done\n"),
                 (["design", "exp", "PC_CARD/ROSE.EXP"],
                  one_command("CCmdUEPExportDesign", '<Path>"PC_CARD/ROSE.EXP"</Path><Kind>"exp"</Kind>'
                              "<HoopId>0</HoopId>"),
                  "done\n"),
                 (["design", "clear"], one_command("CCmdUEPClearDesigns"), "done\n")]
        for argv, sent, printed in cases:
            with self.subTest(argv=argv):
                machine = self.scripted(script_response("onCmdExecuterSuccessful", self.FACTS))
                self.assertEqual(run_tool(machine.port, *argv), (0, printed, ""))
                self.assertEqual(machine.requests(2), [sent])

    def test_a_fonts_characters_and_text_go_whole_with_quotes_and_other_characters_as_references(self):
        cases = [('"</Text>"', '&#34;</Text>&#34;'),
                 ("a\\b&#65;<>&", "a\\\\b&#65;<>&"),
                 ("\u00e9\u20ac\u0416", "&#233;&#8364;&#1046;"),
                 ("\udce9\udc80\tz", "&#233;&#8364;&#9;z")]
        for given, written in cases:
            with self.subTest(given=given):
                machine = self.scripted(script_response("onCmdExecuterSuccessful", self.FACTS))
                self.assertEqual(run_tool(machine.port, "design", "load", "EBY_PC_CARD/BLOCK.EXP",
                                          "--characters", given, "--text", given)[0], 0)
                value = f'"{written}"'
                self.assertEqual(machine.requests(2), [one_command(
                    "CCmdUEPLoadDesign", f'<Path>"EBY_PC_CARD/BLOCK.EXP"</Path><Characters>{value}</Characters>'
                                         f'<Text>{value}</Text>')])

    def test_a_refused_design_command_prints_the_response_and_is_status_1(self):
        machine = self.scripted(script_response("onCmdExecuterFailed"))
        rc, out, _ = run_tool(machine.port, "design", "load", "EBY_PC_CARD/none.exp")
        self.assertEqual(rc, 1)
        self.assertIn('<Successful>"onCmdExecuterFailed"</Successful>', out)

    def test_a_load_whose_response_holds_no_design_is_status_2(self):
        machine = self.scripted(script_response("onCmdExecuterSuccessful", [("DesignId", 3)]))
        rc, _, err = run_tool(machine.port, "design", "load", "EBY_PC_CARD/rose.exp")
        self.assertEqual(rc, 2)
        self.assertIn("the load's response holds no design", err)

    def test_a_scale_of_0_or_less_or_a_path_a_script_cannot_carry_is_never_sent(self):
        machine = self.machine()
        for argv in (["design", "scale", "0"], ["design", "scale", "-2"], ["design", "scale", "twice"],
                     ["design", "scale", "nan"], ["design", "load", "EBY_PC_CARD/<rose>.exp"],
                     ["design", "svg", "PC_CARD/a&b.svg"], ["design", "turn", "90"]):
            with self.subTest(argv=argv):
                rc, out, err = run_tool(machine.port, *argv)
                self.assertEqual((rc, out), (1, ""))
                self.assertIn("vyxhost: ", err)
        self.assertEqual(machine.connections, 0)

    def test_put_with_stitch_out_asks_for_the_stitch_out_action(self):
        d = self.folder()
        (d / "rose.exp").write_bytes(b"stitches")
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING], b"StoreFile": [status(True)]}))
        self.assertEqual(run_tool(machine.port, "put", str(d / "rose.exp"), "rose.exp", "--stitch-out"),
                         (0, "done\n", ""))
        self.assertEqual(adx_request(machine.messages(4)[1])[1:],
                         ({b"Path": b"rose.exp", b"Action": b"stitchout"}, b"stitches"))


class HostToolRefusals(MachineTest):
    """What the machine refuses is printed with its code: status 1."""

    def test_a_refused_storage_request_prints_its_code(self):
        d = self.folder()
        (d / "e2e.bin").write_bytes(b"z")
        cases = [(["put", str(d / "e2e.bin"), "PC_CARD/e2e.bin"], b"StoreFile", 14),
                 (["ls", "PC_CARD/none"], b"DirectoryRequest", 17),
                 (["get", "PC_CARD/none.txt", str(d / "none")], b"LoadFile", 16),
                 (["notify", "700"], b"ParameterRequest", 16),
                 (["mkdir", "PC_CARD/x"], b"StoreFolder", 25)]
        for argv, request, code in cases:
            with self.subTest(command=argv[0]):
                machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING], request: [status(False, code)]}))
                self.assertEqual(run_tool(machine.port, *argv), (1, f"refused (code {code})\n", ""))
        self.assertFalse((d / "none").exists())

    def test_a_parameter_nobody_publishes_is_status_1(self):
        machine = self.machine()
        rc, out, _ = run_tool(machine.port, "param", "get", "641", waits=UNANSWERED)
        self.assertEqual((rc, out), (1, "parameter 641: no value published within 0.05 s\n"))

    def test_a_request_never_sent_is_status_1_and_the_machine_is_not_asked(self):
        d = self.folder()
        (d / "big.png").write_bytes(b"p" * 65536)
        (d / "rose.exp").write_bytes(b"r")
        cases = [["put", str(d / "missing"), "PC_CARD/x"],
                 ["put", str(d / "rose.exp"), "PC_CARD/x", "--bitmap", str(d / "big.png")],
                 ["script", str(d / "missing.xml")],
                 ["param", "get", "three"],
                 ["key", "65536", "press"],
                 ["key", "five", "press"],
                 ["key", "5", "hold"],
                 ["knob", "3", "5"],
                 ["knob", "1", "five"],
                 ["knob", "1", "2147483648"],
                 ["--trace", "MGC=5", "ports"],
                 ["--trace", "MGC", "ports"],
                 ["teleport"]]
        machine = self.machine()
        for argv in cases:
            with self.subTest(argv=argv):
                rc, out, err = run_tool(machine.port, *argv)
                self.assertEqual((rc, out), (1, ""))
                self.assertIn("vyxhost: ", err)
        self.assertEqual(machine.connections, 0)


class HostToolWaits(MachineTest):
    """Acknowledges, one request at a time, asking again, and giving up."""

    def test_a_notification_is_acknowledged_at_once_and_the_reply_still_taken(self):
        change = adx(b"MachineModeChange", [(b"Mode", b"Sewing"), (b"EbyRunningAllowed", b"false")])
        machine = self.machine(by_name({b"GetMachineMode": [change, MODE_SEWING]}))
        self.assertEqual(run_tool(machine.port, "mode")[0], 0)
        self.assertEqual(machine.requests(), ["GetMachineMode", "Status"])
        self.assertEqual(adx_request(machine.messages(4)[1])[1], {b"Result": b"true"})

    def test_a_notification_is_acknowledged_whatever_the_command(self):
        d = self.folder()
        (d / "s.xml").write_bytes(b"<OBJECT/>")
        xml = '<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"onCmdExecuterSuccessful"</Successful>\r\n</Result>\r\n'
        response = b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"
        change = adx(b"MachineModeChange", [(b"Mode", b"Sewing"), (b"EbyRunningAllowed", b"true")])
        machine = self.machine(lambda port, message: [(4, change), (2, response)] if port == 2 else [])
        self.assertEqual(run_tool(machine.port, "script", str(d / "s.xml"))[0], 0)
        self.assertEqual(machine.requests(), ["Status"])
        self.assertEqual(adx_request(machine.messages(4)[0])[1], {b"Result": b"true"})

    def test_an_unanswered_request_that_changes_nothing_is_asked_once_more(self):
        asked = []

        def second_try_only(tags, trailing):
            asked.append(1)
            return [MODE_SEWING] if len(asked) == 2 else []
        machine = self.machine(by_name({b"GetMachineMode": second_try_only}))
        self.assertEqual(run_tool(machine.port, "mode", waits=UNANSWERED), (0, "Sewing\nembroidery may not run\n", ""))
        self.assertEqual(machine.requests(), ["GetMachineMode", "GetMachineMode"])

    def test_a_request_never_answered_is_asked_twice_then_status_2(self):
        machine = self.machine()
        rc, out, err = run_tool(machine.port, "ls", "PC_CARD", waits=UNANSWERED)
        self.assertEqual((rc, out), (2, ""))
        self.assertEqual(err, f"vyxhost: cannot connect to 127.0.0.1:{machine.port}: no reply within 0.3 s\n")
        self.assertEqual(machine.requests(), ["DirectoryRequest", "DirectoryRequest"])

    def test_an_unanswered_request_that_changes_the_machine_is_never_sent_again(self):
        d = self.folder()
        (d / "e2e.bin").write_bytes(b"z" * 10)
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING]}))
        rc, _, err = run_tool(machine.port, "put", str(d / "e2e.bin"), "PC_CARD/e2e.bin", waits=UNANSWERED)
        self.assertEqual(rc, 2)
        self.assertIn("no reply within 0.3 s", err)
        self.assertEqual(machine.requests(), ["GetMachineMode", "StoreFile"])

    def test_a_changing_request_waits_for_the_mode_answer(self):
        machine = self.machine(by_name({b"DeleteFile": [status(True)]}))
        rc, _, _ = run_tool(machine.port, "rm", "PC_CARD/a.txt", waits=UNANSWERED)
        self.assertEqual(rc, 2)
        self.assertEqual(machine.requests(), ["GetMachineMode", "GetMachineMode"])

    def test_a_second_answer_of_a_request_asked_twice_is_not_taken_for_the_next(self):
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING, MODE_SEWING],
                                        b"StoreFolder": [status(False, 22)]}))
        self.assertEqual(run_tool(machine.port, "mkdir", "EBY_PC_CARD/T"), (1, "refused (code 22)\n", ""))

    def test_no_reply_on_the_other_ports_is_status_2(self):
        d = self.folder()
        (d / "s.xml").write_bytes(b"<OBJECT/>")
        for argv, said in ((["script", str(d / "s.xml")], "the script still runs after 0.3 s"),
                           (["inject", "<Message/>"], "no reply within 0.3 s")):
            with self.subTest(command=argv[0]):
                machine = self.machine()
                rc, _, err = run_tool(machine.port, *argv, waits=UNANSWERED)
                self.assertEqual(rc, 2)
                self.assertIn(said, err)

    def test_a_script_is_waited_for_as_long_as_its_own_waits_and_then_the_reply(self):
        # The manual's start-key script: pauses of 1000 and 500 ms, then up to
        # 120000 ms for the stitch-out's end.
        script = TOOL.parent / "examples" / "embroidery_start_key.xml"
        xml = '<Result ID="1 "  VERSION="0 ">\r\n  <Successful>"onCmdExecuterSuccessful"</Successful>\r\n</Result>\r\n'
        response = b"<Response_CSI>" + b"%10d" % len(xml) + xml.encode() + b"</Response_CSI>"
        cases = [
            # (seconds after the request the machine answers; None: never)
            (121.5 + 14.5, (0, xml + "\n", ""), 136.0),
            (None, (2, "", "vyxhost: the script still runs after 136.5 s (its own waits 121.5 s, "
                           "then 15 s for the reply)\n"), 136.5),
        ]
        for after, expected, ended in cases:
            with self.subTest(after=after):
                def answer(clock, port, message, after=after):
                    if port == 2 and after is not None:
                        clock.at(clock.now() + after, lambda: machine.send(2, response))
                    return []
                clock, machine = self.inline(answer)
                waits = vyxhost.Waits(reply=15.0, connect_retry=0.01, clock=clock)
                self.assertEqual(run_inline(machine, "script", str(script), waits=waits), expected)
                self.assertEqual(clock.now(), ended)
                self.assertEqual(len(machine.requests(2)), 1)

    def test_a_scripts_own_wait_is_the_sum_of_its_commands_time_outs(self):
        for script, seconds in ((b"<OBJECT/>", 0.0),
                                (b"<TimeoutMs>1000</TimeoutMs><X/><TimeoutMs> 500 </TimeoutMs>", 1.5),
                                (b"<Commands><TimeoutMs>120000</TimeoutMs><Timeout>7</Timeout></Commands>", 120.0)):
            with self.subTest(script=script):
                self.assertEqual(vyxhost.script_own_wait(script), seconds)

    def test_no_listener_is_status_2_with_the_reason(self):
        spare = socket.create_server(("127.0.0.1", 0))
        port = spare.getsockname()[1]
        spare.close()
        rc, out, err = run_tool(port, "mode", waits=UNANSWERED)
        self.assertEqual((rc, out), (2, ""))
        self.assertEqual(err, f"vyxhost: cannot connect to 127.0.0.1:{port}: Connection refused\n")

    def test_a_machine_that_starts_listening_while_the_tool_waits_is_reached(self):
        spare = socket.create_server(("127.0.0.1", 0))
        port = spare.getsockname()[1]
        spare.close()
        machines = []
        late = threading.Timer(0.2, lambda: machines.append(
            FakeMachine(by_name({b"GetMachineMode": [MODE_SEWING]}), port=port)))
        late.start()
        self.addCleanup(lambda: [m.close() for m in machines])
        self.assertEqual(run_tool(port, "mode"), (0, "Sewing\nembroidery may not run\n", ""))
        late.join()

    def test_a_link_held_by_another_host_is_status_2_when_it_stays_held(self):
        held = socket.create_server(("127.0.0.1", 0))
        self.addCleanup(held.close)
        rc, _, err = run_tool(held.getsockname()[1], "mode", waits=UNANSWERED)
        self.assertEqual(rc, 2)
        self.assertIn("no reply within 0.3 s", err)

    def test_a_connection_dropped_before_it_was_served_is_made_again(self):
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING]}), drop=1)
        self.assertEqual(run_tool(machine.port, "mode")[0], 0)
        self.assertEqual(machine.connections, 2)

    def test_the_machine_closing_the_link_mid_request_is_status_2(self):
        machine = self.machine(lambda port, message: None)
        rc, _, err = run_tool(machine.port, "mode", waits=UNANSWERED)
        self.assertEqual(rc, 2)
        self.assertEqual(err, f"vyxhost: cannot connect to 127.0.0.1:{machine.port}: "
                              "the machine closed the connection\n")
        self.assertEqual(machine.requests(), ["GetMachineMode"])


class HostToolClosedOutput(MachineTest):
    """The reader of the tool's output goes before the answer is printed
    (`vyxhost.py ... | head`): the tool ends at once, without a word on
    standard error, with 141 as a filter that the closed pipe ended, and a
    command that subscribed first unsubscribes."""

    def test_the_tool_ends_quietly_when_its_output_is_closed(self):
        item = field(b"Id") + field(u32(1)) + field(b"Value") + field(b"700 ")
        entries = [(b"File", field(b"Name") + field(b"A%d.BIN" % n) + field(b"Size") + field(b"1")
                    + field(b"Type") + field(b"unknown")) for n in range(3)]
        closed = threading.Event()

        def after_close(frames_):
            closed.wait(10)
            return frames_

        cases = [
            (["ls", "PC_CARD"], ["DirectoryRequest"], None),
            (["notify", "1", "30"],
             ["GetMachineMode", "ParameterRequest", "Status", "GetMachineMode", "ParameterRequest"], b"remove"),
        ]
        for argv, requests, last_action in cases:
            with self.subTest(command=argv[0]):
                closed.clear()
                machine = self.machine(by_name({
                    b"GetMachineMode": [MODE_SEWING],
                    b"DirectoryRequest": lambda tags, _: after_close([adx(b"DirectoryInfo", entries)]),
                    b"ParameterRequest": lambda tags, _: [status(True)] + (
                        after_close([adx(b"ParameterData", [(b"Parameter", item)])])
                        if tags[b"Action"] == b"notify" else [])}))
                tool = subprocess.Popen(
                    [sys.executable, str(TOOL), "--port", str(machine.port), "--timeout", "30", *argv],
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                tool.stdout.close()
                closed.set()
                try:
                    rc = tool.wait(60)
                finally:
                    err = tool.stderr.read().decode()
                    tool.stderr.close()
                self.assertEqual((rc, err), (141, ""))
                self.assertEqual(machine.requests(), requests)
                if last_action is not None:
                    self.assertEqual(adx_request(machine.messages(4)[-1])[1].get(b"Action"), last_action)


def run_session(port, lines, waits=ANSWERED):
    """(exit status, standard output, standard error) of a session that
    reads the lines; its options name the port."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err), \
            unittest.mock.patch.object(sys, "stdin", io.StringIO(lines)):
        rc = vyxhost.main(["--port", str(port), "session"], waits=waits)
    return rc, out.getvalue(), err.getvalue()


class HostToolSession(MachineTest):
    """A session runs the commands it reads one a line as runs of the tool
    would, each on a connection of its own, and follows each answer with
    its status."""

    def test_each_command_is_answered_and_followed_by_its_status(self):
        d = self.folder()
        (d / "s.xml").write_bytes(b"<OBJECT>x</OBJECT>")
        result = b'<Result><Successful>"onCmdExecuterFailed"</Successful></Result>'
        failed = b"<Response_CSI>" + b"%10d" % len(result) + result + b"</Response_CSI>"

        def answer(port, message):
            if port == 2:
                return [(2, failed)]
            return by_name({b"GetMachineMode": [MODE_SEWING]})(port, message)
        machine = self.machine(answer)
        rc, out, err = run_session(machine.port, f"mode\n\nscript {d / 's.xml'}\nkey five press\nmode\n")
        self.assertEqual(rc, 0)
        lines = out.splitlines()
        self.assertEqual(lines[:3], ["Sewing", "embroidery may not run", "vyxhost: exit status 0"])
        self.assertIn("onCmdExecuterFailed", out)
        self.assertEqual(lines[-5:], ["vyxhost: exit status 1", "vyxhost: exit status 1", "Sewing",
                                      "embroidery may not run", "vyxhost: exit status 0"])
        self.assertEqual(out.count("vyxhost: exit status"), 4)
        self.assertIn("not a key code", err)
        self.assertEqual(machine.requests(), ["GetMachineMode", "GetMachineMode"])
        self.assertEqual(machine.connections, 3)

    def test_words_are_quoted_as_in_a_shell_and_an_open_quote_goes_on_on_the_next_line(self):
        answer = '<MessageId>12 </MessageId> <MessageName>"CMsgValue"</MessageName> '
        machine = self.machine(lambda port, message: [(6, text_message(answer))] if port == 6 else [])
        text = '<Message TYPE="CMsgValue"> <Name> "it\'s" </Name>\n<Value> \\ $HOME </Value> </Message>'
        rc, out, _ = run_session(machine.port, "inject '" + text.replace("'", "'\\''") + "'\n")
        self.assertEqual((rc, out), (0, answer.rstrip() + "\nvyxhost: exit status 0\n"))
        self.assertEqual(machine.requests(6), [text_message(text)])

    def test_a_commands_own_options_come_after_the_sessions(self):
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING]}))
        other = self.machine(by_name({b"GetMachineMode": [MODE_SEWING]}))
        rc, out, _ = run_session(machine.port, f"--port {other.port} mode\nmode\n")
        self.assertEqual((rc, out.count("Sewing\n")), (0, 2))
        self.assertEqual((machine.connections, other.connections), (1, 1))

    def test_a_session_in_a_session_and_a_quote_never_closed_are_status_1(self):
        machine = self.machine()
        rc, out, err = run_session(machine.port, "session\nmode 'Sewing\n")
        self.assertEqual((rc, out), (0, "vyxhost: exit status 1\nvyxhost: exit status 1\n"))
        self.assertIn("a session runs no session", err)
        self.assertIn("quote is never closed", err)
        self.assertEqual(machine.connections, 0)

    def test_the_session_ends_at_once_when_the_reader_of_its_output_goes(self):
        machine = self.machine(by_name({b"GetMachineMode": [MODE_SEWING]}))
        session = subprocess.Popen([sys.executable, str(TOOL), "--port", str(machine.port), "session"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        session.stdout.close()
        session.stdin.write(b"mode\n")
        session.stdin.flush()
        try:
            rc = session.wait(60)
        finally:
            err = session.stderr.read().decode()
            session.stderr.close()
            session.stdin.close()
        self.assertEqual((rc, err), (141, ""))


if __name__ == "__main__":
    unittest.main()
