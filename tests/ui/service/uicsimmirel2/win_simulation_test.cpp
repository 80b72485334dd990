// The front panel on the screen window's thread, the headless screen and
// virtual time, as a user works it with the mouse: the window installed as
// the window manager is 1020 x 735 and places the machine's windows into
// its screen at (258, 61); the mouse is a touch of the machine screen there;
// every key, knob and value button sends what it stands for, and shows only
// what the emulator reports back; the LEDs, the needle bar and the presser
// foot follow the machine; and the panel's screenshots against reviewed
// pictures (flat pictures), its screen's part the same as the plain screen's.
#include "ui/service/uicsimmirel2/win_simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../uicsim/sim_fixture.h"
#include "core/msgi/channel_fixture.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "machine/pdci/pdci_statics.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/reference_picture.h"
#include "support/factory_dir.h"
#include "support/uui_mgr_double.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_button.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"
#include "ui/service/uicsim/sim_actions.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsimmirel2/sim_panel_images.h"
#include "ui/service/uicsimmirel2/sim_panel_rows.h"

namespace win_simulation_test {
namespace {

using Lines = std::vector<std::string>;
using peg::PegDisplayEvent;
using UICSimMirel2::CUIWinSimulation;
using UUII::CUUIWinThread;

// The exit hook is a bare function address that can carry no state, so the status lands in this
// global; -1 means that no exit was asked for, as the cross is expected to give 0.
int gPanelExit = -1;
void notePanelExit(int status) { gPanelExit = status; }

// Notes every touch of the machine screen (the pointing states).
class CTouches final : public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
 public:
  explicit CTouches(uicsimtest::CLog& log) : log_(log) {}
  // Notes presses alone, so a whole click leaves one line: a press reported at (435, 237) gives
  // "touch 435,237" and its release adds nothing.
  void onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) override {
    const auto s = message.getState();
    if (s.action == PDCI::CMsgPDCPointingStateChanged::ePressed) {
      log_.note("touch " + std::to_string(s.positionX) + "," + std::to_string(s.positionY));
    }
  }

 private:
  uicsimtest::CLog& log_;
};

