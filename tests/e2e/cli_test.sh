#!/usr/bin/env bash
# The programs' command line and the installed tree. Every program answers --help and
# --version on standard output with exit 0 before anything of it starts: nothing is made in
# the current directory (no data file, no lock), and in a terminal nothing is drawn. A
# program that takes no arguments refuses any other, saying what is wrong, with its usage and
# exit 2 (64 for the converters), touching nothing; the swapper's modes and the board tool
# refuse what they do not take the same way. --version and every such message name the
# command as installed. The install (cmake --install with DESTDIR): its layout,
# the jubilo-* links that run their programs, a man page, and an installed swapper in archive
# mode that finds the extractor beside itself in libexec.
set -u
export LC_ALL=C.UTF-8
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# The command a program is installed as (pkunzip and run-as-owner are no commands: they stay
# in libexec).
command_of() { case $1 in pkunzip | run-as-owner) echo "$1" ;; *) echo "jubilo-$1" ;; esac; }

version=$(sed -nE 's/^project\(Jubilo VERSION ([0-9.]+).*/\1/p' "$JUBILO_SOURCE/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# The programs that take no arguments, those that take their own, and the commands installed
# into bin (board where the build has it).
no_arguments=(swapper manager convert52 convert50)
programs=("${no_arguments[@]}" pkunzip run-as-owner)
commands=("${no_arguments[@]}")
if [ -x "$JUBILO_BIN/board" ]; then
    programs+=(board)
    commands+=(board)
fi
for p in "${programs[@]}"; do
    [ -x "$JUBILO_BIN/$p" ] || fail "no program $JUBILO_BIN/$p"
done

# Runs PROGRAM ARGS... without a terminal in a new empty folder; output in $T/NAME.out and
# $T/NAME.err, the folder in $T/NAME.dir. Prints the exit code.
run_bare() {
    local name=$1
    shift
    mkdir "$T/$name.dir"
    (cd "$T/$name.dir" && timeout 20 "$@" </dev/null >"$T/$name.out" 2>"$T/$name.err")
    echo $?
}

# ---- --help and --version, without a terminal and in no board ----
for p in "${programs[@]}"; do
    for option in --help --version; do
        name="$p$option"
        check_eq "$(run_bare "$name" "$JUBILO_BIN/$p" "$option")" 0 "exit code of $p $option"
        check_eq "$(listing "$T/$name.dir")" "" "$p $option leaves the folder empty"
        [ -s "$T/$name.err" ] && fail "$p $option: standard error: $(cat "$T/$name.err")"
        grep -q $'\033' "$T/$name.out" && fail "$p $option: terminal codes on standard output"
    done
    command=$(command_of "$p")
    check_eq "$(cat "$T/$p--version.out")" "$command (Jubilo) $version" "$p --version"
    head -1 "$T/$p--help.out" | grep -qi "^usage: $command " || fail "$p --help: no usage line first"
done
for p in "${no_arguments[@]}"; do
    check_eq "$(head -1 "$T/$p--help.out")" "Usage: jubilo-$p [--help] [--version]" "$p --help usage"
done
# What each help text has to tell: the data files, the exit statuses, the settings read.
while read -r p needed; do
    for word in $needed; do
        grep -qF -- "$word" "$T/$p--help.out" || fail "$p --help does not tell of $word"
    done
done <<'EOF'
swapper JUBILO.INI JUBILO.SWP JUBILO.DAT JUBILO.LCK JUBILO_DRIVE_X JUBILO_MAX_SCREEN_BYTES JUBILO_EXTRACT_SECONDS NO_COLOR
manager JUBILO.INI JUBILO.SWP JUBILO.DAT JUBILO_DRIVE_X NO_COLOR JUBILO_MOUSE JUBILO_LPT1 JUBILO_COM4
convert52 JUBILO.SWP JubilOld.Swp JUBILO.LCK NO_COLOR
convert50 JUBILO.DAT JUBILO.INI Swap.Dat JubilOld JUBILO.LCK NO_COLOR
pkunzip JUBILO_DRIVE_X JUBILO_MAX_SCREEN_BYTES --help --version
EOF
for status in 0 1 2 10 11 12 13; do
    grep -qE "^  $status +[a-z]" "$T/swapper--help.out" || fail "swapper --help: no exit status $status"
done

# The converters' statuses: a lock held elsewhere, a usage error, and the runtime error that
# none of them can be taken for.
for p in convert52 convert50; do
    for status in 0 12 64 N; do
        grep -qE "^  $status +[a-z\"]" "$T/$p--help.out" || fail "$p --help: no exit status $status"
    done
done

# ---- Anything else: what is wrong, then the usage lines; exit 2 (64 for the converters,
# whose runtime errors may exit 2), nothing touched ----
usage_status() { case $1 in convert*) echo 64 ;; *) echo 2 ;; esac; }
# The usage lines of each program: its --help up to the first empty line.
usage_of() { sed '/^$/q' "$T/$1--help.out" | sed '/^$/d'; }
for mode in --preview --check --show; do
    grep -q "^  or:  jubilo-swapper $mode" <(usage_of swapper) || fail "swapper usage: no $mode"
