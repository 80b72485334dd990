// The windows of the shaft: their geometry, what each crossing of an edge
// reports, what a registration answers, and how a minimum time becomes a
// speed limit.
#include "maindrive/ums/window_encoder_manager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "maindrive/umsi/window_manager.h"
#include "platform/oxf/virtual_clock.h"
#include "maindrive/ums/ums_trace.h"
#include "maindrive/ums/ums_fixture.h"
#include "support/assertion_catcher.h"
#include "support/string_log.h"
#include "support/test_io_points.h"
#include "support/trace_capture.h"

namespace window_encoder_manager_test {
namespace {

using UMS::CManager2Encoder;
using UMS::CWindowEncoderManager;

// Writes each notification as "<tag><window> <in|out> <direction> <window time in us>", for
// example "Mid in 1 0". The time stays 0 for a window without a minimum time, which is why most
// expected lines end in 0.
class CWindowLog final : public UMS::CWindowCB {
 public:
  // The tag goes in front of the window name without a separator, so a caller who wants one puts
  // it into the tag ("2:" or "new ").
  explicit CWindowLog(std::string tag = "") : tag_(std::move(tag)) {}
  void onWindow(const std::string& name, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList*) override {
    log.add(tag_ + name + (inWindow ? " in " : " out ") + std::to_string(direction) + " " +
            std::to_string(windowTimeUs));
  }
  vyxtest::CStringLog log;

 private:
  std::string tag_;
};

// Records what the manager tells the minimum-time side. A window reports "on" when its first
// callback makes it active and "off" when the last one leaves, so the log also shows whether
// activations pair up.
class CMinTimes final : public UMS::CMinTimeCB {
 public:
  void onWindowActivated(CManager2Encoder& window) override { log.add("on " + window.getName()); }
  void onWindowDeactivated(CManager2Encoder& window) override { log.add("off " + window.getName()); }
  void onNewTimeSet(CManager2Encoder& window) override {
    log.add("time " + window.getName() + " " + std::to_string(window.getMinTimeUs()));
  }
  vyxtest::CStringLog log;
};

// Both bounds belong to the window. A start above the stop means that the window runs over
// position 0: 140 to 3 covers 140 .. 143 and 0 .. 3.
struct SWindow {
  const char* name;
  std::uint32_t start;
  std::uint32_t stop;
};

// EncoderSize 144 and a window of each shape.
class ShaftWindows : public vyxtest::ChannelRuntime {
 protected:
  // The widths follow from (stop - start + 144) % 144 + 1: Wrap 8, Mid 36, Full 144, Low 11, One
  // 1. The edges are created last, because createEdges binds the windows added up to then.
  void SetUp() override {
    ChannelRuntime::SetUp();
    UMS::getTraceSource().resetLevel();
    ums = &thread("UMS", 13);
    manager = makeOn<CWindowEncoderManager>(*ums, ums->getReactiveThread());
    manager->setMinTimeCB(&minTimes);
    for (const SWindow& w : {SWindow{"Wrap", 140, 3}, SWindow{"Mid", 36, 71}, SWindow{"Full", 10, 9},
                             SWindow{"Low", 0, 10}, SWindow{"One", 20, 20}}) {
      manager->addWindow(w.name, std::make_unique<CWindowEncoderManager::CWindow2Encoder>(w.start, w.stop));
    }
    // A trigger has a single position and a single edge, here 100, instead of an entry and an
    // exit.
    manager->addWindow("Trig", std::make_unique<CWindowEncoderManager::CTrigger2Encoder>(100));
    manager->setPoints(&position, &direction, &moving);
    manager->createEdges(144);
  }
  // The manager goes first, while the thread it was made on still exists. For a derived fixture
  // that has already reset it, the reset does nothing.
  void TearDown() override {
    manager.reset();
    UMS::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
  }
  // The shaft crosses the edge: the point reads the position it left the
  // shaft at.
  void cross(std::uint32_t edge, bool forward) {
    // An edge lies between two positions: forward over 36 leaves the shaft at 36, backward over it
    // at 35, and backward over 0 at 143. The position is set before the edge is consumed, and
    // consumeEdge is called directly, so the notification is in the log when this returns.
    position.position = static_cast<std::int32_t>(forward ? edge : (edge + 143) % 144);
    manager->consumeEdge(edge, forward);
  }
  // Synchronises without going through the sync mark. This alone reports nothing to callbacks
  // already registered; the evaluation of the active windows belongs to the sync callback, tested
  // in ReportedWindows.
  void sync(std::int32_t at) {
    position.position = at;
    manager->setSynchronized(true);
  }
  // The answer to a registration takes its direction from these two points. A crossing takes it
  // from the flag passed with the edge, so tests that only cross edges need not call this.
  void turning(bool forward) {
    moving.value = 1;
    direction.value = forward ? 1 : 0;
  }

