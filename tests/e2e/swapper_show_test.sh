#!/usr/bin/env bash
# swapper --show on a real board folder with a faked date: a screen taken out of the archive
# without a terminal (its text without escape codes, CP437 as UTF-8), a loose screen, a
# holiday, a random target's headings, the refusals, and the colours in tmux. No run may change
# a byte of the board or leave anything in the temporary folder.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper pkunzip
need_commands faketime zip
TODAY='2026-06-10 08:00:00'
ESC=$'\033'

# A board in archive mode: WELCOME sequential and flagged (last shown: the first of three),
# NEWS random over two plain screens, one of them loose; holidays on June 12 (a loose screen)
# and December 25.
dir="$T/board"
mkdir -p "$dir/SCREENS" "$dir/DISP"
board ini "$dir/JUBILO.INI" archive=HOLISCRN.ZIP
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|1|ONE.SCR,TWO.SCR,THREE.SCR' \
    '2|NEWS|1|0|0|0|A.BBS,B.BBS' '3|OFF|0|0|1|0|ONE.SCR' '4|BAD|1|0|1|0|..\X.BBS' \
    '5|STRINGS|1|0|1|0|STRINGS.SCR'
board dat "$dir/JUBILO.DAT" 'XMAS.SCR|1|1|12|25' 'SUMMER.BBS|1|1|6|12'
(
    cd "$dir/SCREENS" &&
        printf '\033[1;31mRed \xdb\xb0 text\033[0m\r\nline \x03 two\r\n\x1aSAUCE' >TWO.SCR &&
        printf 'THREE\r\n' >THREE.SCR &&
        printf 'Merry \x0e\r\n' >XMAS.SCR &&
        printf 'plain A\r\n' >A.BBS &&
        zip -q HOLISCRN.ZIP TWO.SCR THREE.SCR XMAS.SCR A.BBS &&
        rm TWO.SCR THREE.SCR XMAS.SCR A.BBS &&
        printf 'plain B \xe1\r\n' >B.BBS &&
        printf 'Summer\r\n' >SUMMER.BBS &&
        # A screen with control strings a board never sends a caller: a title (OSC 0), the
        # clipboard (OSC 52) and a DCS string, ended by BEL and by ESC \.
        printf '\033[1;33mHello\033[0m\033]0;STRING-TITLE\007 \033]52;c;U1RSSU5HLUNMSVA=\033\\ \033P1$rSTRING-DCS\033\\world\r\n' >STRINGS.SCR
) || fail "the board could not be made"
printf 'old display\r\n' >"$dir/DISP/WELCOME.SCR"
printf 'not a screen\r\n' >"$dir/X.BBS"  # what BAD names beside the screens folder

sums() { (cd "$1" && find . | sort && find . -type f | sort | xargs md5sum); }
# The runs' own temporary folder: what the extractor wrote there must be gone after each run.
export TMPDIR="$T/tmp"
mkdir -p "$TMPDIR"
temps() { find "$TMPDIR" -mindepth 1 | sort; }
sums "$dir" >"$T/before"

# Runs swapper --show ARGS... in the board without a terminal; output in $T/out and $T/err.
# Prints the exit status.
show() {
    (cd "$dir" && NO_FAKE_STAT=1 timeout 30 faketime "$TODAY" "$swapper" --show "$@" \
        </dev/null >"$T/out" 2>"$T/err")
    echo $?
    # (in the caller's command substitution: the finding is kept in a file)
    [ -z "$(temps)" ] || temps >>"$T/leftover"
}
expect() {  # expect WHAT STATUS EXPECTED-STDOUT
    [ "$2" = "$3" ] || fail "$1: exit status $2, expected $3 ($(cat "$T/err"))"
    printf '%s' "$4" >"$T/expect"
    cmp -s "$T/out" "$T/expect" || fail "$1: output differs:"$'\n'"$(diff "$T/expect" "$T/out")"
}

