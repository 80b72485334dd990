#!/usr/bin/env python3
"""Writes the embroidery screens' factory data: the thread charts under
factory/EBY_THREADCHARTS/, one text file per chart, a line a thread:
"number,name,#RRGGBB".

    python3 tools/gen_factory_eby_ui.py [FACTORY_DIR]
"""
import os
import sys

# The standard chart: polyester threads of common colours.
STANDARD = [
    ("1001", "White", (255, 255, 255)),
    ("1002", "Snow", (250, 250, 245)),
    ("1010", "Black", (0, 0, 0)),
    ("1020", "Light Grey", (192, 192, 192)),
    ("1021", "Dark Grey", (96, 96, 96)),
    ("1030", "Red", (200, 16, 46)),
    ("1031", "Cherry", (150, 20, 40)),
    ("1032", "Pink", (255, 150, 190)),
    ("1033", "Rose", (255, 30, 150)),
    ("1040", "Orange", (255, 120, 0)),
    ("1041", "Apricot", (250, 180, 120)),
    ("1050", "Yellow", (255, 220, 0)),
    ("1051", "Lemon", (250, 240, 120)),
    ("1060", "Green", (0, 150, 60)),
    ("1061", "Lime", (150, 210, 60)),
    ("1062", "Dark Green", (0, 80, 40)),
    ("1070", "Sky Blue", (60, 120, 230)),
    ("1071", "Royal Blue", (30, 60, 170)),
    ("1072", "Navy", (10, 20, 80)),
    ("1073", "Turquoise", (0, 180, 190)),
    ("1080", "Violet", (130, 60, 170)),
    ("1081", "Lilac", (200, 160, 220)),
    ("1090", "Brown", (110, 60, 30)),
    ("1091", "Beige", (220, 200, 160)),
]

# The metallic chart: few colours, each a metal.
METALLIC = [
    ("5001", "Gold", (212, 175, 55)),
    ("5002", "Silver", (192, 192, 200)),
    ("5003", "Copper", (184, 115, 51)),
    ("5004", "Bronze", (140, 120, 83)),
    ("5005", "Antique Gold", (160, 130, 60)),
    ("5006", "Rose Gold", (183, 110, 121)),
    ("5007", "Metallic Red", (170, 20, 30)),
    ("5008", "Metallic Blue", (40, 70, 160)),
    ("5009", "Metallic Green", (30, 120, 70)),
]

CHARTS = {"Standard.txt": STANDARD, "Metallic.txt": METALLIC}


def chart_text(threads):
    lines = ["%s,%s,#%02X%02X%02X" % (number, name, r, g, b) for number, name, (r, g, b) in threads]
    return "\n".join(lines) + "\n"


def main():
    factory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "factory")
    folder = os.path.join(factory, "EBY_THREADCHARTS")
    os.makedirs(folder, exist_ok=True)
    for name, threads in CHARTS.items():
        with open(os.path.join(folder, name), "w", newline="\n") as out:
            out.write(chart_text(threads))


if __name__ == "__main__":
    main()
