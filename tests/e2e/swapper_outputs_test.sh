#!/usr/bin/env bash
# The files a user names for the swapper's output, --show --png FILE and --preview --output
# FILE, on a real board folder: a FIFO, a link to one and a link to the program's own
# standard output (as /dev/stdout is; here in the test's folder, so that nothing is ever
# renamed over the machine's own) are written into and stay what they are; "-" is standard
# output; a file or a link to one is replaced whole; a folder is refused.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper

# WELCOME with one ANSI screen, NEWS random over two plain ones; no holidays.
dir="$T/board"
mkdir -p "$dir/SCREENS" "$dir/DISP" "$T/out"
board ini "$dir/JUBILO.INI"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|0|ONE.SCR' '2|NEWS|1|0|0|0|A.BBS,B.BBS'
printf '\033[45m%20s\033[0m\r\n' '' >"$dir/SCREENS/ONE.SCR"
printf 'plain A\r\n' >"$dir/SCREENS/A.BBS"
printf 'plain B\r\n' >"$dir/SCREENS/B.BBS"

# Runs the swapper with ARGS... in the board, standard output into $OUT (default
# $T/stdout), standard error into $T/stderr. Prints the exit status.
run() {
    (cd "$dir" && timeout 60 "$swapper" "$@" </dev/null >"${OUT:-$T/stdout}" 2>"$T/stderr")
    echo $?
}
# Reads the FIFO $1 into $2 in the background (for at most a minute); $reader is its pid.
read_fifo() {
    timeout 60 cat "$1" >"$2" &
    reader=$!
}
no_temporaries() {
    local left
    left=$(find "$T/out" -name '.jubilo-*')
    [ -z "$left" ] || fail "$1: temporaries left: $left"
}

# The reference: the picture and the page as files.
status=$(run --show welcome --png "$T/ref.png")
[ "$status" = 0 ] || fail "reference picture: status $status ($(cat "$T/stderr"))"
[ "$(python3 "$JUBILO_SOURCE/tests/e2e/png.py" size "$T/ref.png")" = "640 400" ] ||
    fail "reference picture: not a 640 x 400 picture"
status=$(run --preview --days 2 --output "$T/ref.txt")
[ "$status" = 0 ] || fail "reference preview: status $status ($(cat "$T/stderr"))"
grep -q 'WELCOME' "$T/ref.txt" || fail "reference preview: $(cat "$T/ref.txt")"

# A FIFO, and a link to it: written into, and still a FIFO and a link; the line names it.
mkfifo "$T/out/fifo"
ln -s "$T/out/fifo" "$T/out/to-fifo"
for name in fifo to-fifo; do
    read_fifo "$T/out/fifo" "$T/got"
    status=$(run --show welcome --png "$T/out/$name")
    wait "$reader" || fail "--png $name: the FIFO's reader ended with $?"
    check_eq "$status" 0 "--png $name: status ($(cat "$T/stderr"))"
    cmp -s "$T/got" "$T/ref.png" || fail "--png $name: the FIFO got another picture"
    check_eq "$(cat "$T/stdout")" "$T/out/$name: ONE.SCR" "--png $name: the line"
    read_fifo "$T/out/fifo" "$T/got"
    status=$(run --preview --days 2 --output "$T/out/$name")
    wait "$reader" || fail "--output $name: the FIFO's reader ended with $?"
    check_eq "$status" 0 "--output $name: status ($(cat "$T/stderr"))"
    cmp -s "$T/got" "$T/ref.txt" || fail "--output $name: the FIFO got another preview"
done
[ -p "$T/out/fifo" ] || fail "the FIFO is no FIFO any more"
[ -L "$T/out/to-fifo" ] || fail "the link to the FIFO is no link any more"
no_temporaries "FIFO"

