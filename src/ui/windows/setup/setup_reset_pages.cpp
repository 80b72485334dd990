/*
 * Builds the rows of the reset and delete pages, appending them to one flat vector in which depth
 * and order say which row holds which. Tables at the top give places, looks, targets and actions,
 * and the append functions turn them into rows. The pages are appended in the order of EResetPage,
 * because buttons name a page by its number in the deck. The rows only carry actions; the deleting
 * and resetting is done by whatever runs them. Tables read with the same index have to be
 * reordered together.
 */
#include "ui/windows/setup/setup_reset_pages.h"

#include <array>
#include <span>

#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_rows.h"

namespace UICMirel1::setup {

namespace {

// A place on the page.
struct SRect {
  // Offsets count from the corner of the widget that holds the row, not from the screen: the trash
  // can at 156, 98 in the box at 21, 12 stands at 177, 110 on the page.
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
};

// A button of a menu page: its place, help page, look and the page it opens.
struct SPageButton {
  SRect at;
  const char* help;
  ESetupLook look;
  std::int32_t opens;
  std::int32_t model = builder::kOwn;
};

constexpr std::array<SPageButton, 2> kMenuButtons{{
    {{73, 69, 384, 56}, "w4710", L::dressResetSettingsButton, eResetChoices},
    {{73, 138, 384, 56}, "w4711", L::dressDeleteUserDataButton, eDeleteUserData},
}};
constexpr std::array<SPageButton, 3> kChoiceButtons{{
    {{339, 108, 100, 60}, "w4924", L::dressResetAllButton, eConfirmResetAll},
    {{219, 108, 100, 60}, "w4923", L::dressResetEmbroideryButton, eConfirmResetEmbroidery},
    {{98, 108, 100, 60}, "w4922", L::dressResetSewingButton, eConfirmResetSewing},
}};
// The enumerator, not the position, decides which page opens: the personal programs come first
// here, but their page is the second of the delete pages.
constexpr std::array<SPageButton, 3> kDeleteButtons{{
    {{75, 48, 380, 56}, "w4951", L::dressDeletePersonalProgramButton, eConfirmDeletePersonal, ePersonalEntries},
    {{75, 111, 380, 56}, "w4952", L::dressDeleteMyDesignsButton, eConfirmDeleteMyDesigns, eMyDesignEntries},
    {{75, 173, 380, 56}, "w4953", L::dressDeleteMemoryStickButton, eConfirmDeleteStick, eStickEntries},
}};

// A delete confirmation: the box, the question with the count, a picture
// beside it (none: width 0), the trash can and whether OK comes before
// Cancel; what its OK runs is in `kDeletes`.
struct SDeletePage {
  SRect box;
  SRect question;
  ESetupLook questionLook;
  std::int32_t count;
  SRect extra;
  SRect trash;
  // Swaps only the order of the two rows. OK stays at x 326 and Cancel at 402 either way.
  bool okFirst;
};
// Entry i describes page eConfirmDeleteMyDesigns + i, and its OK runs kDeletes[i]. Index 1 is the
// page of the personal programs, card 4 counting from 0.
constexpr std::array<SDeletePage, 3> kDeletePages{{
    {{21, 12, 437, 189}, {14, 13, 416, 45}, L::dressMyDesignsTitle, eMyDesignEntries, {}, {156, 98, 111, 79}, false},
    {{21, 21, 437, 177}, {12, 13, 416, 35}, L::dressPersonalProgramTitle, ePersonalEntries, {}, {147, 84, 111, 79}, true},
    {{21, 7, 437, 195}, {11, 11, 416, 41}, L::dressMemoryStickTitle, eStickEntries, {14, 54, 123, 77},
     {149, 102, 111, 79}, false},
}};

// A frame of the trash can: the arrow and the lid, the can between them.
struct STrashFrame {
  std::int16_t arrowX;
  std::int16_t lidY;
};
// From the first frame to the second the arrow moves 48 pixels right and the lid drops 11. At 11
// its 19 pixels end at 30, just past the can's top at 29, so the lid meets the can.
constexpr std::array<STrashFrame, 2> kTrashFrames{{{12, 0}, {60, 11}}};
// The kit ids of the arrow and of the lid.
constexpr std::uint16_t kArrowId = 1;
constexpr std::uint16_t kLidId = 2;

// The reset confirmations, sewing, embroidery and all: the picture of each
// and the reset it chooses as it shows.
constexpr std::array<ESetupLook, 3> kResetPictures{
    {L::dressRoundedResetSewing, L::dressRoundedResetEmbroidery, L::dressRoundedResetAll}};
constexpr std::array<std::array<SAction, 1>, 3> kChoosesReset{{
    {{{EOn::eShow, eChooseResetSewing}}},
    {{{EOn::eShow, eChooseResetEmbroidery}}},
    {{{EOn::eShow, eChooseResetAll}}},
}};
constexpr std::array<std::array<SAction, 1>, 3> kDeletes{{
    {{{EOn::eClick, eDeleteMyDesigns}}},
    {{{EOn::eClick, eDeletePersonalPrograms}}},
    {{{EOn::eClick, eDeleteStickDesigns}}},
}};
constexpr std::array<SAction, 1> kResetCardActions{{{EOn::eShow, toSubMode(kSetupCards[kResetCard].subMode)}}};
// One action serves the three reset pages and does not say what to reset. That is set by the show
// action of the page, so kChoosesReset has to keep the order of kResetPictures.
constexpr std::array<SAction, 1> kResets{{{EOn::eClick, eResetToFactory}}};
constexpr std::array<SAction, 1> kRejects{{{EOn::eClick, eRejectFeetControls}}};

void appendButtons(std::vector<SWidget>& rows, std::uint8_t depth, std::span<const SPageButton> buttons) {
  const CRows here(rows, depth);
  for (const SPageButton& each : buttons) {
    SWidget made = opener(each.at.x, each.at.y, each.at.width, each.at.height, each.look, each.help,
                          eResetDeck, each.opens);
    made.model = each.model;
    here.add(made);
  }
}

SWidget pageOpener(SRect at, ESetupLook which, const char* help, std::int32_t page) {
  return opener(at.x, at.y, at.width, at.height, which, help, eResetDeck, page);
}

// The reset menu, the reset choices and the delete menu with the free
// capacity of the design storage.
void appendMenus(std::vector<SWidget>& rows, std::uint8_t depth, const SSetupCard& card) {
  const CRows here(rows, depth);
  // Each dialog panel at this depth begins a new page, and the deeper rows after it belong to it.
  // The three have to stay in the order menu, choices, delete menu to be cards 0 to 2.
  here.add(panel(L::dressDialog));
  appendButtons(rows, depth + 1, kMenuButtons);
  // Leaves for card 0 of the setup deck, whereas the back buttons of the next two pages stay in
  // the reset deck and return to its menu.
  here.in(1).add(opener(card.backX, card.backY, card.backWidth, card.backHeight, card.backLook, kBackHelp, eSetupDeck,
                        0));

  here.add(panel(L::dressDialog));
  appendButtons(rows, depth + 1, kChoiceButtons);
  here.in(1).add(pageOpener({card.backX, card.backY, card.backWidth, card.backHeight}, card.backLook, "w4710",
                            eResetMenu));

  here.add(panel(L::dressDialog));
  appendButtons(rows, depth + 1, kDeleteButtons);
  here.in(1).add(pageOpener({4, 103, 50, 95}, L::dressPictureButtonEsc, kBackHelp, eResetMenu));
  SWidget capacity = panel(L::dressFramedPictureFreeCapacity, 323, 8, 137, 36);
  capacity.help = "w4950";
  here.in(1).add(capacity);
  // The red block and the bar graph share one rectangle, 100 by 20 at 32, 8, so they have to be
  // moved or resized together.
  here.in(2).add(picture(L::dressRedBlock, 32, 8, 100, 20));
  here.in(2).add({.kind = builder::EWidget::eBarGraph, .x = 32, .y = 8, .width = 100, .height = 20,
                  .look = look(L::dressPercentBar), .model = eDesignStorageUsage});
}

// The trash can, its two frames taking turns.
void appendTrashCan(std::vector<SWidget>& rows, std::uint8_t depth, SRect at) {
  const CRows here(rows, depth);
  SWidget trash = deck(0, builder::kOwn, at.x, at.y, at.width, at.height);
  // The deck turns its cards by time, so no button opens them, and its key 0 is shared with decks
  // on other pages.
  trash.autoAdvance = kTrashFrameTicks;
  here.add(trash);
  for (const STrashFrame& frame : kTrashFrames) {
    here.in(1).add(panel(L::dressPlain, 0, 0, 111, 79));
    SWidget arrow = picture(L::dressPictureArrowSmallRight, frame.arrowX, 18, 29, 14);
    arrow.widgetId = kArrowId;
    here.in(2).add(arrow);
    here.in(2).add(picture(L::dressPictureTrashcanOpened, 50, 29, 52, 47));
    SWidget lid = picture(L::dressPictureTrashcanCap, 50, frame.lidY, 52, 19);
    lid.widgetId = kLidId;
    here.in(2).add(lid);
  }
}

void appendDeletePage(std::vector<SWidget>& rows, std::uint8_t depth, std::size_t index) {
  const CRows here(rows, depth);
  const SDeletePage& page = kDeletePages[index];
  here.add(panel(L::dressPlain));
  here.in(1).add(panel(L::dressRoundedPanel, page.box.x, page.box.y, page.box.width, page.box.height));
  SWidget question = picture(page.questionLook, page.question.x, page.question.y, page.question.width,
                           page.question.height);
  question.model = page.count;
  here.in(2).add(question);
  // A width of 0 marks an empty place. The look is fixed to the memory stick, as only that page
  // fills the place.
  if (page.extra.width != 0) {
    here.in(2).add(picture(L::dressPictureMemoryStick, page.extra.x, page.extra.y, page.extra.width,
                           page.extra.height));
  }
  appendTrashCan(rows, depth + 2, page.trash);
  SWidget ok = pageOpener({326, 210, 60, 50}, L::dressOkBusyButton, "w0315", eDeleteUserData);
  ok.actions = kDeletes[index];
  const SWidget cancel = pageOpener({402, 210, 60, 50}, L::dressPictureButtonCancel, "w0266",
                                    eDeleteUserData);
  here.in(1).add(page.okFirst ? ok : cancel);
  here.in(1).add(page.okFirst ? cancel : ok);
  here.in(1).add(picture(L::dressPictureQuestionmark, 20, 210, 50, 50));
}

void appendResetPage(std::vector<SWidget>& rows, std::uint8_t depth, std::size_t index) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressPlain);
  page.actions = kChoosesReset[index];
  here.add(page);
  here.in(1).add(picture(kResetPictures[index], 21, 21, 437, 160));
  SWidget ok = pageOpener({326, 210, 60, 50}, L::dressPictureButtonOk2, nullptr, eResetChoices);
  ok.actions = kResets;
  here.in(1).add(ok);
  here.in(1).add(pageOpener({402, 210, 60, 50}, L::dressPictureButtonCancel, nullptr, eResetChoices));
  here.in(1).add(picture(L::dressPictureQuestionmark, 20, 210, 50, 50));
}

