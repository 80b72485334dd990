// The UI statecharts on virtual time: phases confirmed through tokens once
// the object's children have let go, start and terminate only where the
// chart takes them, failures back to `uninitialized`, and bus messages
// received only while the object is initialized.
#include "ui/framework/uici/ui_reactive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "support/trace_capture.h"
#include "ui/framework/uici/uici_trace.h"

namespace ui_reactive_test {
namespace {

using UICI::CUIConfirmationToken;
using UICI::CUIConfirmationTokenPtr;

// A child that confirms late: it keeps the copy it was handed.
class CLateChild final : public UICI::IUIThing {
 public:
  // A phase stays open as long as a copy of its token exists. Storing one here lets a test decide
  // when the phase ends, or report a failure through it first.
  void initialize(CUIConfirmationTokenPtr token) override { kept = token; }
  void deinitialize(CUIConfirmationTokenPtr token) override { kept = token; }
  CUIConfirmationTokenPtr kept;
};

// The work of each phase goes to the children; the counts say what ran.
template <class Base>
class CCounting : public Base {
 public:
  // The count is raised before the token goes on to the children. The token is passed by value, so
  // if no child keeps a copy the last one is gone once this call is over, and the phase confirms
  // by itself.
  void activate(CUIConfirmationTokenPtr token) override {
    ++activations;
    this->getContainer().initialize(token);
  }
  void deactivate(CUIConfirmationTokenPtr token) override {
    ++deactivations;
    this->getContainer().deinitialize(token);
  }
  // The base call has to stay, since it is what starts the children.
  void startRunMode() override {
    ++starts;
    Base::startRunMode();
  }
  void terminateChildren() override {
    ++terminations;
    Base::terminateChildren();
  }
  // These are raised on the object's thread and read by the test's thread, hence atomic.
  std::atomic<int> activations{0}, deactivations{0}, starts{0}, terminations{0};
};

using CTestReactive = CCounting<UICI::IUIReactive>;

class CTestHandler final : public CCounting<UICI::IUIReactiveAndMsgHandler> {
 public:
  CTestHandler() { enableMsgType(MSBI::eMsgSrcCommand, true); }
  // A handler that ends while subscribed takes itself off the bus, so no message is delivered to a
  // dead object.
  ~CTestHandler() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "test"; }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override {
    commands += std::to_string(msg.getCommand());
    // Noted inside the delivery, because the current thread can be told only there. The fixture
    // sets the thread to compare with.
    onUIThread = oxf::OMThread::getCurrentThread() == thread;
  }
  std::string commands;
  bool onUIThread = false;
  oxf::OMThread* thread = nullptr;
};

class UIReactive : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    thread_ = std::make_unique<oxf::OMThread>("WinThread");
    ASSERT_TRUE(thread_->start());
  }
  void TearDown() override {
    // Events still queued are worked off while the thread exists; ending it first would leave them
    // undelivered.
    oxf::VirtualClock::drain();
    thread_->end();
    ChannelRuntime::TearDown();
  }
  template <class T>
  void startOnThread(T& object) {
    // The drain lets the chart settle in its first state, so a test can read the state name right
    // after this call.
    ASSERT_TRUE(object.startBehavior(thread_.get()));
    oxf::VirtualClock::drain();
  }
  void initialize(UICI::IUIThing& object) {
    // The recorder's token is wrapped in the one given to the object, so its done count rises when
    // the phase is confirmed. Initializing and deinitializing raise the same count.
    object.initialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(phase.token(), nullptr)));
    oxf::VirtualClock::drain();
  }
  void deinitialize(UICI::IUIThing& object) {
    object.deinitialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(phase.token(), nullptr)));
    oxf::VirtualClock::drain();
  }
  static void letGo(CLateChild& child) {
    // Dropping the last copy triggers the confirmation, which the chart takes as an event. Without
    // the drain the state would be read too early.
    child.kept.reset();
    oxf::VirtualClock::drain();
  }

  std::unique_ptr<oxf::OMThread> thread_;
  vyxtest::CPhaseRecorder phase;
};

TEST_F(UIReactive, AnActivationKeepingNoTokenReachesInitializedAndConfirmsTheCaller) {
  CTestReactive object;
  startOnThread(object);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_uninitialized");
  initialize(object);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
  EXPECT_EQ(object.activations, 1);
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(object.getPendingConfirmation(), UICI::IUIReactive::ePendingNone);
}

TEST_F(UIReactive, TwoLateChildrenHoldInitializingUntilTheSecondLetsGo) {
  // The children are declared before the object, so they are destroyed after it and its container
  // does not outlive what it points to.
  CLateChild first, second;
  CTestReactive object;
  object.getContainer().addThing(&first);
  object.getContainer().addThing(&second);
  startOnThread(object);
  initialize(object);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initializing");
  EXPECT_EQ(object.getPendingConfirmation(), UICI::IUIReactive::ePendingInitialize);
  // Each child holds a copy of the same token. After this one goes the second still keeps the
  // phase open, so neither the state nor the count may move.
  letGo(first);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initializing");
  EXPECT_EQ(phase.done, 0);
  letGo(second);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
  EXPECT_EQ(phase.done, 1);
}

