#!/usr/bin/env bash
# convert50 on version 5.0 board folders, without a terminal: the converted files byte for
# byte, the JubilOld backups, the status lines, a second run, missing files and a backup left
# in the way.
set -u
export LC_ALL=C.UTF-8
convert50="$JUBILO_BIN/convert50"
T=$(mktemp -d /tmp/jubilo-convert50.XXXXXX)
trap 'rm -rf "$T"' EXIT
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs convert50
expect_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
# The file holds exactly the bytes of the expected one.
expect_same() { cmp -s "$1" "$2" || fail "$3: $(basename "$1") differs ($(cmp "$1" "$2" 2>&1 | head -1))"; }
expect_line() { grep -qxF -- "$2" "$1" || fail "status line [$2] missing from $(basename "$1")"; }
# Runs convert50 in folder $1 without a terminal; output in $T/$2.out and $T/$2.err.
run() {
    (cd "$1" && timeout 20 "$convert50" </dev/null >"$T/$2.out" 2>"$T/$2.err")
    echo $?
}
# The folder's files but the lock file, which every run takes and leaves (empty) in place.
files() { (cd "$1" && ls -A | grep -vx JUBILO.LCK); }
listing() { files "$1" | tr '\n' ' '; }
sums() { (cd "$1" && md5sum $(files .)); }

# The 5.0 fixtures and the files they must become, written field by field. Usage:
# fixtures.py KIND FOLDER: "board" the 5.0 files, "expect" the converted ones.
cat >"$T/fixtures.py" <<'EOF'
import struct, sys

def chars(text, width):
    # A 5.0 text field: the characters padded with blanks, no length byte.
    return text.encode('latin-1').ljust(width, b' ')

def w(v):
    return struct.pack('<H', v)

def holiday50(name, screen, lock, off, kind, month, day, week, shift):
    return (chars(name, 30) + chars(screen, 12) + bytes([lock, 0xAA, off, 0xAA, kind, 0xAA]) +
            w(month) + w(day) + w(week) + struct.pack('<b', shift) + b'\xAA')

def header50(count):
    return b'JUBILO HOLIDAY DATA'.ljust(48, b'\x01') + w(count) + b'\x02' * 6

def holidays50():
    return (header50(4) +
            holiday50("  New Year's Day", ' newyear.bbs', 1, 0, 1, 1, 1, 0, 0) +
            holiday50('Thanksgiving', 'thanks.ans', 2, 1, 2, 11, 7, 4, -1) +
            holiday50('Odd One', 'ODD', 0, 2, 4, 7, 4, 9, 3) +
            holiday50('Not Read', 'NOTREAD', 0, 0, 1, 1, 2, 0, 0))

def config50():
    return (chars('Jane Sysop', 30) + chars('  The Holiday Board  ', 30) + b'X' * 7 +
            chars('c:\\screens', 30) + chars('C:\\WC\\DISP\\', 30) + chars('holiscrn.zip', 12) +
            chars('scr', 3) + chars('BBS', 3) + chars('ri', 3) + w(1) + b'Q' * 10)

def target50(name, flags, screens):
    screens = screens + [''] * (20 - len(screens))
    return (chars(name, 8) + b''.join(w(f) for f in flags) + b'Z' * 12 +
            b''.join(chars(s, 12) for s in screens))

def swap50():
    targets = [target50('welcome', (1, 1, 0x100, 3), ['a.bbs', '  b.ans', '', 'Last.scr']),
               target50(' menu', (0, 1, 1, 0), [])]
    return b''.join(targets + [target50('', (0, 0, 0, 0), [])] * 8)

def blank(capacity, width):
    # A converted empty field: length 0, then the old blanks.
    return b'\x00' + b' ' * width + b'\x00' * (capacity - width)

def holidays():
    tail = b'\x00' * 10
    return ((b"\x0eNew Year's Day" + b'ay' + b' ' * 14) + b'\x0bNEWYEAR.BBSs' +
            bytes([1, 1, 1]) + w(1) + w(1) + w(0) + b'\x00' + tail +
            (b'\x0cThanksgiving' + b' ' * 18) + b'\x0aTHANKS.ANS  ' +
            bytes([0, 0, 2]) + w(11) + w(4) + w(4) + b'\xff' + tail +
            (b'\x07Odd One' + b' ' * 23) + (b'\x03ODD' + b' ' * 9) +
            bytes([0, 1, 1]) + w(7) + w(4) + w(9) + b'\x03' + tail)

