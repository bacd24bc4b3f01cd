#!/usr/bin/env bash
# swapper --preview on real board folders with faked dates: the table and the rows across
# Christmas and a year end (the next year's calendar) and across Easter, sequential and random
# targets; the preview agrees with the real daily runs of those days; a missing data file is
# named and nothing is made. swapper --check on a clean board (loose and archive mode) and on
# boards made to have every kind of problem. Every run leaves every file of the board as it was.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
need_commands faketime
source "$JUBILO_SOURCE/tests/e2e/unprivileged.sh"
unset JUBILO_DRIVE_Q


# Every entry of folder $1 (kind, mode, size, name) and the sha256 of every file.
snapshot() {
    (cd "$1" && find . -printf '%y %m %s %p\n' | sort && find . -type f -print0 | sort -z |
        xargs -0 -r sha256sum)
}
# Runs the swapper with arguments $3... in folder $1 on date $2 without a terminal, output in
# $T/out and $T/err; fails the test when the folder changed. Prints the exit code.
run_in() {
    local dir=$1 date=$2
    shift 2
    snapshot "$dir" >"$T/before"
    (cd "$dir" && NO_FAKE_STAT=1 timeout 30 faketime "$date" "$swapper" "$@" </dev/null \
        >"$T/out" 2>"$T/err")
    local rc=$?
    snapshot "$dir" >"$T/after"
    cmp -s "$T/before" "$T/after" ||
        fail "swapper $* changed $dir:"$'\n'"$(diff "$T/before" "$T/after")"
    echo $rc
}

# --- A board over Christmas and New Year: the supplied holidays, three kinds of target.
dir="$T/xmas"
mkdir -p "$dir/SCREENS" "$dir/DISP"
cp "$JUBILO_SHARE/JUBILO.DAT" "$dir/"
board ini "$dir/JUBILO.INI" clear=2
board swp "$dir/JUBILO.SWP" '1|BULL1|1|1|1|2|A.BBS,B.BBS,C.BBS' '2|BULL2|1|0|0|0|R1.BBS,R2.BBS,R3.BBS' \
    '3|BULL3|1|0|1|0|S1.BBS,S2.BBS' '4|OFF|0|1|1|0|Z.BBS'
for s in A B C R1 R2 R3 S1 S2; do
    printf 'screen %s.\n' "$s" >"$dir/SCREENS/$s.BBS"
done
# The holiday screens' flavour is SCR, as their names say.
for s in XMASEVE XMAS BOXING NEWYREVE NEWYEAR MAUNDY GOODFRI EASTER; do
    printf 'screen %s.\n' "$s" >"$dir/SCREENS/$s.SCR"
done

check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview --days 11)" 0 "preview: status"
cat >"$T/expect" <<'TEXT'
Preview of 11 days from Wednesday 2026-12-23

Random targets draw one of their screens each day:
  BULL2    one of 3: R1.BBS R2.BBS R3.BBS

2026-12-23  Wednesday -
  BULL1    C.BBS        in turn, 3 of 3
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2

2026-12-24  Thursday  Christmas Eve
  BULL1    XMASEVE.SCR  holiday: Christmas Eve
  BULL2    one of 3     at random
  BULL3    S2.BBS       in turn, 2 of 2

2026-12-25  Friday    Christmas Day
  BULL1    XMAS.SCR     holiday: Christmas Day
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2

2026-12-26  Saturday  Boxing Day
  BULL1    BOXING.SCR   holiday: Boxing Day
  BULL2    one of 3     at random
  BULL3    S2.BBS       in turn, 2 of 2

2026-12-27  Sunday    -
  BULL1    A.BBS        in turn, 1 of 3
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2

2026-12-28  Monday    -
  BULL1    B.BBS        in turn, 2 of 3
  BULL2    one of 3     at random
  BULL3    S2.BBS       in turn, 2 of 2

2026-12-29  Tuesday   -
  BULL1    C.BBS        in turn, 3 of 3
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2

2026-12-30  Wednesday -
  BULL1    A.BBS        in turn, 1 of 3
  BULL2    one of 3     at random
  BULL3    S2.BBS       in turn, 2 of 2

2026-12-31  Thursday  New Year's Eve
  BULL1    NEWYREVE.SCR holiday: New Year's Eve
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2

2027-01-01  Friday    New Year's Day
  BULL1    NEWYEAR.SCR  holiday: New Year's Day
  BULL2    one of 3     at random
  BULL3    S2.BBS       in turn, 2 of 2

