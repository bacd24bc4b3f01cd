#!/usr/bin/env bash
# make demo's page: scripts/demo, laid out in a folder of the test's own with this build's
# programs, says where the page of the coming 31 days is; the page names the board, starts
# with the calendar of the days, has a row for each day with every target's screen (a
# picture, or the random target's marks linking to its pictures), the SAUCE record of the
# welcome screens; and headless Chromium shows the pictures (the small ones, and one at full
# size when its link is followed).
set -u
export LC_ALL=C.UTF-8
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_commands chromium
png() { python3 "$JUBILO_SOURCE/tests/e2e/png.py" "$@"; }

demo="$T/demo"
JUBILO_DEMO_BIN="$JUBILO_BIN" JUBILO_DEMO_SHARE="$JUBILO_SHARE" JUBILO_DEMO_DIR="$demo" \
    TMPDIR="$T" bash "$JUBILO_SOURCE/scripts/demo" >"$T/out" 2>&1 || fail "scripts/demo failed: $(cat "$T/out")"
page="$demo/preview.html"
grep -A2 -x 'The coming 31 days as a calendar and a row a day, every target'"'"'s screen as a picture,' "$T/out" |
    tail -1 | grep -qxF "  $page" || fail "the demo does not say where the page is: $(tail -8 "$T/out")"
[ -s "$page" ] || fail "no $page"
# The faked date it suggests is the next Christmas: a December 25 after today, within a year.
suggested=$(sed -n "s/.*faketime '\([0-9-]*\) 08:00:00'.*/\1/p" "$T/out")
case $suggested in
    *-12-25)
        ahead=$(( ($(date -d "$suggested" +%s) - $(date -d "$(date +%F)" +%s)) / 86400 ))
        [ "$ahead" -ge 1 ] && [ "$ahead" -le 366 ] || fail "the faked date $suggested is not the next Christmas"
        ;;
    *) fail "no faked Christmas in the demo's lines: $(tail -3 "$T/out")" ;;
esac
# The ANSI display files are dressed with the colour reset after the clear-screen code.
grep -A1 '^  WELCOME.SCR  <- ' "$T/out" | grep -q 'ANSI Normal clear screen), then ESC\[0;1m' ||
    fail "the demo does not tell the ANSI screens' dressing: $(grep -A1 WELCOME.SCR "$T/out")"

# A row for each day, with a picture for each target or the random one's marks (three, each
# a link to a picture).
rows=$(grep -c '^<tr id="d[0-9-]*"[^>]*><td class="day">' "$page")
[ "$rows" = 31 ] || fail "the page has $rows days, not 31"
while IFS= read -r row; do
    shots=$(grep -o 'class="shot thumb p[0-9]*" href="#v[0-9]*"' <<<"$row" | wc -l)
    picks=$(grep -o 'class="pick" href="#v[0-9]*"' <<<"$row" | wc -l)
    [ "$picks" -ge 3 ] && shots=$((shots + 1))
    [ "$shots" -ge 3 ] || fail "a day with $shots pictures: ${row:0:60}"
done < <(awk '/^<tr id="d/ { row = $0; next } row != "" { row = row $0 } /<\/tr>$/ && row != "" { print row; row = "" }' "$page")
grep -qE 'cannot be shown|not there' "$page" && fail "the demo's page misses a screen: $(grep -oE '[A-Z0-9.]+ <span class="note">[^<]*' "$page" | head -3)"
# The head, the calendar of the 31 days, the welcome screens' SAUCE records.
for want in '<h1>The Jubilo Demo Board</h1>' 'Sysop: Demo Sysop' '31 days: ' 'Last run: ' \
    'File types: ANSI SCR, plain text BBS, graphic RIP' '<table class="month" id="month">' \
    'Title: The Lighthouse &middot; Author: Demo Sysop &middot; Group: Jubilo Demo Art &middot; Date: 2024-03-01'; do
    grep -qF -- "$want" "$page" || fail "the demo's page has no '$want'"
done
check_eq "$(grep -o '<td id="m[0-9-]*"' "$page" | wc -l)" 31 "the calendar's days"
[ "$(wc -c <"$page")" -lt 2000000 ] || fail "the page of 31 days takes $(wc -c <"$page") bytes"

# In the browser: the screens' black (the page itself has none) in three thumbnails of
# 160 x 100 pixels at least; at full size, 640 x 400 at least. Taken again until it is there.
shoot() {  # shoot URL FILE MINIMUM: the count of black pixels, once at MINIMUM
    local attempt count=0
    for attempt in 1 2 3 4 5; do
        e2e_screenshot "$1" "$2" 1000 900 || continue
        count=$(png count "$2" 0,0,0)
        [ "$count" -ge "$3" ] && break
    done
    echo "$count"
}
count=$(shoot "file://$page" "$T/shot.png" 38400)
[ "$count" -ge 38400 ] || fail "the screenshot shows too little of the pictures ($count black pixels)"
id=$(grep -o 'href="#v[0-9]*"' "$page" | head -1 | grep -o 'v[0-9]*')
count=$(shoot "file://$page#$id" "$T/full.png" 204800)
[ "$count" -ge 204800 ] || fail "the full view of #$id is not at full size ($count black pixels)"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
