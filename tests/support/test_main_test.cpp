// The tests' own main as the registration of the test command sees it: the
// listing of the tests, which decides which of them share a process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/own_process.h"

namespace test_main_test {
namespace {

VYX_NEEDS_OWN_PROCESS("TestMainAlone.*", "shows the listing of a test that runs alone");

// The lines the program itself lists.
std::vector<std::string> listing() {
  std::vector<std::string> lines;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::FILE* out = ::popen(("'" + program + "' --vyx_list_tests").c_str(), "r");
  if (out == nullptr) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), out) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  EXPECT_EQ(::pclose(out), 0);
  return lines;
}

TEST(TestMain, ListsEachTestThatRunsAsSharedOrAloneWithItsReason) {
  const std::vector<std::string> lines = listing();
  const std::vector<std::string> expected{
      "shared Char8Printers.PrintAUtf8StringQuotedAfterItsPrefix",
      "shared Char8Printers.PrintAUtf8PointerAsAddressAndText",
      "shared TestMain.ListsEachTestThatRunsAsSharedOrAloneWithItsReason",
      "own TestMainAlone.IsListedWithTheReason\tshows the listing of a test that runs alone",
      "shared TestMainParameter/Numbers.AreListedEach/0",
      "shared TestMainParameter/Numbers.AreListedEach/1",
  };
  EXPECT_EQ(lines, expected) << "a disabled test is not listed";
}

// Registered as the test command registers it (a process of its own, its
// name for the filter), it is the only test of its process.
TEST(TestMainAlone, IsListedWithTheReason) {
  if (GTEST_FLAG_GET(filter) != "TestMainAlone.IsListedWithTheReason") {
    GTEST_SKIP() << "run with the others, by hand";
  }
  EXPECT_EQ(testing::UnitTest::GetInstance()->test_to_run_count(), 1);
}

TEST(TestMain, DISABLED_IsNotListed) { FAIL() << "disabled"; }

class Numbers : public testing::TestWithParam<int> {};
TEST_P(Numbers, AreListedEach) { EXPECT_LT(GetParam(), 2); }
INSTANTIATE_TEST_SUITE_P(TestMainParameter, Numbers, testing::Values(0, 1));

}  // namespace
}  // namespace test_main_test
