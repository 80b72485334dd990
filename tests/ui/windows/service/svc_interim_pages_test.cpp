// The service window's pages built ahead of their chapters, and the trace
// log of "1 Service Info" (a snapshot at each showing, the stick button
// that writes it with the parameters); the test pages of the keys, the foot
// control and the stitch-regulator sensor.
#include "ui/windows/service/svc_interim_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "machine/kici/msg_kic_key_state_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/stored_key_code_map.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

constexpr std::uint32_t kRowGrey = 0xC0C0C0u, kOrange = 0xFF8000u, kRed = 0xFF0000u, kBlack = 0u;
constexpr std::uint32_t kButtonGrey = 0xC0C0C0u;
constexpr std::uint32_t kTitleBlue = 0x6699FFu;
// The main menu's "1", its chapter's "j" (the log), the log's memory-stick
// button.
constexpr int kChapter1X = 90, kChapter1Y = 68, kLogTileX = 419, kLogTileY = 128, kStoreX = 76, kStoreY = 248;

// The value as the last one the parameter's owner published.
template <class V>
void rememberValue(std::int32_t id, V value) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), nullptr, nullptr)));
}

// The orders that reach the parameter owners: resets, saves and clears.
class CResetOrders final : public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                           public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                           public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver {
 public:
  void onMessage(PARI::CMsgPARResetParameterToFactory& message) override {
    seen.push_back("reset " + std::to_string(message.getAppScope()));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override {
    seen.push_back("clear " + std::to_string(message.getLayer()));
  }
  std::vector<std::string> seen;
};

class SvcInterimPages : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    std::filesystem::create_directories(root_->file("PC_CARD"));
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
    onUi([this] { orders_ = std::make_unique<CResetOrders>(); });
  }
  void TearDown() override {
    onUi([this] { orders_.reset(); });
    SvcWindow::TearDown();
    TCSI::ITraceControlMgr::setInstance(previous_);
  }
  void line(std::int32_t level, const std::string& text) {
    trace_.log.records.push_back({"SRC", level, text, "WinThread", 0});
  }
  // The trace log's row: its rectangle on the screen (rows overlap by their
  // frame line) and the text it shows, "-" for an empty one.
  static peg::PegRect logRow(int row) {
    const auto top = static_cast<std::int16_t>(3 + 36 * row);
    return {5, top, 5 + 470, static_cast<std::int16_t>(top + 36)};
  }
  std::string rowText(int row) {
    std::string text = "?";
    onUi([&] {
      auto* list = dynamic_cast<UIF::CUIFList*>(window_->find(eLogList));
      if (list == nullptr) return;
      for (peg::PegThing* child = list->first(); child != nullptr; child = child->next()) {
        auto* widget = dynamic_cast<UIF::CUIFActionButton*>(child);
        if (widget == nullptr || widget->real().top != logRow(row).top) continue;
        UIF::CUIFPresentationModel* model = widget->getModel();
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        text = provider != nullptr && provider->getText() != nullptr ? provider->getText() : "-";
      }
    });
    return text;
  }
  bool anyShownIn(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (shownAt(x, y) == colour) return true;
      }
    }
    return false;
  }
  // What reached the owners and the bus since the last call.
  std::vector<std::string> sent() {
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(orders_->seen); });
    for (const std::string& name : busSent()) seen.push_back("bus " + name);
    return seen;
  }
  std::string written() { return root_->read("PC_CARD/log.txt"); }
  // The log through the menus: "1" of the main menu, then "j".
  void openLog() {
    touch(kChapter1X, kChapter1Y);
    touch(kLogTileX, kLogTileY);
  }

  uicutiltest::CRecordedLogMgr trace_;
  std::unique_ptr<CResetOrders> orders_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(SvcInterimPages, EachShowingOfTheLogListsTheTraceLinesNewestFirstColouredByLevel) {
  // Levels 1 and 2 red, 3 orange, the others grey.
  struct SLine {
    std::int32_t level;
    std::uint32_t fill;
  };
  constexpr std::array<SLine, 8> kLines{
      {{1, kRed}, {2, kRed}, {3, kOrange}, {4, kRowGrey}, {0, kRowGrey}, {3, kOrange}, {2, kRed}, {4, kRowGrey}}};
  for (std::size_t i = 0; i < kLines.size(); ++i) line(kLines[i].level, "line " + std::to_string(i));
  build();
  EXPECT_EQ(trace_.log.snapshots, 0) << "not before the page shows";
  touch(kChapter1X, kChapter1Y);
  EXPECT_EQ(trace_.log.snapshots, 0) << "nor on the menu of its chapter";
  touch(kLogTileX, kLogTileY);
  EXPECT_EQ(trace_.log.snapshots, 1);
  // The list stands on the newest line: the second page of six.
  EXPECT_EQ(rowText(0), "SRC/WinThread>line 6");
  EXPECT_EQ(rowText(1), "SRC/WinThread>line 7");
  EXPECT_EQ(rowText(2), "-");
  for (int row = 0; row < 2; ++row) {
    const peg::PegRect r = logRow(row);
    // Right of the text, inside the one-pixel frame.
    EXPECT_EQ(shownAt(r.right - 3, r.top + 18), kLines[static_cast<std::size_t>(row) + 6].fill) << "row " << row;
    EXPECT_EQ(shownAt(r.right, r.top + 18), kBlack) << "the black frame, row " << row;
    EXPECT_TRUE(anyShownIn(r.left + 2, r.top + 2, r.left + 120, r.bottom - 2, kBlack)) << "the text, row " << row;
  }
  // Shown again after the chapter's menu: what was logged in between.
  line(4, "line 8");
  touch(440, 248);
  EXPECT_EQ(trace_.log.snapshots, 1);
  touch(kLogTileX, kLogTileY);
  EXPECT_EQ(trace_.log.snapshots, 2);
  EXPECT_EQ(rowText(2), "SRC/WinThread>line 8");
}

