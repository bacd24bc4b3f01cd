#!/usr/bin/env bash
# The swapper on real board folders, without a terminal and with faked dates: its console lines
# against golden text and the display files byte for byte. Loose files and rotation, holidays
# (ordinary, internal in a table year and after 2000), the graphic flavour, every board
# package's prefix, missing screens and databases, the first run, manager-style paths over
# mixed-case folders, hostile names, random data files, archive mode through pkunzip, and one
# run in tmux (title box, scrolling lines, the terminal left sane).
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
pkunzip="$JUBILO_BIN/pkunzip"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
need_commands faketime

TITLE="Jubilo! v5.2$(printf '%32s' '')Holiday Swaps for: Sysop's Name"
ESC=$'\033'
# The extractor's own progress line for a file it took out of the archive.
EXTRACTING="Extracting: "

# Runs the swapper in folder $1 without a terminal on date $3 (a plain Wednesday by default);
# output in $T/$2.out and $T/$2.err. Prints the exit code.
run() {
    local date=${3:-2026-06-10 08:00:00}
    # NO_FAKE_STAT: file time stamps stay real, only the clock is faked.
    (cd "$1" && NO_FAKE_STAT=1 timeout 30 faketime "$date" "$swapper" </dev/null \
        >"$T/$2.out" 2>"$T/$2.err")
    echo $?
}
# Run $1's console lines without their date and time (every line of a log begins with those of
# its run) and without the lines that say what became of each display file and of the run
# (checked on their own below).
board_lines() {
    grep -vE '^[0-9-]{10} [0-9:]{8} ' "$T/$1.out" | head -3 | while IFS= read -r line; do
        fail "$1: a line without the run's date and time: $line"
    done
    sed -E 's/^[0-9-]{10} [0-9:]{8} //' "$T/$1.out" |
        grep -vE '^[^ ]+ <- [^ ]+( \(.*\))?$|^[^ ]+ removed: |^Done, exit status '
}
# The console output of run $1 is the title and then exactly the lines $2...; nothing on
# standard error.
expect_lines() {
    local name=$1
    shift
    printf '%s\n' "$TITLE" "$@" >"$T/$name.expect"
    board_lines "$name" >"$T/$name.lines"
    cmp -s "$T/$name.lines" "$T/$name.expect" ||
        fail "$name: console lines differ:"$'\n'"$(diff "$T/$name.expect" "$T/$name.lines")"
    [ -s "$T/$name.err" ] && fail "$name: standard error: $(cat "$T/$name.err")"
}
# File $1 holds exactly the bytes $2 (printf %b: \r \n \033 escapes, % literal).
expect_bytes() {
    printf '%b' "$2" >"$T/bytes.expect"
    cmp -s "$1" "$T/bytes.expect" || fail "$3: $(basename "$1") holds [$(cat -v "$1" 2>&1)]"
}
expect_same() { cmp -s "$1" "$2" || fail "$3: $(basename "$1") differs from $(basename "$2")"; }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# The lock file a run leaves in the data folder is not counted.
sums() { (cd "$1" && find . -type f ! -name JUBILO.LCK | sort | xargs md5sum); }
mtime() { stat -c %Y "$1"; }

# Writes the data files field by field:
#   board.py ini FILE key=value...   sysop bbs source target archive ansi ascii graphic gs clear
#   board.py swp FILE ENTRY...        ENTRY n|name|on|flag|seq|last|screen,screen,...
#   board.py dat FILE ENTRY...        ENTRY title|on|type|month|day
#   board.py last FILE               the LastCopied bytes of targets 1 to 20
#   board.py random SEED FOLDER      random JUBILO.INI, .SWP and .DAT (paths kept in the folder)

# A fresh board folder with its SCREENS and DISP folders.
newboard() {
    rm -rf "$T/$1"
    mkdir -p "$T/$1/SCREENS" "$T/$1/DISP"
    echo "$T/$1"
}

