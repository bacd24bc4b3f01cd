#!/usr/bin/env bash
# The bash completion of the jubilo-* commands (dist/jubilo.bash-completion) in a real bash:
# the options from each command's --help, and after --show the names of the board's targets
# read from JUBILO.SWP in the current folder, in any case; names that are no plain file names
# left out, and a short, missing or odd JUBILO.SWP giving what it holds or nothing, at once.
set -u
export LC_ALL=C.UTF-8
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"

# The completions, one line, of the words after the folder $1 (the last one being completed).
complete_in() {
    local dir=$1
    shift
    (cd "$dir" && PATH="$T/bin:$PATH" timeout 10 bash -c '
        source "$0"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _jubilo
        echo "${COMPREPLY[*]}"' "$JUBILO_SOURCE/dist/jubilo.bash-completion" "$@")
}
mkdir -p "$T/bin"
ln -s "$JUBILO_BIN/swapper" "$T/bin/jubilo-swapper"

dir="$T/board"
mkdir -p "$dir"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS' '3|MENU|0|0|0|0|M1.BBS' \
    '5|`touch x`|1|0|0|0|' '6|-BAD|1|0|0|0|' '7|GOOD-BYE|1|0|1|0|G1.BBS'
check_eq "$(complete_in "$dir" jubilo-swapper --show '')" "WELCOME MENU GOOD-BYE" "every target"
check_eq "$(complete_in "$dir" jubilo-swapper --show we)" "WELCOME" "a name begun in small letters"
check_eq "$(complete_in "$dir" jubilo-swapper --show X)" "" "no such name"
[ -e "$dir/x" ] && fail "a name was run as a command"
check_eq "$(complete_in "$dir" jubilo-swapper --sh)" "--show" "an option"
check_eq "$(complete_in "$dir" jubilo-swapper --preview --format t)" "text tsv" "--format"

# A short file: the targets it holds whole; none, a folder or a pipe: nothing, at once.
head -c $((6 * 1544 + 3)) "$dir/JUBILO.SWP" >"$T/short"
mkdir -p "$T/short.dir" "$T/none" "$T/folder/JUBILO.SWP" "$T/pipe"
cp "$T/short" "$T/short.dir/JUBILO.SWP"
check_eq "$(complete_in "$T/short.dir" jubilo-swapper --show '')" "WELCOME MENU" "a short file"
check_eq "$(complete_in "$T/none" jubilo-swapper --show '')" "" "no JUBILO.SWP"
check_eq "$(complete_in "$T/folder" jubilo-swapper --show '')" "" "a folder at JUBILO.SWP"
mkfifo "$T/pipe/JUBILO.SWP"
check_eq "$(complete_in "$T/pipe" jubilo-swapper --show '')" "" "a pipe at JUBILO.SWP"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
