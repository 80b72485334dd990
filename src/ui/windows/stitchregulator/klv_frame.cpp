/*
 * Writes the whole 480 by 272 window as one flat, depth-first list of rows for the window builder.
 * Adding through a writer returns a writer one level deeper, so chained calls nest, while reusing
 * a stored writer adds siblings. Decks hold decks: window or hourglass, pages or tutorial, main
 * page or a setting page, main view or information page. A deck that goes by index numbers its
 * cards by the order of the append calls, and buttons switch it by naming its key and a card. No
 * value is read here; rows only name models, looks and actions.
 */
#include "ui/windows/stitchregulator/klv_frame.h"

#include <array>
#include <tuple>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/stitchregulator/klv_looks.h"
#include "ui/windows/stitchregulator/klv_parts.h"

namespace UICMirel1::stitchregulator {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::kOwn;
using builder::SAction;
using builder::SShows;
using builder::SWidget;
using sewing::parameter;
using UIF::CUIFCardDeck;

// Rows store this pointer, so what `klvLook` returns has to outlive every row made from it.
const builder::SLook* look(ELook which) { return &klvLook(which); }

// The card number is the position of the page in the page deck, which is set by the order of the
// append calls in `klvWindowRows`.
constexpr SShows page(std::int32_t card) { return {sewing::ePageDeck, card}; }
constexpr SShows mainPage(std::int32_t card) { return {sewing::eMainPageDeck, card}; }
// 0 is the overview, 1 the needle list, 2 the stitch plate list, in the order `appendNeedlePage`
// adds them.
constexpr SShows needleCard(std::int32_t card) { return {eNeedleDeck, card}; }

// The kit style bits the previews read and the tall preview's offset of the
// current pattern.
constexpr std::uint32_t kPreviewStripStyle = 1025;
constexpr float kPreviewStripOffset = 86.0f;
constexpr std::uint32_t kInfoButtonStyle = 8193;
// The sibling a bar graph moves along with its value, and the needle
// position's pressed look after each change.
constexpr std::uint16_t kCalloutId = 1;
// The stitch length page moves a holder with the callout and its indicator inside, so the holder
// needs an id other than theirs.
constexpr std::uint16_t kCalloutHolderId = 2;
constexpr std::int32_t kNeedleFlashMs = 1000;
// Click sound kinds: the select-stitch beep, none.
constexpr float kStitchBeep = 1.0f;
constexpr float kNoSound = 10.0f;
constexpr auto kRepeatNoWrap = static_cast<std::uint16_t>(builder::eRepeat | builder::eNoWrap);
// For a bar graph that takes the drag over a scale whose visible bars are separate rows without
// these options.
constexpr auto kDragStrip = static_cast<std::uint16_t>(builder::eDraggable | builder::eSlider);
// Change for one step of a button, negative for the down button: four steps up add 0.1.
constexpr float kTensionStep = 0.025f;
// Change for one step of the width and length scales: ten steps add 0.1.
constexpr float kScaleStep = 0.01f;
constexpr auto kReset = UIF::CUIFValueButton::eModeResetDefault;

// Show and hide come as a pair: a control that pushes a knob on show has to pop the same knob on
// hide.
constexpr std::array<SAction, 2> kWidthKnob{{{EOn::eShow, sewing::ePushWidthKnob}, {EOn::eHide, sewing::ePopWidthKnob}}};
constexpr std::array<SAction, 2> kLengthKnob{
    {{EOn::eShow, sewing::ePushLengthKnob}, {EOn::eHide, sewing::ePopLengthKnob}}};
// The show action differs from `kWidthKnob`, but the hide action is the same pop.
constexpr std::array<SAction, 2> kResetWidthKnob{{{EOn::eShow, eResetWidthKnob}, {EOn::eHide, sewing::ePopWidthKnob}}};
constexpr std::array<SAction, 2> kResetLengthKnob{
    {{EOn::eShow, eResetLengthKnob}, {EOn::eHide, sewing::ePopLengthKnob}}};
// Tension takes two show actions, and the hide side pops both the width and the length knob; keep
// the four together when changing one.
constexpr std::array<SAction, 4> kTensionKnobs{{{EOn::eShow, sewing::eTensionKnob1},
                                                {EOn::eShow, sewing::eTensionKnob2},
                                                {EOn::eHide, sewing::ePopWidthKnob},
                                                {EOn::eHide, sewing::ePopLengthKnob}}};
constexpr std::array<SAction, 1> kToFreeHand{{{EOn::eClick, eToFreeHand}}};
constexpr std::array<SAction, 1> kToRegulatorSewing{{{EOn::eClick, eToRegulatorSewing}}};
constexpr std::array<SAction, 1> kSaveSettings{{{EOn::eClick, eSaveParameterSettings}}};

// The window's row writer, with its words for a plain panel and a deck
// that counts its cards.
class CRows : public builder::CRowWriter<CRows> {
 public:
  using CRowWriter::CRowWriter;

