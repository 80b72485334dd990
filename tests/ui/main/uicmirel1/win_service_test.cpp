// The service window on the headless screen. Its log page: the trace lines
// of each showing of the window, five at a time and coloured by level, and
// the memory-stick button that writes them with the parameters to the
// stick, with the stick's pictures where the data set has them and its text
// where it does not. Its reset pages, which follow the service sub mode:
// two touches of OK, the second on the question, reset the parameters of
// their scope. Its touch-screen page: the Calibrate button runs the touch
// calibration, OK records it as done and saves. Its test pages: the key
// lamps, the pedal's bar and kick-back, the sensor's needle and its start.
#include "ui/main/uicmirel1/win_service.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/data_root.h"
#include "system_window_fixture.h"
#include "core/msbi/sew_msg_types.h"
#include "ui/framework/uici/recording_action.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/util/uicutil/bus_recorder.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/util/uicutil/trace_log.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "support/stored_key_code_map.h"
#include "ui/service/uicsrc/foot_control_models.h"

namespace {

using mirel1test::pictureColour;
using UICMirel1::CUIWinService;

constexpr std::uint32_t kRowGrey = 0xC0C0C0u, kOrange = 0xFF8000u, kRed = 0xFF0000u, kBlack = 0u;
constexpr std::uint32_t kButtonGrey = 0xC0C0C0u;
// The memory-stick button's middle, clear of its pictures and its text.
constexpr int kStoreX = 76, kStoreY = 248;

// Rows overlap by their frame line.
peg::PegRect logRow(int row) {
  const auto top = static_cast<std::int16_t>(CUIWinService::kLogTop + 36 * row);
  return {CUIWinService::kLogLeft, top, static_cast<std::int16_t>(CUIWinService::kLogLeft + 470),
          static_cast<std::int16_t>(top + 36)};
}

// The fixture's pictures, but a data set without the "STORE" picture.
class CPicturesWithoutStore final : public vyxtest::FolderImageFactory {
 public:
  CPicturesWithoutStore() : FolderImageFactory("") {}
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    return name == "STORE" ? nullptr : plain_.openStream(name);
  }
  bool exists(std::string_view name) override { return name != "STORE"; }

 private:
  mirel1test::CPlainPictures plain_;
};

template <class V>
void publish(std::int32_t id, V value) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), nullptr, nullptr)));
}

