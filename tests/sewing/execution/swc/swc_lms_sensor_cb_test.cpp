#include "sewing/execution/swc/swc_lms_sensor_cb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/execution_journal_support.h"
#include "sewing/execution/swc/in_operation.h"
#include "support/sewing_controller_mock.h"

namespace {

void publishResolution(std::int32_t micrometresPerCount) {
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::SEW_LMS_TOOL_RESOLUTION, new PARI::CVariant(micrometresPerCount))));
}

class SwcLMSSensorCB : public ::testing::Test {
 protected:
  void SetUp() override { PARI::detail::forgetLastParameterValues(); }
  void TearDown() override { PARI::detail::forgetLastParameterValues(); }

  vyxtest::CExecutionJournalScope journal;
  SWC::CSwcLMSSensorCB sensor{nullptr, nullptr};
};

TEST_F(SwcLMSSensorCB, ConvertsMillimetresToWholeCountsOfThePublishedResolution) {
  struct SCase {
    std::optional<std::int32_t> published;  // none: nothing new published
    float mm;
    std::int32_t counts;
    std::int32_t resolution;
  };
  constexpr SCase kCases[] = {
      {std::nullopt, 10.0F, 30, 333},  // the resolution until one is published
      {std::nullopt, 0.9F, 2, 333},    // truncated
      {std::nullopt, -10.0F, -30, 333},
      {100, 10.0F, 100, 100},
      {250, 0.9F, 3, 250},
      {0, 10.0F, 40, 250},   // no usable resolution: the last one stays
      {-5, 10.0F, 40, 250},
  };
  for (const SCase& c : kCases) {
    if (c.published) publishResolution(*c.published);
    EXPECT_EQ(sensor.convertMmToCounts(c.mm), c.counts) << c.mm << " mm";
    EXPECT_EQ(sensor.getResolution(), c.resolution) << c.mm << " mm";
  }
}

TEST_F(SwcLMSSensorCB, LengthsBeyondALongEndAtItsLimitsAndNoNumberIsZero) {
  EXPECT_EQ(sensor.convertMmToCounts(std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int32_t>::max() / 333);
  EXPECT_EQ(sensor.convertMmToCounts(-std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int32_t>::min() / 333);
  EXPECT_EQ(sensor.convertMmToCounts(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(SwcLMSSensorCB, AValueWithoutARegistryGoesNowhereAndTheSwitchingRequestsAreRecorded) {
  sensor.reportLMSValue(30);
  sensor.calcLMSValue(30, true);
  sensor.receiveEvSwcActivateLmsSensor();
  sensor.receiveEvSwcDeActivateLmsSensor();
  sensor.receiveEvSwcWaitForLmsPresserFootIsPossible();
  sensor.receiveEvSwcLmsPresserFootIsPossibleSignaled();
  EXPECT_TRUE(sensor.startBehavior());
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{
                "CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()",
                "CSwcLMSSensorCB::receiveEvSwcDeActivateLmsSensor()",
                "CSwcLMSSensorCB::receiveEvSwcWaitForLmsPresserFootIsPossible()",
                "CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled()",
                "CSwcLMSSensorCB::startBehavior()"}));
}

// An in-operation of SEW_LMS_CURRENT_LENGTH that keeps the lengths it gets.
class CLengthProbe final : public SWC::CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override {
    received.push_back("value " + text(parameter));
  }
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override {
    received.push_back("increment " + text(parameter));
  }
  std::vector<std::string> received;

 private:
  static std::string text(const PARI::TParameterConstPtr& parameter) {
    std::ostringstream out;
    out << parameter->getId() << "=" << parameter->getValue(PARI::DEFAULT, false)->getFloat();
    return out.str();
  }
};

TEST_F(SwcLMSSensorCB, MeasuredLengthsReachTheRegistryAsValueOrAsRequest) {
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  SWC::CSwcOperations operations(&controller);
  CLengthProbe probe(&controller);
  ASSERT_TRUE(operations.registerInOperation(PARI::SEW_LMS_CURRENT_LENGTH, &probe));
  sensor.setOperations(&operations);
  EXPECT_EQ(sensor.getOperations(), &operations);

  sensor.reportLMSValue(30);       // relative: 30 counts of 333 um
  sensor.calcLMSValue(-3, true);   // absolute
  publishResolution(100);
  sensor.reportLMSValue(25);
  sensor.reportLMSValue(0);
  EXPECT_EQ(probe.received, (std::vector<std::string>{"increment 118=9.99", "value 118=-0.999",
                                                      "increment 118=2.5", "increment 118=0"}));
  ASSERT_TRUE(operations.unregisterInOperation(PARI::SEW_LMS_CURRENT_LENGTH, &probe));
}

}  // namespace
