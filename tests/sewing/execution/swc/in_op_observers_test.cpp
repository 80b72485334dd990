// The in-operation observers: what each change of an observed machine
// parameter makes the sewing controller do, which of them need a value or
// a processor, the presser foot at position 5 only, the tie-up procedure
// with its control-link write and its own republication not fed back, and
// the allowed needle-bar range applied again when sewing starts and stops.
#include "sewing/execution/swc/in_op_observers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace in_op_observers_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using SWC::CInOperation;
using TLines = std::vector<std::string>;

// Builds the notification an observer receives. Leaving out the value gives a parameter that has
// an id only, which is how the tests check who needs a value.
TParameterConstPtr changed(std::int32_t id, CVariant* value = nullptr) {
  return TParameterConstPtr(new CParameter(id, value));
}

// A controller and a processor that note, in one log, what the observers
// make them do.
class InOpObservers : public ::testing::Test {
 protected:
  // Remembered parameter values outlive a test, and the foot recommendation is worked out from
  // them, so they are forgotten first. The default actions then write into one shared log, which
  // makes the order across controller and processor visible.
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    using ::testing::_;
    // The flag is read through the pointer, so an observer has to pass a valid one, already set,
    // when it asks for a mode.
    ON_CALL(controller, setHeadFrameButtonMode(_, _)).WillByDefault([this](std::int32_t mode, bool* ok) {
      log.add("head frame " + std::to_string(mode) + (*ok ? " ok" : " not ok"));
    });
    ON_CALL(controller, updateRestrictedRangeX(_)).WillByDefault([this](bool adjust) {
      log.add(adjust ? "range adjusted" : "range");
      return true;
    });
    // The method has several overloads. Naming the argument type picks the one that takes a
    // parameter and applies a given range, as opposed to working the range out again.
    ON_CALL(controller, setRestrictedRangeX(::testing::An<const TParameterConstPtr&>()))
        .WillByDefault([this](const TParameterConstPtr& p) {
          log.add("apply range " + std::to_string(p->getId()));
          return true;
        });
    ON_CALL(controller, doUpdateUpperFeedY()).WillByDefault([this] {
      log.add("upper feed");
      return true;
    });
    ON_CALL(controller, doUpdateThreadTension()).WillByDefault([this] {
      log.add("tension");
      return true;
    });
    ON_CALL(controller, doSetTieUpStitches(_)).WillByDefault([this](std::int32_t n) {
      log.add("release " + std::to_string(n));
      return true;
    });
    ON_CALL(controller, doSetConditionsForThreadlessStitchingMode()).WillByDefault([this] {
      log.add("threadless on");
      return true;
    });
    ON_CALL(controller, doRevokeConditionsForThreadlessSitchingMode()).WillByDefault([this] {
      log.add("threadless off");
      return true;
    });
    ON_CALL(controller, doUpdateTieUpStitches()).WillByDefault([this] {
      log.add("finish tie-up");
      return true;
    });
    ON_CALL(controller, setPresserFootAtNominalPosition(_)).WillByDefault([this](bool at) {
      log.add(at ? "foot nominal" : "foot not nominal");
    });
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& p) {
      log.add("publish " + std::to_string(p->getId()) + "=" + SWC::getParameterText(p));
    });
    // The value is read only after checking that there is one, because a tie-up count without
    // value is written too and has to appear as "none".
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool, std::int32_t) {
          log.add("write " + std::to_string(p->getId()) + "=" +
                  (SWC::hasValue(p) ? std::to_string(p->getValue(PARI::TEMP, true)->getLong()) : "none"));
          return true;
        });
  }
  // The global pointer refers to a member of this fixture and must not outlast it. The trace level
  // is reset because one test raises it, and the remembered values would otherwise change later
  // recommendations.
  void TearDown() override {
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    SWC::traceSource().resetLevel();
  }
  // Takes the log twice: once to drop what earlier steps left, once to return what this action
  // added. Consecutive runs in a test therefore do not mix.
  template <class F>
  TLines run(F&& action) {
    log.take();
    action();
    return log.take();
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  vyxtest::CStringLog log;
};

