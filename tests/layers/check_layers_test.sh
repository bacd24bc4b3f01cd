#!/usr/bin/env bash
# scripts/check-layers on one-file trees, each breaking one rule or keeping to them all, then on
# the source tree itself. Usage: check_layers_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
check="$source_dir/scripts/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case FILE LINE STATUS [MESSAGE]: a tree holding FILE with the one line LINE; the check must
# end with STATUS and, when MESSAGE is given, print "FILE:1: MESSAGE".
case_() {
    local file=$1 line=$2 status=$3 message=${4-}
    local tree
    tree=$(mktemp -d "$work/tree.XXXX")
    mkdir -p "$tree/$(dirname "$file")" "$tree/manager"
    printf '%s\n' "$line" >"$tree/$file"
    touch "$tree/manager/frame.h"  # a program header that exists, for the local include
    local out rc
    out=$("$check" "$tree" 2>/dev/null)
    rc=$?
    if [ "$rc" -ne "$status" ]; then
        echo "FAIL: $file '$line': status $rc, expected $status; output: $out"
        failures=$((failures + 1))
    elif [ -n "$message" ] && [ "$out" != "$file:1: $message" ]; then
        echo "FAIL: $file '$line': printed '$out', expected '$file:1: $message'"
        failures=$((failures + 1))
    fi
}

# Includes against the layers.
case_ codec/a.h '#include "data/holidays.h"' 1 \
    'includes data/holidays.h: data/ is a layer above codec/'
case_ platform/a.cpp '#include <codec/text.h>' 1 \
    'includes codec/text.h: codec/ is a layer above platform/'
case_ tui/a.cpp '#include "data/holidays.h"' 1 \
    'includes data/holidays.h: data/ and tui/ are layers side by side, neither uses the other'
case_ data/a.cpp '#include "tui/messages.h"' 1 \
    'includes tui/messages.h: tui/ and data/ are layers side by side, neither uses the other'
case_ board/a.cpp '#include "swapper/run/run.h"' 1 \
    "includes swapper/run/run.h: one program includes no other program's headers"
case_ data/a.cpp '#include "swapper/run/run.h"' 1 \
    'includes swapper/run/run.h: swapper/ is a layer above data/'
case_ tui/a.cpp '  #  include "manager/frame.h"' 1 \
    'includes manager/frame.h: manager/ is a layer above tui/'
case_ codec/sub/a.cpp '#include "../../data/config.h"' 1 \
    'includes data/config.h: data/ is a layer above codec/'
case_ swapper/a.cpp '#include "manager/frame.h"' 1 \
    "includes manager/frame.h: one program includes no other program's headers"
case_ manager/a.cpp '#include "platform/test_backend.h"' 1 \
    'includes platform/test_backend.h, which only the tests may use'
case_ tui/a.cpp '#include "tests/data/data_fixture.h"' 1 \
    'includes tests/data/data_fixture.h, a header of the tests'
case_ data/a.cpp '#include "../../outside.h"' 1 'includes ../outside.h, outside the source tree'

# Includes the layers allow.
case_ data/a.cpp '#include "codec/text.h"' 0
case_ tools/a.cpp '#include "data/holidays.h"' 0
case_ tui/a.h '#include "platform/bios.h"' 0
case_ tui/a.h '#include "codec/records.h"' 0
case_ board/a.cpp '#include "tui/messages.h"' 0
case_ manager/a.cpp '#include "manager/frame.h"' 0
case_ manager/a.cpp '#include "frame.h"' 0
case_ codec/a.cpp '#include <vector>' 0
case_ codec/a.cpp '// #include "data/holidays.h" is not an include' 0
case_ platform/test_backend.cpp '#include "platform/test_backend.h"' 0
case_ tests/tui/a_test.cpp '#include "platform/test_backend.h"' 0
case_ tests/swapper/a_test.cpp '#include "manager/frame.h"' 0
case_ fuzz/fuzz_a.cpp '#include "swapper/run/run.h"' 0
case_ bench/bench_a.cpp '#include "extractor/unzip.h"' 0

