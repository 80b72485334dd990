// The clock generator: which window edges and length-measurement values
// lead to which processing instant in which state, the wait for a
// length-measurement value on virtual time, silent mode, test pin 2, the
// tie-up observation, and one run through the real window channel.
#include "sewing/execution/swc/swc_clock_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_coord_distributor_interface.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/system_runtime.h"

namespace swc_clock_generator_test {
namespace {

using SWC::CSwcClockGenerator;
using ::testing::Return;

// A distributor that keeps every default body.
class CSilentDistributor : public SWC::ISwcCoordDistributor {
 public:
  // These overrides do nothing or answer false or an empty pointer. The calls the clock generator
  // makes, such as setInWindow and publishTieUpStitches, are not overridden here and so run the
  // bodies of ISwcCoordDistributor.
  void balanceClutchStitch(const USPI::TDualLayeredCommandPtr&) override {}
  void balanceStitch(const USPI::TDualLayeredCommandPtr&) override {}
  void balanceAndDistribute(const USPI::TDualLayeredCommandPtr&) override {}
  bool fitCommandToNeedleBarRanges(const USPI::TDualLayeredCommandPtr&, bool) override { return false; }
  bool fitToNeedleBarRanges(double&, bool, bool&) override { return false; }
  USPI::TDualLayeredCommandPtr getLastCommand() override { return {}; }
  bool isInWindow() override { return false; }
  void finishTieUpStitches() override {}
  void processAbsoluteCoords(const USPI::TDualLayeredCommandPtr&) override {}
  void processRelativeCoords(const USPI::TDualLayeredCommandPtr&) override {}
  void releaseDedicatedTieUpStitches(std::int32_t) override {}
  void setLastCommand(const USPI::TDualLayeredCommandPtr&) override {}
};

// A distributor that notes what the clock generator tells it.
class CRecordingDistributor final : public CSilentDistributor {
 public:
  // Keeps only a reference, so the log must outlive the distributor.
  explicit CRecordingDistributor(vyxtest::CStringLog& log) : log_(log) {}
  void publishTieUpStitches() override { log_.add("publishTieUpStitches"); }
  void notifyEnterAbsoluteCoordsWindow() override { log_.add("absolute"); }
  void notifyEnterRelativeCoordsWindow() override { log_.add("relative"); }
  void doUpdateCurrentStitch(std::int32_t stitch) override { log_.add("doUpdateCurrentStitch " + std::to_string(stitch)); }
  // Logged as "region", apart from "relative" and "absolute", so the expected lists can tell a
  // mere change of the window flag from a processing instant.
  void setInWindow(bool inWindow) override { log_.add(inWindow ? "region 1" : "region 0"); }

