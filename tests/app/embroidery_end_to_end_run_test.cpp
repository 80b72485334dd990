// The machine embroiders, end to end on virtual time: the whole start-up
// series on the installed factory data with the embroidery module attached
// on the simulated network, the screen window on the headless screen, and a
// user at the screen: the memory stick's tab and the sample square's tile
// on the design selection, the knobs that move the square in the hoop, the
// stitch-out and its OK. What the screen shows is read from the embroidery
// control's status (the page) and from the design manager and the design
// feed (what was loaded and handed on and where the design lies).
//
// The module's hoop check is a script the factory data leaves out: the
// hoop's status is sent here as the check would tell it. The stitching is
// the factory's stitch-out script: the start/stop key starts the main drive
// through the embroidery control of the upper shaft, the module moves the
// frame stitch by stitch while the shaft turns, the screen follows layer by
// layer to the finished design, and the machine ends in order with the
// script still waiting, its control of the shaft given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "designs/uepi/design_rect.h"
#include "designs/uepi/uep_mgr.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery_screen_run.h"
#include "emulator/pfei/item_messages.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "system/symi/run_modes.h"
#include "system/thm/thread_mgr.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "reference_screen.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace embroidery_end_to_end_run_test {
namespace {

using UICEby::CUICEbyControl;
using UICEby::EEbyInput;

// What the stitch-out did, as it happened: where the hoop was said to
// stand, the moves sent to the module over its link, and the stitch the
// stitching status named.
class CStitchOutWatch final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                              public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                              public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusReceiver {
 public:
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override {
    const std::lock_guard lock(m_);
    positions_.emplace_back(message.getPosInHoopX(), message.getPosInHoopY());
  }
  void onMessage(EBYI::CMsgEBYSendData& message) override {
    const std::lock_guard lock(m_);
    // The module's move while the main drive runs begins with "D".
    if (!message.getDataToSend().empty() && message.getDataToSend()[0] == 'D') ++moves_;
  }
  void onMessage(EBYI::CMsgEBYStitchingStatus& message) override {
    const std::lock_guard lock(m_);
    stitches_.push_back(message.getStitchIndex());
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> positions() {
    const std::lock_guard lock(m_);
    return positions_;
  }
  int moves() {
    const std::lock_guard lock(m_);
    return moves_;
  }
  std::vector<std::uint32_t> stitches() {
    const std::lock_guard lock(m_);
    return stitches_;
  }

 private:
  std::mutex m_;
  std::vector<std::pair<std::int32_t, std::int32_t>> positions_;
  int moves_ = 0;
  std::vector<std::uint32_t> stitches_;
};

// The key lamps the screen switched, in order, as "LED=on" or "LED=off".
class CLampWatch final : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& message) override {
    const std::lock_guard lock(m_);
    lamps_.push_back(std::to_string(message.getLEDID()) + (message.getActivate() ? "=on" : "=off"));
  }
  std::vector<std::string> lamps() {
    const std::lock_guard lock(m_);
    return lamps_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> lamps_;
};

class EmbroideryEndToEnd : public apptest::CEmbroideryScreenRun {
 protected:
  // The module's scripts: their commands and messages are known to the
  // factories, as the entry registers them, for each run (the start-up run
  // forgets both at the run's end).
  void SetUp() override {
    VYX::registerMessageClasses();
    registerScriptCommands();
    CEmbroideryScreenRun::SetUp();
  }
  // The upper shaft control's manager, as the entry installs it.
  bool withTheUpperShaftControlManager() const override { return true; }

  void TearDown() override {
    if (watcher_) {
      watching_->run([this] {
        watch_.reset();
        lamps_.reset();
      });
      watching_.reset();
      THM::CThreadMgr::instance().unregisterThreadOwner(watcher_.get());
      watcher_.reset();
    }
    CEmbroideryScreenRun::TearDown();
  }