TEST_F(InOpObservers, EachObserverTurnsAChangeIntoItsAction) {
  using namespace PARI;
  // The recommendation is observable: a punch needle recommends foot "45".
  PARI::detail::rememberLastParameterValue(changed(VYX_NEEDLE_NAME, new CVariant("PUNCH")));
  struct SCase {
    // Rows create their observer through a factory because each observer is a class of its own and
    // is built afresh for its row.
    std::function<std::unique_ptr<CInOperation>()> make;
    TParameterConstPtr parameter;
    TLines expected;
  };
  // Only the head-frame mode and threadless stitching need a value and stay silent without one.
  // The range, the upper feed and the stitch plate act on the mere notification. The last three
  // rows publish foot 45 because the remembered punch needle decides, whichever parameter changed.
  const SCase cases[] = {
      {[&] { return std::make_unique<SWC::CInOpHeadFrameButtonMode>(&controller); },
       changed(SEW_HEAD_FRAME_BUTTON_MODE, new CVariant(std::int32_t{2})), {"head frame 2 ok"}},
      {[&] { return std::make_unique<SWC::CInOpHeadFrameButtonMode>(&controller); }, changed(SEW_HEAD_FRAME_BUTTON_MODE),
       {}},
      {[&] { return std::make_unique<SWC::CInOpAllowedNeedleBarRange>(&controller); },
       changed(VYX_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(std::int32_t{1})), {"range"}},
      {[&] { return std::make_unique<SWC::CInOpAllowedNeedleBarRange>(&controller); },
       changed(VYX_ALLOWED_NEEDLE_BAR_RANGE), {"range"}},
      {[&] { return std::make_unique<SWC::CInOpMachineUpperFeedYFactorChanged>(&controller); },
       changed(VYX_UPPER_FEED_Y_FACTOR, new CVariant(1.5F)), {"upper feed"}},
      {[&] { return std::make_unique<SWC::CInOpMachineUpperFeedYFactorChanged>(&controller); },
       changed(VYX_UPPER_FEED_Y_OFFSET), {"upper feed"}},
      {[&] { return std::make_unique<SWC::CInOpThreadTensionOffsetChanged>(&controller); },
       changed(SEW_THREAD_TENSION_OFFSET, new CVariant(0.5F)), {"tension"}},
      {[&] { return std::make_unique<SWC::CInOpThreadlessStitching>(&controller); },
       changed(VYX_THREADLESS_STITCHING, new CVariant(true)), {"threadless on"}},
      {[&] { return std::make_unique<SWC::CInOpThreadlessStitching>(&controller); },
       changed(VYX_THREADLESS_STITCHING, new CVariant(false)), {"threadless off"}},
      {[&] { return std::make_unique<SWC::CInOpThreadlessStitching>(&controller); }, changed(VYX_THREADLESS_STITCHING),
       {}},
      {[&] { return std::make_unique<SWC::CInOpUpperFeedIsActivatedObserver>(&controller); },
       changed(VYX_UPPER_FEED_IS_ACTIVATED, new CVariant(true)), {"publish 217=45"}},
      {[&] { return std::make_unique<SWC::CInOpSewingToolNeedleName>(&controller); },
       changed(VYX_NEEDLE_NAME, new CVariant("PUNCH")), {"publish 217=45"}},
      {[&] { return std::make_unique<SWC::CInOpSewingToolStitchPlateName>(&controller); },
       changed(VYX_STITCH_PLATE_NAME), {"publish 217=45"}},
  };
  for (const SCase& c : cases) {
    std::unique_ptr<CInOperation> observer = c.make();
    // The message names the observer and says whether a value was present, since several rows use
    // the same class and differ just in that.
    EXPECT_EQ(run([&] { observer->onParameterValue(c.parameter); }), c.expected)
        << observer->getOperationName() << " " << (SWC::hasValue(c.parameter) ? "with" : "without") << " value";
  }
}

