#!/usr/bin/env bash
# The swapper under faults, on real board folders: a board never loses a display file and
# never gets a cut one. A kill during the copy, the dressing and the extraction (each run
# ended by the signal in its stage) and as each temporary is made, a file-size limit, a
# full disk, an unreadable screen, a damaged archive, an oversized entry, the extractor missing
# or not runnable, a reader that goes away, a FIFO, two runs at once, links and a folder in the
# display folder, a board with lower-case names, a screen named like the archive, and another
# program's files in the board's folders during a run and within one second of it.
set -u
export LC_ALL=C.UTF-8
swapper="$JUBILO_BIN/swapper"
pkunzip="$JUBILO_BIN/pkunzip"
T=$(mktemp -d /tmp/jubilo-faults.XXXXXX)
cleanup() {
    [ -n "${MOUNTED:-}" ] && umount "$MOUNTED" 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
need_programs swapper pkunzip
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# Runs the swapper in folder $1 (output in $T/$2.out and .err); prints the exit code.
run() {
    (cd "$1" && timeout 60 "$swapper" </dev/null >"$T/$2.out" 2>"$T/$2.err")
    echo $?
}
# Waits until a file matching the glob $1 exists (10 s at most).
wait_for_file() {
    local i
    for i in $(seq 1 1000); do
        compgen -G "$1" >/dev/null && return 0
        sleep 0.01
    done
    return 1
}
# A board in $T/$1 with a screens folder and a display folder; WELCOME shows screen $2.
newboard() {
    local dir="$T/$1"
    rm -rf "$dir"
    mkdir -p "$dir/SCREENS" "$dir/DISP"
    board ini "$dir/JUBILO.INI" clear=2 "${@:3}"
    board swp "$dir/JUBILO.SWP" "1|WELCOME|1|0|0|0|$2" '2|MENU|1|0|0|0|M1.BBS'
    printf 'menu\n' >"$dir/SCREENS/M1.BBS"
    printf 'old welcome\r\n' >"$dir/DISP/WELCOME.BBS"
    echo "$dir"
}
# The display folder holds no temporary file or work folder.
expect_clean() {
    local left
    left=$(ls -A "$1" | grep '^\.' | tr '\n' ' ')
    check_eq "$left" "" "$2: temporaries left in $(basename "$1")"
}
expect_old() {
    check_eq "$(cat "$1/DISP/WELCOME.BBS")" $'old welcome\r' "$2: the old display file"
    expect_clean "$1/DISP" "$2"
}
expect_line() { grep -qF -- "$2" "$T/$1.out" || fail "$1: no line [$2] in: $(cat "$T/$1.out")"; }
# Waits until file $1 holds a line with the text $2 (10 s at most).
wait_for_line() {
    local i
    for i in $(seq 1 1000); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.01
    done
    return 1
}

# A plain screen of $1 MiB in $big (its size in $big_mib), and the md5sum of what it dresses
# to in $dressed_sum.
big="$T/big.BBS" big_mib=""
big_screen() {
    big_mib=$1
    dressed_sum=$(python3 -c "
import hashlib, sys
line = b'x' * 78 + b'\n'
count = int(sys.argv[1]) * 1024 * 1024 // len(line)
dressed = hashlib.md5(b'@CLS@@0F@')
with open(sys.argv[2], 'wb') as out:
    for lines in [1024] * (count // 1024) + [count % 1024]:
        out.write(line * lines)
        dressed.update(line.replace(b'\n', b'\r\n') * lines)
print(dressed.hexdigest() + '  -')" "$1" "$big")
}
# Whether the file $1 holds a line with the text $2 (read without a process, for the waits).
has_line() {
    local line
    while IFS= read -r line; do [[ $line == *"$2"* ]] && return 0; done <"$1"
    return 1
}
# While the process $1 runs, waits (20 s at most) until the command after it succeeds; false
# when the process ended first.
wait_while_running() {
    local pid=$1 deadline=$((SECONDS + 20))
    shift
    while [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
        "$@" && return 0
    done
    return 1
}
# The exit status of a process ended by the signal $1.
killed_status() { case "$1" in TERM) echo 143 ;; KILL) echo 137 ;; esac; }
# The sizes of screen (MiB) tried in turn until a kill lands in the stage it is meant for, and
# a size limit that lets them through.
sizes="40 160 640"
large=JUBILO_MAX_SCREEN_BYTES=2000000000

# ---- A kill during the copy and during the dressing: the display file old or new ----
# The copy is under way once its temporary is in the display folder, and over when the console
# says the dressing begins; the dressing is over once the new display file is in place. A run
# that ended before the kill, or was killed after the stage, is tried again with a larger
# screen.
for sig in TERM KILL; do
    for stage in copy dress; do
        what="kill $sig during the $stage"
        landed=""
        for mib in $sizes; do
            [ "$big_mib" = "$mib" ] || big_screen "$mib"
            dir=$(newboard "kill$sig$stage" BIG.BBS)
            cp "$big" "$dir/SCREENS/BIG.BBS"
            : >"$T/kill.out"
            (cd "$dir" && exec env "$large" "$swapper" </dev/null >"$T/kill.out" 2>&1) &
            pid=$!
            if [ "$stage" = copy ]; then
                wait_while_running "$pid" compgen -G "$dir/DISP/.jubilo-*"
            else
                wait_while_running "$pid" has_line "$T/kill.out" "Adding 'CLS'"
            fi
            reached=$?
            kill -"$sig" "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            status=$?
            old=no
            [ "$(cat "$dir/DISP/WELCOME.BBS")" = $'old welcome\r' ] && old=yes
            if [ "$old" = no ] && [ "$(md5sum <"$dir/DISP/WELCOME.BBS")" != "$dressed_sum" ]; then
                fail "$what: WELCOME.BBS is neither old nor new"
                landed=yes
                break
            fi
            if [ "$reached" -ne 0 ] || [ "$status" -ne "$(killed_status "$sig")" ] ||
                [ "$old" = no ] || { [ "$stage" = copy ] && has_line "$T/kill.out" "Adding 'CLS'"; }; then
                echo "note: $what: not killed in the stage with a screen of $mib MiB" \
                    "(exit status $status); tried again with a larger one"
                rm -rf "$dir"
                continue
            fi
            landed=yes
            if [ "$sig" = TERM ]; then
                expect_clean "$dir/DISP" "$what"
            else
                # What a SIGKILL leaves, the next run clears away, and it puts the screen in place.
                ls -A "$dir/DISP" | grep -q '^\.jubilo-' || fail "$what: no temporary left by it"
                check_eq "$(export "$large" && run "$dir" afterkill)" 0 "the run after a SIGKILL"
                expect_clean "$dir/DISP" "the run after a SIGKILL"
                check_eq "$(md5sum <"$dir/DISP/WELCOME.BBS")" "$dressed_sum" "the run after a SIGKILL"
            fi
            rm -rf "$dir"
            break
        done
        [ -n "$landed" ] || fail "$what: not killed in the stage, with screens of up to $mib MiB"
    done
done

# ---- A file-size limit: the write fails, the old display file stays ----
dir=$(newboard ulimit BIG.BBS)
head -c 200000 "$big" >"$dir/SCREENS/BIG.BBS"
code=$( (ulimit -f 50 && run "$dir" ulimit))
check_eq "$code" 10 "exit code past the file-size limit"
expect_line ulimit "Problem writing to DISP/WELCOME.BBS"
expect_line ulimit "WELCOME keeps its old display files"
expect_old "$dir" "file-size limit"
check_eq "$(cat "$dir/DISP/MENU.BBS")" $'@CLS@@0F@menu\r' "a small screen still goes in"

# ---- A full disk (a small tmpfs, where this machine lets the test mount one) ----
mkdir -p "$T/small"
if mount -t tmpfs -o size=1m tmpfs "$T/small" 2>/dev/null; then
    MOUNTED="$T/small"
    dir=$(newboard full BIG.BBS 'target=DISP\')
    head -c 3000000 "$big" >"$dir/SCREENS/BIG.BBS"
    rm -r "$dir/DISP"
    ln -s "$T/small" "$dir/DISP"
    printf 'old welcome\r\n' >"$dir/DISP/WELCOME.BBS"
    check_eq "$(run "$dir" full)" 10 "exit code on a full disk"
    expect_line full "Problem writing to DISP/WELCOME.BBS"
    expect_old "$dir" "full disk"
    umount "$T/small" && MOUNTED=""
else
    echo "note: no tmpfs could be mounted here; the full-disk case ran as the file-size limit"
fi

# ---- An unreadable screen (a folder of its name) and a FIFO: refused, never waited on ----
for kind in folder fifo; do
    dir=$(newboard "unreadable$kind" BAD.BBS)
    if [ "$kind" = folder ]; then mkdir "$dir/SCREENS/BAD.BBS"; else mkfifo "$dir/SCREENS/BAD.BBS"; fi
    check_eq "$(run "$dir" unreadable)" 10 "exit code with a $kind as the screen"
    expect_line unreadable "while resetting SCREENS/BAD.BBS"
    expect_old "$dir" "a $kind as the screen"
done

# ---- Archive mode: a damaged archive, an oversized entry, a screen named like the archive ----
archive_board() {
    local dir
    dir=$(newboard "$1" "$2" archive=HOLISCRN.ZIP "${@:3}")
    mkdir -p "$T/zip$1"
    printf 'merry christmas\n' >"$T/zip$1/XMAS.BBS"
    cp "$dir/SCREENS/M1.BBS" "$T/zip$1/"
    (cd "$T/zip$1" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" XMAS.BBS M1.BBS)
    echo "$dir"
}
dir=$(archive_board damaged XMAS.BBS)
python3 - "$dir/SCREENS/HOLISCRN.ZIP" <<'EOF'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
# The stored data of the first entry, after its 30-byte header and 8-byte name.
for i in range(38, 44):
    data[i] ^= 0xFF
open(path, 'wb').write(bytes(data))
EOF
check_eq "$(run "$dir" damaged)" 10 "exit code with a damaged archive"
expect_line damaged "WELCOME keeps its old display files: the extractor failed on XMAS.BBS"
expect_old "$dir" "damaged archive"
check_eq "$(listing "$dir/SCREENS")" "HOLISCRN.ZIP M1.BBS " "nothing left in the screens folder"

dir=$(archive_board bomb BOMB.BBS)
head -c 100000000 /dev/zero >"$T/BOMB.BBS"
(cd "$T" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" BOMB.BBS)
rm "$T/BOMB.BBS"
check_eq "$(run "$dir" bomb)" 10 "exit code with an oversized entry"
expect_old "$dir" "oversized entry"
dir=$(archive_board limit XMAS.BBS)
code=$(JUBILO_MAX_SCREEN_BYTES=5 run "$dir" limit)
check_eq "$code" 10 "exit code past a lowered size limit"
expect_old "$dir" "lowered size limit"

for name in HOLISCRN.ZIP holiscrn.zip HOLISCRN.BBS; do
    dir=$(archive_board archivename "$name" graphic=ZIP gs=1)
    before=$(md5sum <"$dir/SCREENS/HOLISCRN.ZIP")
    check_eq "$(run "$dir" archivename)" 10 "exit code with the screen $name"
    grep -qiF "Refused file name 'HOLISCRN.ZIP'" "$T/archivename.out" ||
        fail "screen $name: not refused: $(cat "$T/archivename.out")"
    expect_old "$dir" "screen $name"
    check_eq "$(md5sum <"$dir/SCREENS/HOLISCRN.ZIP")" "$before" "screen $name: the archive kept"
done

# ---- A kill while the extractor runs: the extractor ends too, nothing is left ----
# The extractor is at work while its temporary is in the run's work folder; its lines come
# into the log only once it has ended. An extraction over before the kill is tried again with
# a larger screen.
landed=""
for mib in $sizes; do
    [ "$big_mib" = "$mib" ] || big_screen "$mib"
    dir=$(archive_board killextract BIGZ.BBS)
    cp "$big" "$T/BIGZ.BBS"
    (cd "$T" && zip -q -X -1 "$dir/SCREENS/HOLISCRN.ZIP" BIGZ.BBS)
    rm "$T/BIGZ.BBS"
    : >"$T/kill.out"
    (cd "$dir" && exec env "$large" "$swapper" </dev/null >"$T/kill.out" 2>&1) &
    pid=$!
    wait_while_running "$pid" compgen -G "$dir/DISP/.jubilo-extract-*/.pkunzip-*"
    reached=$?
    # The extractor's command line names the run's work folder in the display folder.
    extractor=$(pgrep -f "jubilo-extract-$pid-")
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    if [ "$reached" -ne 0 ] || [ "$status" -ne 143 ] || [ -z "$extractor" ] ||
        has_line "$T/kill.out" "Extracting:"; then
        echo "note: kill during the extraction: not killed while the extractor ran with a" \
            "screen of $mib MiB (exit status $status); tried again with a larger one"
        continue
    fi
    landed=yes
    for i in $(seq 1 800); do kill -0 "$extractor" 2>/dev/null || break; sleep 0.01; done
    kill -0 "$extractor" 2>/dev/null && fail "the extractor outlived the swapper"
    expect_old "$dir" "kill during the extraction"
    break
done
[ -n "$landed" ] || fail "kill during the extraction: never killed while the extractor ran"

# ---- A kill as a temporary is made: it goes with the run all the same ----
# Each call that makes a file or folder is held up (by strace) once it has made it, and the
# run is killed then: a handler not yet told of the new temporary would leave it. Every
# temporary of a run in turn (the new swap list and the run's own files in the data folder, the
# display files in the display folder), then the extractor's work folder.
if ! command -v strace >/dev/null; then
    fail "no strace (scripts/install-deps installs it): the kills as a temporary is made not run"
elif ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIP: this machine lets no program be traced: the kills as a temporary is made not run"
else
    # Runs the swapper in a copy of board $1, held up after each openat and mkdir, and kills
    # it once a name of the glob $2 (@ for its pid; in the data or display folder) is made.
    # False when the run ended without making one.
    either_made() { compgen -G "$1" >/dev/null || compgen -G "$2" >/dev/null; }
    kill_as_made() {
        local dir="$T/made" tracer pid reached status left
        rm -rf "$dir"
        cp -a "$1" "$dir"
        rm -f "$T/made.pid"
        (cd "$dir" && exec strace -f -qq -o /dev/null -e trace=openat,mkdir \
            -e inject=openat,mkdir:delay_exit=20000 \
            sh -c 'echo $$ >"$0.new" && mv "$0.new" "$0" && exec "$1"' "$T/made.pid" "$swapper" \
            </dev/null >/dev/null 2>&1) &
        tracer=$!
        wait_while_running "$tracer" test -s "$T/made.pid" || { wait "$tracer"; return 1; }
        pid=$(cat "$T/made.pid")
        wait_while_running "$tracer" either_made "$dir/${2/@/$pid}" "$dir/DISP/${2/@/$pid}"
        reached=$?
        if [ "$reached" -ne 0 ]; then
            wait "$tracer"
            return 1
        fi
        kill -TERM "$pid"
        wait "$tracer"
        status=$?
        check_eq "$status" 143 "the exit status of a run killed as $2 was made"
        left=$( (ls -A "$dir"; ls -A "$dir/DISP") | grep '^\.jubilo-' | tr '\n' ' ')
        check_eq "$left" "" "temporaries left by a kill as $2 was made"
        return 0
    }
    loose=$(newboard madeloose W1.BBS)
    printf 'one\n' >"$loose/SCREENS/W1.BBS"
    made=0
    while [ $made -lt 10 ] && kill_as_made "$loose" ".jubilo-@-$((made + 1)).tmp"; do
        made=$((made + 1))
    done
    # The new swap list, and a new display file for each of the two targets, at least.
    [ $made -ge 3 ] || fail "a kill as a temporary is made: only $made temporaries seen"
    zipped=$(archive_board madezip XMAS.BBS)
    kill_as_made "$zipped" ".jubilo-extract-@-*" || fail "no work folder made for the extractor"
fi

# ---- The extractor missing, or only a DOS program of its name: nothing touched ----
mkdir -p "$T/alone"
cp "$swapper" "$T/alone/swapper"
dir=$(archive_board noextractor XMAS.BBS)
before=$(md5sum <"$dir/JUBILO.SWP")
code=$(cd "$dir" && PATH=/usr/bin:/bin timeout 60 "$T/alone/swapper" </dev/null >"$T/noext.out" 2>&1; echo $?)
check_eq "$code" 11 "exit code without an extractor"
grep -q "Cannot run the extractor PKUNZIP.Exe (not found" "$T/noext.out" ||
    fail "no line naming the missing extractor: $(cat "$T/noext.out")"
check_eq "$(md5sum <"$dir/JUBILO.SWP")" "$before" "JUBILO.SWP untouched without an extractor"
expect_old "$dir" "no extractor"
printf 'MZ\x90\x00 a DOS program' >"$T/alone/PKUNZIP.EXE"
chmod 755 "$T/alone/PKUNZIP.EXE"
code=$(cd "$dir" && PATH=/usr/bin:/bin timeout 60 "$T/alone/swapper" </dev/null >"$T/noext.out" 2>&1; echo $?)
check_eq "$code" 11 "exit code with only a DOS extractor"
grep -q "not a program this system can run: $T/alone/PKUNZIP.EXE" "$T/noext.out" ||
    fail "no line naming the DOS extractor: $(cat "$T/noext.out")"
code=$(cd "$dir" && PATH="$JUBILO_BIN:/usr/bin:/bin" timeout 60 "$T/alone/swapper" </dev/null \
    >"$T/dosextractor.out" 2>&1; echo $?)
check_eq "$code" 0 "the DOS extractor passed over for the real one on PATH"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@merry christmas\r' "screen after passing over"

# ---- A reader that goes away: the run does its work all the same ----
dir=$(archive_board head XMAS.BBS)
(cd "$dir" && timeout 60 "$swapper" </dev/null 2>/dev/null | head -1 >/dev/null)
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@merry christmas\r' "| head -1: WELCOME.BBS"
check_eq "$(cat "$dir/DISP/MENU.BBS")" $'@CLS@@0F@menu\r' "| head -1: MENU.BBS"
expect_clean "$dir/DISP" "| head -1"

# ---- One run at a time ----
dir=$(newboard locked2 M1.BBS)
touch "$dir/JUBILO.LCK"
before=$(md5sum <"$dir/JUBILO.SWP")
# The command under flock writes its pid and becomes the sleep, so both can be ended.
flock "$dir/JUBILO.LCK" -c "echo \$\$ >'$T/held.pid'; mv '$T/held.pid' '$T/held'; exec sleep 30" &
holder=$!
wait_for_file "$T/held" || fail "the lock holder did not start"
check_eq "$(run "$dir" locked2)" 12 "exit code while another run holds the lock"
expect_line locked2 "Another swapper run is at work in this folder: this run changes nothing!"
check_eq "$(md5sum <"$dir/JUBILO.SWP")" "$before" "JUBILO.SWP untouched while locked"
expect_old "$dir" "locked"
kill "$(cat "$T/held")" "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# Two runs started together, many times: every display file whole and dressed once.
dir=$(newboard pairs W1.BBS)
printf 'one\n' >"$dir/SCREENS/W1.BBS"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS,W2.BBS' '2|MENU|1|0|1|0|M1.BBS,W1.BBS'
printf 'two\n' >"$dir/SCREENS/W2.BBS"
bad=0
for trial in $(seq 1 150); do
    (cd "$dir" && "$swapper" </dev/null >/dev/null 2>&1; echo $? >"$T/a") &
    (cd "$dir" && "$swapper" </dev/null >/dev/null 2>&1; echo $? >"$T/b") &
    wait
    for status in "$(cat "$T/a")" "$(cat "$T/b")"; do
        [ "$status" = 0 ] || [ "$status" = 12 ] || { fail "trial $trial: exit code $status"; bad=1; }
    done
    for file in WELCOME MENU; do
        case "$(cat "$dir/DISP/$file.BBS")" in
            $'@CLS@@0F@one\r' | $'@CLS@@0F@two\r' | $'@CLS@@0F@menu\r') ;;
            *) fail "trial $trial: $file.BBS holds [$(cat -v "$dir/DISP/$file.BBS")]"; bad=1 ;;
        esac
    done
    [ "$bad" = 0 ] || break
done
expect_clean "$dir/DISP" "runs started together"

# ---- Two boards sharing one display folder: their runs take turns in it ----
# Board one puts a plain-text WELCOME there, board two an ANSI one; each removes the other's
# flavour. Started together, many times: WELCOME always has one display file, whole.
shared="$T/shared"
mkdir -p "$shared"
one=$(newboard shareone W1.BBS "target=$shared/")
two=$(newboard sharetwo W1.SCR "target=$shared/")
printf 'one\n' >"$one/SCREENS/W1.BBS"
printf 'two\n' >"$two/SCREENS/W1.SCR"
for round in $(seq 1 300); do
    (cd "$one" && "$swapper" </dev/null >/dev/null 2>&1; echo $? >"$T/a") &
    (cd "$two" && "$swapper" </dev/null >/dev/null 2>&1; echo $? >"$T/b") &
    wait
    bad=""
    for status in "$(cat "$T/a")" "$(cat "$T/b")"; do
        [ "$status" = 0 ] || [ "$status" = 12 ] || bad="exit code $status"
    done
    case "$(listing "$shared")" in
        "MENU.BBS WELCOME.BBS ") [ "$(cat "$shared/WELCOME.BBS")" = $'@CLS@@0F@one\r' ] || bad="WELCOME.BBS cut" ;;
        "MENU.BBS WELCOME.SCR ") [ "$(cat "$shared/WELCOME.SCR")" = $'@CLS@\e[0;1mtwo\r' ] || bad="WELCOME.SCR cut" ;;
        *) bad="the display folder holds [$(listing "$shared")]" ;;
    esac
    [ "$(cat "$shared/MENU.BBS")" = $'@CLS@@0F@menu\r' ] || bad="MENU.BBS cut"
    if [ -n "$bad" ]; then
        fail "shared display folder, round $round: $bad"
        break
    fi
