#!/usr/bin/env bash
# The holiday database editor in a real terminal (tmux, 80 x 25) on 10 June 2026 (faked; the
# year has three Fridays the 13th: February, March and November), on board folders whose
# JUBILO.DAT is compared byte for byte afterwards: an edit saved with OK and Yes; the ways out
# that write nothing; the refusals of internal and author-locked holidays; adding and deleting
# a holiday; the three orders of the list; a database too big to open.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
make_holidays="$JUBILO_BIN/../tools/make_holidays"
[ -x "$manager" ] || e2e_fail "no program $manager"
[ -x "$make_holidays" ] || e2e_fail "no program $make_holidays"
command -v faketime >/dev/null || e2e_fail "faketime is not installed"

# The board's holidays, in file order. In 2026 the Friday holiday has the lines 03/13, 11/13
# and 02/13 (its own line last), so the list has nine lines.
cat >"$E2E_TMP/holidays.txt" <<'EOF'
Friday the 13th | JB3074FT.SCR | Internal | -        | -      | -   | 0 | yes | on
Christmas Day   | XMAS.SCR     | Constant | December | 25     | -   | 0 | yes | on
Zulu Day        | ZULU.SCR     | Constant | June     | 1      | -   | 0 | no  | on
apple day       | APPLE.SCR    | Constant | January  | 1      | -   | 0 | no  | off
Mother's Day    | MOTHERS.SCR  | Variable | May      | Sunday | 2nd | 0 | no  | on
Birthday        | BIRTHDAY.SCR | Default  | -        | -      | -   | 0 | no  | on
Christmas Eve   | XMASEVE.SCR  | Constant | December | 24     | -   | 0 | no  | on
EOF
original="$E2E_TMP/original.dat"
"$make_holidays" "$E2E_TMP/holidays.txt" "$original" >/dev/null || e2e_fail "make_holidays failed"

# The list lines (text columns 20 to 59 of the pick list, rows 9 to 17) in file order.
file_order=$(cat <<'EOF'
03/13 Friday the 13th                On
11/13 Friday the 13th                On
02/13 Friday the 13th                On
12/25 Christmas Day                  On
06/01 Zulu Day                       On
01/01 apple day                      Off
05/10 Mother's Day                   On
      Birthday                       On
12/24 Christmas Eve                  On
EOF
)

# A board folder NAME with the original database; prints its path.
new_board() {
    local dir="$E2E_TMP/$1"
    mkdir -p "$dir"
    cp "$original" "$dir/JUBILO.DAT"
    echo "$dir"
}

# The manager in DIR on 10 June 2026, on the holiday editor's option menu.
open_editor() {
    e2e_start "$1" env NO_FAKE_STAT=1 faketime '2026-06-10 08:00:00' "$manager"
    e2e_wait_for "Jubilo! Database Management"
    e2e_keys Down Down Enter
    e2e_wait_for "Add New Holiday"
}

# Esc, then a pause longer than the lone-Esc timeout, so the next key is not read with it.
escape() {
    e2e_keys Escape
    sleep 0.2
}

# From the option menu: Esc to the main menu, Esc to the end; the exit code must be 0.
leave() {
    escape
    e2e_wait_for "Jubilo! Database Management"
    escape
    expect_eq "$(e2e_wait_exit)" 0 "exit code"
}

# An option by its hot key (a, e, d, s, l, p), waiting for what it opens.
option() {
    e2e_text "$1"
    e2e_keys Enter
    e2e_wait_for "$2"
}

# A line of the open pick list by the beginning of its text, and Enter.
pick() {
    e2e_text "$1"
    e2e_keys Enter
}

# Item N of the edit form (the form keeps its selection, so from the first item).
form_item() {
    e2e_keys Home
    local i
    for ((i = 1; i < $1; i++)); do e2e_keys Down; done
    e2e_keys Enter
}

# The nine lines of the open pick list.
list_lines() {
    local y
    for y in $(seq 9 17); do cols "$(e2e_row "$y")" 20 59 | sed 's/ *$//'; done
}
expect_list() { e2e_wait_eq "$1" "$2" list_lines; }

