/*
 * Builds the rows of the information page: the left panel, a deck holding two function grids, and
 * the tab back to the main page. Small helpers make single rows, the append functions place them,
 * and appendInformationPage puts the parts together. All rows go into one shared vector, depth
 * first, and what at, add, deck or container returns is used to place rows inside the one just
 * made. Which controls show is left to the decks and their models, so the order in which a deck's
 * cards are appended is part of the logic.
 */
#include "ui/windows/sewing/info_page.h"

#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/memory_pages.h"
#include "ui/windows/sewing/sewing_rows.h"
#include "ui/windows/sewing/setting_pages.h"

namespace UICMirel1::sewing {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SShows;
using builder::SWidget;

// Decks with this option show the card whose value equals the model's, or the last card if none
// does. The fallback card must therefore be appended last.
constexpr auto kByValueOrLast = UIF::CUIFCardDeck::eByCardValueOrLast;
constexpr std::int32_t kCombinationMode = parameter(PARI::SEW_MODE_IS_COMBINATION);
constexpr std::int32_t kLengthControlMode = parameter(PARI::SEW_LENGTH_CONTROL_MODE);
constexpr std::int32_t kCombinationRepeat = parameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
// The manual-segment model's value while the manual function is on, and
// while tapering is.
constexpr float kManual = 1.0f;
constexpr float kTapering = 2.0f;
constexpr SRect kCell{0, 0, 50, 50};

// The action lists have static storage because setter takes them as a span, which does not own its
// elements; a list local to a function would be gone by the time the rows are read.
constexpr std::array<SAction, 1> kRemove{{{EOn::eClick, eRemovePattern}}};
constexpr std::array<SAction, 1> kCounterOn{{{EOn::eClick, eCounterOn}}};
constexpr std::array<SAction, 1> kRecordingOn{{{EOn::eClick, eRecordingOn}}};
constexpr std::array<SAction, 1> kRecordingOff{{{EOn::eClick, eRecordingOff}}};

constexpr SShows page(std::int32_t card) { return {ePageDeck, card}; }

// A value button that toggles its boolean (step 1 with wrap).
SWidget toggle(ELook which, std::int32_t id, const char* help, std::int32_t enable = ePatternSelectionType) {
  return {.kind = EWidget::eValueButton, .look = look(which), .model = parameter(id), .help = help,
          .enable = enable};
}
// A value button that counts up with wrap; held, it goes to the default.
SWidget counter(ELook which, std::int32_t id, const char* help, std::uint16_t options = builder::eNoOption) {
  return {.kind = EWidget::eValueButton, .look = look(which), .model = parameter(id), .help = help,
          .options = static_cast<std::uint16_t>(options | builder::eLongPress), .enable = ePatternSelectionType};
}
// A control that opens a page of the page deck.
SWidget shortcut(ELook which, std::int32_t model, const char* help, std::int32_t card,
                 std::int32_t enable = builder::kOwn) {
  return {.kind = EWidget::eButton, .look = look(which), .model = model, .help = help, .enable = enable,
          .shows = page(card)};
}
// A control that only sets a parameter (and may open a page after).
SWidget setter(ELook which, const char* help, std::span<const SAction> sets, SShows shows = {}) {
  return {.kind = EWidget::eButton, .look = look(which), .help = help, .enable = ePatternSelectionType,
          .actions = sets, .shows = shows};
}
// An empty card still counts as a card: it keeps the following ones at their index. The value
// matters only in decks that choose by card value.
SWidget blank(std::uint16_t w, std::uint16_t h, float value = 0.0f) {
  return {.kind = EWidget::ePanel, .width = w, .height = h, .look = look(ELook::PLAIN), .value = value};
}
SWidget keyed(SWidget row, std::int32_t key) {
  row.key = key;
  return row;
}
// Adds the container option to a finished row without losing the options it has, so that further
// rows can be placed inside it.
SWidget holding(SWidget row) {
  row.options = static_cast<std::uint16_t>(row.options | builder::eContainer);
  return row;
}

// The shortcuts at the right edge of both grids, and the offset with its
// value times five.
void appendTensionShortcut(const CRows& card) {
  // Both grids use the same cells: columns at x 42, 98, 154 and 210, and rows at y 26, 83, 140 and
  // 197, a step of 57. The four shortcuts at x 210 fill one column, and a change of position here
  // moves the control in both grids.
  card.at({210, 26, 50, 50}, shortcut(ELook::BUTTON_THREADTENSION_VALUE, parameter(PARI::SEW_THREAD_TENSION), "w0230",
                                      kThreadTensionPage));
}
void appendFootShortcut(const CRows& card) {
  card.at({210, 140, 50, 50}, shortcut(ELook::BUTTON_ALERT, eRecommendedFoot, "w0236", kPresserFootPage));
}
void appendPressureShortcut(const CRows& card) {
  card.at({210, 197, 50, 50}, shortcut(ELook::BUTTON_PRESSERFOOTPRESSURE_VALUE,
                                       parameter(PARI::VYX_PRESSER_FOOT_PRESSURE), "w4570", kPressurePage));
}
void appendNeedleShortcut(const CRows& card) {
  card.at({210, 83, 50, 50},
          shortcut(ELook::BUTTON_SECURITY, eSecuritySelected, "w0226", kNeedlePage, ePatternSelectionType));
}
void appendOffsetShortcut(const CRows& card, const SRect& r, const char* help) {
  // The value panel lies inside the button, which is why the shortcut has to be made a container
  // first.
  card.at(r, holding(shortcut(ELook::BUTTON_LMRICON, parameter(PARI::SEW_OFFSET_X), help, kOffsetPage)))
      .add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::VALUE_TOPRIGHT),
            .model = eNeedlePositionTimesFive});
}

