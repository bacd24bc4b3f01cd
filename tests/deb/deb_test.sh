#!/usr/bin/env bash
# The Debian package, as `make deb` builds it: built twice with the same files, lintian
# without an error or a warning left unexplained, its contents against the layout, and,
# unpacked into a scratch root, every command answering --help, the swapper checking a board
# with nothing of the root on PATH, the systemd units verified for a board's instance and
# the daily run's owner switch. Run by `make check-deb` (it takes minutes: two package builds).
set -u
cd "$(dirname "$0")/../.."
source=$PWD
T=$(mktemp -d /tmp/jubilo-deb-test.XXXXXX)
trap 'rm -rf "$T"' EXIT
source "$source/tests/e2e/checks.sh"
deb=build/deb
version=$(sed -nE 's/^project\(Jubilo VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
commands=(swapper manager convert52 convert50 board)

# The files of a package, one line each: mode, path and link target (no dates or sizes).
contents() { dpkg-deb -c "$1" | awk '{ $2 = $3 = $4 = $5 = ""; print }' | sed 's/  */ /g'; }

# ---- Built twice: the same files ----
for run in 1 2; do
    if ! make deb JOBS="${JOBS:-2}" >"$T/deb$run.log" 2>&1; then
        fail "make deb ($run): $(tail -20 "$T/deb$run.log")"
        exit 1
    fi
    contents "$deb/jubilo_${version}_amd64.deb" >"$T/contents$run"
done
diff "$T/contents1" "$T/contents2" >"$T/contents.diff" ||
    fail "two builds give different files:"$'\n'"$(cat "$T/contents.diff")"
package=$deb/jubilo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb/jubilo-dbgsym_${version}_$(dpkg --print-architecture).deb" ] || fail "no -dbgsym package"

# ---- lintian: no error, and every warning overridden in debian/ with its reason ----
lintian --fail-on error,warning "$deb"/jubilo_*.changes >"$T/lintian.out" 2>&1 ||
    fail "lintian:"$'\n'"$(cat "$T/lintian.out")"

# ---- The contents ----
{
    for c in "${commands[@]}"; do
        echo "lrwxrwxrwx ./usr/bin/jubilo-$c -> ../libexec/jubilo/$c"
        echo "-rwxr-xr-x ./usr/libexec/jubilo/$c"
        echo "-rw-r--r-- ./usr/share/man/man1/jubilo-$c.1.gz"
        echo "-rw-r--r-- ./usr/share/bash-completion/completions/jubilo-$c"
    done
    echo "-rwxr-xr-x ./usr/libexec/jubilo/pkunzip"
    echo "-rwxr-xr-x ./usr/libexec/jubilo/run-as-owner"
    for f in JUBILO.DAT Printer.Cde Printer.Nme cPrint.WIN; do
        echo "-rw-r--r-- ./usr/share/jubilo/$f"
    done
    for set in tools/holidays/*.txt; do
        echo "-rw-r--r-- ./usr/share/jubilo/holidays/${set##*/}"
    done
    for f in README.md.gz changelog.gz copyright; do
        echo "-rw-r--r-- ./usr/share/doc/jubilo/$f"
    done
    echo "-rw-r--r-- ./usr/share/lintian/overrides/jubilo"
    echo "-rw-r--r-- ./lib/systemd/system/jubilo-swapper@.service"
    echo "-rw-r--r-- ./lib/systemd/system/jubilo-swapper@.timer"
} | sort >"$T/expected"
grep -v '^d' "$T/contents1" | sed 's/ $//' | sort >"$T/files"
diff "$T/expected" "$T/files" >"$T/files.diff" ||
    fail "the package's files (< expected, > in the package):"$'\n'"$(cat "$T/files.diff")"
dpkg-deb -f "$package" Package Architecture Version Depends >"$T/fields"
grep -qx "Version: $version" "$T/fields" || fail "the version: $(cat "$T/fields")"
grep -q '^Depends: .*libc6' "$T/fields" || fail "no shared-library dependencies: $(cat "$T/fields")"

# ---- Unpacked: the commands run from the root, nothing of it on PATH ----
root=$T/root
dpkg -x "$package" "$root"
for c in "${commands[@]}"; do
    file "$root/usr/libexec/jubilo/$c" | grep -q ', stripped' || fail "$c is not stripped"
