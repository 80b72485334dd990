#!/usr/bin/env python3
"""A host program for the emulator's host link (TCP on 127.0.0.1).

    vyxhost.py [--port N] ports          lists the protocol ports open on the machine
    vyxhost.py [--port N] script FILE    runs the XML command script FILE and prints the response

The port is --port, else the environment variable VYX_HOST_PORT, else 58099.
The link has no authentication: it is for programs on this computer only.
"""

import argparse
import os
import socket
import struct
import sys

HEADER = struct.Struct("<BBBI")
MAX_PAYLOAD = 1886
CONTROL_PORT = 0
SCRIPT_PORT = 2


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


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, help="TCP port (default: VYX_HOST_PORT, else 58099)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds to wait for an answer")
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("ports", help="list the protocol ports open on the machine")
    script = commands.add_parser("script", help="run an XML command script and print the response")
    script.add_argument("file")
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
            else:
                print(run_script(link, text))
        finally:
            link.close()
    except (LinkError, OSError, ValueError) as e:
        print(f"vyxhost: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
