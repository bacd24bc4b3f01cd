#!/usr/bin/env bash
# The daily run as its service starts it, on real board folders: run-as-owner runs the command
# as the board folder's owner with that user's own groups (read from /proc, and from the files
# the swapper makes), never with the folder's group; it refuses a folder of root's, a user
# whose primary group is root's or who is in root's group, a link at the instance path or on
# its way, and a folder above it that someone else could change. The swapper it starts never
# runs an extractor dropped in the data folder, and refuses one on PATH that its group or
# another user could change, naming it. The user databases of the made-up users come from
# nss_wrapper (libnss-wrapper), so the machine's own stay untouched.
set -u
export LC_ALL=C.UTF-8
rao="$JUBILO_BIN/run-as-owner"
swapper="$JUBILO_BIN/swapper"
for p in "$rao" "$swapper" "$JUBILO_BIN/pkunzip"; do
    [ -x "$p" ] || { echo "FAIL: no program $p" >&2; exit 1; }
done
T=$(mktemp -d /tmp/jubilo-service.XXXXXX)
trap 'rm -rf "$T"' EXIT
chmod 711 "$T"  # the board's user passes through to its folder
mkdir -m 1777 "$T/marks"  # where any user's command leaves its mark
source "$JUBILO_SOURCE/tests/e2e/checks.sh"
source "$JUBILO_SOURCE/tests/e2e/unprivileged.sh"
as_root=no
[ "$(id -u)" -eq 0 ] && as_root=yes

# Runs run-as-owner FOLDER CMD... (output in $T/$1.out, .err); prints its exit code.
owner_run() {
    local name=$1
    shift
    "$rao" "$@" </dev/null >"$T/$name.out" 2>"$T/$name.err"
    echo $?
}
# The Uid, Gid and Groups lines of /proc/self/status of a command run through run-as-owner in
# folder $2 (the case's name $1); the values only, tabs as spaces.
ids_of() {
    owner_run "$1" "$2" cat /proc/self/status >/dev/null
    sed -nE 's/^(Uid|Gid|Groups):\t*//p' "$T/$1.out" | tr '\t' ' ' | sed 's/ *$//'
}
# Fails unless case $1 was refused with exactly the line $2 and its command never ran.
expect_refused() {
    check_eq "$(cat "$T/$1.code")" 1 "$1: exit code"
    check_eq "$(cat "$T/$1.err")" "run-as-owner: $2" "$1: the line"
    [ -e "$T/marks/$1" ] && fail "$1: the command ran"
}
refuse_case() {
    local name=$1 folder=$2
    owner_run "$name" "$folder" touch "$T/marks/$name" >"$T/$name.code"
}

# ---- The folder's owner with the owner's own groups, not the folder's group root ----
if [ "$as_root" = yes ] && unpriv_setup; then
    mkdir "$T/mine"
    chown "$UNPRIV_UID:0" "$T/mine"
    chmod 750 "$T/mine"
    groups=$(id -G "$UNPRIV_USER" | tr ' ' '\n' | sort -n | tr '\n' ' ' | sed 's/ $//')
    check_eq "$(ids_of mine "$T/mine")" \
        "$(printf '%s %s %s %s\n' "$UNPRIV_UID"{,,,} "$UNPRIV_GID"{,,,})"$'\n'"$groups" \
        "the ids of a command in a folder of $UNPRIV_USER with group root"
    check_eq "$(owner_run pwd "$T/mine" pwd)" 0 "pwd through run-as-owner: exit code"
    check_eq "$(cat "$T/pwd.out")" "$T/mine" "the command runs in the board folder"
    check_eq "$(JUBILO_DRIVE_C=kept owner_run env "$T/mine" sh -c \
        'echo "$USER $LOGNAME $JUBILO_DRIVE_C"')" 0 "the environment: exit code"
    check_eq "$(cat "$T/env.out")" "$UNPRIV_USER $UNPRIV_USER kept" "USER, LOGNAME and a setting kept"
else
    echo "SKIP: the owner switch needs root and an unprivileged user"
fi

# ---- Refused before anything runs: root's folder, links, folders others could change ----
mkdir "$T/rootowned"
refuse_case rootowned "$T/rootowned"
expect_refused rootowned "$T/rootowned belongs to root: the daily run is not run as root; give the folder to the board's user (chown USER: $T/rootowned)"