  // A panel without a model of the given place and look.
  CRows panel(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, ELook which = ELook::PLAIN,
              float value = 0.0f) const {
    // The value matters where the panel is a card of a deck that selects by card value: there it
    // is the value the card stands for.
    return add({.kind = EWidget::ePanel, .x = x, .y = y, .width = w, .height = h, .look = look(which), .value = value});
  }
  // A card deck that counts its cards.
  CRows deck(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::int32_t model,
             std::int32_t mode = CUIFCardDeck::eByIndex, std::int32_t key = 0) const {
    // The container bit is not set here; `klvWindowRows` adds it once the cards below are known. A
    // deck that a `shows` entry switches has to be given its key.
    return add({.kind = EWidget::eCardDeck, .x = x, .y = y, .width = w, .height = h, .look = look(ELook::PLAIN),
                .model = model, .cards = builder::kCountCards, .selectionMode = mode, .key = key});
  }
};

// The left information panel: three nested panels, the innermost with the
// controls.
void appendLeftPanel(const CRows& at) {
  // This panel is written anew into the main view, the information page and every setting page.
  // None of its rows has a key, so the copies add no duplicate keys.
  const CRows in = at.panel(0, 0, 200, 272).panel(0, 0, 200, 272).panel(0, 0, 200, 272);
  in.add({.kind = EWidget::ePanel, .x = 96, .y = 17, .width = 47, .height = 253, .look = look(ELook::FRAME_GREY98),
          .model = sewing::eCombinationPreview, .value = kPreviewStripOffset, .kitStyle = kPreviewStripStyle});
  in.add({.kind = EWidget::ePanel, .x = 81, .y = 56, .width = 84, .height = 84, .look = look(ELook::FABRIC_FUSS_KLV)});
  // Drags the needle offset; its `knobId` is the `widgetId` of the needle position picture further
  // down, which moves along with the value.
  in.add({.kind = EWidget::eBarGraph, .x = 99, .y = 94, .width = 40, .height = 16,
          .look = look(ELook::PLAIN_SELECTABLE), .model = parameter(PARI::SEW_OFFSET_X), .help = "w0336",
          .options = builder::eSlider, .knobId = kCalloutId});
  // Shows the current width and opens the width page. The knob actions hang on this button, so
  // they run whenever a copy of the panel is shown or hidden.
  in.add({.kind = EWidget::eButton, .x = 79, .y = 2, .width = 84, .height = 50, .look = look(ELook::BUTTONSW2_VALUE),
          .model = sewing::eStitchWidth, .help = "w4795", .actions = kWidthKnob, .shows = page(eStitchWidthPage)});
  in.add({.kind = EWidget::ePanel, .x = 97, .y = 50, .width = 59, .height = 45, .look = look(ELook::LMRICON_PRESSED),
          .model = sewing::eNeedlePositionTimesFive, .widgetId = kCalloutId, .pressedTime = kNeedleFlashMs});
  // A plain button although its model is a boolean: a press opens the feed dog page, and the model
  // only chooses the picture.
  in.add({.kind = EWidget::eButton, .x = 18, .y = 218, .width = 50, .height = 50, .look = look(ELook::FEEDDOGDOWN),
          .model = parameter(PARI::VYX_FEED_DOG_IS_UP), .help = "w4934", .shows = page(eFeedDogPage)});
  in.add({.kind = EWidget::eButton, .x = 4, .y = 56, .width = 68, .height = 79,
          .look = look(ELook::STITCHLENGTH_FIELD), .model = sewing::eStitchLength, .help = "w4794",
          .actions = kLengthKnob, .shows = page(eStitchLengthPage)});
  in.add({.kind = EWidget::eValueButton, .x = 20, .y = 3, .width = 50, .height = 50, .look = look(ELook::NEEDLEDOWN_UP),
          .model = parameter(PARI::KLV_NEEDLE_STOP_POSITION_IS_UP), .help = "w4885"});
}

// A toggle of a boolean: a value button in step mode, step 1, with wrap.
SWidget toggle(std::int16_t x, std::int16_t y, std::int32_t id, const char* help, ELook which,
               const char* style = nullptr) {
  // Step and options are left at the row's defaults. Without `eNoWrap` the value goes round, which
  // a boolean needs to get back from true to false. `id` is a bare parameter id, since `parameter`
  // is applied here; a model id must not be passed.
  return {.kind = EWidget::eValueButton, .x = x, .y = y, .width = 50, .height = 50, .look = look(which),
          .model = parameter(id), .help = help, .style = style};
}

void appendPatternPanel(const CRows& at) {
  // Top to bottom: the pattern list, a dividing line, the row of mode buttons, then the beep and
  // securing buttons. The two lower rows hold decks whose cards follow the run mode, the sub mode
  // or a parameter.
  const CRows in = at.panel(0, 2, 165, 268);
  {
    // The scroll step equals the six buttons below, so one scroll moves by a full page; change
    // both together.
    const CRows list = in.add({.kind = EWidget::eList, .x = 0, .y = 2, .width = 165, .height = 142,
                               .look = look(ELook::PLAIN), .model = eCatalog, .scrollStep = 6});
    // Three columns 56 apart and two rows 71 apart: the last button ends at 112 + 50 = 162 of 165
    // across and 71 + 68 = 139 of 142 down. The pairs are typed `int16_t` because the braces below
    // would refuse a narrowing from `int`.
    for (const auto& [x, y] : std::array<std::pair<std::int16_t, std::int16_t>, 6>{
             {{0, 0}, {56, 0}, {112, 0}, {0, 71}, {56, 71}, {112, 71}}}) {
      list.add({.kind = EWidget::eButton, .x = x, .y = y, .width = 50, .height = 68, .look = look(ELook::BUTTONBIG_ROW),
                .value = kStitchBeep});
    }
  }
  {
    // Two decks by card value, one in the other: the outer has a card for the stitch regulator run
    // mode only, the inner one card for each of its two sub modes. The enumerators are cast
    // because a card's value is a float.
    const CRows subModes = in.deck(0, 154, 50, 50, eRunMode, CUIFCardDeck::eByCardValue)
                               .panel(0, 0, 50, 50, ELook::PLAIN, static_cast<float>(SYMI::eStitchRegulator))
                               .deck(0, 0, 50, 50, eSubMode, CUIFCardDeck::eByCardValue);
    // Each button shows the sub mode that is on and a click asks for the other: this one is on in
    // regulator sewing and leads to free hand.
    subModes.panel(0, 0, 50, 50, ELook::PLAIN, static_cast<float>(SYMI::eSubModeStitchRegulatorKLVSewing))
        .add({.kind = EWidget::eButton, .width = 50, .height = 50, .look = look(ELook::BUTTON_KLV_ON), .help = "w4499",
              .style = "self", .enable = sewing::ePatternSelectionType, .actions = kToFreeHand});
    subModes.panel(0, 0, 50, 50, ELook::PLAIN, static_cast<float>(SYMI::eSubModeStitchRegulatorFreeHand))
        .add({.kind = EWidget::eButton, .width = 50, .height = 50, .look = look(ELook::BUTTON_KLV_OFF), .help = "w4499",
              .enable = sewing::ePatternSelectionType, .actions = kToRegulatorSewing});
  }
  // This button and the next work on the same boolean, so a press on either changes the state both
  // of them show; only look and help differ.
  in.add(toggle(56, 154, PARI::KLV_SHOTMODE_IS_ENABLED, "w4497", ELook::BUTTON_MODE1, "self"));
  in.add(toggle(112, 154, PARI::KLV_SHOTMODE_IS_ENABLED, "w4498", ELook::BUTTON_MODE2, "self"));
  in.panel(1, 144, 159, 2, ELook::FILL_WHITE_A153);
  {
    // The boolean is the card index: with audio output off the empty card 0 shows, with it on card
    // 1 with the beep button.
    const CRows beep = in.deck(0, 211, 50, 50, parameter(PARI::VYX_AUDIO_OUTPUT_IS_ON));
    beep.panel(0, 0, 50, 50);
    // No help on the toggle itself; the panel around it carries the help instead.
    SWidget button = toggle(0, 0, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, nullptr, ELook::BUTTON_AUDIO);
    // The toggle changes the parameter, and the click action in addition asks for the settings to
    // be saved.
    button.actions = kSaveSettings;
    // For a button the value is its click sound kind, so this one makes no click of its own.
    button.value = kNoSound;
    beep.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::PLAIN), .help = "w4500"})
        .add(button);
  }
  {
    // Which securing parameter is offered depends on the sub mode. In regulator sewing it is the
    // regulator's own, and only while shot mode is enabled; with shot mode off the empty card 0
    // shows. In free hand it is the general sewing parameter, whatever the shot mode.
    const CRows securing = in.deck(56, 211, 50, 50, eSubMode, CUIFCardDeck::eByCardValue);
    const CRows shots = securing.panel(0, 0, 50, 50, ELook::PLAIN,
                                       static_cast<float>(SYMI::eSubModeStitchRegulatorKLVSewing))
                            .deck(0, 0, 50, 50, parameter(PARI::KLV_SHOTMODE_IS_ENABLED));
    shots.panel(0, 0, 50, 50);
    SWidget regulator = toggle(0, 0, PARI::KLV_INSERT_SECURING_STITCHES, "w0229", ELook::BUTTON_SECURING);
    // The two securing toggles have the same look and help; the key is what tells one from the
    // other.
    regulator.key = eRegulatorSecuring;
    shots.panel(0, 0, 50, 50).add(regulator);
    SWidget plain = toggle(0, 0, PARI::SEW_INSERT_SECURING_STITCHES, "w0229", ELook::BUTTON_SECURING);
    plain.key = eSewingSecuring;
    // Written through `securing` again, which returns to its level: this panel is the second sub
    // mode card and not a part of the shot mode deck.
    securing.panel(0, 0, 50, 50, ELook::PLAIN, static_cast<float>(SYMI::eSubModeStitchRegulatorFreeHand)).add(plain);
  }
}