  // From now on the stitch-out is watched, on a thread of its own.
  CStitchOutWatch& watch() {
    watching().run([this] { watch_ = std::make_unique<CStitchOutWatch>(); });
    return *watch_;
  }
  // From now on the key lamps are watched, on the same thread.
  void watchLamps() {
    watching().run([this] { lamps_ = std::make_unique<CLampWatch>(); });
  }
  // The lamps switched so far: the watching thread has taken every message
  // sent before.
  std::vector<std::string> lampsSwitched() {
    watching().run([] {});
    return lamps_->lamps();
  }
  vyxtest::CRunner& watching() {
    if (!watcher_) {
      watcher_ = std::make_unique<vyxtest::CWorkOwner>("WATCH", 12);
      THM::CThreadMgr::instance().registerThreadOwner(watcher_.get());
      watching_ = std::make_unique<vyxtest::CRunner>(watcher_->getThread());
    }
    return *watching_;
  }
  // An item of the simulated machine, as the operating-item window sets it.
  void item(const char* id, double value) {
    ASSERT_TRUE(onControl([&](CUICEbyControl&) {
      PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
      (void)sender.send(id, value);
    }));
  }
  // The speed slider where it is set (its top unless said), then the
  // start/stop key pressed for 300 ms and let go, the hand on it arming the
  // safety circuit. The foot control waits a while for its pedal after the
  // control of the shaft was made, so the key comes a second after the start
  // prompt shows, as a user's would.
  void pressStartKey(double slider = 255) {
    item("aiSsuSlider", slider);
    oxf::VirtualClock::advance(1000);
    item("SCKeySenseActive", 1);
    item("Key5", 1);
    oxf::VirtualClock::advance(300);
    item("Key5", 0);
    item("SCKeySenseActive", 0);
  }
  // The square from the stick, the large hoop on, to the stitch-out page
  // and its OK: the start prompt shows.
  bool toTheStartPrompt() {
    startAtTheDesignSelection();
    touch(kStickTab);
    touch(kFirstTile);
    if (!awaitPage(6) || !putOnTheLargeHoop()) return false;
    touch(kStitchOut);
    if (!awaitPage(7)) return false;
    touch(kOK);
    return awaitPage(11);
  }
  // Virtual time in small steps until the stitching status names the stitch
  // (at most 20 s unless said).
  bool awaitStitch(std::uint32_t stitch, int withinMs = 20000) {
    for (int i = 0; i < withinMs / 5; ++i) {
      const MSGI::TMessageRef<EBYI::CMsgEBYStitchingStatus> status = EBYI::CMsgEBYStitchingStatus::getLastMessage();
      if (!status.isNull() && status->getStitchIndex() >= stitch) return true;
      oxf::VirtualClock::advance(5);
    }
    return false;
  }

