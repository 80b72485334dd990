// The gallery of the service window's test and adjustment pages: each page
// built from its looks in the places the window gives its widgets, on the
// headless screen with the test data set, against its reviewed picture.
// Some widgets stand on the gallery's stand-in models so that the picture
// shows a model's text, a selected or a disabled state; a deck shows the
// one card the gallery gives it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/windows/service/svc_gallery_rows.h"
#include "ui/windows/service/svc_look_screen.h"

namespace svc_pages_gallery_test {
namespace {

using UICMirel1::builder::EWidget;
using UICMirel1::builder::kOwn;
using UICMirel1::builder::SWidget;
using UICMirel1::service::EAdjustLook;
using UICMirel1::service::EDisplayLook;
using UICMirel1::service::EFrameLook;
using UICMirel1::service::EMenuLook;
using UICMirel1::service::EMotorLook;
using UICMirel1::service::EScriptLook;
using UICMirel1::service::ESensorLook;
using UICMirel1::service::ESignalLook;
using svclooktest::kDisabled;
using svclooktest::kPictured;
using svclooktest::kSelected;
using svclooktest::kShowsText;

constexpr EWidget kPanel = EWidget::ePanel;
constexpr EWidget kButton = EWidget::eButton;
constexpr EWidget kDeck = EWidget::eCardDeck;
constexpr EWidget kValueButton = EWidget::eValueButton;
constexpr EWidget kBar = EWidget::eBarGraph;

// A row at `depth` below the page panel (1: on the page), on the gallery's
// model `model`.
template <class ELook>
SWidget at(int depth, EWidget kind, int x, int y, int w, int h, ELook look, std::int32_t model = kOwn) {
  // The page panel sits at level 3, so depth 1 gives level 4 and depth 4 gives level 7. Rows form
  // a flat list in which nesting comes from level and order: a row belongs to the nearest row
  // before it that is one level higher. Its x and y count from that parent's corner, so moving a
  // row within the list can change both its parent and its place on the screen.
  SWidget row = svcgallery::svcRow(static_cast<std::uint8_t>(3 + depth), kind, x, y, w, h, look);
  // The model is set after svcRow has filled the row, because svcRow takes the look but no model.
  // Callers that leave the argument out get kOwn.
  row.model = model;
  return row;
}

// The frame, the page panel with its look and the page's widgets.
template <class ELook>
std::vector<SWidget> pageOf(ELook pageLook, std::initializer_list<SWidget> widgets) {
  // The order is fixed: the frame rows come first, then the page panel at level 3, then the
  // widgets, whose levels start at 4 and so need that panel before them. The widgets are copied
  // out of the initializer list, so the returned vector doesn't depend on the caller's temporaries
  // and more rows can be appended to it.
  std::vector<SWidget> rows = svcgallery::svcFrameRows();
  rows.push_back(svcgallery::svcRow(3, kPanel, 0, 0, 480, 272, pageLook));
  rows.insert(rows.end(), widgets.begin(), widgets.end());
  return rows;
}
std::vector<SWidget> page(std::initializer_list<SWidget> widgets) { return pageOf(EFrameLook::PLAIN, widgets); }

// The look is an auto parameter because the titles come from several look enums, and at() has to
// receive the enum's own type. Pages whose title isn't at the usual (15, 9) with 450 by 35 pixels
// call this directly, as the sensors menu does with (2, 2) and 120 by 30.
SWidget titleAt(int x, int y, int w, int h, auto look) { return at(1, kPanel, x, y, w, h, look); }
SWidget title(auto look) { return titleAt(15, 9, 450, 35, look); }
SWidget icon(auto look) { return at(1, kPanel, 198, 48, 90, 58, look); }
// It has the same rectangle as icon() but another widget kind. Choose between the two by the kind
// of widget the page needs, since the place on the screen doesn't tell them apart.
SWidget iconButton(auto look) { return at(1, kValueButton, 198, 48, 90, 58, look); }
SWidget ok() { return at(1, kButton, 410, 228, 60, 41, EFrameLook::OK); }
// It ends at x = 335 + 60 = 395, which leaves 15 pixels before the button at 410. That makes it
// the "OK" to use next to escape(), while ok() is for pages without an escape button.
SWidget okLeft() { return at(1, kButton, 335, 228, 60, 41, EFrameLook::OK); }
// The rectangle is the same as that of ok(), so a page takes one or the other; both together would
// lie on top of each other. The look ESCAPE_WITH_TEXT is passed along with kShowsText, so that the
// model has a text to show.
SWidget escape(EFrameLook look = EFrameLook::ESCAPE, std::int32_t model = kOwn) {
  return at(1, kButton, 410, 228, 60, 41, look, model);
}
// It reaches the bottom edge of the screen (226 + 46 = 272) and ends at x = 327, 8 pixels before
// the left button at 335, so it fits beside one or two buttons.
SWidget messageLine() { return at(1, kPanel, 0, 226, 327, 46, EFrameLook::MESSAGE_LINE, kShowsText); }

// --- the script pages, the sensor and motor menus, "Not Yet Implemented!"
std::vector<SWidget> scriptRows(int depth) {
  // The first row is the list's panel at the given depth and the four script rows are its
  // children, one level deeper. Each script row stands on a different model, so one picture covers
  // the row with a picture, the selected row, the row with a text and the row left on kOwn. The
  // last row ends at 163 + 51 = 214, inside the panel's height of 221.
  return {at(depth, kPanel, 5, 2, 470, 221, EFrameLook::PLAIN),
          at(depth + 1, kButton, 0, 2, 468, 51, EScriptLook::SCRIPT_ROW, kPictured),
          at(depth + 1, kButton, 0, 56, 468, 51, EScriptLook::SCRIPT_ROW, kSelected),
          at(depth + 1, kButton, 0, 109, 468, 51, EScriptLook::SCRIPT_ROW, kShowsText),
          at(depth + 1, kButton, 0, 163, 468, 51, EScriptLook::SCRIPT_ROW)};
}
std::vector<SWidget> scriptsPage() {
  // The page starts with no widgets because the script rows come as a vector, which can't be
  // spliced into an initializer list. They are appended first and the keys and the caption after
  // them; these are back at depth 1, so they hang on the page and not on the list panel.
  std::vector<SWidget> rows = pageOf(EScriptLook::SCRIPT_PAGE, {});
  for (const SWidget& row : scriptRows(1)) rows.push_back(row);
  for (const SWidget& row : {at(1, kButton, 410, 228, 60, 41, EScriptLook::SCRIPT_ESCAPE),
                             at(1, kButton, 255, 228, 60, 41, EScriptLook::SCRIPT_SCROLL_UP),
                             at(1, kButton, 327, 228, 60, 41, EScriptLook::SCRIPT_SCROLL_DOWN, kDisabled),
                             at(1, kPanel, 11, 227, 186, 37, EScriptLook::SCRIPTS_CAPTION)}) {
    rows.push_back(row);
  }
  return rows;
}
// The standard scripts' list on card 0 of the page's deck.
std::vector<SWidget> standardScriptsPage() {
  // The deck is at depth 1 and its card at depth 2, so the list starts at depth 3 and its rows are
  // at depth 4. Deck and card both start at (0, 0) and fill the page, so the coordinates on the
  // card are still screen coordinates. Here the scroll-up key is the disabled one, where
  // scriptsPage() disables the scroll-down key.
  std::vector<SWidget> rows = pageOf(EScriptLook::SCRIPT_PAGE, {at(1, kDeck, 0, 0, 480, 272, EFrameLook::PLAIN),
                                                               at(2, kPanel, 0, 0, 480, 272, EScriptLook::SCRIPT_PAGE)});
  for (const SWidget& row : scriptRows(3)) rows.push_back(row);
  for (const SWidget& row : {at(3, kButton, 410, 227, 60, 41, EScriptLook::SCRIPT_ESCAPE),
                             at(3, kButton, 255, 227, 60, 41, EScriptLook::SCRIPT_SCROLL_UP, kDisabled),
                             at(3, kButton, 327, 227, 60, 41, EScriptLook::SCRIPT_SCROLL_DOWN),
                             at(3, kPanel, 5, 227, 246, 37, EScriptLook::STANDARD_SCRIPTS_CAPTION)}) {
    rows.push_back(row);
  }
  return rows;
}
std::vector<SWidget> selectedScriptPage() {
  return pageOf(EScriptLook::SCRIPT_PAGE, {at(1, kPanel, 15, 121, 455, 79, EScriptLook::SELECTED_SCRIPT, kPictured),
                                           at(1, kValueButton, 198, 26, 75, 58, EScriptLook::SCRIPT_VALUE_BUTTON),
                                           at(1, kButton, 410, 227, 60, 41, EScriptLook::SCRIPT_ESCAPE)});
}
std::vector<SWidget> sensorsMenu() {
  // The escape button is written out because it stands at x = 417 here, not at the 410 of
  // escape(). One entry of the menu is on the selected model, so the picture holds both the normal
  // and the selected look of a menu button.
  return pageOf(EMenuLook::SENSORS_PAGE,
                {titleAt(2, 2, 120, 30, EMenuLook::SENSORS_TITLE), at(1, kButton, 6, 82, 90, 52, EMenuLook::SENSORS_A),
                 at(1, kButton, 334, 20, 90, 52, EMenuLook::SENSORS_F),
                 at(1, kButton, 6, 195, 90, 52, EMenuLook::SENSORS_C),
                 at(1, kButton, 106, 195, 90, 52, EMenuLook::SENSORS_D, kSelected),
                 at(1, kButton, 6, 139, 90, 52, EMenuLook::SENSORS_B),
                 at(1, kButton, 234, 20, 90, 52, EMenuLook::SENSORS_E),
                 at(1, kButton, 417, 228, 60, 41, EFrameLook::ESCAPE_KEEPING_PICTURE)});
}
std::vector<SWidget> motorsMenu() {
  // The motors menu uses the page look of the sensors menu, so a change to SENSORS_PAGE alters
  // both pictures.
  return pageOf(EMenuLook::SENSORS_PAGE,
                {titleAt(2, 2, 120, 30, EMenuLook::MOTORS_TITLE), at(1, kButton, 71, 112, 83, 52, EMenuLook::MOTORS_A),
                 at(1, kButton, 144, 25, 83, 52, EMenuLook::MOTORS_C, kSelected),
                 at(1, kButton, 368, 3, 83, 52, EMenuLook::MOTORS_F),
                 at(1, kButton, 189, 126, 83, 52, EMenuLook::MOTORS_E),
                 at(1, kButton, 77, 201, 83, 52, EMenuLook::MOTORS_G),
                 at(1, kButton, 417, 228, 60, 41, EFrameLook::ESCAPE_KEEPING_PICTURE)});
}
std::vector<SWidget> notImplementedPage() {
  return pageOf(EScriptLook::NOT_IMPLEMENTED, {escape(EFrameLook::ESCAPE_KEEPING_PICTURE)});
}
std::vector<SWidget> testSewingPage() {
  return page({title(EAdjustLook::TEST_SEWING_TITLE), at(1, kButton, 205, 99, 83, 58, EAdjustLook::TEST_SEWING_A),
               escape()});
}

// --- the start/stop unit and the stepping motors
std::vector<SWidget> startStopPage() {
  return page({title(EMotorLook::START_STOP_TITLE), at(1, kPanel, 18, 112, 441, 40, EMotorLook::START_STOP_PROMPT),
               at(1, kPanel, 78, 160, 83, 58, EMotorLook::WATT, kShowsText),
               at(1, kPanel, 311, 160, 83, 58, EMotorLook::SPEED, kShowsText),
               at(1, kPanel, 198, 48, 83, 58, EMotorLook::START_STOP_ICON),
               at(1, kPanel, 0, 226, 404, 46, EFrameLook::STATUS_PANEL, kShowsText), ok()});
}
std::vector<SWidget> motoricPage(EMotorLook first, int captionX, int stepperX) {
  // The caption and the stepper looks are reached by counting on from the title: next(1) is the
  // enumerator right after it and next(2) the one after that. EMotorLook therefore has to keep
  // each title, caption and stepper together in this order. An enumerator put in between would
  // still compile, but the page would be dressed with the wrong looks.
  const auto next = [first](int i) { return static_cast<EMotorLook>(static_cast<int>(first) + i); };
  return page({title(first), at(1, kPanel, captionX, 131, 441, 58, next(1)),
               at(1, kValueButton, stepperX, 48, 90, 58, next(2)), messageLine(),
               at(1, kButton, 410, 228, 60, 41, EFrameLook::OK_WITH_TEXT, kShowsText)});
}

// --- the signal pages
std::vector<SWidget> signalsSensorsPage() {
  // One signal tile is selected and the others are not, so both states are in the picture. The
  // POSITION tile has the rectangle and the kind of model that the readout test in
  // svc_page_looks_test.cpp uses to check the blue value pixel by pixel.
  return page({titleAt(15, 5, 450, 27, ESignalLook::SIGNALS_SENSORS_TITLE),
               at(1, kPanel, 53, 64, 135, 36, ESignalLook::SIGNAL_1),
               at(1, kPanel, 53, 107, 135, 36, ESignalLook::SIGNAL_2, kSelected),
               at(1, kPanel, 53, 150, 135, 36, ESignalLook::SIGNAL_3),
               at(1, kPanel, 266, 107, 135, 36, ESignalLook::SIGNAL_4),
               at(1, kPanel, 266, 150, 135, 36, ESignalLook::SIGNAL_5),
               at(1, kPanel, 266, 64, 182, 36, ESignalLook::POSITION, kShowsText),
               at(1, kPanel, 188, 227, 83, 41, ESignalLook::SIGNALS_SENSORS_ICON), ok()});
}
// The keys in their key panel, one disabled and one pressed down
// (selected).
std::vector<SWidget> buttonsPage() {
  // The keys count from the key panel at (0, 45), so KEY_3C1 at (286, 85) appears at (286, 130) on
  // the screen. The rectangles of the start/stop and the thread cutter keys overlap by 17 by 7
  // pixels at a corner, but the round tiles don't meet: their centres (218, 38) and (175, 91) are
  // about 68 pixels apart, more than the diameter of 60.
  return page({title(ESignalLook::BUTTONS_TITLE), at(1, kPanel, 0, 45, 480, 180, EFrameLook::PLAIN),
               at(2, kPanel, 15, 2, 83, 58, ESignalLook::BUTTONS_ICON),
               at(2, kPanel, 286, 85, 53, 53, ESignalLook::KEY_3C1),
               at(2, kPanel, 351, 85, 53, 53, ESignalLook::KEY_3C2, kDisabled),
               at(2, kPanel, 286, 8, 53, 53, ESignalLook::KEY_3C3),
               at(2, kPanel, 188, 8, 60, 60, ESignalLook::KEY_START_STOP, kSelected),
               at(2, kPanel, 351, 8, 53, 53, ESignalLook::KEY_3C7),
               at(2, kPanel, 145, 61, 60, 60, ESignalLook::KEY_THREAD_CUTTER),
               at(2, kPanel, 112, 121, 60, 60, ESignalLook::KEY_QUICK_REVERSE), ok()});
}
std::vector<SWidget> startStopUnitPage() {
  return page({title(ESignalLook::START_STOP_UNIT_TITLE), icon(ESignalLook::START_STOP_UNIT_ICON),
               at(1, kBar, 18, 128, 441, 58, ESignalLook::SLIDER_BAR), ok()});
}
std::vector<SWidget> knobsPage() {
  // The same bar look is used upright (38 by 160) and lying (216 by 29), so the picture checks it
  // in both proportions. The upright bar starts at y = 108, exactly where the knob above it ends
  // (71 + 37), and the lying bar ends at x = 344, 4 pixels before its own knob.
  return page({title(ESignalLook::KNOBS_TITLE), icon(ESignalLook::KNOBS_ICON),
               at(1, kPanel, 68, 71, 48, 37, ESignalLook::STITCH_LENGTH_KNOB),
               at(1, kBar, 72, 108, 38, 160, ESignalLook::KNOB_BAR), at(1, kBar, 128, 108, 216, 29, ESignalLook::KNOB_BAR),
               at(1, kPanel, 348, 100, 48, 41, EDisplayLook::STITCH_WIDTH_KNOB), ok()});
}
// The speaker deck on its card 0, the start button.
std::vector<SWidget> speakerPage() {
  // The deck is followed by two cards at depth 2, each directly followed by its button at depth 3.
  // The order numbers the cards: start is card 0 and stop is card 1. Both cards fill the same 300
  // by 46 pixels, so the stop button needs a page of its own to be seen.
  return page({title(ESignalLook::SPEAKER_TITLE), icon(ESignalLook::SPEAKER_ICON),
               at(1, kDeck, 86, 128, 300, 46, EFrameLook::PLAIN), at(2, kPanel, 0, 0, 300, 46, EFrameLook::PLAIN),
               at(3, kButton, 0, 0, 300, 46, ESignalLook::SPEAKER_START),
               at(2, kPanel, 0, 0, 300, 46, EFrameLook::PLAIN), at(3, kButton, 0, 0, 300, 46, ESignalLook::SPEAKER_STOP),
               ok()});
}
// The stop button as the speaker deck's card 1 shows it.
std::vector<SWidget> speakerStopPage() {
  // A plain panel takes the deck's place and the button moves up to depth 2. Panel and button keep
  // the offsets of deck and card, so the button is again at (86, 128) on the screen.
  return page({title(ESignalLook::SPEAKER_TITLE), icon(ESignalLook::SPEAKER_ICON),
               at(1, kPanel, 86, 128, 300, 46, EFrameLook::PLAIN), at(2, kButton, 0, 0, 300, 46, ESignalLook::SPEAKER_STOP),
               ok()});
}
// "4e Presser Foot Pressure": the slider's bar, the only look of the page
// besides its "OK".
std::vector<SWidget> footPressurePage() {
  return page({at(1, kBar, 57, 133, 369, 58, ESignalLook::SLIDER_BAR), ok()});
}
std::vector<SWidget> footControlPage() {
  return page({title(ESignalLook::FOOT_CONTROL_TITLE), icon(ESignalLook::FOOT_CONTROL_ICON),
               at(1, kBar, 18, 117, 441, 58, ESignalLook::SLIDER_BAR),
               at(1, kPanel, 198, 184, 83, 58, ESignalLook::FOOT_PEDAL, kShowsText), ok()});
}
std::vector<SWidget> usbPage() {
  return page({title(ESignalLook::USB_TITLE), iconButton(ESignalLook::USB_ICON), messageLine(), ok()});
}

// --- the display pages
std::vector<SWidget> displayAPage() {
  return page({title(EDisplayLook::DISPLAY_A_TITLE), icon(EDisplayLook::DISPLAY_A_ICON),
               at(1, kButton, 87, 126, 300, 46, EDisplayLook::CALIBRATE), okLeft(), escape()});
}
std::vector<SWidget> displayBPage() {
  // The bar and its mark are siblings on the brightness panel, and the mark starts at y = 49,
  // exactly where the bar ends (31 + 18). With the panel at (6, 122) the bar is at (11, 153) on
  // the screen. Moving the panel moves the whole group, while the two buttons and the icon stay,
  // being rows of the page.
  return page({title(EDisplayLook::DISPLAY_B_TITLE), icon(EDisplayLook::DISPLAY_B_ICON),
               at(1, kPanel, 6, 122, 465, 68, EDisplayLook::BRIGHTNESS_PANEL),
               at(2, kBar, 5, 31, 192, 18, EDisplayLook::BRIGHTNESS_BAR),
               at(2, kBar, 5, 49, 192, 7, EDisplayLook::BRIGHTNESS_MARK),
               at(2, kValueButton, 203, 13, 60, 46, EDisplayLook::MINUS),
               at(2, kPanel, 266, 14, 44, 45, EDisplayLook::STITCH_WIDTH_KNOB),
               at(2, kValueButton, 312, 13, 60, 46, EDisplayLook::PLUS),
               at(2, kValueButton, 377, 13, 83, 46, EDisplayLook::DEFAULT), okLeft(), escape()});
}
// The colour comes from the page panel's look and not from a widget on it, which is why this calls
// pageOf() and not page().
std::vector<SWidget> whitePage() { return pageOf(EDisplayLook::WHITE_PAGE, {ok()}); }
std::vector<SWidget> blackPage() { return pageOf(EDisplayLook::BLACK_PAGE, {ok()}); }

// --- the sensor pages
std::vector<SWidget> freeArmPage() {
  return page({title(ESensorLook::FREE_ARM_TITLE), iconButton(ESensorLook::FREE_ARM_ICON),
               at(1, kPanel, 18, 130, 441, 58, ESensorLook::FREE_ARM_ATTACHED, kSelected), messageLine(), ok()});
}
std::vector<SWidget> lowerBobbinPage() {
  // The four tiles form two columns at x = 18 and x = 215 and two lines at y = 112 and y = 164.
  // The first is selected and the last shows its model's text, so the picture holds these two
  // states beside the two tiles on kOwn.
  return page({title(ESensorLook::LOWER_BOBBIN_TITLE), icon(ESensorLook::LOWER_BOBBIN_ICON),
               at(1, kPanel, 18, 112, 176, 46, ESensorLook::SIGNAL_A, kSelected),
               at(1, kPanel, 18, 164, 176, 46, ESensorLook::SIGNAL_B),
               at(1, kPanel, 215, 112, 176, 46, ESensorLook::SIGNAL_C),
               at(1, kPanel, 215, 164, 176, 46, ESensorLook::BQ, kShowsText), ok()});
}
std::vector<SWidget> upperThreadPage() {
  return page({title(ESensorLook::UPPER_THREAD_TITLE), icon(ESensorLook::UPPER_THREAD_ICON),
               at(1, kPanel, 18, 128, 441, 58, ESensorLook::UPPER_THREAD_DETECTION), ok()});
}
// The status deck on the line "Move fabric".
std::vector<SWidget> klvSensorPage() {
  // The SURFACE tile lies within the rectangle of the TOP_PANEL row, but both are at depth 1, so
  // its (78, 167) counts from the page and not from that panel. The panel is listed first, as the
  // background of the tile. The status deck gets a single card of its own size.
  return page({title(ESensorLook::KLV_SENSOR_TITLE), iconButton(ESensorLook::KLV_SENSOR_ICON),
               at(1, kPanel, 71, 166, 105, 58, EFrameLook::TOP_PANEL),
               at(1, kPanel, 78, 112, 90, 53, ESensorLook::X_POSITION, kShowsText),
               at(1, kPanel, 179, 112, 90, 53, ESensorLook::Y_POSITION, kShowsText),
               at(1, kPanel, 78, 167, 90, 53, ESensorLook::SURFACE, kShowsText),
               at(1, kPanel, 276, 112, 191, 112, ESensorLook::DIRECTION, kShowsText),
               at(1, kDeck, 0, 226, 327, 46, EFrameLook::STATUS_PANEL),
               at(2, kPanel, 0, 0, 327, 46, ESensorLook::MOVE_FABRIC), ok()});
}
// "4l Optical Foot Sensor" with the picture of one card: each panel's look
// and rectangle, in their order.
struct SFootPart {
  // The rectangle counts from the corner of the deck's card, which is 68 by 130 pixels and stands
  // at (211, 120) on the screen. A part at x = 32 is therefore shown at x = 243.
  ESensorLook look;
  int x, y, w, h;
};
std::vector<SWidget> opticalFootPage(std::initializer_list<SFootPart> parts) {
  std::vector<SWidget> rows = page({titleAt(12, 12, 450, 35, ESensorLook::OPTICAL_FOOT_TITLE),
                                    icon(ESensorLook::OPTICAL_FOOT_ICON),
                                    at(1, kDeck, 211, 120, 68, 130, EFrameLook::PLAIN),
                                    at(2, kPanel, 0, 0, 68, 130, EFrameLook::PLAIN)});
  // The parts go in at depth 3 right after the card, which makes them its children. The "OK" is
  // appended last because it is back at depth 1, and a part added after it would no longer belong
  // to the card.
  for (const SFootPart& part : parts) rows.push_back(at(3, kPanel, part.x, part.y, part.w, part.h, part.look));
  rows.push_back(ok());
  return rows;
}
using enum ESensorLook;
std::vector<SWidget> wideFootCard() {
  // The body covers x 6 to 60 and y 4 to 51, so both marks (x 15 to 29 and 36 to 50, y 11 to 44)
  // lie inside it and are listed after it. The stem starts at y = 47, within the body, and ends at
  // 84, 2 pixels into the window that begins at 82.
  return opticalFootPage({{FOOT_STEM, 32, 47, 4, 37}, {FOOT_BODY, 6, 4, 54, 47}, {LIT_WINDOW, 11, 82, 48, 42},
                          {ORANGE_MARK, 15, 11, 14, 33}, {GREEN_MARK, 36, 11, 14, 33}});
}
std::vector<SWidget> noFootCard() {
  // Without a foot there is neither stem nor body, and the dark window takes the rectangle of the
  // lit one. The two marks keep their places on all four cards.
  return opticalFootPage({{DARK_WINDOW, 11, 82, 48, 42}, {ORANGE_MARK, 15, 11, 14, 33}, {GREEN_MARK, 36, 11, 14, 33}});
}
std::vector<SWidget> leftFootCard() {
  // The narrow body ends at x = 9 + 27 = 36, where the green mark begins, so it lies behind the
  // orange mark alone.
  return opticalFootPage({{FOOT_STEM, 21, 47, 4, 43}, {FOOT_BODY, 9, 4, 27, 47}, {LIT_WINDOW, 11, 82, 48, 42},
                          {ORANGE_MARK, 15, 11, 14, 33}, {GREEN_MARK, 36, 11, 14, 33}});
}
std::vector<SWidget> rightFootCard() {
  // The body starts at x = 30, one pixel after the orange mark ends (15 + 14 = 29), so this time
  // it lies behind the green mark alone.
  return opticalFootPage({{FOOT_STEM, 41, 48, 4, 43}, {FOOT_BODY, 30, 4, 27, 47}, {LIT_WINDOW, 11, 82, 48, 42},
                          {ORANGE_MARK, 15, 11, 14, 33}, {GREEN_MARK, 36, 11, 14, 33}});
}
std::vector<SWidget> footInterfacePage() {
  return page({title(FOOT_INTERFACE_TITLE), icon(FOOT_INTERFACE_ICON),
               at(1, kPanel, 18, 134, 441, 58, FOOT_INTERFACE, kSelected), ok()});
}

// --- the adjustment pages
// "6c Adjustments" with its status deck on the line "running...".
std::vector<SWidget> buttonholePage() {
  // Each FIELD_VALUE row must follow its own field directly, since a row at depth 2 belongs to the
  // depth 1 row before it; the marker tiles belong to the caption in the same way. One field and
  // one signal bar are selected and their twins are not, so each look appears in both states.
  return page({titleAt(15, 9, 450, 31, EAdjustLook::BUTTONHOLE_TITLE),
               at(1, kPanel, 18, 82, 441, 58, EAdjustLook::BUTTONHOLE_CAPTION),
               at(2, kPanel, 0, 0, 83, 58, EAdjustLook::MARKER_A), at(2, kPanel, 360, 0, 83, 58, EAdjustLook::MARKER_B),
               at(1, kPanel, 99, 151, 83, 58, EAdjustLook::FIELD_A),
               at(2, kPanel, 41, 0, 42, 58, EAdjustLook::FIELD_VALUE, kShowsText),
               at(1, kPanel, 296, 151, 83, 58, EAdjustLook::FIELD_B, kSelected),
               at(2, kPanel, 41, 0, 42, 58, EAdjustLook::FIELD_VALUE, kShowsText),
               at(1, kPanel, 77, 151, 23, 58, EAdjustLook::SIGNAL_BAR, kSelected),
               at(1, kPanel, 378, 151, 23, 58, EAdjustLook::SIGNAL_BAR),
               at(1, kPanel, 198, 151, 83, 58, EAdjustLook::START_STOP_TILE),
               at(1, kDeck, 0, 226, 327, 46, EFrameLook::STATUS_PANEL),
               at(2, kPanel, 0, 0, 327, 46, EAdjustLook::CALIBRATION_RUNNING), okLeft(),
               escape(EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
// The instruction deck on its card 0.
std::vector<SWidget> threadCutterPage() {
  // The escape button sits on the card and not on the page, so its offset is measured from the
  // deck: (410, 2) below y = 226 gives (410, 228), the place escape() has on other pages.
  return page({title(EAdjustLook::THREAD_CUTTER_TITLE), icon(EAdjustLook::THREAD_CUTTER_ICON),
               at(1, kPanel, 18, 111, 441, 58, EAdjustLook::FEATURE_TEXT, kShowsText),
               at(1, kPanel, 17, 173, 210, 35, EAdjustLook::CUTTER_POSITION, kShowsText),
               at(1, kPanel, 249, 173, 210, 35, EAdjustLook::CUTTER_TENSION, kShowsText),
               at(1, kDeck, 0, 226, 480, 46, EFrameLook::PLAIN),
               at(2, kPanel, 0, 0, 480, 46, EAdjustLook::PRESS_CUTTER),
               at(3, kButton, 410, 2, 60, 41, EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
std::vector<SWidget> startStopCalibrationPage() {
  // The "OK" is written out at the place of okLeft() because that helper is tied to the look OK,
  // while this button shows a text from its model.
  return page({title(EAdjustLook::START_STOP_CALIBRATION_TITLE), icon(EAdjustLook::START_STOP_CALIBRATION_ICON),
               at(1, kPanel, 14, 127, 453, 66, EAdjustLook::MESSAGE_TILE, kShowsText),
               at(1, kButton, 335, 228, 60, 41, EFrameLook::OK_WITH_TEXT, kShowsText),
               escape(EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
// The embroidery module's motor tests ("7e" to "7g"): the message tile of
// the model's text and the "OK".
std::vector<SWidget> moduleMotorsPage() {
  return page({at(1, kPanel, 18, 130, 443, 58, EAdjustLook::MESSAGE_TILE, kShowsText), ok()});
}
std::vector<SWidget> threadTensionPage() {
  // A panel over the whole screen holds all the widgets, so they are at depth 2. title(),
  // iconButton(), messageLine() and escape() always build at depth 1 and can't be used, so their
  // rectangles are repeated here and have to be changed along with them.
  return page({at(1, kPanel, 0, 0, 480, 272, EFrameLook::TOP_PANEL),
               at(2, kPanel, 15, 9, 450, 35, EAdjustLook::THREAD_TENSION_TITLE),
               at(2, kValueButton, 198, 48, 90, 58, EAdjustLook::THREAD_TENSION_ICON),
               at(2, kPanel, 0, 226, 327, 46, EFrameLook::MESSAGE_LINE, kShowsText),
               at(2, kButton, 335, 228, 60, 41, EFrameLook::OK_WITH_TEXT, kShowsText),
               at(2, kButton, 410, 228, 60, 41, EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
// The balance panel's widgets in their order, the list's six buttons on a
// plain panel where the window has its list.
std::vector<SWidget> balancePage() {
  // The plain panel for the list has to be the last row of this first group, because the buttons
  // appended next are at depth 2 and take the nearest depth 1 row before them as their parent.
  std::vector<SWidget> rows =
      page({titleAt(14, 3, 450, 27, EAdjustLook::BALANCE_TITLE), at(1, kPanel, 9, 71, 465, 67, EAdjustLook::BALANCE_PANEL),
            at(2, kBar, 52, 18, 147, 18, EAdjustLook::BALANCE_BAR), at(2, kValueButton, 203, 8, 60, 37, EDisplayLook::MINUS),
            at(2, kValueButton, 312, 8, 60, 37, EDisplayLook::PLUS),
            at(2, kValueButton, 377, 8, 83, 37, EAdjustLook::BALANCE_RESET),
            at(2, kPanel, 266, 8, 44, 39, EDisplayLook::STITCH_WIDTH_KNOB),
            at(2, kBar, 52, 35, 147, 6, EAdjustLook::BALANCE_MARK), at(2, kPanel, 1, 2, 49, 43, EAdjustLook::BALANCE_LIGHT),
            at(2, kPanel, 1, 41, 49, 23, EAdjustLook::FEED_DOG_UP), at(1, kPanel, 9, 149, 392, 60, EFrameLook::PLAIN)});
  // The x values are listed because their steps alternate between 65 and 64 pixels. The last
  // button ends at 329 + 60 = 389, inside the panel's 392. The button at 71, the second, is the
  // selected one and the other five show a text.
  for (const int x : {6, 71, 135, 200, 264, 329}) {
    rows.push_back(at(2, kButton, x, 0, 60, 58, EAdjustLook::BALANCE_LIST_BUTTON, x == 71 ? kSelected : kShowsText));
  }
  for (const SWidget& row : {at(1, kValueButton, 410, 158, 60, 41, EAdjustLook::PERMANENT_REVERSE),
                             at(1, kPanel, 205, 228, 70, 41, EAdjustLook::BALANCE_ICON), okLeft(), escape()}) {
    rows.push_back(row);
  }
  return rows;
}
std::vector<SWidget> loadingPage() {
  return page({at(1, kPanel, 21, 83, 441, 58, EAdjustLook::LOADING), escape(EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
// The status deck on the line "Updated successfully".
std::vector<SWidget> firmwarePage() {
  // The three instruction lines are children of the panel and 23 pixels apart at a height of 20.
  // The last ends at 51 + 20 = 71, so a fourth line wouldn't fit into the panel's height of 74.
  return page({title(EAdjustLook::FIRMWARE_TITLE), at(1, kValueButton, 198, 53, 83, 80, EAdjustLook::FIRMWARE_ICON),
               at(1, kPanel, 8, 141, 465, 74, EAdjustLook::INSTRUCTION_PANEL),
               at(2, kPanel, 6, 5, 452, 20, EAdjustLook::ATTACH_FOOT), at(2, kPanel, 6, 28, 452, 20, EAdjustLook::PLUG_STICK),
               at(2, kPanel, 6, 51, 452, 20, EAdjustLook::PRESS_UPDATE),
               at(1, kDeck, 0, 226, 398, 46, EFrameLook::STATUS_PANEL), at(2, kPanel, 0, 0, 398, 46, EAdjustLook::UPDATED),
               escape(EFrameLook::ESCAPE_WITH_TEXT, kShowsText)});
}
// The confirmation deck on its card 1, the question.
std::vector<SWidget> resetTensionsPage() {
  // The "OK" is a child of the card and comes out at (2 + 332, 226 + 2) = (334, 228), one pixel
  // left of the place of okLeft().
  return page({title(EAdjustLook::RESET_TENSIONS_TITLE), at(1, kPanel, 198, 52, 90, 58, EAdjustLook::RESET_TENSIONS_ICON),
               at(1, kPanel, 18, 129, 441, 58, EAdjustLook::RESET_TENSIONS_PROMPT),
               at(1, kDeck, 2, 226, 398, 46, EFrameLook::PLAIN), at(2, kPanel, 0, 0, 398, 46, EAdjustLook::CONFIRM_RESET),
               at(3, kButton, 332, 2, 60, 41, EFrameLook::OK), escape()});
}

// "6g Reset All Settings": its confirmation deck on card 1, the question.
std::vector<SWidget> resetAllPage() {
  // The deck starts at x = 0 here and not at 2 as on the reset tensions page, so the same offset
  // of 332 puts the "OK" at (332, 228).
  return page({at(1, kDeck, 0, 226, 398, 46, EFrameLook::PLAIN), at(2, kPanel, 0, 0, 398, 46, EAdjustLook::CONFIRM_RESET),
               at(3, kButton, 332, 2, 60, 41, EFrameLook::OK), escape()});
}

// It adds nothing to the look screen; it gives the tests below a suite of their own.
class SvcPagesGallery : public svclooktest::SvcLookScreen {};

struct SPage {
  const char* picture;
  // A plain function pointer: it takes the page functions without arguments directly, and lambdas
  // as long as they capture nothing. The motoric pages need arguments, so they are wrapped in such
  // lambdas with constants inside.
  std::vector<SWidget> (*rows)();
};

TEST_F(SvcPagesGallery, TheTestAndAdjustmentPages) {
  // A new page needs its function and an entry here with the name of its picture; a page function
  // without an entry is never compared.
  for (const SPage& shown : {
           SPage{"svc_scripts.png", scriptsPage},
           SPage{"svc_scripts_standard.png", standardScriptsPage},
           SPage{"svc_script_selected.png", selectedScriptPage},
           SPage{"svc_ch3.png", sensorsMenu},
           SPage{"svc_ch5.png", motorsMenu},
           SPage{"svc_not_implemented.png", notImplementedPage},
           SPage{"svc_6a.png", testSewingPage},
           SPage{"svc_6m.png", startStopPage},
           SPage{"svc_5e.png", [] { return motoricPage(EMotorLook::MOTORIC_E_TITLE, 18, 194); }},
           SPage{"svc_5g.png", [] { return motoricPage(EMotorLook::MOTORIC_G_TITLE, 20, 198); }},
           SPage{"svc_5a.png", [] { return motoricPage(EMotorLook::MOTORIC_A_TITLE, 18, 198); }},
           SPage{"svc_5c.png", [] { return motoricPage(EMotorLook::MOTORIC_C_TITLE, 18, 198); }},
           SPage{"svc_5f.png", [] { return motoricPage(EMotorLook::MOTORIC_F_TITLE, 18, 198); }},
           SPage{"svc_4h.png", signalsSensorsPage},
           SPage{"svc_4b.png", buttonsPage},
           SPage{"svc_4c.png", startStopUnitPage},
           SPage{"svc_4a.png", knobsPage},
           SPage{"svc_4i.png", speakerPage},
           SPage{"svc_4i_stop.png", speakerStopPage},
           SPage{"svc_4e.png", footPressurePage},
           SPage{"svc_4d.png", footControlPage},
           SPage{"svc_4j.png", usbPage},
           SPage{"svc_2a.png", displayAPage},
           SPage{"svc_2b.png", displayBPage},
           SPage{"svc_white.png", whitePage},
           SPage{"svc_black.png", blackPage},
           SPage{"svc_7b.png", freeArmPage},
           SPage{"svc_3c.png", lowerBobbinPage},
           SPage{"svc_3e.png", upperThreadPage},
           SPage{"svc_4g.png", klvSensorPage},
           SPage{"svc_4l_c1.png", wideFootCard},
           SPage{"svc_4l_c7.png", noFootCard},
           SPage{"svc_4l_c8.png", leftFootCard},
           SPage{"svc_4l_c9.png", rightFootCard},
           SPage{"svc_4m.png", footInterfacePage},
           SPage{"svc_6c.png", buttonholePage},
           SPage{"svc_6e.png", threadCutterPage},
           SPage{"svc_6l.png", startStopCalibrationPage},
           SPage{"svc_7e.png", moduleMotorsPage},
           SPage{"svc_6j.png", threadTensionPage},
           SPage{"svc_6b.png", balancePage},
           SPage{"svc_loading.png", loadingPage},
           SPage{"svc_6o.png", firmwarePage},
           SPage{"svc_6f.png", resetTensionsPage},
           SPage{"svc_6g.png", resetAllPage},
       }) {
    // The trace puts the picture's name into a failure message, since all the pages share one
    // assertion line.
    SCOPED_TRACE(shown.picture);
    const std::vector<SWidget> rows = shown.rows();
    show(rows);
    // EXPECT and not ASSERT, so that a page that differs doesn't keep the pages after it from
    // being compared. The page is then taken down within the same turn, because the next turn
    // shows another one on the same fixture.
    EXPECT_TRUE(screenMatches(shown.picture));
    takeDownShown();
  }
}

// The test pages fill the screen with one colour; their "OK" button is the
// only widget on them.
TEST_F(SvcPagesGallery, TheWhiteAndTheBlackTestPageFillTheScreen) {
  for (const auto& [rows, rgb] : {std::pair{&whitePage, 0xFFFFFFu}, std::pair{&blackPage, 0x000000u}}) {
    // The colour is traced as a decimal number: 16777215 is the white page and 0 the black one.
    SCOPED_TRACE(rgb);
    const std::vector<SWidget> shownRows = rows();
    show(shownRows);
    // The points are the four corners of the 480 by 272 screen, its centre, and (405, 250), which
    // is 5 pixels left of the "OK" button at 410 and within its height. The last one shows that
    // the colour runs right up to the button.
    for (const auto& [x, y] : {std::pair{0, 0}, {479, 0}, {0, 271}, {479, 271}, {240, 136}, {405, 250}}) {
      EXPECT_EQ(shownAt(x, y), rgb) << x << "," << y;
    }
    // (440, 248) is the middle of the "OK" button (410 + 30, 228 + 20), where the test picture's
    // colour has to show. This proves that the page's fill hasn't covered the button.
    EXPECT_EQ(shownAt(440, 248), vyxtest::uiTestColour("OK"));
    takeDownShown();
  }
}

}  // namespace
}  // namespace svc_pages_gallery_test
