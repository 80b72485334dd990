#!/usr/bin/env python3
"""Tests of tools/ui_pictures.py, the drawings of the machine's pictures: the
check that refuses a picture that came out as a flat field, and the
embroidery pages' right column, which shows which of its pages is open."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import ui_pictures  # noqa: E402


def field(w, h, ground, marks=(), frame=None):
    """Rows of w x h pixels of one colour, a frame of another around them if
    given, and the pixels `marks` names ((x, y, colour)) set."""
    rows = [[ground] * w for _ in range(h)]
    if frame is not None:
        for x in range(w):
            rows[0][x] = rows[h - 1][x] = frame
        for y in range(h):
            rows[y][0] = rows[y][w - 1] = frame
    for x, y, colour in marks:
        rows[y][x] = colour
    return rows


class FlatPictures(unittest.TestCase):
    def flat(self, rows):
        picture = ui_pictures.Picture("P", len(rows[0]), len(rows), "icon", "", "any", "", "graphics")
        return ui_pictures.flat_pictures({1: [(picture, "graphics", rows)]})

    def test_a_field_with_a_frame_is_flat_whatever_its_colours(self):
        rows = field(40, 40, 1, frame=2, marks=[(5, 5, 3), (6, 6, 4), (7, 7, 5)])
        self.assertEqual(self.flat(rows), ["P (skin 1, graphics)"])

    def test_a_few_colours_on_a_little_of_the_picture_are_still_flat(self):
        marks = [(x, 30, 2 if x % 2 else 3) for x in range(10, 40)]
        self.assertEqual(self.flat(field(60, 60, 0, marks=marks)), ["P (skin 1, graphics)"])


class EmbroideryTabs(unittest.TestCase):
    PLACES = (11, 76, 142, 208)

    def drawn(self, name):
        table = [p for p in ui_pictures.read_table() if p.name == name]
        self.assertEqual(len(table), 1, name)
        _, drawn = ui_pictures.archives(table)
        return drawn[1][0][2]

    def test_only_the_open_pages_place_reaches_the_columns_left_edge(self):
        for open_place, name in enumerate(("EBYTABFOLDER", "EBYTABEDIT", "EBYTABCOLOR", "EBYTABSTITCH")):
            rows = self.drawn(name)
            self.assertEqual((len(rows[0]), len(rows)), (55, 272), name)
            bare = rows[0][0]
            for index, top in enumerate(self.PLACES):
                at_edge = rows[top + 27][1]
                with self.subTest(picture=name, place=index):
                    if index == open_place:
                        self.assertNotEqual(at_edge, bare)
                    else:
                        self.assertEqual(at_edge, bare)
                        # The others stand back, a face of their own.
                        self.assertNotEqual(rows[top + 27][20], bare)


if __name__ == "__main__":
    unittest.main()
