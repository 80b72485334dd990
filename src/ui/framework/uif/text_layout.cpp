#include "ui/framework/uif/text_layout.h"

#include <algorithm>

#include "platform/peg/peg_thing.h"

namespace UIF {

namespace {

std::int32_t widthOf(std::string_view text, const peg::PegFont* font) {
  return peg::PegThing::textWidth(text, font);
}

bool breaksBackward(char c) noexcept { return c == ' ' || c == '-' || c == '/' || c == '\\'; }
bool breaksForward(char c) noexcept { return c == ' ' || c == '-' || c == '/'; }

// The length of the longest prefix of the rest that fits, measured one
// character at a time up to the first that does not fit or a line feed:
// the cost is that of the line, not of the rest of the text.
std::size_t fittingPrefix(std::string_view rest, const peg::PegFont* font, std::int32_t maxWidth) {
  std::int64_t width = 0;
  std::size_t pos = 0;
  while (pos < rest.size() && rest[pos] != '\n') {
    std::size_t next = pos;
    const std::uint32_t code = peg::nextCharacter(rest, next);
    if (const peg::PegFont* page = peg::findPage(font, code)) width += page->glyphWidth(code);
    if (width > maxWidth) break;
    pos = next;
  }
  return pos;
}

// Where the line breaks: the position of the break character, or npos.
std::size_t breakPosition(std::string_view rest, std::size_t lo) {
  for (std::size_t k = std::min(lo, rest.size() - 1); k >= 1; --k) {
    if (breaksBackward(rest[k])) return k;
  }
  for (std::size_t k = std::max<std::size_t>(lo, 1); k < rest.size(); ++k) {
    if (breaksForward(rest[k])) return k;
    if (rest[k] == '&' && k + 1 < rest.size() && rest[k + 1] == '#') return k;
  }
  return std::string_view::npos;
}

}  // namespace

bool wrapText(std::string_view text, const peg::PegFont* font, std::int32_t& maxWidth, std::int32_t& height,
              std::vector<std::string>& lines) {
  const std::int32_t lineHeight = peg::PegThing::textHeight("A", font);
  const std::int32_t whole = widthOf(text, font);
  if (whole <= maxWidth && text.find('\n') == std::string_view::npos) {
    maxWidth = whole;
    height = lineHeight;
    return false;
  }
  const std::size_t firstLine = lines.size();
  std::int32_t widest = 0;
  auto addLine = [&](std::string_view line) {
    widest = std::max(widest, widthOf(line, font));
    lines.emplace_back(line);
  };
  std::size_t cur = 0;
  while (cur < text.size()) {
    std::string_view rest = text.substr(cur);
    const std::size_t fit = fittingPrefix(rest, font, maxWidth);
    if (fit < rest.size() && rest[fit] == '\n') {
      addLine(rest.substr(0, fit));
      cur += fit + 1;
      continue;
    }
    // The rest fits without a line feed only when it is the last line.
    std::size_t k = std::string_view::npos;
    if (fit < rest.size()) k = breakPosition(rest, fit);
    if (k == std::string_view::npos) {
      addLine(rest);
      break;
    }
    addLine(rest.substr(0, k));
    cur += k + (rest[k] == ' ' ? 1 : 0);
  }
  maxWidth = widest;
  height = static_cast<std::int32_t>(lines.size() - firstLine) * lineHeight;
  return lines.size() > firstLine;
}

}  // namespace UIF
