#!/usr/bin/env bash
# pkunzip run the way the swapper runs it, on an archive made by Info-ZIP zip: DOS paths in
# upper case over mixed-case folders, a mapped drive, ".ZIP" supplied, and the exit codes and
# lines of the failures.
set -u
export LC_ALL=C.UTF-8
pkunzip="$JUBILO_BIN/pkunzip"
T=$(mktemp -d /tmp/jubilo-pkunzip.XXXXXX)
trap 'rm -rf "$T"' EXIT
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs pkunzip
need_commands zip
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

# The size limit from outside: an entry over JUBILO_MAX_SCREEN_BYTES is refused (6), not
# written; a setting that is no number of bytes is bad usage (1).
size=$(stat -c %s "$T/src/Holiday/Xmas.Ans")
printf 'old\n' >"$T/Board/Screens/Xmas.Ans"
rc=$(JUBILO_MAX_SCREEN_BYTES=$((size - 1)) \
    run "$T" -en -o 'BOARD\HOLISCRN.ZIP' XMAS.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 6 "exit code, entry over the size limit"
expect_eq "$(cat "$T/err")" \
    "pkunzip: Holiday/Xmas.Ans: $size bytes, over the limit of $((size - 1)) bytes\
 (JUBILO_MAX_SCREEN_BYTES), not extracted" \
    "size-limit line"
expect_eq "$(cat "$T/Board/Screens/Xmas.Ans")" "old" "file kept by the size limit"
rc=$(JUBILO_MAX_SCREEN_BYTES=$size run "$T" -en -o 'BOARD\HOLISCRN.ZIP' XMAS.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 0 "exit code, entry at the size limit"
cmp -s "$T/src/Holiday/Xmas.Ans" "$T/Board/Screens/Xmas.Ans" || fail "not extracted at the limit"
rc=$(JUBILO_MAX_SCREEN_BYTES=64M run "$T" -en -o 'BOARD\HOLISCRN.ZIP' XMAS.ANS 'BOARD\SCREENS\')
expect_eq "$rc" 1 "exit code, size limit that is no number"
expect_eq "$(listing "$T/Board/Screens")" "$before" "files after the size-limit runs"

# Anything but a regular file as the archive is refused at once, never waited on or read.
mkdir -p "$T/odd"
mkfifo "$T/odd/FIFO.ZIP"
for archive in "$T/odd/FIFO.ZIP" /dev/zero; do
    (cd "$T" && timeout 10 "$pkunzip" -en -o "$archive" XMAS.ANS 'BOARD\SCREENS\' \
        </dev/null >"$T/out" 2>"$T/err")
    expect_eq "$?" 2 "exit code, $archive as the archive"
done
expect_eq "$(cat "$T/err")" \
    "pkunzip: cannot open archive /dev/zero: a character device, not an archive" "not-a-file line"
expect_eq "$(listing "$T/Board/Screens")" "$before" "files after the odd archives"

# Standard output and error on a pipe whose reader has gone (the swapper's `| head -1`): pkunzip
# starts with SIGPIPE at its default, so it must ignore it itself; nothing of what it extracts
# nor its exit code changes.
mkdir -p "$T/Gone"
mkfifo "$T/gone.fifo"
exec 3<>"$T/gone.fifo" # a reader for the moment, so that the next open does not wait
exec 4>"$T/gone.fifo"
exec 3<&-
for case in "XMAS.ANS 0" "GONE.ANS 4"; do
    set -- $case
    (cd "$T" && timeout 20 env --default-signal=PIPE \
        "$pkunzip" -en -o 'BOARD\HOLISCRN.ZIP' "$1" 'GONE\' </dev/null >&4 2>&4)
    expect_eq "$?" "$2" "exit code of $1 with nobody reading"
done
exec 4>&-
expect_eq "$(listing "$T/Gone")" "Xmas.Ans " "extracted with nobody reading"
cmp -s "$T/src/Holiday/Xmas.Ans" "$T/Gone/Xmas.Ans" || fail "Xmas.Ans differs, nobody reading"

# Stopped by a signal in the middle of a large entry: pkunzip is killed as soon as its temporary
# file appears (a 1 GiB entry takes long enough to write), and nothing is left behind. Background
# jobs of a script start with SIGINT and SIGQUIT ignored (a signal ignored at start stays
# ignored), so those are set to their default for pkunzip.
mkdir -p "$T/big/out"
(cd "$T/big" && head -c 1G /dev/zero | zip -q -1 big.zip -) || fail "zip of the big entry failed"
ulimit -c 0
# Starts pkunzip on the big entry in the background (its pid in $big) and waits for its
# temporary file; false when pkunzip ended first.
start_big() {
    JUBILO_MAX_SCREEN_BYTES=2000000000 nice -n 10 env --default-signal=INT,QUIT \
        "$pkunzip" -o "$T/big/big.zip" "$T/big/out/" </dev/null >/dev/null 2>&1 &
    big=$!
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && kill -0 $big 2>/dev/null; do
        compgen -G "$T/big/out/.pkunzip-$big-*" >/dev/null && return 0
    done
    wait $big
    return 1
}
for sig in TERM:143 INT:130 HUP:129 QUIT:131; do
    if ! start_big; then
        fail "SIG${sig%:*}: pkunzip ended before its temporary file was seen"
        continue
    fi
    kill -s "${sig%:*}" $big
    wait $big
    expect_eq "$?" "${sig#*:}" "exit status, stopped by SIG${sig%:*}"
    expect_eq "$(ls -A "$T/big/out")" "" "files left after SIG${sig%:*}"
done

# SIGKILL cannot be caught, so its temporary file stays; the next run into that folder removes
# it once it is stale (not written for a minute, its process gone).
if start_big; then
    kill -s KILL $big
    wait $big
    stale=$(ls -A "$T/big/out")
    case "$stale" in
        .pkunzip-$big-??????) ;;
        *) fail "after SIGKILL: expected one temporary file, got [$stale]" ;;
    esac
    touch -d '2 minutes ago' "$T/big/out/$stale"
    rc=$(run "$T" -o 'BOARD\HOLISCRN.ZIP' NEWYEAR.ASC "$T/big/out/")
    expect_eq "$rc" 0 "exit code, run after SIGKILL"
    expect_eq "$(listing "$T/big/out")" "NEWYEAR.ASC " "stale temporary file removed"
else
    fail "SIGKILL: pkunzip ended before its temporary file was seen"
fi

[ "$failures" -eq 0 ] || exit 1
echo "pkunzip: all good"
