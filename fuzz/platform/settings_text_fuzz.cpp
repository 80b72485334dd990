// A settings file is text any user can edit: whatever its bytes, reading ends
// without a crash and takes no more memory than the text explains; text that
// reads writes back to text that reads to the same content, and writing that
// again changes nothing. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/os/internal/settings_text.h"

namespace settings_text_fuzz {

namespace {

using osl::internal::CSettingsContent;

bool sameContent(const CSettingsContent& a, const CSettingsContent& b) {
  if (a.keys().size() != b.keys().size()) return false;
  auto other = b.keys().begin();
  for (const auto& [folded, key] : a.keys()) {
    const auto& otherKey = (other++)->second;
    if (key.path != otherKey.path || key.values.size() != otherKey.values.size()) return false;
    for (std::size_t i = 0; i < key.values.size(); ++i) {
      const auto& v = key.values[i];
      const auto& w = otherKey.values[i];
      if (v.name != w.name || v.type != w.type || v.data != w.data) return false;
    }
  }
  return true;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CSettingsContent first;
  std::size_t badLine = 0;
  std::string problem;
  if (!first.parse(text, badLine, problem)) {
    if (problem.empty() || badLine == 0) std::abort();
    return 0;
  }
  // The written form spends at most four characters per byte read (a raw
  // byte in a quoted string comes back as \xHH), plus the header, and one
  // header line and brackets per key and quotes and type per value, which
  // the read text paid for as well.
  const std::string written = first.serialize();
  if (written.size() > 4 * size + 256) std::abort();
  CSettingsContent second;
  if (!second.parse(written, badLine, problem)) std::abort();
  if (!sameContent(first, second)) std::abort();
  if (second.serialize() != written) std::abort();
  return 0;
}

VYX_FUZZ_TARGET(settings_text_fuzz, fuzzOneInput, nullptr);

}  // namespace settings_text_fuzz
