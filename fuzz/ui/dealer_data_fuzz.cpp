// A dealer file is outside input (a memory stick): whatever its bytes, the
// line splitter keeps at most four lines of at most 100 bytes each, none
// holding a line end, every kept line (but an empty last one) holding bytes
// of the file in their order, and counts at least as many lines as it keeps.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "ui/service/uicsrc/service_records.h"

namespace dealer_data_fuzz {

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  UICSrc::CDealerDataLines lines;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char byte : bytes) lines.take(byte);
  lines.finish();
  const auto& kept = lines.getLines();
  require(kept.size() <= UICSrc::CDealerDataLines::kLines);
  require(lines.getLineCount() >= kept.size());
  require(size != 0 || kept.empty());
  std::size_t from = 0;
  for (const std::string& line : kept) {
    require(line.size() <= UICSrc::CDealerDataLines::kMaxLineBytes);
    require(line.find_first_of("\r\n") == std::string::npos);
    if (line.empty()) continue;
    // The line's bytes start somewhere after the line before.
    const std::size_t at = bytes.find(line, from);
    require(at != std::string::npos);
    from = at + line.size();
  }
  for (const std::size_t cut : lines.getCutLines()) {
    require(cut >= 1 && cut <= kept.size());
    require(kept[cut - 1].size() == UICSrc::CDealerDataLines::kMaxLineBytes);
  }
  return 0;
}

VYX_FUZZ_TARGET(dealer_data_fuzz, fuzzOneInput, nullptr);

}  // namespace dealer_data_fuzz
