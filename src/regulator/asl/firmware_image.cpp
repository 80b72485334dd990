/*
 * Joins the pages' bytes in one array and notes where each page starts; a page's length is not
 * stored but is the gap to the next start.
 */
#include "regulator/asl/firmware_image.h"

#include "regulator/asl/page.h"
#include "system/tcsi/assertion.h"

namespace ASL {

bool CFirmwareImage::append(const CPage& page) {
  const auto length = static_cast<std::size_t>(page.getLength());
  // Subtracting cannot wrap, since bytes_ never exceeds the flash; a negative length becomes huge
  // and is refused.
  if (length > kFlashBytes - bytes_.size()) return false;
  // Must come before the bytes: the size is still this page's start.
  pages_.push_back({page.getAddress(), static_cast<std::uint32_t>(bytes_.size())});
  for (std::size_t i = 0; i < length; ++i) bytes_.push_back(page.getByte(static_cast<std::int32_t>(i)));
  return true;
}

void CFirmwareImage::clear() noexcept {
  bytes_ = {};
  pages_ = {};
}

void CFirmwareImage::fill(std::size_t index, CPage& page) const {
  TCSI::assertThat(index < pages_.size(), "asl/defaultconfig/cfirmwareimage");
  const std::size_t from = pages_[index].offset;
  const std::size_t to = index + 1 < pages_.size() ? pages_[index + 1].offset : bytes_.size();
  page.assign(pages_[index].address, bytes_.data() + from, to - from);
}

}  // namespace ASL
