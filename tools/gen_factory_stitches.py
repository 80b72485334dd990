#!/usr/bin/env python3
"""Writes the factory's stitch-pattern store (factory/SEW_DATA) and the folder
lists of the embroidery designs (factory/EBY_DATA) in the compact XML form the
persistence manager imports.

The stitch store holds the folder lists of the class "INTERN_SEW_STITCHES"
and the utility combinations of the device "Utility": the securing, tie-up
and connecting stitches that the stitch supply looks up by their pattern
type. Every device opens with its root folder, so each device folder has its
list, empty until patterns or designs come.
Each utility stitch is a small stitch program of one pattern of one segment;
its actions are in millimetres, X sideways (the needle position) and Y along
the seam (the feed).

Files (the class catalog names their folders):
- SEW_DATA/INTERN_SEW_STITCHES<id>.xml: folder list <id>. List 1 holds the
  folder "INTERN_SEW_STITCHES" (list 2), list 2 the fourteen device folders
  ("Utility" list 3, the others lists 4 to 16), list 3 one entry per utility
  stitch with its pattern type and object id; the list of "KLV" one entry
  per stitch the regulator sews; the other device lists are empty.
- SEW_DATA/Utility/<entry name>: the entry's combination (class "Utility"),
  imported under the entry's object id when it is first read.
- SEW_DATA/KLV/<entry name>: the same for the stitch regulator's stitches
  (class "KLV"): the straight stitch and the zigzag of the practical
  stitches (factory/Practical.zip), with their numbers, names and pictures,
  so that the regulator's screen lists what it sews.
- EBY_DATA/INTERN_EBY_DESIGNS<id>.xml: list 1 holds "INTERN_EBY_DESIGNS"
  (list 2), list 2 "EmbroideryUserDesigns" (3) and "EmbroideryTestDesigns"
  (4), list 3 "EbyAlphabets" (5), "Motifs" (6) and "MyDesign" (7); lists 4
  to 7 are empty.

Usage: gen_factory_stitches.py [OUT]   (OUT, the folder that receives SEW_DATA
and EBY_DATA, defaults to the factory data)
"""
import pathlib
import re
import sys
import zipfile

# Parameter ids (the parameter catalogue).
SEW_SEGMENT_REPEAT_COUNT = 24
VYX_PERSISTENT_OBJECT_ID = 45
SEW_PATTERN_TYPE = 59
SEW_MM_COUNTER_AMOUNT = 323

CATALOG_CLASS = "INTERN_SEW_STITCHES"
UTILITY = "Utility"
KLV = "KLV"
# The practical stitches the stitch regulator sews: members of Practical.zip.
KLV_STITCHES = ["1.xml", "2.xml"]
# The device folders of the stitch store below "INTERN_SEW_STITCHES", in the
# order the persistence manager makes their devices. "Utility" keeps list 3,
# which it had before the others joined.
SEW_DEVICE_FOLDERS = ["SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Practical",
                      "Personal", "MyCombination", "PatternFamilies", UTILITY, "KLV",
                      "SrcFeedDogBalanceStitches", "SrcDurationRunStitches", "PTButtonhole",
                      "PTFeedDogBalanceStitches"]
EBY_CATALOG_CLASS = "INTERN_EBY_DESIGNS"
# The embroidery folder tree: list id, its folders (name, list id).
EBY_FOLDERS = [
    (1, [(EBY_CATALOG_CLASS, 2)]),
    (2, [("EmbroideryUserDesigns", 3), ("EmbroideryTestDesigns", 4)]),
    (3, [("EbyAlphabets", 5), ("Motifs", 6), ("MyDesign", 7)]),
    (4, []), (5, []), (6, []), (7, []),
]

