#include "platform/peg/peg_font.h"

namespace peg {

std::uint32_t nextCharacter(std::string_view text, std::size_t& pos) noexcept {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte == 0x80) {
    ++pos;
    return 8364;
  }
  if (text.substr(pos, 2) == "&#") {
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

const PegFont* findPage(const PegFont* font, std::uint32_t code) noexcept {
  for (const PegFont* page = font; page; page = page->next) {
    if (page->holds(code)) return page;
  }
  return nullptr;
}

int textWidth(std::string_view text, const PegFont* font, int count) noexcept {
  int width = 0;
  std::size_t pos = 0;
  for (int n = 0; pos < text.size() && (count < 0 || n < count); ++n) {
    const std::uint32_t code = nextCharacter(text, pos);
    if (const PegFont* page = findPage(font, code)) width += page->glyphWidth(code);
  }
  return width;
}

int textHeight(const PegFont* font) noexcept { return font ? font->height : 0; }

}  // namespace peg
