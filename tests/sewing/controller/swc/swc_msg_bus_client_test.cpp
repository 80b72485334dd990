// The sewing controller's bus client on virtual time: its subscription
// (priority and message types), the structural requests refused while the
// machine runs and carried out around suspended notifications otherwise, the
// stitch-settings reset by layer, one recalculation for several requests,
// the snapshot periods (new ones from the next time-out, a time-out lost
// while notifications are suspended) and the snapshot states.
#include "sewing/controller/swc/swc_msg_bus_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/msg_bus_runtime.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_msg_bus_client_test {
namespace {

using oxf::VirtualClock;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;

// The client, noting on the bus's thread when the bus offers it a message.
class CClient final : public SWC::CSwcMsgBusClient {
 public:
  // Keeps a reference to the log, which must outlive the client; the fixture ensures this by
  // declaring log_ before client_.
  CClient(oxf::OMThread* thread, vyxtest::CStringLog& log) : CSwcMsgBusClient(thread), log_(log) {}
  // Logs before handing the message on, so the entry marks the offer itself, whatever the client
  // then does with it, and stands in order with the listeners' entries.
  void handleMsg(MSBI::IMsg& msg) override {
    log_.add(std::string("client ") + msg.getName());
    CSwcMsgBusClient::handleMsg(msg);
  }

 private:
  vyxtest::CStringLog& log_;
};

// The registry, noting what the client switches on it.
class CRecordingOperations final : public SWC::CSwcOperations {
 public:
  using CSwcOperations::CSwcOperations;
  // Records without calling the base class, so a test sees what the client switched while the
  // registry itself does nothing.
  void enableParameterObservation(bool on) override {
    calls.push_back(on ? "observation on" : "observation off");
  }
  void setLengthControlMode(std::int32_t mode) override {
    calls.push_back("length control " + std::to_string(mode));
  }
  std::vector<std::string> calls;
};

// A plain bus handler of a priority, noting each message it is offered.
class CNamedListener final : public MSBI::CMsgHandler {
 public:
  // Takes any message type, but is on no bus yet: the test subscribes it with the priority it
  // needs.
  CNamedListener(std::string name, vyxtest::CStringLog& log) : name_(std::move(name)), log_(log) {
    enableMsgType(MSBI::eMsgAnyType, true);
  }
  // Listeners are locals of a test and die before TearDown stops the bus, so they must take
  // themselves off it or the bus would be left with a dangling handler.
  ~CNamedListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return name_.c_str(); }
  void handleMsg(MSBI::IMsg& msg) override { log_.add(name_ + " " + msg.getName()); }

 private:
  std::string name_;
  vyxtest::CStringLog& log_;
};

