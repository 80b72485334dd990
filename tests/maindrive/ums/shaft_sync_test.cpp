// The shaft's sync mark and its loss, the position parameters, the window
// data and the probe output, with the manager as the main drive runs it on
// the factory's window set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/ums/ums_trace.h"
#include "maindrive/umsi/window_data.h"
#include "support/trace_capture.h"
#include "ums_fixture.h"

namespace shaft_sync_test {
namespace {

using UMS::CWindowEncoderManager;
using umstest::VirtualClock;

// Turns each window event into one line of name, "in" or "out", and direction, such as
// "USC_Kickback in 1". The two parameters left unnamed are not looked at.
class CWindowLog final : public UMS::CWindowCB {
 public:
  void onWindow(const std::string& name, bool inWindow, std::int32_t direction, std::int32_t,
                UMSI::CWindow2ReceiverList*) override {
    log.add(name + (inWindow ? " in " : " out ") + std::to_string(direction));
  }
  vyxtest::CStringLog log;
};

// Each test calls start() once with the shaft's first position and then changes the input points,
// the position or the virtual time. What the manager does is read back from the window log, the
// watch, the probe or the trace.
class ShaftSync : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    registerPoints();
    // These three points come on top of those from registerPoints(). They must be registered
    // before start(), which is where the manager reads its configuration and is initialised.
    for (const auto& [name, point] : std::vector<std::pair<const char*, IOPI::IIOPoint*>>{
             {"diSyncState", &syncState}, {"eDI_AbsoluteMachinePosition", &absolute}, {"doProbe1", &probe}}) {
      IOPI::getIOPointMGR()->registerIOPoint(name, point);
    }
    watchThread = &thread("WATCH", 20);
    // With a list of ids the watch writes each value as "id=value", so one list shows which
    // parameter changed and in what order.
    watch = makeOn<umstest::CWatch>(*watchThread, std::initializer_list<std::int32_t>{
                                                      PARI::SRC_PPRINT_POSITION, PARI::SRC_PPRINT_1, PARI::SRC_PPRINT_2});
    stateSender = makeOn<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>(*watchThread);
  }
  void TearDown() override {
    // The log was handed the manager's plain pointer, so it is released first. Both go on the
    // drive's thread, where start() made them.
    onDrive([this] {
      log.reset();
      manager.reset();
    });
    // The receiver and the sender are released on the thread they were made on, as in makeOn().
    watchThread->run([this] {
      watch.reset();
      stateSender.reset();
    });
    UMS::getTraceSource().resetLevel();
    // The base comes last because it deletes the point manager and clears the stores, which the
    // objects released above may still need.
    MainDriveRuntime::TearDown();
  }
  // The manager on the factory's window set, initialised at the position.
  void start(std::int32_t at) {
    // The position has to stand before initialize(), as the tests expect the first published angle
    // and the first window state to belong to it.
    shaftPosition.position = at;
    onDrive([this] {
      manager = std::make_unique<CWindowEncoderManager>(ums->getReactiveThread());
      ASSERT_TRUE(manager->readConfiguration());
      manager->initialize(SYMI::TConfirmationTokenPtr());
      log = std::make_unique<CWindowLog>();
      log->setManager(manager.get());
    });
    // Lets the work queued by the initialisation finish, so a test begins with a manager at rest
    // and with the first values already published.
    VirtualClock::drain();
  }
  void follow(const char* window) {
    onDrive([this, window] { log->registerWindow(window, true, true); });
  }

  vyxtest::CTestDigitalInput syncState;
  vyxtest::CTestDigitalInput absolute;
  umstest::CRecordingOutput probe;
  vyxtest::CRunner* watchThread = nullptr;
  std::unique_ptr<umstest::CWatch> watch;
  std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> stateSender;
  std::unique_ptr<CWindowEncoderManager> manager;
  std::unique_ptr<CWindowLog> log;
};

