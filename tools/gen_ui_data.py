#!/usr/bin/env python3
"""Writes the user interface's data set into the factory folder (the data
root's mirror): the graphics archive, the language archives with the help
pages and flags, the skin and wallpaper archives.

The pictures are drawn from the vector sources of tools/pictures (the table
of every picture name and the visual language are its README) and rendered
by tools/ui_pictures.py through rsvg-convert (Debian package librsvg2-bin):
palette PNGs, one GIF and one BMP member among them. Archives are deflated
with fixed member times, so the same sources and renderer write the same
bytes.

With --test-set the script writes the test data set instead (into
tests/ui_data unless OUT is given): the same archives with the same pages,
every picture a plain field of a colour of its name alone, at its size, so
the reviewed screenshots of the tests do not change when a drawing does.
It needs no renderer.

The sewing advice "SewThreadwise1.xml" is our own content: two fabrics with
two techniques each, in the XML form the persistence reader takes (root
"SewThreadwise", object id 1). Every technique writes every mandatory
element (a missing one would make the reader's search take the next
technique's element of that name); one technique has no pattern number, one
names an existing picture and the others none.

The font files ("ui_font_*.bin") are rendered by the font generator
(tools/fontgen, which needs FreeType) and kept in the factory folder as they
are; with --fonts the script runs the generator for them as well. The
small, default and bold fonts have the Cyrillic letters (U+0401 to U+045F)
and the euro sign (U+20AC) in a page of their own behind their 256
characters. The Japanese pages ("ui_font_default_japanese.bin") are GNU Unifont's Japanese
face (the package fonts-unifont) at 16 pixels, its own grid, so every glyph
is the font's bitmap unchanged: the CJK punctuation, the kana, the full- and
half-width forms and the kanji of JIS X 0208, in pages of at most 4000
glyphs, so that 16-pixel glyphs stay within what a page's 16-bit offsets
count.

Usage: gen_ui_data.py [--fonts FONTGEN] [--sheet PNG] [OUT]   (OUT defaults to the factory folder;
                                                               --sheet also writes the contact sheet)
       gen_ui_data.py --test-set [OUT]                        (the test data set)
       gen_ui_data.py --svg DIR                               (each picture's SVG document)
       gen_ui_data.py --compare RENDERED COMMITTED            (exit 0 when the archives hold the same)
       gen_ui_data.py --bench [RUNS]                          (the time of rendering the whole data set)
"""
import pathlib
import subprocess
import struct
import sys
import tempfile
import zipfile
import zlib

# ---- pictures ----

# The pictures are drawn from the vector sources of tools/pictures (see its
# README) by tools/ui_pictures.py; this script puts them into the archives.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_pictures  # noqa: E402

# The archives of the pictures, by the key ui_pictures files them under.
PICTURE_ARCHIVES = {"graphics": "ui_graphics.zip", "skin 1": "ui_skin_1.zip", "skin 2": "ui_skin_2.zip",
                    "wallpapers": "ui_wallpapers.zip", "language en": "ui_language_english.zip",
                    "language de": "ui_language_deutsch.zip"}
LANGUAGE_KEYS = {"en": "language en", "de": "language de"}


# ---- help pages ----


def page(title, body):
    return ("<html><body bgcolor=\"#FFFFFF\">\n<p><b>%s</b></p>\n%s\n</body></html>\n" % (title, body)).encode("latin-1")