// The securing stitches: the button at the end of the combination, or at
// its beginning.
void appendSecuringChoice(const CRows& at, const SRect& r) {
  // Card 0 is the button for the end, card 1 the one for the beginning. Both toggle the same
  // parameter, so changing card alters the picture and not what a press does.
  const CRows choice = at.deck(r, eAtCombinationBegin);
  for (const ELook which : {ELook::BUTTON_SECURING_ATEND, ELook::BUTTON_SECURING}) {
    choice.container(50, 50).at(kCell, toggle(which, PARI::SEW_INSERT_SECURING_STITCHES, "w0229", builder::kOwn));
  }
}

// The size picture: two or three sizes, the current one shown.
void appendSizePicture(const CRows& size) {
  // The outer deck chooses between the set of two and the set of three pictures, the inner one
  // takes the sibling index. With three sizes and index 1, PATTERNSIZE23 shows.
  const CRows sizes = size.deck(kCell, ePatternSizes);
  for (const std::initializer_list<ELook> pictures :
       {std::initializer_list<ELook>{ELook::PATTERNSIZE12, ELook::PATTERNSIZE22},
        std::initializer_list<ELook>{ELook::PATTERNSIZE13, ELook::PATTERNSIZE23, ELook::PATTERNSIZE33}}) {
    const CRows current = sizes.container(50, 50).deck(kCell, parameter(PARI::SEW_PATTERN_SIBLING_INDEX));
    for (const ELook which : pictures) current.add({.kind = EWidget::ePanel, .width = 50, .height = 50,
                                                    .look = look(which)});
  }
}