// The window without a sub-application on the screen, the recorded log as
// the trace control, and a data root with its memory stick.
class MirelWinService : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    std::filesystem::create_directories(root_.file("PC_CARD"));
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
    onUi([&] { window_ = std::make_unique<CUIWinService>(nullptr, nullptr); });
  }
  void TearDown() override {
    onUi([&] { window_.reset(); });
    TCSI::ITraceControlMgr::setInstance(previous_);
    SystemWindowRuntime::TearDown();
  }
  void show() {
    onUi([&] { window_->createWidgets(&kit_->root()); });
    dispatchAll();
  }
  void hide() {
    onUi([&] { window_->hide(); });
    dispatchAll();
  }
  void line(std::int32_t level, const std::string& text) { trace_.log.records.push_back({"SRC", level, text, "WinThread", 0}); }
  // The text the row shows, "-" for an empty one.
  std::string rowText(int row) {
    std::string text = "?";
    onUi([&] {
      UIF::CUIFList* list = window_->getLogList();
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
  bool anyPixelIn(const peg::PegRect& r, std::uint32_t colour) { return anyPixel(r.left, r.top, r.right, r.bottom, colour); }
  std::string written() { return root_.read("PC_CARD/log.txt"); }

  vyxtest::CDataRoot root_;
  uicutiltest::CRecordedLogMgr trace_;
  std::unique_ptr<CUIWinService> window_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(MirelWinService, TheAdapterOwnsTheTraceLogWithItsActions) {
  UICUtil::CUITraceLog* log = window_->getTraceLog();
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log->getActionDoSnapshot(), nullptr) << "created with the adapter";
  EXPECT_NE(log->getActionWriteSnapshotToUSBStick(), nullptr);
  EXPECT_EQ(window_->getSubApp(), nullptr);
}

TEST_F(MirelWinService, EachShowingListsTheTraceLinesNewestPageFirstColouredByLevel) {
  // Levels 1 and 2 red, 3 orange, the others grey.
  struct SLine {
    std::int32_t level;
    std::uint32_t fill;
  };
  constexpr std::array<SLine, 7> kLines{
      {{1, kRed}, {2, kRed}, {3, kOrange}, {4, kRowGrey}, {0, kRowGrey}, {3, kOrange}, {2, kRed}}};
  for (std::size_t i = 0; i < kLines.size(); ++i) line(kLines[i].level, "line " + std::to_string(i));
  EXPECT_EQ(trace_.log.snapshots, 0) << "not before the window shows";
  show();
  EXPECT_EQ(trace_.log.snapshots, 1);
  // The list stands on the newest line: the second five.
  EXPECT_EQ(rowText(0), "SRC/WinThread>line 5");
  EXPECT_EQ(rowText(1), "SRC/WinThread>line 6");
  EXPECT_EQ(rowText(2), "-");
  for (int row = 0; row < 2; ++row) {
    const peg::PegRect r = logRow(row);
    // Right of the text, inside the one-pixel frame.
    EXPECT_EQ(pixel(r.right - 3, r.top + 18), kLines[static_cast<std::size_t>(row) + 5].fill) << "row " << row;
    EXPECT_EQ(pixel(r.right, r.top + 18), kBlack) << "the black frame, row " << row;
    EXPECT_TRUE(anyPixel(r.left + 2, r.top + 2, r.left + 120, r.bottom - 2, kBlack)) << "the text, row " << row;
  }
  EXPECT_FALSE(anyPixelIn(logRow(2), kRowGrey)) << "an empty row collapses";

  // The window shown again lists what was logged in between.
  line(4, "line 7");
  show();
  EXPECT_EQ(trace_.log.snapshots, 1) << "a window already shown stays as it is";
  hide();
  EXPECT_EQ(window_->getLogList(), nullptr);
  show();
  EXPECT_EQ(trace_.log.snapshots, 2);
  EXPECT_EQ(rowText(2), "SRC/WinThread>line 7");
}

TEST_F(MirelWinService, ATouchOnTheMemoryStickButtonWritesTheShownLinesWithTheParameters) {
  line(2, "disk full");
  line(3, "slow");
  line(4, "hello");
  publish(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
  publish(PARI::SEW_OFFSET_X, -1.256f);
  publish(PARI::VYX_GUI_STYLE, std::int32_t{102});
  show();
  // Logged after the showing: the file holds what the page lists.
  line(1, "later");
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 102\r\n"
            "*** Params End ***\r\n"
            "!!Error:  SRC/WinThread>disk full\r\n"
            "!Warning: SRC/WinThread>slow\r\n"
            "Info:     SRC/WinThread>hello\r\n");
  EXPECT_EQ(trace_.log.snapshots, 1);

  // A second touch replaces the file, with the parameters of its moment.
  publish(PARI::VYX_GUI_STYLE, std::int32_t{3});
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 3\r\n"
            "*** Params End ***\r\n"
            "!!Error:  SRC/WinThread>disk full\r\n"
            "!Warning: SRC/WinThread>slow\r\n"
            "Info:     SRC/WinThread>hello\r\n");
}

TEST_F(MirelWinService, ATouchBesideTheButtonWritesNothing) {
  line(2, "disk full");
  show();
  touch(CUIWinService::kStoreLeft + CUIWinService::kStoreWidth + 4, kStoreY);
  EXPECT_FALSE(root_.exists("PC_CARD/log.txt"));
}

TEST_F(MirelWinService, TheButtonShowsTheStickAndStoreWhereTheDataSetHasThemElseItsText) {
  const peg::PegRect button(CUIWinService::kStoreLeft, CUIWinService::kStoreTop,
                            CUIWinService::kStoreLeft + CUIWinService::kStoreWidth - 1,
                            CUIWinService::kStoreTop + CUIWinService::kStoreHeight - 1);
  // The fixture's pictures are 8 x 8 fields: the stick 6 right of the left
  // edge, "STORE" 9 left of the right edge, both centred vertically.
  const int middle = button.top + (CUIWinService::kStoreHeight - 8) / 2;
  const peg::PegRect stick(button.left + 6, middle, button.left + 13, middle + 7);
  const peg::PegRect store(button.right - 16, middle, button.right - 9, middle + 7);

  show();
  EXPECT_EQ(pixel(kStoreX, kStoreY), kButtonGrey);
  EXPECT_EQ(pixel(stick.left + 3, stick.top + 3), pictureColour("MEMORYSTICK"));
  EXPECT_EQ(pixel(store.left + 3, store.top + 3), pictureColour("STORE"));
  const peg::PegRect text(kStoreX - 30, button.top + 10, kStoreX + 30, button.bottom - 10);
  EXPECT_FALSE(anyPixelIn(text, kBlack)) << "no text between the pictures";
  hide();

  CPicturesWithoutStore withoutStore;
  UIF::IUIFBitmapStreamFactory::setInstance(&withoutStore);
  show();
  EXPECT_EQ(pixel(button.left + 4, button.top + 20), kButtonGrey);
  EXPECT_FALSE(anyPixelIn(button, pictureColour("STORE")));
  EXPECT_FALSE(anyPixelIn(button, pictureColour("MEMORYSTICK")));
  EXPECT_TRUE(anyPixelIn(text, kBlack)) << "the text";
  hide();
  UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
}

using CServiceComponent = mirel1test::CComponent<UICSrc::CUICSrcApp>;

// The orders that reach the parameter owners: resets, saves, clears and
// the change requests of the touch calibration's flag.
class CResetOrders final : public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                           public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                           public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CResetOrders() { setParamFilter(CUIWinService::kTouchScreenDone, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    seen.push_back("change " + std::to_string(parameter->getId()) + "=" +
                   (value == nullptr ? "none" : value->getBool() ? "true" : "false"));
  }
  void onMessage(PARI::CMsgPARResetParameterToFactory& message) override {
    seen.push_back("reset " + std::to_string(message.getAppScope()));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override {
    seen.push_back("clear " + std::to_string(message.getLayer()));
  }
  std::vector<std::string> seen;
};

// The window on a created service component, whose sub mode a test sets
// as the machine's service sub-application does when it shows a mode.
class MirelWinServicePages : public MirelWinService {
 protected:
  void SetUp() override {
    MirelWinService::SetUp();
    onUi([&] {
      window_.reset();
      component_ = CServiceComponent::made();
      window_ = std::make_unique<CUIWinService>(component_.get(), nullptr);
      orders_ = std::make_unique<CResetOrders>();
    });
  }
  void TearDown() override {
    onUi([&] {
      window_.reset();
      orders_.reset();
      component_->terminateChildren();
      component_.reset();
    });
    MirelWinService::TearDown();
  }
  void enter(std::int32_t subMode) {
    onUi([&] { component_->getModelSYMSubMode()->setSubMode(subMode); });
    dispatchAll();
  }
  // What reached the owners and the bus since the last call.
  std::vector<std::string> sent() {
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(orders_->seen); });
    for (const std::string& name : bus_.sent) seen.push_back("bus " + name);
    bus_.sent.clear();
    return seen;
  }
  // The OK of the page's confirmation, at its middle.
  void touchOk(const CUIWinService::SResetPage& page) {
    touch(page.confirmationLeft + CUIWinService::kOkLeft + 30,
          CUIWinService::kConfirmationTop + CUIWinService::kOkTop + 20);
  }
  // The sub mode of the page the window shows, -1 for none.
  std::int32_t shownPage() {
    std::int32_t value = -1;
    onUi([&] {
      UIF::CUIFCardDeck* pages = window_->getPages();
      UIF::CUIFWidget* shown = pages != nullptr ? pages->getCurrentWidget() : nullptr;
      if (shown != nullptr) value = static_cast<std::int32_t>(shown->getValueFloat());
    });
    return value;
  }

  uicutiltest::CBusRecorder bus_;
  std::unique_ptr<CServiceComponent> component_;
  std::unique_ptr<CResetOrders> orders_;
};

