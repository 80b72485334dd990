// "3 Sensors" and "5 Motors" in the service window. A sensor page shows its
// signal as its parameter's owner publishes it (the feed dog's inverted:
// green "ON" while the feed dog is down), "3c Lower Bobbin" and "3e Upper
// Thread" start their test each time they show, the OK of "3b" and "3d" also
// saves the settings; the presser-foot position's page shows only in its
// sub mode. A motor page's button starts the motor's test and, once the test
// runs, stops it; its end button, hidden while the test runs, cancels the
// test; its status line shows the script runner's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "system/symi/run_modes.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_sensor_pages.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_sensor_motor_groups_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;
using Lines = std::vector<std::string>;

constexpr std::uint32_t kPaleYellow = 0xFFFF80u, kGreen = 0x00FF00u;

class SvcSensorMotorGroups : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    tapTestPageOrders();
  }
  // The bus's test commands only ("MsgSrcCommand N").
  Lines commands() {
    Lines taken;
    for (std::string& line : busSent()) {
      if (line.rfind("MsgSrcCommand", 0) == 0) taken.push_back(std::move(line));
    }
    return taken;
  }
};

// One row per sensor page: its parameter, a point inside its signal's panel
// away from texts and pictures, and the colour there while the parameter
// is false and while it is true.
const struct SSignalCase {
  std::int32_t page;
  std::int32_t parameter;
  int x;
  int y;
  std::uint32_t whenFalse;
  std::uint32_t whenTrue;
} kSignalCases[] = {
    {kThreaderPage, 184, 440, 140, kPaleYellow, kGreen},
    {kPresserFootLeverPage, 54, 440, 128, kPaleYellow, kGreen},
    {kFeedDogPage, kFeedDogUp, 440, 128, kGreen, kPaleYellow},
    {kUpperThreadPage, 142, 440, 140, kPaleYellow, kGreen},
    {kBobbinWinderSwitchPage, 181, 300, 195, kPaleYellow, kGreen},
    {kLowerBobbinPage, 143, 186, 116, kPaleYellow, kGreen},
    {kLowerBobbinPage, 144, 186, 168, kPaleYellow, kGreen},
    {kLowerBobbinPage, 80, 383, 116, kPaleYellow, kGreen},
};

TEST_F(SvcSensorMotorGroups, EachSignalShowsItsParameterAsItsOwnerPublishesIt) {
  build();
  for (const SSignalCase& c : kSignalCases) {
    SCOPED_TRACE(std::to_string(c.page) + " on " + std::to_string(c.parameter));
    enter(c.page);
    ASSERT_EQ(shownTestPage(), c.page);
    publish(c.parameter, false);
    EXPECT_EQ(shownAt(c.x, c.y), c.whenFalse);
    publish(c.parameter, true);
    EXPECT_EQ(shownAt(c.x, c.y), c.whenTrue);
    enter(SYMI::eSubModeIdle);
  }
}

// "3c" and "3e" start their test at every showing, once; the others start
// nothing.
TEST_F(SvcSensorMotorGroups, OnlyTheLowerBobbinAndUpperThreadPagesStartTheirTestOncePerShowing) {
  build();
  const struct {
    std::int32_t page;
    Lines started;
  } cases[] = {
      {kLowerBobbinPage, {"MsgSrcCommand 0"}}, {kUpperThreadPage, {"MsgSrcCommand 0"}},
      {kThreaderPage, {}},                     {kPresserFootLeverPage, {}},
      {kFeedDogPage, {}},                      {kBobbinWinderSwitchPage, {}},
      {kPresserFootPositionPage, {}},          {71, {}},
  };
  for (int showing = 0; showing < 2; ++showing) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.page) + " showing " + std::to_string(showing));
      (void)commands();
      enter(c.page);
      ASSERT_EQ(shownTestPage(), c.page);
      EXPECT_EQ(commands(), c.started);
      enter(SYMI::eSubModeIdle);
      EXPECT_TRUE(commands().empty()) << "nothing as it goes";
    }
  }
}

