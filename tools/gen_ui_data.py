#!/usr/bin/env python3
"""Writes the user interface's data set into the factory folder (the data
root's mirror): the graphics archive, the language archives with the help
pages and flags, the skin and wallpaper archives.

Every picture is drawn simply: a plain field of its colour at its size, a
black frame and its name in a small block font, so that a screen shows which
picture it asked for and where. Pictures are 4-bit palette PNGs (one GIF and
one BMP member as well); archives are deflated with fixed member times, so
the same script writes the same bytes.

The sewing advice "SewThreadwise1.xml" is our own content: two fabrics with
two techniques each, in the XML form the persistence reader takes (root
"SewThreadwise", object id 1). Every technique writes every mandatory
element (a missing one would make the reader's search take the next
technique's element of that name); one technique has no pattern number, one
names an existing picture and the others none.

The font files ("ui_font_*.bin") are rendered by the font generator
(tools/fontgen, which needs FreeType) and kept in the factory folder as they
are; with --fonts the script runs the generator for them as well. The
Japanese pages ("ui_font_default_japanese.bin") are GNU Unifont's Japanese
face (the package fonts-unifont) at 16 pixels, its own grid, so every glyph
is the font's bitmap unchanged: the CJK punctuation, the kana, the full- and
half-width forms and the kanji of JIS X 0208, in pages of at most 4000
glyphs, so that 16-pixel glyphs stay within what a page's 16-bit offsets
count.

Usage: gen_ui_data.py [--fonts FONTGEN] [OUT]   (OUT defaults to the factory folder)
"""
import pathlib
import subprocess
import struct
import sys
import tempfile
import zipfile
import zlib

# ---- pictures ----

# Palette: 0 white, 1 black, 2 dark band, 3..15 field colours.
PALETTE = [(255, 255, 255), (0, 0, 0), (40, 48, 72), (200, 220, 240), (240, 210, 180),
           (200, 240, 200), (240, 240, 180), (230, 200, 230), (180, 220, 220), (250, 190, 190),
           (210, 210, 210), (160, 200, 250), (255, 230, 160), (190, 250, 230), (220, 180, 160),
           (235, 235, 250)]

# The logo's field colour (a light yellow).
LOGO_FIELD = 12

# A 3 x 5 block font: each glyph five rows of three bits.
GLYPHS = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", ".": "000000000000010", ":": "000010000010000", "-": "000000111000000",
}


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def frame(pixels, colour=1):
    h, w = len(pixels), len(pixels[0])
    for x in range(w):
        pixels[0][x] = pixels[h - 1][x] = colour
    for y in range(h):
        pixels[y][0] = pixels[y][w - 1] = colour


def text(pixels, words, x, y, colour=1, scale=1):
    h, w = len(pixels), len(pixels[0])
    for ch in words.upper():
        glyph = GLYPHS.get(ch)
        if glyph is not None:
            for row in range(5):
                for col in range(3):
                    if glyph[row * 3 + col] == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                px, py = x + col * scale + dx, y + row * scale + dy
                                if 0 <= px < w and 0 <= py < h:
                                    pixels[py][px] = colour
        x += 4 * scale


