#!/usr/bin/env bash
# The man pages the build makes (build/man) against the programs' --help: every option a
# command's --help names (and, for the swapper, the --help of each of its modes) is in its
# page, and every page has the sections a reader looks for.
set -u
export LC_ALL=C.UTF-8
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
man_dir=$(dirname "$JUBILO_BIN")/man
commands=(swapper manager convert52 convert50)
[ -x "$JUBILO_BIN/board" ] && commands+=(board)

# options TEXT-FILE: the options the text names, one a line (--from, --help=, ...).
options() { grep -oE -- '(^|[^a-zA-Z0-9-])--[a-z][a-z-]*' "$1" | sed 's/^[^-]*//' | sort -u; }

# scripts/install-deps installs both (man-db and groff-base): a page never goes unread.
for tool in groff man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

for c in "${commands[@]}"; do
    page=$man_dir/jubilo-$c.1
    [ -f "$page" ] || { fail "no man page $page"; continue; }
    # The page as a reader sees it, on lines long enough that nothing is hyphenated.
    MANWIDTH=400 man --no-hyphenation --no-justification -l "$page" >"$T/$c.man" 2>"$T/$c.err" ||
        fail "man -l jubilo-$c.1: $(cat "$T/$c.err")"
    "$JUBILO_BIN/$c" --help >"$T/$c.help"
    if [ "$c" = swapper ]; then
        for mode in --preview --check --show; do
            "$JUBILO_BIN/$c" "$mode" --help >>"$T/$c.help"
        done
    fi
    [ -n "$(options "$T/$c.help")" ] || fail "jubilo-$c --help names no option"
    for option in $(options "$T/$c.help"); do
        grep -qF -- "$option" "$T/$c.man" || fail "jubilo-$c.1 does not name $option"
    done
    for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' 'SEE ALSO'; do
        grep -q "^$section\$" "$T/$c.man" || fail "jubilo-$c.1: no $section"
    done
    grep -q "^ *jubilo-$c - " "$T/$c.man" || fail "jubilo-$c.1: NAME is not jubilo-$c"
    # The manager's keys, screen by screen, F1 first.
    if [ "$c" = manager ]; then
        sed -n '/^KEYS$/,/^[A-Z]/p' "$T/$c.man" >"$T/keys"
        for screen in F1 Lists Fields "Main menu" Configure "Swap list" Holidays Printer \
            "Print job"; do
            grep -q "^ *$screen  *[A-Za-z]\|^ *$screen\$" "$T/keys" ||
                fail "jubilo-manager.1: KEYS does not tell $screen"
        done
    fi
    # SYNOPSIS holds every usage line of the help, a wrapped one joined up, and nothing else.
    synopsis=$(python3 - "$T/$c.help" "$T/$c.man" <<'PY'
import re, sys
help_lines = open(sys.argv[1]).read().split("\n")
usage = []
for line in help_lines:
    if not line.strip():
        break
    if usage and line[:1].isspace() and not line.strip().startswith("or:"):
        usage[-1] += " " + line.strip()
    else:
        usage.append(re.sub(r"^\s*(Usage|or):\s*", "", line))
man = open(sys.argv[2]).read().split("\n")
start = man.index("SYNOPSIS") + 1
end = next(i for i in range(start, len(man)) if re.match(r"^[A-Z]", man[i]))
shown = [" ".join(l.split()) for l in man[start:end] if l.strip()]
wanted = [" ".join(u.split()) for u in usage]
if shown != wanted:
    print("shows %s, the usage lines are %s" % (shown, wanted))
PY
)
    [ -z "$synopsis" ] || fail "jubilo-$c.1: SYNOPSIS $synopsis"
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "jubilo-$c.1: $warnings"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "manpage: all passed"
