// The stitch data of one embroidery design as it travels on the message bus:
// an ordered sequence of 3-byte records {dx, dy, type}, dx and dy the signed
// move from the previous record in 0.1 mm, type the step code of the design's
// stitch iterator (0 stitch, 1 jump, 2 colour change, 3 end, 4 stop, 5 to 8
// further entry kinds).
//
// Held through `TEbyStitchDataPtr`; the count changes through the OS
// services' interlocked operations, so references may be dropped on any
// thread. The records themselves belong to one thread at a time: the one
// that fills them, then whoever holds the data after it was handed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"

namespace MSBI {

class CEbyStitchData {
 public:
  // The room an empty stitch data reserves.
  static constexpr std::size_t kReservedRecords = 5000;

  // Empty, with room for `kReservedRecords` records.
  CEbyStitchData();
  // `count` records of (0, 0, 0), to be set one by one.
  explicit CEbyStitchData(std::size_t count);
  CEbyStitchData(const CEbyStitchData&) = delete;
  CEbyStitchData& operator=(const CEbyStitchData&) = delete;

  std::size_t getCount() const noexcept { return records_.size() / 3; }
  // An index at or beyond the count is an assertion failure.
  void getRecord(std::size_t index, std::int8_t& dx, std::int8_t& dy, std::uint8_t& type) const;
  void setRecord(std::size_t index, std::int8_t dx, std::int8_t dy, std::uint8_t type);
  void append(std::int8_t dx, std::int8_t dy, std::uint8_t type);

  void addRef();
  // The last release deletes the data.
  void release();

 private:
  ~CEbyStitchData() = default;

  std::vector<std::uint8_t> records_;
  std::int32_t refCount_ = 0;
};

using TEbyStitchDataPtr = MMU::CRcPtr<CEbyStitchData>;

}  // namespace MSBI
