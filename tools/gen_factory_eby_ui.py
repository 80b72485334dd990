#!/usr/bin/env python3
"""Writes the embroidery screens' factory data: the thread charts under
factory/EBY_THREADCHARTS/, one text file per chart, a line a thread:
"number,name,#RRGGBB"; and the screens' hoop-type table
factory/EBY/EBY_UIHoopTypes1.xml (class "EBY_UIHoopTypes", object 1) in the
compact XML form the class writes: for each hoop type of the module's hoop
status the screens' hoop (-1 none) and whether the free arm is attached, and
the stitch plate that embroidery takes without the cutting tool besides the
cut plates; and the presser feet the screens offer for embroidery,
factory/EBY/EBY_UIPresserFeet1.xml (class "EBY_UIPresserFeet", object 1): their
names as one comma-separated text, each shown as the picture
"presser_foot_" + name.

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

# The module's hoop types and the screens' hoops: 0 small (13, and 14 on the
# free arm), 1 medium (5), 2 large oval (15), 3 and 4 the two large hoops
# (6, 10), each also in the families of the embroidery-foot groups (+ 100,
# + 200), whose hoops are the same; 2 is no hoop with the free arm attached.
# Every other type is no hoop.
BASE_HOOPS = [
    # (module type, screens' hoop, free arm)
    (5, 1, 0),
    (6, 3, 0),
    (10, 4, 0),
    (13, 0, 0),
    (14, 0, 1),
    (15, 2, 0),
]
HOOP_TYPES = [(2, -1, 1)] + [(family + t, h, a) for family in (0, 100, 200) for t, h, a in BASE_HOOPS]

# The straight-stitch plate suits embroidery without the cutting tool.
THIRD_PLATE = "STRAIGHT"


# The presser feet offered for embroidery: the embroidery feet of the two
# widths (the first foot group's) and the feet of the paint pen, the
# cutting tool and the crystals (the second group's).
PRESSER_FEET = ["5MM", "9MM", "PN", "CT", "CR"]


def presser_feet_xml():
    return ('<root>\n<EBY_UIPresserFeet ID="1">\n<Names>%s</Names>\n</EBY_UIPresserFeet>\n</root>\n'
            % ",".join(PRESSER_FEET))


def numbers(name, values):
    return "<%s>%s</%s>\n" % (name, "".join("<e>%d </e>" % v for v in values), name)


def hoop_types_xml():
    return ('<root>\n<EBY_UIHoopTypes ID="1">\n%s%s%s<ThirdPlateName>%s</ThirdPlateName>\n'
            '</EBY_UIHoopTypes>\n</root>\n'
            % (numbers("ModuleTypes", [t for t, _, _ in HOOP_TYPES]),
               numbers("Hoops", [h for _, h, _ in HOOP_TYPES]),
               numbers("FreeArm", [a for _, _, a in HOOP_TYPES]), THIRD_PLATE))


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
    os.makedirs(os.path.join(factory, "EBY"), exist_ok=True)
    with open(os.path.join(factory, "EBY", "EBY_UIHoopTypes1.xml"), "w", newline="\n") as out:
        out.write(hoop_types_xml())
    with open(os.path.join(factory, "EBY", "EBY_UIPresserFeet1.xml"), "w", newline="\n") as out:
        out.write(presser_feet_xml())


if __name__ == "__main__":
    main()