  vyxtest::CRunner* ums = nullptr;
  vyxtest::CTestMachinePosition position;
  vyxtest::CTestDigitalInput direction;
  vyxtest::CTestDigitalInput moving;
  CMinTimes minTimes;
  // Works on the addresses of the points and of minTimes above, so those must outlive it.
  std::unique_ptr<CWindowEncoderManager> manager;
  CWindowLog log;
};

// Checks geometry and watching together, window by window. The shaft is never synchronised here:
// activation and the marking of positions do not depend on the sync.
TEST_F(ShaftWindows, AWindowCoversItsRangeAndIsWatchedAtItsEntryAndExitEdges) {
  struct SCase {
    const char* name;
    std::uint32_t width;
    std::set<std::int32_t> edges;
    std::vector<std::uint32_t> inside;
    std::vector<std::uint32_t> outside;
  };
  // The exit edge is the stop plus one, since the stop still belongs to the window: Mid ends at 71
  // and is left at 72, Wrap ends at 3 and is left at 4. Even One, a single position wide, has two
  // edges, 20 and 21.
  const SCase cases[] = {
      {"Wrap", 8, {140, 4}, {140, 143, 0, 3}, {139, 4, 70}},
      {"Mid", 36, {36, 72}, {36, 50, 71}, {35, 72, 0}},
      {"One", 1, {20, 21}, {20}, {19, 21}},
      {"Low", 11, {0, 11}, {0, 10}, {143, 11}},
  };
  for (const SCase& c : cases) {
    CManager2Encoder& window = manager->findWindow(c.name);
    EXPECT_EQ(window.getWidth(), c.width) << c.name;
    for (std::uint32_t p : c.inside) EXPECT_TRUE(window.contains(p)) << c.name << " " << p;
    for (std::uint32_t p : c.outside) EXPECT_FALSE(window.contains(p)) << c.name << " " << p;
    EXPECT_TRUE(position.enabled.empty()) << "inactive windows are not watched";
    log.registerAtWindow(window, true, false, nullptr);
    EXPECT_TRUE(window.isActive());
    // Each edge is reached forward at its position, backward at the one
    // before.
    std::set<std::int32_t> marked;
    // Edge 36 marks 36 and 35, and edge 0 of Low marks 0 and 143. Marks may coincide: One has
    // edges 20 and 21 but marks just 19, 20 and 21, hence a set.
    for (std::int32_t edge : c.edges) {
      EXPECT_TRUE(manager->getEdge(static_cast<std::uint32_t>(edge)).isInterruptEnabled()) << c.name << edge;
      marked.insert(edge);
      marked.insert((edge + 143) % 144);
    }
    EXPECT_EQ(position.enabled, marked) << c.name;
    log.registerAtWindow(window, false, false, nullptr);
    EXPECT_FALSE(window.isActive());
    // With the last callback gone no position may stay marked, or the next window's comparison
    // would find leftovers.
    EXPECT_TRUE(position.enabled.empty()) << c.name;
  }
  EXPECT_EQ(minTimes.log.take(), (std::vector<std::string>{"on Wrap", "off Wrap", "on Mid", "off Mid", "on One",
                                                           "off One", "on Low", "off Low"}));
}

// From 10 to 9 the entry edge and the exit edge fall on the same position, 10, so there is no
// crossing to report. The state needs no shaft position either, and can be told before the sync;
// the direction is 0 because the shaft was not set turning.
TEST_F(ShaftWindows, AWindowAroundTheWholeRevolutionIsAlwaysEnteredAndNeverWatched) {
  log.setManager(manager.get());
  log.registerWindow("Full", true, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{"Full in 0 0"}) << "even before the sync";
  EXPECT_TRUE(position.enabled.empty());
  EXPECT_EQ(manager->findWindow("Full").getWidth(), 144u);
  EXPECT_TRUE(manager->findWindow("Full").isInWindow());
}

// Runs the crossings in sequence on three windows registered at once. The comparison with a single
// line also shows that the two windows whose edge it is not stay silent.
TEST_F(ShaftWindows, EachCrossingReportsTheWindowStateInTheDirectionOfTravel) {
  struct SCase {
    const char* window;
    std::uint32_t edge;
    bool forward;
    const char* reported;
  };
  // The same edge means opposite things by direction. Backward over 72 the shaft arrives at 71,
  // inside Mid; backward over 36 it arrives at 35, outside.
  const SCase cases[] = {
      {"Mid", 36, true, "Mid in 1 0"},    {"Mid", 72, true, "Mid out 1 0"},   {"Mid", 72, false, "Mid in -1 0"},
      {"Mid", 36, false, "Mid out -1 0"}, {"Wrap", 140, true, "Wrap in 1 0"}, {"Wrap", 4, true, "Wrap out 1 0"},
      {"Wrap", 4, false, "Wrap in -1 0"}, {"Wrap", 140, false, "Wrap out -1 0"},
      // Backward over edge 0 the shaft is at 143, outside 0 .. 10.
      {"Low", 11, false, "Low in -1 0"},  {"Low", 0, false, "Low out -1 0"},
  };
  log.setManager(manager.get());
  sync(50);
  for (const char* name : {"Mid", "Wrap", "Low"}) log.registerWindow(name, true, false);
  for (const SCase& c : cases) {
    cross(c.edge, c.forward);
    EXPECT_EQ(log.log.take(), std::vector<std::string>{c.reported}) << c.window << " " << c.edge;
  }
}

// An edge before the sync is dropped, not kept for later: after the sync the log holds the exit at
// 72 and nothing of the earlier crossing at 36.
TEST_F(ShaftWindows, EdgesReachNoWindowBeforeTheSync) {
  log.setManager(manager.get());
  log.registerWindow("Mid", true, true);
  cross(36, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{});
  sync(36);
  cross(72, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{"Mid out 1 0"});
}

// The third argument of registerWindow asks for the present state. Position 40 lies in 36 .. 71
// and the shaft turns backward, which gives "in -1".
TEST_F(ShaftWindows, ARegistrationIsAnsweredWithTheStateOnlyOnceSynchronised) {
  CWindowLog second("2:");
  log.setManager(manager.get());
  second.setManager(manager.get());
  turning(false);
  log.registerWindow("Mid", true, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{}) << "no state before the sync";
  sync(40);
  second.registerWindow("Mid", true, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{"Mid in -1 0"}) << "every callback hears it";
  EXPECT_EQ(second.log.take(), std::vector<std::string>{"2:Mid in -1 0"});
  moving.value = 0;
  // The callback is already held by the window, so this call changes nothing and, with the last
  // argument false, stays without an answer.
  second.registerWindow("Mid", true, false);
  EXPECT_EQ(second.log.take(), std::vector<std::string>{}) << "not asked for";
}

// Registrations are not counted. After two of them one crossing gives one line, and a single
// deregistration deactivates the window and removes its marks.
TEST_F(ShaftWindows, ACallbackRegisteredTwiceIsHeldOnceAndLeavesAtOnce) {
  log.setManager(manager.get());
  sync(0);
  log.registerWindow("Mid", true, false);
  log.registerWindow("Mid", true, false);
  EXPECT_EQ(manager->findWindow("Mid").getCallbackCount(), 1u);
  cross(36, true);
  EXPECT_EQ(log.log.take(), std::vector<std::string>{"Mid in 1 0"});
  log.registerWindow("Mid", false, false);
  EXPECT_FALSE(manager->findWindow("Mid").isActive());
  EXPECT_TRUE(position.enabled.empty());
}

// A callback that, from its notification, takes a later callback out of the
// window and puts a new one in: the one taken out hears nothing more, the new
// one only the next crossing; the rest hear the crossing in order. The same
// with few callbacks on the window and with many.
TEST_F(ShaftWindows, ACallbackChangingTheWindowsCallbacksChangesOnlyTheNextCrossing) {
  // Changes the window's callbacks while the window is still notifying them. It acts on entries
  // alone, so the later exit at 72 runs with a fixed set of callbacks.
  class CChanging final : public UMS::CWindowCB {
   public:
    void onWindow(const std::string&, bool inWindow, std::int32_t, std::int32_t,
                  UMSI::CWindow2ReceiverList*) override {
      if (!inWindow) return;
      leaving->registerWindow("Mid", false, false);
      joining->registerWindow("Mid", true, false);
    }
    UMS::CWindowCB* leaving = nullptr;
    UMS::CWindowCB* joining = nullptr;
  };
  for (const std::size_t count : {std::size_t{3}, std::size_t{12}}) {
    SCOPED_TRACE(count);
    std::vector<std::unique_ptr<CWindowLog>> logs;
    for (std::size_t i = 0; i < count; ++i) logs.push_back(std::make_unique<CWindowLog>(std::to_string(i) + " "));
    CWindowLog joining("new ");
    CChanging changing;
    changing.leaving = logs.back().get();
    changing.joining = &joining;
    // The logs get their manager in the next loop; a callback needs one before it can register a
    // window by name.
    for (UMS::CWindowCB* callback : std::initializer_list<UMS::CWindowCB*>{&changing, &joining}) {
      callback->setManager(manager.get());
    }
    for (auto& l : logs) l->setManager(manager.get());
    sync(0);
    // Registered first, so that it is notified before the others. The callback it takes out is the
    // last in order and still has its notification ahead when it is removed.
    changing.registerWindow("Mid", true, false);
    for (auto& l : logs) l->registerWindow("Mid", true, false);
    cross(36, true);
    // Stops one short of the end: with 3 callbacks, logs 0 and 1 heard the entry, while the last
    // one was taken out before its turn.
    for (std::size_t i = 0; i + 1 < count; ++i) {
      EXPECT_EQ(logs[i]->log.take(), std::vector<std::string>{std::to_string(i) + " Mid in 1 0"});
    }
    EXPECT_TRUE(logs.back()->log.take().empty());
    EXPECT_TRUE(joining.log.take().empty());
    cross(72, true);
    EXPECT_EQ(joining.log.take(), std::vector<std::string>{"new Mid out 1 0"});
    EXPECT_TRUE(logs.back()->log.take().empty());
    // Empties the window for the next round. The last log has already left, and deregistering it
    // once more is accepted.
    changing.registerWindow("Mid", false, false);
    joining.registerWindow("Mid", false, false);
    for (auto& l : logs) l->registerWindow("Mid", false, false);
    // Lets the second round begin unsynchronised like the first, with its own sync(0).
    manager->setSynchronized(false);
  }
}

// The first line is the answer to the registration: at position 0 the shaft is not at the trigger,
// so "out". After that crossings report "in" in both directions and never an "out", so entries and
// exits do not alternate here as they do for a window.
TEST_F(ShaftWindows, ATriggerReportsEveryCrossingAsAnEntry) {
  log.setManager(manager.get());
  sync(0);
  turning(true);
  log.registerWindow("Trig", true, true);
  // One edge at 100 needs two marks: 100 is reached forward, 99 backward.
  EXPECT_EQ(position.enabled, (std::set<std::int32_t>{99, 100}));
  cross(100, true);
  cross(100, true);
  cross(100, false);
  EXPECT_EQ(log.log.take(),
            (std::vector<std::string>{"Trig out 1 0", "Trig in 1 0", "Trig in 1 0", "Trig in -1 0"}));
  EXPECT_FALSE(manager->findWindow("Trig").isInWindow());
  log.registerWindow("Trig", false, false);
  EXPECT_TRUE(position.enabled.empty());
}

// A window remembers its last state and traces an error when the next edge gives the same one. The
// state is unknown until the first edge after an early registration, so that edge is not compared.
TEST_F(ShaftWindows, TheSameStateOnTwoEdgesInARowIsTraced) {
  vyxtest::CTraceCapture capture;
  log.setManager(manager.get());
  log.registerWindow("Mid", true, false);
  // Registered before the sync, the window could not know it was entered.
  sync(50);
  cross(72, true);
  EXPECT_EQ(capture.count("zweimal Inwindow!"), 0u) << "registered before the sync, first edge";
  // Two exits in a row raise the trace as well, in spite of its wording. Its details are the
  // window, the edge, the start and the stop: Mid 72 36 71.
  cross(72, true);
  EXPECT_EQ(capture.count("UMS/Error/Default> zweimal Inwindow! "), 1u);
  EXPECT_EQ(capture.count(" Mid 72 36 71"), 1u);
  cross(36, true);
  cross(72, true);
  EXPECT_EQ(capture.count("zweimal Inwindow!"), 1u) << "in, then out";
}

// Covers the conversion in both directions. Mid is 36 of 144 positions, a quarter turn, which
// takes 15,000,000 / rpm microseconds.
TEST_F(ShaftWindows, AMinimumTimeBecomesTheWindowsMaximumSpeed) {
  CManager2Encoder& mid = manager->findWindow("Mid");
  // Set while nobody is registered: the time is discarded, but the brake flag is taken over.
  mid.setMinWindowTime(10000, true);
  EXPECT_EQ(mid.getMinTimeUs(), 0u) << "an inactive window keeps no time";
  EXPECT_TRUE(mid.isUseBrake());
  log.registerAtWindow(mid, true, false, nullptr);
  // Clears the "on Mid" entry of the registration, so that the comparison below sees the time
  // changes alone.
  minTimes.log.take();
  struct SCase {
    std::uint32_t givenUs;
    std::uint32_t minTimeUs;
    std::uint32_t maxSpeed;
  };
  // A given time other than 0 is raised by 2300 us: 10000 becomes 12300 and 7 becomes 2307. The
  // speed is rounded down to tens: 15,000,000 / 12300 is 1219 and gives 1210, 15,000,000 / 2307 is
  // 6501 and gives 6500. A time of 0 means no limit and gives the largest 32-bit signed value.
  for (const SCase& c : {SCase{10000, 12300, 1210}, SCase{0, 0, 2147483647}, SCase{7, 2307, 6500}}) {
    mid.setMinWindowTime(c.givenUs, false);
    EXPECT_EQ(mid.getMinTimeUs(), c.minTimeUs) << c.givenUs;
    EXPECT_EQ(mid.getMaxSpeed(), c.maxSpeed) << c.givenUs;
  }
  EXPECT_EQ(minTimes.log.take(), (std::vector<std::string>{"time Mid 12300", "time Mid 0", "time Mid 2307"}));
  // The reverse way, without the 2300 us: 15,000,000 / 1300 is 11538, rounded down to 11530. Speed
  // 0 would divide by zero and gives the largest value instead.
  mid.setMaxSpeed(1300, true);
  EXPECT_EQ(mid.getMinTimeUs(), 11530u) << "the time the window takes at that speed";
  mid.setMaxSpeed(0, true);
  EXPECT_EQ(mid.getMinTimeUs(), 2147483647u);
  EXPECT_EQ(mid.getMaxSpeed(), 0u);
  // Deactivation leaves the time in place; it is setting a time on an inactive window that has no
  // effect.
  log.registerAtWindow(mid, false, false, nullptr);
  EXPECT_EQ(mid.getMinTimeUs(), 2147483647u) << "kept while inactive";
  EXPECT_EQ(minTimes.log.take(), (std::vector<std::string>{"time Mid 11530", "time Mid 2147483647", "off Mid"}));
}

// The reported time depends on the commanded speed, not on the minimum time of 1000 us, whose
// presence merely switches the report on. It has to be set after the registration, since an
// inactive window would not keep it.
TEST_F(ShaftWindows, AWindowWithAMinimumTimeReportsItsTimeAtTheCommandedSpeed) {
  struct SCase {
    std::int32_t rpm;
    std::int32_t windowTimeUs;
  };
  log.setManager(manager.get());
  sync(0);
  log.registerWindow("Mid", true, false);
  manager->findWindow("Mid").setMinWindowTime(1000, true);
  bool forward = true;
  // For a quarter turn 1300 rpm gives 11530 us and 600 rpm gives 25000 us; at 0 rpm the window is
  // never passed, which is reported as the largest value.
  for (const SCase& c : {SCase{1300, 11530}, SCase{600, 25000}, SCase{0, 2147483647}}) {
    manager->setCurrentSpeed(c.rpm);
    cross(36, forward);
    // Crossing edge 36 forward and backward in turn makes entry and exit alternate, so no repeated
    // state is involved.
    forward = !forward;
    const std::vector<std::string> reported = log.log.take();
    ASSERT_EQ(reported.size(), 1u);
    // Compares the last field alone, because state and direction change from case to case.
    EXPECT_EQ(reported[0].substr(reported[0].rfind(' ') + 1), std::to_string(c.windowTimeUs)) << c.rpm;
  }
}

// A direct lookup has no window to return a reference to, so it traces the name and asserts. Names
// arriving in messages are treated more mildly, see the test in ReportedWindows.
TEST_F(ShaftWindows, AnUnknownWindowNameIsTracedAndStops) {
  vyxtest::CTraceCapture capture;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)manager->findWindow("Nowhere"); }),
            "ums/defaultconfig/cwindowencodermanager");
  EXPECT_EQ(capture.count("UMS/Error/Default> Unknown Window: Nowhere"), 1u);
}