void appendMainView(const CRows& at) {
  const CRows view = at.panel(0, 0, 480, 272);
  appendLeftPanel(view);
  // The icon is chained onto the button and so lies inside it; the button, which has no picture of
  // its own, opens the information page as card 1 of the main page deck.
  view.panel(144, 101, 89, 71, ELook::STITCHINFOCOMBI)
      .add({.kind = EWidget::eButton, .x = 39, .y = 4, .width = 44, .height = 61,
            .look = look(ELook::PLAIN_SELECTABLE), .options = builder::eContainer, .kitStyle = kInfoButtonStyle,
            .shows = mainPage(1)})
      .add({.kind = EWidget::ePanel, .x = 10, .y = 9, .width = 26, .height = 42, .look = look(ELook::I_BIG),
            .model = sewing::eAttributesChanged});
  // Decks with a single card and their own model: nothing here switches them, and they stay on
  // card 0.
  const CRows right = view.deck(253, 0, 227, 272, kOwn).panel(0, 0, 227, 272);
  right.deck(173, 0, 54, 272, kOwn)
      .panel(0, 0, 54, 272, ELook::SEWTAB1)
      .add({.kind = EWidget::ePanel, .x = -1, .y = 1, .width = 54, .height = 45,
            .look = look(ELook::STITCHCATEGORY_PRACTICAL), .help = "w0269"});
  // Goes through `right`, so the pattern panel stands beside the tab deck and not inside it.
  appendPatternPanel(right);
}

