// The diagnostic stepper: the step times of a motion, computed from its
// strategy, published as `CMsgIOPStepperTiming`.
#include "io/iopi/diagnostic_stepper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/ramp_strategies.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace diagnostic_stepper_test {
namespace {

using IOPI::CIOPDiagnosticStepper;
using IOPI::CMsgIOPStepperTiming;
using IOPI::TStepperRampStrategyPtr;

// Turns each message into one line, the stepper name followed by its times, so a test sees both
// the contents and the number of messages.
class CTimings final : public CMsgIOPStepperTiming::CMsgIOPStepperTimingReceiver {
 public:
  void onMessage(CMsgIOPStepperTiming& message) override {
    std::string text = message.StepperName + ":";
    for (std::int32_t us : message.SteppingTimesUs) text += " " + std::to_string(us);
    log.add(text);
  }
  vyxtest::CStringLog log;
};

// Each time stands for one step, and the vector is moved into the strategy. The returned pointer
// owns the ramp.
TStepperRampStrategyPtr simpleRamp(std::vector<std::uint16_t> times) {
  return TStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp("Ramp", std::move(times)));
}

class DiagnosticStepper : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    runner = &thread("NPX", 10);
    timings = makeOn<CTimings>(*runner);
    diagnostic = makeOn<CIOPDiagnosticStepper>(*runner, std::string("stNeedlePositionX"));
  }
  void TearDown() override {
    // Both objects are destroyed on the thread they were made on, while it still runs, so this has
    // to come before the TearDown of the base class. The sender goes first, so the receiver is
    // there until nothing can publish any more.
    runner->run([this] {
      diagnostic.reset();
      timings.reset();
    });
    ChannelRuntime::TearDown();
  }
  bool simulate(const TStepperRampStrategyPtr& strategy, std::int32_t steps) {
    bool sent = false;
    // The lambda writes to a local variable by reference, which is read right afterwards. This
    // relies on run returning only when the lambda has finished.
    runner->run([&] {
      diagnostic->setStrategy(strategy);
      sent = diagnostic->simulateMotion(steps, 20000);
    });
    return sent;
  }

  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CTimings> timings;
  std::unique_ptr<CIOPDiagnosticStepper> diagnostic;
};

TEST_F(DiagnosticStepper, PublishesTheStepTimesOfAMotion) {
  // A negative count gives the motion its direction. The published times stay positive, and there
  // are three of them for three steps.
  EXPECT_TRUE(simulate(simpleRamp({1500, 1000, 1500}), -3));
  EXPECT_EQ(timings->log.entries(), std::vector<std::string>{"stNeedlePositionX: 1500 1000 1500"});
}

TEST_F(DiagnosticStepper, AStepOfARepeatedBlockIsPublishedAsOftenAsTheBlockRuns) {
  auto* repeated = new IOPI::CStepperRampStrategyRepeatableRamp("Repeat");
  repeated->addChild(simpleRamp({500, 600}));
  EXPECT_TRUE(simulate(TStepperRampStrategyPtr(repeated), 6));
  // Six steps over a ramp of two make three runs. The times are grouped by step of the ramp, 500
  // three times and then 600 three times, and do not alternate as 500 600 500 600.
  EXPECT_EQ(timings->log.entries(), std::vector<std::string>{"stNeedlePositionX: 500 500 500 600 600 600"});
}

TEST_F(DiagnosticStepper, AMotionThatTurnsRoundIsPublishedLikeAnyOther) {
  auto* turning = new IOPI::CStepperRampStrategyAsLateAsPossible("Turning");
  turning->addChild(
      TStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRampInvertedDirection("Back", {700})));
  turning->addChild(simpleRamp({800, 900, 800}));
  // The motion asks for 2 steps, but four times are published: one step back and three forward
  // make 3 - 1 = 2. The message does not show which step went backwards.
  EXPECT_TRUE(simulate(TStepperRampStrategyPtr(turning), 2));
  EXPECT_EQ(timings->log.entries(), std::vector<std::string>{"stNeedlePositionX: 700 800 900 800"});
}

TEST_F(DiagnosticStepper, WithoutAStrategyNothingIsPublished) {
  // A null strategy makes simulateMotion return false, and no message is sent, not even one
  // without times.
  EXPECT_FALSE(simulate(TStepperRampStrategyPtr(), 3));
  EXPECT_TRUE(timings->log.entries().empty());
}

TEST(StepperTimingMessage, KeepsItsStepperAndTimesInEveryForm) {
  for (auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                    vyxtest::EStreamForm::eXmlenv}) {
    // The -1 checks that the sign of a time survives in each form, and three different values show
    // that their order does too.
    CMsgIOPStepperTiming sent("stFabricFeedY", {2000, 1200, -1});
    CMsgIOPStepperTiming read;
    const std::string text = vyxtest::writeInForm(form, sent);
    vyxtest::readInForm(form, text, read);
    EXPECT_EQ(read.StepperName, "stFabricFeedY");
    EXPECT_EQ(read.SteppingTimesUs, (CMsgIOPStepperTiming::TTimes{2000, 1200, -1}));
  }
}

}  // namespace
}  // namespace diagnostic_stepper_test
