/*
 * Builds the four information pages as one flat list of widget rows, where a row's depth places it
 * under the nearest shallower row before it. The append functions therefore write a parent before
 * its children and hand the next helper a deeper depth. Constant tables supply the places, looks
 * and parameters, while shared helpers add the bar, the title, the page turners and the back
 * button. The rows carry only ids for models and actions; `CSetupParts` turns these into objects
 * when the window is built.
 */
#include "ui/windows/setup/setup_info_pages.h"

#include <array>

#include "parameters/pari/param_ids.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_rows.h"

namespace UICMirel1::setup {

namespace {

// A label and the parameter's value after it.
struct SInfoRow {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::int32_t parameter;
  ESetupLook look;
};
// Rows lie 23 apart and are drawn 22 high, so the last one ends at 161 + 22 = 183, inside the
// panel's 186. The first line is shared: the software version covers 0 to 216 and the data version
// starts at 217, ending at 217 + 167 = 384 like the full-width rows.
constexpr std::array<SInfoRow, 9> kInfoRows{{
    {0, 0, 216, PARI::VYX_SW_VERSION_TEXT, L::dressInfoRowVersionSoftware},
    {0, 23, 384, PARI::VYX_BOOTLOADER_VERSION, L::dressInfoRowVersionBootloader},
    {0, 46, 384, PARI::VYX_RAM_SIZE_KB, L::dressInfoRowMemory},
    {0, 69, 384, PARI::VYX_FLASH_SIZE_KB, L::dressInfoRowFlash},
    {0, 92, 384, PARI::KLV_APPLICATIONVERSION, L::dressInfoRowKlvVersion},
    {0, 115, 384, PARI::EBY_MODULE_APPLICATIONVERSION, L::dressInfoRowEmbVersion},
    {0, 138, 384, PARI::VYX_STITCHES_TOTAL, L::dressInfoRowTotalStitches},
    {0, 161, 384, PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE, L::dressInfoRowStitchesSinceMaintenance},
    {217, 0, 167, PARI::VYX_DATA_VERSION_TEXT, L::dressInfoRowData},
}};

// A line of the dealer's data, edited when touched.
struct SDealerField {
  std::int16_t y;
  const char* help;
  ESetupLook look;
  std::int32_t parameter;
};
// The four lines use consecutive parameter ids counted from `VYX_DEALER_DATA_1`. They lie 44 apart
// at a height of 40, so the last ends at 172 within the panel's 176.
constexpr std::array<SDealerField, 4> kDealerFields{{
    {0, "w4705", L::dressDealerFirstName, PARI::VYX_DEALER_DATA_1},
    {44, "w4706", L::dressDealerLastName, PARI::VYX_DEALER_DATA_1 + 1},
    {88, "w4707", L::dressDealerTelephone, PARI::VYX_DEALER_DATA_1 + 2},
    {132, "w4708", L::dressDealerMobile, PARI::VYX_DEALER_DATA_1 + 3},
}};
// Entry i must name the same parameter as `kDealerFields[i]`, because `appendDealer` pairs the two
// tables by index. Out of step, a touched line would show one parameter and edit another.
constexpr std::array<std::array<SAction, 1>, 4> kEditsDealerField{{
    {{{EOn::eClick, kEditParameter + PARI::VYX_DEALER_DATA_1}}},
    {{{EOn::eClick, kEditParameter + PARI::VYX_DEALER_DATA_1 + 1}}},
    {{{EOn::eClick, kEditParameter + PARI::VYX_DEALER_DATA_1 + 2}}},
    {{{EOn::eClick, kEditParameter + PARI::VYX_DEALER_DATA_1 + 3}}},
}};

// The title picture of a page's bar (none for the log page, whose LOG
// button stands there).
struct STitle {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
  ESetupLook look;
};
// Indexed by `EInfoPage`, so the order is languages, machine, dealer. There is no entry for
// `eLogPage` (3), which must not be used as an index here.
constexpr std::array<STitle, 3> kTitles{{
    {38, 8, 149, 36, L::dressPictureLanguages},
    {36, 2, 65, 45, L::dressPictureMachine},
    {33, 5, 79, 44, L::dressPictureDealerData},
}};

constexpr std::array<SAction, 1> kSaves{{{EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 1> kSnapshotWhenShown{{{EOn::eShow, eTakeLogSnapshot}}};
constexpr std::array<SAction, 1> kWritesLog{{{EOn::eClick, eWriteLogToStick}}};

// `list` is the key of the list to move, the same value as that list's `.key`. `later` chooses the
// direction together with the matching look and help page: true scrolls down, false up.
SWidget scroller(std::int16_t x, std::int16_t y, std::int32_t list, bool later) {
  SWidget made = button(x, y, 50, 50, later ? L::dressScrollDown : L::dressScrollUp, later ? "w0219" : "w0326");
  made.options = builder::eRepeat;
  made.scrolls = {list, later};
  return made;
}

// The page's bar up to its title: its frame and the page curl.
void appendBar(std::vector<SWidget>& rows, std::uint8_t depth) {
  // The bar goes in at `depth` and its curl one deeper. Callers add further bar content at `depth
  // + 1` before any other row at `depth`, otherwise it would land under the wrong parent.
  const CRows here(rows, depth);
  SWidget bar = panel(L::dressPlain, 0, 212, 480, 60);
  bar.style = "_dialogbar";
  here.add(bar);
  here.in(1).add(picture(L::dressPicturePageCurl, 426, 2, 50, 50));
}

// The previous and next controls of the page: a button to the page beside,
// or the disabled picture on the first and the last page.
void appendTurns(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t page) {
  const CRows here(rows, depth);
  // The end pages have no neighbour: page - 1 would be -1 here, and page + 1 would be 4 on the log
  // page. The disabled picture takes the button's exact place and help page, so the bar keeps its
  // layout.
  if (page == eLanguagesPage) {
    here.add(picture(L::dressPicturePreviousPageDisabled, 309, 0, 60, 50, "w4939"));
  } else {
    SWidget previous = opener(309, 0, 60, 50, L::dressPreviousPage, "w4939", eInfoDeck, page - 1);
    previous.options = builder::eRepeat;
    here.add(previous);
  }
  if (page == eLogPage) {
    here.add(picture(L::dressPictureNextPageDisabled, 368, 0, 60, 50, "w4938"));
  } else {
    // From the machine page (1) this opens page 2 of the deck, and the previous button above opens
    // page 0.
    SWidget next = opener(368, 0, 60, 50, L::dressNextPage, "w4938", eInfoDeck, page + 1);
    next.options = builder::eRepeat;
    here.add(next);
  }
}

// The bar of a page with a title picture, and the back button.
void appendFrame(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t page) {
  // Only for pages that have an entry in `kTitles`; the log page calls `appendBar` and
  // `appendTurns` itself. The title and the turners go in one level below the bar, so their
  // coordinates count from the bar's corner.
  const CRows here(rows, depth);
  appendBar(rows, depth);
  const STitle& title = kTitles[static_cast<std::size_t>(page)];
  here.in(1).add(picture(title.look, title.x, title.y, title.width, title.height));
  appendTurns(rows, depth + 1, page);
}

// Added at the depth of the bar, not inside it, since the card table gives the button's place
// relative to the page. It opens page 0 of the setup deck and also carries the save action.
void appendBack(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  const SSetupCard& card = kSetupCards[kInfoCard];
  SWidget back =
      opener(card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp, eSetupDeck, 0);
  back.actions = kSaves;
  here.add(back);
}

void appendLanguages(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressPlain));
  // The key ties the two scroll buttons below to this list. The scroll step equals the number of
  // visible rows, so one press moves a full page of four languages.
  here.in(1).add({.kind = EWidget::eList, .x = 68, .y = 14, .width = 346, .height = 193, .look = look(L::dressPlain),
                  .model = eLanguages, .help = "w4704", .options = builder::eContainer, .scrollStep = kLanguageRows,
                  .key = eLanguageList});
  // The rows are made without text or model of their own; the list's model supplies the languages.
  // The offsets 0, 48, 96 and 144 with a height of 42 end at 186, within the list's 193.
  for (std::int16_t row = 0; row < kLanguageRows; ++row) {
    SWidget language = button(0, static_cast<std::int16_t>(48 * row), 340, 42, L::dressListRowWhite,
                              nullptr);
    language.actions = kSaves;
    here.in(2).add(language);
  }
  here.in(1).add(scroller(416, 51, eLanguageList, false));
  here.in(1).add(scroller(416, 119, eLanguageList, true));
  appendFrame(rows, depth + 1, eLanguagesPage);
  appendBack(rows, depth + 1);
}

void appendMachine(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressPlain));
  here.in(1).add(panel(L::dressPlain, 71, 18, 386, 186));
  for (const SInfoRow& info : kInfoRows) {
    SWidget shown = picture(info.look, info.x, info.y, info.width, 22);
    // The id is shifted above `kParameter` so that `CSetupParts::model` reads it as a machine
    // parameter and not as one of the `EModel` values.
    shown.model = parameter(info.parameter);
    shown.style = "_transparent";
    here.in(2).add(shown);
  }
  appendFrame(rows, depth + 1, eMachinePage);
  appendBack(rows, depth + 1);
}

void appendDealer(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressPlain));
  here.in(1).add(panel(L::dressPlain, 74, 16, 385, 176));
  for (std::size_t i = 0; i < kDealerFields.size(); ++i) {
    const SDealerField& field = kDealerFields[i];
    SWidget line = button(0, field.y, 384, 40, field.look, field.help);
    // The line's model shows the parameter, while its click action opens the same parameter for
    // editing.
    line.model = parameter(field.parameter);
    line.actions = kEditsDealerField[i];
    here.in(2).add(line);
  }
  appendFrame(rows, depth + 1, eDealerPage);
  appendBack(rows, depth + 1);
}