constexpr std::uint32_t kTitleBlue = 0x6699FFu, kNoticeYellow = 0xFFFF80u, kBadgeYellow = 0xFFFF00u;

struct SResetCase {
  const char* name;
  CUIWinService::SResetPage page;
  std::vector<std::string> reset;
};

const SResetCase kResetCases[] = {
    {"thread tensions", CUIWinService::kResetTensionPage, {"reset 16"}},
    {"all settings", CUIWinService::kResetAllPage, {"reset 12", "bus MsgSewResetStitchSettings"}},
};

TEST_F(MirelWinServicePages, TheSecondOkOfAResetPageResetsItsScopeAndTheFirstOnlyAsks) {
  for (const SResetCase& c : kResetCases) {
    SCOPED_TRACE(c.name);
    enter(c.page.subMode);
    show();
    EXPECT_EQ(shownPage(), c.page.subMode);
    EXPECT_EQ(pixel(17, 20), kTitleBlue);
    EXPECT_EQ(pixel(200, 54), kBadgeYellow);
    EXPECT_EQ(pixel(40, 158), kNoticeYellow);
    const peg::PegRect question(c.page.confirmationLeft + 5, CUIWinService::kConfirmationTop + 5,
                                c.page.confirmationLeft + 320, CUIWinService::kConfirmationTop + 40);
    EXPECT_FALSE(anyPixelIn(question, kBlack)) << "no question before the first OK";

    touchOk(c.page);
    EXPECT_TRUE(sent().empty()) << "the first OK only asks";
    EXPECT_TRUE(anyPixelIn(question, kBlack)) << "the question";
    touchOk(c.page);
    EXPECT_EQ(sent(), c.reset);
    hide();
  }
}