// The stitch manager and the client are created, started and destroyed on the SWC runner's thread,
// and the tests call the client's operations there through swc_->run. Time moves only when a test
// advances the virtual clock.
class SwcMsgBusClient : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // These values are kept outside the fixture, so they are dropped here and again in TearDown to
    // keep one test's parameters out of the next.
    PARI::detail::forgetLastParameterValues();
    bus_.start();
    // Hands out the address of a fixture member, which TearDown takes back with null before the
    // mock is destroyed.
    SWC::setUniversalSewingProcessor(&processor_);
    ON_CALL(controller_, getItsIUniversalSewingProcessor()).WillByDefault(Return(&processor_));
    // Every snapshot the client publishes goes through the send point.
    ON_CALL(controller_, snapShotSetValue(-1, 1.0)).WillByDefault(Invoke([this](std::int32_t, double) {
      // Counts only calls with exactly -1 and 1.0; a call with other arguments falls to the mock's
      // default and leaves the counter alone.
      ++snapshots_;
      return true;
    }));
    swc_ = &thread("SWC", 13);
    swc_->run([this] {
      stitchManager_ = std::make_unique<SWC::CStitchManager>(swc_->getReactiveThread());
      client_ = std::make_unique<CClient>(swc_->getReactiveThread(), log_);
    });
    // The links are set before either statechart starts, so that their first actions already find
    // their partners.
    stitchManager_->setItsISewingController(&controller_);
    client_->setItsCStitchManager(stitchManager_.get());
    client_->setItsCSwcOperations(&operations_);
    client_->setItsISewingController(&controller_);
    bool started = false;
    // The client is started only if the stitch manager did start; a failure of either shows in the
    // one flag.
    swc_->run([&] { started = stitchManager_->startBehavior() && client_->startBehavior(); });
    ASSERT_TRUE(started);
  }
  void TearDown() override {
    // Unsubscribing comes first and the drain after it, so work that is still queued runs while
    // the client exists.
    swc_->run([this] {
      if (client_->isSubscribed()) client_->unsubscribe();
    });
    VirtualClock::drain();
    swc_->run([this] {
      // The client holds a pointer to the stitch manager and so goes first.
      client_.reset();
      stitchManager_.reset();
    });
    SWC::setUniversalSewingProcessor(nullptr);
    // Undoes the raised level of the test that captures an info line; the trace source outlives
    // the fixture.
    SWC::traceSource().resetLevel();
    bus_.stop();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // The two periods are in milliseconds, for enabled and disabled snapshots. The arguments are
  // captured by value, so the lambda does not depend on this call's frame.
  void subscribe(std::uint16_t enabled = 333, std::uint16_t disabled = 100, bool hot = false) {
    swc_->run([=, this] { client_->subscribe(enabled, disabled, hot); });
  }
  // Sends the message on the bus and lets everybody handle it.
  void deliver(MSBI::IMsg* msg) {
    bus_.bus().send(msg);
    VirtualClock::drain();
  }
  // Advances the virtual clock by the milliseconds and lets everybody run.
  void advance(std::uint32_t ms) {
    VirtualClock::advance(ms);
    VirtualClock::drain();
  }

  vyxtest::CStringLog log_;
  vyxtest::CMsgBusRuntime bus_;
  NiceMock<vyxtest::CSewingControllerMock> controller_;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor_;
  // Takes the address of controller_, which therefore has to be declared above it.
  CRecordingOperations operations_{&controller_};
  // Points to the runner that thread() returned by reference in SetUp; the fixture does not delete
  // it.
  vyxtest::CRunner* swc_ = nullptr;
  std::unique_ptr<SWC::CStitchManager> stitchManager_;
  std::unique_ptr<CClient> client_;
  // Snapshots published so far, counted by the default action set in SetUp.
  int snapshots_ = 0;
};

// ---------------------------------------------------------------- subscription

