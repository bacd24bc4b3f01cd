#!/usr/bin/env python3
"""pkunzip against Debian's unzip on shrunk and imploded archives (made by the test encoders,
build/tests/make_old_zip): for each method, an archive of 40 screens of 2 to 64 KB and one of
300 KB, all taken out by pkunzip into a folder and by `unzip -p` to /dev/null. Printed, from
the medians of interleaved runs: the ratio of the two times, and the ratio of their decoding
alone: the processor time each spends (user and system time together) less that on the
stored archive of the same screens, which makes the same files. pkunzip writes every file
beside the old one and renames it into place, which `unzip -p` does not, and that file work
is the kernel's and the disk's; the goal, at most 1.0x, is the decoding's. (The sum, not the
user time alone: the kernel counts a process's processor time exactly but splits it between
user and system by sampling at its clock's ticks, a few in a run of 20 ms.)

With --instructions the two programs are not timed but their instructions counted, by
valgrind's callgrind, one run each: the same two ratios, of the whole process and of the
decoding alone (the instructions less those on the stored archive), which do not change with
what else the machine is doing. They count the work in the program (its own code and the
libraries it calls), none of the kernel's.

Usage: bench/old_methods_bench.py [--bin FOLDER] [--tools FOLDER] [--runs N] [--instructions]
FOLDER holds pkunzip (by default build/bin of this tree); --tools holds make_old_zip (by
default build/tests).
"""

import argparse
import os
import random
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WAYS = ("shrunk", "imploded-4k-2", "imploded-4k-3", "imploded-8k-2", "imploded-8k-3")


def screen(rng, size):
    """Coloured lines of words, as a board's screens are."""
    lines = []
    total = 0
    while total < size:
        words = " ".join("".join(rng.choice("etaoinshrdlucmfw") for _ in range(rng.randint(2, 9)))
                         for _ in range(rng.randint(3, 10)))
        line = "\033[1;3%dm%s\033[0m\r\n" % (len(lines) % 8, words)
        lines.append(line)
        total += len(line)
    return "".join(lines)[:size]


def cpu():
    """The processor time of the children that ended so far, in seconds."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command):
    """Wall time and processor time of one run, in seconds."""
    before = cpu()
    start = time.perf_counter()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    return wall, cpu() - before


def interleaved(commands, runs, warmup=3):
    """The median wall and processor times of each command, the commands run in turn."""
    times = [([], []) for _ in commands]
    for i in range(warmup + runs):
        for command, (walls, cpus) in zip(commands, times):
            wall, processor = run(command)
            if i >= warmup:
                walls.append(wall)
                cpus.append(processor)
    return [(statistics.median(w), statistics.median(u)) for w, u in times]


def instructions(command, work):
    """The instructions one run of Command carries out, as callgrind counts them."""
    log = os.path.join(work, "callgrind.log")
    subprocess.run(["valgrind", "--tool=callgrind", "--log-file=" + log,
                    "--callgrind-out-file=" + os.path.join(work, "callgrind.out")] + command,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    with open(log) as lines:
        found = re.search(r"Collected : (\d+)", lines.read())
    if not found:
        sys.exit("old_methods_bench: callgrind counted nothing for %s" % " ".join(command))
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--tools", default=os.path.join(ROOT, "build", "tests"))
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()
    pkunzip = os.path.join(os.path.abspath(args.bin), "pkunzip")
    make_old_zip = os.path.join(os.path.abspath(args.tools), "make_old_zip")
    needed = [pkunzip, make_old_zip, shutil.which("unzip")]
    if args.instructions:
        needed.append(shutil.which("valgrind"))
    for tool in needed:
        if tool is None or not os.access(tool, os.X_OK):
            sys.exit("old_methods_bench: %s is missing (make; scripts/install-deps)" % tool)

    work = tempfile.mkdtemp(prefix="jubilo-old-methods-bench.")
    try:
        rng = random.Random(26)
        screens = os.path.join(work, "screens")
        os.makedirs(screens)
        names = []
        for n, size in enumerate([rng.randrange(2048, 65536) for _ in range(40)] + [300000]):
            names.append("SCREEN%02d.ANS" % n)
            with open(os.path.join(screens, names[-1]), "w", newline="") as out:
                out.write(screen(rng, size))
        total = sum(os.path.getsize(os.path.join(screens, n)) for n in names)
        print("%d screens, %d KB in all" % (len(names), total // 1024))
        out = os.path.join(work, "out")
        os.makedirs(out)
        def archive_of(way):
            archive = os.path.join(work, way + ".zip")
            command = [make_old_zip, archive]
            for name in names:
                command += [way, name, os.path.join(screens, name)]
            subprocess.run(command, check=True)
            return archive

        stored = archive_of("stored")
        worst = 0.0
        if args.instructions:
            # Counted, as every later run, over files already there.
            subprocess.run([pkunzip, "-o", stored, out + "/"], stdout=subprocess.DEVNULL,
                           check=True)
            ours0 = instructions([pkunzip, "-o", stored, out + "/"], work)
            theirs0 = instructions(["unzip", "-p", stored], work)
            print("stored         pkunzip %.1f M, unzip -p %.1f M instructions"
                  % (ours0 / 1e6, theirs0 / 1e6))
        for way in WAYS:
            archive = archive_of(way)
            if args.instructions:
                a = instructions([pkunzip, "-o", archive, out + "/"], work)
                b = instructions(["unzip", "-p", archive], work)
                ours, theirs = max(a - ours0, 1), max(b - theirs0, 1)
                worst = max(worst, ours / theirs)
                print("%-14s pkunzip %.1f M, unzip -p %.1f M instructions: %.2fx; decoding "
                      "alone %.1f M against %.1f M: %.2fx" % (way, a / 1e6, b / 1e6, a / b,
                                                              ours / 1e6, theirs / 1e6,
                                                              ours / theirs))
                continue
            (a, ca), (b, cb), (_, ca0), (_, cb0) = interleaved(
                [[pkunzip, "-o", archive, out + "/"], ["unzip", "-p", archive],
                 [pkunzip, "-o", stored, out + "/"], ["unzip", "-p", stored]], args.runs)
            ours, theirs = max(ca - ca0, 1e-4), max(cb - cb0, 1e-4)
            worst = max(worst, ours / theirs)
            print("%-14s pkunzip %.1f ms, unzip -p %.1f ms: %.2fx; decoding alone %.1f ms "
                  "against %.1f ms: %.2fx" % (way, a * 1000, b * 1000, a / b, ours * 1000,
                                              theirs * 1000, ours / theirs))
        print("worst decoding ratio %.2fx (goal: at most 1.0x)" % worst)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
