/*
 * Builds the whole widget tree of the setup window as one flat list, from the root down to the
 * pages of the setup deck. `setupWindowRows` lays the nested decks and then calls one append
 * function after another, each adding its rows at the depth it is given. Decks pick a card by its
 * position, so the order of these calls decides which page a card number opens. The menu and the
 * touch page are made here, the others by the functions of the included page headers.
 */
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
  // Filled from the front; entries from `count` on are empty and must not be run.
  std::array<SAction, 2> rows{};
  std::size_t count = 0;
};
// Skips a sub mode of `kNoSubMode`, so the count is 0 to 2. Card 9 with 93 and `kIdle` gives a
// show and a hide action; card 5 with neither gives none.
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
// The span only points into its argument, so pass an element of `kCardActions`, which lives as
// long as the program; a temporary would leave the widget with a dangling view.
std::span<const SAction> actionsOf(const SCardActions& actions) { return {actions.rows.data(), actions.count}; }

constexpr std::array<SAction, 1> kSavesWhenHidden{{{EOn::eHide, eApplyAndSave}}};
// Leaving the touch page marks the calibration as done and saves, before
// the menu shows (the deck's card is selected after the row's actions).
constexpr std::array<SAction, 2> kTouchBackActions{{{EOn::eClick, eMarkCalibrationDone}, {EOn::eClick, eApplyAndSave}}};

void appendMenu(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget menu = panel(L::dressDialog);
  menu.actions = actionsOf(kCardActions[0]);
  here.add(menu);
  // The tiles' order is their order on the screen, not that of the deck: the second tile opens
  // card 10.
  for (const SMenuTile& tile : kMenuTiles) {
    here.in(1).add(opener(tile.x, tile.y, 70, 70, tile.look, tile.help, eSetupDeck, tile.card));
  }
  // Leaves the setup instead of opening a card, hence a plain button with its own action. Its
  // place and look repeat the first row of `kSetupCards`; keep the two alike.
  SWidget back = button(6, 112, 48, 63, L::dressPictureButtonAs1G, kBackHelp);
  back.action = eEnterPreviousRunMode;
  here.in(1).add(back);
}

// The touch calibration page: its sub mode, the button that starts the
// calibration and the back button, which marks the calibration as done even
// when none ran.
void appendTouchPage(std::vector<SWidget>& rows, std::uint8_t depth, const SSetupCard& card) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressDialog);
  page.actions = actionsOf(kCardActions[kTouchCard]);
  here.add(page);
  SWidget calibrate = button(134, 83, 211, 113, L::dressTileTouchCalibration, "w4610");
  calibrate.action = eCalibrateTouch;
  here.in(1).add(calibrate);
  SWidget back = opener(card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp,
                        eSetupDeck, 0);
  back.actions = kTouchBackActions;
  here.in(1).add(back);
}

}  // namespace

std::vector<SWidget> setupWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = panel(L::dressRootBackground);
  root.style = "_background";
  root.actions = kSavesWhenHidden;
  // Each chained add goes one level deeper: the root is at 0, the page-set deck at 1 and its cards
  // at 2, the entry deck's cards at 4 and the setup deck's at 6.
  const CRows pageSets = CRows(rows, 0).add(root).add(deck(ePageSetDeck));
  const CRows entries = pageSets.add(panel(L::dressPlain)).add(deck(eEntryDeck, eEntryPage));
  const CRows cards = entries.add(panel(L::dressPlain)).add(deck(eSetupDeck));
  // Pages must be appended in card order. Cards 14 to 16 match no branch, since the call for card
  // 13 has already added their pages; a branch of their own would add them twice and shift the
  // deck.
  for (std::size_t card = 0; card < kSetupCards.size(); ++card) {
    if (card == 0) {
      appendMenu(rows, cards.depth());
    } else if (card == kDisplayCard) {
      appendDisplayPage(rows, cards.depth());
    } else if (card == kTouchCard) {
      appendTouchPage(rows, cards.depth(), kSetupCards[card]);
    } else if (card == kSewingCard) {
      appendSewingPages(rows, cards.depth());
    } else if (card == kEmbroideryCard) {
      appendEmbroideryPages(rows, cards.depth());
    } else if (card == kInfoCard) {
      appendInfoPages(rows, cards.depth());
    } else if (card == kResetCard) {
      appendResetPages(rows, cards.depth());
    } else if (card == kAudioCard) {
      appendAudioPage(rows, cards.depth());
    } else if (card == kTestScriptCard) {
      appendTestScriptPage(rows, cards.depth());
    } else if (card == kCalibrationCard) {
      appendCalibrationPage(rows, cards.depth());
    } else if (card == kThemeCard) {
      appendThemePage(rows, cards.depth());
    } else if (card == kMonitorCard) {
      appendMonitorPage(rows, cards.depth());
    } else if (card == kBobbinWinderCard) {
      appendBobbinWinderPage(rows, cards.depth());
    } else if (card == kUpdateCard) {
      // The transfer pages follow it.
      appendTransferPages(rows, cards.depth());
    }
  }
  // Cards 1 and 2 of the entry deck, in this order. They come after the loop because a row at this
  // depth closes the first card, which holds the setup deck.
  appendStickTransferPage(rows, entries.depth());
  appendHomePage(rows, entries.depth());
  // The second card of the page-set deck, so it has to follow everything that belongs to the
  // first.
  pageSets.add(panel(L::dressPictureHourglass));
  return rows;
}

}  // namespace UICMirel1::setup