// The grid for a pattern without the length-control feature.
void appendPatternGrid(const CRows& card) {
  card.at({98, 83, 50, 50}, toggle(ELook::BUTTON_MIRRORLEFT_RIGHT, PARI::SEW_PATTERN_MIRROR_HORIZONTAL, "w0239"));
  card.at({98, 140, 50, 50},
          keyed(toggle(ELook::BUTTON_MIRRORUP_DOWN, PARI::SEW_PATTERN_MIRROR_VERTICAL, "w0238"), eMirrorFavourite));
  card.at({42, 140, 50, 50},
          keyed(counter(ELook::BUTTON_LONGSTITCH, PARI::SEW_SKIP_STITCHES_COUNT, "w0240"), eLongStitchFavourite));
  appendTensionShortcut(card);
  appendFootShortcut(card);
  {
    // In this grid the decks on the combination mode have two cards: first the one for a single
    // pattern, then the one for a combination. Swapping them would offer the delete control
    // outside a combination.
    const CRows securing = card.deck({42, 26, 50, 50}, kCombinationMode);
    appendSecuringChoice(securing.container(50, 50), kCell);
    securing.container(50, 50).at(kCell, {.kind = EWidget::eButton, .look = look(ELook::BUTTON_DELETE_FIXED),
                                          .model = kCombinationRepeat, .help = "w0251", .options = builder::eRepeat,
                                          .enable = ePatternSelectionType, .actions = kRemove});
  }
  {
    const CRows repeat = card.deck({98, 26, 50, 50}, kCombinationMode);
    // The counter is given the container option so that the remainder can sit inside it; counter
    // adds the long press to that option and does not replace it.
    repeat.container(50, 50)
        .at(kCell, counter(ELook::BUTTON_PATTERNEND_X, PARI::SEW_PATTERN_REPEAT_COUNT, "w0200", builder::eContainer))
        .add({.kind = EWidget::ePanel, .x = 19, .y = 14, .width = 20, .height = 21, .look = look(ELook::SLASH_VALUE),
              .model = parameter(PARI::SEW_PATTERN_REPEAT_REMAINDER)});
    repeat.container(50, 50).at(
        kCell, shortcut(ELook::BUTTON_SEWCOMBIADD_FIXED, builder::kOwn, "w4886", kCombinationUtilityPage));
  }
  appendNeedleShortcut(card);
  appendOffsetShortcut(card, {42, 83, 50, 50}, "w4876");
  {
    const CRows combination = card.deck({154, 26, 50, 50}, kCombinationMode);
    // A single pattern has nothing in this cell. Without the blank the combination shortcut would
    // become card 0 and show in the wrong mode.
    combination.add(blank(50, 50));
    combination
        .add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::PLAIN), .help = "w4887",
              .options = builder::eContainer})
        .at(kCell, shortcut(ELook::BUTTON_SEWCOMBIALL, kCombinationRepeat, nullptr, kCombinationEditPage));
  }
  // The balance control exists in both grids, and each has its own key, as both are built into the
  // same tree. The two keys stand for the same favourite function.
  card.at({98, 197, 50, 50},
          keyed(shortcut(ELook::BUTTON_BALANCE, eBalanced, "w0227", kBalancePage), eBalanceFavourite));
  {
    const CRows counting = card.deck({155, 197, 50, 50}, kCombinationMode);
    counting.container(50, 50).at(kCell,
                                  toggle(ELook::BUTTON_STITCHCOUNTER, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, "w0232"));
    counting.add(blank(50, 50));
  }
  // Shares its cell with the stitch counter deck above and is appended after it. The button steps
  // the sibling index, and the picture deck inside it follows the same parameter.
  appendSizePicture(
      card.at({154, 197, 50, 50}, counter(ELook::BUTTON, PARI::SEW_PATTERN_SIBLING_INDEX, "w0316", builder::eContainer)));
  card.at({42, 197, 50, 50},
          toggle(ELook::BUTTON_SWG_PERMANENT_REVERSE, PARI::SEW_PERMANENT_REVERSE_ITERATION, "w4569", builder::kOwn));
  appendPressureShortcut(card);
}

// A card of the radio column: the four marks, the one at the row shown on
// (none: no mark on).
void appendRadios(const CRows& column, float value, int on) {
  // The marks are 57 apart like the grid's rows. The column starts at y 25, so the mark at 58 lies
  // at 83, beside the length control. The argument must equal one of the four positions exactly,
  // otherwise all marks stay off.
  const CRows card = column.container(40, 223, ELook::PLAIN, value);
  for (const int y : {1, 58, 115, 172}) {
    card.add({.kind = EWidget::ePanel, .y = static_cast<std::int16_t>(y), .width = 40, .height = 50,
              .look = look(y == on ? ELook::RADIO_ON : ELook::RADIO_OFF)});
  }
}