# ---- Loose files, sequential and random rotation (Wildcat! 3.x) ----
dir=$(newboard loose)
printf 'Hello\nWorld' >"$dir/SCREENS/W1.BBS"
printf 'Second\r\n' >"$dir/SCREENS/W2.BBS"
printf '\033[31mMenu\r\n\032junk after the end' >"$dir/SCREENS/M1.SCR"
for ext in BBS SCR RIP TXT; do echo old >"$dir/DISP/WELCOME.$ext"; done
echo "old logoff" >"$dir/DISP/LOGOFF.BBS"
board ini "$dir/JUBILO.INI" clear=2
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|0|W1.BBS,W2.BBS' '2|MENU|1|0|0|0|M1.SCR' \
    '3|LOGOFF|0|0|1|0|W1.BBS'
screens_before=$(sums "$dir/SCREENS")
check_eq "$(run "$dir" loose)" 0 "exit code of a loose-file run"
expect_lines loose '!WELCOME!' 'One moment please...' "Adding 'CLS' to W1.BBS..." \
    '!MENU!' 'One moment please...' "Adding 'CLS' to M1.SCR..."
expect_bytes "$dir/DISP/WELCOME.BBS" '@CLS@@0F@Hello\r\nWorld\r\n' "loose plain-text screen"
expect_bytes "$dir/DISP/MENU.SCR" '@CLS@\033[0;1m\033[31mMenu\r\n' "loose ANSI screen"
check_eq "$(listing "$dir/DISP")" "LOGOFF.BBS MENU.SCR WELCOME.BBS WELCOME.TXT " "display files"
check_eq "$(sums "$dir/SCREENS")" "$screens_before" "loose screens stay in place"
check_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-3)" "1 1 0" "rotation after run 1"
check_eq "$(run "$dir" loose2)" 0 "exit code of run 2"
expect_bytes "$dir/DISP/WELCOME.BBS" '@CLS@@0F@Second\r\n' "second screen in sequence"
check_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-3)" "2 1 0" "rotation after run 2"
run "$dir" loose3 >/dev/null
expect_bytes "$dir/DISP/WELCOME.BBS" '@CLS@@0F@Hello\r\nWorld\r\n' "sequence wraps around"
expect_bytes "$dir/DISP/LOGOFF.BBS" 'old logoff\n' "a switched-off target is not touched"
# The title names the sysop of JUBILO.INI, cut to the default text's 12 columns.
for sysop in "Jane Doe|Jane Doe" "Jonathan Livingston|Jonathan Liv"; do
    board ini "$dir/JUBILO.INI" clear=2 "sysop=${sysop%|*}"
    run "$dir" named >/dev/null
    check_eq "$(head -1 "$T/named.out" | cut -c21-)" \
        "Jubilo! v5.2$(printf '%32s' '')Holiday Swaps for: ${sysop#*|}" "the title of ${sysop%|*}"
done

# ---- A holiday for a flagged target, rotation for the others (Renegade) ----
dir=$(newboard holiday)
printf 'Ho ho\n' >"$dir/SCREENS/XMAS.SCR"
for s in W1 M1 M2 N1; do printf '%s\n' "$s" >"$dir/SCREENS/$s.BBS"; done
board ini "$dir/JUBILO.INI" clear=3
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|0|W1.BBS' '2|MENU|1|0|1|1|M1.BBS,M2.BBS' \
    '3|NEWS|1|1|1|0|N1.BBS'
board dat "$dir/JUBILO.DAT" 'NEWYEAR.BBS|1|1|1|1' 'OFFXMAS.BBS|0|1|12|25' 'XMAS.SCR|1|1|12|25'
check_eq "$(run "$dir" holiday '2026-12-25 08:00:00')" 0 "exit code on a holiday"
expect_lines holiday '!WELCOME!' 'One moment please...' "Adding 'CLS' to XMAS.SCR..." \
    '!MENU!' 'One moment please...' "Adding 'CLS' to M2.BBS..." \
    '!NEWS!' 'One moment please...' "Adding 'CLS' to N1.BBS..."
