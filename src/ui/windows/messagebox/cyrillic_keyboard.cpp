/*
 * Lays the keyboard out as rows for the window builder and, once the widgets exist, ties its
 * decks, paging keys and mode list together. The rows nest a deck of mode cards, a deck of pages
 * in each card and the keys on each page. One running page index, 0 to 5 across the cards, picks
 * the grid, the page's other parts and the widget keys. bindCyrillicKeyboard repeats that count to
 * find the same widgets, so the two loops and the page tables must keep one order.
 */
#include "ui/windows/messagebox/cyrillic_keyboard.h"

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::EWidget;
using builder::rgba;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;

// ---- looks ----

constexpr const char* kKeyFace = "BUTTONKEYBOARDNORMAL";
// Black letters in the default font; white while the key is held.
constexpr std::array<SAspect, 2> kCharacterKey{{{.state = eNormal,
                                                 .drawMode = eFlat,
                                                 .background = kKeyFace,
                                                 .label = builder::text(kBlack, 3, builder::kCentred)},
                                                {.state = eSelected,
                                                 .drawMode = eFlat,
                                                 .background = kKeyFace,
                                                 .label = builder::text(rgba(255, 255, 255, 0), 3, kTextCentred)}}};
// A paging key: its arrow on the key; one that can be held shows nothing
// while held.
constexpr std::array<SAspect, 1> pagingFace(const char* arrow) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = kKeyFace, .foreground = arrow}}};
}
constexpr std::array<SAspect, 2> heldPagingFace(const char* arrow) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = kKeyFace, .foreground = arrow}, {.state = eArmed, .drawMode = eFlat}}};
}
// The first two looks serve the first page of a two-page card and the last two its second page. A
// card with a single page takes kFirstPagePrevious and kLastPageNext, so both of its arrows are
// the disabled ones.
constexpr std::array<SAspect, 1> kFirstPagePrevious = pagingFace("ARROW_LEFT_DISABLED");
constexpr std::array<SAspect, 2> kFirstPageNext = heldPagingFace("ARROW_RIGHT_ENABLED");
constexpr std::array<SAspect, 2> kLastPagePrevious = heldPagingFace("ARROW_LEFT_ENABLED");
constexpr std::array<SAspect, 1> kLastPageNext = pagingFace("ARROW_RIGHT_DISABLED");
constexpr std::array<SAspect, 1> kPageLabel{{{.state = eNormal,
                                              .drawMode = eFlat,
                                              .label = builder::text(rgba(255, 255, 255, 51), 1, builder::kCentred)}}};

constexpr SLook kCharacterKeyLook{"character key", kCharacterKey};
constexpr SLook kFirstPagePreviousLook{"first-page previous", kFirstPagePrevious};
constexpr SLook kFirstPageNextLook{"first-page next", kFirstPageNext};
constexpr SLook kLastPagePreviousLook{"last-page previous", kLastPagePrevious};
constexpr SLook kLastPageNextLook{"last-page next", kLastPageNext};
constexpr SLook kPageLabelLook{"page label", kPageLabel};

// ---- the pages ----

// What each page has besides its character keys.
struct SPageParts {
  // The space bar's corner and width differ from page to page; its height is that of a character
  // key.
  std::int16_t spaceX;
  std::int16_t spaceY;
  std::uint16_t spaceWidth;
  std::int16_t labelX;
  std::int16_t labelY;
  const char* label;
  // Chosen by the page's position on its card, not by the deck at run time: each page has paging
  // keys of its own with a fixed look.
  const SLook* previous;
  const SLook* next;
};
// In the order of kCyrillicKeys. The space bar goes in the first row free of character keys: the
// letter pages fill rows 0 to 2, so it is at y 129 (3 * 43); the digits fill two rows, giving 86,
// and the symbols one, giving 43.
const std::array<SPageParts, kCyrillicPages> kPageParts{{
    {180, 129, 125, 365, 133, "1 / 2", &kFirstPagePreviousLook, &kFirstPageNextLook},
    {180, 129, 126, 366, 132, "2 / 2", &kLastPagePreviousLook, &kLastPageNextLook},
    {180, 129, 125, 365, 132, "1 / 2", &kFirstPagePreviousLook, &kFirstPageNextLook},
    {180, 129, 125, 365, 132, "2 / 2", &kLastPagePreviousLook, &kLastPageNextLook},
    {131, 86, 125, 365, 133, "1 / 1", &kFirstPagePreviousLook, &kLastPageNextLook},
    {128, 43, 125, 365, 133, "1 / 1", &kFirstPagePreviousLook, &kLastPageNextLook},
}};

// In card order, as the entries are handed to appendPageList side by side with
// kCyrillicModeLabels.
constexpr std::array<const char*, kCyrillicCards> kModeHelp{"w4964", "w4965", "w4968", "w4969"};

