// The sewing screen in the running program, end to end: the start-up into
// Sewing on the installed factory data, the screen on the headless display
// compared with its reviewed references, and touches through the screen's
// input that build a combination through the stitch catalog, the pattern
// control, the bus and the real sewing controller, whose snapshots the
// screen then shows. The width knob turned while a pattern is being added
// or chosen anew changes the new pattern's width by the turn. A second run
// closes the safety circuit as a key is touched: nothing is loaded, and the
// screen's selection refreshes later.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/application_main.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "knob_hand.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/event_flag.h"
#include "reference_screen.h"
#include "scripts/cmdi/cmd_factory.h"
#include "sewing_screen_run.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "storage/fsai/file_access.h"
#include "support/msg_bus_runtime.h"
#include "support/volume_files.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace sewing_screen_run_test {
namespace {

using oxf::VirtualClock;
using State = UICSew::CUICSewControl::EState;

// The pattern control's messages to the sewing controller and the
// controller's snapshots, as the bus hands them out.
class CSewingTraffic final : public MSBI::CMsgHandler {
 public:
  CSewingTraffic() {
    enableMsgType(MSBI::eMsgSewLoadAndInsertCombination, true);
    enableMsgType(MSBI::eMsgSewRemovePatternFromCombination, true);
    enableMsgType(MSBI::eMsgSewStitchSnapShot, true);
  }
  ~CSewingTraffic() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "sewing traffic"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSewLoadAndInsertCombination(MSBI::CMsgSewLoadAndInsertCombination& msg) override {
    std::lock_guard lock(mutex_);
    inserts_.push_back(msg.getInsertAfterIndex());
  }
  void onMsgSewRemovePatternFromCombination(MSBI::CMsgSewRemovePatternFromCombination& msg) override {
    std::lock_guard lock(mutex_);
    removes_.push_back(msg.getPatternIndex());
  }
  void onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot& msg) override {
    std::lock_guard lock(mutex_);
    if (!msg.isComplete() || msg.getCombination().isNull()) return;
    titles_.clear();
    MSBI::CSewCombinationStitches::TIterator it = msg.getCombination()->getFirstPattern();
    MSBI::TSewPatternPtr pattern;
    while (msg.getCombination()->nextPattern(it, pattern)) titles_.push_back(pattern->getName());
  }
  std::vector<std::int32_t> inserts() {
    std::lock_guard lock(mutex_);
    return inserts_;
  }
  std::vector<std::int32_t> removes() {
    std::lock_guard lock(mutex_);
    return removes_;
  }
  // The titles of the patterns of the controller's last complete snapshot.
  std::vector<std::string> titles() {
    std::lock_guard lock(mutex_);
    return titles_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::int32_t> inserts_;
  std::vector<std::int32_t> removes_;
  std::vector<std::string> titles_;
};

// The practical patterns' titles by catalog position.
const char* const kTitles[] = {"Straight stitch", "Zigzag", "Three-step zigzag"};

class SewingScreen : public apptest::CSewingScreenRun {
 protected:
  // The stitch width and length scales, as the screen's texts take them
  // (the last published values) and as the sewing processor holds them for
  // one pattern.
  struct SSettings {
    double width = -1.0;
    double length = -1.0;
  };
  static SSettings shownSettings() {
    const auto published = [](std::int32_t id) {
      PARI::TParameterConstPtr held;
      const PARI::CVariant* v = PARI::getLastPublishedValue(id, held);
      return v != nullptr && v->isNumeric() ? v->getDouble() : -1.0;
    };
    SSettings s;
    s.width = published(PARI::SEW_SCALE_X);
    s.length = published(PARI::SEW_SCALE_Y);
    return s;
  }
  static SSettings settingsOfPattern(std::int32_t pattern) {
    SSettings s;
    vyxtest::CRunner(SWCI::getSewingControllerThread()).run([&] {
      USPI::IUniversalSewingProcessor* processor =
          USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor();
      const auto valueOf = [&](std::int32_t id) {
        const PARI::TParameterConstPtr p = processor->getParameter(id, pattern, -1, -1, false);
        const PARI::CVariant* v = p.isNull() ? nullptr : p->getValue(PARI::TEMP, true);
        return v != nullptr && v->isNumeric() ? v->getDouble() : -2.0;
      };
      s.width = valueOf(PARI::SEW_SCALE_X);
      s.length = valueOf(PARI::SEW_SCALE_Y);
    });
    return s;
  }
  // The pixels the screen shows in the rectangle of the widget at the point.
  std::vector<std::uint32_t> pixelsAt(const peg::PegPoint& at) {
    peg::PegRect r;
    onWindowThread([&] {
      r = widgetAt(at)->real();
      r.shift(-screenOrigin().x, -screenOrigin().y);
    });
    const peg::PegImage screen = shownScreen();
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) pixels.push_back(screen.at(x, y));
    }
    return pixels;
  }
  // The point of the strip at the middle of the preview of the pattern.
  peg::PegPoint stripPointOf(std::int32_t pattern) {
    peg::PegPoint at{};
    onWindowThread([&] {
      UICSew::CUICSewStitchSnapshotCombination* combination = control()->getCombinationPreview();
      UICSew::CUICSewStitchSnapshotPattern* preview = combination->getPatterns().at(pattern);
      auto* strip = dynamic_cast<UIF::CUIFWidget*>(widgetAt(kStrip));
      UICSew::CSnapshotTransform transform;
      combination->computeTransform(strip, transform);
      std::int32_t minX = 0;
      std::int32_t maxX = 0;
      std::int32_t minY = 0;
      std::int32_t maxY = 0;
      preview->getExtent(minX, maxX, minY, maxY, false, true);
      const UICSew::SStitchPoint p = transform.map((minX + maxX) / 2, (minY + maxY) / 2);
      // The strip's point on the kit's screen, as a touch of the machine screen.
      at = peg::PegPoint{static_cast<std::int16_t>(p.x - screenOrigin().x),
                         static_cast<std::int16_t>(p.y - screenOrigin().y)};
    });
    return at;
  }
};

