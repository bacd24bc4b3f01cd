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
#   e2e_wait_for REGEX         wait until the screen matches
#   e2e_wait_row N TEXT        wait until row N is exactly TEXT (trailing blanks ignored)
#   e2e_wait_eq EXPECTED WHAT COMMAND...
#                              wait until COMMAND prints EXPECTED
#   e2e_wait_exit              wait until the program ends and the terminal has shown all of
#                              its output; prints its exit status
#   e2e_fail MESSAGE           report a failure with the screen, and exit 1
#   cols TEXT FROM TO          characters FROM..TO (1-based) of TEXT
#   e2e_screenshot URL FILE WIDTH HEIGHT
#                              headless Chromium's screenshot of URL in a window of WIDTH x
#                              HEIGHT, taken once the page has loaded, into FILE (none: failed)
#
# Every wait polls until E2E_TIMEOUT seconds (default 20) have passed, then fails. Each
# e2e_start runs its own tmux server on a new socket in E2E_TMP, so a server that is still
# going away is never reused; all servers are killed and the folder removed on exit.
set -u
export LC_ALL=C.UTF-8

E2E_SESSION=main
E2E_STATUS=""
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
E2E_TMP=$(mktemp -d /tmp/jubilo-e2e.XXXXXX)
E2E_SOCKET="$E2E_TMP/tmux.0"
E2E_SERVERS=()  # the process ids of the servers started, for the clean-up
# The pane's title once the program has ended: the terminal shows it only after all of the
# program's output, so a screen read after it sees the final picture.
E2E_DONE_TITLE=jubilo-e2e-done

e2e_tmux() { tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    local socket pid i
    for socket in "$E2E_TMP"/tmux.*; do
        [ -S "$socket" ] && tmux -S "$socket" kill-server >/dev/null 2>&1
    done
    for pid in "${E2E_SERVERS[@]}"; do
        for i in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_start() {
    local dir=$1
    shift
    e2e_tmux kill-server >/dev/null 2>&1
    E2E_SOCKET="$E2E_TMP/tmux.$((${#E2E_SERVERS[@]} + 1))"
    E2E_STATUS="$E2E_TMP/status.${#E2E_SERVERS[@]}"
    local cmd
    cmd=$(printf '%q ' "$@")
    # The pane shell writes the exit status, sets the pane title, and then idles, so the final
    # screen stays readable.
    local width=${E2E_COLS:-80} height=${E2E_ROWS:-25}
    e2e_tmux new-session -d -s "$E2E_SESSION" -x "$width" -y "$height" -c "$dir" \
        "TERM=xterm-256color; export TERM; $cmd; echo \$? > $(printf %q "$E2E_STATUS"); printf '\\033]2;%s\\033\\\\' $E2E_DONE_TITLE; exec sleep 3600" ||
        e2e_fail "tmux did not start"
    E2E_SERVERS+=("$(e2e_tmux display-message -p '#{pid}')")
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
    local regex=$1 deadline=$((SECONDS + E2E_TIMEOUT))
    until e2e_screen | grep -qE -- "$regex"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "screen never matched: $regex"
        sleep 0.1
    done
}

e2e_wait_row() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) row
    while :; do
        row=$(e2e_row "$1" | sed 's/ *$//')
        [ "$row" == "$2" ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "row $1: expected [$2], got [$row]"
        sleep 0.1
    done
}

e2e_wait_eq() {
    local expected=$1 what=$2 deadline=$((SECONDS + E2E_TIMEOUT)) actual
    shift 2
    while :; do
        actual=$("$@")
        [ "$actual" == "$expected" ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what: expected [$expected], got [$actual]"
        sleep 0.1
    done
}

e2e_wait_exit() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_STATUS" ] &&
        [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_title}')" == "$E2E_DONE_TITLE" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "program did not end"
        sleep 0.1
    done
    cat "$E2E_STATUS"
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

e2e_screenshot() {
    rm -f "$2"
    # As root Chromium needs --no-sandbox; its profile is the test's own.
    timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --user-data-dir="$E2E_TMP/chromium" --window-size="$3,$4" --screenshot="$2" "$1" \
        >/dev/null 2>&1
    [ -s "$2" ]
}
