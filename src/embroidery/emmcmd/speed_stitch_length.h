// The highest drive speed for a stitch by the length of its offsets
// ("CSpeedStitchLength"): one table entry per offset step, whose x is the
// speed for an x offset and whose y the speed for a y offset. The design
// feed loads it from the persistence store.
//
// An offset above StartAt looks up entry offset − StartAt, any other offset
// entry 1; an index beyond the table takes the last entry, and an empty
// table answers the minimum of `EBY_SPEED_LIMIT`. The table owns its
// entries. It is the factory of its own entries while it is read: a stored
// entry of any class but "CPoint" fails the read with an error trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designs/hgd/point.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace EMMCmd {

class CSpeedStitchLength : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "CSpeedStitchLength";

  CSpeedStitchLength() = default;
  ~CSpeedStitchLength() override;
  CSpeedStitchLength(const CSpeedStitchLength&) = delete;
  CSpeedStitchLength& operator=(const CSpeedStitchLength&) = delete;

  const char* getClassName() const override { return kClassName; }
  // Reading replaces the entries held before.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // "HoopID", "SectorID", "TableID", "StartAt", "SpeedStitchLength".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  std::int32_t getVersion() const override { return 1; }
  // A new "CPoint"; none (error traced) for any other class.
  SERI::IComplexType* create(const std::string& className) override;

  std::int16_t getSpeedForOffsetX(std::uint16_t offset) const;
  std::int16_t getSpeedForOffsetY(std::uint16_t offset) const;

  std::int16_t getHoopID() const noexcept { return HoopID; }
  std::int16_t getSectorID() const noexcept { return SectorID; }
  std::int16_t getTableID() const noexcept { return TableID; }
  std::int16_t getStartAt() const noexcept { return StartAt; }
  const std::vector<HGD::CPoint*>& getEntries() const noexcept { return SpeedStitchLength; }

  void setStartAt(std::int16_t startAt) noexcept { StartAt = startAt; }
  // Takes the entry.
  void addEntry(HGD::CPoint* entry) { SpeedStitchLength.push_back(entry); }

 private:
  // The entry the offset looks up, or none in an empty table.
  const HGD::CPoint* entryFor(std::uint16_t offset) const;
  void clearEntries() noexcept;

  std::int16_t HoopID = 0;
  std::int16_t SectorID = 0;
  std::int16_t TableID = 0;
  std::int16_t StartAt = 0;
  std::vector<HGD::CPoint*> SpeedStitchLength;
  std::uint16_t objectId_ = 0;
};

}  // namespace EMMCmd