TEST_F(UIReactive, AStartBeforeTheConfirmationIsDiscarded) {
  CLateChild child;
  CTestReactive object;
  object.getContainer().addThing(&child);
  startOnThread(object);
  initialize(object);
  // The chart takes no start while initializing, and it does not keep it for later either: after
  // the confirmation the object rests in initialized with 0 starts.
  object.start();
  oxf::VirtualClock::drain();
  letGo(child);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
  EXPECT_EQ(object.starts, 0);
}

TEST_F(UIReactive, ASecondStartIsDiscardedInStarted) {
  CTestReactive object;
  startOnThread(object);
  initialize(object);
  object.start();
  // Both events are sent before the drain. The first moves the chart to started, and the second
  // finds it there and has no effect.
  object.start();
  oxf::VirtualClock::drain();
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_started");
  EXPECT_EQ(object.starts, 1);
}

TEST_F(UIReactive, TerminateWhileReadyIsDiscardedAndEndsTheBehaviourOnlyWhenUninitialized) {
  CTestReactive object;
  startOnThread(object);
  initialize(object);
  // In initialized the event is dropped; the same call further down, after the deinitialization,
  // ends the behaviour.
  object.terminate();
  oxf::VirtualClock::drain();
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
  EXPECT_EQ(object.terminations, 0);
  deinitialize(object);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_uninitialized");
  EXPECT_EQ(object.deactivations, 1);
  // One confirmation comes from the initialization and one from the deinitialization.
  EXPECT_EQ(phase.done, 2);
  object.terminate();
  oxf::VirtualClock::drain();
  EXPECT_EQ(object.terminations, 1);
  EXPECT_TRUE(object.isBehaviorEnded());
}

TEST_F(UIReactive, APhaseOutOfPlaceIsDiscardedAndConfirmedAtOnce) {
  CTestReactive object;
  startOnThread(object);
  // The object is still uninitialized, so there is nothing to undo. The token is let go at once
  // all the same, or a caller waiting for it would hang.
  deinitialize(object);
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(object.deactivations, 0);
  initialize(object);
  initialize(object);
  EXPECT_EQ(object.activations, 1);
  // One for the misplaced deinitialization, one for the real initialization and one for the
  // repeated one, while the activation ran once.
  EXPECT_EQ(phase.done, 3);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
}

TEST_F(UIReactive, AFailedInitializationReturnsToUninitializedAndMayBeRepeated) {
  CLateChild child;
  CTestReactive object;
  object.getContainer().addThing(&child);
  startOnThread(object);
  initialize(object);
  // The failure is only noted on the token; the phase ends when the child lets its copy go, and
  // the chart then returns to uninitialized instead of going on.
  child.kept->confirmFatalError();
  letGo(child);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_uninitialized");
  // The child is handed a new token here, so the earlier failure does not stick and the second
  // attempt succeeds.
  initialize(object);
  letGo(child);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_initialized");
  EXPECT_EQ(object.activations, 2);
}

TEST_F(UIReactive, AFailureWhileUninitializingLeavesTheObjectThere) {
  CLateChild child;
  CTestReactive object;
  object.getContainer().addThing(&child);
  startOnThread(object);
  initialize(object);
  letGo(child);
  deinitialize(object);
  // Unlike a failed initialization this has no way back: the chart stays in uninitializing even
  // after the token is gone.
  child.kept->confirmFatalError();
  letGo(child);
  EXPECT_STREQ(object.getLifeStateName(), "IUIReactive_uninitializing");
}

TEST_F(UIReactive, TheConfirmationIsTracedAtInfoOfUICI) {
  vyxtest::CTraceCapture trace;
  CTestReactive object;
  startOnThread(object);
  initialize(object);
  EXPECT_EQ(trace.count("IUIReactive::onUIConfirmDone"), 0u) << "the source stands at warning";
  // The level is raised only after the first confirmation, so the single line captured belongs to
  // the deinitialization.
  UICI::getTraceSource().setLevel(TCSI::eTraceInfo);
  deinitialize(object);
  // The trace source is shared, so its level is put back before the checks, one of which can leave
  // the test early.
  UICI::getTraceSource().resetLevel();
  EXPECT_EQ(trace.count("IUIReactive::onUIConfirmDone", TCSI::eTraceInfo), 1u);
  // Guards the access to the first line below.
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0], "UICI/Info/Default> IUIReactive::onUIConfirmDone");
}

// A child behaviour that notes the thread it is started on.
class CChildBehavior final : public UICI::IUIBehavior {
 public:
  bool startBehavior(oxf::OMThread* thread) override {
    startedOn.push_back(thread);
    return true;
  }
  void start() override { ++starts; }
  std::vector<oxf::OMThread*> startedOn;
  int starts = 0;
};

