// "2 Display" in the service window: "2b Display" sets the brightness by its
// buttons and by knob 1 while it shows, its OK confirms and saves, its ESC
// cancels and drops the change; "2f Keyboard Lights" lights each key's LED
// while the key is held, the start/stop keys' LEDs off as it shows; "2g
// Light" toggles the sewing light,
// its OK confirms the test and saves, its ESC cancels it. "2a Display" runs the touch
// calibration from its button; its OK confirms the test, records the
// calibration as done and saves, in that order, its ESC cancels the test.
// The dark and the bright screen fill the
// whole page with black or white and keep only their OK; "2e Test
// RGB-Display" shows the test picture under its title. Each page's OK, and
// nothing else on it, confirms the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/kici/kici_statics.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/srci/service_test_msgs.h"
#include "system/symi/run_modes.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_display_group_test {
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

// "2b Display": the brightness group's touches, one row each: the value the
// owner published, where the finger goes down and up, and the requests that
// follow, in the order sent (the parameter's range is 20 to 100, its
// default 80).
class SvcBrightnessPage : public SvcDisplayGroup {
 protected:
  void SetUp() override {
    SvcDisplayGroup::SetUp();
    tapParameterChanges({kBrightness});
    tapTestPageOrders();
  }
  // The brightness as its owner publishes it, with its range and default.
  void publishBrightness(std::int32_t value) {
    auto* parameter = new PARI::CParameter(kBrightness, new PARI::CVariant(std::int32_t{80}));
    parameter->setMin(new PARI::CVariant(std::int32_t{20}));
    parameter->setMax(new PARI::CVariant(std::int32_t{100}));
    parameter->setTemp(new PARI::CVariant(value));
    publish(parameter);
  }
};

// The group lies at 6, 122; minus at 209..269, plus at 318..378, "Default"
// at 383..466, all 135..181 high.
constexpr int kMinusX = 239, kPlusX = 348, kDefaultX = 424, kGroupButtonsY = 158;

TEST_F(SvcBrightnessPage, ItsButtonsStepTheBrightnessStopAtItsLimitsAndSetItsDefault) {
  build();
  enter(kBrightnessPage);
  ASSERT_EQ(shownTestPage(), kBrightnessPage);
  const struct {
    const char* what;
    std::int32_t shown;
    int x;
    std::vector<std::string> sent;
  } cases[] = {
      {"plus", 50, kPlusX, {"75=51"}},
      {"minus", 50, kMinusX, {"75=49"}},
      {"plus at the maximum", 100, kPlusX, {}},
      {"minus below it", 100, kMinusX, {"75=99"}},
      {"minus at the minimum", 20, kMinusX, {}},
      {"plus above it", 20, kPlusX, {"75=21"}},
      {"Default", 50, kDefaultX, {"75=80"}},
      {"Default at the default", 80, kDefaultX, {}},
      {"the knob's picture", 50, 294, {}},
      {"the bar", 50, 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    publishBrightness(c.shown);
    (void)sentInOrder();
    touch(c.x, c.x == 100 ? 162 : kGroupButtonsY);
    EXPECT_EQ(channelSent(), c.sent);
  }
}

TEST_F(SvcBrightnessPage, HoldingPlusRepeatsItsStep) {
  build();
  enter(kBrightnessPage);
  publishBrightness(50);
  (void)sentInOrder();
  down(kPlusX, kGroupButtonsY);
  tick(8 * 3);
  up(kPlusX, kGroupButtonsY);
  const std::vector<std::string> sent = channelSent();
  // The owner publishes nothing in between: each repeat asks for 51 again.
  EXPECT_GE(sent.size(), 3u) << "the press and the repeats";
  for (const std::string& line : sent) EXPECT_EQ(line, "75=51");
}

TEST_F(SvcBrightnessPage, ItsEscCancelsThenDropsTheChangesAndItsOkConfirmsThenSaves) {
  build();
  enter(kBrightnessPage);
  publishBrightness(50);
  EXPECT_TRUE(screenMatches("svc_win_2b.png"));
  (void)sentInOrder();
  touch(440, 248);
  EXPECT_EQ(channelSent(), (std::vector<std::string>{"confirmed 1", "clear 2"}));
  touch(kTouchOkLeft + 30, kTouchOkTop + 20);
  EXPECT_EQ(channelSent(), (std::vector<std::string>{"confirmed 0", "save"}));
}

// Knob 1 turns the brightness, its whole range in one turn and unrounded,
// only while the page shows: bound as it shows, given back as it goes.
TEST_F(SvcBrightnessPage, KnobOneDrivesTheBrightnessOnlyWhileThePageShows) {
  useKnobStacks();
  build();
  UIF::CUIFValueModel* brightness = nullptr;
  onUi([&] { brightness = window_->getParameter(kBrightness); });
  ASSERT_NE(brightness, nullptr);
  EXPECT_TRUE(knobs_.stacks[1].empty());
  enter(kBrightnessPage);
  ASSERT_EQ(knobs_.stacks[1].size(), 1u);
  EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{brightness, 360.0F, 0.0F}));
  EXPECT_TRUE(knobs_.stacks[2].empty()) << "knob 2 untouched";
  enter(SYMI::eSubModeIdle);
  EXPECT_TRUE(knobs_.stacks[1].empty());
  enter(kBrightnessPage);
  enter(kLightPage);
  EXPECT_TRUE(knobs_.stacks[1].empty());
  EXPECT_EQ(knobs_.log, (std::vector<std::pair<std::int32_t, char>>{{1, '+'}, {1, '-'}, {1, '+'}, {1, '-'}}));
}