TEST_F(InOpObservers, WithoutAProcessorTheFootObserversDoNothing) {
  // With a processor this needle would lead to a published recommendation, so the silence below is
  // due to the missing processor and not to a lack of data.
  PARI::detail::rememberLastParameterValue(changed(PARI::VYX_NEEDLE_NAME, new CVariant("PUNCH")));
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::CInOpUpperFeedIsActivatedObserver upperFeed(&controller);
  SWC::CInOpPresserFootPositionObserver position(&controller);
  EXPECT_TRUE(run([&] { upperFeed.onParameterValue(changed(PARI::VYX_UPPER_FEED_IS_ACTIVATED, new CVariant(true))); })
                  .empty());
  // Position 5 is the one that would finish the tie-up stitches, so it is the position to try
  // here.
  EXPECT_TRUE(run([&] {
                position.onParameterValue(
                    changed(PARI::VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, new CVariant(std::int32_t{5})));
              }).empty());
}

TEST_F(InOpObservers, OnlyTheFootAtPositionFiveFinishesTheTieUpStitches) {
  SWC::CInOpPresserFootPositionObserver observer(&controller);
  // The level is set for the trace count in the loop; TearDown puts it back.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  // 4 and 6 are the neighbours of 5, so a comparison with "at least" or "at most" would be caught
  // as well as a wrong number.
  for (const std::int32_t position : {0, 4, 5, 6}) {
    vyxtest::CTraceCapture trace;
    // At 5 the stitches are finished before the foot is reported at its nominal position. At the
    // other positions nothing is logged, not even "foot not nominal".
    EXPECT_EQ(run([&] {
                observer.onParameterValue(
                    changed(PARI::VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, new CVariant(position)));
              }),
              position == 5 ? (TLines{"finish tie-up", "foot nominal"}) : TLines{})
        << position;
    EXPECT_EQ(trace.count("CInOpPresserFootPositionObserver::notifyPresserFootPositionChanged(...)  ====>  "
                          "VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION  wird hier hardcodiert auf den Wert = 5  "
                          "getestet....wir haben keinen enum!!!"),
              position == 5 ? 1U : 0U);
  }
  EXPECT_TRUE(run([&] { observer.onParameterValue(changed(PARI::VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION)); }).empty());
}

TEST_F(InOpObservers, TheAllowedNeedleBarRangeIsWorkedOutAgainAndAppliedWhenAsked) {
  SWC::CInOpAllowedNeedleBarRange range(&controller);
  // Both calls work the range out again without adjusting it, the same as a change of the
  // parameter does.
  EXPECT_EQ(run([&] { range.reservedOperation1(); }), TLines{"range"});
  EXPECT_EQ(run([&] { range.reservedOperation2(); }), TLines{"range"});
  // This path skips the working out and hands the given parameter on, which is why the log shows
  // its id, 373, and no "range" entry.
  EXPECT_EQ(run([&] { range.applyAllowedNeedleBarRange(changed(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE)); }),
            TLines{"apply range 373"});
  // Sewing starts: adjusted; stops: plain. Each answers the controller.
  EXPECT_CALL(controller, updateRestrictedRangeX(true)).WillOnce(::testing::Return(true));
  // The two answers differ on purpose. Starting returns true and stopping returns false, so a
  // fixed return value in either method would be noticed.
  EXPECT_CALL(controller, updateRestrictedRangeX(false)).WillOnce(::testing::Return(false));
  EXPECT_TRUE(range.notifySewingStarted());
  EXPECT_FALSE(range.notifySewingStopped());
}

