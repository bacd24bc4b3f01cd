#!/usr/bin/env bash
# pkunzip run the way the swapper runs it, on an archive made by Info-ZIP zip: DOS paths in
# upper case over mixed-case folders, a mapped drive, ".ZIP" supplied, and the exit codes and
# lines of the failures.
set -u
export LC_ALL=C.UTF-8
pkunzip="$JUBILO_BIN/pkunzip"
[ -x "$pkunzip" ] || { echo "FAIL: no program $pkunzip" >&2; exit 1; }
command -v zip >/dev/null || { echo "FAIL: Info-ZIP zip is not installed" >&2; exit 1; }
T=$(mktemp -d /tmp/jubilo-pkunzip.XXXXXX)
trap 'rm -rf "$T"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# Runs pkunzip in folder $1 with the other arguments; output in $T/out and $T/err; prints the
# exit code.
run() {
    local dir=$1
    shift
    (cd "$dir" && timeout 20 "$pkunzip" "$@" </dev/null >"$T/out" 2>"$T/err")
    echo $?
}

# The screens, zipped from a folder of their own, one of them in a sub-folder.
mkdir -p "$T/src/Holiday" "$T/Board/Screens"
printf '\033[2J\033[1;31mMerry Christmas\r\n' >"$T/src/Holiday/Xmas.Ans"
printf 'Happy New Year\r\n' >"$T/src/NEWYEAR.ASC"
touch -d '2021-12-24 13:45:30' "$T/src/Holiday/Xmas.Ans"
(cd "$T/src" && zip -q -r -9 "$T/Board/HOLISCRN.ZIP" Holiday NEWYEAR.ASC) || fail "zip failed"
stamp=$(date -d '2021-12-24 13:45:30' +%s)

# The swapper's command line, with relative DOS paths in upper case.
rc=$(run "$T" -en -o 'BOARD\HOLISCRN.ZIP' XMAS.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 0 "exit code, relative paths"
expect_eq "$(listing "$T/Board/Screens")" "Xmas.Ans " "extracted flat under the entry's name"
cmp -s "$T/src/Holiday/Xmas.Ans" "$T/Board/Screens/Xmas.Ans" || fail "Xmas.Ans differs"
expect_eq "$(stat -c %Y "$T/Board/Screens/Xmas.Ans")" "$stamp" "the entry's date and time"
expect_eq "$(cat "$T/out")" "Extracting: Xmas.Ans" "progress line"
expect_eq "$(cat "$T/err")" "" "standard error of a good run"
expect_eq "$(listing "$T/Board")" "HOLISCRN.ZIP Screens " "nothing else written in the board"

# Through a mapped drive, with the archive's extension left out.
rc=$(JUBILO_DRIVE_C="$T/Board" run "$T/src" -en -o 'C:\HOLISCRN' newyear.asc 'C:\SCREENS\')
expect_eq "$rc" 0 "exit code, mapped drive"
expect_eq "$(listing "$T/Board/Screens")" "NEWYEAR.ASC Xmas.Ans " "files after the drive run"
cmp -s "$T/src/NEWYEAR.ASC" "$T/Board/Screens/NEWYEAR.ASC" || fail "NEWYEAR.ASC differs"

# An existing file is kept without -o, and replaced with it.
printf 'old\n' >"$T/Board/Screens/Xmas.Ans"
rc=$(run "$T/Board" HOLISCRN xmas.ans 'SCREENS/')
expect_eq "$rc" 5 "exit code, existing file without -o"
expect_eq "$(cat "$T/Board/Screens/Xmas.Ans")" "old" "kept file"
expect_eq "$(cat "$T/err")" "pkunzip: Xmas.Ans exists, kept (-o overwrites)" "kept line"
rc=$(run "$T/Board" -o HOLISCRN '*.ANS' 'SCREENS/')
expect_eq "$rc" 0 "exit code, wildcard with -o"
cmp -s "$T/src/Holiday/Xmas.Ans" "$T/Board/Screens/Xmas.Ans" || fail "Xmas.Ans not replaced"

# No destination: the current folder.
rc=$(run "$T/Board/Screens" -o '..\HOLISCRN.ZIP')
expect_eq "$rc" 0 "exit code, current folder"
expect_eq "$(listing "$T/Board/Screens")" "NEWYEAR.ASC Xmas.Ans " "files in the current folder"

# Failures: a screen not in the archive, a missing archive, an unmapped drive, bad usage.
before=$(listing "$T/Board/Screens")
rc=$(run "$T" -en -o 'BOARD\HOLISCRN.ZIP' GONE.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 4 "exit code, screen not in the archive"
expect_eq "$(cat "$T/err")" "pkunzip: GONE.ANS not found in archive" "not-found line"
expect_eq "$(cat "$T/out")" "" "no progress line for a missing screen"
rc=$(run "$T" -en -o 'BOARD\NOPE.ZIP' XMAS.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 2 "exit code, missing archive"
expect_eq "$(cat "$T/err")" 'pkunzip: cannot open archive BOARD\NOPE.ZIP: file not found' \
    "missing-archive line"
rc=$(run "$T" -en -o 'BOARD\HOLISCRN.ZIP' XMAS.ANS 'Q:\SCREENS\')
expect_eq "$rc" 3 "exit code, unmapped drive"
rc=$(run "$T" -t 'BOARD\HOLISCRN.ZIP')
expect_eq "$rc" 1 "exit code, unknown option"
grep -q '^usage: pkunzip' "$T/err" || fail "no usage line for an unknown option"
expect_eq "$(listing "$T/Board/Screens")" "$before" "files after the failures"

# Stopped by a signal in the middle of a large entry: no temporary file is left behind.
mkdir -p "$T/big/out"
(cd "$T/big" && head -c 256M /dev/zero | zip -q big.zip -)
timeout -s TERM 0.2 "$pkunzip" -o "$T/big/big.zip" "$T/big/out/" >/dev/null 2>&1
expect_eq "$?" 124 "exit status, stopped half-way"
expect_eq "$(ls -A "$T/big/out")" "" "files left after the signal"

[ "$failures" -eq 0 ] || exit 1
echo "pkunzip: all good"