// Everything that belongs to the window thread (emulator, application, panel, touch receiver) is
// made, used and destroyed there through window_->run; the test body itself only injects mouse
// events, moves the virtual clock and reads the logs.
class FrontPanel : public vyxtest::ChannelRuntime {
 protected:
  // Used twice in SetUp: as the emulator's inputs and as the items it echoes. An item without its
  // echo would be asked for, but its button would never show the new value.
  static inline const std::vector<std::string> kInputs{
      "KlvPresserFootLight", "AttachedPresserFootType", "FootControlSensor", "PresserfootSensor",
      "FeeddogSensor",       "BobbinWinderSwitch",      "PresserfootPressureSensor", "EmbroideryModule",
      "EmbroideryHoopType",  "EmbroideryFreearm",       UICSim::kKeySenseItem};

  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last announcements, LED states, pointing state and parameter values are kept outside the
    // fixture, so they are forgotten both here and in TearDown; otherwise one test would start
    // with what another left behind.
    PFEI::detail::forgetLastAnnouncements();
    KICI::detail::forgetLastLEDStates();
    PDCI::detail::forgetPointingState();
    PARI::detail::forgetLastParameterValues();
    UICSimMirel2::setFlatPanelPictures(true);
    MSGI::startMessageDelivery();
    bus_.start();
    listener_ = std::make_unique<uicsimtest::CPanelListener>(log_);
    listener_->subscribe(0);
    // The runner has to exist before the emulator, which is made on the window thread through it.
    window_ = std::make_unique<vyxtest::CRunner>(&CUUIWinThread::getInstance());
    windows_ = std::make_unique<vyxtest::CUUIMGRDouble>(&CUUIWinThread::getInstance());
    // Emulator and panel listener write into the same log, so the lines a test expects also fix
    // the order between the two sources.
    emulator_ = makeOn<uicsimtest::CFakeEmulator>(*window_, std::ref(log_), kInputs);
    emulator_->echoes = kInputs;
  }
  void TearDown() override {
    // The window loop ends first and the queue is drained, so that nothing still being handled
    // uses the panel or the application when they are destroyed below.
    CUUIWinThread::getInstance().terminateWinLoop();
    oxf::VirtualClock::drain();
    window_->run([&] {
      // The panel was built with a bare pointer to the application and therefore goes before it.
      // After open(false), or without any open, both are null, hence the check on app_.
      touches_.reset();
      panel_.reset();
      if (app_) app_->terminateChildren();
      app_.reset();
      emulator_.reset();
    });
    oxf::VirtualClock::drain();
    // The runner holds the address of the thread's single instance, so it is given up before that
    // instance is destroyed.
    window_.reset();
    CUUIWinThread::destroyInstance();
    windows_.reset();
    listener_.reset();
    bus_.stop();
    UICSimMirel2::setFlatPanelPictures(false);
    // The machine screen is a global of the framework; clearing it keeps the next test from
    // starting with a screen whose panel is gone.
    UIF::setMachineScreen(nullptr);
    PFEI::detail::forgetLastAnnouncements();
    KICI::detail::forgetLastLEDStates();
    PDCI::detail::forgetPointingState();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // The items as the emulator announces them before the window opens.
  void announceItems() {
    window_->run([&] {
      // The pressure starts at 0.92, which fixes the steps the value-button test expects: one
      // click asks for 0.96, the next for 1, and a third asks for nothing.
      emulator_->announce("PresserfootPressureSensor", 0.92, 1.0, 0.0, 1.0);
      emulator_->announce("EmbroideryHoopType", 0.0, 1.0, 0.0, 20.0);
      emulator_->announce("AttachedPresserFootType", 0.0, 1.0, 0.0, 3.0);
    });
    oxf::VirtualClock::drain();
  }
  // Opens the screen window on the headless screen: with the front panel
  // installed as the window manager, or the plain machine screen.
  void open(bool withPanel = true) {
    // Installing the panel, or setting the plain size, comes before startWinLoop: the display is
    // made without a size of its own and afterwards reports 1020 x 735 or 480 x 272 accordingly.
    announceItems();
    if (withPanel) {
      window_->run([&] {
        app_ = std::make_unique<UICSim::CUISimulation>();
        (void)app_->create();
        panel_ = std::make_unique<CUIWinSimulation>(app_.get());
        EXPECT_TRUE(panel_->install());
      });
    } else {
      UUII::IUUIWindowManager::setScreenSize(480, 272);
    }
    auto display = std::make_unique<peg::PegHeadlessDisplay>();
    // The adapter takes over the display by the move below, so the plain pointer is taken first.
    // It is only borrowed, and a second open replaces it.
    display_ = display.get();
    window_->run([&] {
      touches_ = std::make_unique<CTouches>(touchLog_);
      adapter_ = new UUIWin32::CWinMsgAdapter(std::move(display));
      CUUIWinThread::getInstance().startWinLoop(adapter_, nullptr);
    });
    // Opening produces log lines of its own; they are thrown away once things are quiet, so each
    // test starts with an empty log_. The touch log is left as it is.
    settle();
    (void)log_.take();
  }
  // Draining handles what is already queued, but timers run only when virtual time moves, hence
  // the further 200 ms. That is still shorter than the 400 ms after which a held knob repeats.
  static void settle() {
    oxf::VirtualClock::drain();
    oxf::VirtualClock::advance(200);
  }
  // Injects one event and lets the window thread handle it, without moving time on: a button
  // pressed here stays held, with no repeat, until the test advances the clock or sends the
  // release.
  void mouse(PegDisplayEvent::Kind kind, int x, int y) {
    PegDisplayEvent e;
    e.kind = kind;
    e.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    display_->inject(e);
    oxf::VirtualClock::drain();
  }
  // A click of the mouse at the window's point, then the kit's redraw.
  void click(int x, int y) {
    // No time passes between press and release, so a clicked knob turns exactly once.
    mouse(PegDisplayEvent::eButtonDown, x, y);
    mouse(PegDisplayEvent::eButtonUp, x, y);
    settle();
  }
  // The widget the kit routes the pointer to at the window's point (window
  // thread).
  static UIF::CUIFWidget* thingAt(int x, int y) {
    // Asks the presentation, so overlapping widgets are resolved as they are for a real pointer.
    // The result is null when nothing lies there or when the thing found is not a CUIFWidget.
    return dynamic_cast<UIF::CUIFWidget*>(
        peg::PegThing::presentation()->thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
  }
  UIF::CUIFWidget* widgetAt(int x, int y) {
    UIF::CUIFWidget* found = nullptr;
    window_->run([&] { found = thingAt(x, y); });
    return found;
  }
  float valueAt(int x, int y) {
    // Stays -1 when the point has no value button; no case expects a negative value, so a missed
    // button fails the comparison.
    float value = -1.0f;
    window_->run([&] {
      if (auto* button = dynamic_cast<UIF::CUIFValueButton*>(thingAt(x, y))) value = button->getValueModel()->getValue();
    });
    return value;
  }
  // The point must lie on a widget, since the result of thingAt is used directly.
  bool selectedAt(int x, int y) {
    bool selected = false;
    window_->run([&] { selected = thingAt(x, y)->isSelected(); });
    return selected;
  }
  // Returns a copy of the rectangle, so a position taken before a movement can be compared with
  // the one after it.
  peg::PegRect rectOf(int key) {
    peg::PegRect r;
    window_->run([&] { r = panel_->findWidget(key)->real(); });
    return r;
  }
  ::testing::AssertionResult shownMatches(const std::string& name, int left = 0, int top = 0, int w = 0, int h = 0) {
    std::vector<std::uint32_t> pixels;
    window_->run([&] { pixels = display_->shown(); });
    const int width = display_->width();
    // A width of 0 stands for the whole display and replaces the height as well, so a part has to
    // be given with both its sizes.
    if (w == 0) {
      w = width;
      h = display_->height();
    }
    // Only the lower 24 bits, the colour, are compared; the top byte is cleared first.
    for (std::uint32_t& p : pixels) p &= 0xFFFFFFu;
    // The part is compared in place, with the full display width as the row stride. For the
    // machine screen in the panel the first pixel is 61 * 1020 + 258 = 62478.
    return pegtest::matchesReferenceFile(pixels.data() + top * width + left, w, h, width,
                                         vyxtest::factoryDir() + "/../tests/ui/service/uicsimmirel2/references/" +
                                             name);
  }

  // Both logs are declared before the objects that write into them by reference; members are
  // destroyed in reverse order, so the logs outlive their writers.
  uicsimtest::CLog log_;
  // The touches of the machine screen.
  uicsimtest::CLog touchLog_;
  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<uicsimtest::CPanelListener> listener_;
  std::unique_ptr<vyxtest::CRunner> window_;
  std::unique_ptr<vyxtest::CUUIMGRDouble> windows_;
  std::unique_ptr<uicsimtest::CFakeEmulator> emulator_;
  std::unique_ptr<UICSim::CUISimulation> app_;
  std::unique_ptr<CUIWinSimulation> panel_;
  std::unique_ptr<CTouches> touches_;
  UUIWin32::CWinMsgAdapter* adapter_ = nullptr;
  peg::PegHeadlessDisplay* display_ = nullptr;
};

TEST_F(FrontPanel, IsTheWindowManagerOfTheScreenWindowAroundTheMachineScreen) {
  open();
  EXPECT_EQ(display_->width(), 1020);
  EXPECT_EQ(display_->height(), 735);
  EXPECT_EQ(display_->title(), "") << "no name: the version text, none without a system manager";
  window_->run([&] {
    EXPECT_EQ(windows_->getWindowManager(), panel_.get());
    peg::PegThing* root = panel_->getRootWindow();
    ASSERT_EQ(root, panel_->getScreenPanel());
    // The corners are inclusive: 258 + 480 - 1 = 737 and 61 + 272 - 1 = 332.
    EXPECT_EQ(root->real(), peg::PegRect(258, 61, 737, 332));
    EXPECT_EQ(panel_->getOuterPanel()->parent(), peg::PegThing::presentation());
    EXPECT_EQ(panel_->getDesktop(), nullptr);
    EXPECT_FALSE(UIF::isLargeScreen()) << "the machine screen is 480 wide";
    EXPECT_EQ(panel_->getName(), nullptr);
  });
}

// The mouse over the panel is a touch of the machine screen at its place
// less the screen's corner; the touch reaches the kit at the place again.
TEST_F(FrontPanel, AMousePositionIsATouchOfTheMachineScreenAndHitsTheSameWidget) {
  open();
  // Placed in the machine screen's own coordinates, it covers 400 to 459 by 200 to 259, which is
  // 658 to 717 by 261 to 320 in the window.
  auto* target = new UIF::CUIFPanel(400, 200, 60, 60, 0, 0);
  window_->run([&] { panel_->getRootWindow()->add(target, false); });
  struct SCase {
    int x, y;
    const char* touch;
    bool onTarget;
  };
  // The touch is the mouse position less (258, 61), and it is not clamped: (600, 700) lies below
  // the machine screen and gives (342, 639), while (10, 10) lies above and left of it and gives
  // (-248, -51).
  const SCase cases[] = {
      {693, 298, "touch 435,237", true},
      {258, 61, "touch 0,0", false},
      {600, 700, "touch 342,639", false},
      {10, 10, "touch -248,-51", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.touch);
    mouse(PegDisplayEvent::eButtonDown, c.x, c.y);
    mouse(PegDisplayEvent::eButtonUp, c.x, c.y);
    EXPECT_EQ(touchLog_.take(), Lines{c.touch});
    EXPECT_EQ(widgetAt(c.x, c.y) == target, c.onTarget);
  }
  // A touch that the machine reports (a script's click) reaches the kit at
  // the window's place: (645, 507) is the button that shows the embroidery
  // card.
  window_->run([&] {
    // The position sent is in the machine screen's coordinates: 645 + 258 = 903 and 507 + 61 =
    // 568, the same button that other tests click at (903, 568).
    PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender;
    (void)sender.send(PDCI::CMsgPDCPointingStateChanged::ePressed, 1, 645, 507);
    (void)sender.send(PDCI::CMsgPDCPointingStateChanged::eReleased, 1, 645, 507);
  });
  settle();
  EXPECT_EQ(log_.take(), Lines{"change EmbroideryModule 1"});
  window_->run([&] {
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(panel_->findWidget(UICSimMirel2::eCardDeckKey));
    ASSERT_NE(deck, nullptr);
    EXPECT_FLOAT_EQ(deck->getValueModel()->getValue(), 1.0f);
  });
}

struct SKeyCase {
  const char* what;
  int x, y;
  Lines heard;
};

TEST_F(FrontPanel, EachKeyAndKnobSendsItsCodeOnPressAndRelease) {
  open();
  const auto key = [](int code) { return Lines{"pressed " + std::to_string(code), "released " + std::to_string(code)}; };
  // For these keys the sense item is switched on before the press and off before the release. Key
  // 3 therefore gives change 1, pressed 3, change 0, released 3, in just that order.
  const auto sensing = [](int code) {
    return Lines{"change SCKeySenseActive 1", "pressed " + std::to_string(code), "change SCKeySenseActive 0",
                 "released " + std::to_string(code)};
  };
  const SKeyCase cases[] = {
      {"left arrow", 830, 381, key(1)},
      {"right arrow", 960, 381, key(2)},
      {"key left of the screen", 96, 274, sensing(3)},
      {"key over LED 2", 182, 274, key(4)},
      {"upper round key over LEDs 3 and 4", 71, 491, sensing(5)},
      {"middle round key", 55, 550, sensing(6)},
      {"lower round key", 39, 603, sensing(7)},
      {"row key 800", 284, 363, key(800)},
      {"row key 508", 352, 362, key(508)},
      {"row key 509", 420, 363, key(509)},
      {"row key 520", 488, 363, key(520)},
      {"row key 521", 556, 362, key(521)},
      {"start key 523", 624, 363, key(523)},
      {"row key 507", 713, 363, key(507)},
      {"upper knob, plus", 938, 87, {"turned 1 5"}},
      {"upper knob, minus", 851, 88, {"turned 1 -5"}},
      {"lower knob, minus", 848, 253, {"turned 2 -5"}},
      {"lower knob, plus", 941, 255, {"turned 2 5"}},
  };
  for (const SKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    click(c.x, c.y);
    // The whole log is compared, so an extra line fails too: a knob must give its one turn on the
    // press and stay silent on the release.
    EXPECT_EQ(log_.take(), c.heard);
  }
}

TEST_F(FrontPanel, AKnobHeldTurnsOnEveryRepeatAndAKeyReleasedOffItselfIsReleased) {
  open();
  mouse(PegDisplayEvent::eButtonDown, 938, 87);
  // The first repeat after 8 ticks of 50 ms, then every 8.
  oxf::VirtualClock::advance(1000);
  mouse(PegDisplayEvent::eButtonUp, 938, 87);
  // One turn comes at the press and one each at 400 ms and 800 ms; the next would be due at 1200
  // ms, after the 1000 ms held.
  EXPECT_EQ(log_.take(), (Lines{"turned 1 5", "turned 1 5", "turned 1 5"}));
  // A key let go off its button is released all the same.
  mouse(PegDisplayEvent::eButtonDown, 830, 381);
  mouse(PegDisplayEvent::ePointerMove, 600, 600);
  mouse(PegDisplayEvent::eButtonUp, 600, 600);
  // Only the first and last lines are checked, so whatever the key sends while the pointer leaves
  // it is left open. The check for an empty log has to stop the test, as front and back need at
  // least one line.
  const Lines heard = log_.take();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "pressed 1");
  EXPECT_EQ(heard.back(), "released 1");
}

