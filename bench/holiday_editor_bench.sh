#!/usr/bin/env bash
# The manager with a full holiday database (700 records, a Friday-the-13th holiday among them)
# open in the holiday editor, in tmux at 80 x 25: the bytes sent to the terminal by one move of
# the highlight bar in the holiday list, and the manager's peak memory (/usr/bin/time -v)
# against its goal of 6 MiB. Nothing is printed, so libcups is never loaded.
# Run from the repository after a build: bench/holiday_editor_bench.sh
# Exit status 1 when the peak is over the goal.
set -euo pipefail

source "$(dirname "$0")/manager_tmux.sh"
make_holidays="$root/build/tools/make_holidays"

board="$work/board"
mkdir -p "$board"
{
    echo "Friday the 13th | JB3074FT.SCR | Internal | - | - | - | 0 | yes | on"
    for i in $(seq 1 699); do
        printf 'Holiday number %03d | H%03d.SCR | Constant | %d | %d | - | 0 | no | on\n' \
            "$i" "$i" $((i % 12 + 1)) $((i % 28 + 1))
    done
} >"$work/holidays.txt"
"$make_holidays" "$work/holidays.txt" "$board/JUBILO.DAT" >/dev/null

tmux_ new-session -d -s main -x 80 -y 25 -c "$board" \
    "TERM=xterm-256color /usr/bin/time -v -o $work/time.txt $manager; sleep 3600"
tmux_ set-option -t main status off >/dev/null
wait_for "Jubilo! Database Management"
tmux_ send-keys -t main Down Down Enter
wait_for "Add New Holiday"
tmux_ send-keys -t main l Enter
wait_for "Holiday List"
tmux_ send-keys -t main Down
sleep 0.5

# One move of the bar inside the window: Down from the second line to the third.
tmux_ pipe-pane -o -t main "cat >>$work/move.bytes"
tmux_ send-keys -t main Down
move=$(settled_size "$work/move.bytes")
tmux_ pipe-pane -t main
# One scroll at the end of the window, for comparison: from line 10 to line 11.
tmux_ send-keys -t main Down Down Down Down Down Down Down
sleep 0.5
tmux_ pipe-pane -o -t main "cat >>$work/scroll.bytes"
tmux_ send-keys -t main Down
scroll=$(settled_size "$work/scroll.bytes")
tmux_ pipe-pane -t main

tmux_ send-keys -t main Escape
sleep 0.2
tmux_ send-keys -t main Escape
sleep 0.2
tmux_ send-keys -t main Escape
deadline=$((SECONDS + 20))
until [ -s "$work/time.txt" ] && grep -q "Maximum resident" "$work/time.txt"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "the manager did not end" >&2; exit 1; }
    sleep 0.2
done
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
echo "holiday list of $(grep -c . "$work/holidays.txt") records"
echo "bytes sent by one move of the bar: $move"
echo "bytes sent by one scroll of the list: $scroll"
goal=$((6 * 1024))
echo "peak memory of the manager: $rss KB"
awk -v rss="$rss" -v goal="$goal" 'BEGIN {
    printf "peak against the goal of %d KB (6 MiB): %.2f (%s)\n", goal, rss / goal,
        rss <= goal ? "met" : "missed"
}'
[ "$rss" -le "$goal" ]
