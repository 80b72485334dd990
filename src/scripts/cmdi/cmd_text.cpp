/*
 * Formats a number with two snprintf passes, the first only measuring, so that no fixed buffer
 * limits the length.
 */
#include "scripts/cmdi/cmd_text.h"

#include <cstdio>

namespace CMDI {

std::string formatFixed(double value, int decimals) {
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length <= 0) return {};
  // One more character for the terminator that snprintf writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace CMDI
