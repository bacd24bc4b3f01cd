#!/usr/bin/env bash
# The printed holiday list through a real CUPS scheduler, started for the test from a folder
# of its own: a raw queue whose device is a listener of the test's own, which keeps the bytes
# of the job; they are the golden bytes of the file port, codes included. Then LPT1 without
# a setting is the scheduler's default destination, and a queue that refuses jobs is a
# printer that is not ready. The programs do not link libcups: it is loaded when the job
# asks for the destination, and a port whose library cannot be loaded says so.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/print_lib.sh"

for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs CUPS)"
done

# The scheduler's backends run as lp when the test runs as root: its folders must be
# reachable.
cups="$E2E_TMP/cups"
mkdir -p "$cups"/{spool,cache,run,log,ppd,ssl}
chmod -R a+rwX "$cups"
chmod a+rx "$E2E_TMP"
cups_port=$(helper free-port)
sink_port=$(helper free-port)
cat >"$cups/cupsd.conf" <<EOF
Listen 127.0.0.1:$cups_port
Listen $cups/run/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/run
TempDir $cups/spool
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
DataDir /usr/share/cups
ServerBin /usr/lib/cups
EOF
# As root the scheduler refuses to run its backends as root: they run as lp.
if [ "$(id -u)" -eq 0 ]; then
    printf 'User lp\nGroup lp\nSystemGroup root\n' >>"$cups/cups-files.conf"
else
    printf 'SystemGroup %s\n' "$(id -gn)" >>"$cups/cups-files.conf"
fi
cupsd -t -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >/dev/null 2>&1 ||
    e2e_fail "cupsd refuses the test's configuration"
cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" </dev/null >"$cups/log/stdout" 2>&1 &
cupsd_pid=$!
sink_pid=""
stop_services() {
    [ -n "$sink_pid" ] && kill "$sink_pid" 2>/dev/null
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    e2e_cleanup
}
trap stop_services EXIT
export CUPS_SERVER="$cups/run/cups.sock"
scheduler_up() { lpstat -r 2>/dev/null; }
e2e_wait_eq "scheduler is running" "the CUPS scheduler" scheduler_up
lpadmin -p jubilo-test -E -v "socket://127.0.0.1:$sink_port" 2>/dev/null ||
    e2e_fail "lpadmin could not add the queue"

board="$E2E_TMP/board"
mkdir -p "$board"
cp "$JUBILO_SHARE/cPrint.WIN" "$JUBILO_SHARE/Printer.Nme" "$JUBILO_SHARE/Printer.Cde" "$board/"
helper holidays "$board/JUBILO.DAT" small

golden_bytes_in() {
    [ -e "$1" ] && helper same "$golden/print_list_epson.golden" "$1" >/dev/null && echo same
}

for program in "$JUBILO_BIN/manager" "$demo"; do
    readelf -d "$program" | grep -q 'NEEDED.*libcups' && e2e_fail "$program links libcups"
done

# Prints with the environment settings given and waits for the job's bytes at the listener.
print_to_queue() {
    local out=$1
    shift
    python3 "$JUBILO_SOURCE/tests/e2e/printer.py" sink "$sink_port" "$out" 60 &
    sink_pid=$!
    e2e_wait_eq yes "the printer listening" bash -c "[ -e '$out.listening' ] && echo yes"
    e2e_start "$board" env "$@" "$demo" 2015
    e2e_wait_for "Begin Printing"
    # Up to the print job's first look at the port, libcups is not loaded.
    local pid
    pid=$(pgrep -P "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')" -x print_list_demo)
    [ -n "$pid" ] || e2e_fail "no print_list_demo process"
    grep -q libcups "/proc/$pid/maps" && e2e_fail "libcups is loaded before the job"
    e2e_keys Enter
    expect_eq "$(e2e_wait_exit)" 0 "exit status"
    e2e_wait_for "print demo done"
    E2E_TIMEOUT=60 e2e_wait_eq same "the job's bytes at the printer" golden_bytes_in "$out"
    kill "$sink_pid" 2>/dev/null
    wait "$sink_pid" 2>/dev/null
    sink_pid=""
}

# LPT1 set to the queue by name.
print_to_queue "$E2E_TMP/named.prn" JUBILO_LPT1=cups:jubilo-test
jobs_done() { lpstat -W completed -o jubilo-test 2>/dev/null | wc -l; }
e2e_wait_eq 1 "one job for the whole printout" jobs_done

# LPT1 without a setting, and "cups:" alone: the default destination.
lpadmin -d jubilo-test
print_to_queue "$E2E_TMP/default.prn"
print_to_queue "$E2E_TMP/cups-default.prn" JUBILO_LPT1=cups:
e2e_wait_eq 3 "a job each" jobs_done

# The same queue when libcups cannot be loaded: not responding, then the line that says so
# each time; Esc gives up and nothing is printed.
e2e_start "$board" env JUBILO_TEST_CUPS_LIBRARY=libcups-none.so.2 JUBILO_LPT1=cups:jubilo-test \
    "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys x
e2e_wait_for "LPT1 not ready: libcups could not be loaded \(libcups-none.so.2\)"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys Escape
e2e_wait_for "LPT1 not ready: libcups could not be loaded"
sleep 0.2  # longer than the Esc timeout
e2e_keys Enter
expect_eq "$(e2e_wait_exit)" 0 "exit status without libcups"
e2e_screen | grep -q "Printing Print.Tmp" && e2e_fail "the job began without libcups"
e2e_wait_eq 3 "no job without libcups" jobs_done

# A queue that refuses jobs: the printer is not responding, and Esc prints nothing.
cupsreject jubilo-test 2>/dev/null || lpadmin -p jubilo-test -o printer-is-accepting-jobs=false
e2e_start "$board" env JUBILO_LPT1=cups:jubilo-test "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "exit status after a queue that refuses jobs"
e2e_wait_eq 3 "no further job" jobs_done
# A queue that does not exist.
e2e_start "$board" env JUBILO_LPT1=cups:no-such-queue "$demo" 2015
e2e_wait_for "Begin Printing"
e2e_keys Enter
e2e_wait_for "Printer not responding. Please check!"
e2e_keys Escape
expect_eq "$(e2e_wait_exit)" 0 "exit status after a queue that does not exist"
echo "print_cups: ok"
