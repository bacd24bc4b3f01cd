#!/usr/bin/env bash
# The screens as pictures on a real board folder in archive mode with a faked date:
# swapper --show --png (one target, and a random one's numbered pictures, read back at
# their cells), swapper --preview --format html opened in headless Chromium and its
# screenshot searched for each screen's colours, at thumbnail and at full size; the board
# and the temporary folder left as they were, the output replaced whole, and what happens
# without the picture library.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
for tool in faketime zip chromium; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper pkunzip
png() { python3 "$JUBILO_SOURCE/tests/e2e/png.py" "$@"; }
TODAY='2026-06-10 08:00:00'

# A Renegade board in archive mode: WELCOME sequential over two ANSI screens of the archive,
# NEWS random over a plain screen of the archive (pipe colours) and a loose one, HUGE whose
# screen is larger than the size limit below, GONE whose screen is nowhere; a holiday on
# June 11 whose screen is in the archive, one on June 12 whose screen is not there.
dir="$T/board"
mkdir -p "$dir/SCREENS" "$dir/DISP"
board ini "$dir/JUBILO.INI" archive=HOLISCRN.ZIP clear=3
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|1|0|ONE.SCR,TWO.SCR' '2|NEWS|1|0|0|0|A.BBS,B.BBS' \
    '3|HUGE|1|0|1|0|HUGE.SCR' '4|GONE|1|0|1|0|GONE.SCR'
board dat "$dir/JUBILO.DAT" 'FEAST.SCR|1|1|6|11' 'LOST.SCR|1|1|6|12'
# The June 11 holiday's name in CP437 with characters the page must escape: "Fété <b>".
printf '\x08F\x82t\x82 <b>' | dd of="$dir/JUBILO.DAT" bs=1 conv=notrunc status=none
block() {  # block SGR: a block of 20 blank cells on 6 rows in the colours of SGR
    local n
    for n in 1 2 3 4 5 6; do printf '\033[%sm%20s\033[0m\r\n' "$1" ''; done
}
(
    cd "$dir/SCREENS" &&
        block '45' >ONE.SCR &&                        # magenta
        block '46' >TWO.SCR &&                        # cyan
        printf '|22%20s|16\r\n|22%20s|16\r\n|22%20s|16\r\n' '' '' '' >A.BBS &&  # brown
        block '41' >FEAST.SCR &&                      # red
        head -c 5000 /dev/zero | tr '\0' 'x' >HUGE.SCR &&
        zip -q HOLISCRN.ZIP ONE.SCR TWO.SCR A.BBS FEAST.SCR HUGE.SCR &&
        rm ONE.SCR TWO.SCR A.BBS FEAST.SCR HUGE.SCR &&
        printf '|02%20s|16\r\n|02%20s|16\r\n|02%20s|16\r\n' '' '' '' | sed 's/|02/|18/g' >B.BBS  # green
) || fail "the board could not be made"
MAGENTA=170,0,170 CYAN=0,170,170 BROWN=170,85,0 RED=170,0,0 GREEN=0,170,0

sums() { (cd "$1" && find . | sort && find . -type f | sort | xargs md5sum); }
export TMPDIR="$T/tmp" JUBILO_MAX_SCREEN_BYTES=4000
mkdir -p "$TMPDIR" "$T/out"
sums "$dir" >"$T/before"
# Runs the swapper with ARGS... in the board; output in $T/stdout and $T/stderr. Prints the
# exit status.
run() {
    (cd "$dir" && NO_FAKE_STAT=1 timeout 60 faketime "$TODAY" "$swapper" "$@" \
        </dev/null >"$T/stdout" 2>"$T/stderr")
    echo $?
}

# --show --png: the screen of June 10 (ONE.SCR, out of the archive) at 640 x 400 pixels, its
# block magenta from the clear code on, the cells beside it black.
status=$(run --show welcome --png "$T/out/welcome.png")
[ "$status" = 0 ] || fail "show --png: status $status ($(cat "$T/stderr"))"
[ "$(cat "$T/stdout")" = "$T/out/welcome.png: ONE.SCR" ] || fail "show --png: said $(cat "$T/stdout")"
[ "$(png size "$T/out/welcome.png")" = "640 400" ] || fail "show --png: size $(png size "$T/out/welcome.png")"
[ "$(png cell "$T/out/welcome.png" 0 0)" = "$MAGENTA" ] || fail "show --png: cell 0,0 $(png cell "$T/out/welcome.png" 0 0)"
[ "$(png cell "$T/out/welcome.png" 19 5)" = "$MAGENTA" ] || fail "show --png: cell 19,5 not magenta"
[ "$(png cell "$T/out/welcome.png" 20 0)" = "0,0,0" ] || fail "show --png: cell 20,0 not black"
[ "$(png cell "$T/out/welcome.png" 0 6)" = "0,0,0" ] || fail "show --png: cell 0,6 not black"
# A random target: a picture per screen, numbered, each in its own colours (the pipe codes
# expanded); the second a loose screen.
status=$(run --show news --date 2026-06-11 --png "$T/out/news.png")
[ "$status" = 0 ] || fail "show random --png: status $status ($(cat "$T/stderr"))"
printf '%s\n' "$T/out/news-1.png: A.BBS, one of 2 for NEWS" "$T/out/news-2.png: B.BBS, one of 2 for NEWS" >"$T/expect"
cmp -s "$T/stdout" "$T/expect" || fail "show random --png: said $(cat "$T/stdout")"
[ "$(png cell "$T/out/news-1.png" 5 2)" = "$BROWN" ] || fail "news-1.png: cell 5,2 $(png cell "$T/out/news-1.png" 5 2)"
[ "$(png cell "$T/out/news-2.png" 5 2)" = "$GREEN" ] || fail "news-2.png: cell 5,2 $(png cell "$T/out/news-2.png" 5 2)"
[ -e "$T/out/news.png" ] && fail "show random --png: an unnumbered picture was written"
# A picture that cannot be written: said so, status 10.
status=$(run --show welcome --png "$T/nowhere/welcome.png")
[ "$status" = 10 ] || fail "show --png into no folder: status $status"
grep -q "^Cannot write $T/nowhere/welcome.png: " "$T/stderr" || fail "show --png into no folder: $(cat "$T/stderr")"