# Today's run has not happened: the screen it will put, the next after ONE.SCR, from the
# archive; the escapes left out, CP437 shown as UTF-8, CR LF as LF, nothing after the
# end-of-file mark.
expect "archive screen" "$(show welcome)" 0 $'Red █░ text\nline ♥ two\n'
grep -q "$ESC" "$T/out" && fail "archive screen: escape codes without a terminal"
[ -s "$T/err" ] && fail "archive screen: standard error: $(cat "$T/err")"
# By number: the holiday on June 12 (a loose screen) after the runs of June 10 (TWO) and 11
# (THREE), and the days after it, when the rotation has moved on once only since the holiday
# held it.
expect "holiday, loose" "$(show 1 --date 2026-06-12)" 0 $'Summer\n'
[ -s "$T/err" ] && fail "holiday, loose: standard error: $(cat "$T/err")"
# June 13: ONE.SCR, in no archive and not loose: said so, status 10; the run keeps the old files.
st=$(show WELCOME --date 2026-06-13)
[ "$st" = 10 ] || fail "missing screen: status $st"
printf '%s\n' 'Screen ONE.SCR is not in HOLISCRN.ZIP!' \
    'Target WELCOME keeps its old display files that day.' >"$T/expect"
cmp -s "$T/err" "$T/expect" || fail "missing screen: $(cat "$T/err")"
expect "after the holiday" "$(show 1 --date 2026-06-14)" 0 $'Red █░ text\nline ♥ two\n'
# Once today's run is done (its date kept in JUBILO.RUN), today shows where it left the
# rotation (ONE.SCR, LastCopied 1) and the runs to come start tomorrow.
printf '2026-06-10\n' >"$dir/JUBILO.RUN"
expect "today, done" "$(show 1 --date 2026-06-10)" 10 ""
expect "tomorrow by default" "$(show 1)" 0 $'Red █░ text\nline ♥ two\n'
expect "holiday, done today" "$(show 1 --date 2026-06-12)" 0 $'Summer\n'
expect "after the holiday, done today" "$(show 1 --date 2026-06-13)" 0 $'THREE\n'
rm "$dir/JUBILO.RUN"
# A holiday: the flagged target gets the holiday screen.
expect "holiday" "$(show WELCOME --date 2026-12-25)" 0 $'Merry ♫\n'
# A random target: every screen under its heading, one from the archive, one loose.
expect "random" "$(show news)" 0 \
    $'A.BBS, one of 2 for NEWS\nplain A\nB.BBS, one of 2 for NEWS\nplain B ß\n'
# Refusals: an unknown target, a bad date, a day before today; a switched-off one.
for args in "NOSUCH" "21" "1 --date 2026-02-30" "1 --date 2026-6-1" "1 --date 2026-06-09" "1 --date 2046-06-10" ""; do
    # shellcheck disable=SC2086
    st=$(show $args)
    [ "$st" = 2 ] || fail "--show $args: status $st, expected 2"
    [ -s "$T/err" ] || fail "--show $args: no message"
    [ -s "$T/out" ] && fail "--show $args: output $(cat "$T/out")"
done
# The run's size limit holds for --show too, loose and archived screens alike.
for target in "1 --date 2026-06-12" "WELCOME"; do
    # shellcheck disable=SC2086
    st=$(JUBILO_MAX_SCREEN_BYTES=4 show $target)
    [ "$st" = 10 ] || fail "over the size limit ($target): status $st"
    grep -q "is larger than 4 bytes (JUBILO_MAX_SCREEN_BYTES)" "$T/err" ||
        fail "over the size limit ($target): $(cat "$T/err")"
    [ -s "$T/out" ] && fail "over the size limit ($target): output $(cat "$T/out")"
done
st=$(JUBILO_MAX_SCREEN_BYTES=4k show WELCOME)
[ "$st" = 10 ] || fail "a bad size limit: status $st"
grep -q "^JUBILO_MAX_SCREEN_BYTES=4k is not a whole number" "$T/err" || fail "a bad size limit: $(cat "$T/err")"
# A screen name the run refuses is not read.
st=$(show BAD)
[ "$st" = 10 ] || fail "refused name: status $st"
grep -qF "Refused file name '..\\X.BBS'" "$T/err" || fail "refused name: $(cat "$T/err")"
[ -s "$T/out" ] && fail "refused name: output $(cat -v "$T/out")"
st=$(show OFF)
[ "$st" = 10 ] || fail "switched-off target: status $st"
grep -q 'switched off' "$T/err" || fail "switched-off target: $(cat "$T/err")"

# In a terminal: the colours of the ANSI screen show.
e2e_start "$dir" env TMPDIR="$TMPDIR" NO_FAKE_STAT=1 faketime "$TODAY" "$swapper" --show WELCOME
st=$(e2e_wait_exit)
[ "$st" = 0 ] || fail "in tmux: status $st"
e2e_screen | grep -q '^Red █░ text' || fail "in tmux: no text: $(e2e_screen)"
# Bold red (1;31) is bright red in the pane.
e2e_screen -e | grep -qE "$ESC\[(1;)?(31|91)m.*Red|$ESC\[[0-9;]*(31|91)[0-9;]*mRed" ||
    fail "in tmux: the text is not red: $(e2e_screen -e | head -3 | cat -v)"

