#!/usr/bin/env bash
# The manager in a real terminal (tmux, 80 x 25): the start-up screen and main menu at their
# cells and colours, moving and choosing with keys and the mouse, the reminder screen and the
# terminal left as it was; a terminal too small; and the manager without a terminal.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
cells() { python3 "$JUBILO_SOURCE/tests/e2e/cells.py" "$@"; }
board="$E2E_TMP/board"
mkdir -p "$board"
cp "$JUBILO_SHARE/cPrint.WIN" "$JUBILO_SHARE/Printer.Nme" "$JUBILO_SHARE/Printer.Cde" "$board/"

shade=$(printf '░%.0s' $(seq 80))
# clang-format off
start_screen=$(cat <<'GOLDEN'
┌──────────────────────────────────────────────────────────────────────────────┐
│ Jubilo! v5.2                                Holiday Swaps for: Sysop's Name  │
└──────────────────────────────────────────────────────────────────────────────┘
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░╔[■]══════════════════════════╗░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║ Jubilo! Database Management ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░╠═════════════════════════════╣░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║      Configure Jubilo!      ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║     Edit Swap Database      ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║    Edit Holiday Database    ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║     Set Default Printer     ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║ ─────────────────────────── ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░║            EXIT             ║░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░╚═════════════════════════════╝░░░░░░░░░░░░░░░░░░░░░░░░░░
GOLDEN
)
for y in $(seq 16 25); do start_screen+=$'\n'"$shade"; done
reminder=$(cat <<'GOLDEN'

    REMEMBER. . .  If you added new holidays, make sure you:

          - Put these new screens in the source path sub directory
            if your screens are stored in extracted format.
      OR
          - Add your new screens to the ZIP file in your source path
            sub directory if you store your screens in the archived
            form.  SYNTAX:  PKZIP -a HOLISCRN.ZIP YOURSCREEN.BBS
GOLDEN
)
# clang-format on

# The row (9 to 14) of the highlight bar: yellow on magenta at the item text's first column.
bar_row() {
    e2e_screen -e >"$E2E_TMP/bar"
    cells "$E2E_TMP/bar" 26 9 26 10 26 11 26 12 26 13 26 14 | awk '$NF == 45 {print NR + 8}'
}
expect_bar() { e2e_wait_eq "$1" "$2: the bar's row" bar_row; }
click() {
    e2e_text $'\e[<0;'"$1;$2"'M'
    e2e_text $'\e[<0;'"$1;$2"'m'
}

# Keys: the start-up screen, moving, the hot keys, Enter on an item and on the separator, Esc.
e2e_start "$board" bash -c 'before=$(stty -g); "$0"; code=$?; [ "$before" = "$(stty -g)" ] && touch stty.same; exit $code' "$manager"
e2e_wait_for "Jubilo! Database Management"
expect_bar 9 "start"
# The rows are drawn from the top: once the last one is there the whole screen is.
e2e_wait_row 25 "$shade"
expect_eq "$(e2e_screen)" "$start_screen" "start-up screen"
[ "$(stat -c %s "$board/JUBILO.INI")" = 300 ] || e2e_fail "JUBILO.INI not created with the defaults"

e2e_screen -e >"$E2E_TMP/colours"
check_cell() { expect_eq "$(cells "$E2E_TMP/colours" "$1" "$2")" "$3" "$4"; }
check_cell 1 1 "┌ 94 46" "title bar frame"
check_cell 3 2 "J 97 46" "title text"
check_cell 77 2 "e 97 46" "title text's last character"
check_cell 78 2 "  94 46" "title bar after the text"
check_cell 1 4 "░ 37 40" "shaded background"
check_cell 24 6 "╔ 93 44" "menu frame"
check_cell 26 6 "■ 30 44" "close mark"
check_cell 26 7 "J 93 44" "menu title"
check_cell 30 10 "E 92 44" "menu item"
check_cell 25 9 "  92 44" "check column"
check_cell 26 9 "  93 45" "bar start"
check_cell 52 9 "  93 45" "bar end"
check_cell 53 9 "  93 44" "frame beside the bar"
check_cell 55 7 "░ 90 40" "panel shadow"