def config(package):
    return ((b'\x0aJane Sysop' + b' ' * 20) + (b'\x11The Holiday Board' + b'rd' + b' ' * 11) +
            b'\x00' * 8 +
            (b'\x0bC:\\SCREENS\\' + b' ' * 19 + b'\x00' * 20) +
            (b'\x0bC:\\WC\\DISP\\' + b' ' * 19 + b'\x00' * 20) +
            b'\x0cHOLISCRN.ZIP' + b'\x03SCR' + b'\x03BBS' + b'\x02RI ' +
            w(1) + bytes([package]) + b'\x00' * 100)

def swap():
    empty = blank(12, 12) * 20
    t1 = (b'\x07WELCOME ' + bytes([1, 1, 0, 3]) +
          b'\x05A.BBS' + b' ' * 7 + b'\x05B.ANSns' + b' ' * 5 + blank(12, 12) +
          b'\x08LAST.SCR' + b' ' * 4 + blank(12, 12) * 16 + b'\x00' * 62)
    t2 = b'\x04MENUu   ' + bytes([0, 1, 1, 0]) + empty + b'\x00' * 62
    other = blank(8, 8) + bytes(4) + empty + b'\x00' * 62
    return t1 + t2 + other * 8

kind, folder = sys.argv[1], sys.argv[2]
def put(name, data):
    with open(folder + '/' + name, 'wb') as f:
        f.write(data)
if kind == 'board':
    put('JUBILO.DAT', holidays50())
    put('JUBILO.INI', config50())
    put('Swap.Dat', swap50())
elif kind == 'expect':
    put('JUBILO.DAT', holidays())
    put('JUBILO.INI', config(2))
    put('JUBILO.INI.5', config(5))
    put('JUBILO.SWP', swap())
    put('BBSTYPE.DAT', w(2))
    # A 5.0 holiday file of eight records (448 bytes, a multiple of 64); a header for one.
    put('eight.DAT', header50(8) + holiday50('Eight', 'E', 0, 0, 1, 1, 1, 0, 0) * 7)
    put('one.DAT', header50(1) + holiday50('Skipped', 'S', 0, 0, 1, 1, 1, 0, 0) * 2)
EOF
fixtures() { python3 "$T/fixtures.py" "$@"; }
expect="$T/expect"
mkdir -p "$expect"
fixtures expect "$expect"

# A full conversion; BBSTYPE.DAT is missing and is created.
board="$T/full"
mkdir -p "$board"
fixtures board "$board"
cp -p "$board/JUBILO.DAT" "$T/old.DAT"
cp -p "$board/JUBILO.INI" "$T/old.INI"
cp -p "$board/Swap.Dat" "$T/old.Swp"
expect_eq "$(run "$board" full)" 0 "exit code of a full conversion"
expect_eq "$(cat "$T/full.err")" "" "standard error of a full conversion"
expect_line "$T/full.out" "║                  J U B I L O  v5.0   C O N V E R S I O N !                   ║"
expect_line "$T/full.out" "Holiday Data: Conversion complete!"
expect_line "$T/full.out" "INI Data:     Conversion complete!"
expect_line "$T/full.out" "Swap Data:    Conversion complete!"
expect_eq "$(sed -n 7p "$T/full.out")" "Holiday Data: Conversion complete!" "holiday status on row 7"
expect_eq "$(sed -n 11p "$T/full.out")" "Swap Data:    Conversion complete!" "swap status on row 11"
expect_same "$board/JUBILO.DAT" "$expect/JUBILO.DAT" "holidays"
expect_same "$board/JUBILO.INI" "$expect/JUBILO.INI" "configuration"
expect_same "$board/JUBILO.SWP" "$expect/JUBILO.SWP" "5.1 swap list"
expect_same "$board/BBSTYPE.DAT" "$expect/BBSTYPE.DAT" "created package file"
expect_same "$board/JubilOld.DAT" "$T/old.DAT" "holiday backup"
expect_same "$board/JubilOld.INI" "$T/old.INI" "configuration backup"
expect_same "$board/JubilOld.Swp" "$T/old.Swp" "swap list backup"
expect_eq "$(listing "$board")" \
    "BBSTYPE.DAT JUBILO.DAT JUBILO.INI JUBILO.SWP JubilOld.DAT JubilOld.INI JubilOld.Swp " \
    "files after a full conversion"

