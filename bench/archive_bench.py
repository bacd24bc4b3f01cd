#!/usr/bin/env python3
"""Archive mode against a cp+unzip script, on a 20-target board (screens of 2 to 8 KB in
three flavours, all in HOLISCRN.ZIP), and the peak memory of the run's largest process.

Prints, each from one run of this script:
- the swapper's archive run against a shell script that does the same file work with rm,
  unzip, cat and touch: the ratio of the medians of interleaved runs (the goal: at most 0.75);
- one extraction by pkunzip against one by unzip, the same way;
- the peak resident set size of the largest process of a swapper run, pkunzip included (the
  goal: at most 4 MB), and of pkunzip alone.

Usage: bench/archive_bench.py [--bin FOLDER] [--runs N]
FOLDER holds the swapper, board and pkunzip (by default build/bin of this tree); the swapper
runs the pkunzip beside it.
"""

import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLAVOURS = ("SCR", "BBS", "RIP")

PLAIN = r"""#!/bin/sh
# For each target: remove the old flavours, take today's screen out of the archive, copy it
# behind a clear-screen code with the screen's date, remove the extracted copy.
set -e
cd "$1"
for t in $(seq 1 20); do
    rm -f DISPLAY/TARGET$t.SCR DISPLAY/TARGET$t.BBS DISPLAY/TARGET$t.RIP
    s=T${t}S1.SCR
    unzip -qq -o SCREENS/HOLISCRN.ZIP "$s" -d SCREENS
    { printf '\033[2J'; cat "SCREENS/$s"; } >"DISPLAY/TARGET$t.SCR"
    touch -r "SCREENS/$s" "DISPLAY/TARGET$t.SCR"
    rm -f "SCREENS/$s"
done
"""


def make_screens(folder, rng):
    """Five screens a target, of 2 to 8 KB of coloured lines."""
    os.makedirs(folder)
    for t in range(1, 21):
        for s in range(1, 6):
            size = rng.randrange(2048, 8192)
            lines = []
            while sum(len(line) for line in lines) < size:
                n = len(lines)
                lines.append("\033[1;3%dmTarget %02d screen %d line %02d %s\033[0m\r\n"
                             % (n % 8, t, s, n, "." * rng.randrange(10, 50)))
            with open(os.path.join(folder, "T%dS%d.SCR" % (t, s)), "w") as out:
                out.write("".join(lines))


def make_board(folder, screens, bin_dir):
    os.makedirs(os.path.join(folder, "SCREENS"))
    os.makedirs(os.path.join(folder, "DISPLAY"))
    lines = ["source SCREENS\\", "target DISPLAY\\", "archive HOLISCRN.ZIP",
             "types " + " ".join(FLAVOURS), "graphics no", "package 4"]
    for t in range(1, 21):
        names = " ".join("T%dS%d.SCR" % (t, s) for s in range(1, 6))
        lines.append("slot TARGET%d on - sequential %s" % (t, names))
    with open(os.path.join(folder, "board.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    subprocess.run([os.path.join(bin_dir, "board"), "board.txt"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    names = sorted(os.listdir(screens))
    subprocess.run(["zip", "-q", "-X", os.path.join(folder, "SCREENS", "HOLISCRN.ZIP")] + names,
                   cwd=screens, check=True)
    for t in range(1, 21):  # yesterday's display files, to be replaced
        for flavour in FLAVOURS[:2]:
            with open(os.path.join(folder, "DISPLAY", "TARGET%d.%s" % (t, flavour)), "w") as out:
                out.write("old\r\n")


def run(command, cwd):
    """Wall time of one run, in seconds."""
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def interleaved(a, b, runs, warmup=3):
    """Medians of A and B (each a (command, cwd) pair), run in turn."""
    times_a, times_b = [], []
    for i in range(warmup + runs):
        ta = run(*a)
        tb = run(*b)
        if i >= warmup:
            times_a.append(ta)
            times_b.append(tb)
    return statistics.median(times_a), statistics.median(times_b)


def peak_kb(command, cwd):
    """The peak resident set size of the largest process of Command and its children, in
    KB (GNU time reports the maximum over the process and the children it waited for)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, cwd=cwd,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=False)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--runs", type=int, default=40)
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    for tool in ("zip", "unzip", "/usr/bin/time"):
        if shutil.which(tool) is None:
            sys.exit("archive_bench: %s is not installed (scripts/install-deps)" % tool)

    work = tempfile.mkdtemp(prefix="jubilo-archive-bench.")
    try:
        rng = random.Random(20)
        screens = os.path.join(work, "screens")
        make_screens(screens, rng)
        board = os.path.join(work, "board")
        plain_board = os.path.join(work, "plain")
        make_board(board, screens, bin_dir)
        make_board(plain_board, screens, bin_dir)
        plain = os.path.join(work, "plain.sh")
        with open(plain, "w") as out:
            out.write(PLAIN)

        swapper = ([os.path.join(bin_dir, "swapper")], board)
        script = (["sh", plain, plain_board], work)
        a, b = interleaved(swapper, script, args.runs)
        print("archive mode, 20 targets: swapper %.1f ms, cp+unzip script %.1f ms: %.2fx"
              % (a * 1000, b * 1000, a / b))

        one = os.path.join(work, "one")
        os.makedirs(one)
        archive = os.path.join(board, "SCREENS", "HOLISCRN.ZIP")
        pkunzip = ([os.path.join(bin_dir, "pkunzip"), "-en", "-o", archive, "T7S3.SCR",
                    one + "/"], work)
        unzip = (["unzip", "-qq", "-o", archive, "T7S3.SCR", "-d", one], work)
        a, b = interleaved(pkunzip, unzip, args.runs * 5)
        print("one extraction: pkunzip %.2f ms, unzip %.2f ms: %.2fx"
              % (a * 1000, b * 1000, a / b))

        print("peak memory: the largest process of a swapper run %d KB, pkunzip alone %d KB,"
              " unzip alone %d KB"
              % (peak_kb(*swapper), peak_kb(*pkunzip), peak_kb(*unzip)))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
