/*
 * Builds the right side of the main sewing page: the pattern catalog or the personal memory, the
 * strip of category tabs, the combination switch, the delete button and the upper/lower case
 * toggle. The stitch category picks the region, the lit tab and whether the toggle is there;
 * within a region the pattern selection type picks the list, the folders, the characters or the
 * keypad. Buttons change these models or name a deck by its key, and the decks follow. Rows are
 * appended parent first, so each card is finished before its neighbour begins.
 */
#include "ui/windows/sewing/main_page.h"

#include <array>
#include <span>
#include <tuple>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_rows.h"

namespace UICMirel1::sewing {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SScrolls;
using builder::SShows;
using builder::SWidget;

constexpr auto kByValue = UIF::CUIFCardDeck::eByCardValue;
constexpr auto kByValueOrLast = UIF::CUIFCardDeck::eByCardValueOrLast;
// Shared by the switch button, the memory menus and the deck of the delete button, so changing the
// mode swaps all of them together.
constexpr std::int32_t kCombinationMode = parameter(PARI::SEW_MODE_IS_COMBINATION);
constexpr auto kRepeating = static_cast<std::uint16_t>(builder::eRepeat);

// Runs on show as well as on hide, so the memory region opens at its menu whichever way it was
// left.
constexpr std::array<SAction, 2> kToMenu{{{EOn::eShow, eMemoryToMenu}, {EOn::eHide, eMemoryToMenu}}};
constexpr std::array<SAction, 1> kRemove{{{EOn::eClick, eRemovePattern}}};
// The filters hang on show, not on click: each belongs to a card of the case toggle, and bringing
// up the card is what applies it.
constexpr std::array<SAction, 1> kUpperCase{{{EOn::eShow, eUpperCaseFilter}}};
constexpr std::array<SAction, 1> kLowerCase{{{EOn::eShow, eLowerCaseFilter}}};
constexpr std::array<SAction, 1> kClearFilter{{{EOn::eHide, eNoFilter}}};
// Needed beside kClearFilter, which runs when the toggle is hidden: the folder card clears the
// filter again when it appears, though the category may not have changed.
constexpr std::array<SAction, 1> kClearFilterOnShow{{{EOn::eShow, eNoFilter}}};
constexpr std::array<SAction, 1> kAddText{{{EOn::eClick, eAddText}}};
constexpr std::array<SAction, 1> kBackSpace{{{EOn::eClick, eBackSpace}}};
constexpr std::array<SAction, 1> kFinish{{{EOn::eClick, eFinishText}}};
// Clears on show too, so the number typed on an earlier visit to the keypad does not remain.
constexpr std::array<SAction, 2> kDisplay{{{EOn::eClick, eClearText}, {EOn::eShow, eClearText}}};

// One category button of the side strip and, for the tabbed ones, the tab
// deck's card.
struct STab {
  // The value of eStitchCategory this entry stands for: the button selects it, and as a float it
  // is the value of the tab's card.
  std::int32_t category;
  SRect button;
  const char* help;
  ELook buttonLook;
  ELook tabLook;
  // The device icon on the tab; none for the selection by number.
  SRect deviceIcon;
};
// The selection by number has to stay last, since appendSideStrip takes it with back(). The
// buttons are 45 apart, from y 1 to 226, and the last ends at 271 within the strip's 272.
constexpr std::array<STab, 6> kTabs{{
    {kPracticalCategory, {0, 1, 54, 45}, "w0269", ELook::STITCHCATEGORY_PRACTICAL, ELook::SEWTAB1, {28, 0, 24, 45}},
    {kDecorativeCategory, {0, 46, 54, 45}, "w0270", ELook::STITCHCATEGORY_DECORATIVE, ELook::SEWTAB2, {28, 44, 24, 45}},
    {kAlphabetCategory, {0, 91, 54, 45}, "w0271", ELook::STITCHCATEGORY_ALPHABET, ELook::SEWTAB3, {28, 89, 24, 45}},
    {kButtonholeCategory, {0, 136, 54, 45}, "w0272", ELook::STITCHCATEGORY_BUTTONHOLE, ELook::SEWTAB4,
     {28, 134, 24, 45}},
    {kPersonalCategory, {0, 181, 54, 45}, "w0274", ELook::STITCHCATEGORY_PERSONAL, ELook::SEWTAB5, {28, 179, 24, 45}},
    {kByNumberCategory, {0, 226, 54, 45}, "w0234", ELook::SELECTIONBYNUMBER, ELook::SEWTAB6, {}},
}};

// A grid of the main catalog: where the list lies, its rows (a grid of
// columns by lines at the pitches), its row look, its key, its two scroll
// controls and whether they are children of the list itself.
struct SGrid {
  SRect list;
  std::int32_t columns;
  std::int32_t lines;
  std::uint16_t rowWidth;
  std::uint16_t rowHeight;
  std::int16_t pitchX;
  std::int16_t pitchY;
  ELook rowLook;
  std::int32_t key;
  SRect earlier;
  SRect later;
  ELook earlierLook = ELook::SCROLLUP;
  ELook laterLook = ELook::SCROLLDOWN;
  // When set, earlier and later are relative to the list and not to the card, and the list must be
  // tall enough to hold them.
  bool controlsInList = false;
};
// The scroll controls start at x 56, leaving the corner below the list free for the combination
// switch of appendMainPage. It lies at 253, 218 on the page, which is 0, 216 in this region, level
// with the controls. The other grids keep that corner free too.
constexpr SGrid kMemoryPatterns{{0, 2, 165, 213},  2, 3, 80, 68, 85, 71, ELook::BUTTONLISTSINGLE, eMemoryPatternList,
                                {56, 216, 50, 50}, {112, 216, 50, 50}};
constexpr SGrid kMemoryFolders{{0, 4, 165, 146},  2, 2, 78, 68, 84, 72, ELook::BUTTONFOLDER_ICON30, eMemoryFolderList,
                               {56, 220, 50, 45}, {112, 220, 50, 45}};
constexpr SGrid kPatterns{{0, 2, 165, 214},  3, 3, 50, 68, 56, 71, ELook::BUTTONBIG, ePatternList,
                          {56, 216, 50, 50}, {112, 216, 50, 50}};
// Controls inside the list: 214 plus the list's own y of 2 gives 216 on the card, the same height
// as in kPatterns. The rows end at 2 * 71 + 68 = 210, just above them.
constexpr SGrid kFolders{{0, 2, 165, 266},  2, 3, 78, 68, 84, 71, ELook::BUTTONFOLDER_ICON20, eFolderList,
                         {56, 214, 50, 50}, {112, 214, 50, 50}, ELook::SCROLLUP, ELook::SCROLLDOWN, true};
// Fifteen small rows per view: the last line starts at 4 * 43 = 172 and ends at 214, inside the
// height of 216. A sixth line would not fit.
constexpr SGrid kCharacters{{0, 0, 164, 216}, 3, 5, 50, 42, 56, 43, ELook::ALPHABET_VALUE_ICON, eCharacterList,
                            {56, 216, 50, 50}, {112, 216, 50, 50}, ELook::SCROLLUP_2, ELook::SCROLLDOWN_2};

// Appends a list with a fixed set of row buttons and the two controls that scroll it. The scroll
// step equals the number of rows, so a touch moves on by a whole view: 9 entries for kPatterns, 15
// for kCharacters. The key links the controls to the list, wherever they are placed.
void appendGrid(const CRows& card, const SGrid& grid) {
  const std::int32_t rowCount = grid.columns * grid.lines;
  const CRows list = card.at(grid.list, {.kind = EWidget::eList, .look = look(ELook::PLAIN), .model = eCatalog,
                                         .options = builder::eContainer, .scrollStep = rowCount, .key = grid.key});
  for (std::int32_t i = 0; i < rowCount; ++i) {
    // Rows run left to right, then down. For kCharacters, i = 7 gives x = 7 % 3 * 56 = 56 and y =
    // 7 / 3 * 43 = 86, the second column of the third line.
    const auto x = static_cast<std::int16_t>(i % grid.columns * grid.pitchX);
    const auto y = static_cast<std::int16_t>(i / grid.columns * grid.pitchY);
    list.at({x, y, grid.rowWidth, grid.rowHeight},
            {.kind = EWidget::eButton, .look = look(grid.rowLook), .value = 1.0f});
  }
  const CRows& holder = grid.controlsInList ? list : card;
  // Controls placed among the list's children need eNotARow, so that they are not taken for
  // entries of the list.
  const auto options = static_cast<std::uint16_t>(builder::eRepeat | (grid.controlsInList ? builder::eNotARow : 0));
  holder.at(grid.earlier, {.kind = EWidget::eButton, .look = look(grid.earlierLook), .help = "w0326",
                           .options = options, .scrolls = SScrolls{grid.key, false}});
  holder.at(grid.later, {.kind = EWidget::eButton, .look = look(grid.laterLook), .help = "w0219",
                         .options = options, .scrolls = SScrolls{grid.key, true}});
}

// Menu buttons are 60 high and the callers space them by 66, at y 5, 71, 137 and 203; the last
// ends at 263 within the 268 of the region.
SWidget menuButton(std::int16_t y, const char* help, ELook which, SShows shows) {
  return {.kind = EWidget::eButton, .x = 75, .y = y, .width = 74, .height = 60, .look = look(which), .help = help,
          .shows = shows};
}
// Card 1 of the memory deck holds the lists; card 0 is the menu, to which the side strip leads
// back.
constexpr SShows kToLists{eMemoryDeck, 1};
// In appendCaseToggle and appendMainPage a CRows named page hides this function, so it cannot be
// called there by its plain name.
constexpr SShows page(std::int32_t card) { return {ePageDeck, card}; }

void appendMemoryRegion(const CRows& region) {
  // Buttons address this deck by its key, eMemoryDeck, while the side strip follows its model,
  // eMemoryCard, to know when to offer the way back. The menu must stay the first card and the
  // lists the second.
  const CRows memory = region.add({.kind = EWidget::eCardDeck, .width = 165, .height = 268, .look = look(ELook::PLAIN),
                                   .model = eMemoryCard, .options = builder::eContainer,
                                   .cards = builder::kCountCards, .key = eMemoryDeck, .actions = kToMenu});
  {
    const CRows menus = memory.container(165, 268).deck({0, 0, 165, 268}, kCombinationMode);
    const CRows single = menus.container(165, 268);
    single.add(menuButton(5, "w4891", ELook::BUTTONFOLDERLOADSWGSINGLE, kToLists));
    single.add(menuButton(71, "w4929", ELook::BUTTONFOLDERSAVE, page(kPatternSavePage)));
    single.add(menuButton(137, "w4892", ELook::BUTTONFOLDERDELETE, page(kPatternDeletePage)));
    const CRows combination = menus.container(165, 268);
    // The rows are not in the order seen on screen; y places them. Loading single patterns stays
    // on top at y 5 as in the other menu, and loading a combination moves the rest down by one
    // place.
    combination.add(menuButton(71, "w4895", ELook::BUTTONFOLDERLOADSWGCOMBI, page(kCombinationLoadPage)));
    combination.add(menuButton(5, "w4891", ELook::BUTTONFOLDERLOADSWGSINGLE, kToLists));
    combination.add(menuButton(203, "w4893", ELook::BUTTONFOLDERDELETE, page(kCombinationDeletePage)));
    combination.add(menuButton(137, "w4929", ELook::BUTTONFOLDERSAVE, page(kCombinationSavePage)));
  }
  // By value without a fallback: patterns for selection type 1, folders for 2. Other types show no
  // list here.
  const CRows lists = memory.container(165, 268).deck({0, 0, 165, 268}, ePatternSelectionType, kByValue);
  appendGrid(lists.container(165, 268, ELook::PLAIN, 1.0f), kMemoryPatterns);
  appendGrid(lists.container(165, 268, ELook::PLAIN, 2.0f), kMemoryFolders);
}

// The keypad of the selection by number.
void appendKeypad(const CRows& card) {
  // The pad begins 5 below the card, so the key 0 at y 190 lies at 197 on the page. The place to
  // its left stays empty, because a key 42 high there would overlap the combination switch, which
  // starts at 218.
  const CRows pad = card.at({0, 5, 165, 242}, {.kind = EWidget::ePanel, .look = look(ELook::PLAIN),
                                              .options = builder::eContainer});
  pad.at({112, 0, 50, 42}, {.kind = EWidget::eButton, .look = look(ELook::ALPHABET_BACKSPACE), .help = "w4606",
                            .options = kRepeating, .actions = kBackSpace});
  struct SKey {
    ELook which;
    const char* digit;
    SRect at;
  };
  // The table is local, but the digits point to string literals, which live for the whole program,
  // so the rows may go on using them after the function returns.
  constexpr std::array<SKey, 10> kKeys{{{ELook::ALPHABET_1, "1", {0, 49, 50, 42}},
                                        {ELook::ALPHABET_2, "2", {56, 49, 50, 42}},
                                        {ELook::ALPHABET_3, "3", {112, 49, 50, 42}},
                                        {ELook::ALPHABET_4, "4", {0, 96, 50, 42}},
                                        {ELook::ALPHABET_5, "5", {56, 96, 50, 42}},
                                        {ELook::ALPHABET_6, "6", {112, 96, 50, 42}},
                                        {ELook::ALPHABET_7, "7", {0, 143, 50, 42}},
                                        {ELook::ALPHABET_8, "8", {56, 143, 50, 42}},
                                        {ELook::ALPHABET_9, "9", {112, 143, 50, 42}},
                                        {ELook::ALPHABET_0, "0", {56, 190, 50, 42}}}};
  for (const SKey& key : kKeys) {
    pad.at(key.at, {.kind = EWidget::eButton, .look = look(key.which), .text = key.digit, .actions = kAddText});
  }
  pad.at({112, 189, 50, 45}, {.kind = EWidget::eButton, .look = look(ELook::BUTTON_OK), .help = "w0315",
                              .actions = kFinish});
  // Background for the typed number; the button that shows it is appended after it on nearly the
  // same area, and a touch there clears the entry.
  pad.at({0, 0, 110, 45}, {.kind = EWidget::ePanel, .look = look(ELook::FINDBYNUMBERSEL)});
  pad.at({0, 0, 106, 42}, {.kind = EWidget::eButton, .look = look(ELook::VALUE_BLUE_BOLD), .model = eTypedNumber,
                           .help = "w4651", .actions = kDisplay});
}

void appendCatalogRegion(const CRows& region) {
  // Cards are matched by value, which is why 4 can stand before 3 below.
  const CRows cards = region.deck({0, 0, 165, 268}, ePatternSelectionType, kByValue);
  appendGrid(cards.container(165, 268, ELook::PLAIN, 1.0f), kPatterns);
  // Spelled out instead of using container() because this card needs an action, the clearing of
  // the filter.
  appendGrid(cards.add({.kind = EWidget::ePanel, .width = 165, .height = 268, .look = look(ELook::PLAIN), .value = 2.0f,
                        .options = builder::eContainer, .actions = kClearFilterOnShow}),
             kFolders);
  appendKeypad(cards.container(165, 268, ELook::PLAIN, 4.0f));
  appendGrid(cards.container(165, 268, ELook::PLAIN, 3.0f), kCharacters);
}

void appendSideStrip(const CRows& card) {
  // The deck shows the tab of the current category; the strip with the buttons is a second row on
  // the same rectangle, appended after it. The entry by number passes an empty icon rectangle.
  const CRows tabs = card.deck({173, 0, 54, 272}, eStitchCategory, kByValue);
  for (const STab& tab : kTabs) {
    tabs.container(54, 272, tab.tabLook, static_cast<float>(tab.category))
        .at(tab.deviceIcon, {.kind = EWidget::ePanel, .look = look(ELook::TAB_DIRECTORYUP), .model = eCatalogDevice});
  }
  const CRows strip = card.at({173, 0, 54, 272}, {.kind = EWidget::ePanel, .look = look(ELook::PLAIN),
                                                  .options = builder::eContainer});
  for (const STab& tab : kTabs) {
    // Left for the end of this function, so that its button is appended after the way back and not
    // twice.
    if (tab.category == kByNumberCategory) continue;
    strip.at(tab.button, {.kind = EWidget::eButton, .look = look(tab.buttonLook), .model = eStitchCategory,
                          .help = tab.help, .action = selectCategory(tab.category)});
  }
  {
    // Over the personal tab: the way back to the menu while the lists are
    // shown; else its empty card, with which the deck is not there at all.
    const CRows back = strip.deck({0, 181, 54, 45}, eMemoryCard);
    // The card for the menu state. Without it the way back would be the first card and would show
    // with the menu instead of with the lists.
    back.add({.kind = EWidget::ePanel, .width = 54, .height = 45, .look = look(ELook::PLAIN)});
    back.container(54, 45).add({.kind = EWidget::eButton, .width = 54, .height = 45,
                                .look = look(ELook::TAB_DIRECTORYUP_RIGHT), .help = "w0274",
                                .shows = {eMemoryDeck, 0}});
  }
  // Relies on the order of kTabs: a tab added after the selection by number would be picked here
  // instead, and the loop above would already have added it.
  const STab& byNumber = kTabs.back();
  strip.at(byNumber.button, {.kind = EWidget::eButton, .look = look(byNumber.buttonLook), .model = eStitchCategory,
                             .help = byNumber.help, .action = selectCategory(byNumber.category)});
}

void appendCaseToggle(const CRows& page) {
  // The toggle has the alphabet's value; for other categories the deck falls back to its last
  // card, the empty panel, so that one has to remain at the end.
  const CRows cases = page.deck({197, 2, 50, 42}, eStitchCategory, kByValueOrLast);
  // Leaving the alphabet hides this row, which clears the filter, so no other category is left
  // with a list narrowed to one case.
  const CRows toggle = cases.add({.kind = EWidget::eCardDeck, .width = 50, .height = 42, .look = look(ELook::PLAIN),
                                  .value = static_cast<float>(kAlphabetCategory), .options = builder::eContainer,
                                  .cards = builder::kCountCards, .key = eCaseToggleDeck, .actions = kClearFilter});
  // Two cards that point at each other: a click on the first shows card 1, whose show action sets
  // the lower-case filter, and a click there shows card 0 and sets the upper-case one. The click
  // itself sets no filter. If the cards change places, the numbers must change too.
  for (const auto& [which, filter, other] :
       {std::tuple{ELook::ALPHABET_UPPERLOWERCASE, std::span<const SAction>(kUpperCase), 1},
        std::tuple{ELook::ALPHABET_LOWERUPPERCASE, std::span<const SAction>(kLowerCase), 0}}) {
    toggle.container(50, 42).add({.kind = EWidget::eButton, .width = 50, .height = 42, .look = look(which),
                                  .model = eLowerCaseEntries, .help = "w0423", .enable = ePatternSelectionType,
                                  .actions = filter, .shows = {eCaseToggleDeck, other}});
  }
  cases.add({.kind = EWidget::ePanel, .width = 50, .height = 42, .look = look(ELook::PLAIN)});
}

}  // namespace

void appendMainPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows page(rows, depth);
  {
    // Starts at x 253 and is 227 wide, so it reaches 480; the side strip inside, at 173, lies at
    // 426 to 480. Catalog and memory keep to the 165 pixels on the left.
    const CRows card = page.deck({253, 0, 227, 272}, builder::kOwn).container(227, 272);
    // The personal category has a card of its own and the five others share the catalog through
    // the fallback, which is why the catalog is appended last.
    const CRows right = card.deck({0, 2, 165, 268}, eStitchCategory, kByValueOrLast);
    appendMemoryRegion(right.container(165, 268, ELook::PLAIN, static_cast<float>(kPersonalCategory)));
    appendCatalogRegion(right.container(165, 268));
    appendSideStrip(card);
  }
  // Lies over the region's lower left corner as a child of the page, so it stays in place
  // whichever list, menu or keypad is shown.
  page.at({253, 218, 50, 50}, {.kind = EWidget::eValueButton, .look = look(ELook::SEWCOMBI2), .model = kCombinationMode,
                               .help = "w4588", .enable = ePatternSelectionType});
  {
    // The empty first card stands for single-pattern mode; the delete button, on the second,
    // appears in combination mode. Without the empty card the button would move to the first
    // place.
    const CRows remove = page.deck({197, 218, 50, 50}, kCombinationMode);
    remove.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::PLAIN)});
    remove.container(50, 50).add({.kind = EWidget::eButton, .width = 50, .height = 50,
                                  .look = look(ELook::BUTTONNORMALSMALL_DELETE),
                                  .model = parameter(PARI::SEW_COMBINATION_REPEAT_COUNT), .help = "w0251",
                                  .options = kRepeating, .enable = ePatternSelectionType, .actions = kRemove});
  }
  appendCaseToggle(page);
}

}  // namespace UICMirel1::sewing
