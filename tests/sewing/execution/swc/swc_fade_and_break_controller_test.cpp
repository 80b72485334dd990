// The fade-and-break statechart over a recording shaft control, on a thread
// that the test drives by hand: which request counts in which state, what
// reaches the shaft control, duplicate requests, and the missing control.
#include "sewing/execution/swc/swc_fade_and_break_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/system_runtime.h"
#include "support/upper_shaft_control_double.h"

namespace swc_fade_and_break_controller_test {
namespace {

using SWC::CSwcFadeAndBreakController;
using TCalls = std::vector<std::string>;

// The step test compares this with ends_with, so it is the tail of the trace line and the text
// before it is left open.
constexpr const char* kNoControl = " --> itsIUpperShaftControl  not available";

// Failure messages print the state as a number: regularRunning is 0, fading 1 and
// waitingForStopped 2.
enum class EState { regularRunning, fading, waitingForStopped };

// Nothing runs the SWC thread here. A posted request stays in its queue until runQueued() takes
// and dispatches it, which lets a test look at the state before and after the event.
class SwcFadeAndBreakController : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // Several tests compare trace lines of info level, so the level is set before the controller
    // exists; TearDown resets it because the source is shared between tests.
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    controller = std::make_unique<CSwcFadeAndBreakController>(&swcThread);
  }
  void TearDown() override {
    // The controller goes first, then the events still queued are taken and dispatched, so the
    // queue is empty before the system runtime is torn down.
    controller.reset();
    while (oxf::OMEvent* ev = swcThread.takeEvent()) swcThread.dispatchEvent(ev);
    SWC::traceSource().resetLevel();
    SystemRuntime::TearDown();
  }

  // Starts with the control held and forgets what the start did.
  void startWithControl() {
    // The control has to be set before the start, because the start already calls cancelFading on
    // it; without a control it would trace the absence instead.
    controller->setUpperShaftControl(&control);
    ASSERT_TRUE(controller->startBehavior());
    calls.clear();
  }
  // Hands every queued event to the statechart; answers how many there were.
  int runQueued() {
    // The queue is read until it is empty, so an event posted during a dispatch is run and counted
    // as well.
    int count = 0;
    while (oxf::OMEvent* ev = swcThread.takeEvent()) {
      swcThread.dispatchEvent(ev);
      ++count;
    }
    return count;
  }
  // If no state matches, the EXPECT records a failure and regularRunning is returned, since a
  // function with a return value cannot use ASSERT.
  EState state() const {
    if (controller->isInFading()) return EState::fading;
    if (controller->isInWaitingForStopped()) return EState::waitingForStopped;
    EXPECT_TRUE(controller->isInRegularRunning());
    return EState::regularRunning;
  }
  // Brings the started controller into the state, then forgets the calls.
  void bringInto(EState target) {
    // Works from regularRunning, where a freshly started controller stands. For that target
    // nothing is posted; fading and waitingForStopped are each one event away. The logs are
    // cleared last, so the calls made on the way, such as stopBottom(false), don't count for the
    // test.
    if (target == EState::fading) controller->postStartFading();
    if (target == EState::waitingForStopped) controller->postStopBottom();
    runQueued();
    ASSERT_EQ(state(), target);
    calls.clear();
    lines.clear();
  }

  vyxtest::CLineCapture lines;
  oxf::OMThread swcThread{"SWC"};
  // Must be declared before the control double, which is constructed with it and notes its calls
  // there. The controller comes last and is therefore destroyed before the thread and the control
  // it points to.
  TCalls calls;
  vyxtest::CUpperShaftControlDouble control{calls};
  std::unique_ptr<CSwcFadeAndBreakController> controller;
};

using TPost = void (CSwcFadeAndBreakController::*)();

// One row: in state `from` the request is posted, exactly `shaftCalls` must follow in that order,
// and the state must be `to`. Empty shaftCalls with the same state at both ends means that the
// event is consumed without effect.
struct STransition {
  EState from;
  const char* request;
  TPost post;
  TCalls shaftCalls;
  EState to;
};

