/*
 * Lays out the thread chart page, where a thread is picked from a chart or a whole chart is
 * applied to the design. The arrows step the chart model, and the list shows that chart's threads
 * five at a time. A click on a thread or on the colour button goes to the stop-layer page, while
 * the chart's name maps all threads and escapes. A small deck over the right side holds the number
 * keypad, opened and closed by card number through its key. Looks come from the table here and,
 * for the arrows and common buttons, from the stitch-out and selection pages.
 */
#include "ui/windows/embroidery/thread_chart_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/by_number_page.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr SPlace kCentreShrunk{1, 0, 1, 0, true};
constexpr SColour kCyan = rgba(128, 255, 255, 0);
constexpr SColour kKeyGrey = rgba(220, 220, 220, 0);
constexpr SColour kBlue = rgba(0, 0, 255, 0);
// A key of the keypad: grey, cyan while pressed.
constexpr std::array<SAspect, 2> key(SText label, SText value, const char* picture) {
  // Picture, label and value are the same in both states; a press shows only in the fill and in
  // the edge turning from raised to sunken.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kKeyGrey, .background = picture, .backgroundAt = kCentred,
            .label = label, .value = value},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = picture, .backgroundAt = kCentred,
            .label = label, .value = value}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kDIALOG = picture("DIALOG");
// A thread, larger and after a ">" while selected (the normal state's ">"
// has no colour, so it is not drawn).
constexpr std::array<SAspect, 2> kTHREAD{{{.state = eNormal, .drawMode = eFlat, .label = text(builder::kHidden, 3, kCentreShrunk, ">"),
     .value = text(kBlack, 3, {0, 27, 1, 0, true})},
    {.state = eSelected, .drawMode = eCutCorners, .fill = kCyan, .label = text(kBlack, 4, {0, 7, 1, 0, false}, ">"),
     .value = text(kBlack, 4, {0, 27, 1, 0, true})}}};
// Both states are alike, so a press does not change the button's look.
constexpr std::array<SAspect, 2> kCOLOUR{{{.state = eNormal, .drawMode = eFlat, .background = "EBY_COLOR_BIG", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "EBY_COLOR_BIG", .backgroundAt = kCentred}}};
// Spelled out for both states so that the name keeps its font and fill while pressed.
constexpr std::array<SAspect, 2> kCHART_NAME{{{.state = eNormal, .drawMode = eRaised, .fill = rgba(220, 220, 220, 153), .value = text(kBlack, 4, kCentreShrunk)},
    {.state = eSelected, .drawMode = eRaised, .fill = rgba(220, 220, 220, 153), .value = text(kBlack, 4, kCentreShrunk)}}};
constexpr std::array<SAspect, 1> kSEPARATOR{{{.state = eNormal, .drawMode = eCutCorners, .fill = rgba(255, 255, 255, 153)}}};
constexpr std::array<SAspect, 1> kKEYPAD{{{.state = eNormal, .drawMode = eCutCorners, .fill = rgba(196, 196, 210, 51), .frame = rgba(255, 255, 255, 25)}}};
// Styles the value and not the label, because the text is the typed number, which comes from the
// row's model.
constexpr std::array<SAspect, 2> kNUMBER = key({}, text(kBlue, 4, kCentreShrunk), nullptr);
constexpr std::array<SAspect, 2> kBACKSPACE = key({}, {}, "BACKSPACE");
// The reverse of the number field: the label is styled and the value left empty.
constexpr std::array<SAspect, 2> kDIGIT = key(text(kBlack, 4, kCentreShrunk), {}, nullptr);
// clang-format on

const std::array<SLook, 9> kLooks{{
    {"DIALOG", kDIALOG, ebyPicture},
    {"THREAD", kTHREAD, ebyPicture},
    {"COLOUR", kCOLOUR, ebyPicture},
    {"CHART_NAME", kCHART_NAME, ebyPicture},
    {"SEPARATOR", kSEPARATOR, ebyPicture},
    {"KEYPAD", kKEYPAD, ebyPicture},
    {"NUMBER", kNUMBER, ebyPicture},
    {"BACKSPACE", kBACKSPACE, ebyPicture},
    {"DIGIT", kDIGIT, ebyPicture},
}};

// Only for this page's own looks; rows that borrow a look from another page take its address
// directly.
const SLook* look(EThreadChartLook which) { return &threadChartLook(which); }

// Both the count of row buttons and the list's scroll step, so one scroll moves by a full screen
// of threads and skips none.
constexpr std::int32_t kThreadRows = 5;
// One pixel more than a row's height of 36. The five rows start at 0, 37, 74, 111 and 148, and the
// last ends at 184, inside the list's 192; a sixth would end at 221 and not fit.
constexpr std::int16_t kThreadRowStep = 37;
// The chart's name applies the chart, then escapes.
constexpr std::array<SAction, 1> kThenEscape{{{EOn::eClick, eEscape}}};

}  // namespace