TEST_F(SewingScreen, TouchesBuildACombinationThroughTheSewingControllerAndTheScreenShowsIt) {
  startAtTheSewingScreen();
  UICSew::CUICSewControl* const sew = control();
  CSewingTraffic traffic;
  traffic.subscribe(0);

  // 1. The single pattern the selection loaded, every picture it asks for
  // found in the data set.
  ASSERT_EQ(sew->getState(), State::eSelectPattern);
  apptest::expectScreenEquals(shownScreen(), "sewing_screen_single.png");
  for (const std::string& line : capture_->lines()) EXPECT_EQ(line.find("bitmap not found"), std::string::npos) << line;

  // 2. The mode switch, then the pattern keys: each insertion goes after the
  // pattern the screen shows selected at the touch.
  touch(kModeSwitch);
  letPeriodsPass(2);
  ASSERT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  std::vector<std::string> expected;
  const auto touchKey = [&](int key) {
    SCOPED_TRACE(kTitles[key]);
    std::int32_t position = -2;
    onWindowThread([&] { position = sew->getInsertPosition(); });
    touch(keyCentre(key));
    // The controller's snapshot ends the wait before its 800 ms.
    letPeriodsPass(2);
    EXPECT_EQ(sew->getState(), State::eSelectOrRemovePattern);
    ASSERT_FALSE(traffic.inserts().empty());
    EXPECT_EQ(traffic.inserts().back(), position);
    expected.insert(expected.begin() + (position + 1), kTitles[key]);
    EXPECT_EQ(traffic.titles(), expected);
  };
  // The combination mode starts empty: the third pattern is the straight
  // stitch.
  touchKey(1);
  touchKey(2);
  touchKey(0);
  ASSERT_EQ(traffic.inserts().size(), 3u);
  EXPECT_EQ(traffic.titles(), (std::vector<std::string>{"Zigzag", "Three-step zigzag", "Straight stitch"}));
  // Every factory pattern carries what a pattern in a combination must: the
  // sewing processor adds nothing and warns of nothing.
  for (const std::string& line : capture_->lines()) {
    EXPECT_TRUE(line.find("REZ/Warning/") == std::string::npos && line.find("EXM/Warning/") == std::string::npos)
        << line;
  }

  // 3. The screen with the combination, its texts those of the selected
  // pattern as the controller holds them.
  letPeriodsPass(2);
  apptest::expectScreenEquals(shownScreen(), "sewing_screen_combination.png");
  const std::int32_t selected = sew->getCombinationPreview()->getSelected();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::SEW_ELEMENT_PATTERN_INDEX).value_or(-1), selected);
  EXPECT_EQ(shownSettings().width, settingsOfPattern(selected).width);
  EXPECT_EQ(shownSettings().length, settingsOfPattern(selected).length);

  // 4. The strip's second pattern selected: the controller follows, and the
  // strip and the texts show that pattern's.
  const std::vector<std::uint32_t> lastStrip = pixelsAt(kStrip);
  touch(stripPointOf(1));
  letPeriodsPass(2);
  EXPECT_EQ(sew->getCombinationPreview()->getSelected(), 1);
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::SEW_ELEMENT_PATTERN_INDEX).value_or(-1), 1);
  EXPECT_NE(pixelsAt(kStrip), lastStrip);
  const SSettings shown = shownSettings();
  const SSettings held = settingsOfPattern(1);
  EXPECT_EQ(shown.width, held.width);
  EXPECT_EQ(shown.length, held.length);
  touch(kRemover);
  letPeriodsPass(2);
  EXPECT_EQ(traffic.removes(), std::vector<std::int32_t>{1});
  EXPECT_EQ(traffic.titles(), (std::vector<std::string>{"Zigzag", "Straight stitch"}));

  // 5. An orderly end.
  traffic.unsubscribe();
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