TEST_F(MirelWinServicePages, APageShownAgainAsksAgainAndATouchBesideOkResetsNothing) {
  const CUIWinService::SResetPage& page = CUIWinService::kResetTensionPage;
  enter(page.subMode);
  show();
  touchOk(page);
  enter(1);
  EXPECT_EQ(shownPage(), CUIWinService::kLogPage);
  enter(page.subMode);
  touchOk(page);
  EXPECT_TRUE(sent().empty()) << "back on the first OK after the page was left";
  touch(page.confirmationLeft + CUIWinService::kOkLeft - 10, CUIWinService::kConfirmationTop + 22);
  touch(420, 250);
  EXPECT_TRUE(sent().empty());
  touchOk(page);
  EXPECT_EQ(sent(), std::vector<std::string>{"reset 16"});
}

TEST_F(MirelWinServicePages, EverySubModeWithoutAPageShowsTheLogPage) {
  // Sub mode 0 before any mode is shown.
  for (const std::int32_t subMode : {0, 1, 26, 28, 33, 98, 100, 101, 103}) {
    SCOPED_TRACE(subMode);
    enter(subMode);
    show();
    EXPECT_EQ(shownPage(), CUIWinService::kLogPage);
    EXPECT_NE(window_->getLogList(), nullptr);
    EXPECT_NE(pixel(40, 158), kNoticeYellow);
    touch(CUIWinService::kResetTensionPage.confirmationLeft + CUIWinService::kOkLeft + 30, 248);
    touch(CUIWinService::kResetTensionPage.confirmationLeft + CUIWinService::kOkLeft + 30, 248);
    EXPECT_TRUE(sent().empty());
    hide();
  }
}

