#!/usr/bin/env python3
"""Writes the image fixtures of the bitmap provider tests into this folder.

The pictures follow simple rules that the tests restate: a "pattern" pixel
at (x, y) is red x * 50, green y * 60, blue 200.
"""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def pattern(x, y):
    return (x * 50 % 256, y * 60 % 256, 200)


def png(path, width, height, rgba_at, interlaced=False):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    def rows(xs, ys):
        out = b""
        for y in ys:
            out += b"\0" + b"".join(bytes(rgba_at(x, y)) for x in xs)
        return out

    if interlaced:
        raw = b""
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        for x0, y0, dx, dy in passes:
            xs = list(range(x0, width, dx))
            ys = list(range(y0, height, dy))
            if xs and ys:
                raw += rows(xs, ys)
    else:
        raw = rows(range(width), range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 1 if interlaced else 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    (HERE / path).write_bytes(data)


def lzw(indices, min_size):
    """LZW data that never grows its codes: a clear code before the table would."""
    clear = 1 << min_size
    size = min_size + 1
    limit = (1 << size) - clear - 2
    codes = [clear]
    run = 0
    for i in indices:
        if run == limit:
            codes.append(clear)
            run = 0
        codes.append(i)
        run += 1
    codes.append(clear + 1)
    bits = 0
    nbits = 0
    out = bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b""
    for k in range(0, len(out), 255):
        part = bytes(out[k:k + 255])
        blocks += bytes([len(part)]) + part
    return bytes([min_size]) + blocks + b"\0"


def gif(path, width, height, palette, frames, control=True):
    """frames: (x, y, w, h, indices, delay, disposal, transparent index or None)."""
    table = b"".join(bytes(c) for c in palette) + b"\0\0\0" * (256 - len(palette))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table
    for x, y, w, h, indices, delay, disposal, key in frames:
        if control:
            packed = (disposal << 2) | (1 if key is not None else 0)
            out += b"\x21\xF9\x04" + struct.pack("<BHB", packed, delay, key or 0) + b"\0"
        out += b"\x2C" + struct.pack("<HHHHB", x, y, w, h, 0) + lzw(indices, 8)
    out += b"\x3B"
    (HERE / path).write_bytes(out)


def bmp(path, width, height, bits, top_down=False, palette=None, pixel_bytes=None):
    row = (width * bits + 31) // 32 * 4
    colors = len(palette) if palette else 0
    offset = 54 + 4 * colors
    size = offset + row * height
    head = b"BM" + struct.pack("<IHHI", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, row * height, 0, 0,
                       colors, colors)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in (palette or []))
    data = b""
    order = range(height) if top_down else range(height - 1, -1, -1)
    for y in order:
        r = pixel_bytes(y)
        data += r + b"\0" * (row - len(r))
    (HERE / path).write_bytes(head + info + table + data)


