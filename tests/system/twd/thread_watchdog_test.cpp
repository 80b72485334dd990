// The thread watchdog on virtual time: which threads get a parasite, the
// turn of the checks, the parasites' ticks and lateness, and stopping.
#include "system/twd/thread_watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "axes/pfpom2/presser_foot_pressure_mgr.h"
#include "core/msb/msg_bus_mgr.h"
#include "core/msgi/channel_fixture.h"
#include "machine/mac/machine_controller_mgr.h"
#include "platform/oxf/event_flag.h"
#include "storage/sdd/device_mgr.h"

namespace thread_watchdog_test {
namespace {

using oxf::VirtualClock;

// Does nothing when it is told of completion or a fatal error. It is there because the
// confirmation token passed to createParasites() needs someone to call.
class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override {}
};

// Makes the end of a notice visible: the destructor sets the flag, so the flag turns true when the
// last token holding the notice lets go. The flag must outlive every such token.
class CNotice final : public TWD::CStopNotice {
 public:
  explicit CNotice(bool& gone) : gone_(gone) {}
  ~CNotice() override { gone_ = true; }

 private:
  bool& gone_;
};

// The watchdog lives on a thread of its own, USS. Creating the parasites, starting to stop them
// and destroying the watchdog are run on that thread through own_.
class ThreadWatchDog : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    own_ = &thread("USS", 15);
    watchdog_ = makeOn<TWD::CThreadWatchDog>(*own_, own_->getReactiveThread());
  }
  // The order matters: the parasites are told to stop, the clock is drained so that the work this
  // sets off is done, and only then does the watchdog go, on its own thread. The base takes the
  // threads down last.
  void TearDown() override {
    own_->run([this] {
      watchdog_->startParasites(TWD::TStopToken());
    });
    VirtualClock::drain();
    own_->run([this] { watchdog_.reset(); });
    ChannelRuntime::TearDown();
  }
  // Threads of configured priorities 25, 22, 22 (OS priority 0) and 10.
  void watchedThreads() {
    // Kept because some tests have to block this thread. MSB with its 10 is at level 2 and so
    // falls outside the limit 0.
    mac_ = &thread("MAC", 25);
    thread("PFP", 22);
    thread("SDD", 22);
    thread("MSB", 10);
  }
  void createParasites() {
    own_->run([this] {
      // The deadline is 100 ms and the limit is level 0. The token refers to cb_, which belongs to
      // the fixture and is declared before the watchdog, so it is destroyed after it.
      watchdog_->createParasites(
          100, 0, SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
    });
  }
  // The parasite on the thread of that name, found by going round the turn.
  const TWD::CThreadParasite& parasiteOf(const std::string& name) {
    // peekNext() only looks, while checkNextDeadline() moves the turn on by one. The loop makes
    // one round at most, so a name that is not there fails the check below instead of looping for
    // ever.
    for (std::size_t i = 0; i < watchdog_->getParasiteCount(); ++i) {
      if (nextName() == name) break;
      watchdog_->checkNextDeadline();
    }
    EXPECT_EQ(nextName(), name);
    return *watchdog_->peekNext();
  }
  // Milliseconds since the parasite's last tick.
  static std::int32_t msSinceTick(const TWD::CThreadParasite& parasite) {
    OSSI::TTimeStamp now = 0;
    OSSI::ossGetTimeStamp(now);
    // Time stamp differences are in microseconds, so 50000 becomes 50.
    return OSSI::ossGetTimeStampDiff(parasite.getLastTick(), now) / 1000;
  }
  std::string nextName() {
    const TWD::CThreadParasite* p = watchdog_->peekNext();
    return p != nullptr ? p->getWorkingThread()->getName() : "none";
  }

  CQuietCB cb_;
  vyxtest::CRunner* own_ = nullptr;
  vyxtest::CRunner* mac_ = nullptr;
  std::unique_ptr<TWD::CThreadWatchDog> watchdog_;
};