# A second run finds everything converted and changes nothing.
before=$(sums "$board")
expect_eq "$(run "$board" again)" 0 "exit code of a second run"
expect_line "$T/again.out" "Holiday Data: Has already been converted!"
expect_line "$T/again.out" "INI Data:     Has already been converted!"
expect_line "$T/again.out" "Swap Data:    Has already been converted!"
expect_eq "$(sums "$board")" "$before" "files after a second run"

# Nothing to convert: each section reports its missing file (the message boxes pass on).
board="$T/missing"
mkdir -p "$board"
expect_eq "$(run "$board" missing)" 0 "exit code with no files"
expect_line "$T/missing.out" "Holiday Data: Unable to find JUBILO.DAT!"
expect_line "$T/missing.out" "INI Data:     Unable to find JUBILO.INI!"
expect_line "$T/missing.out" "Swap Data:    Unable to find Swap.Dat!"
expect_eq "$(listing "$board")" "" "files after a run with no files"

# A backup left by an earlier run is in the way: the rename is a fatal I/O error and the
# program ends there, changing nothing.
board="$T/leftover"
mkdir -p "$board"
fixtures board "$board"
echo "an earlier backup" >"$board/JubilOld.DAT"
before=$(sums "$board")
expect_eq "$(run "$board" leftover)" 5 "exit code with a backup in the way"
grep -qE '^Runtime error 5 at convert/convert50\.cpp:[0-9]+$' "$T/leftover.err" ||
    fail "fatal error line: $(cat "$T/leftover.err")"
expect_eq "$(sums "$board")" "$before" "files after the fatal rename"
expect_eq "$(listing "$board")" "JUBILO.DAT JUBILO.INI JubilOld.DAT Swap.Dat " "files after the fatal rename"
grep -q "INI Data:" "$T/leftover.out" && fail "the run went on after the fatal rename"

# Up-to-date tests: a holiday file whose size is a multiple of 64 and any JUBILO.SWP are left
# alone; BBSTYPE.DAT's package goes into the configuration.
board="$T/uptodate"
mkdir -p "$board"
fixtures board "$board"
cp "$expect/eight.DAT" "$board/JUBILO.DAT"
printf 'x' >"$board/JUBILO.SWP"
printf '\005\000' >"$board/BBSTYPE.DAT"
cp "$board/Swap.Dat" "$T/uptodate.Swp"
expect_eq "$(run "$board" uptodate)" 0 "exit code of a partial conversion"
expect_line "$T/uptodate.out" "Holiday Data: Has already been converted!"
expect_line "$T/uptodate.out" "INI Data:     Conversion complete!"
expect_line "$T/uptodate.out" "Swap Data:    Has already been converted!"
expect_same "$board/JUBILO.DAT" "$expect/eight.DAT" "holiday file of 448 bytes"
expect_same "$board/JUBILO.INI" "$expect/JUBILO.INI.5" "configuration with package 5"
expect_same "$board/Swap.Dat" "$T/uptodate.Swp" "5.0 swap list beside a JUBILO.SWP"
expect_eq "$(cat "$board/JUBILO.SWP")" "x" "existing JUBILO.SWP"
expect_eq "$(listing "$board")" "BBSTYPE.DAT JUBILO.DAT JUBILO.INI JUBILO.SWP JubilOld.INI Swap.Dat " \
    "files after a partial conversion"

# A header announcing no holidays gives an empty holiday file; a configuration of 300 bytes
# is current and BBSTYPE.DAT is then not created.
board="$T/empty"
mkdir -p "$board"
cp "$expect/one.DAT" "$board/JUBILO.DAT"
cp "$expect/JUBILO.INI" "$board/JUBILO.INI"
expect_eq "$(run "$board" empty)" 0 "exit code of an empty conversion"
expect_line "$T/empty.out" "Holiday Data: Conversion complete!"
expect_line "$T/empty.out" "INI Data:     Has already been converted!"
expect_eq "$(stat -c %s "$board/JUBILO.DAT")" 0 "holidays of a header for one"
expect_same "$board/JubilOld.DAT" "$expect/one.DAT" "backup of a header for one"
expect_same "$board/JUBILO.INI" "$expect/JUBILO.INI" "current configuration"
expect_eq "$(listing "$board")" "JUBILO.DAT JUBILO.INI JubilOld.DAT " "files after an empty conversion"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "convert50: all checks passed"