done
# A run that cannot have the display folder waits a few seconds, then changes nothing.
before=$(md5sum <"$one/JUBILO.SWP")
saved=$(listing "$shared")
rm -f "$T/held"
flock "$shared" -c "echo \$\$ >'$T/held.pid'; mv '$T/held.pid' '$T/held'; exec sleep 60" &
holder=$!
wait_for_file "$T/held" || fail "the display folder's lock holder did not start"
check_eq "$(run "$one" sharebusy)" 12 "exit code while another board's run holds the display folder"
expect_line sharebusy "Another swapper run is at work in the display folder $shared/: this run changes nothing!"
check_eq "$(md5sum <"$one/JUBILO.SWP")" "$before" "JUBILO.SWP untouched while the display folder is held"
check_eq "$(listing "$shared")" "$saved" "the display folder untouched while held"
kill "$(cat "$T/held")" "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# ---- The display folder is the data folder: the data files are never display files ----
dir=$(newboard datafiles W1.SWP 'target=' 'ascii=SWP' 'ansi=INI' 'graphic=LCK')
board swp "$dir/JUBILO.SWP" '1|JUBILO|1|0|0|0|W1.SWP' '2|MENU|1|0|0|0|M1.SWP' '3|SWAP|1|0|0|0|X.DAT'
printf 'a screen\r\n' >"$dir/SCREENS/W1.SWP"
printf 'menu\n' >"$dir/SCREENS/M1.SWP"
printf 'a screen\r\n' >"$dir/SCREENS/X.DAT"
: >"$dir/JUBILO.LCK"
ini=$(md5sum <"$dir/JUBILO.INI")
check_eq "$(run "$dir" datafiles)" 10 "exit code with data files as display files"
expect_line datafiles "JUBILO keeps its old display files: JUBILO.SWP in the display folder would be one of the data folder's own files."
# X.DAT is of none of the board's types: never put in place as SWAP.DAT.
expect_line datafiles "SWAP keeps its old display files: its screen X.DAT is not there in this board's types."
[ -e "$dir/SWAP.DAT" ] && fail "SWAP.DAT made in the data folder"
check_eq "$(stat -c %s "$dir/JUBILO.SWP")" 30880 "JUBILO.SWP is still the swap list"
check_eq "$(md5sum <"$dir/JUBILO.INI")" "$ini" "JUBILO.INI untouched"
[ -f "$dir/JUBILO.LCK" ] || fail "JUBILO.LCK removed"
check_eq "$(cat "$dir/MENU.SWP")" $'@CLS@@0F@menu\r' "the next target still swapped into the data folder"

