#!/usr/bin/env bash
# One rule for the day, on real board folders with faked dates, in loose and archive mode: a
# week of consecutive real runs gives exactly what --preview, --preview --from and --show said
# before them, and what they say after each run (today done) and before the next (today to
# come); a holiday whose screen is not there is passed over, a swap screen that is not there
# keeps the display files, gaps in a list are never chosen and never strip a display file;
# the log of a run; --check run by an ordinary user on a display folder it cannot write; a
# switched-off flagged target without JUBILO.DAT stops the run, and the options say so.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
need_commands faketime zip

# Runs the swapper in folder $1 at time $2 without a terminal, with arguments $3...; output in
# $T/out and $T/err. Prints the exit status.
at() {
    local dir=$1 when=$2
    shift 2
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 faketime "$when" "$swapper" "$@" </dev/null \
        >"$T/out" 2>"$T/err")
    echo $?
}
# The screen the display file of target $2 in board $1 holds ("-" for none): each screen's
# text is "screen NAME".
shown() {
    local f
    f=$(ls "$1/DISP/$2".* 2>/dev/null | head -1)
    [ -n "$f" ] || { echo -; return; }
    sed -n 's/.*screen \([A-Z0-9.]*\).*/\1/p' "$f" | head -1
}
# From a --preview --format tsv in $T/out: "TARGET=SCREEN" for the non-random targets of day $1.
rows_of() {
    awk -F'\t' -v d="$1" '$1 == d && $5 != "random" { print $4 "=" $6 }' "$T/out" | sort | tr '\n' ' '
}

