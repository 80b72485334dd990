/*
 * Builds the widget rows of the sewing window's left side: the panel, the info control and the
 * return panel. Rows go through CRows into one flat vector whose depths tie them to a parent
 * above, so a card gets its children before the next card is appended. In appendLeftPanel nested
 * decks pick the visible card: combination mode, then the length-control feature, then the width
 * class or the manual-segment feature. appendSingleLayout turns one of four SLayout tables into a
 * single-pattern card; appendCombinationLayout lists its rows directly. The small functions
 * returning an SWidget hold what both share and leave the rectangle to the caller.
 */
#include "ui/windows/sewing/left_panel.h"

#include <array>
#include <tuple>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/sewing/memory_pages.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_rows.h"
#include "ui/windows/sewing/setting_pages.h"

namespace UICMirel1::sewing {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SShows;
using builder::SWidget;

// Read in appendLengthDisplay alone, to decide on the repeat counter, the help text and the mode
// deck; the other differences between layouts are data in SLayout. A new kind counts there as
// neither narrow nor wide and so gets no counter.
enum class ELayout : std::uint8_t { eNarrow, eWide, eManualSegment, eLengthControl };

// One single-pattern layout: the card value that picks it and where each
// control lies.
struct SLayout {
  ELayout kind;
  // Compared with the model of the deck the layout is appended to, so its meaning depends on that
  // deck: 5.5 and 9 are width classes, 1 and 0 are values of the manual-segment feature.
  float cardValue;
  SRect lengthDeck;
  SRect quickReverse;
  SRect fabric;
  ELook fabricLook;
  SRect previewStrip;
  SRect stitchPreview;
  // Takes the place of stitchPreview in kManualSegment; the other three tables leave it {}.
  SRect manualPreview;
  SRect needleBar;
  SRect foot;
  ELook footLook;
  SRect needleIndicator;
  SRect footArea;
  SRect feedDog;
  SRect patternBegin;
  SRect breakAtEnd;
  // This and the three rectangles after it are filled in kManualSegment and {} in the other
  // tables, while kManualSegment leaves patternBegin and breakAtEnd {}.
  SRect manualButtonhole;
  SRect patternNumber;
  SRect nextPattern;
  SRect previousPattern;
};

// The values are positional: a field inserted or moved in SLayout has to be matched in all four
// tables, and two exchanged SRect values would still compile and put controls in each other's
// place.
constexpr SLayout kNarrow{ELayout::eNarrow, 5.5f, {2, 56, 70, 135}, {18, 190, 45, 45}, {80, 65, 83, 62},
                          ELook::FABRIC_FUSS_SINGLE_5MM, {100, 83, 42, 10}, {102, 42, 38, 229}, {},
                          {105, 90, 29, 7}, {106, 55, 41, 25}, ELook::VALUE_RIGHT_A140, {97, 49, 59, 45},
                          {82, 55, 80, 77}, {18, 218, 50, 50}, {86, 145, 73, 66}, {98, 215, 48, 48}, {}, {}, {}, {}};
// The left column equals that of kNarrow; the stitch area is wider about the same middle. The
// stitch preview, for example, has its centre at 102 + 38 / 2 = 121 in kNarrow and at 92 + 57 / 2
// = 120.5 here.
constexpr SLayout kWide{ELayout::eWide, 9.0f, {2, 56, 70, 135}, {18, 190, 45, 45}, {80, 56, 83, 84},
                        ELook::FABRIC_FUSS_SINGLE_9MM, {89, 82, 63, 14}, {92, 41, 57, 229}, {},
                        {97, 92, 48, 16}, {115, 55, 41, 25}, ELook::VALUE_RIGHT_A153, {97, 50, 59, 45},
                        {80, 60, 80, 77}, {18, 218, 50, 50}, {86, 145, 73, 66}, {97, 216, 48, 48}, {}, {}, {}, {}};
// The feed dog lies at x 8 instead of 18 to leave room for the previous-pattern arrow: 8 + 50 = 58
// ends just before the arrow's 60, whereas 18 + 50 = 68 would run into it.
constexpr SLayout kManualSegment{
    ELayout::eManualSegment, 1.0f, {2, 56, 70, 135}, {18, 180, 45, 45}, {80, 56, 83, 84}, ELook::FABRIC_FUSS_SINGLE_9MM,
    {90, 82, 59, 14}, {}, {90, 85, 61, 183}, {97, 92, 48, 16}, {115, 55, 41, 25}, ELook::VALUE_RIGHT_A127,
    {97, 50, 59, 45}, {80, 60, 80, 77}, {8, 218, 50, 50}, {}, {}, {83, 188, 75, 29}, {103, 212, 36, 45},
    {133, 218, 50, 50}, {60, 218, 50, 50}};
// The length deck is 74 wide, not 70, because its third card holds the mode deck of
// appendLengthControlModes, whose cards are 74 wide.
constexpr SLayout kLengthControl{
    ELayout::eLengthControl, 0.0f, {2, 56, 74, 135}, {18, 190, 45, 45}, {80, 56, 83, 84}, ELook::FABRIC_FUSS_SINGLE_9MM,
    {90, 82, 59, 14}, {92, 41, 57, 230}, {}, {97, 92, 48, 16}, {115, 55, 41, 25}, ELook::VALUE_RIGHT_A153,
    {97, 50, 59, 45}, {80, 60, 80, 77}, {18, 218, 50, 50}, {86, 145, 73, 66}, {98, 216, 48, 48}, {}, {}, {}, {}};

// The pages the panel's controls open.
constexpr std::int32_t kCuttingSpacePage = 8;
constexpr std::int32_t kInformationPage = 1;
// A card number means something only together with its deck: kCuttingSpacePage is used with
// page(), kInformationPage with mainPage(). Exchanging the helpers compiles but names a card of
// the other deck.
constexpr SShows page(std::int32_t card) { return {ePageDeck, card}; }
constexpr SShows mainPage(std::int32_t card) { return {eMainPageDeck, card}; }

// The kit style bits the previews read, the value of the tall preview (the
// current pattern's vertical offset) and of the others (none).
constexpr std::uint32_t kPreviewStripStyle = 0x4002;
constexpr std::uint32_t kStitchPreviewStyle = 0x401;
constexpr std::uint32_t kManualPreviewStyle = 0x411;
constexpr std::uint32_t kCombinationStripStyle = 0x105;
constexpr std::uint32_t kPatternNumberStyle = 0x4000;
constexpr std::uint32_t kInfoButtonStyle = 0x2001;
constexpr float kStitchPreviewOffset = 46.0f;
constexpr float kNoOffset = -1.0f;
// The needle position's indicator: the bar moves the sibling of this id, and
// after each change the indicator shows its pressed look this long.
constexpr std::uint16_t kNeedleIndicatorId = 1;
constexpr std::int32_t kNeedleIndicatorMs = 1000;
// Both arrows of the selected pattern carry this id, so it does not tell next from previous; the
// sign of their step does.
constexpr std::uint16_t kPatternButtonId = 0x4000;
// The quick-reverse pictures alternate every 16 ticks.
constexpr std::int32_t kQuickReversePeriod = 16;

// Each push on show has its pop on hide. A knob added to one half needs its partner in the other,
// or showing and hiding the panel would no longer balance.
constexpr std::array<SAction, 4> kKnobs{{{EOn::eShow, ePushWidthKnob},
                                         {EOn::eShow, ePushLengthKnob},
                                         {EOn::eHide, ePopWidthKnob},
                                         {EOn::eHide, ePopLengthKnob}}};
constexpr std::array<SAction, 1> kRewind{{{EOn::eClick, eRewindToStart}}};
// One click runs both actions, listed with the rewind first. The begin button of the
// single-pattern layouts uses kRewind, which lacks the positioning.
constexpr std::array<SAction, 2> kToCombinationBegin{{{EOn::eClick, eRewindToStart}, {EOn::eClick, ePositionToBegin}}};
// The selection hangs on the press, not on the click, so it comes before the moves of the same
// touch.
constexpr std::array<SAction, 2> kStrip{{{EOn::ePress, eSelectPatternAt}, {EOn::eMove, eMoveCombination}}};

// Like the helpers below it sets no rectangle; at() supplies it, here 20, 3 in the single-pattern
// layouts and 3, 2 in the combination layout.
SWidget needleStop() {
  return {.kind = EWidget::eValueButton, .look = look(ELook::NEEDLEDOWN_UP),
          .model = parameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP), .help = "w4885"};
}
SWidget stitchWidth() {
  return {.kind = EWidget::eButton, .look = look(ELook::BUTTONSW2_VALUE), .model = eStitchWidth, .help = "w4795",
          .shows = page(kStitchWidthPage)};
}
SWidget overallLength(const char* help) {
  return {.kind = EWidget::eButton, .look = look(ELook::BUTTONSL2_VALUE), .model = eOverallLength, .help = help,
          .shows = page(kStitchLengthPage)};
}
// The look is a parameter because the combination layout passes the left-hand variant for its
// narrower, 62 pixel column; the single-pattern layouts take the default.
SWidget stitchLength(const char* help, ELook which = ELook::STITCHLENGTHICON_VALUE) {
  return {.kind = EWidget::eButton, .look = look(which), .model = eStitchLength, .help = help,
          .shows = page(kStitchLengthPage)};
}
SWidget feedDog() {
  return {.kind = EWidget::eButton, .look = look(ELook::FEEDDOGDOWN), .model = parameter(PARI::VYX_FEED_DOG_IS_UP),
          .help = "w4934", .shows = page(kFeedDogPage)};
}

