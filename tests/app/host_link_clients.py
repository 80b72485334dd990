#!/usr/bin/env python3
"""Raw clients of the running emulator's host link, for the process tests.

    host_link_clients.py holder PID PORT   whether process PID itself listens on
                                           127.0.0.1:PORT (status 1, said why, when
                                           another program holds the port)
    host_link_clients.py hold              listens on a free port, prints it and
                                           holds it until ended
    host_link_clients.py cut-header PORT   connects, sends 3 bytes of a frame
                                           header and closes
    host_link_clients.py second-client PORT
                                           a second client while one is served:
                                           it waits, unserved, and is dropped when
                                           the first leaves
    host_link_clients.py silent PORT       connects, has its ping answered (it is
                                           the host served) and then sends nothing:
                                           prints "served" and the whole seconds
                                           from its ping until the machine drops it
    host_link_clients.py refusals PORT SRC requests of the data exchange that it
                                           cannot take (a name past the request's
                                           end, a name that is no command, a
                                           message over 4 MiB), with the host tool
                                           of the checkout SRC: prints the code of
                                           each refusal, which must come within
                                           ANSWER seconds, then asks the run mode

Every wait is for the emulator's answer or its closing; GUARD seconds only
bound a run that would never end (status 2).
"""

import os
import select
import signal
import socket
import struct
import sys
import time

GUARD = 120.0
# What "at once" is for an answer of the machine: far below the host's own
# time-out of 15 s, and above what a loaded, sanitized emulator may take.
ANSWER = 5.0
PING = struct.pack("<BBBI", 0, 0, 1, 4) + struct.pack("<I", 4)


def listening_inodes(port):
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            if int(fields[1].rsplit(":", 1)[1], 16) == port and fields[3] == "0A":
                inodes.add(fields[9])
    return inodes


def holder(pid, port):
    inodes = listening_inodes(port)
    fd_dir = f"/proc/{pid}/fd"
    held = set()
    for fd in os.listdir(fd_dir):
        try:
            target = os.readlink(os.path.join(fd_dir, fd))
        except OSError:
            continue
        if target.startswith("socket:[") and target[8:-1] in inodes:
            held.add(target)
    if held:
        return 0
    if inodes:
        print(f"port {port} is taken by another program: the emulator could not listen on it")
    else:
        print(f"nothing listens on port {port}: the emulator's host link is closed")
    return 1


def hold():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
    s = socket.create_server(("127.0.0.1", 0))
    print(s.getsockname()[1], flush=True)
    signal.sigwait({signal.SIGTERM})
    s.close()
    return 0


def connect(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=GUARD)
    return s


def answered_ping(s, who):
    s.sendall(PING)
    data = b""
    while len(data) < len(PING):
        chunk = s.recv(len(PING) - len(data))
        if not chunk:
            print(f"{who}: the link closed before the ping was answered")
            return False
        data += chunk
    if data != PING:
        print(f"{who}: the ping was answered with {data.hex()}")
        return False
    return True


def cut_header(port):
    s = connect(port)
    s.sendall(struct.pack("<BBB", 4, 0, 1))
    s.close()
    return 0


def second_client(port):
    first = connect(port)
    if not answered_ping(first, "first client"):
        return 1
    second = connect(port)
    second.sendall(PING)
    # The first is served still; the second has been told nothing.
    if not answered_ping(first, "first client, with a second one waiting"):
        return 1
    readable, _, _ = select.select([second], [], [], 0)
    if readable:
        print(f"the second client was answered while the first was connected: {second.recv(64).hex()}")
        return 1
    first.close()
    status = dropped(second, "the second client", "after the first left")
    second.close()
    return status


def dropped(s, who, when=""):
    """0 once the machine closes the connection unserved; 1 (said why) when it
    sends something first, 2 when it does neither within GUARD."""
    try:
        left = s.recv(64)
    except ConnectionResetError:
        left = b""
    except socket.timeout:
        print(f"{who} was not dropped within {GUARD:g} s {when}".rstrip())
        return 2
    if left:
        print(f"{who} was sent {left.hex()} {when}".rstrip())
        return 1
    return 0


def silent(port):
    s = connect(port)
    # The machine counts from the ping's arrival, after this.
    started = time.monotonic()
    if not answered_ping(s, "silent client"):
        return 1
    print("served", flush=True)
    status = dropped(s, "the silent client")
    if status == 0:
        print(int(time.monotonic() - started))
    return status


def refusals(port, src):
    sys.path.insert(0, os.path.join(src, "tools"))
    import vyxhost

    waits = vyxhost.Waits(reply=GUARD)
    link = vyxhost.HostLink.open(port, waits)
    exchange = vyxhost.DataExchange(link, waits)
    # The first request after the start may cross the machine's first
    # notification: a request that changes nothing settles that.
    exchange.ask(vyxhost.adx_message(b"GetMachineMode"), (b"MachineMode",))
    requests = [
        ("a name past the end of the request", struct.pack("<I", 40) + b"Get"),
        ("a name that is no command", vyxhost.adx_message(b"Nonsense")),
        ("a message over 4 MiB", vyxhost.adx_message(b"StoreFile", [(b"Path", b"PC_CARD/BIG.BIN")])
         + bytes(4 << 20)),
    ]
    codes = []
    for what, message in requests:
        started = time.monotonic()
        exchange.send(message)
        reply = exchange.poll(ANSWER, (b"Status",))
        if reply is None:
            print(f"{what}: no answer within {ANSWER:g} s")
            return 1
        done, code = vyxhost.adx_status_code(reply[1])
        if done:
            print(f"{what}: answered done")
            return 1
        codes.append(str(code))
        if time.monotonic() - started > ANSWER:
            print(f"{what}: answered after {time.monotonic() - started:.1f} s")
            return 1
    mode = exchange.ask(vyxhost.adx_message(b"GetMachineMode"), (b"MachineMode",))
    link.close()
    print(" ".join(codes), dict(mode[1]).get(b"Mode", b"").decode())
    return 0


def main(argv):
    if argv[:1] == ["holder"] and len(argv) == 3:
        return holder(int(argv[1]), int(argv[2]))
    if argv == ["hold"]:
        return hold()
    if argv[:1] == ["cut-header"] and len(argv) == 2:
        return cut_header(int(argv[1]))
    if argv[:1] == ["second-client"] and len(argv) == 2:
        return second_client(int(argv[1]))
    if argv[:1] == ["silent"] and len(argv) == 2:
        return silent(int(argv[1]))
    if argv[:1] == ["refusals"] and len(argv) == 3:
        return refusals(int(argv[1]), argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
