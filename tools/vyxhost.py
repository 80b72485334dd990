#!/usr/bin/env python3
"""A host program for the emulator's host link (TCP on 127.0.0.1).

    vyxhost.py [--port N] [--timeout S] COMMAND ...

    ports                         lists the protocol ports open on the machine
    script FILE                   runs the XML command script FILE and prints the response
    mode                          prints the machine's run mode (data exchange, port 4)
    devices                       lists the storage devices with their free and total bytes
    change ID TEXT                asks the owner of parameter ID to take the value TEXT
    notify ID [SECONDS]           prints the changes of parameter ID (until Ctrl+C)
    ls PATH                       lists a folder of a storage device (PC_CARD/Designs)
    get PATH [LOCAL]              copies a file of a storage device to LOCAL (default: its name here)
    exists PATH                   tells whether a file exists (the machine looks only in
                                  EmbroideryUserDesigns)
    rm PATH                       deletes a file of a storage device
    rmdir PATH                    deletes an empty folder (only on EBY_PC_CARD)
    put LOCAL PATH [--bitmap FILE] [--design-info FILE] [--stitch-out]
                                  stores the file LOCAL as PATH, with a thumbnail and
                                  colour information; --stitch-out hands the design to the
                                  embroidery side to stitch out instead
    mkdir PATH                    creates a folder (only on EBY_PC_CARD)
    mv PATH NEWNAME               renames a file
    param get ID                  prints the parameter's published value: "4 ID VALUE"
    param watch ID [SECONDS]      prints the value and every change (until Ctrl+C)
    param set ID NUMBER           asks the parameter's owner for the value, prints what it publishes
                                  (a value the machine refuses: "parameter ID: refused: WHY")
    param save                    has the parameter settings saved
    inject TEXT                   sends the channel message written as attribute XML
                                  (<Message TYPE="CMsg..."> ... </Message>), prints the answer
    listen CLASS [SECONDS]        prints every message of the class (until Ctrl+C)
    key CODE press|release|click  presses or releases the panel's key CODE as the window's key
                                  item "Key<CODE>" does (click: press, 100 ms, release)
    knob CODE DELTA               turns the panel's knob CODE (1 upper, 2 lower) from its rest by
                                  DELTA ticks: sets the window's knob item "Knob<CODE>" to DELTA
    design load PATH [--characters TEXT] [--text TEXT]
                                  loads the design file PATH into the hoop (a script on port 2),
                                  prints its id, layers, entries and extent; with --characters
                                  PATH is a lettering font whose layers stand for the characters
                                  of TEXT in their order, and --text lays TEXT out with it (in
                                  both a character may be written by its code as &#N;)
    design scale FACTOR [--design ID]
                                  scales the design ID (default 0: all designs) about its centre
                                  and waits until its stitches are recalculated
    design svg PATH [--hoop ID]   draws the designs, framed by the outline of hoop type ID, as PATH
    design exp PATH               writes the designs as PATH with the colour file ".inf" beside it
    design clear                  removes every design from the hoop
    session                       reads commands from standard input, one a line (the words
                                  of the command as a POSIX shell quotes them), runs each as
                                  the tool run with them does, on a connection of its own, and
                                  after its answer prints "vyxhost: exit status N", its status;
                                  the options before "session" go before each command's own

    --trace SOURCE=LEVEL          (before the command; repeatable) raises the machine's trace
                                  source SOURCE to LEVEL (0 to 4, or Off, Fatal, Error, Warning,
                                  Info) while the command runs, as a host monitor does; after the
                                  command the tool waits until each raised source has written a
                                  line (on the machine's log). The machine sets every level back
                                  once it notices that the tool left (the Monitor link's frame
                                  time-out, 10 s after its next line).

What the machine answers goes to standard output (a file's bytes to the file
named). Exit status: 0 when the machine carried the request out; 1 when it
refused (printed: "refused (code N)", an injection answered -1, a failed
script, no value published for a parameter, a trace source it does not have,
no line of a raised source within the time-out) or when the request was never
sent (a wrong argument, a local file that cannot be read); 2 when there is no
link or no reply within the time-out (15 s): "vyxhost: cannot connect to
127.0.0.1:PORT: REASON" on standard error; 141 when the reader of the output
went before it was all written (`... | head`), which ends the tool at once
and without a word, as it ends a filter.

The port is --port, else the environment variable VYX_HOST_PORT, else 58099.
The link has no authentication: it is for programs on this computer only.
"""

import argparse
import contextlib
import errno
import os
import re
import select
import shlex
import socket
import struct
import sys
import time
from collections import deque
from dataclasses import dataclass, field

EXIT_DONE = 0
EXIT_REFUSED = 1
EXIT_NO_LINK = 2
# The reader of the output went (`... | head`): the status a shell gives a
# filter that the closed pipe ended (128 + SIGPIPE).
EXIT_OUTPUT_CLOSED = 141

HEADER = struct.Struct("<BBBI")
MAX_PAYLOAD = 1886
CONTROL_PORT = 0
PARAMETER_PORT = 1
SCRIPT_PORT = 2
ADX_PORT = 4
FORWARD_PORT = 5
INJECT_PORT = 6
TRACE_RECORD_PORT = 80
MONITOR_PORT = 81
MONITOR_CARRIER_PORT = 89
PING = 4


class Clock:
    """The tool's time: every deadline, pause and wait for the link goes
    through it (tests pass one that runs on virtual time)."""

    def now(self):
        return time.monotonic()

    def sleep(self, seconds):
        time.sleep(seconds)

    def readable(self, sock, seconds):
        """Whether the socket has bytes to read (or its end) within the seconds."""
        ready, _, _ = select.select([sock], [], [], max(seconds, 0.0))
        return bool(ready)


@dataclass
class Waits:
    """How long the tool waits, in seconds, and on which clock; tests pass
    tiny values or a clock of their own."""

    # For the link and for each reply: past it the tool gives up (status 2).
    reply: float = 15.0
    # The data exchange's pause after a notification nobody acknowledged: a
    # request that crossed the notification was dropped and is asked again
    # once the machine serves again.
    offline_pause: float = 2.0
    # What the reply of a request may take beyond that pause.
    reply_travel: float = 0.5
    # How long a parameter request waits for the values it asked for.
    parameter: float = 2.0
    # Between two tries to reach a link that is not listening (yet).
    connect_retry: float = 0.1
    # How long `key CODE click` holds the key.
    key_click: float = 0.1
    # Between two requests for the trace sources that stay unanswered.
    monitor_retry: float = 2.0
    # The longest the tool stays silent on the link while it waits (listen,
    # watch, notify): the machine drops a host that sends no whole frame for
    # 30 s, so a ping goes out after this long without a message sent.
    keep_alive: float = 10.0
    clock: Clock = field(default_factory=Clock)

    @property
    def first_try(self):
        return self.offline_pause + self.reply_travel


