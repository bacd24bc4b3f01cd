#!/usr/bin/env bash
# The board tool on real folders: its command line (--help, --version, wrong calls), a table of
# bad lines (each refused with exit status 2 and FILE:LINE, nothing written), the stored forms
# in the written bytes, export and import back to the same bytes with non-zero reserved bytes
# kept, an import over a board that keeps what its text does not set, and a description
# through standard input.
set -u
export LC_ALL=C.UTF-8
board="$JUBILO_BIN/board"
[ -x "$board" ] || { echo "FAIL: no program $board" >&2; exit 1; }
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }

# Runs board in folder $1 with the arguments after it; output in $T/out and $T/err. Prints
# the exit status.
run() {
    local dir=$1
    shift
    (cd "$dir" && timeout 30 "$board" "$@" </dev/null >"$T/out" 2>"$T/err")
    echo $?
}
newdir() {
    rm -rf "$T/$1"
    mkdir -p "$T/$1"
    echo "$T/$1"
}
# The fields of file $1 at the offsets after it, joined by "|": sN the short string at N (its
# text, code page 437), bN the byte at N.
fields() {
    python3 - "$@" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
out = []
for item in sys.argv[2:]:
    o = int(item[1:])
    out.append(d[o + 1:o + 1 + d[o]].decode('cp437') if item[0] == 's' else str(d[o]))
print('|'.join(out))
PY
}

# ---- The command line ----
version=$(sed -n 's/^project(Jubilo VERSION \([0-9.]*\).*/\1/p' "$JUBILO_SOURCE/CMakeLists.txt")
dir=$(newdir cli)
check_eq "$(run "$dir" --version)" 0 "--version: status"
check_eq "$(cat "$T/out")" "board (Jubilo) $version" "--version"
check_eq "$(run "$dir" --help)" 0 "--help: status"
for key in sysop board source target archive types graphics package slot; do
    grep -q "^  $key " "$T/out" || fail "--help does not describe the key $key"
done
grep -q '^Example:' "$T/out" || fail "--help has no example"
for args in "" "--bogus" "a.txt b.txt" "--check"; do
    # shellcheck disable=SC2086
    check_eq "$(run "$dir" $args)" 2 "board $args: status"
    grep -q '^usage: board ' "$T/err" || fail "board $args: no usage line: $(cat "$T/err")"
done
check_eq "$(run "$dir" missing.txt)" 2 "a missing description: status"
check_eq "$(cat "$T/err")" "board: cannot read missing.txt" "a missing description"
check_eq "$(run "$dir" --export)" 1 "--export without a board: status"
check_eq "$(cat "$T/err")" "board: no JUBILO.INI in this folder: nothing to export" \
    "--export without a board"
check_eq "$(listing "$dir")" "" "wrong calls write nothing"