TEST_F(SwcMsgBusClient, SubscriptionTakesPriorityOneAndTheEightSewingTypes) {
  CNamedListener high("high", log_);
  CNamedListener low("low", log_);
  // The listeners' priorities 2 and 0 enclose the client's, so its entry between theirs in the log
  // proves priority 1.
  high.subscribe(2);
  low.subscribe(0);
  ASSERT_FALSE(client_->isSubscribed());
  // None of the values is the helper's default, so the getters below can only match if the
  // arguments were taken over.
  subscribe(400, 150, true);
  EXPECT_TRUE(client_->isSubscribed());
  EXPECT_EQ(client_->getEnabledTimeout(), 400);
  EXPECT_EQ(client_->getDisabledTimeout(), 150);
  EXPECT_TRUE(client_->isHotSnapshotEnabled());
  EXPECT_EQ(operations_.calls, std::vector<std::string>{"observation on"});
  struct SType {
    std::int32_t id;
    bool enabled;
  };
  // Ids 23 and 33 lie just outside the range and 27 is the gap within it, which leaves eight
  // enabled: 24 to 26 and 28 to 32.
  constexpr std::array<SType, 11> kTypes{{{23, false}, {24, true}, {25, true}, {26, true},
                                          {27, false}, {28, true}, {29, true}, {30, true},
                                          {31, true}, {32, true}, {33, false}}};
  for (const SType& type : kTypes) {
    EXPECT_EQ(client_->isMsgTypeEnabled(type.id), type.enabled) << type.id;
  }
  deliver(new MSBI::CMsgSewSaveStitchSettings);
  deliver(new MSBI::CMsgSewStitchSnapShot(MSBI::CSewCombinationStitches(), true));
  // Offered in priority order; the snapshot (27) is not the client's.
  EXPECT_EQ(log_.entries(),
            (std::vector<std::string>{"high MsgSewSaveStitchSettings", "client MsgSewSaveStitchSettings",
                                      "low MsgSewSaveStitchSettings", "high MsgSewStitchSnapShot",
                                      "low MsgSewStitchSnapShot"}));
  swc_->run([this] { client_->unsubscribe(); });
  EXPECT_FALSE(client_->isSubscribed());
  // Leaving the bus does not reset the type switches, so being enabled for a type does not mean
  // being subscribed.
  EXPECT_TRUE(client_->isMsgTypeEnabled(MSBI::eMsgSewRewindToStart));
  EXPECT_EQ(operations_.calls, (std::vector<std::string>{"observation on", "observation off"}));
  // Empties the log, so the comparison below sees only the message sent after the client left.
  log_.take();
  deliver(new MSBI::CMsgSewSaveStitchSettings);
  EXPECT_EQ(log_.entries(), (std::vector<std::string>{"high MsgSewSaveStitchSettings",
                                                      "low MsgSewSaveStitchSettings"}));
}

// From its entry into a sewing mode the client is on the bus without acting
// on it: what arrives is kept, and taken in arrival order once it subscribes
// for work; a held subscription left before that takes nothing.
TEST_F(SwcMsgBusClient, AHeldSubscriptionTakesWhatArrivedInOrderOnlyOnceItSubscribesForWork) {
  // Puts the client on the bus with its types enabled, but without the observation that
  // subscribing for work switches on.
  swc_->run([this] { client_->subscribeHeld(); });
  EXPECT_TRUE(client_->isSubscribed());
  EXPECT_TRUE(client_->isMsgTypeEnabled(MSBI::eMsgSewLoadNewCombination));
  EXPECT_TRUE(operations_.calls.empty()) << "no parameter observation before its work";
  EXPECT_CALL(processor_, removePattern(_)).Times(0);
  EXPECT_CALL(processor_, loadUserStitchData(_)).Times(0);
  // The removal is sent before the load, so the sequence expected further down fails if the held
  // messages are taken in another order.
  deliver(new MSBI::CMsgSewRemovePatternFromCombination(2));
  deliver(new MSBI::CMsgSewLoadNewCombination({}));
  // A second held subscription changes nothing.
  swc_->run([this] { client_->subscribeHeld(); });
  // Gives the client the chance to act in case the repeated call had released the messages; the
  // check after it would then fail.
  VirtualClock::drain();
  ::testing::Mock::VerifyAndClearExpectations(&processor_);
  {
    InSequence order;
    EXPECT_CALL(processor_, removePattern(2));
    EXPECT_CALL(processor_, loadUserStitchData(_));
  }
  // No drain follows, so both held messages must have been handled by the time this returns.
  subscribe();
  EXPECT_EQ(operations_.calls, std::vector<std::string>{"observation on"});
  ::testing::Mock::VerifyAndClearExpectations(&processor_);

  // Left before its work: what it held goes with it.
  swc_->run([this] { client_->unsubscribe(); });
  swc_->run([this] { client_->subscribeHeld(); });
  EXPECT_CALL(processor_, loadUserStitchData(_)).Times(0);
  deliver(new MSBI::CMsgSewLoadNewCombination({}));
  swc_->run([this] { client_->unsubscribe(); });
  // Had the load survived the unsubscription, it would be carried out now and break the
  // expectation of no call.
  subscribe();
  VirtualClock::drain();
}

// ---------------------------------------------------------------- structural requests