# How long after its last frame a message that is still being joined counts
# as still coming.
STILL_COMING = 2.0


class LinkError(Exception):
    """No link, or no reply in time: exit status 2."""


class Refused(Exception):
    """The machine refused; the text is its answer, printed: exit status 1."""


class LocalError(Exception):
    """A request that was never sent (arguments, local files): exit status 1."""


class Dropped(LinkError):
    """The machine closed the connection."""


class StillRunning(LinkError):
    """A script that has not ended within its own waits and the reply's: exit
    status 2, the link itself being fine."""


def encode_frames(port, message):
    """The frames of one message of a port."""
    frames, offset = [], 0
    while True:
        piece = message[offset:offset + MAX_PAYLOAD]
        offset += len(piece)
        last = offset >= len(message)
        frames.append(HEADER.pack(port, 0, 1 if last else 0, len(piece)) + piece)
        if last:
            return b"".join(frames)


class HostLink:
    """One connection: messages of numbered ports cut into frames and joined
    again; whole messages of ports nobody waits for yet are kept."""

    def __init__(self, sock, waits=None):
        waits = waits or Waits()
        self.sock = sock
        # Reading waits on the clock; a send that the machine does not take
        # gives up after the reply's wait.
        self.sock.settimeout(waits.reply)
        self.clock = waits.clock
        self.received = bytearray()
        self.joining = {}
        self.waiting = {}
        self.keep_alive = waits.keep_alive
        self.last_sent = self.clock.now()
        self.last_received = self.last_sent
        # Pings sent to stay on the link whose answers have not come yet.
        self.keep_alive_pings = 0

    @classmethod
    def open(cls, port, waits):
        """A link the machine serves: connected and its ping answered within
        the wait. A listener that is not there yet, or a connection dropped
        before it was served (another host held the link), is tried again."""
        clock = waits.clock
        deadline = clock.now() + waits.reply
        while True:
            left = deadline - clock.now()
            try:
                sock = socket.create_connection(("127.0.0.1", port), timeout=max(left, 0.001))
            except socket.timeout as e:
                raise LinkError(f"no reply within {waits.reply:g} s") from e
            except OSError as e:
                if e.errno in (errno.ECONNREFUSED, errno.ECONNRESET) and left > waits.connect_retry:
                    clock.sleep(waits.connect_retry)
                    continue
                raise LinkError(e.strerror or str(e)) from e
            # Small requests answered one at a time: none waits for the
            # acknowledgement of the one before (a local socket has no delay).
            if sock.family != socket.AF_UNIX:
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            link = cls(sock, waits)
            try:
                link.send(CONTROL_PORT, struct.pack("<I", PING))
                while link.receive_until(CONTROL_PORT, deadline, waits) != struct.pack("<I", PING):
                    pass
                return link
            except Dropped:
                link.close()
                if deadline - clock.now() <= waits.connect_retry:
                    raise
                clock.sleep(waits.connect_retry)

    def close(self):
        self.sock.close()

    def send(self, port, message):
        try:
            self.sock.sendall(encode_frames(port, message))
        except OSError as e:
            raise Dropped(e.strerror or str(e)) from e
        self.last_sent = self.clock.now()

    def _stay(self):
        """A ping when the tool has been silent for the keep-alive time; the
        seconds until the next one is due."""
        quiet = self.clock.now() - self.last_sent
        if quiet >= self.keep_alive:
            self.send(CONTROL_PORT, struct.pack("<I", PING))
            self.keep_alive_pings += 1
            quiet = 0.0
        return self.keep_alive - quiet

    def _fill(self, count, seconds):
        """At least count bytes received, each read waiting the seconds at
        most; a time-out (socket.timeout) keeps what came."""
        while len(self.received) < count:
            if not self.clock.readable(self.sock, seconds):
                raise socket.timeout("no bytes within the wait")
            try:
                chunk = self.sock.recv(65536)
            except OSError as e:
                raise Dropped(e.strerror or str(e)) from e
            if not chunk:
                raise Dropped("the machine closed the connection")
            self.received += chunk
            self.last_received = self.clock.now()

    def _receive_frame(self, seconds):
        """The next whole message of any port, or None while one is still being joined."""
        self._fill(HEADER.size, seconds)
        port, _reserved, last, length = HEADER.unpack_from(self.received)
        if length == 0 or length > MAX_PAYLOAD + 7:
            raise LinkError(f"the machine sent a frame of {length} bytes")
        self._fill(HEADER.size + length, seconds)
        payload = bytes(self.received[HEADER.size:HEADER.size + length])
        del self.received[:HEADER.size + length]
        self.joining.setdefault(port, []).append(payload)
        if last:
            return port, b"".join(self.joining.pop(port))
        return None

    def receive_until(self, wanted, deadline, waits=None):
        """The next message of the port before the deadline (on the link's
        clock; None: no end); when the deadline passes, None, or LinkError when
        waits are given. A message of the port that is still coming (its last
        frame came within the last STILL_COMING seconds: a large file, say)
        is waited for past the deadline."""
        while True:
            queue = self.waiting.get(wanted)
            if queue:
                return queue.popleft()
            left = None if deadline is None else deadline - self.clock.now()
            if left is not None and left <= 0 and self.joining.get(wanted):
                left = self.last_received + STILL_COMING - self.clock.now()
            if left is not None and left <= 0:
                if waits is not None:
                    raise LinkError(f"no reply within {waits.reply:g} s")
                return None
            due = self._stay()
            try:
                whole = self._receive_frame(max(0.001, due if left is None else min(left, due)))
            except socket.timeout:
                continue
            if whole is not None:
                self._take(*whole)

    def _take(self, port, message):
        # Whatever the command, a notification of the data exchange is
        # acknowledged as soon as it is whole: the machine waits 1000 ms for
        # it and pauses 2000 ms without it.
        if port == ADX_PORT and adx_is_notification(message):
            self.send(ADX_PORT, adx_frame(ADX_ACKNOWLEDGE))
        if port == CONTROL_PORT and message == struct.pack("<I", PING) and self.keep_alive_pings > 0:
            self.keep_alive_pings -= 1
            return
        self.waiting.setdefault(port, deque()).append(message)


# --- port 0: the open ports ---

