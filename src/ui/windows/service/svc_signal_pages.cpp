/*
 * Turns a service sub mode into the widgets of its test page. Two lookups share one table of sub
 * mode, append function and show actions: `appendSignalPage` calls the function on the caller's
 * card, and `signalPageActions` hands out the actions that card is to run. The append functions
 * only write rows; live values reach a widget through the model named in its row, and touches
 * leave through its actions. The file keeps no state besides constant tables. Two of these are
 * paired by index with `kKeyLamps` and `kFootPictures` of the header, so both sides must change
 * together.
 */
#include "ui/windows/service/svc_signal_pages.h"

#include <array>
#include <cstddef>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/service/svc_adjust_looks.h"
#include "ui/windows/service/svc_display_looks.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_parts.h"
#include "ui/windows/service/svc_sensor_looks.h"
#include "ui/windows/service/svc_signal_looks.h"

namespace UICMirel1::service {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SLook;
using builder::SWidget;

using service::look;
// These two join the `look` overloads brought in by the using-declaration, so the rows below name
// looks of several enumerations the same way. They return a pointer because a row's `.look` takes
// one, while the look tables give references.
const SLook* look(ESignalLook which) { return &signalLook(which); }
const SLook* look(ESensorLook which) { return &sensorLook(which); }

// Reaches the card through the page table at the end, not through the append functions of the
// pages that use it.
constexpr std::array<SAction, 1> kStartsTest{{{EOn::eShow, eStartTest}}};

// The OK that confirms the test.
void okButton(const CRows& page) { page.button(410, 228, 60, 41, look(EFrameLook::OK), {}, eConfirmOk); }
// The title bar, the page's badge and the OK.
void skeleton(const CRows& page, ESignalLook title, ESignalLook badge) {
  page.panel(15, 9, 450, 35, look(title));
  page.panel(198, 48, 90, 58, look(badge));
  okButton(page);
}

// A tile that follows a model. The handle of the new row is dropped, so nothing can be placed
// inside it; where children are needed, the result of `panel` or `add` is kept instead.
void panelOn(const CRows& page, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const SLook* which,
             std::int32_t model) {
  (void)page.add({.kind = EWidget::ePanel, .x = x, .y = y, .width = w, .height = h, .look = which, .model = model,
                  .options = builder::eContainer});
}
// Fixes the look to the slider's bar. The knob bars are written out in full because they need
// another look, a key and actions, and have no model.
void barOn(const CRows& page, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::int32_t model) {
  (void)page.add({.kind = EWidget::eBarGraph, .x = x, .y = y, .width = w, .height = h,
                  .look = look(ESignalLook::SLIDER_BAR), .model = model});
}

// "4h Signals / Sensors": the five signals, the crank's position, then the
// title and the small badge at the bottom.
void appendCrankPositionPage(const CRows& page) {
  const struct {
    std::int16_t x;
    std::int16_t y;
    ESignalLook which;
  } kLamps[] = {{53, 64, ESignalLook::SIGNAL_1},
                {53, 107, ESignalLook::SIGNAL_2},
                {53, 150, ESignalLook::SIGNAL_3},
                {266, 107, ESignalLook::SIGNAL_4},
                {266, 150, ESignalLook::SIGNAL_5}};
  // The lamps take the parameters 146 to 150 in table order, so `SIGNAL_4`, the fourth row, reads
  // 149. Reordering the rows changes which parameter a lamp shows.
  std::int32_t signal = 146;
  for (const auto& lamp : kLamps) panelOn(page, lamp.x, lamp.y, 135, 36, look(lamp.which), parameterModel(signal++));
  panelOn(page, 266, 64, 182, 36, look(ESignalLook::POSITION), parameterModel(151));
  page.panel(15, 5, 450, 27, look(ESignalLook::SIGNALS_SENSORS_TITLE));
  page.panel(188, 227, 83, 41, look(ESignalLook::SIGNALS_SENSORS_ICON));
  okButton(page);
}

// "4b Buttons": the badge and a lamp per key on the key panel.
void appendKeysPage(const CRows& page) {
  page.panel(15, 9, 450, 35, look(ESignalLook::BUTTONS_TITLE));
  // The lamps' places count from this panel, not from the page: a lamp at top 85 lies at 45 + 85 =
  // 130 on the page. The panel ends at 225, just above the OK at 228.
  const CRows keys = page.panel(0, kKeyPanelTop, 480, 180, look(EFrameLook::PLAIN));
  keys.panel(15, 2, 83, 58, look(ESignalLook::BUTTONS_ICON));
  // Paired by index with `kKeyLamps`: the fourth face, `KEY_START_STOP`, goes to the lamp {188, 8,
  // 60, 13}. A face too many does not compile, but a lamp added without a face gets the enumerator
  // of value 0, the title look of another page.
  constexpr std::array<ESignalLook, std::size(kKeyLamps)> kFaces{
      ESignalLook::KEY_3C1,        ESignalLook::KEY_3C2, ESignalLook::KEY_3C3,           ESignalLook::KEY_START_STOP,
      ESignalLook::KEY_3C7,        ESignalLook::KEY_THREAD_CUTTER, ESignalLook::KEY_QUICK_REVERSE};
  for (std::size_t i = 0; i < kFaces.size(); ++i) {
    const SKeyLamp& lamp = kKeyLamps[i];
    panelOn(keys, lamp.left, lamp.top, lamp.size, lamp.size, look(kFaces[i]), keyStateModel(lamp.function));
  }
  okButton(page);
}

void appendSliderPage(const CRows& page) {
  skeleton(page, ESignalLook::START_STOP_UNIT_TITLE, ESignalLook::START_STOP_UNIT_ICON);
  barOn(page, 18, 128, 441, 58, parameterModel(156));
}

// A knob's bar: emptied and then driven by the knob while the page shows,
// the knob given back when it goes.
constexpr std::array<SAction, 3> kLengthKnobBar{{{EOn::eHide, ePopKnob2},
                                                 {EOn::eShow, eOwnValueToMinimum, true},
                                                 {EOn::eShow, eKnob2OnOwnValue, true}}};
// The same steps on knob 1. The knob given back at hide must be the one taken at show; both bars
// are on one page, so a mix-up would release the other bar's knob.
constexpr std::array<SAction, 3> kWidthKnobBar{{{EOn::eHide, ePopKnob1},
                                                {EOn::eShow, eOwnValueToMinimum, true},
                                                {EOn::eShow, eKnob1OnOwnValue, true}}};

// Neither bar has a model: the knob actions work on the bar's own value. The length bar stands
// upright (38 by 160), the width bar lies flat (216 by 29).
void appendKnobsPage(const CRows& page) {
  skeleton(page, ESignalLook::KNOBS_TITLE, ESignalLook::KNOBS_ICON);
  (void)page.add({.kind = EWidget::eBarGraph, .x = 72, .y = 108, .width = 38, .height = 160,
                  .look = look(ESignalLook::KNOB_BAR), .key = eLengthKnobBar, .actions = kLengthKnobBar});
  // Sits directly on top of the length bar: 71 + 37 = 108, the bar's top.
  page.panel(68, 71, 48, 37, look(ESignalLook::STITCH_LENGTH_KNOB));
  (void)page.add({.kind = EWidget::eBarGraph, .x = 128, .y = 108, .width = 216, .height = 29,
                  .look = look(ESignalLook::KNOB_BAR), .key = eWidthKnobBar, .actions = kWidthKnobBar});
  // This look comes from the display looks, which have no `look` overload here, so its address is
  // taken by hand.
  page.panel(348, 100, 48, 41, &displayLook(EDisplayLook::STITCH_WIDTH_KNOB));
}

constexpr std::array<SAction, 1> kSoundOn{{{EOn::eClick, eTestSoundOn}}};
// Tied to the hiding of the stop button and not to its click, so one action covers both ways out:
// the stop is touched and the deck turns back, or the page is left while the sound plays.
constexpr std::array<SAction, 1> kSoundOffWhenGone{{{EOn::eHide, eTestSoundOff}}};

// "4i Speaker": the start card first at every showing; the start plays
// the test sound and then shows the stop, whose going stops the sound.
void appendSpeakerPage(const CRows& page) {
  skeleton(page, ESignalLook::SPEAKER_TITLE, ESignalLook::SPEAKER_ICON);
  // No model picks the card. The buttons turn the deck through `.shows`: start leads to card 1,
  // stop to card 0. The start card must therefore be added first, or each button would lead to its
  // own card.
  const CRows deck = page.add({.kind = EWidget::eCardDeck, .x = 86, .y = 128, .width = 300, .height = 46,
                               .look = look(EFrameLook::PLAIN),
                               .options = builder::eContainer | builder::eFirstCardOnShow,
                               .cards = builder::kCountCards, .key = eSpeakerDeck});
  (void)deck.panel(0, 0, 300, 46, look(EFrameLook::PLAIN))
      .add({.kind = EWidget::eButton, .width = 300, .height = 46, .look = look(ESignalLook::SPEAKER_START),
            .actions = kSoundOn, .shows = {eSpeakerDeck, 1}});
  (void)deck.panel(0, 0, 300, 46, look(EFrameLook::PLAIN))
      .add({.kind = EWidget::eButton, .width = 300, .height = 46, .look = look(ESignalLook::SPEAKER_STOP),
            .actions = kSoundOffWhenGone, .shows = {eSpeakerDeck, 0}});
}

void appendFootControlPage(const CRows& page) {
  skeleton(page, ESignalLook::FOOT_CONTROL_TITLE, ESignalLook::FOOT_CONTROL_ICON);
  // Lies higher than the bar of the slider page (117 instead of 128) and ends at 175, which leaves
  // room for the pedal's tile at 184.
  barOn(page, 18, 117, 441, 58, eFootControlPosition);
  panelOn(page, 198, 184, 83, 58, look(ESignalLook::FOOT_PEDAL), eFootControlKickBack);
}

// "4e Presser Foot Pressure": its OK confirms the test before it saves.
void appendFootPressurePage(const CRows& page) {
  // Written without `skeleton`, because title and badge are dressed by name through `dresser` and
  // the OK runs a list of actions instead of the single `eConfirmOk`.
  page.panel(15, 9, 450, 35, dresser("dressTitle4e"));
  page.panel(198, 48, 83, 58, dresser("dressBadge4e"));
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirmsAndSaves});
  barOn(page, 57, 133, 369, 58, parameterModel(160));
}

