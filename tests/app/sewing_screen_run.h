// Test support of the in-process runs that look at the sewing screen: the
// whole start-up into Sewing on the installed factory data with the sewing
// controller's snapshots on, the screen window on the headless screen, and
// what a test does there: touch a point of the screen (through the screen's
// input, as a mouse or a touch panel does), read the pixels shown, and reach
// the sewing sub-application's window and pattern control.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_png.h"
#include "sewing_screens.h"
#include "start_up_run.h"
#include "support/data_root.h"
#include "support/environment_kept.h"
#include "support/factory_dir.h"
#include "ui/framework/uici/uic_mgr.h"
#include "system/thmi/win_thread.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/framework/uuii/uui_win_thread_holder.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"
#include "ui/main/uicmirel1/sub_app_sewing.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/windows/layout_check.h"
#include "ui/sewing/uicsew/sew_control.h"

namespace apptest {

class CSewingScreenRun : public StartUpRun {
 protected:
  class CPanelKeyItems final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {};

  void SetUp() override {
    // The screen on the headless display, and no screenshot file; the
    // variables are as they were once the run ended.
    environment_ = std::make_unique<vyxtest::CEnvironmentKept>();
    environment_->set("VYX_DISPLAY", "headless");
    environment_->set("VYX_SCREENSHOT", nullptr);
    StartUpRun::SetUp();
  }
  void TearDown() override {
    window_.reset();
    StartUpRun::TearDown();
    environment_.reset();
  }
  // The screen compared with reviewed pictures: on the UI's test data set,
  // whose pictures keep their colours whatever the factory's drawings,
  // unless the run shows the factory's own pictures.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    if (!factoryPictures_) vyxtest::installUiTestData(root.path());
  }
  // The screen's window thread, as the entry makes it.
  void useWindowThread() override {
    THMI::IWinThread::destroyInstance();
    THMI::IWinThread::setInstance(new UUII::CUUIWinThreadHolder());
  }

