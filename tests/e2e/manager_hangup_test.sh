#!/usr/bin/env bash
# The manager's terminal hung up (the tmux server or the session killed, as when an SSH
# session drops) while a question or a prompt is open: nothing more is written (the data
# files stay byte for byte, no temporary is left) and the process ends.
set -u
. "$(dirname "$0")/lib.sh"
manager="$JUBILO_BIN/manager"
board() { python3 "$JUBILO_SOURCE/tests/e2e/board.py" "$@"; }

# Every file of folder DIR with its checksum (the lock file is not counted).
sums() { (cd "$1" && find . -type f ! -name JUBILO.LCK | sort | xargs md5sum); }

# The manager started in the pane (the pane's shell runs it as its child).
manager_pid() {
    local shell
    shell=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')
    pgrep -P "$shell" -x manager
}
# "running" while process PID exists (a zombie counts as gone), else "gone".
state_of() {
    local s
    s=$(ps -o stat= -p "$1" 2>/dev/null)
    if [ -n "$s" ] && [ "${s#Z}" = "$s" ]; then echo running; else echo gone; fi
}

# Brings the manager in DIR to the open question or prompt named by AT.
open_at() {
    local dir=$1 at=$2
    e2e_start "$dir" "$manager"
    e2e_wait_for "Jubilo! Database Management"
    case $at in
        save-question)
            # Target 1's switch toggled, then OK: the save question waits (default Yes).
            e2e_keys Down Enter
            e2e_wait_for "Edit Target File Data"
            e2e_keys Enter
            e2e_wait_for "On/Off Switch:       On"
            e2e_keys Down Enter
            e2e_wait_for "On/Off Switch:       Off"
            e2e_keys End Enter
            e2e_wait_for "Edit Target File Data"
            e2e_keys End Enter
            e2e_wait_for "Saving New Data. Are you sure?"
            ;;
        title-prompt)
            # Add New Holiday: the name entered, the screen title typed but not entered.
            e2e_keys Down Down Enter
            e2e_wait_for "Add New Holiday"
            e2e_keys Enter
            e2e_wait_for "Enter Holiday Name"
            e2e_text "Hangup Day"
            e2e_keys Enter
            e2e_wait_for "Enter Screen Title"
            e2e_text "HANG"
            e2e_wait_for "HANG"
            ;;
    esac
}

n=0
for hangup in kill-server kill-session; do
    for at in save-question title-prompt; do
        n=$((n + 1))
        dir="$E2E_TMP/board$n"
        mkdir -p "$dir"
        board ini "$dir/JUBILO.INI"
        board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|2|W1.BBS,W2.BBS'
        board dat "$dir/JUBILO.DAT" 'XMAS.BBS|1|1|12|25'
        before=$(sums "$dir")
        open_at "$dir" "$at"
        pid=$(manager_pid)
        [ -n "$pid" ] || e2e_fail "$at: no manager process found"
        if [ "$hangup" = kill-server ]; then
            e2e_tmux kill-server
        else
            e2e_tmux kill-session -t "$E2E_SESSION"
        fi
        e2e_wait_eq gone "$hangup at the $at: the manager" state_of "$pid"
        after=$(sums "$dir")
        [ "$after" = "$before" ] ||
            e2e_fail "$hangup at the $at changed the board:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
    done
done

echo "manager_hangup: ok"