 private:
  vyxtest::CStringLog& log_;
};

// The values index the name table in nameOf(), so a new state needs its name at the same position
// there, and a branch in both reach() and isIn().
enum EState { eAbsolute, eRelative, eWaiting, eValueReceived, eSilent };

const char* nameOf(EState state) {
  static const char* const kNames[] = {"absoluteCoordsActive", "relativeCoordsActive",
                                       "EnterRelativeCoordsWindowAndWaitingForLmsValue",
                                       "LmsValueReceivedAndWaiting", "silent"};
  return kNames[state];
}

// Runs a real clock generator on the SWC thread between a mocked controller and a recording
// distributor. Both write into the same log, so an expected list fixes the order of calls across
// the two. Window edges come in through edge(), measurement values through value(), and time
// passes only when a case advances the virtual clock.
class SwcClockGenerator : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    swc_ = &thread("SWC", 13);
    MSGI::startMessageDelivery();
    // The cases compare info lines, so the level is raised here and reset in TearDown.
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    ON_CALL(controller, enableTieUpStitches(::testing::_)).WillByDefault([this](bool on) {
      log.add(on ? "tie-up observation on" : "tie-up observation off");
      return true;
    });
    ON_CALL(controller, setTestPin2(::testing::_)).WillByDefault([this](bool high) {
      log.add(high ? "pin 2 high" : "pin 2 low");
      return true;
    });
    // The entry "absolute coords active" in the expected lists stands for this call, not for
    // anything the distributor is told.
    ON_CALL(controller, refreshMsgBusClient()).WillByDefault([this] { log.add("absolute coords active"); });
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(&configuration));
    // Comes after the default actions, because starting the clock already calls the controller:
    // test pin 2 and the refresh are logged during the start.
    make();
  }
  void TearDown() override {
    drop();
    SWC::traceSource().resetLevel();
    ChannelRuntime::TearDown();
  }
  // Builds the clock, the receiver of its window edges, and starts the state machine, which at
  // once enters the absolute region. The start therefore leaves entries in the log and trace lines
  // that a case must expect or clear.
  void make() {
    clock = makeOn<CSwcClockGenerator>(*swc_, &controller, &distributor, swc_->getReactiveThread());
    edges = makeOn<CSwcClockGenerator::CSwcEnterRelativeCoordsWindow>(*swc_, clock.get());
    onSwc([this] { ASSERT_TRUE(clock->startBehavior()); });
  }
  void drop() {
    onSwc([this] {
      // The receiver was made with a plain pointer to the clock, so it goes first. Both are
      // destroyed on the SWC thread.
      edges.reset();
      clock.reset();
    });
  }
  // A new clock generator, started.
  void restart() {
    // Dropping first matters: make() alone would replace the clock while the old receiver still
    // points to it. The entries of the start are then discarded, so that a table row sees only its
    // own calls.
    drop();
    make();
    log.take();
    lines.clear();
  }

  void onSwc(const std::function<void()>& job) { swc_->run(job); }
  // The window edge as the receiver gets it.
  void edge(bool inWindow, std::int32_t direction) {
    // Calls the receiver's handler directly, without the channel, so no window has to be
    // registered. The handler finishes within this job, which is why a local string is enough for
    // the name the message refers to.
    onSwc([&] {
      const std::string window = "NPX_Enable";
      UMSI::CMsgUMSPositionWindowReached message(window, inWindow, direction, 2000);
      edges->onCMsgUMSPositionWindowReached(message);
    });
  }
  void value() {
    onSwc([this] { clock->valueFromLMSReceived(); });
  }
  // Brings the clock from its start into the state.
  void reach(EState state) {
    switch (state) {
      case eAbsolute: break;
      case eRelative: edge(true, 1); break;
      case eWaiting:
        // Has to precede the edge: without the flag the same entry leads straight to the relative
        // region. The flag stays set afterwards.
        clock->setMyWaitForLMS(true);
        edge(true, 1);
        break;
      case eValueReceived: value(); break;
      case eSilent: onSwc([this] { clock->enterSilentMode(); }); break;
    }
    ASSERT_TRUE(isIn(state)) << nameOf(state);
    log.take();
    lines.clear();
  }
  bool isIn(EState state) const {
    switch (state) {
      case eAbsolute: return clock->isInAbsoluteCoordsActive();
      case eRelative: return clock->isInRelativeCoordsActive();
      case eWaiting: return clock->isInWaitingForLmsValue();
      case eValueReceived: return clock->isInLmsValueReceivedAndWaiting();
      case eSilent: return clock->isInSilent();
    }
    return false;
  }

  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CLineCapture lines;
  vyxtest::CStringLog log;
  SWC::CSwcConfiguration configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  // Declared after `log`, to which it keeps a reference, and before the clock, which is given its
  // address; members are destroyed in the reverse order.
  CRecordingDistributor distributor{log};
  std::unique_ptr<CSwcClockGenerator> clock;
  std::unique_ptr<CSwcClockGenerator::CSwcEnterRelativeCoordsWindow> edges;
};

TEST_F(SwcClockGenerator, StartingEntersTheAbsoluteRegionWithTheTieUpStitchesPublished) {
  EXPECT_TRUE(clock->isInWorking());
  EXPECT_TRUE(clock->isInAbsoluteCoordsActive());
  // SetUp has already started the clock and nothing was taken since, so this is the complete
  // record of a start. No "absolute" is in it: the distributor is not given a processing instant
  // for the first entry.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"publishTieUpStitches", "pin 2 high", "absolute coords active"}));
  EXPECT_TRUE(lines.has(
      "SWC/Info/Default> CSwcClockGenerator::absoluteCoordsActiveEnter() -----> absolute >>>>>>>>>>>>>>>>"));
}

