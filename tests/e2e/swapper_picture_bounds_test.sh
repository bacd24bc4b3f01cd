#!/usr/bin/env bash
# The bounds of a picture on a real board folder, under a memory limit (ulimit -v): a screen
# that moves the cursor 57000 rows down, one that puts it on row 190000, one 255 columns wide
# with 9-pixel letters on 1000 rows, and 64 MiB of text are not drawn ("too large", status 10,
# one line), while a screen of 1990 rows and one 255 columns wide on a screen's rows are; the
# web page of the coming days is made with each too-large screen said so in words.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
png() { python3 "$JUBILO_SOURCE/tests/e2e/png.py" "$@"; }
# Virtual memory for the program and everything it loads: the picture library with its image
# libraries, the 64 MiB screen and what the swapper makes of it before drawing.
LIMIT_KB=300000

dir="$T/board"
mkdir -p "$dir/SCREENS" "$dir/DISP" "$T/out"
board ini "$dir/JUBILO.INI" ansi=ANS  # the board's ANSI screens are .ANS
board swp "$dir/JUBILO.SWP" '1|DOWN|1|0|1|0|DOWN.ANS' '2|JUMP|1|0|1|0|JUMP.ANS' \
    '3|WIDE|1|0|1|0|WIDE.ANS' '4|HUGE|1|0|1|0|HUGE.ANS' '5|TALL|1|0|1|0|TALL.ANS' \
    '6|BROAD|1|0|1|0|BROAD.ANS'
sauce() {  # sauce COLUMNS: a SAUCE record of an ANSI screen that wide, with 9-pixel letters
    python3 -c "import sys
r = bytearray(b'SAUCE00' + bytes(121))
r[94], r[95], r[96], r[97], r[105] = 1, 1, $1 & 255, $1 >> 8, 4
sys.stdout.buffer.write(b'\x1a' + bytes(r))"
}
(
    cd "$dir/SCREENS" &&
        printf 'top\r\n\033[57000Bbottom\r\n' >DOWN.ANS &&
        printf 'top\r\n\033[190000;1Hbottom\r\n' >JUMP.ANS &&
        { for n in $(seq 1000); do printf '\033[253C.\r\n'; done; sauce 255; } >WIDE.ANS &&
        head -c $((64 << 20)) /dev/zero | tr '\0' 'x' >HUGE.ANS &&
        for n in $(seq 1990); do printf 'row %d\r\n' "$n"; done >TALL.ANS &&
        { for n in $(seq 25); do printf '\033[253C.\r\n'; done; sauce 255; } >BROAD.ANS
) || fail "the board could not be made"

# Runs the swapper with ARGS... in the board under the memory limit; output in $T/stdout and
# $T/stderr. Prints the exit status.
run() {
    (cd "$dir" && ulimit -v $LIMIT_KB && timeout 120 "$swapper" "$@" </dev/null >"$T/stdout" 2>"$T/stderr")
    echo $?
}

for screen in DOWN:"more than 2000 rows" JUMP:"more than 2000 rows" \
    WIDE:"drawing it would take 55 MiB, more than 48" HUGE:"more than 2000 rows"; do
    target=${screen%%:*} why=${screen#*:}
    status=$(run --show "$target" --png "$T/out/$target.png")
    check_eq "$status" 10 "$target: status"
    check_eq "$(cat "$T/stderr")" "Screen $target.ANS cannot be drawn: too large: $why" "$target: the line"
    [ -s "$T/stdout" ] && fail "$target: standard output: $(cat "$T/stdout")"
    [ -e "$T/out/$target.png" ] && fail "$target: a picture was written"
done
status=$(run --show TALL --png "$T/out/TALL.png")
check_eq "$status" 0 "TALL: status ($(cat "$T/stderr"))"
check_eq "$(png size "$T/out/TALL.png")" "640 31840" "TALL: the picture's size"
status=$(run --show BROAD --png "$T/out/BROAD.png")
check_eq "$status" 0 "BROAD: status ($(cat "$T/stderr"))"
check_eq "$(png size "$T/out/BROAD.png")" "2295 400" "BROAD: the picture's size"

# The page: made, each too-large screen said so, the others drawn.
status=$(run --preview --days 1 --format html --output "$T/out/page.html")
check_eq "$status" 0 "page: status ($(cat "$T/stderr"))"
page="$T/out/page.html"
for want in 'DOWN.ANS <span class="note">(cannot be shown: too large: more than 2000 rows)' \
    'JUMP.ANS <span class="note">(cannot be shown: too large: more than 2000 rows)' \
    'WIDE.ANS <span class="note">(cannot be shown: too large: drawing it would take 55 MiB, more than 48)' \
    'HUGE.ANS <span class="note">(cannot be shown: too large: more than 2000 rows)' \
    'aria-label="TALL.ANS"' 'aria-label="BROAD.ANS"'; do
    grep -qF -- "$want" "$page" || fail "page: no '$want'"
done
check_eq "$(grep -o 'data:image/png;base64,' "$page" | wc -l)" 2 "page: its pictures"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
