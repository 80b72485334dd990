// The help panel's model: the page of the widget under the pointer 600 ms
// after the last pointer event, the slow scroll of a page that stays (8 s at
// the top, a pixel per 100 ms, 4 s at the end, back to the top), a pointer
// over nothing with a page that keeps the page, and the screen's origin.
#include "ui/service/uicsim/sim_context_help.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "sim_fixture.h"
#include "ui/framework/uif/html_fixture.h"

namespace sim_context_help_test {
namespace {

using UICSim::CUISimModelContextHelp;

class CPointer final : public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender {};

class SimContextHelp : public uicsimtest::SimRuntime {
 protected:
  void SetUp() override {
    SimRuntime::SetUp();
    PDCI::detail::forgetPointingState();
    CUISimModelContextHelp::resetScrolling();
    CUISimModelContextHelp::setScreenOrigin(0, 0);
    screen_ = std::make_unique<uiftest::CRecordingScreen>(peg::PegRect(0, 0, 479, 271));
    queue_ = std::make_unique<peg::PegMessageQueue>();
    peg::PegThing::setScreen(screen_.get());
    peg::PegThing::setMessageQueue(queue_.get());
    pm_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setPresentation(pm_.get());
    UIF::IUIFBitmapStreamFactory::setInstance(&factory_);
    UIF::CUIFHTMLItem::registerHTMLTags();
    std::string longPage = "<body>";
    for (int i = 0; i < 40; ++i) longPage += "line<br>";
    factory_.pages["w0315.htm"] = longPage + "</body>";
    factory_.pages["w0400.htm"] = "<body>other</body>";

    // Reference counted: the panel holds it too.
    onUi([&] { help_ = new CUISimModelContextHelp(); });
    pointer_ = makeOn<CPointer>(*ui_);
    onUi([&] {
      panel_ = new UIF::CUIFHTMLPanel(300, 150, 170, 60, help_.get(), 0, 0);
      pm_->add(panel_, false);
      withPage_ = new uiftest::CTestWidget(10, 10, 100, 50, nullptr);
      withPage_->setHelpPage("w0315");
      pm_->add(withPage_, false);
      // A child without a page finds its parent's.
      child_ = new uiftest::CTestWidget(5, 5, 20, 20, nullptr);
      withPage_->add(child_, false);
      other_ = new uiftest::CTestWidget(150, 10, 60, 40, nullptr);
      other_->setHelpPage("w0400");
      pm_->add(other_, false);
      bare_ = new uiftest::CTestWidget(10, 150, 60, 40, nullptr);
      pm_->add(bare_, false);
      // Widgets take their rectangles from their places once added.
      for (UIF::CUIFWidget* widget : {static_cast<UIF::CUIFWidget*>(panel_), static_cast<UIF::CUIFWidget*>(withPage_),
                                      static_cast<UIF::CUIFWidget*>(child_), static_cast<UIF::CUIFWidget*>(other_),
                                      static_cast<UIF::CUIFWidget*>(bare_)}) {
        widget->updateRect();
      }
    });
  }
  void TearDown() override {
    onUi([&] {
      help_->stop();
      delete pm_->remove(panel_, false);
      delete pm_->remove(withPage_, false);
      delete pm_->remove(other_, false);
      delete pm_->remove(bare_, false);
    });
    ui_->run([&] {
      help_ = nullptr;
      pointer_.reset();
    });
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    pm_.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
    CUISimModelContextHelp::resetScrolling();
    CUISimModelContextHelp::setScreenOrigin(0, 0);
    PDCI::detail::forgetPointingState();
    SimRuntime::TearDown();
  }

  // The panel draws with its model, which learns it.
  void drawPanel() {
    onUi([&] {
      screen_->invalidate(panel_->clip());
      panel_->draw();
    });
  }
  void moveTo(int x, int y) {
    onUi([&] { (void)pointer_->send(PDCI::CMsgPDCPointingStateChanged::eMoved, 0, x, y); });
  }
  // Lets the time pass and answers the page and the scroll position then.
  void wait(std::uint32_t ms) {
    advance(ms);
    onUi([] {});
  }
  std::string page() {
    std::string name;
    onUi([&] { name = help_->getCurrentPage(); });
    return name;
  }
  float scroll() {
    float value = -1.0f;
    onUi([&] { value = panel_->getScrollModel()->getValue(); });
    return value;
  }

