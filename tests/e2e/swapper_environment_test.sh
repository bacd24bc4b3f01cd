#!/usr/bin/env bash
# The swapper in the surroundings an unattended run meets, on real board folders: started
# without standard streams, an extractor that never ends, something else than a lock file at
# JUBILO.LCK, a screen over 4 GiB, and settings that are no numbers.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
T=$(mktemp -d /tmp/jubilo-environment.XXXXXX)
trap 'rm -rf "$T"' EXIT
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
# Runs the swapper in folder $1 (output in $T/$2.out and .err); prints the exit code.
run() {
    (cd "$1" && timeout 60 "$swapper" </dev/null >"$T/$2.out" 2>"$T/$2.err")
    echo $?
}
expect_line() { sed -E 's/^[0-9-]{10} [0-9:]{8} //' "$T/$1.out" | grep -qxF -- "$2" || fail "$1: no line [$2] in: $(cat "$T/$1.out")"; }
# A board in $T/$1: WELCOME shows the plain screen W1.BBS, MENU the ANSI screen M1.SCR, each
# with an old display file; more INI fields after it.
newboard() {
    local dir="$T/$1"
    rm -rf "$dir"
    mkdir -p "$dir/SCREENS" "$dir/DISP"
    board ini "$dir/JUBILO.INI" clear=2 "${@:2}"
    board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS' '2|MENU|1|0|0|0|M1.SCR'
    printf 'welcome\nline two\n' >"$dir/SCREENS/W1.BBS"
    printf '\e[1mmenu\r\n' >"$dir/SCREENS/M1.SCR"
    printf 'old welcome\r\n' >"$dir/DISP/WELCOME.BBS"
    printf 'old menu\r\n' >"$dir/DISP/MENU.SCR"
    echo "$dir"
}
archive_board() {
    local dir
    dir=$(newboard "$1" archive=HOLISCRN.ZIP "${@:2}")
    (cd "$dir/SCREENS" && zip -q -X -m HOLISCRN.ZIP W1.BBS M1.SCR)
    echo "$dir"
}
# The board's state: every file's name and contents but the lock file's.
state() { (cd "$1" && find . -path ./JUBILO.LCK -prune -o -type f -print0 | sort -z | xargs -0 md5sum); }
# The display folder as it was before the run: the old display files and nothing else.
expect_untouched() {
    check_eq "$(ls -A "$1/DISP" | tr '\n' ' ')" "MENU.SCR WELCOME.BBS " "$2: the display folder"
    check_eq "$(cat "$1/DISP/WELCOME.BBS")" $'old welcome\r' "$2: WELCOME.BBS"
    check_eq "$(cat "$1/DISP/MENU.SCR")" $'old menu\r' "$2: MENU.SCR"
}

# ---- Started without standard streams: the display files as with them ----
# With descriptors 0 and 1 closed, the lock file and a temporary would take them, and the
# console lines would go into the display files.
for mode in loose archive; do
    if [ "$mode" = loose ]; then pristine=$(newboard "pristine$mode"); else pristine=$(archive_board "pristine$mode"); fi
    cp -a "$pristine" "$T/reference$mode"
    check_eq "$(run "$T/reference$mode" "reference$mode")" 0 "$mode: the run with its streams"
    check_eq "$(cat "$T/reference$mode/DISP/WELCOME.BBS")" $'@CLS@@0F@welcome\r\nline two\r' \
        "$mode: the reference screen"
    n=0
    for streams in '<&- >&-' '<&- >&- 2>&-' '>&-'; do
        n=$((n + 1))
        dir="$T/closed$mode$n"
        cp -a "$pristine" "$dir"
        case "$streams" in
            '<&- >&-') code=$( (cd "$dir" && timeout 60 "$swapper" <&- >&- 2>"$T/closed.err"); echo $?) ;;
            '<&- >&- 2>&-') code=$( (cd "$dir" && timeout 60 "$swapper" <&- >&- 2>&-); echo $?) ;;
            '>&-') code=$( (cd "$dir" && timeout 60 "$swapper" </dev/null >&- 2>"$T/closed.err"); echo $?) ;;
        esac
        check_eq "$code" 0 "$mode, $streams: exit code"
        check_eq "$(state "$dir")" "$(state "$T/reference$mode")" "$mode, $streams: the board"
        check_eq "$(stat -c %s "$dir/JUBILO.LCK")" 0 "$mode, $streams: the lock file"
    done
done

