/*
 * Exercises a dialog over a live window tree: two sibling widgets stand in a window, a dialog is
 * laid over them, and the checks read who is shown, who has a parent and where the dialog lies.
 * Dialogs run in two ways here. The execute call blocks until a message queued beforehand removes
 * the content, while an attached dialog returns at once and dispatchAll drives the queue. The last
 * test leaves the window alone and swaps the global screen.
 */
#include "ui/framework/uif/dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "support/assertion_catcher.h"
#include "ui/framework/uif/widget_fixture.h"

namespace dialog_test {
namespace {

using uiftest::CTestModel;
using uiftest::CTestWidget;
using UIF::CUIFDialog;

// Runs its function when its message comes through the queue.
class CLater : public peg::PegThing {
 public:
  // The check matters because calling an empty std::function throws.
  int message(const peg::PegMessage&) override {
    if (then) then();
    return 0;
  }
  std::function<void()> then;
};

// Reports its destruction through a flag owned by the test, since a dialog that destroys itself
// can't be asked afterwards. The flag must outlive the dialog.
class CTrackedDialog : public CUIFDialog {
 public:
  CTrackedDialog(UIF::CUIFWidget* content, bool* deleted) : CUIFDialog(content), deleted_(deleted) {}
  ~CTrackedDialog() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

class CDialogTest : public uiftest::CWidgetTest {
 protected:
  // The base fixture goes first, because the window is added to its pm.
  void SetUp() override {
    CWidgetTest::SetUp();
    model = MMU::CRcPtr<CTestModel>(new CTestModel);
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    a = new CTestWidget(0, 0, 100, 50, model.get());
    b = new CTestWidget(0, 60, 100, 50, model.get());
    window->add(a, false);
    window->add(b, false);
  }
  CTestWidget* content() { return new CTestWidget(0, 0, 200, 100, model.get()); }
  MMU::CRcPtr<CTestModel> model;
  peg::PegWindow* window = nullptr;
  CTestWidget* a = nullptr;
  CTestWidget* b = nullptr;
};

using UIFDialog = CDialogTest;

TEST_F(UIFDialog, ExecuteHidesTheWindowsChildrenAndRemovingTheContentEndsTheRun) {
  CTestWidget* inside = content();
  CUIFDialog dialog(inside);
  CLater later;
  bool hiddenDuring = false;
  bool fullScreen = false;
  later.then = [&] {
    hiddenDuring = !a->isShown() && !b->isShown() && dialog.isShown() && inside->isShown();
    fullScreen = dialog.real() == pm->real();
    (void)dialog.remove(inside);
  };
  // Has to be queued before execute: the call holds the test until the run ends, so a removal
  // written after it would never be reached.
  queue->push(peg::PegMessage(peg::eMsgFirstUser, &later));
  EXPECT_EQ(dialog.execute(window), peg::eMsgClose);
  EXPECT_TRUE(hiddenDuring);
  EXPECT_TRUE(fullScreen);
  EXPECT_FALSE(dialog.isExecuting());
  EXPECT_EQ(dialog.parent(), nullptr);
  EXPECT_EQ(inside->parent(), nullptr);
  EXPECT_TRUE(a->isShown());
  EXPECT_TRUE(b->isShown());
  // Removal left the content without a parent, so the test frees it.
  delete inside;
}

TEST_F(UIFDialog, AnAttachedDialogIsCentredAndDestroysItselfWhenItsContentGoes) {
  CTestWidget* inside = content();
  bool deleted = false;
  auto* dialog = new CTrackedDialog(inside, &deleted);
  dialog->attach(window);
  EXPECT_EQ(window->first(), dialog);
  EXPECT_FALSE(a->isShown());
  // Centred in the 480 x 273 window: (480 - 200) / 2 = 140 and (273 - 100) / 2 = 86, rounded down.
  // Edges are inclusive, so the right one is 140 + 200 - 1 = 339.
  EXPECT_EQ(dialog->real(), peg::PegRect(140, 86, 339, 185));
  EXPECT_EQ(inside->real(), dialog->real()) << "no frame around the content";
  (void)dialog->remove(inside);
  dispatchAll();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(a->isShown());
  EXPECT_TRUE(b->isShown());
  delete inside;
}

TEST_F(UIFDialog, RemovingADialogShowsWhatItCoveredDownToTheNextDialog) {
  CTestWidget* first = content();
  CTestWidget* second = content();
  auto* lower = new CUIFDialog(first);
  auto* upper = new CUIFDialog(second);
  lower->attach(window);
  upper->attach(window);
  EXPECT_FALSE(lower->isShown());
  EXPECT_EQ(window->first(), upper);

  (void)upper->remove(upper);
  // The lower dialog comes back but still covers the two siblings, which stay hidden until it goes
  // as well.
  EXPECT_TRUE(lower->isShown());
  EXPECT_FALSE(a->isShown());
  EXPECT_FALSE(b->isShown());
  (void)lower->remove(lower);
  EXPECT_TRUE(a->isShown());
  EXPECT_TRUE(b->isShown());
  // A dialog that removes itself stays alive, so both are deleted here.
  delete upper;
  delete lower;
}

TEST_F(UIFDialog, MissingContentOrParentAreAssertionFailures) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFDialog d(nullptr); }), "uif/cuifdialog");
  CTestWidget* inside = content();
  CUIFDialog dialog(inside);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { dialog.attach(nullptr); }), "uif/cuifdialog");
}

TEST_F(UIFDialog, TheLargeScreenIsWiderThanFiveHundredPixels) {
  struct SCase {
    int width;
    bool large;
  };
  // The row of 500 pins the limit as exclusive. The right edge is inclusive, hence width - 1
  // below.
  constexpr std::array<SCase, 3> cases{{{480, false}, {500, false}, {1020, true}}};
  for (const SCase& c : cases) {
    auto s = std::make_unique<uiftest::CRecordingScreen>(peg::PegRect(0, 0, c.width - 1, 272));
    peg::PegThing::setScreen(s.get());
    EXPECT_EQ(UIF::isLargeScreen(), c.large) << c.width;
  }
  // The screen pointer is global and the last round's screen is already destroyed. Having no
  // screen counts as not large; the fixture's own screen is put back afterwards.
  peg::PegThing::setScreen(nullptr);
  EXPECT_FALSE(UIF::isLargeScreen());
  peg::PegThing::setScreen(screen.get());
}

}  // namespace
}  // namespace dialog_test
