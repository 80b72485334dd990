// The machine's UI manager shows a fatal error on the screen window: its text
// in the 16-pixel font, centred on a black screen, on top of what was shown.
// The sewing window draws its name along the top of the screen until it is
// hidden and, with the sewing models, its page over it: the stitch width and
// length, the combination strip and the selected pattern's preview.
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
#include "ui/main/uicmirel1/win_sewing.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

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

// Without a wallpaper the sewing window is white under its name.
using MachineSewingWindow = MachineFatalError;

TEST_F(MachineSewingWindow, DrawsItsNameAlongTheTopUntilItIsHidden) {
  UICMirel1::CUICMirel1MGR manager;
  open();
  constexpr std::uint32_t kWhite = 0xFFFFFFu;
  UICMirel1::CUIWinSewingStandIn window(nullptr);
  window_->run([&] {
    window.createWidgets(nullptr);
    EXPECT_FALSE(window.isShown());
    window.createWidgets(peg::PegThing::presentation());
    peg::PegThing* panel = window.getPanel();
    // A second build keeps the one panel.
    window.createWidgets(peg::PegThing::presentation());
    EXPECT_EQ(window.getPanel(), panel);
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(display_->shownAt(0, 0) & 0xFFFFFFu, kWhite);
  EXPECT_EQ(display_->shownAt(479, 271) & 0xFFFFFFu, kWhite);
  const Box ink = inkOn(kWhite);
  ASSERT_GE(ink.right, ink.left);
  const int textWidth = peg::textWidth(UICMirel1::CUIWinSewingStandIn::kName, peg::builtinFont16());
  const int textHeight = peg::textHeight(peg::builtinFont16());
  EXPECT_LE(ink.right - ink.left + 1, textWidth);
  EXPECT_GE(ink.right - ink.left + 1, textWidth - 4);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 479 / 2.0, 3.0);
  EXPECT_GE(ink.top, UICMirel1::CUIWinSewingStandIn::kNameTop);
  EXPECT_LE(ink.bottom, UICMirel1::CUIWinSewingStandIn::kNameTop + textHeight);

  window_->run([&] { window.hide(); });
  oxf::VirtualClock::drain();
  EXPECT_FALSE(window.isShown());
  const Box after = inkOn(kWhite);
  EXPECT_LT(after.right, after.left) << "ink left at " << after.left << "," << after.top;
}

// The dark pixels of a field, row by row, as a text of '#' and '.'.
std::string inkOf(const peg::PegHeadlessDisplay& display, const peg::PegThing& field) {
  std::string ink;
  const peg::PegRect r = field.real();
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) ink += (display.shownAt(x, y) & 0xFFFFFFu) < 0x808080u ? '#' : '.';
    ink += '\n';
  }
  return ink;
}

