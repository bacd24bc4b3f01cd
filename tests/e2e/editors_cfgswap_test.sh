#!/usr/bin/env bash
# The configuration editor and the swap database editor in a real terminal (tmux, 80 x 25) on
# a board folder: what OK and Yes writes, byte for byte (reserved bytes and untouched records
# kept); every other way out writing nothing; a prompt left with Esc still counting as a
# change; the package menu; the swap list created when missing; and the mouse in the menus.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
cells() { python3 "$JUBILO_SOURCE/tests/e2e/cells.py" "$@"; }
board="$E2E_TMP/board"
mkdir -p "$board"

# Waits until the screen holds TEXT (a fixed string), or until it no longer does (-n).
wait_text() {
    local invert=0 deadline=$((SECONDS + E2E_TIMEOUT))
    [ "$1" = -n ] && { invert=1; shift; }
    while :; do
        if e2e_screen | grep -qF -- "$1"; then [ $invert = 0 ] && return 0; else [ $invert = 1 ] && return 0; fi
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "screen never $([ $invert = 1 ] && echo lost || echo showed): $1"
        sleep 0.1
    done
}
# The column and row (1-based) where TEXT first shows on the screen.
find_text() {
    e2e_screen | python3 -c '
import sys
needle = sys.argv[1]
for y, line in enumerate(sys.stdin.read().split("\n"), 1):
    x = line.find(needle)
    if x >= 0:
        print(x + 1, y)
        break
' "$1"
}
# The background colour of the cell at X, Y (45: the highlight bar).
bg_at() {
    e2e_screen -e >"$E2E_TMP/cells"
    cells "$E2E_TMP/cells" "$1" "$2" | awk '{print $NF}'
}
click() {
    e2e_text $'\e[<0;'"$1;$2"'M'
    e2e_text $'\e[<0;'"$1;$2"'m'
}
# Esc alone: the next key goes in a later call, once the screen shows what Esc did.
escape() { e2e_keys Escape; }

start_manager() {
    e2e_start "$board" "$manager"
    wait_text "Jubilo! Database Management"
}
quit_manager() {
    wait_text "Jubilo! Database Management"
    escape
    expect_eq "$(e2e_wait_exit)" 0 "exit code"
    e2e_tmux kill-server
}

# JUBILO.INI as another program left it: names with bytes behind their lengths, reserved
# bytes that are not zero, and a package number the manager does not know (12).
python3 - "$board/JUBILO.INI" <<'PY'
import sys
def text(value, capacity, tail=b''):
    data = value.encode('latin-1')
    rest = (tail + b'\0' * capacity)[:capacity - len(data)]
    return bytes([len(data)]) + data + rest
data = (text('Original Sysop Name', 30) + text('Old Board', 30, b'JUNK') + bytes(range(1, 9)) +
        text('C:\\OLD\\SCREENS\\', 50) + text('C:\\OLD\\DISP\\', 50) + text('OLD.ZIP', 12) +
        text('ANS', 3) + text('TXT', 3) + text('RIP', 3) + (0).to_bytes(2, 'little') +
        bytes([12]) + bytes((100 + i) % 256 for i in range(100)))
assert len(data) == 300
open(sys.argv[1], 'wb').write(data)
PY
cp "$board/JUBILO.INI" "$E2E_TMP/original.ini"

# The original with fields replaced as the editor stores them: the length byte and the
# characters it covers; the bytes behind the new length keep what they held.
expected_ini() {
    python3 - "$E2E_TMP/original.ini" "$E2E_TMP/expected.ini" "$@" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
for arg in sys.argv[3:]:
    where, value = arg.split('=', 1)
    if where.startswith('u16@'):
        at = int(where[4:]); data[at:at + 2] = int(value).to_bytes(2, 'little')
    elif where.startswith('u8@'):
        data[int(where[3:])] = int(value)
    else:
        at = int(where); raw = value.encode('latin-1')
        data[at] = len(raw); data[at + 1:at + 1 + len(raw)] = raw
open(sys.argv[2], 'wb').write(bytes(data))
PY
}