// Covers the whole product of 3 states and 6 requests, 18 rows. A new state or request needs its
// rows here, since the loop that uses the table cannot notice a missing combination.
const std::vector<STransition>& transitions() {
  using C = CSwcFadeAndBreakController;
  static const std::vector<STransition> table{
      {EState::regularRunning, "startFading", &C::postStartFading, {"activateFading"}, EState::fading},
      {EState::regularRunning, "cancelFading", &C::postCancelFading, {}, EState::regularRunning},
      {EState::regularRunning, "stopBottom", &C::postStopBottom, {"stopBottom(false)"}, EState::waitingForStopped},
      {EState::regularRunning, "stopTop", &C::postStopTop, {"stopTop(false)"}, EState::waitingForStopped},
      {EState::regularRunning, "stopPreselected", &C::postStopPreselected, {"stopPreselected(false)"},
       EState::waitingForStopped},
      {EState::regularRunning, "stopPositionReached", &C::postStopPositionReached, {}, EState::regularRunning},
      {EState::fading, "startFading", &C::postStartFading, {}, EState::fading},
      {EState::fading, "cancelFading", &C::postCancelFading, {"cancelFading"}, EState::regularRunning},
      {EState::fading, "stopBottom", &C::postStopBottom, {"stopBottom(false)"}, EState::waitingForStopped},
      {EState::fading, "stopTop", &C::postStopTop, {"stopTop(false)"}, EState::waitingForStopped},
      {EState::fading, "stopPreselected", &C::postStopPreselected, {"stopPreselected(false)"},
       EState::waitingForStopped},
      {EState::fading, "stopPositionReached", &C::postStopPositionReached, {}, EState::fading},
      {EState::waitingForStopped, "startFading", &C::postStartFading, {}, EState::waitingForStopped},
      {EState::waitingForStopped, "cancelFading", &C::postCancelFading, {}, EState::waitingForStopped},
      {EState::waitingForStopped, "stopBottom", &C::postStopBottom, {}, EState::waitingForStopped},
      {EState::waitingForStopped, "stopTop", &C::postStopTop, {}, EState::waitingForStopped},
      {EState::waitingForStopped, "stopPreselected", &C::postStopPreselected, {}, EState::waitingForStopped},
      // The transition's own restore, then the one of `running`'s default.
      {EState::waitingForStopped, "stopPositionReached", &C::postStopPositionReached,
       {"cancelFading", "cancelFading"}, EState::regularRunning},
  };
  return table;
}

TEST_F(SwcFadeAndBreakController, EachRequestCountsOnlyInTheStatesThatTakeIt) {
  for (const STransition& t : transitions()) {
    // A controller refuses a second startBehavior(), so each row gets a fresh one; the assignment
    // destroys the one of the row before.
    controller = std::make_unique<CSwcFadeAndBreakController>(&swcThread);
    startWithControl();
    bringInto(t.from);
    (controller.get()->*t.post)();
    EXPECT_TRUE(calls.empty()) << "queued, not taken at once: " << t.request;
    // One event is queued even for a request that the state ignores: the statechart decides when
    // the event is dispatched, not when it is posted.
    EXPECT_EQ(runQueued(), 1) << t.request;
    EXPECT_EQ(calls, t.shaftCalls) << static_cast<int>(t.from) << " " << t.request;
    EXPECT_EQ(state(), t.to) << static_cast<int>(t.from) << " " << t.request;
  }
}

TEST_F(SwcFadeAndBreakController, TheStartRestoresTheNormalSpeedOnceAndEntersRegularRunning) {
  controller->setUpperShaftControl(&control);
  ASSERT_TRUE(controller->startBehavior());
  // The restore belongs to the start itself and happens although nothing has faded before.
  EXPECT_EQ(calls, TCalls{"cancelFading"});
  EXPECT_EQ(state(), EState::regularRunning);
  EXPECT_TRUE(lines.has(" -----> regularSewing entered "));
}

TEST_F(SwcFadeAndBreakController, EachStateTracesItsEntry) {
  startWithControl();
  controller->postStartFading();
  runQueued();
  controller->postStopTop();
  runQueued();
  EXPECT_TRUE(lines.has(" -----> fading entered "));
  EXPECT_TRUE(lines.has(" -----> WaitingForStop entered "));
}

TEST_F(SwcFadeAndBreakController, AStopWhileFadingKeepsTheFadingSpeedUntilTheStopPosition) {
  startWithControl();
  controller->postStartFading();
  runQueued();
  controller->postStopTop();
  runQueued();
  // No cancelFading stands between the two calls: leaving fading through a stop does not restore
  // the speed. In contrast, a cancel while fading restores it at once.
  EXPECT_EQ(calls, (TCalls{"activateFading", "stopTop(false)"}));
  // Three different kinds, so none is dropped as a duplicate; all of them reach the statechart and
  // are ignored there.
  controller->postStopBottom();
  controller->postStopPreselected();
  controller->postCancelFading();
  runQueued();
  EXPECT_EQ(calls, (TCalls{"activateFading", "stopTop(false)"})) << "nothing counts before the stop position";
  controller->postStopPositionReached();
  runQueued();
  EXPECT_EQ(calls, (TCalls{"activateFading", "stopTop(false)", "cancelFading", "cancelFading"}));
  EXPECT_EQ(state(), EState::regularRunning);
}