def labelled(name, width, height, colour):
    """A field of the colour with a frame and the name, wrapped to fit."""
    pixels = canvas(width, height, colour)
    frame(pixels)
    per_line = max(1, (width - 4) // 4)
    lines = [name[i:i + per_line] for i in range(0, len(name), per_line)] or [""]
    top = max(2, (height - 6 * len(lines)) // 2)
    for i, line in enumerate(lines):
        text(pixels, line, 2 + max(0, (width - 4 - 4 * len(line)) // 2), top + 6 * i)
    return pixels


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        padded = row + [0] * (w % 2)
        raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", bytes(c for rgb in PALETTE for c in rgb))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp(pixels):
    """24-bit, bottom-up."""
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for p in row:
            r, g, b = PALETTE[p]
            line += bytes((b, g, r))
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def gif(pixels):
    """16 colours; LZW codes of a fixed 5-bit width, the table cleared before
    it would grow."""
    h, w = len(pixels), len(pixels[0])
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0))
    out += bytes(c for rgb in PALETTE for c in rgb)
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([4])
    clear, end = 16, 17
    codes = []
    run = 0
    for row in pixels:
        for p in row:
            if run == 0:
                codes.append(clear)
            codes.append(p)
            run = (run + 1) % 14
    codes.append(end)
    data, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 5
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


# ---- the pictures the screens load, with their sizes ----

FULL = (480, 272)
BUTTON = (60, 60)
SMALL = (30, 30)
PICTURES = {
    "VYX_ORVANEL": FULL, "SWGBACKGROUND": FULL, "NEEDLE": (40, 40),
    "BUTTON_CANCEL": BUTTON, "BUTTON_OK": BUTTON, "BUTTONNORMAL": (90, 90), "BUTTONSEL": (90, 90),
    "CONTEXTHELP": (120, 60), "SW_KNOB_SL_KNOB": (40, 40), "THREADWISE": (50, 50),
    "SCROLLLEFTENABLED": (40, 60), "SCROLLLEFTDISABLED": (40, 60), "SCROLLRIGHTENABLED": (40, 60),
    "SCROLLRIGHTDISABLED": (40, 60), "SCROLLUP": (60, 40), "SCROLLDOWN": (60, 40),
    "SCROLL_UP_DISABLED": (60, 40), "SCROLL_DOWN_DISABLED": (60, 40),
    "NEXT_PAGE_ENABLED": (40, 60), "NEXT_PAGE_DISABLED": (40, 60), "PREVIOUS_PAGE_ENABLED": (40, 60),
    "PREVIOUS_PAGE_DISABLED": (40, 60), "ARROW_SMALL_UP": SMALL, "ARROW_SMALL_DOWN": SMALL,
    "PLUS": SMALL, "MINUS": SMALL, "LOCKED": SMALL, "SMILE": SMALL, "EXCLAMATION": (40, 40),
    "WATCH_SMALL": SMALL, "HOURGLASS_SMALL": SMALL, "NEEDLEUP_SMALL": SMALL,
    "CLOCK": (90, 90), "CLOCK_ALARM0": SMALL, "CLOCK_ALARM1": SMALL, "CLOCK_ALARM2": SMALL,
    "PM-AM_24": SMALL,
    "ANIMATION_12": BUTTON, "ANIMATION_25": BUTTON, "ANIMATION_40": BUTTON, "ANIMATION_47": (200, 120),
    "ANIMATION_48": (200, 120), "ANIMATION_50": BUTTON, "ANIMATION_53": BUTTON, "ANIMATION_54": (200, 120),
    "ANIMATION_61": BUTTON, "ANIMATION_80": BUTTON, "ANIMATION_100": BUTTON, "ANIMATION_103": BUTTON,
    "BOBBIN_WINDING": BUTTON, "EBY_BOBBIN": BUTTON, "EBYDOWNLOADFIRMWARE": BUTTON,
    "FEEDDOGBUTTON": BUTTON, "FEEDDOGDOWN": BUTTON, "FEEDDOGITEM1": BUTTON, "FEEDDOGITEM2": BUTTON,
    "KNOBSTITCHLENGTH": BUTTON, "KNOBSTITCHWIDTH": BUTTON, "MAINTENANCE_LUBRICATION": BUTTON,
    "MAINTENANCE_SERVICE": BUTTON, "NEEDLE_PUNCH": BUTTON, "STANDARDNEEDLE": BUTTON,
    "OVALHOOP_INFO": (90, 90), "GRANDRIM_INFO": (90, 90), "VASTRIM_INFO": (90, 90), "PIGMOHOOPS": (200, 120),
    "PRESSERFOOT": BUTTON, "PRESSERFOOT_BIG": (90, 90), "PRESSERFOOTFITSNOTTOOPTIC": (90, 90),
    "PRESSERFOOTPRESSURE": BUTTON, "PRESSER_FOOT_RQ1": (90, 90), "PRESSER_FOOT_RQ2": (90, 90),
    "PRESSER_FOOT_RQ3": (90, 90), "PRESSER_FOOT_RQ4": (90, 90),
    "REPOSITIONTOVASTRIMLOWER": BUTTON, "REPOSITIONTOVASTRIMMIDDLE": BUTTON, "REPOSITIONTOVASTRIMUPPER": BUTTON,
    "SECURINGFUNCTION": BUTTON, "SLIDER": (200, 30), "SLIDER_INDICATOR": (20, 30),
    "STITCHCATEGORY_PRACTICAL": BUTTON, "STITCH_PLATE_CUT": (90, 90), "STITCH_PLATE_PUNCH": (90, 90),
    "SUBDIVIDER": (4, 60), "SUBDIVISION": (60, 4), "UNDODISABLED": BUTTON,
    "UPPERTHREADMONITOR1": BUTTON, "UPPERTHREADMONITOR2": BUTTON, "BEILAUFGARN": BUTTON, "EINLAGE": BUTTON,
    "GAUGH": BUTTON, "KLVFOOT": (50, 50), "VYX_FATAL_ERROR": (400, 60), "ESC": (50, 35),
    "KLV_UPDA": (64, 77), "DIALOG": (440, 120), "AS1-E": (40, 40),
    "OK": (40, 30), "SERVICE": (40, 40), "DEALERDATA": (50, 40), "DEALERFIRSTNAME": SMALL,
    "DEALERLASTNAME": SMALL, "DEALERTELEPHONENUMBER": SMALL, "DEALERMOBILENUMBER": SMALL,
}
# The sewing screen's pictures, each with a field colour of its own, so that
# they keep their looks whatever joins the set above.
SEWING_SCREEN = {
    "BUTTONBIGNORMAL": ((50, 68), 10), "BUTTONBIGSEL": ((50, 68), 6), "BUTTONSW2NORMAL": ((84, 50), 8),
    "STITCHLENGTHICON": ((22, 60), 8), "FINDBYNUMBERSEL": ((68, 42), 15), "SEWCOMBI2": ((50, 50), 11),
    "SEWCOMBI2SEL": ((50, 50), 12), "BUTTONNORMALSMALL": ((50, 50), 10), "DELETE": ((30, 30), 9),
}
# Members of another kind than PNG.
GIF_MEMBERS = {"HOURGLASS_SMALL"}
BMP_MEMBERS = {"EXCLAMATION"}


def picture(name, size, colour):
    w, h = size
    pixels = labelled(name, w, h, colour)
    if name == "VYX_ORVANEL":
        # A dark band under the welcome text, then the maker's name large.
        for y in range(2, 51):
            for x in range(1, w - 1):
                pixels[y][x] = 2
        text(pixels, "VYX ORVANEL", (w - 44 * 4) // 2, 110, 1, 4)
    return pixels


def graphics():
    members = {}
    for i, (name, size) in enumerate(sorted(PICTURES.items())):
        # The logo keeps its field colour whatever pictures join the set, so
        # the start screen looks the same from one data set to the next.
        pixels = picture(name, size, LOGO_FIELD if name == "VYX_ORVANEL" else 3 + i % 13)
        if name in GIF_MEMBERS:
            members[name + ".gif"] = gif(pixels)
        elif name in BMP_MEMBERS:
            members[name + ".bmp"] = bmp(pixels)
        else:
            members[name + ".png"] = png(pixels)
    for name, (size, colour) in SEWING_SCREEN.items():
        members[name + ".png"] = png(picture(name, size, colour))
    return members


# ---- help pages ----


def page(title, body):
    return ("<html><body bgcolor=\"#FFFFFF\">\n<p><b>%s</b></p>\n%s\n</body></html>\n" % (title, body)).encode("latin-1")


def language(code, words):
    flag_normal = labelled(code.upper(), 60, 40, 11)
    flag_pressed = labelled(code.upper(), 60, 40, 12)
    frame(flag_pressed, 2)
    members = {
        "w4724.htm": page(words["help"],
                          "<p>%s</p>\n<ul><li><a href=\"w4742.htm\">%s</a></li>"
                          "<li><a href=\"m22.htm\">%s</a></li>"
                          "<li><a href=\"w4750.htm\">%s</a></li></ul>" % (words["intro"], words["threading"],
                                                                          words["maintenance"], words["picture"])),
        "w4742.htm": page(words["threading"],
                          "<p>%s</p>\n<p><img src=\"HELP_THREADING.png\"/></p>\n<p><a href=\"w4724.htm\">%s</a></p>"
                          % (words["threading_text"], words["back"])),
        # The clock window's pages and the scroll buttons'.
        **{name + ".htm": page(title, "<p>%s</p>\n<p><a href=\"w4724.htm\">%s</a></p>" % (body, words["back"]))
           for name, (title, body) in words["pages"].items()},
        "m22.htm": page(words["maintenance"],
                        "<p>%s</p>\n<ul>%s</ul>\n"
                        "<table><tr><td><a href=\"script://PC_CARD\\AppData\\lubricate.xml\">%s</a></td>"
                        "</tr></table>\n<p><a href=\"w4724.htm\">%s</a></p>"
                        % (words["maintenance_text"], "".join("<li>%s</li>" % step for step in words["steps"]),
                           words["run"], words["back"])),
        # A page that is only a picture: the page name's base with ".png".
        "w4750.png": png(labelled(words["picture"].upper(), 200, 120, 13)),
        "HELP_THREADING.png": png(labelled("THREADING", 120, 80, 8)),
        # A picture that the language archive holds and the graphics archive
        # does not: asked for as "language::LANGUAGE_SAMPLE".
        "LANGUAGE_SAMPLE.png": png(labelled(code.upper() + " SAMPLE", 90, 30, 6)),
        "languagenormal.png": png(flag_normal),
        "languagepressed.png": png(flag_pressed),
    }
    members.update(advice_pages(words))
    return members


def advice_pages(words):
    # One page for each help name of the sewing advice, longer than the
    # advice window's help card, so that the knobs have something to scroll.
    pages = {}
    for _, _, _, technics in ADVICE:
        for _, _, _, values in technics:
            for key, name in values.items():
                if key.endswith("_HELP"):
                    body = "\n".join("<p>%s</p>" % line for line in words["advice"])
                    pages[name + ".htm"] = page(name, body)
    return pages


ENGLISH = {"help": "Help", "intro": "Touch an element of the screen to read what it does.",
           "threading": "Threading", "maintenance": "Maintenance", "picture": "Picture",
           "threading_text": "Raise the needle, then lead the thread along the marks.",
           "maintenance_text": "Clean and oil the hook regularly.", "run": "Oil now", "back": "Back",
           "steps": ["Switch the machine off.", "Take off the presser foot and the needle.",
                     "Take off the stitch plate.", "Brush the lint out of the feed dog.",
                     "Take out the bobbin case and clean the hook race.", "Put one drop of oil into the race.",
                     "Fit everything back in the reverse order."],
           "pages": {"w0266": ("Escape", "Closes the window and drops the changes."),
                     "w0315": ("OK", "Sets the time and the alarm and closes the window."),
                     "w4726": ("12/24 hours", "Shows the time in 12 hours with am and pm, or in 24 hours."),
                     "w4727": ("Alarm", "Switches the daily alarm on or off."),
                     "w0326": ("Scrolling", "Shows the entries before or after the ones on the screen.")},
           "advice": ["This is what the machine recommends for the fabric and technique you chose.",
                      "Fit it before you start, and sew a test seam on a scrap of the same fabric.",
                      "A needle that is too thick leaves holes; one that is too thin bends and breaks.",
                      "Change the needle after about eight hours of sewing, or when it is blunt.",
                      "Thread the machine with the presser foot raised, so that the tension discs open.",
                      "Use the same thread in the needle and on the bobbin.",
                      "The presser-foot pressure holds the fabric on the feed dog: less for thick or "
                      "stretchy fabric, more for thin and slippery fabric.",
                      "Lower the feed dog only for free-motion work and for sewing on buttons.",
                      "A reinforcement yarn keeps a seam in knitted fabric from stretching.",
                      "A fleece interfacing under thin fabric keeps decorative stitches flat.",
                      "OK applies the recommendation; the stitch settings are reset first.",
                      "Turn either knob to scroll this page."]}
DEUTSCH = {"help": "Hilfe", "intro": "Ber&uuml;hren Sie ein Element, um zu lesen, was es tut.",
           "threading": "Einf&auml;deln", "maintenance": "Wartung", "picture": "Bild",
           "threading_text": "Nadel hochstellen, dann den Faden den Markierungen entlang f&uuml;hren.",
           "maintenance_text": "Greifer regelm&auml;&szlig;ig reinigen und &ouml;len.", "run": "Jetzt &ouml;len",
           "back": "Zur&uuml;ck",
           "steps": ["Maschine ausschalten.", "N&auml;hfuss und Nadel abnehmen.", "Stichplatte abnehmen.",
                     "Flusen aus dem Transporteur b&uuml;rsten.",
                     "Spulenkapsel herausnehmen und die Greiferbahn reinigen.",
                     "Einen Tropfen &Ouml;l in die Bahn geben.", "Alles in umgekehrter Reihenfolge einsetzen."],
           "pages": {"w0266": ("Abbrechen", "Schliesst das Fenster und verwirft die &Auml;nderungen."),
                     "w0315": ("OK", "Stellt Uhrzeit und Wecker und schliesst das Fenster."),
                     "w4726": ("12/24 Stunden", "Zeigt die Uhrzeit in 12 Stunden mit am und pm oder in 24 Stunden."),
                     "w4727": ("Wecker", "Schaltet den t&auml;glichen Wecker ein oder aus."),
                     "w0326": ("Bl&auml;ttern", "Zeigt die Eintr&auml;ge vor oder nach den sichtbaren.")},
           "advice": ["Das empfiehlt die Maschine f&uuml;r den gew&auml;hlten Stoff und die Technik.",
                      "Vor dem N&auml;hen einstellen und eine Probenaht auf einem Rest desselben Stoffes n&auml;hen.",
                      "Eine zu dicke Nadel hinterl&auml;sst L&ouml;cher, eine zu d&uuml;nne verbiegt und bricht.",
                      "Die Nadel nach etwa acht Stunden N&auml;hen wechseln, oder wenn sie stumpf ist.",
                      "Mit gehobenem N&auml;hfuss einf&auml;deln, damit die Spannungsscheiben offen sind.",
                      "Oben und auf der Spule denselben Faden verwenden.",
                      "Der N&auml;hfussdruck h&auml;lt den Stoff auf dem Transporteur: weniger f&uuml;r dicke oder "
                      "dehnbare, mehr f&uuml;r d&uuml;nne und rutschige Stoffe.",
                      "Den Transporteur nur f&uuml;r freies N&auml;hen und zum Ann&auml;hen von Kn&ouml;pfen senken.",
                      "Ein Beilaufgarn h&auml;lt eine Naht in Strickstoff formstabil.",
                      "Eine Vlieseinlage unter d&uuml;nnem Stoff h&auml;lt Zierstiche flach.",
                      "OK &uuml;bernimmt die Empfehlung; die Stichwerte werden zuerst zur&uuml;ckgesetzt.",
                      "Mit einem der beiden Drehkn&ouml;pfe bl&auml;ttern Sie in dieser Seite."]}


# ---- skins and wallpapers ----


def skins():
    one = {
        "wallpapertexture01.png": png(labelled("TEXTURE 1", 480, 272, 15)),
        "wallpapertexturesmall01.png": png(labelled("TEXTURE 1", 60, 34, 15)),
        "skin_preview.png": png(labelled("SKIN 1", 60, 34, 3)),
    }
    two = {
        "wallpapertexture01.png": png(labelled("TEXTURE 1", 480, 272, 4)),
        "wallpapertexturesmall01.png": png(labelled("TEXTURE 1", 60, 34, 4)),
        "wallpapertexture02.png": png(labelled("TEXTURE 2", 480, 272, 5)),
        "wallpapertexturesmall02.png": png(labelled("TEXTURE 2", 60, 34, 5)),
        "skin_preview.png": png(labelled("SKIN 2", 60, 34, 4)),
        "SWGBACKGROUND.png": png(labelled("SWGBACKGROUND SKIN 2", 480, 272, 9)),
    }
    # The wallpaper list is the archive's member listing, sorted by name, and
    # the shipped GUI style 101 picks its first entry: "plain" sorts first,
    # "torn" (a wallpaper whose picture is missing) between the two others.
    walls = {
        "plain_.png": png(labelled("PLAIN", 60, 34, 10)),
        "plain.png": png(labelled("PLAIN", 480, 272, 10)),
        "wood_.png": png(labelled("WOOD", 60, 34, 14)),
        "wood.gif": gif(labelled("WOOD", 480, 272, 14)),
        "torn_.png": png(labelled("TORN", 60, 34, 9)),
    }
    return one, two, walls


# ---- fonts: file, pixel size, rows, TrueType face ----

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
FONTS = [("ui_font_small.bin", 11, 13, "DejaVuSans.ttf"), ("ui_font_medium.bin", 14, 17, "DejaVuSans.ttf"),
         ("ui_font_default.bin", 16, 19, "DejaVuSans.ttf"), ("ui_font_bold.bin", 16, 19, "DejaVuSans-Bold.ttf")]


UNIFONT_JP = "/usr/share/fonts/opentype/unifont/unifont_jp.otf"
JAPANESE = "ui_font_default_japanese.bin"


def japanese_codes():
    """CJK punctuation, hiragana and katakana (U+3000 to U+30FF), the full- and
    half-width forms (U+FF00 to U+FFEF) and the kanji of JIS X 0208 (rows 16
    to 84, read through the EUC-JP codec)."""
    codes = set(range(0x3000, 0x3100)) | set(range(0xFF00, 0xFFF0))
    for row in range(16, 85):
        for cell in range(1, 95):
            try:
                codes.add(ord(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp")))
            except UnicodeDecodeError:
                pass
    return sorted(codes)


def fonts(fontgen, out):
    for name, size, rows, face in FONTS:
        subprocess.run([fontgen, "--file", str(out / name), "--size", str(size), "--height", str(rows),
                        "--font", DEJAVU + face], check=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as listing:
        listing.write("\n".join(str(code) for code in japanese_codes()) + "\n")
        listing.flush()
        subprocess.run([fontgen, "--file", str(out / JAPANESE), "--size", "16", "--height", "16",
                        "--codes", listing.name, "--glyphs", "4000", "--font", UNIFONT_JP], check=True)


# ---- sewing advice ----

# Parameter ids and kinds of the advice ("l" long, "f" float, "b" bool,
# "s" string).
TW_PARAMETERS = {
    "SEW_COMBINATION_NUMBER": (43, "l"), "SEW_THREAD_TENSION": (14, "f"), "SEW_SCALE_X": (215, "f"),
    "VYX_FEED_DOG_IS_UP": (55, "b"), "TW_REINFORCEMENT_YARN": (528, "b"), "TW_FLEECE": (529, "b"),
    "TW_THREAD": (530, "s"), "TW_RECOMMENDED_PRESSERFOOT": (531, "s"), "TW_RECOMMENDED_NEEDLE": (538, "s"),
    "TW_RECOMMENDED_NEEDLE_HELP": (539, "s"), "TW_THREAD_HELP": (540, "s"),
    "TW_RECOMMENDED_PRESSER_FOOT_HELP": (541, "s"), "TW_RECOMMENDED_PRESSER_FOOT_PRESSURE": (542, "l"),
    "TW_RECOMMENDED_PRESSER_FOOT_PRESSURE_HELP": (543, "s"), "TW_REINFORCEMENT_YARN_HELP": (544, "s"),
    "TW_FLEECE_HELP": (545, "s"),
}


def technic(label, image, help_page, pattern, tension, scale, feed_dog, yarn, fleece, thread, foot, needle,
            pressure):
    values = {"SEW_THREAD_TENSION": tension, "SEW_SCALE_X": scale, "VYX_FEED_DOG_IS_UP": feed_dog,
              "TW_REINFORCEMENT_YARN": yarn, "TW_FLEECE": fleece, "TW_THREAD": thread,
              "TW_RECOMMENDED_PRESSERFOOT": foot, "TW_RECOMMENDED_NEEDLE": needle,
              "TW_RECOMMENDED_NEEDLE_HELP": "Needle " + needle, "TW_THREAD_HELP": "Thread " + thread,
              "TW_RECOMMENDED_PRESSER_FOOT_HELP": "Foot " + foot,
              "TW_RECOMMENDED_PRESSER_FOOT_PRESSURE": pressure,
              "TW_RECOMMENDED_PRESSER_FOOT_PRESSURE_HELP": "Pressure %d" % pressure,
              "TW_REINFORCEMENT_YARN_HELP": "Reinforcement yarn", "TW_FLEECE_HELP": "Fleece"}
    if pattern is not None:
        values["SEW_COMBINATION_NUMBER"] = pattern
    return label, image, help_page, values


# Fabric label, image, help page, techniques.
ADVICE = [
    ("Cotton", "", "w4724", [
        technic("Straight seam", "STITCHCATEGORY_PRACTICAL", "w4742", 1, 4.0, 0.0, True, False, False,
                "Cotton 50", "Foot 1", "80 Universal", 5),
        technic("Zigzag hem", "", "", 2, 3.5, 0.5, True, False, True, "Polyester 100", "Foot 3",
                "80 Universal", 4),
    ]),
    ("Jersey", "", "", [
        technic("Stretch seam", "", "m22", 3, 3.0, 0.35, True, True, False, "Polyester 120", "Foot 1",
                "75 Stretch", 3),
        technic("Topstitch", "", "", None, 5.0, 0.0, False, False, False, "Topstitch 30", "Foot 5",
                "90 Jeans", 6),
    ]),
]


def advice_value(kind, value):
    if kind == "s":
        return value
    if kind == "b":
        return "%d " % (1 if value else 0)
    if kind == "f":
        mantissa, exponent = ("%e" % value).split("e")
        return "%se%s%03d " % (mantissa, exponent[0], abs(int(exponent)))
    return "%d " % value


def threadwise():
    out = ['<root>\n<SewThreadwise ID="1">\n<Fabrics>\n']
    for label, image, help_page, technics in ADVICE:
        out.append('<Element v="Fabric">\n<Label>%s</Label>\n<Image>%s</Image>\n<Help>%s</Help>\n<Technics>\n'
                   % (label, image, help_page))
        for t_label, t_image, t_help, values in technics:
            out.append('<Element v="CTechnic">\n<Label>%s</Label>\n<Image>%s</Image>\n<Help>%s</Help>\n'
                       '<Parameters v="ParameterSet">\n<Content>\n' % (t_label, t_image, t_help))
            for key, (pid, kind) in sorted(TW_PARAMETERS.items(), key=lambda item: item[1][0]):
                if key in values:
                    out.append('<Element v="Parameter">\n<ID>%d </ID>\n<Def>%s</Def>\n</Element>\n'
                               % (pid, advice_value(kind, values[key])))
            out.append('</Content>\n</Parameters>\n</Element>\n')
        out.append('</Technics>\n</Element>\n')
    out.append('</Fabrics>\n</SewThreadwise>\n</root>\n')
    return "".join(out).encode("latin-1")


# ---- archives ----


def write_zip(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(members):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            archive.writestr(info, members[name], compresslevel=9)


def main():
    args = sys.argv[1:]
    fontgen = None
    if args[:1] == ["--fonts"]:
        fontgen, args = args[1], args[2:]
    out = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent / "factory"
    out.mkdir(parents=True, exist_ok=True)
    if fontgen is not None:
        fonts(fontgen, out)
    one, two, walls = skins()
    write_zip(out / "ui_graphics.zip", graphics())
    write_zip(out / "ui_language_english.zip", language("en", ENGLISH))
    write_zip(out / "ui_language_deutsch.zip", language("de", DEUTSCH))
    write_zip(out / "ui_skin_1.zip", one)
    write_zip(out / "ui_skin_2.zip", two)
    write_zip(out / "ui_wallpapers.zip", walls)
    (out / "SewThreadwise1.xml").write_bytes(threadwise())


if __name__ == "__main__":
    main()