expect_bytes "$dir/DISP/WELCOME.SCR" '%CL\033[0;1mHo ho\r\n' "holiday screen"
expect_bytes "$dir/DISP/MENU.BBS" '%CL|15|16M2\r\n' "rotated screen"
expect_bytes "$dir/DISP/NEWS.BBS" '%CL|15|16N1\r\n' "flagged target left over rotates"
check_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-3)" "0 2 1" "rotation on a holiday"

# ---- Three holidays over five flagged targets: handed out last-found first ----
dir=$(newboard threeholidays)
for s in H1 H2 H3 R6 R9; do printf '%s\n' "$s" >"$dir/SCREENS/$s.BBS"; done
board ini "$dir/JUBILO.INI" clear=1
board swp "$dir/JUBILO.SWP" '1|T1|1|1|1|0|R6.BBS' '2|T2|1|1|1|0|R6.BBS' '4|T4|1|1|1|0|R6.BBS' \
    '6|T6|1|1|1|0|R6.BBS' '9|T9|1|1|1|0|R9.BBS'
board dat "$dir/JUBILO.DAT" 'H1.BBS|1|1|12|25' 'H2.BBS|1|1|12|25' 'H3.BBS|1|1|12|25'
check_eq "$(run "$dir" threeholidays '2026-12-25 08:00:00')" 0 "exit code with three holidays"
expect_lines threeholidays '!T1!' '!T2!' '!T4!' '!T6!' '!T9!'
expect_bytes "$dir/DISP/T1.BBS" 'H3\n' "target 1 gets the third holiday"
expect_bytes "$dir/DISP/T2.BBS" 'H2\n' "target 2 gets the second holiday"
expect_bytes "$dir/DISP/T4.BBS" 'H1\n' "target 4 gets the first holiday"
expect_bytes "$dir/DISP/T6.BBS" 'R6\n' "target 6 rotates"
expect_bytes "$dir/DISP/T9.BBS" 'R9\n' "target 9 rotates"
check_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-9)" "0 0 0 0 0 1 0 0 1" "only the rotated targets advance"

# ---- Internal holidays: the 1996 table, and computed dates after 2000 ----
dir=$(newboard internal)
feasts="SHROVE ASHWED PALMSUN PASSOVER MAUNDY GOODFRI EASTER"
entries=()
for f in $feasts; do
    entries+=("$f.BBS|1|3|0|0")
    printf '%s screen\n' "$f" >"$dir/SCREENS/$f.BBS"
