#!/usr/bin/env bash
# An archive board whose HOLISCRN.ZIP holds shrunk, reduced and imploded screens (made by the
# test encoders), beside a twin board whose archive Info-ZIP zip made of the same screens: the
# daily runs on faked days, --show and its pictures give the same display files, text and
# pictures on both. A screen packed with PKWARE DCL implode (method 10) is named in words by the
# run and by --check, and its target keeps its files.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
make_old_zip="$JUBILO_TESTBIN/make_old_zip"
[ -x "$make_old_zip" ] || { echo "FAIL: no program $make_old_zip" >&2; exit 1; }
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper pkunzip
need_commands faketime zip
export TMPDIR="$T/tmp"
mkdir -p "$TMPDIR"

# The screens: coloured text of 800 bytes to 200 KB.
mkdir -p "$T/screens"
(cd "$T/screens" && python3 - <<'EOF'
import random
r = random.Random(26)
def screen(size, ansi):
    lines = []
    while sum(map(len, lines)) < size:
        words = (''.join(r.choice('etaoinshrdlu') for _ in range(r.randint(2, 8)))
                 for _ in range(r.randint(3, 9)))
        lines.append(('\x1b[1;3%dm' % (len(lines) % 8) if ansi else '') + ' '.join(words) + '\r\n')
    return ''.join(lines)
for name, size in dict(W1=30000, W2=5000, W3=200000, XMAS=9000, BAD=100).items():
    open(name + '.SCR', 'w', newline='').write(screen(size, True))
for name, size in dict(M1=800, M2=12000, M3=3000).items():
    open(name + '.BBS', 'w', newline='').write(screen(size, False))
EOF
) || fail "the screens could not be made"

# Two boards alike but for their archives: WELCOME sequential and flagged for Christmas, MENU
# sequential, BAD with the one screen that cannot be read.
for b in old plain; do
    mkdir -p "$T/$b/SCREENS" "$T/$b/DISP"
    board ini "$T/$b/JUBILO.INI" archive=HOLISCRN.ZIP
    board swp "$T/$b/JUBILO.SWP" '1|WELCOME|1|1|1|0|W1.SCR,W2.SCR,W3.SCR' \
        '2|MENU|1|0|1|0|M1.BBS,M2.BBS,M3.BBS' '3|BAD|1|0|1|0|BAD.SCR'
    board dat "$T/$b/JUBILO.DAT" 'XMAS.SCR|1|1|12|25'
    printf 'old\r\n' >"$T/$b/DISP/BAD.SCR"
done
(cd "$T/screens" &&
    "$make_old_zip" "$T/old/SCREENS/HOLISCRN.ZIP" shrunk W1.SCR W1.SCR reduced2 W2.SCR W2.SCR \
        imploded-8k-3 W3.SCR W3.SCR reduced1 M1.BBS M1.BBS reduced4 M2.BBS M2.BBS \
        imploded-4k-2 M3.BBS M3.BBS imploded-4k-3 XMAS.SCR XMAS.SCR method-10 BAD.SCR BAD.SCR &&
    zip -q -X "$T/plain/SCREENS/HOLISCRN.ZIP" W1.SCR W2.SCR W3.SCR M1.BBS M2.BBS M3.BBS \
        XMAS.SCR BAD.SCR) || fail "the archives could not be made"

sums() { (cd "$1" && find . -type f ! -name 'BAD.*' | sort | xargs md5sum); }
# Runs the swapper in board $1 without a terminal on date $2; output in $T/$1.out and .err.
run() {
    (cd "$T/$1" && NO_FAKE_STAT=1 timeout 60 faketime "$2" "$swapper" </dev/null \
        >"$T/$1.out" 2>"$T/$1.err")
    echo $?
}

refusal='BAD.SCR: compressed with PKWARE DCL implode (method 10), which this extractor does not read; re-pack the archive with zip -9'
for day in 2026-06-10 2026-06-11 2026-06-12 2026-12-25; do
    check_eq "$(run plain "$day 08:00:00")" 0 "$day: exit status of the twin board"
    check_eq "$(run old "$day 08:00:00")" 10 "$day: exit status (BAD cannot be had)"
    [ -s "$T/plain/DISP/WELCOME.SCR" ] || fail "$day: no WELCOME.SCR on the twin board"
    check_eq "$(sums "$T/old/DISP")" "$(sums "$T/plain/DISP")" "$day: the display files"
    check_eq "$(cat "$T/old/DISP/BAD.SCR")" $'old\r' "$day: BAD keeps its display file"
    check_eq "$(cat "$T/old.err")" "pkunzip: $refusal" "$day: the extractor's line"
    grep -q "BAD keeps its old display files: the extractor failed on BAD.SCR" "$T/old.out" ||
        fail "$day: no line for BAD: $(cat "$T/old.out")"
done
grep -q 'WELCOME.SCR <- XMAS.SCR' "$T/old.out" || fail "no holiday screen on Christmas"

# --show reads the screens as the run does: the same text on both boards, and pictures alike.
show() {  # show BOARD ARGS...: the text (or the picture in $T/BOARD.png)
    (cd "$T/$1" && shift && NO_FAKE_STAT=1 timeout 60 faketime '2026-12-20 08:00:00' \
        "$swapper" --show "$@" </dev/null 2>&1)
}
for args in "welcome --date 2026-12-25" "welcome --date 2026-12-27" "menu --date 2026-12-27" \
    "menu --date 2026-12-28"; do
    # shellcheck disable=SC2086
    text=$(show old $args)
    # shellcheck disable=SC2086
    check_eq "$text" "$(show plain $args)" "--show $args"
    [ ${#text} -gt 500 ] || fail "--show $args: only [$text]"
done
show old welcome --date 2026-12-25 --png "$T/old.png" >/dev/null
show plain welcome --date 2026-12-25 --png "$T/plain.png" >/dev/null
[ -s "$T/old.png" ] || fail "--show --png: no picture"
cmp -s "$T/old.png" "$T/plain.png" || fail "--show --png: the pictures differ"

# --check names the screen and its method in the extractor's words.
out=$(cd "$T/old" && timeout 60 "$swapper" --check 2>&1)
check_eq "$?" 10 "--check exit status"
check_eq "$out" "Target #3 BAD: the screen BAD.SCR cannot be had: ${refusal#BAD.SCR: }" \
    "--check line"
check_eq "$(cd "$T/plain" && "$swapper" --check 2>&1)" "No problems found." "--check, twin board"
# --show names it in the same words.
check_eq "$(show old bad --date 2026-12-27)" "Screen BAD.SCR could not be had: ${refusal#BAD.SCR: }" \
    "--show of a screen the extractor does not read"
check_eq "$(find "$TMPDIR" -mindepth 1 | wc -l)" 0 "nothing left in the temporary folder"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