TEST_F(ThreadWatchDog, WithoutParasitesEveryCheckPasses) {
  EXPECT_EQ(watchdog_->getThread(), own_->getReactiveThread());
  EXPECT_TRUE(watchdog_->checkNextDeadline());
  EXPECT_TRUE(watchdog_->checkAllDeadlines());
}

TEST_F(ThreadWatchDog, LimitZeroWatchesTheMostUrgentThreadsInTurn) {
  watchedThreads();
  createParasites();
  ASSERT_EQ(watchdog_->getParasiteCount(), 3u);
  std::vector<std::string> turn;
  for (int i = 0; i < 4; ++i) {
    turn.push_back(nextName());
    EXPECT_TRUE(watchdog_->checkNextDeadline());
  }
  // With three parasites the fourth check is back at the first. This is compared before the first
  // three are sorted, since sorting loses the turn.
  EXPECT_EQ(turn[3], turn[0]);
  std::sort(turn.begin(), turn.begin() + 3);
  EXPECT_EQ(turn[0].substr(0, 3), "MAC");
  EXPECT_EQ(turn[1].substr(0, 3), "PFP");
  EXPECT_EQ(turn[2].substr(0, 3), "SDD");
}

TEST_F(ThreadWatchDog, BlockedThreadIsLateButStillCountsAsAlive) {
  watchedThreads();
  createParasites();
  VirtualClock::advance(200);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(watchdog_->peekNext()->isInTime());
  oxf::OMOSEventFlag release;
  // Holds the MAC thread until the release, so the ticks meant for it have to wait in its queue.
  mac_->post([&] { release.wait(); });
  // Well beyond the deadline of 100 ms, while the other two threads keep ticking.
  VirtualClock::advance(300);
  release.signal();
  VirtualClock::drain();
  int late = 0;
  for (int i = 0; i < 3; ++i) {
    if (!watchdog_->peekNext()->isInTime()) ++late;
    // Being late does not fail the check: the thread did run its tick in the end.
    EXPECT_TRUE(watchdog_->checkNextDeadline());
  }
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(watchdog_->checkAllDeadlines());
  // Clears the lateness, so that all three are in time again in the round that follows.
  watchdog_->stopParasites();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(watchdog_->peekNext()->isInTime());
    watchdog_->checkNextDeadline();
  }
}

TEST_F(ThreadWatchDog, DeadlineOf100GivesEachWatchedThreadATickEvery50ms) {
  watchedThreads();
  createParasites();
  ASSERT_EQ(watchdog_->getParasiteCount(), 3u);
  std::array<std::vector<OSSI::TTimeStamp>, 3> ticks;
  for (int step = 0; step < 30; ++step) {
    VirtualClock::advance(10);
    // Three looks and three checks make one full round, so each list stays with the same parasite
    // from step to step.
    for (std::vector<OSSI::TTimeStamp>& seen : ticks) {
      const OSSI::TTimeStamp tick = watchdog_->peekNext()->getLastTick();
      if (seen.empty() || seen.back() != tick) seen.push_back(tick);
      watchdog_->checkNextDeadline();
    }
  }
  for (const std::vector<OSSI::TTimeStamp>& seen : ticks) {
    ASSERT_GE(seen.size(), 6u);
    // Starts at 2 and so leaves out the interval after the first value seen. From there on,
    // neighbouring ticks are exactly 50000 microseconds apart, half the deadline.
    for (std::size_t i = 2; i < seen.size(); ++i) {
      EXPECT_EQ(OSSI::ossGetTimeStampDiff(seen[i - 1], seen[i]), 50000) << i;
    }
  }
}