struct SValueCase {
  const char* what;
  int x, y;
  Lines heard;
  // The value the button shows after the emulator's echo.
  float shown;
};

TEST_F(FrontPanel, ValueButtonsAskTheEmulatorAndShowWhatItReportsBack) {
  open();
  // The order matters, because each click starts from the value the one before left: the same
  // pedal point gives 0.8 and then 0, and the pressure goes 0.92, 0.96, 1, 1, 0.96.
  const SValueCase cases[] = {
      {"presser-foot type KLV over the foot light", 190, 627, {"change AttachedPresserFootType 3"}, 3.0f},
      {"presser-foot type 5 mm", 190, 556, {"change AttachedPresserFootType 0"}, 0.0f},
      {"presser-foot type 9 mm", 190, 591, {"change AttachedPresserFootType 1"}, 1.0f},
      {"presser-foot type LMS", 190, 662, {"change AttachedPresserFootType 2"}, 2.0f},
      {"pedal pressed", 188, 701, {"change FootControlSensor 0.8"}, 0.8f},
      {"pedal released", 188, 701, {"change FootControlSensor 0"}, 0.0f},
      {"presser foot lowered", 46, 695, {"change PresserfootSensor 1"}, 1.0f},
      {"presser foot raised", 46, 695, {"change PresserfootSensor 0"}, 0.0f},
      {"feed dog dropped", 903, 699, {"change FeeddogSensor 1"}, 1.0f},
      {"bobbin winder on", 903, 635, {"change BobbinWinderSwitch 1"}, 1.0f},
      {"pressure raised by the sign marked minus", 982, 476, {"change PresserfootPressureSensor 0.96"}, 0.96f},
      {"and up to its top", 982, 476, {"change PresserfootPressureSensor 1"}, 1.0f},
      {"where it stays: nothing asked", 982, 476, {}, 1.0f},
      {"lowered by the sign marked plus", 982, 544, {"change PresserfootPressureSensor 0.96"}, 0.96f},
  };
  for (const SValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    click(c.x, c.y);
    EXPECT_EQ(log_.take(), c.heard);
    // A small tolerance is needed because values such as 0.96 have no exact binary form.
    EXPECT_NEAR(valueAt(c.x, c.y), c.shown, 1e-5);
  }
  // The presser-foot light lies under the KLV type: the type button takes the
  // pointer there.
  window_->run([&] { EXPECT_NE(dynamic_cast<UIF::CUIFValueButton*>(thingAt(190, 627)), nullptr); });
  // The four type buttons share one item, so choosing LMS deselects the 5 mm button clicked
  // earlier; the clicks on other items since then do not disturb that.
  EXPECT_TRUE(selectedAt(190, 662)) << "LMS chosen last";
  EXPECT_FALSE(selectedAt(190, 556));
}