done
bad=0
# refused PROGRAM FIRST-LINE ARGUMENT...: run in an empty folder, the program ends with its
# usage status, writing FIRST-LINE and then its usage lines on standard error, nothing else.
refused() {
    local p=$1 why=$2 name="$1.bad$((++bad))"
    shift 2
    check_eq "$(run_bare "$name" "$JUBILO_BIN/$p" "$@")" "$(usage_status "$p")" "exit code of $p $*"
    check_eq "$(cat "$T/$name.err")" "$why"$'\n'"$(usage_of "$p")" "$p $*: stderr"
    [ -s "$T/$name.out" ] && fail "$p $*: standard output: $(cat "$T/$name.out")"
    check_eq "$(listing "$T/$name.dir")" "" "$p $* leaves the folder empty"
}
for p in "${no_arguments[@]}"; do
    while read -r argument why; do
        refused "$p" "jubilo-$p: $why" "$argument"
    done <<'EOF'
--bogus unknown option --bogus
extra unexpected argument extra
- unexpected argument -
-- unknown option --
-h unknown option -h
--help=yes unknown option --help=yes
--Version unknown option --Version
EOF
done
# The swapper's modes and the board tool: what is wrong, then the same usage lines.
while IFS='|' read -r p why args; do
    # shellcheck disable=SC2086
    refused "$p" "$why" $args
done <<'EOF'
swapper|jubilo-swapper: unknown option --dayz|--preview --dayz 3
swapper|jubilo-swapper: --days needs a value|--preview --days
swapper|jubilo-swapper: --check takes no other argument: unexpected argument now|--check now
swapper|jubilo-swapper: --check takes no other argument: unknown option --all|--check --all
swapper|jubilo-swapper: --show: no target given (its file name or its number 1..20)|--show
swapper|jubilo-swapper: --show: --date needs a value|--show WELCOME --date
swapper|jubilo-swapper: --show: unknown option --when|--show WELCOME --when
swapper|jubilo-swapper: --show: --png needs a file name|--show WELCOME --png
swapper|jubilo-swapper: --show: unknown option --output|--show WELCOME --png a.png --output b.png
swapper|jubilo-swapper: unknown option --png|--preview --format html --png a.png
swapper|jubilo-swapper: --format gif: text, tsv or html|--preview --format gif
swapper|jubilo-swapper: --output needs a value|--preview --format html --output
swapper|jubilo-swapper: unknown option --Check|--Check
EOF
if [ -x "$JUBILO_BIN/board" ]; then
    while IFS='|' read -r why args; do
        # shellcheck disable=SC2086
        refused board "jubilo-board: $why" $args
    done <<'EOF'
