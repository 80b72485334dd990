// A logical axis of stitch execution: its handle on one actuator (needle
// position, fabric feed, thread tension, ...). So far only what the sewing
// controller reads: the value range in steps and in millimetres and the last
// value. Until the actuators are built the readings answer what was set with
// setValueRange / setLastValue and leave the outputs as the caller set them
// before that.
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
  // The last value the axis took (for the thread-tension axis the value of
  // its current strategy).
  virtual void getLastValue(float& value) const;

  void setValueRange(std::int32_t lowerSteps, std::int32_t upperSteps, float lowerMm,
                     float upperMm);
  void setLastValue(float value) { myLastValue = value; }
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
  std::optional<float> myLastValue;
};

}  // namespace SWC
