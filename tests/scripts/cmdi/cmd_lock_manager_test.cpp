// Command locks: the first-in first-out queue per Id and the grant that
// reaches each waiter on its own thread.
#include "scripts/cmdi/cmd_lock_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace cmd_lock_manager_test {
namespace {

// A lock holder that notes "<name>@<thread>" for every grant it is told of.
class COwner final : public CMDI::CCmdLockManager::ILockOwner {
 public:
  COwner(std::string name, vyxtest::CStringLog& log) : name_(std::move(name)), log_(log) {}
  void onLockGranted() override {
    log_.add(name_ + "@" + oxf::OMThread::getCurrentThread()->getName());
  }

 private:
  std::string name_;
  vyxtest::CStringLog& log_;
};

// Three sessions' threads, each with a lock holder and its item.
class LockQueue : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    for (const char* name : {"A", "B", "C"}) {
      vyxtest::CRunner& runner = thread(name, 15);
      runners_.push_back(&runner);
      owners_.push_back(std::make_unique<COwner>(name, log_));
      items_.push_back(std::make_unique<CMDI::CCmdLockManager::CCmdLockItem>(
          *owners_.back(), runner.getReactiveThread()));
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < items_.size(); ++i) release(i, 5);
    for (std::size_t i = 0; i < items_.size(); ++i) release(i, 6);
    oxf::VirtualClock::drain();
    items_.clear();
    ScriptRuntime::TearDown();
  }

  // Each call on the holder's own thread, as the lock command does.
  void request(std::size_t holder, std::int32_t id) {
    runners_[holder]->run(
        [&] { CMDI::CCmdLockManager::getManager(id).requestLock(items_[holder].get()); });
  }
  void release(std::size_t holder, std::int32_t id) {
    runners_[holder]->run(
        [&] { CMDI::CCmdLockManager::getManager(id).releaseLock(items_[holder].get()); });
  }
  std::vector<std::string> grants() { return log_.entries(); }
  using Grants = std::vector<std::string>;

  vyxtest::CStringLog log_;
  std::vector<vyxtest::CRunner*> runners_;
  std::vector<std::unique_ptr<COwner>> owners_;
  std::vector<std::unique_ptr<CMDI::CCmdLockManager::CCmdLockItem>> items_;
};

constexpr std::size_t A = 0, B = 1, C = 2;

TEST_F(LockQueue, RequestsAreGrantedInTheirOrderEachOnItsOwnThread) {
  request(A, 5);
  request(B, 5);
  request(C, 5);
  EXPECT_EQ(grants(), Grants{"A@A"});
  release(A, 5);
  EXPECT_EQ(grants(), (Grants{"A@A", "B@B"}));
  release(B, 5);
  EXPECT_EQ(grants(), (Grants{"A@A", "B@B", "C@C"}));
}

TEST_F(LockQueue, AnAbortedWaiterIsSkippedAndTheHolderKeepsTheLock) {
  request(A, 5);
  request(B, 5);
  request(C, 5);
  release(B, 5);
  EXPECT_EQ(grants(), Grants{"A@A"});
  EXPECT_TRUE(CMDI::CCmdLockManager::getManager(5).holdsLock(items_[A].get()));
  release(A, 5);
  EXPECT_EQ(grants(), (Grants{"A@A", "C@C"}));
}

TEST_F(LockQueue, OtherIdsDoNotWait) {
  request(A, 5);
  request(B, 6);
  EXPECT_EQ(grants(), (Grants{"A@A", "B@B"}));
}

TEST_F(LockQueue, AHolderThatAsksAgainGoesToTheEnd) {
  request(A, 5);
  request(B, 5);
  request(C, 5);
  runners_[A]->run([&] {
    CMDI::CCmdLockManager& manager = CMDI::CCmdLockManager::getManager(5);
    manager.releaseLock(items_[A].get());
    manager.requestLock(items_[A].get());
  });
  release(B, 5);
  release(C, 5);
  EXPECT_EQ(grants(), (Grants{"A@A", "B@B", "C@C", "A@A"}));
}

TEST_F(LockQueue, ReleasingAnItemThatIsNotQueuedChangesNothing) {
  request(A, 5);
  release(B, 5);
  release(C, 6);
  EXPECT_TRUE(CMDI::CCmdLockManager::getManager(5).holdsLock(items_[A].get()));
  EXPECT_EQ(grants(), Grants{"A@A"});
}

// A grant still on its way when its item gives the lock up and queues again
// behind another holder would otherwise let two commands hold one Id.
TEST_F(LockQueue, AGrantOvertakenByAReleaseGivesNothing) {
  request(A, 5);
  request(B, 5);
  runners_[B]->run([&] {
    CMDI::CCmdLockManager& manager = CMDI::CCmdLockManager::getManager(5);
    // On B's thread, before B's grant can come out of its queue: A hands
    // the lock to B and C asks meanwhile; B gives up and asks again.
    manager.releaseLock(items_[A].get());
    manager.requestLock(items_[C].get());
    manager.releaseLock(items_[B].get());
    manager.requestLock(items_[B].get());
  });
  EXPECT_EQ(grants(), (Grants{"A@A", "C@C"}));
  release(C, 5);
  EXPECT_EQ(grants(), (Grants{"A@A", "C@C", "B@B"}));
}

TEST(LockManagers, FirstUsesOfAnIdOnSeveralThreadsShareOneManager) {
  constexpr int kThreads = 8;
  std::array<CMDI::CCmdLockManager*, kThreads> seen{};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&seen, i] {
      seen[static_cast<std::size_t>(i)] = &CMDI::CCmdLockManager::getManager(4711);
      (void)CMDI::CCmdLockManager::getManager(4712 + i);
    });
  }
  for (std::thread& t : threads) t.join();
  for (CMDI::CCmdLockManager* manager : seen) EXPECT_EQ(manager, seen.front());
  EXPECT_NE(&CMDI::CCmdLockManager::getManager(4712), seen.front());
}

}  // namespace
}  // namespace cmd_lock_manager_test
