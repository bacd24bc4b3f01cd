#!/usr/bin/env bash
# The swap database editor's OK while a real daily run holds the data folder: the swapper runs
# in archive mode beside an extractor that waits at a gate before it takes the screen out, so
# the run holds JUBILO.LCK for as long as the test keeps the gate shut. The save shows that it
# waits; Esc goes back to the editor with the edit kept and nothing written; OK again waits
# until the run is done, then saves the edit with the run's rotation kept.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
board() { python3 "$JUBILO_SOURCE/tests/e2e/board.py" "$@"; }
wait_line="The daily run is working here; saving when it is done"

dir="$E2E_TMP/board"
mkdir -p "$dir/SCREENS" "$dir/DISP" "$E2E_TMP/zip"
printf 'first\r\n' >"$E2E_TMP/zip/W1.BBS"
printf 'second\r\n' >"$E2E_TMP/zip/W2.BBS"
(cd "$E2E_TMP/zip" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" W1.BBS W2.BBS)
board ini "$dir/JUBILO.INI" archive=HOLISCRN.ZIP clear=1  # no clear code
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|0|W1.BBS,W2.BBS'

# The run's programs: the swapper, with the extractor it finds beside itself. The extractor
# says when it has started, waits until the gate is opened, then does the real work.
run="$E2E_TMP/run"
mkdir -p "$run"
cp "$JUBILO_BIN/swapper" "$run/swapper"
mkfifo "$run/gate"
cat >"$run/pkunzip" <<EOF
#!/bin/sh
: >"$run/extracting"
read go <"$run/gate"
exec "$JUBILO_BIN/pkunzip" "\$@"
EOF
chmod 755 "$run/pkunzip"

# Whether the screen shows TEXT: "shown" or "gone".
shows() { if e2e_screen | grep -qF -- "$1"; then echo shown; else echo gone; fi; }
extracting() { if [ -e "$run/extracting" ]; then echo yes; else echo no; fi; }
# Byte Offset of target 1 in JUBILO.SWP: 60 Flagged for Holiday, 63 Last Copied.
swp_byte() { od -An -tu1 -j "$1" -N1 "$dir/JUBILO.SWP" | tr -d ' '; }

e2e_start "$dir" "$manager"
e2e_wait_for "Jubilo! Database Management"
e2e_keys Down Enter
e2e_wait_for "Edit Target File Data"
# Target 1 flagged for the holiday, back to the list.
e2e_keys Enter
e2e_wait_for "Target File #1"
e2e_keys Down Down Enter
e2e_wait_for "Flagged for Holiday: On"
e2e_keys End Enter
e2e_wait_eq gone "the target menu closed" shows "Flagged for Holiday"

# The daily run starts and stops at its extraction, holding the lock.
(cd "$dir" && JUBILO_EXTRACT_SECONDS=600 exec "$run/swapper" </dev/null >"$E2E_TMP/run.out" 2>&1) &
runpid=$!
e2e_wait_eq yes "the run's extractor started" extracting
expect_eq "$(swp_byte 63)" 1 "the run's rotation, stored before its extraction"
before=$(md5sum <"$dir/JUBILO.SWP")

# OK, Yes: the save waits for the run; nothing is written.
e2e_keys End Enter
e2e_wait_for "Saving New Data. Are you sure\?"
e2e_keys Enter
e2e_wait_for "$wait_line"
e2e_wait_for "please wait - esc to go back without saving"
expect_eq "$(md5sum <"$dir/JUBILO.SWP")" "$before" "JUBILO.SWP while the save waits"

# Esc: back in the target list, the edit kept, nothing written, the run still at work.
e2e_keys Escape
e2e_wait_eq gone "the waiting box after Esc" shows "$wait_line"
e2e_wait_for "Edit Target File Data"
e2e_keys Home Enter
e2e_wait_for "Target File #1"
e2e_wait_for "Flagged for Holiday: On"
e2e_keys Escape
e2e_wait_eq gone "the target menu closed again" shows "Flagged for Holiday"
expect_eq "$(md5sum <"$dir/JUBILO.SWP")" "$before" "JUBILO.SWP after Esc"
kill -0 "$runpid" 2>/dev/null || e2e_fail "the run ended before its gate was opened: $(cat "$E2E_TMP/run.out")"

# OK, Yes again; the gate opens, the run ends, the save is made and the editor closes.
e2e_keys End Enter
e2e_wait_for "Saving New Data. Are you sure\?"
e2e_keys Enter
e2e_wait_for "$wait_line"
echo go >"$run/gate"
wait "$runpid"
status=$?
expect_eq "$status" 0 "the run's exit status ($(cat "$E2E_TMP/run.out"))"
e2e_wait_eq gone "the waiting box after the run" shows "$wait_line"
e2e_wait_for "Jubilo! Database Management"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "the manager's exit status"

expect_eq "$(stat -c %s "$dir/JUBILO.SWP")" 30880 "the size of JUBILO.SWP"
expect_eq "$(swp_byte 60)" 1 "target 1 flagged for the holiday (the sysop's edit)"
expect_eq "$(swp_byte 63)" 1 "target 1's Last Copied (the run's)"
expect_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'first\r' "the run's display file"
grep -q "WELCOME.BBS <- W1.BBS" "$E2E_TMP/run.out" || e2e_fail "the run's lines: $(cat "$E2E_TMP/run.out")"

echo "manager_save_wait: ok"