// Indexes the table by the enum value without a range check, so the table's order must follow
// EThreadChartLook entry by entry.
const SLook& threadChartLook(EThreadChartLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> threadChartLooks() { return kLooks; }

// Rows are nested by depth and by the order they are added, and later rows lie in front of earlier
// ones. The keypad deck therefore has to stay the last child of the page.
void appendThreadChartPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // A deck of one card, back to it at every showing.
  const builder::CRows page =
      here.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = plainLook(),
                .options = builder::eContainer | builder::eFirstCardOnShow, .cards = builder::kCountCards})
          .add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(EThreadChartLook::DIALOG),
                .options = builder::eContainer});
  // Steps back one chart and stops at the first; the arrow on the right leaves the step at its
  // default and stops at the last.
  page.add({.kind = EWidget::eValueButton, .x = 29, .y = 10, .width = 50, .height = 50,
            .look = &stitchOutLook(EStitchOutLook::LAYER_BACK), .model = eThreadCharts, .help = "w0195",
            .options = builder::eNoWrap | builder::eRepeat, .step = -1.0f});
  page.add({.kind = EWidget::eValueButton, .x = 420, .y = 10, .width = 50, .height = 50,
            .look = &stitchOutLook(EStitchOutLook::LAYER_ON), .model = eThreadCharts, .help = "w0196",
            .options = builder::eNoWrap | builder::eRepeat});
  // The key is what ties the two scroll buttons below to this list; they stand outside it and name
  // it by kThreadListKey.
  const builder::CRows threads = page.add({.kind = EWidget::eList, .x = 83, .y = 73, .width = 330, .height = 192,
                                           .look = plainLook(), .model = eThreads, .help = "w4724",
                                           .options = builder::eContainer, .scrollStep = kThreadRows,
                                           .key = kThreadListKey});
  for (std::int32_t row = 0; row < kThreadRows; ++row) {
    // The buttons are places on the screen, not fixed threads: they name no model, and the list's
    // model supplies what they show. The cast is needed because the product is an int, which
    // braces will not narrow to the 16-bit y.
    threads.add({.kind = EWidget::eButton, .y = static_cast<std::int16_t>(row * kThreadRowStep), .width = 330,
                 .height = 36, .look = look(EThreadChartLook::THREAD), .action = eShowStopLayerPage});
  }
  // The flag beside the key gives the direction: false scrolls up, true scrolls down.
  page.add({.kind = EWidget::eButton, .x = 420, .y = 138, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLUP), .help = "w0117", .options = builder::eRepeat,
            .scrolls = {kThreadListKey, false}});
  page.add({.kind = EWidget::eButton, .x = 420, .y = 204, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLDOWN), .help = "w0118", .options = builder::eRepeat,
            .scrolls = {kThreadListKey, true}});
  // Takes the same way out as a click on a thread row.
  page.add({.kind = EWidget::eButton, .x = 6, .y = 95, .width = 50, .height = 101,
            .look = look(EThreadChartLook::COLOUR), .help = "w4861", .action = eShowStopLayerPage});
  // Opens the keypad by turning its deck to card 1; the page itself is not left.
  page.add({.kind = EWidget::eButton, .x = 420, .y = 74, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::BUTTON_SELECTIONBYNUMBER), .help = "w4616",
            .shows = {kKeypadDeckKey, 1}});
  // Mapping is in action and escape in actions, so this row counts on action being sent first; the
  // threads must be mapped before the page is left.
  page.add({.kind = EWidget::eButton, .x = 83, .y = 14, .width = 330, .height = 42,
            .look = look(EThreadChartLook::CHART_NAME), .model = eChartName, .help = "w4724", .action = eMapAllThreads,
            .actions = kThenEscape});
  page.add({.kind = EWidget::ePanel, .x = 33, .y = 63, .width = 435, .height = 2,
            .look = look(EThreadChartLook::SEPARATOR)});
  // Covers 270 to 477 across and 62 to 269 down, which takes in the right part of the list, both
  // scroll buttons and the button that opens it. Being added after them, the open keypad lies in
  // front and gets the touch there.
  const builder::CRows keypadDeck = page.add({.kind = EWidget::eCardDeck, .x = 270, .y = 62, .width = 207,
                                              .height = 207, .look = plainLook(), .options = builder::eContainer,
                                              .cards = builder::kCountCards, .key = kKeypadDeckKey});
  // Card 0, the closed keypad: it draws nothing of its own, so the list and buttons behind it
  // show.
  keypadDeck.add({.kind = EWidget::ePanel, .width = 207, .height = 207, .look = plainLook()});
  const builder::CRows keypad =
      keypadDeck.add({.kind = EWidget::ePanel, .width = 207, .height = 207, .look = look(EThreadChartLook::KEYPAD),
                      .options = builder::eContainer});
  // Shows the number typed so far and doubles as the clear key; the backspace beside it repeats
  // while held.
  keypad.add({.kind = EWidget::eButton, .x = 10, .y = 9, .width = 85, .height = 36,
              .look = look(EThreadChartLook::NUMBER), .model = eThreadNumber, .action = eThreadNumberClear});
  keypad.add({.kind = EWidget::eButton, .x = 100, .y = 8, .width = 40, .height = 36,
              .look = look(EThreadChartLook::BACKSPACE), .action = eThreadNumberBackSpace,
              .options = builder::eRepeat});
  // Writes to rows directly, so it needs the keypad's child depth passed in and must stay among
  // the keypad's other children. All its keys send the one action eThreadNumberKey.
  appendDigitKeys(rows, keypad.depth(), {10, 48, 45, 39, 40, 36}, look(EThreadChartLook::DIGIT), eThreadNumberKey);
  // Only turns the deck back to card 0; it carries no action on the typed number.
  keypad.add({.kind = EWidget::eButton, .x = 150, .y = 11, .width = 50, .height = 50,
              .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .shows = {kKeypadDeckKey, 0}});
}

}  // namespace UICMirel1::embroidery
