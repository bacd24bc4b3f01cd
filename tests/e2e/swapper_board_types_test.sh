#!/usr/bin/env bash
# The board a sysop really has, on real board folders with faked dates: the types ANS, ASC and
# RIP with the supplied holidays and the sysop's own EASTER.ANS, over Easter, the day after and
# Christmas, in lower case and in upper case; both text flavours beside every swap screen (loose
# and in the archive); a lower-case board kept lower case through a one-flavour holiday, a
# display file made anew (the run's record, the folder's case); each log's closing counts
# against its lines; --preview and --check on the same board; --show in a pty against the
# display file the run wrote; a message naming a lower-case folder by its real spelling.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
[ -f "$JUBILO_SHARE/JUBILO.DAT" ] || { echo "FAIL: no supplied JUBILO.DAT" >&2; exit 1; }
for tool in faketime zip script; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper

# Runs the swapper in folder $1 at time $2 without a terminal, arguments $3...; output in
# $T/out and $T/err (the date and time of each log line taken off). Prints the exit status.
at() {
    local dir=$1 when=$2
    shift 2
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 faketime "$when" "$swapper" "$@" </dev/null \
        >"$T/raw" 2>"$T/err")
    local rc=$?
    sed -E 's/^[0-9-]{10} [0-9:]{8} //' "$T/raw" >"$T/out"
    echo $rc
}
has() { grep -qxF "$1" "$T/out" || fail "$2: no line [$1] in:"$'\n'"$(cat "$T/out")"; }
hasnt() { grep -qF "$1" "$T/out" && fail "$2: a line [$1] in:"$'\n'"$(cat "$T/out")"; }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# The closing line of the log in $T/out against its lines: files written, targets that kept
# their files, files removed.
counts_agree() {
    local placed kept removed
    placed=$(grep -cE '^[^ ]+ <- [^ ]+( \(.*\))?$' "$T/out")
    kept=$(grep -c ' keeps its old display files: ' "$T/out")
    removed=$(grep -cE '^[^ ]+ removed: ' "$T/out")
    grep -qE "^Done, exit status [0-9]+: new screen $placed, old files kept $kept, files removed $removed\.$" \
        "$T/out" || fail "$1: the closing line does not count its lines ($placed, $kept, $removed):"$'\n'"$(cat "$T/out")"
}
# File $1 holds exactly the bytes $2 (printf %b).
expect_bytes() {
    printf '%b' "$2" >"$T/bytes.expect"
    cmp -s "$1" "$T/bytes.expect" || fail "$3: $(basename "$1") holds [$(cat -v "$1" 2>&1)]"
}
cased() { [ "$1" = lower ] && tr 'A-Z' 'a-z' <<<"$2" || echo "$2"; }

EASTER='2027-03-28 08:00:00'  # Easter Sunday 2027
AFTER='2027-03-29 08:00:00'

