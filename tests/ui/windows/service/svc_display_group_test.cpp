// "2 Display" in the service window: "2g Light" toggles the sewing light,
// its OK confirms the test and saves, its ESC cancels it. "2a Display" runs the touch
// calibration from its button; its OK confirms the test, records the
// calibration as done and saves, in that order, its ESC cancels the test.
// The dark and the bright screen fill the
// whole page with black or white and keep only their OK; "2e Test
// RGB-Display" shows the test picture under its title. Each page's OK, and
// nothing else on it, confirms the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "scripts/srci/service_test_msgs.h"
#include "system/symi/run_modes.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

// The confirmations that reach the machine's service test.
class CDisplayConfirmations final : public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver {
 public:
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& message) override { seen.push_back(message.getConfirmation()); }
  std::vector<std::int32_t> seen;
};

// Everything the touch-screen and the light page send, in its order: the
// confirmations, the changes of the calibration's flag and of the light, and
// the saves.
class CDisplayOrders final : public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                 public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  CDisplayOrders() {
    setParamFilter(kTouchScreenDone, true);
    setParamFilter(kSewingLightOn, true);
  }
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& message) override {
    seen.push_back("confirmed " + std::to_string(message.getConfirmation()));
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    seen.push_back("change " + std::to_string(message.getParameter()->getId()) + "=" +
                   (value == nullptr ? "none" : value->getBool() ? "true" : "false"));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  std::vector<std::string> seen;
};

class SvcDisplayGroup : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    onUi([this] {
      confirmations_ = std::make_unique<CDisplayConfirmations>();
      orders_ = std::make_unique<CDisplayOrders>();
      MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
      (void)sender.send(SYMI::eService, 1);
    });
  }
  void TearDown() override {
    onUi([this] {
      confirmations_.reset();
      orders_.reset();
    });
    SvcWindow::TearDown();
  }
  std::vector<std::int32_t> confirmations() {
    oxf::VirtualClock::drain();
    std::vector<std::int32_t> seen;
    onUi([&] { seen.swap(confirmations_->seen); });
    return seen;
  }

  std::vector<std::string> sent() {
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(orders_->seen); });
    return seen;
  }

  std::unique_ptr<CDisplayConfirmations> confirmations_;
  std::unique_ptr<CDisplayOrders> orders_;
};

constexpr std::uint32_t kBlack = 0x000000u, kWhite = 0xFFFFFFu, kTitleBlue = 0x6699FFu;

// Where each page shows what: the page's colour (or the picture shown) far
// from its OK, what lies where a title would be, and the reviewed picture.
const struct SDisplayPage {
  std::int32_t subMode;
  std::uint32_t page;
  const char* middlePicture;
  std::uint32_t titleArea;
  const char* picture;
} kDisplayPages[] = {
    {kDarkScreenPage, kBlack, nullptr, kBlack, "svc_win_2c.png"},
    {kBrightScreenPage, kWhite, nullptr, kWhite, "svc_win_2d.png"},
    {kRgbTestPage, 0, "SRC_TESTRGB", kTitleBlue, "svc_win_2e.png"},
};

TEST_F(SvcDisplayGroup, TheTestScreensShowTheirColourOrPictureAsReviewed) {
  build();
  for (const SDisplayPage& page : kDisplayPages) {
    SCOPED_TRACE(page.picture);
    enter(page.subMode);
    ASSERT_EQ(shownTestPage(), page.subMode);
    if (page.middlePicture != nullptr) {
      EXPECT_EQ(shownAt(240, 134), vyxtest::uiTestColour(page.middlePicture));
    } else {
      EXPECT_EQ(shownAt(240, 134), page.page);
      EXPECT_EQ(shownAt(1, 270), page.page) << "to the page's edge";
      EXPECT_EQ(shownAt(478, 1), page.page) << "to the page's edge";
    }
    EXPECT_EQ(shownAt(17, 20), page.titleArea);
    EXPECT_TRUE(screenMatches(page.picture));
  }
}

TEST_F(SvcDisplayGroup, OnlyTheOkOfATestScreenConfirmsTheTest) {
  build();
  for (const SDisplayPage& page : kDisplayPages) {
    SCOPED_TRACE(page.picture);
    enter(page.subMode);
    for (const auto& [x, y] : {std::pair{240, 134}, std::pair{17, 20}, std::pair{380, 248}}) touch(x, y);
    EXPECT_TRUE(confirmations().empty()) << "beside OK";
    touch(440, 248);
    EXPECT_EQ(confirmations(), std::vector<std::int32_t>{0});
  }
}

TEST_F(SvcDisplayGroup, TheTouchScreenPagesOkConfirmsRecordsTheCalibrationAndSavesItsEscCancels) {
  build();
  enter(kTouchScreenPage);
  ASSERT_EQ(shownTestPage(), kTouchScreenPage);
  EXPECT_TRUE(screenMatches("svc_win_2a.png"));
  const struct {
    const char* what;
    int x;
    int y;
    std::size_t calibrations;
    std::vector<std::string> sent;
  } cases[] = {
      {"Calibrate", 237, 149, 1, {}},
      {"left of Calibrate", 80, 149, 0, {}},
      {"the badge", 240, 77, 0, {}},
      {"OK", kTouchOkLeft + 30, kTouchOkTop + 20, 0, {"confirmed 0", "change 273=true", "save"}},
      {"OK again", kTouchOkLeft + 30, kTouchOkTop + 20, 0, {"confirmed 0", "change 273=true", "save"}},
      {"ESC", 440, 248, 0, {"confirmed 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    onUi([&] { calibrate_->values.clear(); });
    touch(c.x, c.y);
    EXPECT_EQ(sent(), c.sent);
    onUi([&] { EXPECT_EQ(calibrate_->values.size(), c.calibrations); });
  }
}

TEST_F(SvcDisplayGroup, TheLightPagesSwitchTogglesTheLightItsOkConfirmsAndSavesItsEscCancels) {
  build();
  enter(kLightPage);
  ASSERT_EQ(shownTestPage(), kLightPage);
  EXPECT_TRUE(screenMatches("svc_win_2g.png"));
  // Each touch steps the light from the value its owner published last,
  // round from on to off.
  const struct {
    bool on;
    const char* touched;
  } shown[] = {{false, "change 322=true"}, {true, "change 322=false"}};
  for (const auto& c : shown) {
    SCOPED_TRACE(c.touched);
    publish(kSewingLightOn, c.on);
    touch(239, 149);
    EXPECT_EQ(sent(), std::vector<std::string>{c.touched});
  }
  touch(210, 149);
  EXPECT_TRUE(sent().empty()) << "beside the switch";
  touch(kTouchOkLeft + 30, kTouchOkTop + 20);
  EXPECT_EQ(sent(), (std::vector<std::string>{"confirmed 0", "save"}));
  touch(440, 248);
  EXPECT_EQ(sent(), std::vector<std::string>{"confirmed 1"});
}

}  // namespace