mkdir -p "$T/real/board" "$T/up"
ln -s "$T/real/board" "$T/link"
refuse_case link "$T/link"
expect_refused link "$T/link is a symbolic link: the board folder is taken as named, never through a link; give the unit the folder's real path (systemd-escape --path \"\$(realpath $T/link)\")"
ln -s "$T/real" "$T/up/real"
refuse_case linkabove "$T/up/real/board"
expect_refused linkabove "$T/up/real is a symbolic link: the board folder is taken as named, never through a link; give the unit the folder's real path (systemd-escape --path \"\$(realpath $T/up/real/board)\")"
refuse_case dotdot "$T/up/../real/board"
expect_refused dotdot "$T/up/../real/board is not an absolute path without . or ..: the board folder is taken as named"

if [ "$as_root" = yes ]; then
    # A folder above the board's that another user, or its group, could change.
    mkdir -p "$T/other/board" "$T/shared/board" "$T/sticky/board"
    chown 4245 "$T/other"
    chown 4243 "$T/other/board" "$T/shared/board" "$T/sticky/board"
    chmod 775 "$T/shared"
    chmod 1777 "$T/sticky"
fi

# ---- Users of their own databases: initgroups, and root's group refused ----
wrapper=$(find /usr/lib /usr/lib64 -name libnss_wrapper.so -print -quit 2>/dev/null)
if [ "$as_root" = yes ] && [ -n "$wrapper" ]; then
    cat >"$T/nss.passwd" <<'EOF'
root:x:0:0:root:/root:/bin/sh
bbs:x:4243:4243:board:/home/bbs:/bin/sh
bbsroot:x:4242:0:board in root's group:/home/bbsroot:/bin/sh
bbswheel:x:4244:4244:board listed in root's group:/home/bbswheel:/bin/sh
mallory:x:4245:4245:another user:/home/mallory:/bin/sh
EOF
    cat >"$T/nss.group" <<'EOF'
root:x:0:bbswheel
bbs:x:4243:
boards:x:4250:bbs
bbswheel:x:4244:
mallory:x:4245:
EOF
    export LD_PRELOAD=$wrapper NSS_WRAPPER_PASSWD=$T/nss.passwd NSS_WRAPPER_GROUP=$T/nss.group
    for user in bbs bbsroot bbswheel; do
        mkdir "$T/$user"
        chown "$user:root" "$T/$user"
    done
    check_eq "$(ids_of bbs "$T/bbs")" \
        "4243 4243 4243 4243"$'\n'"4243 4243 4243 4243"$'\n'"4243 4250" \
        "the ids of bbs: its primary group and the groups that list it"
    refuse_case bbsroot "$T/bbsroot"
    expect_refused bbsroot "$T/bbsroot belongs to bbsroot, whose primary group is root: the daily run is not run with root's group; give bbsroot a group of its own (usermod -g GROUP bbsroot)"
    refuse_case bbswheel "$T/bbswheel"
    expect_refused bbswheel "$T/bbswheel belongs to bbswheel, a member of the group root: the daily run is not run with root's group; take bbswheel out of it (gpasswd -d bbswheel root)"
    refuse_case other "$T/other/board"
    expect_refused other "$T/other belongs to mallory, so mallory could put another folder in place of $T/other/board: give it to root or to bbs (chown root $T/other)"
    refuse_case shared "$T/shared/board"
    expect_refused shared "$T/shared is writable by its group (root), so another user could put another folder in place of $T/shared/board: chmod go-w $T/shared (or chmod +t $T/shared)"
    check_eq "$(owner_run sticky "$T/sticky/board" id -un)" 0 "below a sticky folder: exit code"
    check_eq "$(cat "$T/sticky.out")" bbs "below a sticky folder: the user"
    unset LD_PRELOAD NSS_WRAPPER_PASSWD NSS_WRAPPER_GROUP
else
    echo "SKIP: the made-up users need root and nss_wrapper (libnss-wrapper)"
fi

