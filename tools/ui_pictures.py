"""The pictures of the user interface's data set, drawn from vector sources.

Every picture is one row of the table in tools/pictures/README.md: its name,
size, kind, drawing, states and screens. The drawing is a list of layers
(a button face, a symbol of tools/pictures/symbols, letters, or one of the
whole-screen drawings below) that this module turns into one SVG document
per picture, in the colours of a skin. All pictures of a skin are laid out
side by side on one sheet, which rsvg-convert (Debian package librsvg2-bin)
renders once; the sheet is then cut into the pictures, whose pixels are
written as palette PNG, GIF or BMP members. White (255, 255, 255) is the
see-through colour of the screens: a pixel the drawing covers less than
half is written white, and every pixel it covers keeps off pure white.

The same rows also give the test data set: each picture a plain field of a
colour taken from its name alone, at its size, so that reviewed screenshots
do not change when a drawing does.
"""
import ctypes
import ctypes.util
import os
import pathlib
import re
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SOURCES = HERE / "pictures"
RENDERER = "rsvg-convert"

# ---- the skins' palettes ----

# Colour tokens of the drawings; a symbol names them as "@ink", "@accent"...
SKINS = {
    1: {
        "ink": "#1f2d44", "ink2": "#50637f", "accent": "#e8912c", "thread": "#c8372d", "metal": "#a9b5c4",
        "metal2": "#66758a", "paper": "#fdfdfd", "wood": "#c9a06a", "green": "#3f9a4a", "alert": "#d23c2e",
        "dim": "#9aa0a8", "shadow": "#0e1726",
        "face": ("#f4f7fb", "#c8d4e3", "#6a7d98"), "value": ("#4a5d7c", "#2b3a55", "#1f2d44"),
        "entry": ("#3c4d6b", "#1f2d44", "#0e1726"),
        "selected": ("#fff2d8", "#f2be6a", "#b37419"), "pressed": ("#aebfd6", "#d9e2ee", "#4a5c78"),
        "disabled": ("#f0f0f0", "#d6d6d6", "#ababab"), "alert_face": ("#ffe4de", "#f09a8c", "#ad3626"),
        "tab": ("#e3eaf3", "#b7c6d9", "#6a7d98"), "panel": ("#f7f9fc", "#e1e8f1", "#8b9bb1"),
        "background": ("#edf1f6", "#cdd8e5"), "band": "#283048", "weave": "#b4c3d6",
    },
    2: {
        "ink": "#3b2418", "ink2": "#7b5542", "accent": "#2a9d8f", "thread": "#b12f4c", "metal": "#bdb2a8",
        "metal2": "#7f7168", "paper": "#fdfdfd", "wood": "#b98552", "green": "#4d8c3a", "alert": "#c83a2c",
        "dim": "#a49a92", "shadow": "#24140c",
        "face": ("#fcf6f0", "#e7d3c1", "#9b7a62"), "value": ("#7d5845", "#53362a", "#3b2418"),
        "entry": ("#6b4734", "#3b2418", "#24140c"),
        "selected": ("#e0f5f1", "#8fd2c6", "#24786c"), "pressed": ("#d8bfa9", "#f0e3d7", "#6f4f3a"),
        "disabled": ("#f0f0f0", "#d6d6d6", "#ababab"), "alert_face": ("#ffe4de", "#f09a8c", "#ad3626"),
        "tab": ("#f1e4d8", "#dcc2ab", "#9b7a62"), "panel": ("#fdf9f5", "#f0e4d8", "#a88c77"),
        "background": ("#f8f0e7", "#e4cfbb"), "band": "#4a2c1e", "weave": "#dcc3ac",
    },
}
SKIN_NAMES = {1: "Harbour", 2: "Terracotta"}

# ---- the table ----


class Picture:
    """One row of the table."""

    def __init__(self, name, width, height, kind, drawing, states, screens, member):
        self.name, self.width, self.height = name, width, height
        self.kind, self.drawing, self.states, self.screens = kind, drawing, states, screens
        # "graphics", "language", "skin" or "wallpaper": the archives it goes into.
        self.member = member

    def file_name(self):
        return self.name + "." + self.format()

    def format(self):
        for kind in ("gif", "bmp"):
            if self.drawing.endswith(" as " + kind) or (" as %s;" % kind) in self.drawing:
                return kind
        return "png"

    def layers(self):
        text = re.sub(r"\s+as (gif|bmp)\b", "", self.drawing)
        return [layer.split() for layer in text.split(";") if layer.strip()]


TABLE_START = "<!-- pictures: the generator reads the rows below -->"
TABLE_END = "<!-- end of pictures -->"
COLUMNS = ["Name", "Size", "Archive", "Kind", "Drawing", "States", "Screens"]


def read_table(readme=SOURCES / "README.md"):
    text = readme.read_text(encoding="utf-8")
    body = text[text.index(TABLE_START) + len(TABLE_START):text.index(TABLE_END)]
    pictures = []
    for line in body.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != len(COLUMNS) or cells[0] in ("Name", "") or set(cells[0]) <= set("-: "):
            continue
        name = cells[0].strip("`")
        width, height = (int(v) for v in cells[1].split("x"))
        pictures.append(Picture(name, width, height, cells[3], cells[4].strip("`"), cells[5], cells[6], cells[2]))
    names = [p.member + "/" + p.name for p in pictures]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        raise SystemExit("pictures: the table names these twice: " + ", ".join(duplicates))
    return pictures


# ---- shapes ----


def colour(skin, token):
    if token.startswith("#"):
        return token
    value = SKINS[skin][token]
    return value if isinstance(value, str) else value[0]


# The greys a disabled symbol is drawn in, the same in both skins: a
# symbol keeps its shape and loses its colours.
DISABLED = {"ink": "#9a9ea5", "ink2": "#b3b7bd", "accent": "#c4c4c4", "thread": "#b0b0b0", "metal": "#dedede",
            "metal2": "#b8b8b8", "wood": "#d0d0d0", "green": "#b6b6b6", "alert": "#b4b4b4", "dim": "#c6c6c6"}


