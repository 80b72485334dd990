// The minimum window times: the speed limit they make, the temporary stops
// of windows that would need less than the lowest speed, and the wait
// before a start.
#include "maindrive/ums/min_time_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/window_encoder_manager.h"
#include "support/string_log.h"
#include "ums_fixture.h"

namespace min_time_manager_test {
namespace {

using UMS::CMinTimeManager;
using UMS::CWindowEncoderManager;
using umstest::VirtualClock;

// What the position controller hears.
class CClient final : public UMS::CMinTimeClient {
 public:
  void setMaxSpeedFromWindows(std::uint32_t rpm, bool useBrake) override {
    // Logged as text, for example "limit 1210 brake", so one comparison covers the speed and the
    // brake flag.
    log.add("limit " + std::to_string(rpm) + (useBrake ? " brake" : ""));
  }
  // Times are logged relative to since, which wantStart sets, so the expected values do not depend
  // on how much time the test used before.
  void onMinTimeElapsed() override { log.add("elapsed " + std::to_string(VirtualClock::nowMs() - since)); }
  void onMinTimeTimeout() override { log.add("timeout " + std::to_string(VirtualClock::nowMs() - since)); }
  // The last limit only.
  std::string lastLimit() {
    std::string last;
    // take empties the log, so a call sees just what arrived after the previous one and also
    // discards entries of other kinds. An empty answer means that no limit was reported in
    // between.
    for (const std::string& entry : log.take()) {
      if (entry.rfind("limit", 0) == 0) last = entry;
    }
    return last;
  }
  vyxtest::CStringLog log;
  std::uint64_t since = 0;
};

// EncoderSize 144; "Mid" 36 .. 71 (width 36), "Low" 0 .. 10, "Full" the
// whole revolution; the shaft synchronised at 100.
class MinimumTimes : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    onDrive([this] { make(); });
  }
  void TearDown() override {
    onDrive([this] { drop(); });
    MainDriveRuntime::TearDown();
  }
  // In the main drive's order: the minimum times before the windows.
  void drop() {
    // The follower goes first, as it holds a pointer to the windows.
    follower.reset();
    times.reset();
    windows.reset();
  }
  void make() {
    times = std::make_unique<CMinTimeManager>(ums->getReactiveThread());
    // The client is set before the windows exist, so it is there for the first limit that follows
    // from them.
    times->setClient(&client);
    (void)times->readConfiguration();
    windows = std::make_unique<CWindowEncoderManager>(ums->getReactiveThread());
    windows->setMinTimeCB(times->getMinTimeCB());
    windows->addWindow("Mid", std::make_unique<CWindowEncoderManager::CWindow2Encoder>(36, 71));
    windows->addWindow("Low", std::make_unique<CWindowEncoderManager::CWindow2Encoder>(0, 10));
    // From 10 on past 143 to 9: the window wraps around and covers all 144 positions.
    windows->addWindow("Full", std::make_unique<CWindowEncoderManager::CWindow2Encoder>(10, 9));
    windows->setPoints(&shaftPosition, &shaftDirection, &speed);
    windows->createEdges(144);
    // 100 lies outside "Mid" and "Low". It is set before the synchronisation, so the windows begin
    // with the shaft outside both.
    shaftPosition.position = 100;
    windows->setSynchronized(true);
    follower = std::make_unique<UMS::CWindowCB>();
    follower->setManager(windows.get());
    ASSERT_TRUE(times->startBehavior());
  }
  void follow(const char* name) {
    onDrive([this, name] { follower->registerWindow(name, true, false); });
  }
  void setMinTime(const char* name, std::uint32_t us, bool useBrake = false) {
    onDrive([this, name, us, useBrake] { follower->setMinWindowTime(name, us, useBrake); });
    // The new limit reaches the client through queued events. Without drain the log would still be
    // empty when the test reads it.
    VirtualClock::drain();
  }
  void setMaxSpeed(const char* name, std::uint32_t rpm) {
    onDrive([this, name, rpm] { follower->setMaxSpeed(name, rpm, false); });
    VirtualClock::drain();
  }
  // The shaft crosses the edge.
  void cross(std::uint32_t edge, bool forward) {
    // After a forward crossing the shaft stands on the edge, after a backward one just before it.
    // Adding 143 modulo 144 is one step back that also works for edge 0, which gives 143.
    shaftPosition.position = static_cast<std::int32_t>(forward ? edge : (edge + 143) % 144);
    onDrive([this, edge, forward] { windows->consumeEdge(edge, forward); });
    VirtualClock::drain();
  }
  void wantStart() {
    // Taken before the request, so the waiting time is counted from it.
    client.since = VirtualClock::nowMs();
    onDrive([this] { times->wantStart(); });
    VirtualClock::drain();
  }

