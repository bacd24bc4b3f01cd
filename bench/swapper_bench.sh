#!/usr/bin/env bash
# A full swapper run over a 20-target board, in loose-file mode and in archive mode, timed
# with hyperfine beside a plain shell script that does the same copies with cp and unzip;
# then the peak memory of one run of each mode. Run from the repository: bench/swapper_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
work=$(mktemp -d /tmp/jubilo-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Screens of about 4 KB each, 5 per target.
make_screens() {
    local dir=$1
    mkdir -p "$dir"
    for t in $(seq 1 20); do
        for s in 1 2 3 4 5; do
            for l in $(seq 1 50); do printf '\033[1;3%dmTarget %02d screen %d line %02d ..........................\033[0m\n' $((l % 8)) "$t" "$s" "$l"; done >"$dir/T${t}S${s}.SCR"
        done
    done
}

make_board() {  # make_board DIR archive|loose
    local dir=$1 mode=$2
    mkdir -p "$dir/SCREENS" "$dir/DISPLAY"
    make_screens "$work/screens"
    {
        echo 'source SCREENS\'
        echo 'target DISPLAY\'
        [ "$mode" = archive ] && echo 'archive HOLISCRN.ZIP'
        echo 'types SCR BBS RIP'
        echo 'graphics no'
        echo 'package 4'
        for t in $(seq 1 20); do echo "slot TARGET$t on - sequential T${t}S1.SCR T${t}S2.SCR T${t}S3.SCR T${t}S4.SCR T${t}S5.SCR"; done
    } >"$dir/board.txt"
    (cd "$dir" && "$root/build/bin/board" board.txt)
    if [ "$mode" = archive ]; then
        (cd "$work/screens" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" ./*.SCR)
    else
        cp "$work/screens"/*.SCR "$dir/SCREENS/"
    fi
}

# The same work as a plain script: for each target, remove the old flavours, take screen 1
# (from the archive with unzip, or the loose file), copy it with a clear-screen code in front.
cat >"$work/plain.sh" <<'SCRIPT'
#!/usr/bin/env bash
set -e
mode=$1
cd "$2"
for t in $(seq 1 20); do
    rm -f DISPLAY/TARGET$t.SCR DISPLAY/TARGET$t.BBS DISPLAY/TARGET$t.RIP
    s=T${t}S1.SCR
    if [ "$mode" = archive ]; then unzip -qq -o SCREENS/HOLISCRN.ZIP "$s" -d SCREENS; fi
    { printf '\033[2J'; cat "SCREENS/$s"; } >"DISPLAY/TARGET$t.SCR"
    touch -r "SCREENS/$s" "DISPLAY/TARGET$t.SCR"
    if [ "$mode" = archive ]; then rm -f "SCREENS/$s"; fi
done
SCRIPT
chmod +x "$work/plain.sh"

for mode in loose archive; do
    make_board "$work/$mode" "$mode"
    make_board "$work/$mode-plain" "$mode"
    echo "== $mode mode: 20 targets"
    hyperfine --warmup 3 --runs 30 -N \
        --command-name "swapper ($mode)" "bash -c 'cd $work/$mode && $bin/swapper </dev/null >/dev/null'" \
        --command-name "cp/unzip script ($mode)" "bash $work/plain.sh $mode $work/$mode-plain"
    echo "peak memory of one swapper run ($mode):"
    (cd "$work/$mode" && /usr/bin/time -f '  %M KB maximum resident set size' "$bin/swapper" </dev/null >/dev/null)
done
