// The thread watchdog on virtual time: which threads get a parasite, the
// turn of the checks, the parasites' ticks and lateness, and stopping.
#include "system/twd/thread_watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/event_flag.h"

namespace {

using oxf::VirtualClock;

class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override {}
};

class CNotice final : public TWD::CStopNotice {
 public:
  explicit CNotice(bool& gone) : gone_(gone) {}
  ~CNotice() override { gone_ = true; }

 private:
  bool& gone_;
};

class ThreadWatchDog : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    own_ = &thread("USS", 15);
    watchdog_ = makeOn<TWD::CThreadWatchDog>(*own_, own_->getReactiveThread());
  }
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
    mac_ = &thread("MAC", 25);
    thread("PFP", 22);
    thread("SDD", 22);
    thread("MSB", 10);
  }
  void createParasites() {
    own_->run([this] {
      watchdog_->createParasites(
          100, 0, SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
    });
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
  mac_->post([&] { release.wait(); });
  VirtualClock::advance(300);
  release.signal();
  VirtualClock::drain();
  int late = 0;
  for (int i = 0; i < 3; ++i) {
    if (!watchdog_->peekNext()->isInTime()) ++late;
    EXPECT_TRUE(watchdog_->checkNextDeadline());
  }
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(watchdog_->checkAllDeadlines());
  watchdog_->stopParasites();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(watchdog_->peekNext()->isInTime());
    watchdog_->checkNextDeadline();
  }
}

TEST_F(ThreadWatchDog, StartParasitesStopsThemAndReleasesTheNoticeLast) {
  watchedThreads();
  createParasites();
  bool gone = false;
  {
    TWD::TStopToken notice(new CNotice(gone));
    own_->run([&] { watchdog_->startParasites(notice); });
    EXPECT_FALSE(gone);
  }
  VirtualClock::drain();
  EXPECT_TRUE(gone);
  EXPECT_EQ(nextName(), "none");
  EXPECT_TRUE(watchdog_->checkNextDeadline());
}

}  // namespace
