// Firmware text read page by page, as the firmware download reads it, at
// the page sizes 0, 1, 32, 64 and 128 words: whatever the text, reading
// never crashes, a page never holds more than its limit and one record
// beyond it, and all pages together never hold more bytes than the text
// has digit pairs. The download's check of a whole image accepts only
// pages the foot takes: an even count of 2 to twice the page size bytes, at
// most 256, at least one page's worth of digits each, and no record with a
// wrong checksum, the end-of-file record's included. Any broken rule
// aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "fuzz_target.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/download.h"
#include "regulator/asl/firmware_image.h"
#include "regulator/asl/page.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace klv_hex_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

// More pages than the pool holds come from the global allocation.
void onPoolReport(const char* /*name*/, std::int32_t /*count*/) {}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ASL::getTraceSource().setLevel(0);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(onPoolReport);
  MMU::CBadAlloc::setMemoryPoolLowCallback(onPoolReport);
  for (const std::uint16_t pageSize : {0, 1, 32, 64, 128}) {
    ASL::CPage::setPageSize(pageSize);
    const std::int32_t limit = 2 * pageSize;
    SERI::CTextFileInput input(SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
                                   reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size))),
                               1);
    std::vector<std::unique_ptr<ASL::CPage>> pages;
    std::size_t total = 0;
    char c = 0;
    while (input.isGood() && input.readBytes(&c, 1) == 1 && c == ':') {
      auto page = std::make_unique<ASL::CPage>();
      (void)page->read(input);
      const std::int32_t length = page->getLength();
      check(length >= 0 && length <= (limit == 0 ? 0 : limit - 1 + ASL::CPage::kMaxRecordBytes));
      check(page->getAddress() >= 0 && page->getAddress() <= 0x7FFF);
      for (std::int32_t i = 0; i < length; ++i) (void)page->getByte(i);
      total += static_cast<std::size_t>(length);
      check(total <= size / 2);
      pages.push_back(std::move(page));
    }
    SERI::CTextFileInput image(SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
                                   reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size))),
                               1);
    ASL::CFirmwareImage checked;
    std::string reason;
    const bool accepted = ASL::CDownload::readImage(image, checked, reason);
    check(accepted || !reason.empty());
    check(accepted || checked.getPageCount() == 0);
    std::size_t sum = 0;
    ASL::CPage page;
    for (std::size_t i = 0; i < checked.getPageCount(); ++i) {
      checked.fill(i, page);
      const std::int32_t length = page.getLength();
      check(length >= 2 && length % 2 == 0 && length <= limit && length <= 256);
      check(!page.hasChecksumError());
      sum += static_cast<std::size_t>(length);
    }
    check(sum == checked.getByteCount() && sum <= size / 2 && sum <= ASL::CFirmwareImage::kFlashBytes);
  }
  return 0;
}

VYX_FUZZ_TARGET(klv_hex_fuzz, fuzzOneInput, nullptr);

}  // namespace klv_hex_fuzz
