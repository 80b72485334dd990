// The Latin on-screen keyboard: the message box's card for a text entry
// (kind 5). Six pages of keys (capital letters, small letters, both with
// diacritics, digits with currency and arithmetic signs, punctuation), each
// with a space key; above them the text field, which empties the text when
// touched, and the backspace key, which repeats while held; below them the
// row of page buttons, OK and Cancel.
//
// There is no cursor and no shift key: a key appends its text to the box's
// text model. A key's text is what it shows and what it types: a printable
// ASCII character, one ISO 8859-1 byte for the letters with diacritics and
// the signs above 0x7F, or for the euro key the character reference
// "&#8364;", which the screen shows as the euro sign and backspace removes
// whole. The keyboard's only state is the page shown, the value of its page
// deck, which the page list shares: a page button selects its page through
// the list's row action, so it has no action of its own.
//
// Threads: the screen window thread, where the window builds its tree.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace UICMirel1::msgbox {

inline constexpr std::int32_t kLatinKeyboardKind = 5;
inline constexpr std::int32_t kLatinPageCount = 6;
inline constexpr std::int32_t kKeyColumns = 9;
inline constexpr std::int32_t kKeyRows = 4;
// The text a key at the end of the text appends (the rest is dropped at the
// text's limit).
inline constexpr const char* kSpaceText = " ";
inline constexpr const char* kEuroText = "&#8364;";

// A page's keys by row and column; none where the grid has no key.
using TKeyGrid = std::array<std::array<const char*, kKeyColumns>, kKeyRows>;
extern const std::array<TKeyGrid, kLatinPageCount> kLatinPages;

// A character key's place on its page panel.
struct SKeyPlace {
  std::int16_t x;
  std::int16_t y;
};
SKeyPlace latinKeyPlace(std::int32_t page, std::int32_t row, std::int32_t column) noexcept;


// The page buttons' labels in page order.
extern const std::array<const char*, kLatinPageCount> kLatinPageLabels;

// The keys of the widgets the window binds once all cards are built.
enum ELatinKeyboardKey : std::int32_t { eLatinPageDeck = 101, eLatinPageList };

// Appends the rows of the keyboard card (of widget value 5) at the depth of
// a card.
void appendLatinKeyboard(std::vector<builder::SWidget>& rows, std::uint8_t cardDepth);

}  // namespace UICMirel1::msgbox