# The answer to the Yes/No question on the screen, by its hot key (none: the default).
answer() {
    e2e_wait_for "$1"
    [ -n "$2" ] && e2e_text "$2"
    e2e_keys Enter
}

# Dismisses the message MESSAGE.
message() {
    e2e_wait_for "$1"
    e2e_wait_for "press any key to continue"
    e2e_keys Enter
}

inode() { stat -c %i "$1/JUBILO.DAT"; }

# Python over the original records: "edit N OFFSET BYTES-HEX ..." writes record N's bytes at
# OFFSET; "drop N" removes record N; "add HEX" appends a record.
expected() {
    python3 - "$original" "$@" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
args = sys.argv[2:]
out = sys.stdout.buffer
while args:
    op = args.pop(0)
    if op == 'edit':
        n, offset, value = int(args.pop(0)), int(args.pop(0)), bytes.fromhex(args.pop(0))
        at = (n - 1) * 64 + offset
        data[at:at + len(value)] = value
    elif op == 'drop':
        n = int(args.pop(0))
        del data[(n - 1) * 64:n * 64]
    elif op == 'add':
        data += bytes.fromhex(args.pop(0))
out.write(bytes(data))
EOF
}
expect_file() {  # expect_file DIR WHAT [expected-ops...]
    local dir=$1 what=$2
    shift 2
    expected "$@" >"$E2E_TMP/expected.dat"
    cmp -s "$dir/JUBILO.DAT" "$E2E_TMP/expected.dat" || {
        od -A d -t x1 "$dir/JUBILO.DAT" >&2
        e2e_fail "$what: JUBILO.DAT is not as expected"
    }
}
hex() { printf '%s' "$1" | od -A n -t x1 | tr -d ' \n'; }

# An edit saved: Zulu Day (record 3) renamed "Zed Day" and switched off, OK, Yes (the
# default). The name's bytes behind its new length keep what the record held.
board=$(new_board edit)
open_editor "$board"
option e "Select Holiday To Edit"
expect_list "$file_order" "the edit list"
pick 06/01
e2e_wait_for "Holiday Name:  Zulu Day"
form_item 1
e2e_wait_for "Enter Holiday Name"
e2e_text "Zed Day"
e2e_keys Enter
e2e_wait_for "Holiday Name:  Zed Day"
form_item 4
e2e_wait_for "On/Off Switch: Off"
e2e_keys End Enter
answer "Saving New Holiday. Are you sure?" ""
e2e_wait_for "Add New Holiday"
option l "Holiday List"
expect_list "$(sed "s|^06/01 Zulu Day .*|$(printf '06/01 %-31sOff' 'Zed Day')|" <<<"$file_order")" \
    "the list after the edit"
escape
leave
expect_file "$board" "edit saved" edit 3 0 "07$(hex 'Zed Day')" edit 3 45 00
e2e_tmux kill-server

# Every way out that writes nothing, and the refusals: the file is not even rewritten.
board=$(new_board refuse)
before=$(inode "$board")
open_editor "$board"
for way in cancel escape no; do
    option e "Select Holiday To Edit"
    pick 06/01
    e2e_wait_for "Holiday Name:  Zulu Day"
    form_item 4
    e2e_wait_for "On/Off Switch: Off"
    case $way in
        cancel)
            e2e_keys End Up Enter
            answer "Exit Without Saving. Are you sure?" y
            ;;
        escape)
            escape
            answer "Exiting Without Saving. Are you sure?" y
            ;;
        no)
            e2e_keys End Enter
            answer "Saving New Holiday. Are you sure?" n
            ;;
    esac
    e2e_wait_for "Add New Holiday"
