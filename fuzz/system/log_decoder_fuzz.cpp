// A log file is input that a user may hand back: whatever its bytes, decoding
// ends, stays inside them and yields well-formed entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "system/tcs/log_decoder.h"

namespace log_decoder_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<TCSI::TraceLogEntry> entries;
  TCS::decodeTraceLog(data, static_cast<std::int32_t>(size),
                      [](std::uint32_t) { return std::string("SRC"); },
                      [](std::uint32_t) { return std::string("THR"); }, entries);
  // Every record takes at least its 10-byte head.
  if (entries.size() > size / 10 + 1) __builtin_trap();
  for (const auto& e : entries) (void)e.format();
  return 0;
}

VYX_FUZZ_TARGET(log_decoder_fuzz, fuzzOneInput, nullptr);

}  // namespace log_decoder_fuzz