// The wireless foot controls: its question and its bar of ok and esc.
void appendFeetControlsPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressPlain);
  // Showing this page chooses the reset of everything, as the last reset page does, but its OK
  // runs kRejects and not the reset.
  page.actions = kChoosesReset[2];
  here.add(page);
  SWidget box = picture(L::dressRoundedResetWfc, 21, 66, 437, 106);
  box.style = "_box";
  here.in(1).add(box);
  SWidget bar = panel(L::dressPlain, 0, 230, 480, 42);
  bar.style = "_dialogbar";
  here.in(1).add(bar);
  SWidget line = picture(L::dressGreyRule, 0, 0, 480, 1);
  line.style = "_delemiter";
  here.in(2).add(line);
  here.in(2).add(picture(L::dressPictureQuestionmark2, 5, 3, 70, 36));
  SWidget esc = pageOpener({415, 3, 60, 36}, L::dressGreyEscButton, nullptr, eResetChoices);
  esc.style = "esc";
  here.in(2).add(esc);
  SWidget ok = pageOpener({350, 3, 60, 36}, L::dressGreyOkButton, nullptr, eResetChoices);
  ok.style = "ok";
  ok.actions = kRejects;
  here.in(2).add(ok);
}

}  // namespace

void appendResetPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget card = panel(L::dressPlain);
  card.actions = kResetCardActions;
  here.add(card);
  SWidget pages = deck(eResetDeck);
  // Makes the deck open on card 0, the menu, and not on a confirmation that was left open earlier.
  pages.options |= builder::eFirstCardOnShow;
  here.in(1).add(pages);
  appendMenus(rows, depth + 2, kSetupCards[kResetCard]);
  // The menus are cards 0 to 2, these are 3 to 5, the reset pages 6 to 8 and the foot control page
  // 9. A new table entry moves the later cards, so EResetPage has to grow at the same place.
  for (std::size_t i = 0; i < kDeletePages.size(); ++i) appendDeletePage(rows, depth + 2, i);
  for (std::size_t i = 0; i < kResetPictures.size(); ++i) appendResetPage(rows, depth + 2, i);
  appendFeetControlsPage(rows, depth + 2);
}

}  // namespace UICMirel1::setup
