"""Prints where a rectangle of a screen picture (a PNG as the emulator writes
it: 8-bit RGB or RGBA, not interlaced) is dark, row by row as '#' and '.',
for process tests that look at what the machine's screen shows.

    python3 screen_ink.py PICTURE LEFT TOP WIDTH HEIGHT
    python3 screen_ink.py --digest PICTURE LEFT TOP WIDTH HEIGHT

With --digest it prints one line instead, a digest of the rectangle's colours,
which changes with any pixel of it (for a light text on a light field).

A picture that cannot be read (missing, cut off while it is written, of
another kind) prints nothing and exits with status 1.
"""
import hashlib
import struct
import sys
import zlib


def _sum_of(a, b):
    return (a + b) & 0xFF


def rows_of(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("cut off")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("not 8-bit RGB or RGBA")
    size = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if len(line) != stride:
            raise ValueError("cut off")
        if kind == 1:
            for i in range(size, stride):
                line[i] = (line[i] + line[i - size]) & 0xFF
        elif kind == 2:
            line = bytearray(map(_sum_of, line, previous))
        elif kind == 3:
            for i in range(size):
                line[i] = (line[i] + (previous[i] >> 1)) & 0xFF
            for i in range(size, stride):
                line[i] = (line[i] + ((line[i - size] + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            # Paeth: the first pixel's left and corner are 0, so its guess is up.
            for i in range(size):
                line[i] = (line[i] + previous[i]) & 0xFF
            for i in range(size, stride):
                left, up, corner = line[i - size], previous[i], previous[i - size]
                pa, pb, pc = abs(up - corner), abs(left - corner), abs(left + up - 2 * corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 0xFF
        rows.append(line)
        previous = line
    return rows, size


def main():
    args = sys.argv[1:]
    digest = args[:1] == ["--digest"]
    if digest:
        args = args[1:]
    picture, left, top, width, height = args[0], *map(int, args[1:5])
    try:
        with open(picture, "rb") as f:
            rows, size = rows_of(f.read())
    except (OSError, ValueError, zlib.error, struct.error, IndexError):
        return 1
    if digest:
        colours = hashlib.sha1()
        for y in range(top, top + height):
            # The rectangle's colours of the row, in order (without alpha).
            colour = rows[y][left * size:(left + width) * size]
            if size == 4:
                del colour[3::4]
            colours.update(bytes(colour))
        print(colours.hexdigest())
        return 0
    for y in range(top, top + height):
        line = rows[y]
        print("".join("#" if sum(line[x * size:x * size + 3]) < 3 * 128 else "." for x in range(left, left + width)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