def language(code, words, pictures):
    """The language's pages and, from `pictures`, its pictures: the flags
    "languagenormal" and "languagepressed", the picture of the page that is
    only a picture ("w4750": the page name's base with ".png"), the page
    picture "HELP_THREADING" and "LANGUAGE_SAMPLE", which the language
    archive holds and the graphics archive does not (asked for as
    "language::LANGUAGE_SAMPLE")."""
    members = {
        "w4724.htm": page(words["help"],
                          "<p>%s</p>\n<ul><li><a href=\"w4742.htm\">%s</a></li>"
                          "<li><a href=\"m22.htm\">%s</a></li>"
                          "<li><a href=\"w4750.htm\">%s</a></li></ul>" % (words["intro"], words["threading"],
                                                                          words["maintenance"], words["picture"])),
        "w4742.htm": page(words["threading"],
                          "<p>%s</p>\n<p><img src=\"HELP_THREADING.png\"/></p>\n<p><a href=\"w4724.htm\">%s</a></p>"
                          % (words["threading_text"], words["back"])),
        # The help pages of the windows' elements (the clock, the scroll
        # buttons, the maintenance reminder, the bobbin winder, the advice).
        **{name + ".htm": page(title, "<p>%s</p>\n<p><a href=\"w4724.htm\">%s</a></p>" % (body, words["back"]))
           for name, (title, body) in words["pages"].items()},
        # The pages of the message boxes, named by their text id: a box shows
        # its page as its text, so none leads elsewhere.
        **{name + ".htm": page(title, "<p>%s</p>" % body) for name, (title, body) in words["boxes"].items()},
        # The tutorial, which the sewing windows open with their tutorial key.
        "sewing.htm": page(words["tutorial"],
                           "<p>%s</p>\n<ul><li><a href=\"w4742.htm\">%s</a></li>"
                           "<li><a href=\"w4724.htm\">%s</a></li></ul>" % (words["tutorial_text"],
                                                                           words["threading"], words["help"])),
        # The tutorial of the embroidery window, opened with its tutorial key.
        "ts90.htm": page(words["eby_tutorial"],
                         "<p>%s</p>\n<ul><li><a href=\"w4724.htm\">%s</a></li></ul>" % (words["eby_tutorial_text"],
                                                                                     words["help"])),
        "m22.htm": page(words["maintenance"],
                        "<p>%s</p>\n<ul>%s</ul>\n"
                        "<table><tr><td><a href=\"script://PC_CARD\\AppData\\lubricate.xml\">%s</a></td>"
                        "</tr></table>\n<p><a href=\"w4724.htm\">%s</a></p>"
                        % (words["maintenance_text"], "".join("<li>%s</li>" % step for step in words["steps"]),
                           words["run"], words["back"])),
    }
    members.update(advice_pages(words))
    members.update(pictures[LANGUAGE_KEYS[code]])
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
           "tutorial": "Sewing tutorial",
           "tutorial_text": "Thread the machine, choose a stitch, lower the presser foot and guide the fabric. "
                            "Turn a knob to scroll this page; the arrows at the right go back and on through "
                            "the pages you have read.",
           "eby_tutorial": "Embroidery tutorial",
           "eby_tutorial_text": "Choose a design, attach the hoop the screen shows, thread the machine and press the "
                                "start key. Turn a knob to scroll this page; the arrows at the right go back and on "
                                "through the pages you have read.",
           "threading": "Threading", "maintenance": "Maintenance", "picture": "Picture",
           "threading_text": "Raise the needle, then lead the thread along the marks.",
           "maintenance_text": "Clean and oil the hook regularly.", "run": "Oil now", "back": "Back",
           "steps": ["Switch the machine off.", "Take off the presser foot and the needle.",
                     "Take off the stitch plate.", "Brush the lint out of the feed dog.",
                     "Take out the bobbin case and clean the hook race.", "Put one drop of oil into the race.",
                     "Fit everything back in the reverse order."],
           "pages": {"w0266": ("Escape", "Closes the window and drops the changes."),
                     "w4780": ("Draft mode", "Moves the hoop fast between the stitches on the large hoops."),
                     "w0134": ("Edit design", "Goes back to editing the designs in the hoop."),
                     "w0133": ("Skip stitches", "Moves the start of the stitch-out forwards or backwards by stitches."),
                     "w4657": ("Cut on trim", "Switches the cutting of the threads at each trim on or off."),
                     "w0182": ("Stitch out", "Starts embroidering the designs in the hoop."),
                     "w0129": ("Thread tension", "Shows the upper thread tension; touch it to change the tension."),
                     "w0143": ("Hoop", "Shows the attached hoop; touch it to move the hoop."),
                     "w0402": ("Colour layers", "Shows the list of the design's colour layers to stitch."),
                     "w4983": ("Next colour", "The colour layer stitched next and what it is stitched with."),
                     "w0195": ("Previous colour", "Goes back to the colour layer before this one."),
                     "w0196": ("Next colour", "Goes on to the colour layer after this one."),
                     "w4626": ("Start", "Gets the machine ready; then press the start key to embroider."),
                     "w0142": ("One colour", "Stitches the whole design in one colour without stopping between layers."),
                     "w4971": ("Designs", "Shows the design folders."),
                     "w0125": ("Thread chart", "Shows the thread charts to pick the threads of the colour layers from."),
                     "w0351": ("New design", "Begins a new design: the design you choose next takes the place of those in the hoop."),
                     "w4972": ("Save designs", "Opens the page on which you save the designs in the hoop."),
                     "w4973": ("Delete a design", "Opens the page on which you delete a stored design."),
                     "w0408": ("Your designs", "The designs in the hoop, as they are saved."),
                     "w4745": ("Save here", "Saves the designs in the hoop into the folder shown."),
                     "w4616": ("Thread by number", "Opens the keypad on which you type a thread's number."),
                     "w0137": ("Design centre", "Moves the hoop so that the needle stands over the centre of the design."),
                     "w4984": ("Time left", "The stitching time left for the whole design and for this colour."),
                     "w4781": ("Presser foot", "Shows the fitted presser foot; touch it to choose another one."),
                     "w4623": ("Copies", "How many copies of the design go down the hoop; touch it for the count the hoop holds."),
                     "w4624": ("Gap", "The gap between two copies in millimetres; touch it for no gap."),
                     "w4625": ("Fit to the hoop", "Scales the copies so that they fill the hoop's height."),
                     "w4656": ("Endless marker", "Places an endless marker at this point of the design's outline."),
                     "w0154": ("Stitch density", "The design's stitch density in per cent of its own."),
                     "w4654": ("Split stitches", "Splits the design's long stitches; touch it to switch it on or off."),
                     "w4985": ("Design stitches", "The stitch reached in the whole design and the design's stitch count."),
                     "w4986": ("Colour stitches", "The stitch reached in this colour and the colour's stitch count."),
                     "w4615": ("Go to stitch", "Asks for the number of the stitch to go on with."),
                     "w0415": ("Move the design", "Opens the knob buttons: the knobs move the design in the hoop."),
                     "w0429": ("Design position", "The design's distance from the hoop's centre; touch it to centre the design that way."),
                     "w0135": ("Hoop to the centre", "Moves the hoop so that the needle stands over its centre."),
                     "w4597": ("Basting", "Bastes around the design before it is embroidered; touch it for the next setting."),
                     "w4655": ("Basting along the hoop", "Bastes along the hoop before the design is embroidered."),
                     "w4729": ("Bobbin change", "Moves the hoop out of the way to change the bobbin."),
                     "w4728": ("Park the module", "Moves the embroidery module to its park position, so that it can be taken off."),
                     "w0138": ("Trace the outline", "Moves the hoop along the outline of the design."),
                     "w0147": ("Move", "Opens the move panel: the knobs and its buttons move the design."),
                     "w0148": ("Rotate", "Opens the rotate panel: knob 1 turns the design."),
                     "w0149": ("Mirror left-right", "Mirrors the design from left to right; touch it again to undo."),
                     "w0152": ("Scale", "Opens the scale panel: knob 1 makes the design larger or smaller."),
                     "w0194": ("Mirror up-down", "Mirrors the design from top to bottom; touch it again to undo."),
                     "w4730": ("Move the hoop while editing", "Moves the hoop along with the design while it is edited."),
                     "w4856": ("Zoom in", "Shows the hoop closer."),
                     "w4857": ("Zoom out", "Shows more of the hoop."),
                     "w4974": ("Centre", "Puts the design in the centre of the hoop."),
                     "w4975": ("Design size", "The design's width, height and stitching time."),
                     "w4976": ("Pan", "While the view is zoomed in, a drag moves the view instead of the design."),
                     "w4977": ("Turn by 90 degrees", "Turns the design on to the next right angle."),
                     "w4979": ("Small hoop", "Chooses the small hoop."),
                     "w4980": ("Medium hoop", "Chooses the medium hoop."),
                     "w4981": ("Large oval hoop", "Chooses the large oval hoop."),
                     "w4982": ("Vastrim hoop", "Chooses the Vastrim hoop."),
                     "w4978": ("Calibrate", "Calibrates the embroidery module."),
                     "w0117": ("Earlier designs", "Shows the designs and folders before the ones on the screen."),
                     "w0118": ("Later designs", "Shows the designs and folders after the ones on the screen."),
                     "w0116": ("Folder up", "Goes back to the folder that holds this one."),
                     "w0102": ("Machine", "Shows the designs stored in the machine."),
                     "w4501": ("Memory stick", "Shows the designs on the memory stick."),
                     "w0162": ("Delete", "Deletes designs of this folder; designs that are read-only stay."),
                     "w0119": ("Design by number", "Chooses a design by typing its number."),
                     "w0315": ("OK", "Takes what the window shows and closes it."),
                     "w4726": ("12/24 hours", "Shows the time in 12 hours with am and pm, or in 24 hours."),
                     "w4727": ("Alarm", "Switches the daily alarm on or off."),
                     "w0326": ("Scrolling up", "Scrolls the list the way the arrow points; held, it goes on."),
                     "w0219": ("Scrolling down", "Scrolls the list the way the arrow points; held, it goes on."),
                     "w4705": ("Dealer: first name", "The first name of the dealer who services the machine."),
                     "w4706": ("Dealer: last name", "The last name of the dealer who services the machine."),
                     "w4707": ("Dealer: telephone", "The telephone number of the dealer."),
                     "w4708": ("Dealer: mobile", "The mobile telephone number of the dealer."),
                     "w4744": ("Value", "The value of the setting; touch it to set it back to its default."),
                     "w4850": ("Reinforcement yarn", "Whether a reinforcement yarn is recommended for the seam."),
                     "w4851": ("Needle", "The needle recommended for the fabric and the technique."),
                     "w4852": ("Thread", "The thread recommended for the needle and the bobbin."),
                     "w4853": ("Presser foot", "The presser foot recommended for the technique."),
                     "w4854": ("Presser-foot pressure", "The presser-foot pressure recommended for the fabric."),
                     "w4855": ("Fleece", "Whether a fleece interfacing is recommended under the fabric."),
                     "w4936": ("Stitch", "The stitch recommended for the technique, with its number."),
                     "w4939": ("Back", "Goes back to the page before."),
                     "w0269": ("Practical stitches", "Shows the practical stitches: straight, zigzag and the other utility stitches."),
                     "w0270": ("Decorative stitches", "Shows the decorative stitches, in folders by their kind."),
                     "w0271": ("Alphabets", "Shows the alphabets; touch a letter to add it to the combination."),
                     "w0272": ("Buttonholes", "Shows the buttonholes, eyelets and the darning programs."),
                     "w0274": ("Personal memory", "Shows your saved patterns and combinations; here it leads back to the memory menu."),
                     "w0234": ("Selection by number", "Shows the keypad on which you type a stitch's number."),
                     "w0251": ("Delete", "Deletes the pattern at the cursor from the combination; held, it empties the combination."),
                     "w0423": ("Capital and small letters", "Switches the alphabet between capital and small letters."),
                     "w4588": ("Single or combination", "Switches between sewing a single pattern and building a combination."),
                     "w4891": ("Load", "Shows the saved patterns and combinations to load one."),
                     "w4892": ("Delete pattern", "Opens the page on which you delete a saved pattern."),
                     "w4893": ("Delete combination", "Opens the page on which you delete a saved combination."),
                     "w4895": ("Load combination", "Opens the page on which you load a saved combination."),
                     "w4929": ("Save", "Opens the page on which you save the pattern or the combination."),
                     "w4863": ("Fixed elongation", "Keeps the pattern's elongation at its fixed value."),
                     "w4864": ("Elongation", "The pattern's elongation in percent. Touch it to reset it to the default."),
                     "w4865": ("Slider", "Drag it to change the value; the knob changes it as well."),
                     "w4866": ("More elongation", "Lengthens the pattern a step."),
                     "w4867": ("Less elongation", "Shortens the pattern a step."),
                     "w4868": ("Stitch width", "Drag along the strip to set the stitch width."),
                     "w4869": ("Narrower", "Makes the stitch narrower by a step."),
                     "w4870": ("Wider", "Makes the stitch wider by a step."),
                     "w4872": ("Stitch length", "Drag along the strip to set the stitch length."),
                     "w4874": ("Shorter", "Makes the stitch shorter by a step."),
                     "w4875": ("Longer", "Makes the stitch longer by a step."),
                     "w4880": ("Less density", "Spreads the stitches a step further apart."),
                     "w4881": ("More density", "Sets the stitches a step closer together."),
                     "w4882": ("Density", "The distance between the stitches. Touch it to reset it to the default."),
                     "w4926": ("Stitch length", "The stitch length in millimetres. Touch it to reset it to the default."),
                     "w4927": ("Stitch width", "The stitch width in millimetres. Touch it to reset it to the default."),
                     "w4606": ("Backspace", "Deletes the last digit; held, it goes on deleting."),
                     "w4651": ("Number", "The number you type. Touch it to clear it."),
                     "w4704": ("Language", "Touch a language to show the screen in it."),
                     "w4712": ("Theme", "Touch a picture to give the screen its colours and wallpaper."),
                     "w4938": ("Next page", "Goes on to the choice of the theme."),
                     "w4962": ("Text", "The text you type. Touch it to clear it."),
                     "w4963": ("Backspace", "Deletes the last character; held, it goes on deleting."),
                     "w4964": ("Capital letters", "Shows the keys of the capital letters."),
                     "w4965": ("Small letters", "Shows the keys of the small letters."),
                     "w4966": ("Capital accented letters", "Shows the keys of the capital letters with accents."),
                     "w4967": ("Small accented letters", "Shows the keys of the small letters with accents."),
                     "w4968": ("Digits", "Shows the keys of the digits and the punctuation."),
                     "w4969": ("Symbols", "Shows the keys of the symbols."),
                     "w4970": ("Space", "Types a space."),
                     "w0200": ("Repeats", "How often the pattern is sewn before the machine stops. Touch it to change it."),
                     "w0245": ("Pattern begin", "Goes back to the beginning of the pattern."),
                     "w0257": ("Length", "The pattern's whole length and its stitch length. Touch it to change the stitch length."),
                     "w0336": ("Needle position", "Where the needle stands, from left to right."),
                     "w4589": ("Next pattern", "Selects the next pattern of the combination; held, it goes on."),
                     "w4590": ("Previous pattern", "Selects the pattern before in the combination; held, it goes on."),
                     "w4794": ("Stitch length", "The length of the stitch. Touch it to change it, or turn the lower knob."),
                     "w4795": ("Stitch width", "The width of the stitch. Touch it to change it, or turn the upper knob."),
                     "w4860": ("Pattern settings", "Shows the settings of the pattern; a changed setting is marked."),
                     "w4607": ("Display", "Opens the display settings: brightness, welcome text and sewing light."),
                     "w4608": ("Sewing settings", "Opens the sewing settings: speed, thread tension and securing."),
                     "w4609": ("Embroidery settings", "Opens the embroidery settings and the reference point of the embroidery module."),
                     "w4610": ("Touch calibration", "Opens the calibration of the touch screen."),
                     "w4611": ("Sounds", "Opens the settings of the sounds."),
                     "w4612": ("Machine information", "Opens the language, the machine's information, the dealer's data and the log."),
                     "w4613": ("Update", "Opens the software update and the transfer of the settings to and from a memory stick."),
                     "w4614": ("Reset and delete", "Opens the reset of the settings and the deletion of personal data."),
                     "w4897": ("Theme", "Opens the choice of the screen's theme."),
                     "w4902": ("Thread monitors", "Opens the settings of the thread monitors."),
                     "w4903": ("Bobbin winder", "Opens the speed of the bobbin winder."),
                     "w4906": ("Buttonhole foot", "Opens the calibration of the buttonhole foot."),
                     "w4948": ("Reference point", "Opens the correction of the embroidery module's reference point."),
                     "w4710": ("Reset settings", "Opens the reset of the sewing settings, of the embroidery settings or of all settings to their factory values."),
                     "w4711": ("Delete user data", "Opens the deletion of the personal sewing programs, of the own embroidery designs and of the designs on the memory stick."),
                     "w4922": ("Reset sewing settings", "Resets the sewing settings to their factory values and deletes the personal sewing programs, after a question."),
                     "w4923": ("Reset embroidery settings", "Resets the embroidery settings to their factory values, after a question."),
                     "w4924": ("Reset all settings", "Resets every setting to its factory value and deletes the personal sewing programs, after a question."),
                     "w4950": ("Free capacity", "How full the storage of the own embroidery designs is."),
                     "w4951": ("Delete personal programs", "Deletes the personal sewing programs and the stored combinations, after a question. The number says how many there are."),
                     "w4952": ("Delete own designs", "Deletes the own embroidery designs, after a question. The number says how many there are."),
                     "w4953": ("Delete designs on the stick", "Deletes the designs on the memory stick, after a question. The number says how many there are."),
                     "w4698": ("Stitch selection sound", "The sound of choosing a stitch; each touch takes the next sound, after the last the first again."),
                     "w4699": ("Function selection sound", "The sound of choosing a function; each touch takes the next sound, after the last the first again."),
                     "w4700": ("Fabric too fast", "The warning sound when the fabric was moved too fast for the stitch regulator; each touch takes the next sound."),
                     "w4740": ("Sounds on or off", "Switches the machine's sounds on or off."),
                     "w4907": ("Buttonhole foot calibration", "Calibrates the buttonhole foot as the page opens and shows the two sensitivities it finds."),
                     "w4861": ("Back", "Closes this page and goes back to the one it was opened from."),
                     "w4683": ("Sewing light", "Switches the sewing light on or off."),
                     "w4687": ("Welcome text", "The text the machine greets you with when it starts. Touch it to change it."),
                     "w4713": ("Cut between colours", "Whether the thread is cut automatically between the colours of a design."),
                     "w4732": ("On the spot", "Secures with stitches on the spot."),
                     "w4733": ("In line", "Secures with stitches in line, forwards and back."),
                     "w4787": ("Stop for cutting", "Whether the machine stops so that you cut the thread by hand."),
                     "w4898": ("Speed limit", "The highest speed. Drag the slider or turn the upper knob to change it."),
                     "w4899": ("Thread tension offset", "Raises or lowers every thread tension. Drag the slider or turn the lower knob."),
                     "w4900": ("Speed limit", "The speed limit; touch it to set it back to its default."),
                     "w4901": ("Thread tension offset", "The tension offset; touch it to set it back to its default."),
                     "w4930": ("Slider", "Drag along the slider to set the value; it is saved when you lift the finger."),
                     "w4937": ("Pattern end", "The pattern end key: the securing stitches below are sewn when a pattern ends."),
                     "w4940": ("Thread cutter", "The thread cutter key: the securing stitches below are sewn before the thread is cut."),
                     "w4943": ("Cut after securing", "Whether the thread is cut after the securing stitches."),
                     "w4944": ("Securing", "Switches the securing stitches at the pattern end on or off."),
                     "w4945": ("Fewer", "One securing stitch fewer; held, it goes on."),
                     "w4946": ("More", "One securing stitch more; held, it goes on."),
                     "w4947": ("Securing", "Switches the securing stitches before the thread cutter on or off."),
                     "w4949": ("Reference point", "The arrows move the embroidery module's reference point by small steps."),
                     "w4701": ("Bobbin thread monitor", "Switches the monitor of the bobbin thread on or off. The picture shows what it watches."),
                     "w4789": ("Thread monitor", "Switches the monitor of the upper thread on or off; on the update pages, the update and the settings transfers."),
                     "w4941": ("Bobbin winder speed", "The speed the bobbin is wound at. Drag the slider or turn the upper knob to change it."),
                     "w4942": ("Bobbin winder speed", "The winding speed; touch it to set it back to its default."),
                     "w4709": ("Update software", "Opens the software update; on its page, starts the update or stops it while it runs."),
                     "w4925": ("Sewing", "Goes to sewing."),
                     "w0100": ("Embroidery", "Goes to embroidery."),
                     "w4885": ("Needle stop", "Whether the needle stops up or down."),
                     "w4889": ("Combination begin", "Goes back to the first pattern of the combination."),
                     "w4890": ("Combination end", "Goes to the last pattern of the combination."),
                     "w4908": ("Presser foot", "The presser foot recommended for the pattern. Touch it for the feet that fit."),
                     "w4932": ("Length recording", "Sew the first length, then touch it: the machine repeats that length."),
                     "w4933": ("Buttonhole length", "The length the buttonhole is sewn to. Touch it to change it."),
                     "w4934": ("Feed dog", "Whether the feed dog is raised or lowered."),
                     "w4954": ("Pattern length", "The whole length of the pattern. Touch it to change the stitch length."),
                     "w0227": ("Balance", "Corrects the stitches when the fabric distorts them. Touch it to change the balance."),
                     "w0232": ("Stitch counter", "Counts the stitches of the first length so that the machine sews the same again."),
                     "w0236": ("Presser foot", "The presser foot recommended for the pattern. Touch it for the feet that fit."),
                     "w0238": ("Mirror up-down", "Mirrors the pattern in the sewing direction. Touch it again to undo it."),
                     "w0239": ("Mirror left-right", "Mirrors the pattern from left to right. Touch it again to undo it."),
                     "w0240": ("Long stitch", "Sews only every second stitch, or more. Hold it to go back to every stitch."),
                     "w0286": ("Length", "The length of the buttonhole's cutting space or of the darning. Touch it to change it."),
                     "w0316": ("Pattern size", "Changes to the next size of the pattern. Hold it for the pattern's own size."),
                     "w0321": ("Manual", "Sews the buttonhole or the darning step by step, by hand."),
                     "w4569": ("Permanent reverse", "Sews the whole pattern in reverse. Touch it again to sew forward."),
                     "w4605": ("Cutting space width", "The width of the space between the buttonhole's beads. Touch it to change it."),
                     "w4876": ("Needle position", "Where the needle stands, left or right of the middle. Touch it to move it."),
                     "w4877": ("Further left", "Moves the needle a step to the left."),
                     "w4878": ("Further right", "Moves the needle a step to the right."),
                     "w4879": ("Needle position", "The needle's place times five. Touch it to put the needle back in the middle."),
                     "w4886": ("Add pattern", "Opens the patterns that secure, divide or end a combination."),
                     "w4887": ("Combination repeats", "How often the combination is sewn. Touch it to edit the combination."),
                     "w4919": ("Balanced pattern", "The pattern as the balance changes it."),
                     "w4931": ("Length recording", "Sew the first length, then touch it: the machine repeats that length."),
                     "w0226": ("Needle and stitch plate", "The needle and the stitch plate in the machine. Touch it to choose others."),
                     "w0229": ("Securing stitches", "Sews securing stitches at the beginning and the end. Touch it to turn them on or off."),
                     "w0233": ("Subdivision", "Adds a subdivision to the combination: the patterns after it are sewn as a part of their own."),
                     "w0453": ("Subdivider", "Adds a subdivider to the combination: the machine stops there before it sews on."),
                     "w4652": ("Delete all", "Removes every pattern of the combination and goes back to the sewing screen."),
                     "w4888": ("Mirror combination", "Mirrors the whole combination from left to right. Touch it again to turn it back."),
                     "w0230": ("Thread tension", "The upper thread tension. Touch it to change it."),
                     "w0260": ("Back to the stitches", "Touch it to go back to the stitches. On the length's value it sets the length back to the pattern's own."),
                     "w4497": ("Mode 1", "Sews continuously while the fabric moves. Touch it to switch between the modes."),
                     "w4498": ("Mode 2", "Sews single stitches while the fabric moves slowly. Touch it to switch between the modes."),
                     "w4499": ("Stitch regulator", "On: the regulator matches the stitches to the speed of the fabric. Off: free-hand sewing."),
                     "w4500": ("Warning beep", "Beeps when the fabric is moved too fast. Touch it to turn the beep on or off."),
                     "w4570": ("Presser-foot pressure", "The pressure of the presser foot on the fabric. Touch it to see it."),
                     "w0111": ("Key 521", "A key of the row below the screen; the machine gives it no function."),
                     "w0198": ("Reverse sewing", "Sews backwards while the key is held."),
                     "w0201": ("Securing", "Sews the securing stitches."),
                     "w0207": ("Stitch editor", "Opens the stitch editor over the sewing screen."),
                     "w0209": ("Key 507", "A key of the row below the screen; the machine gives it no function."),
                     "t091": ("Help", "Opens the help over the page: touch an element of the screen to read its "
                                      "page. Pressed again, it closes the help."),
                     "t060": ("Sewing advice", "Opens the sewing advice over the sewing screen: the fabric, then "
                                               "the technique, and the machine sets the stitch for it."),
                     "t129": ("Endless embroidery", "Embroiders a border of designs one after another: set the "
                                                    "design's start and end point, hoop the fabric again, and the "
                                                    "next design is placed at the point where the last one ended."),
                     "w0318": ("Pattern end", "Ends the pattern at its end."),
                     "w0331": ("Upper knob", "Turns the stitch width: the half marked minus down, the half marked plus up; held, it goes on."),
                     "w0334": ("Lower knob", "Turns the stitch length: the half marked minus down, the half marked plus up; held, it goes on."),
                     "w4662": ("Start/stop", "Starts and stops sewing, as the foot control does."),
                     "w4663": ("Pattern rewind", "Goes back to the start of the pattern."),
                     "w4903": ("Bobbin winder", "Switches the bobbin winder on and off."),
                     "w4920": ("Key 523", "A key of the row below the screen; the machine gives it no function."),
                     "w4921": ("Tutorial", "Opens the tutorial of the sewing or the embroidery screen over the page; pressed again, it closes it.")},
           "boxes": {"VYX_UPD_UPDATE_SUCCEEDED": ("Software update",
                                                  "The software was updated and your settings were restored."),
                     "VYX_UPD_RESTORE_FAILED": ("Software update",
                                                "The software was updated, but your settings could not be "
                                                "restored from the backup on the memory stick."),
                     "VYX_UPD_SWUPDATE_FAILED": ("Software update",
                                                 "The software update failed. The machine runs the software "
                                                 "it had before."),
                     "VYX_UPD_NO_MEMORYSTICK": ("Memory stick", "Insert the memory stick, then touch OK."),
                     "VYX_UPD_INSUFFICIENT_MEMORY": ("Memory stick",
                                                     "There is not enough free space on the memory stick. "
                                                     "Make room, then touch OK."),
                     "VYX_UPD_INVALID_FILES": ("Memory stick",
                                               "The backup on the memory stick is missing or damaged. "
                                               "Touch OK to try again."),
                     "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE": ("Storage full",
                                                                 "There is not enough free storage space: the "
                                                                 "design cannot be saved. Delete a stored design "
                                                                 "first.")},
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
           "tutorial": "N&auml;hanleitung",
           "tutorial_text": "Die Maschine einf&auml;deln, einen Stich w&auml;hlen, den N&auml;hfuss senken und "
                            "den Stoff f&uuml;hren. Ein Knopf bl&auml;ttert diese Seite; die Pfeile rechts gehen "
                            "durch die gelesenen Seiten zur&uuml;ck und weiter.",
           "eby_tutorial": "Stickanleitung",
           "eby_tutorial_text": "Ein Stickmuster w&auml;hlen, den angezeigten Rahmen einsetzen, die Maschine "
                                "einf&auml;deln und die Starttaste dr&uuml;cken. Ein Knopf bl&auml;ttert diese Seite; "
                                "die Pfeile rechts gehen durch die gelesenen Seiten zur&uuml;ck und weiter.",
           "threading": "Einf&auml;deln", "maintenance": "Wartung", "picture": "Bild",
           "threading_text": "Nadel hochstellen, dann den Faden den Markierungen entlang f&uuml;hren.",
           "maintenance_text": "Greifer regelm&auml;&szlig;ig reinigen und &ouml;len.", "run": "Jetzt &ouml;len",
           "back": "Zur&uuml;ck",
           "steps": ["Maschine ausschalten.", "N&auml;hfuss und Nadel abnehmen.", "Stichplatte abnehmen.",
                     "Flusen aus dem Transporteur b&uuml;rsten.",
                     "Spulenkapsel herausnehmen und die Greiferbahn reinigen.",
                     "Einen Tropfen &Ouml;l in die Bahn geben.", "Alles in umgekehrter Reihenfolge einsetzen."],
           "pages": {"w0266": ("Abbrechen", "Schliesst das Fenster und verwirft die &Auml;nderungen."),
                     "w4780": ("Entwurfsmodus", "Bewegt den Rahmen auf den grossen Rahmen schnell zwischen den Stichen."),
                     "w0134": ("Stickmuster bearbeiten", "Geht zur&uuml;ck zum Bearbeiten der Stickmuster im Rahmen."),
                     "w0133": ("Stiche &uuml;berspringen", "Verschiebt den Beginn des Stickens um Stiche vor oder zur&uuml;ck."),
                     "w4657": ("Schneiden beim Vern&auml;hen", "Schaltet das Abschneiden der F&auml;den bei jedem Vern&auml;hen ein oder aus."),
                     "w0182": ("Aussticken", "Beginnt das Sticken der Stickmuster im Rahmen."),
                     "w0129": ("Fadenspannung", "Zeigt die Oberfadenspannung; antippen, um sie zu &auml;ndern."),
                     "w0143": ("Stickrahmen", "Zeigt den angesetzten Rahmen; antippen, um den Rahmen zu verschieben."),
                     "w0402": ("Farbebenen", "Zeigt die Liste der Farbebenen des Stickmusters."),
                     "w4983": ("N&auml;chste Farbe", "Die Farbebene, die als n&auml;chste gestickt wird, und womit."),
                     "w0195": ("Vorherige Farbe", "Geht zur Farbebene vor dieser zur&uuml;ck."),
                     "w0196": ("N&auml;chste Farbe", "Geht zur Farbebene nach dieser weiter."),
                     "w4626": ("Start", "Macht die Maschine bereit; dann mit der Starttaste sticken."),
                     "w0142": ("Einfarbig", "Stickt das ganze Stickmuster in einer Farbe ohne Halt zwischen den Ebenen."),
                     "w4971": ("Stickmuster", "Zeigt die Stickmuster-Ordner."),
                     "w0125": ("Garntabelle", "Zeigt die Garntabellen, aus denen die Garne der Farbebenen gew&auml;hlt werden."),
                     "w0351": ("Neues Stickmuster", "Beginnt ein neues Stickmuster: das n&auml;chste gew&auml;hlte ersetzt die im Rahmen."),
                     "w4972": ("Stickmuster speichern", "&Ouml;ffnet die Seite, auf der Sie die Stickmuster im Rahmen speichern."),
                     "w4973": ("Stickmuster l&ouml;schen", "&Ouml;ffnet die Seite, auf der Sie ein gespeichertes Stickmuster l&ouml;schen."),
                     "w0408": ("Ihre Stickmuster", "Die Stickmuster im Rahmen, wie sie gespeichert werden."),
                     "w4745": ("Hier speichern", "Speichert die Stickmuster im Rahmen in den gezeigten Ordner."),
                     "w4616": ("Garn nach Nummer", "&Ouml;ffnet die Tastatur, auf der Sie die Nummer eines Garns eingeben."),
                     "w0137": ("Stickmustermitte", "F&auml;hrt den Rahmen so, dass die Nadel &uuml;ber der Mitte des Stickmusters steht."),
                     "w4984": ("Restzeit", "Die verbleibende Stickzeit f&uuml;r das ganze Stickmuster und f&uuml;r diese Farbe."),
                     "w4781": ("N&auml;hfuss", "Zeigt den angesetzten N&auml;hfuss; antippen, um einen anderen zu w&auml;hlen."),
                     "w4623": ("Kopien", "Wie viele Kopien des Musters untereinander in den Rahmen kommen; ber&uuml;hren f&uuml;r die Zahl, die der Rahmen fasst."),
                     "w4624": ("Abstand", "Der Abstand zwischen zwei Kopien in Millimetern; ber&uuml;hren f&uuml;r keinen Abstand."),
                     "w4625": ("An den Rahmen anpassen", "Skaliert die Kopien so, dass sie die H&ouml;he des Rahmens f&uuml;llen."),
                     "w4656": ("Endlosmarke", "Setzt eine Endlosmarke an diesen Punkt des Musterumrisses."),
                     "w0154": ("Stichdichte", "Die Stichdichte des Musters in Prozent seiner eigenen."),
                     "w4654": ("Stiche teilen", "Teilt die langen Stiche des Musters; ber&uuml;hren schaltet es ein oder aus."),
                     "w4985": ("Musterstiche", "Der erreichte Stich im ganzen Muster und die Stichzahl des Musters."),
                     "w4986": ("Farbstiche", "Der erreichte Stich in dieser Farbe und die Stichzahl der Farbe."),
                     "w4615": ("Gehe zu Stich", "Fragt nach der Nummer des Stichs, mit dem es weitergeht."),
                     "w0415": ("Muster verschieben", "&Ouml;ffnet die Knopf-Tasten: die Kn&ouml;pfe verschieben das Muster im Rahmen."),
                     "w0429": ("Musterlage", "Der Abstand des Musters von der Rahmenmitte; ber&uuml;hren zentriert das Muster in dieser Richtung."),
                     "w0135": ("Rahmen zur Mitte", "F&auml;hrt den Rahmen so, dass die Nadel &uuml;ber seiner Mitte steht."),
                     "w4597": ("Heften", "Heftet vor dem Sticken um das Muster; ber&uuml;hren w&auml;hlt die n&auml;chste Einstellung."),
                     "w4655": ("Heften am Rahmen", "Heftet vor dem Sticken dem Rahmen entlang."),
                     "w4729": ("Spulenwechsel", "F&auml;hrt den Rahmen aus dem Weg, um die Spule zu wechseln."),
                     "w4728": ("Modul parken", "F&auml;hrt das Stickmodul in seine Parkposition, damit es abgenommen werden kann."),
                     "w0138": ("Umriss abfahren", "F&auml;hrt den Rahmen den Umriss des Stickmusters entlang."),
                     "w0147": ("Verschieben", "&Ouml;ffnet das Verschieben: die Drehkn&ouml;pfe und die Tasten verschieben das Stickmuster."),
                     "w0148": ("Drehen", "&Ouml;ffnet das Drehen: Drehknopf 1 dreht das Stickmuster."),
                     "w0149": ("Links-rechts spiegeln", "Spiegelt das Stickmuster von links nach rechts; nochmals ber&uuml;hren macht es r&uuml;ckg&auml;ngig."),
                     "w0152": ("Skalieren", "&Ouml;ffnet das Skalieren: Drehknopf 1 macht das Stickmuster gr&ouml;&szlig;er oder kleiner."),
                     "w0194": ("Oben-unten spiegeln", "Spiegelt das Stickmuster von oben nach unten; nochmals ber&uuml;hren macht es r&uuml;ckg&auml;ngig."),
                     "w4730": ("Rahmen beim Bearbeiten mitf&uuml;hren", "F&auml;hrt den Rahmen mit dem Stickmuster mit, w&auml;hrend es bearbeitet wird."),
                     "w4856": ("Vergr&ouml;&szlig;ern", "Zeigt den Rahmen n&auml;her."),
                     "w4857": ("Verkleinern", "Zeigt mehr vom Rahmen."),
                     "w4974": ("Mitte", "Setzt das Stickmuster in die Mitte des Rahmens."),
                     "w4975": ("Stickmustergr&ouml;&szlig;e", "Breite, H&ouml;he und Stickzeit des Stickmusters."),
                     "w4976": ("Ansicht verschieben", "Bei vergr&ouml;&szlig;erter Ansicht verschiebt ein Ziehen die Ansicht statt des Stickmusters."),
                     "w4977": ("Um 90 Grad drehen", "Dreht das Stickmuster zum n&auml;chsten rechten Winkel weiter."),
                     "w4979": ("Kleiner Rahmen", "W&auml;hlt den kleinen Rahmen."),
                     "w4980": ("Mittlerer Rahmen", "W&auml;hlt den mittleren Rahmen."),
                     "w4981": ("Gro&szlig;er ovaler Rahmen", "W&auml;hlt den gro&szlig;en ovalen Rahmen."),
                     "w4982": ("Vastrim-Rahmen", "W&auml;hlt den Vastrim-Rahmen."),
                     "w4978": ("Kalibrieren", "Kalibriert das Stickmodul."),
                     "w0117": ("Fr&uuml;here Stickmuster", "Zeigt die Stickmuster und Ordner vor den sichtbaren."),
                     "w0118": ("Weitere Stickmuster", "Zeigt die Stickmuster und Ordner nach den sichtbaren."),
                     "w0116": ("Ordner zur&uuml;ck", "Geht in den Ordner zur&uuml;ck, der diesen enth&auml;lt."),
                     "w0102": ("Maschine", "Zeigt die in der Maschine gespeicherten Stickmuster."),
                     "w4501": ("USB-Stick", "Zeigt die Stickmuster auf dem USB-Stick."),
                     "w0162": ("L&ouml;schen", "L&ouml;scht Stickmuster dieses Ordners; schreibgesch&uuml;tzte bleiben."),
                     "w0119": ("Stickmuster nach Nummer", "W&auml;hlt ein Stickmuster &uuml;ber seine Nummer."),
                     "w0315": ("OK", "&Uuml;bernimmt, was das Fenster zeigt, und schliesst es."),
                     "w4726": ("12/24 Stunden", "Zeigt die Uhrzeit in 12 Stunden mit am und pm oder in 24 Stunden."),
                     "w4727": ("Wecker", "Schaltet den t&auml;glichen Wecker ein oder aus."),
                     "w0326": ("Nach oben bl&auml;ttern", "Bl&auml;ttert die Liste in Pfeilrichtung; gehalten, bl&auml;ttert sie weiter."),
                     "w0219": ("Nach unten bl&auml;ttern", "Bl&auml;ttert die Liste in Pfeilrichtung; gehalten, bl&auml;ttert sie weiter."),
                     "w4705": ("H&auml;ndler: Vorname", "Der Vorname des H&auml;ndlers, der die Maschine wartet."),
                     "w4706": ("H&auml;ndler: Nachname", "Der Nachname des H&auml;ndlers, der die Maschine wartet."),
                     "w4707": ("H&auml;ndler: Telefon", "Die Telefonnummer des H&auml;ndlers."),
                     "w4708": ("H&auml;ndler: Mobiltelefon", "Die Mobilnummer des H&auml;ndlers."),
                     "w4744": ("Wert", "Der Wert der Einstellung; Ber&uuml;hren setzt ihn auf den Standardwert zur&uuml;ck."),
                     "w4850": ("Beilaufgarn", "Ob f&uuml;r die Naht ein Beilaufgarn empfohlen wird."),
                     "w4851": ("Nadel", "Die f&uuml;r Stoff und Technik empfohlene Nadel."),
                     "w4852": ("Faden", "Der f&uuml;r Nadel und Spule empfohlene Faden."),
                     "w4853": ("N&auml;hfuss", "Der f&uuml;r die Technik empfohlene N&auml;hfuss."),
                     "w4854": ("N&auml;hfussdruck", "Der f&uuml;r den Stoff empfohlene N&auml;hfussdruck."),
                     "w4855": ("Vlieseinlage", "Ob unter dem Stoff eine Vlieseinlage empfohlen wird."),
                     "w4936": ("Stich", "Der f&uuml;r die Technik empfohlene Stich mit seiner Nummer."),
                     "w4939": ("Zur&uuml;ck", "Geht zur vorigen Seite zur&uuml;ck."),
                     "w0269": ("Nutzstiche", "Zeigt die Nutzstiche: Geradstich, Zickzack und die anderen Nutzstiche."),
                     "w0270": ("Dekorstiche", "Zeigt die Dekorstiche, in Ordnern nach ihrer Art."),
                     "w0271": ("Alphabete", "Zeigt die Alphabete; ber&uuml;hren Sie einen Buchstaben, um ihn der Kombination anzuf&uuml;gen."),
                     "w0272": ("Knopfl&ouml;cher", "Zeigt die Knopfl&ouml;cher, &Ouml;sen und die Stopfprogramme."),
                     "w0274": ("Pers&ouml;nlicher Speicher", "Zeigt Ihre gespeicherten Muster und Kombinationen; hier f&uuml;hrt es zum Speichermen&uuml; zur&uuml;ck."),
                     "w0234": ("Wahl nach Nummer", "Zeigt die Tastatur, auf der Sie die Nummer eines Stichs eingeben."),
                     "w0251": ("L&ouml;schen", "L&ouml;scht das Muster am Cursor aus der Kombination; gehalten leert es die Kombination."),
                     "w0423": ("Gross- und Kleinbuchstaben", "Schaltet das Alphabet zwischen Gross- und Kleinbuchstaben um."),
                     "w4588": ("Einzeln oder Kombination", "Schaltet zwischen dem N&auml;hen eines einzelnen Musters und dem Bilden einer Kombination um."),
                     "w4891": ("Laden", "Zeigt die gespeicherten Muster und Kombinationen, um eines zu laden."),
                     "w4892": ("Muster l&ouml;schen", "&Ouml;ffnet die Seite, auf der Sie ein gespeichertes Muster l&ouml;schen."),
                     "w4893": ("Kombination l&ouml;schen", "&Ouml;ffnet die Seite, auf der Sie eine gespeicherte Kombination l&ouml;schen."),
                     "w4895": ("Kombination laden", "&Ouml;ffnet die Seite, auf der Sie eine gespeicherte Kombination laden."),
                     "w4929": ("Speichern", "&Ouml;ffnet die Seite, auf der Sie das Muster oder die Kombination speichern."),
                     "w4863": ("Feste Verl&auml;ngerung", "H&auml;lt die Verl&auml;ngerung des Musters auf ihrem festen Wert."),
                     "w4864": ("Verl&auml;ngerung", "Die Verl&auml;ngerung des Musters in Prozent. Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4865": ("Schieberegler", "Ziehen Sie ihn, um den Wert zu &auml;ndern; der Knopf &auml;ndert ihn ebenfalls."),
                     "w4866": ("Mehr Verl&auml;ngerung", "Verl&auml;ngert das Muster um einen Schritt."),
                     "w4867": ("Weniger Verl&auml;ngerung", "Verk&uuml;rzt das Muster um einen Schritt."),
                     "w4868": ("Stichbreite", "Ziehen Sie entlang des Streifens, um die Stichbreite einzustellen."),
                     "w4869": ("Schmaler", "Macht den Stich um einen Schritt schmaler."),
                     "w4870": ("Breiter", "Macht den Stich um einen Schritt breiter."),
                     "w4872": ("Stichl&auml;nge", "Ziehen Sie entlang des Streifens, um die Stichl&auml;nge einzustellen."),
                     "w4874": ("K&uuml;rzer", "Macht den Stich um einen Schritt k&uuml;rzer."),
                     "w4875": ("L&auml;nger", "Macht den Stich um einen Schritt l&auml;nger."),
                     "w4880": ("Weniger Dichte", "Setzt die Stiche um einen Schritt weiter auseinander."),
                     "w4881": ("Mehr Dichte", "Setzt die Stiche um einen Schritt dichter zusammen."),
                     "w4882": ("Dichte", "Der Abstand der Stiche. Ber&uuml;hren setzt ihn auf den Standardwert zur&uuml;ck."),
                     "w4926": ("Stichl&auml;nge", "Die Stichl&auml;nge in Millimetern. Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4927": ("Stichbreite", "Die Stichbreite in Millimetern. Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4606": ("R&uuml;cktaste", "L&ouml;scht die letzte Ziffer; gehalten l&ouml;scht sie weiter."),
                     "w4651": ("Zahl", "Die eingegebene Zahl. Ber&uuml;hren l&ouml;scht sie."),
                     "w4704": ("Sprache", "Ber&uuml;hren Sie eine Sprache, um den Bildschirm in ihr zu zeigen."),
                     "w4712": ("Thema", "Ber&uuml;hren Sie ein Bild, um dem Bildschirm seine Farben und sein "
                               "Hintergrundbild zu geben."),
                     "w4938": ("N&auml;chste Seite", "Geht weiter zur Wahl des Themas."),
                     "w4962": ("Text", "Der eingegebene Text. Ber&uuml;hren l&ouml;scht ihn."),
                     "w4963": ("R&uuml;cktaste", "L&ouml;scht das letzte Zeichen; gehalten l&ouml;scht sie weiter."),
                     "w4964": ("Grossbuchstaben", "Zeigt die Tasten der Grossbuchstaben."),
                     "w4965": ("Kleinbuchstaben", "Zeigt die Tasten der Kleinbuchstaben."),
                     "w4966": ("Grossbuchstaben mit Akzent", "Zeigt die Tasten der Grossbuchstaben mit Akzent."),
                     "w4967": ("Kleinbuchstaben mit Akzent", "Zeigt die Tasten der Kleinbuchstaben mit Akzent."),
                     "w4968": ("Ziffern", "Zeigt die Tasten der Ziffern und der Satzzeichen."),
                     "w4969": ("Symbole", "Zeigt die Tasten der Symbole."),
                     "w4970": ("Leertaste", "Gibt ein Leerzeichen ein."),
                     "w0200": ("Wiederholungen", "Wie oft das Muster gen&auml;ht wird, bevor die Maschine anh&auml;lt. Ber&uuml;hren &auml;ndert es."),
                     "w0245": ("Musteranfang", "Geht an den Anfang des Musters zur&uuml;ck."),
                     "w0257": ("L&auml;nge", "Die ganze L&auml;nge des Musters und seine Stichl&auml;nge. Ber&uuml;hren &auml;ndert die Stichl&auml;nge."),
                     "w0336": ("Nadelposition", "Wo die Nadel steht, von links nach rechts."),
                     "w4589": ("N&auml;chstes Muster", "W&auml;hlt das n&auml;chste Muster der Kombination; gehalten geht es weiter."),
                     "w4590": ("Voriges Muster", "W&auml;hlt das vorige Muster der Kombination; gehalten geht es weiter."),
                     "w4794": ("Stichl&auml;nge", "Die L&auml;nge des Stichs. Ber&uuml;hren oder den unteren Knopf drehen &auml;ndert sie."),
                     "w4795": ("Stichbreite", "Die Breite des Stichs. Ber&uuml;hren oder den oberen Knopf drehen &auml;ndert sie."),
                     "w4860": ("Mustereinstellungen", "Zeigt die Einstellungen des Musters; eine ge&auml;nderte ist markiert."),
                     "w4607": ("Anzeige", "&Ouml;ffnet die Anzeige: Helligkeit, Begr&uuml;&szlig;ungstext und N&auml;hlicht."),
                     "w4608": ("N&auml;heinstellungen", "&Ouml;ffnet die N&auml;heinstellungen: Geschwindigkeit, Fadenspannung und Vern&auml;hen."),
                     "w4609": ("Stickeinstellungen", "&Ouml;ffnet die Stickeinstellungen und den Referenzpunkt des Stickmoduls."),
                     "w4610": ("Touch-Kalibrierung", "&Ouml;ffnet die Kalibrierung des Touchscreens."),
                     "w4611": ("T&ouml;ne", "&Ouml;ffnet die Einstellungen der T&ouml;ne."),
                     "w4612": ("Maschineninformation", "&Ouml;ffnet Sprache, Maschineninformation, H&auml;ndlerdaten und Protokoll."),
                     "w4613": ("Aktualisierung", "&Ouml;ffnet die Software-Aktualisierung und die &Uuml;bertragung der Einstellungen mit einem Speicherstick."),
                     "w4614": ("Zur&uuml;cksetzen und L&ouml;schen", "&Ouml;ffnet das Zur&uuml;cksetzen der Einstellungen und das L&ouml;schen pers&ouml;nlicher Daten."),
                     "w4897": ("Thema", "&Ouml;ffnet die Wahl des Bildschirmthemas."),
                     "w4902": ("Faden&uuml;berwachung", "&Ouml;ffnet die Einstellungen der Faden&uuml;berwachung."),
                     "w4903": ("Spuler", "&Ouml;ffnet die Geschwindigkeit des Spulers."),
                     "w4906": ("Knopflochfu&szlig;", "&Ouml;ffnet die Kalibrierung des Knopflochfu&szlig;es."),
                     "w4948": ("Referenzpunkt", "&Ouml;ffnet die Korrektur des Referenzpunkts des Stickmoduls."),
                     "w4710": ("Einstellungen zur&uuml;cksetzen", "&Ouml;ffnet das Zur&uuml;cksetzen der N&auml;heinstellungen, der Stickeinstellungen oder aller Einstellungen auf die Werkswerte."),
                     "w4711": ("Benutzerdaten l&ouml;schen", "&Ouml;ffnet das L&ouml;schen der pers&ouml;nlichen N&auml;hprogramme, der eigenen Stickmuster und der Stickmuster auf dem Speicherstick."),
                     "w4922": ("N&auml;heinstellungen zur&uuml;cksetzen", "Setzt nach einer Frage die N&auml;heinstellungen auf die Werkswerte zur&uuml;ck und l&ouml;scht die pers&ouml;nlichen N&auml;hprogramme."),
                     "w4923": ("Stickeinstellungen zur&uuml;cksetzen", "Setzt nach einer Frage die Stickeinstellungen auf die Werkswerte zur&uuml;ck."),
                     "w4924": ("Alle Einstellungen zur&uuml;cksetzen", "Setzt nach einer Frage alle Einstellungen auf die Werkswerte zur&uuml;ck und l&ouml;scht die pers&ouml;nlichen N&auml;hprogramme."),
                     "w4950": ("Freier Speicher", "Wie voll der Speicher der eigenen Stickmuster ist."),
                     "w4951": ("Pers&ouml;nliche Programme l&ouml;schen", "L&ouml;scht nach einer Frage die pers&ouml;nlichen N&auml;hprogramme und die gespeicherten Kombinationen. Die Zahl sagt, wie viele es sind."),
                     "w4952": ("Eigene Stickmuster l&ouml;schen", "L&ouml;scht nach einer Frage die eigenen Stickmuster. Die Zahl sagt, wie viele es sind."),
                     "w4953": ("Stickmuster auf dem Stick l&ouml;schen", "L&ouml;scht nach einer Frage die Stickmuster auf dem Speicherstick. Die Zahl sagt, wie viele es sind."),
                     "w4698": ("Ton der Stichwahl", "Der Ton beim W&auml;hlen eines Stichs; jede Ber&uuml;hrung nimmt den n&auml;chsten, nach dem letzten wieder den ersten."),
                     "w4699": ("Ton der Funktionswahl", "Der Ton beim W&auml;hlen einer Funktion; jede Ber&uuml;hrung nimmt den n&auml;chsten, nach dem letzten wieder den ersten."),
                     "w4700": ("Stoff zu schnell", "Der Warnton, wenn der Stoff f&uuml;r den Stichregulator zu schnell bewegt wurde; jede Ber&uuml;hrung nimmt den n&auml;chsten."),
                     "w4740": ("T&ouml;ne ein oder aus", "Schaltet die T&ouml;ne der Maschine ein oder aus."),
                     "w4907": ("Knopflochfu&szlig; kalibrieren", "Kalibriert den Knopflochfu&szlig;, sobald die Seite &ouml;ffnet, und zeigt die beiden gefundenen Empfindlichkeiten."),
                     "w4861": ("Zur&uuml;ck", "Schlie&szlig;t diese Seite und geht zu der zur&uuml;ck, von der sie ge&ouml;ffnet wurde."),
                     "w4683": ("N&auml;hlicht", "Schaltet das N&auml;hlicht ein oder aus."),
                     "w4687": ("Begr&uuml;&szlig;ungstext", "Der Text, mit dem die Maschine beim Start gr&uuml;&szlig;t. Ber&uuml;hren &auml;ndert ihn."),
                     "w4713": ("Schneiden zwischen Farben", "Ob der Faden zwischen den Farben eines Motivs selbstt&auml;tig geschnitten wird."),
                     "w4732": ("Auf der Stelle", "Vern&auml;ht mit Stichen auf der Stelle."),
                     "w4733": ("In Linie", "Vern&auml;ht mit Stichen in Linie, vor und zur&uuml;ck."),
                     "w4787": ("Halt zum Schneiden", "Ob die Maschine anh&auml;lt, damit Sie den Faden von Hand schneiden."),
                     "w4898": ("H&ouml;chstgeschwindigkeit", "Die h&ouml;chste Geschwindigkeit. Schieber ziehen oder den oberen Knopf drehen &auml;ndert sie."),
                     "w4899": ("Fadenspannungskorrektur", "Hebt oder senkt jede Fadenspannung. Schieber ziehen oder den unteren Knopf drehen."),
                     "w4900": ("H&ouml;chstgeschwindigkeit", "Die H&ouml;chstgeschwindigkeit; Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4901": ("Fadenspannungskorrektur", "Die Korrektur; Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4930": ("Schieber", "Am Schieber entlang ziehen setzt den Wert; er wird beim Loslassen gespeichert."),
                     "w4937": ("Musterende", "Die Musterende-Taste: die Vern&auml;hstiche darunter werden am Musterende gen&auml;ht."),
                     "w4940": ("Fadenabschneider", "Die Fadenabschneider-Taste: die Vern&auml;hstiche darunter werden vor dem Schneiden gen&auml;ht."),
                     "w4943": ("Schneiden nach dem Vern&auml;hen", "Ob der Faden nach den Vern&auml;hstichen geschnitten wird."),
                     "w4944": ("Vern&auml;hen", "Schaltet die Vern&auml;hstiche am Musterende ein oder aus."),
                     "w4945": ("Weniger", "Ein Vern&auml;hstich weniger; gehalten geht es weiter."),
                     "w4946": ("Mehr", "Ein Vern&auml;hstich mehr; gehalten geht es weiter."),
                     "w4947": ("Vern&auml;hen", "Schaltet die Vern&auml;hstiche vor dem Fadenabschneider ein oder aus."),
                     "w4949": ("Referenzpunkt", "Die Pfeile verschieben den Referenzpunkt des Stickmoduls in kleinen Schritten."),
                     "w4701": ("Unterfaden&uuml;berwachung", "Schaltet die &Uuml;berwachung des Unterfadens ein oder aus. Das Bild zeigt, was sie beobachtet."),
                     "w4789": ("Faden&uuml;berwachung", "Schaltet die &Uuml;berwachung des Oberfadens ein oder aus; auf den Update-Seiten das Update und die &Uuml;bertragung der Einstellungen."),
                     "w4941": ("Spulergeschwindigkeit", "Die Geschwindigkeit, mit der gespult wird. Schieber ziehen oder den oberen Knopf drehen."),
                     "w4942": ("Spulergeschwindigkeit", "Die Spulergeschwindigkeit; Ber&uuml;hren setzt sie auf den Standardwert zur&uuml;ck."),
                     "w4709": ("Software-Update", "&Ouml;ffnet das Software-Update; auf seiner Seite startet es das Update oder h&auml;lt es an, solange es l&auml;uft."),
                     "w4925": ("N&auml;hen", "Wechselt zum N&auml;hen."),
                     "w0100": ("Sticken", "Wechselt zum Sticken."),
                     "w4885": ("Nadelstopp", "Ob die Nadel oben oder unten anh&auml;lt."),
                     "w4889": ("Kombinationsanfang", "Geht zum ersten Muster der Kombination zur&uuml;ck."),
                     "w4890": ("Kombinationsende", "Geht zum letzten Muster der Kombination."),
                     "w4908": ("N&auml;hfuss", "Der f&uuml;r das Muster empfohlene N&auml;hfuss. Ber&uuml;hren zeigt die passenden F&uuml;sse."),
                     "w4932": ("L&auml;nge aufnehmen", "Die erste L&auml;nge n&auml;hen, dann ber&uuml;hren: die Maschine wiederholt diese L&auml;nge."),
                     "w4933": ("Knopflochl&auml;nge", "Die L&auml;nge, auf die das Knopfloch gen&auml;ht wird. Ber&uuml;hren &auml;ndert sie."),
                     "w4934": ("Transporteur", "Ob der Transporteur oben oder versenkt ist."),
                     "w4954": ("Musterl&auml;nge", "Die ganze L&auml;nge des Musters. Ber&uuml;hren &auml;ndert die Stichl&auml;nge."),
                     "w0227": ("Balance", "Korrigiert die Stiche, wenn der Stoff sie verzieht. Ber&uuml;hren &auml;ndert die Balance."),
                     "w0232": ("Stichz&auml;hler", "Z&auml;hlt die Stiche der ersten L&auml;nge, damit die Maschine dieselbe noch einmal n&auml;ht."),
                     "w0236": ("N&auml;hfuss", "Der f&uuml;r das Muster empfohlene N&auml;hfuss. Ber&uuml;hren zeigt die passenden F&uuml;sse."),
                     "w0238": ("Spiegeln oben-unten", "Spiegelt das Muster in N&auml;hrichtung. Nochmals ber&uuml;hren hebt es auf."),
                     "w0239": ("Spiegeln links-rechts", "Spiegelt das Muster von links nach rechts. Nochmals ber&uuml;hren hebt es auf."),
                     "w0240": ("Langstich", "N&auml;ht nur jeden zweiten Stich oder weniger. Halten geht zu jedem Stich zur&uuml;ck."),
                     "w0286": ("L&auml;nge", "Die L&auml;nge des Schlitzes im Knopfloch oder des Stopfens. Ber&uuml;hren &auml;ndert sie."),
                     "w0316": ("Mustergr&ouml;sse", "Wechselt zur n&auml;chsten Gr&ouml;sse des Musters. Halten gibt die eigene Gr&ouml;sse."),
                     "w0321": ("Manuell", "N&auml;ht das Knopfloch oder das Stopfen Schritt f&uuml;r Schritt von Hand."),
                     "w4569": ("Dauerr&uuml;ckw&auml;rts", "N&auml;ht das ganze Muster r&uuml;ckw&auml;rts. Nochmals ber&uuml;hren n&auml;ht vorw&auml;rts."),
                     "w4605": ("Schlitzbreite", "Die Breite zwischen den Raupen des Knopflochs. Ber&uuml;hren &auml;ndert sie."),
                     "w4876": ("Nadelposition", "Wo die Nadel steht, links oder rechts der Mitte. Ber&uuml;hren verschiebt sie."),
                     "w4877": ("Weiter links", "Verschiebt die Nadel einen Schritt nach links."),
                     "w4878": ("Weiter rechts", "Verschiebt die Nadel einen Schritt nach rechts."),
                     "w4879": ("Nadelposition", "Die Stelle der Nadel mal f&uuml;nf. Ber&uuml;hren stellt die Nadel in die Mitte zur&uuml;ck."),
                     "w4886": ("Muster hinzuf&uuml;gen", "&Ouml;ffnet die Muster, die eine Kombination vern&auml;hen, teilen oder beenden."),
                     "w4887": ("Kombinationswiederholungen", "Wie oft die Kombination gen&auml;ht wird. Ber&uuml;hren bearbeitet die Kombination."),
                     "w4919": ("Ausbalanciertes Muster", "Das Muster, wie die Balance es ver&auml;ndert."),
                     "w4931": ("L&auml;nge aufnehmen", "Die erste L&auml;nge n&auml;hen, dann ber&uuml;hren: die Maschine wiederholt diese L&auml;nge."),
                     "w0226": ("Nadel und Stichplatte", "Die Nadel und die Stichplatte in der Maschine. Ber&uuml;hren w&auml;hlt andere."),
                     "w0229": ("Vern&auml;hstiche", "N&auml;ht Vern&auml;hstiche am Anfang und am Ende. Ber&uuml;hren schaltet sie ein oder aus."),
                     "w0233": ("Unterteilung", "F&uuml;gt der Kombination eine Unterteilung hinzu: die Muster danach werden als eigener Teil gen&auml;ht."),
                     "w0453": ("Trenner", "F&uuml;gt der Kombination einen Trenner hinzu: die Maschine h&auml;lt dort an, bevor sie weiter n&auml;ht."),
                     "w4652": ("Alles l&ouml;schen", "Entfernt alle Muster der Kombination und geht zum N&auml;hbildschirm zur&uuml;ck."),
                     "w4888": ("Kombination spiegeln", "Spiegelt die ganze Kombination von links nach rechts. Nochmals ber&uuml;hren stellt sie zur&uuml;ck."),
                     "w0230": ("Fadenspannung", "Die Oberfadenspannung. Ber&uuml;hren &auml;ndert sie."),
                     "w0260": ("Zur&uuml;ck zu den Stichen", "Ber&uuml;hren geht zu den Stichen zur&uuml;ck. Auf dem Wert der L&auml;nge setzt es die L&auml;nge auf die des Musters zur&uuml;ck."),
                     "w4497": ("Modus 1", "N&auml;ht fortlaufend, solange der Stoff bewegt wird. Ber&uuml;hren wechselt den Modus."),
                     "w4498": ("Modus 2", "N&auml;ht Einzelstiche, solange der Stoff langsam bewegt wird. Ber&uuml;hren wechselt den Modus."),
                     "w4499": ("Stichregulator", "Ein: der Regulator passt die Stiche der Geschwindigkeit des Stoffs an. Aus: freies N&auml;hen."),
                     "w4500": ("Warnton", "Piept, wenn der Stoff zu schnell bewegt wird. Ber&uuml;hren schaltet den Ton ein oder aus."),
                     "w4570": ("N&auml;hfussdruck", "Der Druck des N&auml;hfusses auf den Stoff. Ber&uuml;hren zeigt ihn."),
                     "w0111": ("Taste 521", "Eine Taste der Reihe unter dem Bildschirm; die Maschine gibt ihr keine Funktion."),
                     "w0198": ("R&uuml;ckw&auml;rtsn&auml;hen", "N&auml;ht r&uuml;ckw&auml;rts, solange die Taste gehalten wird."),
                     "w0201": ("Vern&auml;hen", "N&auml;ht die Vern&auml;hstiche."),
                     "w0207": ("Stich-Editor", "&Ouml;ffnet den Stich-Editor &uuml;ber dem N&auml;hbildschirm."),
                     "w0209": ("Taste 507", "Eine Taste der Reihe unter dem Bildschirm; die Maschine gibt ihr keine Funktion."),
                     "t091": ("Hilfe", "&Ouml;ffnet die Hilfe &uuml;ber der Seite: ber&uuml;hren Sie ein Element des "
                                       "Bildschirms, um seine Seite zu lesen. Noch einmal gedr&uuml;ckt, schlie&szlig;t "
                                       "sie die Hilfe."),
                     "t060": ("N&auml;hberater", "&Ouml;ffnet den N&auml;hberater &uuml;ber dem N&auml;hbildschirm: "
                                                 "den Stoff, dann die Technik, und die Maschine stellt den Stich "
                                                 "daf&uuml;r ein."),
                     "t129": ("Endlos-Sticken", "Stickt eine Bord&uuml;re aus Motiven nacheinander: Anfangs- und "
                                                "Endpunkt des Motivs setzen, den Stoff neu einspannen, und das "
                                                "n&auml;chste Motiv wird dort gesetzt, wo das letzte endete."),
                     "w0318": ("Musterende", "Beendet das Muster an seinem Ende."),
                     "w0331": ("Oberer Knopf", "Dreht die Stichbreite: die H&auml;lfte mit Minus herunter, die mit Plus herauf; gehalten geht es weiter."),
                     "w0334": ("Unterer Knopf", "Dreht die Stichl&auml;nge: die H&auml;lfte mit Minus herunter, die mit Plus herauf; gehalten geht es weiter."),
                     "w4662": ("Start/Stopp", "Startet und stoppt das N&auml;hen wie der Fussanlasser."),
                     "w4663": ("Musteranfang", "Geht zum Anfang des Musters zur&uuml;ck."),
                     "w4903": ("Spuler", "Schaltet den Spuler ein und aus."),
                     "w4920": ("Taste 523", "Eine Taste der Reihe unter dem Bildschirm; die Maschine gibt ihr keine Funktion."),
                     "w4921": ("Tutorial", "Öffnet das Tutorial des Näh- oder des Stickbildschirms über der Seite; noch einmal gedrückt, schließt sie es.")},
           "boxes": {"VYX_UPD_UPDATE_SUCCEEDED": ("Software-Update",
                                                  "Die Software wurde aktualisiert, und Ihre Einstellungen wurden "
                                                  "wiederhergestellt."),
                     "VYX_UPD_RESTORE_FAILED": ("Software-Update",
                                                "Die Software wurde aktualisiert, aber Ihre Einstellungen konnten "
                                                "nicht aus der Sicherung auf dem USB-Stick wiederhergestellt "
                                                "werden."),
                     "VYX_UPD_SWUPDATE_FAILED": ("Software-Update",
                                                 "Das Software-Update ist fehlgeschlagen. Die Maschine l&auml;uft "
                                                 "mit der bisherigen Software."),
                     "VYX_UPD_NO_MEMORYSTICK": ("USB-Stick", "Stecken Sie den USB-Stick ein und ber&uuml;hren Sie "
                                                              "dann OK."),
                     "VYX_UPD_INSUFFICIENT_MEMORY": ("USB-Stick",
                                                     "Auf dem USB-Stick ist nicht genug Platz frei. Schaffen Sie "
                                                     "Platz und ber&uuml;hren Sie dann OK."),
                     "VYX_UPD_INVALID_FILES": ("USB-Stick",
                                               "Die Sicherung auf dem USB-Stick fehlt oder ist besch&auml;digt. "
                                               "Ber&uuml;hren Sie OK, um es noch einmal zu versuchen."),
                     "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE": ("Speicher voll",
                                                                 "Es ist nicht genug Speicherplatz frei: das Muster "
                                                                 "kann nicht gespeichert werden. L&ouml;schen Sie "
                                                                 "zuerst ein gespeichertes Muster.")},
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


# ---- fonts: file, pixel size, rows, TrueType face, whether it has the euro sign ----

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
FONTS = [("ui_font_small.bin", 11, 13, "DejaVuSans.ttf", True),
         ("ui_font_medium.bin", 14, 17, "DejaVuSans.ttf", False),
         ("ui_font_default.bin", 16, 19, "DejaVuSans.ttf", True),
         ("ui_font_bold.bin", 16, 19, "DejaVuSans-Bold.ttf", True)]
# The screens show byte 0x80 and the reference "&#8364;" (the keyboards'
# euro key) as the euro sign, and the Cyrillic keyboard's references
# ("&#1040;") as their letters: the small, default and bold fonts (numbers
# 1, 3 and 4) carry the euro sign and the Cyrillic letters U+0401 to U+045F
# in a page of their own behind their 256 characters.
EURO = 0x20AC
CYRILLIC = list(range(0x401, 0x460))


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
    for name, size, rows, face, euro in FONTS:
        command = [fontgen, "--file", str(out / name), "--size", str(size), "--height", str(rows),
                   "--font", DEJAVU + face]
        if not euro:
            subprocess.run(command, check=True)
            continue
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as listing:
            listing.write("\n".join(str(code) for code in list(range(256)) + CYRILLIC + [EURO]) + "\n")
            listing.flush()
            subprocess.run(command + ["--codes", listing.name, "--glyphs", "256"], check=True)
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


def write_archives(out, pictures):
    write_zip(out / "ui_graphics.zip", pictures["graphics"])
    write_zip(out / "ui_language_english.zip", language("en", ENGLISH, pictures))
    write_zip(out / "ui_language_deutsch.zip", language("de", DEUTSCH, pictures))
    write_zip(out / "ui_skin_1.zip", pictures["skin 1"])
    write_zip(out / "ui_skin_2.zip", pictures["skin 2"])
    write_zip(out / "ui_wallpapers.zip", pictures["wallpapers"])


def compare(rendered, committed):
    """Whether the archives of the two folders hold the same pictures (drawn
    again, a picture may differ in the odd edge pixel) and the same other
    members; a line on standard error for each difference."""
    same = True
    for archive in sorted(set(PICTURE_ARCHIVES.values())):
        with zipfile.ZipFile(rendered / archive) as a, zipfile.ZipFile(committed / archive) as b:
            names_a, names_b = set(a.namelist()), set(b.namelist())
            for name in sorted(names_a ^ names_b):
                print("%s: %s is in one folder only" % (archive, name), file=sys.stderr)
                same = False
            for name in sorted(names_a & names_b):
                first, second = a.read(name), b.read(name)
                if first == second:
                    continue
                if name.endswith((".png", ".gif", ".bmp")) and ui_pictures.same_picture(
                        ui_pictures.decode_member(name, first), ui_pictures.decode_member(name, second)):
                    continue
                print("%s: %s differs" % (archive, name), file=sys.stderr)
                same = False
    return same


def bench(runs):
    """Renders the whole data set from its sources `runs` times into a
    folder of its own and prints the wall time of one rendering."""
    import time
    times = []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(runs):
            start = time.perf_counter()
            table = ui_pictures.read_table()
            pictures, _ = ui_pictures.archives(table)
            write_archives(pathlib.Path(folder), pictures)
            times.append(time.perf_counter() - start)
    count = sum(len(members) for members in pictures.values())
    print("gen_ui_data: %d pictures of both skins rendered from their sources in %.2f s (best of %d; mean %.2f s)"
          % (count, min(times), runs, sum(times) / runs))
    return 0


def contact_sheet(drawn, target):
    ui_pictures.render_file(ui_pictures.contact_sheet(drawn), target)


def main():
    args = sys.argv[1:]
    fontgen = svg = sheet = None
    mode = "factory"
    while args[:1] and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--fonts":
            fontgen = args.pop(0)
        elif option == "--svg":
            svg = pathlib.Path(args.pop(0))
        elif option == "--sheet":
            sheet = pathlib.Path(args.pop(0))
        elif option == "--test-set":
            mode = "test"
        elif option == "--bench":
            sys.exit(bench(int(args.pop(0)) if args[:1] and args[0].isdigit() else 3))
        elif option == "--compare":
            sys.exit(0 if compare(pathlib.Path(args[0]), pathlib.Path(args[1])) else 1)
        else:
            sys.exit("gen_ui_data: unknown option %s" % option)
    here = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(args[0]) if args else here / ("tests/ui_data" if mode == "test" else "factory")
    out.mkdir(parents=True, exist_ok=True)
    table = ui_pictures.read_table()
    if svg is not None:
        for skin in (1, 2):
            for picture, key in ui_pictures.skin_set(table, skin):
                folder = svg / str(skin) / key.replace(" ", "_")
                folder.mkdir(parents=True, exist_ok=True)
                (folder / (picture.name + ".svg")).write_text(ui_pictures.document(picture, skin), encoding="utf-8")
        return
    pictures, drawn = ui_pictures.archives(table, plain=mode == "test")
    flat = [] if mode == "test" else ui_pictures.flat_pictures(drawn)
    if flat:
        sys.exit("gen_ui_data: these pictures are a flat field, not a drawing: " + ", ".join(flat))
    write_archives(out, pictures)
    if mode == "test":
        return
    if fontgen is not None:
        fonts(fontgen, out)
    (out / "SewThreadwise1.xml").write_bytes(threadwise())
    if sheet is not None:
        contact_sheet(drawn, sheet)


if __name__ == "__main__":
    main()
