#include "platform/oxf/internal/fiber.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fiber_test {
namespace {

using oxf::internal::Fiber;

constexpr std::size_t kStack = 256 * 1024;

TEST(Fiber, RunsUntilItSuspendsGoesOnWhenResumedAndEnds) {
  std::vector<std::string> steps;
  Fiber* seenInside = nullptr;
  Fiber f(
      [&] {
        seenInside = Fiber::current();
        steps.push_back("a");
        Fiber::suspend();
        steps.push_back("b");
        Fiber::suspend();
        steps.push_back("c");
      },
      kStack);
  EXPECT_TRUE(steps.empty());  // nothing runs before the first resume
  f.resume();
  EXPECT_EQ(steps, (std::vector<std::string>{"a"}));
  EXPECT_EQ(seenInside, &f);
  EXPECT_EQ(Fiber::current(), nullptr);
  EXPECT_FALSE(f.finished());
  f.resume();
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(f.finished());
  f.resume();
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(f.finished());
}

TEST(Fiber, ManyFibersTakeTurnsInTheOrderTheyAreResumed) {
  constexpr int kFibers = 16;
  constexpr int kRounds = 50;
  std::vector<int> order;
  std::vector<std::unique_ptr<Fiber>> fibers;
  for (int i = 0; i < kFibers; ++i) {
    fibers.push_back(std::make_unique<Fiber>(
        [&order, i] {
          // Each turn leaves a value that only this fiber's own locals
          // (kept across the switches) produce.
          std::uint64_t mine = static_cast<std::uint64_t>(i) * 1000;
          for (int r = 0; r < kRounds; ++r) {
            order.push_back(static_cast<int>(mine + static_cast<std::uint64_t>(r)));
            ++mine;
            --mine;
            Fiber::suspend();
          }
        },
        kStack));
  }
  for (int r = 0; r <= kRounds; ++r) {
    for (auto& f : fibers) f->resume();
  }
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kFibers * kRounds));
  for (int r = 0; r < kRounds; ++r) {
    for (int i = 0; i < kFibers; ++i) {
      EXPECT_EQ(order[static_cast<std::size_t>(r * kFibers + i)], i * 1000 + r);
    }
  }
  for (auto& f : fibers) EXPECT_TRUE(f->finished());
}

// Each level keeps a frame of its own on the stack and checks it on the way
// back: a switch that lost a register or a stack that overlapped another
// would show as a wrong sum.
std::uint64_t recurse(int depth, const char*& deepest) {
  volatile char frame[1024];
  for (std::size_t i = 0; i < sizeof(frame); ++i) frame[i] = static_cast<char>(depth + i);
  std::uint64_t below = 0;
  if (depth > 0) {
    below = recurse(depth - 1, deepest);
  } else {
    // The frame itself (a sanitizer may keep the array apart from it).
    deepest = static_cast<const char*>(__builtin_frame_address(0));
  }
  std::uint64_t sum = below;
  for (std::size_t i = 0; i < sizeof(frame); ++i) {
    sum += static_cast<unsigned char>(frame[i]);
  }
  return sum;
}

std::uint64_t expectedSum(int depth) {
  std::uint64_t sum = 0;
  for (int d = 0; d <= depth; ++d) {
    for (std::size_t i = 0; i < 1024; ++i) sum += static_cast<unsigned char>(d + i);
  }
  return sum;
}

TEST(Fiber, ADeepRecursionRunsOnTheFibersOwnStack) {
  // About half of the stack, with a switch out in the middle of it.
  constexpr int kDepth = 100;
  std::uint64_t got = 0;
  const char* deepest = nullptr;
  Fiber other([] { Fiber::suspend(); }, kStack);
  Fiber f(
      [&] {
        Fiber::suspend();
        got = recurse(kDepth, deepest);
      },
      kStack);
  f.resume();
  other.resume();
  f.resume();
  other.resume();
  EXPECT_TRUE(f.finished());
  EXPECT_EQ(got, expectedSum(kDepth));
  const auto* low = static_cast<const char*>(f.stackBottom());
  EXPECT_GE(deepest, low);
  EXPECT_LT(deepest, low + f.stackSize());
}

const void* gGuardBegin = nullptr;
const void* gGuardEnd = nullptr;

void onFault(int, siginfo_t* info, void*) {
  const char* inGuard = "the stack ran into its guard page\n";
  const char* elsewhere = "a fault outside the guard page\n";
  const bool hit = info->si_addr >= gGuardBegin && info->si_addr < gGuardEnd;
  const char* text = hit ? inGuard : elsewhere;
  (void)!::write(2, text, std::strlen(text));
  ::_exit(hit ? 3 : 4);
}

// Ends only when the stack does (the limit is far beyond any stack).
[[gnu::noinline]] int overrun(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth > 1'000'000'000) return frame[0];
  return overrun(depth + 1) + frame[0];
}

TEST(FiberDeathTest, AStackOverrunFaultsOnTheGuardPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The fault is handled on a stack of its own: the fiber's is used up.
        static char altStack[64 * 1024];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = sizeof(altStack);
        ::sigaltstack(&ss, nullptr);
        struct sigaction sa{};
        sa.sa_sigaction = &onFault;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigaction(SIGSEGV, &sa, nullptr);
        ::sigaction(SIGBUS, &sa, nullptr);
        Fiber f([] { (void)overrun(0); }, 64 * 1024);
        gGuardBegin = f.guardBegin();
        gGuardEnd = f.guardEnd();
        f.resume();
      },
      ::testing::ExitedWithCode(3), "the stack ran into its guard page");
}

TEST(Fiber, AnExceptionIsThrownAndCaughtInsideAFiber) {
  std::string caught;
  Fiber f(
      [&] {
        try {
          Fiber::suspend();
          throw std::runtime_error("inside");
        } catch (const std::runtime_error& e) {
          caught = e.what();
        }
      },
      kStack);
  f.resume();
  f.resume();
  EXPECT_TRUE(f.finished());
  EXPECT_EQ(caught, "inside");
}

// Two fibers each wait inside their own catch block while the other one
// enters its own: each still handles its own exception afterwards (the C++
// runtime's record of the exceptions being handled goes with the fiber).
TEST(Fiber, AFiberWaitingInsideACatchBlockKeepsItsOwnException) {
  std::vector<std::string> seen;
  auto body = [&seen](const char* what) {
    return [&seen, what] {
      try {
        throw std::runtime_error(what);
      } catch (const std::runtime_error&) {
        Fiber::suspend();
        try {
          throw;  // the exception this fiber handles
        } catch (const std::runtime_error& again) {
          seen.push_back(again.what());
        }
      }
      seen.push_back(std::uncaught_exceptions() == 0 ? "none in flight" : "in flight");
    };
  };
  Fiber a(body("a"), kStack);
  Fiber b(body("b"), kStack);
  a.resume();
  b.resume();
  a.resume();
  b.resume();
  EXPECT_TRUE(a.finished());
  EXPECT_TRUE(b.finished());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "none in flight", "b", "none in flight"}));
}

}  // namespace
}  // namespace fiber_test
