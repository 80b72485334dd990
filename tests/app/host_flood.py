#!/usr/bin/env python3
"""Hosts that send as fast as their sockets take, for the process tests.

    host_flood.py PID PORT SRC CLIENTS CHANGES READS FILES

CLIENTS connections at once (the machine serves one at a time: the others
wait, are dropped when the one served leaves, and connect again until they
are served). Each served client listens to parameter 49, then sends without
waiting, as fast as its socket takes: CHANGES changes of parameter 49 (100 to
1300), READS requests to listen to parameter 300, and FILES file requests of
the data exchange (the card's folder listed, a file looked for) among them,
each a value other than the one before, then stops listening and pings. A reader beside it takes what comes (and
acknowledges the data exchange's notifications, as a host must). Once the
ping's answer is there, every parameter request has been read by the machine,
and the client waits for the rest of the answers to its parameter requests.

Prints, per client, one line: "served CHANGES_ANSWERED READS_ANSWERED FILES_ANSWERED
SECONDS", and exits 0 when every client was served and every change and read
was answered once; 1 with the reason otherwise (at once when the machine,
process PID, has ended); 2 when GUARD seconds pass first. The tool of the checkout SRC gives the data exchange's frames.
"""

import os
import socket
import struct
import sys
import threading
import time

GUARD = 600.0
HEADER = struct.Struct("<BBBI")
PING = struct.pack("<I", 4)


MACHINE = [0]


def machine_runs():
    return os.path.exists(f"/proc/{MACHINE[0]}")


def frame(port, payload):
    return HEADER.pack(port, 0, 1, len(payload)) + payload


