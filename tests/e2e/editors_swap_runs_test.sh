#!/usr/bin/env bash
# The swap database editor left open while the daily run goes on: the real swapper runs in the
# board folder twice while the manager shows the editor (it never waits for it), then the
# sysop changes one target's Last Copied and another target's sequence type and saves. The
# saved list keeps the runs' Last Copied for every target whose Last Copied the sysop left
# alone; the sysop's changes win.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
swapper="$JUBILO_BIN/swapper"
board() { python3 "$JUBILO_SOURCE/tests/e2e/board.py" "$@"; }

dir="$E2E_TMP/board"
mkdir -p "$dir/SCREENS" "$dir/DISP"
for s in W1 W2 W3 M1 M2 M3 N1 N2 N3; do printf '%s\r\n' "$s" >"$dir/SCREENS/$s.BBS"; done
board ini "$dir/JUBILO.INI" clear=2
# Three sequential targets, none copied yet.
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|0|W1.BBS,W2.BBS,W3.BBS' \
    '2|MENU|1|0|1|0|M1.BBS,M2.BBS,M3.BBS' '3|NEWS|1|0|1|0|N1.BBS,N2.BBS,N3.BBS'

e2e_start "$dir" "$manager"
e2e_wait_for "Jubilo! Database Management"
e2e_keys Down Enter
e2e_wait_for "Edit Target File Data"

# Two daily runs while the editor is open.
for run in 1 2; do
    (cd "$dir" && timeout 30 "$swapper" </dev/null >"$E2E_TMP/run$run.out" 2>&1)
    status=$?
    [ $status = 0 ] || e2e_fail "swapper run $run: status $status: $(cat "$E2E_TMP/run$run.out")"
done
expect_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-3)" "2 2 2" "Last Copied after the runs"
grep -q W2 "$dir/DISP/WELCOME.BBS" || e2e_fail "the runs did not swap WELCOME"

# Target 2: Last Copied 1. Target 3: the sequence type toggled to Random.
e2e_keys Down Enter
e2e_wait_for "Target File #2"
e2e_keys Down Down Down Down Enter
e2e_wait_for "Enter Last File Copied"
e2e_text "1"
e2e_keys Enter
e2e_wait_for "Last Copied:         1"
e2e_keys End Enter
e2e_wait_for "Edit Target File Data"
e2e_keys Down Enter
e2e_wait_for "Target File #3"
e2e_keys Down Down Down Enter
e2e_wait_for "Sequence Type:       Random"
e2e_keys End Enter
e2e_wait_for "Edit Target File Data"
e2e_keys End Enter
e2e_wait_for "Saving New Data. Are you sure?"
e2e_keys Enter
e2e_wait_for "Jubilo! Database Management"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "the manager's exit status"

expect_eq "$(board last "$dir/JUBILO.SWP" | cut -d' ' -f1-3)" "2 1 2" "Last Copied after the save"
python3 - "$dir/JUBILO.SWP" <<'PY' || e2e_fail "the sequence types after the save"
import sys
data = open(sys.argv[1], 'rb').read()
types = [data[n * 1544 + 62] for n in range(3)]
if len(data) != 30880 or types != [1, 1, 0]:
    print("size %d, sequence types %s" % (len(data), types))
    sys.exit(1)
PY

# The next run goes on from there: WELCOME's third screen, MENU's second.
(cd "$dir" && timeout 30 "$swapper" </dev/null >"$E2E_TMP/run3.out" 2>&1) ||
    e2e_fail "swapper run 3: $(cat "$E2E_TMP/run3.out")"
grep -q W3 "$dir/DISP/WELCOME.BBS" || e2e_fail "WELCOME's rotation started again"
grep -q M2 "$dir/DISP/MENU.BBS" || e2e_fail "MENU did not go on from the sysop's number"

echo "editors_swap_runs: ok"
