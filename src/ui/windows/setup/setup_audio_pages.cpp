/*
 * Appends the widget rows of the audio, test script and buttonhole calibration pages to the
 * caller's vector, each row before its children. Nesting comes from depth alone: `here.in(n)` lies
 * n levels below the card, and a row belongs to the nearest shallower row before it, so the order
 * of the add calls is part of the layout. Back buttons and sub modes come from `kSetupCards`.
 * Nothing is saved or calibrated while the rows are made; they only name the models they follow
 * and the actions to run later.
 */
#include "ui/windows/setup/setup_audio_pages.h"

#include <array>

#include "parameters/pari/param_ids.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_rows.h"

namespace UICMirel1::setup {

namespace {

// A row of a beep type: the row, its button and the button's look; the
// first two show their number and step on when held.
struct SBeepRow {
  std::int16_t y;
  std::uint16_t height;
  const char* help;
  ESetupLook rowLook;
  // Counted from the top of the row, not of the page, and centres the 60 pixel button: (80 - 60) /
  // 2 = 10, in the third row (72 - 60) / 2 = 6.
  std::int16_t buttonY;
  std::int32_t parameter;
  ESetupLook buttonLook;
  std::uint16_t options;
};
// The rows fill the 247 pixels of their deck: the last starts at 175 and is 72 high. Changing a
// height means moving the rows below it too.
constexpr std::array<SBeepRow, 3> kBeepRows{{
    {0, 80, "w4698", L::dressRoundedSelectStitch, 10, PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE,
     L::dressAudioToggleValue, builder::eLongPress},
    {87, 80, "w4699", L::dressRoundedSelectFunction, 10, PARI::VYX_AUDIO_SELECT_FUNCTION_BEEP_TYPE,
     L::dressAudioToggleValue, builder::eLongPress},
    {175, 72, "w4700", L::dressRoundedFabricMovedTooFast, 6, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE,
     L::dressAudioToggle2, builder::eNoOption},
}};

// The rows of the test script list.
constexpr std::array<std::int16_t, kTestScriptRows> kScriptRowY{0, 39, 77, 116, 154, 193};

// The state cards of the calibration, by the state they show.
constexpr std::array<ESetupLook, 5> kStateLooks{{L::dressPlain, L::dressMessageRunning, L::dressMessageStepping,
                                                 L::dressMessageCalibrationSuccessful,
                                                 L::dressMessageCalibrationFailed}};
// The index of the successful card in `kStateLooks`. It has to move with that card, or another
// state would save the settings.
constexpr std::int32_t kPassed = 3;

constexpr std::array<SAction, 1> kSavesOnRelease{{{EOn::eClickAt, eApplyAndSave}}};
constexpr std::array<SAction, 1> kAudioPageActions{{{EOn::eShow, toSubMode(kSetupCards[kAudioCard].subMode)}}};
constexpr std::array<SAction, 1> kTestScriptPageActions{
    {{EOn::eShow, toSubMode(kSetupCards[kTestScriptCard].subMode)}}};
// The calibration's sub mode while the page shows, Idle when it is left.
constexpr std::array<SAction, 2> kCalibrationPageActions{
    {{EOn::eShow, toSubMode(kSetupCards[kCalibrationCard].subMode)},
     {EOn::eHide, toSubMode(kSetupCards[kCalibrationCard].subModeWhenHidden)}}};
constexpr std::array<SAction, 1> kSavesWhenShown{{{EOn::eShow, eApplyAndSave}}};
constexpr std::array<SAction, 1> kCalibratesWhenShown{{{EOn::eShow, eCalibrateButtonhole}}};

// The size and the save on release are fixed here; a caller sets value and options on the returned
// widget. The call needs `setup::` because the argument `parameter` hides the function of that
// name.
SWidget valueButton(std::int16_t x, std::int16_t y, std::int32_t parameter, ESetupLook which,
                    const char* help) {
  return {.kind = EWidget::eValueButton, .x = x, .y = y, .width = 60, .height = 60,
          .look = look(which), .model = setup::parameter(parameter), .help = help, .actions = kSavesOnRelease};
}

// The target card is 0, the menu. The index isn't checked, so it must be below `kSetupCardCount`.
SWidget backOf(std::size_t index, const char* help) {
  const SSetupCard& card = kSetupCards[index];
  return opener(card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, help, eSetupDeck, 0);
}

}  // namespace

void appendAudioPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressDialog);
  page.actions = kAudioPageActions;
  here.add(page);
  here.in(1).add(deck(0));
  here.in(2).add(panel(L::dressPlain));
  here.in(3).add(deck(eAudioRowsDeck, parameter(PARI::VYX_AUDIO_OUTPUT_IS_ON), 134, 13, 334, 247));
  here.in(4).add(panel(L::dressPlain, 0, 0, 334, 247));
  // The second card, shown while the output is on; the empty one before it stands for off. The
  // beep rows below, at level 5, become children of this panel because it is the last one added at
  // level 4.
  here.in(4).add(panel(L::dressPlain, 0, 0, 334, 247));
  for (const SBeepRow& beep : kBeepRows) {
    SWidget row = panel(beep.rowLook, 0, beep.y, 326, beep.height);
    row.help = beep.help;
    here.in(5).add(row);
    SWidget type = valueButton(257, beep.buttonY, beep.parameter, beep.buttonLook, beep.help);
    type.value = kNoKeySound;
    type.options = beep.options;
    here.in(6).add(type);
  }
  // Level 3 puts the switch beside the deck instead of on one of its cards, so it stays on the
  // page when the output is off and can turn it on again.
  here.in(3).add(valueButton(66, 107, PARI::VYX_AUDIO_OUTPUT_IS_ON, L::dressAudioToggle, "w4740"));
  here.in(3).add(backOf(kAudioCard, kBackHelp));
}

void appendTestScriptPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressPlain);
  page.actions = kTestScriptPageActions;
  here.add(page);
  SWidget escape = backOf(kTestScriptCard, nullptr);
  escape.style = "esc";
  here.in(1).add(escape);
  here.in(1).add({.kind = EWidget::eList, .x = 5, .y = 2, .width = 429, .height = 230, .look = look(L::dressPlain),
                  .model = eTestScripts, .options = builder::eContainer, .scrollStep = kTestScriptRows, .style = "list",
                  .key = eTestScriptList});
  // Children of the list, so they must follow it before anything else is added at level 1. The
  // last row ends at 193 + 36 = 229, just inside the list's height of 230.
  for (const std::int16_t y : kScriptRowY) here.in(2).add(button(0, y, 427, 36, L::dressListRowGrey, nullptr));
  for (const bool later : {false, true}) {
    SWidget scroll = button(437, later ? 118 : 79, 38, 36,
                            later ? L::dressPinkScrollDown : L::dressPinkScrollUp, later ? "w0219" : "w0326");
    scroll.style = "scroll";
    scroll.options = builder::eRepeat;
    // The key has to be the one given to the list above; `later` is false for the up button and
    // true for the down button.
    scroll.scrolls = {eTestScriptList, later};
    here.in(1).add(scroll);
  }
  here.in(1).add(picture(L::dressTestScriptsCaption, 5, 233, 387, 36));
}

void appendCalibrationPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  here.in(1).add(deck(0));
  SWidget content = panel(L::dressPlain);
  content.help = "w4907";
  content.actions = kCalibrationPageActions;
  here.in(2).add(content);
  here.in(3).add(panel(L::dressRoundedPresserFoot3A, 111, 34, 310, 71));
  here.in(4).add(picture(L::dressPictureCalibrateButtonholeFoot, 63, 3, 242, 64));
  for (const bool second : {false, true}) {
    here.in(3).add(panel(second ? L::dressCaptionB : L::dressCaptionA, second ? 331 : 111, 115, 90, 50));
    SWidget sensitivity = picture(L::dressBlueValue, second ? 40 : 39, 0, 50, 50);
    sensitivity.model =
        parameter(second ? PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B : PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A);
    // Lands in the caption panel added just before it in the same pass, so its x counts from that
    // panel.
    here.in(4).add(sensitivity);
  }
  here.in(3).add(deck(eCalibrationStateDeck, eTestState, 111, 175, 310, 50));
  // A card's position is the value of `eTestState` that shows it, so the order of `kStateLooks`
  // must match the state numbers.
  for (std::size_t state = 0; state < kStateLooks.size(); ++state) {
    SWidget card = picture(kStateLooks[state], 0, 0, 310, 50);
    if (state == kPassed) card.actions = kSavesWhenShown;
    here.in(4).add(card);
  }
  SWidget startStop = picture(L::dressPictureButtonStartStop, 237, 115, 60, 50);
  startStop.model = eTestStartStop;
  // The calibration starts because this picture is shown, not because it is touched; each new
  // showing asks for it again.
  startStop.actions = kCalibratesWhenShown;
  here.in(3).add(startStop);
  here.in(3).add(backOf(kCalibrationCard, kBackHelp));
}

}  // namespace UICMirel1::setup