TEST_F(SwcMsgBusClient, StructuralRequestsAreRefusedWhileTheMachineRuns) {
  struct SCase {
    const char* warning;
    // A function rather than a message, so each case makes its own just before handing it to the
    // bus. The explicit return type of the lambdas lets them all convert to this one pointer type.
    MSBI::IMsg* (*make)();
  };
  const std::array<SCase, 4> kCases{{
      {" << LoadAndInsertCombination >>  NOT allowed in running mode --> ignored!!!",
       []() -> MSBI::IMsg* { return new MSBI::CMsgSewLoadAndInsertCombination({}, 1); }},
      {" << LoadAndReplacePattern >>  NOT allowed in running mode --> ignored!!!",
       []() -> MSBI::IMsg* { return new MSBI::CMsgSewLoadCombinationAndReplacePattern({}, 1); }},
      {" << LoadNewCombination >>  NOT allowed in running mode --> ignored!!!",
       []() -> MSBI::IMsg* { return new MSBI::CMsgSewLoadNewCombination({}); }},
      {" << RemovePatternFromCombination >>  NOT allowed in running mode --> ignored!!!",
       []() -> MSBI::IMsg* { return new MSBI::CMsgSewRemovePatternFromCombination(1); }},
  }};
  subscribe();
  ON_CALL(controller_, isMainDriveRunning()).WillByDefault(Return(true));
  // Set once for all four cases: a refusal must come before the start is disabled or the queue
  // stopped, not after a partial run.
  EXPECT_CALL(controller_, doDisableStart()).Times(0);
  EXPECT_CALL(controller_, stopParameterQueue()).Times(0);
  EXPECT_CALL(controller_, setCombinationModified(_)).Times(0);
  EXPECT_CALL(controller_, enableStartIfAllowed()).Times(0);
  EXPECT_CALL(processor_, loadAndInsertPattern(_, _)).Times(0);
  EXPECT_CALL(processor_, replacePattern(_, _)).Times(0);
  EXPECT_CALL(processor_, loadUserStitchData(_)).Times(0);
  EXPECT_CALL(processor_, removePattern(_)).Times(0);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.warning);
    // A new capture for each case, so the count of one cannot include an earlier warning.
    vyxtest::CTraceCapture capture;
    deliver(c.make());
    EXPECT_EQ(capture.count(std::string("SWC/Warning/Default> ") + c.warning), 1u);
    // A refused request must not leave the notifications suspended.
    EXPECT_TRUE(client_->isNotificationsAllowed());
  }
}

TEST_F(SwcMsgBusClient, StructuralRequestHoldsTheStartAndTheNotificationsBackMeanwhile) {
  subscribe();
  {
    // Fixes the order: the start is disabled first and enabled last, so it is held back for as
    // long as the parameter queue stands still.
    InSequence order;
    EXPECT_CALL(controller_, doDisableStart());
    EXPECT_CALL(controller_, stopParameterQueue());
    EXPECT_CALL(controller_, setCombinationModified(true));
    EXPECT_CALL(controller_, restartParameterQueue());
    EXPECT_CALL(controller_, enableStartIfAllowed());
  }
  deliver(new MSBI::CMsgSewRemovePatternFromCombination(2));
  // Suspended during the request, the notifications must be allowed again at its end, or the
  // periodic snapshots would stop.
  EXPECT_TRUE(client_->isNotificationsAllowed());
}

TEST_F(SwcMsgBusClient, NewCombinationEnablesTheStartOnlyWhenItLoaded) {
  subscribe();
  constexpr std::array<bool, 2> kLoaded{true, false};
  for (const bool loaded : kLoaded) {
    SCOPED_TRACE(loaded ? "loaded" : "not loaded");
    // Controls whether the processor reports the load as successful, the one difference between
    // the two rounds.
    ON_CALL(processor_, loadUserStitchData(_)).WillByDefault(Return(loaded));
    // Unlike a removal, loading a new combination does not disable the start itself.
    EXPECT_CALL(controller_, doDisableStart()).Times(0);
    EXPECT_CALL(controller_, snapShotUpdateAll());
    EXPECT_CALL(controller_, setCombinationModified(true));
    // The snapshot update and the modified mark are expected in both rounds, the enabling of the
    // start only after a successful load.
    EXPECT_CALL(controller_, enableStartIfAllowed()).Times(loaded ? 1 : 0);
    deliver(new MSBI::CMsgSewLoadNewCombination({}));
    ::testing::Mock::VerifyAndClearExpectations(&controller_);
  }
}