// With 144 positions the last one is 143. The window itself accepts a stop of 144, as it does not
// know the encoder size; the check comes when createEdges binds it. A stored set is already
// refused when it is read.
TEST_F(ShaftWindows, AWindowOutsideTheRevolutionCannotBeBound) {
  CWindowEncoderManager other(manager->getReactiveThread());
  other.addWindow("Beyond", std::make_unique<CWindowEncoderManager::CWindow2Encoder>(3, 144));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { other.createEdges(144); }), "ums/defaultconfig/cmanager2encoder");
}

}  // namespace

namespace {

// The receiving end of the window messages, on a thread other than the manager's. Its lines have
// no window time: "Mid in 1".
class CSubscriber final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    log.add(message.getWindowName() + (message.isInWindow() ? " in " : " out ") +
            std::to_string(message.getDirection()));
  }
  vyxtest::CStringLog log;
};

// The manager as the system runs it: the position point reports on its own
// thread, window messages reach the subscribers of each window.
class ReportedWindows : public ShaftWindows {
 protected:
  // The order matters: the point manager must hold the three points under their names before the
  // manager is initialised on its own thread. The window manager and the point manager are global,
  // so states and points of an earlier test are cleared first.
  void SetUp() override {
    ShaftWindows::SetUp();
    MSGI::startMessageDelivery();
    UMSI::CWindowManager::instance().forgetLastStates();
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("IO_MachinePosition", &position);
    IOPI::getIOPointMGR()->registerIOPoint("diUmsAbDirection", &direction);
    IOPI::getIOPointMGR()->registerIOPoint("diSpeed2", &moving);
    ums->run([this] { manager->initialize(SYMI::TConfirmationTokenPtr()); });
    axis = &thread("FFY", 10);
    subscriber = makeOn<CSubscriber>(*axis);
  }
  // The subscriber and the manager are each destroyed on their own thread, and the point manager
  // goes after the encoder manager that works with its points.
  void TearDown() override {
    axis->run([this] { subscriber.reset(); });
    ums->run([this] { manager.reset(); });
    IOPI::deleteIOPointMGR();
    UMSI::CWindowManager::instance().forgetLastStates();
    ShaftWindows::TearDown();
  }
  // The point reports the positions the shaft arrives at.
  void arrive(std::uint32_t at, bool forward) {
    // Takes the position arrived at, not the edge: backward over edge 72 is arrive(71, false). The
    // call comes from the test's thread, so the messages can be expected after a drain.
    position.position = static_cast<std::int32_t>(at);
    manager->onPositionInterrupt(at, forward);
  }