// The length-control mode deck: a card per mode of parameter 82, the last
// (the overall length) for every mode without a card of its own.
void appendLengthControlModes(const CRows& at) {
  // Cards are found by value, so their order is free except for the end: mode 4, for instance,
  // matches none of them and gets the card appended last, the one valued 200. A card for a further
  // mode has to go before that one, or it would become the fallback itself.
  const CRows cards = at.deck({0, 0, 74, 79}, parameter(PARI::SEW_LENGTH_CONTROL_MODE),
                              UIF::CUIFCardDeck::eByCardValueOrLast);
  // Makes the row a button and fills in the information page where no target deck was named. The
  // cutting-space and darning rows below bring their own page and keep it.
  const auto modeButton = [](SWidget row) {
    row.kind = EWidget::eButton;
    if (row.shows.deck == 0) row.shows = mainPage(kInformationPage);
    return row;
  };
  // A bare touch area without help or model, copied into the cards for modes 5, 2, 6 and 7; the
  // picture comes from the card's own look. Since it names no target, modeButton sends it to the
  // information page.
  const SWidget recorder = modeButton({.x = 2, .y = 6, .width = 64, .height = 64, .look = look(ELook::PLAIN_SELECTABLE)});
  {
    // This inner deck gets no card values, so the order of the lengths in the loop decides: the
    // cutting-space length is the first card, the darning length the second. The buttons are
    // themselves the cards, without a container around them.
    const CRows darning = cards.container(74, 79, ELook::PLAIN, 1.0f).deck({0, 0, 74, 79}, eIsDarningStitch);
    for (const std::int32_t length : {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_PATTERN_DARNING_LENGTH}) {
      darning.add(modeButton({.x = 5, .width = 70, .height = 79, .look = look(ELook::BUTTONSLAUTO_VALUE),
                              .model = parameter(length), .help = "w4933", .shows = page(kCuttingSpacePage)}));
    }
  }
  {
    // A copy, because the help text belongs to mode 5 alone and must not reach the other cards
    // that use recorder.
    SWidget row = recorder;
    row.help = "w4932";
    cards.container(74, 79, ELook::RECORDING, 5.0f).add(row);
  }
  cards.container(74, 79, ELook::PLAIN, 3.0f)
      .add(modeButton({.x = 5, .width = 70, .height = 79, .look = look(ELook::BUTTONSLAUTO123_VALUE),
                       .model = eOverallLengthText, .help = "w4933"}));
  cards.container(74, 79, ELook::STITCHCOUNTER, 2.0f).add(recorder);
  cards.container(74, 79, ELook::RECORDING, 6.0f).add(recorder);
  // Written out instead of using container() since this card also shows a value, the tapering
  // length, and so needs a model; eContainer lets it take the touch area as a child.
  cards
      .add({.kind = EWidget::ePanel, .width = 74, .height = 79, .look = look(ELook::TAPERING_LENGTH_VALUE),
            .model = parameter(PARI::SEW_PATTERN_TAPERING_LENGTH), .value = 7.0f, .options = builder::eContainer})
      .add(recorder);
  // Has to stay the last card of the deck. Its value is not what brings it up for an unlisted
  // mode, its position is.
  cards.container(74, 79, ELook::PLAIN, 200.0f)
      .add(modeButton({.x = 15, .width = 50, .height = 79, .look = look(ELook::BUTTONSL2_VALUE),
                       .model = eOverallLengthText, .help = "w4794"}));
}