  CClient client;
  std::unique_ptr<CMinTimeManager> times;
  std::unique_ptr<CWindowEncoderManager> windows;
  std::unique_ptr<UMS::CWindowCB> follower;
};

TEST_F(MinimumTimes, TheLimitIsTheSmallestWindowSpeedButNeverBelowTheLowestSpeed) {
  follow("Mid");
  follow("Low");
  // 2300 us are added to the time asked for. 36 of 144 positions are a quarter turn; in 12300 us
  // that is 1219 rpm, rounded down to tens.
  setMinTime("Mid", 10000, true);  // 12300 us through 36 positions: 1210 rpm
  EXPECT_EQ(client.lastLimit(), "limit 1210 brake");
  // 11 positions in 12300 us are 372 rpm, rounded down to 370. The brake flag comes from the
  // window that makes the limit, and "Low" was set without it.
  setMinTime("Low", 10000);  // 11 positions: 370 rpm
  EXPECT_EQ(client.lastLimit(), "limit 370");
  // A time of 0 takes the window out of the calculation, and the next smallest limit counts again.
  setMinTime("Low", 0);
  EXPECT_EQ(client.lastLimit(), "limit 1210 brake");
  onDrive([this] { follower->registerWindow("Mid", false, false); });
  VirtualClock::drain();
  EXPECT_EQ(client.lastLimit(), "limit 2147483647 brake") << "no window limits any more";
}

TEST_F(MinimumTimes, AWindowAsWideAsTheRevolutionNeitherLimitsNorDelays) {
  follow("Full");
  // By the formula a whole turn in 102300 us would mean a limit of 580 rpm. It is not applied,
  // since the shaft cannot leave this window.
  setMinTime("Full", 100000);
  EXPECT_EQ(client.lastLimit(), "limit 2147483647 brake");
  EXPECT_TRUE(times->getActiveWindows().empty());
  wantStart();
  VirtualClock::advance(10);
  EXPECT_EQ(client.log.take(), std::vector<std::string>{"elapsed 10"}) << "on the next tick";
}

TEST_F(MinimumTimes, AWindowTooSlowForTheLowestSpeedStopsTheShaftEachTimeItIsEntered) {
  follow("Mid");
  // At 50 rpm the quarter turn takes 300 ms. That is slower than the lowest speed of 70, so the
  // time is kept by standing still inside the window instead of by a lower limit.
  setMaxSpeed("Mid", 50);  // outside: a temporary stop, the limit at least 70
  EXPECT_EQ(times->getTempStopCount(), 1u);
  EXPECT_EQ(client.lastLimit(), "limit 70 brake");
  const std::uint32_t waitMs = windows->findWindow("Mid").getMinTimeUs() / 1000;
  EXPECT_EQ(waitMs, 300u) << "36 positions at 50 rpm";
  cross(36, true);
  EXPECT_EQ(client.lastLimit(), "limit 0 brake") << "stopped on entry";
  // One millisecond short of the window's time nothing may be reported yet.
  VirtualClock::advance(waitMs - 1);
  EXPECT_EQ(client.lastLimit(), "");
  VirtualClock::advance(1);
  EXPECT_EQ(client.lastLimit(), "limit 70 brake") << "the window's time has passed";
  // Edge 72 is the first position after the window, so the shaft has left it. Entering at 36 again
  // starts a new stop.
  cross(72, true);
  cross(36, true);
  EXPECT_EQ(client.lastLimit(), "limit 0 brake") << "again at the next entry";
  // The shaft is in the middle of a stop here. Removing the time ends the stop as well and lifts
  // the limit without waiting for the 300 ms.
  setMinTime("Mid", 0);
  EXPECT_EQ(times->getTempStopCount(), 0u);
  EXPECT_EQ(client.lastLimit(), "limit 2147483647 brake");
}