done
bare() { env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$@"; }
for c in "${commands[@]}"; do
    (cd "$T" && bare "$root/usr/bin/jubilo-$c" --help >"$T/$c.help" 2>&1) ||
        fail "jubilo-$c --help: $(cat "$T/$c.help")"
    check_eq "$(bare "$root/usr/bin/jubilo-$c" --version)" "jubilo-$c (Jubilo) $version" \
        "jubilo-$c --version"
    zcat "$root/usr/share/man/man1/jubilo-$c.1.gz" | grep -q '^\.SH DESCRIPTION' ||
        fail "jubilo-$c.1: no DESCRIPTION"
done
# A board in archive mode, laid out by the packaged board tool (with a holiday set, which it
# finds in the package's share folder), checked by the packaged swapper: it finds the
# packaged extractor beside itself.
board=$T/board
mkdir -p "$board/data" "$board/c/screens" "$board/c/disp" "$T/zip"
printf 'welcome\r\n' >"$T/zip/W1.BBS"
(cd "$T/zip" && zip -q -X "$board/c/screens/holiscrn.zip" W1.BBS)
cat >"$T/board.txt" <<'END'
source c:\screens
target c:\disp
archive holiscrn.zip
types ascii=BBS ansi=ANS graphic=RIP
slot WELCOME on - sequential W1.BBS
holidays from DE
holidays with-screens
END
cp "$root/usr/share/jubilo/JUBILO.DAT" "$board/data/"
(cd "$board/data" && bare JUBILO_DRIVE_C="$board/c" "$root/usr/bin/jubilo-board" "$T/board.txt" \
    >"$T/import.out" 2>&1) || fail "jubilo-board: $(cat "$T/import.out")"
(cd "$board/data" && bare "$root/usr/bin/jubilo-board" --export) | grep -q '^record "Whit Monday" off easter shift 50 ' ||
    fail "jubilo-board: holidays from DE added no Whit Monday"
(cd "$board/data" && bare JUBILO_DRIVE_C="$board/c" "$root/usr/bin/jubilo-swapper" --check \
    >"$T/check.out" 2>&1)
check_eq "$?" 0 "jubilo-swapper --check from the package: $(cat "$T/check.out")"

# ---- The units, for the board's instance, with the root's programs and man pages ----
instance=$(systemd-escape --path "$board/data")
mkdir "$T/units"
for kind in service timer; do
    sed "s|/usr/|$root/usr/|g" "$root/lib/systemd/system/jubilo-swapper@.$kind" \
        >"$T/units/jubilo-swapper@$instance.$kind"
done
grep -q '^Persistent=true$' "$T/units/jubilo-swapper@$instance.timer" || fail "the timer is not persistent"
MANPATH=$root/usr/share/man systemd-analyze verify "$T/units/jubilo-swapper@$instance.timer" \
    "$T/units/jubilo-swapper@$instance.service" >"$T/verify.out" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$T/verify.out")"

# ---- The daily run's owner switch: the folder's owner with its own groups, never root ----
if [ "$(id -u)" -eq 0 ]; then
    owner=nobody
    rao="$root/usr/libexec/jubilo/run-as-owner"
    chown -R "$owner" "$board"  # the group stays root's
    chmod 711 "$T"              # the owner passes through to the board and the programs
    check_eq "$("$rao" "$board/data" id -un)" "$owner" "run-as-owner in a folder of $owner"
    check_eq "$("$rao" "$board/data" id -G)" "$(id -G "$owner")" \
        "run-as-owner: the groups of $owner, not the folder's"
    # The service's own command line, %f the instance's folder as systemd puts it in: the
    # daily run as the board's user, with the packaged extractor beside the swapper.
    read -r -a daily <<<"$(sed -n 's/^ExecStart=//p' "$T/units/jubilo-swapper@$instance.service")"
    daily=("${daily[@]//%f/$board/data}")
    bare JUBILO_DRIVE_C="$board/c" "${daily[@]}" >"$T/daily.out" 2>&1
    check_eq "$?" 0 "the service's command: $(cat "$T/daily.out")"
    grep -q welcome "$board/c/disp/WELCOME.BBS" || fail "the daily run: no WELCOME.BBS"
    check_eq "$(stat -c %U:%G "$board/c/disp/WELCOME.BBS")" "$owner:$(id -gn "$owner")" \
        "the daily run's display file"
    mkdir "$T/rootowned"
    "$rao" "$T/rootowned" id -un >"$T/asroot.out" 2>&1
    check_eq "$?" 1 "run-as-owner in a folder of root: status"
    grep -q 'belongs to root' "$T/asroot.out" || fail "run-as-owner as root: $(cat "$T/asroot.out")"
    grep -qx 0 "$T/asroot.out" && fail "run-as-owner ran the command as root"
    chown -R root "$board"
else
    echo "SKIP: the owner switch needs root"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "deb: all passed"
