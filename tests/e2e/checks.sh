# The checks of an end-to-end test: each failed check is reported on standard error and
# counted in $failures, and the test goes on to its end, which fails when any did. Source
# this file.
#
#   fail MESSAGE                 report a failure
#   check_eq ACTUAL EXPECTED WHAT
#                                fail unless ACTUAL is EXPECTED
#   need_programs NAME...        end the test at once unless each NAME is a program of the
#                                build ($JUBILO_BIN/NAME)
#   need_commands NAME...        end the test at once unless each NAME is installed
#   board ARGS...                tests/e2e/board.py: a board's files from short descriptions
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }

need_programs() {
    local name
    for name in "$@"; do
        [ -x "$JUBILO_BIN/$name" ] || { echo "FAIL: no program $JUBILO_BIN/$name" >&2; exit 1; }
    done
}
need_commands() {
    local name
    for name in "$@"; do
        command -v "$name" >/dev/null || { echo "FAIL: $name is not installed" >&2; exit 1; }
    done
}
board() { python3 "$JUBILO_SOURCE/tests/e2e/board.py" "$@"; }
