/*
 * Checks small operating-system helpers by comparing their answers with what the kernel, the file
 * system or plain arithmetic says independently. The tests share no fixture and can run in any
 * order. Table-driven ones print the input of a failing row.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/executable_folder.h"
#include "platform/os/host_files.h"
#include "platform/os/interlocked.h"
#include "platform/os/os_version.h"
#include "platform/os/temp_dir.h"
#include "platform/os/temporary_folder.h"
#include "support/environment_kept.h"

namespace os_services_test {
namespace {

TEST(Interlocked, CountsFromManyThreadsAddUp) {
  constexpr int kThreads = 4;
  constexpr int kSteps = 20000;
  // A plain integer shared by all threads: one lost update would leave less than 4 * 20000 =
  // 80000.
  std::int32_t counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < kSteps; ++i) osl::interlockedIncrement(counter);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::atomic_ref<std::int32_t>(counter).load(), kThreads * kSteps);
  // The joined threads must go first, because the second join loop would otherwise join them
  // again, which throws.
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < kSteps; ++i) osl::interlockedDecrement(counter);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::atomic_ref<std::int32_t>(counter).load(), 0);
}

TEST(Interlocked, AnswersTheNewValueAndWrapsAtTheEnds) {
  struct Case {
    std::int32_t start;
    bool increment;
    std::int32_t result;
  };
  // The last two rows step past the ends of the range: INT32_MAX plus one must give INT32_MIN, not
  // undefined behaviour.
  constexpr std::array<Case, 4> cases{{
      {0, true, 1},
      {0, false, -1},
      {INT32_MAX, true, INT32_MIN},
      {INT32_MIN, false, INT32_MAX},
  }};
  for (const auto& c : cases) {
    std::int32_t counter = c.start;
    const auto answer = c.increment ? osl::interlockedIncrement(counter) : osl::interlockedDecrement(counter);
    EXPECT_EQ(answer, c.result) << c.start;
    EXPECT_EQ(counter, c.result) << c.start;
  }
}

TEST(OsVersion, NamesSystemReleaseAndMachine) {
  utsname name{};
  ASSERT_EQ(::uname(&name), 0);
  EXPECT_EQ(osl::osVersionText(),
            std::string(name.sysname) + " " + name.release + " " + name.machine);
  // With start position 0, rfind tests only for a prefix.
  EXPECT_EQ(osl::osVersionText().rfind("Linux ", 0), 0u);
}

TEST(ExecutableFolder, HoldsTheRunningTestProgram) {
  const auto folder = osl::executableFolder();
  // Stops here on an empty string, since front() and back() need at least one character.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  // Ties the test to a binary named platform_tests.
  EXPECT_TRUE(osl::fileSize(folder + "/platform_tests").has_value()) << folder;
}

TEST(TemporaryFolder, FollowsTmpdirWhenItIsAFolder) {
  osl_test::CTempDir dir;
  vyxtest::CEnvironmentKept env;
  struct Case {
    std::optional<std::string> tmpdir;  // none: unset
    std::string expected;
  };
  // A trailing slash is dropped, and a missing folder counts like an unset variable.
  const std::array<Case, 4> cases{{
      {dir.path(), dir.path()},
      {dir.path() + "/", dir.path()},
      {"/no/such/folder", "/tmp"},
      {std::nullopt, "/tmp"},
  }};
  for (const auto& c : cases) {
    env.set("TMPDIR", c.tmpdir ? c.tmpdir->c_str() : nullptr);
    EXPECT_EQ(osl::temporaryFolder(), c.expected) << c.tmpdir.value_or("(unset)");
  }
}

}  // namespace
}  // namespace os_services_test
