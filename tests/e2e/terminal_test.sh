#!/usr/bin/env bash
# The terminal layer in real terminals (tmux, and GNU screen inside it): Ctrl-Enter, the mouse
# under GNU screen, resizing, stop and continue, a hang-up, the crash signals and fatal errors
# (the terminal restored, the message below the picture), a tool's fatal error, and the plain
# final screen in an ASCII locale.
set -u
. "$(dirname "$0")/lib.sh"
key_echo="$JUBILO_TESTBIN/key_echo"
demo="$JUBILO_TESTBIN/screen_demo"
board_tool="$JUBILO_BIN/board"
work="$E2E_TMP/work"
mkdir -p "$work"

# The program in a wrapper that notes whether the terminal's settings came back (stty.same),
# then shows "ended" once all the program's output has been read by the terminal.
checked='before=$(stty -g); ulimit -c 0; "$0"; code=$?; [ "$before" = "$(stty -g)" ] && touch stty.same; echo ended; exit $code'
start_checked() {
    rm -f "$work/stty.same"
    e2e_start "$work" "$@" bash -c "$checked" "$key_echo"
}
wait_picture() { e2e_wait_row 25 "bottom row"; }
program_pid() { e2e_row 2 | awk '{print $2}'; }
flags() { e2e_tmux display -p -t main '#{cursor_flag},#{mouse_any_flag}'; }
mouse_flag() { e2e_tmux display -p -t main '#{mouse_any_flag}'; }
tty_mode() {
    python3 -c 'import os, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print("cooked" if termios.tcgetattr(fd)[3] & termios.ICANON else "raw")' \
        "$(e2e_tmux display -p -t main '#{pane_tty}')"
}
expect_restored() {
    [ -e "$work/stty.same" ] || e2e_fail "$1: terminal settings not restored"
    expect_eq "$(flags)" "1,0" "$1: cursor shown, mouse off"
}
# The screen with its history: the picture from its title row to its bottom row must be whole,
# and MESSAGE (a regular expression) must be on the line right below it.
expect_below_picture() {
    local what=$1 message=$2 lines top
    lines=$(e2e_screen -S -100)
    top=$(grep -n '^key echo *$' <<<"$lines" | head -1 | cut -d: -f1)
    [ -n "$top" ] || e2e_fail "$what: the title row was overwritten"
    expect_eq "$(sed -n "$((top + 24))p" <<<"$lines" | sed 's/ *$//')" "bottom row" "$what: picture"
    sed -n "$((top + 25))p" <<<"$lines" | grep -qE -- "$message" ||
        e2e_fail "$what: no [$message] below the picture"
}

# ---- Ctrl-Enter under tmux, mouse reporting, and the key modes reset at the end ----
# After the program the wrapper reads one byte in cooked mode: with modifyOtherKeys reset,
# Ctrl-Enter sends nothing and Enter a line end.
rm -f "$work/stty.same" "$work/after"
e2e_start "$work" bash -c "before=\$(stty -g); \"\$0\"; [ \"\$before\" = \"\$(stty -g)\" ] && touch stty.same; echo ended; head -c 1 | od -An -tx1 | tr -d ' ' >after" "$key_echo"
wait_picture
expect_eq "$(mouse_flag)" 1 "mouse reporting on in tmux"
e2e_keys C-Enter
e2e_wait_row 3 "last key 1C0A keys 1"
e2e_keys C-j
e2e_wait_row 3 "last key 1C0A keys 2"
e2e_keys q
e2e_wait_for "^ended"
expect_restored "normal end"
e2e_keys C-Enter Enter
status=$(e2e_wait_exit)
expect_eq "$(cat "$work/after")" "0a" "the key after the program (modifyOtherKeys reset)"

# JUBILO_MOUSE=off: no mouse reporting, even where it would be on.
e2e_start "$work" env JUBILO_MOUSE=off "$key_echo"
wait_picture
e2e_keys x
e2e_wait_row 3 "last key 0078 keys 1"
expect_eq "$(mouse_flag)" 0 "mouse reporting with JUBILO_MOUSE=off"
e2e_keys q
e2e_wait_exit >/dev/null