TEST_F(SwcClockGenerator, WindowEdgesLeadToTheInstantsTheirStateTakes) {
  struct SCase {
    EState from;
    bool inWindow;
    std::int32_t direction;
    bool wait;
    std::vector<std::string> told;
    EState to;
  };
  // The region is told first in every row, whatever the state. Beyond that, only an edge with
  // direction 1 moves the clock: an entry from the absolute or the value-received state, or an
  // exit from the relative one. For example, entering from absolute gives "relative" at once
  // without the wait flag, but only "region 1" and the waiting state with it. Direction -1, the
  // waiting state and silent mode leave it at the region.
  const std::vector<SCase> kCases{
      {eAbsolute, true, 1, false, {"region 1", "relative", "pin 2 high"}, eRelative},
      {eAbsolute, true, 1, true, {"region 1"}, eWaiting},
      {eAbsolute, true, -1, false, {"region 1"}, eAbsolute},
      {eAbsolute, false, 1, false, {"region 0"}, eAbsolute},
      {eRelative, false, 1, false, {"region 0", "absolute", "pin 2 high", "absolute coords active"}, eAbsolute},
      {eRelative, true, 1, false, {"region 1"}, eRelative},
      {eRelative, false, -1, false, {"region 0"}, eRelative},
      {eWaiting, false, 1, true, {"region 0"}, eWaiting},
      {eWaiting, true, 1, true, {"region 1"}, eWaiting},
      {eValueReceived, true, 1, false, {"region 1", "relative", "pin 2 high"}, eRelative},
      {eValueReceived, false, 1, false, {"region 0"}, eValueReceived},
      {eSilent, true, 1, false, {"region 1"}, eSilent},
      {eSilent, false, 1, false, {"region 0"}, eSilent},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(nameOf(c.from)) + (c.inWindow ? " in " : " out ") + std::to_string(c.direction) +
                 (c.wait ? " waiting for a value" : ""));
    // A new clock for each row, so that neither the state nor the wait flag of the previous row
    // carries over.
    restart();
    reach(c.from);
    // Set after reach(), which changes the flag itself on the way to the waiting state; rows
    // starting there keep it true.
    clock->setMyWaitForLMS(c.wait);
    edge(c.inWindow, c.direction);
    EXPECT_EQ(log.take(), c.told);
    EXPECT_TRUE(isIn(c.to)) << "expected " << nameOf(c.to);
    // The flag follows each edge, also one that causes no transition. Leaving silent mode relies
    // on that.
    EXPECT_EQ(clock->getMyInWindow(), c.inWindow);
  }
}

TEST_F(SwcClockGenerator, AValueWithinTheWaitLetsTheStitchProceedAtOnceAndCancelsTheTimeOut) {
  reach(eWaiting);
  EXPECT_TRUE(clock->isWaitTimeoutArmed());
  EXPECT_TRUE(lines.lines().empty());
  // Still within the wait: the next test finds the clock waiting after 20 and no longer after 40.
  oxf::VirtualClock::advance(10);
  value();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"relative", "pin 2 high"}));
  EXPECT_TRUE(clock->isInRelativeCoordsActive());
  EXPECT_FALSE(clock->isWaitTimeoutArmed());
  // Brings the time since the entry to 110, well past the wait, so a time-out left armed would
  // have fired and logged its warning.
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(log.take(), std::vector<std::string>{}) << "the time-out never comes";
  EXPECT_FALSE(lines.has("Waiting for LMS-Value failed --> CSwcClockGenerator  State: "
                         "EnterRelativeCoordsWindowAndWaitingForLmsValue"));
}

TEST_F(SwcClockGenerator, WithoutAValueTheStitchProceedsAfterTheWaitWithAWarning) {
  clock->setMyWaitForLMS(true);
  lines.clear();
  edge(true, 1);
  EXPECT_TRUE(lines.has(
      "SWC/Info/Default> CSwcClockGenerator -----> EnterRelativeCoordsWindowAndWaitingForLmsValue entered"));
  log.take();
  // Only the region flag follows this exit. The clock stays in the waiting state, so the stitch is
  // not ended before it has had its relative instant.
  edge(false, 1);  // the exit edge comes within the wait and is dropped
  oxf::VirtualClock::advance(20);
  EXPECT_TRUE(clock->isInWaitingForLmsValue()) << "not yet";
  EXPECT_EQ(log.take(), std::vector<std::string>{"region 0"});
  // The two steps enclose the time-out: it lies after 20 and no later than 40. When it fires, the
  // clock enters the relative region although the shaft has already left the window.
  oxf::VirtualClock::advance(20);
  EXPECT_TRUE(clock->isInRelativeCoordsActive());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"relative", "pin 2 high"}));
  EXPECT_TRUE(lines.has("SWC/Warning/Default> Waiting for LMS-Value failed --> CSwcClockGenerator  State: "
                        "EnterRelativeCoordsWindowAndWaitingForLmsValue"));
  // The dropped exit is not made up for: the next exit is the next stitch's.
  edge(false, 1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"region 0", "absolute", "pin 2 high", "absolute coords active"}));
}

