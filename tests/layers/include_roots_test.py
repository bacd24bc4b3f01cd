#!/usr/bin/env python3
"""The compiler keeps the layers: with the very flags a target of the build compiles its own
files with (compile_commands.json), a file that includes a header of a layer above, of
another program or of the tests alone fails to compile, and one that includes a header its
layer allows compiles. What is allowed is scripts/check-layers' table, so the build's include
folders (cmake/JubiloTargets.cmake) and the script are checked to agree.

Every target defined in a folder of code is probed with one header of each folder of code
and with the test backend's header.

Usage: include_roots_test.py SOURCE_DIR BUILD_DIR
"""

import concurrent.futures
import json
import os
import runpy
import shlex
import subprocess
import sys
import tempfile
import types


def load_check_layers(source_dir):
    path = os.path.join(source_dir, "scripts", "check-layers")
    return types.SimpleNamespace(**runpy.run_path(path, run_name="check_layers"))


def words_of(entry):
    """The words of a compile command."""
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def probe_command(entry, probe):
    """The compile command of Entry, made to compile Probe only, for its errors."""
    command = []
    skip = False
    for word in words_of(entry):
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MT", "-MF"):
            skip = True
        elif word not in ("-MD", "-MMD"):
            command.append(word)
    return command + ["-fsyntax-only", probe]


def main():
    source_dir, build_dir = (os.path.abspath(p) for p in sys.argv[1:3])
    layers = load_check_layers(source_dir)
    code = sorted(f for f, (kind, _) in layers.FOLDERS.items()
                  if kind in (layers.LAYER, layers.PROGRAM))
    # One header of each folder of code that has one, and the header for the tests alone.
    probes = {}
    for folder in code:
        headers = sorted(name for name in os.listdir(os.path.join(source_dir, folder))
                         if name.endswith(".h")
                         and "%s/%s" % (folder, name) not in layers.TEST_ONLY_FILES)
        if headers:
            probes[folder] = "%s/%s" % (folder, headers[0])
    test_header = next(f for f in layers.TEST_ONLY_FILES if f.endswith(".h"))

    # The targets of the folders of code, by the folder that defines them
    # (<folder>/CMakeFiles/<target>.dir/...): one compile command each.
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    targets = {}
    for entry in entries:
        words = words_of(entry)
        parts = words[words.index("-o") + 1].split("/")
        if len(parts) < 3 or parts[1] != "CMakeFiles" or parts[0] not in code:
            continue
        target = parts[2][:-len(".dir")]
        source = os.path.relpath(entry["file"], source_dir)
        info = targets.setdefault(target, {"folder": parts[0], "entry": entry, "tests": False})
        if source in layers.TEST_ONLY_FILES:
            info["tests"] = True  # the library of the test backend itself

    cases = []  # (target, header, whether it is to compile)
    for target, info in sorted(targets.items()):
        for folder in sorted(probes):
            cases.append((target, probes[folder], layers.may_include(info["folder"], folder)))
        cases.append((target, test_header, info["tests"]))

    work = tempfile.mkdtemp()

    def run(case):
        target, header, allowed = case
        probe = os.path.join(work, "%s-%s.cpp" % (target, header.replace("/", "-")))
        with open(probe, "w", encoding="utf-8") as f:
            f.write('#include "%s"\n' % header)
        entry = targets[target]["entry"]
        result = subprocess.run(probe_command(entry, probe), cwd=entry["directory"],
                                capture_output=True, text=True)
        not_found = ("%s: No such file or directory" % header in result.stderr
                     or "'%s' file not found" % header in result.stderr)
        if allowed and result.returncode != 0:
            first = (result.stderr.strip().splitlines() or ["?"])[0]
            return "%s (%s/): #include \"%s\" failed to compile: %s" % (
                target, targets[target]["folder"], header, first)
        if not allowed and not (result.returncode != 0 and not_found):
            return "%s (%s/): #include \"%s\" %s" % (
                target, targets[target]["folder"], header,
                "compiled" if result.returncode == 0 else "failed, but not for want of it: "
                + (result.stderr.strip().splitlines() or ["?"])[0])
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        faults = [fault for fault in pool.map(run, cases) if fault]
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)

    if len(targets) == 0:
        faults.append("no target of a folder of code in %s/compile_commands.json" % build_dir)
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        return 1
    print("include roots: %d targets, %d includes compile or fail as the layers say"
          % (len(targets), len(cases)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
