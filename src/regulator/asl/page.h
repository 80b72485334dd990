// One flash page of the foot's firmware, read from an Intel HEX file: the
// page takes whole data records until it holds at least twice the page size
// (which counts 16-bit words, as the foot reports it) in bytes, and checks
// each record's checksum. The page's first ':' is taken by the caller, and
// the ':' of the record after the page is left for it. A record of another
// type ends the page: the end-of-file record is read to its line end, with
// its checksum checked; of any other type only count, address and type are
// read.
//
// Records end with CR LF or a bare LF; the end-of-file record may also end
// with the input. A field that is not hexadecimal, a record of more than 16
// data bytes, an end-of-file record with data, or an input that ends inside
// a record or a page stops the read and leaves the input not good, which the
// caller takes as an unreadable file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mmu/pooled.h"
#include "serialization/seri/complex_type.h"

namespace ASL {

class CPage final : public SERI::ISerializable, public MMU::CPooled<CPage, "CPage"> {
 public:
  static constexpr std::int32_t kMaxRecordBytes = 16;
  static constexpr std::uint16_t kEndOfFileType = 1;

  CPage() = default;

  // Reads the page's records (see above); answers the input.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // Pages are never written: an assertion failure.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  const char* getClassName() const noexcept { return "PAGE"; }

  std::int32_t getLength() const noexcept { return length_; }
  // The flash word address of the page's first byte.
  std::int32_t getAddress() const noexcept { return address_; }
  // Index 0 to length - 1 (an assertion failure otherwise).
  std::uint8_t getByte(std::int32_t index) const;
  // Makes the page hold count bytes at the word address, as a page read and
  // checked before, to send it again.
  void assign(std::int32_t address, const std::uint8_t* bytes, std::size_t count);

  // Whether a record of the page (the end-of-file record too) had a checksum
  // that did not match.
  bool hasChecksumError() const noexcept { return checksumError_; }
  // The type of the record that ended the data in this page (1 for the
  // end-of-file record); -1 when the page ended full or unread.
  std::int32_t getEndType() const noexcept { return endType_; }

  // The page size of the foot, in 16-bit words, for every page read from now.
  static void setPageSize(std::uint16_t words) noexcept;
  static std::uint16_t getPageSize() noexcept;

 private:
  // Reads `digits` hexadecimal characters; false (input refused) when the
  // input ends or a character is no hexadecimal digit.
  bool readHex(SERI::IInputStreamer& streamer, std::int32_t digits, std::uint16_t& value);
  bool readRecord(SERI::IInputStreamer& streamer, std::int32_t& bytesRead, bool& goesOn);
  // Reads the checksum and compares it with the record sum (a mismatch is
  // traced and marked), then the line end; `lastLine` lets the input end
  // instead. False (input refused) for anything else.
  bool readChecksumAndLineEnd(SERI::IInputStreamer& streamer, bool lastLine);

  std::vector<std::uint8_t> data_;
  std::int32_t length_ = 0;
  std::int32_t address_ = 0;
  std::int32_t recordSum_ = 0;
  bool checksumError_ = false;
  std::int32_t endType_ = -1;
};

}  // namespace ASL