  std::unique_ptr<vyxtest::CWorkOwner> watcher_;
  std::unique_ptr<vyxtest::CRunner> watching_;
  std::unique_ptr<CStitchOutWatch> watch_;
  std::unique_ptr<CLampWatch> lamps_;
};

// The design manager's designs, counted, and the last one's stop layers and
// stitch entries (the control's thread).
struct SHeldDesigns {
  int designs = 0;
  std::int32_t layers = 0;
  std::int32_t entries = 0;
};
SHeldDesigns heldDesigns() {
  SHeldDesigns held;
  UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
  for (UEPI::IDesign* design = combined->getDesignAt(0); design != nullptr;
       design = combined->getDesignAt(static_cast<std::int16_t>(held.designs))) {
    ++held.designs;
    held.layers = design->getStopLayerIterator().get()->getCount();
    held.entries = design->getStitchIterator().get()->getCount();
  }
  return held;
}

// Where the design manager's first design lies in the hoop: its extent in
// 0.1 mm, y growing upwards (the control's thread).
UEPI::CDesignRect extentOfTheFirstDesign() {
  UEPI::IDesign* const design = UEPI::IUepMGR::getInstance()->getCombinedDesign()->getDesignAt(0);
  return design != nullptr ? design->getExtent(false) : UEPI::CDesignRect();
}

// On the edit page's overview knob 1 moves the design across and knob 2 up
// and down, 10 mm (100 in 0.1 mm) a rotation.
constexpr int kMovedPerRotation = 100;
constexpr int movedBy(int ticks) {
  return ticks * kMovedPerRotation / MIEI::CMsgMIEEncoderValueChanged::kTicksPerRotation;
}

TEST_F(EmbroideryEndToEnd, TheSquareChosenFromTheStickIsStitchedOutOnTheModuleLayerByLayer) {
  startAtTheDesignSelection();
  touch(kStickTab);
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p00.png");
  touch(kFirstTile);
  ASSERT_TRUE(awaitPage(6)) << "the design edit page";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p06.png");
  SHeldDesigns held;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { held = heldDesigns(); }));
  EXPECT_EQ(held.designs, 1);
  EXPECT_EQ(held.layers, 2);
  EXPECT_EQ(held.entries, 54);

  // Knob 1 a quarter of a rotation on, knob 2 half a rotation on: the
  // square goes 2.5 mm to the right and 5 mm up in the hoop, where it still
  // fits.
  UEPI::CDesignRect before;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { before = extentOfTheFirstDesign(); }));
  ASSERT_FALSE(before.isEmpty());
  constexpr int kAcross = 24;
  constexpr int kUp = 48;
  turnKnob(1, kAcross);
  turnKnob(2, kUp);
  UEPI::CDesignRect after;
  ASSERT_TRUE(onControl([&](CUICEbyControl&) { after = extentOfTheFirstDesign(); }));
  EXPECT_EQ(after.getLeft(), before.getLeft() + movedBy(kAcross));
  EXPECT_EQ(after.getRight(), before.getRight() + movedBy(kAcross));
  EXPECT_EQ(after.getTop(), before.getTop() + movedBy(kUp));
  EXPECT_EQ(after.getBottom(), before.getBottom() + movedBy(kUp));
  EXPECT_EQ(page(), 6) << "the knobs move the design on the page";

  // The large hoop put on, as the module's hoop check would tell it.
  ASSERT_TRUE(putOnTheLargeHoop());
  touch(kStitchOut);
  ASSERT_TRUE(awaitPage(7)) << "the stitch-out page";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p07.png");
  EBYI::IEbyDesign* const feed = EBYI::IEbyDesign::getInstance();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->getStitchCount(), 0u) << "nothing handed on before the OK";
  watchLamps();
  touch(kOK);
  EXPECT_TRUE(awaitPage(11)) << "the start prompt";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p11.png");
  EXPECT_EQ(feed->getStitchCount(), 54u);
  // The start prompt switches lamp 3 off and the start key's lamp 4 on.
  const std::vector<std::string> lamps = lampsSwitched();
  const auto off3 = std::find(lamps.begin(), lamps.end(), "3=off");
  ASSERT_NE(off3, lamps.end()) << ::testing::PrintToString(lamps);
  EXPECT_NE(std::find(off3, lamps.end(), "4=on"), lamps.end()) << ::testing::PrintToString(lamps);
  const MSGI::TMessageRef<EBYI::CMsgEBYRunningIsAllowed> allowed = EBYI::CMsgEBYRunningIsAllowed::getLastMessage();
  ASSERT_FALSE(allowed.isNull());
  EXPECT_TRUE(allowed->getIsAllowed());

  // The start key: the frame moves stitch by stitch and the running page
  // counts (a picture on the way), to the end of the first colour layer.
  CStitchOutWatch& watched = watch();
  pressStartKey();
  ASSERT_TRUE(awaitStitch(10)) << "the stitching goes on";
  EXPECT_EQ(page(), 8) << "the running page";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p08.png");
  ASSERT_TRUE(awaitPage(13)) << "the end of the first colour layer";

  // Every place the hoop was said to stand is where a stitch of the design
  // lies, one after the other in the design's order (runs of jumps are one
  // move, so stitches may be passed over).
  // The feed's items are steps from the start, where the frame went at the
  // OK: where the knobs placed the square (it began at the hoop's middle).
  const std::vector<std::pair<std::int32_t, std::int32_t>> positions = watched.positions();
  ASSERT_GE(positions.size(), 2u);
  const std::uint32_t count = feed->getStitchCount();
  std::vector<std::pair<std::int32_t, std::int32_t>> targets;
  std::int32_t x = movedBy(kAcross);
  std::int32_t y = movedBy(kUp);
  for (std::uint32_t i = 0; i < count; ++i) {
    x += feed->getStitchOffsetX(i);
    y += feed->getStitchOffsetY(i);
    targets.emplace_back(x, y);
  }
  std::size_t next = 0;
  for (const auto& position : positions) {
    while (next < targets.size() && targets[next] != position) ++next;
    ASSERT_LT(next, targets.size()) << "the hoop at " << position.first << ", " << position.second
                                    << " after the design's stitches that came before";
  }
  // The module moved for every item that goes somewhere (a colour stop
  // stays where it is).
  int steps = 0;
  std::pair<std::int32_t, std::int32_t> from{movedBy(kAcross), movedBy(kUp)};
  for (const auto& position : positions) {
    if (position != from) ++steps;
    from = position;
  }
  EXPECT_GT(steps, 0);
  EXPECT_EQ(watched.moves(), steps);
  // The counter rose stitch by stitch, a hoop status with each.
  const std::vector<std::uint32_t> stitches = watched.stitches();
  ASSERT_EQ(stitches.size(), positions.size());
  for (std::size_t i = 1; i < stitches.size(); ++i) EXPECT_LT(stitches[i - 1], stitches[i]);

  // The user goes on: OK brings the start prompt again, the key the next
  // layer, to the design's end.
  ASSERT_TRUE(onControl([](CUICEbyControl& control) { EXPECT_TRUE(control.input(UICEby::EEbyInput::eOK)); }));
  ASSERT_TRUE(awaitPage(11)) << "the start prompt of the second layer";
  pressStartKey();
  ASSERT_TRUE(awaitPage(15)) << "the design finished";
  apptest::expectScreenEquals(shownScreen(), "eby_e2e_p15.png");
  // The second layer went on where the first ended, along the design to
  // its last stitch.
  const std::vector<std::pair<std::int32_t, std::int32_t>> path = watched.positions();
  for (std::size_t i = positions.size(); i < path.size(); ++i) {
    while (next < targets.size() && targets[next] != path[i]) ++next;
    ASSERT_LT(next, targets.size()) << "the hoop at " << path[i].first << ", " << path[i].second
                                    << " after the design's stitches that came before";
  }
  const std::vector<std::uint32_t> all = watched.stitches();
  ASSERT_GT(all.size(), stitches.size()) << "the second layer stitched";
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1], all[i]);
  EXPECT_EQ(all.back() + 1, count) << "to the design's last stitch";

  // Escape on the finished page goes back to the design's editing.
  ASSERT_TRUE(onControl([](CUICEbyControl& control) { EXPECT_TRUE(control.input(UICEby::EEbyInput::eEscape)); }));
  EXPECT_TRUE(awaitPage(6)) << "the design edit page";
  // The start key's own function, the stitch-out, went on with the one
  // under way each time: the screen dropped nothing of the user's. The
  // shaft stopped at each layer's end as at any stop, never as a stop that
  // breaks into a held soft stop (an error of the shaft control).
  for (const std::string& line : capture_->lines()) {
    EXPECT_NE(line.rfind("UICEby/Warning", 0), 0u) << line;
    EXPECT_NE(line.rfind("USC/Error", 0), 0u) << line;
  }

  expectAnOrderlyEnd();
}

