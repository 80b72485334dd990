// The in-operations: what reaches them is recorded in order; ending reverse
// sewing sets SEW_TEMPORARY_REVERSE_Y to false in the processor; the allowed
// needle-bar range is applied again when sewing starts and stops.
#include "sewing/execution/swc/in_operation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_helper.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/universal_sewing_processor_mock.h"

namespace {

using PARI::CParameter;
using PARI::TParameterConstPtr;
using ::testing::NiceMock;
using ::testing::Return;

std::vector<std::string> callsOf(const SWC::CInOperation& operation) {
  std::vector<std::string> calls;
  for (const SWC::COperationCall& call : operation.getCalls()) {
    calls.push_back(std::string(call.operation) + " " + std::to_string(call.id));
  }
  return calls;
}

TEST(InOperation, RecordsValuesAmountsAndKeyFunctionRunsInOrder) {
  NiceMock<vyxtest::CSewingControllerMock> controller;
  SWC::CInOpSelectPattern operation(&controller);
  operation.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)));
  operation.executeVirtualFunction();
  operation.onParameterIncrement(TParameterConstPtr(new CParameter(PARI::SEW_LMS_CURRENT_LENGTH)));
  EXPECT_EQ(callsOf(operation),
            (std::vector<std::string>{"onParameterValue 69", "executeVirtualFunction -1",
                                      "onParameterIncrement 118"}));
  EXPECT_LT(operation.getCalls()[0].sequence, operation.getCalls()[2].sequence);
  operation.clearCalls();
  EXPECT_TRUE(operation.getCalls().empty());
  EXPECT_STREQ(operation.getOperationName(), "CInOpSelectPattern");
}

TEST(InOperation, ANullControllerIsRefused) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::CInOpSegmentChange operation(nullptr); }),
            "swc/defaultconfig/cinoperation");
}

MATCHER(IsTemporaryReverseOff, "") {
  return !arg.isNull() && arg->getId() == PARI::SEW_TEMPORARY_REVERSE_Y && SWC::hasValue(arg) &&
         !arg->getValue(PARI::TEMP, true)->getBool();
}

TEST(InOpTemporaryReverseSewingStop, EndsReverseSewingInTheProcessor) {
  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  SWC::CInOpTemporaryReverseSewingStop stop(&controller);
  SWC::setUniversalSewingProcessor(&processor);
  EXPECT_CALL(processor, setControlLinkValue(IsTemporaryReverseOff(), nullptr, true, true, false, 2))
      .WillOnce(Return(true));
  stop.executeVirtualFunction();
  SWC::setUniversalSewingProcessor(nullptr);
  stop.executeVirtualFunction();  // without a processor only recorded
  EXPECT_EQ(callsOf(stop), (std::vector<std::string>{"executeVirtualFunction -1",
                                                     "executeVirtualFunction -1"}));
}

TEST(InOpAllowedNeedleBarRange, AppliesTheRangeAgainAdjustedWhileSewingAndPlainAfter) {
  NiceMock<vyxtest::CSewingControllerMock> controller;
  SWC::CInOpAllowedNeedleBarRange range(&controller);
  EXPECT_CALL(controller, updateRestrictedRangeX(true)).WillOnce(Return(true));
  EXPECT_CALL(controller, updateRestrictedRangeX(false)).WillOnce(Return(false));
  EXPECT_TRUE(range.notifySewingStarted());
  EXPECT_FALSE(range.notifySewingStopped());
}

}  // namespace
