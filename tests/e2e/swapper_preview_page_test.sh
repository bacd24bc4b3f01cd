#!/usr/bin/env bash
# swapper --preview --format html in headless Chromium, on a board with three random welcome
# screens, two menus and a log-off screen over Christmas: ten days are hardly taller than those
# of the same board with sequential targets only (a random target's screens are shown once,
# not every day); each day's row has the colour of a holiday exactly when the day has one (so
# Christmas Eve's differs from the day before); the calendar of 31 days names Christmas Day in
# its cell and colours it; the page of 31 days stays under 2 MB.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
for tool in faketime chromium; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper
png() { python3 "$JUBILO_SOURCE/tests/e2e/png.py" "$@"; }
TODAY='2026-12-20 08:00:00'
HOLIDAY=251,227,166 WHITE=255,255,255 BORDER=153,153,153

# The board: WELCOME at random over three screens and flagged for holidays, MENU in turn over
# two, LOGOFF its one screen; the supplied holidays, each December holiday with its screen.
# The same board with WELCOME in turn is the measure of the page's height.
make_board() {  # make_board DIR SEQUENCE (0 random, 1 in turn)
    local dir=$1 s
    mkdir -p "$dir/SCREENS" "$dir/DISP"
    cp "$JUBILO_SHARE/JUBILO.DAT" "$dir/"
    board ini "$dir/JUBILO.INI" clear=2 bbs='The Test Board' sysop='Test Sysop'
    board swp "$dir/JUBILO.SWP" "1|WELCOME|1|1|$2|0|W1.SCR,W2.SCR,W3.SCR" \
        '2|MENU|1|0|1|0|M1.BBS,M2.BBS' '3|LOGOFF|1|0|1|0|BYE.SCR'
    for s in W1 W2 W3 BYE XMASEVE XMAS BOXING NEWYREVE STNICK HANUKKAH; do
        printf '\033[1;37;44m %s \033[0m\r\n\r\n  The screen %s of the test board.\r\n' "$s" "$s" \
            >"$dir/SCREENS/$s.SCR"
    done
    for s in M1 M2; do
        printf ' MAIN MENU %s\r\n [M] Messages   [F] Files\r\n [G] Goodbye\r\n' "$s" >"$dir/SCREENS/$s.BBS"
    done
}
make_board "$T/random" 0
make_board "$T/sequential" 1

# Runs the swapper with ARGS... in board folder $1 on the faked day (DAY, else TODAY); output
# in $T/stdout and $T/stderr. Prints the exit status.
run() {
    local dir=$1
    shift
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 faketime "${DAY:-$TODAY}" "$swapper" "$@" </dev/null \
        >"$T/stdout" 2>"$T/stderr")
    echo $?
}
# The screenshot of page $1 in a window of 1280 x $3 into $2, taken again until the page's
# pictures (the welcome screens' blue) are in it.
shoot() {
    local attempt
    for attempt in 1 2 3 4 5; do
        e2e_screenshot "file://$1" "$2" 1280 "$3" || continue
        [ "$(png count "$2" 0,0,170)" -gt 0 ] && return 0
    done
    return 1
}

for kind in random sequential; do
    status=$(run "$T/$kind" --preview --days 10 --format html --output "$T/$kind.html")
    check_eq "$status" 0 "$kind: the page's status ($(cat "$T/stderr"))"
    shoot "$T/$kind.html" "$T/$kind.png" 3000 || fail "$kind: no screenshot of the page"
done
random=$(png height "$T/random.png")
sequential=$(png height "$T/sequential.png")
[ "${sequential:-0}" -gt 0 ] || fail "the page of the sequential board shows nothing"
[ $((random * 2)) -le $((sequential * 3)) ] ||
    fail "ten days are $random pixels high, more than 1.5 times $sequential with sequential targets only"

# Each day's row, down the day's column (inside its cell, left of the date): the holiday
# colour on the days with holidays, white on the others, by the days' holidays in the rows.
status=$(run "$T/random" --preview --days 10 --format tsv)
check_eq "$status" 0 "tsv: status"
expect=$(awk -F'\t' 'NR > 1 && !seen[$1]++ { print ($3 == "" ? "white" : "holiday") }' "$T/stdout")
got=$(png runs "$T/random.png" 19 "$BORDER" | tail -10 | while read -r colour _; do
    case $colour in "$HOLIDAY") echo holiday ;; "$WHITE") echo white ;; *) echo "$colour" ;; esac
done)
check_eq "$(tr '\n' ' ' <<<"$got")" "$(tr '\n' ' ' <<<"$expect")" "the rows' colours from 2026-12-20"
check_eq "$(sed -n 4,5p <<<"$got" | tr '\n' ' ')" "white holiday " "December 23 and Christmas Eve"

# The calendar of 31 days from December 1, as Chromium reads the page: Christmas Day's cell
# names it and is coloured; the page stays light.
status=$(DAY='2026-12-01 08:00:00' run "$T/random" --preview --days 31 --format html --output "$T/month.html")
check_eq "$status" 0 "month: status ($(cat "$T/stderr"))"
[ "$(wc -c <"$T/month.html")" -lt 2000000 ] || fail "the page of 31 days takes $(wc -c <"$T/month.html") bytes"
for attempt in 1 2 3 4 5; do
    timeout 60 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$T/chromium" \
        --dump-dom "file://$T/month.html" >"$T/dom.html" 2>/dev/null && [ -s "$T/dom.html" ] && break
done
cell=$(python3 - "$T/dom.html" <<'PY'
import sys
from html.parser import HTMLParser

class Cells(HTMLParser):
    """The classes and the text of the calendar's cell of 2026-12-25."""
    def __init__(self):
        super().__init__()
        self.depth, self.classes, self.text = 0, None, ''
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if self.depth:
            self.depth += tag == 'td'
        elif tag == 'td' and attrs.get('id') == 'm2026-12-25':
            self.depth, self.classes = 1, attrs.get('class', '')
    def handle_endtag(self, tag):
        if self.depth and tag == 'td':
            self.depth -= 1
    def handle_data(self, data):
        if self.depth:
            self.text += data + ' '

cells = Cells()
cells.feed(open(sys.argv[1], encoding='utf-8').read())
print('%s|%s' % (cells.classes, ' '.join(cells.text.split())))
PY
)
case $cell in
    "holiday|25 Christmas Day"*) ;;
    *) fail "the calendar's cell of Christmas Day: [$cell]" ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
