/*
 * Checks the PNG functions on their own, then the screenshot that a display screen writes as its
 * batches are shown. The picture tests turn small pixel arrays into PNG bytes or files and back,
 * and feed in damaged bytes. The Screenshot tests paint the whole screen in one colour, then read
 * a single pixel of the file to learn which batch it holds. A clock moved by hand sets the times
 * that decide between writing at once and holding back.
 */
#include "platform/peg/peg_png.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_screenshot.h"
#include "support/environment_kept.h"

namespace peg_png_test {
namespace {

// The process id keeps test programs running side by side off each other's files.
std::string tempPath(const char* name) {
  return "/tmp/peg_png_test_" + std::to_string(::getpid()) + "_" + name;
}

TEST(PngPicture, EncodingAndDecodingGiveTheSamePixels) {
  // 5 x 3 pixels out of a 7-pixel pitch: the two pixels past the row stay out.
  std::array<std::uint32_t, 21> pixels{};
  // Every pixel differs, so a wrong pitch shows: the second row starts at index 7 with 0x070E15,
  // where a pitch of 5 would give 0x050A0F.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(0x010203u * i) & 0xFFFFFFu;
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(peg::encodePng(pixels.data(), 5, 3, 7, bytes, error)) << error;
  peg::PegImage image;
  ASSERT_TRUE(peg::decodePng(bytes.data(), bytes.size(), image, error)) << error;
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.at(x, y), pixels[static_cast<std::size_t>(y * 7 + x)]) << x << "," << y;
}

TEST(PngPicture, AFileIsWrittenAndReadBack) {
  const std::string path = tempPath("file.png");
  const std::array<std::uint32_t, 4> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::string error;
  ASSERT_TRUE(peg::writePngFile(path, pixels.data(), 2, 2, 2, error)) << error;
  peg::PegImage image;
  ASSERT_TRUE(peg::readPngFile(path, image, error)) << error;
  EXPECT_EQ(image.pixels, std::vector<std::uint32_t>(pixels.begin(), pixels.end()));
  std::remove(path.c_str());
  EXPECT_FALSE(peg::readPngFile(path, image, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(PngPicture, MalformedInputIsRefusedWithASpecificError) {
  const std::array<std::uint32_t, 4> pixels{1, 2, 3, 4};
  std::vector<std::uint8_t> good;
  std::string error;
  ASSERT_TRUE(peg::encodePng(pixels.data(), 2, 2, 2, good, error));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> damaged = good;
  damaged[damaged.size() - 20] ^= 0xFF;  // inside the image data: its check fails
  std::vector<std::uint8_t> huge = good;
  // The width is a big-endian number at byte 16, after the 8-byte signature and the header chunk's
  // length and type: 0x2000 is 8192.
  huge[16] = 0x00, huge[17] = 0x00, huge[18] = 0x20, huge[19] = 0x00;  // width 8192
  const std::array<Case, 5> cases{{
      {"empty", {}, "no data"},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "not a readable picture"},
      {"truncated", truncated, "PNG: "},
      {"damaged data", damaged, "PNG: "},
      {"too wide", huge, "PNG: "},
  }};
  for (const auto& c : cases) {
    peg::PegImage image;
    // Cleared so that a text left by the case before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(peg::decodePng(c.bytes.data(), c.bytes.size(), image, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PngPicture, PicturesBeyondTheSizeLimitAreNotEncoded) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // One pixel stands behind both calls, so a width of 4097 must be refused before the pixels are
  // read.
  const std::uint32_t pixel = 0;
  EXPECT_FALSE(peg::encodePng(&pixel, 0, 1, 1, bytes, error));
  EXPECT_FALSE(peg::encodePng(&pixel, 4097, 1, 4097, bytes, error));
  EXPECT_NE(error.find("4097 x 1"), std::string::npos) << error;
}

class Screenshot : public ::testing::Test {
 protected:
  // The display is opened before the screen is built on it. As the earlier member it is also
  // destroyed later, so the screen does not outlive it.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.open(480, 272, "Vyx", error));
    screen = std::make_unique<peg::PegDisplayScreen>(display);
  }
  void TearDown() override { std::remove(path.c_str()); }
  // One call makes one batch: endDraw closes the drawing, and the colour goes on to the display
  // and the screenshot. The second argument of PegColor is the fill colour.
  void fill(std::uint32_t color) {
    screen->beginDraw(nullptr);
    screen->invalidate(screen->screenRect());
    screen->rectangle(nullptr, screen->screenRect(), peg::PegColor(0, color, peg::eColorFill), 0);
    screen->endDraw(nullptr);
  }
  std::uint32_t filePixel() {
    peg::PegImage image;
    std::string error;
    EXPECT_TRUE(peg::readPngFile(path, image, error)) << error;
    // No 24-bit colour equals 0xFFFFFFFF, so an unreadable file cannot match an expected pixel.
    return image.pixels.empty() ? 0xFFFFFFFFu : image.at(0, 0);
  }
  std::string path = tempPath("shot.png");
  peg::PegHeadlessDisplay display;
  std::unique_ptr<peg::PegDisplayScreen> screen;
};

TEST_F(Screenshot, TheCaptureOfThe480By273ScreenIs480By272) {
  screen->setScreenshot(screen->makeScreenshot(path));
  fill(0x102030);
  peg::PegImage image;
  std::string error;
  ASSERT_TRUE(peg::readPngFile(path, image, error)) << error;
  EXPECT_EQ(image.width, 480);
  EXPECT_EQ(image.height, 272);
  // The last pixel of the file; the screen's 273rd row is left out.
  EXPECT_EQ(image.at(479, 271), 0x102030u);
  EXPECT_EQ(image.pixels, display.shown()) << "the file is what the headless screen shows";
}

TEST_F(Screenshot, BatchesAreWrittenAtMostEvery100MsAndTheLastAlways) {
  // Traced in milliseconds: 1 is written at 0, 2 and 3 are held at 30 and 60, and service at 60
  // answers 100 - 60 = 40. At 100 service writes 3 and answers -1, nothing being due; 4 is held at
  // 110, 10 after the last write.
  oxf::VirtualClock::Scope time;
  screen->setScreenshot(screen->makeScreenshot(path));
  peg::PegScreenshot& shot = *screen->screenshot();
  fill(0x000001);
  EXPECT_EQ(shot.writes(), 1) << "the first batch at once";
  oxf::VirtualClock::advance(30);
  fill(0x000002);
  oxf::VirtualClock::advance(30);
  fill(0x000003);
  EXPECT_EQ(shot.writes(), 1);
  EXPECT_EQ(filePixel(), 0x000001u);
  EXPECT_EQ(shot.service(), 40) << "due 100 ms after the first write";
  oxf::VirtualClock::advance(40);
  EXPECT_EQ(shot.service(), -1);
  EXPECT_EQ(shot.writes(), 2);
  EXPECT_EQ(filePixel(), 0x000003u) << "the latest batch, not the one held first";
  oxf::VirtualClock::advance(10);
  fill(0x000004);
  EXPECT_EQ(shot.writes(), 2);
  // Destroys the writer, so shot must not be used from here on.
  screen->setScreenshot(nullptr);  // the writer goes: the held batch is written
  EXPECT_EQ(filePixel(), 0x000004u);
}

// The machine's end keeps the picture: the batch held back when it is kept
// is written, and what the end draws after it never is.
TEST_F(Screenshot, AKeptScreenshotHoldsTheLastBatchShownBeforeIt) {
  oxf::VirtualClock::Scope time;
  screen->setScreenshot(screen->makeScreenshot(path));
  peg::PegScreenshot& shot = *screen->screenshot();
  fill(0x000001);
  oxf::VirtualClock::advance(30);
  fill(0x000002);
  EXPECT_EQ(filePixel(), 0x000001u) << "held back";
  // Without keep, the batch held since 30 ms would wait for its turn, and the white fill would
  // replace it.
  shot.keep();
  EXPECT_EQ(filePixel(), 0x000002u) << "the held batch, at once";
  fill(0xFFFFFF);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(shot.service(), -1);
  screen->setScreenshot(nullptr);
  EXPECT_EQ(filePixel(), 0x000002u) << "nothing after it";
  EXPECT_EQ(display.shownAt(0, 0), 0xFFFFFFu) << "the screen itself goes on";
}

TEST_F(Screenshot, AFileThatCannotBeWrittenIsReportedAndTheScreenGoesOn) {
  screen->setScreenshot(screen->makeScreenshot("/nonexistent-folder/x/shot.png"));
  fill(0x000001);
  // A failed write is kept in lastError and stops neither the drawing nor the display.
  EXPECT_NE(screen->screenshot()->lastError().find("cannot write"), std::string::npos)
      << screen->screenshot()->lastError();
  EXPECT_EQ(display.shownAt(0, 0), 0x000001u);
}

// The machine changes into its data root as it starts: a picture named
// relative still lands in the folder the process started in.
TEST_F(Screenshot, ARelativeFileLandsInTheFolderTheProcessStartedIn) {
  const std::filesystem::path started = std::filesystem::current_path();
  const std::filesystem::path elsewhere = tempPath("elsewhere");
  const std::string name = "peg_png_test_" + std::to_string(::getpid()) + "_relative.png";
  std::filesystem::create_directories(elsewhere);
  // Back in the folder started in, whatever the test's end.
  struct SWorkingElsewhere {
    std::filesystem::path started, elsewhere;
    // Leaves the folder before deleting it. Being a destructor, it also runs when an ASSERT
    // returns early.
    ~SWorkingElsewhere() {
      std::filesystem::current_path(started);
      std::filesystem::remove_all(elsewhere);
    }
  } working{started, elsewhere};
  std::filesystem::current_path(elsewhere);
  {
    vyxtest::CEnvironmentKept environment;
    // The screen reads the variable while it is built, so it has to be set first.
    environment.set(peg::PegScreenshot::kScreenVariable, name.c_str());
    screen = std::make_unique<peg::PegDisplayScreen>(display);
    // Naming the file here also lets TearDown remove it.
    path = (started / name).string();
    ASSERT_NE(screen->screenshot(), nullptr);
    EXPECT_EQ(screen->screenshot()->path(), path);
    fill(0x102030);
    EXPECT_EQ(filePixel(), 0x102030u);
    EXPECT_FALSE(std::filesystem::exists(elsewhere / name)) << "nothing in the folder worked in";
  }
}

}  // namespace
}  // namespace peg_png_test
