#!/usr/bin/env python3
"""Writes the sample lettering font (tools/examples/block_font.exp): block
capitals for "HELLO WORLD" and a few more, one stop layer per character in
the order of CHARACTERS, in the expanded format.

Each glyph is drawn from its own origin (its lower left corner) as running
stitches of at most 12 units (0.1 mm) along its strokes, with jumps between
the strokes, and ends with a jump to its advance on the base line: the
lettering design uses only a glyph's steps, so where one glyph ends the next
begins. The "0" also gives the font its space (three fifths of its width).
The characters travel beside the file, not in it: they are what
`design load --characters` is given.

Usage: gen_sample_font.py [OUT]   (OUT defaults to the file's place)
"""
import math
import pathlib
import sys

CHARACTERS = "ADEHILORW0"

# Strokes on a grid of 20 units (letters 120 high), and the advance in grid
# units.
O_RING = [(1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0)]
GLYPHS = {
    "A": ([[(0, 0), (2, 6), (4, 0)], [(1, 3), (3, 3)]], 5),
    "D": ([[(0, 0), (0, 6), (2, 6), (4, 4), (4, 2), (2, 0), (0, 0)]], 5),
    "E": ([[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]], 5),
    "H": ([[(0, 0), (0, 6)], [(0, 3), (4, 3)], [(4, 6), (4, 0)]], 5),
    "I": ([[(0, 0), (0, 6)]], 2),
    "L": ([[(0, 6), (0, 0), (4, 0)]], 5),
    "O": ([O_RING], 5),
    "R": ([[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(2, 3), (4, 0)]], 5),
    "W": ([[(0, 6), (1, 0), (2, 4), (3, 0), (4, 6)]], 5),
    "0": ([[(1, 0), (0, 1), (0, 5), (1, 6), (2, 6), (3, 5), (3, 1), (2, 0), (1, 0)], [(0, 1), (3, 5)]], 4),
}
GRID = 20
STITCH = 12
JUMP = 127


def steps(dx, dy, longest):
    """The move in as few equal steps of at most `longest` as it takes."""
    count = max(1, math.ceil(math.hypot(dx, dy) / longest))
    done = (0, 0)
    for i in range(1, count + 1):
        to = (round(dx * i / count), round(dy * i / count))
        yield to[0] - done[0], to[1] - done[1]
        done = to


def glyph_bytes(strokes, advance):
    out = bytearray()
    pen = (0, 0)

    def move(to, jump):
        nonlocal pen
        dx, dy = to[0] - pen[0], to[1] - pen[1]
        if (dx, dy) == (0, 0):
            return
        for sx, sy in steps(dx, dy, JUMP if jump else STITCH):
            if jump:
                out.extend(b"\x80\x02")
            out.extend(((sx & 0xFF), (sy & 0xFF)))
        pen = to

    for stroke in strokes:
        points = [(x * GRID, y * GRID) for x, y in stroke]
        move(points[0], True)
        for point in points[1:]:
            move(point, False)
    move((advance * GRID, 0), True)
    return bytes(out)


def font_bytes():
    out = bytearray()
    for i, character in enumerate(CHARACTERS):
        if i > 0:
            out.extend(b"\x80\x01\x00\x00")  # the next layer, without movement
        out.extend(glyph_bytes(*GLYPHS[character]))
    out.extend(b"\x80\x81")
    return bytes(out)


def main(argv):
    target = pathlib.Path(argv[1]) if len(argv) > 1 else \
        pathlib.Path(__file__).resolve().parent / "examples" / "block_font.exp"
    target.write_bytes(font_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
