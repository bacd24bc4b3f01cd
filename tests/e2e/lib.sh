# Helpers for end-to-end tests: start a program in a folder inside tmux at 80 x 25, send keys,
# read the screen (text, colours, cursor) and the exit status. Source this file.
#
#   e2e_start DIR COMMAND...   start COMMAND in DIR; the pane stays after it ends
#                              (E2E_COLS and E2E_ROWS set another size than 80 x 25)
#   e2e_keys KEY...            tmux send-keys (names such as Enter, Escape, Down, C-j)
#   e2e_text TEXT              send TEXT literally
#   e2e_screen [-e]            the pane's 25 rows (-e: with colour escapes)
#   e2e_row N                  row N (1-based) of the screen
#   e2e_cursor                 the cursor as "X,Y" (1-based)
#   e2e_wait_for REGEX         wait until the screen matches (fails after ~10 s)
#   e2e_wait_exit              wait until the program ends; prints its exit status
#   e2e_fail MESSAGE           report a failure with the screen, and exit 1
#   cols TEXT FROM TO          characters FROM..TO (1-based) of TEXT
set -u
export LC_ALL=C.UTF-8

E2E_SOCKET="jubilo-e2e-$$-$RANDOM"
E2E_SESSION=main
E2E_STATUS=""
E2E_TMP=$(mktemp -d /tmp/jubilo-e2e.XXXXXX)

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_start() {
    local dir=$1
    shift
    E2E_STATUS="$E2E_TMP/status.$RANDOM"
    local cmd
    cmd=$(printf '%q ' "$@")
    # The pane shell writes the exit status and then idles, so the final screen stays readable.
    local width=${E2E_COLS:-80} height=${E2E_ROWS:-25}
    e2e_tmux new-session -d -s "$E2E_SESSION" -x "$width" -y "$height" -c "$dir" \
        "TERM=xterm-256color; export TERM; $cmd; echo \$? > $E2E_STATUS; exec sleep 3600"
    e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
    e2e_tmux resize-window -t "$E2E_SESSION" -x "$width" -y "$height" >/dev/null 2>&1 || true
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION" "$@"; }

e2e_row() { e2e_screen | sed -n "${1}p"; }

e2e_cursor() {
    e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}' |
        awk '{print $1 + 1 "," $2 + 1}'
}

e2e_wait_for() {
    local regex=$1 i
    for i in $(seq 1 100); do
        e2e_screen | grep -qE -- "$regex" && return 0
        sleep 0.1
    done
    e2e_fail "screen never matched: $regex"
}

e2e_wait_exit() {
    local i
    for i in $(seq 1 100); do
        if [ -s "$E2E_STATUS" ]; then
            cat "$E2E_STATUS"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "program did not end"
}

cols() {
    local text=$1
    printf '%s\n' "${text:$(($2 - 1)):$(($3 - $2 + 1))}"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    e2e_screen >&2 || true
    echo "----------------" >&2
    exit 1
}

# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
    [ "$1" == "$2" ] || e2e_fail "$3: expected [$2], got [$1]"
}