// One row per page: what its OK (410, 228) sends, in order.
TEST_F(SvcSensorMotorGroups, TheOkOfTheLeverAndFeedDogPagesAlsoSavesTheOthersOnlyConfirm) {
  build();
  const struct {
    std::int32_t page;
    Lines sent;
  } cases[] = {
      {kThreaderPage, {"confirmed 0"}},           {kPresserFootLeverPage, {"confirmed 0", "save"}},
      {kLowerBobbinPage, {"confirmed 0"}},        {kFeedDogPage, {"confirmed 0", "save"}},
      {kUpperThreadPage, {"confirmed 0"}},        {kBobbinWinderSwitchPage, {"confirmed 0"}},
      {kPresserFootPositionPage, {"confirmed 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    enter(c.page);
    (void)sentInOrder();
    touch(380, 248);
    EXPECT_TRUE(channelSent().empty()) << "beside OK";
    touch(440, 248);
    EXPECT_EQ(channelSent(), c.sent);
  }
}

TEST_F(SvcSensorMotorGroups, TheSensorPagesLookAsReviewed) {
  build();
  // A panel shows once its parameter has a value: each published, the
  // lower thread's signal B and the feed dog (up) true, the others false.
  publish(313, 12.5F);
  publish(175, 0.75F);
  for (const std::int32_t id : {184, 54, 142, 181, 143, 80}) publish(id, false);
  publish(144, true);
  publish(kFeedDogUp, true);
  const struct {
    std::int32_t page;
    const char* picture;
  } cases[] = {{kThreaderPage, "svc_win_3a.png"},        {kPresserFootLeverPage, "svc_win_3b.png"},
               {kLowerBobbinPage, "svc_win_3c.png"},     {kFeedDogPage, "svc_win_3d.png"},
               {kUpperThreadPage, "svc_win_3e.png"},     {kBobbinWinderSwitchPage, "svc_win_3f.png"},
               {kPresserFootPositionPage, "svc_win_pfp.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    enter(c.page);
    EXPECT_TRUE(screenMatches(c.picture));
  }
}

// The motor pages' button lies at 198, 48 (the pinning position's at 194),
// 90 wide; its end button at 410, 228.
constexpr std::int32_t kMotorPages[] = {71, 74, 78, 84, 70};
constexpr int kEndX = 440, kEndY = 248;

// One row per step of a motor test: the touch (or the test state reported),
// the commands sent, whether the button is sunken and the end button shown.
TEST_F(SvcSensorMotorGroups, AMotorPagesButtonStartsTheTestAndOnceItRunsStopsItTheEndButtonHidingMeanwhile) {
  build();
  const struct {
    const char* what;
    std::int32_t report;
    Lines commands;
    Lines answers;
    bool endShown;
  } steps[] = {
      {"the button", -1, {"MsgSrcCommand 0"}, {}, true},
      {"again before the report", -1, {"MsgSrcCommand 0"}, {}, true},
      {"running", 1, {}, {}, false},
      {"the end button while running", -2, {}, {}, false},
      {"the button while running", -1, {"MsgSrcCommand 2"}, {}, false},
      {"stepping", 2, {}, {}, false},
      {"passed", 3, {}, {}, true},
      {"the end button", -2, {}, {"confirmed 1"}, true},
      {"failed", 4, {}, {}, true},
      {"the button after the failure", -1, {"MsgSrcCommand 0"}, {}, true},
  };
  for (const std::int32_t page : kMotorPages) {
    enter(page);
    ASSERT_EQ(shownTestPage(), page);
    const int buttonX = page == 78 ? 196 : 200;
    for (const auto& step : steps) {
      SCOPED_TRACE(std::to_string(page) + ": " + step.what);
      (void)sentInOrder();
      if (step.report >= 0) respond(step.report);
      if (step.report == -1) touch(buttonX, 77);
      if (step.report == -2) touch(kEndX, kEndY);
      EXPECT_EQ(commands(), step.commands);
      EXPECT_EQ(channelSent(), step.answers);
      EXPECT_EQ(shownAt(kEndX, kEndY) == vyxtest::uiTestColour("OK"), step.endShown) << "the end button's picture";
    }
    enter(SYMI::eSubModeIdle);
  }
}

// The pinning position's button lies 4 pixels further left than the
// others', the stitch length's caption 2 pixels further right.
TEST_F(SvcSensorMotorGroups, ThePinningButtonAndTheStitchLengthCaptionLieWhereTheirPagesSay) {
  build();
  const struct {
    std::int32_t page;
    int x;
    Lines commands;
  } touches[] = {{78, 195, {"MsgSrcCommand 0"}}, {71, 195, {}}, {78, 286, {}}, {71, 286, {"MsgSrcCommand 0"}}};
  for (const auto& t : touches) {
    SCOPED_TRACE(std::to_string(t.page) + " at " + std::to_string(t.x));
    enter(t.page);
    (void)commands();
    touch(t.x, 77);
    EXPECT_EQ(commands(), t.commands);
    enter(SYMI::eSubModeIdle);
  }
  enter(70);
  EXPECT_EQ(shownAt(19, 160), 0xC0C0C0u) << "left of the stitch length's caption";
  EXPECT_EQ(shownAt(21, 160), kPaleYellow);
  enter(71);
  EXPECT_EQ(shownAt(19, 160), kPaleYellow);
}

TEST_F(SvcSensorMotorGroups, TheMotorPagesLookAsReviewed) {
  build();
  for (const std::int32_t page : kMotorPages) {
    SCOPED_TRACE(page);
    enter(page);
    EXPECT_TRUE(screenMatches("svc_win_5_" + std::to_string(page) + ".png"));
  }
  respond(1);
  EXPECT_TRUE(screenMatches("svc_win_5_70_running.png"));
}

}  // namespace
}  // namespace svc_sensor_motor_groups_test
