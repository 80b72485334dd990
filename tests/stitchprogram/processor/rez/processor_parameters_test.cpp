#include <gtest/gtest.h>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_test_support.h"

namespace {

using reztest::CProcessorFixture;

class ProcessorLookups : public CProcessorFixture {};

TEST_F(ProcessorLookups, WithoutAnElementTheMachineTablesAnswer) {
  processor.setUp(false);
  double min = 0.0;
  double max = 0.0;
  processor.getMachineRangeX(min, max);
  EXPECT_DOUBLE_EQ(min, -4.5);
  EXPECT_DOUBLE_EQ(max, 4.5);
  const PARI::TParameterConstPtr fade = processor.getControlInput(PARI::VYX_FADE_DISTANCE_TO_STOP, false);
  ASSERT_FALSE(fade.isNull());
  EXPECT_EQ(fade->getValue(PARI::TEMP, true)->getLong(), 3);
  EXPECT_FALSE(processor.getStateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX).isNull());
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_PATTERN_TYPE, false).isNull());
}

TEST_F(ProcessorLookups, BeforeSetUpTheMachineRangeIsUnlimited) {
  double min = 0.0;
  double max = 0.0;
  processor.getMachineRangeX(min, max);
  EXPECT_DOUBLE_EQ(min, -10000.0);
  EXPECT_DOUBLE_EQ(max, 10000.0);
}

TEST_F(ProcessorLookups, TheModesFollowTheirParameters) {
  processor.setUp(false);
  EXPECT_FALSE(processor.isCombinationMode());
  setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
  EXPECT_TRUE(processor.isCombinationMode());
  EXPECT_FALSE(processor.isInSnapshotMode());
  processor.enterSnapshotMode();
  EXPECT_TRUE(processor.isInSnapshotMode());
  processor.leaveSnapshotMode();
  EXPECT_FALSE(processor.isInSnapshotMode());
}

}  // namespace