// The length display deck of a single-pattern layout (parameter 555: the
// overall length, the stitch length, or both).
void appendLengthDisplay(const CRows& at, const SLayout& layout) {
  // The three cards carry no values and are told apart by their order: overall length, stitch
  // length, both.
  const CRows cards = at.deck(layout.lengthDeck, parameter(PARI::SEW_SHOW_LENGTH_TYPE));
  // Ends at y 80 + 50 = 130, inside the deck's height of 135 and below the length button, which
  // ends at 79. The third card has no space for it, as its stitch length button takes y 81 to 131.
  const SWidget repeatCounter{.kind = EWidget::eButton, .x = 14, .y = 80, .width = 50, .height = 50,
                              .look = look(ELook::PATTERNEND_X), .model = parameter(PARI::SEW_PATTERN_REPEAT_REMAINDER),
                              .help = "w0200", .shows = mainPage(kInformationPage)};
  const bool counted = layout.kind == ELayout::eNarrow || layout.kind == ELayout::eWide;
  const std::uint16_t w = layout.lengthDeck.w;
  const std::uint16_t h = layout.lengthDeck.h;
  {
    const CRows card = cards.container(w, h);
    card.at({15, 0, 50, 79}, overallLength("w4954"));
    if (counted) card.add(repeatCounter);
  }
  {
    const CRows card = cards.container(w, h);
    card.at({2, 0, 68, 79}, stitchLength("w4794"));
    if (counted) card.add(repeatCounter);
  }
  const CRows both = cards.container(w, h);
  const char* help = layout.kind == ELayout::eNarrow || layout.kind == ELayout::eWide ? "w0257" : "w4794";
  // With length control the mode deck replaces the plain overall length. It lies at 0, 0 and is 79
  // high, so the stitch length at y 81 clears it in both branches.
  if (layout.kind == ELayout::eLengthControl) {
    both.at({2, 81, 68, 50}, stitchLength(help));
    appendLengthControlModes(both);
  } else {
    both.at({15, 0, 50, 79}, overallLength(help));
    both.at({2, 81, 68, 50}, stitchLength(help));
  }
}