// Whether embroidery may run, as the embroidery side last said; false before
// it said anything.
bool embroideryMayRun() {
  const MSGI::TMessageRef<EBYI::CMsgEBYRunningIsAllowed> allowed = EBYI::CMsgEBYRunningIsAllowed::getLastMessage();
  return !allowed.isNull() && allowed->getIsAllowed();
}

// Embroidery may run on the start prompt only while the embroidery screen
// shows it: the setup over it and the sewing screen withdraw the
// permission, and the start prompt shown again gives it back.
TEST_F(EmbroideryEndToEnd, EmbroideryMayRunOnlyWhileTheStartPromptIsOnTheScreen) {
  ASSERT_TRUE(toTheStartPrompt());
  ASSERT_TRUE(embroideryMayRun());

  // Away to the run mode and back to Embroidery.
  const auto awayAndBack = [](std::int32_t runMode, std::int32_t subMode, const char* away) {
    requestMode(runMode, subMode);
    ASSERT_TRUE(passUntil(5000, [runMode] { return systemMode().first == runMode; }));
    EXPECT_TRUE(passUntil(1000, [] { return !embroideryMayRun(); })) << "in " << away;
    requestMode(SYMI::eEmbroidery, SYMI::eSubModeDefault);
    ASSERT_TRUE(passUntil(5000, [] { return systemMode().first == SYMI::eEmbroidery; }));
    EXPECT_TRUE(passUntil(1000, [] { return embroideryMayRun(); })) << "back from " << away;
  };
  ASSERT_NO_FATAL_FAILURE(awayAndBack(SYMI::eSetup, SYMI::eSubModeIdle, "the setup"));
  ASSERT_NO_FATAL_FAILURE(awayAndBack(SYMI::eSewing, SYMI::eSubModeDefault, "the sewing screen"));
  EXPECT_EQ(page(), 11) << "the start prompt kept";

  expectAnOrderlyEnd();
}