# --- The configuration editor: the main flow to OK and Yes. ---
start_manager
# The title names the configured sysop in the default text's 12 columns.
wait_text "Holiday Swaps for: Original Sys  │"
e2e_keys Enter
wait_text "Configure JUBILO.INI"
wait_text "Clear Screen Type: Disabled"  # 12 from the file
wait_text "Sysop Name:        Original Sysop Name"
e2e_keys Enter
wait_text "Enter Sysop Name"
e2e_text "New Sysop"
e2e_keys Enter
wait_text "Sysop Name:        New Sysop"
e2e_keys Down Down Enter
wait_text "Enter Source Path"
e2e_text 'c:\bbs\screens'
e2e_keys Enter
wait_text 'Source Path:       C:\BBS\SCREENS\'
e2e_keys Down Enter
wait_text "Enter Target Path"
e2e_text '  d:\disp\ '
e2e_keys Enter
wait_text 'Target Path:       D:\DISP\'
e2e_keys Down Enter
wait_text "Enter Archive File Name"
e2e_text 'holi scr.zip'
e2e_keys Enter
wait_text "Archive File:      HOLISCR.ZIP"
e2e_keys Down Enter
wait_text "Enter ASCII File Type (ex. BBS)"
e2e_text '.bs'
e2e_keys Enter
wait_text "ASCII Screen:      BS"
e2e_keys Down Down Down Enter
wait_text "Graphic Support:   Yes"
# The package menu starts on the package shown (1, "Disabled"); Renegade is two below.
e2e_keys Down Enter
wait_text "Choose BBS Package"
for row in "Wildcat! 3.x   @CLS@" "Renegade       %CL" "ANSI Normal    ←[2J" \
    "PCBoard        @cls@" "RBBS           {CS" "Synchronet     ☺L" "Mystic         |CL" \
    "WWIV           ♀" "ENiGMA½        (own clear) ║" "Avatar         ♀"; do
    wait_text "║ $row"
done
# Eleven packages: the box grows downwards and still ends well inside the screen.
read -r x y < <(find_text "║ Avatar")
expect_eq "$y" 18 "the last package's row"
expect_eq "$(e2e_screen | python3 -c 'import sys; x = int(sys.argv[1]) - 1
print(sys.stdin.read().split("\n")[18][x:x + 2])' "$x")" "╚═" "the box's bottom edge"
# The menu's own "Disabled" item, framed, not the form's value below it.
read -r x y < <(find_text "║ Disabled")
expect_eq "$(bg_at "$((x + 2))" "$y")" 45 "the package menu starts on Disabled"
e2e_keys Down Down Enter
wait_text "Clear Screen Type: Renegade       %CL"
e2e_keys End Enter
wait_text "Saving New Data. Are you sure?"
e2e_keys Enter
wait_text "Holiday Swaps for: New Sysop     │"
quit_manager
expected_ini "0=New Sysop" '70=C:\BBS\SCREENS\' '121=D:\DISP\' "172=HOLISCR.ZIP" "189=BS" \
    "u16@197=1" "u8@199=3"
cmp "$board/JUBILO.INI" "$E2E_TMP/expected.ini" || e2e_fail "JUBILO.INI after OK and Yes"

# --- Every way out but OK and Yes writes nothing, after a change. ---
cp "$E2E_TMP/original.ini" "$board/JUBILO.INI"
for way in cancel-yes esc-yes ok-no; do
    start_manager
    e2e_keys Enter
    wait_text "Configure JUBILO.INI"
    e2e_keys Enter
    wait_text "Enter Sysop Name"
    e2e_text "Someone Else"
    e2e_keys Enter
    wait_text "Sysop Name:        Someone Else"
    case $way in
        cancel-yes)
            e2e_keys End Up Enter
            wait_text "Exit Without Saving. Are you sure?"
            e2e_keys Up Enter  # from No (the default) to Yes
            ;;
        esc-yes)
            escape
            wait_text "Exiting Without Saving. Are you sure?"
            e2e_keys Up Enter
            ;;
        ok-no)
            e2e_keys End Enter
            wait_text "Saving New Data. Are you sure?"
            e2e_keys Down Enter  # from Yes (the default) to No
            ;;
    esac
    quit_manager
    cmp "$board/JUBILO.INI" "$E2E_TMP/original.ini" || e2e_fail "$way wrote JUBILO.INI"
