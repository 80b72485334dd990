#!/usr/bin/env python3
"""A host program for the emulator's host link (TCP on 127.0.0.1).

    vyxhost.py [--port N] ports          lists the protocol ports open on the machine
    vyxhost.py [--port N] script FILE    runs the XML command script FILE and prints the response
    vyxhost.py [--port N] mode           prints the machine's run mode (data exchange, port 4)
    vyxhost.py [--port N] devices        lists the storage devices with their free and total bytes
    vyxhost.py [--port N] change ID TEXT asks the owner of parameter ID to take the value TEXT
    vyxhost.py [--port N] notify ID [SECONDS]
                                         prints the changes of parameter ID for SECONDS (10)
    vyxhost.py [--port N] ls PATH        lists a folder of a storage device (PC_CARD/Designs)
    vyxhost.py [--port N] get PATH [LOCAL]
                                         copies a file of a storage device to LOCAL (default: its name here)
    vyxhost.py [--port N] exists PATH    tells whether a file exists (the machine looks only in
                                         EmbroideryUserDesigns)
    vyxhost.py [--port N] rm PATH        deletes a file of a storage device
    vyxhost.py [--port N] rmdir PATH     deletes an empty folder (only on EBY_PC_CARD)
    vyxhost.py [--port N] put LOCAL PATH [--bitmap FILE] [--design-info FILE]
                                         stores the file LOCAL as PATH, with a thumbnail and
                                         colour information
    vyxhost.py [--port N] mkdir PATH     creates a folder (only on EBY_PC_CARD)
    vyxhost.py [--port N] mv PATH NEWNAME
                                         renames a file
    vyxhost.py [--port N] param get ID   prints the parameter's published value: "4 ID VALUE"
    vyxhost.py [--port N] param watch ID [SECONDS]
                                         prints the value and every change (until Ctrl+C)
    vyxhost.py [--port N] param set ID NUMBER
                                         asks the parameter's owner for the value, prints what it publishes
    vyxhost.py [--port N] param save     has the parameter settings saved
    vyxhost.py [--port N] inject TEXT    sends the channel message written as attribute XML
                                         (<Message TYPE="CMsg..."> ... </Message>), prints the answer
    vyxhost.py [--port N] listen CLASS [SECONDS]
                                         prints every message of the class (until Ctrl+C)

The port is --port, else the environment variable VYX_HOST_PORT, else 58099.
The link has no authentication: it is for programs on this computer only.
"""

import argparse
import os
import socket
import struct
import sys
import time

HEADER = struct.Struct("<BBBI")
MAX_PAYLOAD = 1886
CONTROL_PORT = 0
PARAMETER_PORT = 1
SCRIPT_PORT = 2
FORWARD_PORT = 5
INJECT_PORT = 6
# How long a parameter request waits for the value it asked for.
PARAMETER_WAIT = 2.0


class LinkError(Exception):
    pass


class HostLink:
    """One connection: messages of numbered ports cut into frames and joined again."""

    def __init__(self, port, timeout):
        try:
            self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        except OSError as e:
            raise LinkError(f"cannot connect to 127.0.0.1:{port}: {e.strerror or e}") from e
        self.joining = {}

    def close(self):
        self.sock.close()

    def send(self, port, message):
        offset = 0
        while True:
            piece = message[offset:offset + MAX_PAYLOAD]
            offset += len(piece)
            last = offset >= len(message)
            self.sock.sendall(HEADER.pack(port, 0, 1 if last else 0, len(piece)) + piece)
            if last:
                return

    def _read_exactly(self, count):
        data = b""
        while len(data) < count:
            try:
                chunk = self.sock.recv(count - len(data))
            except socket.timeout as e:
                raise LinkError("no answer in time") from e
            if not chunk:
                raise LinkError("the machine closed the connection")
            data += chunk
        return data

    def receive(self):
        """The next whole message: (port, bytes)."""
        while True:
            port, _reserved, last, length = HEADER.unpack(self._read_exactly(HEADER.size))
            if length == 0:
                raise LinkError("the machine sent a frame without payload")
            payload = self._read_exactly(length)
            self.joining[port] = self.joining.get(port, b"") + payload
            if last:
                return port, self.joining.pop(port)

    def receive_on(self, wanted):
        while True:
            port, message = self.receive()
            if port == wanted:
                return message

    def receive_until(self, wanted, deadline):
        """The next message of the port before the deadline (time.monotonic), or None."""
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                return self.receive_on(wanted)
            except LinkError as e:
                if isinstance(e.__cause__, socket.timeout):
                    return None
                raise


