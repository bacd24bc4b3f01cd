# Running a program as a user without privileges, for the tests of what such a user may and may
# not do (CI runs as root, who may do everything). Source this file after lib.sh or checks.sh.
#
#   unpriv_setup           finds the user: the running user when that is not root, else
#                          "nobody"; sets UNPRIV_USER, UNPRIV_UID and UNPRIV_GID. When no such
#                          user can be had it prints one "SKIP: ..." line and returns 1.
#   unpriv_own PATH...     gives PATH (and all below it) to the user and lets the user pass
#                          through the folders above it; nothing when not root
#   unpriv_bin DIR         prints a folder holding the programs of DIR that the user can run:
#                          DIR itself when the user reaches it, else a copy in a folder of the
#                          test's own
#   unpriv_run CMD...      runs CMD as the user, with no supplementary groups and the
#                          environment kept; its exit status is CMD's

UNPRIV_USER="" UNPRIV_UID="" UNPRIV_GID=""

unpriv_setup() {
    if [ "$(id -u)" -ne 0 ]; then
        UNPRIV_USER=$(id -un) UNPRIV_UID=$(id -u) UNPRIV_GID=$(id -g)
        return 0
    fi
    local entry
    if ! entry=$(getent passwd nobody) || ! command -v setpriv >/dev/null; then
        echo "SKIP: no unprivileged user (nobody, with setpriv) on this machine: the permission cases are not run"
        return 1
    fi
    UNPRIV_USER=nobody
    UNPRIV_UID=$(echo "$entry" | cut -d: -f3)
    UNPRIV_GID=$(echo "$entry" | cut -d: -f4)
}

unpriv_own() {
    [ "$(id -u)" -eq 0 ] || return 0
    local path dir
    for path in "$@"; do
        chown -R "$UNPRIV_UID:$UNPRIV_GID" -- "$path"
        dir=$(dirname -- "$(realpath -- "$path")")
        while [ "$dir" != / ]; do
            chmod o+x -- "$dir" 2>/dev/null || true
            dir=$(dirname -- "$dir")
        done
    done
}

unpriv_run() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
        return
    fi
    setpriv --reuid="$UNPRIV_UID" --regid="$UNPRIV_GID" --clear-groups -- "$@"
}

unpriv_bin() {
    local dir=$1 copy
    if unpriv_run test -x "$dir/$(ls -- "$dir" | head -n 1)" 2>/dev/null; then
        echo "$dir"
        return
    fi
    copy=$(mktemp -d "${E2E_TMP:-/tmp}/bin.XXXXXX")
    cp -a -- "$dir"/. "$copy"/
    chmod -R a+rX -- "$copy"
    unpriv_own "$copy"
    echo "$copy"
}
