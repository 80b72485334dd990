/*
 * Checks that the mutex is recursive for its owner, excludes other threads, and is released by its
 * guard however the scope ends. Whether it is free is asked from a second thread, since the
 * owner's own attempt would succeed.
 */
#include "serialization/bti/mutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace mutex_test {
namespace {

// Whether another thread could take the mutex right now.
bool freeForOtherThreads(BTI::CMutex& mutex) {
  bool taken = false;
  // The mutex belongs to the thread that took it, so the same thread gives it back. Joining before
  // the return makes `taken` readable without a race.
  std::thread([&] {
    taken = mutex.tryLock();
    if (taken) mutex.unlock();
  }).join();
  return taken;
}

TEST(Mutex, OwnerMayLockAgainAndOthersWaitUntilFullyUnlocked) {
  BTI::CMutex mutex;
  mutex.lock();
  mutex.lock();
  // A successful `tryLock` counts as a lock, hence three unlocks below.
  EXPECT_TRUE(mutex.tryLock());  // the owner again, without blocking
  EXPECT_FALSE(freeForOtherThreads(mutex));
  mutex.unlock();
  mutex.unlock();
  EXPECT_FALSE(freeForOtherThreads(mutex));
  mutex.unlock();
  EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(Mutex, GuardHoldsForItsScopeAndNests) {
  BTI::CMutex mutex;
  {
    BTI::CMutexGuard outer(mutex);
    {
      BTI::CMutexGuard inner(mutex);
      EXPECT_FALSE(freeForOtherThreads(mutex));
    }
    EXPECT_FALSE(freeForOtherThreads(mutex));
  }
  EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(Mutex, GuardUnlocksWhenTheScopeIsLeftByAnException) {
  BTI::CMutex mutex;
  try {
    BTI::CMutexGuard guard(mutex);
    throw 1;
  } catch (int) {
  }
  EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(Mutex, ExcludesOtherThreads) {
  BTI::CMutex mutex;
  long counter = 0;
  std::thread threads[4];
  for (auto& t : threads) {
    t = std::thread([&] {
      for (int i = 0; i < 10000; ++i) {
        // The increment is not atomic; only the guard makes 4 x 10000 come out as 40000.
        BTI::CMutexGuard guard(mutex);
        ++counter;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
}  // namespace mutex_test
