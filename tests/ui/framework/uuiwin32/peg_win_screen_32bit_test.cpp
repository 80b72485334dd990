// The screen window's 32-bit screen: what reaches the window after a drawing
// (never the screen's extra last row, one row for a first-row drawing), and
// the screen copy as a new picture file with its description.
#include "ui/framework/uuiwin32/peg_win_screen_32bit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_png.h"

namespace peg_win_screen_32bit_test {
namespace {

using peg::PegRect;

class ScreenWindowScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.open(480, 272, "UUIWin", error)) << error;
    folder = std::filesystem::temp_directory_path() /
             ("uuiwin_copy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, so the file names and contents checked later
    // come from this test.
    std::filesystem::remove_all(folder);
    screen = std::make_unique<UUIWin32::CPegWinScreen32Bit>(display, folder.string());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Fills the whole screen whatever the area, so the invalidated area, not the shape drawn,
  // decides what reaches the window at endDraw.
  void draw(const PegRect& area, std::uint32_t colour) {
    screen->beginDraw(nullptr);
    screen->invalidate(area);
    screen->rectangle(nullptr, screen->screenRect(), peg::PegColor(0, colour, peg::eColorFill), 0);
    screen->endDraw(nullptr);
  }

  // Declared before the screen built on it, and so destroyed after it.
  peg::PegHeadlessDisplay display;
  std::filesystem::path folder;
  std::unique_ptr<UUIWin32::CPegWinScreen32Bit> screen;
};

TEST_F(ScreenWindowScreen, IsOneRowTallerThanTheWindow) {
  EXPECT_EQ(screen->xRes(), 480);
  // The window has 272 rows, and the screen adds one below them.
  EXPECT_EQ(screen->yRes(), 273);
}

struct SShowCase {
  const char* what;
  PegRect drawn;
  PegRect shown;  // empty: nothing reaches the window
};

TEST_F(ScreenWindowScreen, ShowsTheDrawnRowsLessTheExtraOne) {
  // Edges are inclusive, so the window's rows are 0 to 271. A drawing down to row 272 is cut back
  // to 271: rows 271 to 272 become a single row, and row 272 alone leaves nothing. The last
  // expected rectangle is empty because its right and bottom edges lie before its left and top.
  const SShowCase cases[] = {
      {"the whole screen", PegRect(0, 0, 479, 272), PegRect(0, 0, 479, 271)},
      {"the first row", PegRect(3, 0, 9, 0), PegRect(3, 0, 9, 0)},
      {"the last two rows", PegRect(0, 271, 479, 272), PegRect(0, 271, 479, 271)},
      {"the extra row alone", PegRect(0, 272, 479, 272), PegRect(0, 0, -1, -1)},
  };
  for (const SShowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen has no last shown area. Otherwise the case that shows nothing would still
    // report the rectangle of the case before it.
    screen = std::make_unique<UUIWin32::CPegWinScreen32Bit>(display, folder.string());
    const int before = display.presentCount();
    draw(c.drawn, 0x00FF00);
    const PegRect got = screen->lastShown();
    if (c.shown.isEmpty()) {
      EXPECT_TRUE(got.isEmpty());
      // An empty area must not cause even an empty present; the other cases need exactly one for
      // each drawing.
      EXPECT_EQ(display.presentCount(), before);
    } else {
      EXPECT_EQ(got.left, c.shown.left);
      EXPECT_EQ(got.top, c.shown.top);
      EXPECT_EQ(got.right, c.shown.right);
      EXPECT_EQ(got.bottom, c.shown.bottom);
      EXPECT_EQ(got.height(), c.shown.height());
      EXPECT_EQ(display.presentCount(), before + 1);
    }
  }
}

TEST_F(ScreenWindowScreen, CopiesTheScreenAsANewPictureWithItsDescription) {
  draw(PegRect(0, 0, 479, 272), 0x336699);
  const std::string first = screen->copyToClipboard(screen->screenRect());
  // The picture has not changed since the first copy, yet a second file is written and the first
  // is kept.
  const std::string second = screen->copyToClipboard(screen->screenRect());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::filesystem::path(first).filename(), "screen-0001.png");
  EXPECT_EQ(std::filesystem::path(second).filename(), "screen-0002.png");
  peg::PegImage image;
  std::string error;
  ASSERT_TRUE(peg::readPngFile(first, image, error)) << error;
  EXPECT_EQ(image.width, 480);
  // screenRect takes in the extra row, so 272 shows that the copy leaves it out as the window
  // does.
  EXPECT_EQ(image.height, 272);
  std::ifstream in(first, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In a PNG text chunk the type, the keyword, a zero byte and the text follow one another
  // directly. The zero is appended as a character because a string literal passed as a C string
  // would end there.
  EXPECT_NE(bytes.find(std::string("tEXtDescription") + '\0' + "Emulator Screen"), std::string::npos);
}

TEST_F(ScreenWindowScreen, ACopyThatCannotBeWrittenGivesNoFile) {
  std::filesystem::create_directories(folder.parent_path());
  { std::ofstream blocker(folder); }  // a file where the folder should be
  // The regular file at this path keeps the folder from being created. The failure comes back as
  // an empty name, which callers have to check before using it as a path.
  EXPECT_EQ(screen->copyToClipboard(screen->screenRect()), "");
  std::filesystem::remove(folder);
}

}  // namespace
}  // namespace peg_win_screen_32bit_test
