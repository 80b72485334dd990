// The screen window on the headless screen and virtual time: its title, its
// 480 x 273 kit screen, its place (centred, then the kept one, never
// negative), the mouse as pointing states and those as the kit's pointer
// messages, the wheel, a scripted click, keys with repeats and the copy
// shortcut, closing the window, a post from another thread that ends the
// window's wait, and bursts of window input faster than the machine takes it,
// held back in order until there is room.
#include "ui/framework/uuiwin32/win_msg_adapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "machine/pdci/pdc_cmds.h"
#include "machine/pdci/pdci_statics.h"
#include "platform/os/settings_store.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_types.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/framework/uuiwin32/key_translation.h"
#include "ui/framework/uuiwin32/mouse_cmds.h"

namespace win_msg_adapter_test {
namespace {

using Lines = std::vector<std::string>;
using peg::PegDisplayEvent;
using UUII::CUUIWinThread;
using UUIWin32::CWinMsgAdapter;

// Takes every message the kit routes to it: pointer messages (it covers the
// screen and has the pointer) and keys (it is the key target).
class CRecorder final : public peg::PegThing {
 public:
  explicit CRecorder(const peg::PegRect& r) : PegThing(r) {}
  // Writes each message as "type value x,y", and a pointer move also gets its movement: a move
  // from 30,40 to 40,40 with no button down becomes "9 0 40,40 d10,0". The expectations compare
  // these strings whole, so a change of the format touches nearly every test here.
  int message(const peg::PegMessage& m) override {
    std::string line = std::to_string(m.type) + " ";
    if (m.type == peg::eMsgZoom) {
      // The zoom factor travels as a float, not in value(). std::to_string gives six decimals, so
      // 1.2 comes out as "1.200000" and the cut to three characters leaves "1.2".
      line += std::to_string(m.floatData()).substr(0, 3);
    } else {
      line += std::to_string(m.value());
    }
    line += " " + std::to_string(m.point.x) + "," + std::to_string(m.point.y);
    if (m.type == peg::eMsgPointerMove) line += " d" + std::to_string(m.userMove[0]) + "," + std::to_string(m.userMove[1]);
    // Messages arrive on the window thread while take() is called from the test's thread, so the
    // list is shared. The line is put together before the lock is taken.
    std::lock_guard lk(lock_);
    lines_.push_back(line);
    return 0;
  }
  // Hands out what came since the previous call and leaves the list empty, so each expectation
  // covers just the steps after the last take().
  Lines take() {
    std::lock_guard lk(lock_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex lock_;
  Lines lines_;
};

// Runs the real window thread with a headless display under it. Work on the adapter or the kit
// goes through window_->run(), which does it on the window thread, while events enter through the
// display. adapter_, display_ and recorder_ are plain pointers to objects handed over in open(),
// so they are good only while that window is open.
class ScreenWindow : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PDCI::registerCommands();
    PDCI::registerMessages();
    UUIWin32::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    // Pointing state, key state and the kept window place outlive a single test. Without these
    // resets the first move would be measured from the last point of the test before, and the
    // window would open where an earlier one was left.
    PDCI::detail::forgetPointingState();
    UUIWin32::detail::forgetKeyState();
    forgetPlace();
    // The directory carries the test's name, so tests do not see each other's screen copies. It is
    // emptied beforehand too, in case an interrupted run left pictures behind.
    copies_ = std::filesystem::temp_directory_path() /
              ("uuiwin_adapter_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(copies_);
    ::setenv("VYX_SCREENCOPY_DIR", copies_.c_str(), 1);
    window_ = std::make_unique<vyxtest::CRunner>(&CUUIWinThread::getInstance());
  }
  void TearDown() override {
    // The order matters: the loop is told to end, the drain lets the window thread do it, then the
    // runner goes, and only after that the thread object the runner was made with. Tests that
    // closed the window themselves come through here as well, so ending twice has to be harmless.
    CUUIWinThread::getInstance().terminateWinLoop();
    oxf::VirtualClock::drain();
    window_.reset();
    CUUIWinThread::destroyInstance();
    ::unsetenv("VYX_SCREENCOPY_DIR");
    std::filesystem::remove_all(copies_);
    forgetPlace();
    PDCI::detail::forgetPointingState();
    ScriptRuns::TearDown();
  }
  static void forgetPlace() {
    // A store without the key has nothing to forget. The results of the two deletions are ignored
    // because a value that is not there is the normal case on a first run.
    auto key = osl::CSettingsStore::processStore().openKey(CWinMsgAdapter::kPositionKey);
    if (!key) return;
    (void)key->deleteValue("xTopLeft");
    (void)key->deleteValue("yTopLeft");
  }

  // Opens the window on the headless screen (with a desktop of the size, if
  // any) and puts a recorder over it.
  void open(int desktopWidth = 0, int desktopHeight = 0) {
    auto display = std::make_unique<peg::PegHeadlessDisplay>();
    display->setDesktop(desktopWidth, desktopHeight);
    // The pointer has to be taken before the display is moved into the adapter; afterwards the
    // unique_ptr here is empty.
    display_ = display.get();
    window_->run([&] {
      adapter_ = new CWinMsgAdapter(std::move(display));
      CUUIWinThread::getInstance().startWinLoop(adapter_, nullptr);
    });
    // A second job, after the one that started the loop, puts in the recorder. It takes the
    // presentation manager's full rectangle, the capture brings it the pointer messages and the
    // key target the keys. The message caused by adding it is thrown away, so that tests start
    // with an empty list.
    window_->run([&] {
      recorder_ = new CRecorder(adapter_->presentationManager()->real());
      adapter_->presentationManager()->add(recorder_, false);
      adapter_->presentationManager()->setCapture(recorder_);
      adapter_->presentationManager()->setKeyTarget(recorder_);
    });
    (void)recorder_->take();  // its own show
  }
  // Ends the window but keeps the thread, so open() can follow in the same test. display_ and
  // recorder_ keep their old values and must not be used before that next open().
  void close() {
    CUUIWinThread::getInstance().terminateWinLoop();
    oxf::VirtualClock::drain();
    adapter_ = nullptr;
  }
  // Drains after each event, so its consequences are complete on return and events are handled one
  // by one. burst() exists for the opposite case.
  void inject(PegDisplayEvent e) {
    display_->inject(e);
    oxf::VirtualClock::drain();
  }
  // The meaning of value depends on the kind: the direction for the wheel, the character for text.
  // Coordinates are narrowed to 16 bits, as the kit's points hold them.
  static PegDisplayEvent event(PegDisplayEvent::Kind kind, int x = 0, int y = 0, std::int32_t value = 0) {
    PegDisplayEvent e;
    e.kind = kind;
    e.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    e.value = value;
    return e;
  }
  // The character goes into the event's value and the virtual key into its own field. The point
  // stays 0,0, which is why recorded key lines end in "0,0".
  static PegDisplayEvent key(PegDisplayEvent::Kind kind, std::int32_t vk, std::uint8_t states = 0,
                             std::int32_t character = 0, std::int32_t repeat = 1) {
    PegDisplayEvent e = event(kind, 0, 0, character);
    e.virtualKey = vk;
    e.keyStates = states;
    e.repeat = repeat;
    return e;
  }
  // Reads the place on the window thread. The callers preset x and y to -1, which no case expects,
  // so a place that was not filled in shows up as a failure.
  void frame(int& x, int& y) {
    window_->run([&] { (void)display_->frameTopLeft(x, y); });
  }

  std::unique_ptr<vyxtest::CRunner> window_;
  CWinMsgAdapter* adapter_ = nullptr;
  peg::PegHeadlessDisplay* display_ = nullptr;
  CRecorder* recorder_ = nullptr;
  std::filesystem::path copies_;
};

TEST_F(ScreenWindow, HasTheDefaultTitleAndAScreenOneRowTallerThanItsClientArea) {
  // The size has to be set before open(), as the window and the kit's screen are made from it
  // there.
  UUII::IUUIWindowManager::setScreenSize(480, 272);
  open();
  EXPECT_EQ(display_->title(), "UUIWin");
  EXPECT_EQ(display_->width(), 480);
  EXPECT_EQ(display_->height(), 272);
  EXPECT_EQ(adapter_->screen()->xRes(), 480);
  EXPECT_EQ(adapter_->screen()->yRes(), 273);
  EXPECT_EQ(adapter_->presentationManager()->real().height(), 273);
  // The first paint shows the white background.
  EXPECT_EQ(display_->shownAt(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
  // The last pixel of the client area: 480 x 272 ends at 479,271, so the kit's extra row 272 has
  // no place on the display. The mask compares the 24 colour bits and leaves out the top byte.
  EXPECT_EQ(display_->shownAt(479, 271) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(ScreenWindow, IsPlacedAtTheFallbackCentredOrKeptPlaceNeverNegative) {
  UUII::IUUIWindowManager::setScreenSize(480, 272);
  struct SCase {
    const char* what;
    int desktopWidth, desktopHeight;
    int movedX, movedY;  // a move of the window, or -1
    int x, y;
  };
  // The rows build on each other and must stay in this order. Centred means (1280 - 480) / 2 = 400
  // and (800 - 272) / 2 = 264; the move to 100,50 in that row is the place the third row expects,
  // and its move to 30,40 is what the fourth finds. The first row makes no move, so the second has
  // no kept place yet.
  const SCase cases[] = {
      {"no desktop: the fallback", 0, 0, -1, -1, 20, 20},
      {"centred on the desktop", 1280, 800, 100, 50, 400, 264},
      {"the kept place after a restart", 1280, 800, 30, 40, 100, 50},
      {"without a desktop too", 0, 0, -1, -1, 30, 40},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.desktopWidth, c.desktopHeight);
    int x = -1, y = -1;
    frame(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    if (c.movedX >= 0) inject(event(PegDisplayEvent::eMoved, c.movedX, c.movedY));
    close();
  }
  // A kept place would win over centring, so the 30,40 of the last case has to go. Centring on 400
  // x 200 would give -40 and -36, and both are raised to 0.
  forgetPlace();
  open(400, 200);
  int x = -1, y = -1;
  frame(x, y);
  EXPECT_EQ(x, 0) << "a desktop smaller than the window";
  EXPECT_EQ(y, 0);
}

TEST_F(ScreenWindow, ClicksReachTheKitOnlyOnceDeliveryStarted) {
  open();
  inject(event(PegDisplayEvent::eButtonDown, 10, 20));
  inject(event(PegDisplayEvent::eButtonUp, 10, 20));
  EXPECT_TRUE(recorder_->take().empty());
  // The first click is lost for good, not postponed: nothing is taken between here and the last
  // expectation, which finds the second click alone.
  MSGI::startMessageDelivery();
  oxf::VirtualClock::drain();
  inject(event(PegDisplayEvent::eButtonDown, 10, 20));
  inject(event(PegDisplayEvent::eButtonUp, 10, 20));
  EXPECT_EQ(recorder_->take(), (Lines{"10 1 10,20", "11 0 10,20"}));
}

TEST_F(ScreenWindow, MovesGiveTheMovementAndAMoveToTheSamePointNothing) {
  MSGI::startMessageDelivery();
  open();
  // The movement counts from the last known point, which is 0,0 at the start, hence d30,40. The
  // repeated point leaves no line at all. The value after the type is the button: 0 for a move
  // with it up, 1 for the last move, made while it is down.
  inject(event(PegDisplayEvent::ePointerMove, 30, 40));
  inject(event(PegDisplayEvent::ePointerMove, 30, 40));
  inject(event(PegDisplayEvent::ePointerMove, 40, 40));
  inject(event(PegDisplayEvent::eButtonDown, 40, 40));
  inject(event(PegDisplayEvent::ePointerMove, 40, 45));
  EXPECT_EQ(recorder_->take(), (Lines{"9 0 30,40 d30,40", "9 0 40,40 d10,0", "10 1 40,40", "9 1 40,45 d0,5"}));
}

TEST_F(ScreenWindow, TheWheelZoomsInForwardAndOutOtherwise) {
  open();
  // The wheel needs no startMessageDelivery(), unlike the buttons. Only a positive value zooms in;
  // 0 falls on the zoom-out side with -1.
  inject(event(PegDisplayEvent::eWheel, 5, 6, 1));
  inject(event(PegDisplayEvent::eWheel, 5, 6, -1));
  inject(event(PegDisplayEvent::eWheel, 5, 6, 0));
  EXPECT_EQ(recorder_->take(), (Lines{"43 1.2 5,6", "43 0.8 5,6", "43 0.8 5,6"}));
}

TEST_F(ScreenWindow, AScriptedClickReachesTheKitAsAMouseClickDoes) {
  MSGI::startMessageDelivery();
  open();
  inject(event(PegDisplayEvent::eButtonDown, 100, 50));
  inject(event(PegDisplayEvent::eButtonUp, 100, 50));
  const Lines byMouse = recorder_->take();
  vyxtest::CExecuterRecorder outcome;
  (void)start(vyxtest::script({{"CCmdPDCClick", vyxtest::value("Button", "1") + vyxtest::value("PositionX", "100") +
                                                      vyxtest::value("PositionY", "50")}}),
              outcome);
  oxf::VirtualClock::drain();
  EXPECT_EQ(recorder_->take(), byMouse);
  // Checks the mouse's own lines as well, since two empty lists would also have been equal above.
  EXPECT_EQ(byMouse, (Lines{"10 1 100,50", "11 0 100,50"}));
}

// The window's mouse command hands its events to the display's own input:
// a click is a move, a press and a release at the point, as the mouse's; a
// press and a release alone are the one event each; an action it does not
// know, or no window open, fails the script and hands nothing on.
TEST_F(ScreenWindow, TheWindowsMouseCommandWorksTheMouseThroughTheDisplaysOwnInput) {
  MSGI::startMessageDelivery();
  // The action is a string value and needs quotes inside the script, while the positions are bare
  // numbers.
  const auto mouse = [](const char* action, const char* x, const char* y) {
    return vyxtest::script({{"CCmdUUIWinMouse", vyxtest::value("Action", std::string("\"") + action + "\"") +
                                                    vyxtest::value("PositionX", x) + vyxtest::value("PositionY", y)}});
  };
  // Starts a script, lets it finish and gives its outcome up to the '@'. Anything other than
  // exactly one outcome comes back as a count, such as "outcomes: 0", which matches neither
  // expected word.
  const auto run = [&](const std::string& text) {
    vyxtest::CExecuterRecorder outcome;
    (void)start(text, outcome);
    oxf::VirtualClock::drain();
    const Lines o = outcome.outcomes();
    return o.size() == 1 ? o.front().substr(0, o.front().find('@')) : "outcomes: " + std::to_string(o.size());
  };
  EXPECT_EQ(run(mouse("Click", "100", "50")), "failed") << "no window open";
  open();
  inject(event(PegDisplayEvent::ePointerMove, 100, 50));
  inject(event(PegDisplayEvent::eButtonDown, 100, 50));
  inject(event(PegDisplayEvent::eButtonUp, 100, 50));
  const Lines byMouse = recorder_->take();
  ASSERT_EQ(byMouse, (Lines{"9 0 100,50 d100,50", "10 1 100,50", "11 0 100,50"}));
  // Puts the pointer back to 0,0, so the scripted click's move covers the same d100,50 as the
  // mouse's did. Left at 100,50 it would be a move to the same point and give no line.
  inject(event(PegDisplayEvent::ePointerMove, 0, 0));
  (void)recorder_->take();
  EXPECT_EQ(run(mouse("Click", "100", "50")), "successful");
  EXPECT_EQ(recorder_->take(), byMouse);
  EXPECT_EQ(run(mouse("Press", "30", "40")), "successful");
  EXPECT_EQ(run(mouse("Move", "35", "40")), "successful");
  EXPECT_EQ(run(mouse("Release", "36", "41")), "successful");
  // A press and a release bring no move line of their own, though they do set the point: the move
  // to 35,40 is counted from the press at 30,40 and gives d5,0.
  EXPECT_EQ(recorder_->take(), (Lines{"10 1 30,40", "9 1 35,40 d5,0", "11 0 36,41"}));
  EXPECT_EQ(run(mouse("DoubleClick", "1", "2")), "failed");
  EXPECT_TRUE(recorder_->take().empty());
}

TEST_F(ScreenWindow, KeysRepeatAndTheCopyShortcutCopiesTheScreen) {
  open();
  inject(key(PegDisplayEvent::eKeyDown, 0x2E));
  inject(key(PegDisplayEvent::eKeyUp, 0x2E));
  inject(key(PegDisplayEvent::eText, 0, 0, 'x', 3));
  // The key without text arrives as code 600, once down (32) and once up (33). One text event with
  // a repeat of 3 becomes three separate messages with 'x', which is 120.
  EXPECT_EQ(recorder_->take(), (Lines{"32 600 0,0", "33 600 0,0", "32 120 0,0", "32 120 0,0", "32 120 0,0"}));
  EXPECT_TRUE(adapter_->lastScreenCopy().empty());
  // The window gets no text for Ctrl+C: the key makes it.
  inject(key(PegDisplayEvent::eKeyDown, 'C', peg::kKeyStateCtrl));
  inject(key(PegDisplayEvent::eKeyUp, 'C', peg::kKeyStateCtrl));
  // With Ctrl held the press comes as type 35 with character 3, while the release keeps the
  // ordinary type 33.
  EXPECT_EQ(recorder_->take(), (Lines{"35 3 0,0", "33 3 0,0"}));
  ASSERT_FALSE(adapter_->lastScreenCopy().empty());
  EXPECT_TRUE(std::filesystem::exists(copies_ / "screen-0001.png"));
  // This key also arrives as type 35, so the message type alone does not decide about the copy;
  // only the picture count tells the two shortcuts apart.
  inject(key(PegDisplayEvent::eKeyDown, 0x2D, peg::kKeyStateCtrl));
  EXPECT_EQ(recorder_->take(), (Lines{"35 601 0,0"}));
  EXPECT_FALSE(std::filesystem::exists(copies_ / "screen-0002.png")) << "Ctrl+Insert copies no screen";
}

TEST_F(ScreenWindow, ClosingEndsTheKitsLoopButNotTheThread) {
  open();
  inject(event(PegDisplayEvent::eClose));
  inject(event(PegDisplayEvent::eQuit));
  // From here on the adapter is gone from the thread, so the rest of the test goes through the
  // thread object and the runner, not through adapter_.
  EXPECT_FALSE(CUUIWinThread::getInstance().hasAdapter());
  EXPECT_TRUE(CUUIWinThread::getInstance().isRunning());
  // The thread still runs statecharts: a job on it is done.
  bool ran = false;
  window_->run([&] { ran = true; });
  EXPECT_TRUE(ran);
  close();  // a later terminate does nothing
}

TEST_F(ScreenWindow, TheEndOfTheThreadEndsTheWindowsWaitAndItsLoop) {
  open();
  // Called from the test's thread while the window thread waits for input. TearDown() still runs
  // its full sequence after this, on a thread that has already ended.
  CUUIWinThread::getInstance().end();
  EXPECT_FALSE(CUUIWinThread::getInstance().isRunning());
  EXPECT_FALSE(CUUIWinThread::getInstance().hasAdapter());
}

TEST_F(ScreenWindow, APostFromAnotherThreadEndsTheWindowsWait) {
  open();
  struct CPhase final : SYMI::IManagerCB {
    void confirmDone() override { done = true; }
    void confirmFatalError() override {}
    // Atomic because the confirmation may come on the window thread while the test's thread reads
    // it.
    std::atomic<bool> done{false};
  } phase;
  // The window thread waits in the headless screen without a time limit.
  CUUIWinThread::getInstance().prepareTerminateWinLoop(
      SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)));
  oxf::VirtualClock::drain();
  EXPECT_TRUE(phase.done);
}

// What widgets mark dirty while the window thread works is drawn once before
// the thread waits for input.
using ScreenWindowRedraw = ScreenWindow;

TEST_F(ScreenWindowRedraw, TheDirtyAreaOfTheWidgetsIsDrawnBeforeTheWindowWaits) {
  UUII::IUUIWindowManager::setScreenSize(480, 272);
  open();
  // Taken after open(), so the first paint is already counted and the difference at the end is due
  // to the widget alone.
  const int presents = display_->presentCount();
  MMU::CRcPtr<uiftest::CTestModel> model(new uiftest::CTestModel);
  // Adding and invalidating happen in one job, during which the window thread cannot wait for
  // input. The pixel 25,35 lies inside the 10 x 10 widget at 20,30 and is still white at the end
  // of the job; it turns red after the drain, with a single present for all of it.
  window_->run([&] {
    auto* widget = new uiftest::CTestWidget(20, 30, 10, 10, model.get());
    MMU::CRcPtr<UIF::CUIFVisualAspect> look(new UIF::CUIFVisualAspect(0));
    look->fillColor() = UIF::CUIFColor(255, 0, 0);
    widget->addVisualAspect(look.get());
    adapter_->presentationManager()->add(widget, false);
    widget->invalidate(false);
    EXPECT_EQ(display_->shownAt(25, 35) & 0xFFFFFFu, 0xFFFFFFu);  // not yet
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(display_->shownAt(25, 35) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(display_->presentCount(), presents + 1);
  // Closes the window while the local model reference still exists; TearDown() would come only
  // after that was released.
  close();
}

// ---------------------------------------------------------------- room

std::atomic<int> gEmptyPools{0};
// The callback takes no context, so the count lives in a global, and it is atomic because a pool
// can run dry on whichever thread allocates.
void countEmptyPool(const char*, int) { ++gEmptyPools; }

// Window input that comes while the window thread is busy is all read at
// once when it waits again: more clicks than the pointing states' pool, more
// keys than the thread's queue.
class ScreenWindowBurst : public ScreenWindow {
 protected:
  void SetUp() override {
    ScreenWindow::SetUp();
    // Reset after the base has started up, so only pools that run dry from here on count. The
    // callback found here is kept and put back before the window is torn down.
    gEmptyPools = 0;
    before_ = MMU::CBadAlloc::setMemoryPoolEmptyCallback(countEmptyPool);
  }
  void TearDown() override {
    (void)MMU::CBadAlloc::setMemoryPoolEmptyCallback(before_);
    ScreenWindow::TearDown();
  }
  // The events reach the display while the window thread does something
  // else (here: hands them to the display), then it waits for input again.
  void burst(const std::vector<PegDisplayEvent>& events) {
    // All events are queued inside one job, and the window thread, busy with that job, cannot read
    // them in between. Calling inject() of the fixture instead would drain after each one and no
    // burst would arise.
    window_->run([&] {
      for (const PegDisplayEvent& e : events) display_->inject(e);
    });
  }

  MMU::CBadAlloc::TMemoryPoolEmptyCallback before_ = nullptr;
};

TEST_F(ScreenWindowBurst, MoreClicksThanThePointingPoolHoldsAreHeldBackAndReachTheKitInOrder) {
  MSGI::startMessageDelivery();
  open();
  constexpr int kClicks = 60;
  std::vector<PegDisplayEvent> events;
  Lines expected;
  // Each click has its own x, from 10 to 69, so a lost or swapped click shows in the comparison.
  // The 60 clicks make 120 events.
  for (int i = 0; i < kClicks; ++i) {
    events.push_back(event(PegDisplayEvent::eButtonDown, 10 + i, 20));
    events.push_back(event(PegDisplayEvent::eButtonUp, 10 + i, 20));
    expected.push_back("10 1 " + std::to_string(10 + i) + ",20");
    expected.push_back("11 0 " + std::to_string(10 + i) + ",20");
  }
  // The drop counters run on through the whole process, so the tests compare with the value from
  // before. touches is a reference and shows the new count when read again after the burst.
  const std::uint64_t dropped = CWinMsgAdapter::windowDrops().getDroppedCount();
  const MSGI::CInputDrops& touches = PDCI::CMsgPDCPointingStateChanged::inputGate().getDrops();
  const std::uint64_t touchesDropped = touches.getDroppedCount();
  burst(events);
  EXPECT_EQ(recorder_->take(), expected);
  EXPECT_EQ(gEmptyPools.load(), 0) << "no pool ran dry";
  EXPECT_EQ(touches.getDroppedCount(), touchesDropped) << "the window holds back what the gate would drop";
  EXPECT_EQ(CWinMsgAdapter::windowDrops().getDroppedCount(), dropped);
  // Read on the window thread, which owns the held events. Zero means that nothing was left
  // waiting once there was room.
  window_->run([&] { EXPECT_EQ(adapter_->heldCount(), 0u); });
}

TEST_F(ScreenWindowBurst, MoreKeysThanTheWindowThreadsQueueHoldsAreHeldBackAndReachTheKitInOrder) {
  open();
  constexpr int kKeys = 700;
  // If the queue ever grows to 700 or more, the burst would fit and the test would prove nothing;
  // this stops the build instead.
  static_assert(kKeys > CUUIWinThread::kQueueSize);
  std::vector<PegDisplayEvent> events;
  Lines expected;
  for (int i = 0; i < kKeys; ++i) {
    // Runs through a to z again and again (i = 25 gives 'z', i = 26 'a'), so neighbouring keys
    // differ and a change of order is noticed.
    const std::int32_t c = 'a' + i % 26;
    events.push_back(key(PegDisplayEvent::eText, 0, 0, c));
    expected.push_back("32 " + std::to_string(c) + " 0,0");
  }
  burst(events);
  EXPECT_EQ(recorder_->take(), expected);
  EXPECT_EQ(gEmptyPools.load(), 0) << "no pool ran dry";
}

TEST_F(ScreenWindowBurst, BeyondTheHeldLimitWindowInputIsDroppedWithOneLine) {
  open();
  // Even if the kit takes its full message limit at once and the holding list fills up, 100 keys
  // are still left over, so some must be dropped.
  const std::size_t kKeys = CWinMsgAdapter::kHeldLimit + CWinMsgAdapter::kKitMessageLimit + 100;
  std::vector<PegDisplayEvent> events(kKeys, key(PegDisplayEvent::eText, 0, 0, 'k'));
  const std::uint64_t dropped = CWinMsgAdapter::windowDrops().getDroppedCount();
  const std::uint64_t bursts = CWinMsgAdapter::windowDrops().getBurstCount();
  burst(events);
  const std::size_t reached = recorder_->take().size();
  const std::uint64_t lost = CWinMsgAdapter::windowDrops().getDroppedCount() - dropped;
  EXPECT_GT(lost, 0u);
  EXPECT_GE(reached, CWinMsgAdapter::kHeldLimit) << "everything held back reaches the kit";
  // Each key either reaches the recorder or is counted as dropped; none may vanish uncounted. How
  // many the kit takes before the list fills is left open, so only bounds are checked for each
  // part.
  EXPECT_EQ(reached + lost, kKeys);
  EXPECT_EQ(CWinMsgAdapter::windowDrops().getBurstCount() - bursts, 1u) << "one line for the burst";
  EXPECT_TRUE(traced("window events dropped: they come faster than the machine takes them"));
  EXPECT_EQ(gEmptyPools.load(), 0);
}

}  // namespace
}  // namespace win_msg_adapter_test
