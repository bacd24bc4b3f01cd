# The manager in tmux for the benches that measure what it sends to the terminal: the
# repository's build, a work folder and a tmux server of the bench's own, both removed at
# the end. Source this file.
#
#   tmux_ ARGS...          tmux on the bench's own socket
#   wait_for REGEX         wait (at most 20 s) until the pane shows REGEX
#   settled_size FILE      wait until FILE has stopped growing for half a second; print its size
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
manager="$root/build/bin/manager"
work=$(mktemp -d /tmp/jubilo-bench.XXXXXX)
socket="$work/tmux"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

wait_for() {
    local deadline=$((SECONDS + 20))
    until tmux_ capture-pane -p -t main | grep -qE -- "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "never saw: $1" >&2; exit 1; }
        sleep 0.1
    done
}

settled_size() {
    local last=-1 size
    while :; do
        size=$(stat -c %s "$1" 2>/dev/null || echo 0)
        [ "$size" -gt 0 ] && [ "$size" = "$last" ] && break
        last=$size
        sleep 0.5
    done
    echo "$size"
}