# ---- GNU screen: a lone Esc acts (mouse reporting stays off there) ----
command -v screen >/dev/null || e2e_fail "GNU screen is not installed (scripts/install-deps installs it)"
mkdir -m 700 "$E2E_TMP/screens"
e2e_start "$work" env -u TMUX SCREENDIR="$E2E_TMP/screens" screen -c /dev/null "$key_echo"
wait_picture
e2e_keys Escape
e2e_wait_row 3 "last key 011B keys 1"
e2e_keys x
e2e_wait_row 3 "last key 0078 keys 2"
e2e_keys q
e2e_wait_exit >/dev/null

# ---- Resize: redrawn at once, a notice while too small ----
e2e_start "$work" "$key_echo"
wait_picture
e2e_tmux resize-window -t main -x 60 -y 20
e2e_wait_row 1 "Make the terminal at least 80 x 25 (now 60 x 20)."
expect_eq "$(e2e_row 2)" "" "nothing below the size notice"
e2e_tmux resize-window -t main -x 80 -y 25
wait_picture
expect_eq "$(e2e_row 1 | sed 's/ *$//')" "key echo" "title after the resize"
expect_eq "$(e2e_row 3 | sed 's/ *$//')" "last key none" "redrawn without a key"
e2e_keys q
e2e_wait_exit >/dev/null

# ---- Stop and continue: the shell's terminal while stopped, raw mode and all back after ----
# The wrapper runs with job control, so the program has a process group of its own and
# SIGTSTP stops it; while stopped the wrapper notes the settings and clears the screen.
rm -f "$work/stopped" "$work/stopped.same" "$work/go"
e2e_start "$work" bash -c 'set -m; before=$(stty -g); "$0"
[ "$before" = "$(stty -g)" ] && touch stopped.same; printf "\033[H\033[2J"; touch stopped
until [ -e go ]; do sleep 0.1; done; fg >/dev/null' "$key_echo"
wait_picture
e2e_wait_eq raw "raw mode before the stop" tty_mode
kill -TSTP "$(program_pid)"
e2e_wait_eq yes "stopped" bash -c "[ -e '$work/stopped' ] && echo yes"
[ -e "$work/stopped.same" ] || e2e_fail "terminal settings not restored while stopped"
e2e_wait_row 25 ""
e2e_wait_eq "1,0" "cursor shown, mouse off while stopped" flags
touch "$work/go"
e2e_wait_row 1 "key echo"
wait_picture
e2e_wait_eq raw "raw mode after the continue" tty_mode
e2e_wait_eq 1 "mouse reporting back after the continue" mouse_flag
e2e_keys x
e2e_wait_row 3 "last key 0078 keys 1"
e2e_keys q
expect_eq "$(e2e_wait_exit)" 0 "exit code after stop and continue"

# ---- A hang-up ends input: every read answers Esc and the program ends by itself ----
start_checked
wait_picture
e2e_wait_eq raw "raw mode" tty_mode
kill -HUP "$(program_pid)"
expect_eq "$(e2e_wait_exit)" 0 "exit code after a hang-up"
e2e_wait_row 3 "last key 011B keys 1000"
expect_restored "hang-up"

# ---- Abnormal ends: the terminal restored and the message below the picture ----
for case in "r|5|^Runtime error 5 at tests/e2e/key_echo\.cpp:[0-9]+$" \
    "s|139|Segmentation fault" "a|134|Aborted"; do
    IFS='|' read -r key code message <<<"$case"
    start_checked
    wait_picture
    e2e_keys "$key"
    expect_eq "$(e2e_wait_exit)" "$code" "exit code after key $key"
    expect_restored "key $key"
    expect_below_picture "key $key" "$message"
done

# SIGTERM: the shell's next line lands below the picture too.
start_checked
wait_picture
kill -TERM "$(program_pid)"
expect_eq "$(e2e_wait_exit)" 143 "exit code after SIGTERM"
expect_restored "SIGTERM"
expect_below_picture "SIGTERM" "Terminated|^ended"