# --preview --format html over three days, written over an older file.
echo 'an older page' >"$T/out/page.html"
status=$(run --preview --days 3 --format html --output "$T/out/page.html")
[ "$status" = 0 ] || fail "preview html: status $status ($(cat "$T/stderr"))"
[ -s "$T/stdout" ] && fail "preview html --output: standard output: $(head -c 200 "$T/stdout")"
page="$T/out/page.html"
grep -q 'an older page' "$page" && fail "preview html: the older page is still there"
ls -A "$T/out" | grep -q '^\.jubilo-' && fail "preview html: a temporary is left beside the page"
for want in '<!DOCTYPE html>' 'data:image/png;base64,' '2026-06-10<br>Wednesday' \
    '2026-06-12<br>Friday' 'GONE.SCR <span class="note">(not there)</span>' \
    'HUGE.SCR <span class="note">(cannot be shown: Screen HUGE.SCR could not be had: HUGE.SCR in the archive is larger than 4000 bytes' \
    'LOST.SCR (passed over: LOST.SCR is not there)' 'holiday: Fété &lt;b&gt;'; do
    grep -qF -- "$want" "$page" || fail "preview html: no '$want'"
done
grep -qF '<td>Fété &lt;b&gt;</td>' "$page" || fail "preview html: the holiday's name is not in UTF-8 and escaped"
grep -qiE '<script|src=|https?:' "$page" && fail "preview html: a script or an outside request"
# The same page on standard output.
status=$(run --preview --days 3 --format html)
[ "$status" = 0 ] || fail "preview html to standard output: status $status"
cmp -s "$T/stdout" "$page" || fail "preview html: standard output differs from --output"

# The page in a browser: every screen's colour is in the screenshot (the thumbnails of the
# days, half of 160 x 96 pixels: 80 x 48, at least once; the random target's screens once in
# its column's head, an eighth of 160 x 48: 20 x 6); the full view of ONE.SCR shows its block
# whole (160 x 96). The screenshot is taken once the page has loaded; until the colours are
# there it is taken again.
shoot() {  # shoot URL FILE COLOUR...: the counts of the colours once all are there
    local url=$1 file=$2 attempt counts
    shift 2
    for attempt in 1 2 3 4 5; do
        e2e_screenshot "$url" "$file" 1200 1400 || continue
        counts=$(png count "$file" "$@")
        case " $counts " in *" 0 "*) ;; *) break ;; esac
    done
    echo "$counts"
}
counts=$(shoot "file://$page" "$T/shot.png" $MAGENTA $CYAN $BROWN $GREEN $RED)
read -r magenta cyan brown green red <<<"$counts"
for c in magenta cyan red; do
    [ "${!c:-0}" -ge 3840 ] || fail "screenshot: too little $c (${!c:-none}) of the thumbnails"
done
for c in brown green; do
    [ "${!c:-0}" -ge 120 ] || fail "screenshot: too little $c (${!c:-none}) of the random screens"
done
id=$(grep -o 'href="#v[0-9]*" role="img" aria-label="ONE.SCR"' "$page" | head -1 | grep -o 'v[0-9]*')
[ -n "$id" ] || fail "preview html: no thumbnail of ONE.SCR"
counts=$(shoot "file://$page#$id" "$T/full.png" $MAGENTA $CYAN)
read -r magenta cyan <<<"$counts"
[ "${magenta:-0}" -ge 15360 ] || fail "full view: ONE.SCR not at full size ($magenta pixels)"
[ "${cyan:-1}" -lt 960 ] || fail "full view: the page's thumbnails not covered ($cyan cyan pixels)"

# Without the picture library: its name and its package, status 10, nothing written.
export JUBILO_TEST_ANSILOVE_LIBRARY=libansilove-not-here.so.1
line="The pictures need libansilove.so.1, which cannot be loaded: install the Debian package libansilove1."
status=$(run --show welcome --png "$T/out/none.png")
[ "$status" = 10 ] || fail "no library, show: status $status"
[ "$(cat "$T/stderr")" = "$line" ] || fail "no library, show: $(cat "$T/stderr")"
[ -e "$T/out/none.png" ] && fail "no library, show: a picture was written"
status=$(run --preview --format html --output "$T/out/none.html")
[ "$status" = 10 ] || fail "no library, preview: status $status"
[ "$(cat "$T/stderr")" = "$line" ] || fail "no library, preview: $(cat "$T/stderr")"
[ -e "$T/out/none.html" ] && fail "no library, preview: a page was written"
# The other formats do without it.
status=$(run --preview --days 1 --format tsv)
[ "$status" = 0 ] || fail "no library, tsv: status $status ($(cat "$T/stderr"))"
unset JUBILO_TEST_ANSILOVE_LIBRARY

sums "$dir" >"$T/after"
cmp -s "$T/before" "$T/after" || fail "the board changed:"$'\n'"$(diff "$T/before" "$T/after")"
[ -z "$(find "$TMPDIR" -mindepth 1)" ] || fail "left in the temporary folder: $(find "$TMPDIR" -mindepth 1)"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
