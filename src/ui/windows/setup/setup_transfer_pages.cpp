/*
 * Builds the update, save, restore and upload pages, the stick transfer animation and the home
 * page as rows appended to one flat list, where a row's depth and position decide its parent. One
 * table describes the four transfer pages, and a single function lays them out, asking item() for
 * each button or picture and appendProgress() for the deck that follows the test state. Showing a
 * page requests its sub mode; showing the deck's first card starts the transfer through a timer,
 * and the result cards lead back to the update page. Children must be added straight after their
 * parent row.
 */
#include "ui/windows/setup/setup_transfer_pages.h"

#include <array>

#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_parts.h"
#include "ui/windows/setup/setup_rows.h"

namespace UICMirel1::setup {

namespace {

// What an item of a transfer page is there.
enum class EItem : std::uint8_t {
  // Opens the item's page.
  eOpener,
  // Shows whether the transfer runs.
  eRunning,
  // Starts the transfer, and stops it while it runs.
  eStartStop,
  // Shows its own page again.
  eOwnPage,
  // A picture that does nothing.
  eNothing,
  // Made by picture(), whereas eNothing makes a button that has no action.
  ePicture,
};

// A transfer page: its card, its items (update, save, restore), and where
// its progress deck is: in the update box or the transfer box (after the
// item it follows), none on the update page.
enum class EProgress : std::uint8_t { eNone, eUpdateBox, eBeforeSave, eBeforeRestore };
struct STransferPage {
  std::size_t card;
  EItem update;
  EItem save;
  EItem restore;
  EProgress progress;
  std::int16_t progressX;
  std::int16_t progressY;
  std::int32_t key;
};
// The progress deck lies beside the item it belongs to, in the coordinates of that item's box. The
// save button starts at 6 and is 150 wide, so its deck starts at 156; with its width of 40 it ends
// at 196, inside the box of 200.
constexpr std::array<STransferPage, 4> kTransferPages{{
    {kUpdateCard, EItem::eOpener, EItem::eOpener, EItem::eOpener, EProgress::eNone, 0, 0, 0},
    {kSaveCard, EItem::eRunning, EItem::eOwnPage, EItem::eNothing, EProgress::eBeforeSave, 156, 22, eSaveProgress},
    {kRestoreCard, EItem::eRunning, EItem::ePicture, EItem::eOwnPage, EProgress::eBeforeRestore, 156, 77,
     eRestoreProgress},
    {kUploadCard, EItem::eStartStop, EItem::ePicture, EItem::ePicture, EProgress::eUpdateBox, 136, 45,
     eUploadProgress},
}};

// The card each item opens from the update page.
constexpr std::int32_t kUpdateItemOpens = kUploadCard;
// These targets are passed for every page, but item() uses them only for an eOpener, which only
// the update page has.
constexpr std::int32_t kSaveItemOpens = kSaveCard;
constexpr std::int32_t kRestoreItemOpens = kRestoreCard;

// A version row: its place, look and parameter.
struct SVersionRow {
  std::int16_t y;
  ESetupLook look;
  std::int32_t parameter;
};
// The table is not in screen order: by y the rows are software 17, data 43 and bootloader 69. The
// steps of 26 leave 4 between rows 22 high, and the last ends at 91, above the boxes at 99.
constexpr std::array<SVersionRow, 3> kVersionRows{{
    {17, L::dressInfoRowSoftwareVersion, PARI::VYX_SW_VERSION_TEXT},
    {69, L::dressInfoRowBootloaderVersion, PARI::VYX_BOOTLOADER_VERSION},
    {43, L::dressInfoRowDataVersion, PARI::VYX_DATA_VERSION_TEXT},
}};

// The transfer pages ask for their sub modes as they show.
constexpr std::array<SAction, 1> kShowsSave{{{EOn::eShow, toSubMode(kSetupCards[kSaveCard].subMode)}}};
constexpr std::array<SAction, 1> kShowsRestore{{{EOn::eShow, toSubMode(kSetupCards[kRestoreCard].subMode)}}};
constexpr std::array<SAction, 1> kShowsUpload{{{EOn::eShow, toSubMode(kSetupCards[kUploadCard].subMode)}}};
// The spans point at the constants above, which outlive the widgets; a local array would not. The
// update page gets an empty span and so asks for no sub mode.
std::span<const SAction> subModeOf(std::size_t card) {
  if (card == kSaveCard) return kShowsSave;
  if (card == kRestoreCard) return kShowsRestore;
  if (card == kUploadCard) return kShowsUpload;
  return {};
}

// Each of these pairs stops its timer on hiding, so a card that is left early does not start a
// transfer or click later.
constexpr std::array<SAction, 2> kStartsLater{{{EOn::eShow, eStartTransferLater, true}, {EOn::eHide, eStopTimer, true}}};
constexpr std::array<SAction, 2> kBackAfterPassed{{{EOn::eShow, eClickAfterPassed, true}, {EOn::eHide, eStopTimer, true}}};
constexpr std::array<SAction, 2> kBackAfterFailed{{{EOn::eShow, eClickAfterFailed, true}, {EOn::eHide, eStopTimer, true}}};

// The progress deck: a card per state.
void appendProgress(std::vector<SWidget>& rows, std::uint8_t depth, const STransferPage& page) {
  const CRows here(rows, depth);
  here.add(deck(page.key, eTestState, page.progressX, page.progressY, 40, 50));
  const CRows card = here.in(1);
  card.add(panel(L::dressPlain, 0, 0, 40, 50));
  // A small plain button that is there to carry the timer actions. It sits inside the first card,
  // so it shows and hides with it.
  SWidget starter = button(0, 0, 10, 10, L::dressPlain, nullptr);
  starter.actions = kStartsLater;
  card.in(1).add(starter);
  // Two states share the hourglass, yet each needs its own card: dropping one would shift the
  // result cards against the values of eTestState.
  card.add(picture(L::dressPictureHourglass, 0, 0, 40, 50));
  card.add(picture(L::dressPictureHourglass, 0, 0, 40, 50));
  for (const bool passed : {true, false}) {
    card.add(panel(passed ? L::dressPictureOk : L::dressPictureEsc, 0, 0, 40, 50));
    // Covers the whole result card, so a touch goes back at once and the timer's click does the
    // same later.
    SWidget back = opener(0, 0, 40, 50, L::dressPlain, nullptr, eSetupDeck, kUpdateCard);
    back.actions = passed ? kBackAfterPassed : kBackAfterFailed;
    card.in(1).add(back);
  }
}

// An item of a transfer page as its kind makes it.
SWidget item(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
             ESetupLook which, const char* help, EItem kind, std::int32_t opens, std::size_t card) {
  switch (kind) {
    case EItem::eOpener:
      return opener(x, y, width, height, which, help, eSetupDeck, opens);
    case EItem::eRunning: {
      SWidget made = picture(which, x, y, width, height, help);
      // The picture follows the same model as the eStartStop button, but only displays it.
      made.model = eTestStartStop;
      return made;
    }
    case EItem::eStartStop:
      return {.kind = EWidget::eValueButton, .x = x, .y = y, .width = width, .height = height,
              .look = look(which), .model = eTestStartStop, .help = help};
    case EItem::eOwnPage: {
      SWidget made = {.kind = EWidget::eValueButton, .x = x, .y = y, .width = width,
                      .height = height, .look = look(which), .help = help};
      made.shows = {eSetupDeck, static_cast<std::int32_t>(card)};
      return made;
    }
    case EItem::eNothing:
      return button(x, y, width, height, which, help);
    case EItem::ePicture:
      break;
  }
  return picture(which, x, y, width, height, help);
}

void appendTransferPage(std::vector<SWidget>& rows, std::uint8_t depth, const STransferPage& page) {
  const CRows here(rows, depth);
  SWidget made = panel(L::dressDialog);
  made.actions = subModeOf(page.card);
  here.add(made);
  const CRows on = here.in(1);
  const SSetupCard& card = kSetupCards[page.card];
  on.add(opener(card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp, eSetupDeck, 0));
  SWidget updateBox = panel(L::dressPlain, 62, 99, 200, 150);
  updateBox.help = "w4789";
  on.add(updateBox);
  on.in(1).add(item(8, 32, 125, 75, L::dressTileUpdateSoftware, "w4709", page.update, kUpdateItemOpens, page.card));
  if (page.progress == EProgress::eUpdateBox) appendProgress(rows, on.in(1).depth(), page);
  SWidget transferBox = panel(L::dressPlain, 266, 99, 200, 150);
  transferBox.help = "w4789";
  on.add(transferBox);
  // Save and restore are made before the switch because only their order among the rows, and that
  // of the deck, depends on the page; their places are fixed.
  const SWidget save =
      item(6, 22, 150, 50, L::dressLargeSaveButton, nullptr, page.save, kSaveItemOpens, page.card);
  const SWidget restore =
      item(6, 77, 150, 50, L::dressLargeRestoreButton, nullptr, page.restore, kRestoreItemOpens, page.card);
  switch (page.progress) {
    case EProgress::eBeforeSave:
      on.in(1).add(restore);
      appendProgress(rows, on.in(1).depth(), page);
      on.in(1).add(save);
      break;
    case EProgress::eBeforeRestore:
      appendProgress(rows, on.in(1).depth(), page);
      on.in(1).add(save);
      on.in(1).add(restore);
      break;
    case EProgress::eUpdateBox:
      on.in(1).add(save);
      on.in(1).add(restore);
      break;
    case EProgress::eNone:
      on.in(1).add(restore);
      on.in(1).add(save);
      break;
  }
  for (const SVersionRow& version : kVersionRows) {
    SWidget row = picture(version.look, 61, version.y, 384, 22);
    row.model = parameter(version.parameter);
    row.style = "_transparent";
    on.add(row);
  }
}

// The dot of the stick transfer at the stick's end of the line, then at
// the machine's.
constexpr std::array<std::int16_t, 2> kDotX{143, 92};
constexpr std::int32_t kTransferTicks = 24;

}  // namespace

// Each page adds a single row at the given depth, so the caller's deck gains four cards, in the
// order of the table.
void appendTransferPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  for (const STransferPage& page : kTransferPages) appendTransferPage(rows, depth, page);
}

void appendStickTransferPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressPlain));
  here.in(1).add(picture(L::dressPictureHourglass, 231, 66, 30, 43));
  SWidget animation = deck(eTransferAnimation, builder::kOwn, 125, 120, 236, 73);
  animation.autoAdvance = kTransferTicks;
  here.in(1).add(animation);
  const CRows card = here.in(2);
  // The two cards differ only in the dot, so each advance of the deck makes it jump along the
  // line, which runs from 89 to 151.
  for (const std::int16_t dotX : kDotX) {
    card.add(panel(L::dressPlain, 0, 0, 236, 73));
    card.in(1).add(picture(L::dressPictureMemoryStick, 138, 14, 80, 43));
    card.in(1).add(picture(L::dressPictureMachine, 37, 2, 60, 60));
    card.in(1).add(picture(L::dressGreenRule, 89, 36, 62, 2));
    card.in(1).add(picture(L::dressBlueDot, dotX, 32, 9, 9));
  }
}

void appendHomePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  const CRows on = here.in(1);
  SWidget sewing = button(166, 91, 60, 90, L::dressTileSewSingleMode, "w4925");
  sewing.action = eToSewing;
  on.add(sewing);
  SWidget home = button(7, 105, 47, 82, L::dressPictureButtonHome, kBackHelp);
  // This button leaves setup through an action, where the back buttons of the transfer pages open
  // card 0 of the setup deck.
  home.action = eEnterPreviousRunMode;
  on.add(home);
  SWidget embroidery = button(267, 91, 60, 90, L::dressTileSelectEmbroidery, "w0100");
  embroidery.action = eToEmbroidery;
  on.add(embroidery);
}

}  // namespace UICMirel1::setup