// The length control's two pictures by whether the pattern is a darning
// stitch: the cutting space length or the darning length with its value.
void appendLengthValue(const CRows& modes, float mode, ELook darningLook) {
  // Card 0 is the cutting space length and card 1 the darning length. Either button switches the
  // recording off and opens the same page; only the picture and the parameter shown differ.
  const CRows darning = modes.container(50, 50, ELook::PLAIN, mode).deck(kCell, eIsDarningStitch);
  for (const auto& [id, which] : {std::pair{PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                                            ELook::BUTTON2_SWG_CUTTING_SPACE_LENGTH_VALUE},
                                  std::pair{PARI::SEW_PATTERN_DARNING_LENGTH, darningLook}}) {
    darning.container(50, 50).at(kCell, {.kind = EWidget::eButton, .look = look(which), .model = parameter(id),
                                         .help = "w0286", .enable = ePatternSelectionType,
                                         .actions = kRecordingOff, .shows = page(kCuttingLengthPage)});
  }
}

// The grid of a pattern with the length-control feature.
void appendLengthControlGrid(const CRows& grid) {
  {
    const CRows column = grid.deck({39, 25, 40, 223}, eManualSegmentFeature, kByValueOrLast);
    // The manual function takes precedence over the length-control mode: at value 1 the mark at
    // 115 is on, in line with the manual control at y 140, whatever the mode is. Otherwise the
    // last card shows and the mode decides.
    appendRadios(column, kManual, 115);
    const CRows modes = column.container(40, 223).deck({0, 0, 40, 223}, kLengthControlMode, kByValueOrLast);
    // Each mode marks the control it belongs to: 5 the recording, 1 the length, and both 3 and 2
    // the stitch counter, at 172 + 25 = 197.
    for (const auto& [mode, on] : {std::pair{1.0f, 58}, std::pair{5.0f, 1}, std::pair{3.0f, 172},
                                   std::pair{2.0f, 172}}) {
      appendRadios(modes, mode, on);
    }
    // Comes last as the fallback, so a mode not listed above, 0 for example, shows no marks at
    // all.
    modes.add(blank(40, 223, 200.0f));
  }
  grid.at({154, 83, 50, 50}, shortcut(ELook::BUTTON_SWG_CUTTING_SPACE_WIDTH_VALUE,
                                      parameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH), "w4605", kCuttingWidthPage));
  grid.at({154, 197, 50, 50},
          keyed(shortcut(ELook::BUTTON_BALANCE, eBalanced, "w0227", kBalancePage), eLengthControlBalanceFavourite));
  grid.at({78, 140, 50, 50}, toggle(ELook::BUTTON2_MANUALBUTTONHOLE, PARI::SEW_MANUAL_IS_ACTIVE, "w0321"));
  appendSecuringChoice(grid, {154, 26, 50, 50});
  appendOffsetShortcut(grid, {154, 140, 50, 50}, "w0230");
  {
    const CRows counting = grid.deck({78, 197, 50, 50}, eManualSegmentFeature, kByValueOrLast);
    // While the manual function is on, the counter, recording and length controls send a fixed
    // action; the other cards of the counter and recording decks toggle a parameter instead.
    counting.container(50, 50, ELook::PLAIN, kManual).at(kCell, setter(ELook::BUTTON_STITCHCOUNTER, "w0232", kCounterOn));
    const CRows modes = counting.container(50, 50).deck(kCell, kLengthControlMode, kByValueOrLast);
    // The card of mode 2 is last and so also serves the modes without a card here, such as 1 and
    // 5. In the reverse order these would show the picture of mode 3.
    for (const auto& [mode, which] : {std::pair{3.0f, ELook::BUTTONSEL2_STITCHCOUNTERAUTO},
                                      std::pair{2.0f, ELook::BUTTON2_STITCHCOUNTER}}) {
      modes.container(50, 50, ELook::PLAIN, mode).at(kCell, toggle(which, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, "w0232"));
    }
  }
  {
    const CRows recording = grid.deck({78, 26, 50, 50}, eManualSegmentFeature, kByValueOrLast);
    recording
        .add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::PLAIN), .help = "w4931",
              .value = kManual, .options = builder::eContainer})
        .at(kCell, setter(ELook::BUTTON_RECORDING, "w4931", kRecordingOn));
    recording.container(50, 50).at(kCell, toggle(ELook::BUTTON2_RECORDING, PARI::SEW_LMS_IS_ACTIVE, "w4931"));
  }
  {
    const CRows length = grid.deck({78, 83, 50, 50}, eManualSegmentFeature, kByValueOrLast);
    length.container(50, 50, ELook::PLAIN, kManual)
        .at(kCell, setter(ELook::BUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED, "w0286", kRecordingOff,
                          page(kCuttingLengthPage)));
    const CRows modes = length.container(50, 50).deck(kCell, kLengthControlMode, kByValueOrLast);
    // Modes 1 and 5 differ only in the darning picture. The remaining modes, 2 and 3 among them,
    // get the fixed picture of the last card, which shows no length.
    appendLengthValue(modes, 1.0f, ELook::BUTTONSEL2_SWG_DARNING_STITCH_VALUE);
    appendLengthValue(modes, 5.0f, ELook::BUTTON2_SWG_DARNING_STITCH_VALUE);
    modes.container(50, 50, ELook::PLAIN, 200.0f)
        .at(kCell, {.kind = EWidget::eButton, .look = look(ELook::BUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED),
                    .model = parameter(PARI::SEW_LMS_IS_ACTIVE), .help = "w0286", .enable = ePatternSelectionType,
                    .actions = kRecordingOff, .shows = page(kCuttingLengthPage)});
  }
}

}  // namespace