TEST_F(InOpObservers, TheTieUpCountsReleaseTheDedicatedStitchesAndAlwaysReachTheControlLink) {
  SWC::CInOpInsertTieUpStitches observer(&controller);
  struct SCase {
    std::int32_t id;
    bool hasValue;
    std::int32_t count;
    TLines expected;
  };
  // A count other than 0 releases first and writes afterwards, so 2 gives "release 2" and then
  // "write 394=2". A count of 0 or a missing value skips the release but is still written, as "0"
  // or "none". Each id writes to its own control link.
  const SCase cases[] = {
      {PARI::VYX_TIE_UP_STITCHES, true, 2, {"release 2", "write 394=2"}},
      {PARI::VYX_TIE_UP_STITCHES, true, 0, {"write 394=0"}},
      {PARI::SEW_TIE_UP_STITCHES, true, 0, {"write 381=0"}},
      {PARI::SEW_TIE_UP_STITCHES, false, 0, {"write 381=none"}},
      {PARI::VYX_TIE_UP_STITCHES, false, 0, {"write 394=none"}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(run([&] { observer.onParameterValue(changed(c.id, c.hasValue ? new CVariant(c.count) : nullptr)); }),
              c.expected)
        << c.id << " " << c.count;
  }
  // None of these changes may leave an echo waiting, or the next genuine change could be mistaken
  // for it.
  EXPECT_FALSE(observer.getPendingEcho().has_value());
}

// The tie-up observer in the operations registry on the message channels:
// its own republication comes back through the registry and is not taken
// for a new change.
class InOpTieUpOnChannels : public vyxtest::ChannelRuntime {
 protected:
  // Both threads exist before delivery starts, and the processor is in place before the registry
  // is built. The log and its actions have to be ready by then, since the registry reacts as soon
  // as observation is on.
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    swc_ = &thread("SWC", 13);
    machine_ = &thread("MACHINE", 12);
    MSGI::startMessageDelivery();
    SWC::setUniversalSewingProcessor(&processor);
    using ::testing::_;
    ON_CALL(controller, doSetTieUpStitches(_)).WillByDefault([this](std::int32_t n) {
      log.add("release " + std::to_string(n));
      return true;
    });
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool, std::int32_t) {
          // The whole registry is observing here, not just the tie-up observer, so writes for
          // other ids are left out of the log.
          if (p->getId() == PARI::SEW_TIE_UP_STITCHES) {
            log.add("write 381=" + std::to_string(p->getValue(PARI::TEMP, true)->getLong()));
          }
          return true;
        });
    // The registry is created and switched to observing on the controller's thread, the thread it
    // is also destroyed on.
    swc_->run([&] {
      operations = std::make_unique<SWC::CSwcOperations>(&controller);
      operations->enableParameterObservation(true);
    });
    sender = makeOn<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>(*machine_);
  }
  // The machine publishes a tie-up count.
  void publishCount(std::int32_t count) {
    // Sends from the machine's thread, so the change reaches the observer through the channels as
    // in operation. The tests read the log right after this returns.
    machine_->run([&] { sender->send(changed(PARI::SEW_TIE_UP_STITCHES, new CVariant(count))); });
  }
  // The reverse of the setup: the sender and the registry each go on the thread they were made on,
  // while the threads still run. The base class ends the runtime last; ending it earlier would
  // leave no thread to do this on.
  void TearDown() override {
    machine_->run([&] { sender.reset(); });
    swc_->run([&] { operations.reset(); });
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // These two point at runners handed out by the base fixture. They are not owned here and must
  // not be used after its TearDown.
  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CRunner* machine_ = nullptr;
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> sender;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  std::unique_ptr<SWC::CSwcOperations> operations;
  vyxtest::CStringLog log;
};

TEST_F(InOpTieUpOnChannels, OneChangeGivesOneReleaseAndOneRepublication) {
  publishCount(3);
  // The observer publishes the count again, and that publication comes back through the same
  // channel. If it were taken for a change, both entries would appear twice. For this id the
  // release is 0, whatever the count.
  EXPECT_EQ(log.take(), (TLines{"release 0", "write 381=3"}));
  const std::optional<std::int32_t> last = PARI::getLastPublishedLong(PARI::SEW_TIE_UP_STITCHES);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, 3) << "republished";
  // A new change of the same count is a change again.
  publishCount(3);
  // Seeing the entries again shows that the first echo was used up and that echoes are not
  // recognised by comparing with the last count; otherwise this second 3 would be swallowed.
  EXPECT_EQ(log.take(), (TLines{"release 0", "write 381=3"}));
  // 0 only reaches the control link.
  publishCount(0);
  // There is no "release" entry, so a count of 0 takes the short way even after two changes that
  // did release.
  EXPECT_EQ(log.take(), (TLines{"write 381=0"}));
}

}  // namespace
}  // namespace in_op_observers_test