unknown option --bogus|--bogus
unknown option --expor|--expor
a description to import, or --export, is needed|
--check needs a DESCRIPTION|--check
--export takes no other argument|--export a.txt
one DESCRIPTION at a time, with --import or --check before it|a.txt b.txt
EOF
fi
# pkunzip keeps its own usage error.
check_eq "$(run_bare pkunzip.bad "$JUBILO_BIN/pkunzip" --bogus)" 1 "exit code of pkunzip --bogus"
check_eq "$(listing "$T/pkunzip.bad.dir")" "" "pkunzip --bogus leaves the folder empty"

# ---- --help in a terminal: the text alone on the screen, nothing drawn ----
# The pane's whole history, wrapped lines joined, trailing blanks and empty rows dropped.
pane_text() { e2e_screen -J -S - | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
for p in "${programs[@]}"; do
    mkdir "$T/$p.tty"
    e2e_start "$T/$p.tty" "$JUBILO_BIN/$p" --help
    check_eq "$(e2e_wait_exit)" 0 "exit code of $p --help in a terminal"
    if ! diff <(sed 's/ *$//' "$T/$p--help.out") <(pane_text) >"$T/$p.tty.diff"; then
        fail "$p --help in a terminal is not the text alone:"$'\n'"$(cat "$T/$p.tty.diff")"
    fi
    check_eq "$(listing "$T/$p.tty")" "" "$p --help in a terminal leaves the folder empty"
done

# ---- The installed tree ----
build=$(dirname "$JUBILO_BIN")
prefix=/opt/jubilo
dest="$T/dest"
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$T/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$T/install.log")"
root="$dest$prefix"
check_eq "$(listing "$root")" "bin lib libexec share " "the prefix"
check_eq "$(listing "$root/bin")" "$(printf 'jubilo-%s\n' "${commands[@]}" | sort | tr '\n' ' ')" \
    "bin"
check_eq "$(listing "$root/libexec/jubilo")" \
    "$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')" "libexec/jubilo"
for p in "${programs[@]}"; do
    cmp -s "$root/libexec/jubilo/$p" "$JUBILO_BIN/$p" || fail "libexec/jubilo/$p is not the build's"
done
for c in "${commands[@]}"; do
    link="$root/bin/jubilo-$c"
    [ -L "$link" ] || fail "bin/jubilo-$c is not a symbolic link"
    check_eq "$(readlink "$link")" "../libexec/jubilo/$c" "bin/jubilo-$c points to"
done
check_eq "$(listing "$root/share")" "bash-completion jubilo man " "share"
check_eq "$(listing "$root/share/bash-completion/completions")" \
    "$(printf 'jubilo-%s\n' "${commands[@]}" | sort | tr '\n' ' ')" "the bash completions"
check_eq "$(listing "$root/lib/systemd/system")" "jubilo-swapper@.service jubilo-swapper@.timer " \
    "the systemd units"
grep -qx "ExecStart=$prefix/libexec/jubilo/run-as-owner %f $prefix/bin/jubilo-swapper" \
    "$root/lib/systemd/system/jubilo-swapper@.service" || fail "the service's ExecStart"
check_eq "$(listing "$root/share/jubilo")" "$(listing "$JUBILO_SHARE")" "share/jubilo"
diff -r "$JUBILO_SHARE" "$root/share/jubilo" >"$T/share.diff" ||
    fail "share/jubilo is not the build's: $(cat "$T/share.diff")"
check_eq "$(listing "$root/share/man/man1")" \
    "$(printf 'jubilo-%s.1\n' "${commands[@]}" | sort | tr '\n' ' ')" "share/man/man1"
# The pages as groff and man read them; scripts/install-deps installs both (groff-base and
# man-db), so their absence is a failure, not a reason to pass over the pages.
for tool in groff man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
for page in "$root"/share/man/man1/*.1; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "${page##*/}: $warnings"
done
MANWIDTH=80 man -l "$root/share/man/man1/jubilo-swapper.1" >"$T/man.out" 2>"$T/man.err" ||
    fail "man -l jubilo-swapper.1: $(cat "$T/man.err")"