def pack_bits(values, bits):
    out = bytearray()
    acc = 0
    n = 0
    for v in values:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            out.append(acc)
            acc = n = 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def main():
    def with_alpha(x, y):
        r, g, b = pattern(x, y)
        return (r, g, b, 0 if (x, y) == (0, 0) else 128 if (x, y) == (1, 0) else 255)

    png("picture.png", 5, 4, with_alpha)
    png("interlaced.png", 9, 9, lambda x, y: (*pattern(x, y), 255), interlaced=True)
    # Decorations: one colour on white, which the decoration providers key out.
    png("hourglass_small.png", 4, 4, lambda x, y: (0, 0, 255, 255) if 0 < x < 3 else (255, 255, 255, 255))
    png("play_movie.png", 3, 3, lambda x, y: (0, 255, 0, 255))
    png("pause_movie.png", 3, 3, lambda x, y: (255, 0, 0, 255))
    png("pressed_feedback.png", 6, 6, lambda x, y: (40, 40, 40, 255) if x in (0, 5) or y in (0, 5) else (255, 255, 255, 255))

    palette = [(255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0)]
    w, h = 20, 10
    # Disposal 1 throughout: every frame a full picture of one colour with a
    # black column at its frame number.
    keep = []
    for k, delay in enumerate((10, 2, 7)):
        indices = [4 if x == k else 1 + k for y in range(h) for x in range(w)]
        keep.append((0, 0, w, h, indices, delay, 1, None))
    gif("anim_keep.gif", w, h, palette, keep)
    # Disposals 2, 1, 3: a red background frame, a green 4 x 4 patch at (2, 2),
    # a blue 4 x 4 patch at (10, 4) with white keyed out in its corner.
    restore = [
        (0, 0, w, h, [1] * (w * h), 5, 2, None),
        (2, 2, 4, 4, [2] * 16, 5, 1, None),
        (10, 4, 4, 4, [0] + [3] * 15, 5, 3, 0),
    ]
    gif("anim_restore.gif", w, h, palette, restore)
    gif("still.gif", 4, 2, palette, [(0, 0, 4, 2, [1, 2, 3, 4, 4, 3, 2, 1], 0, 0, None)], control=False)
    # Frames without delay, which still take one timer tick each.
    gif("anim_zero.gif", 4, 2, palette, [(0, 0, 4, 2, [1 + k] * 8, 0, 1, None) for k in range(3)])
    # Many frames for scrubbing: ten of disposal 1.
    many = [(0, 0, w, h, [1 + k % 4] * (w * h), 1, 1, None) for k in range(10)]
    gif("anim_ten.gif", w, h, palette, many)

    # The demonstration's movie: a ball rolling across a sky, twelve frames,
    # with a bar that grows with the frame number.
    mw, mh = 96, 54
    movie_palette = palette + [(180, 210, 240), (250, 210, 40)]
    movie = []
    for k in range(12):
        cx, cy = 10 + k * 7, 22 + (5 if k % 2 else 0)
        indices = []
        for y in range(mh):
            for x in range(mw):
                if (x - cx) ** 2 + (y - cy) ** 2 <= 64:
                    indices.append(1)
                elif y >= mh - 6 and x < (k + 1) * mw // 12:
                    indices.append(6)
                elif y >= mh - 6:
                    indices.append(4)
                else:
                    indices.append(5)
        movie.append((0, 0, mw, mh, indices, 12, 1, None))
    gif("demo_movie.gif", mw, mh, movie_palette, movie)

    # BMP files of a 5 x 3 picture.
    cw, ch = 5, 3
    bmp("rgb24.bmp", cw, ch, 24, pixel_bytes=lambda y: b"".join(bytes(pattern(x, y)[::-1]) for x in range(cw)))
    bmp("rgb24_top_down.bmp", cw, ch, 24, top_down=True,
        pixel_bytes=lambda y: b"".join(bytes(pattern(x, y)[::-1]) for x in range(cw)))
    bmp("rgb32.bmp", cw, ch, 32, pixel_bytes=lambda y: b"".join(bytes(pattern(x, y)[::-1]) + b"\0" for x in range(cw)))
    bmp("rgb16.bmp", cw, ch, 16, pixel_bytes=lambda y: b"".join(
        struct.pack("<H", ((pattern(x, y)[0] >> 3) << 10) | ((pattern(x, y)[1] >> 3) << 5) | (pattern(x, y)[2] >> 3))
        for x in range(cw)))
    pal = [(10 * i, 255 - 10 * i, 7 * i) for i in range(16)]
    bmp("index8.bmp", cw, ch, 8, palette=pal, pixel_bytes=lambda y: bytes((x + y * cw) % 16 for x in range(cw)))
    bmp("index4.bmp", cw, ch, 4, palette=pal, pixel_bytes=lambda y: pack_bits([(x + y * cw) % 16 for x in range(cw)], 4))
    bmp("index1.bmp", cw, ch, 1, palette=pal[:2], pixel_bytes=lambda y: pack_bits([(x + y) % 2 for x in range(cw)], 1))


if __name__ == "__main__":
    main()