// Every key of the practical patterns shows the picture of its seam: the
// dark red of the pattern view's stitch line inside the key, below its
// number.
TEST_F(SewingScreen, EveryPracticalPatternsKeyShowsItsSeam) {
  startAtTheSewingScreen();
  constexpr std::uint32_t kStitchLine = 0xBF0000u;
  constexpr int kKeys = 6;
  const peg::PegImage screen = shownScreen();
  for (int key = 0; key < kKeys; ++key) {
    SCOPED_TRACE(key + 1);
    peg::PegRect r;
    bool found = false;
    onWindowThread([&] {
      const auto* w = widgetAt(keyCentre(key));
      if (w == nullptr) return;
      found = true;
      r = w->real();
      r.shift(-screenOrigin().x, -screenOrigin().y);
    });
    ASSERT_TRUE(found) << "no key there";
    EXPECT_EQ(r.width(), kKeyWidth);
    int seam = 0;
    int aboveTheNumbersLine = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        if ((screen.at(x, y) & 0xFFFFFFu) != kStitchLine) continue;
        ++seam;
        if (y < r.top + 20) ++aboveTheNumbersLine;
      }
    }
    // A seam of a few millimetres fitted into the key is tens of pixels
    // long, two wide.
    EXPECT_GT(seam, 40);
    EXPECT_EQ(aboveTheNumbersLine, 0);
  }
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

