// Bitmap fonts: a font is a chain of pages, each holding the glyphs of one
// range of 16-bit character codes side by side in one bitmap.
//
// Row r of a page is bytesPerLine bytes; character c occupies the bit columns
// offsets[c - firstChar] up to (not including) offsets[c - firstChar + 1];
// bit column x is bit 7 - x % 8 of byte x / 8 (leftmost pixel in the most
// significant bit); a set bit is ink. The first page of the chain whose range
// holds a code supplies its glyph; a code that no page holds is not drawn.
//
// Strings are bytes: the byte 0x80 is the euro sign (8364), and "&#" followed
// by one to ten decimal digits and ";" is the character of that code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace peg {

struct PegFont {
  std::uint8_t type = 1;
  std::uint8_t ascent = 0;
  std::uint8_t descent = 0;
  std::uint8_t height = 0;
  std::uint16_t bytesPerLine = 0;
  std::uint16_t firstChar = 0;
  std::uint16_t lastChar = 0;
  const std::uint16_t* offsets = nullptr;
  PegFont* next = nullptr;
  const std::uint8_t* data = nullptr;
  // How many offsets and glyph bytes the page really has: a page read from a
  // file may declare fewer or more than its range and height need. Codes
  // whose offsets are missing (or run backwards) have no glyph, and ink
  // beyond the glyph bytes is none.
  std::uint32_t offsetCount = 0;
  std::uint32_t dataSize = 0;

  bool holds(std::uint32_t code) const noexcept { return code >= firstChar && code <= lastChar; }
  // The width of a code held by this page.
  int glyphWidth(std::uint32_t code) const noexcept {
    const std::uint32_t i = code - firstChar;
    if (!offsets || i + 1 >= offsetCount || offsets[i + 1] < offsets[i]) return 0;
    return offsets[i + 1] - offsets[i];
  }
  bool ink(std::uint32_t code, int column, int row) const noexcept {
    const std::uint32_t x = offsets[code - firstChar] + static_cast<std::uint32_t>(column);
    const std::uint32_t byte = static_cast<std::uint32_t>(row) * bytesPerLine + x / 8;
    return byte < dataSize && ((data[byte] >> (7 - x % 8)) & 1);
  }
};

// Code that stands for a character no page can hold (beyond 16 bits).
constexpr std::uint32_t kNoCharacter = 0xFFFFFFFFu;

// Reads the next character code of `text` from `pos` and moves `pos` past it.
std::uint32_t nextCharacter(std::string_view text, std::size_t& pos) noexcept;

// The stand-in for a character that the machine's text cannot say.
constexpr char kStandInCharacter = '?';
// A text in UTF-8 (a host's file names) as the machine's strings say it, so
// that `nextCharacter` reads the same characters: a byte for each code up
// to 255, the euro sign as 0x80, "&#" code ";" for the other codes of 16
// bits, the stand-in for a control code of 0x80 to 0x9F and for a code
// beyond 16 bits. A byte that starts no well-formed sequence is the
// machine's own already and stays as it is, so a text in the machine's
// strings comes back unchanged.
std::string fromUtf8(std::string_view text);

// The page of the chain that holds the code, or null.
const PegFont* findPage(const PegFont* font, std::uint32_t code) noexcept;

// Width in pixels of the first `count` characters (-1: all); codes that no
// page holds take no room.
int textWidth(std::string_view text, const PegFont* font, int count = -1) noexcept;
// Height of a line of text: the first page's height.
int textHeight(const PegFont* font) noexcept;

// The built-in fonts: a 13-pixel page and the 16-pixel fallback page, both of
// the characters 0 to 255.
PegFont* builtinFont13() noexcept;
PegFont* builtinFont16() noexcept;

}  // namespace peg