TEST_F(SwcMsgBusClient, OnlyALoadedAndInsertedCombinationLeavesAChangePendingForTheStart) {
  subscribe();
  EXPECT_CALL(controller_, setPendingChangeFlag(true)).Times(1);
  deliver(new MSBI::CMsgSewLoadAndInsertCombination({}, 1));
  ::testing::Mock::VerifyAndClearExpectations(&controller_);

  // The wildcard also rules out a call with false: the other three requests must leave the flag
  // untouched, not clear it.
  EXPECT_CALL(controller_, setPendingChangeFlag(_)).Times(0);
  deliver(new MSBI::CMsgSewLoadCombinationAndReplacePattern({}, 1));
  deliver(new MSBI::CMsgSewLoadNewCombination({}));
  deliver(new MSBI::CMsgSewRemovePatternFromCombination(1));
}

// ---------------------------------------------------------------- stitch settings

TEST_F(SwcMsgBusClient, StitchSettingsResetByLayer) {
  struct SCase {
    std::int32_t layer;
    std::vector<std::int32_t> cleared;
  };
  // Resetting the user layer clears the temporary one as well, in that order. Resetting to default
  // clears nothing, yet the stitch update, the snapshot and the length control are still expected.
  const std::array<SCase, 3> kCases{{
      {MSBI::CMsgSewResetStitchSettings::eUser, {PARI::USER, PARI::TEMP}},
      {MSBI::CMsgSewResetStitchSettings::eTemp, {PARI::TEMP}},
      {MSBI::CMsgSewResetStitchSettings::eDefault, {}},
  }};
  subscribe();
  // The current pattern has a sewing mode: its length-control mode 4 goes
  // back to the registry after the reset.
  ON_CALL(processor_, patternHasSewingModeParameter(_)).WillByDefault(Return(true));
  const PARI::TParameterPtr mode(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE,
                                                      new PARI::CVariant(std::int32_t{4})));
  // Answers only this exact set of arguments; any other lookup gets the mock's default.
  ON_CALL(processor_, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false))
      .WillByDefault(Return(PARI::TParameterConstPtr(mode)));
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.layer);
    std::vector<std::int32_t> cleared;
    // Installed anew in each round, and the newest default wins, so the layers go into this
    // round's vector.
    ON_CALL(processor_, clearParameterLayer(_, true, -1))
        .WillByDefault(Invoke([&](std::int32_t layer, bool, std::int32_t) { cleared.push_back(layer); }));
    // Drops the "observation on" of the subscription and the entry of the round before.
    operations_.calls.clear();
    EXPECT_CALL(controller_, doUpdateCurrentStitch(-1, false));
    EXPECT_CALL(controller_, snapShotUpdateAll());
    deliver(new MSBI::CMsgSewResetStitchSettings(c.layer, 1));
    EXPECT_EQ(cleared, c.cleared);
    EXPECT_EQ(operations_.calls, std::vector<std::string>{"length control 4"});
    ::testing::Mock::VerifyAndClearExpectations(&controller_);
  }
}

TEST_F(SwcMsgBusClient, StitchSettingsResetIsDroppedSilentlyWhileTheMachineRuns) {
  subscribe();
  ON_CALL(controller_, isMainDriveRunning()).WillByDefault(Return(true));
  EXPECT_CALL(processor_, clearParameterLayer(_, _, _)).Times(0);
  EXPECT_CALL(controller_, snapShotUpdateAll()).Times(0);
  vyxtest::CTraceCapture capture;
  deliver(new MSBI::CMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings::eUser, 1));
  // Counts by the prefix, so no warning of any text may appear, in contrast to the structural
  // requests.
  EXPECT_EQ(capture.count("SWC/Warning"), 0u);
}