// Position 70 lies inside 0 .. 71, so the window is entered as soon as the shaft counts as
// synchronised. Until then the manager reports no window state, although the position is readable
// from the start.
TEST_F(ShaftSync, TheSyncInputSynchronisesAtTheFirstPollThatReadsOneAndOnlyThen) {
  start(70);
  follow("MMP_SpeedMeasuring");  // 0 .. 71
  EXPECT_FALSE(manager->isSynchronized());
  EXPECT_EQ(log->log.take(), std::vector<std::string>{}) << "no state before the sync";
  VirtualClock::advance(100);
  EXPECT_FALSE(manager->isSynchronized()) << "the input reads 0";
  syncState.value = 1;
  VirtualClock::advance(20);
  EXPECT_TRUE(manager->isSynchronized());
  EXPECT_EQ(log->log.take(), std::vector<std::string>{"MMP_SpeedMeasuring in -1"})
      << "a standing shaft is evaluated as for a backward crossing";
  EXPECT_FALSE(manager->getSyncObserver()->isPolling());
  // The input drops and rises again while the shaft is put to 100, outside the window. If the poll
  // still ran and synchronised anew, an "out" line would appear.
  syncState.value = 0;
  VirtualClock::advance(40);
  syncState.value = 1;
  shaftPosition.position = 100;
  VirtualClock::advance(40);
  EXPECT_EQ(log->log.take(), std::vector<std::string>{}) << "later readings change nothing";
}

// The mark arrives as a position interrupt at 40, the last position of the window. The upper bound
// still belongs to the window, so the shaft is inside, and the direction logged is the forward one
// of the interrupt.
TEST_F(ShaftSync, TheSyncMarkEndsThePollAndAWindowTheShaftStandsInIsEntered) {
  start(40);
  follow("USC_Kickback");  // 20 .. 40
  ASSERT_NE(shaftPosition.syncCallback, nullptr);
  shaftPosition.syncCallback->onPositionInterrupt(40, true);
  VirtualClock::drain();
  EXPECT_TRUE(manager->isSynchronized());
  EXPECT_EQ(log->log.take(), std::vector<std::string>{"USC_Kickback in 1"});
  EXPECT_FALSE(manager->getSyncObserver()->isPolling());
  // A poll still running would read this 1 and could evaluate the window a second time; the empty
  // log shows that it does not.
  syncState.value = 1;
  VirtualClock::advance(40);
  EXPECT_EQ(log->log.take(), std::vector<std::string>{});
}

// The first interrupt goes to the callback that waits for the mark, the second to the observer
// that is there once the shaft is synchronised. Losing the mark at edge 12 backward raises
// exception 28 and violates condition item 48, yet isSynchronized() stays true.
TEST_F(ShaftSync, ALostSyncBlocksTheDriveButKeepsTheShaftSynchronised) {
  vyxtest::CTraceCapture capture;
  start(40);
  shaftPosition.syncCallback->onPositionInterrupt(40, true);
  VirtualClock::drain();
  ASSERT_NE(manager->getSyncLostObserver(), nullptr);
  manager->getSyncLostObserver()->onPositionInterrupt(12, false);
  VirtualClock::drain();
  EXPECT_EQ(raised.take(), std::vector<std::string>{"28 Sync Error"});
  EXPECT_EQ(watch->items.take(), std::vector<std::string>{"48 violated"});
  EXPECT_EQ(capture.count("UMS/FatalError/Default> Sync Lost on Edge 12 Direction 0"), 1u);
  EXPECT_EQ(capture.count("UMS/Error/Default> Main Motor Blocked: Sync Error"), 1u);
  EXPECT_TRUE(manager->isSynchronized());
}