TEST_F(FrontPanel, TheEmbroideryCardAttachesTheModuleEachTimeAndOneHoopIsChosen) {
  open();
  // The hoop buttons lie on the embroidery card, so it has to be shown before they can be clicked.
  click(903, 568);
  EXPECT_EQ(log_.take(), Lines{"change EmbroideryModule 1"});
  struct SHoop {
    int x, y;
    float type;
  };
  // The hoop item was announced as 0, and type 0 comes fifth, after 11, so every click in this
  // list changes the value.
  const SHoop hoops[] = {{706, 535, 13}, {792, 535, 5}, {532, 663, 15}, {619, 663, 11},
                         {532, 535, 0},  {706, 663, 9}, {792, 663, 7}};
  for (const SHoop& chosen : hoops) {
    SCOPED_TRACE(chosen.type);
    click(chosen.x, chosen.y);
    EXPECT_EQ(log_.take(), Lines{"change EmbroideryHoopType " + uicsimtest::number(chosen.type)});
    int selected = 0;
    // The count shows that exactly one hoop is selected, and the check after it that it is the one
    // just clicked; neither alone would prove both.
    for (const SHoop& h : hoops) selected += selectedAt(h.x, h.y) ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(selectedAt(chosen.x, chosen.y));
  }
  click(619, 535);
  EXPECT_EQ(log_.take(), Lines{"change EmbroideryFreearm 1"});
  // The help card attaches nothing; the embroidery card again does.
  click(903, 501);
  EXPECT_EQ(log_.take(), Lines{});
  // The module item still stands at 1, since no click here has set it back, yet showing the card
  // asks for it again.
  click(903, 568);
  EXPECT_EQ(log_.take(), Lines{"change EmbroideryModule 1"});
}