# A board: WELCOME flagged and sequential, MENU sequential with a gap, BYE sequential with a
# screen that is not there, NEWS random with a gap; Christmas has its screen, Boxing Day not.
make_board() {
    local dir=$1 mode=$2
    mkdir -p "$dir/SCREENS" "$dir/DISP" "$dir/zip"
    local where="$dir/SCREENS"
    [ "$mode" = archive ] && where="$dir/zip"
    for s in W1 W2 W3 M1 M3 B1 N1 N3; do printf 'screen %s.BBS\r\n' "$s" >"$where/$s.BBS"; done
    printf 'screen XMAS.SCR\r\n' >"$where/XMAS.SCR"
    if [ "$mode" = archive ]; then
        (cd "$dir/zip" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" ./*) || fail "no archive made"
        board ini "$dir/JUBILO.INI" clear=2 archive=HOLISCRN.ZIP
    else
        board ini "$dir/JUBILO.INI" clear=2
    fi
    rm -rf "$dir/zip"
    board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|0|W1.BBS,W2.BBS,W3.BBS' \
        '2|MENU|1|0|1|0|M1.BBS,-,M3.BBS' '3|BYE|1|0|1|1|B1.BBS,GONE.BBS' \
        '4|NEWS|1|0|0|0|-,N1.BBS,-,N3.BBS'
    board dat "$dir/JUBILO.DAT" 'XMAS.SCR|1|1|12|25' 'BOX.SCR|1|1|12|26'
    for t in WELCOME MENU BYE NEWS; do printf 'screen OLD.BBS\r\n' >"$dir/DISP/$t.BBS"; done
}

days=(2026-12-22 2026-12-23 2026-12-24 2026-12-25 2026-12-26 2026-12-27 2026-12-28)
for mode in loose archive; do
    dir="$T/$mode"
    make_board "$dir" "$mode"

    # Before the first run: the whole week, from today and from a later day, and each day shown.
    check_eq "$(at "$dir" "2026-12-22 06:00:00" --preview --days 7 --format tsv)" 0 "$mode: preview"
    cp "$T/out" "$T/$mode.plan"
    declare -A planned=()
    for d in "${days[@]}"; do planned[$d]=$(cp "$T/$mode.plan" "$T/out" && rows_of "$d"); done
    check_eq "${planned[2026-12-25]}" "BYE=B1.BBS MENU=M3.BBS WELCOME=XMAS.SCR " "$mode: Christmas"
    # Boxing Day's screen is not there: WELCOME rotates on, the holiday is marked.
    check_eq "${planned[2026-12-26]}" "BYE=GONE.BBS MENU=M1.BBS WELCOME=W1.BBS " "$mode: Boxing Day"
    grep -q $'^2026-12-26\tSaturday\tBOX.SCR (passed over)\tBYE\tsequential\tGONE.BBS\tnot there$' \
        "$T/$mode.plan" || fail "$mode: the plan marks neither: $(grep ^2026-12-26 "$T/$mode.plan")"
    check_eq "$(at "$dir" "2026-12-22 06:00:00" --preview --from 2026-12-25 --days 3 --format tsv)" 0 \
        "$mode: preview --from"
    for d in 2026-12-25 2026-12-26 2026-12-27; do
        check_eq "$(rows_of "$d")" "${planned[$d]}" "$mode: --preview --from, $d"
    done
    for t in WELCOME MENU; do
        for d in 2026-12-22 2026-12-25 2026-12-28; do
            at "$dir" "2026-12-22 06:00:00" --show "$t" --date "$d" >/dev/null
            check_eq "$(sed -n 's/^screen //p' "$T/out") " "$(tr ' ' '\n' <<<"${planned[$d]}" |
                sed -n "s/^$t=//p") " "$mode: --show $t --date $d before the runs"
        done
    done

    # The week of runs, each compared with the plan, and the options asked after each run
    # (today done) and before the next (today to come).
    last_bye=OLD.BBS
    for n in "${!days[@]}"; do
        d=${days[$n]}
        at "$dir" "$d 06:00:00" --preview --days 1 --format tsv >/dev/null
        check_eq "$(rows_of "$d")" "${planned[$d]}" "$mode: $d before its run"
        status=$(at "$dir" "$d 08:00:00")
        # The clock runs on under faketime: a run on a busy machine may end a second or two
        # after it began, so the lines are compared by the minute.
        sed -E 's/^([0-9]{4}-[0-9]{2}-[0-9]{2} 08:00):[0-5][0-9] /\1:00 /' "$T/out" >"$T/$mode.$d.log"
        expected_status=0
        [[ "${planned[$d]}" == *GONE.BBS* ]] && expected_status=10
        check_eq "$status" "$expected_status" "$mode: the run of $d"
        got=""
        for t in BYE MENU WELCOME; do
            screen=$(shown "$dir" "$t")
            want=$(tr ' ' '\n' <<<"${planned[$d]}" | sed -n "s/^$t=//p")
            # A screen that is not there: yesterday's display file stays.
            [ "$want" = GONE.BBS ] && want=$last_bye
            [ "$t" = BYE ] && last_bye=$screen
            got="$got$t=$screen "
            check_eq "$screen" "$want" "$mode: $d: $t holds"
        done
        news=$(shown "$dir" NEWS)
        [ "$news" = N1.BBS ] || [ "$news" = N3.BBS ] || fail "$mode: $d: NEWS holds [$news]"
        at "$dir" "$d 09:00:00" --preview --days 1 --format tsv >/dev/null
        check_eq "$(rows_of "$d")" "${planned[$d]}" "$mode: $d after its run"
        grep -q $'\tNEWS\trandom\t'"$news"$'\t' "$T/out" ||
            fail "$mode: $d: today's random screen is not $news: $(grep NEWS "$T/out")"
        at "$dir" "$d 09:00:00" --show MENU --date "$d" >/dev/null
        check_eq "$(sed -n 's/^screen //p' "$T/out")" "$(shown "$dir" MENU)" "$mode: --show MENU today, done"
        [ "$n" -lt 6 ] && {
            at "$dir" "$d 09:00:00" --show WELCOME >/dev/null
            check_eq "$(sed -n 's/^screen //p' "$T/out")" \
                "$(tr ' ' '\n' <<<"${planned[${days[$((n + 1))]}]}" | sed -n 's/^WELCOME=//p')" \
                "$mode: --show WELCOME after the run of $d is tomorrow's"
        }
    done
    # Every display file of the week was a whole screen: none was ever removed.
    check_eq "$(ls -A "$dir/DISP" | tr '\n' ' ')" "BYE.BBS MENU.BBS NEWS.BBS WELCOME.BBS " \
        "$mode: display files"

    # The log of Boxing Day: dated lines, the holiday passed over, the files written, the
    # missing screen kept, the closing line.
    log="$T/$mode.2026-12-26.log"
    grep -vqE '^2026-12-26 08:00:00 ' "$log" && fail "$mode: an undated line: $(grep -vE '^2026-12-26 08:00:00 ' "$log")"
    for line in 'Holiday BOX.SCR passed over: its screen BOX.SCR is not there.' \
        'WELCOME.BBS <- W1.BBS' 'MENU.BBS <- M1.BBS' \
        'BYE keeps its old display files: its screen GONE.BBS is not there.' \
        'Done, exit status 10: new screen 3, old files kept 1, files removed 1.'; do
        grep -qxF "2026-12-26 08:00:00 $line" "$log" || fail "$mode: no line [$line] in:"$'\n'"$(cat "$log")"
    done
    # Christmas: the holiday screen's flavour replaces the plain one, which is removed.
    grep -qxF "2026-12-25 08:00:00 WELCOME.SCR <- XMAS.SCR (XMAS.SCR)" "$T/$mode.2026-12-25.log" ||
        fail "$mode: Christmas: $(cat "$T/$mode.2026-12-25.log")"
    grep -qxF "2026-12-25 08:00:00 WELCOME.BBS removed: today's screen XMAS.SCR has no such flavour" \
        "$T/$mode.2026-12-25.log" || fail "$mode: Christmas removal: $(cat "$T/$mode.2026-12-25.log")"
    unset planned