TEST_F(MirelWinServicePages, TheAdapterHandsOutTheComponentsActions) {
  EXPECT_EQ(window_->getModelSYMSubMode(), component_->getModelSYMSubMode());
  ASSERT_NE(window_->getActionResetTensionToFactory(), nullptr);
  ASSERT_NE(window_->getActionResetAllToFactory(), nullptr);
  EXPECT_EQ(window_->getActionResetTensionToFactory()->getScopeSent(), 16);
  EXPECT_EQ(window_->getActionResetAllToFactory()->getScopeSent(), 12);
  EXPECT_EQ(component_->getActionResetAllToFactory8()->getScopeSent(), 8);
  EXPECT_EQ(component_->getActionResetAllToFactory4()->getScopeSent(), 4);
  ASSERT_NE(window_->getActionParamClearSettings(), nullptr);
  EXPECT_EQ(window_->getActionParamClearSettings()->getLayer(), 2);
  EXPECT_EQ(window_->getActionParamApplyAndSave(), component_->getActionParamApplyAndSave());
  EXPECT_NE(window_->getActionAlterParameterFactory(), nullptr);
  onUi([&] {
    window_->getActionParamApplyAndSave()->execute(0.0F);
    window_->getActionParamClearSettings()->execute(0.0F);
  });
  EXPECT_EQ(sent(), (std::vector<std::string>{"save", "clear 2"}));

  // A window without a component has none of them.
  onUi([] {
    CUIWinService alone(nullptr, nullptr);
    EXPECT_EQ(alone.getModelSYMSubMode(), nullptr);
    EXPECT_EQ(alone.getActionResetTensionToFactory(), nullptr);
    EXPECT_EQ(alone.getActionParamApplyAndSave(), nullptr);
  });
}

TEST_F(MirelWinServicePages, OkOfTheTouchScreenPageRecordsTheCalibrationAsDoneAndSaves) {
  enter(CUIWinService::kTouchScreenPage);
  show();
  EXPECT_EQ(shownPage(), CUIWinService::kTouchScreenPage);
  EXPECT_EQ(pixel(17, 20), kTitleBlue);
  EXPECT_EQ(pixel(200, 50), kBadgeYellow);
  EXPECT_EQ(pixel(92, 130), kBadgeYellow) << "the calibration button";
  touch(CUIWinService::kTouchOkLeft - 10, CUIWinService::kTouchOkTop + 20);
  EXPECT_TRUE(sent().empty()) << "beside OK";
  touch(CUIWinService::kTouchOkLeft + 30, CUIWinService::kTouchOkTop + 20);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 273=true", "save"}));
  touch(CUIWinService::kTouchOkLeft + 30, CUIWinService::kTouchOkTop + 20);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 273=true", "save"})) << "each OK again";
}