TEST_F(SwcClockGenerator, AValueBeforeTheEntryIsRememberedAndTheEntryProceedsAtOnce) {
  clock->setMyWaitForLMS(true);
  // Arrives while the clock is still in the absolute region, before any entry. The state itself
  // remembers it, so the value is not lost to the stitch that follows.
  value();
  EXPECT_TRUE(clock->isInLmsValueReceivedAndWaiting());
  EXPECT_TRUE(lines.has("SWC/Info/Default> CSwcClockGenerator -----> LmsValueReceivedAndWaiting entered"));
  value();
  EXPECT_TRUE(clock->isInLmsValueReceivedAndWaiting()) << "a second value changes nothing";
  log.take();
  edge(true, 1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"region 1", "relative", "pin 2 high"}));
  // The wait flag is still set here; it is the remembered value that lets the entry pass without
  // starting a wait.
  EXPECT_FALSE(clock->isWaitTimeoutArmed());
}

TEST_F(SwcClockGenerator, SilentModeStopsTheObservationFromEverySubStateAndResumesWhereTheShaftStands) {
  // Four states and two shaft positions make eight runs, each on a new clock.
  for (const EState from : {eAbsolute, eRelative, eWaiting, eValueReceived}) {
    for (const bool inside : {false, true}) {
      SCOPED_TRACE(std::string(nameOf(from)) + (inside ? ", left inside" : ", left outside"));
      restart();
      reach(from);
      onSwc([this] { clock->enterSilentMode(); });
      EXPECT_TRUE(clock->isInSilent());
      // Matters for the run that comes from the waiting state: a time-out still armed would
      // otherwise go off during silent mode.
      EXPECT_FALSE(clock->isWaitTimeoutArmed());
      EXPECT_EQ(log.take(), std::vector<std::string>{"tie-up observation off"});
      EXPECT_TRUE(lines.has("SWC/Info/Default>  =========> CSwcClockGenerator::silent entered"));
      // A value, more time than the wait lasts and an edge: in silent mode none of them may cause
      // a transition. The edge has direction -1, yet it still updates the region flag that decides
      // where the clock resumes.
      value();
      oxf::VirtualClock::advance(50);
      edge(inside, -1);
      EXPECT_EQ(log.take(), std::vector<std::string>{inside ? "region 1" : "region 0"}) << "nothing but the region";
      onSwc([this] { clock->exitSilentMode(); });
      // The resumed state follows the region flag, not the state that was left: a clock silenced
      // in the absolute region resumes in the relative one if the shaft now stands inside. Neither
      // list holds "relative" or "absolute", so resuming gives the distributor no processing
      // instant. The current stitch is set to -1 before the observation is switched on again.
      if (inside) {
        EXPECT_TRUE(clock->isInRelativeCoordsActive());
        EXPECT_EQ(log.take(), (std::vector<std::string>{"doUpdateCurrentStitch -1", "tie-up observation on",
                                                        "publishTieUpStitches", "pin 2 high"}));
      } else {
        EXPECT_TRUE(clock->isInAbsoluteCoordsActive());
        EXPECT_EQ(log.take(), (std::vector<std::string>{"doUpdateCurrentStitch -1", "tie-up observation on",
                                                        "publishTieUpStitches", "pin 2 high",
                                                        "absolute coords active"}));
      }
      EXPECT_TRUE(lines.has("SWC/Info/Default>  =========> CSwcClockGenerator::silent exited"));
    }
  }
}

