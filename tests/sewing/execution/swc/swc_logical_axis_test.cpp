#include "sewing/execution/swc/swc_logical_axis.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SReadings {
  std::int32_t lowerSteps = 99;
  std::int32_t upperSteps = 99;
  float lowerMm = 99.0F;
  float upperMm = 99.0F;
};

SReadings read(const SWC::CSwcLogicalAxis& axis) {
  SReadings r;
  axis.getMaxValueLowerSteps(r.lowerSteps);
  axis.getMaxValueUpperSteps(r.upperSteps);
  axis.getMaxValueLowerMm(r.lowerMm);
  axis.getMaxValueUpperMm(r.upperMm);
  return r;
}

TEST(SwcLogicalAxis, ReportsTheSetRangeAndLeavesTheOutputsAloneWithoutOne) {
  SWC::CSwcLogicalAxis axis("CSwcAxisNeedlePositionX");
  SReadings r = read(axis);
  EXPECT_EQ(r.lowerSteps, 99);
  EXPECT_EQ(r.upperSteps, 99);
  EXPECT_EQ(r.lowerMm, 99.0F);
  EXPECT_EQ(r.upperMm, 99.0F);
  EXPECT_EQ(axis.getStrategyValue(), 0.0F);

  axis.setValueRange(-160, 160, -4.5F, 4.5F);
  axis.setStrategyValue(3.25F);
  r = read(axis);
  EXPECT_EQ(r.lowerSteps, -160);
  EXPECT_EQ(r.upperSteps, 160);
  EXPECT_EQ(r.lowerMm, -4.5F);
  EXPECT_EQ(r.upperMm, 4.5F);
  EXPECT_EQ(axis.getStrategyValue(), 3.25F);

  axis.clearValues();
  r = read(axis);
  EXPECT_EQ(r.lowerSteps, 99) << "cleared: outputs untouched again";
  EXPECT_EQ(r.upperMm, 99.0F);
  EXPECT_EQ(axis.getStrategyValue(), 0.0F);
  EXPECT_EQ(axis.getName(), "CSwcAxisNeedlePositionX");
}

}  // namespace