void appendInformationPage(const CRows& at) {
  const CRows info = at.panel(0, 0, 480, 272, ELook::SEWIDIALOG);
  appendLeftPanel(info);
  const CRows shortcuts = info.deck(200, 0, 280, 272, sewing::eHasLengthControlFeature).panel(0, 0, 280, 272);
  // Each shortcut shows the current value of its setting and opens the page for it; changing the
  // value is left to that page.
  shortcuts.add({.kind = EWidget::eButton, .x = 211, .y = 26, .width = 50, .height = 50,
                 .look = look(ELook::BUTTON_THREADTENSION_VALUE), .model = parameter(PARI::SEW_THREAD_TENSION),
                 .help = "w0230", .shows = page(eThreadTensionPage)});
  // The picture follows the selected security while the press opens the needle page, where needle
  // and stitch plate are chosen.
  shortcuts.add({.kind = EWidget::eButton, .x = 211, .y = 83, .width = 50, .height = 50,
                 .look = look(ELook::BUTTON_SECURITY), .model = eSecuritySelected, .help = "w0226",
                 .enable = sewing::ePatternSelectionType, .shows = page(eNeedlePage)});
  shortcuts.add({.kind = EWidget::eButton, .x = 211, .y = 197, .width = 50, .height = 50,
                 .look = look(ELook::BUTTON_PRESSERFOOTPRESSURE_VALUE),
                 .model = parameter(PARI::VYX_PRESSER_FOOT_PRESSURE), .help = "w4570", .shows = page(ePressurePage)});
  // Counterpart of the main view's information button at the same place, 144, 101: card 1 leads
  // here, card 0 leads back, so repeated presses on one spot go to and fro.
  info.panel(144, 101, 86, 69, ELook::STITCHINFOCOMBI)
      .add({.kind = EWidget::eButton, .x = 38, .y = 2, .width = 44, .height = 61,
            .look = look(ELook::PLAIN_SELECTABLE), .help = "w4861", .options = builder::eContainer,
            .shows = mainPage(0)})
      .add({.kind = EWidget::ePanel, .width = 44, .height = 61, .look = look(ELook::BACK_I_SMALL),
            .model = sewing::eAttributesChanged});
}

// A setting page's panel at the page deck, its return panel (the icon, then
// the control that shows the main page) appended to it by `appendReturn`.
CRows settingPage(const CRows& pages) { return pages.panel(0, 0, 480, 272, ELook::SEWIDIALOG); }
void appendReturn(const CRows& at, ELook icon, std::int32_t iconModel = kOwn, const char* help = "w4861") {
  // The control is a little larger than the icon and covers it whole: 34 to 84 across against 38
  // to 83, and 1 to 67 down against 2 to 66. Most pages pass no icon model; a page whose icon has
  // to follow a value passes one.
  const CRows in = at.panel(144, 101, 88, 71, ELook::STITCHINFOCOMBI);
  in.add({.kind = EWidget::ePanel, .x = 38, .y = 2, .width = 45, .height = 64, .look = look(icon), .model = iconModel});
  in.add({.kind = EWidget::eButton, .x = 34, .y = 1, .width = 50, .height = 66, .look = look(ELook::PLAIN_SELECTABLE),
          .help = help, .shows = page(eMainPage)});
}
// A value bar that moves the sibling of the id, and the default beside it.
SWidget valueBar(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::int32_t model,
                 ELook which, std::uint16_t moves) {
  // `moves` is the `widgetId` of the callout that follows the value. The bar has no slider option,
  // so it displays only; dragging needs a strip with `kDragStrip`.
  return {.kind = EWidget::eBarGraph, .x = x, .y = y, .width = w, .height = h, .look = look(which), .model = model,
          .knobId = moves};
}
SWidget defaultBar(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::int32_t model,
                   ELook which) {
  // Takes the same model as the value bar it stands beside, so that both are drawn to one scale.
  return {.kind = EWidget::eBarGraph, .x = x, .y = y, .width = w, .height = h, .look = look(which), .model = model,
          .options = builder::eShowDefault};
}
SWidget stepButton(std::int16_t x, std::int16_t y, std::int32_t model, const char* help, ELook which, float step) {
  // The sign of the step gives the direction. Held down it repeats, and at the limit it stops
  // instead of going round.
  return {.kind = EWidget::eValueButton, .x = x, .y = y, .width = 50, .height = 50, .look = look(which),
          .model = model, .help = help, .options = kRepeatNoWrap, .step = step};
}