for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT 'EXIT STATUS'; do
    grep -q "^$section" "$T/man.out" || fail "man -l jubilo-swapper.1: no $section"
done

# The relative links keep working when the tree is moved as a whole (a DESTDIR staging area
# becomes the real root); every command runs through its link.
mv "$dest" "$T/moved"
root="$T/moved$prefix"
for c in "${commands[@]}"; do
    check_eq "$(run_bare "jubilo-$c" "$root/bin/jubilo-$c" --version)" 0 "jubilo-$c --version"
    check_eq "$(cat "$T/jubilo-$c.out" "$T/jubilo-$c.err")" "jubilo-$c (Jubilo) $version" \
        "jubilo-$c --version"
done
check_eq "$(run_bare jubilo-swapper.bad "$root/bin/jubilo-swapper" --bogus)" 2 \
    "exit code of jubilo-swapper --bogus"
check_eq "$(head -2 "$T/jubilo-swapper.bad.err")" \
    "jubilo-swapper: unknown option --bogus"$'\n'"Usage: jubilo-swapper [--help] [--version]" \
    "usage error through the link"

# Archive mode: the swapper started through bin/jubilo-swapper finds libexec's pkunzip, with
# nothing on PATH and no extractor in the board folder.
dir="$T/archive"
mkdir -p "$dir/board" "$dir/drive/Screens" "$dir/drive/Disp" "$dir/zip" "$T/empty-path"
printf 'welcome\n' >"$dir/zip/W1.BBS"
(cd "$dir/zip" && zip -q -X "$dir/drive/Screens/holiscrn.zip" W1.BBS)
board ini "$dir/board/JUBILO.INI" 'source=C:\SCREENS\' 'target=C:\DISP\' archive=HOLISCRN.ZIP \
    clear=2
board swp "$dir/board/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS'
installed_run() {
    (cd "$dir/board" && timeout 30 env PATH="$T/empty-path" JUBILO_DRIVE_C="$dir/drive" \
        "$root/bin/jubilo-swapper" </dev/null >"$T/$1.out" 2>"$T/$1.err")
    echo $?
}
check_eq "$(installed_run installed)" 0 "exit code of the installed swapper in archive mode"
grep -qE '^([0-9-]{10} [0-9:]{8} )?Extracting: W1.BBS$' "$T/installed.out" ||
    fail "installed swapper: no extraction:"$'\n'"$(cat "$T/installed.out" "$T/installed.err")"
printf '@CLS@@0F@welcome\r\n' >"$T/welcome.expect"
cmp -s "$dir/drive/Disp/WELCOME.BBS" "$T/welcome.expect" ||
    fail "installed swapper: WELCOME.BBS holds [$(cat -v "$dir/drive/Disp/WELCOME.BBS" 2>&1)]"
# Without libexec's pkunzip the same run finds no extractor: it was that one.
mv "$root/libexec/jubilo/pkunzip" "$T/pkunzip.away"
check_eq "$(installed_run noextractor)" 11 "exit code without libexec's pkunzip"

# make uninstall takes away what the install put in place (its manifest), and the folders
# of the product with it.
DESTDIR="$T/again" cmake --install "$build" --prefix "$prefix" >"$T/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$T/install.log")"
make -s -C "$JUBILO_SOURCE" uninstall BUILD="$build" DESTDIR="$T/again" >"$T/uninstall.log" 2>&1 ||
    fail "make uninstall: $(cat "$T/uninstall.log")"
left=$(find "$T/again" ! -type d -o -path "*/share/jubilo" -o -path "*/libexec/jubilo")
[ -z "$left" ] || fail "make uninstall left: $left"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "cli: all passed"