# The screen with control strings, through a pseudo-terminal: its text and colours are
# sent, none of its strings. First what the terminal does with them when they reach it (a
# title, a buffer from the clipboard string), so that the check below can see a string that
# is sent; then --show.
cat >"$T/probe.sh" <<'PROBE'
#!/usr/bin/env bash
# Runs COMMAND... in the pane, then keeps the pane's title and tmux's buffers in $PROBE.
tmux set-option -g set-clipboard on
"$@"
status=$?
tmux display-message -p '#{pane_title}' >"$PROBE.title"
tmux list-buffers -F '#{buffer_sample}' >"$PROBE.buffers"
exit $status
PROBE
e2e_start "$dir/SCREENS" env PROBE="$T/cat" bash "$T/probe.sh" cat STRINGS.SCR
st=$(e2e_wait_exit)
[ "$st" = 0 ] || fail "strings, cat: status $st"
grep -qx STRING-TITLE "$T/cat.title" || fail "strings, cat: tmux took no title: $(cat "$T/cat.title")"
grep -q STRING-CLIP "$T/cat.buffers" || fail "strings, cat: tmux took no clipboard: $(cat "$T/cat.buffers")"
e2e_start "$dir" env TMPDIR="$TMPDIR" PROBE="$T/show" bash "$T/probe.sh" "$swapper" --show STRINGS
st=$(e2e_wait_exit)
[ "$st" = 0 ] || fail "strings, --show: status $st"
e2e_screen | grep -q '^Hello  world' || fail "strings, --show: not the text: $(e2e_screen | head -3)"
e2e_screen -e | grep -qE "$ESC\[[0-9;]*(33|93)[0-9;]*mHello" ||
    fail "strings, --show: the text is not yellow: $(e2e_screen -e | head -3 | cat -v)"
grep -q STRING "$T/show.title" && fail "strings, --show: the title was set: $(cat "$T/show.title")"
[ -s "$T/show.buffers" ] && fail "strings, --show: the clipboard was set: $(cat "$T/show.buffers")"
e2e_screen | grep -q 'STRING' && fail "strings, --show: a string's text shows: $(e2e_screen | head -3)"
# The bytes the terminal gets: nothing of the strings.
(cd "$dir" && TMPDIR="$TMPDIR" script -qec "$swapper --show STRINGS" /dev/null </dev/null >"$T/raw")
grep -q 'Hello' "$T/raw" || fail "strings, through script: no text: $(cat -v "$T/raw")"
grep -qaE "$ESC[]P_^X]|STRING" "$T/raw" && fail "strings, through script: a string was sent: $(cat -v "$T/raw")"

# Nothing of the board changed, nothing made, nothing left in the temporary folder.
sums "$dir" >"$T/after"
cmp -s "$T/before" "$T/after" || fail "the board changed:"$'\n'"$(diff "$T/before" "$T/after")"
[ -z "$(temps)" ] || temps >>"$T/leftover"
[ -s "$T/leftover" ] && fail "left in the temporary folder: $(sort -u "$T/leftover")"

# A folder without JUBILO.INI and JUBILO.SWP: said so, status 10, and neither file made.
empty="$T/empty"
mkdir -p "$empty"
st=$( (cd "$empty" && "$swapper" --show 1 </dev/null >"$T/out" 2>"$T/err"); echo $?)
[ "$st" = 10 ] || fail "no board: status $st"
grep -qx 'No board here yet: no JUBILO.INI in this folder; set the board up with jubilo-manager or jubilo-board' \
    "$T/err" || fail "no board: $(cat "$T/err")"
# --check and --preview say the same, and make nothing either.
for mode in --check --preview; do
    st=$( (cd "$empty" && "$swapper" $mode </dev/null >"$T/out" 2>&1); echo $?)
    [ "$st" = 10 ] || fail "no board, $mode: status $st"
    grep -qx 'No board here yet: no JUBILO.INI in this folder; set the board up with jubilo-manager or jubilo-board' \
        "$T/out" || fail "no board, $mode: $(cat "$T/out")"
done
[ -z "$(ls -A "$empty")" ] || fail "no board: made $(ls -A "$empty")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
