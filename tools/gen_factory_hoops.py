#!/usr/bin/env python3
"""Writes the factory's hoop geometries (factory/EBY_DATA/HoopData<id>.xml and
VastrimData<id>.xml) in the compact XML form the persistence manager imports.

Every value here is a first choice of ours: the machine's own hoop data
would replace it. Coordinates are in 0.1 mm, x to the right and y upwards,
from (0, 0) to the hoop's size.

- Every single hoop is a rectangle of its nominal size, its outline run
  clockwise from the lower left corner; the "Large Oval" (15) is a 16-sided
  polygon inscribed in its 145 x 255 mm ellipse, also clockwise, its corners
  rounded to whole units.
- Start point, bobbin-change point and centre lie in the middle; the
  vertical offset is 0.
- Drawing aids: a grid of vertical and of horizontal lines every 20 mm
  inside the hoop's rectangle (light grey), a cross hair through the centre
  (red); the outline is black.
- The types 1 (no hoop) and 2 (free arm without hoop) get 100 x 100 mm.
- The multi-position hoop (6; 150 x 400 mm) has three positions, lower 7,
  middle 9 and upper 11, each 150 x 150 mm: with the vertical offset 0 each
  position is described in its own frame.
- Every hoop comes in three families, the type, + 100 and + 200, with the
  same geometry; 1 and 2 have no family.

Usage: gen_factory_hoops.py [OUT]   (OUT, the folder that receives EBY_DATA,
defaults to the factory data)
"""
import math
import pathlib
import sys

BLACK = 0x000000
GREY = 0xC0C0C0
RED = 0xFF0000
GRID_STEP = 200

# Base type: (width, height), or "oval" for the 16-sided polygon.
SINGLE = {
    1: (1000, 1000),
    2: (1000, 1000),
    4: (2115, 4000),
    5: (1000, 1300),
    10: (2600, 4000),
    13: (720, 500),
    14: (720, 500),
    15: (1450, 2550),
}
OVAL = 15
WHOLE = (1500, 4000)
POSITION = (1500, 1500)
FAMILIES = (0, 100, 200)


def point(name, x, y):
    return '<%s v="CPoint">\n<X>%d </X>\n<Y>%d </Y>\n</%s>\n' % (name, x, y, name)


def lines(name, color, segments):
    body = "".join('<Element v="CLine">\n%s%s</Element>\n'
                   % (point("StartPoint", *start), point("EndPoint", *end))
                   for start, end in segments)
    return ('<%s v="CLineCollection">\n<Color>%d </Color>\n<Lines>\n%s</Lines>\n</%s>\n'
            % (name, color, body, name))


def closed(corners):
    return [(corners[i], corners[(i + 1) % len(corners)]) for i in range(len(corners))]


def rectangle(width, height):
    """Clockwise from the lower left corner."""
    return closed([(0, 0), (0, height), (width, height), (width, 0)])


def oval(width, height):
    """16 corners on the ellipse, clockwise from the top."""
    cx, cy = width / 2, height / 2
    corners = []
    for k in range(16):
        angle = math.pi / 2 - k * math.pi / 8
        corners.append((int(round(cx + cx * math.cos(angle))), int(round(cy + cy * math.sin(angle)))))
    return closed(corners)


def grids(width, height):
    vertical = [((x, 0), (x, height)) for x in range(GRID_STEP, width, GRID_STEP)]
    horizontal = [((0, y), (width, y)) for y in range(GRID_STEP, height, GRID_STEP)]
    return vertical, horizontal


def attributes(width, height, outline):
    middle = (width // 2, height // 2)
    vertical, horizontal = grids(width, height)
    cross = [((middle[0], 0), (middle[0], height)), ((0, middle[1]), (width, middle[1]))]
    return (point("Size", width, height) + "<VerticalOffset>0 </VerticalOffset>\n"
            + point("StartPoint", *middle) + point("BobbinChange", *middle)
            + point("HoopCentre", *middle) + lines("Outline", BLACK, outline)
            + lines("GridVertical", GREY, vertical) + lines("GridHorizontal", GREY, horizontal)
            + lines("CrossHair", RED, cross))


def stored(class_name, object_id, body):
    return '<root>\n<%s ID="%d">\n%s</%s>\n</root>\n' % (class_name, object_id, body, class_name)


def files():
    out = {}
    for base, (width, height) in SINGLE.items():
        outline = oval(width, height) if base == OVAL else rectangle(width, height)
        for family in FAMILIES if base > 2 else (0,):
            out["EBY_DATA/HoopData%d.xml" % (base + family)] = stored(
                "HoopData", base + family, attributes(width, height, outline))
    position = attributes(POSITION[0], POSITION[1], rectangle(*POSITION))
    nested = "".join('<%s v="HoopData">\n%s</%s>\n' % (name, position, name)
                     for name in ("MiddleHoop", "UpperHoop", "LowerHoop"))
    for family in FAMILIES:
        out["EBY_DATA/VastrimData%d.xml" % (6 + family)] = stored(
            "VastrimData", 6 + family, attributes(WHOLE[0], WHOLE[1], rectangle(*WHOLE)) + nested)
    return out


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "factory"
    for name, text in sorted(files().items()):
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


if __name__ == "__main__":
    main()
