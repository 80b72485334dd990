// The machine's UI manager shows a fatal error on the screen window: its text
// in the 16-pixel font, centred on a black screen, on top of what was shown.
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_font.h"
#include "platform/peg/peg_headless_display.h"
#include "scripts/script_fixture.h"
#include "support/msg_bus_runtime.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"

namespace uic_mirel1_fatal_error_test {
namespace {

using UUII::CUUIWinThread;

// Where pixels differ from the background: an empty box (right < left) when
// none does.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

class MachineFatalError : public vyxtest::ScriptRuns {
 protected:
  void SetUp() override {
    ScriptRuns::SetUp();
    window_ = std::make_unique<vyxtest::CRunner>(&CUUIWinThread::getInstance());
  }
  void TearDown() override {
    CUUIWinThread::getInstance().terminateWinLoop();
    oxf::VirtualClock::drain();
    window_.reset();
    CUUIWinThread::destroyInstance();
    ScriptRuns::TearDown();
  }
  // Opens the screen window on the headless screen.
  void open() {
    auto display = std::make_unique<peg::PegHeadlessDisplay>();
    display_ = display.get();
    window_->run([&] {
      CUUIWinThread::getInstance().startWinLoop(new UUIWin32::CWinMsgAdapter(std::move(display)), nullptr);
    });
    oxf::VirtualClock::drain();
  }
  Box inkOn(std::uint32_t background) const {
    Box b;
    for (int y = 0; y < display_->height(); ++y) {
      for (int x = 0; x < display_->width(); ++x) {
        if ((display_->shownAt(x, y) & 0xFFFFFFu) == background) continue;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }

  std::unique_ptr<vyxtest::CRunner> window_;
  peg::PegHeadlessDisplay* display_ = nullptr;
};

TEST_F(MachineFatalError, ShowsItsTextCentredInTheSixteenPixelFontOnABlackScreen) {
  UICMirel1::CUICMirel1MGR manager;  // sets the machine's screen size
  open();
  ASSERT_EQ(display_->width(), 480);
  ASSERT_EQ(display_->height(), 272);
  const int presents = display_->presentCount();
  window_->run([&] { manager.onFatalError(); });
  oxf::VirtualClock::drain();
  EXPECT_GT(display_->presentCount(), presents);

  // The corners are the black background; what differs from it is the text.
  EXPECT_EQ(display_->shownAt(0, 0) & 0xFFFFFFu, 0u);
  EXPECT_EQ(display_->shownAt(479, 271) & 0xFFFFFFu, 0u);
  const Box ink = inkOn(0);
  ASSERT_GE(ink.right, ink.left);
  const int textWidth = peg::textWidth(UICMirel1::CUICMirel1MGR::kFatalErrorText, peg::builtinFont16());
  const int textHeight = peg::textHeight(peg::builtinFont16());
  const int inkWidth = ink.right - ink.left + 1;
  const int inkHeight = ink.bottom - ink.top + 1;
  // The glyphs' side bearings take a pixel or two off the advance width.
  EXPECT_LE(inkWidth, textWidth);
  EXPECT_GE(inkWidth, textWidth - 4);
  EXPECT_LE(inkHeight, textHeight);
  EXPECT_GE(inkHeight, 8);
  // Centred within a few pixels, both ways.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 479 / 2.0, 3.0);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 271 / 2.0, 4.0);
}

TEST_F(MachineFatalError, WithoutAnOpenScreenShowsNothingAndShowsOnceAfterwards) {
  UICMirel1::CUICMirel1MGR manager;
  window_->run([&] { manager.onFatalError(); });  // no screen yet: nothing to draw on
  open();
  // The kit's own background is not black: the error was not kept for later.
  EXPECT_NE(display_->shownAt(0, 0) & 0xFFFFFFu, 0u);
  window_->run([&] { manager.onFatalError(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(display_->shownAt(0, 0) & 0xFFFFFFu, 0u);
  const int presents = display_->presentCount();
  window_->run([&] { manager.onFatalError(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(display_->presentCount(), presents);
}

// Notes the exceptions announced on the bus.
class CExceptionListener final : public MSBI::CMsgHandler {
 public:
  CExceptionListener() { enableMsgType(MSBI::eMsgException, true); }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CExceptionListener"; }
  void onMsgException(MSBI::CMsgException& msg) override {
    std::lock_guard guard(lock_);
    seen_.push_back(std::to_string(msg.getSeverity()) + "/" + std::to_string(msg.getExceptionTypeId()) + "/" +
                    msg.getText());
  }
  std::vector<std::string> seen() {
    std::lock_guard guard(lock_);
    return seen_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> seen_;
};

TEST_F(MachineFatalError, IsAnnouncedOnTheBusAtEveryCallWithOrWithoutAScreen) {
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  CExceptionListener listener;
  listener.subscribe(1);
  {
    UICMirel1::CUICMirel1MGR manager;
    window_->run([&] { manager.onFatalError(); });  // no screen
    open();
    window_->run([&] { manager.onFatalError(); });
    oxf::VirtualClock::drain();
  }
  const std::string announced = "2/-1/FATAL ERROR! PLEASE RESTART MACHINE!";
  EXPECT_EQ(listener.seen(), (std::vector<std::string>{announced, announced}));
  listener.unsubscribe();
  bus.stop();
}

}  // namespace
}  // namespace uic_mirel1_fatal_error_test
