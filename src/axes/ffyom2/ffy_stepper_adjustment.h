// The fabric feed Y axis's stored adjustment table: measured positions in mm
// for step positions, relative to the axis's step origin, through which the
// axis turns steps back into mm. The table is optional: without it no step
// position has a position in mm.
#pragma once

#include <cstdint>

#include "io/pdu/step_table.h"
#include "serialization/seri/complex_type.h"

namespace FFYOM2 {

class CFFYStepperAdjustment final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CFFYStepperAdjustment";

  const char* getClassName() const override { return kClassName; }
  // "FFYStepperAdjustmentTable": rows of "Step" and "PositionMm".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Loads the stored table when the class catalog knows the class; true
  // when it loaded and could be prepared. Otherwise nothing changes.
  bool load();
  // The mm of the row whose step is nearest; false without a usable table.
  bool stepsToMm(std::int32_t steps, double& mm);
  // The step of the row whose mm is nearest; false without a usable table.
  bool mmToSteps(double mm, std::int32_t& steps);
  bool isLoaded() const noexcept { return loaded_; }
  // The table, for a table made in code (before `prepareTable`).
  PDU::CStepTable& getTable() noexcept { return table_; }
  // Prepares the table and counts it as loaded; false when it is refused.
  bool prepareTable();

 private:
  PDU::CStepTable table_;
  bool loaded_ = false;
};

}  // namespace FFYOM2