def tokens(svg, skin, grey=False):
    def lookup(match):
        token = match.group(1)
        return DISABLED[token] if grey and token in DISABLED else colour(skin, token)
    return re.sub(r"@([a-z_0-9]+)", lookup, svg)


FACE_STATES = {"normal": "face", "selected": "selected", "pressed": "pressed", "disabled": "disabled",
               "alert": "alert_face", "value": "value", "entry": "entry", "tab": "tab", "panel": "panel"}


def face(w, h, state, skin, uid, radius=None, inset=0.0):
    """A button face: rounded corners, a light bevel and one highlight."""
    top, bottom, border = SKINS[skin][FACE_STATES[state]]
    r = radius if radius is not None else max(3.0, min(w, h) * 0.14)
    x0, y0, x1, y1 = 0.5 + inset, 0.5 + inset, w - 0.5 - inset, h - 0.5 - inset
    pressed = state == "pressed"
    bevel_light, bevel_dark = ("#00000040", "#ffffffb0") if pressed else ("#ffffffd0", "#00000030")
    hi_h = max(2.0, (y1 - y0) * 0.42)
    return (
        '<defs><linearGradient id="f%s" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
        '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#f%s)" stroke="%s" stroke-width="1"/>'
        '<path d="M%.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f H%.1f" fill="none" stroke="%s" stroke-width="1"/>'
        '<path d="M%.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f H%.1f" fill="none" stroke="%s" stroke-width="1"/>'
        '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#fdfdfd" fill-opacity="%s"/>'
        % (uid, top, bottom, x0, y0, x1 - x0, y1 - y0, r, uid, border,
           # the bevel: light along the top and left edge, dark along the bottom and right
           x0 + 1, y1 - r, y0 + r, r - 1, r - 1, x0 + r, y0 + 1, x1 - r, bevel_light,
           x1 - 1, y0 + r, y1 - r, r - 1, r - 1, x1 - r, y1 - 1, x0 + r, bevel_dark,
           # the one highlight: a soft band over the upper part
           x0 + 2.5, y0 + 2, x1 - x0 - 5, hi_h, max(1.0, r - 2), "0.18" if pressed else "0.45"))


# The sewing screen's side strip: six tabs of 45 pixels from y = 1, the
# open one in the selected face over the whole width, reaching past the
# strip's left edge so that it joins the page; the others stand back by
# a sixth of the width.
TAB_PITCH = 45
SEWING_TABS = tuple((1 + index * TAB_PITCH, TAB_PITCH) for index in range(6))
# The embroidery pages' right column: the folder, edit, colour-layer and
# stitch-out places, 54 pixels high from y = 11, 76, 142 and 208, the
# place of the open page marked as the sewing strip marks its category.
EMBROIDERY_TABS = ((11, 54), (76, 54), (142, 54), (208, 54))


