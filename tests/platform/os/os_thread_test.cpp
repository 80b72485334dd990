/*
 * Checks thread ids, kernel thread names and the priority table, using short-lived threads where
 * the calling thread must stay untouched.
 */
#include "platform/os/os_thread.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace os_thread_test {
namespace {

TEST(OsThread, ThreadIdsDifferBetweenThreads) {
  const auto mine = osl::currentOsThreadId();
  // Zero is never a valid id here, so a thread that stored nothing fails the test.
  std::uint32_t other = 0;
  std::thread([&] { other = osl::currentOsThreadId(); }).join();
  EXPECT_NE(mine, 0u);
  EXPECT_NE(other, 0u);
  EXPECT_NE(mine, other);
}

TEST(OsThread, LongNamesAreCutToWhatTheKernelKeeps) {
  std::string seen;
  std::thread([&] {
    osl::setCurrentThreadName("CUICSimNG1MGR_and_more");
    seen = osl::currentThreadName();
  }).join();
  // Linux keeps 15 characters plus a terminating zero.
  EXPECT_EQ(seen, "CUICSimNG1MGR_a");
}

TEST(OsThread, PriorityLevelsMapToOrderedNiceValues) {
  struct Case { int level; int nice; };
  // Levels 2 to -2 give -5 times the level; -15 and -7 both end at 19.
  constexpr std::array<Case, 7> cases{{{2, -10}, {1, -5}, {0, 0}, {-1, 5}, {-2, 10}, {-15, 19}, {-7, 19}}};
  for (const auto& c : cases) EXPECT_EQ(osl::niceForPriority(c.level), c.nice) << c.level;
}

}  // namespace
}  // namespace os_thread_test
