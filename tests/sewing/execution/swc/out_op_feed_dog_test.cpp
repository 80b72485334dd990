// The feed-dog out-operation on the message channels: a pattern that needs
// the feed dog inactive asks the feed dog's owner to lower it, leaving the
// scope raises it, and the state last published is recorded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/execution/swc/out_op_geometry_feed_securing.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace out_op_feed_dog_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using TLines = std::vector<std::string>;

// The owner of VYX_FEED_DOG_IS_UP: notes each change asked of it.
class CFeedDogOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // The parameter filter is set at construction, so it is in place before the first message;
  // `onMessage` does not look at the id and notes each message as a feed-dog change.
  explicit CFeedDogOwner(vyxtest::CStringLog* log) : log_(log) { setParamFilter(PARI::VYX_FEED_DOG_IS_UP, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const TParameterConstPtr p = message.getParameter();
    log_->add(std::string("feed dog up ") + (p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false"));
  }

 private:
  vyxtest::CStringLog* log_;
};

// The operation lives on the "SWC" thread and the owner on "OWNER", so a request crosses threads
// as a message and ends in `asked`. What the pattern needs comes from `needsInactive`, which stays
// null until a test calls `needs`.
class OutOpFeedDog : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    swc_ = &thread("SWC", 13);
    owner_ = &thread("OWNER", 12);
    MSGI::startMessageDelivery();
    SWC::setUniversalSewingProcessor(&processor);
    // `needsInactive` is read at the time of the call, so a test may change it after `SetUp`. The
    // clone gives the caller a writable parameter of its own while the test's one stays const.
    ON_CALL(processor, getStateOutputParameter(::testing::_, ::testing::_, ::testing::_, ::testing::_))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          return id == PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE && !needsInactive.isNull()
                     ? TParameterPtr(CParameter::clone(needsInactive.get()))
                     : TParameterPtr();
        });
    feedDogOwner_ = makeOn<CFeedDogOwner>(*owner_, &asked);
    operation = makeOn<SWC::COutOpPatternNeedsFeedDogInactive>(*swc_,
                                                               static_cast<SWC::ISewingController*>(&controller));
  }
  // The operation is destroyed on its own thread and before the owner. The processor is a member
  // of the fixture but is registered globally, so the registration is cleared here, before the
  // mock dies.
  void TearDown() override {
    swc_->run([&] { operation.reset(); });
    feedDogOwner_.reset();
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  void needs(bool inactive) {
    needsInactive = TParameterConstPtr(
        new CParameter(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, new CVariant(inactive)));
  }
  // Puts the state into the store of last values directly, without a message, so `asked` stays
  // untouched.
  void lastFeedDog(bool up) {
    PARI::detail::rememberLastParameterValue(
        TParameterConstPtr(new CParameter(PARI::VYX_FEED_DOG_IS_UP, new CVariant(up))));
  }
  // The member pointer is of the base class, so one helper reaches each handler of the operation
  // under test. The tests read `asked` right after this returns.
  void onSwc(void (SWC::COutOperation::*handler)(std::int32_t)) {
    swc_->run([&] { ((*operation).*handler)(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  TParameterConstPtr needsInactive;
  vyxtest::CStringLog asked;
  std::unique_ptr<SWC::COutOpPatternNeedsFeedDogInactive> operation;

 private:
  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CRunner* owner_ = nullptr;
  std::unique_ptr<CFeedDogOwner> feedDogOwner_;
};

TEST_F(OutOpFeedDog, APatternThatNeedsTheFeedDogInactiveLowersItAndLeavingTheScopeRaisesIt) {
  struct SCase {
    void (SWC::COutOperation::*handler)(std::int32_t);
    bool inactive;
    TLines expected;
  };
  const SCase cases[] = {
      {&SWC::COutOperation::onSOEnterScope, true, {"feed dog up false"}},
      {&SWC::COutOperation::onSOChangeValue, false, {"feed dog up true"}},
      {&SWC::COutOperation::onSOChangeScope, true, {"feed dog up false"}},
      {&SWC::COutOperation::onSOExitScope, true, {"feed dog up true"}},
      {&SWC::COutOperation::onSOChangeRange, true, {}},
  };
  // One operation goes through the rows in order, and `take` empties the log between them. In the
  // exit row the pattern still needs the feed dog inactive, yet it is raised: leaving does not
  // depend on the value.
  for (const SCase& c : cases) {
    needs(c.inactive);
    onSwc(c.handler);
    EXPECT_EQ(asked.take(), c.expected) << c.inactive;
  }
}

// First `needsInactive` is null and the processor has no output to give; then the output exists
// but there is no processor. Both end without a request, while leaving the scope needs neither.
TEST_F(OutOpFeedDog, WithoutTheOutputOrAProcessorOnlyLeavingTheScopeAsks) {
  onSwc(&SWC::COutOperation::onSOChangeValue);
  EXPECT_TRUE(asked.take().empty());
  needs(true);
  SWC::setUniversalSewingProcessor(nullptr);
  onSwc(&SWC::COutOperation::onSOEnterScope);
  EXPECT_TRUE(asked.take().empty());
  onSwc(&SWC::COutOperation::onSOExitScope);
  EXPECT_EQ(asked.take(), TLines{"feed dog up true"});
  SWC::setUniversalSewingProcessor(&processor);
}

TEST_F(OutOpFeedDog, TheFeedDogStateLastPublishedIsRecorded) {
  EXPECT_TRUE(operation->getFeedDogWasUpAtEntry());
  EXPECT_FALSE(operation->getFeedDogWasUp());
  needs(true);
  lastFeedDog(true);
  onSwc(&SWC::COutOperation::onSOChangeValue);
  EXPECT_TRUE(operation->getFeedDogWasUp());
  // True is also the initial value, so this alone does not show that a value change leaves the
  // entry state alone. The last step does: after entering with false, a scope change with true
  // moves only `getFeedDogWasUp`.
  EXPECT_TRUE(operation->getFeedDogWasUpAtEntry());
  lastFeedDog(false);
  onSwc(&SWC::COutOperation::onSOEnterScope);
  EXPECT_FALSE(operation->getFeedDogWasUp());
  EXPECT_FALSE(operation->getFeedDogWasUpAtEntry()) << "entering the scope records both";
  lastFeedDog(true);
  onSwc(&SWC::COutOperation::onSOChangeScope);
  EXPECT_TRUE(operation->getFeedDogWasUp());
  EXPECT_FALSE(operation->getFeedDogWasUpAtEntry());
}

}  // namespace
}  // namespace out_op_feed_dog_test