# ---- A swap screen that is the display file it would replace ----
dir=$(newboard itself WELCOME.BBS 'source=DISP\')
printf 'menu\n' >"$dir/DISP/M1.BBS"
for day in 1 2; do
    check_eq "$(run "$dir" "itself$day")" 10 "exit code with the display file as its own screen, day $day"
    expect_line "itself$day" "WELCOME keeps its old display files: its screen WELCOME.BBS is the display file DISP/WELCOME.BBS itself."
done
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'old welcome\r' "the display file that is its own screen"

# ---- Links and a folder in the display folder ----
dir=$(newboard links W1.BBS)
printf 'one\n' >"$dir/SCREENS/W1.BBS"
printf 'outside\n' >"$T/outside.txt"
rm "$dir/DISP/WELCOME.BBS"
ln -s "$T/outside.txt" "$dir/DISP/WELCOME.BBS"
ln -s "$T/nowhere.txt" "$dir/DISP/MENU.BBS"
check_eq "$(run "$dir" links)" 0 "exit code with links as display files"
for file in WELCOME MENU; do
    [ -L "$dir/DISP/$file.BBS" ] && fail "$file.BBS is still a link"
done
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@one\r' "a link replaced by the screen"
check_eq "$(cat "$T/outside.txt")" "outside" "the file a link pointed to"
[ -e "$T/nowhere.txt" ] && fail "a file made where a dangling link pointed"

dir=$(newboard folder W1.BBS)
printf 'one\n' >"$dir/SCREENS/W1.BBS"
rm "$dir/DISP/WELCOME.BBS"
mkdir "$dir/DISP/WELCOME.BBS"
check_eq "$(run "$dir" folder)" 10 "exit code with a folder as a display file"
expect_line folder "A folder stands where the display file DISP/WELCOME.BBS should be: target #1 skipped!"
[ -d "$dir/DISP/WELCOME.BBS" ] || fail "the folder was touched"
check_eq "$(cat "$dir/DISP/MENU.BBS")" $'@CLS@@0F@menu\r' "the next target still swapped"

# ---- A board with lower-case names and modes of its own ----
dir=$(newboard lower X.SCR)
printf 'ansi\n' >"$dir/SCREENS/X.SCR"
mv "$dir/DISP/WELCOME.BBS" "$dir/DISP/welcome.bbs"
printf 'old menu\n' >"$dir/DISP/menu.bbs"
chmod 640 "$dir/DISP/menu.bbs"
check_eq "$(run "$dir" lower)" 0 "exit code on a lower-case board"
check_eq "$(listing "$dir/DISP")" "menu.bbs welcome.scr " "lower-case display files"
check_eq "$(cat "$dir/DISP/welcome.scr")" $'@CLS@\e[0;1mansi\r' "the ANSI screen in welcome.scr"
check_eq "$(stat -c %a "$dir/DISP/menu.bbs")" 640 "the replaced file's permissions"

# ---- Folder paths stored without their closing separator ----
dir=$(newboard noslash W1.BBS 'source=SCREENS' 'target=DISP')
printf 'one\n' >"$dir/SCREENS/W1.BBS"
check_eq "$(run "$dir" noslash)" 0 "exit code with paths without a closing separator"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@one\r' "the screen in the display folder"
check_eq "$(ls "$dir" | grep -c '^DISP.')" 0 "no file made beside the display folder"

# ---- Runtime errors name what to do ----
dir=$(newboard swpfolder W1.BBS)
rm "$dir/JUBILO.SWP"
mkdir "$dir/JUBILO.SWP"
check_eq "$(run "$dir" swpfolder)" 5 "exit code with a folder as JUBILO.SWP"
grep -q '^Runtime error 5 at ' "$T/swpfolder.err" || fail "no runtime error: $(cat "$T/swpfolder.err")"
grep -qx 'File Access Denied!' "$T/swpfolder.err" || fail "no error text: $(cat "$T/swpfolder.err")"

dir="$T/nodrive"
mkdir -p "$dir"
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS'
code=$(cd "$dir" && env -u JUBILO_DRIVE_C timeout 60 "$swapper" </dev/null >"$T/nodrive.out" 2>&1; echo $?)
check_eq "$code" 10 "exit code with an unmapped drive"
grep -q 'JUBILO_DRIVE_C=' "$T/nodrive.out" || fail "no line naming JUBILO_DRIVE_C: $(cat "$T/nodrive.out")"

# ---- What killed runs left: cleared by the next run and by --show, a live one's kept ----
dir=$(newboard stale W1.BBS)
printf 'welcome\n' >"$dir/SCREENS/W1.BBS"
sh -c 'exit 0' &
dead=$!
wait "$dead"
head -c 30880 /dev/zero >"$dir/.jubilo-$dead-1.tmp"  # a killed run's new JUBILO.SWP
echo live >"$dir/.jubilo-$$-1.tmp"                    # a process that is still there
mkdir -p "$T/tmp/jubilo-show-$dead-abcdef"
echo screen >"$T/tmp/jubilo-show-$dead-abcdef/W1.BBS"  # a killed --show's extraction
check_eq "$(run "$dir" stale)" 0 "exit code with stale temporaries"
[ -e "$dir/.jubilo-$dead-1.tmp" ] && fail "a dead run's temporary is left in the data folder"
[ -e "$dir/.jubilo-$$-1.tmp" ] || fail "a live process's temporary was removed"
(cd "$dir" && TMPDIR="$T/tmp" timeout 60 "$swapper" --show WELCOME </dev/null >/dev/null 2>&1)
[ -e "$T/tmp/jubilo-show-$dead-abcdef" ] && fail "a dead --show's folder is left in TMPDIR"

# ---- Another program's file in the display folder during a run: seen by the next run ----
# The first target's screen is a folder, which the run tries to open three times a second
# apart; meanwhile another program writes the second target's ANSI flavour in a spelling of
# its own, and the run's own changes to that folder follow.
dir=$(newboard during BAD.BBS)
for n in $(seq 1 100); do : >"$dir/DISP/other$n.txt"; done
mkdir "$dir/SCREENS/BAD.BBS"
printf 'one\n' >"$dir/SCREENS/W1.BBS"
printf 'two\n' >"$dir/SCREENS/W2.BBS"
board swp "$dir/JUBILO.SWP" '1|LOGOFF|1|0|0|0|BAD.BBS' '2|WELCOME|1|0|1|0|W1.BBS,W2.BBS'
head -c 3000 /dev/urandom >"$dir/JUBILO.NAM"  # the listings an earlier version kept
(cd "$dir" && timeout 60 "$swapper" </dev/null >"$T/during1.out" 2>&1) &
runner=$!
wait_for_line "$T/during1.out" "while resetting SCREENS/BAD.BBS" || fail "during: the run never met BAD.BBS"
printf 'outside\r\n' >"$dir/DISP/Welcome.Scr"
wait "$runner"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@one\r' "during: the first run's screen"
[ -e "$dir/JUBILO.NAM" ] && fail "during: an earlier version's JUBILO.NAM is left"
check_eq "$(run "$dir" during2)" 10 "during: exit code of the next run"
expect_line during2 "Welcome.Scr removed: today's screen W2.BBS has no such flavour"
check_eq "$(cd "$dir/DISP" && ls | grep -i '^welcome')" "WELCOME.BBS" "during: the display files after the next run"

# ---- A screen added in the second of a run's look (1-second stamps): found by the next run ----
# On ext2 with 128-byte inodes every stamp is a whole second, as on FAT and many network file
# systems; where no such image can be mounted, the folder's stamp is put back by hand.
mkdir -p "$T/ext2"
coarse=""
if truncate -s 8M "$T/ext2.img" && mkfs.ext2 -q -I 128 "$T/ext2.img" >/dev/null 2>&1 &&
    mount -o loop "$T/ext2.img" "$T/ext2" 2>/dev/null; then
    MOUNTED="$T/ext2"
    coarse=yes
else
    echo "note: no ext2 image could be mounted here; the screen folder's stamp is put back by hand instead"
fi
dir=$(newboard coarse N1.BBS)
rm -r "$dir/SCREENS"
mkdir "$T/ext2/SCREENS"
ln -s "$T/ext2/SCREENS" "$dir/SCREENS"
for n in $(seq 1 100); do : >"$dir/SCREENS/other$n.txt"; done
board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|1|0|N1.BBS,NEWS.BBS'
# Both screens in spellings of their own, so that the runs must look in the folder's listing;
# all within one second.
second=$(date +%s)
until [ "$(date +%s)" != "$second" ]; do sleep 0.01; done
printf 'one\n' >"$dir/SCREENS/n1.Bbs"
stamp=$(stat -L -c %.9Y "$dir/SCREENS")
check_eq "$(run "$dir" coarse1)" 0 "coarse stamps: exit code of the first run"
printf 'news\n' >"$dir/SCREENS/News.Bbs"
touch -m -d "@$stamp" "$T/ext2/SCREENS"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@one\r' "coarse stamps: the first run's screen"
check_eq "$(run "$dir" coarse2)" 0 "coarse stamps: exit code of the next run"
check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@news\r' "coarse stamps: the screen added in that second"
if [ -n "$coarse" ]; then umount "$T/ext2" && MOUNTED=""; fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "swapper faults: all checks passed"
