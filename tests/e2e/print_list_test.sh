#!/usr/bin/env bash
# The printed holiday list in a real terminal (tmux), through the print job to the ports of
# the machine: a file port (the bytes compared with golden bytes: the default Epson with
# plain lines, and an IBM Proprinter with the box characters and a page end after line 10),
# a serial line on a pseudo-terminal (its settings checked on the other side), ports that
# are not ready, and a printer that stops taking bytes.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/print_lib.sh"

# Runs the demo in BOARD with the environment settings given, answers the options screen
# with Enter and waits for the end of the job.
print_in() {
    local board=$1
    shift
    e2e_start "$board" env "$@" "$demo" 2015
    e2e_wait_for "Begin Printing"
    e2e_keys Enter
    expect_eq "$(e2e_wait_exit)" 0 "exit status"
    e2e_wait_for "print demo done"
}

expect_bytes() {
    helper same "$1" "$2" || e2e_fail "$3: not the golden bytes"
}

# The default printer (Epson, plain lines) on a file port; Print.Tmp stays.
board=$(new_board epson)
print_in "$board" JUBILO_LPT1="file:$E2E_TMP/epson.prn"
expect_bytes "$golden/print_list_epson.golden" "$E2E_TMP/epson.prn" "Epson on a file"
[ "$(stat -c %s "$board/Printer.Dft")" = 60 ] || e2e_fail "Printer.Dft not created"
grep -q $'^\\[BON\\]A Total Of 6 Holidays!\\[BOFF\\]\r$' "$board/Print.Tmp" ||
    e2e_fail "Print.Tmp not left with its tagged CR LF lines"

# An IBM Proprinter with extended lines and pages of 10 lines, on LPT3.
board=$(new_board ibm)
helper defaults "$board/Printer.Dft" "IBM Proprinter II, III" 12 1 10 2 0 0 0 0
print_in "$board" JUBILO_LPT3="file:$E2E_TMP/ibm.prn"
expect_bytes "$golden/print_list_ibm.golden" "$E2E_TMP/ibm.prn" "IBM Proprinter on a file"