TEST_F(FrontPanel, LedsNeedleBarAndPresserFootFollowTheMachine) {
  open();
  EXPECT_FALSE(selectedAt(71, 491));
  const peg::PegRect needle = rectOf(UICSimMirel2::eNeedleBarKey);
  const peg::PegRect foot = rectOf(UICSimMirel2::eFootSideKey);
  // At rest the needle bar's top is at 648 and the foot's at 635. Since y grows downwards, the
  // reports below move the bar up to 593 and the foot down to 647.
  EXPECT_EQ(needle.top, 657 - 9);
  EXPECT_EQ(foot.top, 657 - 22);
  window_->run([&] {
    emulator_->led(2, true);
    emulator_->led(4, true);
    (void)emulator_->report("NeedleBar", 1.0);
    (void)emulator_->report("PresserfootSensor", 1.0);
  });
  settle();
  window_->run([&] {
    EXPECT_EQ(panel_->findWidget(UICSimMirel2::eNeedleBarKey)->real().top, needle.top - 55);
    EXPECT_EQ(panel_->findWidget(UICSimMirel2::eFootSideKey)->real().top, foot.top + 12);
  });
  // The LEDs are panels under their keys: the key takes the pointer.
  window_->run([&] {
    int lit = 0;
    for (peg::PegThing* t = panel_->getOuterPanel()->first(); t != nullptr; t = t->next()) {
      auto* w = dynamic_cast<UIF::CUIFWidget*>(t);
      // Only panels are counted, because widgets of other kinds, such as the button of a chosen
      // value, can be selected as well.
      if (w != nullptr && w->getKind() == UIF::CUIFWidget::eKindPanel && w->isSelected()) ++lit;
    }
    EXPECT_EQ(lit, 2) << "LEDs 2 and 4";
  });
}