  // Runs the job on the window thread and lets the process come to rest.
  void onWindowThread(const std::function<void()>& job) {
    if (!window_) window_ = std::make_unique<vyxtest::CRunner>(UUII::IUUIMGR::instance()->getWinThread());
    window_->run(job);
  }
  UICMirel1::CUISubAppSewing* sewingApp() {
    auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
    return mainApp != nullptr ? mainApp->getSubAppSewing() : nullptr;
  }
  UICSew::CUICSewControl* control() {
    UICMirel1::CUISubAppSewing* app = sewingApp();
    return app != nullptr ? app->getSewControl() : nullptr;
  }
  UICMirel1::CUIWinSewing* sewingWindow() {
    UICMirel1::CUISubAppSewing* app = sewingApp();
    return app != nullptr ? app->getWindow() : nullptr;
  }
  // Points of the sewing screen's main view: the middle of a key of the
  // grid of a folder's patterns, as the practical patterns show (0 to 5,
  // row by row, two to a row; each 78 x 68), of the mode switch, of the
  // delete-pattern control and of the combination strip.
  static constexpr int kKeyWidth = 78;
  static constexpr int kKeyHeight = 68;
  static peg::PegPoint keyCentre(int key) {
    return peg::PegPoint{static_cast<std::int16_t>(253 + key % 2 * 84 + kKeyWidth / 2),
                         static_cast<std::int16_t>(4 + key / 2 * 71 + kKeyHeight / 2)};
  }
  static constexpr peg::PegPoint kModeSwitch{278, 243};
  static constexpr peg::PegPoint kRemover{222, 243};
  static constexpr peg::PegPoint kStrip{89, 150};
  // Where the machine screen lies on the display: inside the front panel,
  // or at the corner of the plain screen window.
  static peg::PegPoint screenOrigin() {
    UUII::IUUIMGR* manager = UUII::IUUIMGR::peekInstance();
    const peg::PegThing* root = manager != nullptr ? manager->getWindowManager()->getRootWindow() : nullptr;
    if (root == nullptr || root == peg::PegThing::presentation()) return peg::PegPoint{0, 0};
    return peg::PegPoint{root->real().left, root->real().top};
  }
  static peg::PegPoint onDisplay(const peg::PegPoint& at) {
    const peg::PegPoint origin = screenOrigin();
    return peg::PegPoint{static_cast<std::int16_t>(at.x + origin.x), static_cast<std::int16_t>(at.y + origin.y)};
  }
  // The widget the screen shows at the point (window thread).
  static peg::PegThing* widgetAt(const peg::PegPoint& at) {
    return peg::PegThing::presentation()->thingAt(onDisplay(at));
  }
  // The screen's display; null before the screen window opened.
  peg::PegHeadlessDisplay* display() {
    peg::PegHeadlessDisplay* found = nullptr;
    onWindowThread([&found] {
      if (UUIWin32::CWinMsgAdapter* adapter = UUIWin32::CWinMsgAdapter::current()) {
        found = dynamic_cast<peg::PegHeadlessDisplay*>(&adapter->display());
      }
    });
    return found;
  }
  // A finger down and up at the screen point, as the screen's input hands
  // it on; the process comes to rest after it.
  void touch(const peg::PegPoint& at) {
    peg::PegHeadlessDisplay* screen = display();
    ASSERT_NE(screen, nullptr);
    for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
      peg::PegDisplayEvent event;
      event.kind = kind;
      event.point = onDisplay(at);
      screen->inject(event);
      oxf::VirtualClock::drain();
    }
    // The kit's ticks draw what changed.
    oxf::VirtualClock::advance(100);
  }
  // The panel key pressed and let go, as the operator sets its network item
  // through the emulator; the process comes to rest.
  void pressKey(int code) {
    const std::string id = "Key" + std::to_string(code);
    for (const double pressed : {1.0, 0.0}) {
      onWindowThread([&] { (void)CPanelKeyItems().send(id.c_str(), pressed); });
      oxf::VirtualClock::advance(pressed > 0.0 ? 100 : 500);
    }
  }
  // The middle of a widget on the screen.
  static peg::PegPoint middleOf(const peg::PegThing* widget) {
    const peg::PegRect r = widget->real();
    const peg::PegPoint origin = screenOrigin();
    return peg::PegPoint{static_cast<std::int16_t>((r.left + r.right) / 2 - origin.x),
                         static_cast<std::int16_t>((r.top + r.bottom) / 2 - origin.y)};
  }
  // What the machine screen shows now (within the front panel, when it is
  // there).
  peg::PegImage shownScreen() {
    peg::PegImage image;
    peg::PegHeadlessDisplay* screen = display();
    if (screen == nullptr) return image;
    onWindowThread([&] {
      const peg::PegPoint origin = screenOrigin();
      image.width = screen->width() - origin.x < kMachineWidth ? screen->width() - origin.x : kMachineWidth;
      image.height = screen->height() - origin.y < kMachineHeight ? screen->height() - origin.y : kMachineHeight;
      // A row of the shown pixels at a time, without a call a pixel: every
      // page a run compares with its picture is taken here.
      image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
      const std::uint32_t* shown = screen->shown().data();
      std::uint32_t* out = image.pixels.data();
      for (int y = 0; y < image.height; ++y, out += image.width) {
        const std::uint32_t* row = shown + static_cast<std::size_t>(y + origin.y) * screen->width() + origin.x;
        for (int x = 0; x < image.width; ++x) out[x] = row[x] & 0xFFFFFFu;
      }
    });
    return image;
  }
  // The faults of the layout of the machine screen's page, its texts drawn
  // once more (the machine screen's things only: the front panel around it
  // has its own labels), and those texts into `texts` when given.
  std::vector<std::string> layoutFaultsOfTheScreen(std::vector<std::string>* texts = nullptr) {
    std::vector<std::string> faults;
    onWindowThread([&] {
      UUII::IUUIMGR* manager = UUII::IUUIMGR::peekInstance();
      peg::PegThing* root = manager != nullptr ? manager->getWindowManager()->getRootWindow() : nullptr;
      if (root == nullptr) return;
      std::vector<windowstest::SDrawnPicture> pictures;
      const std::vector<windowstest::SDrawnText> drawn = windowstest::CDrawnTexts::ofAWholeDrawing(root, &pictures);
      if (texts != nullptr) {
        for (const windowstest::SDrawnText& t : drawn) texts->push_back(t.text);
      }
      faults = windowstest::layoutFaults(*root, root->real(), drawn, windowstest::overlapsLaidOutOnPurpose(),
                                         pictures, factoryPictures_);
    });
    return faults;
  }
  static constexpr int kMachineWidth = 480;
  static constexpr int kMachineHeight = 272;
  // The run mode and sub mode the machine last published, (-1, -1) before any.
  static std::pair<std::int32_t, std::int32_t> systemMode() {
    std::pair<std::int32_t, std::int32_t> mode{-1, -1};
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(mode.first, mode.second);
    return mode;
  }
  // A mode request as a host or a script sends it.
  static void requestMode(std::int32_t runMode, std::int32_t subMode) {
    auto* message = new MACI::CMsgMACChangeSystemMode(runMode, subMode);
    MACI::CMsgMACChangeSystemMode::channel().send(*message, nullptr);
  }
  // Lets virtual time pass in steps of 100 ms until `done`, at most `ms`.
  template <class TDone>
  static bool passUntil(std::uint32_t ms, TDone done) {
    for (std::uint32_t passed = 0; passed < ms; passed += 100) {
      if (done()) return true;
      oxf::VirtualClock::advance(100);
    }
    return done();
  }
  // Lets the controller's snapshot periods pass.
  static void letPeriodsPass(int periods) {
    for (int period = 0; period < periods; ++period) oxf::VirtualClock::advance(333);
  }
  // Up to the sewing screen with the first practical pattern loaded, as the
  // screen shows its selection.
  void startAtTheSewingScreen() {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    UICSew::CUICSewControl* const sew = control();
    ASSERT_NE(sew, nullptr);
    onWindowThread([&] { sew->showSelection(1, false); });
    letPeriodsPass(2);
    ASSERT_STREQ(sew->getStitchCatalog()->getDeviceName(), "Practical");
    UICMirel1::CUIWinSewing* window = sewingWindow();
    ASSERT_NE(window, nullptr);
    onWindowThread([&] { ASSERT_NE(window->getRootWidget(), nullptr); });
  }

  std::unique_ptr<vyxtest::CRunner> window_;
  // The factory's pictures on the screen instead of the test data set's.
  bool factoryPictures_ = false;

 private:
  std::unique_ptr<vyxtest::CEnvironmentKept> environment_;
};

}  // namespace apptest