2027-01-02  Saturday  -
  BULL1    B.BBS        in turn, 2 of 3
  BULL2    one of 3     at random
  BULL3    S1.BBS       in turn, 1 of 2
TEXT
cmp -s "$T/out" "$T/expect" || fail "preview table:"$'\n'"$(diff "$T/expect" "$T/out")"
[ -s "$T/err" ] && fail "preview: standard error: $(cat "$T/err")"

# The rows for scripts, from a given day.
check_eq "$(run_in "$dir" "2026-06-10 08:00:00" --preview --from 2026-12-31 --days 2 \
    --format tsv)" 0 "tsv: status"
printf '%s\n' $'date\tweekday\tholidays\ttarget\tkind\tscreen\tnote' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL1\tholiday\tNEWYREVE.SCR\t' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL2\trandom\tR1.BBS,R2.BBS,R3.BBS\t' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL3\tsequential\tS1.BBS\t' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL1\tholiday\tNEWYEAR.SCR\t' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL2\trandom\tR1.BBS,R2.BBS,R3.BBS\t' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL3\tsequential\tS2.BBS\t' >"$T/expect"
cmp -s "$T/out" "$T/expect" || fail "preview rows:"$'\n'"$(diff "$T/expect" "$T/out")"

# The real daily runs of those days, one after another on a copy, give the screens the preview
# named.
check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview --days 11 --format tsv)" 0 "tsv 11"
cp "$T/out" "$T/plan"
cp -r "$dir" "$T/runs"
day=""
while IFS='|' read -r date _ _ target kind screen; do
    [ "$date" = date ] && continue
    if [ "$date" != "$day" ]; then
        day=$date
        (cd "$T/runs" && NO_FAKE_STAT=1 timeout 30 faketime "$date 08:00:00" "$swapper" \
            </dev/null >/dev/null 2>&1) || fail "the run of $date failed"
    fi
    [ "$kind" = random ] && continue
    grep -qF "screen ${screen%.*}." "$T/runs/DISP/$target".* ||
        fail "$date: the run gave $target [$(cat "$T/runs/DISP/$target".* 2>&1)], the preview $screen"
done < <(tr '\t' '|' <"$T/plan")
[ "$(wc -l <"$T/plan")" -eq 34 ] || fail "tsv 11: $(wc -l <"$T/plan") lines"

# --- Easter in a year after 2000 (2027: Good Friday March 26, Easter Sunday March 28), and a
# lock file that is there: taken while reading, left as it was. The rotation is counted from
# today's run on: 283 runs without a holiday screen from 2026-06-10 leave BULL1 at C.
: >"$dir/JUBILO.LCK"
check_eq "$(run_in "$dir" "2026-06-10 08:00:00" --preview --from 2027-03-25 --days 5 \
    --format tsv)" 0 "easter: status"
check_eq "$(cut -f1,3,4,5,6 "$T/out" | grep -v BULL2 | grep -v BULL3 | tail -n +2 | tr '\t\n' '|;')" \
    "2027-03-25|Maundy Thursday|BULL1|holiday|MAUNDY.SCR;2027-03-26|Good Friday|BULL1|holiday|GOODFRI.SCR;2027-03-27||BULL1|sequential|A.BBS;2027-03-28|Easter Sunday|BULL1|holiday|EASTER.SCR;2027-03-29||BULL1|sequential|B.BBS;" \
    "easter rows"

# --- The only flagged target switched off, on holidays whose screens are missing: no holiday
# is passed over, in the preview or by the run; the preview is that of the board with no
# target flagged at all.
off="$T/flagged-off"
mkdir -p "$off/SCREENS" "$off/DISP"
cp "$JUBILO_SHARE/JUBILO.DAT" "$off/"
board ini "$off/JUBILO.INI" clear=2
for s in A B X; do printf 'screen %s.\n' "$s" >"$off/SCREENS/$s.BBS"; done
cp -r "$off" "$T/unflagged"
board swp "$off/JUBILO.SWP" '1|BULL1|1|0|1|0|A.BBS,B.BBS' '2|XMAS|0|1|1|0|X.BBS'
board swp "$T/unflagged/JUBILO.SWP" '1|BULL1|1|0|1|0|A.BBS,B.BBS' '2|XMAS|0|0|1|0|X.BBS'
check_eq "$(run_in "$off" "2026-12-24 08:00:00" --preview --days 3)" 0 "flagged off: status"
cp "$T/out" "$T/flagged-off.out"
grep -q "passed over" "$T/out" && fail "flagged off: a holiday passed over: $(cat "$T/out")"
check_eq "$(run_in "$T/unflagged" "2026-12-24 08:00:00" --preview --days 3)" 0 "unflagged: status"
cmp -s "$T/out" "$T/flagged-off.out" ||
    fail "flagged off: unlike the preview without a flagged target:"$'\n'"$(diff "$T/out" "$T/flagged-off.out")"
