// The widget tree's comparison with its reviewed text file: a match, and the
// built text that a mismatch leaves under the test's and the process's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/widget_tree_dump.h"

namespace tree_file_test {
namespace {

class TreeFile : public ::testing::Test {
 protected:
  // Binary mode keeps each newline as the single byte written, and the temporary stream closes the
  // file before the test body starts.
  void SetUp() override { std::ofstream(reviewed_, std::ios::binary) << "Window 0 0 480 272\n  Button 5 5 40 20\n"; }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(reviewed_, ignored);
    std::filesystem::remove(left_, ignored);
    // Clears the name without test and process parts too, so a failed run can't leave a file that
    // would make the next check of it fail.
    std::filesystem::remove(stem_ + ".actual.txt", ignored);
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Must stay declared before the two paths below: members initialise in declaration order and
  // both are built from it.
  const std::string stem_ = "tree_file_test_" + std::to_string(::getpid());
  const std::string reviewed_ = (std::filesystem::temp_directory_path() / (stem_ + ".txt")).string();
  // The process id occurs twice, once inside the stem and once as the suffix. With no directory in
  // front, the path is relative to the working directory.
  const std::string left_ = stem_ + ".TreeFile." + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                            "." + std::to_string(::getpid()) + ".actual.txt";
};

TEST_F(TreeFile, TheReviewedTextMatchesAndLeavesNothing) {
  EXPECT_TRUE(vyxtest::matchesTreeFile("Window 0 0 480 272\n  Button 5 5 40 20\n", reviewed_));
  EXPECT_FALSE(std::filesystem::exists(left_));
}

TEST_F(TreeFile, AMismatchNamesTheLineAndLeavesTheBuiltTextUnderTheTestsAndTheProcesssName) {
  const std::string built = "Window 0 0 480 272\n  Button 5 5 40 21\n";
  const ::testing::AssertionResult result = vyxtest::matchesTreeFile(built, reviewed_);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("line 2: reviewed \"  Button 5 5 40 20\", built \"  Button 5 5 40 21\""), std::string::npos)
      << message;
  EXPECT_NE(message.find("(the dump is in " + left_ + ")"), std::string::npos) << message;
  EXPECT_EQ(read(left_), built);
  EXPECT_FALSE(std::filesystem::exists(stem_ + ".actual.txt"));
}

}  // namespace
}  // namespace tree_file_test
