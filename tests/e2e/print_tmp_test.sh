#!/usr/bin/env bash
# Print.Tmp as a symbolic link (to a file of the sysop's, or dangling): the print job replaces
# the link with a regular file of its own and never writes where the link points; the job is
# printed as always.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/print_lib.sh"

printf 'the sysop keeps this\n' >"$E2E_TMP/kept.txt"
cp "$E2E_TMP/kept.txt" "$E2E_TMP/kept.orig"

# CASE: the link's target.
for case in "link|$E2E_TMP/kept.txt" "dangling|$E2E_TMP/made-through-link"; do
    name=${case%%|*}
    target=${case#*|}
    board="$E2E_TMP/$name"
    mkdir -p "$board"
    cp "$JUBILO_SHARE/cPrint.WIN" "$JUBILO_SHARE/Printer.Nme" "$JUBILO_SHARE/Printer.Cde" "$board/"
    helper holidays "$board/JUBILO.DAT" small
    ln -s "$target" "$board/Print.Tmp"
    e2e_start "$board" env JUBILO_LPT1="file:$E2E_TMP/$name.prn" "$demo" 2015
    e2e_wait_for "Begin Printing"
    e2e_keys Enter
    expect_eq "$(e2e_wait_exit)" 0 "$name: exit status"
    e2e_wait_for "print demo done"
    [ -L "$board/Print.Tmp" ] && e2e_fail "$name: Print.Tmp is still a link"
    [ -f "$board/Print.Tmp" ] || e2e_fail "$name: Print.Tmp is no regular file"
    grep -q $'^\\[BON\\]A Total Of 6 Holidays!\\[BOFF\\]\r$' "$board/Print.Tmp" ||
        e2e_fail "$name: Print.Tmp does not hold the job"
    helper same "$golden/print_list_epson.golden" "$E2E_TMP/$name.prn" ||
        e2e_fail "$name: not the golden bytes"
    leftovers=$(cd "$board" && ls -A | grep -c '^\.jubilo-')
    expect_eq "$leftovers" 0 "$name: temporaries left"
done
cmp -s "$E2E_TMP/kept.txt" "$E2E_TMP/kept.orig" || e2e_fail "the link's target was written"
[ -e "$E2E_TMP/made-through-link" ] && e2e_fail "a file was made where the dangling link points"

echo "print_tmp: ok"