def tab_strip(open_tab, w, h, skin, uid, slots=SEWING_TABS):
    out = []
    back = max(3, w // 6)
    for index, (top, high) in enumerate(slots):
        if top + high > h + 1:
            break
        if index + 1 == open_tab:
            out.append('<g transform="translate(-6 %d)">%s</g>'
                       % (top, face(w + 6, high, "selected", skin, "%s_%d" % (uid, index), radius=4)))
        else:
            out.append('<g transform="translate(%d %d)">%s</g>'
                       % (back, top + 1, face(w - back, high - 2, "tab", skin, "%s_%d" % (uid, index),
                                              radius=4)))
    return "".join(out)


_SYMBOLS = {}


def symbol(name):
    if name not in _SYMBOLS:
        path = SOURCES / "symbols" / (name + ".svg")
        if not path.exists():
            raise SystemExit("pictures: no symbol %s (%s)" % (name, path))
        text = path.read_text(encoding="utf-8")
        match = re.search(r'<svg[^>]*viewBox="([\d.\s-]+)"[^>]*>(.*)</svg>', text, re.S)
        if match is None:
            raise SystemExit("pictures: %s is no SVG with a viewBox" % path)
        box = [float(v) for v in match.group(1).split()]
        _SYMBOLS[name] = (box, re.sub(r"<!--.*?-->", "", match.group(2), flags=re.S).strip())
    return _SYMBOLS[name]


def place_symbol(name, w, h, skin, options):
    (bx, by, bw, bh), body = symbol(name)
    scale_share = float(options.get("scale", "0.78"))
    s = min(w / bw, h / bh) * scale_share
    dx = float(options.get("dx", "0")) * w
    dy = float(options.get("dy", "0")) * h
    x = (w - bw * s) / 2 + dx - bx * s
    y = (h - bh * s) / 2 + dy - by * s
    if "ink" in options:
        # On a dark face the symbol's ink lines take a light token instead.
        body = body.replace("@ink", "@" + options["ink"])
    body = tokens(body, skin, grey=options.get("grey") == "1")
    flip = ""
    if options.get("flip") == "x":
        flip = " translate(%.3f 0) scale(-1 1)" % (bw + 2 * bx)
    elif options.get("flip") == "y":
        flip = " translate(0 %.3f) scale(1 -1)" % (bh + 2 * by)
    rotate = ""
    if "rotate" in options:
        rotate = " rotate(%s %.3f %.3f)" % (options["rotate"], bx + bw / 2, by + bh / 2)
    return '<g transform="translate(%.3f %.3f) scale(%.4f)%s%s">%s</g>' % (x, y, s, rotate, flip, body)


# Letters as strokes on a 4 x 6 cell, for the few words the screen shows on
# a picture ("OK", "ESC", "AM", "PM", "24", "+", "-").
LETTERS = {
    "O": "M2 0 C0.6 0 0 1.2 0 3 C0 4.8 0.6 6 2 6 C3.4 6 4 4.8 4 3 C4 1.2 3.4 0 2 0 Z",
    "K": "M0 0 V6 M4 0 L0.4 3.6 M1.4 2.6 L4 6",
    "E": "M4 0 H0 V6 H4 M0 3 H3",
    "S": "M4 0.8 C3.4 0 2.6 0 2 0 C0.8 0 0 0.6 0 1.6 C0 3.4 4 2.6 4 4.4 C4 5.4 3.2 6 2 6 C1.2 6 0.4 5.6 0 5",
    "C": "M4 0.8 C3.5 0.2 2.8 0 2 0 C0.7 0 0 1.3 0 3 C0 4.7 0.7 6 2 6 C2.8 6 3.5 5.8 4 5.2",
    "A": "M0 6 L2 0 L4 6 M0.7 4 H3.3",
    "M": "M0 6 V0 L2 3.5 L4 0 V6",
    "P": "M0 6 V0 H2.6 C3.5 0 4 0.7 4 1.6 C4 2.5 3.5 3.2 2.6 3.2 H0",
    "2": "M0.2 1.2 C0.5 0.4 1.2 0 2 0 C3.2 0 4 0.7 4 1.7 C4 3.4 0 4.2 0 6 H4",
    "4": "M3 6 V0 L0 4.2 H4",
    "1": "M1 1.2 L2.4 0 V6 M1 6 H3.8",
    "+": "M2 1 V5 M0 3 H4",
    "-": "M0 3 H4",
    "/": "M3.5 0 L0.5 6",
    "X": "M0 0 L4 6 M4 0 L0 6",
    "Y": "M0 0 L2 3 L4 0 M2 3 V6",
    "I": "M2 0 V6 M0.8 0 H3.2 M0.8 6 H3.2",
    "N": "M0 6 V0 L4 6 V0",
    "D": "M0 0 V6 H1.6 C3.2 6 4 4.8 4 3 C4 1.2 3.2 0 1.6 0 Z",
    "F": "M4 0 H0 V6 M0 3 H3",
    "R": "M0 6 V0 H2.6 C3.5 0 4 0.7 4 1.6 C4 2.5 3.5 3.2 2.6 3.2 H0 M2.2 3.2 L4 6",
    "T": "M0 0 H4 M2 0 V6",
    "G": "M4 0.8 C3.5 0.2 2.8 0 2 0 C0.7 0 0 1.3 0 3 C0 4.7 0.7 6 2 6 C2.8 6 3.5 5.8 4 5.2 V3.4 H2.4",
    "U": "M0 0 V4.2 C0 5.4 0.8 6 2 6 C3.2 6 4 5.4 4 4.2 V0",
    "L": "M0 0 V6 H4",
    "Z": "M0 0 H4 L0 6 H4",
    "B": "M0 0 V6 H2.6 C3.5 6 4 5.4 4 4.5 C4 3.6 3.5 3 2.6 3 H0 M0 0 H2.4 C3.2 0 3.7 0.6 3.7 1.5 C3.7 2.4 3.2 3 2.4 3",
    "H": "M0 0 V6 M4 0 V6 M0 3 H4",
    # the umlauts: the vowel a little lower and shorter, two dots above it
    "\u00dc": "M0 1.2 V4.5 C0 5.5 0.8 6 2 6 C3.2 6 4 5.5 4 4.5 V1.2 M1 -0.5 V0.1 M3 -0.5 V0.1",
    "\u00d6": "M2 1.2 C0.6 1.2 0 2.2 0 3.6 C0 5 0.6 6 2 6 C3.4 6 4 5 4 3.6 C4 2.2 3.4 1.2 2 1.2 Z M1 -0.5 V0.1 "
              "M3 -0.5 V0.1",
    " ": "",
}

# The words of the pictures that are a text (a button's caption drawn as a
# picture), in each language of the language archives.
WORDS = {
    "reset-settings": {"en": "RESET SETTINGS", "de": "EINSTELLUNGEN ZUR\u00dcCKSETZEN"},
    "delete-user-data": {"en": "DELETE USER DATA", "de": "BENUTZERDATEN L\u00d6SCHEN"},
}


def letters(word, w, h, skin, options):
    ink = colour(skin, options.get("colour", "ink"))
    height = float(options.get("size", "0.34")) * h
    if options.get("fit") == "1":
        # A long word takes smaller letters rather than leave its picture.
        height = min(height, 6.0 * (w - 4) / (5.6 * len(word) - 1.6))
    unit = height / 6.0
    advance = 5.6 * unit
    total = advance * len(word) - 1.6 * unit
    x = (w - total) / 2 + float(options.get("dx", "0")) * w
    if options.get("align") == "left":
        x = 2 + float(options.get("dx", "0")) * w
    y = (h - height) / 2 + float(options.get("dy", "0")) * h
    stroke = max(1.2, unit * float(options.get("weight", "1.25")))
    # A halo is a rim of another token around every stroke, drawn first, so
    # that a bare word reads on a light face and on a dark one alike.
    inks = [(ink, stroke)]
    if "halo" in options:
        inks.insert(0, (colour(skin, options["halo"]), stroke + 2 * float(options.get("rim", "1.5"))))
    out = []
    for pen, width in inks:
        for i, ch in enumerate(word):
            d = LETTERS.get(ch)
            if d is None:
                raise SystemExit("pictures: no letter %r" % ch)
            if not d:
                continue
            out.append('<path transform="translate(%.3f %.3f) scale(%.4f)" d="%s" fill="none" stroke="%s" '
                       'stroke-width="%.3f" stroke-linecap="round" stroke-linejoin="round"/>'
                       % (x + i * advance, y, unit, d, pen, width / unit))
    return "".join(out)


def background(w, h, skin, uid, weave=True):
    top, bottom = SKINS[skin]["background"]
    out = ('<defs><linearGradient id="b%s" x1="0" y1="0" x2="0.35" y2="1"><stop offset="0" stop-color="%s"/>'
           '<stop offset="1" stop-color="%s"/></linearGradient></defs>'
           '<rect width="%d" height="%d" fill="url(#b%s)"/>' % (uid, top, bottom, w, h, uid))
    if weave:
        # A fine linen weave: thin threads across and down, a little darker
        # than the ground.
        lines = []
        for y in range(3, h, 6):
            lines.append("M0 %d H%d" % (y, w))
        for x in range(3, w, 6):
            lines.append("M%d 0 V%d" % (x, h))
        out += '<path d="%s" stroke="%s" stroke-opacity="0.35" stroke-width="1"/>' % (" ".join(lines), colour(skin, "weave"))
    return out


def wallpaper(pattern, w, h, skin, uid):
    """A whole-screen ground: linen (a fine weave), quilt (diamonds of
    stitching), wood (planks with their grain) or plain (a soft light)."""
    if pattern == "linen":
        return background(w, h, skin, uid)
    if pattern == "plain":
        return background(w, h, skin, uid, weave=False)
    if pattern == "quilt":
        step = max(8, w // 12)
        lines = []
        for x in range(-h, w + h, step):
            lines.append("M%d 0 L%d %d" % (x, x + h, h))
            lines.append("M%d 0 L%d %d" % (x, x - h, h))
        return (background(w, h, skin, uid, weave=False)
                + '<path d="%s" stroke="%s" stroke-width="%.1f" stroke-dasharray="%.1f %.1f" fill="none"/>'
                % (" ".join(lines), colour(skin, "ink2"), max(0.6, step / 24), step / 8, step / 12))
    if pattern == "wood":
        plank = max(6, h // 6)
        out = ['<rect width="%d" height="%d" fill="%s"/>' % (w, h, colour(skin, "wood"))]
        for i, y in enumerate(range(0, h, plank)):
            out.append('<rect y="%d" width="%d" height="%d" fill="#%s" fill-opacity="0.18"/>'
                       % (y, w, plank, "ffffff" if i % 2 else "000000"))
            out.append('<path d="M0 %d H%d" stroke="#5a3a1a" stroke-opacity="0.6" stroke-width="1"/>' % (y, w))
            grain = " ".join("M0 %.1f C%.1f %.1f %.1f %.1f %d %.1f" % (y + plank * f, w * 0.3, y + plank * (f - 0.2),
                                                                       w * 0.6, y + plank * (f + 0.2), w, y + plank * f)
                             for f in (0.3, 0.55, 0.8))
            out.append('<path d="%s" stroke="#5a3a1a" stroke-opacity="0.25" stroke-width="1" fill="none"/>' % grain)
        return "".join(out)
    raise SystemExit("pictures: no wallpaper %r" % pattern)


def logo(w, h, skin, uid):
    """The maker's logo on the start screen: a dark band for the welcome
    text at the top, a stitched seam and a needle with its thread."""
    band = colour(skin, "band")
    thread = colour(skin, "thread")
    out = background(w, h, skin, uid, weave=False)
    out += '<rect x="0" y="0" width="%d" height="52" fill="%s"/>' % (w, band)
    cx, cy = w / 2, h * 0.6
    # a spool and a needle, the thread running from one to the other
    out += ('<g transform="translate(%.1f %.1f)">' % (cx - 150, cy - 60)
            + '<rect x="0" y="20" width="60" height="12" rx="3" fill="%s"/>' % colour(skin, "wood")
            + '<rect x="6" y="32" width="48" height="70" fill="%s"/>' % thread
            + ''.join('<path d="M6 %d H54" stroke="#00000030" stroke-width="2"/>' % y for y in range(38, 100, 8))
            + '<rect x="0" y="102" width="60" height="12" rx="3" fill="%s"/></g>' % colour(skin, "wood"))
    out += ('<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="3"/>'
            % (cx - 96, cy - 20, cx - 40, cy - 110, cx + 40, cy + 60, cx + 120, cy - 60, thread))
    out += ('<g transform="translate(%.1f %.1f) rotate(35)"><path d="M0 -70 C4 -70 5 -66 5 -60 L3 60 L0 74 L-3 60 '
            'L-5 -60 C-5 -66 -4 -70 0 -70 Z" fill="%s" stroke="%s" stroke-width="1.5"/>'
            '<ellipse cx="0" cy="-52" rx="1.8" ry="8" fill="%s"/></g>'
            % (cx + 118, cy - 58, colour(skin, "metal"), colour(skin, "metal2"), SKINS[skin]["background"][0]))
    # a seam of running stitches along the bottom
    out += ('<path d="M40 %.1f H%.1f" stroke="%s" stroke-width="4" stroke-dasharray="14 8" stroke-linecap="round"/>'
            % (h - 36, w - 40, colour(skin, "ink2")))
    return out


def flag(code, w, h, skin, pressed, uid):
    """The flag of a language, with a rounded frame; pressed sits lower in
    a darker frame."""
    inset = 3 if pressed else 1
    fw, fh = w - 2 * inset, h - 2 * inset
    if code == "de":
        body = ('<rect width="%d" height="%.2f" fill="#1a1a1a"/><rect y="%.2f" width="%d" height="%.2f" fill="#dd1c1c"/>'
                '<rect y="%.2f" width="%d" height="%.2f" fill="#ffce00"/>' % (fw, fh / 3, fh / 3, fw, fh / 3, 2 * fh / 3,
                                                                            fw, fh / 3 + 0.5))
    else:
        diagonals = "M0 0 L%d %d M%d 0 L0 %d" % (fw, fh, fw, fh)
        cross = "M%.1f 0 V%d M0 %.1f H%d" % (fw / 2, fh, fh / 2, fw)
        body = ('<rect width="%d" height="%d" fill="#1f3f8f"/>' % (fw, fh)
                + '<path d="%s" stroke="#fdfdfd" stroke-width="%.1f"/>' % (diagonals, fh * 0.2)
                + '<path d="%s" stroke="#c8102e" stroke-width="%.1f"/>' % (diagonals, fh * 0.07)
                + '<path d="%s" stroke="#fdfdfd" stroke-width="%.1f"/>' % (cross, fh * 0.3)
                + '<path d="%s" stroke="#c8102e" stroke-width="%.1f"/>' % (cross, fh * 0.17))
    frame_colour = colour(skin, "ink") if pressed else colour(skin, "metal2")
    return ('<clipPath id="c%s"><rect x="%d" y="%d" width="%d" height="%d" rx="4"/></clipPath>'
            '<g clip-path="url(#c%s)"><g transform="translate(%d %d)">%s</g></g>'
            '<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="4" fill="none" stroke="%s" stroke-width="%d"/>'
            % (uid, inset, inset, fw, fh, uid, inset, inset, body, inset - 0.5 + (1 if pressed else 0.5),
               inset - 0.5 + (1 if pressed else 0.5), fw - (1 if pressed else 0), fh - (1 if pressed else 0),
               frame_colour, 2 if pressed else 1))


# The dialog ground of the setup pages and the embroidery's dialogs: one
# panel over the page, narrower than it by the back button's tab at its left,
# which joins it where the page's back button stands.
DIALOG_PANEL = (22, 3, 477, 269)
DIALOG_TAB = (2, 88, 206)


def dialog(w, h, skin, uid):
    top, bottom, border = SKINS[skin]["panel"]
    x0, y0, x1, y1 = (v + 0.5 for v in DIALOG_PANEL)
    x1, y1 = min(x1, w - 0.5), min(y1, h - 0.5)
    tx, ty0, ty1 = (v + 0.5 for v in DIALOG_TAB)
    r, rt, fillet = 10, 8, 6
    outline = ("M%.1f %.1f H%.1f A%d %d 0 0 1 %.1f %.1f V%.1f A%d %d 0 0 1 %.1f %.1f H%.1f A%d %d 0 0 1 %.1f %.1f "
               "V%.1f Q%.1f %.1f %.1f %.1f H%.1f A%d %d 0 0 1 %.1f %.1f V%.1f A%d %d 0 0 1 %.1f %.1f H%.1f "
               "Q%.1f %.1f %.1f %.1f V%.1f A%d %d 0 0 1 %.1f %.1f Z"
               % (x0 + r, y0, x1 - r, r, r, x1, y0 + r, y1 - r, r, r, x1 - r, y1, x0 + r, r, r, x0, y1 - r,
                  ty1 + fillet, x0, ty1, x0 - fillet, ty1, tx + rt, rt, rt, tx, ty1 - rt, ty0 + rt, rt, rt, tx + rt,
                  ty0, x0 - fillet, x0, ty0, x0, ty0 - fillet, y0 + r, r, r, x0 + r, y0))
    return ('<defs><linearGradient id="d%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<path d="%s" fill="url(#d%s)" stroke="%s" stroke-width="1"/>'
            '<path d="M%.1f %.1f H%.1f" stroke="#ffffffd0" stroke-width="1"/>'
            % (uid, top, bottom, outline, uid, border, x0 + r, y0 + 1, x1 - r))


def options_of(words):
    options = {}
    plain = []
    for word in words:
        if "=" in word:
            key, value = word.split("=", 1)
            options[key] = value
        else:
            plain.append(word)
    return plain, options


def picture_svg(picture, skin):
    """The picture's drawing as the body of an SVG document of its size."""
    w, h = picture.width, picture.height
    uid = re.sub(r"[^A-Za-z0-9]", "_", picture.name + "_" + picture.member)
    out = []
    for index, layer in enumerate(picture.layers()):
        words, options = options_of(layer)
        kind, args = words[0], words[1:]
        lid = "%s_%d" % (uid, index)
        if kind == "face":
            inset = float(options.get("inset", "0"))
            radius = float(options["radius"]) if "radius" in options else None
            state = args[0] if args else "normal"
            if "box" in options:
                # A small face of its own inside the picture: x,y,w,h.
                bx, by, bw, bh = (int(v) for v in options["box"].split(","))
                out.append('<g transform="translate(%d %d)">%s</g>' % (bx, by, face(bw, bh, state, skin, lid, radius,
                                                                                     inset)))
            else:
                out.append(face(w, h, state, skin, lid, radius, inset))
        elif kind == "text":
            out.append(letters(args[0], w, h, skin, options))
        elif kind == "words":
            language = options.get("lang", "en")
            if args[0] not in WORDS or language not in WORDS[args[0]]:
                raise SystemExit("pictures: %s: no words %r in %r" % (picture.name, args[0], language))
            out.append(letters(WORDS[args[0]][language], w, h, skin, options))
        elif kind == "dialog":
            out.append(dialog(w, h, skin, lid))
        elif kind == "background":
            out.append(background(w, h, skin, lid, weave=options.get("weave", "1") == "1"))
        elif kind == "wallpaper":
            out.append(wallpaper(args[0], w, h, skin, lid))
        elif kind == "logo":
            out.append(logo(w, h, skin, lid))
        elif kind == "flag":
            out.append(flag(args[0], w, h, skin, options.get("pressed") == "1", lid))
        elif kind == "symbol":
            out.append(place_symbol(args[0], w, h, skin, options))
        elif kind == "tabs":
            out.append(tab_strip(int(args[0]), w, h, skin, lid))
        elif kind == "embroiderytabs":
            out.append(tab_strip(int(args[0]), w, h, skin, lid, EMBROIDERY_TABS))
        else:
            raise SystemExit("pictures: %s: unknown layer %r" % (picture.name, kind))
    return "".join(out)


def document(picture, skin):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (picture.width, picture.height, picture.width, picture.height, picture_svg(picture, skin)))


# ---- rendering ----

GAP = 2
SHEET_WIDTH = 1500


def layout(pictures):
    """Shelves of pictures, tallest first: the top left corner of each."""
    order = sorted(pictures, key=lambda p: (-p.height, -p.width, p.member, p.name))
    places, x, y, shelf = {}, 0, 0, 0
    for p in order:
        if x + p.width > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + GAP, 0
        places[id(p)] = (x, y)
        x += p.width + GAP
        shelf = max(shelf, p.height)
    return places, y + shelf


def sheet(pictures, skin):
    places, height = layout(pictures)
    body = []
    for p in pictures:
        x, y = places[id(p)]
        body.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
                    % (x, y, p.width, p.height, p.width, p.height, picture_svg(p, skin)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>\n'
            % (SHEET_WIDTH, height, "".join(body))), places


def renderer():
    path = shutil.which(RENDERER)
    if path is None:
        raise SystemExit("pictures: %s is missing (Debian package librsvg2-bin; bash scripts/setup.sh installs it)"
                         % RENDERER)
    return path


def rasterise(svg_text):
    """RGBA rows of the SVG document, through the renderer."""
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder) / "sheet.svg"
        target = pathlib.Path(folder) / "sheet.png"
        source.write_text(svg_text, encoding="utf-8")
        subprocess.run([renderer(), "--format", "png", "-o", str(target), str(source)], check=True,
                       env=dict(os.environ, LC_ALL="C"))
        return decode_png(target.read_bytes())


class _PngImage(ctypes.Structure):
    """libpng's simplified reading interface (png_image)."""
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


def _libpng():
    name = ctypes.util.find_library("png16") or ctypes.util.find_library("png")
    if name is None:
        return None
    try:
        return ctypes.CDLL(name)
    except OSError:
        return None


def decode_png(data):
    """Width, height and the pixels (RGBA bytes) of the renderer's PNG:
    through libpng where it is installed (the build needs it anyway), else
    in Python, which takes a few seconds more for a sheet."""
    lib = _libpng()
    if lib is not None:
        image = _PngImage(version=1)
        if lib.png_image_begin_read_from_memory(ctypes.byref(image), data, ctypes.c_size_t(len(data))):
            image.format = 3  # RGBA, 8 bits a channel
            buffer = ctypes.create_string_buffer(image.width * image.height * 4)
            if lib.png_image_finish_read(ctypes.byref(image), None, buffer, ctypes.c_int32(image.width * 4), None):
                return image.width, image.height, bytearray(buffer.raw)
            lib.png_image_free(ctypes.byref(image))
        raise SystemExit("pictures: libpng cannot read the renderer's PNG: %s" % image.message.decode("ascii", "replace"))
    return decode_png_in_python(data)


def decode_png_in_python(data):
    """Width, height and the pixels (RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    pos, idat = 8, bytearray()
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                raise SystemExit("pictures: the renderer wrote a PNG of another kind")
            channels = 4 if colour_type == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    bpp = channels
    for y in range(height):
        start = y * (stride + 1)
        f = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if channels == 4:
            out[y * width * 4:(y + 1) * width * 4] = line
        else:
            row = bytearray(width * 4)
            row[0::4], row[1::4], row[2::4] = line[0::3], line[1::3], line[2::3]
            row[3::4] = b"\xff" * width
            out[y * width * 4:(y + 1) * width * 4] = row
        prev = line
    return width, height, out


# Pixels are 0xRRGGBB integers from here on.
WHITE = 0xFFFFFF
OFF_WHITE = 0xFEFEFE


def cut(sheet_pixels, sheet_width, x, y, w, h):
    """The picture's pixel rows: white where the drawing covers less than
    half, never white where it covers more."""
    words = memoryview(sheet_pixels).cast("I")  # RGBA bytes: 0xAABBGGRR, little-endian
    rows = []
    for py in range(y, y + h):
        start = py * sheet_width + x
        row = []
        for v in words[start:start + w]:
            if v < 0x80000000:
                row.append(WHITE)
            else:
                rgb = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF)
                row.append(OFF_WHITE if rgb == WHITE else rgb)
        rows.append(row)
    return rows


def render(pictures, skin):
    """Every picture's pixels, by the picture."""
    text, places = sheet(pictures, skin)
    width, _, pixels = rasterise(text)
    return {id(p): cut(pixels, width, *places[id(p)], p.width, p.height) for p in pictures}


def rgb_of(value):
    return (value >> 16, (value >> 8) & 0xFF, value & 0xFF)


# ---- palettes and files ----


def median_cut(counts, size):
    """A palette of at most `size` colours for the weighted colours: the
    box with the widest channel is split at its weighted median until there
    are enough boxes; each colour then takes its box's mean."""
    def spread(box):
        best_span, best_channel = -1, 0
        for channel in range(3):
            values = [c[channel] for c, _ in box]
            span = max(values) - min(values)
            if span > best_span:
                best_span, best_channel = span, channel
        return (best_span if len(box) > 1 else -1), best_channel

    import heapq
    first = sorted((rgb_of(c), n) for c, n in counts.items())
    span, channel = spread(first)
    heap = [(-span, 0, channel, first)]
    done, serial = [], 1
    while heap and len(heap) + len(done) < size:
        negative, _, channel, box = heapq.heappop(heap)
        if -negative <= 0:
            done.append(box)
            continue
        box = sorted(box, key=lambda item: (item[0][channel], item[0]))
        total = sum(n for _, n in box)
        run, cut_at = 0, 1
        for j, (_, n) in enumerate(box):
            run += n
            if run * 2 >= total:
                cut_at = max(1, min(len(box) - 1, j + 1))
                break
        for part in (box[:cut_at], box[cut_at:]):
            part_span, part_channel = spread(part)
            heapq.heappush(heap, (-part_span, serial, part_channel, part))
            serial += 1
    boxes = done + [entry[3] for entry in sorted(heap, key=lambda entry: entry[1])]
    mapping, palette = {}, []
    for box in boxes:
        total = sum(n for _, n in box)
        mean = tuple(min(254, (sum(c[k] * n for c, n in box) + total // 2) // total) for k in range(3))
        if mean not in palette:
            palette.append(mean)
        for c, _ in box:
            mapping[(c[0] << 16) | (c[1] << 8) | c[2]] = palette.index(mean)
    return palette, mapping


def indexed(rows, limit=256):
    """The palette (white first when the picture has it) and the rows of
    indices, at most `limit` colours."""
    counts = {}
    for row in rows:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    has_white = WHITE in counts
    counts.pop(WHITE, None)
    room = limit - (1 if has_white else 0)
    if len(counts) <= room:
        colours = sorted(counts, key=lambda c: (-counts[c], c))
        lookup = {c: i for i, c in enumerate(([WHITE] if has_white else []) + colours)}
        palette = [rgb_of(c) for c in ([WHITE] if has_white else []) + colours]
    else:
        found, mapping = median_cut(counts, room)
        base = 1 if has_white else 0
        palette = ([rgb_of(WHITE)] if has_white else []) + found
        lookup = {c: base + i for c, i in mapping.items()}
        if has_white:
            lookup[WHITE] = 0
    return palette, [[lookup[c] for c in row] for row in rows]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(palette, rows):
    """A palette PNG of 1, 2, 4 or 8 bits a pixel, as few as the palette needs."""
    h, w = len(rows), len(rows[0])
    depth = next(d for d in (1, 2, 4, 8) if len(palette) <= 1 << d)
    per_byte = 8 // depth
    raw = bytearray()
    for row in rows:
        raw.append(0)
        if depth == 8:
            raw += bytes(row)
            continue
        padded = row + [0] * (-len(row) % per_byte)
        for i in range(0, len(padded), per_byte):
            byte = 0
            for value in padded[i:i + per_byte]:
                byte = (byte << depth) | value
            raw.append(byte)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, 3, 0, 0, 0))
            + chunk(b"PLTE", bytes(c for rgb in palette for c in rgb))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp(palette, rows):
    """24-bit, bottom-up."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for p in row:
            r, g, b = palette[p]
            line += bytes((b, g, r))
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def gif(palette, rows):
    """8-bit codes on a 256-colour table; LZW codes of a fixed 9-bit width,
    the table cleared before it would grow past them."""
    h, w = len(rows), len(rows[0])
    table = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0))
    out += bytes(c for rgb in table for c in rgb)
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([8])
    clear, end = 256, 257
    codes, run = [], 0
    for row in rows:
        for p in row:
            if run == 0:
                codes.append(clear)
            codes.append(p)
            run = (run + 1) % 254
    codes.append(end)
    data, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 9
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out += bytes([len(block)]) + block
    return bytes(out + b"\0;")


def encode(picture, rows):
    palette, indices = indexed(rows)
    return {"png": png, "gif": gif, "bmp": bmp}[picture.format()](palette, indices)


def rendered_members(pictures, skin):
    """The members of a skin: file name to bytes, by the picture's archive."""
    pixels = render(pictures, skin)
    members = {}
    for p in pictures:
        members.setdefault(p.member, {})[p.file_name()] = encode(p, pixels[id(p)])
    return members, pixels


# ---- the test data set ----


def name_colour(name):
    """A light colour of the name alone, never white: black, grey or blue
    text stays readable on it."""
    value = zlib.crc32(name.encode("ascii")) & 0xFFFFFF
    r, g, b = value >> 16, (value >> 8) & 0xFF, value & 0xFF
    return (r * 110 // 255 + 130, g * 110 // 255 + 130, b * 110 // 255 + 130)


def plain_member(picture):
    r, g, b = name_colour(picture.name)
    rows = [[(r << 16) | (g << 8) | b] * picture.width for _ in range(picture.height)]
    return encode(picture, rows)


# ---- checks ----


def share_off_dominant(rows):
    """The share of the pixels inside the outer ring (a frame's place) that
    differ from the most common colour there, and the number of colours of
    the whole picture."""
    inner = [row[1:-1] for row in rows[1:-1]] if len(rows) > 2 and len(rows[0]) > 2 else rows
    counts = {}
    for row in inner:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    total = sum(counts.values())
    colours = {c for row in rows for c in row}
    return 1.0 - max(counts.values()) / total, len(colours)


# A drawing, not a flat field with a frame: this share of the inner pixels
# off their most common colour, and this many colours at least.
MIN_SHARE_OFF_DOMINANT = 0.04
MIN_COLOURS = 4


def flat_pictures(drawn):
    """The names of the pictures that look like a flat field with a frame."""
    flat = []
    for skin, entries in drawn.items():
        for p, key, rows in entries:
            share, colours = share_off_dominant(rows)
            if share < MIN_SHARE_OFF_DOMINANT or colours < MIN_COLOURS:
                flat.append("%s (skin %d, %s)" % (p.name, skin, key))
    return flat


# ---- the archives ----

LANGUAGE_CODES = ("en", "de")


def for_language(picture, code):
    return Picture(picture.name, picture.width, picture.height, picture.kind,
                   picture.drawing.replace("LANG", code), picture.states, picture.screens, "language " + code)


def skin_set(table, skin):
    """The pictures drawn in the skin's palette, each with the key of the
    archive it goes into."""
    chosen = []
    for p in table:
        if p.member == "graphics":
            chosen.append((p, "graphics" if skin == 1 else "skin 2"))
        elif p.member == "skins":
            chosen.append((p, "skin %d" % skin))
        elif p.member == "skin %d" % skin:
            chosen.append((p, p.member))
        elif skin == 1 and p.member == "wallpapers":
            chosen.append((p, "wallpapers"))
        elif skin == 1 and p.member == "language":
            chosen.extend((for_language(p, code), "language " + code) for code in LANGUAGE_CODES)
    return chosen


def archives(table, plain=False):
    """Archive key ("graphics", "skin 1", "skin 2", "wallpapers",
    "language en", "language de") to its picture members, and the pixels
    of each skin's pictures (none for the plain set)."""
    out, drawn = {}, {}
    for skin in (1, 2):
        chosen = skin_set(table, skin)
        pixels = {} if plain else render([p for p, _ in chosen], skin)
        drawn[skin] = [(p, key, pixels.get(id(p))) for p, key in chosen]
        for p, key in chosen:
            data = plain_member(p) if plain else encode(p, pixels[id(p)])
            out.setdefault(key, {})[p.file_name()] = data
    return out, drawn


# ---- reading the members back ----


def decode_member(file_name, data):
    """The (r, g, b) rows of a member this module wrote."""
    if file_name.endswith(".bmp"):
        w, h = struct.unpack("<ii", data[18:26])
        stride = (w * 3 + 3) // 4 * 4
        rows = []
        for y in range(h):
            line = data[54 + (h - 1 - y) * stride:54 + (h - 1 - y) * stride + w * 3]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, w * 3, 3)])
        return rows
    if file_name.endswith(".gif"):
        w, h = struct.unpack("<HH", data[6:10])
        table = [tuple(data[13 + i * 3:16 + i * 3]) for i in range(256)]
        pos = 13 + 768 + 10 + 1
        body = bytearray()
        while data[pos]:
            body += data[pos + 1:pos + 1 + data[pos]]
            pos += 1 + data[pos]
        acc = int.from_bytes(body, "little")
        values = []
        for k in range(len(body) * 8 // 9):
            code = (acc >> (9 * k)) & 0x1FF
            if code == 257:
                break
            if code != 256:
                values.append(code)
        return [[table[v] for v in values[y * w:(y + 1) * w]] for y in range(h)]
    pos, idat, palette = 8, bytearray(), []
    w = h = depth = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth = struct.unpack(">IIB", body[:9])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(bytes(idat))
    stride = (w * depth + 7) // 8
    rows = []
    for y in range(h):
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        values = []
        for byte in line:
            for shift in range(8 - depth, -1, -depth):
                values.append((byte >> shift) & ((1 << depth) - 1))
        rows.append([palette[v] for v in values[:w]])
    return rows


def same_picture(first, second, share=0.005):
    """Whether two renderings are the same picture: the same size, and at
    most `share` of the pixels apart by more than a shade."""
    if len(first) != len(second) or len(first[0]) != len(second[0]):
        return False
    apart = 0
    for a_row, b_row in zip(first, second):
        for a, b in zip(a_row, b_row):
            if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > 24:
                apart += 1
    return apart <= share * len(first) * len(first[0])


# ---- the contact sheet ----


def contact_sheet(drawn, label_of=lambda p, key: p.name):
    """Every picture of both skins at its size with its name beneath, one
    section per skin, as an SVG document for the renderer."""
    import base64
    width, pad, label = 1600, 6, 12
    sections, y = [], 0
    for skin, entries in drawn.items():
        ground = SKINS[skin]["background"][0]
        sections.append('<rect x="0" y="%d" width="%d" height="26" fill="%s"/>'
                        '<text x="8" y="%d" font-family="DejaVu Sans" font-size="15" font-weight="bold" fill="#fdfdfd">'
                        'Skin %d (%s): %d pictures</text>' % (y, width, SKINS[skin]["band"], y + 18, skin,
                                                               SKIN_NAMES[skin], len(entries)))
        y += 30
        order = sorted(entries, key=lambda e: (-e[0].height, e[1], e[0].name))
        x, shelf = 0, 0
        for p, key, rows in order:
            text = label_of(p, key)
            cell_w = max(p.width, int(len(text) * 6.3) + 4) + pad
            cell_h = p.height + label + pad
            if x + cell_w > width:
                x, y, shelf = 0, y + shelf, 0
            palette, indices = indexed(rows)
            data = png(palette, indices)
            if palette[0] == rgb_of(WHITE):
                # see-through white, as the screens draw it
                data = data[:-12] + chunk(b"tRNS", b"\x00") + data[-12:]
                data = _move_trns(data)
            href = "data:image/png;base64," + base64.b64encode(data).decode("ascii")
            sections.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                            '<image x="%d" y="%d" width="%d" height="%d" href="%s"/>'
                            '<text x="%d" y="%d" font-family="DejaVu Sans" font-size="9" fill="#1a1a1a">%s</text>'
                            % (x + (cell_w - pad - p.width) // 2, y, p.width, p.height, ground,
                               x + (cell_w - pad - p.width) // 2, y, p.width, p.height, href, x, y + p.height + 10,
                               text.replace("&", "&amp;")))
            x += cell_w
            shelf = max(shelf, cell_h)
        y += shelf + 10
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="%d" height="%d" '
            'fill="#f4f4f4"/>%s</svg>\n' % (width, y, width, y, "".join(sections)))


def _move_trns(data):
    """Puts the tRNS chunk before IDAT, where PNG wants it."""
    pos, chunks = 8, []
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        chunks.append(data[pos:pos + 12 + length])
        pos += 12 + length
    kinds = [c[4:8] for c in chunks]
    trns = chunks.pop(kinds.index(b"tRNS"))
    idat = [c[4:8] for c in chunks].index(b"IDAT")
    chunks.insert(idat, trns)
    return data[:8] + b"".join(chunks)


def render_file(svg_text, target):
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder) / "sheet.svg"
        source.write_text(svg_text, encoding="utf-8")
        subprocess.run([renderer(), "--format", "png", "-o", str(target), str(source)], check=True)
