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
case_ common/a.h '#include "data/holidays.h"' 1 \
    'includes data/holidays.h: data/ is a layer above common/'
case_ platform/a.cpp '#include <common/text.h>' 1 \
    'includes common/text.h: common/ is a layer above platform/'
case_ data/a.cpp '#include "swapper/run.h"' 1 \
    'includes swapper/run.h: swapper/ is a layer above data/'
case_ common/a.cpp '  #  include "manager/frame.h"' 1 \
    'includes manager/frame.h: manager/ is a layer above common/'
case_ common/sub/a.cpp '#include "../../data/config.h"' 1 \
    'includes data/config.h: data/ is a layer above common/'
case_ swapper/a.cpp '#include "manager/frame.h"' 1 \
    "includes manager/frame.h: one program includes no other program's headers"
case_ manager/a.cpp '#include "platform/test_backend.h"' 1 \
    'includes platform/test_backend.h, which only the tests may use'
case_ common/a.cpp '#include "tests/data/data_fixture.h"' 1 \
    'includes tests/data/data_fixture.h, a header of the tests'
case_ data/a.cpp '#include "../../outside.h"' 1 'includes ../outside.h, outside the source tree'

# Includes the layers allow.
case_ data/a.cpp '#include "common/text.h"' 0
case_ tools/a.cpp '#include "data/holidays.h"' 0
case_ common/a.h '#include "platform/bios.h"' 0
case_ manager/a.cpp '#include "manager/frame.h"' 0
case_ manager/a.cpp '#include "frame.h"' 0
case_ common/a.cpp '#include <vector>' 0
case_ common/a.cpp '// #include "data/holidays.h" is not an include' 0
case_ platform/test_backend.cpp '#include "platform/test_backend.h"' 0
case_ tests/common/a_test.cpp '#include "platform/test_backend.h"' 0
case_ tests/swapper/a_test.cpp '#include "manager/frame.h"' 0
case_ fuzz/fuzz_a.cpp '#include "swapper/run.h"' 0
case_ bench/bench_a.cpp '#include "extractor/unzip.h"' 0

# Every fault is reported, not only the first.
tree=$(mktemp -d "$work/tree.XXXX")
mkdir -p "$tree/common" "$tree/platform"
printf '#include "data/a.h"\n#include <vector>\n#include "data/b.h"\n' >"$tree/common/x.cpp"
printf '#include "common/c.h"\n' >"$tree/platform/y.cpp"
out=$("$check" "$tree" 2>/dev/null)
expected='common/x.cpp:1: includes data/a.h: data/ is a layer above common/
common/x.cpp:3: includes data/b.h: data/ is a layer above common/
platform/y.cpp:1: includes common/c.h: common/ is a layer above platform/'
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
