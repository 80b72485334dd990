// The stitch editor's page over the sewing window: opened, it covers the
// window and its back button closes it; a touch on its "EditorView" widget
// places points, a drag draws a stroke, and its apply button writes the
// drawing to the data root.
#include <gtest/gtest.h>

#include <memory>

#include "platform/peg/peg_message.h"
#include "support/data_root.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/main/uicmirel1/win_sewing_editor.h"
#include "ui/sewing/uicsew/sew_app_fixture.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/sewing/win_sewing.h"

namespace win_sewing_editor_test {
namespace {

using vyxtest::CDataRoot;
using vyxtest::SewAppRuntime;

using UICMirel1::CUIWinSewingEditorPage;

class WinSewingEditor : public SewAppRuntime {
 protected:
  void SetUp() override {
    SewAppRuntime::SetUp();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    create();
  }
  void afterCreate() override {
    win_ = std::make_unique<UICMirel1::CUIWinSewing>(app_.get());
    show();
  }
  // The window's tree and the page over it, as the sewing sub-application
  // builds them; and both taken down.
  void show() {
    win_->createWidgets(&kit_->root());
    page_.build(*win_->getRootWidget(), win_->getStitchEditor());
  }
  void hide() {
    page_.onHidden();
    win_->destroyWidgets();
    (void)kit_->root().execute();
  }
  void beforeTerminate() override {
    // The window (with the stitch editor it holds) goes before the
    // sub-application it was made over.
    hide();
    win_.reset();
    UICSew::releaseSharedDrawing();
  }
  void TearDown() override {
    SewAppRuntime::TearDown();
    kit_.reset();
  }
  CUIWinSewingEditorPage& page() { return page_; }
  peg::PegThing* panel() { return win_->getRootWidget(); }
  static UIF::CUIFWidget* widget(peg::PegThing* thing) { return dynamic_cast<UIF::CUIFWidget*>(thing); }
  static void send(peg::PegThing* to, std::uint16_t type, int x, int y, std::int16_t value = 0, std::int16_t dx = 0,
                   std::int16_t dy = 0) {
    peg::PegMessage m(type);
    m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    m.setValue(value);
    m.userMove[0] = dx;
    m.userMove[1] = dy;
    widget(to)->handleMessage(m);
  }
  // A press and a release on the widget's middle.
  static void click(peg::PegThing* button) {
    ASSERT_NE(widget(button), nullptr);
    const peg::PegRect r = button->real();
    send(button, peg::eMsgLButtonDown, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    send(button, peg::eMsgLButtonUp, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  int pointCount() {
    int n = 0;
    for (auto* p = win_->getStitchEditor()->getFirst(); p != nullptr; p = p->next) ++n;
    return n;
  }

  CDataRoot root_;
  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  std::unique_ptr<UICMirel1::CUIWinSewing> win_;
  CUIWinSewingEditorPage page_;
};

TEST_F(WinSewingEditor, OpenedThePageLiesOverTheWindowAndBackClosesIt) {
  ui_->run([this] {
    ASSERT_NE(page().getPage(), nullptr);
    EXPECT_FALSE(page().isOpen());
    EXPECT_EQ(page().getPage()->parent(), nullptr) << "a closed page is off the screen";

    page().open();
    ASSERT_TRUE(page().isOpen());
    EXPECT_EQ(page().getPage()->parent(), panel());
    EXPECT_EQ(panel()->first(), page().getPage()) << "the page lies over the window's widgets";
    const peg::PegRect r = page().getPage()->real();
    const peg::PegRect w = panel()->real();
    EXPECT_TRUE(r.left == w.left && r.top == w.top && r.right == w.right && r.bottom == w.bottom);
    ASSERT_NE(widget(page().getEditorView()), nullptr);
    EXPECT_STREQ(widget(page().getEditorView())->getStyleName(), CUIWinSewingEditorPage::kViewName);
    EXPECT_NE(UICSew::CUICSewStitchView::find(CUIWinSewingEditorPage::kViewName), nullptr);

    click(page().getButton(CUIWinSewingEditorPage::eButtonBack));
    EXPECT_FALSE(page().isOpen());
    EXPECT_EQ(page().getPage()->parent(), nullptr);
    EXPECT_NE(panel()->first(), page().getPage());
  });
}

TEST_F(WinSewingEditor, TouchesOnTheEditorViewDrawAndApplyWritesTheFile) {
  ui_->run([this] {
    page().open();
    ASSERT_TRUE(page().isOpen());
    peg::PegThing* view = page().getEditorView();
    const peg::PegRect r = view->real();
    const int cx = (r.left + r.right) / 2;
    // Three taps, 1 mm apart along (10 pixels).
    for (int i = 0; i < 3; ++i) {
      send(view, peg::eMsgLButtonDown, cx, r.top + 20 + 10 * i);
      send(view, peg::eMsgLButtonUp, cx, r.top + 20 + 10 * i);
    }
    EXPECT_EQ(pointCount(), 3);
    // A free-hand stroke adds its simplified ends.
    send(view, peg::eMsgLButtonDown, cx + 20, r.top + 60);
    for (int i = 1; i <= 5; ++i) send(view, peg::eMsgPointerMove, cx + 20 + 4 * i, r.top + 60, 1, 4, 0);
    send(view, peg::eMsgLButtonUp, cx + 40, r.top + 60);
    EXPECT_EQ(pointCount(), 5);
    click(page().getButton(CUIWinSewingEditorPage::eButtonApply));
  });
  EXPECT_TRUE(root_.exists("seamcraft.usd"));
  ui_->run([this] {
    click(page().getButton(CUIWinSewingEditorPage::eButtonClear));
    EXPECT_EQ(pointCount(), 0);
  });
}

// The window hidden with its page open or closed, then shown again: a new
// page over the same view.
TEST_F(WinSewingEditor, HidingTheWindowTakesThePageWithItOpenOrClosed) {
  for (const bool open : {true, false}) {
    ui_->run([&] {
      UICSew::CUICSewStitchView* view = UICSew::CUICSewStitchView::find(CUIWinSewingEditorPage::kViewName);
      ASSERT_NE(view, nullptr);
      if (open) page().open();
      hide();
      EXPECT_EQ(page().getPage(), nullptr) << open;
      EXPECT_EQ(page().getEditorView(), nullptr) << open;
      EXPECT_FALSE(page().isOpen()) << open;
      show();
      ASSERT_NE(page().getPage(), nullptr) << open;
      EXPECT_FALSE(page().isOpen()) << open;
      EXPECT_EQ(UICSew::CUICSewStitchView::find(CUIWinSewingEditorPage::kViewName), view) << open;
    });
  }
}

}  // namespace
}  // namespace win_sewing_editor_test