TEST_F(SwcFadeAndBreakController, ARequestOfAKindStillPendingIsDropped) {
  startWithControl();
  controller->postStartFading();
  controller->postStartFading();
  // The second post finds its kind still in the queue and adds no event, so one event gives one
  // activateFading.
  EXPECT_EQ(runQueued(), 1);
  EXPECT_EQ(calls, TCalls{"activateFading"});

  // Kinds are counted apart: a cancel and a start wait side by side.
  calls.clear();
  // The controller is in fading here. The first cancel leads to regularRunning and the start back
  // to fading; the third post is dropped because the first cancel is still queued. That makes two
  // events, and the controller ends in fading, which is why the later cancel reaches the control
  // again.
  controller->postCancelFading();
  controller->postStartFading();
  controller->postCancelFading();
  EXPECT_EQ(runQueued(), 2);
  EXPECT_EQ(calls, (TCalls{"cancelFading", "activateFading"}));

  // Once taken, the kind may be posted again.
  calls.clear();
  controller->postCancelFading();
  EXPECT_EQ(runQueued(), 1);
  EXPECT_EQ(calls, TCalls{"cancelFading"});
}

TEST_F(SwcFadeAndBreakController, TheNeedleToggleAndTheImmediateFadingCallTheControlAtOnce) {
  startWithControl();
  // Both calls bypass the queue and the statechart, so runQueued() finds nothing. The immediate
  // form calls startFading on the control, whereas entering fading by event calls activateFading.
  controller->toggleNeedle();
  controller->startFadingNow();
  EXPECT_EQ(calls, (TCalls{"startKickback", "startFading"}));
  EXPECT_EQ(runQueued(), 0);
  EXPECT_EQ(state(), EState::regularRunning) << "no state change";
}

TEST_F(SwcFadeAndBreakController, WithoutAControlEveryActionTracesItsAbsenceAndTheStateStillChanges) {
  ASSERT_TRUE(controller->startBehavior());
  // Index 0 means that the missing control is the first thing traced, ahead of the line for the
  // entered state.
  EXPECT_EQ(lines.indexOf(kNoControl), 0) << "the start's restore";
  struct SStep {
    std::function<void()> request;
    EState after;
  };
  // The steps build on each other: each one starts in the state that the step before left, so
  // their order matters.
  const std::vector<SStep> steps{
      {[&] { controller->postStartFading(); }, EState::fading},
      {[&] { controller->postCancelFading(); }, EState::regularRunning},
      {[&] { controller->postStopPreselected(); }, EState::waitingForStopped},
      {[&] { controller->postStopPositionReached(); }, EState::regularRunning},
      {[&] { controller->toggleNeedle(); }, EState::regularRunning},
      {[&] { controller->startFadingNow(); }, EState::regularRunning},
  };
  // One trace for each call that would have gone to the control. The fourth step has 2, because
  // the stop position restores the speed twice on its way to regularRunning.
  const std::vector<std::size_t> expectedTraces{1, 1, 1, 2, 1, 1};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    lines.clear();
    steps[i].request();
    // Has work only for the four posted requests; the last two steps act directly and leave the
    // queue empty.
    runQueued();
    std::size_t traces = 0;
    for (const std::string& line : lines.lines()) {
      if (line.ends_with(kNoControl)) ++traces;
    }
    EXPECT_EQ(traces, expectedTraces[i]) << "step " << i;
    EXPECT_EQ(state(), steps[i].after) << "step " << i;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(SwcFadeAndBreakController, TheReplacedControlIsTheOneCalled) {
  startWithControl();
  TCalls otherCalls;
  vyxtest::CUpperShaftControlDouble other{otherCalls};
  // The pointer is looked up when an action runs, so a change between start and request takes
  // effect with the next event.
  controller->setUpperShaftControl(&other);
  EXPECT_EQ(controller->getUpperShaftControl(), &other);
  controller->postStopBottom();
  runQueued();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(otherCalls, TCalls{"stopBottom(false)"});
  // Null is accepted and takes the control away. The next transition then calls neither double and
  // traces the absence.
  controller->setUpperShaftControl(nullptr);
  lines.clear();
  controller->postStopPositionReached();
  runQueued();
  EXPECT_EQ(otherCalls, TCalls{"stopBottom(false)"});
  EXPECT_TRUE(lines.has(kNoControl));
}

TEST_F(SwcFadeAndBreakController, ASecondStartIsRefusedAndTraced) {
  ASSERT_TRUE(controller->startBehavior());
  EXPECT_FALSE(controller->startBehavior());
  EXPECT_TRUE(lines.has(" CSwcFadeAndBreakController::startBehavior() failed !!!"));
}

}  // namespace
}  // namespace swc_fade_and_break_controller_test