// "4g KLV Sensor": the surface's box lies under a grey cover; the progress
// deck shows a line per test state.
void appendKLVSensorPage(const CRows& page) {
  // `skeleton` does not fit here either: the badge is a button that drives the test, not a plain
  // panel.
  page.panel(15, 9, 450, 35, look(ESensorLook::KLV_SENSOR_TITLE));
  okButton(page);
  (void)page.add({.kind = EWidget::eValueButton, .x = 198, .y = 48, .width = 90, .height = 58,
                  .look = look(ESensorLook::KLV_SENSOR_ICON), .model = eTestStartStep});
  panelOn(page, 78, 112, 90, 53, look(ESensorLook::X_POSITION), parameterModel(245));
  panelOn(page, 179, 112, 90, 53, look(ESensorLook::Y_POSITION), parameterModel(246));
  panelOn(page, 78, 167, 90, 53, look(ESensorLook::SURFACE), parameterModel(239));
  panelOn(page, 276, 112, 191, 112, look(ESensorLook::DIRECTION), eKLVDirection);
  // Must be added after the surface's box to lie over it. It spans 71 to 176 across and 166 to 224
  // down, which encloses the box at 78 to 168 and 167 to 220.
  page.panel(71, 166, 105, 58, look(EFrameLook::TOP_PANEL));
  // `.cards` must equal the number of panels added below. These cards carry no value of their own,
  // so their order is what ties them to the test state.
  const CRows progress = page.add({.kind = EWidget::eCardDeck, .y = 226, .width = 327, .height = 46,
                                   .look = look(EFrameLook::STATUS_PANEL), .model = eTestState,
                                   .options = builder::eContainer, .cards = 5, .key = eKLVProgress});
  progress.panel(0, 0, 327, 46, look(EFrameLook::PLAIN));
  // The same line twice on purpose: two successive states share the text, and dropping one card
  // would shift the success and failure lines by one state.
  progress.panel(0, 0, 327, 46, look(ESensorLook::MOVE_FABRIC));
  progress.panel(0, 0, 327, 46, look(ESensorLook::MOVE_FABRIC));
  progress.panel(0, 0, 327, 46, look(ESensorLook::TEST_SUCCESSFUL));
  progress.panel(0, 0, 327, 46, look(ESensorLook::TEST_FAILED));
}