# System headers: only platform/ and the extractor reach the system; above platform/ a file
# includes the C++ standard library and no system header.
system='above platform/ only the C++ standard library (the system is reached through platform/)'
case_ tui/a.cpp '#include <unistd.h>' 1 "includes <unistd.h>: $system"
case_ data/a.cpp '#include <sys/stat.h>' 1 "includes <sys/stat.h>: $system"
case_ swapper/a.cpp '#include <zlib.h>' 1 "includes <zlib.h>: $system"
case_ manager/a.h '#include <pthread.h>' 1 "includes <pthread.h>: $system"
case_ tools/a.cpp '#include <ansilove.h>' 1 "includes <ansilove.h>: $system"
case_ convert/a.cpp '#include <stdio.h>' 1 "includes <stdio.h>: $system"
case_ swapper/b.cpp '#include <unistd.h>' 1 "includes <unistd.h>: $system"
case_ platform/a.cpp '#include <unistd.h>' 0
case_ extractor/a.cpp '#include <zlib.h>' 0
case_ extractor/a.h '#include <sys/types.h>' 0
case_ tests/data/a_test.cpp '#include <fcntl.h>' 0
case_ swapper/screens/picture.cpp '#include <ansilove.h>' 1 "includes <ansilove.h>: $system"
case_ codec/a.cpp '#include <cstdio>' 0

# tree_case TREE STATUS OUTPUT: the check on TREE must end with STATUS and print OUTPUT.
tree_case() {
    local tree=$1 status=$2 expected=$3 out rc
    out=$("$check" "$tree" 2>/dev/null)
    rc=$?
    if [ "$rc" -ne "$status" ] || [ "$out" != "$expected" ]; then
        echo "FAIL: ${tree#"$work"/}: status $rc, printed '$out'; expected $status, '$expected'"
        failures=$((failures + 1))
    fi
}
# new_tree FILE LINE...: a fresh tree holding FILE (FILE/ for an empty folder) with LINEs.
new_tree() {
    local file=$1
    shift
    tree=$(mktemp -d "$work/tree.XXXX")
    mkdir -p "$tree/$(dirname "$file")"
    case $file in
    */) mkdir -p "$tree/$file" ;;
    *) printf '%s\n' "$@" >"$tree/$file" ;;
    esac
}

# Every top folder has its row: a new one is refused, with code or without; code in a folder
# of no code is refused; the builds' folders and the hidden ones are not read.
new_tree widgets/a.h '#include <vector>'
tree_case "$tree" 1 'widgets/: a top folder without a place in the layers (give it a row in scripts/check-layers)'
new_tree assets/
tree_case "$tree" 1 'assets/: a top folder without a place in the layers (give it a row in scripts/check-layers)'
new_tree docs/a.cpp '#include <vector>'
tree_case "$tree" 1 'docs/a.cpp: code in docs/, a folder without code'
new_tree tui/a.cpp '#include "docs/a.h"'
mkdir "$tree/docs" && touch "$tree/docs/a.h"
tree_case "$tree" 1 'docs/a.h: code in docs/, a folder without code
tui/a.cpp:1: includes docs/a.h: docs/ holds no code of the layers'
for folder in build obj-x86_64-linux-gnu .git; do
    new_tree $folder/a.cpp '#include "swapper/run/run.h"' '#include <unistd.h>'
    tree_case "$tree" 0 ''
done

# Every fault is reported, not only the first.
tree=$(mktemp -d "$work/tree.XXXX")
mkdir -p "$tree/codec" "$tree/platform"
printf '#include "data/a.h"\n#include <vector>\n#include "data/b.h"\n' >"$tree/codec/x.cpp"
printf '#include "codec/c.h"\n' >"$tree/platform/y.cpp"
out=$("$check" "$tree" 2>/dev/null)
expected='codec/x.cpp:1: includes data/a.h: data/ is a layer above codec/
codec/x.cpp:3: includes data/b.h: data/ is a layer above codec/
platform/y.cpp:1: includes codec/c.h: codec/ is a layer above platform/'
if [ "$out" != "$expected" ]; then
    echo "FAIL: several faults: printed '$out'"
    failures=$((failures + 1))
fi

# The source tree keeps to its layers.
if ! out=$("$check" "$source_dir" 2>&1); then
    echo "FAIL: the source tree: $out"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "check-layers: all cases pass"
exit $((failures > 0))