// Appends to the rows already there and leaves them as they are. Positions inside the feature deck
// are relative to its left edge at 200, so a shortcut at x 210 lies at 410 on the page.
void appendInformationPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows info(rows, depth);
  appendLeftPanel(rows, depth);
  // Card 0 is the grid without the length-control feature and card 1 the one with it, so the two
  // containers must stay in this order.
  const CRows features = info.deck({200, 0, 280, 272}, eHasLengthControlFeature);
  appendPatternGrid(features.container(280, 272));
  {
    const CRows card = features.container(280, 272);
    appendTensionShortcut(card);
    // The inner deck is only 209 wide and ends before the shortcut column at 210. The shortcuts
    // are placed on the outer card, so they remain when tapering hides the grid.
    const CRows manual = card.deck({0, 0, 209, 272}, eManualSegmentFeature, kByValueOrLast);
    // Only the value 2 selects this blank; every other value falls to the last card, the grid.
    manual.add(blank(209, 272, kTapering));
    appendLengthControlGrid(manual.container(209, 272));
    appendFootShortcut(card);
    appendPressureShortcut(card);
    appendNeedleShortcut(card);
  }
  // The tab reaches 30 into the feature deck, from 200 to 230, and is appended after it. The grids
  // begin at 39 or further right, so their controls stay clear of it. A click on the inner button
  // shows card 0 of the main page deck.
  info.add({.kind = EWidget::ePanel, .x = 144, .y = 101, .width = 86, .height = 69,
            .look = look(ELook::STITCHINFOCOMBI), .help = "w4860", .options = builder::eContainer})
      .add({.kind = EWidget::eButton, .x = 38, .y = 2, .width = 44, .height = 61, .look = look(ELook::PLAIN_SELECTABLE),
            .help = "w4861", .options = builder::eContainer, .shows = {eMainPageDeck, 0}})
      .add({.kind = EWidget::ePanel, .width = 44, .height = 61, .look = look(ELook::BACK_I_SMALL),
            .model = eAttributesChanged});
}

}  // namespace UICMirel1::sewing
