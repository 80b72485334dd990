// The adjustment table: an input value to an output value, either by a fixed
// resolution (the entry at (value - Min) / Resolution) or, without a
// resolution, by thresholds (the output of the first entry whose InValue is
// above the value, else of the last entry). Read as a configuration object
// ("CAdjustmentTable" with its entries "CAdjustmentTableEntry").
//
// A value at or below Min takes the first entry; one above Max counts as Max.
// The resolution is streamed as a plain number, 0 standing for none. A
// computed index that is no entry of the table (a table shorter than its
// range, a resolution below 0) falls back to the thresholds, so a look-up
// never reaches past the table; an empty table leaves the output alone.
//
// Threads: none of its own; one owner uses it on one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "parameters/pari/nullable_value.h"
#include "serialization/seri/complex_type.h"

namespace PDU {

// "Index", "InValue", "OutValue".
class CAdjustmentTableEntry final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CAdjustmentTableEntry";

  CAdjustmentTableEntry() = default;
  CAdjustmentTableEntry(std::int32_t index, std::int32_t inValue, std::int32_t outValue)
      : Index(index), InValue(inValue), OutValue(outValue) {}

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::int32_t Index = 0;
  std::int32_t InValue = 0;
  std::int32_t OutValue = 0;
};

// "Resolution", "Min", "Max", "Table".
class CAdjustmentTable final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CAdjustmentTable";

  CAdjustmentTable() = default;
  ~CAdjustmentTable() override;
  CAdjustmentTable(const CAdjustmentTable&) = delete;
  CAdjustmentTable& operator=(const CAdjustmentTable&) = delete;

  // Drops the entries held before reading.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The entry's position for the value; false without a resolution or when
  // Max lies below Min.
  bool computeIndex(std::int32_t value, std::int32_t& index) const;
  // Always true (see the header comment).
  bool lookup(std::int32_t value, std::int32_t& outValue) const;
  // By InValue without a resolution, else by Index.
  void sort();

  // Takes the entry (owned from now on); for tables made in code.
  void addEntry(CAdjustmentTableEntry* entry) { entries_.push_back(entry); }
  // 0: none.
  void setResolution(std::int32_t resolution);
  const PARI::CNullableValue<std::int32_t>& getResolution() const noexcept { return resolution_; }

  std::int32_t Min = 0;
  std::int32_t Max = 0;

 private:
  void deleteEntries();

  PARI::CNullableValue<std::int32_t> resolution_;
  std::vector<CAdjustmentTableEntry*> entries_;
};

}  // namespace PDU
