#include "ui/windows/sewing/setting_pages.h"

#include <array>
#include <span>
#include <tuple>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_rows.h"

namespace UICMirel1::sewing {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SShows;
using builder::SWidget;

constexpr SShows mainSewingPage() { return {ePageDeck, 0}; }
constexpr SShows needleCard(std::int32_t card) { return {eNeedleDeck, card}; }

// The cards of the needle and stitch plate page's deck.
constexpr std::int32_t kOverviewCard = 0;
constexpr std::int32_t kNeedlesCard = 1;
constexpr std::int32_t kStitchPlatesCard = 2;

// The kit id of the widget a bar moves along with its value: the callout or
// the indicator (the stitch length page's callout answers its own id).
constexpr std::uint16_t kCalloutId = 1;
constexpr std::uint16_t kLengthCalloutId = 2;
constexpr std::uint16_t kOffsetCalloutId = 2;
constexpr float kFineStep = 0.01f;
constexpr float kDensityStep = 0.05f;
constexpr float kWholeFactor = 1.0f;
constexpr auto kDragStrip = static_cast<std::uint16_t>(builder::eDraggable | builder::eSlider);

// The width slider's cards: the width class each is shown for, its look.
constexpr std::array<std::pair<float, ELook>, 2> kWidthSliders{
    {{5.5f, ELook::SW_SLIDER5}, {9.0f, ELook::SW_SLIDER9}}};

constexpr float kOffsetStep = 0.2f;
constexpr float kTensionStep = 0.025f;
constexpr float kHalfStep = 0.5f;
constexpr float kCuttingWidthStep = 0.1f;
// The cutting space length's bar shows 0 to 40 mm; the page maps the knobs
// this many ticks after it shows.
constexpr float kLengthBarTop = 40.0f;
constexpr std::int32_t kKnobDelay = 5;
// The kit style bits with which the balance page draws the pattern.
constexpr std::uint32_t kBalancedPatternStyle = 0x0801;
constexpr float kNoPreviewType = 5.0f;
constexpr auto kKnobDeck =
    static_cast<std::uint16_t>(builder::eContainer | builder::eAdvanceOnce | builder::eFirstCardOnShow);

constexpr std::array<SAction, 2> kWidthKnob{{{EOn::eShow, ePushWidthKnob}, {EOn::eHide, ePopWidthKnob}}};
// Both knobs on one setting, each given back as it is hidden.
constexpr std::array<SAction, 4> bothKnobs(std::int32_t knob1, std::int32_t knob2) {
  return {{{EOn::eShow, knob1}, {EOn::eHide, ePopWidthKnob}, {EOn::eShow, knob2}, {EOn::eHide, ePopLengthKnob}}};
}
constexpr auto kTensionKnobs = bothKnobs(eTensionKnob1, eTensionKnob2);
constexpr auto kCuttingLengthKnobs = bothKnobs(eCuttingLengthKnob1, eCuttingLengthKnob2);
constexpr auto kDarningLengthKnobs = bothKnobs(eDarningLengthKnob1, eDarningLengthKnob2);
constexpr auto kCuttingWidthKnobs = bothKnobs(eCuttingWidthKnob1, eCuttingWidthKnob2);
constexpr auto kBalanceKnobs = bothKnobs(eBalanceKnob1, eBalanceKnob2);
constexpr std::array<SAction, 1> kForgetBalanced{{{EOn::eClick, eForgetBalancedSegments}}};
constexpr std::array<SAction, 2> kLengthKnob{
    {{EOn::eShow, ePushLengthKnobAtWidthSpan}, {EOn::eHide, ePopLengthKnob}}};

// A control that only shows a card.
SWidget opens(const SRect& r, ELook which, SShows shows, const char* help = nullptr) {
  return {.kind = EWidget::eButton, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .help = help, .shows = shows};
}
// An arrow that steps its parameter and stops at the limits.
SWidget arrow(const SRect& r, ELook which, std::int32_t model, const char* help, float step,
              std::int32_t enable = builder::kOwn) {
  return {.kind = EWidget::eValueButton, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model, .help = help, .options = kRepeatNoWrap, .enable = enable, .step = step};
}
// A button that sets its parameter back to the default.
SWidget reset(const SRect& r, ELook which, std::int32_t model, const char* help,
             std::span<const SAction> actions = {}, std::uint16_t options = builder::eNoOption) {
  return {.kind = EWidget::eValueButton, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model, .help = help, .options = options, .actions = actions,
          .buttonMode = UIF::CUIFValueButton::eModeResetDefault};
}
SWidget picture(const SRect& r, ELook which, std::int32_t model = builder::kOwn) {
  return {.kind = EWidget::ePanel, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model};
}
// A bar up to the model's value (moving the widget of the knob id) and one
// up to its default.
SWidget valueBar(const SRect& r, ELook which, std::int32_t model, std::uint16_t knobId) {
  return {.kind = EWidget::eBarGraph, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model, .knobId = knobId};
}
SWidget defaultBar(const SRect& r, ELook which, std::int32_t model) {
  return {.kind = EWidget::eBarGraph, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model, .options = builder::eShowDefault};
}
SWidget dragStrip(const SRect& r, std::int32_t model, const char* help = nullptr) {
  return {.kind = EWidget::eBarGraph, .x = r.x, .y = r.y, .width = r.w, .height = r.h,
          .look = look(ELook::PLAIN_SELECTABLE), .model = model, .help = help, .options = kDragStrip};
}
// A container at the rectangle.
SWidget holder(const SRect& r, ELook which, std::int32_t model = builder::kOwn, std::uint16_t widgetId = 0,
               const char* help = nullptr) {
  return {.kind = EWidget::ePanel, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model, .help = help, .options = builder::eContainer, .widgetId = widgetId};
}

// A list of the model's entries in rows of the given size at the places,
// each row enabled by the pattern selection type; a row that is touched
// selects its entry, then shows the card, if any.
template <std::size_t N>
void appendRows(const CRows& list, const std::array<SRect, N>& places, ELook which, SShows shows = {}) {
  for (const SRect& r : places) {
    list.at(r, {.kind = EWidget::eButton, .look = look(which), .enable = ePatternSelectionType, .shows = shows});
  }
}

// The left information panel and the return panel, which every page has.
void appendPanels(const CRows& page, const SReturnPanel& back) {
  appendLeftPanel(page.rows(), page.depth());
  appendReturnPanel(page.rows(), page.depth(), back);
}

// The offset page: the step buttons, the slider whose bar moves the
// callout (the value times five, a touch on it the default) and the drag
// strip over the bar.
void appendOffsetPage(const CRows& page) {
  const std::int32_t offset = parameter(PARI::SEW_OFFSET_X);
  page.add(arrow({265, 184, 50, 50}, ELook::SCROLLLEFT, offset, "w4877", -kOffsetStep, ePatternSelectionType));
  page.add(arrow({384, 184, 50, 50}, ELook::SCROLLRIGHT, offset, "w4878", kOffsetStep, ePatternSelectionType));
  page.add(holder({244, 97, 213, 69}, ELook::LMR_SLIDER))
      .add({.kind = EWidget::eBarGraph, .x = 24, .y = 18, .width = 164, .height = 12,
            .look = look(ELook::PLAIN_SELECTABLE), .model = offset, .help = "w0336", .options = builder::eSlider,
            .knobId = kOffsetCalloutId});
  appendPanels(page, {.icon = ELook::BACK_LMRICON});
  const CRows callout =
      page.add(holder({326, 21, 67, 122}, ELook::CALLOUTBOTTOM1, offset, kOffsetCalloutId, "w4744"));
  callout.add(picture({3, 7, 60, 55}, ELook::VALUE_BOLD_SELECTABLE, eNeedlePositionTimesFive));
  callout.add(reset({1, 3, 65, 69}, ELook::PLAIN_SELECTABLE, offset, "w4879"));
  callout.add({.kind = EWidget::ePanel, .x = 16, .y = 83, .width = 36, .height = 36,
               .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  page.add(dragStrip({267, 95, 165, 54}, offset));
}

// The thread tension page: the offset's picture while the tension offset is
// off its default, the side panel (the scale with the tension and its
// default, the picture of the tension's distance from its default, the knob
// picture that puts both knobs on the tension, the callout, the arrows and
// the drag strip), then the left panel and the return panel.
void appendThreadTensionPage(const CRows& page) {
  const std::int32_t tension = parameter(PARI::SEW_THREAD_TENSION);
  {
    const CRows offset = page.deck({212, 185, 100, 62}, eTensionOffsetSet);
    offset.add(picture({0, 0, 100, 62}, ELook::PLAIN));
    offset.add(holder({0, 0, 100, 62}, ELook::PLAIN))
        .add(picture({0, 2, 100, 57}, ELook::THREADTENSIONOFFSET_VALUE, parameter(PARI::SEW_THREAD_TENSION_OFFSET)));
  }
  const CRows side = page.add(holder({202, 0, 277, 272}, ELook::PLAIN));
  {
    const CRows scale = side.add(holder({157, 25, 50, 220}, ELook::SLIDER_THREADTENSION));
    scale.add(defaultBar({25, 22, 2, 175}, ELook::BAR_WHITE, tension));
    scale.add(valueBar({22, 22, 3, 175}, ELook::BAR_WHITE_YELLOW, tension, kCalloutId));
  }
  {
    const CRows pictures = side.deck({13, 21, 67, 74}, eTensionPercentage, UIF::CUIFCardDeck::eProportional);
    for (const ELook card : {ELook::THREAD_TENSION_CARD8, ELook::THREAD_TENSION_CARD7, ELook::THREAD_TENSION_CARD6,
                             ELook::THREAD_TENSION_CARD5, ELook::THREAD_TENSION_CARD4, ELook::THREAD_TENSION_CARD3,
                             ELook::THREAD_TENSION_CARD2, ELook::THREAD_TENSION_CARD1}) {
      pictures.add(picture({0, 0, 67, 74}, card));
    }
  }
  side.add({.kind = EWidget::ePanel, .x = 207, .y = 107, .width = 53, .height = 54,
            .look = look(ELook::SW_KNOB_TOPRIGHT), .model = tension, .actions = kTensionKnobs});
  {
    const CRows callout = side.add(holder({78, 105, 128, 64}, ELook::CALLOUTRIGHT1_LEFT, tension, kCalloutId));
    callout.add({.kind = EWidget::ePanel, .x = 86, .y = 14, .width = 36, .height = 36,
                 .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
    callout.add({.kind = EWidget::ePanel, .x = 7, .y = 6, .width = 59, .height = 51,
                 .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = tension, .help = "w4744"});
    callout.add(reset({7, 6, 59, 51}, ELook::PLAIN_SELECTABLE, tension, "w4744"));
  }
  side.add(arrow({210, 39, 50, 50}, ELook::SCROLLUP, tension, nullptr, kTensionStep));
  side.add(arrow({210, 182, 50, 50}, ELook::SCROLLDOWN, tension, nullptr, -kTensionStep));
  side.add(dragStrip({155, 44, 52, 182}, tension));
  appendPanels(page, {.icon = ELook::BACK_THREADTENSIONICON});
}

// A knob deck of the cutting space length page: two like cards, the second
// shown 5 ticks after the deck is and putting both knobs on the setting.
void appendKnobDeck(const CRows& card, const SRect& r, std::span<const SAction> knobs) {
  const CRows deck = card.add({.kind = EWidget::eCardDeck, .x = r.x, .y = r.y, .width = r.w, .height = r.h,
                               .look = look(ELook::PLAIN),
                               .options = kKnobDeck,
                               .cards = builder::kCountCards, .autoAdvance = kKnobDelay});
  deck.add(picture({0, 0, r.w, r.h}, ELook::SW_KNOB));
  deck.add({.kind = EWidget::ePanel, .width = r.w, .height = r.h, .look = look(ELook::SW_KNOB), .actions = knobs});
}

// The cutting space length page: a card for the cutting space (its length,
// the length less 2 mm with its bar) or, for a darning stitch, one for the
// darning length (a slider with its callout, arrows and a drag strip), each
// with its knob deck; the return icon shows which, and the overlay over the
// left panel's length display goes back.
void appendCuttingLengthPage(const CRows& page) {
  const std::int32_t length = parameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  const std::int32_t darning = parameter(PARI::SEW_PATTERN_DARNING_LENGTH);
  const CRows cards = page.deck({174, 0, 306, 272}, eIsDarningStitch);
  {
    const CRows cutting = cards.container(306, 272);
    cutting.add(picture({171, 41, 61, 25}, ELook::VALUE_WHITE_LEFT, eReducedLengthText));
    cutting.add(picture({35, 41, 61, 25}, ELook::VALUE_WHITE_RIGHT, length));
    appendKnobDeck(cutting, {237, 14, 52, 68}, kCuttingLengthKnobs);
    cutting.add(picture({96, 19, 77, 73}, ELook::BUTTONHOLE_LENGTH));
    cutting.add(picture({226, 192, 80, 80}, ELook::LMSBUTTON));
    cutting.add({.kind = EWidget::eBarGraph, .x = 106, .y = 71, .width = 200, .height = 200,
                 .look = look(ELook::BAR_WHITE_A76), .model = eReducedLength, .barHigh = kLengthBarTop});
  }
  {
    const CRows darned = cards.container(306, 272);
    appendKnobDeck(darned, {217, 101, 52, 68}, kDarningLengthKnobs);
    darned.add(holder({150, 23, 50, 228}, ELook::SLIDERV))
        .add(valueBar({22, 25, 4, 178}, ELook::BAR_WHITE, darning, kCalloutId));
    const CRows callout = darned.add(holder({71, 76, 127, 62}, ELook::PLAIN, builder::kOwn, kCalloutId));
    callout.add(holder({0, 0, 86, 61}, ELook::CALLOUTRIGHT1_FIXED, darning, kCalloutId))
        .add({.kind = EWidget::ePanel, .x = 7, .y = 6, .width = 59, .height = 51,
              .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = darning, .help = "w4744"});
    callout.add({.kind = EWidget::ePanel, .x = 86, .y = 15, .width = 36, .height = 36,
                 .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
    darned.add(dragStrip({145, 43, 58, 188}, darning));
    darned.add(arrow({219, 40, 50, 50}, ELook::SCROLLUP_3, darning, nullptr, kHalfStep));
    darned.add(arrow({219, 183, 50, 50}, ELook::SCROLLDOWN_3, darning, nullptr, -kHalfStep));
  }
  appendPanels(page, {.icon = ELook::BACK_SWG_CUTTING_SPACE_LENGTH, .iconModel = eIsDarningStitch});
  page.add(opens({10, 53, 66, 86}, ELook::PLAIN, mainSewingPage(), "w0260"));
}

// The cutting space width page: the knob picture that puts both knobs on
// the width, the panels, the arrows, the buttonhole and the reset that shows
// the width.
void appendCuttingWidthPage(const CRows& page) {
  const std::int32_t width = parameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  page.add({.kind = EWidget::ePanel, .x = 316, .y = 181, .width = 53, .height = 57,
            .look = look(ELook::SW_KNOB_TOPRIGHT), .model = width, .actions = kCuttingWidthKnobs});
  appendPanels(page, {.icon = ELook::BACK_SWG_CUTTING_SPACE_WIDTH});
  page.add(arrow({379, 184, 50, 50}, ELook::SCROLLRIGHT_2, width, nullptr, kCuttingWidthStep));
  page.add(arrow({259, 184, 50, 50}, ELook::SCROLLLEFT_2, width, nullptr, -kCuttingWidthStep));
  page.add(picture({308, 76, 70, 100}, ELook::BUTTONHOLE_WIDTH));
  page.add(reset({309, 30, 70, 50}, ELook::RESETVALUE, width, "w4744"));
}

// The balance page: the reset that shows the balance (and makes the preview
// forget the segments balanced last), the knob picture that puts both knobs
// on it, the panels, and the pattern on the balance picture unless the
// selection type is 5.
void appendBalancePage(const CRows& page) {
  const std::int32_t balance = parameter(PARI::SEW_BALANCE_Y);
  page.add(reset({394, 94, 50, 50}, ELook::VALUE_BOLD_BUTTONSEL, balance, "w4744", kForgetBalanced));
  page.add({.kind = EWidget::ePanel, .x = 392, .y = 28, .width = 55, .height = 54,
            .look = look(ELook::SW_KNOB_BOTTOM), .actions = kBalanceKnobs});
  appendPanels(page, {.width = 90, .icon = ELook::BACK_BALANCE});
  const CRows preview = page.deck({269, 37, 100, 200}, ePatternSelectionType, UIF::CUIFCardDeck::eByCardValueOrLast);
  preview.add({.kind = EWidget::ePanel, .width = 100, .height = 200, .look = look(ELook::PLAIN),
               .value = kNoPreviewType});
  preview.add(holder({0, 0, 100, 200}, ELook::BALANCEBACKGROUND, builder::kOwn, 0, "w4919"))
      .add({.kind = EWidget::ePanel, .x = 25, .y = 4, .width = 52, .height = 186, .look = look(ELook::PLAIN),
            .model = eSelectedPattern, .kitStyle = kBalancedPatternStyle});
}

// The needle and stitch plate page: an overview of the fitted ones and a
// card of each to choose from (the content deck's own model), the return
// panel's icon alerted while they or their widths are off their defaults.
void appendNeedlePage(const CRows& page) {
  appendPanels(page, {.icon = ELook::BACK_SECURITY, .iconModel = eSecuritySelected, .iconHeight = 62,
                      .returns = false});
  const CRows cards = page.add({.kind = EWidget::eCardDeck, .x = 175, .width = 305, .height = 272,
                                .look = look(ELook::PLAIN), .options = builder::eContainer,
                                .cards = builder::kCountCards, .key = eNeedleDeck});
  constexpr SRect kReturn{3, 102, 55, 66};
  {
    const CRows overview = cards.container(305, 272);
    overview.add(opens(kReturn, ELook::PLAIN_SELECTABLE, mainSewingPage(), "w4861"));
    for (const auto& [y, model, card] : {std::tuple{59, eNeedlePicture, kNeedlesCard},
                                         std::tuple{143, eStitchPlatePicture, kStitchPlatesCard}}) {
      overview.at({140, static_cast<std::int16_t>(y), 70, 70},
                  {.kind = EWidget::eButton, .look = look(ELook::BUTTON70), .model = model,
                   .enable = ePatternSelectionType, .shows = needleCard(card)});
    }
  }
  {
    const CRows needles = cards.container(305, 272);
    const CRows list = needles.add({.kind = EWidget::eList, .x = 80, .y = 18, .width = 194, .height = 186,
                                    .look = look(ELook::PLAIN), .model = eNeedleNames, .options = builder::eContainer,
                                    .scrollStep = 9, .key = eNeedleList});
    appendRows(list,
               std::array<SRect, 9>{{{0, 0, 60, 60}, {65, 0, 60, 60}, {130, 0, 60, 60}, {0, 63, 60, 60},
                                     {65, 63, 60, 60}, {130, 63, 60, 60}, {0, 126, 60, 60}, {65, 126, 60, 60},
                                     {130, 126, 60, 60}}},
               ELook::BUTTON60_VALUE, needleCard(kOverviewCard));
    for (const auto& [x, which, help, later] : {std::tuple{117, ELook::SCROLLUP, "w0326", false},
                                                std::tuple{184, ELook::SCROLLDOWN, "w0219", true}}) {
      needles.add({.kind = EWidget::eButton, .x = static_cast<std::int16_t>(x), .y = 206, .width = 50, .height = 50,
                   .look = look(which), .help = help, .options = builder::eRepeat,
                   .scrolls = {eNeedleList, later}});
    }
    needles.add(opens(kReturn, ELook::PLAIN_SELECTABLE, needleCard(kOverviewCard), "w4861"));
  }
  {
    const CRows plates = cards.container(305, 272);
    const CRows list =
        plates.add({.kind = EWidget::eList, .x = 98, .y = 22, .width = 159, .height = 229,
                    .look = look(ELook::PLAIN_SELECTABLE), .model = eStitchPlateNames,
                    .options = builder::eContainer, .scrollStep = 6});
    appendRows(list,
               std::array<SRect, 6>{{{0, 0, 70, 70}, {80, 0, 70, 70}, {0, 78, 70, 70}, {80, 78, 70, 70},
                                     {0, 156, 70, 70}, {80, 156, 70, 70}}},
               ELook::BUTTON70_VALUE, needleCard(kOverviewCard));
    plates.add(opens(kReturn, ELook::PLAIN_SELECTABLE, needleCard(kOverviewCard), "w4861"));
  }
}

// The presser foot page: the alternatives (a touch writes the name as the
// feature's text and stays on the page) and the recommended foot, then the
// panels with the overlay over the left panel's presser-foot control.
void appendPresserFootPage(const CRows& page) {
  const CRows list = page.add({.kind = EWidget::eList, .x = 264, .y = 85, .width = 195, .height = 170,
                               .look = look(ELook::PLAIN), .model = eFootAlternatives,
                               .options = builder::eContainer, .scrollStep = 9});
  appendRows(list,
             std::array<SRect, 9>{{{0, 0, 54, 54}, {62, 0, 54, 54}, {124, 0, 54, 54}, {0, 55, 54, 54},
                                   {62, 55, 54, 54}, {124, 55, 54, 54}, {0, 110, 54, 54}, {62, 110, 54, 54},
                                   {124, 110, 54, 54}}},
             ELook::VALUE_BOLD_SELECTABLE);
  page.add(picture({264, 23, 54, 54}, ELook::PRESSERFOOT_PRESSED, eRecommendedFoot));
  appendPanels(page, {.icon = ELook::BACK_PRESSERFOOT});
  page.add(opens({80, 61, 80, 80}, ELook::PLAIN, mainSewingPage()));
  page.add(picture({222, 25, 40, 50}, ELook::ATTACHFOOTARROW));
}

// The stitch width page: the slider of the width class (none for the widest)
// with the width and its default, the callout that resets the width and maps
// knob 1 while shown, arrows, the lock and knob pictures and the drag strip.
void appendStitchWidthPage(const CRows& page) {
  const std::int32_t width = parameter(PARI::SEW_SCALE_X);
  appendPanels(page, {.icon = ELook::BACK_KNOBSTITCHWIDTH});
  page.add(picture({209, 21, 40, 40}, ELook::LOCK_PRESSED, width));
  const CRows sliders = page.deck({244, 92, 213, 69}, eWidthClass, UIF::CUIFCardDeck::eByCardValue);
  for (const auto& [widthClass, which] : kWidthSliders) {
    const CRows card = sliders.add({.kind = EWidget::ePanel, .width = 213, .height = 69, .look = look(which),
                                    .model = width, .value = widthClass, .options = builder::eContainer});
    card.add(valueBar({26, 22, 159, 3}, ELook::BAR_WHITE_YELLOW_PINK, eStitchWidth, kCalloutId));
    card.add(defaultBar({26, 25, 159, 2}, ELook::BAR_WHITE_PINK, eStitchWidth));
  }
  const CRows callout = page.add(holder({302, 19, 86, 121}, ELook::CALLOUTBOTTOM1, width, kCalloutId));
  callout.add({.kind = EWidget::ePanel, .x = 13, .y = 9, .width = 59, .height = 51,
               .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = eStitchWidth, .help = "w4744"});
  callout.add(reset({7, 5, 71, 72}, ELook::PLAIN_PRESSABLE, width, "w4927", kWidthKnob));
  callout.add({.kind = EWidget::ePanel, .x = 25, .y = 82, .width = 36, .height = 36,
               .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  page.add(arrow({265, 184, 50, 50}, ELook::SCROLLLEFT_2, width, "w4869", -kFineStep));
  page.add(arrow({384, 184, 50, 50}, ELook::SCROLLRIGHT_2, width, "w4870", kFineStep));
  page.add(opens({69, 2, 71, 51}, ELook::PLAIN, mainSewingPage(), "w4795"));
  page.add(picture({327, 182, 46, 50}, ELook::KNOBSTITCHWIDTH, width));
  page.add(dragStrip({270, 86, 163, 65}, width, "w4868"));
}

// The stitch length page: arrows, the overlay over the left panel's length
// field, the vertical slider with the length and its default, the callout
// that rides along it (its body resets the scale and maps knob 2 beneath the
// left panel's mapping) and the drag bar.
void appendStitchLengthPage(const CRows& page) {
  const std::int32_t length = parameter(PARI::SEW_SCALE_Y);
  appendPanels(page, {.icon = ELook::BACK_KNOBSTITCHLENGTH});
  page.add(picture({211, 23, 40, 40}, ELook::LOCK_PRESSED_2, length));
  page.add(arrow({402, 183, 50, 50}, ELook::SCROLLDOWN_3, length, "w4874", -kFineStep));
  page.add(opens({9, 56, 63, 125}, ELook::PLAIN, mainSewingPage(), "w4794"));
  page.add(arrow({402, 40, 50, 50}, ELook::SCROLLUP_3, length, "w4875", kFineStep));
  page.add(picture({402, 112, 50, 50}, ELook::KNOBSTITCHLENGTH, length));
  const CRows slider = page.add(holder({320, 22, 60, 228}, ELook::SL_SLIDER));
  slider.add(valueBar({22, 24, 4, 178}, ELook::BAR_WHITE_YELLOW_PINK, length, kLengthCalloutId));
  slider.add(defaultBar({26, 24, 2, 178}, ELook::BAR_WHITE_PINK, length));
  const CRows callout =
      page.add(holder({241, 72, 127, 62}, ELook::PLAIN, builder::kOwn, kLengthCalloutId, "w4926"));
  const CRows body = callout.add(holder({0, 0, 86, 61}, ELook::CALLOUTRIGHT1, length, kCalloutId));
  body.add({.kind = EWidget::ePanel, .x = 7, .y = 6, .width = 59, .height = 51,
            .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = eStitchLength});
  body.add(reset({7, 6, 60, 51}, ELook::PLAIN_PRESSABLE, length, nullptr, kLengthKnob));
  callout.add({.kind = EWidget::ePanel, .x = 86, .y = 15, .width = 36, .height = 36,
               .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  page.add(dragStrip({314, 46, 60, 182}, length, "w4872"));
}

// The feed dog page: the return icon up or down after the machine, and the
// picture of the machine's feed-dog button.
void appendFeedDogPage(const CRows& page) {
  appendPanels(page, {.icon = ELook::BACK_FEEDDOG, .iconModel = parameter(PARI::VYX_FEED_DOG_IS_UP)});
  page.add(picture({241, 39, 217, 191}, ELook::FEEDDOGBUTTON));
}

// The presser-foot pressure page: the scale with the pressure and its
// default under its picture, the information picture and the callout with
// the number that rides along the scale.
void appendPressurePage(const CRows& page) {
  const std::int32_t pressure = parameter(PARI::VYX_PRESSER_FOOT_PRESSURE);
  appendPanels(page, {.icon = ELook::BACK_PRESSERFOOTPRESSURE});
  const CRows scale = page.add(holder({238, 29, 55, 214}, ELook::PLAIN));
  scale.add(valueBar({27, 11, 14, 194}, ELook::BAR_WHITE_YELLOW_PINK, pressure, kCalloutId));
  scale.add(defaultBar({42, 11, 7, 194}, ELook::BAR_WHITE_PINK, pressure));
  scale.add(picture({0, 0, 45, 214}, ELook::PRESSERFOOTPRESSURESCALE));
  page.add(picture({347, 22, 115, 226}, ELook::PRESSERFOOTPRESSURE_INFO));
  page.add(holder({272, 85, 86, 80}, ELook::CALLOUTLEFT1, pressure, kCalloutId))
      .add({.kind = EWidget::ePanel, .x = 20, .y = 15, .width = 59, .height = 51,
            .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = pressure, .help = "w4744"});
}

// The density and elongation page: a column for each (arrows, a reset that
// shows the value, a picture or the step to the next whole factor) and the
// elongation's slider with its indicator and drag strip.
void appendDensityPage(const CRows& page) {
  const std::int32_t density = parameter(PARI::SEW_STITCH_DENSITY);
  const std::int32_t elongation = parameter(PARI::SEW_ELONGATION_SIZE_FACTOR);
  appendPanels(page, {.icon = ELook::BACK_PATTERNELONGATION});
  {
    const CRows column = page.add(holder({274, 22, 50, 230}, ELook::PLAIN, density));
    column.add(arrow({0, 180, 50, 50}, ELook::SCROLLDOWN, density, "w4880", -kDensityStep, ePatternSelectionType));
    column.add(arrow({0, 127, 50, 50}, ELook::SCROLLUP, density, "w4881", kDensityStep, ePatternSelectionType));
    column.add(reset({0, 66, 50, 50}, ELook::MM_VALUE, density, "w4882"));
    column.add(picture({0, 2, 50, 50}, ELook::PATTERNDENSITY));
  }
  {
    const CRows column = page.add(holder({343, 22, 50, 230}, ELook::PLAIN, elongation));
    column.add(
        arrow({0, 180, 50, 50}, ELook::SCROLLDOWN, elongation, "w4867", -kFineStep, ePatternSelectionType));
    column.add(arrow({0, 126, 50, 50}, ELook::SCROLLUP, elongation, "w4866", kFineStep, ePatternSelectionType));
    column.add(reset({0, 66, 50, 50}, ELook::PERCENT_LABEL, elongation, "w4864", {}, builder::eContainer))
        .add(picture({0, 0, 50, 27}, ELook::VALUE_TOP, eElongationPercent));
    column.add({.kind = EWidget::eValueButton, .x = 0, .y = 2, .width = 50, .height = 50,
                .look = look(ELook::BUTTON_PATTERNELONGATION_FIXED), .model = elongation, .help = "w4863",
                .step = kWholeFactor});
  }
  const CRows slider = page.add(holder({408, 22, 50, 228}, ELook::SLIDERV, builder::kOwn, 0, "w4865"));
  slider.add(valueBar({23, 25, 3, 178}, ELook::BAR_WHITE_YELLOW, elongation, kCalloutId));
  slider.add(defaultBar({26, 25, 2, 178}, ELook::BAR_WHITE_GREY223_PINK, elongation));
  slider.add({.kind = EWidget::ePanel, .x = 8, .y = 30, .width = 36, .height = 36,
              .look = look(ELook::SLIDER_INDICATOR), .widgetId = kCalloutId});
  slider.add(dragStrip({0, 21, 50, 188}, elongation));
}

}  // namespace

bool appendSettingPage(std::vector<SWidget>& rows, std::int32_t card, std::uint8_t depth) {
  const CRows page(rows, depth);
  switch (card) {
    case kOffsetPage:
      appendOffsetPage(page);
      return true;
    case kThreadTensionPage:
      appendThreadTensionPage(page);
      return true;
    case kCuttingLengthPage:
      appendCuttingLengthPage(page);
      return true;
    case kCuttingWidthPage:
      appendCuttingWidthPage(page);
      return true;
    case kBalancePage:
      appendBalancePage(page);
      return true;
    case kNeedlePage:
      appendNeedlePage(page);
      return true;
    case kPresserFootPage:
      appendPresserFootPage(page);
      return true;
    case kStitchWidthPage:
      appendStitchWidthPage(page);
      return true;
    case kStitchLengthPage:
      appendStitchLengthPage(page);
      return true;
    case kFeedDogPage:
      appendFeedDogPage(page);
      return true;
    case kPressurePage:
      appendPressurePage(page);
      return true;
    case kDensityPage:
      appendDensityPage(page);
      return true;
    default:
      return false;
  }
}

}  // namespace UICMirel1::sewing
