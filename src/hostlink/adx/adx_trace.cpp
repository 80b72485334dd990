#include "hostlink/adx/adx_trace.h"

#include <string>

#include "hostlink/spdi/port_use.h"
#include "serialization/seri/utilities.h"

namespace ADX {
namespace {
constexpr std::size_t kMaxLineText = SPDI::kMaxPortString;
}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("ADX", TCSI::eTraceError);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  // A line carries at most what one length field says; a host's path or
  // name may be longer.
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text.substr(0, kMaxLineText)));
}

namespace {
std::string base64Of(std::string_view bytes) {
  std::string text;
  SERI::base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()), text);
  return text;
}
}  // namespace

std::string shortBase64(std::string_view bytes) {
  constexpr std::size_t kEnds = 25;
  if (bytes.size() >= 2 * kEnds) {
    return base64Of(bytes.substr(0, kEnds)) + " ... " + base64Of(bytes.substr(bytes.size() - kEnds));
  }
  return shortText(base64Of(bytes));
}

std::string shortText(std::string_view bytes) {
  constexpr std::size_t kEnds = 20;
  if (bytes.size() < 2 * kEnds) return std::string(bytes);
  return std::string(bytes.substr(0, kEnds)) + " ... " + std::string(bytes.substr(bytes.size() - kEnds));
}

}  // namespace ADX