class Client(threading.Thread):
    def __init__(self, number, port, vyxhost, changes, reads, files, deadline):
        super().__init__(daemon=True)
        self.number, self.port, self.vyxhost = number, port, vyxhost
        self.changes, self.reads, self.files = changes, reads, files
        self.deadline = deadline
        self.result = None

    def run(self):
        try:
            self.result = self.serve()
        except Exception as e:  # noqa: BLE001 - the reason is the test's output
            self.result = f"client {self.number}: {type(e).__name__}: {e}"

    def connect(self):
        """A connection the machine serves: its ping answered."""
        while time.monotonic() < self.deadline and machine_runs():
            try:
                sock = socket.create_connection(("127.0.0.1", self.port), timeout=5)
            except OSError:
                time.sleep(0.05)
                continue
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            sock.settimeout(None)
            try:
                sock.sendall(frame(0, PING))
                received = bytearray()
                while True:
                    left = self.deadline - time.monotonic()
                    if left <= 0:
                        break
                    sock.settimeout(left)
                    chunk = sock.recv(65536)
                    if not chunk:
                        break
                    received += chunk
                    if len(received) >= HEADER.size + len(PING):
                        port, _, _, length = HEADER.unpack_from(received)
                        if port == 0 and received[HEADER.size:HEADER.size + length] == PING:
                            sock.settimeout(None)
                            return sock, bytes(received[HEADER.size + length:])
            except OSError:
                pass
            sock.close()
            time.sleep(0.05)
        return None, b""

    def serve(self):
        vyxhost = self.vyxhost
        started = time.monotonic()
        sock, rest = self.connect()
        if sock is None:
            return f"client {self.number}: never served" + ("" if machine_runs() else ": the machine has ended")
        lock = threading.Lock()
        counts = {"49": 0, "300": 0, "files": 0, "pings": 0}
        done = threading.Event()
        failure = []
        first = []

        def send(port, payload):
            with lock:
                sock.sendall(frame(port, payload))

        def reader():
            buffer = bytearray(rest)
            joining = {}
            try:
                while True:
                    while len(buffer) >= HEADER.size:
                        port, _, last, length = HEADER.unpack_from(buffer)
                        if len(buffer) < HEADER.size + length:
                            break
                        joining.setdefault(port, bytearray()).extend(buffer[HEADER.size:HEADER.size + length])
                        del buffer[:HEADER.size + length]
                        if not last:
                            continue
                        message = bytes(joining.pop(port))
                        if port == 1:
                            text = vyxhost.read_port_string(message)
                            key = text.split(" ")[1] if text.startswith("4 ") else text
                            if key == "49" and not first:
                                first.append(int(text.split(" ")[2]))
                            counts[key] = counts.get(key, 0) + 1
                        elif port == 4:
                            if vyxhost.adx_is_notification(message):
                                send(4, vyxhost.adx_frame(vyxhost.ADX_ACKNOWLEDGE))
                            else:
                                counts["files"] += 1
                        elif port == 0 and message == PING:
                            counts["pings"] += 1
                    chunk = sock.recv(65536)
                    if not chunk:
                        return
                    buffer += chunk
            except OSError as e:
                if not done.is_set():
                    failure.append(str(e))

        reading = threading.Thread(target=reader, daemon=True)
        reading.start()
        # The value in effect first: every change asks for another one, so
        # that each is answered.
        send(1, struct.pack("<ii", 1, 49))
        while not first and time.monotonic() < self.deadline and not failure:
            time.sleep(0.01)
        if not first:
            return f"client {self.number}: no value of parameter 49"
        value = first[0]
        requests = []
        total = self.changes + self.reads + self.files
        # The kinds spread evenly over the stream: of every request the
        # next kind is the one furthest behind its share.
        sent = {"changes": 0, "reads": 0, "files": 0}
        wanted = {"changes": self.changes, "reads": self.reads, "files": self.files}
        for i in range(total):
            kind = min((k for k in sent if sent[k] < wanted[k]), key=lambda k: sent[k] / wanted[k])
            sent[kind] += 1
            if kind == "files":
                path = [(b"Path", b"PC_CARD")]
                name = b"DirectoryRequest" if i % 2 else b"FileExist"
                requests.append((4, vyxhost.adx_frame(vyxhost.adx_message(name, path))))
            elif kind == "reads":
                requests.append(struct.pack("<ii", 1, 300))
            else:
                value = 100 + (value - 100 + 1) % 1201
                requests.append(struct.pack("<iii", 3, 49, value))
        requests += [struct.pack("<ii", 2, 49), struct.pack("<ii", 2, 300)]
        for request in requests:
            if isinstance(request, tuple):
                send(*request)
            else:
                send(1, request)
        send(0, PING)
        # The machine reads in order: its answer to the last ping follows
        # every request; the parameter answers follow as it takes them.
        while time.monotonic() < self.deadline and not failure and machine_runs():
            if counts["pings"] >= 1 and counts["49"] >= self.changes + 1 and counts["300"] >= self.reads:
                break
            time.sleep(0.05)
        # Anything late or twice shows now.
        time.sleep(0.2)
        done.set()
        # Shut down first: a plain close leaves the reader's call holding the
        # connection open, and the machine would serve nobody else.
        sock.shutdown(socket.SHUT_RDWR)
        reading.join(5)
        sock.close()
        if failure:
            return f"client {self.number}: the link went: {failure[0]}"
        line = f"served {counts['49'] - 1} {counts['300']} {counts['files']} {time.monotonic() - started:.1f}"
        if counts["49"] != self.changes + 1 or counts["300"] != self.reads:
            return f"client {self.number}: {line}: not every change and read was answered once"
        return line


def main(argv):
    MACHINE[0], port, src = int(argv[1]), int(argv[2]), argv[3]
    clients, changes, reads, files = (int(a) for a in argv[4:8])
    sys.path.insert(0, os.path.join(src, "tools"))
    import vyxhost

    deadline = time.monotonic() + GUARD
    threads = [Client(n, port, vyxhost, changes, reads, files, deadline) for n in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(max(0.0, deadline - time.monotonic()) + 10)
    if time.monotonic() > deadline:
        print("the guard's time passed")
        return 2
    status = 0
    for t in threads:
        print(t.result)
        if t.result is None or not t.result.startswith("served "):
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