def list_ports(link):
    # Monitoring reports every open port as (1, number); the answer to the
    # ping comes after all of them.
    link.send(CONTROL_PORT, struct.pack("<I", 3))
    link.send(CONTROL_PORT, struct.pack("<I", 4))
    ports = []
    while True:
        message = link.receive_on(CONTROL_PORT)
        values = struct.unpack(f"<{len(message) // 4}I", message[: len(message) // 4 * 4])
        if values == (4,):
            return ports
        if len(values) == 2 and values[0] == 1:
            ports.append(values[1])


def run_script(link, script):
    link.send(SCRIPT_PORT, b"<CSI_Command>" + b"%10d" % len(script) + script + b"</CSI_Command>")
    response = link.receive_on(SCRIPT_PORT)
    start, end = b"<Response_CSI>", b"</Response_CSI>"
    if not response.startswith(start) or not response.endswith(end):
        raise LinkError("the response is not a script response")
    body = response[len(start):-len(end)]
    length = int(body[:10])
    return body[10:10 + length].decode("utf-8", "replace")


# --- data exchange (port 4) ---

ADX_PORT = 4
ADX_MAGIC = b"\xAA\x77\x23\x55"
ADX_NOTIFICATIONS = (b"MachineState", b"MachineModeChange", b"ParameterData")
# How long the first try of a request waits for its reply: a request that
# crosses a notification is taken for its acknowledge and dropped, and the
# machine serves again 2000 ms later.
ADX_FIRST_TRY_S = 3.5


def adx_field(data):
    return struct.pack("<I", len(data)) + data


def adx_tags(tags):
    return b"".join(adx_field(key) + adx_field(value) for key, value in tags)


def adx_message(name, tags=()):
    return adx_field(name) + adx_field(adx_tags(tags))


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
    """(name, tags) of a message."""
    if len(payload) < 4:
        raise LinkError("the machine sent a data-exchange message without a name")
    (n,) = struct.unpack_from("<I", payload, 0)
    name = payload[4:4 + n]
    (m,) = struct.unpack_from("<I", payload, 4 + n)
    return name, adx_parse_tags(payload[8 + n:8 + n + m])


class DataExchange:
    """Requests and replies on port 4; notifications are acknowledged at once."""

    def __init__(self, link, on_notification=None):
        self.link = link
        self.on_notification = on_notification
        # The whole payload of the last message taken: a reply with a
        # response stream carries it after the message's tags.
        self.last_payload = b""

    def send(self, message):
        self.link.send(ADX_PORT, ADX_MAGIC + struct.pack("<I", len(message)) + message)

    def _next_message(self):
        frame = self.link.receive_on(ADX_PORT)
        at = frame.find(ADX_MAGIC)
        if at < 0 or len(frame) < at + 8:
            raise LinkError("the machine sent a port-4 message without a frame")
        (length,) = struct.unpack_from("<I", frame, at + 4)
        self.last_payload = frame[at + 8:at + 8 + length]
        return adx_parse(self.last_payload)

    def poll(self, seconds):
        """Takes messages for the time given; None, or the first reply."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.link.sock.settimeout(left)
            try:
                name, tags = self._next_message()
            except LinkError as e:
                if str(e) == "no answer in time":
                    return None
                raise
            if name in ADX_NOTIFICATIONS:
                self.send(adx_message(b"Status", [(b"Result", b"true")]))
                if self.on_notification:
                    self.on_notification(name, tags)
                continue
            return name, tags

    def request(self, message, timeout):
        self.send(message)
        reply = self.poll(min(ADX_FIRST_TRY_S, timeout))
        if reply is None:
            self.send(message)
            reply = self.poll(timeout)
        if reply is None:
            raise LinkError("no answer in time")
        return reply


def adx_status(reply):
    """'done', or why not, of a "Status" reply."""
    name, tags = reply
    if name != b"Status":
        raise LinkError(f"the machine answered {name.decode(errors='replace')} instead of Status")
    values = dict(tags)
    code = struct.unpack("<I", values[b"Message"])[0] if len(values.get(b"Message", b"")) == 4 else None
    if values.get(b"Result") == b"true":
        return "done"
    return f"refused (code {code})"


def adx_mode(exchange, timeout):
    name, tags = exchange.request(adx_message(b"GetMachineMode"), timeout)
    values = dict(tags)
    if name != b"MachineMode":
        raise LinkError("the machine's answer is not a machine mode")
    allowed = values.get(b"EbyRunningAllowed", b"false") == b"true"
    return [values.get(b"Mode", b"").decode(), "embroidery may run" if allowed else "embroidery may not run"]


def adx_devices(exchange, timeout):
    name, tags = exchange.request(adx_message(b"GetDeviceList"), timeout)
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


def adx_change(exchange, ident, text, timeout):
    message = adx_message(b"ChangeParameter", [(b"Id", struct.pack("<I", ident)), (b"Value", text.encode())])
    return adx_status(exchange.request(message, timeout))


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


def adx_notify(exchange, ident, seconds, timeout):
    def show(name, tags):
        if name == b"ParameterData":
            for item in adx_parameter_text(tags):
                print(f"ParameterData {item}", flush=True)

    exchange.on_notification = show
    request = [(b"ParameterId", struct.pack("<I", ident))]
    outcome = adx_status(exchange.request(adx_message(b"ParameterRequest", request + [(b"Action", b"notify")]), timeout))
    if outcome != "done":
        return [f"notify: {outcome}"]
    exchange.poll(seconds)
    outcome = adx_status(exchange.request(adx_message(b"ParameterRequest", request + [(b"Action", b"remove")]), timeout))
    return [] if outcome == "done" else [f"remove: {outcome}"]


def adx_path(path):
    return [(b"Path", path.encode())]


def adx_trailing(payload):
    """The bytes after the message's name and tags."""
    (n,) = struct.unpack_from("<I", payload, 0)
    (m,) = struct.unpack_from("<I", payload, 4 + n)
    return payload[8 + n + m:]


def adx_ls(exchange, path, timeout):
    reply = exchange.request(adx_message(b"DirectoryRequest", adx_path(path)), timeout)
    if reply[0] != b"DirectoryInfo":
        return [f"ls: {adx_status(reply)}"]
    lines = []
    for key, value in reply[1]:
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


def adx_get(exchange, path, local, timeout):
    reply = exchange.request(adx_message(b"LoadFile", adx_path(path)), timeout)
    if reply[0] != b"LoadResult":
        return [f"get: {adx_status(reply)}"]
    values = dict(reply[1])
    data = adx_trailing(exchange.last_payload)
    target = local or local_name(values.get(b"FileName", b"").decode(errors="replace"))
    with open(target, "wb") as f:
        f.write(data)
    kind = values.get(b"Type", b"").decode(errors="replace")
    colours = f", {len(values[b'DesignInfo'])} bytes of colour information" if b"DesignInfo" in values else ""
    return [f"{target}: {len(data)} bytes ({kind}{colours})"]


def adx_exists(exchange, path, timeout):
    name, tags = exchange.request(adx_message(b"FileExist", adx_path(path)), timeout)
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
        raise LinkError(f"cannot read the {what} {path}: {e.strerror or e}") from e


def adx_put(exchange, local, path, bitmap, design_info, timeout):
    data = read_local(local, "file")
    tags = adx_path(path)
    for key, name in ((b"DesignInfo", design_info), (b"Bitmap", bitmap)):
        if name is None:
            continue
        value = read_local(name, "thumbnail" if key == b"Bitmap" else "colour information")
        if len(value) > ADX_MAX_PROPERTY:
            return [f"put: {name} has {len(value)} bytes; the machine takes at most {ADX_MAX_PROPERTY}"]
        tags.append((key, value))
    message = adx_message(b"StoreFile", tags) + data
    if len(message) + len(ADX_MAGIC) + 4 > ADX_MAX_MESSAGE:
        return [f"put: {local} is too large for one message of the link ({ADX_MAX_MESSAGE} bytes with the request)"]
    return [adx_status(exchange.request(message, timeout))]


def run_data_exchange(link, args):
    exchange = DataExchange(link)
    if args.command == "put":
        return adx_put(exchange, args.local, args.path, args.bitmap, args.design_info, args.timeout)
    if args.command == "mkdir":
        return [adx_status(exchange.request(adx_message(b"StoreFolder", adx_path(args.path)), args.timeout))]
    if args.command == "mv":
        tags = [(b"SourcePath", args.path.encode()), (b"DestinationName", args.new_name.encode())]
        return [adx_status(exchange.request(adx_message(b"RenameFile", tags), args.timeout))]
    if args.command == "ls":
        return adx_ls(exchange, args.path, args.timeout)
    if args.command == "get":
        return adx_get(exchange, args.path, args.local, args.timeout)
    if args.command == "exists":
        return adx_exists(exchange, args.path, args.timeout)
    if args.command in ("rm", "rmdir"):
        command = b"DeleteFile" if args.command == "rm" else b"DeleteFolder"
        return [adx_status(exchange.request(adx_message(command, adx_path(args.path)), args.timeout))]
    if args.command == "mode":
        return adx_mode(exchange, args.timeout)
    if args.command == "devices":
        return adx_devices(exchange, args.timeout)
    if args.command == "change":
        return [adx_change(exchange, args.id, args.text, args.timeout)]
    return adx_notify(exchange, args.id, args.seconds, args.timeout)


def port_string(text):
    data = text.encode("utf-8")
    if len(data) > 0xFFFF:
        raise ValueError("the text is longer than 65535 bytes")
    return struct.pack("<H", len(data)) + data


def read_port_string(message):
    if len(message) < 2:
        raise LinkError("the machine sent a message without a text")
    (length,) = struct.unpack("<H", message[:2])
    return message[2:2 + length].decode("utf-8", "replace")


def parameter_request(command, ident, *values):
    return struct.pack(f"<{2 + len(values)}i", command, ident, *values)


def parameter_messages(link, seconds):
    """Parameter messages ("4 ID VALUE") until the time is up (None: no end)."""
    deadline = None if seconds is None else time.monotonic() + seconds
    while True:
        if deadline is None:
            link.sock.settimeout(None)
            yield read_port_string(link.receive_on(PARAMETER_PORT))
            continue
        message = link.receive_until(PARAMETER_PORT, deadline)
        if message is None:
            return
        yield read_port_string(message)


def param_get(link, ident):
    link.send(PARAMETER_PORT, parameter_request(1, ident))
    try:
        for text in parameter_messages(link, PARAMETER_WAIT):
            return text
        raise LinkError(f"parameter {ident} has no published value")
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


def param_set(link, ident, value):
    # Listening first: the owner's answer to the change comes back as a
    # parameter message. The last value seen in the wait is the one in effect.
    link.send(PARAMETER_PORT, parameter_request(1, ident))
    link.send(PARAMETER_PORT, parameter_request(3, ident, value))
    last = None
    try:
        for text in parameter_messages(link, PARAMETER_WAIT):
            last = text
    finally:
        link.send(PARAMETER_PORT, parameter_request(2, ident))
    if last is None:
        raise LinkError(f"no value of parameter {ident} was published (see the machine's trace)")
    return last


def inject(link, text):
    link.send(INJECT_PORT, port_string(text))
    return read_port_string(link.receive_on(INJECT_PORT))


def listen(link, class_name, seconds):
    registration = f' <Register> 1 </Register> <MessageName> "{class_name}" </MessageName> '
    link.send(FORWARD_PORT, port_string(registration))
    deadline = None if seconds is None else time.monotonic() + seconds
    try:
        while True:
            if deadline is None:
                link.sock.settimeout(None)
                message = link.receive_on(FORWARD_PORT)
            else:
                message = link.receive_until(FORWARD_PORT, deadline)
                if message is None:
                    return
            print(read_port_string(message).rstrip(), flush=True)
    except KeyboardInterrupt:
        pass
    finally:
        link.send(FORWARD_PORT, port_string(registration.replace("> 1 <", "> 0 <", 1)))


def run_param(link, args):
    if args.action == "get":
        print(param_get(link, args.id))
    elif args.action == "watch":
        param_watch(link, args.id, args.seconds)
    elif args.action == "set":
        print(param_set(link, args.id, args.number))
    else:
        link.send(PARAMETER_PORT, parameter_request(5, 0))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, help="TCP port (default: VYX_HOST_PORT, else 58099)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds to wait for an answer")
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("ports", help="list the protocol ports open on the machine")
    script = commands.add_parser("script", help="run an XML command script and print the response")
    script.add_argument("file")
    commands.add_parser("mode", help="print the machine's run mode")
    commands.add_parser("devices", help="list the storage devices with their space")
    change = commands.add_parser("change", help="ask for a new value of a parameter, given as text")
    change.add_argument("id", type=int)
    change.add_argument("text")
    notify = commands.add_parser("notify", help="print the changes of a parameter for a while")
    notify.add_argument("id", type=int)
    notify.add_argument("seconds", type=float, nargs="?", default=10.0)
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
    mkdir = commands.add_parser("mkdir", help="create a folder on EBY_PC_CARD")
    mkdir.add_argument("path")
    move = commands.add_parser("mv", help="rename a file of a storage device")
    move.add_argument("path")
    move.add_argument("new_name", metavar="NEWNAME")
    param = commands.add_parser("param", help="read, watch, change and save parameters")
    actions = param.add_subparsers(dest="action", required=True)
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
    args = parser.parse_args(argv)

    port = args.port
    if port is None:
        port = int(os.environ.get("VYX_HOST_PORT", "58099"))
    try:
        if args.command == "script":
            with open(args.file, "rb") as f:
                text = f.read()
        link = HostLink(port, args.timeout)
        try:
            if args.command == "ports":
                for number in list_ports(link):
                    print(number)
            elif args.command == "script":
                print(run_script(link, text))
            elif args.command == "param":
                run_param(link, args)
            elif args.command == "inject":
                print(inject(link, args.text).rstrip())
            elif args.command == "listen":
                listen(link, args.class_name, args.seconds)
            else:
                for line in run_data_exchange(link, args):
                    print(line)
        finally:
            link.close()
    except (LinkError, OSError, ValueError) as e:
        print(f"vyxhost: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
