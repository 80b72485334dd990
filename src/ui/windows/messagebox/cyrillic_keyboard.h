// The Cyrillic on-screen keyboard: the message box's card for a text entry
// in Cyrillic letters (kind 12). Four cards chosen by the mode keys along the
// bottom: capital letters and small letters (two pages each: the Russian
// alphabet, then the further letters of Ukrainian, Belarusian, Serbian and
// Macedonian), digits with a few signs, and symbols; each page has a space
// bar, a previous-page and a next-page key and its page label ("1 / 2").
// Above the cards the text field, which empties the text when touched, and
// the backspace key, which repeats while held; OK and Cancel at the bottom
// right.
//
// A letter key types the letter as its character reference ("&#1040;" for
// the capital A), which the screen shows as the letter and backspace removes
// whole; digits, signs and the space are typed as they are ("&" as well).
// The keyboard keeps which card is shown (the mode list shares the mode
// deck's value) and, per card, which page: coming back to a card shows the
// page it was left on. Only the last registered paging keys of a deck follow
// its page: the keys of the first page keep the state they had when they
// were registered (previous disabled, next enabled on a two-page card), the
// only state in which they are seen.
//
// Threads: the screen window thread, where the window builds its tree.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

inline constexpr std::int32_t kCyrillicKind = 12;
inline constexpr std::int32_t kCyrillicCards = 4;
inline constexpr std::int32_t kCyrillicPages = 6;
inline constexpr std::int32_t kCyrillicColumns = 9;
inline constexpr std::int32_t kCyrillicRows = 3;

// A page's keys by row and column; none where the grid has no key. The
// pages in card order: capital letters 1 and 2, small letters 1 and 2,
// digits, symbols.
using TCyrillicGrid = std::array<std::array<const char*, kCyrillicColumns>, kCyrillicRows>;
extern const std::array<TCyrillicGrid, kCyrillicPages> kCyrillicKeys;
// The card of each page and the page's index on its card.
struct SCyrillicPage {
  std::int32_t card;
  std::int32_t page;
};
extern const std::array<SCyrillicPage, kCyrillicPages> kCyrillicPageOf;
// The mode keys' labels in card order.
extern const std::array<const char*, kCyrillicCards> kCyrillicModeLabels;

// A character key's place on its page: columns 51 pixels apart from x 15,
// rows 43 apart from the top.
inline constexpr std::int16_t cyrillicKeyX(std::int32_t column) noexcept {
  return static_cast<std::int16_t>(15 + 51 * column);
}
inline constexpr std::int16_t cyrillicKeyY(std::int32_t row) noexcept { return static_cast<std::int16_t>(43 * row); }
// The paging keys' places on every page.
inline constexpr std::int16_t kPreviousPageX = 319;
inline constexpr std::int16_t kNextPageX = 433;
inline constexpr std::int16_t kPagingKeyY = 129;

// The keys of the widgets bound once all cards are built.
enum ECyrillicKey : std::int32_t {
  eCyrillicModeDeck = 301,
  eCyrillicModeList,
  // Per page (in the order of `kCyrillicKeys`): its card's page deck, its
  // previous-page and its next-page key.
  eCyrillicPageDeck = 310,
  eCyrillicPrevious = 320,
  eCyrillicNext = 330,
};

// Appends the rows of the keyboard card (of widget value 12) at the depth of
// a card.
void appendCyrillicKeyboard(std::vector<builder::SWidget>& rows, std::uint8_t cardDepth);
// The closing bindings of the built card: each page deck's paging keys, the
// first page's previous and next key and then the second page's next and
// previous key, deck by deck in card order; last the mode list on the mode
// deck's value.
void bindCyrillicKeyboard(const builder::CWindowBuilder& built);

}  // namespace UICMirel1::msgbox