done
# The Friday holiday from its second line: that line's date, and no change taken.
option e "Select Holiday To Edit"
pick 11/13
e2e_wait_for "Month:         November"
e2e_wait_for "Day:           13"
form_item 1
message "Unable to edit an internal holiday!"
form_item 6
message "Unable to edit an internal holiday!"
escape
answer "Exiting Without Saving. Are you sure?" y
e2e_wait_for "Add New Holiday"
# An author-locked holiday: the name is refused; the lock and the switch may change (not
# kept here: Esc and Yes).
option e "Select Holiday To Edit"
pick 12/25
e2e_wait_for "Holiday Name:  Christmas Day"
form_item 1
message "Unable to edit holiday. Author lock!"
form_item 7
message "Unable to edit holiday. Author lock!"
form_item 3
e2e_wait_for "Author Lock:   No"
form_item 4
e2e_wait_for "On/Off Switch: Off"
escape
answer "Exiting Without Saving. Are you sure?" y
e2e_wait_for "Add New Holiday"
option d "Select Holiday To Delete"
pick 02/13
message "Unable to delete an internal holiday!"
e2e_wait_for "Add New Holiday"
option d "Select Holiday To Delete"
pick 12/25
message "Unable to delete selected holiday. Locked by Author!"
e2e_wait_for "Add New Holiday"
# Delete answered No (the default).
option d "Select Holiday To Delete"
pick 06/01
answer "OK to delete Zulu Day?" ""
e2e_wait_for "Add New Holiday"
option l "Holiday List"
expect_list "$file_order" "the list after the ways out"
escape
leave
expect_file "$board" "nothing saved"
expect_eq "$(inode "$board")" "$before" "JUBILO.DAT never replaced"
e2e_tmux kill-server

# Adding: name, title (stored in capitals), Constant, March, a day March lacks and then 17,
# shift 1, Yes. The list shows it on the 18th.
board=$(new_board add)
open_editor "$board"
option a "Enter Holiday Name"
e2e_text "Kappa Day"
e2e_keys Enter
e2e_wait_for "Enter Screen Title"
e2e_text "kappa.scr"
e2e_keys Enter
e2e_wait_for "Select Holiday Type"
e2e_keys Enter
e2e_wait_for "Select Month"
e2e_text m
e2e_keys Enter
e2e_wait_for "Enter Day in the Month"
e2e_text 32
e2e_keys Enter
message "Valid days in March are 1 thru 31!"
e2e_wait_for "Enter Day in the Month"
e2e_text 17
e2e_keys Enter
e2e_wait_for "Enter Days to Shift"
e2e_text 1
e2e_keys Enter
answer "OK to add new holiday to database?" ""
e2e_wait_for "Add New Holiday"
option l "Holiday List"
e2e_wait_for "$(printf '03/18 %-31sOn' 'Kappa Day')"
escape
leave
record="09$(hex 'Kappa Day')$(printf '00%.0s' $(seq 21))"          # name, 31 bytes
record+="09$(hex 'KAPPA.SCR')000000"                                 # title, 13 bytes
record+="0001010300110000000100000000000000000000"                  # lock .. reserved
expect_file "$board" "holiday added" add "$record"
e2e_tmux kill-server

# Adding an Easter holiday: the type list offers the five types; Easter asks for the shift
# alone (39: Ascension, on 14 May 2026). The form shows the type and its shift, and n/a for
# the month, day and week it does not use.
board=$(new_board easter)
open_editor "$board"
option a "Enter Holiday Name"
e2e_text "Ascension"
e2e_keys Enter
e2e_wait_for "Enter Screen Title"
e2e_text "ascend.scr"
e2e_keys Enter
e2e_wait_for "Select Holiday Type"
for type in Constant Variable Easter "Orthodox Easter" "Weekday after"; do
    e2e_wait_for "$type"
done
e2e_keys Down Down Enter
e2e_wait_for "Enter Days to Shift"
e2e_text 39
e2e_keys Enter
answer "OK to add new holiday to database?" ""
e2e_wait_for "Add New Holiday"
option e "Select Holiday To Edit"
pick 05/14
e2e_wait_for "Screen Type:   Easter"
for item in "Month:         n/a" "Day:           n/a" "Week:          n/a" "Shift:         39"; do
    e2e_wait_for "$item"
done
escape
e2e_wait_for "Add New Holiday"
leave
record="09$(hex 'Ascension')$(printf '00%.0s' $(seq 21))"          # name, 31 bytes
record+="0A$(hex 'ASCEND.SCR')0000"                                 # title, 13 bytes
record+="00010400000000000027$(printf '00%.0s' $(seq 10))"        # lock .. shift, reserved
expect_file "$board" "Easter holiday added" add "$record"
e2e_tmux kill-server