void appendThreadTensionPage(const CRows& pages) {
  // Each page adds exactly one card to the page deck; a second row at this level would shift the
  // numbers of all later pages.
  const CRows at = settingPage(pages);
  const std::int32_t tension = parameter(PARI::SEW_THREAD_TENSION);
  const CRows side = at.panel(202, 0, 277, 272);
  {
    // Card 0 is empty and card 1 shows the offset, so nothing appears here while no offset is set.
    const CRows offset = side.deck(10, 185, 100, 62, sewing::eTensionOffsetSet);
    offset.panel(0, 0, 100, 62);
    offset.panel(0, 0, 100, 62)
        .add({.kind = EWidget::ePanel, .x = 0, .y = 2, .width = 100, .height = 57,
              .look = look(ELook::THREADTENSIONOFFSET_VALUE), .model = parameter(PARI::SEW_THREAD_TENSION_OFFSET)});
  }
  {
    const CRows scale = side.panel(157, 25, 50, 220, ELook::SLIDER_THREADTENSION);
    // The default bar starts at 25, exactly where the value bar ends (22 + 3), so the two stand
    // side by side.
    scale.add(defaultBar(25, 22, 2, 175, tension, ELook::BAR_WHITE));
    scale.add(valueBar(22, 22, 3, 175, tension, ELook::BAR_WHITE_YELLOW, kCalloutId));
  }
  {
    // The percentage is spread over the cards in list order, which runs from CARD8 to CARD1. With
    // eight cards each takes an eighth; adding or removing one changes the share of all the
    // others.
    const CRows pictures = side.deck(13, 21, 67, 74, sewing::eTensionPercentage, CUIFCardDeck::eProportional);
    for (const ELook card : {ELook::THREAD_TENSION_CARD8, ELook::THREAD_TENSION_CARD7, ELook::THREAD_TENSION_CARD6,
                             ELook::THREAD_TENSION_CARD5, ELook::THREAD_TENSION_CARD4, ELook::THREAD_TENSION_CARD3,
                             ELook::THREAD_TENSION_CARD2, ELook::THREAD_TENSION_CARD1}) {
      pictures.panel(0, 0, 67, 74, card);
    }
  }
  // The knob picture carries the show and hide actions for the whole page, which ties the knobs to
  // the time the page is visible.
  side.add({.kind = EWidget::ePanel, .x = 207, .y = 107, .width = 53, .height = 54,
            .look = look(ELook::SW_KNOB_TOPRIGHT), .model = tension, .actions = kTensionKnobs});
  {
    const CRows callout = side.add({.kind = EWidget::ePanel, .x = 78, .y = 105, .width = 128, .height = 64,
                                    .look = look(ELook::CALLOUTRIGHT1_LEFT), .model = tension, .widgetId = kCalloutId});
    // Shows the tension, and a press puts it back to its default. It lies inside the callout and
    // so moves along with it.
    callout.add({.kind = EWidget::eValueButton, .x = 7, .y = 6, .width = 59, .height = 51,
                 .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = tension, .help = "w4744", .buttonMode = kReset});
    callout.add({.kind = EWidget::ePanel, .x = 86, .y = 14, .width = 36, .height = 36,
                 .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  }
  // Up and down differ only in place, look and the sign of the step.
  for (const auto& [y, which, step] : {std::tuple{std::int16_t{39}, ELook::SCROLLUP_2, kTensionStep},
                                       std::tuple{std::int16_t{182}, ELook::SCROLLDOWN_2, -kTensionStep}}) {
    SWidget button = stepButton(210, y, tension, nullptr, which, step);
    // `stepButton` has no argument for the enabling model, so it is set on the row before it is
    // added.
    button.enable = sewing::ePatternSelectionType;
    side.add(button);
  }
  // Drag area over the scale: the bars lie at 25 + 22 = 47 to 222 down within `side`, the strip
  // reaches from 44 to 226, so both ends of the scale can be gripped.
  side.add({.kind = EWidget::eBarGraph, .x = 155, .y = 44, .width = 52, .height = 182,
            .look = look(ELook::PLAIN_SELECTABLE), .model = tension, .options = kDragStrip});
  appendLeftPanel(at);
  appendReturn(at, ELook::BACK_THREADTENSIONICON);
}

// A list card of the needle page: the list's rows, each choosing its entry
// and going back to the overview.
CRows listIn(const CRows& card, SWidget list, ELook rowLook, std::uint16_t side, std::uint16_t pitchX,
             std::uint16_t pitchY, std::int32_t columns, std::int32_t rows) {
  // The buttons become children of the list, one for each visible entry. The caller keeps the
  // list's scroll step equal to columns times rows: 3 by 3 with 9, 2 by 3 with 6.
  const CRows in = card.add(list);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      // The products are `int`, hence the casts. For the needle list the last button starts at 2 *
      // 65 = 130 and 2 * 63 = 126 and ends at 190 of 194 and 186 of 186; a larger side or pitch
      // would leave the list.
      in.add({.kind = EWidget::eButton, .x = static_cast<std::int16_t>(c * pitchX),
              .y = static_cast<std::int16_t>(r * pitchY), .width = side, .height = side, .look = look(rowLook),
              .enable = sewing::ePatternSelectionType, .shows = needleCard(0)});
    }
  }
  return in;
}
SWidget backToOverview() {
  // At 3, 102 in a deck that starts at 175, so at 178, 102 on the page: the very spot of the
  // return control. On the list cards a press there goes back one step, to the overview, and not
  // to the main page.
  return {.kind = EWidget::eButton, .x = 3, .y = 102, .width = 55, .height = 66, .look = look(ELook::PLAIN_SELECTABLE),
          .shows = needleCard(0)};
}