# "-": standard output, the picture alone.
status=$(run --show welcome --png -)
check_eq "$status" 0 "--png -: status ($(cat "$T/stderr"))"
cmp -s "$T/stdout" "$T/ref.png" || fail "--png -: standard output is not the picture alone"
[ -s "$T/stderr" ] && fail "--png -: standard error: $(cat "$T/stderr")"
status=$(run --preview --days 2 --output -)
check_eq "$status" 0 "--output -: status"
cmp -s "$T/stdout" "$T/ref.txt" || fail "--output -: standard output is not the preview"

# A link to the program's own standard output, as /dev/stdout is, with standard output a
# file and a FIFO: written into, the link kept.
ln -s /proc/self/fd/1 "$T/out/stdout"
status=$(OUT="$T/out/file.png" run --show welcome --png "$T/out/stdout")
check_eq "$status" 0 "--png stdout link into a file: status ($(cat "$T/stderr"))"
cmp -s "$T/out/file.png" "$T/ref.png" || fail "--png stdout link into a file: not the picture alone"
status=$(OUT="$T/out/file.txt" run --preview --days 2 --output "$T/out/stdout")
check_eq "$status" 0 "--output stdout link into a file: status"
cmp -s "$T/out/file.txt" "$T/ref.txt" || fail "--output stdout link into a file: not the preview"
read_fifo "$T/out/fifo" "$T/got"
status=$(OUT="$T/out/fifo" run --show welcome --png "$T/out/stdout")
wait "$reader" || fail "--png stdout link into a FIFO: the reader ended with $?"
check_eq "$status" 0 "--png stdout link into a FIFO: status ($(cat "$T/stderr"))"
cmp -s "$T/got" "$T/ref.png" || fail "--png stdout link into a FIFO: not the picture alone"
check_eq "$(readlink "$T/out/stdout")" /proc/self/fd/1 "the link to standard output"
[ -p "$T/out/fifo" ] || fail "the FIFO is no FIFO after standard output went into it"
no_temporaries "standard output"

# A link to a file that is not standard output is replaced itself, its target left alone.
echo 'the target' >"$T/out/target"
ln -s "$T/out/target" "$T/out/to-file"
status=$(run --show welcome --png "$T/out/to-file")
check_eq "$status" 0 "--png to-file: status"
[ -L "$T/out/to-file" ] && fail "--png to-file: the link was not replaced"
cmp -s "$T/out/to-file" "$T/ref.png" || fail "--png to-file: not the picture"
check_eq "$(cat "$T/out/target")" "the target" "--png to-file: the link's target"

# A random target's pictures are numbered in the file's name: standard output and a FIFO
# are refused before anything is drawn.
for name in - "$T/out/fifo" "$T/out/stdout"; do
    status=$(run --show news --png "$name")
    check_eq "$status" 2 "--png $name for a random target: status"
    grep -q "^jubilo-swapper: --show: --png $name: target NEWS is random, one picture for each of its screens numbered in the file's name: give a file name$" "$T/stderr" ||
        fail "--png $name for a random target: $(cat "$T/stderr")"
    [ -s "$T/stdout" ] && fail "--png $name for a random target: output $(head -c 100 "$T/stdout" | cat -v)"
done
[ -p "$T/out/fifo" ] || fail "the FIFO is no FIFO after the refusals"

# A folder is refused, and left as it was.
mkdir "$T/out/folder"
status=$(run --show welcome --png "$T/out/folder")
check_eq "$status" 10 "--png folder: status"
check_eq "$(cat "$T/stderr")" "Cannot write $T/out/folder: File Access Denied!" "--png folder"
status=$(run --preview --output "$T/out/folder")
check_eq "$status" 10 "--output folder: status"
check_eq "$(cat "$T/stderr")" "Cannot write $T/out/folder: File Access Denied!" "--output folder"
[ -z "$(ls -A "$T/out/folder")" ] || fail "the folder changed: $(ls -A "$T/out/folder")"
no_temporaries "the end"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