// The quick-reverse indicator: two pictures that alternate while a reverse
// is asked for (parameter 20 at 0), nothing otherwise.
void appendQuickReverse(const CRows& at, const SRect& r) {
  // Matching is by value without a fallback, so a value other than 0 or 1 finds no card here.
  const CRows cards = at.deck(r, parameter(PARI::SEW_SEGMENT_CHANGE), UIF::CUIFCardDeck::eByCardValue);
  // The inner deck has no model; autoAdvance turns its two pictures, which makes a full cycle of 2
  // * 16 = 32 ticks. It sits inside the card for 0 so that the outer deck decides whether it is
  // seen.
  const CRows pictures =
      cards.container(r.w, r.h, ELook::PLAIN, 0.0f)
          .add({.kind = EWidget::eCardDeck, .width = r.w, .height = r.h, .look = look(ELook::PLAIN),
                .options = builder::eContainer, .cards = builder::kCountCards, .autoAdvance = kQuickReversePeriod});
  pictures.add({.kind = EWidget::ePanel, .width = r.w, .height = r.h, .look = look(ELook::QUICKREVERSEREQUESTED1)});
  pictures.add({.kind = EWidget::ePanel, .width = r.w, .height = r.h, .look = look(ELook::QUICKREVERSEREQUESTED2)});
  // The empty picture is a card in its own right: it gives the value 1 something to select.
  cards.add({.kind = EWidget::ePanel, .width = r.w, .height = r.h, .look = look(ELook::PLAIN), .value = 1.0f});
}

