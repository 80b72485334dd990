/*
 * Runs CUIFContextHelpDialog over small screens of nested panels and checks which help page a
 * press selects, where the dialog lies and who deletes what. A press goes to the dialog, which
 * finds the widget under the point and hands its page name to the help model of the window it was
 * given. One dialog at a time is current, and this state is static, so a test has to close its
 * dialog and dispatch the queue before the next one opens. The dialog owns its help window, which
 * the deleted flags of CHelpWindow make visible.
 */
#include "ui/framework/uif/context_help_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/peg/peg_window.h"
#include "ui/framework/uif/html_fixture.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_model.h"

namespace context_help_dialog_test {
namespace {

using UIF::CUIFContextHelpDialog;

// A help window of one full-screen kit window; it says when it is deleted.
class CHelpWindow : public UIF::IUIFWinContextHelp {
 public:
  explicit CHelpWindow(bool* deleted = nullptr)
      : root_(new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone)), deleted_(deleted) {}
  // root_ is not deleted here. A test that gives the window to no dialog has to delete the root
  // itself, as the last one does.
  ~CHelpWindow() override {
    if (deleted_ != nullptr) *deleted_ = true;
  }
  peg::PegThing* getRoot() override { return root_; }

 private:
  peg::PegWindow* root_;
  bool* deleted_;
};

class ContextHelp : public uiftest::CHTMLTest {
 protected:
  // Closing comes before the base teardown, while the queue and the presentation manager can still
  // finish the dialog's deletion. It also runs after tests that closed their own dialog, so
  // closeCurrent has to accept that none is open.
  void TearDown() override {
    CUIFContextHelpDialog::closeCurrent();
    dispatchAll();
    CHTMLTest::TearDown();
  }
  // A panel with a page and a button inside it, with or without a page.
  void buildScreen(const char* panelPage, const char* buttonPage) {
    auto* outer = new UIF::CUIFPanel(0, 0, 480, 273, 0, 0);
    outer->setHelpPage(panelPage);
    auto* button = new UIF::CUIFPanel(100, 100, 50, 40, 0, 0);
    button->setHelpPage(buttonPage);
    outer->add(button, false);
    pm->add(outer, false);
  }
  CUIFContextHelpDialog* open(CHelpWindow* window) {
    auto* dialog = new CUIFContextHelpDialog(window);
    EXPECT_TRUE(dialog->show(pm.get()));
    return dialog;
  }
  void pressAt(CUIFContextHelpDialog* dialog, int x, int y) {
    peg::PegMessage m(peg::eMsgLButtonDown);
    // The casts are needed because braces reject narrowing from int to the 16-bit coordinates.
    m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    (void)dialog->message(m);
  }
};

// The search goes from the pressed widget outwards: 110,110 lies in the button, whose page wins,
// and with no page there the panel's is taken. 10,10 hits the panel alone. When neither has a
// page, w4724.htm is shown.
TEST_F(ContextHelp, ThePressedWidgetsPageWinsAndNoPageShowsTheDefault) {
  struct SCase {
    const char* panelPage;
    const char* buttonPage;
    int x;
    int y;
    const char* shown;
  };
  static constexpr std::array<SCase, 4> kCases = {{
      {"panel.htm", "button.htm", 110, 110, "button.htm"},
      {"panel.htm", nullptr, 110, 110, "panel.htm"},
      {"panel.htm", "button.htm", 10, 10, "panel.htm"},
      {nullptr, nullptr, 110, 110, "w4724.htm"},
  }};
  for (const SCase& c : kCases) {
    buildScreen(c.panelPage, c.buttonPage);
    auto* window = new CHelpWindow;
    CUIFContextHelpDialog* dialog = open(window);
    pressAt(dialog, c.x, c.y);
    ASSERT_NE(window->getHelpModel()->getPageName(), nullptr);
    EXPECT_STREQ(window->getHelpModel()->getPageName(), c.shown) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(window->getPageModel()->getValue(), 1.0f);
    MMU::CRcPtr<UIF::IUIFTextProvider> text(window->getHelpModel()->getTextProvider());
    EXPECT_STREQ(text->getText(), c.shown);
    CUIFContextHelpDialog::closeCurrent();
    dispatchAll();
    // remove hands the widget back to the caller, who deletes it. The loop asks for first() again
    // after each removal, because the widget it held is gone.
    for (peg::PegThing* t = pm->first(); t != nullptr; t = pm->first()) delete pm->remove(t, false);
  }
}

// The help shown over a screen that lies inside a larger window (the
// machine screen in the front panel): the dialog's client is its whole
// rectangle, so the help window's widgets lie where it places them on that
// screen, not a pixel down and right.
TEST_F(ContextHelp, TheHelpWindowLiesOnTheScreenItIsShownOver) {
  auto* screen = new UIF::CUIFPanel(258, 61, 480, 272, 0, 0);
  pm->add(screen, false);
  CHelpWindow* window = new CHelpWindow;
  CUIFContextHelpDialog* dialog = new CUIFContextHelpDialog(window);
  ASSERT_TRUE(dialog->show(screen));
  EXPECT_EQ(dialog->real().left, 258);
  EXPECT_EQ(dialog->real().top, 61);
  EXPECT_TRUE(dialog->client() == dialog->real());
  CUIFContextHelpDialog::closeCurrent();
  dispatchAll();
}

// A refused show deletes the new help window before it returns, so second is not used afterwards.
// The first dialog is checked after dispatchAll, because its deletion goes through the queue.
TEST_F(ContextHelp, ASecondOpenClosesTheFirstAndIsDiscarded) {
  bool firstDeleted = false;
  bool secondDeleted = false;
  open(new CHelpWindow(&firstDeleted));
  auto* second = new CUIFContextHelpDialog(new CHelpWindow(&secondDeleted));
  EXPECT_FALSE(second->show(pm.get()));
  EXPECT_TRUE(secondDeleted);
  dispatchAll();
  EXPECT_TRUE(firstDeleted);
  EXPECT_EQ(CUIFContextHelpDialog::getCurrent(), nullptr);
  // Closed, a new one opens.
  bool thirdDeleted = false;
  open(new CHelpWindow(&thirdDeleted));
  EXPECT_NE(CUIFContextHelpDialog::getCurrent(), nullptr);
  EXPECT_FALSE(thirdDeleted);
  CUIFContextHelpDialog::closeCurrent();
  dispatchAll();
  EXPECT_TRUE(thirdDeleted);
}

// A modal dialog is left to its caller: closing ends the run and detaches it from its parent, but
// the dialog and its help window live on until the delete below.
TEST_F(ContextHelp, ClosingTheHelpWindowEndsAModalRun) {
  bool deleted = false;
  auto* dialog = new CUIFContextHelpDialog(new CHelpWindow(&deleted));
  MMU::CRcPtr<uiftest::CCountingAction> closer(new uiftest::CCountingAction);
  closer->then = [](peg::PegThing*) { CUIFContextHelpDialog::closeCurrent(); };
  UIF::CUIFWidget::addGlobalAction(closer.get());
  // The press that reaches the dialog runs the global actions, which close it.
  peg::PegMessage m(peg::eMsgLButtonDown, dialog);
  m.point = peg::PegPoint{5, 5};
  // The press is queued before showModal, which does not return until the dialog is closed and so
  // leaves no later chance to send it.
  queue->push(m);
  (void)dialog->showModal(pm.get());
  // Global actions outlive the dialog, so this one is taken out before closer releases it.
  UIF::CUIFWidget::removeGlobalAction(closer.get());
  EXPECT_EQ(closer->runs, 1);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->parent(), nullptr);
  EXPECT_EQ(CUIFContextHelpDialog::getCurrent(), nullptr);
  EXPECT_FALSE(deleted);
  delete dialog;
  EXPECT_TRUE(deleted);
  dispatchAll();
}

TEST_F(ContextHelp, TheHelpModelServesACopyOfThePageAndAPictureOfIt) {
  UIF::IUIFWinContextHelp::CModelHelp* model = nullptr;
  CHelpWindow window;
  model = window.getHelpModel();
  EXPECT_EQ(model->getTextProvider(), nullptr);
  std::string name = "sewing.htm";
  model->setPageName(name.c_str());
  MMU::CRcPtr<UIF::IUIFTextProvider> text(model->getTextProvider());
  // Overwriting the string shows that the page name was copied, not kept as a pointer into the
  // caller's buffer.
  name = "changed";
  EXPECT_STREQ(text->getText(), "sewing.htm");
  EXPECT_EQ(model->getBitmapProvider(), model->getBitmapProvider());
  // No dialog ever took this window, so its root is deleted by hand.
  delete window.getRoot();
}

}  // namespace
}  // namespace context_help_dialog_test
