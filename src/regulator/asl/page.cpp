/*
 * Reads one flash page from Intel HEX text and keeps its bytes, word address and checksum verdict.
 * read takes record after record until the byte limit is reached or a record ends the page; the
 * helpers add each field to the shared recordSum_, which the checksum step compares and clears.
 * The page size must be set first, since with size 0 the loop reads nothing. Bad format refuses
 * the input, while a wrong checksum marks the page and reading goes on.
 */
#include "regulator/asl/page.h"

#include <atomic>

#include "regulator/asl/asl_trace.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kPageSource = "asl/defaultconfig/cpage";

// One size for all pages, atomic because it may be set on one thread and read on another.
std::atomic<std::uint16_t> gPageSize{0};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two's complement of the sum's low byte: a sum of 0x1F3 gives 256 - 0xF3 = 0x0D. The outer mask
// turns the 256 that a low byte of 0 yields back into 0.
std::uint8_t checksumOf(std::int32_t sum) { return static_cast<std::uint8_t>((256 - (sum & 0xFF)) & 0xFF); }

// Reads one character; false at the end of the input.
bool readChar(SERI::IInputStreamer& streamer, char& c) { return streamer.readBytes(&c, 1) == 1; }

}  // namespace

void CPage::setPageSize(std::uint16_t words) noexcept { gPageSize.store(words); }
std::uint16_t CPage::getPageSize() noexcept { return gPageSize.load(); }

std::uint8_t CPage::getByte(std::int32_t index) const {
  TCSI::assertThat(index >= 0 && index < static_cast<std::int32_t>(data_.size()), kPageSource);
  return data_[static_cast<std::size_t>(index)];
}

void CPage::assign(std::int32_t address, const std::uint8_t* bytes, std::size_t count) {
  data_.assign(bytes, bytes + count);
  length_ = static_cast<std::int32_t>(count);
  address_ = address;
  recordSum_ = 0;
  checksumError_ = false;
  endType_ = -1;
}

SERI::IOutputStreamer& CPage::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertionFailed(kPageSource, __LINE__);
  return streamer;
}

bool CPage::readHex(SERI::IInputStreamer& streamer, std::int32_t digits, std::uint16_t& value) {
  // Four digits are the limit, for this buffer and for the 16-bit value. "1A" becomes 1, then 1 *
  // 16 + 10 = 26.
  char field[4] = {};
  if (streamer.readBytes(field, digits) != digits) {
    streamer.refuseInput("Read KLV-Application-Software: the file ends inside a record");
    return false;
  }
  value = 0;
  for (std::int32_t i = 0; i < digits; ++i) {
    const int digit = hexValue(field[i]);
    if (digit < 0) {
      streamer.refuseInput("Read KLV-Application-Software: a record field is not hexadecimal");
      return false;
    }
    value = static_cast<std::uint16_t>(value * 16 + digit);
  }
  return true;
}

bool CPage::readChecksumAndLineEnd(SERI::IInputStreamer& streamer, bool lastLine) {
  std::uint16_t checksum = 0;
  if (!readHex(streamer, 2, checksum)) return false;
  if (checksum != checksumOf(recordSum_)) {
    checksumError_ = true;
    traceLine(TCSI::eTraceError, "Read KLV-Application-Software: Checksum-error");
  }
  recordSum_ = 0;
  // CR LF, or a bare LF; the file's last line may also end with the file.
  char c = 0;
  // After a CR the next character replaces c, so the test for LF looks at the one behind it. A CR
  // with nothing after it is refused, also on the last line.
  if (!readChar(streamer, c)) {
    if (lastLine) return true;
  } else if ((c != '\r' || readChar(streamer, c)) && c == '\n') {
    return true;
  }
  streamer.refuseInput("Read KLV-Application-Software: a record does not end with a line end");
  return false;
}

bool CPage::readRecord(SERI::IInputStreamer& streamer, std::int32_t& bytesRead, bool& goesOn) {
  std::uint16_t count = 0;
  std::uint16_t address = 0;
  std::uint16_t type = 0;
  if (!readHex(streamer, 2, count)) return false;
  recordSum_ = count;
  if (!readHex(streamer, 4, address)) return false;
  // The sum runs over bytes, so both halves of the address count: 0x1234 adds 0x34 + 0x12 = 0x46.
  recordSum_ += (address & 0xFF) + (address >> 8);
  // The first data record fixes the page's address, halved from bytes to words: 0x0100 becomes
  // 0x80.
  if (bytesRead == 0) address_ = address / 2;
  if (!readHex(streamer, 2, type)) return false;
  recordSum_ += type;
  if (type != 0) {
    // The end of the data. Of another type only count, address and type are
    // read (the download refuses it); the end-of-file record is read to its
    // line end and checked as a data record is.
    goesOn = false;
    endType_ = type;
    if (type != kEndOfFileType) {
      recordSum_ = 0;
      return true;
    }
    if (count != 0) {
      streamer.refuseInput("Read KLV-Application-Software: the end-of-file record holds data");
      return false;
    }
    return readChecksumAndLineEnd(streamer, true);
  }
  if (count > kMaxRecordBytes) {
    streamer.refuseInput("Read KLV-Application-Software: a record holds more than 16 data bytes");
    return false;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint16_t byte = 0;
    if (!readHex(streamer, 2, byte)) return false;
    data_.push_back(static_cast<std::uint8_t>(byte));
    recordSum_ += byte;
  }
  if (!readChecksumAndLineEnd(streamer, false)) return false;
  bytesRead += count;
  // A page that is not yet full takes the next ':' itself. With 64 words the limit is 128 bytes,
  // so after eight records of 16 the next ':' stays in the input.
  if (bytesRead < 2 * static_cast<std::int32_t>(getPageSize())) {
    char c = 0;
    if (!readChar(streamer, c)) {
      streamer.refuseInput("Read KLV-Application-Software: the file ends inside a page");
      return false;
    }
    goesOn = c == ':';
  }
  return true;
}

SERI::IInputStreamer& CPage::read(SERI::IInputStreamer& streamer) {
  const std::int32_t limit = 2 * static_cast<std::int32_t>(getPageSize());
  recordSum_ = 0;
  std::int32_t bytesRead = 0;
  bool goesOn = true;
  // The limit is tested between records, so a page may run over it: 5 words ask for 10 bytes, and
  // one 16-byte record gives 16. Bytes are appended to data_, so the page must be empty before.
  while (goesOn && bytesRead < limit && streamer.isGood()) {
    if (!readRecord(streamer, bytesRead, goesOn)) break;
  }
  length_ = static_cast<std::int32_t>(data_.size());
  return streamer;
}

}  // namespace ASL