TEST_F(SvcInterimPages, TheStickButtonWritesTheShownLinesWithTheParametersAndATouchBesideItNothing) {
  line(2, "disk full");
  line(3, "slow");
  line(4, "hello");
  rememberValue(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
  rememberValue(PARI::SEW_OFFSET_X, -1.256f);
  rememberValue(PARI::VYX_GUI_STYLE, std::int32_t{102});
  build();
  openLog();
  // Logged after the showing: the file holds what the page lists.
  line(1, "later");
  touch(6 + 141 + 4, kStoreY);
  EXPECT_FALSE(root_->exists("PC_CARD/log.txt")) << "beside the button";
  touch(kStoreX, kStoreY);
  const std::string kListed =
      "*** Params End ***\r\n"
      "!!Error:  SRC/WinThread>disk full\r\n"
      "!Warning: SRC/WinThread>slow\r\n"
      "Info:     SRC/WinThread>hello\r\n";
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 102\r\n" + kListed);
  // A second touch replaces the file, with the parameters of its moment.
  rememberValue(PARI::VYX_GUI_STYLE, std::int32_t{3});
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 3\r\n" + kListed);
  EXPECT_EQ(trace_.log.snapshots, 1);
}

// The foot control's position as its owner publishes it, with its limits
// 0 and 100, which bound no such value: -1 tells the kick-back.
PARI::CParameter* pedalAt(std::int32_t position) {
  return new PARI::CParameter(UICSrc::CUICSrcModelFootControlPosition::kPositionId, new PARI::CVariant(position),
                              new PARI::CVariant(0), new PARI::CVariant(100));
}

TEST_F(SvcInterimPages, EachTestPageShowsInItsSubModeWithItsTitleAndAnOkThatConfirms) {
  build();
  for (const std::int32_t page : {kKeysPage, kFootControlPage, kKLVSensorPage}) {
    SCOPED_TRACE(page);
    enter(page);
    EXPECT_EQ(shownTestPage(), page);
    EXPECT_EQ(shownAt(17, 20), kTitleBlue);
    EXPECT_EQ(shownAt(kTestOkLeft + 2, kTestOkTop + 20), kButtonGrey);
  }
}

TEST_F(SvcInterimPages, AKeyLampLightsWhileItsKeyIsHeldAndShowsOffWithoutAKey) {
  // Start-stop (13) on key 40; the thread cutter's function (35) has none.
  vyxtest::CKeyCodeMapStore store;
  store.set({{.function = 13, .keys = {40}}});
  build();
  enter(kKeysPage);
  const auto key = [&](bool pressed) {
    onUi([&] {
      KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;
      (void)sender.send(40, pressed);
    });
    settle();
  };
  // The start-stop lamp (188, 53, 60 x 60), the thread cutter's (145, 106).
  constexpr int kLampX = 191, kLampY = 83, kOffX = 146, kOffY = 107;
  EXPECT_EQ(shownAt(kLampX, kLampY), 0xFFFF00u) << "yellow while the key is up";
  key(true);
  EXPECT_EQ(shownAt(kLampX, kLampY), 0x00FF00u) << "green while it is held";
  key(false);
  EXPECT_EQ(shownAt(kLampX, kLampY), 0xFFFF00u);
  EXPECT_EQ(shownAt(kOffX, kOffY), vyxtest::uiTestColour("OFF"));
  EXPECT_FALSE(anyShownIn(150, 115, 200, 160, 0xFFFF00u)) << "no face without a key";
}

TEST_F(SvcInterimPages, TheFootControlPageShowsThePedalAsABarAndLightsTheKickBack) {
  onUi([&] {
    component_->getModelFootControlPosition()->initialize({});
    component_->getModelFootControlKickBack()->initialize({});
  });
  build();
  enter(kFootControlPage);
  const struct {
    std::int32_t pedal;
    bool barAt100;
    bool barAt300;
    std::uint32_t kickBack;
  } cases[] = {{37, true, false, 0xFFFF80u}, {-1, false, false, 0xA0F0F5u}, {100, true, true, 0xFFFF80u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pedal);
    publish(pedalAt(c.pedal));
    // The bar (18, 117, 441 x 58) fills from its left: 37 % reach x 181.
    EXPECT_EQ(shownAt(100, 145) == 0x0000FFu, c.barAt100);
    EXPECT_EQ(shownAt(300, 145) == 0x0000FFu, c.barAt300);
    // The kick-back panel (198, 184, 83 x 58), clear of its picture.
    EXPECT_EQ(shownAt(205, 232), c.kickBack);
  }
}

TEST_F(SvcInterimPages, TheSensorPageDrawsTheDirectionAsANeedleAndItsButtonStartsTheTest) {
  build();
  enter(kKLVSensorPage);
  (void)sent();
  // The direction box (276, 112, 191 x 112): the needle from (371, 167),
  // 52 long.
  const struct {
    float degrees;
    int tipX;
    int tipY;
  } cases[] = {{90.0f, 371, 115}, {180.0f, 319, 167}, {-90.0f, 371, 219}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    publish(247, c.degrees);
    EXPECT_EQ(shownAt(371, 167), 0x00BF00u) << "the centre";
    EXPECT_EQ(shownAt(c.tipX, c.tipY), 0xBF0000u) << "the tip";
  }
  EXPECT_TRUE(sent().empty());
  touch(243, 77);
  EXPECT_EQ(sent(), std::vector<std::string>{"bus MsgSrcCommand 0"}) << "the test's start";
}

// The message line under the sensor's boxes follows the test's state as
// its runner reports it.
TEST_F(SvcInterimPages, TheSensorPagesMessageLineFollowsTheTestsState) {
  build();
  enter(kKLVSensorPage);
  const auto lineHas = [&](std::uint32_t colour) { return anyShownIn(0, 230, 320, 268, colour); };
  const struct {
    std::int32_t state;
    bool black;
    bool green;
    bool red;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, false},
               {3, false, true, false},  {4, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    respond(c.state);
    EXPECT_EQ(lineHas(kBlack), c.black) << "\"Move fabric\"";
    EXPECT_EQ(lineHas(0x008000u), c.green) << "\"Test successful\"";
    EXPECT_EQ(lineHas(0xFF0000u), c.red) << "\"Test failed!\"";
  }
}

}  // namespace