// "4j USB Host Interface": the test runs from a touch of "j" to the next.
void appendUsbHostPage(const CRows& page) {
  page.panel(15, 9, 450, 35, look(ESignalLook::USB_TITLE));
  okButton(page);
  (void)page.add({.kind = EWidget::eValueButton, .x = 198, .y = 48, .width = 90, .height = 58,
                  .look = look(ESignalLook::USB_ICON), .model = eTestStartStop});
  // Ends at 327, clear of the OK, which begins at 410.
  panelOn(page, 0, 226, 327, 46, look(EFrameLook::MESSAGE_LINE), eScriptRunnerStatus);
}

// A part of a picture of the optical foot: its look and rectangle.
struct SFootPart {
  ESensorLook which;
  std::int16_t x;
  std::int16_t y;
  std::uint16_t w;
  std::uint16_t h;
};
// Window and marks are shared by the pictures, so they stay in place when the deck changes cards.
// Places count from the corner of the 68 by 130 card.
constexpr SFootPart kLitWindow{ESensorLook::LIT_WINDOW, 11, 82, 48, 42};
constexpr SFootPart kOrangeMark{ESensorLook::ORANGE_MARK, 15, 11, 14, 33};
constexpr SFootPart kGreenMark{ESensorLook::GREEN_MARK, 36, 11, 14, 33};
// Parts are listed from back to front: the body overlaps the top of the stem, the window covers
// its lower end (47 + 37 = 84, past the window's top at 82), and the marks lie on the body.
constexpr std::array<SFootPart, 5> kWideFoot{{{ESensorLook::FOOT_STEM, 32, 47, 4, 37},
                                              {ESensorLook::FOOT_BODY, 6, 4, 54, 47},
                                              kLitWindow, kOrangeMark, kGreenMark}};