# ---- Bad lines: each one refused with its line, exit status 2, nothing written ----
long51="C:\\$(printf 'D%.0s' $(seq 1 47))"  # 50 characters, 51 with the closing "\"
bad_lines=(
    "package 2x|\"2x\" is not a board package"
    "package 7|\"7\" is not a board package"
    "package wildcat2|\"wildcat2\" is not a board package"
    "sysop|sysop needs a name"
    "sysop 1234567890123456789012345678901|sysop name \"1234567890123456789012345678901\" is longer than the 30 characters of its field"
    "source $long51|source path \"$long51\\\" is longer than the 50 characters of its field"
    "archive holiscrn.zips|archive \"HOLISCRN.ZIPS\" is longer than the 12 characters of its field"
    "archive -x.zip|archive \"-X.ZIP\" begins with \"-\": the swapper refuses it"
    "slot welcome.bbs on - random|target name \"WELCOMEBBS\" is longer than the 8 characters of its field"
    "slot A on - random *.SCR|swap screen \"*.SCR\" holds a wildcard (* or ?): the swapper refuses it"
    "slot A on - random c:x.scr|swap screen \"C:X.SCR\" is not a plain file name: the swapper refuses it"
    "slot A on - random -e.scr|swap screen \"-E.SCR\" begins with \"-\": the swapper refuses it"
    "slot A on -|slot needs a name, on|off, holiday|- and random|sequential"
    "slot A on - random last=101|\"last=101\": last= takes an entry number 0 to 100"
    "types SCR BBS|types takes three file types: ANSI ASCII GRAPHIC"
    "graphics maybe|graphics is yes or no, not \"maybe\""
    "colour blue|unknown key \"colour\""
    "sysop \"Jane|a quote is not closed"
    "target A\\|target is given twice (first on line 1)"
)
for case in "${bad_lines[@]}"; do
    line=${case%%|*}
    why=${case#*|}
    dir=$(newdir bad)
    printf 'target DISPLAY\\\n%s\n' "$line" >"$dir/board.txt"
    check_eq "$(run "$dir" board.txt)" 2 "[$line]: status"
    # The message, perhaps with a hint behind it, and nothing more.
    err=$(cat "$T/err")
    [[ "$err" == "board.txt:2: $why"* && "$err" != *$'\n'* ]] || fail "[$line]: message [$err]"
    check_eq "$(listing "$dir")" "board.txt " "[$line]: files"
done
# A swap screen named like the archive, which comes later: the slot's line.
dir=$(newdir bad)
printf 'slot A on - random W.SCR holiscrn.zip\narchive HOLISCRN.ZIP\n' >"$dir/board.txt"
check_eq "$(run "$dir" board.txt)" 2 "screen named like the archive: status"
check_eq "$(cat "$T/err")" \
    'board.txt:1: swap screen "HOLISCRN.ZIP" of target #1 is named like the archive: the swapper refuses it' \
    "screen named like the archive"
[ -e "$dir/JUBILO.INI" ] || [ -e "$dir/JUBILO.SWP" ] && fail "screen named like the archive: files written"
# Every bad line of a description at once.
printf 'package 2x\nsysop Jo\ngraphics maybe\n' >"$dir/board.txt"
check_eq "$(run "$dir" board.txt)" 2 "two bad lines: status"
check_eq "$(cut -d: -f2 "$T/err" | tr '\n' ' ')" "1 3 " "two bad lines: the lines"

# ---- The stored forms, in the bytes written ----
dir=$(newdir stored)
cat >"$dir/board.txt" <<'EOF'
# The forms the editors store.
sysop   Jane   Doe   # the owner
board "  The #1 Board "
source c:\wc30\disp
target "  screens\  "
archive "holi scrn.zip"
types .sc bbs r/p
graphics yes
package renegade
slot "welcome." on holiday sequential " welcome.bbs " menu1.bbs
slot - off - random
slot GOODBYE off - random last=2 A.SCR - B.SCR
EOF
check_eq "$(run "$dir" board.txt)" 0 "stored forms: status"
[ -s "$T/out" ] || [ -s "$T/err" ] && fail "stored forms: output [$(cat "$T/out" "$T/err")]"
ini="$dir/JUBILO.INI"
swp="$dir/JUBILO.SWP"
check_eq "$(stat -c %s "$ini") $(stat -c %s "$swp")" "300 30880" "stored forms: file sizes"
check_eq "$(fields "$ini" s0 s31 s70 s121 s172 s185 s189 s193 b197 b199)" \
    'Jane   Doe|  The #1 Board |C:\WC30\DISP\|SCREENS\|HOLISCRN.ZIP|SC|BBS|RP|1|3' "JUBILO.INI"
# Targets 1 to 3: name, FlaggedForHoliday, OnOffSwitch, SequenceType, LastCopied, screens 1-3.
check_eq "$(fields "$swp" s0 b60 b61 b62 b63 s64 s77 s90)" "WELCOME|1|1|1|0|WELCOME.BBS|MENU1.BBS|" \
    "target 1"
check_eq "$(fields "$swp" s1544 b1604 b1605 b1606 b1607 s1608)" "|0|0|0|0|" "target 2"
check_eq "$(fields "$swp" s3088 b3148 b3149 b3150 b3151 s3152 s3165 s3178)" \
    "GOODBYE|0|0|0|2|A.SCR||B.SCR" "target 3"

# ---- Export and import: the same bytes, reserved bytes kept ----
# A board with every reserved byte set, odd switch bytes and an unknown package number.
dir=$(newdir original)
python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$dir/JUBILO.INI" 'sysop= Jo "Ace" #1' \
    bbs=Cafe 'source=C:\BBS\MY SCREENS\' archive=SCREENS.ZIP gs=2 clear=9
python3 "$JUBILO_SOURCE/tests/e2e/board.py" swp "$dir/JUBILO.SWP" \
    '1|WELCOME|1|1|0|2|W1.SCR,W2.SCR' '3|MENU|2|0|5|0|M1.BBS' '4|#1|0|0|0|0|'
python3 - "$dir" <<'EOF'
import sys
d = sys.argv[1]
ini = bytearray(open(d + '/JUBILO.INI', 'rb').read())
ini[31 + 4] = 0x82  # the board's name: "Café" in code page 437
for i in list(range(62, 70)) + list(range(200, 300)):
    ini[i] = 1 + i % 250
ini[172 + 13 - 1] = 0x55  # behind the archive name's length
open(d + '/JUBILO.INI', 'wb').write(ini)
swp = bytearray(open(d + '/JUBILO.SWP', 'rb').read())
for t in range(20):
    for i in list(range(9, 60)) + list(range(1364, 1544)):
        swp[t * 1544 + i] = (t * 7 + i) % 255 + 1
open(d + '/JUBILO.SWP', 'wb').write(swp)
EOF
check_eq "$(run "$dir" --export)" 0 "export: status"
cp "$T/out" "$T/original.txt"
grep -qx 'sysop " Jo ""Ace"" #1"' "$T/original.txt" || fail "export: the sysop's name: $(head -3 "$T/original.txt")"
grep -qx 'board Café' "$T/original.txt" || fail "export: the board's name in UTF-8"
grep -qx 'slot MENU off - sequential M1.BBS' "$T/original.txt" || fail "export: target 3"
grep -qx 'slot - off - random' "$T/original.txt" || fail "export: the free target 2"
copy=$(newdir copy)
cp "$dir/JUBILO.INI" "$dir/JUBILO.SWP" "$copy/"
check_eq "$(run "$copy" "$T/original.txt")" 0 "import over the board: status"
cmp -s "$copy/JUBILO.INI" "$dir/JUBILO.INI" || fail "import over the board: JUBILO.INI changed"
cmp -s "$copy/JUBILO.SWP" "$dir/JUBILO.SWP" || fail "import over the board: JUBILO.SWP changed"
fresh=$(newdir fresh)
check_eq "$(run "$fresh" "$T/original.txt")" 0 "import into a new folder: status"
run "$fresh" --export >/dev/null
# The package number the text has no word for is the one thing a new board does not get.
diff <(grep -v '^# package' "$T/original.txt") <(grep -v '^# package' "$T/out") >/dev/null ||
    fail "export, import, export: the descriptions differ: $(diff "$T/original.txt" "$T/out")"
check_eq "$(fields "$fresh/JUBILO.INI" b199)" 0 "a new board: ClearScreenType"
cmp -s <(head -c 70 "$fresh/JUBILO.INI" | tail -c 8) <(head -c 8 /dev/zero) ||
    fail "a new board: ReservedA"
cmp -s <(tail -c 100 "$fresh/JUBILO.INI") <(head -c 100 /dev/zero) || fail "a new board: ReservedB"

# ---- An import over a board keeps what its text does not set, and replaces the files ----
ln "$copy/JUBILO.INI" "$T/old.ini"
(cd "$copy" && printf 'sysop New Sysop\n' | "$board" - >"$T/out" 2>"$T/err")
check_eq "$?" 0 "import from standard input: status"
cmp -s "$T/old.ini" "$dir/JUBILO.INI" || fail "the old JUBILO.INI was written in place"
check_eq "$(fields "$copy/JUBILO.INI" s0)" "New Sysop" "import from standard input: SysopName"
cmp -s <(tail -c +32 "$copy/JUBILO.INI") <(tail -c +32 "$dir/JUBILO.INI") ||
    fail "import of a sysop line: other bytes of JUBILO.INI changed"
cmp -s "$copy/JUBILO.SWP" "$dir/JUBILO.SWP" || fail "import of a sysop line: JUBILO.SWP changed"
# A bad description over the board leaves it as it was.
cp "$copy/JUBILO.INI" "$T/before.ini"
printf 'slot A on - random *.scr\n' >"$T/bad.txt"
check_eq "$(run "$copy" "$T/bad.txt")" 2 "a bad description over a board: status"
cmp -s "$copy/JUBILO.INI" "$T/before.ini" || fail "a bad description over a board: JUBILO.INI changed"
cmp -s "$copy/JUBILO.SWP" "$dir/JUBILO.SWP" || fail "a bad description over a board: JUBILO.SWP changed"
# --check reads and writes nothing.
dir=$(newdir check)
check_eq "$(run "$dir" --check "$JUBILO_SOURCE/demo/board.txt")" 0 "--check: status"
check_eq "$(listing "$dir")" "" "--check: files"
check_eq "$(run "$dir" --check "$T/bad.txt")" 2 "--check of a bad description: status"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS"
