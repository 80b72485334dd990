// The production-test window over the service component on the service
// window's test bed: its build makes nothing and asks for no redraw, closing
// before a build or twice does nothing, it keeps the touch calibration it
// is given and reaches the component through its adapter, a
// missing sub-application is reported at its source, and the screen the run
// mode shows once the service window is closed against its reviewed
// picture.
#include "ui/windows/embroidery/win_ptpam.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/assertion_catcher.h"
#include "ui/windows/service/svc_window_fixture.h"
#include "ui/windows/window_screens.h"

namespace ptpam_test {
namespace {

class PtpamWindow : public svcwindowtest::SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    onUi([this] { ptpam_ = std::make_unique<UICMirel1::CUIWinPTPAM>(component_.get(), calibrate_); });
    settle();
  }
  void TearDown() override {
    onUi([this] { ptpam_.reset(); });
    SvcWindow::TearDown();
  }
  // The kit children of the screen's root.
  int rootChildren() {
    int count = 0;
    onUi([&] {
      for (peg::PegThing* c = kit_->root().first(); c != nullptr; c = c->next()) ++count;
    });
    return count;
  }

  std::unique_ptr<UICMirel1::CUIWinPTPAM> ptpam_;
};

TEST_F(PtpamWindow, ClosingBeforeABuildOrTwiceDoesNothingAndAsksForNoRedraw) {
  onUi([this] { ptpam_->close(); });
  EXPECT_EQ(queuedDraws(), 0);
  onUi([this] { ptpam_->close(); });
  EXPECT_EQ(queuedDraws(), 0);
  EXPECT_EQ(rootChildren(), 0);
}

TEST_F(PtpamWindow, ABuildMakesNothingAndLeavesTheScreenAsItIs) {
  build();
  const int shown = rootChildren();
  ASSERT_EQ(shown, 1) << "the service window";
  // As the sub-application enters ProductionTest: the service window
  // closed, then the production-test window built.
  onUi([this] { window_->destroyWidgets(); });
  settle();
  ASSERT_EQ(rootChildren(), 0);
  onUi([this] { ptpam_->createWidgets(&kit_->root()); });
  EXPECT_EQ(queuedDraws(), 0);
  EXPECT_EQ(rootChildren(), 0);
  onUi([this] { EXPECT_EQ(ptpam_->getPanel(), nullptr); });
  settle();
  ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
  onUi([&] { matches = windowstest::windowScreenMatches(*kit_, "embroidery", "ptpam.png"); });
  EXPECT_TRUE(matches);
  // Built again and closed: still nothing.
  onUi([this] {
    ptpam_->createWidgets(&kit_->root());
    ptpam_->close();
  });
  EXPECT_EQ(queuedDraws(), 0);
  EXPECT_EQ(rootChildren(), 0);
}

TEST_F(PtpamWindow, KeepsItsTouchCalibrationAndReachesTheComponentThroughItsAdapter) {
  onUi([this] {
    EXPECT_EQ(ptpam_->getCalibrateTouchAction(), calibrate_);
    EXPECT_EQ(ptpam_->getSubApp(), component_.get());
    EXPECT_EQ(ptpam_->getModelSYMSubMode(), component_->getModelSYMSubMode());
    const UICMirel1::CUIWinPTPAM without(component_.get());
    EXPECT_EQ(without.getCalibrateTouchAction(), nullptr);
  });
}

TEST(PtpamWindowClass, AMissingSubApplicationIsReportedAtTheWindowsSource) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { UICMirel1::CUIWinPTPAM window(nullptr); }),
            UICMirel1::CUIWinPTPAM::kAssertSource);
}

}  // namespace
}  // namespace ptpam_test
