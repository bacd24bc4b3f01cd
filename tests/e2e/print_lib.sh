# For the end-to-end tests of the print job, after lib.sh. Source this file.
#
#   $demo                  the print job's test program
#   helper ARGS...         tests/e2e/printer.py (holiday databases, byte escapes, ...)
#   $golden                the folder of the golden printouts
#   new_board NAME [SIZE]  a board folder in E2E_TMP with the product's files and a holiday
#                          database of SIZE (small by default); prints its path
# No CUPS scheduler is asked unless a test sets CUPS_SERVER again: LPT1 without a setting has
# no default destination.
demo="$JUBILO_TESTBIN/print_list_demo"
helper() { python3 "$JUBILO_SOURCE/tests/e2e/printer.py" "$@"; }
golden="$JUBILO_SOURCE/tests/e2e"
export CUPS_SERVER="$E2E_TMP/no-cups.sock"

new_board() {
    local board="$E2E_TMP/$1"
    mkdir -p "$board"
    cp "$JUBILO_SHARE/cPrint.WIN" "$JUBILO_SHARE/Printer.Nme" "$JUBILO_SHARE/Printer.Cde" "$board/"
    helper holidays "$board/JUBILO.DAT" "${2:-small}"
    echo "$board"
}