# ---- An extractor that never ends: the run ends by itself, the old display files stay ----
dir=$(archive_board hang)
# Beside a copy of the swapper, where it is found first; it says who it is and then waits for
# ever.
mkdir "$T/hangbin"
cp "$swapper" "$T/hangbin/swapper"
printf '#!/bin/sh\necho $$ >>"%s/hang.pids"\nexec sleep 600\n' "$T" >"$T/hangbin/PKUNZIP"
chmod 755 "$T/hangbin/PKUNZIP"
code=$(swapper="$T/hangbin/swapper" JUBILO_EXTRACT_SECONDS=2 run "$dir" hang)
check_eq "$code" 10 "exit code with an extractor that never ends"
grep -qF "WELCOME keeps its old display files" "$T/hang.out" ||
    fail "no line for the stopped extractor: $(cat "$T/hang.out")"
expect_untouched "$dir" "an extractor that never ends"
# Each target's extraction was stopped, and no extractor is left running.
check_eq "$(wc -l <"$T/hang.pids")" 2 "extractions started"
while read -r pid; do
    kill -0 "$pid" 2>/dev/null && fail "the extractor $pid is still running"
done <"$T/hang.pids"

# ---- Settings that are no numbers: one line, nothing read or changed ----
dir=$(newboard settings)
before=$(state "$dir")
for setting in JUBILO_MAX_SCREEN_BYTES=12k JUBILO_MAX_SCREEN_BYTES=0 \
    JUBILO_MAX_SCREEN_BYTES=5368709120 JUBILO_EXTRACT_SECONDS=0 JUBILO_EXTRACT_SECONDS=1m; do
    name=${setting%%=*}
    code=$(export "$setting" && run "$dir" settings)
    check_eq "$code" 10 "exit code with $setting"
    case "$name" in
        JUBILO_MAX_SCREEN_BYTES) range="bytes from 1 to 4294967295" ;;
        *) range="seconds from 1 to 86400" ;;
    esac
    expect_line settings "$setting is not a whole number of $range: this run changes nothing!"
    check_eq "$(state "$dir")" "$before" "the board with $setting"
done
[ -e "$dir/JUBILO.LCK" ] && fail "a lock file made with a bad setting"

# ---- Something else than a lock file at JUBILO.LCK: said as what it is, status 13 ----
printf 'outside\n' >"$T/outside.txt"
for kind in folder link dangling fifo; do
    dir=$(newboard "lock$kind")
    case "$kind" in
        folder) mkdir "$dir/JUBILO.LCK"; what="is a folder" ;;
        link) ln -s "$T/outside.txt" "$dir/JUBILO.LCK"; what="is a symbolic link" ;;
        dangling) ln -s "$T/nowhere" "$dir/JUBILO.LCK"; what="is a symbolic link" ;;
        fifo) mkfifo "$dir/JUBILO.LCK"; what="is a special file (a FIFO, socket or device)" ;;
    esac
    before=$(state "$dir")
    check_eq "$(run "$dir" lock$kind)" 13 "exit code with a $kind at JUBILO.LCK"
    expect_line "lock$kind" \
        "JUBILO.LCK $what, not a lock file: remove it and run again. This run changes nothing!"
    check_eq "$(state "$dir")" "$before" "the board with a $kind at JUBILO.LCK"
    expect_untouched "$dir" "a $kind at JUBILO.LCK"
done
check_eq "$(cat "$T/outside.txt")" "outside" "the file a lock link points to"
[ -e "$T/nowhere" ] && fail "a file made where a dangling lock link points"
[ -p "$T/lockfifo/JUBILO.LCK" ] || fail "the FIFO at JUBILO.LCK is gone"

# ---- A screen over 4 GiB with the limit at its highest: refused whole, never cut ----
dir=$(newboard huge)
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|HUGE.BBS' '2|MENU|1|0|0|0|M1.SCR'
if truncate -s 5G "$dir/SCREENS/HUGE.BBS" 2>/dev/null &&
    [ "$(stat -c %b "$dir/SCREENS/HUGE.BBS")" -lt 2048 ]; then
    code=$(JUBILO_MAX_SCREEN_BYTES=4294967295 run "$dir" huge)
    check_eq "$code" 10 "exit code with a screen over 4 GiB"
    expect_line huge "SCREENS/HUGE.BBS is larger than 4294967295 bytes: not a screen"
    check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'old welcome\r' "WELCOME.BBS beside a screen over 4 GiB"
    check_eq "$(ls -A "$dir/DISP" | tr '\n' ' ')" "MENU.SCR WELCOME.BBS " "the display folder"
    check_eq "$(cat "$dir/DISP/MENU.SCR")" $'@CLS@\e[0;1m\e[1mmenu\r' "the next target still swapped"
else
    echo "note: no sparse file of 5 GiB can be made here; the screen over 4 GiB was not tried"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "swapper environment: all checks passed"
