#!/usr/bin/env python3
"""Helpers of the printing end-to-end tests: the data files they print from, the printers
they print to, and the golden bytes they compare with.

  holidays OUT small|many            a JUBILO.DAT: three holidays (one of them Friday the
                                     13th), or 90 of them (a printout of over 4 KiB)
  defaults OUT NAME INDEX EXT PAGE PORT BAUD PARITY DATA STOP
                                     a Printer.Dft of these values
  escape FILE                        FILE's bytes as golden text (see below)
  same GOLDEN FILE                   exit 0 when FILE holds the golden bytes, else say where
                                     they part
  sink PORT OUT SECONDS              a printer on 127.0.0.1:PORT: keeps the bytes of every
                                     connection in OUT (written whole after each one);
                                     OUT.listening once it listens
  pty DIR SECONDS                    a serial line: DIR/pty.path names the program's side; the
                                     bytes arrive in DIR/pty.bytes, and the line's settings
                                     as the first byte arrived in DIR/pty.termios
  fifo PATH DIR SECONDS              a printer that takes no bytes (a pipe of 4 KiB) until
                                     DIR/go exists, then takes all; DIR/fifo.bytes at the end
  free-port                          a free TCP port of 127.0.0.1

Golden text: the bytes, one printed line per text line (a line ends after its LF); bytes
outside printable ASCII, and the backslash, written as \\xNN.
"""

import os
import pty
import select
import socket
import struct
import sys
import termios
import time
import fcntl


def short_string(text, capacity):
    data = text.encode("latin-1")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def holiday(name, title, kind, month, day, week=0, on=1, lock=0):
    record = short_string(name, 30) + short_string(title, 12)
    record += struct.pack("<BBBHHHb", lock, on, kind, month, day, week, 0)
    return record + bytes(10)


def holidays(out, which):
    if which == "small":
        records = [
            holiday("Christmas", "XMAS", 1, 12, 25, lock=1),
            holiday("New Year's Day", "NEWYEAR", 1, 1, 1, on=0),
            holiday("Friday the 13th", "JB3074", 3, 0, 0),
            holiday("Default Screen", "DEFAULT", 0, 0, 0),
        ]
    else:
        records = [holiday("Holiday number %d" % n, "HOL%03d" % n, 1, 1 + n % 12, 1 + n % 28)
                   for n in range(1, 91)]
    with open(out, "wb") as f:
        f.write(b"".join(records))


def defaults(out, name, index, ext, page, port, baud, parity, data, stop):
    record = short_string(name, 50) + struct.pack("<h", int(index))
    record += bytes(int(v) for v in (ext, page, port, baud, parity, data, stop))
    assert len(record) == 60
    with open(out, "wb") as f:
        f.write(record)


def escape(data):
    out = []
    for line in data.splitlines(keepends=True):
        text = "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02x" % b for b in line)
        out.append(text + "\n")
    return "".join(out)


def unescape(text):
    data = bytearray()
    for line in text.splitlines():
        i = 0
        while i < len(line):
            if line[i] == "\\":
                data.append(int(line[i + 2:i + 4], 16))
                i += 4
            else:
                data.append(ord(line[i]))
                i += 1
    return bytes(data)


def same(golden, path):
    with open(golden, encoding="ascii") as f:
        want = unescape(f.read())
    with open(path, "rb") as f:
        got = f.read()
    if got == want:
        return 0
    at = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]),
              min(len(got), len(want)))
    print("bytes part at offset %d (%d expected, %d printed)" % (at, len(want), len(got)))
    print("expected: %r" % want[max(0, at - 40):at + 40])
    print("printed:  %r" % got[max(0, at - 40):at + 40])
    return 1


def write_whole(path, data):
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)


def sink(port, out, seconds):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", int(port)))
    server.listen(4)
    open(out + ".listening", "w").close()
    deadline = time.time() + float(seconds)
    kept = b""
    while time.time() < deadline:
        ready, _, _ = select.select([server], [], [], 0.5)
        if not ready:
            continue
        conn, _ = server.accept()
        conn.settimeout(max(1.0, deadline - time.time()))
        try:
            while True:
                block = conn.recv(65536)
                if not block:
                    break
                kept += block
        except OSError:
            pass
        conn.close()
        write_whole(out, kept)


def line_settings(fd):
    iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(fd)
    speeds = {getattr(termios, "B%d" % b): b for b in (110, 150, 300, 600, 1200, 2400, 4800, 9600)}
    sizes = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}
    return "speed=%s stopbits=%d opost=%d icanon=%d echo=%d ixon=%d clocal=%d bits=%d\n" % (
        speeds.get(ospeed, ospeed), 2 if cflag & termios.CSTOPB else 1,
        1 if oflag & termios.OPOST else 0, 1 if lflag & termios.ICANON else 0,
        1 if lflag & termios.ECHO else 0, 1 if iflag & termios.IXON else 0,
        1 if cflag & termios.CLOCAL else 0, sizes[cflag & termios.CSIZE])


def serial(folder, seconds):
    master, slave = pty.openpty()  # the slave stays open: the line keeps its settings
    with open(os.path.join(folder, "pty.path.part"), "w") as f:
        f.write(os.ttyname(slave))
    os.rename(os.path.join(folder, "pty.path.part"), os.path.join(folder, "pty.path"))
    deadline = time.time() + float(seconds)
    kept = b""
    while time.time() < deadline and not os.path.exists(os.path.join(folder, "pty.done")):
        ready, _, _ = select.select([master], [], [], 0.2)
        if not ready:
            continue
        if not kept:
            write_whole(os.path.join(folder, "pty.termios"), line_settings(slave).encode())
        kept += os.read(master, 65536)
        write_whole(os.path.join(folder, "pty.bytes"), kept)


def fifo(path, folder, seconds):
    os.mkfifo(path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    fcntl.fcntl(reader, 1031, 4096)  # F_SETPIPE_SZ: room for 4 KiB only
    open(os.path.join(folder, "fifo.ready"), "w").close()
    deadline = time.time() + float(seconds)
    while time.time() < deadline and not os.path.exists(os.path.join(folder, "go")):
        time.sleep(0.05)
    kept = b""
    writer_seen = False
    while time.time() < deadline:
        try:
            block = os.read(reader, 65536)
        except BlockingIOError:
            writer_seen = True
            time.sleep(0.02)
            continue
        if block:
            writer_seen = True
            kept += block
        elif writer_seen:
            break  # every writer has closed it: the job has ended
        else:
            time.sleep(0.02)
    write_whole(os.path.join(folder, "fifo.bytes"), kept)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main(args):
    command = args[0]
    if command == "holidays":
        holidays(*args[1:])
    elif command == "defaults":
        defaults(*args[1:])
    elif command == "escape":
        with open(args[1], "rb") as f:
            sys.stdout.write(escape(f.read()))
    elif command == "same":
        return same(args[1], args[2])
    elif command == "sink":
        sink(*args[1:])
    elif command == "pty":
        serial(*args[1:])
    elif command == "fifo":
        fifo(*args[1:])
    elif command == "free-port":
        print(free_port())
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
