// Long firmware files, as the firmware download reads them: the input is a
// recipe for a text of as many records as pass the foot's flash (131,072
// bytes) by 2,048 (133,120 records of one byte, 10,240 of sixteen), so that
// images beyond the flash and the pool of pages are tried, and no more, so
// that an input takes a second or so, not a quarter of a minute. Its first
// byte chooses the kind: even, records made here (their count, size and
// first address, a record whose checksum is spoiled, the type of the last
// record and whether the end-of-file record follows, from the next bytes);
// odd, the rest of the input repeated as often as the next two bytes say,
// up to 2 MiB. Then, at the page size the recipe names (its fifth byte, or
// its fourth for a repeat): reading never crashes; an image accepted holds
// what its records hold (made records) and never more than the flash, in
// pages the foot takes; an image refused holds nothing and says why; an
// image of whole records larger than the flash is refused; and no page is
// left behind. Any broken rule aborts, which the fuzzer reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/mmu/bad_alloc.h"
#include "fuzz_target.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/download.h"
#include "regulator/asl/firmware_image.h"
#include "regulator/asl/page.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace klv_long_image_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

// A page beyond the pool is a finding: the reader takes one at a time.
void onPoolEmpty(const char* /*name*/, std::int32_t /*count*/) { std::abort(); }
void onPoolLow(const char* /*name*/, std::int32_t /*count*/) {}

std::string record(std::uint16_t address, std::uint8_t type, std::size_t count, std::uint8_t first, int spoil) {
  char field[16];
  unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF) + type;
  std::snprintf(field, sizeof field, ":%02X%04X%02X", static_cast<unsigned>(count), address, type);
  std::string line = field;
  for (std::size_t i = 0; i < count; ++i) {
    const auto b = static_cast<std::uint8_t>(first + i);
    std::snprintf(field, sizeof field, "%02X", b);
    line += field;
    sum += b;
  }
  std::snprintf(field, sizeof field, "%02X\r\n", (256 - (sum & 0xFF) + spoil) & 0xFF);
  return line + field;
}

// Past the flash by more records than a page holds at its largest.
constexpr std::size_t kRecordsPastTheFlash = 2048;
// Room for more of the shortest records (13 bytes, one data byte) than the
// flash holds.
constexpr std::size_t kLongestRepeat = std::size_t{2} << 20;

struct SRecipe {
  std::string text;
  // Made records only: the data bytes they hold, and whether they form a
  // whole image (every checksum right, data records, an end-of-file record).
  bool made = false;
  std::size_t bytes = 0;
  bool whole = false;
  std::uint16_t pageSize = 0;
};

SRecipe cook(const std::uint8_t* data, std::size_t size) {
  SRecipe r;
  const auto at = [&](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
  if ((at(0) & 1) == 0) {
    r.made = true;
    r.pageSize = at(4);
    const std::size_t count = at(5) % 18;
    // Records of no data never fill the flash: as many as of one byte.
    const std::size_t most = ASL::CFirmwareImage::kFlashBytes / std::max<std::size_t>(count, 1) + kRecordsPastTheFlash;
    const std::size_t records = (static_cast<std::size_t>(at(1)) << 16 | at(2) << 8 | at(3)) % (most + 1);
    auto address = static_cast<std::uint16_t>(at(6) << 8 | at(7));
    const std::size_t spoiled = static_cast<std::size_t>(at(8) << 8 | at(9));
    const bool spoil = (at(10) & 1) != 0;
    const std::uint8_t lastType = (at(10) & 2) != 0 ? static_cast<std::uint8_t>(at(11) % 6) : 0;
    const bool end = (at(10) & 4) == 0;
    r.text.reserve(records * (13 + 2 * count) + 13);
    for (std::size_t i = 0; i < records; ++i) {
      const std::uint8_t type = i + 1 == records ? lastType : 0;
      r.text += record(address, type, type == 0 ? count : 0, static_cast<std::uint8_t>(i), spoil && i == spoiled);
      address = static_cast<std::uint16_t>(address + count);
    }
    if (end) r.text += ":00000001FF\r\n";
    r.bytes = records * count;
    r.whole = end && lastType == 0 && !(spoil && spoiled < records) && count <= 16;
    return r;
  }
  r.pageSize = at(3);
  const std::size_t times = static_cast<std::size_t>(at(1) << 8 | at(2)) + 1;
  const std::string piece(reinterpret_cast<const char*>(data) + (size < 4 ? size : 4), size < 4 ? 0 : size - 4);
  if (piece.size() * times > kLongestRepeat) return r;
  for (std::size_t i = 0; i < times; ++i) r.text += piece;
  return r;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  ASL::getTraceSource().setLevel(0);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(onPoolEmpty);
  MMU::CBadAlloc::setMemoryPoolLowCallback(onPoolLow);
  const SRecipe recipe = cook(data, size);
  const std::uint16_t pageSize = recipe.pageSize;
  ASL::CPage::setPageSize(pageSize);
  const std::int32_t limit = std::min<std::int32_t>(2 * pageSize, 256);
  const std::int32_t pagesBefore = ASL::CPage::getUsedCount();
  SERI::CTextFileInput input(SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
                                 recipe.text.data(), static_cast<std::int32_t>(recipe.text.size()))),
                             1);
  ASL::CFirmwareImage image;
  std::string reason;
  const bool accepted = ASL::CDownload::readImage(input, image, reason);
  check(ASL::CPage::getUsedCount() == pagesBefore);
  check(accepted || (!reason.empty() && image.getPageCount() == 0 && image.getByteCount() == 0));
  check(image.getByteCount() <= ASL::CFirmwareImage::kFlashBytes);
  if (recipe.made && recipe.whole && recipe.bytes > ASL::CFirmwareImage::kFlashBytes) check(!accepted);
  if (accepted) {
    if (recipe.made) check(image.getByteCount() == recipe.bytes);
    ASL::CPage page;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < image.getPageCount(); ++i) {
      image.fill(i, page);
      const std::int32_t length = page.getLength();
      check(length >= 2 && length % 2 == 0 && length <= limit);
      check(i + 1 == image.getPageCount() || length == limit);
      sum += static_cast<std::size_t>(length);
    }
    check(sum == image.getByteCount());
  }
  return 0;
}

VYX_FUZZ_TARGET(klv_long_image_fuzz, fuzzOneInput, nullptr);

}  // namespace klv_long_image_fuzz
