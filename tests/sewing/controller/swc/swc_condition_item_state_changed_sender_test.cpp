// The condition-item sender: it sends a state only when it differs from the
// state last sent by any instance in the process, starting from nothing
// sent.
#include "sewing/controller/swc/swc_condition_item_state_changed_sender.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/string_log.h"

namespace swc_condition_item_state_changed_sender_test {
namespace {

using CCVI::CMsgCCVConditionItemStateChanged;
using TSender = SWC::CSewingController::CSwcConditionItemStateChangedSender;

// Notes "item:fulfilled:needsConfirmation" for every message.
class CChecker final : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  void onMessage(CMsgCCVConditionItemStateChanged& message) override {
    seen.add(std::to_string(message.getConditionItem()) + ":" + std::to_string(message.FulFilled) +
             ":" + std::to_string(message.NeedsUserConfirmation));
  }
  vyxtest::CStringLog seen;
};

class SwcConditionSender : public vyxtest::ChannelRuntime {
 protected:
  // The order matters: the base sets up the runtime that thread() needs, and the checker exists
  // before delivery starts, so it is there for the first message. The sender comes last, after the
  // value last sent has been cleared.
  void SetUp() override {
    ChannelRuntime::SetUp();
    CCVI::detail::forgetItemStates();
    TSender::resetLastSent();
    swc_ = &thread("SWC", 13);
    checker_ = makeOn<CChecker>(thread("CCV", 12));
    MSGI::startMessageDelivery();
    sender_ = makeOn<TSender>(*swc_, 2);
  }
  void TearDown() override {
    sender_.reset();
    checker_.reset();
    // The value last sent is static and outlives the fixture, so it is cleared here as well as in
    // SetUp. Otherwise a later test in the process could find its first state already counted as
    // sent.
    TSender::resetLastSent();
    ChannelRuntime::TearDown();
  }
  void set(TSender& sender, bool fulfilled) {
    swc_->run([&] { sender.setFulfilled(fulfilled); });
  }

  vyxtest::CRunner* swc_ = nullptr;
  std::unique_ptr<CChecker> checker_;
  std::unique_ptr<TSender> sender_;
};

TEST_F(SwcConditionSender, SendsOnlyTheChangesOfTheStateStartingFromNothingSent) {
  struct SStep {
    bool fulfilled;
    const char* sent;  // none when nothing is sent
  };
  // The first step sends although false is also the sender's start state, because the comparison
  // is with the value last sent, -1, and not with the member. The second false finds 2 already
  // there and stays silent.
  constexpr std::array kSteps{SStep{false, "2:0:0"}, SStep{false, nullptr}, SStep{true, "2:1:0"},
                              SStep{true, nullptr},  SStep{false, "2:0:0"}};
  std::vector<std::string> expected;
  for (const SStep& step : kSteps) {
    set(*sender_, step.fulfilled);
    if (step.sent != nullptr) expected.emplace_back(step.sent);
    EXPECT_EQ(checker_->seen.entries(), expected) << "after " << step.fulfilled;
    EXPECT_EQ(sender_->isFulfilled(), step.fulfilled);
    EXPECT_EQ(TSender::getLastSent(), step.fulfilled ? 1 : 2);
  }
}

TEST_F(SwcConditionSender, TheStateLastSentIsSharedByEveryInstance) {
  EXPECT_EQ(TSender::getLastSent(), -1);
  set(*sender_, true);
  // The first sender has left 1 as the value last sent, so true through this one is no change. The
  // false that follows differs from 1 and goes out, although this instance's own state was false
  // all along.
  auto another = makeOn<TSender>(*swc_, 2);
  set(*another, true);
  EXPECT_FALSE(another->isFulfilled()) << "it sent nothing, so it keeps its own start state";
  set(*another, false);
  EXPECT_EQ(checker_->seen.entries(), (std::vector<std::string>{"2:1:0", "2:0:0"}));
}

}  // namespace
}  // namespace swc_condition_item_state_changed_sender_test