# ---- An ANS/ASC/RIP board with the supplied holidays, in lower and in upper case ----
for case in lower upper; do
    dir="$T/$case"
    mkdir -p "$dir/SCREENS" "$dir/DISP"
    cp "$JUBILO_SHARE/JUBILO.DAT" "$dir/"
    board ini "$dir/JUBILO.INI" clear=2 ansi=ANS ascii=ASC graphic=RIP
    board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|0|W1.ANS,W2.ANS'
    s() { printf "$2" >"$dir/SCREENS/$(cased $case "$1")"; }
    s EASTER.ANS '\033[33mHappy Easter\r\n'
    s W1.ANS '\033[32mGreen welcome\r\n'
    s W1.ASC 'Plain welcome\r\n'
    s W2.ANS '\033[36mSecond\r\n'
    s W2.ASC 'Second plain\r\n'
    s XMAS.SCR 'not this board\r\n'  # a shipped holiday's screen in another board's type
    welcome_ans=$(cased $case WELCOME.ANS)
    welcome_asc=$(cased $case WELCOME.ASC)
    printf 'old\r\n' >"$dir/DISP/$welcome_ans"
    printf 'old\r\n' >"$dir/DISP/$welcome_asc"

    # What --preview and --check say before the run.
    check_eq "$(at "$dir" "$EASTER" --preview --days 2)" 0 "$case: --preview"
    has '  WELCOME  EASTER.ANS   holiday: Easter Sunday; named EASTER.SCR' "$case: --preview Easter"
    has '  WELCOME  W1.ANS       in turn, 1 of 2; also W1.ASC' "$case: --preview the day after"
    check_eq "$(at "$dir" "$EASTER" --check)" 10 "$case: --check"
    has "Holiday Christmas Day: the screen XMAS.SCR is there only in the type SCR, which this board does not use (ANS ASC RIP): no XMAS.ANS or XMAS.ASC, so the run passes the holiday over" \
        "$case: --check names the screen in another type"
    hasnt 'Easter Sunday' "$case: --check"

    # Easter: the sysop's EASTER.ANS for the shipped EASTER.SCR, the board's spelling kept.
    check_eq "$(at "$dir" "$EASTER")" 0 "$case: Easter's run"
    has "$welcome_ans <- EASTER.ANS (Easter Sunday)" "$case: Easter"
    has "$welcome_asc removed: today's screen EASTER.ANS has no such flavour" "$case: Easter"
    has 'Done, exit status 0: new screen 1, old files kept 0, files removed 1.' "$case: Easter"
    counts_agree "$case: Easter"
    check_eq "$(listing "$dir/DISP")" "$welcome_ans " "$case: Easter's display files"
    expect_bytes "$dir/DISP/$welcome_ans" '@CLS@\033[0;1m\033[33mHappy Easter\r\n' "$case: Easter"

    # The day after: both flavours of W1, each dressed as its flavour is, in the same case.
    check_eq "$(at "$dir" "$AFTER")" 0 "$case: the run after Easter"
    has "$welcome_ans <- W1.ANS" "$case: the day after"
    has "$welcome_asc <- W1.ASC" "$case: the day after"
    has 'Done, exit status 0: new screen 2, old files kept 0, files removed 0.' "$case: the day after"
    counts_agree "$case: the day after"
    check_eq "$(listing "$dir/DISP")" "$welcome_ans $welcome_asc " "$case: display files after Easter"
    expect_bytes "$dir/DISP/$welcome_ans" '@CLS@\033[0;1m\033[32mGreen welcome\r\n' "$case: ANSI flavour"
    expect_bytes "$dir/DISP/$welcome_asc" '@CLS@@0F@Plain welcome\r\n' "$case: ASCII flavour"

    # --show in a terminal draws what the run wrote, without the clear-screen code.
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 script -qec \
        "faketime '2027-03-29 09:00:00' '$swapper' --show WELCOME --date 2027-03-29" /dev/null \
        </dev/null >"$T/pty.raw")
    tr -d '\r' <"$T/pty.raw" >"$T/pty"
    { tail -c +6 "$dir/DISP/$welcome_ans" | tr -d '\r'; printf '\033[0m'; } >"$T/pty.expect"
    cmp -s "$T/pty" "$T/pty.expect" ||
        fail "$case: --show in a pty: [$(cat -v "$T/pty")], the display file gives [$(cat -v "$T/pty.expect")]"

    # Christmas: XMAS.SCR is in none of the board's types: passed over, no stray display file.
    check_eq "$(at "$dir" '2027-12-25 08:00:00')" 0 "$case: Christmas's run"
    has 'Holiday Christmas Day passed over: its screen XMAS.SCR is not there as XMAS.ANS or XMAS.ASC.' \
        "$case: Christmas"
    has "$welcome_ans <- W2.ANS" "$case: Christmas rotates"
    counts_agree "$case: Christmas"
    check_eq "$(listing "$dir/DISP")" "$welcome_ans $welcome_asc " "$case: Christmas's display files"
done

# ---- A lower-case board whose display files are gone: the run's record, then the folder ----
dir="$T/lower"
printf 'x\r\n' >"$dir/DISP/INDEX.TXT"  # the folder's case alone would not say lower
rm "$dir"/DISP/welcome.*
check_eq "$(at "$dir" '2027-12-26 08:00:00')" 0 "record: the run"
has 'welcome.ans <- W1.ANS' "record: spelled as the run last wrote it"
has 'welcome.asc <- W1.ASC' "record: spelled as the run last wrote it"
check_eq "$(head -1 "$dir/JUBILO.RUN")" 2027-12-26 "record: its first line is the date"
rm "$dir/DISP/INDEX.TXT"
printf 'screen\r\n' >"$dir/SCREENS/b1.ans"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|1|W1.ANS,W2.ANS' '2|BYE|1|0|1|0|B1.ANS'
check_eq "$(at "$dir" '2027-12-27 08:00:00')" 0 "folder case: the run"
has 'bye.ans <- B1.ANS' "folder case: a new target in a lower-case folder"
counts_agree "folder case"

