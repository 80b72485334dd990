// The permanent input commands in a session on virtual time: how the tied
// variable follows its input by polling or by interrupts, how the period and
// its variable steer that, how the tie counts round its input's range, and
// how a tie ends.
#include "io/iopi/permanent_input_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "scripts/script_fixture.h"
#include "support/test_io_points.h"

namespace permanent_input_cmds_test {
namespace {

using IOPI::CCmdIOPInputTiesVariablePermanently;
using IOPI::CCmdIOPInputToVariablePermanently;
using oxf::VirtualClock;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

// A digital input read and interrupted from several threads.
class CInterruptingInput final : public vyxtest::TTestNumericPoint<IOPI::IDigitalInput> {
 public:
  // Reads are counted so that the tests can tell a tie that polls from one that waits for
  // interrupts, even when the value does not change.
  bool getValue(std::int32_t& v) override {
    ++reads;
    v = value.load();
    return true;
  }
  // A refusal leaves the stored receiver untouched and only answers false, so the command has to
  // look at the result.
  bool setInterruptCB(IOPI::IInterruptCB* cb) override {
    if (refuseCallback) return false;
    callback = cb;
    return true;
  }
  // The exchange clears the receiver only when it is the one that is handed in, so a command can't
  // take away the receiver of another. The answer is true in either case.
  bool removeInterruptCB(IOPI::IInterruptCB* cb) override {
    IOPI::IInterruptCB* expected = cb;
    callback.compare_exchange_strong(expected, nullptr);
    return true;
  }
  // These members are atomic because the test, the session and the input's thread all use them.
  // The refusal flag is plain, as it is set before the command starts.
  std::atomic<std::int32_t> value{0};
  std::atomic<int> reads{0};
  std::atomic<IOPI::IInterruptCB*> callback{nullptr};
  bool refuseCallback = false;
};

// Counts the changes of one variable that listeners are told of.
class CChangeCounter final : public CMDI::CVariableContext::IVariableChangedCB {
 public:
  explicit CChangeCounter(std::string name) : name_(std::move(name)) {}
  // The context tells of every variable that changes, so the others are left out here.
  void onVariableChanged(const std::string& name, double) override {
    if (name == name_) ++changes;
  }
  int changes = 0;

 private:
  std::string name_;
};

class PermanentInputCmds : public vyxtest::ScriptRuntime {
 protected:
  // Interrupts reach the commands as events between threads, so message delivery is started and
  // the input gets a thread of its own.
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    MSGI::startMessageDelivery();
    inputThread_ = &thread("PFE", 5);
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
    points.registerIOPoint("diKey", &digital);
    points.registerIOPoint("aiSlider", &analog);
    points.registerIOPoint("IO_MachinePosition", &position);
  }
  void TearDown() override {
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
    lines_.reset();
  }

  template <class T, class... Args>
  T& make(Args... args) {
    // The commands own timers, so they are constructed on the session's thread and not on the
    // test's.
    return makeOnSession<T>(args...);
  }
  // The period is passed as text because it may be a number or the name of a variable. All ties
  // made by the two helpers write to "Tied", so a test that makes several must mind which of them
  // still run.
  CCmdIOPInputToVariablePermanently& copy(const std::string& name, const std::string& period) {
    return make<CCmdIOPInputToVariablePermanently>(name, std::string("Tied"), period);
  }
  CCmdIOPInputTiesVariablePermanently& tie(const std::string& name, const std::string& period, double initial,
                                           double rangeMin, double rangeMax) {
    return make<CCmdIOPInputTiesVariablePermanently>(name, std::string("Tied"), period, initial, rangeMin,
                                                     rangeMax);
  }
  // The input tells of a change on its own thread.
  void interrupt() {
    inputThread_->run([this] {
      // The receiver is loaded once into a local, so the pointer that is tested is the pointer
      // that is called, even if the command withdraws it in between. Without a receiver the
      // interrupt goes nowhere.
      if (IOPI::IInterruptCB* cb = digital.callback.load()) cb->onInterrupt();
    });
  }
  void abort(CMDI::ICmd& cmd) { abortOnSession(cmd); }
  bool traced(const std::string& text) { return lines_->has(text); }
  // Keeps the session's thread busy until the promise is kept: what is
  // posted to it meanwhile waits in its queue.
  std::promise<void> holdSession() {
    // The task holds a shared future because a promise can't be copied into it. Every later task
    // waits until the caller sets the promise. A test that returns early frees the session too,
    // since destroying an unset promise also ends the wait.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    sessionRunner().post([released] { released.wait(); });
    return release;
  }