TEST_F(MinimumTimes, AWindowTooSlowWithTheShaftInsideStopsAtOnce) {
  // The shaft is already inside when the speed is set, so no edge will announce it. The stop must
  // come from the position alone.
  shaftPosition.position = 50;
  follow("Mid");
  setMaxSpeed("Mid", 50);
  EXPECT_EQ(client.lastLimit(), "limit 0 brake");
  VirtualClock::advance(300);
  EXPECT_EQ(client.lastLimit(), "limit 70 brake");
}

TEST_F(MinimumTimes, AStartWaitsForTheLongestTimeOfTheWindowsTheShaftIsIn) {
  struct SCase {
    const char* what;
    std::uint32_t newTimeUs;  // set after 30 ms of a 50 ms wait; 0: none
    const char* ends;
  };
  shaftPosition.position = 50;
  follow("Mid");
  follow("Low");
  // Longer than the times of "Mid", so if it counted, the wait would be 90 ms and not 50.
  setMinTime("Low", 90000);  // the shaft is not in it
  // A new time counts from the moment it is set, 30 ms into the wait: 30 + 40 = 70 extends it,
  // while 30 + 10 = 40 lies before the 50 already running and does not shorten it.
  for (const SCase& c : {SCase{"no new time", 0, "elapsed 50"}, SCase{"a longer one", 40000 - 2300, "elapsed 70"},
                         SCase{"a shorter one", 10000 - 2300, "elapsed 50"}}) {
    // Taking off the 2300 us that are added again gives a wait of exactly 50 ms. It also undoes
    // the new time of the case before.
    setMinTime("Mid", 50000 - 2300);
    client.log.take();
    wantStart();
    EXPECT_EQ(times->getWaitTimeMs(), 50u) << c.what;
    VirtualClock::advance(30);
    if (c.newTimeUs != 0) setMinTime("Mid", c.newTimeUs);
    VirtualClock::advance(100);
    EXPECT_EQ(client.log.with("elapsed"), std::vector<std::string>{c.ends}) << c.what;
  }
}

TEST_F(MinimumTimes, AStartOutsideEveryTimedWindowGoesAheadAtOnce) {
  follow("Mid");
  setMinTime("Mid", 50000);
  client.log.take();
  // The shaft stands at 100 and "Mid" ends at 71, so its 50 ms do not apply.
  wantStart();
  VirtualClock::advance(10);
  EXPECT_EQ(client.log.take(), std::vector<std::string>{"elapsed 10"}) << "on the next tick";
}

TEST_F(MinimumTimes, AWaitLongerThanTheTimeOutRefusesTheStartAndACancelledOneEndsSilently) {
  store.objects["UMS_CMinTimeManager"] =
      "<root>\n<UMS_CMinTimeManager ID=\"1\">\n<MinSpeed>70 </MinSpeed>\n<TimeoutMs>30 </TimeoutMs>\n"
      "</UMS_CMinTimeManager>\n</root>\n";
  onDrive([this] {
    // The time-out is read when the manager is made, so the objects of SetUp are replaced after
    // the new configuration has been stored.
    drop();
    make();
  });
  EXPECT_EQ(times->getTimeoutMs(), 30u);
  // Set after make, which puts the shaft back to 100.
  shaftPosition.position = 50;
  follow("Mid");
  setMinTime("Mid", 50000 - 2300);
  client.log.take();
  wantStart();
  // The wait needs 50 ms but may last only 30. The refusal comes at 30, and no "elapsed" follows
  // at 50.
  VirtualClock::advance(100);
  EXPECT_EQ(client.log.take(), std::vector<std::string>{"timeout 30"});
  wantStart();
  VirtualClock::advance(10);
  // Cancelled after 10 ms, before the time-out at 30. The 100 ms that follow would show either
  // late report if the wait were still running.
  onDrive([this] { times->cancelStart(); });
  VirtualClock::advance(100);
  EXPECT_EQ(client.log.take(), std::vector<std::string>{});
  EXPECT_FALSE(times->isWaiting());
}

}  // namespace
}  // namespace min_time_manager_test