def list_ports(link, waits):
    # Monitoring reports every open port as (1, number); the answer to the
    # ping comes after all of them.
    link.send(CONTROL_PORT, struct.pack("<I", 3))
    link.send(CONTROL_PORT, struct.pack("<I", PING))
    deadline = link.clock.now() + waits.reply
    ports = []
    while True:
        message = link.receive_until(CONTROL_PORT, deadline, waits)
        values = struct.unpack(f"<{len(message) // 4}I", message[: len(message) // 4 * 4])
        if values == (PING,):
            return ports
        if len(values) == 2 and values[0] == 1:
            ports.append(values[1])


# --- port 2: command scripts ---

SCRIPT_START, SCRIPT_END = b"<CSI_Command>", b"</CSI_Command>"
RESPONSE_START, RESPONSE_END = b"<Response_CSI>", b"</Response_CSI>"
SCRIPT_FAILED = "onCmdExecuterFailed"


def script_request(script):
    return SCRIPT_START + b"%10d" % len(script) + script + SCRIPT_END


def script_response_text(response):
    if not response.startswith(RESPONSE_START) or not response.endswith(RESPONSE_END):
        raise LinkError("the machine's answer on port 2 is not a script response")
    body = response[len(RESPONSE_START):-len(RESPONSE_END)]
    try:
        length = int(body[:10])
    except ValueError as e:
        raise LinkError("the script response has no length") from e
    return body[10:10 + length].decode("utf-8", "replace")


SCRIPT_TIMEOUT = re.compile(rb"<TimeoutMs>\s*(\d+)\s*</TimeoutMs>")


def script_own_wait(script):
    """The seconds a script may take by its own commands: the time-outs of
    its commands (a pause, a wait for a message, a mode or a value) added up."""
    return sum(int(ms) for ms in SCRIPT_TIMEOUT.findall(script)) / 1000.0


def run_script(link, script, waits):
    """The script's response. The tool waits as long as the script's own
    waits and the reply's wait after them; a script that has not answered
    by then is named as still running."""
    own = script_own_wait(script)
    link.send(SCRIPT_PORT, script_request(script))
    response = link.receive_until(SCRIPT_PORT, link.clock.now() + own + waits.reply)
    if response is None:
        raise StillRunning(f"the script still runs after {own + waits.reply:g} s (its own waits "
                           f"{own:g} s, then {waits.reply:g} s for the reply)")
    text = script_response_text(response)
    if f'<Successful>"{SCRIPT_FAILED}"</Successful>' in text:
        raise Refused(text)
    return text


# --- port 2: the designs in the hoop, through the embroidery control's script commands ---

DESIGN_FACTS = re.compile(r'<Key>"([^"]*)"</Key>.*?<VariableValue>\s*([^<\s]+)', re.S)


def script_text(text):
    """The text as a script's quoted value."""
    if any(c in text for c in "<>&"):
        raise LocalError(f"a script cannot carry {text!r}: it holds one of < > &")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def lettering_text(text):
    """Characters or a text for a lettering font as a script's quoted value.

    The script's quoted text ends at its first inner double quote, and the
    font reads "&#N;" as the character of code N: so a double quote, and
    every character outside printable ASCII, goes as its reference; a byte
    the command line could not decode goes as the character the font reads
    for that byte (0x80: the euro sign). Nothing is refused."""
    out = []
    for c in text:
        code = ord(c)
        if 0xDC80 <= code <= 0xDCFF:
            code = 0x20AC if code == 0xDC80 else code - 0xDC00
        if c == "\\":
            out.append("\\\\")
        elif c == '"' or not 0x20 <= code <= 0x7E:
            out.append(f"&#{code};")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def one_command_script(command, attributes=()):
    body = "".join(f"<{name}>{value}</{name}>" for name, value in attributes)
    return (f'<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="{command}">'
            f'{body}</Element></Commands></CCmdComposite></OBJECT>').encode()


def design_script(args):
    """The script of a design command, made before the link is opened."""
    if args.action == "load":
        attributes = [("Path", script_text(args.path))]
        attributes += [(name, lettering_text(value)) for name, value in
                       (("Characters", args.characters), ("Text", args.text)) if value]
        return one_command_script("CCmdUEPLoadDesign", attributes)
    if args.action == "scale":
        factor = f"{args.factor:.6f}"
        return one_command_script("CCmdUEPTransformDesign", [
            ("DesignId", str(args.design)), ("ScaleX", factor), ("ScaleY", factor),
            ("Angle", "0"), ("MoveX", "0"), ("MoveY", "0")])
    if args.action in ("svg", "exp"):
        return one_command_script("CCmdUEPExportDesign", [
            ("Path", script_text(args.path)), ("Kind", f'"{args.action}"'),
            ("HoopId", str(getattr(args, "hoop", 0)))])
    return one_command_script("CCmdUEPClearDesigns")


def design_facts(response):
    """What a load tells of the design, from the variables of its response."""
    found = {name: value for name, value in DESIGN_FACTS.findall(response)}
    try:
        v = {name: int(float(found[name])) for name in
             ("DesignId", "Layers", "Entries", "Left", "Bottom", "Right", "Top")}
    except (KeyError, ValueError) as e:
        raise LinkError("the load's response holds no design") from e
    return (f"design {v['DesignId']}: {v['Layers']} layers, {v['Entries']} entries, "
            f"from {v['Left']},{v['Bottom']} to {v['Right']},{v['Top']}")


def run_design(link, args, waits):
    response = run_script(link, args.script, waits)
    return design_facts(response) if args.action == "load" else "done"


def positive_factor(text):
    try:
        factor = float(text)
    except ValueError as e:
        raise argparse.ArgumentTypeError(f"not a number: {text}") from e
    if not factor > 0 or factor == float("inf"):
        raise argparse.ArgumentTypeError(f"a scale is a number above 0: {text}")
    return factor


# --- port 4: data exchange ---

ADX_MAGIC = b"\xAA\x77\x23\x55"
ADX_NOTIFICATIONS = (b"MachineState", b"MachineModeChange", b"ParameterData")


def adx_field(data):
    return struct.pack("<I", len(data)) + data


def adx_tags(tags):
    return b"".join(adx_field(key) + adx_field(value) for key, value in tags)


def adx_message(name, tags=()):
    return adx_field(name) + adx_field(adx_tags(tags))


def adx_frame(message):
    return ADX_MAGIC + struct.pack("<I", len(message)) + message


def adx_parse_tags(block):
    """[(key, value bytes)] of a tag block."""
    tags, at = [], 0
    while at + 4 <= len(block):
        (k,) = struct.unpack_from("<I", block, at)
        key = block[at + 4:at + 4 + k]
        at += 4 + k
        if at + 4 > len(block):
            raise LinkError("a tag of the machine's message is cut short")
        (v,) = struct.unpack_from("<I", block, at)
        tags.append((key, block[at + 4:at + 4 + v]))
        at += 4 + v
    return tags


def adx_parse(payload):
    """(name, tags, trailing bytes) of a message."""
    if len(payload) < 8:
        raise LinkError("the machine sent a data-exchange message without a name")
    (n,) = struct.unpack_from("<I", payload, 0)
    name = payload[4:4 + n]
    if len(payload) < 8 + n:
        raise LinkError("the machine sent a data-exchange message without tags")
    (m,) = struct.unpack_from("<I", payload, 4 + n)
    return name, adx_parse_tags(payload[8 + n:8 + n + m]), payload[8 + n + m:]


def adx_unframe(frame):
    """The payload of a port-4 frame (bytes before the magic are skipped)."""
    at = frame.find(ADX_MAGIC)
    if at < 0 or len(frame) < at + 8:
        raise LinkError("the machine sent a port-4 message without a frame")
    (length,) = struct.unpack_from("<I", frame, at + 4)
    return frame[at + 8:at + 8 + length]


ADX_ACKNOWLEDGE = adx_message(b"Status", [(b"Result", b"true")])


def adx_is_notification(frame):
    try:
        return adx_parse(adx_unframe(frame))[0] in ADX_NOTIFICATIONS
    except (LinkError, struct.error):
        return False


def adx_status_code(tags):
    """(True when "Result" is "true", the code of "Message" or None)."""
    values = dict(tags)
    message = values.get(b"Message", b"")
    code = struct.unpack("<I", message)[0] if len(message) == 4 else None
    return values.get(b"Result") == b"true", code


def refusal_text(code):
    return f"refused (code {code})"


class DataExchange:
    """Requests and replies on port 4, one request at a time (the link has
    acknowledged the notifications already). A request that changes nothing is asked once
    more when the first try stays unanswered (it crossed a notification and
    the machine dropped it); one that changes the machine is sent once, after
    the machine has answered "GetMachineMode"."""

    def __init__(self, link, waits, on_notification=None):
        self.link = link
        self.waits = waits
        self.on_notification = on_notification

    def send(self, message):
        self.link.send(ADX_PORT, adx_frame(message))

    def poll(self, seconds, wanted=()):
        """Takes messages for the time given (None: no end); the first reply
        named in wanted, or None. Replies of other names (the second answer
        of a request asked twice) are passed over."""
        deadline = None if seconds is None else self.link.clock.now() + seconds
        while True:
            frame = self.link.receive_until(ADX_PORT, deadline)
            if frame is None:
                return None
            name, tags, trailing = adx_parse(adx_unframe(frame))
            if name in ADX_NOTIFICATIONS:
                if self.on_notification:
                    self.on_notification(name, tags)
                continue
            if name in wanted:
                return name, tags, trailing

    def ask(self, message, wanted):
        """A request that changes nothing."""
        self.send(message)
        reply = self.poll(min(self.waits.first_try, self.waits.reply), wanted)
        if reply is None:
            self.send(message)
            reply = self.poll(max(self.waits.reply - self.waits.first_try, 0.0), wanted)
        return self._answered(reply)

    def order(self, message, wanted):
        """A request that changes the machine: never sent twice."""
        self.ask(adx_message(b"GetMachineMode"), (b"MachineMode", b"Status"))
        self.send(message)
        return self._answered(self.poll(self.waits.reply, wanted))

    def _answered(self, reply):
        if reply is None:
            raise LinkError(f"no reply within {self.waits.reply:g} s")
        name, tags, _trailing = reply
        if name == b"Status":
            done, code = adx_status_code(tags)
            if not done:
                raise Refused(refusal_text(code))
        return reply


def status_done(reply):
    """ "done" for a "Status" reply that says true (a refusal was raised)."""
    name = reply[0]
    if name != b"Status":
        raise LinkError(f"the machine answered {name.decode(errors='replace')} instead of Status")
    return "done"


def adx_mode(exchange):
    name, tags, _ = exchange.ask(adx_message(b"GetMachineMode"), (b"MachineMode", b"Status"))
    values = dict(tags)
    if name != b"MachineMode":
        raise LinkError("the machine's answer is not a machine mode")
    allowed = values.get(b"EbyRunningAllowed", b"false") == b"true"
    return [values.get(b"Mode", b"").decode(), "embroidery may run" if allowed else "embroidery may not run"]


def adx_devices(exchange):
    name, tags, _ = exchange.ask(adx_message(b"GetDeviceList"), (b"DeviceList", b"Status"))
    if name != b"DeviceList":
        raise LinkError("the machine's answer is not a device list")
    lines = []
    for key, value in tags:
        if key != b"Device":
            continue
        d = dict(adx_parse_tags(value))
        state = "available" if d.get(b"Available") == b"true" else "not available"
        lines.append(f"{d.get(b'Name', b'').decode()}  {state}  free {d.get(b'FreeSpace', b'').decode()}"
                     f"  total {d.get(b'TotalSpace', b'').decode()}")
    return lines


def adx_change(exchange, ident, text):
    message = adx_message(b"ChangeParameter", [(b"Id", struct.pack("<I", ident)), (b"Value", text.encode())])
    return [status_done(exchange.order(message, (b"Status",)))]


def adx_parameter_text(tags):
    items = []
    for key, value in tags:
        if key != b"Parameter":
            continue
        fields = []
        for k, v in adx_parse_tags(value):
            shown = str(struct.unpack("<I", v)[0]) if k == b"Id" and len(v) == 4 else v.decode(errors="replace").strip()
            fields.append(f"{k.decode()}={shown}")
        items.append(" ".join(fields))
    return items


def adx_notify(exchange, ident, seconds):
    def show(name, tags):
        if name == b"ParameterData":
            for item in adx_parameter_text(tags):
                print(f"ParameterData {item}", flush=True)

    exchange.on_notification = show
    request = [(b"ParameterId", struct.pack("<I", ident))]
    exchange.order(adx_message(b"ParameterRequest", request + [(b"Action", b"notify")]), (b"Status",))
    try:
        exchange.poll(seconds)
    except KeyboardInterrupt:
        pass
    finally:
        # Also when the reader of the output went (`... | head`).
        exchange.order(adx_message(b"ParameterRequest", request + [(b"Action", b"remove")]), (b"Status",))
    return []


def adx_path(path):
    return [(b"Path", path.encode())]


def adx_ls(exchange, path):
    _, tags, _ = exchange.ask(adx_message(b"DirectoryRequest", adx_path(path)), (b"DirectoryInfo", b"Status"))
    lines = []
    for key, value in tags:
        d = {k.decode(errors="replace"): v.decode(errors="replace") for k, v in adx_parse_tags(value)}
        locked = "  read-only" if d.get("ReadOnly") == "true" else ""
        if key == b"Directory":
            lines.append(f"{d.get('Name', '')}/{locked}")
        elif key == b"File":
            lines.append(f"{d.get('Name', '')}  {d.get('Size', '')}  {d.get('Type', '')}{locked}")
    return lines


def local_name(stored):
    """A file name of this computer for a name the machine sent: its last part only."""
    name = stored.replace("\\", "/").rsplit("/", 1)[-1]
    return name if name not in ("", ".", "..") else "download"


def adx_get(exchange, path, local):
    name, tags, data = exchange.ask(adx_message(b"LoadFile", adx_path(path)), (b"LoadResult", b"Status"))
    if name != b"LoadResult":
        raise LinkError("the machine's answer is not a loaded file")
    values = dict(tags)
    target = local or local_name(values.get(b"FileName", b"").decode(errors="replace"))
    try:
        with open(target, "wb") as f:
            f.write(data)
    except OSError as e:
        raise LocalError(f"cannot write {target}: {e.strerror or e}") from e
    kind = values.get(b"Type", b"").decode(errors="replace")
    colours = f", {len(values[b'DesignInfo'])} bytes of colour information" if b"DesignInfo" in values else ""
    return [f"{target}: {len(data)} bytes ({kind}{colours})"]


def adx_exists(exchange, path):
    name, tags, _ = exchange.ask(adx_message(b"FileExist", adx_path(path)), (b"FileExistResult", b"Status"))
    if name != b"FileExistResult":
        raise LinkError("the machine's answer is not a file-exists result")
    values = dict(tags)
    found = "found" if values.get(b"FileFound") == b"true" else "not found"
    return [f"{values.get(b'FileName', b'').decode(errors='replace')}  {found}"]


# What one message of the link may hold; the request's name and tags count.
ADX_MAX_MESSAGE = 4 << 20
# What a thumbnail or the colour information may hold.
ADX_MAX_PROPERTY = 65535


def read_local(path, what):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise LocalError(f"cannot read the {what} {path}: {e.strerror or e}") from e


def put_request(local, path, bitmap, design_info, stitch_out=False):
    """The "StoreFile" request of a local file, read and checked before the link is opened."""
    data = read_local(local, "file")
    tags = adx_path(path)
    if stitch_out:
        tags.append((b"Action", b"stitchout"))
    for key, name in ((b"DesignInfo", design_info), (b"Bitmap", bitmap)):
        if name is None:
            continue
        value = read_local(name, "thumbnail" if key == b"Bitmap" else "colour information")
        if len(value) > ADX_MAX_PROPERTY:
            raise LocalError(f"{name} has {len(value)} bytes; the machine takes at most {ADX_MAX_PROPERTY}")
        tags.append((key, value))
    message = adx_message(b"StoreFile", tags) + data
    if len(adx_frame(message)) > ADX_MAX_MESSAGE:
        raise LocalError(f"{local} is too large for one message of the link "
                         f"({ADX_MAX_MESSAGE} bytes with the request)")
    return message


def run_data_exchange(link, args, waits):
    exchange = DataExchange(link, waits)
    if args.command == "put":
        return [status_done(exchange.order(args.request, (b"Status",)))]
    if args.command == "mkdir":
        return [status_done(exchange.order(adx_message(b"StoreFolder", adx_path(args.path)), (b"Status",)))]
    if args.command == "mv":
        tags = [(b"SourcePath", args.path.encode()), (b"DestinationName", args.new_name.encode())]
        return [status_done(exchange.order(adx_message(b"RenameFile", tags), (b"Status",)))]
    if args.command in ("rm", "rmdir"):
        command = b"DeleteFile" if args.command == "rm" else b"DeleteFolder"
        return [status_done(exchange.order(adx_message(command, adx_path(args.path)), (b"Status",)))]
    if args.command == "ls":
        return adx_ls(exchange, args.path)
    if args.command == "get":
        return adx_get(exchange, args.path, args.local)
    if args.command == "exists":
        return adx_exists(exchange, args.path)
    if args.command == "mode":
        return adx_mode(exchange)
    if args.command == "devices":
        return adx_devices(exchange)
    if args.command == "change":
        return adx_change(exchange, args.id, args.text)
    return adx_notify(exchange, args.id, args.seconds)


# --- port 1: parameters; ports 5 and 6: channel messages ---

def port_string(text):
    data = text.encode("utf-8")
    if len(data) > 0xFFFF:
        raise LocalError("the text is longer than 65535 bytes")
    return struct.pack("<H", len(data)) + data


def read_port_string(message):
    if len(message) < 2:
        raise LinkError("the machine sent a message without a text")
    (length,) = struct.unpack("<H", message[:2])
    return message[2:2 + length].decode("utf-8", "replace")


def parameter_request(command, ident, *values):
    return struct.pack(f"<{2 + len(values)}i", command, ident, *values)


# The machine's answer to a change it refused on port 1.
PARAMETER_REFUSAL = 6


def parameter_messages(link, seconds):
    """Parameter messages ("4 ID VALUE") until the time is up (None: no end)."""
    deadline = None if seconds is None else link.clock.now() + seconds
    while True:
        message = link.receive_until(PARAMETER_PORT, deadline)
        if message is None:
            return
        yield read_port_string(message)


def param_get(link, ident, waits):
    link.send(PARAMETER_PORT, parameter_request(1, ident))
    try:
        for text in parameter_messages(link, waits.parameter):
            return text
        raise Refused(f"parameter {ident}: no value published within {waits.parameter:g} s")
    finally:
        link.send(PARAMETER_PORT, parameter_request(2, ident))


def param_watch(link, ident, seconds):
    link.send(PARAMETER_PORT, parameter_request(1, ident))
    try:
        for text in parameter_messages(link, seconds):
            print(text, flush=True)
    except KeyboardInterrupt:
        pass
    finally:
        link.send(PARAMETER_PORT, parameter_request(2, ident))


def param_set(link, ident, value, waits):
    # Listening first: the owner's answer to the change comes back as a
    # parameter message. The last value seen in the wait is the one in effect.
    link.send(PARAMETER_PORT, parameter_request(1, ident))
    link.send(PARAMETER_PORT, parameter_request(3, ident, value))
    last = None
    try:
        for text in parameter_messages(link, waits.parameter):
            # The machine's refusal of the change: "6 ID WHY".
            if text.startswith(f"{PARAMETER_REFUSAL} {ident} "):
                raise Refused(f"parameter {ident}: refused: {text.split(' ', 2)[2]}")
            last = text
    finally:
        link.send(PARAMETER_PORT, parameter_request(2, ident))
    if last is None:
        raise Refused(f"parameter {ident}: no value published within {waits.parameter:g} s "
                      "(see the machine's trace PAC)")
    return last


def inject(link, text, waits):
    link.send(INJECT_PORT, port_string(text))
    answer = read_port_string(link.receive_until(INJECT_PORT, link.clock.now() + waits.reply, waits)).rstrip()
    if "<MessageId>-1 " in answer:
        raise Refused(answer)
    return answer


def listen(link, class_name, seconds):
    registration = f' <Register> 1 </Register> <MessageName> "{class_name}" </MessageName> '
    link.send(FORWARD_PORT, port_string(registration))
    deadline = None if seconds is None else link.clock.now() + seconds
    try:
        while True:
            message = link.receive_until(FORWARD_PORT, deadline)
            if message is None:
                return
            print(read_port_string(message).rstrip(), flush=True)
    except KeyboardInterrupt:
        pass
    finally:
        link.send(FORWARD_PORT, port_string(registration.replace("> 1 <", "> 0 <", 1)))


def key_item_change(code, pressed):
    """The change of the window's key item, as the window sends it."""
    return (f'<Message TYPE="CMsgPFEChangeItemValue"> <itemId> "Key{code}" </itemId> '
            f'<value> {1 if pressed else 0} </value> </Message>')


def key(link, code, action, waits):
    """Sets the key item; the machine announces the key from there."""
    states = {"press": (True,), "release": (False,), "click": (True, False)}[action]
    for i, pressed in enumerate(states):
        if i > 0:
            waits.clock.sleep(waits.key_click)
        inject(link, key_item_change(code, pressed), waits)


def key_code(text):
    try:
        code = int(text)
    except ValueError:
        code = -1
    if not 0 <= code <= 0xFFFF:
        raise argparse.ArgumentTypeError(f"not a key code (0 to 65535): {text}")
    return code


MOUSE_ACTIONS = {"move": "Move", "press": "Press", "release": "Release", "click": "Click"}


def mouse_script(action, x, y):
    """The script that works the mouse at a point of the window: the window's
    own queue gets the events, as from the user's mouse."""
    return one_command_script("CCmdUUIWinMouse",
                              (("Action", f'"{MOUSE_ACTIONS[action]}"'), ("PositionX", x), ("PositionY", y)))


def window_coordinate(text):
    try:
        value = int(text)
    except ValueError:
        value = -1
    if not 0 <= value <= 0x7FFF:
        raise argparse.ArgumentTypeError(f"not a point of the window (0 to 32767): {text}")
    return value


def knob_item_change(code, delta):
    """The window's knob item set to a position, as the window's clicks set it."""
    return (f'<Message TYPE="CMsgPFEChangeItemValue"> <itemId> "Knob{code}" </itemId> '
            f'<value> {delta} </value> </Message>')


def knob_delta(text):
    try:
        delta = int(text)
    except ValueError:
        delta = None
    if delta is None or not -0x80000000 <= delta <= 0x7FFFFFFF:
        raise argparse.ArgumentTypeError(f"not a number of ticks (a 32-bit integer): {text}")
    return delta


# --- ports 80 and 81 inside 89: the host monitor's trace levels ---

MONITOR_IDENTIFY = 0
MONITOR_SET_SOURCE_LEVEL = 3
MONITOR_SOURCES = 1
TRACE_LEVELS = {"off": 0, "fatal": 1, "error": 2, "warning": 3, "info": 4}


def trace_setting(text):
    """(source, level) of a "SOURCE=LEVEL" argument."""
    source, _, level = text.rpartition("=")
    value = TRACE_LEVELS.get(level.lower())
    if value is None and level.isdigit() and int(level) <= 4:
        value = int(level)
    if not source or value is None:
        raise argparse.ArgumentTypeError(f"not SOURCE=LEVEL with a level of 0 to 4 (or Off, Fatal, Error, "
                                         f"Warning, Info): {text}")
    return source, value


def trace_sources(message):
    """{name: (hash, level)} of the monitor's source list (after its word)."""
    at, sources = 4, {}
    (version,) = struct.unpack_from("<H", message, at)
    at += 2 + version
    while at + 10 <= len(message):
        (hash_, length) = struct.unpack_from("<IH", message, at)
        name = message[at + 6:at + 6 + length].decode("utf-8", "replace")
        at += 6 + length
        if at + 4 > len(message):
            raise LinkError("the machine's list of trace sources is cut short")
        (level,) = struct.unpack_from("<I", message, at)
        at += 4
        sources.setdefault(name, (hash_, level))
    return sources


def level_in(listed, source):
    """The source's level in a list of trace sources; None when it is not listed."""
    return listed.get(source, (0, None))[1]


class Monitor:
    """The host monitor's ports on the link: each message of port 89 carries
    one whole frame of port 80 (trace records, one line each) or 81 (monitor
    commands and their replies)."""

    def __init__(self, link, waits):
        self.link = link
        self.waits = waits
        self.joining = {}
        self.waiting = {}

    def send(self, *words):
        payload = struct.pack(f"<{len(words)}I", *words)
        self.link.send(MONITOR_CARRIER_PORT, HEADER.pack(MONITOR_PORT, 0, 1, len(payload)) + payload)

    def receive(self, port, deadline):
        """The next whole message of port 80 or 81; None when the deadline passes."""
        while True:
            queue = self.waiting.get(port)
            if queue:
                return queue.popleft()
            carrier = self.link.receive_until(MONITOR_CARRIER_PORT, deadline)
            if carrier is None:
                return None
            if len(carrier) < HEADER.size:
                raise LinkError("the machine sent a monitor frame without a header")
            inner, _reserved, last, length = HEADER.unpack_from(carrier)
            self.joining.setdefault(inner, []).append(carrier[HEADER.size:HEADER.size + length])
            if last:
                self.waiting.setdefault(inner, deque()).append(b"".join(self.joining.pop(inner)))

    def sources(self, settled=lambda listed: True):
        """The machine's list of trace sources {name: (hash, level)}: the
        first that is settled, else the last one that came within the wait.
        The list is asked for again while none comes: the machine drops the
        replies of a monitor link that a host left before, until it notices
        (its frame time-out)."""
        clock = self.link.clock
        deadline = clock.now() + self.waits.reply
        listed = None
        while True:
            self.send(MONITOR_IDENTIFY)
            retry = min(clock.now() + self.waits.monitor_retry, deadline)
            while (message := self.receive(MONITOR_PORT, retry)) is not None:
                if len(message) >= 6 and struct.unpack_from("<I", message)[0] == MONITOR_SOURCES:
                    listed = trace_sources(message)
                    if settled(listed):
                        return listed
            if clock.now() >= deadline:
                if listed is None:
                    raise LinkError(f"no reply within {self.waits.reply:g} s")
                return listed

    def raise_levels(self, settings):
        """Sets the levels; answers the names of the sources by hash once the
        machine lists them at their new levels (a list made before the change
        is passed over)."""
        known = self.sources()
        for source, _level in settings:
            if source not in known:
                raise Refused(f"the machine has no trace source {source}")
        for source, level in settings:
            self.send(MONITOR_SET_SOURCE_LEVEL, known[source][0], level)
        listed = self.sources(lambda listed: all(level_in(listed, s) == level for s, level in settings))
        for source, level in settings:
            if level_in(listed, source) != level:
                raise Refused(f"the machine keeps the trace source {source} at level {level_in(listed, source)}")
        return {known[source][0]: source for source, _level in settings}

    def await_lines(self, hashes):
        """Waits until a trace record of each source has come; the names of those that wrote none."""
        missing = dict(hashes)
        deadline = self.link.clock.now() + self.waits.reply
        while missing:
            record = self.receive(TRACE_RECORD_PORT, deadline)
            if record is None:
                break
            if len(record) >= 4:
                missing.pop(struct.unpack_from("<I", record)[0], None)
        return sorted(missing.values())


def run_param(link, args, waits):
    if args.action == "get":
        print(param_get(link, args.id, waits))
    elif args.action == "watch":
        param_watch(link, args.id, args.seconds)
    elif args.action == "set":
        print(param_set(link, args.id, args.number, waits))
    else:
        link.send(PARAMETER_PORT, parameter_request(5, 0))


class Parser(argparse.ArgumentParser):
    """Usage errors end with status 1, as every request that was never sent."""

    def error(self, message):
        self.print_usage(sys.stderr)
        raise LocalError(message)


def parser():
    p = Parser(prog="vyxhost.py", description=__doc__.splitlines()[0])
    p.add_argument("--port", type=int, help="TCP port (default: VYX_HOST_PORT, else 58099)")
    p.add_argument("--timeout", type=float, default=Waits.reply,
                   help="seconds to wait for the link and for each reply (default 15)")
    p.add_argument("--trace", type=trace_setting, action="append", default=[], metavar="SOURCE=LEVEL",
                   help="raise the machine's trace source to the level while the command runs")
    commands = p.add_subparsers(dest="command", required=True, parser_class=Parser)
    commands.add_parser("ports", help="list the protocol ports open on the machine")
    script = commands.add_parser("script", help="run an XML command script and print the response")
    script.add_argument("file")
    commands.add_parser("mode", help="print the machine's run mode")
    commands.add_parser("devices", help="list the storage devices with their space")
    change = commands.add_parser("change", help="ask for a new value of a parameter, given as text")
    change.add_argument("id", type=int)
    change.add_argument("text")
    notify = commands.add_parser("notify", help="print the changes of a parameter")
    notify.add_argument("id", type=int)
    notify.add_argument("seconds", type=float, nargs="?", help="how long (default: until Ctrl+C)")
    ls = commands.add_parser("ls", help="list a folder of a storage device")
    ls.add_argument("path")
    get = commands.add_parser("get", help="copy a file of a storage device here")
    get.add_argument("path")
    get.add_argument("local", nargs="?", help="the file to write (default: the file's name, here)")
    exists = commands.add_parser("exists", help="tell whether a file exists (looked for in EmbroideryUserDesigns)")
    exists.add_argument("path")
    remove = commands.add_parser("rm", help="delete a file of a storage device")
    remove.add_argument("path")
    rmdir = commands.add_parser("rmdir", help="delete an empty folder of EBY_PC_CARD")
    rmdir.add_argument("path")
    put = commands.add_parser("put", help="store a file of this computer on a storage device")
    put.add_argument("local", metavar="LOCAL")
    put.add_argument("path", metavar="PATH")
    put.add_argument("--bitmap", metavar="FILE", help="the thumbnail to store with it")
    put.add_argument("--design-info", metavar="FILE", help="the colour information to store with it")
    put.add_argument("--stitch-out", action="store_true",
                     help="hand the design to the embroidery side instead of storing it")
    mkdir = commands.add_parser("mkdir", help="create a folder on EBY_PC_CARD")
    mkdir.add_argument("path")
    move = commands.add_parser("mv", help="rename a file of a storage device")
    move.add_argument("path")
    move.add_argument("new_name", metavar="NEWNAME")
    param = commands.add_parser("param", help="read, watch, change and save parameters")
    actions = param.add_subparsers(dest="action", required=True, parser_class=Parser)
    get = actions.add_parser("get", help="print the parameter's published value")
    get.add_argument("id", type=int)
    watch = actions.add_parser("watch", help="print the value and every change")
    watch.add_argument("id", type=int)
    watch.add_argument("seconds", type=float, nargs="?", help="how long (default: until Ctrl+C)")
    change = actions.add_parser("set", help="ask the owner for a value, print what it publishes")
    change.add_argument("id", type=int)
    change.add_argument("number", type=int)
    actions.add_parser("save", help="have the parameter settings saved")
    injection = commands.add_parser("inject", help="send a channel message written as attribute XML")
    injection.add_argument("text")
    listening = commands.add_parser("listen", help="print every message of a class")
    listening.add_argument("class_name", metavar="CLASS")
    listening.add_argument("seconds", type=float, nargs="?", help="how long (default: until Ctrl+C)")
    pressing = commands.add_parser("key", help="press, release or click a key of the panel")
    pressing.add_argument("code", type=key_code, metavar="CODE")
    pressing.add_argument("action", choices=("press", "release", "click"))
    turning = commands.add_parser("knob", help="turn a knob of the panel")
    turning.add_argument("code", type=int, choices=(1, 2), metavar="CODE")
    turning.add_argument("delta", type=knob_delta, metavar="DELTA")
    mouse = commands.add_parser("mouse", help="move, press, release or click the mouse in the window")
    mouse.add_argument("action", choices=tuple(MOUSE_ACTIONS))
    mouse.add_argument("x", type=window_coordinate, metavar="X")
    mouse.add_argument("y", type=window_coordinate, metavar="Y")
    design = commands.add_parser("design", help="load, scale, export and clear the designs in the hoop")
    steps = design.add_subparsers(dest="action", required=True, parser_class=Parser)
    loading = steps.add_parser("load", help="load a design file of a storage device into the hoop")
    loading.add_argument("path")
    loading.add_argument("--characters", metavar="TEXT",
                         help="load PATH as a lettering font whose layers stand for these characters")
    loading.add_argument("--text", metavar="TEXT", help="the text to lay out with the font")
    scaling = steps.add_parser("scale", help="scale a design and wait for its recalculated stitches")
    scaling.add_argument("factor", type=positive_factor, metavar="FACTOR")
    scaling.add_argument("--design", type=int, default=0, metavar="ID",
                         help="the design's id (default 0: all designs)")
    picture = steps.add_parser("svg", help="draw the designs as an SVG file of a storage device")
    picture.add_argument("path")
    picture.add_argument("--hoop", type=int, default=0, metavar="ID",
                         help="the hoop type whose outline frames the picture (default 0: none)")
    stream = steps.add_parser("exp", help="write the designs as an expanded-format file with its colours")
    stream.add_argument("path")
    steps.add_parser("clear", help="remove every design from the hoop")
    commands.add_parser("session", help="run the commands read from standard input, one a line")
    return p


def run(link, args, waits):
    if args.command == "ports":
        for number in list_ports(link, waits):
            print(number)
    elif args.command == "script":
        print(run_script(link, args.script, waits))
    elif args.command == "param":
        run_param(link, args, waits)
    elif args.command == "design":
        print(run_design(link, args, waits))
    elif args.command == "inject":
        print(inject(link, args.text, waits))
    elif args.command == "listen":
        listen(link, args.class_name, args.seconds)
    elif args.command == "key":
        key(link, args.code, args.action, waits)
        print("done")
    elif args.command == "knob":
        inject(link, knob_item_change(args.code, args.delta), waits)
        print("done")
    elif args.command == "mouse":
        run_script(link, mouse_script(args.action, args.x, args.y), waits)
        print("done")
    else:
        for line in run_data_exchange(link, args, waits):
            print(line)


def keep_alive_for(idle_text):
    """The keep-alive time for the machine's idle time in VYX_HOST_IDLE_S (the
    emulator's environment, when the tool shares it): a third of it, at most
    the default."""
    try:
        idle = int(idle_text or "")
    except ValueError:
        return Waits.keep_alive
    return min(Waits.keep_alive, idle / 3) if idle > 0 else Waits.keep_alive


def main(argv, waits=None, in_session=False):
    """Runs one command; returns the exit status. When the reader of the
    output goes (`... | head`), the tool ends at once, without a word."""
    try:
        status = run_command(argv, waits, in_session)
        sys.stdout.flush()
        return status
    except BrokenPipeError:
        # Python's exit would write into the closed pipe once more.
        with contextlib.suppress(OSError, ValueError):
            os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return EXIT_OUTPUT_CLOSED


def run_command(argv, waits, in_session=False):
    port = None
    try:
        args = parser().parse_args(argv)
        if args.command == "session":
            if in_session:
                raise LocalError("a session runs no session")
            # The session's own options come before each command's.
            return run_session(argv[:-1], waits)
        waits = waits or Waits(reply=args.timeout, keep_alive=keep_alive_for(os.environ.get("VYX_HOST_IDLE_S")))
        port = args.port
        if port is None:
            text = os.environ.get("VYX_HOST_PORT", "58099")
            try:
                port = int(text)
            except ValueError as e:
                raise LocalError(f"VYX_HOST_PORT is not a port number: {text}") from e
        # Everything local is read before the link is opened.
        if args.command == "script":
            args.script = read_local(args.file, "script")
        elif args.command == "put":
            args.request = put_request(args.local, args.path, args.bitmap, args.design_info, args.stitch_out)
        elif args.command == "design":
            args.script = design_script(args)
        elif args.command == "inject":
            port_string(args.text)
        elif args.command == "listen":
            port_string(args.class_name)
        link = HostLink.open(port, waits)
        try:
            monitor = Monitor(link, waits)
            raised = monitor.raise_levels(args.trace) if args.trace else {}
            run(link, args, waits)
            silent = monitor.await_lines(raised)
            if silent:
                raise Refused(f"no trace line of {', '.join(silent)} within {waits.reply:g} s")
        finally:
            link.close()
    except Refused as e:
        print(e, flush=True)
        return EXIT_REFUSED
    except LocalError as e:
        print(f"vyxhost: {e}", file=sys.stderr)
        return EXIT_REFUSED
    except StillRunning as e:
        print(f"vyxhost: {e}", file=sys.stderr)
        return EXIT_NO_LINK
    except LinkError as e:
        print(f"vyxhost: cannot connect to 127.0.0.1:{port}: {e}", file=sys.stderr)
        return EXIT_NO_LINK
    return EXIT_DONE


SESSION_STATUS = "vyxhost: exit status "


def run_session(options, waits, commands=None):
    """Runs the commands read one a line (a line whose quotes are still open
    goes on on the next) until the input ends; each command's answer is
    followed by the line SESSION_STATUS and its status. The session ends
    with 0, or with 141 once the reader of its output went."""
    commands = commands or sys.stdin
    pending = ""
    while True:
        line = commands.readline()
        if not line:
            break
        pending += line
        try:
            words = shlex.split(pending)
        except ValueError:
            continue
        pending = ""
        if not words:
            continue
        try:
            status = main(options + words, waits, in_session=True)
        except SystemExit as e:
            # --help: printed, and the session goes on.
            status = e.code if isinstance(e.code, int) else EXIT_REFUSED
        if status == EXIT_OUTPUT_CLOSED:
            return status
        try:
            print(f"{SESSION_STATUS}{status}", flush=True)
        except BrokenPipeError:
            with contextlib.suppress(OSError, ValueError):
                os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
            return EXIT_OUTPUT_CLOSED
    if pending.strip():
        print(f"vyxhost: the last command's quote is never closed: {pending.strip()}", file=sys.stderr)
        print(f"{SESSION_STATUS}{EXIT_REFUSED}", flush=True)
    return EXIT_DONE


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