  CInterruptingInput digital;
  vyxtest::CTestAnalogInput analog;
  vyxtest::CTestMachinePosition position;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* inputThread_ = nullptr;
};

// --- the copy ---

TEST_F(PermanentInputCmds, ADigitalInputWithANegativePeriodIsFollowedByItsInterrupts) {
  digital.value = 1;
  auto& cmd = copy("diKey", "-1");
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(variable("Tied"), 1.0);
  EXPECT_TRUE(cmd.isInterruptModeRunning());
  digital.value = 0;
  interrupt();
  EXPECT_EQ(variable("Tied"), 0.0);
  // From here on nothing interrupts. A second of virtual time without a further read shows that no
  // timer is running beside the interrupts.
  const int reads = digital.reads;
  VirtualClock::advance(1000);
  EXPECT_EQ(digital.reads, reads) << "not polled";
}

TEST_F(PermanentInputCmds, AnAnalogInputWithANegativePeriodKeepsItsFirstValue) {
  // An analog input gives no interrupts, so a negative period leaves only the read at the start:
  // 17 stays although the input has gone on to 18.
  analog.value = 17;
  EXPECT_EQ(run(copy("aiSlider", "-1")), eCmdSucceeded);
  analog.value = 18;
  VirtualClock::advance(1000);
  EXPECT_EQ(variable("Tied"), 17.0);
}

TEST_F(PermanentInputCmds, ValuesAreTakenAsUnsigned) {
  // The bits of -1 become 4294967295. The one-time copy of an analog input differs from this, as
  // it takes its value as signed.
  digital.value = -1;
  EXPECT_EQ(run(copy("diKey", "-1")), eCmdSucceeded);
  EXPECT_EQ(variable("Tied"), 4294967295.0);
}

TEST_F(PermanentInputCmds, APeriodWrittenAsANumberPollsAtThatPeriod) {
  // Blanks before the number and text after it are passed over, so all three spellings mean 100
  // ms.
  for (const char* period : {"100", "100ms", " 100"}) {
    SCOPED_TRACE(period);
    auto& cmd = copy("aiSlider", period);
    analog.value = 1;
    EXPECT_EQ(run(cmd), eCmdSucceeded);
    analog.value = 2;
    // The start has stored 1 and the first poll is due after a whole period. Nothing may change at
    // 90 ms, and the last 10 ms bring the new value.
    VirtualClock::advance(90);
    EXPECT_EQ(variable("Tied"), 1.0);
    VirtualClock::advance(10);
    EXPECT_EQ(variable("Tied"), 2.0);
    // Without the abort this tie would go on polling into "Tied" and could hide a wrong period in
    // the next round.
    abort(cmd);
  }
}

TEST_F(PermanentInputCmds, AWordIsAPeriodOnlyWhenItNamesAVariable) {
  // Text that does not begin with a number is looked up as a variable, and this one does not exist
  // yet. Once it is set to 50, the same word works as a period of 50 ms.
  EXPECT_EQ(run(copy("aiSlider", "fast")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPInputToVariablePermanently: PollingTimeMs-Variable: fast not defined!"));
  setVariable("fast", 50);
  analog.value = 3;
  EXPECT_EQ(run(copy("aiSlider", "fast")), eCmdSucceeded);
  analog.value = 4;
  VirtualClock::advance(50);
  EXPECT_EQ(variable("Tied"), 4.0);
}

TEST_F(PermanentInputCmds, ThePollingVariableSwitchesBetweenPollingAndInterrupts) {
  // The running command listens to this variable, so each change below takes effect without
  // executing it again.
  setVariable("Period", 250);
  auto& cmd = copy("diKey", "Period");
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  digital.value = 1;
  VirtualClock::advance(250);
  EXPECT_EQ(variable("Tied"), 1.0) << "polled every 250 ms";
  // A negative period stops the timer and hands the work to the interrupts, so the input's change
  // to 0 is missed until interrupt() tells of it.
  setVariable("Period", -5);
  EXPECT_TRUE(cmd.isInterruptModeRunning());
  digital.value = 0;
  VirtualClock::advance(1000);
  EXPECT_EQ(variable("Tied"), 1.0) << "polling stopped";
  interrupt();
  EXPECT_EQ(variable("Tied"), 0.0);
  // Zero is no polling period and does not ask for interrupts either, so the mode in force is
  // kept. Only the positive 40 ends the interrupts, and the receiver must then be gone from the
  // input.
  setVariable("Period", 0);
  EXPECT_TRUE(cmd.isInterruptModeRunning()) << "the interrupts stay";
  setVariable("Period", 40);
  EXPECT_FALSE(cmd.isInterruptModeRunning());
  EXPECT_EQ(digital.callback.load(), nullptr);
  digital.value = 1;
  VirtualClock::advance(40);
  EXPECT_EQ(variable("Tied"), 1.0) << "polled every 40 ms";
}

TEST_F(PermanentInputCmds, ARunningTieExecutedAgainSucceedsAtOnceWithoutASecondTimer) {
  auto& cmd = copy("diKey", "100");
  run(cmd);
  const int reads = digital.reads;
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(digital.reads, reads) << "no read either";
  VirtualClock::advance(100);
  // A second timer would make two reads in this period, so the count has to rise by exactly one.
  EXPECT_EQ(digital.reads, reads + 1);
}

TEST_F(PermanentInputCmds, AnAbortedTieStopsAndStartsAgainWhenExecuted) {
  auto& cmd = copy("diKey", "100");
  run(cmd);
  abort(cmd);
  EXPECT_FALSE(cmd.isRunning());
  const int reads = digital.reads;
  VirtualClock::advance(500);
  EXPECT_EQ(digital.reads, reads);
  digital.value = 1;
  // Starting again reads the input at once: the new value is in the variable although the clock
  // has not moved since.
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(variable("Tied"), 1.0);
}

TEST_F(PermanentInputCmds, ATieThatCannotStartFailsWithItsText) {
  struct SCase {
    const char* name;
    const char* period;
    const char* text;  // "": no message
  };
  // Each row stops the start at a different point: no such input, a period of zero, and a period
  // above the limit of 655350 ms. The zero is refused without any text, which the empty string
  // stands for.
  constexpr std::array kCases{
      SCase{"diMissing", "100",
            "CCmdIOPInputToVariablePermanently: Invalid IOP-Input diMissing or failed to read"},
      SCase{"diKey", "0", ""},
      SCase{"diKey", "700000",
            "CCmdIOPInputToVariablePermanently: PollingTimeMs 700000 is longer than 655350 ms"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.period);
    auto& cmd = copy(c.name, c.period);
    EXPECT_EQ(run(cmd), eCmdFailed);
    if (*c.text != '\0') {
      EXPECT_TRUE(traced(c.text));
    }
    // A failed start still counts as running. The second execution therefore takes the way of a
    // tie that already runs and succeeds at once, without trying the start again. Only an abort
    // makes the next execution a real start.
    EXPECT_TRUE(cmd.isRunning()) << "tied until aborted";
    EXPECT_EQ(run(cmd), eCmdSucceeded);
  }
}

TEST_F(PermanentInputCmds, AnInputThatRefusesTheReceiverLeavesTheTieWithoutUpdates) {
  // The refusal does not fail the command. It succeeds, but is in neither mode, so nothing updates
  // the variable afterwards.
  digital.refuseCallback = true;
  auto& cmd = copy("diKey", "-1");
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_FALSE(cmd.isInterruptModeRunning());
}

TEST_F(PermanentInputCmds, InterruptsThatComeFasterThanTheReadsAreReadOnce) {
  auto& cmd = copy("diKey", "-1");
  run(cmd);
  IOPI::IInterruptCB* const receiver = digital.callback.load();
  ASSERT_NE(receiver, nullptr);
  const int reads = digital.reads;
  // With the session held, neither interrupt can be handled before the release. The second finds
  // the first still waiting and adds nothing, so a single read follows. That read happens on the
  // session's thread after the release, which is why it sees the value set after both interrupts.
  std::promise<void> release = holdSession();
  receiver->onInterrupt();
  receiver->onInterrupt();
  digital.value = 1;
  release.set_value();
  VirtualClock::drain();
  EXPECT_EQ(digital.reads, reads + 1);
  EXPECT_EQ(variable("Tied"), 1.0);
  // The mark of a waiting interrupt has to be cleared when it is handled. If it stayed set, this
  // third interrupt would be dropped and the tie would fall silent.
  interrupt();
  EXPECT_EQ(digital.reads, reads + 2) << "the receiver takes interrupts again";
}

TEST_F(PermanentInputCmds, AnInterruptOnItsWayWhenTheTieEndsReachesNobody) {
  auto& cmd = copy("diKey", "-1");
  run(cmd);
  IOPI::IInterruptCB* const receiver = digital.callback.load();
  ASSERT_NE(receiver, nullptr);
  const int reads = digital.reads;
  std::promise<void> release = holdSession();
  // The abort is queued first and the interrupt behind it, so when the session is released the tie
  // ends before the interrupt's event is looked at. The event must then be dropped without a read.
  sessionRunner().post([&cmd] { cmd.abort(); });
  // Told before the abort takes the receiver back, read after it.
  receiver->onInterrupt();
  release.set_value();
  VirtualClock::drain();
  EXPECT_EQ(digital.reads, reads);
  EXPECT_EQ(digital.callback.load(), nullptr);
}

TEST_F(PermanentInputCmds, DestroyingTheCommandEndsTheTie) {
  setVariable("Period", -1);
  CCmdIOPInputToVariablePermanently* cmd = nullptr;
  // This command is not given to the fixture, because the test deletes it itself. It is made and
  // deleted on the session's thread, as its timer and its listening belong there.
  sessionRunner().run([&] { cmd = new CCmdIOPInputToVariablePermanently("diKey", "Tied", "Period"); });
  start(*cmd);
  ASSERT_NE(digital.callback.load(), nullptr);
  sessionRunner().run([&] { delete cmd; });
  EXPECT_EQ(digital.callback.load(), nullptr);
  const int reads = digital.reads;
  // Had the command left its listener behind, this change would reach a deleted object or start a
  // timer that reads every 20 ms. The advance would have room for five such reads.
  setVariable("Period", 20);
  VirtualClock::advance(100);
  EXPECT_EQ(digital.reads, reads) << "nobody listens any more";
}

// --- the tie ---

TEST_F(PermanentInputCmds, TheTieCountsTheShorterWayRoundTheShaft) {
  position.position = 142;
  // The arguments after the period are the starting value 10 and the limits 0 and 20, between
  // which the variable is held.
  auto& cmd = tie("IO_MachinePosition", "10", 10, 0, 20);
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(variable("Tied"), 10.0);
  struct SStep {
    std::int32_t position;
    double value;
  };
  // The values follow from a shaft of 144 positions. From 142 to 1 is three steps forward through
  // 143 and 0, so 10 becomes 13, and the way back gives 10 again. From 142 to 70 is exactly half a
  // turn, counted as forward: 82, held at 20. The step to 71 is held too, and since the excess is
  // not remembered, the eleven steps back to 60 give 9.
  constexpr std::array kSteps{SStep{1, 13},  SStep{142, 10}, SStep{70, 20}, SStep{70, 20},
                              SStep{71, 20}, SStep{60, 9},   SStep{61, 10}};
  for (const SStep& step : kSteps) {
    SCOPED_TRACE(step.position);
    position.position = step.position;
    VirtualClock::advance(10);
    EXPECT_EQ(variable("Tied"), step.value);
  }
}

TEST_F(PermanentInputCmds, TheTieCountsAcrossTheInputsOwnRange) {
  // A digital input of range 0..1: every change is one step forward.
  auto& cmd = tie("diKey", "10", 0, -100, 100);
  run(cmd);
  // The range has two positions, so 0 to 1 and 1 to 0 are both half a turn and count as +1. Three
  // changes therefore give 3 and not 1.
  for (int i = 0; i < 3; ++i) {
    digital.value = 1 - digital.value;
    VirtualClock::advance(10);
  }
  EXPECT_EQ(variable("Tied"), 3.0);
  analog.value = 0;
  auto& slider = make<CCmdIOPInputTiesVariablePermanently>(std::string("aiSlider"), std::string("Slider"),
                                                           std::string("10"), 5.0, 0.0, 10.0);
  // The first tie keeps running beside this one, but it writes to another variable. The slider's
  // single step takes its starting value from 5 to 6.
  run(slider);
  analog.value = 1;
  VirtualClock::advance(10);
  EXPECT_EQ(variable("Slider"), 6.0);
  EXPECT_EQ(analog.filterCount, 3);
}

TEST_F(PermanentInputCmds, AnUnchangingInputIsStoredOnEveryTickWithoutTellingListeners) {
  auto& cmd = tie("IO_MachinePosition", "10", 4, 0, 20);
  run(cmd);
  CChangeCounter counter("Tied");
  // The counter is added after the start, so storing the initial value is not counted. It is added
  // on the session's thread, where the variables are used.
  sessionRunner().run([&] { session().getVariableContext(true)->addChangedCB(&counter); });
  // These are 20 ticks with an unmoved shaft. Each stores the same value again, and an equal value
  // tells no listener.
  VirtualClock::advance(200);
  EXPECT_EQ(counter.changes, 0);
  position.position = 1;
  VirtualClock::advance(10);
  EXPECT_EQ(counter.changes, 1);
  // The counter lives on the test's stack and must be removed before it goes, since the session
  // outlives it.
  sessionRunner().run([&] { session().getVariableContext(true)->removeChangedCB(&counter); });
}

TEST_F(PermanentInputCmds, TheTieGoesOnFromItsCurrentValueAfterAnAbort) {
  position.position = 0;
  auto& cmd = tie("IO_MachinePosition", "10", 10, 0, 50);
  run(cmd);
  position.position = 5;
  VirtualClock::advance(10);
  abort(cmd);
  position.position = 9;
  VirtualClock::advance(100);
  EXPECT_EQ(variable("Tied"), 15.0);
  // The new start takes position 9 as its reference and the variable's present 15 as its value;
  // the initial 10 is not used again. The step from 9 to 10 then gives 16. Counting from the old
  // reference 5 would have given 20.
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(variable("Tied"), 15.0) << "the move while aborted does not count";
  position.position = 10;
  VirtualClock::advance(10);
  EXPECT_EQ(variable("Tied"), 16.0);
}

TEST_F(PermanentInputCmds, TheTiesPeriodRulesDifferFromTheCopys) {
  struct SCase {
    const char* period;
    bool succeeds;
  };
  // The copy refuses a period of "0", while the tie accepts it and just does not poll. A word that
  // names no variable fails both.
  constexpr std::array kCases{SCase{"0", true}, SCase{"-5", true}, SCase{"soon", false}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(run(tie("diKey", c.period, 0, 0, 1)), c.succeeds ? eCmdSucceeded : eCmdFailed);
  }
  EXPECT_TRUE(traced("CCmdIOPInputTiesVariablePermanently: PollingTimeMs-Variable: soon not defined!"));
  // With zero the tie starts and takes its reference at position 0, but has no timer, so the move
  // to 3 goes unseen. The change to 30 starts the polling, and the first poll counts all three
  // steps from the kept reference.
  setVariable("Period", 0);
  auto& cmd = tie("IO_MachinePosition", "Period", 0, 0, 100);
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  position.position = 3;
  VirtualClock::advance(100);
  EXPECT_EQ(variable("Tied"), 0.0) << "not polled";
  setVariable("Period", 30);
  VirtualClock::advance(30);
  EXPECT_EQ(variable("Tied"), 3.0);
}

}  // namespace
}  // namespace permanent_input_cmds_test