// Appends one card that is complete for its layout. Each rectangle of the table is handed to at()
// without a test here, including those left {}, so a control is dropped from a layout through its
// table and not by a branch in this function.
void appendSingleLayout(const CRows& deck, const SLayout& layout) {
  const CRows at = deck.container(200, 272, ELook::PLAIN, layout.cardValue);
  at.at({20, 3, 50, 50}, needleStop());
  at.at({79, 2, 84, 50}, stitchWidth());
  appendLengthDisplay(at, layout);
  appendQuickReverse(at, layout.quickReverse);
  at.at(layout.fabric, {.kind = EWidget::ePanel, .look = look(layout.fabricLook)});
  at.at(layout.previewStrip, {.kind = EWidget::ePanel, .look = look(ELook::PLAIN), .model = eCombinationPreview,
                              .kitStyle = kPreviewStripStyle});
  at.at(layout.stitchPreview, {.kind = EWidget::ePanel, .look = look(ELook::FRAME_GREY98), .model = eCombinationPreview,
                               .value = kStitchPreviewOffset, .kitStyle = kStitchPreviewStyle});
  at.at(layout.manualPreview, {.kind = EWidget::ePanel, .look = look(ELook::FRAME_GREY98), .model = eSelectedPattern,
                               .value = kNoOffset, .kitStyle = kManualPreviewStyle});
  // The bar works on the needle offset, while the indicator below reads a different model and is
  // tied to the bar through knobId and widgetId. Both have to remain children of the same row, and
  // no other sibling may take the id.
  at.at(layout.needleBar, {.kind = EWidget::eBarGraph, .look = look(ELook::PLAIN_SELECTABLE),
                           .model = parameter(PARI::SEW_OFFSET_X), .help = "w0336", .options = builder::eSlider,
                           .knobId = kNeedleIndicatorId});
  at.at(layout.foot, {.kind = EWidget::ePanel, .look = look(layout.footLook),
                      .model = parameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION)});
  at.at(layout.needleIndicator, {.kind = EWidget::ePanel, .look = look(ELook::LMRICON_PRESSED),
                                 .model = eNeedlePositionTimesFive, .widgetId = kNeedleIndicatorId,
                                 .pressedTime = kNeedleIndicatorMs});
  // Covers the foot picture and the needle bar: in kNarrow it spans x 82 to 162 and y 55 to 132,
  // and the bar at 105, 90, 29, 7 lies wholly inside. Check that overlap before changing the size
  // or the order of these rows.
  at.at(layout.footArea, {.kind = EWidget::eButton, .look = look(ELook::PLAIN), .help = "w4908",
                          .shows = page(kPresserFootPage)});
  at.at(layout.feedDog, feedDog());
  at.at(layout.patternBegin, {.kind = EWidget::eButton, .look = look(ELook::PATTERNBEGINBIG_VALUE),
                              .model = ePositionAtCombiBegin, .help = "w0245", .enable = ePatternSelectionType,
                              .actions = kRewind});
  at.at(layout.breakAtEnd, {.kind = EWidget::ePanel, .look = look(ELook::PATTERN_END_SELECTED),
                            .model = parameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)});
  at.at(layout.manualButtonhole, {.kind = EWidget::ePanel, .look = look(ELook::MANUALBUTTONHOLE)});
  at.at(layout.patternNumber, {.kind = EWidget::ePanel, .look = look(ELook::VALUE_BOLD),
                               .model = eSelectedPatternNumber, .kitStyle = kPatternNumberStyle});
  // The steps are written as floats because all tuples in the list must have the same type; 1
  // beside -1.0f would not compile.
  for (const auto& [r, step, which] : {std::tuple{layout.nextPattern, 1.0f, ELook::SCROLLRIGHT},
                                       std::tuple{layout.previousPattern, -1.0f, ELook::SCROLLLEFT}}) {
    at.at(r, {.kind = EWidget::eValueButton, .look = look(which), .model = eSelectedPattern,
              .options = builder::eRepeat, .widgetId = kPatternButtonId, .step = step});
  }
}