// How many pages the card has.
std::int32_t pageCount(std::int32_t card) {
  // Counted from kCyrillicPageOf, so the table alone decides: card 0 appears twice and has 2
  // pages, card 3 appears once and has 1. The build and the binding both step by this count.
  std::int32_t count = 0;
  for (const SCyrillicPage& p : kCyrillicPageOf) count += p.card == card ? 1 : 0;
  return count;
}

// `depth` is the level of the page's panel, with its keys one below. `index` is the page's number
// over all cards, 0 to 5, not its number on its card.
void appendPage(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t index) {
  const builder::CRows here(rows, depth);
  const builder::CRows onPage = here.in(1);
  const SPageParts& parts = kPageParts[static_cast<std::size_t>(index)];
  here.add({.kind = EWidget::ePanel, .width = 800, .height = 280, .look = &kPlainLook, .options = builder::eContainer});
  const TCyrillicGrid& grid = kCyrillicKeys[static_cast<std::size_t>(index)];
  for (std::int32_t row = 0; row < kCyrillicRows; ++row) {
    for (std::int32_t column = 0; column < kCyrillicColumns; ++column) {
      const char* text = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      // A gap leaves its place empty instead of moving later keys up, because the place comes from
      // row and column: row 1, column 2 is at x 117 (15 + 2 * 51) and y 43. Rows written as {} in
      // the table hold null pointers throughout and add nothing.
      if (text == nullptr) continue;
      onPage.add({.kind = EWidget::eButton,
                  .x = cyrillicKeyX(column),
                  .y = cyrillicKeyY(row),
                  .width = kKeyWidth,
                  .height = kKeyHeight,
                  .look = &kCharacterKeyLook,
                  .action = eAddText,
                  .text = text});
    }
  }
  onPage.add({.kind = EWidget::eButton,
              .x = parts.spaceX,
              .y = parts.spaceY,
              .width = parts.spaceWidth,
              .height = kKeyHeight,
              .look = &kSpaceLook,
              .action = eAddText,
              .text = " "});
  // The previous key comes first, then the next key. The page index is added to the base of each,
  // so page 3 has the keys 323 and 333. The bases are 10 apart, which leaves room for ten pages
  // before two ranges meet.
  for (const bool previous : {true, false}) {
    onPage.add({.kind = EWidget::eButton,
                .x = previous ? kPreviousPageX : kNextPageX,
                .y = kPagingKeyY,
                .width = kKeyWidth,
                .height = kKeyHeight,
                .look = previous ? parts.previous : parts.next,
                .options = builder::eRepeat,
                .key = (previous ? eCyrillicPrevious : eCyrillicNext) + index});
  }
  onPage.add({.kind = EWidget::ePanel,
              .x = parts.labelX,
              .y = parts.labelY,
              .width = 68,
              .height = 32,
              .look = &kPageLabelLook,
              .text = parts.label});
}

}  // namespace

// The small-letter pages mirror the capital ones place by place, so a letter keeps its position
// when the mode changes. The code is 32 higher for the basic letters (1040 and 1072) and 80 higher
// for the others (1025 and 1105, 1030 and 1110). Keep both cases in step when moving a key.
const std::array<TCyrillicGrid, kCyrillicPages> kCyrillicKeys{{
    // Upper case, page 1
    {{{"&#1040;", "&#1041;", "&#1042;", "&#1043;", "&#1044;", "&#1045;", "&#1025;", "&#1046;", "&#1047;"},
      {"&#1048;", "&#1049;", "&#1050;", "&#1051;", "&#1052;", "&#1053;", "&#1054;", "&#1055;", "&#1056;"},
      {"&#1057;", "&#1058;", "&#1059;", "&#1060;", "&#1061;", "&#1062;", "&#1063;", "&#1064;", "&#1065;"}}},
    // Upper case, page 2
    {{{"&#1066;", "&#1067;", "&#1068;", "&#1069;", "&#1070;", "&#1071;", nullptr, nullptr, nullptr},
      {"&#1030;", "&#1026;", "&#1032;", "&#1033;", "&#1034;", "&#1035;", "&#1039;", "&#1028;", nullptr},
      {"&#1031;", "&#1038;", "&#1027;", "&#1029;", "&#1036;", nullptr, nullptr, nullptr, nullptr}}},
    // Lower case, page 1
    {{{"&#1072;", "&#1073;", "&#1074;", "&#1075;", "&#1076;", "&#1077;", "&#1105;", "&#1078;", "&#1079;"},
      {"&#1080;", "&#1081;", "&#1082;", "&#1083;", "&#1084;", "&#1085;", "&#1086;", "&#1087;", "&#1088;"},
      {"&#1089;", "&#1090;", "&#1091;", "&#1092;", "&#1093;", "&#1094;", "&#1095;", "&#1096;", "&#1097;"}}},
    // Lower case, page 2
    {{{"&#1098;", "&#1099;", "&#1100;", "&#1101;", "&#1102;", "&#1103;", nullptr, nullptr, nullptr},
      {"&#1110;", "&#1106;", "&#1112;", "&#1113;", "&#1114;", "&#1115;", "&#1119;", "&#1108;", nullptr},
      {"&#1111;", "&#1118;", "&#1107;", "&#1109;", "&#1116;", nullptr, nullptr, nullptr, nullptr}}},
    // Digits.
    {{{"1", "2", "3", "4", "5", "6", "7", "8", "9"},
      {"0", "$", "%", "*", ".", ",", "/", nullptr, nullptr},
      {}}},
    // Symbols.
    {{{"@", "&", "#", "?", "!", "(", ")", nullptr, nullptr},
      {},
      {}}},
}};