// Without a foot the marks stay and a dark window takes the exact rectangle of the lit one.
constexpr std::array<SFootPart, 3> kNoFoot{{{ESensorLook::DARK_WINDOW, 11, 82, 48, 42}, kOrangeMark, kGreenMark}};
// The body spans 9 to 36 and so lies behind the orange mark (15 to 29) only; the right foot's, 30
// to 57, lies behind the green one (36 to 50).
constexpr std::array<SFootPart, 5> kLeftFoot{{{ESensorLook::FOOT_STEM, 21, 47, 4, 43},
                                              {ESensorLook::FOOT_BODY, 9, 4, 27, 47},
                                              kLitWindow, kOrangeMark, kGreenMark}};
constexpr std::array<SFootPart, 5> kRightFoot{{{ESensorLook::FOOT_STEM, 41, 48, 4, 43},
                                               {ESensorLook::FOOT_BODY, 30, 4, 27, 47},
                                               kLitWindow, kOrangeMark, kGreenMark}};

// "4l Optical Foot Sensor": a card per recognised foot, picked by the
// optics' value.
void appendOpticalFootPage(const CRows& page) {
  page.panel(12, 12, 450, 35, look(ESensorLook::OPTICAL_FOOT_TITLE));
  okButton(page);
  page.panel(198, 48, 90, 58, look(ESensorLook::OPTICAL_FOOT_ICON));
  const CRows deck = page.add({.kind = EWidget::eCardDeck, .x = 211, .y = 120, .width = 68, .height = 130,
                               .look = look(EFrameLook::PLAIN), .model = parameterModel(355),
                               .options = builder::eContainer, .cards = builder::kCountCards,
                               .selectionMode = UIF::CUIFCardDeck::eByCardValue, .key = eOpticalFootDeck});
  // Paired by index with `kFootPictures`: 1 is the wide foot, 7 no foot, 8 the left and 9 the
  // right one. A value added there without a picture here gives an empty span and thus a blank
  // card.
  const std::array<std::span<const SFootPart>, std::size(kFootPictures)> kPictures{kWideFoot, kNoFoot, kLeftFoot,
                                                                                    kRightFoot};
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    // The card carries the optics' value itself, since the deck selects by card value and the
    // values are not consecutive. At 8 the third card shows.
    const CRows picture = deck.add({.kind = EWidget::ePanel, .width = 68, .height = 130,
                                    .look = look(EFrameLook::PLAIN), .value = static_cast<float>(kFootPictures[i]),
                                    .options = builder::eContainer});
    for (const SFootPart& part : kPictures[i]) picture.panel(part.x, part.y, part.w, part.h, look(part.which));
  }
}

