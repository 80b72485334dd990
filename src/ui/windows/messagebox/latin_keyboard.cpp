#include "ui/windows/messagebox/latin_keyboard.h"

#include "ui/windows/builder/row_writer.h"

namespace UICMirel1::msgbox {

using enum builder::EWidgetState;

namespace {

using builder::EWidget;
using builder::rgba;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;

// ---- looks ----

constexpr std::array<SAspect, 2> kKey{{labelledFace(eNormal, "BUTTONKEYBOARDNORMAL"), labelledFace(eSelected, "BUTTONKEYBOARDNORMAL")}};
constexpr SLook kKeyLook{"key", kKey};

// ---- the key grid ----

// A key whose place breaks the grid.
struct SKeyException {
  std::int32_t page;
  std::int32_t row;
  std::int32_t column;
  std::int16_t x;
};
constexpr std::array<SKeyException, 1> kKeyExceptions{{{2, 0, 6, 318}}};

constexpr std::int16_t kFirstColumnX = 13;
constexpr std::int16_t kColumnStep = 51;
constexpr std::int16_t kRowStep = 42;

// The help pages of the page buttons, in page order, and of the other parts.
constexpr std::array<const char*, kLatinPageCount> kPageHelp{"w4964", "w4965", "w4966",
                                                             "w4967", "w4968", "w4969"};

}  // namespace

const std::array<TKeyGrid, kLatinPageCount> kLatinPages{{
    // Capital letters.
    {{{"A", "B", "C", "D", "E", "F", "G", "H", "I"},
      {"J", "K", "L", "M", "N", "O", "P", "Q", "R"},
      {"S", "T", "U", "V", "W", "X", "Y", "Z", nullptr},
      {}}},
    // Small letters.
    {{{"a", "b", "c", "d", "e", "f", "g", "h", "i"},
      {"j", "k", "l", "m", "n", "o", "p", "q", "r"},
      {"s", "t", "u", "v", "w", "x", "y", "z", "\xDF"},
      {}}},
    // Capital letters with diacritics.
    {{{"\xC4", "\xC0", "\xC1", "\xC2", "\xC3", "\xC5", "\xC6", "\xC7", "\xD0"},
      {"\xCB", "\xC8", "\xC9", "\xCA", "\xCF", "\xCC", "\xCD", "\xCE", "\xD1"},
      {"\xD6", "\xD2", "\xD3", "\xD4", "\xD5", "\xD8", "\xDC", "\xD9", "\xDA"},
      {"\xDB", "\xDD", "\xDE"}}},
    // Small letters with diacritics.
    {{{"\xE4", "\xE0", "\xE1", "\xE2", "\xE3", "\xE5", "\xE6", "\xE7", "\xF0"},
      {"\xEB", "\xE8", "\xE9", "\xEA", "\xEF", "\xEC", "\xED", "\xEE", "\xF1"},
      {"\xF6", "\xF2", "\xF3", "\xF4", "\xF5", "\xF8", "\xFC", "\xF9", "\xFA"},
      {"\xFB", "\xFD", "\xFE"}}},
    // Digits with currency and arithmetic signs.
    {{{"1", "2", "3", "4", "5", "6", "7", "8", "9"},
      {"0", "$", kEuroText, "\xA3", "\xA5", "\xFF", "\xA2", "%", "&"},
      {"=", "+", "-", ":", "*", ".", ",", ";", "_"},
      {"/", "\\"}}},
    // Punctuation.
    {{{"@", "#", "?", "!", "'", "\"", "\xA1", "\xBF", nullptr}, {"(", ")"}, {}, {}}},
}};

const std::array<const char*, kLatinPageCount> kLatinPageLabels{"ABC", "abc", "\xC4\xC0\xC1",
                                                                "\xE4\xE0\xE1", "1,2,3", "@#"};

SKeyPlace latinKeyPlace(std::int32_t page, std::int32_t row, std::int32_t column) noexcept {
  SKeyPlace place{static_cast<std::int16_t>(kFirstColumnX + kColumnStep * column),
                  static_cast<std::int16_t>(kRowStep * row)};
  for (const SKeyException& e : kKeyExceptions) {
    if (e.page == page && e.row == row && e.column == column) place.x = e.x;
  }
  return place;
}

void appendLatinKeyboard(std::vector<SWidget>& rows, std::uint8_t cardDepth) {
  const builder::CRows here(rows, cardDepth);
  const builder::CRows inCard = here.in(1);
  const builder::CRows onPage = here.in(2);
  const builder::CRows key = here.in(3);
  here.add(cardPanel(kLatinKeyboardKind));
  inCard.add({.kind = EWidget::eCardDeck,
              .y = kPageDeckTop,
              .width = 480,
              .height = 167,
              .look = &kDeckLook,
              .options = builder::eContainer,
              .cards = kLatinPageCount,
              .key = eLatinPageDeck});
  for (std::int32_t page = 0; page < kLatinPageCount; ++page) {
    onPage.add({.kind = EWidget::ePanel,
                .width = 480,
                .height = 167,
                .look = &kPlainLook,
                .options = builder::eContainer});
    const TKeyGrid& grid = kLatinPages[static_cast<std::size_t>(page)];
    for (std::int32_t row = 0; row < kKeyRows; ++row) {
      for (std::int32_t column = 0; column < kKeyColumns; ++column) {
        const char* text = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        if (text == nullptr) continue;
        const SKeyPlace at = latinKeyPlace(page, row, column);
        key.add({.kind = EWidget::eButton,
                 .x = at.x,
                 .y = at.y,
                 .width = kKeyWidth,
                 .height = kKeyHeight,
                 .look = &kKeyLook,
                 .action = eAddText,
                 .text = text});
      }
    }
    key.add({.kind = EWidget::eButton,
             .x = 178,
             .y = 126,
             .width = 125,
             .height = kKeyHeight,
             .look = &kSpaceLook,
             .help = "w4970",
             .action = eAddText,
             .text = kSpaceText});
  }
  appendKeyboardControls(rows, inCard.depth());
  appendPageList(rows, inCard.depth(), eLatinPageList, kLatinPageLabels, kPageHelp);
}

}  // namespace UICMirel1::msgbox