void appendNeedlePage(const CRows& pages) {
  const CRows at = settingPage(pages);
  appendLeftPanel(at);
  // The icon follows the selected security. The help is left out because the overview's own button
  // lies over this control and carries it.
  appendReturn(at, ELook::BACK_SECURITY, eSecuritySelected, nullptr);
  // The deck has its own model, so the card changes through `needleCard` buttons only; they find
  // it by its key.
  const CRows cards = at.deck(175, 0, 305, 272, kOwn, CUIFCardDeck::eByIndex, eNeedleDeck);
  {
    const CRows overview = cards.panel(0, 0, 305, 272);
    // Lies over the return control (175 + 3 = 178, 144 + 34 = 178) and does the same: it leaves
    // for the main page.
    overview.add({.kind = EWidget::eButton, .x = 3, .y = 102, .width = 55, .height = 66,
                  .look = look(ELook::PLAIN_SELECTABLE), .help = "w4861", .shows = page(eMainPage)});
    // The numbers here and in the next button have to match the order in which the two list cards
    // are added below.
    overview.add({.kind = EWidget::eButton, .x = 140, .y = 59, .width = 70, .height = 70, .look = look(ELook::BUTTON70),
                  .model = eNeedlePicture, .enable = sewing::ePatternSelectionType, .shows = needleCard(1)});
    overview.add({.kind = EWidget::eButton, .x = 140, .y = 143, .width = 70, .height = 70,
                  .look = look(ELook::BUTTON70), .model = eStitchPlatePicture,
                  .enable = sewing::ePatternSelectionType, .shows = needleCard(2)});
  }
  {
    const CRows card = cards.panel(0, 0, 305, 272);
    (void)listIn(card,
                 {.kind = EWidget::eList, .x = 80, .y = 18, .width = 194, .height = 186, .look = look(ELook::PLAIN),
                  .model = eNeedleList, .scrollStep = 9, .key = eNeedleListKey},
                 ELook::BUTTON60_VALUE_SHRINK, 60, 65, 63, 3, 3);
    // Finds the list by its key; false scrolls back, and true, on the button beside it, scrolls
    // on. Held down, both repeat.
    card.add({.kind = EWidget::eButton, .x = 117, .y = 206, .width = 50, .height = 50, .look = look(ELook::SCROLLUP_2),
              .help = "w0326", .options = builder::eRepeat, .scrolls = {eNeedleListKey, false}});
    card.add({.kind = EWidget::eButton, .x = 184, .y = 206, .width = 50, .height = 50,
              .look = look(ELook::SCROLLDOWN_2), .help = "w0219", .options = builder::eRepeat,
              .scrolls = {eNeedleListKey, true}});
    card.add(backToOverview());
  }
  {
    // The stitch plate list has no key, as no button on this card scrolls it.
    const CRows card = cards.panel(0, 0, 305, 272);
    (void)listIn(card,
                 {.kind = EWidget::eList, .x = 98, .y = 22, .width = 159, .height = 229,
                  .look = look(ELook::PLAIN_SELECTABLE), .model = eStitchPlateList, .scrollStep = 6},
                 ELook::BUTTON70_VALUE, 70, 80, 78, 2, 3);
    card.add(backToOverview());
  }
}