// Every page that binds a knob gives it back as it goes: after any
// sequence of pages, each knob's stack is as before and every push had its
// pop.
TEST_F(SvcBrightnessPage, TheKnobStacksBalanceAfterEveryPageSequence) {
  useKnobStacks();
  build();
  for (const STestPage& page : kTestPages) {
    SCOPED_TRACE(page.subMode);
    enter(page.subMode);
    enter(kBrightnessPage);
    enter(page.subMode);
  }
  enter(SYMI::eSubModeIdle);
  std::map<std::int32_t, int> balance;
  for (const auto& [knob, way] : knobs_.log) balance[knob] += way == '+' ? 1 : -1;
  EXPECT_GE(knobs_.log.size(), 2 * kTestPages.size()) << "the brightness page bound its knob each time";
  for (const auto& [knob, open] : balance) EXPECT_EQ(open, 0) << "knob " << knob;
  for (const auto& [knob, stack] : knobs_.stacks) EXPECT_TRUE(stack.empty()) << "knob " << knob;
}

// "2f Keyboard Lights": every lamp message, as "LED=on" or "LED=off".
class CLampLog final : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& message) override {
    lamps.push_back(std::to_string(message.getLEDID()) + (message.getActivate() ? "=on" : "=off"));
  }
  std::vector<std::string> lamps;
};

class SvcKeyboardLightsPage : public SvcDisplayGroup {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    KICI::registerMessages();
  }
  void SetUp() override {
    SvcDisplayGroup::SetUp();
    onUi([this] { log_ = std::make_unique<CLampLog>(); });
  }
  void TearDown() override {
    onUi([this] { log_.reset(); });
    SvcDisplayGroup::TearDown();
  }
  std::vector<std::string> lamps() {
    oxf::VirtualClock::drain();
    std::vector<std::string> taken;
    onUi([&] { taken.swap(log_->lamps); });
    return taken;
  }
  std::unique_ptr<CLampLog> log_;
};

using Lamps = std::vector<std::string>;

TEST_F(SvcKeyboardLightsPage, TheStartStopKeysLightsGoOffEachTimeThePageShows) {
  build();
  EXPECT_TRUE(lamps().empty());
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    enter(kKeyboardLightsPage);
    ASSERT_EQ(shownTestPage(), kKeyboardLightsPage);
    // The kit shows the front-most key first.
    EXPECT_EQ(lamps(), (Lamps{"3=off", "4=off"}));
    enter(SYMI::eSubModeIdle);
    EXPECT_TRUE(lamps().empty()) << "nothing as the page goes";
  }
}

// One row per key: where it lies and its LED; each lights from the press
// to the lift and nothing else does.
TEST_F(SvcKeyboardLightsPage, EachKeyLightsItsLedFromThePressToTheLift) {
  build();
  enter(kKeyboardLightsPage);
  EXPECT_TRUE(screenMatches("svc_win_2f.png"));
  (void)lamps();
  const struct {
    const char* what;
    int x;
    int y;
    Lamps pressed;
    Lamps lifted;
  } cases[] = {
      {"the pattern-end key", 114, 159, {"2=on"}, {"2=off"}},
      {"the first start/stop key", 306, 157, {"4=on"}, {"4=off"}},
      {"the second start/stop key", 399, 157, {"3=on"}, {"3=off"}},
      {"the badge", 243, 77, {}, {}},
      {"between the keys", 220, 157, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    down(c.x, c.y);
    settle();
    EXPECT_EQ(lamps(), c.pressed);
    up(c.x, c.y);
    settle();
    EXPECT_EQ(lamps(), c.lifted);
  }
  EXPECT_TRUE(confirmations().empty());
  touch(440, 248);
  EXPECT_EQ(confirmations(), std::vector<std::int32_t>{0});
}

}  // namespace
}  // namespace svc_display_group_test
