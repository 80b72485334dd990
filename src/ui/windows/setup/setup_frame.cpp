#include "ui/windows/setup/setup_frame.h"

#include <span>

namespace UICMirel1::setup {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SWidget;
using L = ESetupLook;

constexpr const char* kBackHelp = "w4861";
// The test script page: no background of its own, its escape without a
// help page.
constexpr std::size_t kTestScriptCard = 8;
constexpr std::size_t kEmbroideryCard = 4;
constexpr std::size_t kTouchCard = 2;

const builder::SLook* look(ESetupLook which) { return &setupLook(which); }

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
constexpr SCardActions kShowsSettingsEmbroidery = subModesOf(kSettingsEmbroidery, kNoSubMode);
constexpr SCardActions kShowsReferencePoint = subModesOf(kReferencePoint, kNoSubMode);
std::span<const SAction> actionsOf(const SCardActions& actions) { return {actions.rows.data(), actions.count}; }

constexpr std::array<SAction, 1> kSavesWhenHidden{{{EOn::eHide, eApplyAndSave}}};
// Leaving the touch page marks the calibration as done and saves, before
// the menu shows (the deck's card is selected after the row's actions).
constexpr std::array<SAction, 2> kTouchBackActions{{{EOn::eClick, eMarkCalibrationDone}, {EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 1> kOkActions{{{EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 2> kCancelActions{{{EOn::eShow, eRememberOffsets}, {EOn::eClick, eRestoreOffsets}}};

SWidget panel(std::uint8_t depth, ESetupLook which, std::int16_t x = 0, std::int16_t y = 0,
              std::uint16_t width = 480, std::uint16_t height = 272) {
  return {.depth = depth, .kind = EWidget::ePanel, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .options = builder::eContainer};
}
SWidget deck(std::uint8_t depth, std::int32_t key, std::int32_t model = builder::kOwn) {
  return {.depth = depth, .kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = look(L::dressPlain),
          .model = model, .options = builder::eContainer, .cards = builder::kCountCards, .key = key};
}
SWidget button(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
               ESetupLook which, const char* help) {
  return {.depth = depth, .kind = EWidget::eButton, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .help = help};
}
// A button that opens a card of a deck.
SWidget opener(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
               ESetupLook which, const char* help, std::int32_t deckKey, std::int32_t card) {
  SWidget made = button(depth, x, y, width, height, which, help);
  made.shows = {deckKey, card};
  return made;
}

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

// A page not built yet: its background, its sub modes and its back button
// to the menu. The test script page has no background and its back button
// has no help page.
void appendPlainPage(std::vector<SWidget>& rows, std::uint8_t depth, std::size_t index) {
  const SSetupCard& card = kSetupCards[index];
  SWidget page = panel(depth, index != kTestScriptCard ? L::dressDialog : L::dressPlain);
  page.actions = actionsOf(kCardActions[index]);
  rows.push_back(page);
  const char* help = index != kTestScriptCard ? kBackHelp : nullptr;
  rows.push_back(opener(depth + 1, card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, help,
                        eSetupDeck, 0));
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

// The embroidery pages: the settings page (its sub mode, its back button,
// the hoop button to the reference point) and the reference point (its sub
// mode, the offset pad, OK, the hoop badge and Cancel).
void appendEmbroideryPages(std::vector<SWidget>& rows, std::uint8_t depth, const SSetupCard& card) {
  rows.push_back(panel(depth, L::dressPlain));
  rows.push_back(deck(depth + 1, eEmbroideryDeck));
  SWidget settings = panel(depth + 2, L::dressDialog);
  settings.actions = actionsOf(kShowsSettingsEmbroidery);
  rows.push_back(settings);
  rows.push_back(opener(depth + 3, card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp,
                        eSetupDeck, 0));
  rows.push_back(opener(depth + 3, 400, 164, 50, 68, L::dressBigButtonAs6H, "w4948", eEmbroideryDeck, 1));
  rows.push_back(panel(depth + 2, L::dressPlain));
  rows.push_back(deck(depth + 3, 0));
  SWidget point = panel(depth + 4, L::dressPlain);
  point.actions = actionsOf(kShowsReferencePoint);
  rows.push_back(point);
  rows.push_back(panel(depth + 5, L::dressPlain, 0, 0, 480, 207));
  for (std::size_t i = 0; i < kOffsetArrows.size(); ++i) {
    const SOffsetArrow& arrow = kOffsetArrows[i];
    SWidget made = button(depth + 6, arrow.x, arrow.y, 50, 50, arrow.look, nullptr);
    made.action = kMoveOffsets + static_cast<std::int32_t>(i);
    made.options = builder::eRepeat;
    rows.push_back(made);
  }
  rows.push_back(panel(depth + 6, L::dressPictureOvalHoopInfo, 214, 55, 66, 94));
  SWidget ok = opener(depth + 5, 343, 213, 60, 50, L::dressPictureButtonOk, "w0315", eEmbroideryDeck, 0);
  ok.actions = kOkActions;
  rows.push_back(ok);
  rows.push_back(panel(depth + 5, L::dressFramedPictureAs6H, 6, 203, 55, 66));
  SWidget cancel = opener(depth + 5, 413, 213, 60, 50, L::dressPictureButtonCancel, "w0266", eEmbroideryDeck, 0);
  cancel.actions = kCancelActions;
  rows.push_back(cancel);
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
    } else if (card == kTouchCard) {
      appendTouchPage(rows, 6, kSetupCards[card]);
    } else if (card == kEmbroideryCard) {
      appendEmbroideryPages(rows, 6, kSetupCards[card]);
    } else {
      appendPlainPage(rows, 6, card);
    }
  }
  // The memory stick transfer after an automatic update, and the home page
  // with its home button.
  rows.push_back(panel(4, L::dressDialog));
  rows.push_back(panel(4, L::dressDialog));
  SWidget home = button(5, 7, 105, 47, 82, L::dressPictureButtonHome, kBackHelp);
  home.action = eEnterPreviousRunMode;
  rows.push_back(home);
  rows.push_back(panel(2, L::dressPictureHourglass));
  return rows;
}

}  // namespace UICMirel1::setup