# A serial printer on COM2 at 9600 baud, no parity, 8 data bits, two stop bits.
board=$(new_board serial)
helper defaults "$board/Printer.Dft" "Epson" 24 0 60 5 8 1 4 2
helper pty "$E2E_TMP" 60 &
pty_helper=$!
e2e_wait_eq yes "the pseudo-terminal" bash -c "[ -s '$E2E_TMP/pty.path' ] && echo yes"
print_in "$board" JUBILO_COM2="$(cat "$E2E_TMP/pty.path")"
wanted=$(wc -c < <(python3 -c "
import sys; sys.path.insert(0, '$golden')
import printer; sys.stdout.buffer.write(printer.unescape(open('$golden/print_list_epson.golden').read()))"))
bytes_in() { stat -c %s "$E2E_TMP/pty.bytes" 2>/dev/null || echo 0; }
e2e_wait_eq "$wanted" "bytes on the serial line" bytes_in
touch "$E2E_TMP/pty.done"
wait "$pty_helper"
expect_bytes "$golden/print_list_epson.golden" "$E2E_TMP/pty.bytes" "the serial line"
expect_eq "$(cat "$E2E_TMP/pty.termios")" \
    "speed=9600 stopbits=2 opost=0 icanon=0 echo=0 ixon=0 clocal=1 bits=8" "the line's settings"

# LPT2 without a setting: not responding, asked again after a key, and Esc gives up; the
# line naming the setting follows each time. Nothing is printed.
board=$(new_board lpt2)
helper defaults "$board/Printer.Dft" "Epson" 24 0 60 1 0 0 0 0
e2e_start "$board" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys x
e2e_wait_for "LPT2 has no printer: set JUBILO_LPT2 to cups:QUEUE, a device or file:PATH"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys Escape
e2e_wait_for "LPT2 has no printer"
sleep 0.2  # longer than the Esc timeout
e2e_keys Enter
expect_eq "$(e2e_wait_exit)" 0 "exit status after a port that is not ready"
e2e_screen | grep -q "Printing Print.Tmp" && e2e_fail "the job began"

# COM3 on a device that is not there: its message only (it has its setting), nothing printed.
board=$(new_board com3)
helper defaults "$board/Printer.Dft" "Epson" 24 0 60 6 7 1 3 1
e2e_start "$board" env JUBILO_COM3="$E2E_TMP/ttyUSB9" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "COM3 not ready. Please check!"
e2e_keys Enter
expect_eq "$(e2e_wait_exit)" 0 "exit status after COM3 not ready"
[ -e "$E2E_TMP/ttyUSB9" ] && e2e_fail "a file was made for the missing device"

# A printer that stops taking bytes (a pipe of 4 KiB that is not read): the prompt comes;
# the printer takes bytes again and Esc gives up the one character, the rest of its line
# goes out and the job ends there.
board=$(new_board full many)
print_in "$board" JUBILO_LPT1="file:$E2E_TMP/full.prn"  # the whole job, for comparison
[ "$(stat -c %s "$E2E_TMP/full.prn")" -gt 5000 ] || e2e_fail "the job is not over 4 KiB"
helper fifo "$E2E_TMP/lp0" "$E2E_TMP" 60 &
fifo_helper=$!
e2e_wait_eq yes "the pipe" bash -c "[ -e '$E2E_TMP/fifo.ready' ] && echo yes"
e2e_start "$board" env JUBILO_LPT1="$E2E_TMP/lp0" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
touch "$E2E_TMP/go"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc at the prompt"
wait "$fifo_helper"
python3 - "$E2E_TMP/full.prn" "$E2E_TMP/fifo.bytes" <<'EOF' || e2e_fail "the bytes of the job that stopped"
import sys
full = open(sys.argv[1], "rb").read()
got = open(sys.argv[2], "rb").read()
p = next(i for i in range(len(got)) if got[i] != full[i]) if got != full[:len(got)] else len(got)
end = full.index(b"\r\n", p) + 2           # the end of the line of the refused byte
want = full[:p] + full[p + 1:end]
if got != want or p < 4096 or end >= len(full):
    print("given up at %d, line ends at %d of %d; %d bytes arrived" % (p, end, len(full), len(got)))
    sys.exit(1)
EOF
# The same list from the real manager: Edit Holiday Database, Print Holidays, on a day of
# 2015, gives the same golden bytes, but for the banner naming the configured sysop.
board=$(new_board manager)
python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$board/JUBILO.INI" "sysop=Jane Doe"
python3 - "$golden/print_list_epson.golden" "$E2E_TMP/manager.golden" <<'EOF'
import sys
golden = open(sys.argv[1], "rb").read()
assert golden.count(b"for: Sysop's Name ") == 1
open(sys.argv[2], "wb").write(golden.replace(b"for: Sysop's Name ", b"for: Jane Doe     "))
EOF
e2e_start "$board" env JUBILO_LPT1="file:$E2E_TMP/manager.prn" NO_FAKE_STAT=1 \
    faketime '2015-06-10 08:00:00' "$JUBILO_BIN/manager"
e2e_wait_for "Jubilo! Database Management"
e2e_keys Down Down Enter
e2e_wait_for "Holiday Database"
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "Begin Printing"
# F1 keeps its own meaning here: the printer set-up, not the box of the keys.
e2e_keys F1
e2e_wait_for "Accept Changes"
e2e_keys Escape
setup_open() { e2e_screen | grep -c "Accept Changes"; }
e2e_wait_eq 0 "the printer set-up closed" setup_open
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_eq yes "the printout" bash -c \
    "[ \"\$(stat -c %s '$E2E_TMP/manager.prn' 2>/dev/null)\" = \"\$(stat -c %s '$E2E_TMP/epson.prn')\" ] && echo yes"
e2e_wait_for "Holiday Database"
e2e_keys Escape
sleep 0.2  # longer than the Esc timeout
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "the manager's exit status after printing"
expect_bytes "$E2E_TMP/manager.golden" "$E2E_TMP/manager.prn" "the list printed by the manager"

echo "print_list: ok"
