#!/usr/bin/env bash
# convert52 and convert50 ended at any moment, and beside other holders of the folder's lock.
# Each run killed (SIGKILL, at a random moment of its run) leaves every file the old one or the
# whole new one, the old data under one of its names; a second run then leaves the folder byte
# for byte as one clean conversion does, backups included and no temporary left. Each state a
# kill can leave, made by hand, is finished the same way. A converter racing the swapper waits
# for it (or the swapper refuses), and the converted list is never lost; a lock held longer
# than the converter waits is one line, status 12 and nothing changed.
set -u
export LC_ALL=C.UTF-8
for p in convert52 convert50 swapper; do
    [ -x "$JUBILO_BIN/$p" ] || { echo "FAIL: no program $JUBILO_BIN/$p" >&2; exit 1; }
done
source "$JUBILO_SOURCE/tests/e2e/lib.sh"
T="$E2E_TMP"

# The driver: every check below, so that a kill lands within milliseconds of a start.
cat >"$T/kill.py" <<'EOF'
import fcntl, os, random, shutil, signal, subprocess, sys, time

BIN = os.environ['JUBILO_BIN']
failures = []

def fail(message):
    failures.append(message)
    print('FAIL: ' + message, file=sys.stderr)

def folder(path):
    # Every file under the folder (hidden ones too) and its bytes.
    found = {}
    for top, dirs, names in os.walk(path):
        for name in names:
            full = os.path.join(top, name)
            found[os.path.relpath(full, path)] = open(full, 'rb').read()
    return dict(sorted(found.items()))

def put(path, files):
    os.makedirs(path)
    for name, data in files.items():
        with open(os.path.join(path, name), 'wb') as f:
            f.write(data)