TEST_F(MachineSewingWindow, ShowsTheStitchWidthAndLengthOfTheSewingModelsAndFollowsTheirChanges) {
  UICMirel1::CUICMirel1MGR manager;
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  MSGI::startMessageDelivery();
  open();
  std::unique_ptr<UICSew::CUICSewApp> sewing;
  window_->run([&] {
    sewing = std::make_unique<UICSew::CUICSewApp>();
    ASSERT_TRUE(sewing->create());
  });
  const auto publish = [&](std::int32_t id, float value, float max) {
    window_->run([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(
          id, new PARI::CVariant(value), max > 0.0f ? new PARI::CVariant(-max) : nullptr,
          max > 0.0f ? new PARI::CVariant(max) : nullptr)));
    });
    oxf::VirtualClock::drain();
  };
  publish(PARI::SEW_MACHINE_RANGE_X, 0.0f, 4.5f);
  publish(PARI::SEW_SCALE_X, 0.5f, 0.0f);
  publish(PARI::SEW_SCALE_MEASURE_Y, 0.0f, 3.0f);
  publish(PARI::SEW_SCALE_Y, 0.5f, 0.0f);
  // The window (with the stitch editor it holds) goes before the
  // sub-application it was made over.
  std::optional<UICMirel1::CUIWinSewingStandIn> windowHolder(std::in_place, sewing.get());
  UICMirel1::CUIWinSewingStandIn& window = *windowHolder;
  window_->run([&] { window.createWidgets(peg::PegThing::presentation()); });
  oxf::VirtualClock::drain();
  ASSERT_NE(window.getWidthField(), nullptr);
  ASSERT_NE(window.getLengthField(), nullptr);
  EXPECT_STREQ(sewing->getModelStitchWidth()->getText(), "4.5");
  EXPECT_STREQ(sewing->getModelStitchLength()->getText(), "1.50");

  // Each field at its place on the page, with the model's text in it.
  const auto placed = [](const peg::PegThing* field, const UICMirel1::CUIWinSewingStandIn::SPlace& at) {
    const peg::PegRect r = field->real();
    return r.left == at.x && r.top == at.y && r.right - r.left + 1 == at.w && r.bottom - r.top + 1 == at.h;
  };
  EXPECT_TRUE(placed(window.getWidthField(), UICMirel1::CUIWinSewingStandIn::kWidthText));
  EXPECT_TRUE(placed(window.getLengthField(), UICMirel1::CUIWinSewingStandIn::kLengthText));
  const std::string widthBefore = inkOf(*display_, *window.getWidthField());
  const std::string lengthBefore = inkOf(*display_, *window.getLengthField());

  // A new width reaches its field alone.
  publish(PARI::SEW_SCALE_X, 0.25f, 0.0f);
  EXPECT_STREQ(sewing->getModelStitchWidth()->getText(), "2.3");
  EXPECT_NE(inkOf(*display_, *window.getWidthField()), widthBefore);
  EXPECT_EQ(inkOf(*display_, *window.getLengthField()), lengthBefore);
  // The old text drawn again gives the old pixels.
  publish(PARI::SEW_SCALE_X, 0.5f, 0.0f);
  EXPECT_EQ(inkOf(*display_, *window.getWidthField()), widthBefore);

  window_->run([&] {
    window.hide();
    sewing->getContainer().terminate();
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(window.getWidthField(), nullptr);
  window_->run([&] {
    windowHolder.reset();
    sewing.reset();
  });
  PARI::detail::forgetLastParameterValues();
}

// With the sewing sub-application the window shows its pattern control's
// combination in the strip and the selected pattern in the preview beside
// it: the stitches of the loaded combination appear in both boxes and go
// with the window.
TEST_F(MachineSewingWindow, ShowsTheLoadedCombinationInTheStripAndTheSelectedPatternInThePreview) {
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  UICMirel1::CUICMirel1MGR manager;
  open();
  std::unique_ptr<UICSew::CUICSewApp> app;
  window_->run([&] {
    app = std::make_unique<UICSew::CUICSewApp>();
    ASSERT_TRUE(app->create());
    ASSERT_TRUE(app->getContainer().startBehavior(&CUUIWinThread::getInstance()));
  });
  // A zig-zag of 3 mm across, 20 mm long.
  MSBI::TSewCombinationPtr stitches(new MSBI::CSewCombinationStitches);
  MSBI::CSewSegmentStitches& segment = stitches->addPattern(0, 1, PARI::CReadParamSet()).addSegment(0, 1);
  for (int i = 0; i < 20; ++i) segment.addStitch(i % 2 == 0 ? 3000 : -3000, 1000, 0, 0, false, true);
  std::optional<UICMirel1::CUIWinSewingStandIn> windowHolder(std::in_place, app.get());
  UICMirel1::CUIWinSewingStandIn& window = *windowHolder;
  // The pixels inside a box's frame that are neither its white nor its grey
  // frame; none while nothing is shown there.
  const auto inkIn = [&](const UICMirel1::CUIWinSewingStandIn::SPlace& at) {
    int ink = 0;
    for (int y = at.y + 1; y < at.y + at.h - 1; ++y) {
      for (int x = at.x + 1; x < at.x + at.w - 1; ++x) {
        const std::uint32_t shown = display_->shownAt(x, y) & 0xFFFFFFu;
        if (shown != 0xFFFFFFu && shown != 0x626262u) ++ink;
      }
    }
    return ink;
  };
  window_->run([&] {
    app->getSewControl()->getCombinationPreview()->update(stitches, true);
    app->getSewControl()->getCombinationPreview()->setValue(0.0f);
    window.createWidgets(peg::PegThing::presentation());
  });
  oxf::VirtualClock::drain();
  EXPECT_GT(inkIn(UICMirel1::CUIWinSewingStandIn::kStrip), 20);
  EXPECT_GT(inkIn(UICMirel1::CUIWinSewingStandIn::kPatternPreview), 20);

  window_->run([&] { window.hide(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(inkIn(UICMirel1::CUIWinSewingStandIn::kStrip), 0);
  EXPECT_EQ(inkIn(UICMirel1::CUIWinSewingStandIn::kPatternPreview), 0);
  window_->run([&] { app->getContainer().terminate(); });
  oxf::VirtualClock::drain();
  window_->run([&] {
    windowHolder.reset();
    app.reset();
  });
  bus.stop();
}

}  // namespace
