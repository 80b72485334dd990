// The limits of the current conditions: how a value is rounded, which limit
// is in force, and that a limit reaches only its subscribers; a violated
// condition item reaches every receiver with its number.
#include "machine/ccvi/ccv_condition_msgs.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/string_log.h"

namespace {

using CCVI::CMsgCCVLimit;

struct SRounding {
  double value;
  std::int32_t rounded;
};

TEST(ConditionLimit, RoundsHalfUpAndHoldsWithinThirtyTwoBits) {
  constexpr auto kCases = std::to_array<SRounding>({
      {2.4, 2},
      {2.5, 3},
      {-1.8, -1},
      {2147483647.0, 2147483647},
      {1e12, 2147483647},
      {-2147483648.0, -2147483647 - 1},
      {-1e12, -2147483647 - 1},
  });
  for (const SRounding& c : kCases) {
    EXPECT_EQ(CMsgCCVLimit("Speed", c.value, true, true).getRoundedValue(), c.rounded) << c.value;
  }
}

class CLimitLog final : public CMsgCCVLimit::CMsgCCVLimitReceiver {
 public:
  void onCMsgCCVLimit(CMsgCCVLimit& message) override {
    log.add(message.getName() + (message.isMax() ? " max " : " min ") +
            std::to_string(message.getRoundedValue()));
  }
  vyxtest::CStringLog log;
};

class ConditionLimits : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    CCVI::detail::forgetLimits();
    runner = &thread("UMS", 13);
    receiver = makeOn<CLimitLog>(*runner);
    sender = makeOn<CMsgCCVLimit::CMsgCCVLimitSender>(*runner);
  }
  void TearDown() override {
    runner->run([this] {
      receiver.reset();
      sender.reset();
    });
    CCVI::detail::forgetLimits();
    ChannelRuntime::TearDown();
  }
  void send(const char* name, double value, bool set, bool max) {
    runner->run([&] { sender->send(name, value, set, max); });
  }

  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CLimitLog> receiver;
  std::unique_ptr<CMsgCCVLimit::CMsgCCVLimitSender> sender;
};

TEST_F(ConditionLimits, ALimitReachesOnlyTheSubscribersOfItsNameAndKind) {
  CMsgCCVLimit::CMsgCCVLimitReceiver::subscribe(receiver.get(), "Speed", true);
  send("Speed", 400.4, true, true);
  send("Speed", 100, true, false);
  send("Acceleration", 10, true, true);
  EXPECT_EQ(receiver->log.take(), std::vector<std::string>{"Speed max 400"});
}

TEST_F(ConditionLimits, TheLastDeliveredLimitIsInForceAndWithoutOneTheWidestValue) {
  EXPECT_EQ(CMsgCCVLimit::getLimitValue("Speed", true), 2147483647);
  EXPECT_EQ(CMsgCCVLimit::getLimitValue("Speed", false), -2147483647 - 1);
  send("Speed", 650.5, true, true);
  EXPECT_EQ(CMsgCCVLimit::getLimitValue("Speed", true), 651);
  EXPECT_EQ(CMsgCCVLimit::getLimitValue("Speed", false), -2147483647 - 1) << "the minimum is another limit";
  send("Speed", 0, false, true);
  EXPECT_EQ(CMsgCCVLimit::getLimitValue("Speed", true), 2147483647) << "lifted";
}

class CViolationLog final : public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
 public:
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override {
    log.add(std::to_string(message.getConditionItem()));
  }
  vyxtest::CStringLog log;
};

TEST_F(ConditionLimits, AViolatedItemReachesEveryReceiverWithItsNumber) {
  auto first = makeOn<CViolationLog>(*runner);
  auto second = makeOn<CViolationLog>(*runner);
  auto violations = makeOn<CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender>(*runner);
  runner->run([&] {
    violations->send(19);
    violations->send(4);
  });
  EXPECT_EQ(first->log.take(), (std::vector<std::string>{"19", "4"}));
  EXPECT_EQ(second->log.take(), (std::vector<std::string>{"19", "4"}));
  runner->run([&] {
    first.reset();
    second.reset();
    violations.reset();
  });
}

}  // namespace