TEST_F(SwcMsgBusClient, ResetToFactoryResetsTheStoredSettingsAndUpdatesTheSnapshot) {
  {
    // The stored settings must be reset before the current stitch is updated and the snapshot
    // taken, or both would still be based on the old values.
    InSequence order;
    EXPECT_CALL(processor_, resetStoredSettings(6));
    EXPECT_CALL(controller_, doUpdateCurrentStitch(-1, false));
    EXPECT_CALL(controller_, snapShotUpdateAll());
  }
  // There is no subscribe() in this test: the request travels as a parameter message, not over the
  // sewing bus, and reaches the client without a bus subscription.
  MSGI::startMessageDelivery();
  PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender sender;
  swc_->run([&] { sender.send(6); });
}

// ---------------------------------------------------------------- recalculation

TEST_F(SwcMsgBusClient, TwoRecalculationRequestsGiveOneNotificationWithTheFlagsOred) {
  subscribe();
  EXPECT_CALL(controller_, notifyMaxDifferenceCoords(true)).Times(1);
  EXPECT_CALL(controller_, notifyMaxDifferenceCoords(false)).Times(0);
  // Both requests are made in one run on the client's thread, so the first is still pending when
  // the second arrives. True or false gives true, hence a single call with true.
  swc_->run([this] {
    client_->requestMaxDifferenceRecalculation(true);
    client_->requestMaxDifferenceRecalculation(false);
  });
  ::testing::Mock::VerifyAndClearExpectations(&controller_);
  // The next request after it was handled is a new one.
  EXPECT_CALL(controller_, notifyMaxDifferenceCoords(false)).Times(1);
  // A flag left over from the handled request would turn this into a call with true.
  swc_->run([this] { client_->requestMaxDifferenceRecalculation(false); });
}

// ---------------------------------------------------------------- periods

// Time-outs arrive on the framework's 10 ms ticks: one of 333 ms scheduled
// at 0 fires at 340.
TEST_F(SwcMsgBusClient, NewPeriodsApplyFromTheNextTimeout) {
  // The first value is added to the clock, the second is the total of snapshots since the start of
  // the test, not the number in this step.
  struct SStep {
    std::uint32_t advance;
    int snapshots;
  };
  // From 0: 340 (first), then at 440 the new periods; the running time-out
  // still fires at 680, the next ones every 50 ms.
  constexpr std::array<SStep, 6> kSteps{{{330, 0}, {10, 1}, {100, 1}, {230, 1}, {10, 2}, {50, 3}}};
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    advance(kSteps[i].advance);
    EXPECT_EQ(snapshots_, kSteps[i].snapshots) << "step " << i;
    // Step 2 ends at 330 + 10 + 100 = 440. If subscribing restarted the running time-out, a
    // snapshot would come at 490 and step 3, which ends at 670, would already count two.
    if (i == 2) subscribe(50, 20, false);
  }
  // Moves from 730 to 780, which shows that the new period repeats and was not used just once.
  advance(50);
  EXPECT_EQ(snapshots_, 4);
}

TEST_F(SwcMsgBusClient, TimeoutWhileNotificationsAreSuspendedIsLostUntilTheStateIsEnteredAgain) {
  swc_->run([this] { client_->suspendNotifications(); });
  // Lets the pending time-out fire and be lost; the further 1000 ms show that no other was
  // scheduled in its place.
  advance(340);
  advance(1000);
  EXPECT_EQ(snapshots_, 0);
  // Resuming only lifts the block and starts no new time-out, so the following second stays silent
  // as well.
  swc_->run([this] { client_->resumeNotifications(); });
  advance(1000);
  EXPECT_EQ(snapshots_, 0) << "the periodic notification stays off";
  // Entering the state again (a disable/enable pair) starts it anew.
  swc_->run([this] {
    client_->disableSnapshot();
    client_->enableSnapshot();
  });
  // The period runs in full from the new entry: at 2340 a time-out of 333 ms is due at 2673 and
  // fires on the tick at 2680.
  advance(340);
  EXPECT_EQ(snapshots_, 1);
  advance(340);
  EXPECT_EQ(snapshots_, 2);
}

