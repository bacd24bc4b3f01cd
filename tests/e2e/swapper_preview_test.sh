#!/usr/bin/env bash
# swapper --preview on real board folders with faked dates: the table and the rows across
# Christmas and a year end (the next year's calendar) and across Easter, sequential and random
# targets; the preview agrees with the real daily runs of those days; a missing data file is
# named and nothing is made. Every run leaves every file of the board as it was.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
[ -x "$swapper" ] || { echo "FAIL: no program $swapper" >&2; exit 1; }
command -v faketime >/dev/null || { echo "FAIL: faketime is not installed" >&2; exit 1; }
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
board() { python3 "$JUBILO_SOURCE/tests/e2e/board.py" "$@"; }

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
for s in A B C R1 R2 R3 S1 S2 XMASEVE XMAS BOXING NEWYREVE NEWYEAR; do
    printf 'screen %s.\n' "$s" >"$dir/SCREENS/$s.BBS"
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
printf '%s\n' $'date\tweekday\tholidays\ttarget\tkind\tscreen' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL1\tholiday\tNEWYREVE.SCR' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL2\trandom\tR1.BBS,R2.BBS,R3.BBS' \
    $'2026-12-31\tThursday\tNew Year\'s Eve\tBULL3\tsequential\tS1.BBS' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL1\tholiday\tNEWYEAR.SCR' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL2\trandom\tR1.BBS,R2.BBS,R3.BBS' \
    $'2027-01-01\tFriday\tNew Year\'s Day\tBULL3\tsequential\tS2.BBS' >"$T/expect"
cmp -s "$T/out" "$T/expect" || fail "preview rows:"$'\n'"$(diff "$T/expect" "$T/out")"

# The real daily runs of those days, one after another on a copy, give the screens the preview
# named (the holiday screens' flavour is SCR, as their names say).
for s in XMASEVE XMAS BOXING NEWYREVE NEWYEAR; do mv "$dir/SCREENS/$s.BBS" "$dir/SCREENS/$s.SCR"; done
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
# lock file that is there: taken while reading, left as it was.
: >"$dir/JUBILO.LCK"
check_eq "$(run_in "$dir" "2026-06-10 08:00:00" --preview --from 2027-03-25 --days 5 \
    --format tsv)" 0 "easter: status"
check_eq "$(cut -f1,3,4,5,6 "$T/out" | grep -v BULL2 | grep -v BULL3 | tail -n +2 | tr '\t\n' '|;')" \
    "2027-03-25|Maundy Thursday|BULL1|holiday|MAUNDY.SCR;2027-03-26|Good Friday|BULL1|holiday|GOODFRI.SCR;2027-03-27||BULL1|sequential|C.BBS;2027-03-28|Easter Sunday|BULL1|holiday|EASTER.SCR;2027-03-29||BULL1|sequential|A.BBS;" \
    "easter rows"

# --- A missing configuration or swap list is named; nothing is made, not even the lock file.
for missing in JUBILO.INI JUBILO.SWP; do
    sub="$T/missing-$missing"
    cp -r "$dir" "$sub"
    rm "$sub/$missing" "$sub/JUBILO.LCK"
    check_eq "$(run_in "$sub" "2026-12-23 08:00:00" --preview)" 10 "$missing missing: status"
    grep -q "^$missing not found" "$T/err" || fail "$missing missing: $(cat "$T/err")"
    [ -s "$T/out" ] && fail "$missing missing: output $(cat "$T/out")"
done
# Flagged targets and no holiday database: the run would stop there, and the preview says so.
sub="$T/missing-dat"
cp -r "$dir" "$sub"
rm "$sub/JUBILO.DAT" "$sub/JUBILO.LCK"
check_eq "$(run_in "$sub" "2026-12-23 08:00:00" --preview)" 10 "no JUBILO.DAT: status"
grep -q "Unable to find JUBILO.DAT" "$T/err" || fail "no JUBILO.DAT: $(cat "$T/err")"

# --- Command lines it refuses.
for args in "--days 0" "--days 1097" "--days x" "--from 2027-02-29" "--from 26-12-01" \
    "--format xml" "--days" "--bogus 1"; do
    # shellcheck disable=SC2086
    check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview $args)" 2 "--preview $args"
    grep -q "^usage: swapper --preview" "$T/err" || fail "--preview $args: $(cat "$T/err")"
done
check_eq "$(run_in "$dir" "2026-12-23 08:00:00" --preview --days 1096 --format tsv)" 0 "3 years"
check_eq "$(tail -1 "$T/out" | cut -f1)" "2029-12-22" "3 years: the last day"

[ "$failures" -eq 0 ] || exit 1
echo "swapper preview: all checks passed"