// The angle is position * 360 / 144: 36 gives 90, 72 gives 180. The input's value is published bit
// by bit: 2 sets 146 to 0 and 147 to 1. Going to 3 changes the lowest bit alone, so 147 is not
// published again.
TEST_F(ShaftSync, TheAngleAndTheBitsArePublishedWhenTheyChangeWhileTheDriveDoesNotMove) {
  absolute.value = 2;
  start(36);
  EXPECT_EQ(watch->parameters.take(), (std::vector<std::string>{"151=9.000000e+001", "146=0", "147=1"}))
      << "everything once at the start";
  VirtualClock::advance(300);
  EXPECT_EQ(watch->parameters.take(), std::vector<std::string>{}) << "nothing changed";
  shaftPosition.position = 72;
  absolute.value = 3;
  VirtualClock::advance(100);
  EXPECT_EQ(watch->parameters.take(), (std::vector<std::string>{"151=1.800000e+002", "146=1"}));
  // The drive state must have reached the manager before the position changes, hence the drain.
  // While the state is 1 the new angle is held back for 300 ms; after state 0 it is published
  // within 100 ms.
  watchThread->run([this] { stateSender->send(1); });
  VirtualClock::drain();
  shaftPosition.position = 0;
  VirtualClock::advance(300);
  EXPECT_EQ(watch->parameters.take(), std::vector<std::string>{}) << "the drive moves to a window";
  watchThread->run([this] { stateSender->send(0); });
  VirtualClock::advance(100);
  EXPECT_EQ(watch->parameters.take(), std::vector<std::string>{"151=0.000000e+000"});
}

// A window may run across the end of the revolution: 140 .. 4 covers 140 to 143 and 0 to 4, which
// is 9 positions. Both bounds count, so 36 .. 36 has the width 1.
TEST_F(ShaftSync, TheWindowDataAnswersBoundsAndWidthsAndUnknownNamesAsUnknown) {
  vyxtest::CTraceCapture capture;
  start(0);
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  struct SCase {
    const char* name;
    bool known;
    std::uint16_t start;
    std::uint16_t stop;
    std::uint16_t size;
  };
  for (const SCase& c : {SCase{"USC_NeedleStopTop", true, 140, 4, 9}, SCase{"USC_Kickback", true, 20, 40, 21},
                         SCase{"LMS_ReadPosition", true, 36, 36, 1}, SCase{"Nowhere", false, 0, 0, 0xFFFF}}) {
    // Cleared for each case so that bounds from the case before cannot pass for an answer. For the
    // unknown name they must still be 0 afterwards.
    first = last = 0;
    EXPECT_EQ(UMSI::IWindowData::query(c.name, first, last), c.known) << c.name;
    EXPECT_EQ(first, c.start) << c.name;
    EXPECT_EQ(last, c.stop) << c.name;
    EXPECT_EQ(UMSI::IWindowData::getWindowSize(c.name), c.size) << c.name;
  }
  // Two lines, one from query() and one from getWindowSize(), since each looks the name up for
  // itself.
  EXPECT_EQ(capture.count("UMS/Error/Default> Unknown Window: Nowhere"), 2u);
  // The static calls answer through the manager. Once it is gone, a name known a moment ago gets
  // the same answer as an unknown one.
  onDrive([this] { manager.reset(); });
  EXPECT_FALSE(UMSI::IWindowData::query("USC_Kickback", first, last)) << "none registered";
  EXPECT_EQ(UMSI::IWindowData::getWindowSize("USC_Kickback"), 0xFFFF);
}

// The probe keeps its whole history, so the last list still holds the 0 from the start. It also
// shows that the synchronisation at 50 wrote nothing and that the one edge gave a single pulse.
TEST_F(ShaftSync, TheProbeIsHighWhileAnEdgeIsTaken) {
  start(50);
  EXPECT_EQ(probe.values(), std::vector<std::uint32_t>{0}) << "ready and low";
  EXPECT_EQ(probe.activations, 1);
  shaftPosition.syncCallback->onPositionInterrupt(50, true);
  VirtualClock::drain();
  follow("USC_Kickback");
  // 41 is the first position behind the window 20 .. 40, the edge at which a forward turn leaves
  // it.
  manager->onPositionInterrupt(41, true);
  VirtualClock::drain();
  EXPECT_EQ(probe.values(), (std::vector<std::uint32_t>{0, 1, 0}));
}

}  // namespace
}  // namespace shaft_sync_test
