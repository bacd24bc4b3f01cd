#!/usr/bin/env bash
# The board tool on real folders: its command line (--help, --version, wrong calls), a table of
# bad lines (each refused with exit status 2 and FILE:LINE, nothing written), the stored forms
# in the written bytes, export and import back to the same bytes with non-zero reserved bytes
# kept, an import over a board that keeps what its text does not set, a description through
# standard input, two slots of one display file; and the holidays: switched to the board's
# screens on a loose and an archive board (swapper --check then misses none), a holiday of the
# board's own in the bytes the holiday editor writes, a refusal, and odd databases through the
# text and back.
set -u
export LC_ALL=C.UTF-8
board="$JUBILO_BIN/board"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs board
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
check_eq "$(cat "$T/out")" "jubilo-board (Jubilo) $version" "--version"
check_eq "$(run "$dir" --help)" 0 "--help: status"
for key in sysop board source target archive types graphics package slot; do
    grep -q "^  $key " "$T/out" || fail "--help does not describe the key $key"
done
grep -q '^Examples:' "$T/out" || fail "--help has no example"
for args in "" "--bogus" "a.txt b.txt" "--check"; do
    # shellcheck disable=SC2086
    check_eq "$(run "$dir" $args)" 2 "board $args: status"
    grep -q '^Usage: jubilo-board ' "$T/err" || fail "board $args: no usage line: $(cat "$T/err")"
done
check_eq "$(run "$dir" missing.txt)" 2 "a missing description: status"
check_eq "$(cat "$T/err")" "jubilo-board: cannot read missing.txt" "a missing description"
check_eq "$(run "$dir" --export)" 1 "--export without a board: status"
check_eq "$(cat "$T/err")" "jubilo-board: no JUBILO.INI in this folder: nothing to export" \
    "--export without a board"
check_eq "$(listing "$dir")" "" "wrong calls write nothing"