TEST_F(FrontPanel, TheSaveButtonShowsOnlyWithTheDebugWordAndTheCrossEndsTheProgram) {
  open();
  click(983, 635);
  EXPECT_EQ(log_.take(), Lines{}) << "hidden: nothing saved";
  window_->run([&] {
    // The parameter is sent as a message on the window thread, and the button appears only after
    // it is handled, hence the settle before the second click at the same point.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(259, new PARI::CVariant(std::string("FLINT")))));
  });
  settle();
  click(983, 635);
  EXPECT_EQ(log_.take(), Lines{"save"});
  // The cross ends the program, which here would be the test run itself, so its exit is diverted
  // to the note function and the diversion is taken away right after the click.
  UICSim::CUISimActionTerminate::setExitForTests(&notePanelExit);
  gPanelExit = -1;
  click(983, 699);
  UICSim::CUISimActionTerminate::setExitForTests(nullptr);
  EXPECT_EQ(gPanelExit, 0);
}

TEST_F(FrontPanel, ThePanelLooksAsReviewedAtTheStartWithAHoopAndWithLedsLit) {
  open();
  EXPECT_TRUE(shownMatches("panel_start.png"));
  click(903, 568);
  click(792, 535);
  EXPECT_TRUE(shownMatches("panel_embroidery_hoop.png"));
  // The pictures build on one another: the last still has the embroidery card and the chosen hoop,
  // now with LEDs 2, 3 and 4 lit.
  window_->run([&] {
    emulator_->led(2, true);
    emulator_->led(3, true);
    emulator_->led(4, true);
  });
  settle();
  EXPECT_TRUE(shownMatches("panel_leds_lit.png"));
}

