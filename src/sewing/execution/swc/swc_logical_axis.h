// A logical axis of stitch execution: its handle on one actuator (needle
// position, fabric feed, thread tension, ...). So far only what the sewing
// controller reads: the value range in steps and in millimetres and, of the
// thread-tension axis, the value of its current strategy. Until the
// actuators are built the readings answer what was set with setValueRange /
// setStrategyValue; before that the range outputs stay as the caller set
// them and the strategy value is 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcLogicalAxis : public ASwcObject {
 public:
  explicit CSwcLogicalAxis(std::string name) : myName(std::move(name)) {}

  // Smallest and largest step position, smallest and largest value (mm).
  virtual void getMaxValueLowerSteps(std::int32_t& steps) const;
  virtual void getMaxValueUpperSteps(std::int32_t& steps) const;
  virtual void getMaxValueLowerMm(float& mm) const;
  virtual void getMaxValueUpperMm(float& mm) const;
  // The value of the axis's current strategy (thread tension).
  virtual float getStrategyValue() const { return myStrategyValue; }

  void setValueRange(std::int32_t lowerSteps, std::int32_t upperSteps, float lowerMm,
                     float upperMm);
  void setStrategyValue(float value) { myStrategyValue = value; }
  // Forgets what was set.
  void clearValues();

  const std::string& getName() const { return myName; }

 private:
  struct SValueRange {
    std::int32_t lowerSteps;
    std::int32_t upperSteps;
    float lowerMm;
    float upperMm;
  };

  std::string myName;
  std::optional<SValueRange> myValueRange;
  float myStrategyValue = 0.0F;
};

}  // namespace SWC
