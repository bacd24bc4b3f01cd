#!/usr/bin/env bash
# convert52 on version 5.1 board folders: the new swap list byte for byte, the JubilOld.Swp
# backup, the status line, a second run, empty, missing and short lists, a backup left in the
# way (without a terminal, in a terminal too small, and answered both ways in tmux).
set -u
export LC_ALL=C.UTF-8
convert52="$JUBILO_BIN/convert52"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs convert52
# The file holds exactly the bytes of the expected one.
expect_same() { cmp -s "$1" "$2" || fail "$3: $(basename "$1") differs ($(cmp "$1" "$2" 2>&1 | head -1))"; }
# Runs convert52 in folder $1 without a terminal; output in $T/$2.out and $T/$2.err.
run() {
    (cd "$1" && timeout 20 "$convert52" </dev/null >"$T/$2.out" 2>"$T/$2.err")
    echo $?
}
row() { sed -n "${1}p" "$2"; }
# The folder's files but the lock file, which every run takes and leaves (empty) in place.
files() { (cd "$1" && ls -A | grep -vx JUBILO.LCK); }
listing() { files "$1" | tr '\n' ' '; }
sums() { (cd "$1" && md5sum $(files .)); }
cells() { python3 "$JUBILO_SOURCE/tests/e2e/cells.py" "$@"; }

# The 5.1 fixtures and the lists they must become, written field by field. Usage:
# fixtures.py FOLDER: writes board.SWP (a 5.1 list), short.SWP (its first two targets only)
# and the current lists expected of them, expect.SWP and short.expect.SWP.
cat >"$T/fixtures.py" <<'EOF'
import sys

def old(length, text, capacity):
    # A 5.1 short string: the length byte as given (even above the capacity), the characters,
    # and 0xEE filler behind them, which must never reach the new list.
    data = bytes([length]) + text.encode('latin-1')
    return data + b'\xee' * (capacity + 1 - len(data))

def target51(name, flags, screens):
    screens = screens + [(0, '')] * (20 - len(screens))
    return (old(name[0], name[1], 8) + bytes(flags) +
            b''.join(old(l, s, 12) for l, s in screens) + b'\xaa' * 62)

def new(text, capacity):
    # A field of the current list: length, characters, zero bytes behind.
    return bytes([len(text)]) + text.encode('latin-1') + b'\x00' * (capacity - len(text))

def target(name, flags, screens):
    screens = screens + [''] * (100 - len(screens))
    return (new(name, 8) + b'\x00' * 51 + bytes(flags) + b''.join(new(s, 12) for s in screens) +
            b'\x00' * 180)

old_targets = [
    # Lower case, blanks, and a gap in the screen list that must stay a gap.
    target51((7, 'welcome'), (1, 1, 0, 3),
             [(5, 'a.bbs'), (7, '  b.ans'), (0, 'OLD.BBS'), (8, 'Last.scr')]),
    target51((5, ' menu'), (0, 1, 1, 2), [(5, 'a.bbs'), (11, 'WELCOME.ANS')]),
    # Length bytes above their capacity: read within the field.
    target51((255, 'longname'), (0, 0, 1, 0),
             [(32, ' wide.ans   '), (0, '')] * 9 + [(0, ''), (13, 'twenty.bbs  ')]),
] + [target51((0, ''), (0, 0, 0, 0), [])] * 7
new_targets = [
    target('WELCOME', (1, 1, 0, 3), ['A.BBS', 'B.ANS', '', 'LAST.SCR']),
    target('MENU', (0, 1, 1, 2), ['A.BBS', 'WELCOME.ANS']),
    target('LONGNAME', (0, 0, 1, 0), ['WIDE.ANS', ''] * 9 + ['', 'TWENTY.BBS']),
]
free = target('', (0, 0, 0, 0), [])

folder = sys.argv[1]
def put(name, data):
    with open(folder + '/' + name, 'wb') as f:
        f.write(data)
put('board.SWP', b''.join(old_targets))
put('short.SWP', b''.join(old_targets[:2]))
put('expect.SWP', b''.join(new_targets) + free * 17)
put('short.expect.SWP', b''.join(new_targets[:2]) + free * 18)
EOF
python3 "$T/fixtures.py" "$T"
check_eq "$(stat -c %s "$T/board.SWP") $(stat -c %s "$T/expect.SWP")" "3350 30880" "fixture sizes"

# A board folder holding the 5.1 list $2 as JUBILO.SWP.
board() {
    mkdir -p "$T/$1"
    [ -n "${2:-}" ] && cp "$T/$2" "$T/$1/JUBILO.SWP"
    echo "$T/$1"
}

# A full conversion.
dir=$(board full board.SWP)
check_eq "$(run "$dir" full)" 0 "exit code of a conversion"
check_eq "$(cat "$T/full.err")" "" "standard error of a conversion"
row 3 "$T/full.out" | grep -qF "║              J U B I L O  v5.1 to v5.2   C O N V E R S I O N !" ||
    fail "title line: $(row 3 "$T/full.out")"
