// The stitch editor's area of the stand-in sewing window: a touch on its
// "EditorView" widget places points, a drag draws a stroke, and its apply
// button writes the drawing to the data root.
#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_message.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/main/uicmirel1/win_sewing.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/util/uicutil/kit_screen.h"

namespace vyxtest {
namespace {

class WinSewingEditor : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_ = &thread("UI", 10);
    ui_->run([this] {
      app_ = std::make_unique<UICSew::CUICSewApp>();
      ASSERT_TRUE(app_->create());
      ASSERT_TRUE(app_->getContainer().startBehavior(
          THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId())));
      win_ = std::make_unique<UICMirel1::CUIWinSewing>(app_.get());
      win_->createWidgets(&kit_->root());
    });
  }
  void TearDown() override {
    ui_->run([this] {
      win_.reset();
      UICSew::detail::forgetStitchViews();
      app_->getContainer().terminate();
    });
    oxf::VirtualClock::drain();
    ui_->run([this] { app_.reset(); });
    bus_.stop();
    kit_.reset();
    ChannelRuntime::TearDown();
  }
  void send(std::uint16_t type, int x, int y, std::int16_t value = 0, std::int16_t dx = 0, std::int16_t dy = 0) {
    peg::PegMessage m(type);
    m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    m.setValue(value);
    m.userMove[0] = dx;
    m.userMove[1] = dy;
    dynamic_cast<UIF::CUIFWidget*>(win_->getEditorView())->handleMessage(m);
  }
  int pointCount() {
    int n = 0;
    for (auto* p = win_->getStitchEditor()->getFirst(); p != nullptr; p = p->next) ++n;
    return n;
  }

  CDataRoot root_;
  CMsgBusRuntime bus_;
  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  CRunner* ui_ = nullptr;
  std::unique_ptr<UICSew::CUICSewApp> app_;
  std::unique_ptr<UICMirel1::CUIWinSewing> win_;
};

TEST_F(WinSewingEditor, TouchesOnTheEditorViewDrawAndApplyWritesTheFile) {
  ui_->run([this] {
    ASSERT_NE(win_->getEditorView(), nullptr);
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(win_->getEditorView());
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->getStyleName(), "EditorView");
    ASSERT_NE(UICSew::CUICSewStitchView::find("EditorView"), nullptr);
    const peg::PegRect r = widget->real();
    const int cx = (r.left + r.right) / 2;
    // Three taps, 1 mm apart along (10 pixels).
    for (int i = 0; i < 3; ++i) {
      send(peg::eMsgLButtonDown, cx, r.top + 20 + 10 * i);
      send(peg::eMsgLButtonUp, cx, r.top + 20 + 10 * i);
    }
    EXPECT_EQ(pointCount(), 3);
    // A free-hand stroke adds its simplified ends.
    send(peg::eMsgLButtonDown, cx + 20, r.top + 60);
    for (int i = 1; i <= 5; ++i) send(peg::eMsgPointerMove, cx + 20 + 4 * i, r.top + 60, 1, 4, 0);
    send(peg::eMsgLButtonUp, cx + 40, r.top + 60);
    EXPECT_EQ(pointCount(), 5);
    // The apply button, the first widget right of the drawing.
    UIF::CUIFWidget* apply = nullptr;
    for (peg::PegThing* t = win_->getPanel()->first(); t != nullptr; t = t->next()) {
      if (t->real().left == r.left - UICMirel1::CUIWinSewing::kEditorLeft + UICMirel1::CUIWinSewing::kEditorButtonLeft &&
          t->real().top == r.top) {
        apply = dynamic_cast<UIF::CUIFWidget*>(t);
      }
    }
    ASSERT_NE(apply, nullptr);
    peg::PegMessage down(peg::eMsgLButtonDown);
    down.point = peg::PegPoint{static_cast<std::int16_t>(apply->real().left + 5),
                               static_cast<std::int16_t>(apply->real().top + 5)};
    peg::PegMessage up = down;
    up.type = peg::eMsgLButtonUp;
    apply->handleMessage(down);
    apply->handleMessage(up);
  });
  EXPECT_TRUE(root_.exists("seamcraft.usd"));
}

}  // namespace
}  // namespace vyxtest
