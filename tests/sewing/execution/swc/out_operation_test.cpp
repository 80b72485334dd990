// The out-operations whose own work is not built yet: what reaches them is
// recorded; the length-control operation switches the sensor and traces the
// mode.
#include "sewing/execution/swc/out_operation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace out_operation_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using SWC::COutOperation;
using ::testing::_;
using ::testing::DoAll;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;

using TCallback = void (COutOperation::*)(std::int32_t);

// The order matters: the test walks this table to make the calls and then compares the recorded
// call at index i with entry i.
constexpr std::pair<TCallback, std::string_view> kCallbacks[] = {
    {&COutOperation::onCLChangeRange, "onCLChangeRange"},
    {&COutOperation::onCLChangeScope, "onCLChangeScope"},
    {&COutOperation::onCLChangeValue, "onCLChangeValue"},
    {&COutOperation::onCLEnterScope, "onCLEnterScope"},
    {&COutOperation::onCLExitScope, "onCLExitScope"},
    {&COutOperation::onSOChangeRange, "onSOChangeRange"},
    {&COutOperation::onSOChangeScope, "onSOChangeScope"},
    {&COutOperation::onSOChangeValue, "onSOChangeValue"},
    {&COutOperation::onSOEnterScope, "onSOEnterScope"},
    {&COutOperation::onSOExitScope, "onSOExitScope"},
};

// The processor pointer and the journal are shared by the whole process, so each test sets them up
// and clears them again.
class OutOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    SWC::setUniversalSewingProcessor(&processor);
    SWC::CSwcExecutionJournal::clear();
  }
  void TearDown() override {
    // The mock is a member and dies after TearDown, so the shared pointer must be reset before
    // that.
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::CSwcExecutionJournal::clear();
  }
  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
};

// Calls each handler once through a pointer to the base class member, so virtual dispatch leads to
// the recording operation.
TEST_F(OutOperations, AnOperationWithoutWorkOfItsOwnRecordsEveryCallbackWithItsId) {
  SWC::CRecordingOutOperation operation(&controller);
  for (const auto& [callback, name] : kCallbacks) (operation.*callback)(PARI::SEW_MAX_SPEED);
  // Asserted, not just expected, because the loop below indexes the recorded calls by the table's
  // size.
  ASSERT_EQ(operation.getCalls().size(), std::size(kCallbacks));
  for (std::size_t i = 0; i < std::size(kCallbacks); ++i) {
    EXPECT_EQ(operation.getCalls()[i].operation, kCallbacks[i].second);
    EXPECT_EQ(operation.getCalls()[i].id, PARI::SEW_MAX_SPEED);
  }
  EXPECT_TRUE(operation.readConfiguration());
  // An operation needs a controller: constructing one with null raises an assertion, whose source
  // text is compared here.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { COutOperation none(nullptr); }),
            "swc/defaultconfig/coutoperation");
}

// A line that names a parameter reads the same whether it fits the stack
// buffer or not, and is not written at a level that is off.
TEST(OutOperationTrace, ALineNamingAParameterIsHeadNameAndTailAtAnEnabledLevel) {
  // 150 characters take the longer way of building the line; the short head "Parameter " takes the
  // other.
  const std::string longHead(150, 'h');
  struct SCase {
    std::int32_t level;
    std::string head;
    std::string expected;  // empty: no line
  };
  // With the level at Warning, the warning and error rows are written and the info rows are not.
  // The info level is tried with both heads, so both ways of building the line are covered.
  const SCase cases[] = {
      {TCSI::eTraceWarning, "Parameter ", "SWC/Warning/Default> Parameter SEW_BALANCE_Y not supported by ControlLink"},
      {TCSI::eTraceError, "Parameter ", "SWC/Error/Default> Parameter SEW_BALANCE_Y not supported by ControlLink"},
      {TCSI::eTraceWarning, longHead,
       "SWC/Warning/Default> " + longHead + "SEW_BALANCE_Y not supported by ControlLink"},
      {TCSI::eTraceInfo, "Parameter ", ""},
      {TCSI::eTraceInfo, longHead, ""},
  };
  SWC::traceSource().setLevel(TCSI::eTraceWarning);
  for (const SCase& c : cases) {
    // A fresh capture for each case, so `trace.lines` holds only what this one call wrote.
    vyxtest::CTraceCapture trace;
    SWC::traceNamed(c.level, c.head, PARI::SEW_BALANCE_Y, " not supported by ControlLink");
    // An empty text stands for no line at all, hence an empty vector; a vector with one empty
    // string would instead demand a blank line.
    const std::vector<std::string> expected =
        c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
    EXPECT_EQ(trace.lines, expected) << c.level << " " << c.head.size();
  }
  // The trace source is shared, so the level must not stay at Warning for later tests.
  SWC::traceSource().resetLevel();
}

}  // namespace
}  // namespace out_operation_test