  vyxtest::CRunner* axis = nullptr;
  std::unique_ptr<CSubscriber> subscriber;
};

// Follows one window from subscription to its end. Arriving at 72 forward leaves Mid, and arriving
// at 71 backward enters it again over the same edge.
TEST_F(ReportedWindows, ASubscriberHearsItsWindowsEdgesFromThePositionPoint) {
  sync(50);
  turning(true);
  axis->run([this] { subscriber->registerWindow("Mid", 0); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(subscriber->log.take(), std::vector<std::string>{"Mid in 1"}) << "the state at once, synchronised";
  arrive(72, true);
  oxf::VirtualClock::drain();
  arrive(71, false);
  oxf::VirtualClock::drain();
  arrive(50, true);  // no watched edge there
  oxf::VirtualClock::drain();
  EXPECT_EQ(subscriber->log.take(), (std::vector<std::string>{"Mid out 1", "Mid in -1"}));
  // The deregistration travels as a message too; the marks are gone only after the drain.
  axis->run([this] { subscriber->unregisterWindow("Mid"); });
  oxf::VirtualClock::drain();
  EXPECT_TRUE(position.enabled.empty());
  EXPECT_FALSE(manager->findWindow("Mid").isActive());
}

// Goes through the callback the position point holds for the sync mark, unlike sync(). This way
// the active windows are evaluated: at 40 the shaft is in Mid, so the subscriber hears "in"
// without any edge being crossed.
TEST_F(ReportedWindows, TheSyncMarkEvaluatesTheActiveWindowsAndSynchronises) {
  vyxtest::CTraceCapture capture;
  turning(true);
  axis->run([this] { subscriber->registerWindow("Mid", 0); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(subscriber->log.take(), std::vector<std::string>{}) << "no state before the sync";
  arrive(72, true);
  oxf::VirtualClock::drain();
  EXPECT_EQ(subscriber->log.take(), std::vector<std::string>{}) << "no edge before the sync";
  ASSERT_NE(position.syncCallback, nullptr);
  position.position = 40;
  position.syncCallback->onPositionInterrupt(40, true);
  oxf::VirtualClock::drain();
  EXPECT_TRUE(manager->isSynchronized());
  EXPECT_EQ(subscriber->log.take(), std::vector<std::string>{"Mid in 1"});
  EXPECT_EQ(capture.count("Second Sync Event!"), 0u);
  // A further mark while synchronised is traced as a warning; the first one must not be.
  position.syncCallback->onPositionInterrupt(40, true);
  oxf::VirtualClock::drain();
  EXPECT_EQ(capture.count("UMS/Warning/Default> Second Sync Event!"), 1u);
}

// The same unknown name that asserts in findWindow only leaves a trace here, so a subscriber's
// wrong name does not stop the drive's thread.
TEST_F(ReportedWindows, UnknownWindowNamesFromMessagesAreTracedAndIgnored) {
  vyxtest::CTraceCapture capture;
  axis->run([this] { subscriber->registerWindow("Nowhere", 5000); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(capture.count("UMS/Error/Default> Unknown Window: Nowhere"), 2u) << "registration and minimum time";
}

// About 31 positions per tick, as at 1300 rpm: every edge of windows spread
// round the circle arrives in travel order, entries and exits paired.
TEST_F(ReportedWindows, AtFullSpeedEveryEdgeArrivesInTravelOrder) {
  sync(0);
  turning(true);
  subscriber->setSynchronous(true);
  axis->run([this] {
    for (const char* name : {"Wrap", "Mid", "Low", "One"}) subscriber->registerWindow(name, 0);
  });
  oxf::VirtualClock::drain();
  // Drops the states sent in answer to the subscriptions. At position 0 the shaft is inside Wrap
  // and Low, and these lines are not edges.
  subscriber->log.take();
  for (bool forward : {true, false}) {
    std::map<std::string, bool> inside;
    for (const char* name : {"Wrap", "Mid", "Low", "One"}) inside[name] = manager->findWindow(name).isInWindow();
    std::uint32_t at = static_cast<std::uint32_t>(position.position);
    // Whole turns bring the shaft back to where it began, so the number of edges is exact and the
    // backward pass starts from the same position.
    for (std::uint32_t step = 0; step < 100 * 144; ++step) {
      at = forward ? (at + 1) % 144 : (at + 143) % 144;
      // The point interrupts at marked positions only. Some of these are marked for the other
      // direction, such as 35, which is an arrival without an edge when turning forward.
      if (position.enabled.count(static_cast<std::int32_t>(at)) != 0) arrive(at, forward);
      // Between two drains several edges arrive together: the first 31 steps forward from 0 pass
      // 4, 11, 20 and 21, of three different windows.
      if (step % 31 == 30) oxf::VirtualClock::drain();
    }
    oxf::VirtualClock::drain();
    std::size_t edges = 0;
    for (const std::string& line : subscriber->log.take()) {
      const std::string name = line.substr(0, line.find(' '));
      const bool in = line.find(" in ") != std::string::npos;
      EXPECT_NE(in, inside[name]) << line << ": entries and exits alternate";
      EXPECT_NE(line.find(forward ? " 1" : " -1"), std::string::npos) << line;
      inside[name] = in;
      ++edges;
    }
    // 100 turns, four windows, an entry and an exit each: 800 messages, none lost and none
    // doubled.
    EXPECT_EQ(edges, 100u * 4 * 2) << (forward ? "forward" : "backward");
  }
}

}  // namespace

namespace {

// The stored window set, as the factory gives it and as damaged input.
class StoredWindows : public umstest::MainDriveRuntime {
 protected:
  // Puts the text into the store and reads it with a new manager, without initialising it. A test
  // that reads again first resets the old manager on the UMS thread.
  bool readWith(const std::string& stored) {
    store.objects["UMS_WindowEncoderManager"] = stored;
    manager = makeOn<CWindowEncoderManager>(*ums, ums->getReactiveThread());
    return manager->readConfiguration();
  }
  void TearDown() override {
    ums->run([this] { manager.reset(); });
    umstest::MainDriveRuntime::TearDown();
  }
  std::unique_ptr<CWindowEncoderManager> manager;
};

// A name missing from the set would show up at run time as an unknown window, so the names are
// checked against the factory file here.
TEST_F(StoredWindows, TheFactorySetHoldsEveryWindowTheSystemSubscribesTo) {
  ASSERT_TRUE(readWith(umstest::factoryFile("UMS_WindowEncoderManager1.xml")));
  EXPECT_EQ(manager->getStoredEncoderSize(), 144u);
  for (const char* name :
       {"ASL_NeedlePositionDown", "ASL_NeedlePositionUp", "ASL_NeedlePositionUpFabric", "ASL_OneShot",
        "CCV_NeedleBottom", "CCV_NeedleTop", "EMC_NeedleStopTop", "EMM_MoveEnabledDefaultFabric",
        "EMM_MoveEnabledMediumFabric", "EMM_MoveEnabledThickFabric", "EMM_TriggeredMoveControl", "FFY_Enable", "FFY_SpeedLimit", "NPX_Enable",
        "LTO_ObservingTrigger", "UTO_ObservingTrigger", "MMP_SpeedMeasuring", "PG_NeedleDown", "PG_NeedleUp",
        "UMS_ExceptionStop", "UMS_ObserveHammer", "USC_Kickback", "USC_NeedleStopBottom", "USC_NeedleStopTop",
        "USCT_BigWindow", "LMS_ReadPosition", "MAC_Stitchcounter"}) {
    EXPECT_TRUE(manager->hasWindow(name)) << name;
  }
  EXPECT_EQ(manager->findWindow("FFY_Enable").getStart(), 100u);
  EXPECT_EQ(manager->findWindow("LMS_ReadPosition").getStop(), 36u) << "a trigger's Stop follows its Start";
  registerPoints();
  ums->run([this] { manager->initialize(SYMI::TConfirmationTokenPtr()); });
  // The stored size is known after the reading; this one, the size in use, is asked for after the
  // initialisation.
  EXPECT_EQ(manager->getEncoderSize(), 144u);
  EXPECT_EQ(manager->findWindow("USC_NeedleStopTop").getWidth(), 9u);
  EXPECT_EQ(manager->findWindow("EMM_TriggeredMoveControl").getWidth(), 37u) << "the embroidery speed estimate's";
}

// The regulator sets its speed only in the frames after the needle left the
// fabric and before it reached the top (the window entered last is the one
// above the fabric): a quarter turn, entered after the needle-down window.
// Its single stitch stops in a window, not at a trigger, so that the last
// turn keeps its speed and the needle stands at the top.
TEST_F(StoredWindows, TheRegulatorsWindowsGiveItAQuarterTurnAboveTheFabricAndAWindowToStopAStitchIn) {
  ASSERT_TRUE(readWith(umstest::factoryFile("UMS_WindowEncoderManager1.xml")));
  registerPoints();
  ums->run([this] { manager->initialize(SYMI::TConfirmationTokenPtr()); });
  const std::uint32_t size = manager->getEncoderSize();
  // Positions travelled forward from one to the other, over 0 if need be: from 140 to 4 it is (4 +
  // 144 - 140) % 144 = 8. Adding the size first keeps the unsigned difference from going below
  // zero.
  const auto ahead = [size](std::uint32_t from, std::uint32_t to) { return (to + size - from) % size; };
  const auto contains = [](const CManager2Encoder& w, std::uint32_t p) {
    // A window running over 0 needs the second form: 140 .. 4 holds 143 because it is not below
    // the start, and 2 because it is not above the stop.
    return w.getStart() <= w.getStop() ? w.getStart() <= p && p <= w.getStop() : p >= w.getStart() || p <= w.getStop();
  };
  const CManager2Encoder& down = manager->findWindow("ASL_NeedlePositionDown");
  const CManager2Encoder& aboveFabric = manager->findWindow("ASL_NeedlePositionUpFabric");
  const CManager2Encoder& up = manager->findWindow("ASL_NeedlePositionUp");
  EXPECT_EQ(ahead(aboveFabric.getStart(), up.getStart()), size / 4) << "a quarter turn above the fabric";
  // Going forward from the needle-down entry, the window above the fabric must be entered before
  // the up window, or the last window entered would not be the one the regulator waits for.
  EXPECT_LT(ahead(down.getStart(), aboveFabric.getStart()), ahead(down.getStart(), up.getStart()))
      << "entered between the needle-down and the up window";
  const CManager2Encoder& oneShot = manager->findWindow("ASL_OneShot");
  const CManager2Encoder& top = manager->findWindow("USC_NeedleStopTop");
  EXPECT_GT(oneShot.getWidth(), top.getWidth()) << "a window to stop in at the single stitch's speed";
  EXPECT_TRUE(contains(oneShot, top.getStart()) && contains(oneShot, top.getStop())) << "the needle at the top";
}

// Each set is refused as a whole: the reading answers false, names the reason in the trace and, in
// the cases of the table, keeps no window.
TEST_F(StoredWindows, AWindowSetThatCannotBeUsedFailsTheReadingWithATrace) {
  struct SCase {
    const char* what;
    std::string size;
    std::string window;
    const char* line;
  };
  // Valid positions run from 0 to the size less one, so both a stop of 144 with size 144 and a
  // start of 10 with size 10 are one too far.
  const SCase cases[] = {
      {"size 0", "0", "<Start>1 </Start><Stop>2 </Stop>", "readConfiguration: EncoderSize 0"},
      {"stop beyond", "144", "<Start>1 </Start><Stop>144 </Stop>", "readConfiguration: window A beyond EncoderSize 144"},
      {"start beyond", "10", "<Start>10 </Start><Stop>2 </Stop>", "readConfiguration: window A beyond EncoderSize 10"},
  };
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture capture;
    const std::string stored = "<root>\n<UMS_WindowEncoderManager ID=\"1\">\n<EncoderSize>" + c.size +
                               " </EncoderSize>\n<Windows>\n<e><Key>A</Key><Value v=\"UMS_Window2Encoder\">" +
                               c.window + "</Value></e>\n</Windows>\n</UMS_WindowEncoderManager>\n</root>\n";
    EXPECT_FALSE(readWith(stored)) << c.what;
    EXPECT_EQ(capture.count(std::string("UMS/Error/Default> ") + c.line), 1u) << c.what;
    EXPECT_EQ(manager->getWindowCount(), 0u) << c.what;
    // Drops the manager on its own thread before the next readWith replaces it.
    ums->run([this] { manager.reset(); });
  }
  vyxtest::CTraceCapture capture;
  // Window A is valid here, yet the reading fails because MMP_SpeedMeasuring is required in the
  // set.
  EXPECT_FALSE(readWith("<root>\n<UMS_WindowEncoderManager ID=\"1\">\n<EncoderSize>144 </EncoderSize>\n<Windows>\n"
                        "<e><Key>A</Key><Value v=\"UMS_Window2Encoder\"><Start>1 </Start><Stop>2 </Stop></Value></e>\n"
                        "</Windows>\n</UMS_WindowEncoderManager>\n</root>\n"));
  EXPECT_EQ(capture.count("UMS/Error/Default> readConfiguration: window MMP_SpeedMeasuring missing"), 1u)
      << "the speed measuring follows it";
  ums->run([this] { manager.reset(); });
  EXPECT_FALSE(readWith("<root>\n<UMS_WindowEncoderManager ID=\"1\">\n<EncoderSize>144 </EncoderSize>\n<Windows>\n"
                        "<e><Key>A</Key><Value v=\"UMS_Window3Encoder\"><Start>1 </Start></Value></e>\n"
                        "</Windows>\n</UMS_WindowEncoderManager>\n</root>\n"));
  EXPECT_EQ(capture.count("UMS/Error/Default> Unknown window class: UMS_Window3Encoder"), 1u);
  ums->run([this] { manager.reset(); });
  // Text that breaks off in the middle of an element must end in a failed reading as well; no
  // particular trace is expected.
  EXPECT_FALSE(readWith("<root>\n<UMS_WindowEncoderManager ID=\"1\">\n<EncoderSize>1"));
}

}  // namespace
}  // namespace window_encoder_manager_test