grep -q "Christmas Eve (no target)" "$T/out" || fail "unflagged: no holiday in $(cat "$T/out")"
code=$(cd "$off" && NO_FAKE_STAT=1 timeout 30 faketime "2026-12-24 08:00:00" "$swapper" </dev/null \
    >"$T/out" 2>&1; echo $?)
check_eq "$code" 0 "flagged off: the run's status"
grep -q "passed over" "$T/out" && fail "flagged off: the run passed a holiday over: $(cat "$T/out")"
check_eq "$(cat "$off/DISP/BULL1.BBS")" $'@CLS@@0F@screen A.\r' "flagged off: the run's screen"

# --- A missing configuration or swap list is named; nothing is made, not even the lock file.
for missing in JUBILO.INI JUBILO.SWP; do
    sub="$T/missing-$missing"
    cp -r "$dir" "$sub"
    rm "$sub/$missing" "$sub/JUBILO.LCK"
    check_eq "$(run_in "$sub" "2026-12-23 08:00:00" --preview)" 10 "$missing missing: status"
    case $missing in
        JUBILO.INI) line="No board here yet: no JUBILO.INI in this folder; set the board up with jubilo-manager or jubilo-board" ;;
        *) line="$missing not found in this folder: nothing to preview." ;;
    esac
    check_eq "$(cat "$T/err")" "$line" "$missing missing: the line"
    [ -s "$T/out" ] && fail "$missing missing: output $(cat "$T/out")"
done
# Flagged targets and no holiday database: the run would stop there, and the preview says so.
sub="$T/missing-dat"
cp -r "$dir" "$sub"
rm "$sub/JUBILO.DAT" "$sub/JUBILO.LCK"
check_eq "$(run_in "$sub" "2026-12-23 08:00:00" --preview)" 10 "no JUBILO.DAT: status"
grep -q "The run would stop on the holiday database (JUBILO.DAT" "$T/err" ||
    fail "no JUBILO.DAT: $(cat "$T/err")"

# --- Data-file text in the locale's character set: CP437 0x81 is u-umlaut in UTF-8, and no
# byte above 127 reaches a terminal of the C locale.
umlaut="$T/umlaut"
cp -r "$dir" "$umlaut"
rm -f "$umlaut/JUBILO.LCK"
board dat "$umlaut/JUBILO.DAT" 'MXnster.SCR|1|1|7|4'
for at in 2 33; do  # the X of the name and of the screen title
    printf '\x81' | dd of="$umlaut/JUBILO.DAT" bs=1 seek=$at conv=notrunc status=none
done
check_eq "$(run_in "$umlaut" "2026-07-01 08:00:00" --preview --days 5)" 0 "umlaut: status"
grep -q "Münster.SCR" "$T/out" || fail "umlaut in UTF-8: $(grep 07-04 "$T/out")"
check_eq "$(LC_ALL=C run_in "$umlaut" "2026-07-01 08:00:00" --preview --days 5)" 0 "umlaut, C: status"
LC_ALL=C grep -q $'[\x80-\xff]' "$T/out" && fail "umlaut in the C locale: $(grep 07-04 "$T/out" | od -c | head)"
grep -q "2026-07-04" "$T/out" || fail "umlaut in the C locale: no day"

# --- Command lines it refuses.
for args in "--days 0" "--days 1097" "--days x" "--from 2027-02-29" "--from 26-12-01" \
    "--format xml" "--days" "--bogus 1"; do
    # shellcheck disable=SC2086
    check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview $args)" 2 "--preview $args"
    grep -q "^  or:  jubilo-swapper --preview" "$T/err" || fail "--preview $args: $(cat "$T/err")"
done
check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview --days 1096 --format tsv)" 0 "3 years"
check_eq "$(tail -1 "$T/out" | cut -f1)" "2029-12-22" "3 years: the last day"

