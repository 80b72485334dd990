// A desktop beside the machine's screen: what hangs on it draws on its own
// surface, and the developer's desktop window is there only when asked for
// and writes its picture as the screen's is written.
#include "platform/peg/peg_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/peg/peg_controls.h"
#include "platform/peg/peg_fixture.h"
#include "platform/peg/peg_png.h"
#include "support/environment_kept.h"

namespace peg_desktop_test {
namespace {

using pegtest::KitTest;

TEST_F(KitTest, ThingsOnADesktopDrawOnItsSurfaceAndNotOnTheKitsScreen) {
  pegtest::CountingScreen surface(peg::PegRect(0, 0, 319, 240));
  peg::PegDesktop desktop(surface, peg::PegRect(0, 0, 319, 239));
  EXPECT_EQ(peg::PegDesktop::current(), &desktop);
  auto* prompt = new peg::PegPrompt(peg::PegRect(10, 10, 60, 30), "", 4, 0xA001);
  prompt->setFillColor(peg::pegRgb(255, 0, 0));
  desktop.add(prompt);
  EXPECT_FALSE(surface.shown.empty());
  EXPECT_EQ(surface.shownBuffer()[20 * surface.pitch() + 30] & 0xFFFFFFu, peg::pegRgb(255, 0, 0));
  EXPECT_TRUE(screen->shown.empty());
  EXPECT_EQ(prompt->surface(), &surface);
}

class DeveloperDesktopWindow : public KitTest {
 protected:
  void TearDown() override {
    std::filesystem::remove(picture_);
    KitTest::TearDown();
  }
  // Each test's variables, put back as they were when it ends.
  vyxtest::CEnvironmentKept env_;
  std::string picture_ =
      (std::filesystem::temp_directory_path() / ("peg_desktop_" + std::to_string(::getpid()) + ".png")).string();
};

TEST_F(DeveloperDesktopWindow, IsMadeOnlyWhenTheEnvironmentSaysOne) {
  // The window made is one without a window of the system's, whatever
  // display the test runs under.
  env_.set("VYX_DISPLAY", "headless");
  const struct {
    const char* value;
    bool made;
  } cases[] = {{nullptr, false}, {"0", false}, {"yes", false}, {"1", true}};
  for (const auto& c : cases) {
    env_.set(peg::PegDesktopWindow::kVariable, c.value);
    const std::unique_ptr<peg::PegDesktopWindow> window = peg::PegDesktopWindow::fromEnvironment();
    EXPECT_EQ(window != nullptr, c.made) << (c.value ? c.value : "unset");
    if (window != nullptr) {
      EXPECT_NE(dynamic_cast<peg::PegHeadlessDisplay*>(&window->display()), nullptr);
    }
  }
}

TEST_F(DeveloperDesktopWindow, WritesWhatItShowsToTheFileItsVariableNames) {
  env_.set(peg::PegScreenshot::kDesktopVariable, picture_.c_str());
  {
    peg::PegDesktopWindow window;
    ASSERT_NE(window.screen().screenshot(), nullptr);
    EXPECT_EQ(window.screen().screenshot()->path(), picture_);
    auto* prompt = new peg::PegPrompt(peg::PegRect(0, 0, 319, 239), "", 4, 0xA000);
    prompt->setFillColor(peg::pegRgb(0, 0, 255));
    window.desktop().add(prompt);
  }
  // The screen's own file is not the desktop's.
  EXPECT_TRUE(screen->shown.empty());
  peg::PegImage image;
  std::string error;
  ASSERT_TRUE(peg::readPngFile(picture_, image, error)) << error;
  EXPECT_EQ(image.width, peg::PegDesktopWindow::kWidth);
  EXPECT_EQ(image.height, peg::PegDesktopWindow::kHeight);
  EXPECT_EQ(image.at(160, 120), peg::pegRgb(0, 0, 255));
}

}  // namespace
}  // namespace peg_desktop_test
