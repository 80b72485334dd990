// Test support: a hoop object that answers every question neutrally (no
// positions, no hoop, not attached, position 0 of a multi-position hoop) and
// changes nothing; a test derives from it and answers only what it checks.
#pragma once

#include <cstdint>

#include "embroidery/ebyi/eby_hoop.h"

namespace vyxtest {

class CHoopDouble : public EBYI::IEbyHoop {
 public:
  std::int32_t getRelocatedPositionX() override { return 0; }
  std::int32_t getRelocatedPositionY() override { return 0; }
  std::int32_t getBobbinChangeX() override { return 0; }
  std::int32_t getBobbinChangeY() override { return 0; }
  std::int32_t getHoopType() override { return 0; }
  bool isPositionInHoopOfType(std::int32_t, std::int32_t, std::int32_t) override { return false; }
  bool isPositionInHoop(std::int32_t, std::int32_t) override { return false; }
  bool isPositionInBaseHoop(std::int32_t, std::int32_t) override { return false; }
  std::int32_t getHoopCentreX() override { return 0; }
  std::int32_t getHoopCentreY() override { return 0; }
  std::int32_t getStartPointX() override { return 0; }
  std::int32_t getStartPointY() override { return 0; }
  bool isHoopAttached() override { return false; }
  std::int32_t getMultiPositionHoopPosition(std::int32_t, std::int32_t) override { return 0; }
  std::int32_t getStatusPositionX() override { return 0; }
  std::int32_t getStatusPositionY() override { return 0; }
  void setHoopType(std::int32_t) override {}
  void publishHoopConditions() override {}
};

}  // namespace vyxtest