done

# ---- Archive mode with a display folder deep enough that its work folder's path is longer
# than 80 characters: the screen still arrives ----
deep="$T/deep/$(printf 'folder%.0s/' $(seq 1 10))"
mkdir -p "$deep/SCREENS" "$deep/DISP" "$deep/zip"
printf 'screen W1.BBS\r\n' >"$deep/zip/W1.BBS"
(cd "$deep/zip" && zip -q -X "$deep/SCREENS/HOLISCRN.ZIP" W1.BBS)
# The display folder through a mapped drive: its path is the whole Linux path.
board ini "$deep/JUBILO.INI" clear=2 archive=HOLISCRN.ZIP 'target=C:\DISP\'
board swp "$deep/JUBILO.SWP" '1|WELCOME|1|0|1|0|W1.BBS'
[ ${#deep} -gt 60 ] || fail "deep: the folder is not deep enough (${#deep})"
check_eq "$(JUBILO_DRIVE_C="$deep" at "$deep" "2027-01-10 08:00:00")" 0 "deep: the run"
check_eq "$(shown "$deep" WELCOME)" W1.BBS "deep: WELCOME holds"

# ---- Gaps over many runs: never chosen, never a hole ----
dir="$T/gaps"
mkdir -p "$dir/SCREENS" "$dir/DISP"
for s in A C R1 R3; do printf 'screen %s.BBS\r\n' "$s" >"$dir/SCREENS/$s.BBS"; done
board ini "$dir/JUBILO.INI" clear=1
board swp "$dir/JUBILO.SWP" '1|SEQ|1|0|1|0|A.BBS,-,C.BBS' '2|RND|1|0|0|0|R1.BBS,-,-,R3.BBS'
seq_seen=""
declare -A rnd_seen=()
for n in $(seq 10 29); do
    check_eq "$(at "$dir" "2027-01-$n 08:00:00")" 0 "gaps: run $n"
    seq_seen="$seq_seen$(shown "$dir" SEQ) "
    rnd_seen[$(shown "$dir" RND)]=1
done
check_eq "$seq_seen" "$(for _ in $(seq 1 10); do printf 'A.BBS C.BBS '; done)" "gaps: sequential"
check_eq "$(printf '%s\n' "${!rnd_seen[@]}" | sort | tr '\n' ' ')" "R1.BBS R3.BBS " "gaps: random"

# ---- A switched-off flagged target and no JUBILO.DAT: the run stops, the options say so ----
dir="$T/nodat"
mkdir -p "$dir/SCREENS" "$dir/DISP"
printf 'screen A.BBS\r\n' >"$dir/SCREENS/A.BBS"
board ini "$dir/JUBILO.INI"
board swp "$dir/JUBILO.SWP" '1|MAIN|1|0|1|0|A.BBS' '2|OFF|0|1|1|0|A.BBS'
check_eq "$(at "$dir" "2027-01-10 08:00:00" --check)" 10 "nodat: --check"
grep -q "The run would stop on the holiday database" "$T/out" || fail "nodat: --check said $(cat "$T/out")"
check_eq "$(at "$dir" "2027-01-10 08:00:00" --show MAIN)" 10 "nodat: --show"
grep -q "The run would stop" "$T/err" || fail "nodat: --show said $(cat "$T/err")"
[ -s "$T/out" ] && fail "nodat: --show showed $(cat "$T/out")"
check_eq "$(at "$dir" "2027-01-10 08:00:00" --preview)" 10 "nodat: --preview"
check_eq "$(at "$dir" "2027-01-10 08:00:00")" 10 "nodat: the run"
[ -e "$dir/DISP/MAIN.BBS" ] && fail "nodat: the run swapped"

# ---- --check by an ordinary user on a display folder it cannot write ----
dir=$(mktemp -d /tmp/jubilo-check.XXXXXX)
mkdir -p "$dir/SCREENS" "$dir/DISP"
printf 'screen A.BBS\r\n' >"$dir/SCREENS/A.BBS"
board ini "$dir/JUBILO.INI"
board swp "$dir/JUBILO.SWP" '1|MAIN|1|0|1|0|A.BBS'
chmod 755 "$dir" "$dir/SCREENS"
chmod 644 "$dir"/JUBILO.* "$dir/SCREENS/A.BBS"
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$dir/DISP"  # root's: nobody may not write there
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    chmod 555 "$dir/DISP"
    as_user=()
fi
status=$(cd "$dir" && "${as_user[@]}" "$swapper" --check </dev/null >"$T/out" 2>"$T/err"; echo $?)
check_eq "$status" 10 "unwritable display folder: --check"
grep -q "^The display folder DISP cannot be written by this user" "$T/out" ||
    fail "unwritable display folder: $(cat "$T/out" "$T/err")"
chmod 755 "$dir/DISP"
rm -rf "$dir"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "swapper day rule: all checks passed"
