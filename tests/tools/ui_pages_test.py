"""Every page the machine's code can open is in every language archive of
the factory's UI data (tools/gen_ui_data.py writes them), so that no screen
shows "Page ... not found!".

The code names its pages in three ways, which this test reads from the
sources:
- help pages of the screen's elements and the windows' own pages: the
  literals "wNNNN" and "mNN" anywhere, and in the user interface's sources
  (the widget tables and the code that builds windows) every literal of a
  help name's shape, one or two lower-case letters and a number ("t091",
  "ts90.htm"), whatever helper of a table carries it (".htm" added when the
  name has no dot, as the help panel does);
- pages shown in a box: "htm://NAME" literals;
- message boxes named by a text id, whose page is "<text id>.htm": the
  literals "VYX_UPD_..." and "VYX_ERROR_..." (the update's and the storage's
  boxes).
A page is found when the archive holds it, or, for a page that is only a
picture, the picture of its name's base (".png", ".gif" or ".bmp").

    python3 ui_pages_test.py SOURCE_DIR
"""
import pathlib
import re
import sys
import zipfile

HELP = re.compile(r'"([wm][0-9]+(?:\.htm)?)"')
UI_HELP = re.compile(r'"([a-z]{1,2}[0-9]+(?:\.htm)?)"')
UI = "src/ui/"
IN_BOX = re.compile(r'"htm://(\w[\w .-]*\.\w+)"')
TEXT_ID = re.compile(r'"(VYX_(?:UPD|ERROR)_[A-Z0-9_]+)"')
PICTURES = (".png", ".gif", ".bmp")
# Pages that the scan must find, or it reads the sources wrongly.
KNOWN = {"w4724.htm", "m22.htm", "w4742.htm", "VYX_UPD_UPDATE_SUCCEEDED.htm",
         "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE.htm", "ts90.htm", "t129.htm"}


def page_name(name):
    return name if "." in name else name + ".htm"


def pages_of(source):
    """The pages the code opens, each with the first file that names it."""
    pages = {}
    for path in sorted(source.joinpath("src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        helps = UI_HELP if path.relative_to(source).as_posix().startswith(UI) else HELP
        found = [page_name(m) for m in helps.findall(text) + IN_BOX.findall(text)]
        found += [m + ".htm" for m in TEXT_ID.findall(text)]
        for name in found:
            pages.setdefault(name, path.relative_to(source))
    return pages


def holds(members, name):
    if name in members:
        return True
    base = name.rsplit(".", 1)[0]
    return any(base + picture in members for picture in PICTURES)


def main():
    source = pathlib.Path(sys.argv[1])
    pages = pages_of(source)
    failures = ["the sources name no page %s: the scan is wrong" % name for name in sorted(KNOWN - set(pages))]
    archives = sorted(source.joinpath("factory").glob("ui_language_*.zip"))
    if len(archives) < 2:
        failures.append("fewer than two language archives in factory/: %s" % [a.name for a in archives])
    for archive in archives:
        members = set(zipfile.ZipFile(archive).namelist())
        for name, where in sorted(pages.items()):
            if not holds(members, name):
                failures.append("%s: no page %s (opened in %s)" % (archive.name, name, where))
    for line in failures:
        print(line)
    print("%d pages, %d archives, %d missing" % (len(pages), len(archives), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
