/*
 * Describes the adjustment and test pages of the service window as rows for the window builder.
 * `appendAdjustmentPage` picks a page by sub-mode and adds its widgets, while
 * `adjustmentPageActions` gives the actions the page itself runs on show and hide; together they
 * settle what starts a test. Buttons, tiles, status decks and text lines do not refer to each
 * other but meet through shared model ids such as `eTestState` and `eTestStartStop`. Coordinates
 * count from the widget a row is added to, so a button on a card is placed from the card's corner.
 */
#include "ui/windows/service/svc_adjust_pages.h"

#include <array>
#include <tuple>

#include "ui/windows/service/svc_display_looks.h"
#include "ui/windows/service/svc_motor_looks.h"

namespace UICMirel1::service {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SLook;

// For pages whose test starts without a touch. Pages with a `startStopButton` get no such list,
// since there the user starts the test.
constexpr std::array<SAction, 1> kStartsOnShow{{{EOn::eShow, eStartTest}}};
// The hide action stops the test when the page is left, so a cutter test that is still waiting for
// its next step does not go on behind another page.
constexpr std::array<SAction, 2> kStartsOnShowStopsOnHide{{{EOn::eShow, eStartTest}, {EOn::eHide, eStopTest}}};
constexpr std::array<SAction, 1> kCalibratesOnShow{{{EOn::eShow, eCalibrateButtonhole}}};

// One click carries the whole list. The done flags stand before `eApplyAndSave`, so that in list
// order they are set when the save comes; a flag placed after it would miss that save. This page
// sets two flags, the three lists below one each.
constexpr std::array<SAction, 4> kBalanceOk{{{EOn::eClick, eConfirmOk},
                                             {EOn::eClick, setFlag(kBalanceDone)},
                                             {EOn::eClick, setFlag(kRegulatorFootDone)},
                                             {EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 3> kButtonholeOk{
    {{EOn::eClick, eConfirmOk}, {EOn::eClick, setFlag(kButtonholeDone)}, {EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 3> kThreadTensionOk{
    {{EOn::eClick, eConfirmOk}, {EOn::eClick, setFlag(kThreadTensionDone)}, {EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 3> kStartStopOk{
    {{EOn::eClick, eConfirmOk}, {EOn::eClick, setFlag(kStartStopDone)}, {EOn::eClick, eApplyAndSave}}};
// The two belong together: what showing the page puts on the knob, hiding it takes off again. With
// the second left out, the knob would stay on the balance after the page is gone.
constexpr std::array<SAction, 2> kKnobWhileShown{{{EOn::eShow, eBalanceOnKnob1}, {EOn::eHide, ePopKnob1}}};
// The reset is an action of its own, listed ahead of leaving through `eConfirmCancel`. No done
// flag and no save are part of this list or the next.
constexpr std::array<SAction, 2> kResetTensions{{{EOn::eClick, eResetTensions}, {EOn::eClick, eConfirmCancel}}};
constexpr std::array<SAction, 2> kResetAll{{{EOn::eClick, eResetAllSettings}, {EOn::eClick, eConfirmCancel}}};

// Overloads by enum type, so page code writes `look(...)` for each family. They take the address
// of a look handed out by reference, and the rows keep that pointer.
const SLook* look(EDisplayLook which) { return &displayLook(which); }
const SLook* look(EMotorLook which) { return &motorLook(which); }

// A button of 60 x 41 (an OK or an ESC) running its actions, on the model
// that shows it (none: always shown).
void answer(const CRows& page, std::int16_t x, std::int16_t y, const SLook* which, std::span<const SAction> actions,
            std::int32_t shownBy = builder::kOwn) {
  (void)page.add({.kind = EWidget::eButton, .x = x, .y = y, .width = 60, .height = 41, .look = which,
                  .model = shownBy, .actions = actions});
}
// For panels that follow a model, such as a parameter's value or a status text; the fixed ones use
// `page.panel`, which takes no model. The `(void)` drops the rows for the inside of the new panel,
// as nothing is nested in it.
void panelOn(const CRows& page, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const SLook* which,
             std::int32_t model) {
  (void)page.add({.kind = EWidget::ePanel, .x = x, .y = y, .width = w, .height = h, .look = which, .model = model});
}
// The button that starts the test and stops it while it runs.
void startStopButton(const CRows& page, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                     const SLook* which) {
  (void)page.add({.kind = EWidget::eValueButton, .x = x, .y = y, .width = w, .height = h, .look = which,
                  .model = eTestStartStop});
}
// A deck of the test's state (card = state 0 to 4) and its cards' looks.
CRows stateDeck(const CRows& page, std::int16_t x, std::uint16_t w, const SLook* which, std::int32_t key) {
  // Callers must append the five cards in the order of the states, the first one being state 0. At
  // y 226 with a height of 46 the deck ends at 272, the lower edge of the screen.
  return page.add({.kind = EWidget::eCardDeck, .x = x, .y = 226, .width = w, .height = 46, .look = which,
                   .model = eTestState, .options = builder::eContainer, .key = key});
}

// "6b": the balance with its controls, the combinations and the reverse.
void appendBalancePage(const CRows& page) {
  answer(page, 335, 228, look(EFrameLook::OK), kBalanceOk);
  answer(page, 410, 228, look(EFrameLook::ESCAPE), kCancelsAndDrops);
  page.panel(205, 228, 70, 41, look(EAdjustLook::BALANCE_ICON));
  // The scroll step equals the number of buttons, so a scroll moves on by a full row of six. The
  // buttons name no model of their own; it is the list that is bound to the catalogue.
  const CRows list = page.add({.kind = EWidget::eList, .x = 9, .y = 149, .width = 392, .height = 60,
                               .look = look(EFrameLook::PLAIN), .model = eSewingCatalog,
                               .options = builder::eContainer, .scrollStep = 6, .key = eBalanceList});
  // Buttons of 60 pixels, 64 or 65 apart: the last ends at 329 + 60 = 389, inside the list's 392.
  for (const std::int16_t x : {6, 71, 135, 200, 264, 329}) {
    (void)list.add({.kind = EWidget::eButton, .x = x, .width = 60, .height = 58,
                    .look = look(EAdjustLook::BALANCE_LIST_BUTTON)});
  }
  // Positions inside count from this panel's corner and leave little room: the bar runs from 52 to
  // 199, minus from 203 to 263, the knob picture from 266 to 310, plus from 312 to 372 and the
  // reset from 377 to 460 of 465. The mark shares the bar's x and width, so that the two can be
  // compared.
  const CRows balance = page.panel(9, 71, 465, 67, look(EAdjustLook::BALANCE_PANEL));
  // Bar, mark, minus, plus and reset all use this one model, so a change made by a button reaches
  // the graphs without any link between the widgets.
  constexpr std::int32_t kBalance = parameterModel(kFeedDogBalance);
  (void)balance.add({.kind = EWidget::eBarGraph, .x = 52, .y = 18, .width = 147, .height = 18,
                     .look = look(EAdjustLook::BALANCE_BAR), .model = kBalance});
  // The first tuple is written out to fix the element type; the second is converted to it. `x` is
  // deduced as int there, hence the cast to 16 bits.
  for (const auto& [x, which, step] : {std::tuple{203, EDisplayLook::MINUS, -1.0F}, {312, EDisplayLook::PLUS, 1.0F}}) {
    (void)balance.add({.kind = EWidget::eValueButton, .x = static_cast<std::int16_t>(x), .y = 8, .width = 60,
                       .height = 37, .look = look(which), .model = kBalance,
                       .options = builder::eRepeat | builder::eNoWrap, .step = step});
  }
  (void)balance.add({.kind = EWidget::eValueButton, .x = 377, .y = 8, .width = 83, .height = 37,
                     .look = look(EAdjustLook::BALANCE_RESET), .model = kBalance, .buttonMode = 2});
  (void)balance.add({.kind = EWidget::ePanel, .x = 266, .y = 8, .width = 44, .height = 39,
                     .look = look(EDisplayLook::STITCH_WIDTH_KNOB), .actions = kKnobWhileShown});
  (void)balance.add({.kind = EWidget::eBarGraph, .x = 52, .y = 35, .width = 147, .height = 6,
                     .look = look(EAdjustLook::BALANCE_MARK), .model = kBalance, .options = builder::eShowDefault});
  balance.panel(1, 2, 49, 43, look(EAdjustLook::BALANCE_LIGHT));
  balance.panel(1, 41, 49, 23, look(EAdjustLook::FEED_DOG_UP));
  page.panel(14, 3, 450, 27, look(EAdjustLook::BALANCE_TITLE));
  (void)page.add({.kind = EWidget::eValueButton, .x = 410, .y = 158, .width = 60, .height = 41,
                  .look = look(EAdjustLook::PERMANENT_REVERSE), .model = parameterModel(kPermanentReverse)});
}

// "6c": the two signals with their sensitivities, the start/stop sign and
// the calibration's state.
void appendButtonholePage(const CRows& page) {
  page.panel(15, 9, 450, 31, look(EAdjustLook::BUTTONHOLE_TITLE));
  const CRows caption = page.panel(18, 82, 441, 58, look(EAdjustLook::BUTTONHOLE_CAPTION));
  caption.panel(0, 0, 83, 58, look(EAdjustLook::MARKER_A));
  caption.panel(360, 0, 83, 58, look(EAdjustLook::MARKER_B));
  answer(page, 335, 228, look(EFrameLook::OK), kButtonholeOk);
  // Shown by `eCancelVisible`, whereas the OK beside it has no model and is always there.
  answer(page, 410, 228, look(EFrameLook::ESCAPE_WITH_TEXT), kCancelsAndDrops, eCancelVisible);
  // One row per side keeps A and B mirrored. Each bar overlaps its field by one pixel, so the two
  // frames meet: on the left 77 + 23 = 100 against a field at 99, on the right 296 + 83 = 379
  // against a bar at 378.
  const struct {
    std::int16_t x;
    EAdjustLook field;
    std::int32_t sensitivity;
    std::int16_t signalX;
    std::int32_t signal;
  } kSides[] = {{99, EAdjustLook::FIELD_A, 268, 77, 189}, {296, EAdjustLook::FIELD_B, 269, 378, 190}};
  for (const auto& side : kSides) {
    // The value starts at 41 and is 42 wide, so it ends exactly at the field's right edge, 83, and
    // leaves the left part to the caption.
    page.panel(side.x, 151, 83, 58, look(side.field))
        .add({.kind = EWidget::ePanel, .x = 41, .width = 42, .height = 58, .look = look(EAdjustLook::FIELD_VALUE),
              .model = parameterModel(side.sensitivity)});
    panelOn(page, side.signalX, 151, 23, 58, look(EAdjustLook::SIGNAL_BAR), parameterModel(side.signal));
  }
  // A width of 327 keeps the deck clear of the OK at 335.
  const CRows states = stateDeck(page, 0, 327, look(EFrameLook::STATUS_PANEL), eButtonholeStatus);
  // Before the test starts, an empty card.
  states.panel(0, 0, 327, 46, look(EFrameLook::PLAIN));
  // After the empty card these become the states 1 to 4. Swapping the last two would report a pass
  // as a failure.
  for (const EAdjustLook line : {EAdjustLook::CALIBRATION_RUNNING, EAdjustLook::CALIBRATION_STEPPING,
                                 EAdjustLook::CALIBRATION_SUCCESSFUL, EAdjustLook::CALIBRATION_FAILED}) {
    states.panel(0, 0, 327, 46, look(line));
  }
  // A panel, not a button: it follows `eTestStartStop` and carries no action, since the
  // calibration is started by the page's show action.
  panelOn(page, 198, 151, 83, 58, look(EAdjustLook::START_STOP_TILE), eTestStartStop);
}

void appendClampMagnetPage(const CRows& page) {
  // Nothing runs when this page is shown, so this button is the way to start the test; the texts
  // appear in the line at the bottom through `eScriptRunnerStatus`.
  startStopButton(page, 198, 48, 90, 58, dresser("dressLetterButton6d"));
  page.panel(18, 131, 441, 58, dresser("dressNotice6dToggleMagnet"));
  page.panel(15, 9, 450, 35, dresser("dressTitle6d"));
  answer(page, 410, 228, look(EFrameLook::OK), kConfirms);
  panelOn(page, 0, 226, 327, 46, look(EFrameLook::MESSAGE_LINE), eScriptRunnerStatus);
}

// "6e": the readouts and the steps of the test, ESC in the states 0, 3 and
// 4 and OK after a pass.
void appendThreadCutterPage(const CRows& page) {
  page.panel(15, 9, 450, 35, look(EAdjustLook::THREAD_CUTTER_TITLE));
  page.panel(198, 48, 90, 58, look(EAdjustLook::THREAD_CUTTER_ICON));
  panelOn(page, 17, 173, 210, 35, look(EAdjustLook::CUTTER_POSITION), parameterModel(151));
  panelOn(page, 249, 173, 210, 35, look(EAdjustLook::CUTTER_TENSION), parameterModel(300));
  // Takes the full 480 pixels because the answers sit on the cards themselves; the other state
  // decks stop short of buttons that belong to the page.
  const CRows states = stateDeck(page, 0, 480, look(EFrameLook::PLAIN), eThreadCutterStatus);
  for (const EAdjustLook line : {EAdjustLook::PRESS_CUTTER, EAdjustLook::CUTTER_RUNNING, EAdjustLook::CUTTER_NEXT_STEP,
                                 EAdjustLook::CUTTER_TEST_DONE, EAdjustLook::CUTTER_TEST_FAILED}) {
    // Worked out by exclusion: a line added to the list gets an ESC unless it is named here.
    const bool ends = line != EAdjustLook::CUTTER_RUNNING && line != EAdjustLook::CUTTER_NEXT_STEP;
    const CRows card = states.panel(0, 0, 480, 46, look(line));
    // The card lies at y 226, so 2 gives 228 on the page, level with the answers of the other
    // pages.
    if (ends) answer(card, 410, 2, look(EFrameLook::ESCAPE_WITH_TEXT), kCancels, eCancelVisible);
    if (line == EAdjustLook::CUTTER_TEST_DONE) {
      answer(card, 335, 2, look(EFrameLook::OK_WITH_TEXT), kConfirms, eOkConfirmationShown);
    }
  }
  panelOn(page, 18, 111, 441, 58, look(EAdjustLook::FEATURE_TEXT), parameterModel(234));
}

// "6f" and "6g": the confirmation in two steps.
struct SResetPage {
  // With 2 for "6f" and 0 for "6g", the OK at 332 on the cards lands at 334 or 332 on the page.
  std::int16_t confirmationX;
  // Names the deck so that the first OK can turn it. The two reset pages need different keys, or
  // an OK could address the other page's deck.
  std::int32_t key;
  const SLook* badge;
  const SLook* notice;
  const SLook* title;
  std::span<const SAction> reset;
};
void appendResetPage(const CRows& page, const SResetPage& kind) {
  answer(page, 410, 228, look(EFrameLook::ESCAPE), kCancels);
  page.panel(198, 52, 90, 58, kind.badge);
  page.panel(18, 129, 441, 58, kind.notice);
  // `eFirstCardOnShow` takes the deck back to its first card when the page is shown, so a
  // confirmation left half-way does not wait one touch from the reset on the next visit.
  const CRows confirmation = page.add({.kind = EWidget::eCardDeck, .x = kind.confirmationX, .y = 226, .width = 398,
                                       .height = 46, .look = look(EFrameLook::PLAIN),
                                       .options = builder::eContainer | builder::eFirstCardOnShow,
                                       .cards = builder::kCountCards, .key = kind.key});
  // The first OK only turns the deck to card 1, its second card; nothing is reset yet.
  confirmation.panel(0, 0, 398, 46, look(EFrameLook::PLAIN))
      .button(332, 2, 60, 41, look(EFrameLook::OK), {kind.key, 1});
  // This OK lies exactly where the first one was and is the one that runs the reset. The deck ends
  // at 400 at most (2 + 398), clear of the ESC at 410, so the user can back out at either step.
  answer(confirmation.panel(0, 0, 398, 46, look(EAdjustLook::CONFIRM_RESET)), 332, 2, look(EFrameLook::OK),
         kind.reset);
  page.panel(15, 9, 450, 35, kind.title);
}

// "6j": the panel of the page with the test's button and status.
void appendThreadTensionPage(const CRows& page) {
  // The panel covers the page from 0, 0, so positions inside it read the same as page positions.
  const CRows panel = page.panel(0, 0, 480, 272, look(EFrameLook::TOP_PANEL));
  panel.panel(15, 9, 450, 35, look(EAdjustLook::THREAD_TENSION_TITLE));
  answer(panel, 335, 228, look(EFrameLook::OK_WITH_TEXT), kThreadTensionOk, eOkConfirmationShown);
  answer(panel, 410, 228, look(EFrameLook::ESCAPE_WITH_TEXT), kCancelsAndDrops, eCancelVisible);
  // The page has no show action, so the test waits for this button.
  startStopButton(panel, 198, 48, 90, 58, look(EAdjustLook::THREAD_TENSION_ICON));
  panelOn(panel, 0, 226, 327, 46, look(EFrameLook::MESSAGE_LINE), eScriptRunnerStatus);
}

// The icon is a plain panel because the test starts when the page is shown. Its messages go to the
// tile in the middle, not to a line at the bottom.
void appendStartStopCalibrationPage(const CRows& page) {
  page.panel(15, 9, 450, 35, look(EAdjustLook::START_STOP_CALIBRATION_TITLE));
  answer(page, 335, 228, look(EFrameLook::OK_WITH_TEXT), kStartStopOk, eOkConfirmationShown);
  answer(page, 410, 228, look(EFrameLook::ESCAPE_WITH_TEXT), kCancels, eCancelVisible);
  page.panel(198, 48, 90, 58, look(EAdjustLook::START_STOP_CALIBRATION_ICON));
  panelOn(page, 14, 127, 453, 66, look(EAdjustLook::MESSAGE_TILE), eScriptRunnerStatus);
}

// The OK at 410 is the single answer, which lets the status panel run to 404. As on the
// calibration page, showing the page starts the test.
void appendStartStopTestPage(const CRows& page) {
  page.panel(15, 9, 450, 35, look(EMotorLook::START_STOP_TITLE));
  page.panel(18, 112, 441, 40, look(EMotorLook::START_STOP_PROMPT));
  panelOn(page, 78, 160, 83, 58, look(EMotorLook::WATT), parameterModel(152));
  panelOn(page, 311, 160, 83, 58, look(EMotorLook::SPEED), parameterModel(158));
  answer(page, 410, 228, look(EFrameLook::OK), kConfirms);
  page.panel(198, 48, 83, 58, look(EMotorLook::START_STOP_ICON));
  panelOn(page, 0, 226, 404, 46, look(EFrameLook::STATUS_PANEL), eScriptRunnerStatus);
}

// ESC is the only answer and depends on `eCancelVisible`; there is no OK and no done flag. The
// status deck ends at 398, left of that button.
void appendFirmwarePage(const CRows& page) {
  answer(page, 410, 228, look(EFrameLook::ESCAPE_WITH_TEXT), kCancels, eCancelVisible);
  const CRows states = stateDeck(page, 0, 398, look(EFrameLook::STATUS_PANEL), eFirmwareStatus);
  states.panel(0, 0, 398, 46, look(EFrameLook::PLAIN));
  for (const EAdjustLook line : {EAdjustLook::UPDATING, EAdjustLook::UPDATE_STEPPING, EAdjustLook::UPDATED,
                                 EAdjustLook::UPDATE_FAILED}) {
    states.panel(0, 0, 398, 46, look(line));
  }
  startStopButton(page, 198, 53, 83, 80, look(EAdjustLook::FIRMWARE_ICON));
  // Three lines of 20 pixels, 23 apart: the last one ends at 51 + 20 = 71 of the panel's 74.
  const CRows steps = page.panel(8, 141, 465, 74, look(EAdjustLook::INSTRUCTION_PANEL));
  steps.panel(6, 5, 452, 20, look(EAdjustLook::ATTACH_FOOT));
  steps.panel(6, 28, 452, 20, look(EAdjustLook::PLUG_STICK));
  steps.panel(6, 51, 452, 20, look(EAdjustLook::PRESS_UPDATE));
  page.panel(15, 9, 450, 35, look(EAdjustLook::FIRMWARE_TITLE));
}

}  // namespace

// Sub-modes without a case get an empty list: either a button starts their test or they have none.
// The spans refer to constants of static storage, so they stay valid after the return.
std::span<const SAction> adjustmentPageActions(std::int32_t subMode) {
  switch (subMode) {
    case kButtonholePage:
      return kCalibratesOnShow;
    case kThreadCutterPage:
      return kStartsOnShowStopsOnHide;
    case kStartStopCalibrationPage:
    case kStartStopTestPage:
      return kStartsOnShow;
    default:
      return {};
  }
}

// False means that nothing was added to `page`, so the caller can tell that the sub-mode is not
// one of these. A new page whose test should start by itself needs a case in
// `adjustmentPageActions` as well.
bool appendAdjustmentPage(const CRows& page, std::int32_t subMode) {
  switch (subMode) {
    case kBalancePage:
      appendBalancePage(page);
      return true;
    case kButtonholePage:
      appendButtonholePage(page);
      return true;
    case kClampMagnetPage:
      appendClampMagnetPage(page);
      return true;
    case kThreadCutterPage:
      appendThreadCutterPage(page);
      return true;
    case kResetTensionPage:
      // The struct lasts for this call alone. Its action span refers to the constant
      // `kResetTensions`, so the rows do not depend on the struct afterwards.
      appendResetPage(page, {2, eResetTensionConfirmation, look(EAdjustLook::RESET_TENSIONS_ICON),
                             look(EAdjustLook::RESET_TENSIONS_PROMPT), look(EAdjustLook::RESET_TENSIONS_TITLE),
                             kResetTensions});
      return true;
    case kResetAllPage:
      appendResetPage(page, {0, eResetAllConfirmation, dresser("dressBadge6g"), dresser("dressNotice6gResetSewing"),
                             dresser("dressTitle6g"), kResetAll});
      return true;
    case kThreadTensionPage:
      appendThreadTensionPage(page);
      return true;
    case kStartStopCalibrationPage:
      appendStartStopCalibrationPage(page);
      return true;
    case kStartStopTestPage:
      appendStartStopTestPage(page);
      return true;
    case kFirmwarePage:
      appendFirmwarePage(page);
      return true;
    default:
      return false;
  }
}

}  // namespace UICMirel1::service
