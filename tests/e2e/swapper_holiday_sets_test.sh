#!/usr/bin/env bash
# A German board laid out by the board tool from a text that adds the shipped German holiday
# set (and an Orthodox Easter of its own), with a screen for every holiday of the set: the
# daily run on faked days puts Ascension Day's and Whit Monday's screens in place in two
# years, and an everyday screen on the day after; --preview names the holidays of the Whit
# weekend, --check finds nothing wrong. A set that is not shipped is refused. Exported and
# imported in an empty folder, the text gives the same JUBILO.DAT byte for byte.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
board="$JUBILO_BIN/board"
for program in "$swapper" "$board"; do
    [ -x "$program" ] || { echo "FAIL: no program $program" >&2; exit 1; }
done
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_commands faketime

# Runs the swapper in folder $1 at time $2 without a terminal, with arguments $3...; output in
# $T/out and $T/err. Prints the exit status.
at() {
    local dir=$1 when=$2
    shift 2
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 faketime "$when" "$swapper" "$@" </dev/null \
        >"$T/out" 2>"$T/err")
    echo $?
}

dir="$T/board"
mkdir -p "$dir/SCREENS" "$dir/DISP"
# Every screen the set names, each saying its name, and the everyday screens.
sets="$JUBILO_SHARE/holidays"
[ -f "$sets/DE.txt" ] || { echo "FAIL: no holiday set $sets/DE.txt" >&2; exit 1; }
for screen in $(sed -n 's/^holiday .* \([A-Z0-9]*\.SCR\)$/\1/p' "$sets/DE.txt") ORTHEAST.SCR \
    W1.BBS W2.BBS; do
    printf 'screen %s\r\n' "$screen" >"$dir/SCREENS/$screen"
done
cat >"$T/board.txt" <<'EOF'
source SCREENS\
target DISP\
archive -
types ascii=BBS ansi=SCR graphic=RIP
package "ANSI Normal"
slot WELCOME on holiday sequential W1.BBS W2.BBS
holidays from de
holiday "Orthodox Easter" off orthodox-easter ORTHEAST.SCR
holidays with-screens
EOF
(cd "$dir" && "$board" "$T/board.txt" >"$T/import.out" 2>&1) ||
    fail "the import: $(cat "$T/import.out")"
grep -q 'JUBILO.DAT: created (17 holidays)$' "$T/import.out" ||
    fail "the import: $(cat "$T/import.out")"

check_eq "$(at "$dir" "2026-05-13 06:00:00" --check)" 0 "--check: $(cat "$T/out" "$T/err")"
check_eq "$(at "$dir" "2026-05-13 06:00:00" --preview --from 2026-05-24 --days 2 --format tsv)" \
    0 "--preview: $(cat "$T/err")"
check_eq "$(cut -f1,3 "$T/out" | tail -n +2)" $'2026-05-24\t\n2026-05-25\tWhit Monday' \
    "--preview of the Whit weekend"
check_eq "$(awk -F'\t' '$1 == "2026-05-25" { print $5, $6 }' "$T/out")" "holiday WHITMON.SCR" \
    "--preview of Whit Monday"

# The runs: Ascension Day and Whit Monday of 2026 and 2027 (Easter on 5 April and 28 March),
# and the days after them.
while read -r day screen; do
    status=$(at "$dir" "$day 08:00:00")
    check_eq "$status" 0 "the run of $day: $(cat "$T/out" "$T/err")"
    cp "$T/out" "$T/run-$day"
    shown=$(cat "$dir/DISP/WELCOME".* 2>/dev/null | tr -d '\r' | sed -n 's/.*screen //p')
    check_eq "$shown" "$screen" "the display file on $day"
done <<'EOF'
2026-05-14 ASCEND.SCR
2026-05-15 W1.BBS
2026-05-25 WHITMON.SCR
2027-05-06 ASCEND.SCR
2027-05-17 WHITMON.SCR
2027-05-18 W2.BBS
EOF
grep -Eq '^([0-9: -]{20})?WELCOME\.SCR <- WHITMON\.SCR \(Whit Monday\)$' "$T/run-2027-05-17" ||
    fail "the run of Whit Monday 2027 says: $(cat "$T/run-2027-05-17")"

# A set that is not shipped: the line names the sets there are, and nothing is written.
cp "$dir/JUBILO.DAT" "$T/before.dat"
(cd "$dir" && echo 'holidays from XX' | "$board" - >"$T/xx.out" 2>&1)
check_eq "$?" 2 "holidays from XX"
grep -q '^standard input:1: holidays from XX: there is no holiday set XX (the sets: AT, AU, .*, US)$' \
    "$T/xx.out" || fail "holidays from XX says: $(cat "$T/xx.out")"
cmp -s "$dir/JUBILO.DAT" "$T/before.dat" || fail "holidays from XX changed JUBILO.DAT"

# The text of the board, exported and imported in an empty folder: the same holidays.
(cd "$dir" && "$board" --export >"$T/export.txt") || fail "the export"
for line in 'record "Ascension Day" on easter shift 39 ASCEND.SCR' \
    'record "Day of Repentance" on weekday-after 11/16 wednesday REPENT.SCR' \
    'record "Orthodox Easter" on orthodox-easter ORTHEAST.SCR'; do
    grep -qxF "$line" "$T/export.txt" || fail "the export lacks: $line"
done
mkdir "$T/again"
(cd "$T/again" && "$board" "$T/export.txt" >"$T/again.out" 2>&1) ||
    fail "the export imported: $(cat "$T/again.out")"
cmp -s "$dir/JUBILO.DAT" "$T/again/JUBILO.DAT" || fail "the export imported: another JUBILO.DAT"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "holiday sets: all passed"