# ---- The swapper in a terminal: a kill ends its extractor and removes its work folder ----
# The extractor is a stand-in beside a copy of the swapper (found there first) that waits to
# be ended.
board="$work/swapboard"
mkdir -p "$board/SCREENS" "$board/DISP"
python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$board/JUBILO.INI" clear=2 archive=HOLISCRN.ZIP
python3 "$JUBILO_SOURCE/tests/e2e/board.py" swp "$board/JUBILO.SWP" '1|WELCOME|1|0|0|0|XMAS.BBS'
printf 'merry christmas\n' >"$board/XMAS.BBS"
(cd "$board" && zip -q -X SCREENS/HOLISCRN.ZIP XMAS.BBS && rm XMAS.BBS)
printf 'old welcome\r\n' >"$board/DISP/WELCOME.BBS"
mkdir "$work/standin"
cp "$JUBILO_BIN/swapper" "$work/standin/swapper"
printf '#!/bin/sh\necho $$ >"%s/extractor.pid"\nexec sleep 60\n' "$board" >"$work/standin/pkunzip"
chmod 755 "$work/standin/pkunzip"
e2e_start "$board" bash -c '"$0" & echo $! >swapper.pid; wait $!' "$work/standin/swapper"
e2e_wait_eq yes "the extractor started" bash -c "[ -s '$board/extractor.pid' ] && echo yes"
kill -TERM "$(cat "$board/swapper.pid")"
expect_eq "$(e2e_wait_exit)" 143 "swapper exit code after SIGTERM"
extractor_gone() { kill -0 "$(cat "$board/extractor.pid")" 2>/dev/null && echo running || echo gone; }
e2e_wait_eq gone "the extractor after the swapper's SIGTERM" extractor_gone
expect_eq "$(cd "$board/DISP" && ls -A | tr '\n' ' ')" "WELCOME.BBS " "the display folder after SIGTERM"
expect_eq "$(cat "$board/DISP/WELCOME.BBS")" $'old welcome\r' "the old display file"

# ---- A tool that never drew: its fatal error leaves the terminal as it was ----
mkdir -p "$work/board/JUBILO.INI"
printf 'source C:\\\ntarget C:\\\n' >"$work/board/board.txt"
e2e_start "$work/board" bash -c 'echo "before the tool"; "$0" board.txt' "$board_tool"
expect_eq "$(e2e_wait_exit)" 5 "board tool exit code"
expect_eq "$(e2e_row 1)" "before the tool" "the screen before the tool"
e2e_row 2 | grep -q '^Runtime error 5 at data/config\.cpp:' || e2e_fail "the tool's error line"
e2e_tmux kill-server

# ---- The plain final screen in a locale that is not UTF-8: ASCII ----
(cd "$work" && LC_ALL=C timeout 10 "$demo" </dev/null >"$E2E_TMP/ascii.txt")
expect_eq "$?" 3 "exit code without a terminal"
LC_ALL=C grep -q '[^ -~]' "$E2E_TMP/ascii.txt" && e2e_fail "non-ASCII bytes in the C locale"
expect_eq "$(sed -n 1p "$E2E_TMP/ascii.txt")" "Jubilo screen demo" "ASCII first line"
expect_eq "$(cols "$(sed -n 3p "$E2E_TMP/ascii.txt")" 1 13)" ".+----------+" "ASCII box top"
expect_eq "$(cols "$(sed -n 4p "$E2E_TMP/ascii.txt")" 2 12)" "| box 0    " "ASCII box side"
(cd "$work" && env -u LC_ALL LANG=C.UTF-8 timeout 10 "$demo" </dev/null >"$E2E_TMP/utf8.txt")
expect_eq "$(cols "$(sed -n 3p "$E2E_TMP/utf8.txt")" 1 13)" "░╔══════════╗" "UTF-8 box top"
echo "terminal: ok"
