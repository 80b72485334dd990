#include "ui/windows/setup/setup_frame.h"

#include <span>

#include "ui/windows/setup/setup_audio_pages.h"
#include "ui/windows/setup/setup_info_pages.h"
#include "ui/windows/setup/setup_reset_pages.h"
#include "ui/windows/setup/setup_rows.h"
#include "ui/windows/setup/setup_setting_pages.h"
#include "ui/windows/setup/setup_transfer_pages.h"

namespace UICMirel1::setup {

namespace {

// The actions a card runs as it shows and hides: the sub modes it asks for.
struct SCardActions {
  std::array<SAction, 2> rows{};
  std::size_t count = 0;
};
constexpr SCardActions subModesOf(std::int32_t shown, std::int32_t hidden) {
  SCardActions made;
  if (shown != kNoSubMode) made.rows[made.count++] = {EOn::eShow, toSubMode(shown)};
  if (hidden != kNoSubMode) made.rows[made.count++] = {EOn::eHide, toSubMode(hidden)};
  return made;
}
constexpr std::array<SCardActions, kSetupCardCount> cardActions() {
  std::array<SCardActions, kSetupCardCount> made{};
  for (std::size_t card = 0; card < kSetupCardCount; ++card) {
    made[card] = subModesOf(kSetupCards[card].subMode, kSetupCards[card].subModeWhenHidden);
  }
  return made;
}
constexpr std::array<SCardActions, kSetupCardCount> kCardActions = cardActions();
std::span<const SAction> actionsOf(const SCardActions& actions) { return {actions.rows.data(), actions.count}; }

constexpr std::array<SAction, 1> kSavesWhenHidden{{{EOn::eHide, eApplyAndSave}}};
// Leaving the touch page marks the calibration as done and saves, before
// the menu shows (the deck's card is selected after the row's actions).
constexpr std::array<SAction, 2> kTouchBackActions{{{EOn::eClick, eMarkCalibrationDone}, {EOn::eClick, eApplyAndSave}}};

void appendMenu(std::vector<SWidget>& rows, std::uint8_t depth) {
  SWidget menu = panel(depth, L::dressDialog);
  menu.actions = actionsOf(kCardActions[0]);
  rows.push_back(menu);
  for (const SMenuTile& tile : kMenuTiles) {
    rows.push_back(opener(depth + 1, tile.x, tile.y, 70, 70, tile.look, tile.help, eSetupDeck, tile.card));
  }
  SWidget back = button(depth + 1, 6, 112, 48, 63, L::dressPictureButtonAs1G, kBackHelp);
  back.action = eEnterPreviousRunMode;
  rows.push_back(back);
}

// The touch calibration page: its sub mode, the button that starts the
// calibration and the back button, which marks the calibration as done even
// when none ran.
void appendTouchPage(std::vector<SWidget>& rows, std::uint8_t depth, const SSetupCard& card) {
  SWidget page = panel(depth, L::dressDialog);
  page.actions = actionsOf(kCardActions[kTouchCard]);
  rows.push_back(page);
  SWidget calibrate = button(depth + 1, 134, 83, 211, 113, L::dressTileTouchCalibration, "w4610");
  calibrate.action = eCalibrateTouch;
  rows.push_back(calibrate);
  SWidget back = opener(depth + 1, card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp,
                        eSetupDeck, 0);
  back.actions = kTouchBackActions;
  rows.push_back(back);
}

}  // namespace

std::vector<SWidget> setupWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = panel(0, L::dressRootBackground);
  root.style = "_background";
  root.actions = kSavesWhenHidden;
  rows.push_back(root);
  rows.push_back(deck(1, ePageSetDeck));
  rows.push_back(panel(2, L::dressPlain));
  rows.push_back(deck(3, eEntryDeck, eEntryPage));
  rows.push_back(panel(4, L::dressPlain));
  rows.push_back(deck(5, eSetupDeck));
  for (std::size_t card = 0; card < kSetupCards.size(); ++card) {
    if (card == 0) {
      appendMenu(rows, 6);
    } else if (card == kDisplayCard) {
      appendDisplayPage(rows, 6);
    } else if (card == kTouchCard) {
      appendTouchPage(rows, 6, kSetupCards[card]);
    } else if (card == kSewingCard) {
      appendSewingPages(rows, 6);
    } else if (card == kEmbroideryCard) {
      appendEmbroideryPages(rows, 6);
    } else if (card == kInfoCard) {
      appendInfoPages(rows, 6);
    } else if (card == kResetCard) {
      appendResetPages(rows, 6);
    } else if (card == kAudioCard) {
      appendAudioPage(rows, 6);
    } else if (card == kTestScriptCard) {
      appendTestScriptPage(rows, 6);
    } else if (card == kCalibrationCard) {
      appendCalibrationPage(rows, 6);
    } else if (card == kThemeCard) {
      appendThemePage(rows, 6);
    } else if (card == kMonitorCard) {
      appendMonitorPage(rows, 6);
    } else if (card == kBobbinWinderCard) {
      appendBobbinWinderPage(rows, 6);
    } else if (card == kUpdateCard) {
      // The transfer pages follow it.
      appendTransferPages(rows, 6);
    }
  }
  appendStickTransferPage(rows, 4);
  appendHomePage(rows, 4);
  rows.push_back(panel(2, L::dressPictureHourglass));
  return rows;
}

}  // namespace UICMirel1::setup
