# Reads PNG pictures for the end-to-end tests (zlib decodes them): the screen pictures of the
# swapper and the screenshots of a browser. Palette, grey and RGB(A) of 8 bits and less.
#   png.py size FILE              "WIDTH HEIGHT"
#   png.py cell FILE COL ROW      the colour "R,G,B" of the top left pixel of text cell COL,ROW
#                                 (8 x 16 pixels, from 0)
#   png.py count FILE R,G,B...    for each colour the number of pixels within 8 of it
#   png.py height FILE            the rows down to the last one with a pixel unlike the top
#                                 left one (the page's background): how tall the content is
#   png.py runs FILE X R,G,B      down column X, each stretch between two pixels of colour
#                                 R,G,B (within 8; a table's border lines), at least 3 pixels
#                                 long: "R,G,B LENGTH", its colour in its middle, one a line
import struct, sys, zlib

def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit('%s: no PNG picture' % path)
    pos, idat, palette = 8, b'', []
    while pos + 12 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', chunk[:10])
        elif kind == b'PLTE':
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk) - 2, 3)]
        elif kind == b'IDAT':
            idat += chunk
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = channels * depth
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line

    def pixel(x, y):
        line = rows[y]
        if depth == 8:
            values = line[x * channels:x * channels + channels]
        else:
            values = []
            for ch in range(channels):
                bit = (x * channels + ch) * depth
                values.append((line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1))
        if colour == 3:
            return palette[values[0]]
        if channels >= 3:
            return tuple(values[:3])
        grey = values[0] * 255 // ((1 << depth) - 1)
        return (grey, grey, grey)
    return width, height, pixel

def main():
    what, path = sys.argv[1], sys.argv[2]
    width, height, pixel = decode(path)
    if what == 'size':
        print(width, height)
    elif what == 'cell':
        col, row = int(sys.argv[3]), int(sys.argv[4])
        print('%d,%d,%d' % pixel(col * 8, row * 16))
    elif what == 'count':
        wanted = [tuple(int(v) for v in c.split(',')) for c in sys.argv[3:]]
        counts = [0] * len(wanted)
        for y in range(height):
            for x in range(width):
                p = pixel(x, y)
                for n, w in enumerate(wanted):
                    if all(abs(p[i] - w[i]) <= 8 for i in range(3)):
                        counts[n] += 1
        print(' '.join(str(c) for c in counts))
    elif what == 'height':
        background = pixel(0, 0)
        last = 0
        for y in range(height):
            if any(pixel(x, y) != background for x in range(width)):
                last = y + 1
        print(last)
    elif what == 'runs':
        x = int(sys.argv[3])
        border = tuple(int(v) for v in sys.argv[4].split(','))
        lines = [y for y in range(height)
                 if all(abs(pixel(x, y)[i] - border[i]) <= 8 for i in range(3))]
        for top, bottom in zip(lines, lines[1:]):
            if bottom - top - 1 >= 3:
                print('%d,%d,%d %d' % (pixel(x, (top + bottom) // 2) + (bottom - top - 1,)))

main()