# --- swapper --check. Expects line $2 (exactly) in the output of the last run ($1 names it).
expect_line() { grep -qxF -- "$2" "$T/out" || fail "$1: no line [$2] in:"$'\n'"$(cat "$T/out")"; }

# A clean board, loose screens, and one in archive mode (the extractor beside the swapper).
clean="$T/clean"
mkdir -p "$clean/SCREENS" "$clean/DISP"
board ini "$clean/JUBILO.INI" clear=2 gs=1
board swp "$clean/JUBILO.SWP" '1|BULL1|1|1|1|0|A.BBS,B.BBS' '2|OFF|0|0|1|0|GONE.BBS'
board dat "$clean/JUBILO.DAT" 'XMAS.SCR|1|1|12|25' 'OFFDAY.SCR|0|1|2|30'
for s in A.BBS A.RIP B.BBS B.RIP XMAS.SCR XMAS.RIP; do echo "$s" >"$clean/SCREENS/$s"; done
check_eq "$(run_in "$clean" "2026-12-23 08:00:00" --check)" 0 "clean: status"
check_eq "$(cat "$T/out")" "No problems found." "clean: output"
zipped="$T/zipped"
cp -r "$clean" "$zipped"
board ini "$zipped/JUBILO.INI" clear=2 gs=1 archive=HOLISCRN.ZIP
(cd "$zipped/SCREENS" && python3 -c 'import sys, zipfile
z = zipfile.ZipFile("HOLISCRN.ZIP", "w")
for n in sys.argv[1:]: z.write(n)' A.BBS A.RIP B.BBS XMAS.SCR XMAS.RIP && rm A.BBS A.RIP B.BBS XMAS.SCR XMAS.RIP)
check_eq "$(run_in "$zipped" "2026-12-23 08:00:00" --check)" 0 "archive: status"
check_eq "$(cat "$T/out")" "No problems found." "archive: output"

# A board with one of every kind of problem in its data.
bad="$T/bad"
cp -r "$clean" "$bad"
board ini "$bad/JUBILO.INI" clear=2 gs=1 target='Q:\DISP\'
board swp "$bad/JUBILO.SWP" '1|BULL1|1|1|1|0|A.BBS,MISSING.BBS' '2||1|0|1|0|A.BBS' \
    '3|-DASH|1|0|1|0|*.BBS' '4|EMPTY|1|0|1|0|'
board dat "$bad/JUBILO.DAT" 'XMAS.SCR|1|1|12|25' 'BOX.SCR|1|1|12|25' 'FEB30.SCR|1|1|2|30' \
    'WEEK0.SCR|1|2|5|1'
for s in BOX FEB30 WEEK0; do echo "$s" >"$bad/SCREENS/$s.SCR"; echo "$s" >"$bad/SCREENS/$s.RIP"; done
check_eq "$(run_in "$bad" "2026-12-23 08:00:00" --check)" 10 "bad: status"
expect_line bad "The display folder Q:\\DISP\\ cannot be reached: Invalid Drive Number! Map the drive: JUBILO_DRIVE_Q=/its/folder"
expect_line bad "Target #1 BULL1: the screen MISSING.BBS is not in the screen folder"
expect_line bad "Target #1 BULL1: the graphic screen MISSING.RIP is not in the screen folder"
expect_line bad "Target #2 is switched on and has no name"
expect_line bad "Target #3 -DASH: the name is refused by the run"
expect_line bad "Target #3 -DASH: the screen name *.BBS is refused by the run"
expect_line bad "Target #4 EMPTY is switched on and has no swap screens"
expect_line bad "Holiday FEB30.SCR gets no date in 2026"
expect_line bad "Holiday FEB30.SCR gets no date in 2027"
expect_line bad "Holiday WEEK0.SCR: week 0 is not 1 to 5 (the run takes it as day 1 of the month)"
expect_line bad "2026-12-25: 2 holidays and 1 flagged switched-on targets: some holiday is not shown"
expect_line bad "2027-12-25: 2 holidays and 1 flagged switched-on targets: some holiday is not shown"
check_eq "$(wc -l <"$T/out")" 12 "bad: one line per problem"

# A screen folder that is not there; an archive that is no ZIP, and no extractor to run.
nofolder="$T/nofolder"
cp -r "$clean" "$nofolder"
board ini "$nofolder/JUBILO.INI" clear=2 source='NOSUCH\'
check_eq "$(run_in "$nofolder" "2026-12-23 08:00:00" --check)" 10 "no folder: status"
expect_line "no folder" "The screen folder NOSUCH\\ does not exist"
nozip="$T/nozip"
cp -r "$zipped" "$nozip"
echo "PK, but no archive" >"$nozip/SCREENS/HOLISCRN.ZIP"
mkdir "$T/alone"
cp "$swapper" "$T/alone/swapper"
check_eq "$(swapper="$T/alone/swapper" PATH=/usr/bin:/bin run_in "$nozip" "2026-12-23 08:00:00" --check)" 10 "no zip: status"
expect_line "no zip" "The archive SCREENS/HOLISCRN.ZIP is missing or not a readable ZIP archive"
expect_line "no zip" "The extractor PKUNZIP.Exe not found beside the swapper or on PATH"
# Missing data files are named, and not made.
rm "$nozip/JUBILO.SWP"
check_eq "$(run_in "$nozip" "2026-12-23 08:00:00" --check)" 10 "no JUBILO.SWP: status"
expect_line "no JUBILO.SWP" "JUBILO.SWP not found in this folder"

# Linked screen and display folders are the folders they lead to, as the run takes them.
linked="$T/linked"
mkdir -p "$linked/real"
cp -r "$clean/SCREENS" "$clean/DISP" "$linked/real/"
cp "$clean"/JUBILO.* "$linked/"
ln -s real/SCREENS "$linked/SCREENS"
ln -s real/DISP "$linked/DISP"
check_eq "$(run_in "$linked" "2026-12-23 08:00:00" --check)" 0 "linked folders: status"
check_eq "$(cat "$T/out")" "No problems found." "linked folders: output"
# What the run would refuse: a folder and a FIFO at display names, an archive entry that does
# not extract (its data damaged), a loose screen over the size limit (B.BBS, left out of the
# archive: the run takes an archive's entry before a loose file of its name).
refused="$T/refused"
cp -r "$zipped" "$refused"
mkdir "$refused/DISP/BULL1.BBS"
mkfifo "$refused/DISP/BULL1.SCR"
python3 - "$refused/SCREENS/HOLISCRN.ZIP" <<'PY'
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as old:
    kept = [(n, old.read(n)) for n in old.namelist() if n not in ("XMAS.SCR", "B.BBS")]
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in kept:
        z.writestr(name, data)
    z.writestr("XMAS.SCR", "Merry Christmas to all callers! " * 40)
data = bytearray(open(path, "rb").read())
at = data.rfind(b"PK\x03\x04")  # the last entry's local header: damage its data
data[at + 30 + len("XMAS.SCR") + 10] ^= 0xFF
open(path, "wb").write(bytes(data))
PY
printf 'a screen larger than the limit set below\r\n' >"$refused/SCREENS/B.BBS"
check_eq "$(JUBILO_MAX_SCREEN_BYTES=20 run_in "$refused" "2026-12-23 08:00:00" --check)" 10 \
    "refused: status"
expect_line refused "Target #1 BULL1: a folder stands at the display file DISP/BULL1.BBS: the run skips the target"
expect_line refused "Target #1 BULL1: a special file stands at the display file DISP/BULL1.SCR: the run cannot replace it"
expect_line refused "Target #1 BULL1: the screen B.BBS is larger than 20 bytes (JUBILO_MAX_SCREEN_BYTES): the run refuses it"
expect_line refused "Holiday XMAS.SCR: the screen XMAS.SCR cannot be had: XMAS.SCR in the archive is larger than 20 bytes (JUBILO_MAX_SCREEN_BYTES)"
check_eq "$(run_in "$refused" "2026-12-23 08:00:00" --check)" 10 "refused, no limit: status"
grep -q "^Holiday XMAS.SCR: the screen XMAS.SCR cannot be had: the extractor failed on XMAS.SCR" \
    "$T/out" || fail "refused: the damaged entry is not named:"$'\n'"$(cat "$T/out")"
[ -z "$(ls "${TMPDIR:-/tmp}" | grep '^jubilo-check-')" ] || fail "refused: a work folder is left"
# Screens the run refuses when it opens them: a FIFO, a folder, a link to a device.
kinds="$T/kinds"
cp -r "$clean" "$kinds"
board ini "$kinds/JUBILO.INI" clear=2
board swp "$kinds/JUBILO.SWP" '1|BULL1|1|1|1|0|A.BBS,FIFO.BBS,DIR.BBS,NULL.BBS'
mkfifo "$kinds/SCREENS/FIFO.BBS"
mkdir "$kinds/SCREENS/DIR.BBS"
ln -s /dev/null "$kinds/SCREENS/NULL.BBS"
check_eq "$(run_in "$kinds" "2026-12-23 08:00:00" --check)" 10 "kinds: status"
for what in "FIFO.BBS is a FIFO" "DIR.BBS is a folder" "NULL.BBS is a link to a device"; do
    expect_line kinds "Target #1 BULL1: the screen $what, not a screen file: the run refuses it (put the screen's file there)"
done
check_eq "$(wc -l <"$T/out")" 3 "kinds: one line per screen"

# The display folder is the data folder: the data folder's own files are never display files,
# and a screen is never the display file it would replace.
collide="$T/collide"
mkdir -p "$collide"
board ini "$collide/JUBILO.INI" clear=2 source= target=
board swp "$collide/JUBILO.SWP" '1|JUBILO|1|0|1|0|A.BBS' '2|SWAP|1|0|1|0|X.DAT' \
    '3|WELCOME|1|0|1|0|WELCOME.BBS'
for s in A.BBS X.DAT WELCOME.BBS; do echo "$s" >"$collide/$s"; done
check_eq "$(run_in "$collide" "2026-12-23 08:00:00" --check)" 10 "collide: status"
skips="the run skips the target (give it another name, or the board a display folder that is not the data folder)"
expect_line collide "Target #1 JUBILO: JUBILO.BBS in the display folder would be one of the data folder's own files: $skips"
# X.DAT is of none of the board's types: the run looks for X.SCR and X.BBS, never SWAP.DAT.
expect_line collide "Target #2 SWAP: the screen X.DAT is there only in the type DAT, which this board does not use (SCR BBS RIP): no X.SCR or X.BBS, so the target keeps its old display files"
expect_line collide "Target #3 WELCOME: the screen WELCOME.BBS is the display file WELCOME.BBS itself: the run refuses it (keep the screens in a folder of their own)"
check_eq "$(wc -l <"$T/out")" 3 "collide: one line per refusal"

# As a user without privileges: an unreadable screen, and data and display folders that user
# may not write, which the run would stop on.
if unpriv_setup; then
    perms=$(mktemp -d "$T/perms.XXXXXX")
    cp -r "$clean"/. "$perms"
    board ini "$perms/JUBILO.INI" clear=2
    board swp "$perms/JUBILO.SWP" '1|BULL1|1|1|1|0|A.BBS,UNREAD.BBS'
    echo unread >"$perms/SCREENS/UNREAD.BBS"
    : >"$perms/JUBILO.LCK"
    unpriv_own "$perms"
    chmod 000 "$perms/SCREENS/UNREAD.BBS"
    chmod 555 "$perms" "$perms/DISP"
    bin=$(unpriv_bin "$JUBILO_BIN")
    status=$(cd "$perms" && unpriv_run "$bin/swapper" --check </dev/null >"$T/out" 2>"$T/err"; echo $?)
    check_eq "$status" 10 "perms: status"
    u=$UNPRIV_USER
    expect_line perms "The data folder $(realpath "$perms") cannot be written by this user ($u): the run would stop before it changes anything; give $u write permission on it"
    expect_line perms "The display folder DISP cannot be written by this user ($u): the run could put no screen in place; give $u write permission on it"
    expect_line perms "Target #1 BULL1: the screen UNREAD.BBS cannot be read by this user ($u): the run refuses it (give $u read permission on it)"
    check_eq "$(wc -l <"$T/out")" 3 "perms: one line per problem"
    # ...and the run does stop there, changing nothing.
    before=$(snapshot "$perms")
    status=$(cd "$perms" && unpriv_run "$bin/swapper" </dev/null >"$T/out" 2>"$T/err"; echo $?)
    check_eq "$status" 5 "perms: the run's status"
    check_eq "$(snapshot "$perms")" "$before" "perms: the run changed nothing"
    chmod -R u+rwX "$perms"
fi

# A setting the run refuses stops it: --check says so.
check_eq "$(JUBILO_EXTRACT_SECONDS=soon run_in "$clean" "2026-12-23 08:00:00" --check)" 10 \
    "bad setting: status"
grep -q "^JUBILO_EXTRACT_SECONDS=soon is not a whole number.*: the run would stop and change nothing$" \
    "$T/out" || fail "bad setting: $(cat "$T/out")"

[ "$failures" -eq 0 ] || exit 1
echo "swapper preview: all checks passed"