# The utility stitches: entry name, pattern type, title, the segment's own
# parameters, the stitches (the first action is where the needle starts).
IN_PLACE = [(0.0, 0.0)] * 5
UTILITY_STITCHES = [
    # Securing-stitch data: the processor compiles it into the securing it
    # sews wherever a seam is secured; four stitches on the spot.
    ("SecuringStitchData.xml", 37, "Securing stitch data", [], IN_PLACE),
    # Securing at a pattern's end and on demand: four stitches on the spot.
    ("Securing.xml", 31, "Securing", [], IN_PLACE),
    # Securing on the position, repeated as often as the setting asks.
    ("SecuringOnPosition.xml", 38, "Securing on position",
     [(SEW_SEGMENT_REPEAT_COUNT, 1)], [(0.0, 0.0)] * 4),
    # Securing in the line: back along the seam and forward again.
    ("SecuringInLine.xml", 39, "Securing in line",
     [(SEW_SEGMENT_REPEAT_COUNT, 1)],
     [(0.0, 0.0), (0.0, -0.5), (0.0, 0.5), (0.0, -0.5), (0.0, 0.5)]),
    # Tie-up stitches at the start of a seam, by the pattern's kind.
    ("TieUpRegular.xml", 43, "Tie-up regular", [],
     [(0.0, 0.0), (0.0, 0.5), (0.0, 0.5), (0.0, 0.5)]),
    ("TieUpStepStitch.xml", 48, "Tie-up step stitch", [],
     [(0.0, 0.0), (0.0, 0.3), (0.0, 0.3), (0.0, 0.3), (0.0, 0.3)]),
    ("TieUpDecorative.xml", 49, "Tie-up decorative", [], [(0.0, 0.0)] * 4),
    ("TieUpButtonhole.xml", 50, "Tie-up buttonhole", [], [(0.0, 0.0)] * 4),
    # The connecting stitch that bridges a dragged pattern: straight
    # stitches of 2.5 mm, repeated over the length the editor gives it.
    ("ConnectingStitch.xml", 44, "Connecting stitch",
     [(SEW_MM_COUNTER_AMOUNT, 0.0)], [(0.0, 0.0), (0.0, 2.5)]),
]

# ---- building blocks of the files ----


def number(value):
    """A value as the serialization layer writes it: a whole number, or a
    float in the exponent form."""
    if isinstance(value, float):
        mantissa, exponent = ("%e" % value).split("e")
        return "%se%s%03d " % (mantissa, exponent[0], abs(int(exponent)))
    return "%d " % value


def parameter(pid, default):
    return ('<Element v="Parameter">\n<ID>%d </ID>\n<Def>%s</Def>\n</Element>\n'
            % (pid, number(default)))


def parameter_set(element, parameters):
    return ('<%s v="ParameterSet">\n<Content>\n%s</Content>\n</%s>\n'
            % (element, "".join(parameter(pid, value) for pid, value in parameters), element))


def stored(class_name, object_id, body):
    return '<root>\n<%s ID="%d">\n%s</%s>\n</root>\n' % (class_name, object_id, body, class_name)


def folder_list(list_id, nodes, catalog_class=CATALOG_CLASS):
    return stored(catalog_class, list_id, "<FolderEntries>\n%s</FolderEntries>\n" % "".join(nodes))


def folder(name, folder_id):
    return ('<Element v="CatalogFolder">\n<Name>%s</Name>\n%s<FolderId>%d </FolderId>\n</Element>\n'
            % (name, parameter_set("Properties", []), folder_id))


def entry(name, pattern_type, object_id):
    properties = [(VYX_PERSISTENT_OBJECT_ID, object_id), (SEW_PATTERN_TYPE, pattern_type)]
    return ('<Element v="CatalogEntry">\n<Name>%s</Name>\n%s</Element>\n'
            % (name, parameter_set("Properties", properties)))


def action(x, y):
    return '<Element v="Action">\n<X>%s</X>\n<Y>%s</Y>\n</Element>\n' % (number(x), number(y))