# Deleting apple day (record 4) with Yes.
board=$(new_board delete)
open_editor "$board"
option d "Select Holiday To Delete"
pick 01/01
answer "OK to delete apple day?" y
e2e_wait_for "Add New Holiday"
option l "Holiday List"
e2e_wait_for "12/24 Christmas Eve"
expect_eq "$(e2e_screen | grep -c 'apple day')" 0 "apple day gone from the list"
escape
leave
expect_file "$board" "holiday deleted" drop 4
e2e_tmux kill-server

# The orders: by name (capitals before small letters, "Christmas Day" before "Christmas
# Eve"), back to file order, by date (the Default holiday first), and back again: the
# records in file order, the Friday lines as the date order left them. Sorting writes
# nothing.
board=$(new_board sort)
before=$(inode "$board")
open_editor "$board"
sort_by() {
    option s "Select Method To Sort"
    e2e_keys Home
    local i
    for ((i = 1; i < $1; i++)); do e2e_keys Down; done
    e2e_keys Enter
    e2e_wait_for "Add New Holiday"
    option l "Holiday List"
}
option l "Holiday List"
expect_list "$file_order" "file order"
escape
sort_by 2
expect_list "$(cat <<'EOF'
      Birthday                       On
12/25 Christmas Day                  On
12/24 Christmas Eve                  On
03/13 Friday the 13th                On
11/13 Friday the 13th                On
02/13 Friday the 13th                On
05/10 Mother's Day                   On
06/01 Zulu Day                       On
01/01 apple day                      Off
EOF
)" "by name"
escape
sort_by 1
expect_list "$file_order" "no sort after the name order"
escape
sort_by 3
expect_list "$(cat <<'EOF'
      Birthday                       On
01/01 apple day                      Off
02/13 Friday the 13th                On
03/13 Friday the 13th                On
05/10 Mother's Day                   On
06/01 Zulu Day                       On
11/13 Friday the 13th                On
12/24 Christmas Eve                  On
12/25 Christmas Day                  On
EOF
)" "by date"
escape
sort_by 1
expect_list "$(cat <<'EOF'
02/13 Friday the 13th                On
03/13 Friday the 13th                On
11/13 Friday the 13th                On
12/25 Christmas Day                  On
06/01 Zulu Day                       On
01/01 apple day                      Off
05/10 Mother's Day                   On
      Birthday                       On
12/24 Christmas Eve                  On
EOF
)" "no sort after the date order"
escape
leave
expect_file "$board" "sorting"
expect_eq "$(inode "$board")" "$before" "JUBILO.DAT never replaced by sorting"
e2e_tmux kill-server

# A database of 701 records is not opened: its message, and the file as it was.
board="$E2E_TMP/big"
mkdir -p "$board"
python3 -c '
import sys
rec = lambda n: bytes([len(n)]) + n + bytes(30 - len(n)) + bytes([1, 72]) + bytes(11) + bytes([0, 1, 1, 1, 0, 1, 0]) + bytes(13)
sys.stdout.buffer.write(b"".join(rec(b"H%d" % i) for i in range(701)))' >"$board/JUBILO.DAT"
cp "$board/JUBILO.DAT" "$E2E_TMP/big.dat"
e2e_start "$board" env NO_FAKE_STAT=1 faketime '2026-06-10 08:00:00' "$manager"
e2e_wait_for "Jubilo! Database Management"
e2e_keys Down Down Enter
message "Unable to edit JUBILO.DAT: it holds more than 700 holidays!"
e2e_wait_for "Jubilo! Database Management"
expect_eq "$(e2e_screen | grep -c "Add New Holiday")" 0 "no option menu"
escape
expect_eq "$(e2e_wait_exit)" 0 "exit code"
cmp -s "$board/JUBILO.DAT" "$E2E_TMP/big.dat" || e2e_fail "the big database was changed"
echo "editors_holiday: ok"
