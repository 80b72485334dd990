#!/usr/bin/env python3
"""The emulator's front panel pictures, drawn from the vector sources below.

Each picture is an SVG document of its size, rendered by rsvg-convert (Debian
package librsvg2-bin) into an RGBA PNG file of
src/ui/service/uicsimmirel2/images/, which the build compiles into the
program. The two small marks of a pressed toggle become kit bitmaps of 8 bits
a pixel with their own colours (index 255 see-through), written as
src/ui/service/uicsimmirel2/sim_panel_marks.cpp.

White is see-through on the panel: what a picture leaves open is white.

    python3 tools/gen_sim_panel.py            # writes the files
    python3 tools/gen_sim_panel.py --svg DIR  # the SVG sources only
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_pictures  # noqa: E402  (the renderer and PNG reader of the UI's pictures)

ROOT = pathlib.Path(__file__).resolve().parent.parent
IMAGES = ROOT / "src/ui/service/uicsimmirel2/images"
MARKS = ROOT / "src/ui/service/uicsimmirel2/sim_panel_marks.cpp"

BODY = "#d9dde3"
BODY_DARK = "#aeb4bd"
INK = "#2b3340"
BED = "#8d949e"
STEEL = "#c3c9d1"


def doc(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w, h, w, h, body))


def key_face(x, y, w, h, label="", round_key=False):
    if round_key:
        r = min(w, h) / 2 - 2
        return ('<circle cx="%g" cy="%g" r="%g" fill="url(#key)" stroke="%s" stroke-width="1.5"/>'
                '<text x="%g" y="%g" font-family="sans-serif" font-size="%d" text-anchor="middle" fill="%s">%s</text>'
                % (x + w / 2, y + h / 2, r, INK, x + w / 2, y + h / 2 + 5, 13, INK, label))
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="9" fill="url(#key)" stroke="%s" stroke-width="1.5"/>'
            '<text x="%g" y="%g" font-family="sans-serif" font-size="13" text-anchor="middle" fill="%s">%s</text>'
            % (x + 2, y + 2, w - 4, h - 4, INK, x + w / 2, y + h / 2 + 5, INK, label))


def knob(cx, cy, r):
    ridges = "".join('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="2"/>'
                     % (cx - r + 6, cy - r / 2 + i * r / 6, cx - r + 14, cy - r / 2 + i * r / 6, BODY_DARK)
                     for i in range(7))
    return ('<circle cx="%g" cy="%g" r="%g" fill="url(#knob)" stroke="%s" stroke-width="2"/>%s'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2"/>'
            '<text x="%g" y="%g" font-family="sans-serif" font-size="30" text-anchor="middle" fill="%s">&#8722;</text>'
            '<text x="%g" y="%g" font-family="sans-serif" font-size="30" text-anchor="middle" fill="%s">+</text>'
            % (cx, cy, r, INK, ridges, cx, cy, r - 10, cx - r / 2, cy + 10, INK, cx + r / 2, cy + 10, INK))


def background():
    keys = [(257, 340, 55, 46, "&#9678;"), (325, 340, 55, 44, "?"), (392, 340, 56, 46, "&#9998;"),
            (461, 340, 55, 46, "&#9432;"), (529, 340, 55, 45, "&#9660;"), (597, 340, 55, 47, "&#9654;"),
            (685, 341, 56, 45, "&#9889;")]
    body = ['<defs><linearGradient id="key" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f4f6f9"/>'
            '<stop offset="1" stop-color="#c4cad2"/></linearGradient>'
            '<radialGradient id="knob" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#eef1f4"/>'
            '<stop offset="1" stop-color="#9aa2ad"/></radialGradient>'
            '<linearGradient id="bed" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a3a9b1"/>'
            '<stop offset="1" stop-color="#7c838d"/></linearGradient></defs>',
            '<rect x="0" y="0" width="1020" height="735" fill="%s"/>' % BODY,
            # The head of the machine: the screen's frame and its key row.
            '<rect x="236" y="40" width="524" height="360" rx="18" fill="%s" stroke="%s" stroke-width="2"/>'
            % (BODY_DARK, INK),
            '<rect x="252" y="55" width="492" height="284" rx="6" fill="#3a414c"/>',
            '<rect x="258" y="61" width="480" height="272" fill="#000000"/>']
    body += [key_face(*k) for k in keys]
    # The two keys left of the screen frame.
    body.append(key_face(60, 257, 72, 34, "&#8645;"))
    body.append(key_face(147, 260, 71, 29, "&#8634;"))
    # The knobs: stitch width above, stitch length below, and the arrows.
    body.append('<rect x="790" y="0" width="220" height="410" rx="20" fill="%s"/>' % BODY_DARK)
    body.append(knob(896, 88, 80))
    body.append(knob(896, 256, 80))
    body.append('<text x="896" y="178" font-family="sans-serif" font-size="12" text-anchor="middle" fill="%s">'
                'WIDTH &#183; LENGTH</text>' % INK)
    body.append(key_face(796, 366, 68, 30, "&#9664;"))
    body.append(key_face(926, 366, 68, 31, "&#9654;"))
    # The sewing area: the grey bed, the needle's place, the circular keys.
    body.append('<rect x="0" y="450" width="1020" height="285" fill="url(#bed)"/>')
    body.append('<rect x="0" y="450" width="1020" height="6" fill="%s"/>' % INK)
    body.append('<rect x="8" y="648" width="62" height="87" rx="6" fill="%s"/>' % STEEL)
    body.append(key_face(49, 470, 45, 43, "&#9679;", True))
    body.append(key_face(36, 530, 39, 40, "&#8597;", True))
    body.append(key_face(13, 579, 53, 49, "&#9986;", True))
    body.append('<rect x="360" y="470" width="478" height="262" rx="8" fill="#6f7680"/>')
    body.append('<text x="982" y="444" font-family="sans-serif" font-size="11" text-anchor="middle" fill="%s">'
                'PRESSURE</text>' % INK)
    return doc(1020, 735, "".join(body))


def simple(w, h, body):
    return doc(w, h, body)


def hoop(w, h, inner, name, size, mark=None):
    body = ('<rect x="2" y="2" width="%g" height="%g" rx="%g" fill="none" stroke="#3a414c" stroke-width="3"/>'
            % (w - 4, inner, min(w, inner) / 5))
    if mark is not None:
        third = (inner - 4) / 3
        body += ('<rect x="6" y="%g" width="%g" height="%g" fill="#3f9a4a" fill-opacity="0.8"/>'
                 % (4 + mark * third, w - 12, third - 2))
        body += ''.join('<line x1="4" y1="%g" x2="%g" y2="%g" stroke="#3a414c" stroke-width="1"/>'
                        % (4 + i * third, w - 4, 4 + i * third) for i in (1, 2))
    body += ('<text x="%g" y="%g" font-family="sans-serif" font-size="10" font-weight="bold" text-anchor="middle" '
             'fill="#1f2d44">%s</text><text x="%g" y="%g" font-family="sans-serif" font-size="9" '
             'text-anchor="middle" fill="#1f2d44">%s</text>' % (w / 2, inner + 12, name, w / 2, h - 2, size))
    return doc(w, h, body)


def pictures():
    zig = lambda colour: simple(50, 25, '<polyline points="3,20 11,5 19,20 27,5 35,20 43,5 47,12" fill="none" '
                                'stroke="%s" stroke-width="3"/>' % colour)
    spool = ('<rect x="4" y="2" width="6" height="19" fill="#8b5a2b"/><rect x="31" y="2" width="6" height="19" '
             'fill="#8b5a2b"/><rect x="10" y="5" width="21" height="13" fill="#c8372d"/>'
             + ''.join('<line x1="%d" y1="5" x2="%d" y2="18" stroke="#8e1f18" stroke-width="1"/>' % (x, x + 3)
                       for x in range(11, 30, 4)))
    question = lambda colour: simple(60, 60, '<circle cx="30" cy="30" r="26" fill="%s"/><text x="30" y="43" '
                                     'font-family="sans-serif" font-size="38" font-weight="bold" '
                                     'text-anchor="middle" fill="#fdfdfd">?</text>' % colour)
    card = lambda fill: simple(80, 122, '<rect x="1" y="1" width="78" height="120" rx="10" fill="%s" '
                               'stroke="#8b9bb1" stroke-width="2"/>' % fill)
    return {
        "background": background(),
        "cross": simple(50, 50, '<circle cx="25" cy="25" r="23" fill="#d23c2e"/><path d="M15 15 L35 35 M35 15 '
                        'L15 35" stroke="#fdfdfd" stroke-width="6" stroke-linecap="round"/>'),
        "foot_side": simple(46, 114, '<rect x="18" y="0" width="10" height="80" fill="#a9b5c4" stroke="#3a414c"/>'
                            '<rect x="12" y="70" width="22" height="12" fill="#66758a"/><path d="M2 104 L44 104 '
                            'L40 92 L8 92 Z" fill="#a9b5c4" stroke="#3a414c"/><rect x="10" y="82" width="26" '
                            'height="10" fill="#66758a"/>'),
        "needle_bar": simple(33, 108, '<rect x="10" y="0" width="13" height="78" fill="#a9b5c4" stroke="#3a414c"/>'
                             '<rect x="8" y="70" width="17" height="10" fill="#66758a"/><path d="M15 80 L18 80 '
                             'L17 106 L16 106 Z" fill="#3a414c"/><circle cx="16.5" cy="86" r="1" fill="#fdfdfd"/>'),
        "pedal_up": simple(100, 41, '<path d="M6 38 L94 38 L88 24 L14 10 Z" fill="#3a414c"/><path d="M14 10 '
                           'L88 24 L86 18 L16 6 Z" fill="#66758a"/>'),
        "pedal_down": simple(100, 41, '<path d="M6 38 L94 38 L90 26 L10 24 Z" fill="#3a414c"/><path d="M10 24 '
                             'L90 26 L88 22 L12 20 Z" fill="#3f9a4a"/>'),
        "foot_sign": simple(21, 20, '<rect x="9" y="0" width="3" height="10" fill="#fdfdfd"/><path d="M1 18 L20 18 '
                            'L18 12 L3 12 Z" fill="#fdfdfd"/>'),
        "dark_field": simple(80, 30, '<rect x="0" y="0" width="80" height="30" rx="7" fill="#2b3340"/>'),
        "fabric_light": simple(116, 260, '<rect width="116" height="260" fill="#efe6d2"/>'
                               + ''.join('<line x1="0" y1="%d" x2="116" y2="%d" stroke="#ddd0b4" stroke-width="1"/>'
                                         % (y, y) for y in range(2, 260, 4))
                               + ''.join('<line x1="%d" y1="0" x2="%d" y2="260" stroke="#e4d9c0" stroke-width="1"/>'
                                         % (x, x) for x in range(2, 116, 4))),
        "fabric_green": simple(300, 350, '<rect width="300" height="350" fill="#4d8c3a"/>'
                               + ''.join('<circle cx="150" cy="175" r="%d" fill="none" stroke="#3f7a2f" '
                                         'stroke-width="2"/>' % r for r in range(8, 240, 9))),
        "foot_top": simple(87, 93, '<path d="M20 4 L67 4 L80 80 Q43 92 7 80 Z" fill="#a9b5c4" stroke="#3a414c" '
                           'stroke-width="2"/><rect x="38" y="30" width="11" height="34" rx="5" fill="#3a414c"/>'),
        "hoop_card": card("#e1e8f1"),
        "hoop_card_lit": card("#fff2d8"),
        "small_hoop": hoop(53, 72, 44, "Small", "72 x 50"),
        "medium_hoop": hoop(71, 81, 54, "Medium", "100 x 130"),
        "oval_hoop": doc(80, 120, '<ellipse cx="40" cy="47" rx="34" ry="44" fill="none" stroke="#3a414c" '
                         'stroke-width="3"/><text x="40" y="104" font-family="sans-serif" font-size="10" '
                         'font-weight="bold" text-anchor="middle" fill="#1f2d44">Oval</text><text x="40" y="117" '
                         'font-family="sans-serif" font-size="9" text-anchor="middle" fill="#1f2d44">145 x 255'
                         '</text>'),
        "long_hoop_upper": hoop(71, 114, 86, "Vastrim", "upper", 0),
        "long_hoop_middle": hoop(80, 120, 92, "Vastrim", "middle", 1),
        "long_hoop_lower": hoop(71, 114, 86, "Vastrim", "lower", 2),
        "sheet": simple(50, 50, '<rect width="50" height="50" rx="5" fill="#2b3340"/><rect x="13" y="6" width="24" '
                        'height="30" fill="#fdfdfd"/>' + ''.join('<line x1="16" y1="%d" x2="34" y2="%d" '
                                                                 'stroke="#50637f"/>' % (y, y)
                                                                 for y in range(11, 33, 5))
                        + '<rect x="7" y="34" width="36" height="9" fill="#a9b5c4"/>'),
        "yellow_frame": simple(54, 54, '<rect x="2" y="2" width="50" height="50" fill="none" stroke="#f2c200" '
                               'stroke-width="4"/>'),
        "sheet_small": simple(20, 20, '<rect x="5" y="2" width="10" height="13" fill="#2b3340"/><rect x="2" y="14" '
                              'width="16" height="4" fill="#50637f"/>'),
        "up_down_arrow": simple(20, 50, '<path d="M10 2 L18 14 L13 14 L13 36 L18 36 L10 48 L2 36 L7 36 L7 14 L2 14 Z" '
                                'fill="#2b3340"/>'),
        "pressed_mark_1": simple(18, 18, '<path d="M3 9 L7 14 L15 4" fill="none" stroke="#1f5a28" '
                                 'stroke-width="3"/>'),
        "pressed_mark_2": simple(20, 19, '<circle cx="10" cy="9.5" r="7" fill="none" stroke="#1f5a28" '
                                 'stroke-width="2.5"/>'),
        "zigzag_white": zig("#f4f7fb"),
        "zigzag_yellow": zig("#f2c200"),
        "spool": simple(41, 23, spool),
        "plus": simple(20, 20, '<path d="M10 3 L10 17 M3 10 L17 10" stroke="#000000" stroke-width="3"/>'),
        "minus": simple(20, 20, '<path d="M3 10 L17 10" stroke="#000000" stroke-width="3"/>'),
        "spool_crossed": simple(40, 43, '<g transform="translate(0 10)">%s</g><path d="M4 4 L36 39 M36 4 L4 39" '
                                'stroke="#d23c2e" stroke-width="4"/>' % spool),
        "question": question("#9aa0a8"),
        "question_lit": question("#e8912c"),
        "module": simple(50, 44, '<rect x="2" y="14" width="46" height="26" rx="4" fill="#50637f"/><rect x="8" y="4" '
                         'width="34" height="12" rx="2" fill="#a9b5c4" stroke="#2b3340"/><rect x="30" y="20" '
                         'width="14" height="14" fill="#e1e8f1"/>'),
        "pressure_sign": simple(34, 35, '<path d="M17 2 L17 18 M11 12 L17 18 L23 12" fill="none" stroke="#2b3340" '
                                'stroke-width="3"/><path d="M4 32 L30 32 L27 24 L7 24 Z" fill="#2b3340"/>'),
    }


def write_marks(rendered):
    """The marks as 8-bit kit bitmaps with their own colours; index 255 is
    see-through."""
    lines = ['// The two marks of a pressed toggle of the front panel: kit bitmaps of 8',
             '// bits a pixel with their own colours, index 255 see-through. Written by',
             '// tools/gen_sim_panel.py from its vector sources; do not edit.',
             '#include <array>', '#include <cstdint>', '', '#include "platform/peg/peg_bitmap.h"', '',
             'namespace UICSimMirel2 {', '', 'namespace {', '']
    for which in (1, 2):
        w, h, rgba = ui_pictures.decode_png(rendered["pressed_mark_%d" % which])
        colours, pixels = [], []
        for i in range(w * h):
            r, g, b, a = rgba[4 * i:4 * i + 4]
            if a < 128:
                pixels.append(255)
                continue
            c = (r << 16) | (g << 8) | b
            if c not in colours:
                colours.append(c)
            pixels.append(colours.index(c))
        assert len(colours) < 255
        palette = colours + [0] * (255 - len(colours)) + [0xFFFFFF]
        lines.append('std::array<std::uint8_t, %d> kMark%dPixels{{' % (w * h, which))
        for row in range(h):
            lines.append('    ' + ', '.join('%d' % p for p in pixels[row * w:(row + 1) * w]) + ',')
        lines.append('}};')
        lines.append('constexpr std::array<std::uint32_t, 256> kMark%dColours{{' % which)
        for i in range(0, 256, 8):
            lines.append('    ' + ', '.join('0x%06X' % c for c in palette[i:i + 8]) + ',')
        lines.append('}};')
        lines.append('peg::PegBitmap kMark%d{peg::eBitmapTransparent | peg::eBitmapOwnPalette, 8, %d, %d, 255, '
                     'kMark%dPixels.data(), kMark%dColours.data()};' % (which, w, h, which, which))
        lines.append('')
    lines += ['}  // namespace', '', 'peg::PegBitmap* pressedMark(int which) noexcept { '
              'return which == 1 ? &kMark1 : &kMark2; }', '', '}  // namespace UICSimMirel2', '']
    MARKS.write_text("\n".join(lines), encoding="ascii")


def main(argv):
    drawn = pictures()
    if len(argv) == 3 and argv[1] == "--svg":
        folder = pathlib.Path(argv[2])
        folder.mkdir(parents=True, exist_ok=True)
        for name, svg in drawn.items():
            (folder / (name + ".svg")).write_text(svg, encoding="utf-8")
        return 0
    IMAGES.mkdir(parents=True, exist_ok=True)
    rendered = {}
    for name, svg in drawn.items():
        target = (IMAGES / (name + ".png")) if not name.startswith("pressed_mark") else None
        with ui_pictures.tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "p.png"
            ui_pictures.render_file(svg, out)
            rendered[name] = out.read_bytes()
        if target is not None:
            target.write_bytes(rendered[name])
    write_marks(rendered)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
