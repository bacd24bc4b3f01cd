#!/usr/bin/env bash
# The screen primitives and message boxes in a real terminal (tmux, 80 x 25), and the same
# program without a terminal.
set -u
. "$(dirname "$0")/lib.sh"
demo="$JUBILO_TESTBIN/screen_demo"
cells() { python3 "$JUBILO_SOURCE/tests/e2e/cells.py" "$@"; }
work="$E2E_TMP/board"
mkdir -p "$work"

# The terminal's own settings must come back: the wrapper compares stty before and after.
e2e_start "$work" bash -c 'before=$(stty -g); "$0"; code=$?; [ "$before" = "$(stty -g)" ] && touch stty.same; exit $code' "$demo"
e2e_wait_for "Hello from the screen demo"
# The rows are drawn from the top: once the last one is there the whole picture is.
e2e_wait_row 25 "$(printf '░%.0s' $(seq 80))"

screen=$(e2e_screen)
row() { sed -n "${1}p" <<<"$screen"; }
expect_eq "$(row 1)" "Jubilo screen demo" "title row"
expect_eq "$(cols "$(row 3)" 1 13)" "░╔══════════╗" "double box top"
expect_eq "$(cols "$(row 3)" 17 28)" "┌──────────┐" "single box top"
expect_eq "$(cols "$(row 3)" 62 73)" "█▀▀▀▀▀▀▀▀▀▀█" "solid box top"
expect_eq "$(cols "$(row 6)" 62 73)" "█▄▄▄▄▄▄▄▄▄▄█" "solid box bottom"
expect_eq "$(cols "$(row 4)" 2 12)" "║ box 0    " "box text at its cell"
expect_eq "$(cols "$(row 9)" 2 17)" "╔══════════════╗" "panel top"
expect_eq "$(cols "$(row 11)" 2 3)" "╠═" "panel separator tee"
expect_eq "$(cols "$(row 18)" 2 4)" "┌──" "toggled frame"
expect_eq "$(cols "$(row 18)" 30 39)" "line 19   " "scrolled block"
expect_eq "$(cols "$(row 21)" 30 39)" "          " "scrolled block's new line"
expect_eq "$(cols "$(row 20)" 60 64)" "cell!" "text at an exact cell"
# The message box: frame from column 25 to 56 on rows 9 to 12, text and prompt centred.
expect_eq "$(cols "$(row 9)" 25 56)" "╔══════════════════════════════╗" "message box top"
expect_eq "$(cols "$(row 10)" 27 54)" " Hello from the screen demo " "message text"
expect_eq "$(cols "$(row 11)" 27 54)" " press any key to continue  " "message prompt"

e2e_screen -e > "$E2E_TMP/colours"
# Box 0: bright white on blue; its shadow: dark grey on black over the fill character.
expect_eq "$(cells "$E2E_TMP/colours" 2 3)" "╔ 97 44" "box colours"
expect_eq "$(cells "$E2E_TMP/colours" 4 7)" "░ 90 40" "shadow below the box"
expect_eq "$(cells "$E2E_TMP/colours" 14 5)" "░ 90 40" "shadow right of the box"
expect_eq "$(cells "$E2E_TMP/colours" 1 2)" "░ 37 44" "background fill"
expect_eq "$(cells "$E2E_TMP/colours" 25 9)" "╔ 97 41" "message box colours"
expect_eq "$(cells "$E2E_TMP/colours" 40 11)" "y 37 41" "prompt colours"

# A key removes the box and puts back what was under it.
e2e_keys x
# Its prompt is the last row checked below that the error box draws.
e2e_wait_for "Disk is write-protected!"
e2e_wait_for "^.{19} press any key to continue - esc to abort "
screen=$(e2e_screen)
expect_eq "$(cols "$(row 9)" 25 56)" "───────────┐░░░╓──────────────╖░" "screen under the message"
expect_eq "$(cols "$(row 10)" 18 63)" "╔════════════════════════════════════════════╗" "error box top"
expect_eq "$(cols "$(row 12)" 20 61)" " press any key to continue - esc to abort " "error prompt"

