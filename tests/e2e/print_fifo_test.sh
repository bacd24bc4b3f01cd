#!/usr/bin/env bash
# A file port that is a named pipe. Nobody reading it: the port is not ready at once, with its
# message, and Esc (or any key for a serial port) ends the job; nothing waits. Someone reading
# it: the job goes through the pipe as it would into a file.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/print_lib.sh"

fifo="$E2E_TMP/printer.fifo"
mkfifo "$fifo"

# LPT1 on the pipe without a reader: the parallel port's prompt, and Esc gives up.
board=$(new_board lpt1)
e2e_start "$board" env JUBILO_LPT1="file:$fifo" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "LPT1: exit status after Esc"
e2e_wait_for "print demo done"
e2e_screen | grep -q "Printing Print.Tmp" && e2e_fail "LPT1: the job began"

# COM1 (9600 baud, no parity, 8 bits, one stop bit) on the pipe without a reader.
board=$(new_board com1)
helper defaults "$board/Printer.Dft" "Epson" 24 0 60 4 8 1 4 1
e2e_start "$board" env JUBILO_COM1="file:$fifo" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "COM1 not ready. Please check!"
e2e_keys Enter
expect_eq "$(e2e_wait_exit)" 0 "COM1: exit status"
e2e_screen | grep -q "Printing Print.Tmp" && e2e_fail "COM1: the job began"

# A reader that holds the pipe open (so that the readiness test closing it is no end of
# file for it) takes the whole job.
( exec 3<>"$fifo"; exec cat <&3 >"$E2E_TMP/through-pipe.prn" ) &
reader=$!
board=$(new_board reader)
e2e_start "$board" env JUBILO_LPT1="file:$fifo" "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
expect_eq "$(e2e_wait_exit)" 0 "with a reader: exit status"
e2e_wait_for "print demo done"
e2e_wait_eq yes "the job through the pipe" bash -c \
    "python3 '$JUBILO_SOURCE/tests/e2e/printer.py' same '$golden/print_list_epson.golden' '$E2E_TMP/through-pipe.prn' >/dev/null 2>&1 && echo yes"
kill "$reader"
wait "$reader" 2>/dev/null

echo "print_fifo: ok"
