#!/usr/bin/env python3
"""The swapper's loose run against the floor of its file work, and in folders of real size.

A 20-target board (three flavours, screens of 2 to 8 KB) is laid out twice: in folders that
hold only the board, and with 5,000 other files in the screen and display folders. Each
round runs, one after another, the swapper on both boards and the floor program (bench/floor,
the same reads, writes, flushes and renames in C and nothing else); the CPU time (user +
system) of every run comes from wait4. No run keeps anything for the next: each starts from
the folders as they are. The figures, each printed against its goal:

  P1       swapper / floor, ratio of median CPU              (goal: at most 1.3)
  P1 calls the system calls of one run (strace -c -f)        (goal: at most 600)
  P1 flat  swapper, 5,000-file folders / swapper, board alone (goal: at most 1.15)
  P5       --show nine years ahead / --show of the next run, ratio of median CPU, in
           interleaved runs, with 700 holidays               (goal: at most 2.0)

Run from the repository after a build: bench/swapper_floor_bench.py [ROUNDS]
(the system calls are counted when strace is installed; without it that figure is left out).
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "bin")
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 31


def run(argv, cwd, env=None):
    """The CPU seconds (user + system) and wall seconds of one run of Argv in Cwd."""
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        fd = os.open(os.devnull, os.O_RDWR)
        for n in (0, 1, 2):
            os.dup2(fd, n)
        os.execve(argv[0], argv, env or os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in (0, 10):
        sys.exit(f"{argv} in {cwd}: exit status {os.waitstatus_to_exitcode(status)}")
    return usage.ru_utime + usage.ru_stime, wall


def syscalls(argv, cwd):
    """The system calls of one run of Argv in Cwd, with its children (strace -c -f), and the
    most frequent of them; None where strace is not installed."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as out:
        subprocess.run([strace, "-c", "-f", "-o", out.name] + argv, cwd=cwd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        total, calls = 0, []
        for line in out.read().splitlines():
            fields = line.split()
            if len(fields) >= 5 and re.fullmatch(r"[\d.]+", fields[0]) and fields[-1] != "total":
                calls.append((int(fields[3]), fields[-1]))
            elif fields and fields[-1] == "total":
                total = int(fields[3])
        calls.sort(reverse=True)
        return total, calls[:6]


def verdict(value, goal):
    return "met" if value <= goal else "NOT MET"


def screen(size, seed):
    line = f"\x1b[1;3{seed % 8}mScreen {seed:04d} " + "." * 50 + "\x1b[0m\r\n"
    return (line * (size // len(line) + 1))[:size].encode()


def make_board(folder, others):
    os.makedirs(os.path.join(folder, "SCREENS"))
    os.makedirs(os.path.join(folder, "DISPLAY"))
    lines = ["source SCREENS\\", "target DISPLAY\\", "types SCR BBS RIP", "graphics yes",
             "package 4"]
    for t in range(1, 21):
        names = [f"T{t}S{s}.SCR" for s in range(1, 6)]
        lines.append(f"slot TARGET{t} on - sequential " + " ".join(names))
        for s, name in enumerate(names, 1):
            size = 2048 + ((t * 5 + s) * 977) % 6144
            with open(os.path.join(folder, "SCREENS", name), "wb") as f:
                f.write(screen(size, t * 5 + s))
            with open(os.path.join(folder, "SCREENS", name[:-3] + "RIP"), "wb") as f:
                f.write(b"!|rip\r\n" * 40)
        for ext in ("SCR", "BBS", "RIP"):
            with open(os.path.join(folder, "DISPLAY", f"TARGET{t}.{ext}"), "wb") as f:
                f.write(b"old\r\n")
    with open(os.path.join(folder, "board.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([os.path.join(BIN, "board"), "board.txt"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    for sub in ("SCREENS", "DISPLAY"):
        for n in range(others):
            with open(os.path.join(folder, sub, f"other{n:05d}.txt"), "wb") as f:
                f.write(b"x")


def make_holidays(folder):
    """A holiday database of 700 Constant holidays, none on the days shown."""
    record = bytearray(64)
    out = bytearray()
    for n in range(700):
        name = f"Holiday {n}".encode()
        record[:] = bytes(64)
        record[0] = len(name)
        record[1:1 + len(name)] = name
        title = f"H{n}.SCR".encode()
        record[31] = len(title)
        record[32:32 + len(title)] = title
        record[45], record[46] = 1, 1  # on, Constant
        month, day = 2 + n % 10, 1 + n % 28
        record[47:49] = month.to_bytes(2, "little")
        record[49:51] = day.to_bytes(2, "little")
        out += record
    with open(os.path.join(folder, "JUBILO.DAT"), "wb") as f:
        f.write(out)


def main():
    work = tempfile.mkdtemp(prefix="jubilo-floor.")
    try:
        floor = os.path.join(work, "floor")
        subprocess.run(["cc", "-O2", "-o", floor, os.path.join(ROOT, "bench", "floor", "floor.c")],
                       check=True)
        small, large, bare = (os.path.join(work, n) for n in ("small", "large", "bare"))
        make_board(small, 0)
        make_board(large, 5000)
        make_board(bare, 0)
        swapper = os.path.join(BIN, "swapper")
        cpu = {"swapper": [], "large": [], "floor": []}
        for _ in range(ROUNDS):
            cpu["swapper"].append(run([swapper], small)[0])
            cpu["large"].append(run([swapper], large)[0])
            cpu["floor"].append(run([floor, bare], bare)[0])
        med = {k: statistics.median(v) for k, v in cpu.items()}
        print(f"CPU per run (median of {ROUNDS}): swapper {med['swapper'] * 1000:.2f} ms, "
              f"in 5,000-file folders {med['large'] * 1000:.2f} ms, floor {med['floor'] * 1000:.2f} ms")
        p1 = med["swapper"] / med["floor"]
        print(f"P1 swapper / floor: {p1:.2f} (goal at most 1.3: {verdict(p1, 1.3)})")
        counted = syscalls([swapper], small)
        if counted is not None:
            floor_calls = syscalls([floor, bare], bare)
            total, top = counted
            print(f"P1 system calls of one run: {total} (goal at most 600: "
                  f"{verdict(total, 600)}; the floor makes {floor_calls[0]}); most: " +
                  ", ".join(f"{name} {n}" for n, name in top))
        flat = med["large"] / med["swapper"]
        print(f"P1 flat 5,000-file folders / board alone: {flat:.2f} "
              f"(goal at most 1.15: {verdict(flat, 1.15)})")

        # --show of the next run and nine years ahead, interleaved, with 700 holidays and a
        # flagged target.
        make_holidays(small)
        with open(os.path.join(small, "flag.txt"), "w") as f:
            f.write("slot TARGET1 on holiday sequential T1S1.SCR T1S2.SCR\n")
        subprocess.run([os.path.join(BIN, "board"), "flag.txt"], cwd=small, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        year = time.localtime().tm_year
        near, far = [], []
        for _ in range(ROUNDS):
            near.append(run([swapper, "--show", "1"], small)[0])
            far.append(run([swapper, "--show", "1", "--date", f"{year + 9}-06-30"], small)[0])
        near_ms, far_ms = statistics.median(near) * 1000, statistics.median(far) * 1000
        print(f"--show CPU (median of {ROUNDS}): next run {near_ms:.2f} ms, "
              f"nine years ahead {far_ms:.2f} ms")
        p5 = far_ms / near_ms
        print(f"P5 nine years / next run: {p5:.2f} (goal at most 2.0: {verdict(p5, 2.0)})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