void appendStitchWidthPage(const CRows& pages) {
  const CRows at = settingPage(pages);
  const std::int32_t width = parameter(PARI::SEW_SCALE_X);
  appendLeftPanel(at);
  appendReturn(at, ELook::BACK_KNOBSTITCHWIDTH);
  at.add({.kind = EWidget::ePanel, .x = 209, .y = 21, .width = 40, .height = 40, .look = look(ELook::LOCK_PRESSED_2),
          .model = width});
  // Lies over most of the left panel's width button (79 to 163 across, here 58 to 192), so a
  // second press on the width field closes the page that the first one opened.
  at.add({.kind = EWidget::eButton, .x = 58, .y = 0, .width = 134, .height = 47, .look = look(ELook::PLAIN),
          .help = "w0260", .shows = page(eMainPage)});
  {
    const CRows classes = at.deck(244, 92, 213, 69, sewing::eWidthClass, CUIFCardDeck::eByCardValue);
    // The card whose value equals the width class is shown, so 5.5 and 9.0 have to be exactly the
    // values the model gives; both are exact as floats.
    for (const auto& [value, which] : {std::pair{5.5f, ELook::SW_SLIDER5}, std::pair{9.0f, ELook::SW_SLIDER9}}) {
      const CRows scale = classes.add({.kind = EWidget::ePanel, .width = 213, .height = 69, .look = look(which),
                                       .model = width, .value = value});
      // Each scale needs its own pair of bars, since they are children of the card. They read the
      // stitch width, while the panel, the buttons and the drag strip work on the scale parameter.
      scale.add(valueBar(26, 22, 159, 3, sewing::eStitchWidth, ELook::BAR_WHITE_YELLOW_PINK_SHRINK, kCalloutId));
      scale.add(defaultBar(26, 25, 159, 2, sewing::eStitchWidth, ELook::BAR_WHITE_PINK_SHRINK));
    }
  }
  {
    // Stands outside the class deck, so one callout serves both scales; the value bars of both
    // name its id.
    const CRows callout = at.add({.kind = EWidget::ePanel, .x = 302, .y = 19, .width = 86, .height = 121,
                                  .look = look(ELook::CALLOUTBOTTOM1), .model = width, .widgetId = kCalloutId});
    callout.add({.kind = EWidget::ePanel, .x = 13, .y = 9, .width = 59, .height = 51,
                 .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = sewing::eStitchWidth, .help = "w4744"});
    // Covers the value shown beneath it: the panel displays the stitch width, this button resets
    // the scale parameter behind it.
    callout.add({.kind = EWidget::eValueButton, .x = 7, .y = 5, .width = 71, .height = 72,
                 .look = look(ELook::PLAIN_PRESSABLE), .model = width, .help = "w4927", .actions = kResetWidthKnob,
                 .buttonMode = kReset});
    callout.add({.kind = EWidget::ePanel, .x = 25, .y = 82, .width = 36, .height = 36,
                 .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  }
  at.add(stepButton(265, 184, width, "w4869", ELook::SCROLLLEFT_PRESSABLE, -kScaleStep));
  at.add({.kind = EWidget::ePanel, .x = 327, .y = 182, .width = 46, .height = 50, .look = look(ELook::KNOBSTITCHWIDTH),
          .model = width});
  at.add(stepButton(384, 184, width, "w4870", ELook::SCROLLRIGHT_PRESSABLE, kScaleStep));
  // Starts at 270 like the bars (244 + 26) and reaches 433, a little past their end at 429. It is
  // 65 high, since bars of 3 and 2 are too thin to grip.
  at.add({.kind = EWidget::eBarGraph, .x = 270, .y = 86, .width = 163, .height = 65,
          .look = look(ELook::PLAIN_SELECTABLE), .model = width, .help = "w4868", .options = kDragStrip});
}

void appendStitchLengthPage(const CRows& pages) {
  const CRows at = settingPage(pages);
  const std::int32_t length = parameter(PARI::SEW_SCALE_Y);
  appendLeftPanel(at);
  appendReturn(at, ELook::BACK_KNOBSTITCHLENGTH);
  at.add({.kind = EWidget::ePanel, .x = 211, .y = 23, .width = 40, .height = 40, .look = look(ELook::LOCK_PRESSED_2),
          .model = length});
  // Covers the left panel's whole length button (4 to 72 across, 56 to 135 down), so pressing the
  // length field again returns to the main page.
  at.add({.kind = EWidget::eButton, .x = 0, .y = 34, .width = 72, .height = 108, .look = look(ELook::PLAIN),
          .help = "w0257", .shows = page(eMainPage)});
  at.add(stepButton(402, 183, length, "w4874", ELook::SCROLLDOWN_PRESSABLE, -kScaleStep));
  at.add(stepButton(402, 40, length, "w4875", ELook::SCROLLUP_PRESSABLE, kScaleStep));
  at.add({.kind = EWidget::ePanel, .x = 402, .y = 112, .width = 50, .height = 50,
          .look = look(ELook::KNOBSTITCHLENGTH), .model = length});
  {
    const CRows scale = at.panel(320, 22, 60, 228, ELook::SL_SLIDER);
    // Names the holder's id and not the callout's, so callout and indicator move as one.
    scale.add(valueBar(22, 24, 4, 178, length, ELook::BAR_WHITE_YELLOW_PINK_SHRINK, kCalloutHolderId));
    scale.add(defaultBar(26, 24, 2, 178, length, ELook::BAR_WHITE_PINK_SHRINK));
  }
  {
    // Holds the callout, 86 wide, and the indicator that begins at x 86. As separate parts of the
    // page they would not both follow the bar.
    const CRows holder = at.add({.kind = EWidget::ePanel, .x = 241, .y = 89, .width = 127, .height = 62,
                                 .look = look(ELook::PLAIN), .help = "w4926", .widgetId = kCalloutHolderId});
    const CRows callout = holder.add({.kind = EWidget::ePanel, .width = 86, .height = 61,
                                      .look = look(ELook::CALLOUTRIGHT1), .model = length, .widgetId = kCalloutId});
    callout.add({.kind = EWidget::ePanel, .x = 7, .y = 6, .width = 59, .height = 51,
                 .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = sewing::eStitchLength, .help = "w4744"});
    callout.add({.kind = EWidget::eValueButton, .x = 7, .y = 6, .width = 60, .height = 51,
                 .look = look(ELook::PLAIN_PRESSABLE), .model = length, .help = "w0260", .actions = kResetLengthKnob,
                 .buttonMode = kReset});
    holder.add({.kind = EWidget::ePanel, .x = 86, .y = 15, .width = 36, .height = 36,
                .look = look(ELook::SLIDER_INDICATOR_TRANSPARENT), .widgetId = kCalloutId});
  }
  // Begins at 46 like the bars (22 + 24) and ends at 228, four beyond their end at 224.
  at.add({.kind = EWidget::eBarGraph, .x = 314, .y = 46, .width = 60, .height = 182,
          .look = look(ELook::PLAIN_SELECTABLE), .model = length, .help = "w4872", .options = kDragStrip});
}

void appendFeedDogPage(const CRows& pages) {
  const CRows at = settingPage(pages);
  appendLeftPanel(at);
  // The icon is given the feed dog parameter, so the return panel shows the present state; the
  // page itself is only a picture.
  appendReturn(at, ELook::BACK_FEEDDOG, parameter(PARI::VYX_FEED_DOG_IS_UP));
  at.panel(241, 39, 217, 191, ELook::FEEDDOGBUTTON);
}

void appendPressurePage(const CRows& pages) {
  const CRows at = settingPage(pages);
  const std::int32_t pressure = parameter(PARI::VYX_PRESSER_FOOT_PRESSURE);
  appendLeftPanel(at);
  appendReturn(at, ELook::BACK_PRESSERFOOTPRESSURE);
  {
    const CRows bars = at.panel(238, 29, 55, 214);
    // These bars have no slider option and the page has no step buttons or drag strip: it displays
    // the pressure and does not set it.
    bars.add(valueBar(27, 11, 14, 194, pressure, ELook::BAR_WHITE_YELLOW_PINK_SHRINK, kCalloutId));
    bars.add(defaultBar(42, 11, 7, 194, pressure, ELook::BAR_WHITE_PINK_SHRINK));
    bars.panel(0, 0, 45, 214, ELook::PRESSERFOOTPRESSURESCALE);
  }
  at.panel(347, 22, 115, 226, ELook::PRESSERFOOTPRESSURE_INFO);
  // The value is chained onto the callout, so it travels with it when the bar moves the callout.
  at.add({.kind = EWidget::ePanel, .x = 272, .y = 85, .width = 86, .height = 80, .look = look(ELook::CALLOUTLEFT1),
          .model = pressure, .widgetId = kCalloutId})
      .add({.kind = EWidget::ePanel, .x = 20, .y = 15, .width = 59, .height = 51,
            .look = look(ELook::VALUE_BOLD_SELECTABLE), .model = pressure, .help = "w4744"});
}

void appendTutorialCard(const CRows& at) {
  // The inner deck moves on by itself, once: the hourglass is shown first, then the help, and it
  // stays there. The hourglass therefore has to be card 0.
  const CRows inner = at.panel(0, 0, 480, 272, ELook::FILL_GREY238)
                          .add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = look(ELook::PLAIN),
                                .options = builder::eAdvanceOnce, .cards = builder::kCountCards, .autoAdvance = 1,
                                .key = eTutorialInner});
  inner.panel(0, 0, 480, 272, ELook::HOURGLASS_SMALL_FG);
  const CRows help = inner.panel(0, 0, 480, 272);
  help.panel(0, 0, 425, 272, ELook::FILL_WHITE)
      .add({.kind = EWidget::eHtmlPanel, .width = 425, .height = 272, .look = look(ELook::PLAIN), .text = kTutorialPage,
            .key = eHelpPanel});
  // Card 0 of the tutorial deck is the page tree, so closing the help uncovers the page that was
  // showing before.
  help.add({.kind = EWidget::eButton, .x = 428, .y = 212, .width = 50, .height = 60, .look = look(ELook::BUTTON_CANCEL),
            .help = "w0266", .shows = {sewing::eTutorialDeck, 0}});
  // Steps forward through the help panel's history, and the next button steps back; both find the
  // panel by its key.
  help.add({.kind = EWidget::eButton, .x = 428, .y = 138, .width = 50, .height = 55,
            .look = look(ELook::SCROLLRIGHT_PLAIN), .options = builder::eRepeat, .history = {eHelpPanel, true}});
  help.add({.kind = EWidget::eButton, .x = 428, .y = 78, .width = 50, .height = 55,
            .look = look(ELook::SCROLLLEFT_PLAIN), .options = builder::eRepeat, .history = {eHelpPanel, false}});
  help.panel(428, 8, 50, 62, ELook::SW_KNOB);
}

}  // namespace