// ---------------------------------------------------------------- snapshot states

TEST_F(SwcMsgBusClient, DisabledSnapshotsPublishOnlyHotSnapshotsWhenPossible) {
  struct SCase {
    const char* name;
    bool hot;
    bool combinationMode;
    int published;
  };
  // A hot snapshot needs both the flag from the subscription and a controller outside combination
  // mode; the last two rows each break one of these conditions.
  constexpr std::array<SCase, 3> kCases{{
      {"hot and possible", true, false, 1},
      {"hot but in combination mode", true, true, 0},
      {"not hot", false, false, 0},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row counts from zero, as the expected number is its own and not a running total.
    snapshots_ = 0;
    ON_CALL(controller_, isCombinationMode()).WillByDefault(Return(c.combinationMode));
    subscribe(333, 100, c.hot);
    swc_->run([this] { client_->disableSnapshot(); });
    ASSERT_TRUE(client_->isSnapshotDisabledActive());
    // Disabled: the periodic time-out publishes no snapshot.
    advance(500);
    EXPECT_EQ(snapshots_, 0);
    // Nothing advances the clock after this call, so a snapshot counted here comes from the
    // notification itself and not from a time-out.
    swc_->run([this] { client_->notifyEnterAbsoluteCoordsActive(); });
    EXPECT_EQ(snapshots_, c.published);
    // Enabling and unsubscribing bring the client back to the state in which the next row
    // subscribes.
    swc_->run([this] { client_->enableSnapshot(); });
    ASSERT_TRUE(client_->isSnapshotEnabledActive());
    swc_->run([this] { client_->unsubscribe(); });
  }
}

TEST_F(SwcMsgBusClient, ForcedNotificationPublishesAtOnceOnlyWhileAllowed) {
  // The clock stands still throughout the test, so a snapshot counted here can come only from the
  // forced call.
  swc_->run([this] { client_->forceNotification(); });
  EXPECT_EQ(snapshots_, 1);
  swc_->run([this] {
    client_->suspendNotifications();
    // The counter stays at one: forcing does not override the suspension.
    client_->forceNotification();
  });
  EXPECT_EQ(snapshots_, 1);
  // Forced while disabled: parameters only, no snapshot.
  swc_->run([this] {
    client_->resumeNotifications();
    client_->disableSnapshot();
  });
  // Notifications are allowed again here, so it is the disabled state alone that holds the
  // snapshot back.
  swc_->run([this] { client_->forceNotification(); });
  EXPECT_EQ(snapshots_, 1);
}

TEST_F(SwcMsgBusClient, ParametersToPublishGoOutWithTheNextNotificationAndTheSetEmpties) {
  // The line checked below is traced at info level, so the level is raised before the
  // notification; TearDown resets it.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  const PARI::TParameterPtr speed(
      new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::int32_t{700})));
  MSGI::startMessageDelivery();
  vyxtest::CTraceCapture capture;
  swc_->run([&] {
    // The client gets a plain pointer, while speed keeps the parameter alive until the end of the
    // test.
    client_->addParameterToPublish(speed.get());
    client_->forceNotification();
  });
  // An emptied set means that the next notification does not publish the same parameter again.
  EXPECT_EQ(client_->getParameterCountToPublish(), 0);
  EXPECT_EQ(capture.count("SWC/Info/Default> Parameters published with 1 elements"), 1u);
  // SetUp dropped the remembered values, so finding 700 here shows that this notification
  // delivered it.
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::SEW_MAX_SPEED);
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last->getValue(PARI::TEMP, true)->getLong(), 700);
}

}  // namespace
}  // namespace swc_msg_bus_client_test