e2e_keys Escape
status=$(e2e_wait_exit)
expect_eq "$status" 3 "exit code after Esc"
screen=$(e2e_screen)
expect_eq "$(row 24)" "aborted" "last line"
expect_eq "$(cols "$(row 3)" 1 13)" "░╔══════════╗" "picture left in place"
expect_eq "$(cols "$(row 10)" 18 30)" "░░░│ panel 1 " "error box removed"
expect_eq "$(e2e_cursor)" "1,25" "cursor left where the program put it"
[ -e "$work/stty.same" ] || e2e_fail "terminal settings not restored"
expect_eq "$(e2e_tmux display -p -t main '#{cursor_flag},#{mouse_any_flag}')" "1,0" "cursor shown, mouse off"
e2e_tmux kill-server

# Standard input at its end in a terminal: nothing waits, the run ends by itself.
e2e_start "$work" bash -c '"$0" </dev/null' "$demo"
status=$(e2e_wait_exit)
expect_eq "$status" 3 "exit code with input at its end"
expect_eq "$(e2e_row 24)" "aborted" "ran through to the end"
e2e_tmux kill-server

# A signal restores the terminal. It comes once the program waits for a key with its message
# on the screen, the terminal in raw mode.
rm -f "$work/stty.same" "$work/demo.pid"
e2e_start "$work" bash -c 'before=$(stty -g); "$0" </dev/tty & echo $! >demo.pid.new; mv demo.pid.new demo.pid; wait $!; code=$?; [ "$before" = "$(stty -g)" ] && touch stty.same; exit $code' "$demo"
e2e_wait_for "Hello from the screen demo"
pane_tty=$(e2e_tmux display -p -t main '#{pane_tty}')
# "raw" once the wrapper has told the program's process id and the terminal is in raw mode.
raw_mode() {
    [ -e "$work/demo.pid" ] || return 0
    python3 -c 'import os, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print("cooked" if termios.tcgetattr(fd)[3] & termios.ICANON else "raw")' "$pane_tty"
}
e2e_wait_eq raw "terminal in raw mode" raw_mode
kill -TERM "$(cat "$work/demo.pid")"
status=$(e2e_wait_exit)
expect_eq "$status" 143 "killed by SIGTERM"
[ -e "$work/stty.same" ] || e2e_fail "terminal settings not restored after SIGTERM"
expect_eq "$(e2e_tmux display -p -t main '#{cursor_flag},#{mouse_any_flag}')" "1,0" "cursor shown, mouse off after SIGTERM"
e2e_tmux kill-server

# A terminal smaller than 80 x 25 counts as none: nothing waits for a key, and the final
# screen comes as plain lines, each from the first column.
E2E_COLS=60 E2E_ROWS=20 e2e_start "$work" "$demo"
status=$(e2e_wait_exit)
expect_eq "$status" 3 "exit code in a small terminal"
joined=$(e2e_screen -J -S -100 | grep -v '^$')
expect_eq "$(head -1 <<<"$joined")" "Jubilo screen demo" "small terminal: first line"
grep -qx "aborted" <<<"$joined" || e2e_fail "small terminal: a line not at the left edge"
e2e_tmux kill-server

# Standard output not a terminal: the final screen as plain text, no escape codes.
(cd "$work" && timeout 10 "$demo" </dev/null >"$E2E_TMP/plain.txt")
status=$?
expect_eq "$status" 3 "exit code without a terminal"
grep -q $'\x1b' "$E2E_TMP/plain.txt" && e2e_fail "escape codes in plain output"
expect_eq "$(sed -n 1p "$E2E_TMP/plain.txt")" "Jubilo screen demo" "plain first line"
expect_eq "$(sed -n 24p "$E2E_TMP/plain.txt")" "aborted" "plain last line"
echo "screen demo: ok"
