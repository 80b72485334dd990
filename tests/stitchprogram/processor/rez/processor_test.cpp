#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_test_support.h"

namespace {

using reztest::CProcessorFixture;
using Calls = std::vector<std::string>;

class ProcessorLifeCycle : public CProcessorFixture {};

TEST_F(ProcessorLifeCycle, ASetUpCombinationIsProcessed) {
  ASSERT_TRUE(load(reztest::newSimpleCombination()));
  EXPECT_TRUE(processor.isSetUp());
  EXPECT_TRUE(processor.isInitialized());
  EXPECT_TRUE(processor.isProcessed());
  EXPECT_EQ(processor.getLastPatternIndex(), 0);
  EXPECT_EQ(listener.calls, (Calls{"onSetUp", "onProcessed true"}));
  for (const std::string& report : reports()) EXPECT_EQ(report.rfind("error", 0), std::string::npos) << report;
}

}  // namespace
