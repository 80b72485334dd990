/*
 * Checks the picture comparison itself, with a tiny drawing whose reference is written afresh for
 * each test. SetUp stores the drawing as the reference, a test then changes single pixels or names
 * another reference, and compared() gives the verdict. After a mismatch the tests read the message
 * and the files left in the current folder, whose names the fixture builds on its own. TearDown
 * removes them whether or not the test passed.
 */
#include "platform/peg/reference_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/peg/peg_png.h"

namespace reference_picture_test {
namespace {

// A drawing of 4 x 3 pixels in rows 6 pixels apart, its reviewed picture
// written beside it; the files a mismatch leaves in the current folder (named
// by the picture, the test and the process) go with the test.
class ReferencePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < kHeight; ++y) {
      // Columns 4 and 5 lie past the picture's width and get a colour that colourAt() never
      // yields, so a comparison that ignored the pitch would meet it.
      for (int x = 0; x < kPitch; ++x) drawing_[index(x, y)] = x < kWidth ? colourAt(x, y) : 0x00123456u;
    }
    std::string error;
    ASSERT_TRUE(peg::writePngFile(reference_, drawing_.data(), kWidth, kHeight, kPitch, error)) << error;
  }
  void TearDown() override {
    // With an error code, remove() reports failure without throwing, and a file that was never
    // made is no error.
    std::error_code ignored;
    std::filesystem::remove(reference_, ignored);
    std::filesystem::remove(actual_, ignored);
    std::filesystem::remove(diff_, ignored);
    std::filesystem::remove(stem_ + ".actual.png", ignored);
    std::filesystem::remove(stem_ + ".diff.png", ignored);
  }

  static constexpr int kWidth = 4;
  static constexpr int kHeight = 3;
  static constexpr int kPitch = 6;
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kPitch + x); }
  // The largest x + y is 5, which gives 0x708090, so no colour byte carries into the next.
  static std::uint32_t colourAt(int x, int y) { return 0x203040u + 0x101010u * static_cast<std::uint32_t>(x + y); }

  ::testing::AssertionResult compared() const {
    return pegtest::matchesReferenceFile(drawing_.data(), kWidth, kHeight, kPitch, reference_);
  }

  std::array<std::uint32_t, static_cast<std::size_t>(kPitch * kHeight)> drawing_{};
  // Members are initialised in the order of their declaration, so this one must stay ahead of the
  // paths built from it.
  const std::string stem_ = "reference_picture_test_" + std::to_string(::getpid());
  const std::string reference_ = (std::filesystem::temp_directory_path() / (stem_ + ".png")).string();
  const std::string pid_ = std::to_string(::getpid());
  // The fixture is constructed while its test is already running, so the current test's name is
  // available here.
  const std::string test_ = std::string("ReferencePicture.") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string actual_ = stem_ + "." + test_ + "." + pid_ + ".actual.png";
  const std::string diff_ = stem_ + "." + test_ + "." + pid_ + ".diff.png";
};

TEST_F(ReferencePicture, TheSameColoursMatchWhateverTheUnusedByteAndThePixelsPastTheRowHold) {
  // Only the low 24 bits are compared; the reference was written before this change.
  for (std::uint32_t& pixel : drawing_) pixel |= 0xFF000000u;
  // Column 4 is the first one past the row's end, so this pixel is not part of the drawing.
  drawing_[index(kWidth, 1)] = 0x00FFFFFFu;
  EXPECT_TRUE(compared());
  EXPECT_FALSE(std::filesystem::exists(actual_));
  EXPECT_FALSE(std::filesystem::exists(diff_));
}

TEST_F(ReferencePicture, ADifferingPixelIsNamedAndShownRedInTheDifferenceAmongTheFadedOthers) {
  // Rows are scanned from the top, so this pixel is reported first although the next one also
  // differs. The reference there is 0x203040 + 3 * 0x101010 = 0x506070.
  drawing_[index(2, 1)] = 0x00FF00u;
  drawing_[index(3, 2)] = 0x0000FFu;
  const ::testing::AssertionResult result = compared();
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("2 pixels differ, first at (2, 1): drawn 00FF00, reference 506070"),
            std::string::npos)
      << result.message();

  peg::PegImage drawn;
  peg::PegImage difference;
  std::string error;
  ASSERT_TRUE(peg::readPngFile(actual_, drawn, error)) << error;
  ASSERT_TRUE(peg::readPngFile(diff_, difference, error)) << error;
  ASSERT_EQ(difference.width, kWidth);
  ASSERT_EQ(difference.height, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(drawn.at(x, y) & 0xFFFFFFu, drawing_[index(x, y)]) << x << ", " << y;
      const bool differs = (x == 2 && y == 1) || (x == 3 && y == 2);
      // Halves each byte and adds 0x80: 0x203040 becomes 0x101820 and then 0x9098A0. The mask
      // drops the bit that the shift carries over from the neighbouring byte.
      const std::uint32_t faded = ((colourAt(x, y) >> 1) & 0x7F7F7Fu) + 0x808080u;
      EXPECT_EQ(difference.at(x, y) & 0xFFFFFFu, differs ? 0xFF0000u : faded) << x << ", " << y;
    }
  }
}

// Test processes share the folder, and the same test may run in two of them
// at once: what one leaves must not be what another overwrites.
TEST_F(ReferencePicture, AMismatchLeavesItsFilesUnderTheTestsAndTheProcesssName) {
  drawing_[index(0, 0)] = 0xFFFFFFu;
  const ::testing::AssertionResult result = compared();
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("the drawing is in " + actual_), std::string::npos) << message;
  EXPECT_NE(message.find("the difference in " + diff_), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::exists(actual_));
  EXPECT_TRUE(std::filesystem::exists(diff_));
  // The names without test and process must not appear, since processes running side by side would
  // share them.
  EXPECT_FALSE(std::filesystem::exists(stem_ + ".actual.png"));
  EXPECT_FALSE(std::filesystem::exists(stem_ + ".diff.png"));
}

TEST_F(ReferencePicture, ADrawingWithoutItsPictureIsLeftUnderTheTestsAndTheProcesssName) {
  const std::string missing = (std::filesystem::temp_directory_path() / (stem_ + "_gone.png")).string();
  const ::testing::AssertionResult result =
      pegtest::matchesReferenceFile(drawing_.data(), kWidth, kHeight, kPitch, missing);
  ASSERT_FALSE(result);
  // The name follows the missing picture, not the fixture's own reference. There is nothing to
  // compare with, so only the drawing is written.
  const std::string left = stem_ + "_gone." + test_ + "." + pid_ + ".actual.png";
  EXPECT_NE(std::string(result.message()).find("(the drawing is in " + left + ")"), std::string::npos)
      << result.message();
  EXPECT_TRUE(std::filesystem::exists(left));
  std::error_code ignored;
  // TearDown does not know this name, so the test removes the file itself.
  std::filesystem::remove(left, ignored);
}

}  // namespace
}  // namespace reference_picture_test