def start(program, cwd):
    return subprocess.Popen([os.path.join(BIN, program)], cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

def run(program, cwd):
    p = start(program, cwd)
    err = p.communicate(timeout=30)[1].decode(errors='replace')
    return p.returncode, err

def differences(got, want):
    names = sorted(set(got) | set(want))
    return [n for n in names if got.get(n) != want.get(n)]

# The version 5.1 board: a list of random bytes.
def board52(rng):
    return {'JUBILO.SWP': bytes(rng.randrange(256) for _ in range(3350))}

# The version 5.0 board: holidays (a header counting 30, 29 holidays: not a multiple of 64
# bytes), a configuration and a swap list, all random; no BBSTYPE.DAT, which the run makes.
def board50(rng):
    def noise(n):
        return bytes(rng.randrange(256) for _ in range(n))
    header = noise(48) + (30).to_bytes(2, 'little') + noise(6)
    return {'JUBILO.DAT': header + noise(29 * 56), 'JUBILO.INI': noise(150),
            'Swap.Dat': noise(2680)}

def clean(program, board, work):
    path = os.path.join(work, 'clean')
    put(path, board)
    code, err = run(program, path)
    if code != 0 or err:
        fail('%s: clean run: status %d, %s' % (program, code, err.strip()))
    return folder(path)

# The rerun in Path must leave the clean folder and say nothing on standard error.
def finish(program, path, want, what):
    code, err = run(program, path)
    got = folder(path)
    if code != 0 or err or got != want:
        fail('%s, %s: rerun status %d [%s], differs in %s' %
             (program, what, code, err.strip(), differences(got, want)))

# Killed at a random moment of its run, then run again.
def kills(program, board, trials, seed, work):
    rng = random.Random(seed)
    want = clean(program, board, work)
    spans = []
    for i in range(5):
        path = os.path.join(work, 'time%d' % i)
        put(path, board)
        began = time.monotonic()
        run(program, path)
        spans.append(time.monotonic() - began)
    span = max(spans) * 1.2
    tally = {'untouched': 0, 'half-way': 0, 'done': 0}
    # A run that ended before its kill was not killed: another moment is drawn, a little
    # earlier (the machine may have got faster since the runs were timed); the draws go on
    # until a kill has also come half-way through a run, a bounded number of times.
    draws = 0
    while ((sum(tally.values()) < trials or tally['half-way'] == 0)
           and draws < 10 * trials):
        draws += 1
        trial = sum(tally.values())
        path = os.path.join(work, 'kill%d' % trial)
        put(path, board)
        p = start(program, path)
        time.sleep(rng.uniform(0, span))
        p.kill()
        p.wait()
        if p.returncode != -signal.SIGKILL:
            shutil.rmtree(path)
            span *= 0.9
            continue
        state = folder(path)
        # Every file is the old one or the new one, and the old data is somewhere.
        for name, data in state.items():
            if name.startswith('.jubilo-'):
                continue
            if data != board.get(name) and data != want.get(name):
                fail('%s, kill %d: %s is neither old nor new' % (program, trial, name))
        for name, data in board.items():
            if data not in state.values():
                fail('%s, kill %d: the old %s is lost' % (program, trial, name))
        for name in set(board) & set(want):
            if name not in state:
                fail('%s, kill %d: no %s' % (program, trial, name))
        plain = {n: d for n, d in state.items() if not n.startswith('.jubilo-')}
        lockless = {n: d for n, d in plain.items() if n != 'JUBILO.LCK'}
        tally['untouched' if lockless == board else 'done' if plain == want else 'half-way'] += 1
        finish(program, path, want, 'kill %d' % trial)
        shutil.rmtree(path)
    killed = sum(tally.values())
    if killed < trials:
        fail('%s: %d of %d runs killed (the others had ended)' % (program, killed, draws))
    if tally['half-way'] == 0:
        fail('%s: no kill came half-way through a run' % program)
    print('%s: %d kills in %d runs: %s' % (program, killed, draws,
                                          ', '.join('%d %s' % (n, k) for k, n in tally.items())))

# The states a kill can leave, made by hand: each is finished by the next run.
def states(work):
    rng = random.Random(7)
    dead = subprocess.Popen(['true'])
    dead.wait()
    stale = '.jubilo-%d-1.tmp' % dead.pid
    cases = []
    old = board52(rng)
    new = clean('convert52', old, os.path.join(work, '52'))
    backup = {'JubilOld.Swp': old['JUBILO.SWP']}
    cases += [
        ('convert52', 'backup made', dict(old, **backup), new),
        ('convert52', 'backup made, new list half-written',
         dict(old, **backup, **{stale: new['JUBILO.SWP'][:16384]}), new),
        ('convert52', 'new list in place', dict(new, **{stale: b''}), new),
    ]
    old = board50(rng)
    new = clean('convert50', old, os.path.join(work, '50'))
    dat = {'JubilOld.DAT': old['JUBILO.DAT']}
    ini = {'JubilOld.INI': old['JUBILO.INI']}
    swp = {'JubilOld.Swp': old['Swap.Dat']}
    done = {n: new[n] for n in ('JUBILO.DAT', 'BBSTYPE.DAT', 'JUBILO.INI', 'JUBILO.SWP')}
    cases += [
        ('convert50', 'holiday backup made', dict(old, **dat), new),
        ('convert50', 'holidays half-written',
         dict(old, **dat, **{stale: new['JUBILO.DAT'][:100]}), new),
        ('convert50', 'holidays done, configuration backup made',
         dict(old, **dat, **ini, **{'JUBILO.DAT': done['JUBILO.DAT']}), new),
        ('convert50', 'BBSTYPE.DAT made',
         dict(old, **dat, **ini, **{n: done[n] for n in ('JUBILO.DAT', 'BBSTYPE.DAT')}), new),
        ('convert50', 'swap list backup made',
         dict(old, **dat, **ini, **swp, **{n: done[n] for n in
                                          ('JUBILO.DAT', 'BBSTYPE.DAT', 'JUBILO.INI')}), new),
        ('convert50', 'swap list in place, Swap.Dat still there',
         dict(old, **dat, **ini, **swp, **done), new),
    ]
    for i, (program, what, board, want) in enumerate(cases):
        path = os.path.join(work, 'state%d' % i)
        put(path, board)
        finish(program, path, want, what)
    # Swap.Dat stays when JUBILO.SWP is not the list made of it (a swapper made an empty one).
    old = board50(rng)
    path = os.path.join(work, 'other')
    put(path, dict(old, **{'JubilOld.Swp': old['Swap.Dat'], 'JUBILO.SWP': b''}))
    run('convert50', path)
    if folder(path).get('Swap.Dat') != old['Swap.Dat']:
        fail('convert50: Swap.Dat removed beside a JUBILO.SWP not made of it')

# A 5.1 list that the swapper, reading it as a current list, finds no target to swap in, and
# whose first target, converted, is one to swap: the swapper changes nothing before the
# conversion, and records the screen it gave after it. Its one screen is missing, so the swap
# itself removes nothing and writes nothing else.
def swapped52(rng):
    data = bytearray(rng.randrange(256) for _ in range(3350))
    for t in range(10):
        data[t * 335 + 10] = 0  # the 5.1 on/off switch
    first = b'\x07WELCOME_' + bytes([0, 1, 1, 0]) + b'\x05A.BBS' + b'\0' * 7
    data[0:len(first)] = first
    for screen in range(1, 20):
        data[13 + screen * 13] = 0
    for t in range(3):
        data[t * 1544 + 61] = 0  # where the current layout keeps the switch
    return {'JUBILO.SWP': bytes(data), 'JUBILO.INI': open(sys.argv[2], 'rb').read()}

# Started together, in either order: the swapper runs before the conversion (changing
# nothing), after it (recording its screen in the new list), or refuses while the converter
# holds the lock; the converter waits for a swapper run. Never anything else.
def races(trials, seed, work):
    rng = random.Random(seed)
    board = swapped52(rng)
    converted = clean('convert52', board, work)
    path = os.path.join(work, 'after')
    put(path, converted)
    code, _ = run('swapper', path)
    after = folder(path)
    if code != 10 or after['JUBILO.SWP'] == converted['JUBILO.SWP']:
        fail('the swapper on the converted list: status %d, the list %s' %
             (code, 'unchanged' if after['JUBILO.SWP'] == converted['JUBILO.SWP'] else 'saved'))
    outcomes = {}
    for trial in range(trials):
        path = os.path.join(work, 'race%d' % trial)
        put(path, board)
        first, second = ('swapper', 'convert52') if trial % 2 else ('convert52', 'swapper')
        a = start(first, path)
        time.sleep(rng.uniform(0, 0.004))
        b = start(second, path)
        results = {first: a, second: b}
        for p in results.values():
            p.communicate(timeout=30)
        swapper, convert = results['swapper'].returncode, results['convert52'].returncode
        got = folder(path)
        outcome = ('swapper first or refused' if got == converted and swapper in (0, 12) else
                   'swapper after' if got == after and swapper == 10 else None)
        if convert != 0 or outcome is None:
            fail('race %d: convert52 %d, swapper %d; the folder differs from the conversion '
                 'alone in %s, from the swapper after it in %s' %
                 (trial, convert, swapper, differences(got, converted), differences(got, after)))
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        shutil.rmtree(path)
    print('convert52 racing the swapper: %d runs: %s' %
          (trials, ', '.join('%d %s' % (n, k) for k, n in outcomes.items())))

# A holder of the lock: the converters wait for it to let go, or refuse once they have waited.
def held(work):
    rng = random.Random(11)
    boards = {'convert52': board52(rng), 'convert50': board50(rng)}
    wants = {p: clean(p, b, os.path.join(work, p)) for p, b in boards.items()}
    for let_go in (True, False):
        paths = {p: os.path.join(work, '%s-%s' % (p, let_go)) for p in boards}
        holders = {}
        for p, path in paths.items():
            put(path, boards[p])
            holders[p] = os.open(os.path.join(path, 'JUBILO.LCK'), os.O_RDONLY | os.O_CREAT)
            fcntl.flock(holders[p], fcntl.LOCK_EX)
        runs = {p: start(p, paths[p]) for p in boards}
        if let_go:
            time.sleep(0.5)
            for p, path in paths.items():
                before = {n: d for n, d in folder(path).items() if n != 'JUBILO.LCK'}
                if runs[p].poll() is not None or before != boards[p]:
                    fail('%s did not wait for the lock' % p)
                os.close(holders[p])
        for p, path in paths.items():
            err = runs[p].communicate(timeout=30)[1].decode(errors='replace')
            got = folder(path)
            if let_go:
                if runs[p].returncode != 0 or got != wants[p]:
                    fail('%s after the lock was let go: status %d, differs in %s' %
                         (p, runs[p].returncode, differences(got, wants[p])))
            else:
                line = ('jubilo-%s: another program is at work in this folder '
                        '(it holds JUBILO.LCK): nothing was converted.\n' % p)
                if runs[p].returncode != 12 or err != line:
                    fail('%s with the lock held: status %d, [%s]' % (p, runs[p].returncode, err))
                if {n: d for n, d in got.items() if n != 'JUBILO.LCK'} != boards[p]:
                    fail('%s with the lock held changed the folder' % p)
                os.close(holders[p])

work = sys.argv[1]
kills('convert52', board52(random.Random(52)), 150, 52, os.path.join(work, 'k52'))
kills('convert50', board50(random.Random(50)), 150, 50, os.path.join(work, 'k50'))
states(os.path.join(work, 'states'))
races(100, 3, os.path.join(work, 'race'))
held(os.path.join(work, 'held'))
sys.exit(1 if failures else 0)
EOF

python3 "$JUBILO_SOURCE/tests/e2e/board.py" ini "$T/JUBILO.INI" target=DISP
mkdir "$T/work"
python3 "$T/kill.py" "$T/work" "$T/JUBILO.INI" || exit 1
echo "convert kills and locks: all checks passed"
