#!/usr/bin/env bash
# The configuration editor in tmux at 80 x 25: the bytes and the screen rows sent to the
# terminal by one move of the highlight bar in the form, by opening the Sysop Name prompt over
# the form, and by closing it with a new value, against the goal of the prompt's rows only (the
# box and its shadow, rows 6 to 10). The form closes under its prompts, as every menu does
# (nothing of a menu stays on the screen once it ends), so the rows the form covered are sent
# too: the renderer sends only the cells that differ, and those do. The script says which rows
# miss the goal; it ends with status 1 only when a move of the bar sends rows beyond the two
# it touches.
# Run from the repository after a build: bench/prompt_box_bench.sh
set -euo pipefail

source "$(dirname "$0")/manager_tmux.sh"

# Sends KEYS and records what the terminal is sent until the pane shows REGEX; prints
# "bytes rows" with the rows as a comma-separated list.
measure() {
    local file="$work/$1.bytes" regex=$2
    shift 2
    tmux_ pipe-pane -o -t main "cat >>$file"
    tmux_ send-keys -t main "$@"
    wait_for "$regex"
    settled_size "$file" >/dev/null
    tmux_ pipe-pane -t main
    python3 - "$file" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
rows = sorted({int(m.group(1)) for m in re.finditer(rb'\x1b\[(\d+);\d+H', data)})
print(len(data), ','.join(map(str, rows)))
PY
}

board="$work/board"
mkdir -p "$board"
tmux_ new-session -d -s main -x 80 -y 25 -c "$board" "TERM=xterm-256color $manager; sleep 3600"
tmux_ set-option -t main status off >/dev/null
wait_for "Jubilo! Database Management"
tmux_ send-keys -t main Enter
wait_for "Configure JUBILO.INI"
sleep 0.5

read -r move_bytes move_rows < <(measure move "." Down)
tmux_ send-keys -t main Up
sleep 0.5
read -r open_bytes open_rows < <(measure open "Enter Sysop Name" Enter)
tmux_ send-keys -t main -l "X"
sleep 0.5
read -r close_bytes close_rows < <(measure close "Sysop Name: +X " Enter)

echo "one move of the bar in the form: $move_bytes bytes, rows $move_rows"
echo "opening the Sysop Name prompt: $open_bytes bytes, rows $open_rows"
echo "closing it with a new value: $close_bytes bytes, rows $close_rows"
for what in open close; do
    rows=${what}_rows
    outside=""
    for row in ${!rows//,/ }; do
        if [ "$row" -lt 6 ] || [ "$row" -gt 10 ]; then outside="$outside $row"; fi
    done
    if [ -n "$outside" ]; then
        echo "$what: goal not met: rows$outside lie outside the prompt's rows 6 to 10 (the form the prompt replaces)"
    else
        echo "$what: goal met"
    fi
done
[ "$(tr ',' '\n' <<<"$move_rows" | wc -l)" -le 2 ] || { echo "a bar move sent more than its two rows" >&2; exit 1; }
