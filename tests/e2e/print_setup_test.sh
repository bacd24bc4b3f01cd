#!/usr/bin/env bash
# "Set Default Printer" of the real manager in a real terminal (tmux): the printer window
# with its values and legend; another printer and COM2 with its serial settings chosen from
# the drop-down lists, and Ctrl-Enter writes the 60 bytes of Printer.Dft; a second visit
# shows them, and Esc after changes writes nothing.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
helper() { python3 "$JUBILO_SOURCE/tests/e2e/printer.py" "$@"; }
board="$E2E_TMP/board"
mkdir -p "$board"
cp "$JUBILO_SHARE/cPrint.WIN" "$JUBILO_SHARE/Printer.Nme" "$JUBILO_SHARE/Printer.Cde" "$board/"

# Rows 7 to 17, columns 4 to 74 (characters, not bytes).
dialog_rows() {
    local line
    e2e_screen | sed -n '7,17p' | while IFS= read -r line; do printf '%s\n' "${line:3:71}"; done
}
open_dialog() {
    e2e_wait_for "Jubilo! Database Management"
    e2e_text s  # the hot key of "Set Default Printer"
    e2e_keys Enter
    e2e_wait_for "Accept Changes"
}
closed() { e2e_screen | grep -c "Accept Changes"; }

e2e_start "$board" "$manager"
open_dialog
[ "$(stat -c %s "$board/Printer.Dft")" = 60 ] || e2e_fail "Printer.Dft not created on entry"
cmp -s "$board/Printer.Dft" <(helper defaults /dev/stdout Epson 24 0 60 0 0 0 0 0) ||
    e2e_fail "the new Printer.Dft is not the defaults"
# clang-format off
expected=$(cat <<'GOLDEN'
┌─────────────────────────────────────────────────────────────────────┐
│                           Printer Set-Up                            │
╞═════════════════════════════════════════════════════════════════════╡
│ Printer Name ..: Epson                                              │
│ Extended Lines : No                                                 │
│ Page Length ...: 60                                                 │
│ Printer Port ..: LPT1                                               │
╞═════════════════════════════════════════════════════════════════════╡
│                             <ESC> Abort                             │
│                     <CTRL-ENTER> Accept Changes                     │
└─────────────────────────────────────────────────────────────────────┘
GOLDEN
)
# clang-format on
# The legend is drawn before the frame is toggled: wait for the whole window.
e2e_wait_eq "$expected" "the printer window while the dialog runs (its frame toggled)" dialog_rows

# The printer after the default's in the list.
e2e_keys Enter
e2e_wait_for "Select A Printer"
e2e_keys Down Enter
e2e_wait_for "Printer Name ..: Epson ESC/P 2 \(LQ-570, LQ-870, Stylus\)"
e2e_wait_for "Extended Lines : Yes"
# Down past the extended lines and the page length to the port; COM2 from its list.
e2e_keys Down Down Enter
e2e_wait_for "Select Port"
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "Baud Rate"
e2e_wait_for "COM2"
# 9600 baud, Even parity, 8 data bits, two stop bits; Ctrl-Enter leaves the serial window.
e2e_keys Enter; e2e_wait_for "Select Baud Rate"; e2e_keys Down Enter
e2e_wait_for "Baud Rate \.+: 9600"
e2e_keys Enter; e2e_wait_for "Select Parity"; e2e_keys Down Down Enter
e2e_wait_for "Parity \.+: Even"
e2e_keys Enter; e2e_wait_for "Select Data Bits"; e2e_keys Down Enter
e2e_wait_for "Data Bits \.+: 8 Bits"
e2e_keys Enter; e2e_wait_for "Select Stop Bits"; e2e_keys Down Enter
e2e_wait_for "Stop Bits \.+: Two"
e2e_keys C-j
e2e_wait_for "Printer Port \.\.: COM2"
serial_gone() { e2e_screen | grep -c "Baud Rate"; }
e2e_wait_eq 0 "the serial window closed" serial_gone
e2e_keys C-j
e2e_wait_eq 0 "the printer dialog closed" closed
expect_eq "$(helper escape "$board/Printer.Dft")" \
    "$(helper defaults /dev/stdout "Epson ESC/P 2 (LQ-570, LQ-870, Stylus)" 25 1 60 5 8 3 4 2 |
        helper escape /dev/stdin)" "Printer.Dft after Ctrl-Enter"

# Again: the saved values are shown; COM1 chosen and its serial window left, then Esc
# writes nothing.
saved=$(helper escape "$board/Printer.Dft")
touch -d @1000000000 "$board/Printer.Dft"
open_dialog
e2e_wait_for "Printer Port \.\.: COM2"
e2e_keys Up Enter
e2e_wait_for "Select Port"
e2e_keys Up Enter
e2e_wait_for "Baud Rate \.+: 9600"
e2e_keys C-j
e2e_wait_for "Printer Port \.\.: COM1"
e2e_wait_eq 0 "the serial window closed" serial_gone
e2e_keys Escape
e2e_wait_eq 0 "the printer dialog closed" closed
e2e_wait_for "Jubilo! Database Management"
expect_eq "$(helper escape "$board/Printer.Dft")" "$saved" "Printer.Dft after Esc"
expect_eq "$(stat -c %Y "$board/Printer.Dft")" 1000000000 "Printer.Dft untouched by Esc"
sleep 0.2  # longer than the Esc timeout
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "print_setup: ok"