// Pages of one card must stand next to each other and cards must ascend: the loops go through the
// cards and advance the page index by each card's count, without looking up which card an index
// belongs to.
const std::array<SCyrillicPage, kCyrillicPages> kCyrillicPageOf{{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}}};

const std::array<const char*, kCyrillicCards> kCyrillicModeLabels{"&#1040;&#1041;&#1042;", "&#1072;&#1073;&#1074;",
                                                                  "1,2,3", "@#"};

// Levels below the card: the mode deck at 1, the mode panels at 2, their page decks at 3, the
// pages at 4 and the keys at 5. Each parent's row is written just before its contents, so the
// loops cannot be split into one pass per level.
void appendCyrillicKeyboard(std::vector<SWidget>& rows, std::uint8_t cardDepth) {
  const builder::CRows here(rows, cardDepth);
  const builder::CRows inCard = here.in(1);
  const builder::CRows onDeck = here.in(2);
  const builder::CRows inMode = here.in(3);
  here.add(cardPanel(kCyrillicKind));
  inCard.add({.kind = EWidget::eCardDeck,
              .y = kPageDeckTop,
              .width = 480,
              .height = 167,
              .look = &kDeckLook,
              .options = builder::eContainer,
              .cards = kCyrillicCards,
              .style = "list",
              .key = eCyrillicModeDeck});
  // Not reset between cards, as it numbers the pages of the whole keyboard.
  std::int32_t index = 0;
  for (std::int32_t card = 0; card < kCyrillicCards; ++card) {
    onDeck.add({.kind = EWidget::ePanel,
                .width = 480,
                .height = 167,
                .look = &kPlainLook,
                .options = builder::eContainer});
    const std::int32_t pages = pageCount(card);
    // The deck takes the index of its card's first page, read before the inner loop moves it on.
    // The four decks get the keys 310, 312, 314 and 315, with 311 and 313 unused.
    inMode.add({.kind = EWidget::eCardDeck,
                .width = 800,
                .height = 280,
                .look = &kPlainLook,
                .options = builder::eContainer,
                .cards = pages,
                .key = eCyrillicPageDeck + index});
    for (std::int32_t page = 0; page < pages; ++page, ++index) {
      appendPage(rows, static_cast<std::uint8_t>(inMode.in(1).depth()), index);
    }
  }
  // The controls and the mode list are added at the mode deck's own level, so they stay in view
  // whichever card is shown.
  appendKeyboardControls(rows, inCard.depth());
  appendPageList(rows, inCard.depth(), eCyrillicModeList, kCyrillicModeLabels, kModeHelp);
}

// Call it after the keyboard's rows have been built: it looks the widgets up by key and uses them
// directly, so each key set in appendCyrillicKeyboard and appendPage has to be present.
void bindCyrillicKeyboard(const builder::CWindowBuilder& built) {
  std::int32_t index = 0;
  for (std::int32_t card = 0; card < kCyrillicCards; ++card) {
    auto* pages = static_cast<UIF::CUIFCardDeck*>(built.find(eCyrillicPageDeck + index));
    // For the deck, down is the previous page and up is the next one.
    pages->setScrollDownButton(built.find(eCyrillicPrevious + index));
    pages->setScrollUpButton(built.find(eCyrillicNext + index));
    // On a two-page card the second page's pair is registered last, which makes it the pair that
    // follows the page. For card 1 the deck is 312, with 322 and 332 first and then 333 and 323. A
    // one-page card has no index + 1 of its own; that index is the next card's page.
    if (pageCount(card) == 2) {
      pages->setScrollUpButton(built.find(eCyrillicNext + index + 1));
      pages->setScrollDownButton(built.find(eCyrillicPrevious + index + 1));
    }
    // Steps to the next card's first page, giving 0, 2, 4 and 5 as in the build; a different step
    // would look for decks under keys that were not given out.
    index += pageCount(card);
  }
  // With one value model for both, a touch on a mode key turns the deck, and the list marks the
  // card that is shown.
  auto* modes = static_cast<UIF::CUIFCardDeck*>(built.find(eCyrillicModeDeck));
  static_cast<UIF::CUIFList*>(built.find(eCyrillicModeList))->setModel(modes->getValueModel());
}

}  // namespace UICMirel1::msgbox