# ---- The daily run through run-as-owner: the extractor beside the swapper, never one in
# ---- the data folder; a program on PATH others could change is refused ----
if [ "$as_root" = yes ] && unpriv_setup; then
    newboard() {
        local dir="$T/$1"
        mkdir -p "$dir/SCREENS" "$dir/DISP" "$T/zip.$1"
        board ini "$dir/JUBILO.INI" clear=2 archive=HOLISCRN.ZIP
        board swp "$dir/JUBILO.SWP" '1|WELCOME|1|0|0|0|W1.BBS'
        printf 'welcome\r\n' >"$T/zip.$1/W1.BBS"
        (cd "$T/zip.$1" && zip -q -X "$dir/SCREENS/HOLISCRN.ZIP" W1.BBS)
        printf 'old welcome\r\n' >"$dir/DISP/WELCOME.BBS"
        # The board's user's, with group root, as a folder made by root and given away.
        chown -R "$UNPRIV_UID:0" "$dir"
        echo "$dir"
    }
    # A stand-in extractor at $1 that leaves the mark $2 (in a board folder) when it runs.
    standin() { printf '#!/bin/sh\ntouch "%s"\nexit 0\n' "$2" >"$1"; }

    dir=$(newboard dropped)
    standin "$dir/PKUNZIP" "$dir/PKUNZIP.ran"
    chown "$UNPRIV_UID:$UNPRIV_GID" "$dir/PKUNZIP"
    chmod 755 "$dir/PKUNZIP"
    check_eq "$(owner_run dropped "$dir" "$swapper")" 0 "a run with a pkunzip in the data folder"
    [ -e "$dir/PKUNZIP.ran" ] && fail "the pkunzip in the data folder ran"
    check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'@CLS@@0F@welcome\r' \
        "the screen the extractor beside the swapper took out"
    for f in "$dir/DISP/WELCOME.BBS" "$dir/JUBILO.LCK" "$dir/JUBILO.RUN"; do
        check_eq "$(stat -c %u:%g "$f")" "$UNPRIV_UID:$UNPRIV_GID" "the owner of ${f#"$T/"}"
    done

    # A copy of the swapper with no extractor beside it; the one on PATH is refused.
    mkdir "$T/alone" "$T/onpath"
    cp "$swapper" "$T/alone/swapper"
    chmod 755 "$T/alone" "$T/alone/swapper" "$T/onpath"
    for kind in group other; do
        dir=$(newboard "$kind")
        program="$T/onpath/$kind/pkunzip"
        mkdir -m 755 "$T/onpath/$kind"
        standin "$program" "$dir/extractor.ran"
        if [ "$kind" = group ]; then
            chmod 775 "$program"
            why="$program is writable by its group (chmod go-w $program)"
        else
            chmod 755 "$program"
            chown 4245 "$program"
            why="$program belongs to uid 4245, neither root nor $UNPRIV_USER (chown root $program)"
        fi
        code=$(PATH="$T/onpath/$kind:/usr/bin:/bin" owner_run "$kind" "$dir" "$T/alone/swapper")
        check_eq "$code" 10 "$kind: the run's exit code"
        sed -E 's/^[0-9-]{10} [0-9:]{8} //' "$T/$kind.out" |
            grep -qxF "WELCOME keeps its old display files: the extractor is not started: $why." ||
            fail "$kind: no line naming the extractor:"$'\n'"$(cat "$T/$kind.out" "$T/$kind.err")"
        [ -e "$dir/extractor.ran" ] && fail "$kind: the refused extractor ran"
        check_eq "$(cat "$dir/DISP/WELCOME.BBS")" $'old welcome\r' "$kind: the old display file"
        code=$(PATH="$T/onpath/$kind:/usr/bin:/bin" owner_run "$kind.show" "$dir" \
            "$T/alone/swapper" --show WELCOME)
        check_eq "$code" 10 "$kind: --show's exit code"
        grep -qF "Screen W1.BBS could not be had: the extractor is not started: $why" \
            "$T/$kind.show.out" "$T/$kind.show.err" ||
            fail "$kind: --show: $(cat "$T/$kind.show.out" "$T/$kind.show.err")"
        code=$(PATH="$T/onpath/$kind:/usr/bin:/bin" owner_run "$kind.check" "$dir" \
            "$T/alone/swapper" --check)
        check_eq "$code" 10 "$kind: --check's exit code"
        grep -qxF "The extractor PKUNZIP.Exe is not started by the run: $why" "$T/$kind.check.out" ||
            fail "$kind: --check: $(cat "$T/$kind.check.out" "$T/$kind.check.err")"
        [ -e "$dir/extractor.ran" ] && fail "$kind: the refused extractor ran for --show or --check"
    done
else
    echo "SKIP: the daily run as the board's user needs root and an unprivileged user"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "service: all checks passed"