check_eq "$(row 11 "$T/full.out")" "Swap Data:    Conversion complete!" "status line"
expect_same "$dir/JUBILO.SWP" "$T/expect.SWP" "converted list"
expect_same "$dir/JubilOld.Swp" "$T/board.SWP" "backup"
check_eq "$(listing "$dir")" "JUBILO.SWP JubilOld.Swp " "files after a conversion"

# A second run finds the new size and changes nothing.
before=$(sums "$dir")
check_eq "$(run "$dir" again)" 0 "exit code of a second run"
check_eq "$(row 11 "$T/again.out")" "Swap Data:    Has already been converted!" "second run"
check_eq "$(sums "$dir")" "$before" "files after a second run"

# An empty JUBILO.SWP counts as converted.
dir=$(board empty)
: >"$dir/JUBILO.SWP"
check_eq "$(run "$dir" empty)" 0 "exit code with an empty list"
check_eq "$(row 11 "$T/empty.out")" "Swap Data:    Has already been converted!" "empty list"
check_eq "$(listing "$dir")$(stat -c %s "$dir/JUBILO.SWP")" "JUBILO.SWP 0" "files with an empty list"

# No JUBILO.SWP: the message box passes on, the outcome says so, no file appears.
dir=$(board missing)
check_eq "$(run "$dir" missing)" 0 "exit code without a list"
check_eq "$(row 11 "$T/missing.out")" "Swap Data:    Unable to find JUBILO.SWP!" "missing list"
check_eq "$(listing "$dir")" "" "files without a list"

# A 5.1 list cut short: the failed read passes on and the missing targets are free slots.
dir=$(board short short.SWP)
check_eq "$(run "$dir" short)" 0 "exit code of a short list"
check_eq "$(row 11 "$T/short.out")" "Swap Data:    Conversion complete!" "short list"
expect_same "$dir/JUBILO.SWP" "$T/short.expect.SWP" "converted short list"
expect_same "$dir/JubilOld.Swp" "$T/short.SWP" "backup of a short list"

# A backup in the way and nobody to ask: the question takes its default, No, which stops the
# conversion with no outcome and no file touched.
dir=$(board leftover board.SWP)
echo "an earlier backup" >"$dir/JubilOld.Swp"
before=$(sums "$dir")
check_eq "$(run "$dir" leftover)" 0 "exit code with a backup in the way"
check_eq "$(cat "$T/leftover.err")" "" "standard error with a backup in the way"
check_eq "$(row 11 "$T/leftover.out")" "Swap Data:" "status line after No"
check_eq "$(sums "$dir")" "$before" "files after No"

# The same in a terminal too small for the screen: it behaves as without one.
E2E_COLS=60 E2E_ROWS=20 e2e_start "$dir" timeout --foreground 20 "$convert52"
check_eq "$(e2e_wait_exit)" 0 "exit code in a small terminal"
e2e_screen | grep -qxF "Swap Data:" || fail "status line in a small terminal"
check_eq "$(sums "$dir")" "$before" "files after a small terminal"
e2e_tmux kill-server

# In a terminal the question is asked; the answer decides. (timeout --foreground keeps the
# program in the terminal's foreground group, where it may set the terminal up.)
for answer in No Yes; do
    dir=$(board "ask$answer" board.SWP)
    echo "an earlier backup" >"$dir/JubilOld.Swp"
    before=$(sums "$dir")
    e2e_start "$dir" timeout --foreground 20 "$convert52"
    e2e_wait_for "Convert anyway"
    # The rows are drawn from the top: the No item is the last one checked.
    e2e_wait_for "^.{10}║ {26}No {27}║"
    e2e_screen -e >"$T/ask.cap"
    check_eq "$(e2e_row 7)" \
        "          ║ Swap list has already been converted! Convert anyway? ║" "question panel"
    check_eq "$(cols "$(e2e_row 9)" 11 67)" "║$(printf '%26s' '')Yes$(printf '%26s' '')║" "Yes item"
    check_eq "$(cols "$(e2e_row 10)" 11 67)" "║$(printf '%26s' '')No$(printf '%27s' '')║" "No item"
    # The default, No, is highlighted (0x70); Yes is not (0x07).
    check_eq "$(cells "$T/ask.cap" 13 10 13 9 | tr '\n' '|')" "  30 47|  37 40|" "default highlight"
    if [ "$answer" = Yes ]; then e2e_keys Up; fi
    e2e_keys Enter
    check_eq "$(e2e_wait_exit)" 0 "exit code after $answer"
    check_eq "$(e2e_cursor)" "1,15" "cursor after $answer"
    if [ "$answer" = Yes ]; then
        check_eq "$(e2e_row 11 | sed 's/ *$//')" "Swap Data:    Conversion complete!" "status after Yes"
        expect_same "$dir/JUBILO.SWP" "$T/expect.SWP" "converted list after Yes"
        expect_same "$dir/JubilOld.Swp" "$T/board.SWP" "backup after Yes"
        check_eq "$(listing "$dir")" "JUBILO.SWP JubilOld.Swp " "files after Yes"
    else
        check_eq "$(e2e_row 11 | sed 's/ *$//')" "Swap Data:" "status after No"
        check_eq "$(sums "$dir")" "$before" "files after No"
    fi
    e2e_tmux kill-server
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "convert52: all checks passed"
