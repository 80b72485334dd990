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

// The longest prefix of the rest that fits, by bisection.
std::size_t fittingPrefix(std::string_view rest, const peg::PegFont* font, std::int32_t maxWidth) {
  std::size_t lo = 0;
  std::size_t hi = rest.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (widthOf(rest.substr(0, mid), font) <= maxWidth) {
      if (mid == lo) break;
      lo = mid;
    } else {
      if (mid == hi) break;
      hi = mid;
    }
  }
  return lo;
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
    const std::size_t feed = rest.find('\n');
    if (feed != std::string_view::npos && widthOf(rest.substr(0, feed), font) <= maxWidth) {
      addLine(rest.substr(0, feed));
      cur += feed + 1;
      continue;
    }
    const bool needBreak = cur == 0 || widthOf(rest, font) > maxWidth;
    std::size_t k = std::string_view::npos;
    if (needBreak) k = breakPosition(rest, fittingPrefix(rest, font, maxWidth));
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
