# Writes a board's data files field by field for the end-to-end tests (see the usage in
# swapper_test.sh).
import random, sys

def text(value, capacity):
    data = value.encode('latin-1')[:capacity]
    return bytes([len(data)]) + data + b'\0' * (capacity - len(data))

def ini(path, args):
    f = dict(sysop='', bbs='', source='SCREENS\\', target='DISP\\', archive='', ansi='SCR',
             ascii='BBS', graphic='RIP', gs='0', clear='2')
    for arg in args:
        key, value = arg.split('=', 1)
        f[key] = value
    data = (text(f['sysop'], 30) + text(f['bbs'], 30) + b'\0' * 8 + text(f['source'], 50) +
            text(f['target'], 50) + text(f['archive'], 12) + text(f['ansi'], 3) +
            text(f['ascii'], 3) + text(f['graphic'], 3) + int(f['gs']).to_bytes(2, 'little') +
            bytes([int(f['clear'])]) + b'\0' * 100)
    assert len(data) == 300
    open(path, 'wb').write(data)

def swp(path, entries):
    targets = [b'\0' * 1544] * 20
    for entry in entries:
        n, name, on, flag, seq, last, screens = entry.split('|')
        # '-' is an empty entry: a gap, as old lists keep them.
        names = ['' if s == '-' else s for s in screens.split(',') if s]
        body = (text(name, 8) + b'\0' * 51 + bytes([int(flag), int(on), int(seq), int(last)]) +
                b''.join(text(s, 12) for s in names + [''] * (100 - len(names))) + b'\0' * 180)
        assert len(body) == 1544
        targets[int(n) - 1] = body
    open(path, 'wb').write(b''.join(targets))

def dat(path, entries):
    out = b''
    for entry in entries:
        title, on, kind, month, day = entry.split('|')
        out += (text(title, 30) + text(title, 12) + bytes([0, int(on), int(kind)]) +
                int(month).to_bytes(2, 'little') + int(day).to_bytes(2, 'little') +
                b'\0' * 13)
    open(path, 'wb').write(out)

def last(path):
    data = open(path, 'rb').read()
    print(' '.join(str(data[n * 1544 + 63]) for n in range(20)))

def scramble(seed, folder):
    rng = random.Random(int(seed))
    def noise(n):
        return bytes(rng.randrange(256) for _ in range(n))
    config = bytearray(noise(rng.choice([300, 300, 120, 400])))
    # Random paths, but never out of the test folder: no separator, drive or dot in them.
    for i in range(70, min(172, len(config))):
        if config[i] in b'\\/:.':
            config[i] = ord('x')
    open(folder + '/JUBILO.INI', 'wb').write(bytes(config))
    swaps = bytearray(noise(rng.choice([30880, 30880, 5000, 40000])))
    for n in range(20):  # switches mostly on, so that the run gets to the targets
        if n * 1544 + 63 < len(swaps):
            swaps[n * 1544 + 60] = rng.choice([0, 1, 1, 7])
            swaps[n * 1544 + 61] = rng.choice([0, 1, 1, 1])
    open(folder + '/JUBILO.SWP', 'wb').write(bytes(swaps))
    open(folder + '/JUBILO.DAT', 'wb').write(noise(rng.choice([0, 63, 64 * 300, 64 * 800, 1000])))

command = sys.argv[1]
if command == 'ini':
    ini(sys.argv[2], sys.argv[3:])
elif command == 'swp':
    swp(sys.argv[2], sys.argv[3:])
elif command == 'dat':
    dat(sys.argv[2], sys.argv[3:])
elif command == 'last':
    last(sys.argv[2])
elif command == 'random':
    scramble(sys.argv[2], sys.argv[3])