done
printf 'plain\n' >"$dir/SCREENS/PLAIN.BBS"
board ini "$dir/JUBILO.INI" clear=1
board swp "$dir/JUBILO.SWP" '1|ONE|1|1|1|0|PLAIN.BBS' '2|TWO|1|1|1|0|PLAIN.BBS'
board dat "$dir/JUBILO.DAT" "${entries[@]}"
# date, then the screens targets ONE and TWO receive
while read -r date one two; do
    rm -f "$dir"/DISP/*
    check_eq "$(run "$dir" internal "$date 08:00:00")" 0 "exit code on $date"
    expect_lines internal '!ONE!' '!TWO!'
    expect_same "$dir/DISP/ONE.BBS" "$dir/SCREENS/$one" "target ONE on $date"
    expect_same "$dir/DISP/TWO.BBS" "$dir/SCREENS/$two" "target TWO on $date"
done <<'EOF'
1996-04-04 MAUNDY.BBS PASSOVER.BBS
1996-04-07 EASTER.BBS PLAIN.BBS
1996-02-20 SHROVE.BBS PLAIN.BBS
2026-04-05 EASTER.BBS PLAIN.BBS
2026-04-02 MAUNDY.BBS PASSOVER.BBS
2026-04-06 PLAIN.BBS PLAIN.BBS
EOF

# ---- The graphic flavour ----
dir=$(newboard graphic)
printf 'ansi\n' >"$dir/SCREENS/XMAS.SCR"
printf '!|rip\032\r\nafter' >"$dir/SCREENS/XMAS.RIP"
printf 'pic' >"$dir/SCREENS/PIC.RIP"
printf 'plain\n' >"$dir/SCREENS/ONLY.BBS"
touch -d '2001-02-03 04:05:06' "$dir/SCREENS/XMAS.RIP"
echo old >"$dir/DISP/WELCOME.RIP"
echo old >"$dir/DISP/MENU.SCR"
echo old >"$dir/DISP/NEWS.RIP"
board ini "$dir/JUBILO.INI" clear=2 gs=1
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|XMAS.SCR' '2|MENU|1|0|0|0|PIC.RIP' \
    '3|NEWS|1|0|0|0|ONLY.BBS'
check_eq "$(run "$dir" graphic)" 0 "exit code with graphics"
expect_lines graphic '!WELCOME!' 'One moment please...' "Adding 'CLS' to XMAS.SCR..." \
    '!MENU!' 'One moment please...' "Adding 'CLS' to PIC.RIP..." \
    'PIC.RIP is not dressed: a graphic screen never is.' \
    '!NEWS!' 'One moment please...' "Adding 'CLS' to ONLY.BBS..."
expect_same "$dir/DISP/WELCOME.RIP" "$dir/SCREENS/XMAS.RIP" "graphic flavour, undressed"
check_eq "$(mtime "$dir/DISP/WELCOME.RIP")" "$(mtime "$dir/SCREENS/XMAS.RIP")" "graphic time stamp"
expect_bytes "$dir/DISP/WELCOME.SCR" '@CLS@\033[0;1mansi\r\n' "ANSI flavour beside it"
expect_same "$dir/DISP/MENU.RIP" "$dir/SCREENS/PIC.RIP" "a graphic screen alone"
check_eq "$(listing "$dir/DISP")" "MENU.RIP NEWS.BBS WELCOME.RIP WELCOME.SCR " "graphic display files"
board ini "$dir/JUBILO.INI" clear=2 gs=0
check_eq "$(run "$dir" nographic)" 0 "exit code without graphics"
check_eq "$(listing "$dir/DISP")" "MENU.RIP NEWS.BBS WELCOME.SCR " "old graphic flavour removed"

# ---- Every board package's prefix on plain-text and ANSI screens ----
# The plain-text prefix, a blank, the ANSI prefix (printf %b); 10's board clears by itself.
prefixes=(
    '@CLS@ @CLS@\033[0;1m' ' ' '@CLS@@0F@ @CLS@\033[0;1m' '%CL|15|16 %CL\033[0;1m'
    '\033[2J@x0F \033[2J\033[0;1m' '@cls@@x0F @cls@\033[0;1m' '{CS {CS\033[0;1m'
    '\x01L\x01N \x01L\033[0;1m' '|CL|07|16 |CL\033[0;1m' '\f\x030 \f\033[0;1m'
    '\033[0m \033[0;1m' '\f\x16\x01\x07 \f\033[0;1m' '@CLS@ @CLS@\033[0;1m'
)
for type in 0 1 2 3 4 5 6 7 8 9 10 11 12; do
    dir=$(newboard "package$type")
    printf 'Line one\nLine two' >"$dir/SCREENS/S.BBS"
    printf '\033[1mArt\r\n' >"$dir/SCREENS/S.SCR"
    touch -d '2001-02-03 04:05:06' "$dir/SCREENS/S.SCR"
    board ini "$dir/JUBILO.INI" clear=$type
    board swp "$dir/JUBILO.SWP" '1|A|1|0|0|0|S.BBS' '2|B|1|0|0|0|S.SCR'
    check_eq "$(run "$dir" package)" 0 "exit code with package $type"
    entry=${prefixes[$type]}
    ascii=${entry% *}
    ansi=${entry#* }
    if [ "$type" = 1 ]; then
        expect_lines package '!A!' '!B!'
        expect_same "$dir/DISP/A.BBS" "$dir/SCREENS/S.BBS" "package 1 leaves plain text as it is"
        expect_same "$dir/DISP/B.SCR" "$dir/SCREENS/S.SCR" "package 1 leaves ANSI as it is"
        check_eq "$(mtime "$dir/DISP/B.SCR")" "$(mtime "$dir/SCREENS/S.SCR")" "undressed time stamp"
    else
        # Each screen's other flavour goes with it, dressed as that flavour is.
        expect_lines package '!A!' 'One moment please...' "Adding 'CLS' to S.BBS..." \
            'One moment please...' "Adding 'CLS' to S.SCR..." \
            '!B!' 'One moment please...' "Adding 'CLS' to S.SCR..." \
            'One moment please...' "Adding 'CLS' to S.BBS..."
        expect_bytes "$dir/DISP/A.BBS" "${ascii}Line one\r\nLine two\r\n" "package $type plain text"
        expect_bytes "$dir/DISP/B.SCR" "${ansi}\033[1mArt\r\n" "package $type ANSI"
        expect_same "$dir/DISP/A.SCR" "$dir/DISP/B.SCR" "package $type: the ANSI flavour beside A"
        expect_same "$dir/DISP/B.BBS" "$dir/DISP/A.BBS" "package $type: the plain flavour beside B"
        [ "$(mtime "$dir/DISP/B.SCR")" != "$(mtime "$dir/SCREENS/S.SCR")" ] ||
            fail "package $type: a dressed file keeps the source's time stamp"
    fi
done

# ---- An Avatar board: the parameters of its codes pass the dressing as they are ----
# Attributes 10 (a line feed's byte) and 26 (the end-of-file byte's), a row 13 (CR's).
dir=$(newboard avatar)
printf '\026\001\nGreen\r\n\026\001\032Blue\026\010\r\001\n' >"$dir/SCREENS/S.BBS"
printf '\026\001\nArt\n' >"$dir/SCREENS/S.SCR"
board ini "$dir/JUBILO.INI" clear=11
board swp "$dir/JUBILO.SWP" '1|A|1|0|0|0|S.BBS'
check_eq "$(run "$dir" avatar)" 0 "exit code on an Avatar board"
expect_bytes "$dir/DISP/A.BBS" '\f\x16\x01\x07\x16\x01\nGreen\r\n\x16\x01\x1aBlue\x16\x08\r\x01\r\n' \
    "Avatar plain text"
expect_bytes "$dir/DISP/A.SCR" '\f\033[0;1m\x16\x01\nArt\r\n' "Avatar ANSI, the flavour beside it"

# ---- Missing screens ----
dir=$(newboard missing)
printf 'day\n' >"$dir/SCREENS/BBSDAY.SCR"
for ext in BBS SCR RIP; do echo old >"$dir/DISP/WELCOME.$ext"; done
board ini "$dir/JUBILO.INI" clear=2
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|GONE.BBS' '2|MENU|1|0|0|0|BBSDAY.SCR'
check_eq "$(run "$dir" missing)" 10 "exit code with missing screens"
expect_lines missing '!WELCOME!' 'Screen GONE.BBS is missing from SCREENS!' \
    'WELCOME keeps its old display files: its screen GONE.BBS is not there.' \
    '!MENU!' 'One moment please...' "Adding 'CLS' to BBSDAY.SCR..." \
    'You are missing your screen from' 'HOLISCRN.ZIP or your screens subdirectory!' \
    'BBSDAY.SCR is not dressed: its name holds BBS, the ASCII type, so the dressing takes the BBS display file, and today has none.'
# A swap screen that is not there strips no display file: the board keeps yesterday's screen.
check_eq "$(listing "$dir/DISP")" "MENU.SCR WELCOME.BBS WELCOME.RIP WELCOME.SCR " \
    "a missing screen keeps the old flavours"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" old "a missing screen keeps the old file"
expect_same "$dir/DISP/MENU.SCR" "$dir/SCREENS/BBSDAY.SCR" "an undressed copy"

# ---- A flagged target and no usable holiday database: nothing touched ----
for case in none short; do
    dir=$(newboard "nodat$case")
    printf 'x\n' >"$dir/SCREENS/W1.BBS"
    for ext in BBS SCR; do echo old >"$dir/DISP/WELCOME.$ext"; done
    board ini "$dir/JUBILO.INI"
    # Target 2 is flagged but switched off: the database is still read.
    board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS' '2|MENU|0|1|0|0|W1.BBS'
    [ "$case" = short ] && head -c 63 /dev/zero >"$dir/JUBILO.DAT"
    touch -d '2001-02-03 04:05:06' "$dir/JUBILO.SWP"
    before=$(sums "$dir")
    stamp=$(mtime "$dir/JUBILO.SWP")
    check_eq "$(run "$dir" nodat)" 10 "exit code without a holiday database ($case)"
    if [ "$case" = none ]; then
        expect_lines nodat 'Unable to find JUBILO.DAT' 'Unable load holiday array!'
    else
        expect_lines nodat 'Unable to find any holidays!' 'Unable load holiday array!'
    fi
    check_eq "$(sums "$dir")" "$before" "files without a holiday database ($case)"
    check_eq "$(mtime "$dir/JUBILO.SWP")" "$stamp" "JUBILO.SWP not rewritten ($case)"
done

# ---- The first run, without any data file: no board here yet (a cron job in the wrong
# folder, or a board not set up), said in one line and in the status ----
dir="$T/first"
mkdir -p "$dir"
check_eq "$(run "$dir" first)" 10 "exit code of a first run"
expect_lines first "No board here yet: JUBILO.INI made with its defaults in $dir; set the board up with jubilo-manager or jubilo-board" \
    "JUBILO.SWP was not here: made with its defaults in $dir."
check_eq "$(tail -1 "$T/first.out" | cut -c21-)" \
    "Done, exit status 10: new screen 0, old files kept 0, files removed 0." "a first run's last line"
check_eq "$(listing "$dir")" "JUBILO.INI JUBILO.LCK JUBILO.SWP " "files made by a first run"
check_eq "$(stat -c %s "$dir/JUBILO.INI")" 300 "size of a new JUBILO.INI"
check_eq "$(od -An -tu1 -j70 -N1 "$dir/JUBILO.INI" | tr -d ' ')$(dd if="$dir/JUBILO.INI" bs=1 \
    skip=71 count=23 2>/dev/null)" '23C:\WC30\EVENT1\SCREENS\' "default source path"
head -c 30880 /dev/zero >"$T/zeros"
expect_same "$dir/JUBILO.SWP" "$T/zeros" "a new JUBILO.SWP"
touch -d '2001-02-03 04:05:06' "$dir/JUBILO.SWP"
run "$dir" first2 >/dev/null
check_eq "$(mtime "$dir/JUBILO.SWP")" "$(date -d '2001-02-03 04:05:06' +%s)" \
    "no enabled target: JUBILO.SWP not rewritten"

# ---- Paths as the manager stores them, over real mixed-case folders on a mapped drive ----
dir="$T/mixed"
mkdir -p "$dir/board" "$dir/drive/Wc30/Event1/Screens" "$dir/drive/Wc30/Disp"
printf 'Mixed\n' >"$dir/drive/Wc30/Event1/Screens/Xmas.bbs"
echo old >"$dir/drive/Wc30/Disp/welcome.bbs"
echo old >"$dir/drive/Wc30/Disp/Welcome.Scr"
# No JUBILO.INI: the defaults C:\WC30\EVENT1\SCREENS\ and C:\WC30\DISP\ are used.
board swp "$dir/board/JUBILO.SWP" '1|WELCOME|1|0|0|0|XMAS.BBS'
check_eq "$(JUBILO_DRIVE_C="$dir/drive" run "$dir/board" mixed)" 10 "exit code on a mapped drive"
expect_lines mixed "No board here yet: JUBILO.INI made with its defaults in $dir/board; set the board up with jubilo-manager or jubilo-board" '!WELCOME!' \
    'One moment please...' "Adding 'CLS' to XMAS.BBS..."
# The board's own spelling is kept: welcome.bbs is replaced under its name.
check_eq "$(listing "$dir/drive/Wc30/Disp")" "welcome.bbs " "display files on a mapped drive"
expect_bytes "$dir/drive/Wc30/Disp/welcome.bbs" '@CLS@Mixed\r\n' "never-edited package code"

# ---- Hostile names ----
dir="$T/hostile/board"
mkdir -p "$dir/SCREENS" "$dir/DISP/a"
echo secret >"$T/hostile/SECRET"
echo outside >"$dir/DISP/a/b.BBS"
echo old >"$dir/DISP/WELCOME.BBS"
printf 'x\n' >"$dir/SCREENS/W1.BBS"
board ini "$dir/JUBILO.INI"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|..\..\SECRET' '2|a/b|1|0|0|0|W1.BBS' \
    '3|..|1|0|0|0|W1.BBS' '4|MENU|1|0|0|0|*.*'
check_eq "$(run "$dir" hostile)" 10 "exit code with hostile names"
expect_lines hostile '!WELCOME!' "Refused file name '..\\..\\SECRET' for target #1!" \
    'WELCOME keeps its old display files: refused name.' \
    "Refused file name 'a/b' for target #2!" 'a/b keeps its old display files: refused name.' \
    "Refused file name '..' for target #3!" '.. keeps its old display files: refused name.' \
    '!MENU!' "Refused file name '*.*' for target #4!" \
    'MENU keeps its old display files: refused name.'
check_eq "$(listing "$dir/DISP")" "WELCOME.BBS a " "display files after hostile names"
expect_bytes "$dir/DISP/WELCOME.BBS" 'old\n' "a refused screen keeps the old display file"
expect_bytes "$dir/DISP/a/b.BBS" 'outside\n' "a file outside the target names"
expect_bytes "$T/hostile/SECRET" 'secret\n' "a file outside the source path"

# ---- Data files of random bytes: the run ends by itself ----
for seed in $(seq 1 25); do
    dir=$(newboard random)
    board random "$seed" "$dir"
    code=$(run "$dir" random)
    if [ "$code" != 0 ] && [ "$code" != 10 ] && ! grep -q '^Runtime error ' "$T/random.err"; then
        fail "random data files (seed $seed): exit code $code: $(head -c 300 "$T/random.err")"
    fi
done

# ---- Archive mode through the extractor ----
[ -x "$pkunzip" ] || fail "archive mode: $pkunzip is missing"
dir="$T/archive"
mkdir -p "$dir/board" "$dir/drive/Screens" "$dir/drive/Disp" "$dir/zip"
printf 'ansi art\n' >"$dir/zip/XMAS.SCR"
printf '!|rip\r\n' >"$dir/zip/XMAS.RIP"
printf 'welcome\n' >"$dir/zip/W1.BBS"
(cd "$dir/zip" && zip -q -X "$dir/drive/Screens/holiscrn.zip" XMAS.SCR XMAS.RIP W1.BBS)
echo old >"$dir/drive/Disp/MENU.RIP"
board ini "$dir/board/JUBILO.INI" 'source=C:\SCREENS\' 'target=C:\DISP\' archive=HOLISCRN.ZIP \
    gs=1 clear=2
board swp "$dir/board/JUBILO.SWP" '1|WELCOME|1|0|0|0|XMAS.SCR' '2|MENU|1|0|0|0|W1.BBS'
check_eq "$(JUBILO_DRIVE_C="$dir/drive" run "$dir/board" archive)" 0 "exit code in archive mode"
printf '%s\n' "$TITLE" '!WELCOME!' XMAS.RIP "${EXTRACTING}XMAS.RIP" XMAS.SCR \
    "${EXTRACTING}XMAS.SCR" 'One moment please...' "Adding 'CLS' to XMAS.SCR..." '!MENU!' \
    W1.RIP W1.BBS "${EXTRACTING}W1.BBS" 'One moment please...' "Adding 'CLS' to W1.BBS..." \
    >"$T/archive.expect"
board_lines archive >"$T/archive.lines"
cmp -s "$T/archive.lines" "$T/archive.expect" ||
    fail "archive: console lines differ:"$'\n'"$(diff "$T/archive.expect" "$T/archive.lines")"
grep -q 'Runtime error' "$T/archive.err" && fail "archive: $(cat "$T/archive.err")"
expect_same "$dir/drive/Disp/WELCOME.RIP" "$dir/zip/XMAS.RIP" "graphic flavour from the archive"
expect_bytes "$dir/drive/Disp/WELCOME.SCR" '@CLS@\033[0;1mansi art\r\n' "ANSI screen from the archive"
expect_bytes "$dir/drive/Disp/MENU.BBS" '@CLS@@0F@welcome\r\n' "plain text from the archive"
check_eq "$(listing "$dir/drive/Disp")" "MENU.BBS WELCOME.RIP WELCOME.SCR " "archive display files"
check_eq "$(listing "$dir/drive/Screens")" "holiscrn.zip " "nothing extracted into the screens folder"
check_eq "$(ls -A "$dir/drive/Disp" | grep -c '^\.')" 0 "no work folder left in the display folder"
check_eq "$(listing "$dir/board")" "JUBILO.INI JUBILO.LCK JUBILO.RUN JUBILO.SWP " \
    "no swap file left behind"

# The archive missing: said for each flavour; a loose screen of the name is still used and
# kept (it is the sysop's file); a screen with no loose file keeps the old display files.
rm "$dir/drive/Screens/holiscrn.zip"
printf 'loose\n' >"$dir/drive/Screens/XMAS.SCR"
check_eq "$(JUBILO_DRIVE_C="$dir/drive" run "$dir/board" noarchive)" 10 "exit code without the archive"
missing='You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!'
expect_lines noarchive '!WELCOME!' "$missing" XMAS.SCR "$missing" 'One moment please...' \
    "Adding 'CLS' to XMAS.SCR..." '!MENU!' "$missing" W1.BBS "$missing" \
    'MENU keeps its old display files: no archive HOLISCRN.ZIP and no loose W1.BBS.'
expect_bytes "$dir/drive/Disp/WELCOME.SCR" '@CLS@\033[0;1mloose\r\n' "loose screen in archive mode"
expect_bytes "$dir/drive/Disp/MENU.BBS" '@CLS@@0F@welcome\r\n' "old display file kept"
check_eq "$(listing "$dir/drive/Screens")" "XMAS.SCR " "the loose screen kept after use"

# ---- In a terminal: the title box, the lines scrolling below it, the terminal left sane ----
dir=$(newboard tmux)
entries=()
expected=()
for n in $(seq 1 20); do
    printf 'screen %s\n' "$n" >"$dir/SCREENS/T$n.BBS"
    entries+=("$n|T$n|1|0|0|0|T$n.BBS")
    expected+=("!T$n!" 'One moment please...' "Adding 'CLS' to T$n.BBS..." "T$n.BBS <- T$n.BBS")
done
board ini "$dir/JUBILO.INI" clear=2
board swp "$dir/JUBILO.SWP" "${entries[@]}"
e2e_start "$dir" bash -c '"$0"; code=$?; stty -a >stty.txt; exit $code' "$swapper"
check_eq "$(e2e_wait_exit)" 0 "exit code in a terminal"
e2e_screen -S - | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$T/tmux.out"
{
    printf '┌%s┐\n' "$(printf '─%.0s' $(seq 1 78))"
    printf '│ %s  │\n' "$TITLE"
    printf '└%s┘\n' "$(printf '─%.0s' $(seq 1 78))"
    printf '\n\n'
    printf '%s\n' "${expected[@]}" "Done, exit status 0: new screen 20, old files kept 0, files removed 0."
} >"$T/tmux.expect"
cmp -s "$T/tmux.out" "$T/tmux.expect" ||
    fail "terminal: screen and history differ:"$'\n'"$(diff "$T/tmux.expect" "$T/tmux.out")"
check_eq "$(e2e_row 24 | sed 's/ *$//')" "Done, exit status 0: new screen 20, old files kept 0, files removed 0." "the last line at the bottom"
for flag in icanon echo opost icrnl isig; do
    grep -qE "(^| )$flag( |$)" "$dir/stty.txt" || fail "terminal left without $flag"
done
check_eq "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag}')" 1 "cursor visible"
e2e_tmux kill-server

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "swapper: all checks passed"