void appendFootInterfacePage(const CRows& page) {
  panelOn(page, 18, 134, 441, 58, look(ESensorLook::FOOT_INTERFACE), parameterModel(248));
  page.panel(198, 48, 90, 58, look(ESensorLook::FOOT_INTERFACE_ICON));
  page.panel(15, 9, 450, 35, look(ESensorLook::FOOT_INTERFACE_TITLE));
  okButton(page);
}

// The loading of a stitch program: no title, no OK; its escape cancels.
void appendLoadingPage(const CRows& page) {
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::ESCAPE_WITH_TEXT), .model = eCancelVisible, .action = eConfirmCancel});
  // Has no model, so unlike the escape it does not depend on `eCancelVisible`.
  page.panel(21, 83, 441, 58, look(EAdjustLook::LOADING));
}

// One row of the page table. `shown` only refers to its actions, so they must be arrays that live
// as long as the program, as `kStartsTest` does.
struct SSignalPage {
  std::int32_t subMode;
  void (*append)(const CRows& page);
  std::span<const SAction> shown;
};
// Sub modes must be distinct, as the first match wins. Keep the size equal to the number of rows:
// a larger one would add a row with sub mode 0 and a null `append`, which a lookup of 0 would find
// and call.
const std::array<SSignalPage, 12> kSignalPages{{
    {kKnobsPage, appendKnobsPage, {}},
    {kKeysPage, appendKeysPage, {}},
    {kSliderPage, appendSliderPage, kStartsTest},
    {kFootControlPage, appendFootControlPage, kStartsTest},
    {kFootPressurePage, appendFootPressurePage, {}},
    {kKLVSensorPage, appendKLVSensorPage, {}},
    {kOpticalFootPage, appendOpticalFootPage, {}},
    {kCrankPositionPage, appendCrankPositionPage, {}},
    {kSpeakerPage, appendSpeakerPage, {}},
    {kUsbHostPage, appendUsbHostPage, {}},
    {kFootInterfacePage, appendFootInterfacePage, {}},
    {kLoadingPage, appendLoadingPage, {}},
}};

const SSignalPage* signalPage(std::int32_t subMode) {
  for (const SSignalPage& page : kSignalPages) {
    if (page.subMode == subMode) return &page;
  }
  return nullptr;
}

}  // namespace

// An empty result means either a page without show actions or a sub mode that is not in the table;
// only `appendSignalPage` tells the two apart.
std::span<const SAction> signalPageActions(std::int32_t subMode) {
  const SSignalPage* page = signalPage(subMode);
  return page != nullptr ? page->shown : std::span<const SAction>{};
}

// On false the card is untouched, so the caller can still fill it another way.
bool appendSignalPage(const CRows& page, std::int32_t subMode) {
  const SSignalPage* found = signalPage(subMode);
  if (found == nullptr) return false;
  found->append(page);
  return true;
}

}  // namespace UICMirel1::service