// With the speed slider at its bottom the shaft turns at its slowest, about
// one turn in 12 s: the stitch-out goes on stitch by stitch, slowly, and
// never stands on its first stitch.
TEST_F(EmbroideryEndToEnd, AtTheSlidersBottomTheStitchOutGoesOnSlowly) {
  ASSERT_TRUE(toTheStartPrompt());
  pressStartKey(0);
  ASSERT_TRUE(awaitStitch(1, 30000)) << "the first stitch";
  EXPECT_EQ(page(), 8) << "the running page";
  // Three more stitches within four slow turns.
  EXPECT_TRUE(awaitStitch(4, 4 * 13000)) << "the stitching goes on at the slowest speed";
}

// Without a hoop on the module the stitch-out shows the hoop's notice,
// nothing reaches the feed and the start key does not move the module.
TEST_F(EmbroideryEndToEnd, WithoutAHoopTheStitchOutShowsTheNoticeAndTheModuleStaysWhereItIs) {
  startAtTheDesignSelection();
  touch(kStickTab);
  touch(kFirstTile);
  ASSERT_TRUE(awaitPage(6)) << "the design edit page";
  touch(kStitchOut);
  EXPECT_TRUE(awaitPage(9)) << "the notice that no hoop is on";
  EBYI::IEbyDesign* const feed = EBYI::IEbyDesign::getInstance();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->getStitchCount(), 0u);
  // Nor does the start key move the module.
  CStitchOutWatch& watched = watch();
  pressStartKey();
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(watched.moves(), 0);
  EXPECT_TRUE(watched.positions().empty());
}

// Two runs of the machine in one process, as the test processes run them:
// the second starts as a run alone does, without the first run's stitching
// status, so that at its start prompt nothing is stitched yet and a wait for
// a stitch waits for its own stitch-out.
TEST_F(EmbroideryEndToEnd, ASecondRunInTheProcessWaitsForItsOwnStitches) {
  ASSERT_TRUE(toTheStartPrompt());
  pressStartKey();
  ASSERT_TRUE(awaitStitch(10)) << "the first run stitches";
  // The machine stopped and its system ended; a new one starts.
  TearDown();
  SetUp();
  EXPECT_TRUE(EBYI::CMsgEBYStitchingStatus::getLastMessage().isNull());
  ASSERT_TRUE(toTheStartPrompt());
  EXPECT_FALSE(awaitStitch(1, 500)) << "nothing is stitched before the start key";
  pressStartKey();
  ASSERT_TRUE(awaitStitch(10)) << "the second run stitches";
  EXPECT_EQ(page(), 8) << "the running page";
  expectAnOrderlyEnd();
}

}  // namespace
}  // namespace embroidery_end_to_end_run_test