  std::unique_ptr<uiftest::CRecordingScreen> screen_;
  std::unique_ptr<peg::PegMessageQueue> queue_;
  std::unique_ptr<peg::PegPresentationManager> pm_;
  uiftest::CPageFactory factory_;
  MMU::CRcPtr<CUISimModelContextHelp> help_;
  std::unique_ptr<CPointer> pointer_;
  UIF::CUIFHTMLPanel* panel_ = nullptr;
  uiftest::CTestWidget* withPage_ = nullptr;
  uiftest::CTestWidget* child_ = nullptr;
  uiftest::CTestWidget* other_ = nullptr;
  uiftest::CTestWidget* bare_ = nullptr;
};

TEST_F(SimContextHelp, NothingRunsBeforeThePanelIsKnown) {
  moveTo(20, 20);
  wait(5000);
  EXPECT_EQ(page(), "");
  onUi([&] {
    EXPECT_FALSE(help_->isArmed());
    EXPECT_EQ(help_->getHelpPanel(), nullptr);
  });
  drawPanel();
  onUi([&] { EXPECT_EQ(help_->getHelpPanel(), panel_); });
}

TEST_F(SimContextHelp, LoadsThePage600MsAfterTheLastPointerEventAndScrollsItSlowly) {
  drawPanel();
  moveTo(20, 20);  // over the child, whose parent has the page
  wait(400);
  moveTo(21, 21);  // restarts the wait
  wait(599);
  EXPECT_EQ(page(), "");
  wait(1);
  EXPECT_EQ(page(), "w0315");
  onUi([&] { EXPECT_EQ(panel_->getPageName(), "w0315.htm"); });
  float max = 0.0f;
  onUi([&] { max = panel_->getScrollModel()->getMax(); });
  ASSERT_GE(max, 3.0f) << "a page longer than the panel";
  ASSERT_LE(max, 400.0f);
  // The same page: the rest at the top starts 600 ms later and lasts 8 s.
  wait(600);
  EXPECT_TRUE(CUISimModelContextHelp::isScrolling());
  wait(7999);
  EXPECT_FLOAT_EQ(scroll(), 0.0f);
  wait(1);
  EXPECT_FLOAT_EQ(scroll(), 1.0f);
  wait(100);
  EXPECT_FLOAT_EQ(scroll(), 2.0f);
  for (float v = 3.0f; v <= max; v += 1.0f) {
    wait(99);
    ASSERT_FLOAT_EQ(scroll(), v - 1.0f);
    wait(1);
    ASSERT_FLOAT_EQ(scroll(), v);
  }
  // 4 s at the end, then back to the top, which rests again.
  wait(3999);
  EXPECT_FLOAT_EQ(scroll(), max);
  wait(1);
  EXPECT_FLOAT_EQ(scroll(), 0.0f);
  EXPECT_FALSE(CUISimModelContextHelp::isScrolling());
  wait(100);
  EXPECT_TRUE(CUISimModelContextHelp::isScrolling());
  wait(7999);
  EXPECT_FLOAT_EQ(scroll(), 0.0f);
  wait(1);
  EXPECT_FLOAT_EQ(scroll(), 1.0f);
  // Another widget's page comes 600 ms after the move and stops the scroll.
  moveTo(160, 20);
  wait(600);
  EXPECT_EQ(page(), "w0400");
  EXPECT_FALSE(CUISimModelContextHelp::isScrolling());
}

TEST_F(SimContextHelp, APointerOverNothingWithAPageKeepsThePage) {
  drawPanel();
  moveTo(20, 20);
  wait(600);
  ASSERT_EQ(page(), "w0315");
  for (const auto& [x, y] : {std::pair{20, 160}, std::pair{250, 100}}) {
    moveTo(x, y);
    wait(3000);
    EXPECT_EQ(page(), "w0315") << x << "," << y;
    onUi([&] { EXPECT_EQ(panel_->getPageName(), "w0315.htm"); });
  }
  // The timer runs on: back over the page's widget, the rest begins.
  moveTo(20, 20);
  wait(1200);
  EXPECT_TRUE(CUISimModelContextHelp::isScrolling());
}

TEST_F(SimContextHelp, TheScreensOriginIsAddedToThePointer) {
  CUISimModelContextHelp::setScreenOrigin(140, 0);
  drawPanel();
  // (20, 20) on the machine screen is (160, 20) on the kit's.
  moveTo(20, 20);
  wait(600);
  EXPECT_EQ(page(), "w0400");
}

}  // namespace
}  // namespace sim_context_help_test
