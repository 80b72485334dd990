/*
 * Reads the kit's byte strings as character codes, turns UTF-8 into such strings, and measures
 * text against a chain of font pages. nextCharacter sets the rules of the string form, and
 * fromUtf8 writes what it can read back. Measuring takes each code from nextCharacter and its
 * glyph width from the first page that holds it.
 */
#include "platform/peg/peg_font.h"

#include <string>

namespace peg {

std::uint32_t nextCharacter(std::string_view text, std::size_t& pos) noexcept {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte == 0x80) {
    ++pos;
    return 8364;
  }
  if (text.substr(pos, 2) == "&#") {
    // "&#65;" yields 65 and moves pos by five. Ten digits fit easily in 64 bits. Without a digit
    // or the closing ";" the "&" is an ordinary character and pos moves by one.
    std::size_t p = pos + 2;
    std::uint64_t code = 0;
    int digits = 0;
    while (p < text.size() && digits < 10 && text[p] >= '0' && text[p] <= '9') {
      code = code * 10 + static_cast<std::uint64_t>(text[p] - '0');
      ++p;
      ++digits;
    }
    if (digits > 0 && p < text.size() && text[p] == ';') {
      pos = p + 1;
      return code > 0xFFFF ? kNoCharacter : static_cast<std::uint32_t>(code);
    }
  }
  ++pos;
  return byte;
}

namespace {

// The code of the well-formed UTF-8 sequence at `pos` and its length, or a
// length of 0 where none starts (overlong forms and surrogates included).
std::uint32_t utf8Sequence(std::string_view text, std::size_t pos, std::size_t& length) noexcept {
  length = 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t count = 0;
  std::uint32_t code = 0;
  std::uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1;
    code = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2;
    code = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3;
    code = lead & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  // pos + count is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused.
  if (pos + count >= text.size()) return 0;
  for (std::size_t i = 1; i <= count; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // E2 82 AC gives 0x20AC, the euro sign. E0 80 80 gives 0, below the least of 0x800, and is
  // refused as overlong.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = count + 1;
  return code;
}

}  // namespace

std::string fromUtf8(std::string_view text) {
  std::string machine;
  machine.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 0;
    const std::uint32_t code = utf8Sequence(text, pos, length);
    // ASCII bytes come this way too, as no sequence starts with them.
    if (length == 0) {
      machine.push_back(text[pos]);
      ++pos;
      continue;
    }
    pos += length;
    if (code == 8364) {
      machine.push_back(static_cast<char>(0x80));
    } else if (code <= 0x9F || code > 0xFFFF) {
      // The C1 controls (0x80 the euro sign's byte) and what no font page holds.
      machine.push_back(kStandInCharacter);
    } else if (code <= 0xFF) {
      machine.push_back(static_cast<char>(code));
    } else {
      machine += "&#" + std::to_string(code) + ";";
    }
  }
  return machine;
}

const PegFont* findPage(const PegFont* font, std::uint32_t code) noexcept {
  for (const PegFont* page = font; page; page = page->next) {
    if (page->holds(code)) return page;
  }
  return nullptr;
}

int textWidth(std::string_view text, const PegFont* font, int count) noexcept {
  int width = 0;
  std::size_t pos = 0;
  // The count is of characters, not bytes: "&#8364;" is one, and a code without a page still uses
  // up one.
  for (int n = 0; pos < text.size() && (count < 0 || n < count); ++n) {
    const std::uint32_t code = nextCharacter(text, pos);
    if (const PegFont* page = findPage(font, code)) width += page->glyphWidth(code);
  }
  return width;
}

int textHeight(const PegFont* font) noexcept { return font ? font->height : 0; }

}  // namespace peg
