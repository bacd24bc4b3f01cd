# The checks of an end-to-end test: each failed check is reported on standard error and
# counted in $failures, and the test goes on to its end, which fails when any did. Source
# this file.
#
#   fail MESSAGE                 report a failure
#   check_eq ACTUAL EXPECTED WHAT
#                                fail unless ACTUAL is EXPECTED
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