e2e_keys Down; expect_bar 10 "Down"
e2e_keys Down; expect_bar 11 "Down again"
e2e_keys Up; expect_bar 10 "Up"
e2e_keys End; expect_bar 14 "End"
# Down on the last item keeps the bar there, so Up then lands on the row above.
e2e_keys Down Up; expect_bar 13 "Down then Up on the last item"
e2e_keys Home; expect_bar 9 "Home"
e2e_text ed; expect_bar 10 "hot keys e d"
e2e_text i; expect_bar 10 "hot keys e d i"
e2e_keys Home; expect_bar 9 "Home ends the search"
e2e_text s; expect_bar 12 "hot key s"
# "Set Default Printer" opens its dialog; Esc leaves it and the menu comes back on it.
e2e_keys Enter; e2e_wait_for "Accept Changes"
e2e_keys Escape
dialog_open() { e2e_screen | grep -c "Accept Changes"; }
e2e_wait_eq 0 "the printer dialog closed" dialog_open
e2e_keys Down; expect_bar 13 "Down after the printer item"
# The separator does nothing and the menu comes back on it.
e2e_keys Enter Up; expect_bar 12 "Up after the separator"
e2e_keys Up Up Up; expect_bar 9 "back at the first item"
# F1 shows the keys of the screen in a box that any key closes, the screen as it was after.
e2e_keys F1; e2e_wait_for "press any key to continue"
e2e_wait_for "Enter opens the item: the configuration, the swap database,"
e2e_wait_for "Up and Down move the bar, PgUp and PgDn by a window, Home and"
e2e_text x
e2e_wait_eq "$start_screen" "the main menu after F1's box" e2e_screen
# The configuration editor opens; Esc without a change leaves it at once.
e2e_keys Enter; e2e_wait_for "Configure JUBILO.INI"
e2e_keys Escape; expect_bar 9 "back from the configuration editor"
# The configuration editor's F1 box tells its keys, a prompt's those of its field.
box_open() { e2e_screen | grep -c "press any key to continue"; }
prompt_open() { e2e_screen | grep -c "Enter Sysop Name"; }
e2e_keys Enter; e2e_wait_for "Configure JUBILO.INI"
e2e_keys F1; e2e_wait_for "Enter on an item asks for its value"
e2e_keys Escape; e2e_wait_eq 0 "F1's box closed" box_open
e2e_keys Enter; e2e_wait_for "Enter Sysop Name"
e2e_keys F1; e2e_wait_for "A character typed first replaces the value, any other first"
e2e_keys Escape; e2e_wait_eq 0 "F1's box over the prompt closed" box_open
e2e_wait_eq 1 "the prompt after F1's box" prompt_open
e2e_keys Escape; e2e_wait_eq 0 "the prompt closed" prompt_open
# A prompt left with Esc is a change: leaving the editor asks, Yes drops it.
e2e_keys Escape; e2e_wait_for "Exiting Without Saving. Are you sure?"
e2e_keys Up Enter; expect_bar 9 "back from the configuration editor after F1"
e2e_keys Down; expect_bar 10 "Down after the configuration item"
expect_eq "$(e2e_screen | sed 9,14d)" "$(sed 9,14d <<<"$start_screen")" "screen kept under the menu"

e2e_keys Escape
status=$(e2e_wait_exit)
expect_eq "$status" 0 "exit code after Esc"
expect_eq "$(e2e_screen | sed -e 's/ *$//' | sed -n 1,10p)" "$(printf '%s\n\n' "$reminder")" "reminder screen"
expect_eq "$(e2e_screen | sed -n '11,25p' | tr -d ' \n')" "" "nothing below the reminder"
expect_eq "$(e2e_cursor)" "1,11" "cursor below the reminder"
e2e_screen -e -N >"$E2E_TMP/colours"  # -N: the blank cells too
check_cell 5 2 "R 91 46" "reminder text"
check_cell 80 1 "  91 46" "reminder's first row"
check_cell 80 10 "  91 46" "reminder's last row"
check_cell 1 12 "  37 40" "below the reminder"
[ -e "$board/stty.same" ] || e2e_fail "terminal settings not restored"
expect_eq "$(e2e_tmux display -p -t main '#{cursor_flag},#{mouse_any_flag}')" "1,0" "cursor shown, mouse off"
e2e_tmux kill-server

# The mouse: a click moves the bar, a click on the highlighted item chooses it; EXIT ends.
rm -f "$board/stty.same"
e2e_start "$board" bash -c 'before=$(stty -g); "$0"; code=$?; [ "$before" = "$(stty -g)" ] && touch stty.same; exit $code' "$manager"
e2e_wait_for "Jubilo! Database Management"
expect_bar 9 "start"
# Once the terminal has mouse reporting on, the program decodes the clicks as such.
e2e_wait_eq 1 "mouse reporting on" e2e_tmux display -p -t main '#{mouse_any_flag}'
click 40 11; expect_bar 11 "click on an item"
click 30 14; expect_bar 14 "click on EXIT"
click 45 14
status=$(e2e_wait_exit)
expect_eq "$status" 0 "exit code after choosing EXIT"
expect_eq "$(e2e_row 2 | sed -e 's/ *$//')" "    REMEMBER. . .  If you added new holidays, make sure you:" "reminder after EXIT"
[ -e "$board/stty.same" ] || e2e_fail "terminal settings not restored after the mouse"
expect_eq "$(e2e_tmux display -p -t main '#{cursor_flag},#{mouse_any_flag}')" "1,0" "cursor shown, mouse off after EXIT"
e2e_tmux kill-server

# A terminal smaller than 80 x 25: the sizes on standard error, exit code 1, nothing drawn
# and no file touched.
small="$E2E_TMP/small"
mkdir -p "$small"
E2E_COLS=60 E2E_ROWS=20 e2e_start "$small" bash -c '"$0" 2>"$1"' "$manager" "$E2E_TMP/small.err"
status=$(e2e_wait_exit)
expect_eq "$status" 1 "exit code in a small terminal"
expect_eq "$(cat "$E2E_TMP/small.err")" \
    "jubilo-manager: the screen needs a terminal of at least 80 x 25; this one is 60 x 20" "size message"
expect_eq "$(e2e_screen | tr -d ' \n')" "" "nothing drawn in a small terminal"
expect_eq "$(ls -A "$small")" "" "no file created in a small terminal"
e2e_tmux kill-server

# Standard input at its end and standard output not a terminal: the run ends by itself and
# leaves the reminder as plain text.
(cd "$board" && timeout 10 "$manager" </dev/null >"$E2E_TMP/plain.txt")
status=$?
expect_eq "$status" 0 "exit code without a terminal"
grep -q $'\x1b' "$E2E_TMP/plain.txt" && e2e_fail "escape codes in plain output"
expect_eq "$(cat "$E2E_TMP/plain.txt")" "$reminder" "plain reminder"
expect_eq "$(wc -l <"$E2E_TMP/plain.txt")" 9 "plain reminder's line count"
echo "manager: ok"
