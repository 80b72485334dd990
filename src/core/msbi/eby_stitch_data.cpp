/*
 * Packs stitch records into one flat byte vector, three bytes each, and counts the references to
 * the object that owns it.
 */
#include "core/msbi/eby_stitch_data.h"

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace MSBI {
namespace {
constexpr const char* kSource = "msbi/defaultconfig/cebystitchdata";
}

// Reserve counts bytes: 5000 records take 15000, so that many appends run without a reallocation.
CEbyStitchData::CEbyStitchData() { records_.reserve(kReservedRecords * 3); }

CEbyStitchData::CEbyStitchData(std::size_t count) : records_(count * 3, 0) {}

void CEbyStitchData::getRecord(std::size_t index, std::int8_t& dx, std::int8_t& dy,
                               std::uint8_t& type) const {
  TCSI::assertThat(index < getCount(), kSource);
  // Record 2 occupies bytes 6, 7 and 8. A dx of -3 is stored as 253, and the signed cast turns it
  // back into -3.
  dx = static_cast<std::int8_t>(records_[index * 3]);
  dy = static_cast<std::int8_t>(records_[index * 3 + 1]);
  type = records_[index * 3 + 2];
}

void CEbyStitchData::setRecord(std::size_t index, std::int8_t dx, std::int8_t dy, std::uint8_t type) {
  TCSI::assertThat(index < getCount(), kSource);
  records_[index * 3] = static_cast<std::uint8_t>(dx);
  records_[index * 3 + 1] = static_cast<std::uint8_t>(dy);
  records_[index * 3 + 2] = type;
}

void CEbyStitchData::append(std::int8_t dx, std::int8_t dy, std::uint8_t type) {
  records_.push_back(static_cast<std::uint8_t>(dx));
  records_.push_back(static_cast<std::uint8_t>(dy));
  records_.push_back(type);
}

void CEbyStitchData::addRef() { OSSI::ossInterlockedIncrement(refCount_); }

void CEbyStitchData::release() {
  // The count starts at 0, so a holder must add its reference before it releases.
  if (OSSI::ossInterlockedDecrement(refCount_) == 0) delete this;
}

}  // namespace MSBI