void appendCombinationLayout(const CRows& deck) {
  // The wrappers all start at 0, 0 and measure 200 x 272, so the coordinates below are still those
  // of the panel. The outermost is spelled out because it carries the actions.
  const CRows at = deck.add({.kind = EWidget::ePanel, .width = 200, .height = 272, .look = look(ELook::PLAIN),
                             .options = builder::eContainer, .actions = kPatternTypeIcons})
                       .deck({0, 0, 200, 272}, builder::kOwn)
                       .container(200, 272)
                       .container(200, 272);
  at.at({3, 2, 50, 50}, needleStop());
  at.at({51, 0, 76, 48}, stitchWidth());
  at.at({132, 8, 50, 45}, {.kind = EWidget::eButton, .look = look(ELook::SCROLLUPTOP_VALUE),
                           .model = ePositionAtCombiBegin, .help = "w4889", .enable = ePatternSelectionType,
                           .actions = kToCombinationBegin});
  for (const auto& [r, step, which, help] :
       {std::tuple{SRect{132, 59, 50, 45}, -1.0f, ELook::SCROLLUP, "w4590"},
        std::tuple{SRect{132, 167, 50, 45}, 1.0f, ELook::SCROLLDOWN, "w4589"}}) {
    at.at(r, {.kind = EWidget::eValueButton, .look = look(which), .model = ePatternPosition, .help = help,
              .options = kRepeatNoWrap, .enable = ePatternSelectionType, .step = step});
  }
  // Unlike the two arrows, which add -1 or 1 to ePatternPosition, this button sets a fixed value
  // and therefore reaches the end in one touch from any position.
  at.at({132, 218, 50, 45}, {.kind = EWidget::eValueButton, .look = look(ELook::SCROLLDOWNBOTTOM),
                             .model = ePositionToLast, .help = "w4890",
                             .options = kRepeatNoWrap, .enable = ePatternSelectionType,
                             .buttonMode = UIF::CUIFValueButton::eModeSetFixed, .fixedValue = kCombinationEnd});
  at.at({6, 55, 58, 40}, {.kind = EWidget::eButton, .look = look(ELook::PRESSERFOOT_SMALL_VALUE),
                          .model = parameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION), .help = "w4908",
                          .shows = page(kPresserFootPage)});
  {
    const CRows strip = at.add({.kind = EWidget::eButton, .x = 65, .y = 44, .width = 48, .height = 225,
                                .look = look(ELook::FRAME_GREY98), .model = eCombinationPreview, .value = kNoOffset,
                                .options = builder::eContainer, .kitStyle = kCombinationStripStyle,
                                .enable = ePatternSelectionType, .actions = kStrip});
    // Both marks use the same picture in the same place, so a break of the combination and one of
    // the pattern look alike, and with both set they coincide. Coordinates are relative to the
    // strip: 3, 176 is 68, 220 on the panel.
    for (const std::int32_t pause :
         {PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END}) {
      strip.at({3, 176, 45, 45},
               {.kind = EWidget::ePanel, .look = look(ELook::PATTERN_END_SELECTED), .model = parameter(pause)});
    }
  }
  {
    // Uses the same parameter as the single-pattern length deck, so it needs three cards in the
    // same order. The third, for both lengths at once, is left empty; it is appended for its place
    // in the deck, and its result is discarded.
    const CRows cards = at.deck({0, 98, 62, 83}, parameter(PARI::SEW_SHOW_LENGTH_TYPE));
    cards.container(62, 83).at({4, 0, 50, 79}, overallLength("w4794"));
    cards.container(62, 83).at({0, 0, 62, 79}, stitchLength("w4794", ELook::STITCHLENGTHICON_VALUE_LEFT));
    (void)cards.container(62, 83);
  }
  at.at({6, 228, 50, 43}, feedDog());
  at.at({5, 179, 50, 50}, {.kind = EWidget::eButton, .look = look(ELook::PATTERNEND_X),
                           .model = parameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER), .help = "w0200",
                           .shows = page(kCombinationEditPage)});
}

}  // namespace