TEST_F(UIReactive, TheChildrenAreStartedOnTheSameThreadOnlyAfterTheObjectsOwnStart) {
  CChildBehavior child;
  CTestReactive object;
  object.getContainer().addThing(&child);
  startOnThread(object);
  EXPECT_EQ(child.startedOn, std::vector<oxf::OMThread*>{thread_.get()});
  // The refused second call must not reach the children either, so the child's list still has one
  // entry.
  EXPECT_FALSE(object.startBehavior(thread_.get())) << "started already";
  EXPECT_EQ(child.startedOn.size(), 1u);
  initialize(object);
  object.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(child.starts, 1) << "the default start of a run mode starts the children";
}

TEST_F(UIReactive, WithoutAMessageBusTheRelationsDoNotResolve) {
  // This fixture starts no message bus; the same call succeeds in the handler fixture below, where
  // one runs.
  CTestHandler handler;
  EXPECT_FALSE(handler.resolveRelations());
}

TEST_F(UIReactive, AnEventTheQueueRefusesAsserts) {
  oxf::OMThread full("full", 0, 0, 1);  // not started: its one place stays taken
  CTestReactive object;
  ASSERT_TRUE(object.startBehavior(&full));
  // The start takes the only place in the queue of a thread that is not yet running, so the
  // terminate that follows is refused.
  object.start();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { object.terminate(); }), "uici/iuireactive");
  // Starting the thread now lets it work off the queued start before it is ended.
  ASSERT_TRUE(full.start());
  oxf::VirtualClock::drain();
  full.end();
}

class UIReactiveAndMsgHandler : public UIReactive {
 protected:
  void SetUp() override {
    UIReactive::SetUp();
    bus_.start();
    handler.thread = thread_.get();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // This has to happen while the bus is still running. The handler is a member and is destroyed
    // only after TearDown, too late for its own destructor to do it.
    if (handler.isSubscribed()) handler.unsubscribe();
    bus_.stop();
    UIReactive::TearDown();
  }
  void send(std::int32_t command) {
    // The bus takes over the new message, so the sender does not release it.
    bus_.bus().send(new MSBI::CMsgSrcCommand(command));
    oxf::VirtualClock::drain();
  }

  vyxtest::CMsgBusRuntime bus_;
  CLateChild child;  // outlives the handler, whose end terminates it
  CTestHandler handler;
};

TEST_F(UIReactiveAndMsgHandler, MessagesReachTheHandlerOnItsThreadOnlyWhileItIsInitialized) {
  EXPECT_TRUE(handler.resolveRelations());
  startOnThread(handler);
  EXPECT_STREQ(handler.getLifeStateName(), "IUIReactiveAndMsgHandler_uninitialized");
  send(0);
  EXPECT_EQ(handler.commands, "") << "not subscribed yet";
  initialize(handler);
  EXPECT_TRUE(handler.isSubscribed());
  send(1);
  EXPECT_EQ(handler.commands, "1");
  EXPECT_TRUE(handler.onUIThread);
  // The child joins after the initialization, so it holds back only the deinitialization and
  // leaves the handler in the middle of it.
  handler.getContainer().addThing(&child);
  deinitialize(handler);
  EXPECT_STREQ(handler.getLifeStateName(), "IUIReactiveAndMsgHandler_uninitializing");
  // The handler is still uninitializing here, and the command 2 must not be added to its text.
  send(2);
  EXPECT_EQ(handler.commands, "1") << "dropped while deinitializing";
  letGo(child);
  EXPECT_FALSE(handler.isSubscribed());
  EXPECT_STREQ(handler.getLifeStateName(), "IUIReactiveAndMsgHandler_uninitialized");
}

TEST_F(UIReactiveAndMsgHandler, ASecondInitializationIsDiscardedAndLeavesOneSubscription) {
  startOnThread(handler);
  initialize(handler);
  initialize(handler);
  EXPECT_EQ(phase.done, 2);
  send(5);
  // A second subscription would deliver the message twice and give "55".
  EXPECT_EQ(handler.commands, "5");
  EXPECT_EQ(handler.activations, 1);
}

TEST_F(UIReactiveAndMsgHandler, ADroppedMessageGivesUpItsReference) {
  startOnThread(handler);
  initialize(handler);
  handler.getContainer().addThing(&child);
  deinitialize(handler);
  auto* msg = new MSBI::CMsgSrcCommand(3);
  // The extra reference keeps the message alive after the bus and the handler are done with it, so
  // its count can still be read.
  msg->addRef();
  bus_.bus().send(msg);
  oxf::VirtualClock::drain();
  EXPECT_EQ(msg->getRefCount(), 1) << "only the test's own reference is left";
  msg->release();
  // Ends the open phase, so the handler is uninitialized again before TearDown.
  letGo(child);
}

TEST_F(UIReactiveAndMsgHandler, AFailedInitializationLeavesItUnsubscribed) {
  handler.getContainer().addThing(&child);
  startOnThread(handler);
  initialize(handler);
  child.kept->confirmFatalError();
  // Letting go ends the failed phase, and by then the handler must be off the bus: the command 4
  // sent below leaves its text empty.
  letGo(child);
  EXPECT_FALSE(handler.isSubscribed());
  EXPECT_STREQ(handler.getLifeStateName(), "IUIReactiveAndMsgHandler_uninitialized");
  send(4);
  EXPECT_EQ(handler.commands, "");
}

}  // namespace
}  // namespace ui_reactive_test