done

# OK without a change leaves at once, without a question, writing nothing.
start_manager
e2e_keys Enter
wait_text "Configure JUBILO.INI"
e2e_keys End Enter
wait_text -n "Configure JUBILO.INI"
quit_manager
cmp "$board/JUBILO.INI" "$E2E_TMP/original.ini" || e2e_fail "OK without a change wrote JUBILO.INI"

# --- A prompt left with Esc is a change: OK asks, and Yes writes the values unchanged (with
# the package made 1). ---
start_manager
e2e_keys Enter
wait_text "Configure JUBILO.INI"
e2e_keys Down Enter
wait_text "Enter BBS Name"
e2e_text "Typed"
escape
wait_text -n "Enter BBS Name"
wait_text "BBS Name:          Old Board"
e2e_keys End Enter
wait_text "Saving New Data. Are you sure?"
e2e_keys Enter
quit_manager
expected_ini "u8@199=1"
cmp "$board/JUBILO.INI" "$E2E_TMP/expected.ini" || e2e_fail "JUBILO.INI after a prompt left with Esc"

# --- The swap database editor. ---
[ -e "$board/JUBILO.SWP" ] && e2e_fail "JUBILO.SWP before the swap editor opened"
start_manager
e2e_keys Down Enter
wait_text "Edit Target File Data"
wait_text "Target File #13"
[ "$(stat -c %s "$board/JUBILO.SWP")" = 30880 ] || e2e_fail "JUBILO.SWP not created"
cmp "$board/JUBILO.SWP" <(head -c 30880 /dev/zero) || e2e_fail "JUBILO.SWP not all zero"
e2e_keys Down Enter
wait_text "Target File #2"
wait_text "Swap Screens:        (more)"
e2e_keys Enter
wait_text "Enter Target File Name"
e2e_text "welcome."
e2e_keys Enter
wait_text "Target File Name:    WELCOME"
e2e_keys Down Enter
wait_text "On/Off Switch:       On"
e2e_keys Down Enter
wait_text "Flagged for Holiday: On"
e2e_keys Down Enter
wait_text "Sequence Type:       Sequential"
e2e_keys Down Enter
wait_text "Enter Last File Copied"
# 25 is refused: the field comes back and takes the next number.
e2e_text "25"
e2e_keys Enter
e2e_text "3"
e2e_keys Enter
wait_text "Last Copied:         3"
e2e_keys Down Enter
wait_text "<ESC> to Exit or select OK"
# Names 1, 4 and 5; leaving the list closes the gap.
e2e_keys Enter
wait_text "Enter Swap Screen Name"
e2e_text "scr1.bbs"
e2e_keys Enter
wait_text "1. SCR1.BBS"
e2e_keys Down Down Down Enter
wait_text "Enter Swap Screen Name"
e2e_text "scr4.ans"
e2e_keys Enter
wait_text "4. SCR4.ANS"
e2e_keys Down Enter
wait_text "Enter Swap Screen Name"
e2e_text "scr5.rip"
e2e_keys Enter
wait_text "5. SCR5.RIP"
e2e_keys End Enter
wait_text "Swap Screens:        (more)"
e2e_keys Enter
wait_text "3. SCR5.RIP"
wait_text "2. SCR4.ANS"
escape
wait_text "DONE"
e2e_keys End Enter
wait_text "Edit Target File Data"
e2e_keys End Enter
wait_text "Saving New Data. Are you sure?"
e2e_keys Enter
quit_manager
python3 - "$E2E_TMP/expected.swp" <<'PY'
import sys
def text(value, capacity):
    data = value.encode('latin-1')
    return bytes([len(data)]) + data + b'\0' * (capacity - len(data))