TEST_F(ThreadWatchDog, TickThatWaitedLongerThanTheDeadlineClearsInTime) {
  watchedThreads();
  createParasites();
  VirtualClock::advance(100);
  const TWD::CThreadParasite& mac = parasiteOf("MAC");
  struct CCase {
    std::int32_t waitedMs;
    bool inTime;
  };
  // Waiting exactly 100 ms is still in time and 101 is late. The 99 after it shows that the
  // lateness of one case does not stick to the next.
  constexpr std::array<CCase, 3> kCases{{{100, true}, {101, false}, {99, true}}};
  for (const CCase& c : kCases) {
    // Sets the parasites back to being in time for the new case. Their ticks go on, which the
    // waiting below relies on.
    watchdog_->stopParasites();
    // The next tick is posted 50 ms after the last one; it then waits in
    // the thread's queue behind a job that holds the thread.
    oxf::OMOSEventFlag release;
    mac_->post([&] { release.wait(); });
    // Moves to the moment the next tick is due: with the last tick 20 ms ago, for example, this
    // advances by 30. The time that follows is then purely waiting time in the queue.
    VirtualClock::advance(static_cast<std::uint32_t>(50 - msSinceTick(mac)));
    VirtualClock::advance(static_cast<std::uint32_t>(c.waitedMs));
    release.signal();
    // Lets the held job and the tick behind it finish before the event flag, which the job refers
    // to, goes out of scope.
    VirtualClock::drain();
    EXPECT_EQ(msSinceTick(mac), 0) << "the tick ran at the release";
    EXPECT_EQ(mac.isInTime(), c.inTime) << c.waitedMs;
  }
}

TEST_F(ThreadWatchDog, ParasitesFollowAscendingThreadIds) {
  watchedThreads();
  createParasites();
  std::vector<std::uint32_t> ids;
  for (std::size_t i = 0; i < watchdog_->getParasiteCount(); ++i) {
    ids.push_back(watchdog_->peekNext()->getWorkingThread()->getOSThreadId());
    watchdog_->checkNextDeadline();
  }
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_LT(ids[0], ids[1]);
  EXPECT_LT(ids[1], ids[2]);
}

TEST_F(ThreadWatchDog, OwnersDefaultPrioritiesSelectMachinePresserFootAndStorage) {
  // The real owners with their own defaults and no configuration file; the
  // bus (12) is not urgent enough for the limit 0.
  MAC::CMachineControllerMGR machine;
  PFPOM2::CPresserFootPressureMGR presserFoot;
  MSB::CMsgBusMGR bus;
  machine.registerWithThreadManager();
  presserFoot.registerWithThreadManager();
  bus.registerWithThreadManager();
  // Has no call to register it, unlike the three above, yet its thread is among those found below.
  SDD::CDeviceMGR storage;
  createParasites();
  // A set, because the turn follows the thread ids and not the names. The count checked beside it
  // would show a thread watched twice.
  std::set<std::string> names;
  for (std::size_t i = 0; i < watchdog_->getParasiteCount(); ++i) {
    names.insert(nextName());
    watchdog_->checkNextDeadline();
  }
  EXPECT_EQ(watchdog_->getParasiteCount(), 3u);
  EXPECT_EQ(names, (std::set<std::string>{"MAC", "PFP", "SDD"}));
}

TEST_F(ThreadWatchDog, StartParasitesStopsThemAndReleasesTheNoticeLast) {
  watchedThreads();
  createParasites();
  bool gone = false;
  {
    // The token lives in this block only. After the block, whatever the watchdog still holds is
    // all that keeps the notice alive.
    TWD::TStopToken notice(new CNotice(gone));
    own_->run([&] { watchdog_->startParasites(notice); });
    EXPECT_FALSE(gone);
  }
  // The stopping goes on after startParasites() has returned. Once the clock is drained, the
  // parasites are gone and the notice has been released.
  VirtualClock::drain();
  EXPECT_TRUE(gone);
  EXPECT_EQ(nextName(), "none");
  EXPECT_TRUE(watchdog_->checkNextDeadline());
}

}  // namespace
}  // namespace thread_watchdog_test
