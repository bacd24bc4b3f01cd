#!/usr/bin/env bash
# The programs on the terminal they are in, as its terminfo description and the locale say:
# the manager in GNU screen with LANG=C (boxes from the line-drawing set, no UTF-8), under
# TERM=vt100 (no colours, the highlight in reverse), under TERM=dumb (one line and the end),
# and swapper --show under LANG=C.
set -u
manager="$JUBILO_BIN/manager"
swapper="$JUBILO_BIN/swapper"
[ -x "$manager" ] || { echo "FAIL: no program $manager" >&2; exit 1; }
command -v screen >/dev/null || { echo "FAIL: GNU screen is not installed" >&2; exit 1; }
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
ESC=$'\033'
SO=$'\016'

board="$E2E_TMP/board"
mkdir -p "$board"

# A colour code in a capture with attributes: a foreground or background (30-37, 40-47,
# 90-97, 100-107, 38 and 48 forms), not tmux's own defaults 39 and 49.
colour_codes() {
    e2e_screen -e | grep -oE "$ESC\[[0-9;]*m" | tr -d "$ESC[m" | tr ';' '\n' |
        grep -E '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$' | head -3
}

# --- The manager under GNU screen (inside tmux, so STY and TMUX are both set) in LANG=C. ---
export SCREENDIR="$E2E_TMP/screens"
mkdir -p "$SCREENDIR"
chmod 700 "$SCREENDIR"
cat >"$E2E_TMP/screenrc" <<'EOF'
startup_message off
maptimeout 10
autodetach off
EOF
e2e_start "$board" env -u LC_ALL LANG=C screen -c "$E2E_TMP/screenrc" -S jubilo "$manager"
e2e_wait_for "Jubilo! Database Management"
# The frames come through screen as line-drawing characters (tmux marks those cells with SO
# in a capture), and the menu's corner, line and tee are there.
e2e_wait_eq 1 "the menu box drawn with the line-drawing set" \
    sh -c "tmux -S '$E2E_SOCKET' capture-pane -p -e -t main | grep -c '${SO}[^ ]*lq*qqqqk'"
e2e_screen -e | grep -q "${SO}[^ ]*tqqqq" || e2e_fail "no tee of the menu from the line-drawing set"
# The shaded background as its stand-in, every byte ASCII.
e2e_screen | sed -n 5p | grep -qE '^\.{80}$' || e2e_fail "background: $(e2e_screen | sed -n 5p)"
e2e_screen | LC_ALL=C grep -q '[^ -~]' && e2e_fail "a byte outside ASCII on the screen"
# Mouse reporting stays off under screen (it would hold back a lone Esc), though TMUX is set;
# screen passes a window's reporting on to tmux, so the pane tells.
mouse_flag() { e2e_tmux display-message -p -t main '#{mouse_any_flag}'; }
expect_eq "$(mouse_flag)" 0 "mouse reporting under screen"
e2e_keys Escape
status=$(e2e_wait_exit)
expect_eq "$status" 0 "under screen: exit status"

# JUBILO_MOUSE=on switches it on there all the same.
e2e_start "$board" env -u LC_ALL LANG=C JUBILO_MOUSE=on screen -c "$E2E_TMP/screenrc" -S jubilo2 "$manager"
e2e_wait_for "Jubilo! Database Management"
e2e_wait_eq 1 "mouse reporting under screen with JUBILO_MOUSE=on" mouse_flag

# --- TERM=vt100: no colours; the highlighted item in reverse, the others not. ---
e2e_start "$board" env TERM=vt100 LC_ALL=C "$manager"
e2e_wait_for "Jubilo! Database Management"
e2e_wait_for "Configure Jubilo!"
bar=$(e2e_screen -e | grep "Configure Jubilo!")
[[ "$bar" == *"${ESC}[7m"*"Configure Jubilo!"* ]] || e2e_fail "the bar is not reversed: $(cat -v <<<"$bar")"
other=$(e2e_screen -e | grep "Edit Swap Database")
[[ "$other" == *"${ESC}[7m"*"Edit Swap Database"* ]] && e2e_fail "an item not chosen is reversed"
[ -z "$(colour_codes)" ] || e2e_fail "colour codes under vt100: $(colour_codes | tr '\n' ' ')"
# The bar moves and stays visible.
e2e_keys Down
e2e_wait_eq 1 "the bar on the second item" \
    sh -c "tmux -S '$E2E_SOCKET' capture-pane -p -e -t main | grep -c '${ESC}\[7m *Edit Swap Database'"
e2e_keys Up Escape
status=$(e2e_wait_exit)
expect_eq "$status" 0 "vt100: exit status"

# --- TERM=dumb: nothing drawn, one line saying why, exit status 1. ---
e2e_start "$board" env TERM=dumb "$manager"
status=$(e2e_wait_exit)
expect_eq "$status" 1 "dumb: exit status"
expect_eq "$(e2e_screen | grep -v '^$')" \
    "jubilo-manager: the screen needs cursor addressing; TERM=dumb has none (80 x 25)" \
    "dumb: the line"

# --- swapper --show in LANG=C: the screen's characters as the C locale has them. ---
show="$E2E_TMP/show"
mkdir -p "$show/SCREENS" "$show/DISP"
python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$show/JUBILO.INI"
python3 "$JUBILO_SOURCE/tests/e2e/board.py" swp "$show/JUBILO.SWP" '1|WELCOME|1|0|1|0|A.BBS'
python3 "$JUBILO_SOURCE/tests/e2e/board.py" dat "$show/JUBILO.DAT" 'XMAS.SCR|1|1|12|25'
printf '\xc9\xcd\xbb Caf\x82 \xb0\xdb \x03\r\n' >"$show/SCREENS/A.BBS"
out=$(cd "$show" && env -u LC_ALL LANG=C "$swapper" --show WELCOME </dev/null)
expect_eq "$out" "+-+ Cafe .# *" "--show in LANG=C"
out=$(cd "$show" && LC_ALL=C.UTF-8 "$swapper" --show WELCOME </dev/null)
expect_eq "$out" "╔═╗ Café ░█ ♥" "--show in C.UTF-8"
e2e_start "$show" env -u LC_ALL LANG=C "$swapper" --show WELCOME
status=$(e2e_wait_exit)
expect_eq "$status" 0 "--show in a terminal: exit status"
expect_eq "$(e2e_screen | grep -v '^$')" "+-+ Cafe .# *" "--show in a terminal in LANG=C"

echo "PASS"