// A pattern added to the personal program is stored with the picture of its
// preview; the personal category's list of stored patterns shows it, its
// row that picture.
TEST_F(SewingScreen, APatternAddedToThePersonalProgramShowsItsStoredThumbnailOnItsKey) {
  startAtTheSewingScreen();
  UICSew::CUICSewControl* const sew = control();
  onWindowThread([&] { sew->addPatternToPersonalProgram(); });
  letPeriodsPass(3);
  onWindowThread([&] { sew->getModelStitchCategory()->setValue(6.0f); });
  letPeriodsPass(2);
  ASSERT_STREQ(sew->getStitchCatalog()->getDeviceName(), "Personal");
  const peg::PegBitmap* thumbnail = nullptr;
  onWindowThread([&] {
    UIF::CUIFPresentationModel* entry = sew->getStitchCatalog()->getModelForValue(0.0f);
    UIF::IUIFBitmapProvider* provider = entry != nullptr ? entry->getBitmapProvider() : nullptr;
    thumbnail = provider != nullptr ? provider->getBitmap() : nullptr;
  });
  ASSERT_NE(thumbnail, nullptr) << "the stored entry carries a picture";
  // The personal category opens on the memory menu; its load button shows
  // the list of stored patterns (the personal folder's: two to a row, each
  // 78 x 68), whose first row shows the picture: its own pixels (its whites
  // left out) inside the row at the best place.
  touch(peg::PegPoint{365, 37});
  letPeriodsPass(2);
  const peg::PegImage screen = shownScreen();
  constexpr int kRowLeft = 253;
  constexpr int kRowTop = 6;
  constexpr int kRowWidth = 78;
  constexpr int kRowHeight = 68;
  const auto inRow = [](int x, int y) {
    return x >= kRowLeft && x < kRowLeft + kRowWidth && y >= kRowTop && y < kRowTop + kRowHeight;
  };
  // The picture's own pixels, taken once for the thousands of places tried.
  struct COwnPixel {
    int x;
    int y;
    std::uint32_t pixel;
  };
  std::vector<COwnPixel> ownPixels;
  for (int y = 0; y < thumbnail->height; ++y) {
    for (int x = 0; x < thumbnail->width; ++x) {
      const std::uint32_t pixel = thumbnail->pixels32()[y * thumbnail->width + x] & 0xFFFFFFu;
      // The near-white stitch lines are drawn like the white around them.
      if ((pixel & 0xF0F0F0u) != 0xF0F0F0u) ownPixels.push_back({x, y, pixel});
    }
  }
  int own = 0;
  int shown = 0;
  for (int top = kRowTop - thumbnail->height / 2; top < kRowTop + kRowHeight; ++top) {
    for (int left = kRowLeft - thumbnail->width / 2; left < kRowLeft + kRowWidth; ++left) {
      int ownHere = 0;
      int shownHere = 0;
      for (const COwnPixel& p : ownPixels) {
        if (!inRow(left + p.x, top + p.y)) continue;
        ++ownHere;
        if (screen.at(left + p.x, top + p.y) == p.pixel) ++shownHere;
      }
      // The place where most of the picture's own pixels show.
      if (shownHere > shown) {
        shown = shownHere;
        own = ownHere;
      }
    }
  }
  ASSERT_GT(own, 0);
  // The row draws the picture fitted into its look's place (so a few of its
  // pixels move or merge): more than half of its own pixels show as they
  // are, where a row without it shows none.
  EXPECT_GT(shown * 2, own) << shown << " of " << own;
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

// The safety circuit closes as a finger lands on a key (the global press
// action runs before the key's own): the reader the touch asked for arrives
// while the selection is disabled and loads nothing; a later touch reaches
// no key at all. The selection type is told again 600 ms after.
class CCloseSafetyCircuitOnPress final : public UIF::IUIFActionCB {
 public:
  void execute(peg::PegThing* /*source*/) override {
    if (done_) return;
    done_ = true;
    (void)sender_.send(true);
  }

 private:
  bool done_ = false;
  USSI::CMsgUSSSet::CMsgUSSSetSender sender_;
};

// Counts the notifications of the selection type model.
class CNotifications final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The width knob turned while the sewing controller is still taking a
// pattern, added to the combination or chosen anew in place of the one on
// the screen: the controller takes the pattern first and the knob's turn
// after it, so the turn changes the new pattern's width by the turn (as it
// changed the first pattern's), instead of landing the first pattern's
// width plus the turn on it. The controller is held on its thread from the
// touch of the key until the turn has left the screen, as a busy
// controller holds them both in its queue.
class SewingScreenKnob : public SewingScreen {
 protected:
  struct SWay {
    bool combination;  // the new pattern is added after the first
    int first;         // the keys of the first and the new pattern
    int next;
    std::int32_t index;  // the new pattern's place (-1: the single pattern)
  };
  void turnWhileTheControllerTakesTheKey(const SWay& way) {
    // Where the first pattern is held.
    const std::int32_t at = way.combination ? 0 : -1;
    startAtTheSewingScreen();
    UICSew::CUICSewControl* const sew = control();
    auto hand = std::make_unique<apptest::CKnobHand>();
    if (way.combination) {
      touch(kModeSwitch);
      letPeriodsPass(2);
      ASSERT_EQ(sew->getState(), State::eSelectOrRemovePattern);
    }
    // The new pattern's own width, where it is another pattern (chosen once
    // before: in single mode, where that adds nothing).
    ASSERT_TRUE(way.next == way.first || !way.combination);
    double freshNext = 0.0;
    if (way.next != way.first) {
      touch(keyCentre(way.next));
      letPeriodsPass(2);
      freshNext = settingsOfPattern(at).width;
    }
    touch(keyCentre(way.first));
    letPeriodsPass(2);
    const double fresh = settingsOfPattern(at).width;
    if (way.next == way.first) freshNext = fresh;
    ASSERT_GT(fresh, 0.0) << "the first pattern at its own width";

    // A quarter turn widens the first pattern.
    constexpr int kTicks = 24;
    hand->turn(1, kTicks);
    VirtualClock::advance(100);
    letPeriodsPass(2);
    const double widened = settingsOfPattern(at).width;
    const double turn = widened - fresh;
    ASSERT_GT(turn, 0.05) << "the knob widens the pattern";
    ASSERT_NEAR(shownSettings().width, widened, 1e-4);

    // The next key touched, and the knob turned as much while the
    // controller is still busy with the key.
    {
      oxf::OMOSEventFlag release;
      vyxtest::CRunner busy(SWCI::getSewingControllerThread());
      busy.post([&release] { release.wait(); });
      VirtualClock::drain();
      touch(keyCentre(way.next));
      hand->turn(1, kTicks);
      VirtualClock::advance(100);
      EXPECT_NEAR(shownSettings().width, widened, 1e-4) << "nothing of the controller's reached the screen yet";
      release.signal();
      VirtualClock::drain();
    }
    letPeriodsPass(3);

    if (way.combination) {
      ASSERT_EQ(PARI::getLastPublishedLong(PARI::SEW_ELEMENT_PATTERN_INDEX).value_or(-1), way.index) << "the new one";
    }
    EXPECT_NEAR(settingsOfPattern(way.index).width, freshNext + turn, 1e-4) << "the new pattern by the turn";
    if (way.combination) {
      EXPECT_NEAR(settingsOfPattern(0).width, widened, 1e-4) << "the first keeps its width";
    }
    EXPECT_NEAR(shownSettings().width, settingsOfPattern(way.index).width, 1e-4);

    hand.reset();
    window_.reset();
    stopRun();
    EXPECT_TRUE(entry_->ended());
  }
};

TEST_F(SewingScreenKnob, AKnobTurnedWhileAPatternIsAddedChangesTheNewPatternsWidthByTheTurn) {
  // A second zigzag after the first.
  turnWhileTheControllerTakesTheKey({true, 1, 1, 1});
}

TEST_F(SewingScreenKnob, AKnobTurnedWhileAPatternIsChosenAnewChangesItsWidthByTheTurn) {
  // The three-step zigzag in place of the zigzag.
  turnWhileTheControllerTakesTheKey({false, 1, 2, -1});
}

TEST_F(SewingScreen, WithTheSafetyCircuitClosedATouchedKeyLoadsNothing) {
  startAtTheSewingScreen();
  UICSew::CUICSewControl* const sew = control();
  CSewingTraffic traffic;
  traffic.subscribe(0);
  touch(kModeSwitch);
  letPeriodsPass(2);
  ASSERT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  ASSERT_TRUE(traffic.titles().empty());

  MMU::CRcPtr<CCloseSafetyCircuitOnPress> closing(new CCloseSafetyCircuitOnPress);
  CNotifications notifications;
  onWindowThread([&] {
    UIF::CUIFWidget::addGlobalAction(closing.get());
    sew->getModelPatternSelectionType()->addCallback(&notifications);
  });
  touch(keyCentre(1));
  EXPECT_FALSE(sew->isSelectionEnabled());
  // The touch reached the catalog, whose reader became an error.
  EXPECT_EQ(sew->getStitchCatalog()->getValue(), 1.0f);
  EXPECT_EQ(sew->getState(), State::eSelectOrRemovePattern);
  const int before = notifications.count;
  // The touch took 100 ms of the 600.
  VirtualClock::advance(480);
  EXPECT_EQ(notifications.count, before);
  VirtualClock::advance(40);
  EXPECT_GT(notifications.count, before);

  // A key touched while the circuit stays closed is no target.
  touch(keyCentre(2));
  EXPECT_EQ(sew->getStitchCatalog()->getValue(), 1.0f);
  letPeriodsPass(3);
  EXPECT_TRUE(traffic.inserts().empty());
  EXPECT_TRUE(traffic.titles().empty());

  onWindowThread([&] {
    UIF::CUIFWidget::removeGlobalAction(closing.get());
    sew->getModelPatternSelectionType()->removeCallback(&notifications);
  });
  traffic.unsubscribe();
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

// Answers every message box at once with 0 and keeps its text.
class CAnsweredBoxes final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  std::int32_t create(std::int32_t, const char* text, const PARI::TParameterPtr&, UICUtil::IUIWinMsgBox**) override {
    std::lock_guard lock(mutex_);
    texts_.emplace_back(text != nullptr ? text : "");
    return 0;
  }
  std::vector<std::string> texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

class SewingScreenOnASmallVolume : public SewingScreen {
 protected:
  // 8 MiB free beside the factory data.
  static constexpr std::uint64_t kRoom = 8u << 20;
  void SetUp() override {
    boxes_ = new CAnsweredBoxes();
    UICUtil::IUIWinMsgBox::setFactory(boxes_);
    SewingScreen::SetUp();
  }
  void TearDown() override {
    SewingScreen::TearDown();
    UICUtil::IUIWinMsgBox::deleteFactory();
  }
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    FSAI::deleteFileAccessFactory();
    // The data root alone on a small volume, whatever the machine's own disk
    // does.
    using vyxtest::CVolumeFiles;
    FSAI::setFileAccessFactory(CVolumeFiles::holding(root.path(), CVolumeFiles::bytesUnder(root.path()) + kRoom));
  }
  // The personal program's patterns.
  std::int32_t personalPatterns() {
    float max = -2.0F;
    onWindowThread([&] { max = control()->getPersonalCatalog()->getMax(); });
    return static_cast<std::int32_t>(max) + 1;
  }

  CAnsweredBoxes* boxes_ = nullptr;
};

// The machine offers its internal devices 4 MiB of the volume: once a file
// of the sewer's has taken more than that since the machine first saw the
// volume, a pattern added to the personal program is refused with the
// storage-full box (its page of the language data), and nothing is stored.
TEST_F(SewingScreenOnASmallVolume, APersonalPatternIsRefusedOnceTheDataRootTookTheOfferedSpace) {
  startAtTheSewingScreen();
  UICSew::CUICSewControl* const sew = control();
  const std::int32_t before = personalPatterns();
  onWindowThread([&] { sew->addPatternToPersonalProgram(); });
  letPeriodsPass(3);
  ASSERT_EQ(personalPatterns(), before + 1) << "stored while there is room";
  EXPECT_TRUE(boxes_->texts().empty());

  root_->write("FILL.BIN", std::string(5u << 20, 'x'));
  onWindowThread([&] { sew->addPatternToPersonalProgram(); });
  letPeriodsPass(3);
  EXPECT_EQ(personalPatterns(), before + 1) << "nothing stored";
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"htm://VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE.htm"});
  EXPECT_EQ(sew->getState(), State::eSelectPattern);

  // Room again: the pattern is stored.
  std::filesystem::remove(root_->file("FILL.BIN"));
  onWindowThread([&] { sew->addPatternToPersonalProgram(); });
  letPeriodsPass(3);
  EXPECT_EQ(personalPatterns(), before + 2);
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

// Two runs of the machine in one process, as the test processes run them:
// what the first run's entry registered (the script commands, with which the
// start loads the module's connection check) ends with that run, and the
// second run's sewing screen is the one it shows alone.
class SewingScreenAfterARunWithScriptCommands : public apptest::CSewingScreenRun {};

TEST_F(SewingScreenAfterARunWithScriptCommands, TheNextRunWithoutThemShowsTheScreenItShowsAlone) {
  VYX::registerCommandClasses();
  startAtTheSewingScreen();
  EXPECT_FALSE(CMDI::getCmdFactory().getClassNames().empty());
  // The machine stopped and its system ended; a new one starts.
  TearDown();
  SetUp();
  EXPECT_EQ(CMDI::getCmdFactory().getClassNames(), std::vector<std::string>{});
  startAtTheSewingScreen();
  apptest::expectScreenEquals(shownScreen(), "sewing_screen_single.png");
}

}  // namespace
}  // namespace sewing_screen_run_test