void appendLeftPanel(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows panel = CRows(rows, depth).container(200, 272);
  // The knob actions sit on the row around all the decks, so switching between single-pattern and
  // combination cards does not by itself hide the row they belong to.
  const CRows modes = panel
                          .add({.kind = EWidget::ePanel, .width = 200, .height = 272, .look = look(ELook::PLAIN),
                                .options = builder::eContainer, .actions = kKnobs})
                          .deck({0, 0, 200, 272}, parameter(PARI::SEW_MODE_IS_COMBINATION));
  // First card: no length-control feature, with the width classes inside. The second card,
  // appended below, holds the segment layouts.
  const CRows lengthFeature = modes.container(200, 272).deck({0, 0, 200, 272}, eHasLengthControlFeature);
  // By value without a fallback: class 11 equals neither 5.5 nor 9, and the panel stays empty
  // there.
  const CRows widthClass =
      lengthFeature.container(200, 272).deck({0, 0, 200, 272}, eWidthClass, UIF::CUIFCardDeck::eByCardValue);
  appendSingleLayout(widthClass, kNarrow);
  appendSingleLayout(widthClass, kWide);
  // Here the last card is the fallback, so kLengthControl has to be appended after kManualSegment;
  // in the reverse order any value without a card would show the manual segment.
  const CRows segment = lengthFeature.container(200, 272)
                            .deck({0, 0, 200, 272}, eManualSegmentFeature, UIF::CUIFCardDeck::eByCardValueOrLast);
  appendSingleLayout(segment, kManualSegment);
  appendSingleLayout(segment, kLengthControl);
  // Goes back to the outermost deck as its second card, and so must come after everything that
  // belongs to the first.
  appendCombinationLayout(modes);
}

// The three rows are nested, each add() continuing inside the row before it, so positions add up:
// the button is at 144 + 39 = 183, 101 + 4 = 105 and the icon at 193, 114. The icon is a child of
// the button, not a neighbour.
void appendInfoControl(std::vector<SWidget>& rows, std::uint8_t depth) {
  CRows(rows, depth)
      .add({.kind = EWidget::ePanel, .x = 144, .y = 101, .width = 89, .height = 71, .look = look(ELook::STITCHINFOCOMBI),
            .help = "w4860", .options = builder::eContainer})
      .add({.kind = EWidget::eButton, .x = 39, .y = 4, .width = 44, .height = 61,
            .look = look(ELook::PLAIN_SELECTABLE), .options = builder::eContainer, .kitStyle = kInfoButtonStyle,
            .shows = mainPage(kInformationPage)})
      .add({.kind = EWidget::ePanel, .x = 10, .y = 9, .width = 26, .height = 42, .look = look(ELook::I_BIG),
            .model = eAttributesChanged});
}

// Icon and button are siblings that overlap: the button at 34, 1 with 50 x 66 encloses the icon at
// 38, 2 with 45 x 64, the default height. A taller icon than that would reach below the button.
void appendReturnPanel(std::vector<SWidget>& rows, std::uint8_t depth, const SReturnPanel& panel) {
  const CRows in = CRows(rows, depth).add({.kind = EWidget::ePanel, .x = 144, .y = 101, .width = panel.width,
                                           .height = panel.height, .look = look(ELook::STITCHINFOCOMBI),
                                           .options = builder::eContainer});
  in.add({.kind = EWidget::ePanel, .x = 38, .y = 2, .width = 45, .height = panel.iconHeight, .look = look(panel.icon),
          .model = panel.iconModel});
  // The button shows card 0 of the page deck. With returns false the panel is just a frame with
  // its icon and offers no way back of its own.
  if (panel.returns) {
    in.add({.kind = EWidget::eButton, .x = 34, .y = 1, .width = 50, .height = 66, .look = look(ELook::PLAIN_SELECTABLE),
            .help = "w4861", .shows = page(0)});
  }
}

}  // namespace UICMirel1::sewing