def combination(object_id, pattern_type, title, segment_parameters, actions):
    segment = ('<Element v="Segment">\n<Title>%s</Title>\n%s<Child>\n%s</Child>\n</Element>\n'
               % (title, parameter_set("Property", segment_parameters),
                  "".join(action(x, y) for x, y in actions)))
    pattern = ('<Element v="Pattern">\n<Title>%s</Title>\n%s<Child>\n%s</Child>\n</Element>\n'
               % (title, parameter_set("Property", [(SEW_PATTERN_TYPE, pattern_type)]), segment))
    body = ('<Combination v="Combination">\n<Title>%s</Title>\n</Combination>\n'
            '<Patterns>\n%s</Patterns>\n<UserProperties>\n</UserProperties>\n'
            % (title, pattern))
    return stored("ElementTreePacker", object_id, body)


def practical_stitch(archive, member):
    """A practical stitch's catalog properties (the member's "MetaParams") and
    its combination (the member's packer object), as texts."""
    text = archive.read(member).decode("latin-1").replace("\r\n", "\n")
    meta = re.search(r'<MetaParams v="ParameterSet">\n(.*?)</MetaParams>\n', text, re.S)
    packer = re.search(r'(<ElementTreePacker ID="\d+">\n.*</ElementTreePacker>\n)', text, re.S)
    if meta is None or packer is None:
        raise SystemExit("Practical.zip: %s holds no catalog properties or no stitch program" % member)
    return meta.group(1), "<root>\n%s</root>\n" % packer.group(1)


def klv_files(practical):
    """The regulator's folder list's entries and their combinations."""
    entries, out = [], {}
    with zipfile.ZipFile(practical) as archive:
        for member in KLV_STITCHES:
            properties, combination_text = practical_stitch(archive, member)
            entries.append('<Element v="CatalogEntry">\n<Name>%s</Name>\n<Properties v="ParameterSet">\n'
                           '%s</Properties>\n</Element>\n' % (member, properties))
            out["%s/%s" % (KLV, member)] = combination_text
    return entries, out


def files(practical):
    """Every file of the store: its path below SEW_DATA and its text."""
    utility_list = 3
    device_lists = {UTILITY: utility_list}
    others = iter(range(utility_list + 1, utility_list + len(SEW_DEVICE_FOLDERS)))
    for name in SEW_DEVICE_FOLDERS:
        if name not in device_lists:
            device_lists[name] = next(others)
    out = {
        "%s1.xml" % CATALOG_CLASS: folder_list(1, [folder(CATALOG_CLASS, 2)]),
        "%s2.xml" % CATALOG_CLASS: folder_list(
            2, [folder(name, device_lists[name]) for name in SEW_DEVICE_FOLDERS]),
    }
    klv_entries, klv_combinations = klv_files(practical)
    out.update(klv_combinations)
    for name, list_id in device_lists.items():
        if list_id != utility_list:
            out["%s%d.xml" % (CATALOG_CLASS, list_id)] = folder_list(
                list_id, klv_entries if name == KLV else [])
    entries = []
    for object_id, (name, pattern_type, title, segment_parameters, actions) in enumerate(
            UTILITY_STITCHES, start=1):
        entries.append(entry(name, pattern_type, object_id))
        out["%s/%s" % (UTILITY, name)] = combination(object_id, pattern_type, title,
                                                     segment_parameters, actions)
    out["%s%d.xml" % (CATALOG_CLASS, utility_list)] = folder_list(utility_list, entries)
    return out


def design_files():
    """The folder lists of the embroidery designs: path below EBY_DATA, text."""
    return {"%s%d.xml" % (EBY_CATALOG_CLASS, list_id):
            folder_list(list_id, [folder(name, folder_id) for name, folder_id in folders],
                        EBY_CATALOG_CLASS)
            for list_id, folders in EBY_FOLDERS}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "factory"
    practical = here / "factory" / "Practical.zip"
    for folder_name, written in (("SEW_DATA", files(practical)), ("EBY_DATA", design_files())):
        for name, text in written.items():
            path = out / folder_name / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)


if __name__ == "__main__":
    main()