// A page of the machine's screen, as any window builds it into the root.
void buildPage(peg::PegThing* root) {
  // Covers the full 480 x 272, so no background outside the page can make the plain screen and the
  // panel's part differ. The page is complete before it goes into the root.
  auto* page = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
  auto* face = page->getVisualAspect(0);
  face->drawMode() = 1;
  face->fillColor() = UIF::CUIFColor(40, 90, 160, 0);
  auto* button = new UIF::CUIFActionButton(100, 80, 200, 60, 0, 0);
  button->getVisualAspect(0)->drawMode() = 7;
  button->getVisualAspect(0)->fillColor() = UIF::CUIFColor(250, 200, 60, 0);
  page->add(button, false);
  root->add(page, true);
}

TEST_F(FrontPanel, TheMachineScreensPartIsWhatThePlainScreenShows) {
  open(false);
  window_->run([&] { buildPage(windows_->getWindowManager()->getRootWindow()); });
  settle();
  ASSERT_EQ(display_->width(), 480);
  EXPECT_TRUE(shownMatches("plain_page.png"));
  // The first window loop has to be over before the second open starts another on the same thread
  // instance; that open also replaces the display the pictures are read from.
  CUUIWinThread::getInstance().terminateWinLoop();
  oxf::VirtualClock::drain();
  open(true);
  window_->run([&] { buildPage(panel_->getRootWindow()); });
  settle();
  // The same reference file serves again, this time against the 480 x 272 part at (258, 61), so
  // the page must look identical pixel by pixel inside the panel.
  EXPECT_TRUE(shownMatches("plain_page.png", 258, 61, 480, 272));
}

}  // namespace
}  // namespace win_simulation_test