screens = ['SCR1.BBS', 'SCR4.ANS', 'SCR5.RIP'] + [''] * 97
target = (text('WELCOME', 8) + b'\0' * 51 + bytes([1, 1, 1, 3]) +
          b''.join(text(s, 12) for s in screens) + b'\0' * 180)
assert len(target) == 1544
open(sys.argv[1], 'wb').write(b'\0' * 1544 + target + b'\0' * 1544 * 18)
PY
cmp "$board/JUBILO.SWP" "$E2E_TMP/expected.swp" || e2e_fail "JUBILO.SWP after OK and Yes"

# Esc and Yes after a toggle writes nothing.
start_manager
e2e_keys Down Enter
wait_text "Edit Target File Data"
e2e_keys Enter
wait_text "Target File #1"
e2e_keys Down Enter
wait_text "On/Off Switch:       On"
escape
wait_text "Edit Target File Data"
escape
wait_text "Exiting Without Saving. Are you sure?"
e2e_keys Up Enter
quit_manager
cmp "$board/JUBILO.SWP" "$E2E_TMP/expected.swp" || e2e_fail "Esc and Yes wrote JUBILO.SWP"

# --- The mouse: an item, a form value and the close mark. ---
cp "$E2E_TMP/original.ini" "$board/JUBILO.INI"
start_manager
e2e_wait_eq 1 "mouse reporting on" e2e_tmux display -p -t main '#{mouse_any_flag}'
read -r x y < <(find_text "Configure Jubilo!")
click "$x" "$y"  # on the highlighted item: chosen
wait_text "Configure JUBILO.INI"
# A click on a value moves the bar there; a second click chooses it.
read -r x y < <(find_text "Old Board")
click "$((x + 2))" "$y"
e2e_wait_eq 45 "the bar on the clicked item" bg_at "$x" "$y"
click "$((x + 2))" "$y"
wait_text "Enter BBS Name"
e2e_text "Mouse Board"
e2e_keys Enter
wait_text "BBS Name:          Mouse Board"
# The close mark is Esc: after a change it asks; a click on Yes moves there, a second chooses.
read -r x y < <(find_text "[■]")
click "$((x + 1))" "$y"
wait_text "Exiting Without Saving. Are you sure?"
read -r x y < <(find_text " Yes ")
click "$((x + 2))" "$y"
e2e_wait_eq 45 "the bar on Yes" bg_at "$((x + 2))" "$y"
click "$((x + 2))" "$y"
wait_text -n "Exiting Without Saving. Are you sure?"
# The swap editor's target list: a click moves to a target, the close mark leaves.
read -r x y < <(find_text "Edit Swap Database")
click "$x" "$y"
e2e_wait_eq 45 "the bar on the swap item" bg_at "$x" "$y"
click "$x" "$y"
wait_text "Edit Target File Data"
read -r x y < <(find_text "Target File #4 ")
click "$x" "$y"
e2e_wait_eq 45 "the bar on target 4" bg_at "$x" "$y"
click "$x" "$y"
wait_text "Target File #4"
wait_text "Swap Screens:        (more)"
read -r x y < <(find_text "[■]")
click "$((x + 1))" "$y"
wait_text "Edit Target File Data"
read -r x y < <(find_text "[■]")
click "$((x + 1))" "$y"
wait_text -n "Edit Target File Data"
quit_manager
cmp "$board/JUBILO.INI" "$E2E_TMP/original.ini" || e2e_fail "the mouse session wrote JUBILO.INI"
cmp "$board/JUBILO.SWP" "$E2E_TMP/expected.swp" || e2e_fail "the mouse session wrote JUBILO.SWP"
echo "editors_cfgswap: ok"