TEST_F(MirelWinServicePages, TheCalibrateButtonRunsTheTouchCalibrationAndATouchBesideItDoesNot) {
  auto* calibrate = new uicitest::CRecordingAction;
  calibrate->addRef();
  onUi([&] {
    window_.reset();
    window_ = std::make_unique<CUIWinService>(component_.get(), calibrate);
  });
  enter(CUIWinService::kTouchScreenPage);
  show();
  ASSERT_EQ(shownPage(), CUIWinService::kTouchScreenPage);
  // The button is 300 x 46 at (87, 126).
  const struct {
    const char* where;
    int x;
    int y;
    std::size_t runs;
  } cases[] = {{"the button's middle", 237, 149, 1}, {"left of the button", 80, 149, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    onUi([&] { calibrate->values.clear(); });
    touch(c.x, c.y);
    EXPECT_TRUE(sent().empty()) << "the parameter owners hear nothing";
    onUi([&] { EXPECT_EQ(calibrate->values.size(), c.runs); });
  }
  onUi([&] { window_.reset(); });
  calibrate->release();
}

// A publication of the parameter as its owner sends it: the value as the
// parameter's own (the foot control's with its limits 0 and 100, which
// bound no such value: -1 tells the kick-back), the direction without
// limits.
void send(std::int32_t id, PARI::CVariant* value, bool percent) {
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
  (void)sender.send(PARI::TParameterConstPtr(
      percent ? new PARI::CParameter(id, value, new PARI::CVariant(0), new PARI::CVariant(100))
              : new PARI::CParameter(id, value)));
}

TEST_F(MirelWinServicePages, EachTestPageShowsInItsSubModeWithItsTitleAndOk) {
  for (const std::int32_t page :
       {CUIWinService::kKeysPage, CUIWinService::kFootControlPage, CUIWinService::kKLVSensorPage}) {
    SCOPED_TRACE(page);
    enter(page);
    show();
    EXPECT_EQ(shownPage(), page);
    EXPECT_EQ(pixel(17, 20), kTitleBlue);
    EXPECT_EQ(pixel(CUIWinService::kTestOkLeft + 2, CUIWinService::kTestOkTop + 20), kButtonGrey);
    hide();
  }
}

TEST_F(MirelWinServicePages, AKeyLampLightsWhileItsKeyIsHeldAndShowsOffWithoutAKey) {
  // Start-stop (13) on key 40; the thread cutter's function (35) has none.
  vyxtest::CKeyCodeMapStore store;
  store.set({{.function = 13, .keys = {40}}});
  enter(CUIWinService::kKeysPage);
  show();
  const auto key = [&](bool pressed) {
    onUi([&] {
      KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;
      (void)sender.send(40, pressed);
    });
    dispatchAll();
  };
  // The start-stop lamp (188, 53, 60 x 60), the thread cutter's (145, 106).
  constexpr int kLampX = 200, kLampY = 83, kOffX = 146, kOffY = 107;
  EXPECT_EQ(pixel(kLampX, kLampY), 0xFFFF00u) << "yellow while the key is up";
  key(true);
  EXPECT_EQ(pixel(kLampX, kLampY), 0x00FF00u) << "green while it is held";
  key(false);
  EXPECT_EQ(pixel(kLampX, kLampY), 0xFFFF00u);
  EXPECT_EQ(pixel(kOffX, kOffY), pictureColour("OFF"));
  EXPECT_FALSE(anyPixel(150, 115, 200, 160, 0xFFFF00u)) << "no face without a key";
  hide();
}

TEST_F(MirelWinServicePages, TheFootControlPageShowsThePedalAsABarAndLightsTheKickBack) {
  onUi([&] {
    component_->getModelFootControlPosition()->initialize({});
    component_->getModelFootControlKickBack()->initialize({});
  });
  enter(CUIWinService::kFootControlPage);
  show();
  const struct {
    std::int32_t pedal;
    bool barAt100;
    bool barAt300;
    std::uint32_t kickBack;
  } cases[] = {{37, true, false, 0xFFFF80u}, {-1, false, false, 0xA0F0F5u}, {100, true, true, 0xFFFF80u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pedal);
    onUi([&] { send(UICSrc::CUICSrcModelFootControlPosition::kPositionId, new PARI::CVariant(c.pedal), true); });
    dispatchAll();
    // The bar (18, 117, 441 x 58) fills from its left: 37 % reach x 181.
    EXPECT_EQ(pixel(100, 145) == 0x0000FFu, c.barAt100);
    EXPECT_EQ(pixel(300, 145) == 0x0000FFu, c.barAt300);
    // The kick-back panel (198, 184, 83 x 58), clear of its picture.
    EXPECT_EQ(pixel(205, 232), c.kickBack);
  }
  hide();
}

TEST_F(MirelWinServicePages, TheSensorPageDrawsTheDirectionAsANeedleAndItsButtonStartsTheTest) {
  enter(CUIWinService::kKLVSensorPage);
  show();
  // The direction box (276, 112, 191 x 112): the needle from (371, 167),
  // 52 long.
  const struct {
    float degrees;
    int tipX;
    int tipY;
  } cases[] = {{90.0f, 371, 115}, {180.0f, 319, 167}, {-90.0f, 371, 219}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    onUi([&] { send(247, new PARI::CVariant(c.degrees), false); });
    dispatchAll();
    EXPECT_EQ(pixel(371, 167), 0x00BF00u) << "the centre";
    EXPECT_EQ(pixel(c.tipX, c.tipY), 0xBF0000u) << "the tip";
  }
  EXPECT_TRUE(sent().empty());
  touch(243, 77);
  EXPECT_EQ(sent(), std::vector<std::string>{"bus MsgSrcCommand"}) << "the test's start";
  hide();
}

}  // namespace