# ---- Bad lines: each one refused with its line, exit status 2, nothing written ----
long51="C:\\$(printf 'D%.0s' $(seq 1 47))"  # 50 characters, 51 with the closing "\"
bad_lines=(
    "package 2x|\"2x\" is not a board package"
    "package 12|\"12\" is not a board package"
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
    "types SCR BBS|types takes ascii=TYPE ansi=TYPE graphic=TYPE, or the three types in the order ANSI ASCII GRAPHIC"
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
check_eq "$(cat "$T/out" "$T/err")" "JUBILO.INI: created, JUBILO.SWP: created" "stored forms: output"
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
    bbs=Cafe 'source=C:\BBS\MY SCREENS\' archive=SCREENS.ZIP gs=2 clear=12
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
check_eq "$(cat "$T/out")" "no problems" "--check: its line"
check_eq "$(listing "$dir")" "" "--check: files"
check_eq "$(run "$dir" --check "$T/bad.txt")" 2 "--check of a bad description: status"

# Two slots of one display file: the second line is refused.
dir=$(newdir twice)
printf 'slot WELCOME on - random\nslot welcome off - random\n' >"$dir/board.txt"
check_eq "$(run "$dir" board.txt)" 2 "two slots of one file: status"
check_eq "$(cat "$T/err")" 'board.txt:2: target name "WELCOME" is given twice (first on line 1)' \
    "two slots of one file"

# ---- Holidays ----
supplied="$JUBILO_SHARE/JUBILO.DAT"
# The switch bytes of JUBILO.DAT in folder $1, as one word of 0 and 1.
switches() {
    python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print("".join(str(d[i + 45]) for i in range(0, len(d) - 63, 64)))' "$1/JUBILO.DAT"
}
# The holidays switched on in folder $1, by screen title.
on_titles() {
    python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
print(" ".join(d[i + 32:i + 32 + d[i + 31]].decode("cp437") for i in range(0, len(d) - 63, 64) if d[i + 45] == 1))' "$1/JUBILO.DAT"
}
# A board in a new folder $1 with the supplied database, its screens SCREENS\ and its display
# folder DISP\, described by board.txt with the lines after $1 below the board's own.
holiday_board() {
    local dir
    dir=$(newdir "$1")
    shift
    mkdir -p "$dir/SCREENS" "$dir/DISP"
    cp "$supplied" "$dir/JUBILO.DAT"
    touch "$dir/SCREENS/W1.BBS"
    printf 'source SCREENS\ntarget DISP\ntypes SCR BBS RIP\ngraphics no\npackage ansi\n' >"$dir/board.txt"
    printf 'slot WELCOME on holiday random W1.BBS\n' >>"$dir/board.txt"
    printf '%s\n' "$@" >>"$dir/board.txt"
    echo "$dir"
}
# swapper --check in folder $1: the lines of holiday screens that are not there.
missing_holiday_screens() {
    (cd "$1" && timeout 60 "$JUBILO_BIN/swapper" --check </dev/null 2>&1) | grep '^Holiday .* is not in' || true
}

# A loose board: the screens there in any case, switched on with one line; every other off.
dir=$(holiday_board loose 'archive -' 'holidays with-screens')
touch "$dir/SCREENS/xmas.scr" "$dir/SCREENS/Easter.Scr" "$dir/SCREENS/NOTAHOLI.SCR"
check_eq "$(run "$dir" board.txt)" 0 "holidays with-screens, loose: status"
check_eq "$(cat "$T/out")" "JUBILO.INI: created, JUBILO.SWP: created, JUBILO.DAT: 48 switches" \
    "holidays with-screens, loose: the summary"
check_eq "$(on_titles "$dir")" "EASTER.SCR XMAS.SCR" "holidays with-screens, loose: the holidays on"
check_eq "$(missing_holiday_screens "$dir")" "" "holidays with-screens, loose: swapper --check"
# Again: nothing changes, nothing is written.
ln "$dir/JUBILO.DAT" "$T/loose.dat"
check_eq "$(run "$dir" board.txt)" 0 "holidays with-screens again: status"
check_eq "$(cat "$T/out")" "JUBILO.INI: unchanged, JUBILO.SWP: unchanged, JUBILO.DAT: unchanged" \
    "holidays with-screens again: the summary"
check_eq "$(stat -c %h "$dir/JUBILO.DAT")" 2 "holidays with-screens again: JUBILO.DAT rewritten"

# A holiday the text switches on without its screen: --check (and the import) warns, with the
# line that fixes it; the description has no fault.
printf 'holiday "Halloween" on\n' >"$T/halloween.txt"
check_eq "$(run "$dir" --check "$T/halloween.txt")" 0 "a holiday without its screen: status"
check_eq "$(cat "$T/out")" "no problems" "a holiday without its screen: --check's line"
check_eq "$(cat "$T/err")" 'jubilo-board: warning: 1 switched-on holiday has no screen in the screen folder, so the swapper passes it over: Halloween (HALLOWEN.SCR); add the screen, or switch on only the holidays whose screens are there with the line "holidays with-screens"' \
    "a holiday without its screen: the warning"
# On a board whose ANSI type is not the holidays' SCR, a screen there in the board's own type
# is the holiday's screen: no warning for it.
touch "$dir/SCREENS/hallowen.ans" "$dir/SCREENS/xmas.ans" "$dir/SCREENS/easter.asc"
printf 'types ascii=ASC ansi=ANS graphic=RIP\nholiday "Halloween" on\n' >"$T/own-types.txt"
check_eq "$(run "$dir" --check "$T/own-types.txt")" 0 "a holiday screen in the board's type: status"
check_eq "$(cat "$T/err")" "" "a holiday screen in the board's type: the warning"

# A new board from the package's files with only its folders set: swapper --check tells each
# cause in one line, not a line for every shipped holiday.
dir=$(newdir new)
cp "$JUBILO_SHARE"/* "$dir/"
mkdir "$dir/SCREENS" "$dir/DISP"
printf 'source SCREENS\ntarget DISP\n' >"$dir/board.txt"
check_eq "$(run "$dir" board.txt)" 0 "a new board: status"
on=$(switches "$dir" | tr -cd 1 | wc -c)
(cd "$dir" && timeout 60 "$JUBILO_BIN/swapper" --check </dev/null >"$T/out" 2>&1)
check_eq "$(wc -l <"$T/out")" 2 "a new board: the lines of swapper --check"
grep -q "^$on switched-on holidays have no screen in the screen folder, so the run passes them over: .* and $((on - 3)) more; to switch on only the holidays whose screens are there: echo 'holidays with-screens' | jubilo-board -, or switch them off in jubilo-manager (Edit Holiday Database)\$" \
    "$T/out" || fail "a new board: the holidays' line: $(cat "$T/out")"
grep -q '^No switched-on target is flagged for holidays' "$T/out" ||
    fail "a new board: the flagged targets' line: $(cat "$T/out")"
# The fix it names works: afterwards no holiday is without its screen.
(cd "$dir" && echo 'holidays with-screens' | "$board" - >/dev/null) || fail "a new board: the fix"
(cd "$dir" && timeout 60 "$JUBILO_BIN/swapper" --check </dev/null >"$T/out" 2>&1)
grep -q 'holiday' "$T/out" && fail "a new board after the fix: $(cat "$T/out")"

# An archive board: the archive's entries in mixed case (one in a folder of the archive).
dir=$(holiday_board archive 'archive Holiscrn.Zip' 'holidays with-screens' \
    'holiday "halloween" on')
python3 - "$dir/SCREENS/HOLISCRN.ZIP" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for name in ('newyear.scr', 'sub/Valentin.Scr', 'HALLOWEN.SCR'):
        z.writestr(name, 'screen\r\n')
PY
check_eq "$(run "$dir" board.txt)" 0 "holidays with-screens, archive: status"
check_eq "$(on_titles "$dir")" "NEWYEAR.SCR VALENTIN.SCR HALLOWEN.SCR" \
    "holidays with-screens, archive: the holidays on"
check_eq "$(missing_holiday_screens "$dir")" "" "holidays with-screens, archive: swapper --check"
# A folder that cannot be reached tells nothing: refused, nothing written.
dir=$(holiday_board nofolder 'holidays with-screens')
rmdir "$dir/SCREENS" 2>/dev/null || rm -rf "$dir/SCREENS"
check_eq "$(run "$dir" board.txt)" 2 "holidays with-screens, no screen folder: status"
check_eq "$(cat "$T/err")" "board.txt:7: holidays with-screens cannot tell which screens are there: the screen folder SCREENS\\ cannot be reached" \
    "holidays with-screens, no screen folder"
cmp -s "$dir/JUBILO.DAT" "$supplied" || fail "holidays with-screens, no screen folder: JUBILO.DAT changed"

# A holiday of the board's own: the bytes the holiday editor appends for the same answers
# (editors_holiday_test.sh: Kappa Day, March 17, shift 1), after the bulk switch.
dir=$(holiday_board own 'holidays off' 'holiday "Kappa Day" on constant 03/17 shift 1 kappa.scr')
check_eq "$(run "$dir" board.txt)" 0 "a holiday of its own: status"
check_eq "$(cat "$T/out")" "JUBILO.INI: created, JUBILO.SWP: created, JUBILO.DAT: 50 switches, 1 holiday added" \
    "a holiday of its own: the summary"
hexof() { printf '%s' "$1" | od -A n -t x1 | tr -d ' \n'; }
record="09$(hexof 'Kappa Day')$(printf '00%.0s' $(seq 21))09$(hexof 'KAPPA.SCR')000000"
record+="0001010300110000000100000000000000000000"
python3 - "$supplied" "$record" "$T/expected.dat" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
for i in range(0, len(d), 64):
    d[i + 45] = 0
open(sys.argv[3], 'wb').write(bytes(d) + bytes.fromhex(sys.argv[2]))
PY
cmp -s "$dir/JUBILO.DAT" "$T/expected.dat" || fail "a holiday of its own: JUBILO.DAT is not as the editor writes it"
# The editor's refusals, in its words; nothing written.
printf 'holiday "Easter Sunday" on constant 04/05 E.SCR\n' >"$T/refused.txt"
check_eq "$(run "$dir" "$T/refused.txt")" 2 "an internal holiday defined: status"
check_eq "$(cat "$T/err")" "$T/refused.txt:1: \"Easter Sunday\": Unable to edit an internal holiday! Only its switch can be set (holiday NAME on|off)" \
    "an internal holiday defined"
cmp -s "$dir/JUBILO.DAT" "$T/expected.dat" || fail "a refused line: JUBILO.DAT changed"

# The whole board through its text: odd databases (reserved bytes, odd switch, lock and type
# values, names with bytes behind their length, an incomplete last record) exported, then
# imported into an empty folder and over the same board.
for seed in 1 2 3; do
    dir=$(newdir "odd$seed")
    python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$dir/JUBILO.INI" clear=4
    python3 "$JUBILO_SOURCE/tests/e2e/board.py" swp "$dir/JUBILO.SWP" '1|WELCOME|1|1|0|2|W1.SCR'
    python3 - "$seed" "$dir/JUBILO.DAT" <<'PY'
import random, sys
rng = random.Random(int(sys.argv[1]))
records = [bytearray(rng.randrange(256) for _ in range(64)) for _ in range(rng.randrange(1, 40))]
for r in records[::2]:  # every other one ordinary but for a few odd bytes
    name = b'Holiday %d' % rng.randrange(1000)
    r[0:31] = bytes([len(name)]) + name + bytes(30 - len(name))
    r[31:44] = b'\x05A.SCR' + bytes(7)
    r[44:54] = bytes([rng.choice([0, 1, 2]), rng.choice([0, 1, 7]), rng.randrange(5),
                      rng.randrange(13), 0, rng.randrange(32), 0, rng.randrange(6), 0,
                      rng.randrange(256)])
tail = bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 63])))
open(sys.argv[2], 'wb').write(b''.join(records) + tail)
PY
    check_eq "$(run "$dir" --export)" 0 "odd database $seed: export"
    cp "$T/out" "$T/odd.txt"
    fresh=$(newdir "fresh$seed")
    check_eq "$(run "$fresh" "$T/odd.txt")" 0 "odd database $seed: import into an empty folder"
    # (A new JUBILO.INI keeps the created defaults behind the lengths of the names the text
    # gives empty: its text is the same.)
    for f in JUBILO.SWP JUBILO.DAT; do
        cmp -s "$fresh/$f" "$dir/$f" || fail "odd database $seed: $f differs after an import into an empty folder"
    done
    run "$fresh" --export >/dev/null
    cmp -s "$T/out" "$T/odd.txt" || fail "odd database $seed: the new board exports another text"
    check_eq "$(run "$dir" "$T/odd.txt")" 0 "odd database $seed: import over the board"
    check_eq "$(cat "$T/out")" "JUBILO.INI: unchanged, JUBILO.SWP: unchanged, JUBILO.DAT: unchanged" \
        "odd database $seed: import over the board"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS"