std::vector<SWidget> klvWindowRows() {
  std::vector<SWidget> rows;
  // The background is the only row at depth 0, so the whole window hangs on one root.
  const CRows root = CRows(rows, 0).add(
      {.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(ELook::SWGBACKGROUND), .style = "_background"});
  // Card 0 is the working window, card 1 the hourglass added at the end; the model's value chooses
  // between them.
  const CRows screens = root.deck(0, 0, 480, 272, sewing::eModelValue, CUIFCardDeck::eByIndex, sewing::eRootDeck);
  // Card 0 holds all pages and card 1 the tutorial, so the tutorial may only be appended after the
  // page card.
  const CRows tutorial = screens.panel(0, 0, 480, 272)
                             .deck(0, 0, 480, 272, sewing::eTutorialIsActive, CUIFCardDeck::eByIndex,
                                   sewing::eTutorialDeck);
  const CRows pages = tutorial.panel(0, 0, 480, 272).deck(0, 0, 480, 272, kOwn, CUIFCardDeck::eByIndex, sewing::ePageDeck);
  {
    // The main page is itself a deck, so moving between main view and information page leaves the
    // page deck on card 0.
    const CRows main = pages.panel(0, 0, 480, 272)
                           .deck(0, 0, 480, 272, kOwn, CUIFCardDeck::eByIndex, sewing::eMainPageDeck);
    appendMainView(main);
    appendInformationPage(main);
  }
  // The order of these calls gives the pages the numbers 1 to 6, and the page enumerators used
  // with `page` have to agree. Swapping two lines would make buttons open the wrong page.
  appendThreadTensionPage(pages);
  appendNeedlePage(pages);
  appendStitchWidthPage(pages);
  appendStitchLengthPage(pages);
  appendFeedDogPage(pages);
  appendPressurePage(pages);
  // Goes through `tutorial`, one deck further out than the pages; through `pages` it would become
  // a seventh setting page.
  appendTutorialCard(tutorial);
  screens.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(ELook::SWGBACKGROUND_HOURGLASS),
               .style = "_background"});
  // Every widget that holds others has the kit's container bit.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    // Rows are depth-first, so a row has children exactly when the next one is deeper. The last
    // row cannot have any, and writing the bound as `i + 1` also keeps an empty list from
    // underflowing. The bit is added to the options already there, so a repeat or slider option is
    // kept.
    if (rows[i + 1].depth > rows[i].depth) rows[i].options = static_cast<std::uint16_t>(rows[i].options | builder::eContainer);
  }
  return rows;
}

}  // namespace UICMirel1::stitchregulator