TEST_F(SwcClockGenerator, TestPinTwoRisesOnEveryEntryIntoACoordinateRegion) {
  // Two stitches with two region entries each make four. The entry during the start came before
  // this expectation and is not counted.
  EXPECT_CALL(controller, setTestPin2(true)).Times(4);
  // The generator only ever raises the pin here; it does not lower it on leaving a region.
  EXPECT_CALL(controller, setTestPin2(false)).Times(0);
  for (int stitch = 0; stitch < 2; ++stitch) {
    edge(true, 1);
    edge(false, 1);
  }
  // The old region has to be left before the new one is entered, as the trace order shows.
  EXPECT_EQ(lines.indexOf("SWC/Info/Default> CSwcClockGenerator::absoluteCoordsActiveExit() -----> absolute "
                          "<<<<<<<<<<<<<<<<<") < lines.indexOf("SWC/Info/Default> CSwcClockGenerator::"
                                                               "relativeCoordsActiveEnter() -----> relative "
                                                               ">>>>>>>>>>>>>>"),
            true);
  EXPECT_TRUE(lines.has(
      "SWC/Info/Default> CSwcClockGenerator::relativeCoordsActiveExit() -----> relative <<<<<<<<<<<<<<"));
}

TEST_F(SwcClockGenerator, TheTriggerWindowOfTheConfigurationDrivesTheClockThroughTheChannel) {
  log.take();
  // The edges are sent from a thread of their own, so they reach the clock as messages through the
  // channel and not by a direct call as in edge().
  vyxtest::CRunner& shaft = thread("UMS", 10);
  // A window message refers to its window's name, which must outlive it:
  // `run` lets the message be handled before the name goes.
  const auto send = [&](const char* window, bool inWindow) {
    const std::string name = window;
    shaft.run([&] {
      UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
      sender.send(name, inWindow, 1, 2000);
    });
  };
  send("NPX_Enable", true);
  EXPECT_EQ(log.take(), std::vector<std::string>{}) << "not subscribed yet";
  onSwc([this] { clock->registerTriggerWindow(); });
  send("NPX_Enable", true);
  // A different window from the one that triggers the clock. Were it delivered, an extra "region
  // 0" would stand in the list; the seven expected entries are three for the entry and four for
  // the exit of NPX_Enable.
  send("FFY_Enable", false);
  send("NPX_Enable", false);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"region 1", "relative", "pin 2 high", "region 0", "absolute",
                                                  "pin 2 high", "absolute coords active"}));
  onSwc([this] { clock->unregisterTriggerWindow(); });
  send("NPX_Enable", true);
  EXPECT_EQ(log.take(), std::vector<std::string>{});

  // Without a configuration no window is subscribed.
  ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(nullptr));
  onSwc([this] { clock->registerTriggerWindow(); });
  send("NPX_Enable", true);
  EXPECT_EQ(log.take(), std::vector<std::string>{});
}

TEST_F(SwcClockGenerator, ADistributorWithTheDefaultBodiesTakesTheInstantsAndIgnoresThem) {
  // Declared before the clock that uses it, so it is still there if the clock is destroyed at the
  // end of the scope.
  CSilentDistributor quiet;
  std::unique_ptr<CSwcClockGenerator> other;
  onSwc([&] {
    other = std::make_unique<CSwcClockGenerator>(&controller, &quiet, swc_->getReactiveThread());
    ASSERT_TRUE(other->startBehavior());
    // One whole stitch and a silent phase, called directly on the clock without messages. The
    // region flag is false again before silent mode, so leaving it must end in the absolute
    // region.
    other->setInWindow(true);
    other->enterRelativeCoordsWindow();
    other->setInWindow(false);
    other->enterAbsoluteCoordsWindow();
    other->enterSilentMode();
    other->exitSilentMode();
  });
  EXPECT_TRUE(other->isInAbsoluteCoordsActive());
  // Destroyed on the SWC thread, where it was made and started.
  onSwc([&] { other.reset(); });
}

TEST_F(SwcClockGenerator, AMissingControllerDistributorOrClockGeneratorIsAnAssertionFailure) {
  constexpr const char* kSource = "swc/defaultconfig/cswcclockgenerator";
  onSwc([&] {
    oxf::OMThread* thread = swc_->getReactiveThread();
    // Each call passes a single null pointer, so the assertion caught can only be about that
    // argument. The receiver class reports the same source as the generator.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { CSwcClockGenerator made(&controller, nullptr, thread); }), kSource);
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { CSwcClockGenerator made(nullptr, &distributor, thread); }), kSource);
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CSwcClockGenerator::CSwcEnterRelativeCoordsWindow made(nullptr); }),
              kSource);
  });
}

}  // namespace
}  // namespace swc_clock_generator_test