# ---- A lower-case board through a holiday with one flavour only ----
dir="$T/oneflavour"
mkdir -p "$dir/SCREENS" "$dir/DISP"
board ini "$dir/JUBILO.INI" clear=2 ansi=ANS ascii=ASC graphic=RIP
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|0|W1.ANS'
board dat "$dir/JUBILO.DAT" 'Christmas Day|1|1|12|25'
python3 - "$dir/JUBILO.DAT" <<'EOF'  # the holiday's screen title: XMAS.ASC
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[31:44] = bytes([8]) + b'XMAS.ASC' + b'\0' * 4
open(sys.argv[1], 'wb').write(data)
EOF
for f in w1.ans w1.asc xmas.asc; do printf '%s\r\n' "$f" >"$dir/SCREENS/$f"; done
printf 'old\r\n' >"$dir/DISP/welcome.ans"
printf 'old\r\n' >"$dir/DISP/welcome.asc"
check_eq "$(at "$dir" '2027-12-25 08:00:00')" 0 "one flavour: Christmas"
has 'welcome.asc <- XMAS.ASC (Christmas Day)' "one flavour: Christmas"
has "welcome.ans removed: today's screen XMAS.ASC has no such flavour" "one flavour: Christmas"
counts_agree "one flavour: Christmas"
check_eq "$(at "$dir" '2027-12-26 08:00:00')" 0 "one flavour: the day after"
has 'welcome.ans <- W1.ANS' "one flavour: lower case again"
has 'welcome.asc <- W1.ASC' "one flavour: lower case again"
check_eq "$(listing "$dir/DISP")" "welcome.ans welcome.asc " "one flavour: display files"

# ---- Both text flavours beside every swap screen, in the archive ----
dir="$T/archive"
mkdir -p "$dir/SCREENS" "$dir/DISP" "$dir/zip"
for s in A B; do
    printf '\033[1mansi %s\r\n' "$s" >"$dir/zip/$s.ANS"
    printf 'plain %s\r\n' "$s" >"$dir/zip/$s.ASC"
done
(cd "$dir/zip" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" ./*) || fail "archive: none made"
rm -rf "$dir/zip"
board ini "$dir/JUBILO.INI" clear=3 ansi=ANS ascii=ASC graphic=RIP archive=HOLISCRN.ZIP
board swp "$dir/JUBILO.SWP" '1|MENU|1|0|1|0|A.ASC,B.ANS'
for day in 10 11; do
    check_eq "$(at "$dir" "2027-01-$day 08:00:00")" 0 "archive: run $day"
    counts_agree "archive: run $day"
    hasnt " removed: " "archive: run $day"
    check_eq "$(listing "$dir/DISP")" "MENU.ANS MENU.ASC " "archive: display files of run $day"
done
# The second run's screen is B.ANS: the ASCII flavour beside it is B.ASC, dressed for Renegade.
expect_bytes "$dir/DISP/MENU.ANS" '%CL\033[0;1m\033[1mansi B\r\n' "archive: ANSI flavour"
expect_bytes "$dir/DISP/MENU.ASC" '%CL|15|16plain B\r\n' "archive: ASCII flavour"

# ---- A message names a lower-case folder as it is on disk ----
dir="$T/named"
mkdir -p "$dir/data" "$T/srv/bbs/screens" "$T/srv/bbs/disp"
source_dos=$(tr 'a-z' 'A-Z' <<<"$T/srv/bbs/screens")'\'
board ini "$dir/data/JUBILO.INI" "source=$source_dos" "target=$T/srv/bbs/disp" ansi=ANS ascii=ASC
board swp "$dir/data/JUBILO.SWP" '1|WELCOME|1|0|1|0|GONE.ANS'
check_eq "$(at "$dir/data" "$AFTER")" 10 "named: the run"
has "Screen GONE.ANS is missing from $T/srv/bbs/screens!" "named: the run's line"
at "$dir/data" "$AFTER" --show WELCOME >/dev/null
grep -qxF "Screen GONE.ANS is missing from $T/srv/bbs/screens!" "$T/err" ||
    fail "named: --show said $(cat "$T/err")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "swapper board types: all checks passed"