void appendLog(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressPlain);
  // The snapshot hangs on the page itself, not on the panel with the hidden-mode model, so it is
  // taken on showing the page even when the list stays hidden. The LOG button then has a current
  // snapshot to write.
  page.actions = kSnapshotWhenShown;
  here.add(page);
  SWidget hidden = panel(L::dressPlain, 67, 12, 400, 185);
  hidden.model = eShownInHiddenMode;
  here.in(1).add(hidden);
  // The list is a child of the panel bound to `eShownInHiddenMode`, so it appears and disappears
  // with it. Six rows of 30 fill 180 of its 185.
  here.in(2).add({.kind = EWidget::eList, .width = 400, .height = 185, .look = look(L::dressPlain), .model = eTraceLog,
                  .options = builder::eContainer, .scrollStep = kLogRows, .key = eLogList});
  for (std::int16_t row = 0; row < kLogRows; ++row) {
    here.in(3).add(button(0, static_cast<std::int16_t>(30 * row), 400, 30, L::dressListRowOrange, nullptr));
  }
  // From here the rows belong to the bar: what follows at `in(2)` is a child of the bar just
  // added, outside the hidden-mode panel.
  appendBar(rows, depth + 1);
  SWidget write = button(32, 0, 125, 50, L::dressLogButton, "w4724");
  write.actions = kWritesLog;
  here.in(2).add(write);
  here.in(2).add(scroller(169, 0, eLogList, false));
  here.in(2).add(scroller(227, 0, eLogList, true));
  appendTurns(rows, depth + 2, eLogPage);
  appendBack(rows, depth + 1);
}

}  // namespace

// The pages must be appended in the order of `EInfoPage`, because the previous and next buttons
// open them by that number. All four share one depth, directly below the deck.
void appendInfoPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  here.in(1).add(deck(eInfoDeck));
  appendLanguages(rows, depth + 2);
  appendMachine(rows, depth + 2);
  appendDealer(rows, depth + 2);
  appendLog(rows, depth + 2);
}

}  // namespace UICMirel1::setup
