// The in-operations not built yet: what reaches them is recorded in order.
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

std::vector<std::string> callsOf(const SWC::CInOperation& operation) {
  std::vector<std::string> calls;
  for (const SWC::COperationCall& call : operation.getCalls()) {
    calls.push_back(std::string(call.operation) + " " + std::to_string(call.id));
  }
  return calls;
}

TEST(InOperation, RecordsValuesAmountsAndKeyFunctionRunsInOrder) {
  NiceMock<vyxtest::CSewingControllerMock> controller;
  SWC::CInOpHeadFrameButtonMode operation(&controller);
  operation.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)));
  operation.executeVirtualFunction();
  operation.onParameterIncrement(TParameterConstPtr(new CParameter(PARI::SEW_LMS_CURRENT_LENGTH)));
  EXPECT_EQ(callsOf(operation),
            (std::vector<std::string>{"onParameterValue 69", "executeVirtualFunction -1",
                                      "onParameterIncrement 118"}));
  EXPECT_LT(operation.getCalls()[0].sequence, operation.getCalls()[2].sequence);
  operation.clearCalls();
  EXPECT_TRUE(operation.getCalls().empty());
  EXPECT_STREQ(operation.getOperationName(), "CInOpHeadFrameButtonMode");
}

TEST(InOperation, ANullControllerIsRefused) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::CInOpHeadFrameButtonMode operation(nullptr); }),
            "swc/defaultconfig/cinoperation");
}

}  // namespace
