// The setup window on its test bed: built once (a second build only asks for
// one redraw), taken down (its hiding saves the parameter settings) and
// built again on the main setup menu; the entry deck follows the sub mode
// the setup is entered with; each tile of the menu opens its card, which
// asks the machine for its setup sub mode, and each card's back button
// returns to the menu, whose own back button asks for the run mode before;
// the reference point's offset pad behind the embroidery tile moves the
// module's correction offsets, Cancel sends back those the page showed
// with and OK saves them; the menu against its reviewed picture.
#include "ui/windows/setup/win_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace win_setup_test {
namespace {

using setupwindowtest::CUIWinSetup;
using setupwindowtest::SMenuTile;
using setupwindowtest::SOffsetArrow;
using setupwindowtest::SetupWindow;
using setupwindowtest::eEmbroideryDeck;
using setupwindowtest::eEntryDeck;
using setupwindowtest::ePageSetDeck;
using setupwindowtest::eSetupDeck;
using setupwindowtest::kMenuTiles;
using setupwindowtest::kOffsetArrows;
using setupwindowtest::kOffsetX;

// The widgets of the tree in the kit (a deck holds only the card it shows).
std::size_t widgetsBelow(const peg::PegThing* tree) {
  std::size_t count = 1;
  for (const peg::PegThing* child = tree->first(); child != nullptr; child = child->next()) count += widgetsBelow(child);
  return count;
}

TEST_F(SetupWindow, ANullSubApplicationIsAnAssertionFailureAtItsSourceAndLine) {
  onUi([] {
    vyxtest::CAssertionCatcher catcher;
    try {
      CUIWinSetup orphan(nullptr);
      ADD_FAILURE() << "no assertion";
    } catch (const vyxtest::CAssertionReport& report) {
      EXPECT_EQ(report.sourcePath, "uicmirel1/defaultconfig/cuiwinsetup");
      EXPECT_EQ(report.line, 184);
    }
  });
}

TEST_F(SetupWindow, ASecondBuildOnlyAsksForOneRedrawAndATakenDownTreeSavesAndStartsAgainOnTheMenu) {
  showMode(1);
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/1"}) << "the menu asks for Idle";
  UIF::CUIFPanel* root = nullptr;
  onUi([&] { root = window_->getRootWidget(); });
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(shownCard(eSetupDeck), 0);
  showSetupCard(5);
  EXPECT_EQ(shownCard(eSetupDeck), 5);
  std::size_t widgets = 0;
  onUi([&] { widgets = widgetsBelow(root); });
  const int drawsBefore = queuedDraws();
  onUi([&] { window_->createWidgets(&kit_->root()); });
  EXPECT_EQ(queuedDraws() - drawsBefore, 1) << "exactly one redraw";
  settle();
  onUi([&] {
    EXPECT_EQ(window_->getRootWidget(), root);
    EXPECT_EQ(widgetsBelow(root), widgets) << "no widget made";
  });
  EXPECT_EQ(shownCard(eSetupDeck), 5) << "a second build keeps the page";
  EXPECT_TRUE(sent().empty());

  settle();
  const int drawsShown = queuedDraws();
  onUi([&] { window_->destroyWidgets(); });
  EXPECT_EQ(queuedDraws() - drawsShown, 1);
  EXPECT_EQ(sent(), std::vector<std::string>{"save"}) << "hiding the root saves the settings";
  onUi([&] { EXPECT_EQ(window_->getRootWidget(), nullptr); });
  settle();
  const int drawsGone = queuedDraws();
  onUi([&] { window_->destroyWidgets(); });
  EXPECT_EQ(queuedDraws() - drawsGone, 0) << "without a tree nothing";
  showMode(1);
  EXPECT_EQ(shownCard(eSetupDeck), 0) << "a new tree on the menu";
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/1"});
}

TEST_F(SetupWindow, TheEntryDeckShowsTheTransferAfterAnUpdateAndTheHomePage) {
  struct SCase {
    std::int32_t subMode;
    std::int32_t entryCard;
  };
  for (const SCase& c : {SCase{22, 1}, SCase{158, 2}, SCase{1, 0}, SCase{125, 0}, SCase{0, 0}}) {
    SCOPED_TRACE(c.subMode);
    showMode(c.subMode);
    EXPECT_EQ(shownCard(eEntryDeck), c.entryCard);
    EXPECT_EQ(shownCard(ePageSetDeck), 0);
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

// A sub mode entered while a page is open, as a key, a script or the
// machine asks for it: the page stays when it is one of the sub mode's,
// else the sub mode's own page shows (the menu for Idle); a sub mode of the
// entry deck's other pages leaves the setup deck as it is.
TEST_F(SetupWindow, ASubModeEnteredOverAPageShowsItsOwnPage) {
  struct SCase {
    int tileX;
    int tileY;
    std::int32_t opened;
    std::int32_t entered;
    std::int32_t shown;
  };
  const SCase cases[] = {
      {265, 23, 3, 1, 0},      // the sewing settings, then Idle: the menu
      {265, 23, 3, 138, 3},    // the sewing settings' own sub mode: it stays
      {105, 23, 1, 141, 7},    // the display, then the audio's sub mode: the audio page
      {345, 23, 4, 125, 4},    // the embroidery settings, then their reference point: they stay
      {345, 177, 5, 1, 5},     // the theme, which runs in Idle: it stays
      {265, 100, 11, 158, 11}, // the home page's sub mode: the entry deck's, the setup deck stays
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.entered);
    showMode(1);
    touch(c.tileX + 35, c.tileY + 35);
    ASSERT_EQ(shownCard(eSetupDeck), c.opened);
    showMode(c.entered);
    EXPECT_EQ(shownCard(eSetupDeck), c.shown);
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

// Each tile: its help page and its icon at its place; touched, its card with
// the card's sub mode; the card's back button (its picture) back to the
// menu, which asks for Idle again (the buttonhole calibration asks for Idle
// as it goes, too).
struct STileCase {
  int x;
  int y;
  const char* help;
  const char* icon;
  std::int32_t card;
  std::vector<std::string> shown;
  int backX;
  int backY;
  const char* back;
  std::vector<std::string> left;
};

TEST_F(SetupWindow, EachTileOpensItsCardWhichAsksForItsSubModeAndItsBackButtonReturns) {
  const std::vector<std::string> idle{"mode 3/1"};
  const STileCase cases[] = {
      {105, 23, "w4607", "LCD", 1, {"mode 3/28"}, 4, 104, "LCD", {"save", "mode 3/1"}},
      {185, 23, "w4897", "EBY_COLOR_BIG", 10, {}, 6, 104, "EBY_COLOR_BIG", idle},
      {265, 23, "w4608", "AS5-A", 3, {"mode 3/138"}, 6, 104, "AS5-A", idle},
      {345, 23, "w4609", "EMBROIDERYMODULE", 4, {"mode 3/139"}, 5, 100, "EMBROIDERYMODULE", idle},
      {105, 100, "w4610", "TOUCH_CALIBRATION", 2, {"mode 3/27"}, 2, 103, "TOUCH_CALIBRATION",
       {"change 273=1", "save", "mode 3/1"}},
      {185, 100, "w4611", "AUDIO_ON", 7, {"mode 3/141"}, 5, 100, "AUDIO_ON", idle},
      {265, 100, "w4902", "EYE", 11, {}, 3, 100, "EYE_OPEN", idle},
      {345, 100, "w4903", "BOBBIN_WINDING", 12, {}, 4, 98, "BOBBIN_WINDING", idle},
      {105, 177, "w4613", "VYX_UPDATE_SOFTWARE", 13, {}, 4, 102, "ESC", idle},
      {185, 177, "w4906", "CALIBRATELMSFOOT", 9, {"mode 3/93"}, 6, 103, "CALIBRATELMSFOOT", {"mode 3/1", "mode 3/1"}},
      {265, 177, "w4614", "VYX_RESET_SETTINGS", 6, {"mode 3/102"}, 5, 91, "VYX_RESET_SETTINGS", idle},
      {345, 177, "w4612", "AS0-1", 5, {}, 4, 90, "AS0-1", {"save", "mode 3/1"}},
  };
  showMode(1);
  (void)sent();
  for (const STileCase& c : cases) {
    SCOPED_TRACE(c.help);
    const int x = c.x + 35;
    const int y = c.y + 35;
    EXPECT_EQ(helpAt(x, y), c.help);
    EXPECT_EQ(shownAt(x, y), vyxtest::uiTestColour(c.icon)) << c.icon;
    touch(x, y);
    ASSERT_EQ(shownCard(eSetupDeck), c.card);
    EXPECT_EQ(sent(), c.shown);
    const int backX = c.backX + 20;
    const int backY = c.backY + 40;
    EXPECT_EQ(helpAt(backX, backY), "w4861");
    EXPECT_EQ(shownAt(backX, backY), vyxtest::uiTestColour(c.back)) << c.back;
    touch(backX, backY);
    EXPECT_EQ(shownCard(eSetupDeck), 0);
    EXPECT_EQ(sent(), c.left);
  }
}

TEST_F(SetupWindow, TheTestScriptPageIsOpenedByNoTileAndItsEscapeReturns) {
  showMode(1);
  std::set<std::int32_t> opened;
  for (const SMenuTile& tile : kMenuTiles) opened.insert(tile.card);
  EXPECT_EQ(opened.size(), 12u);
  EXPECT_EQ(opened.count(8), 0u);
  showSetupCard(8);
  (void)sent();
  touch(415 + 30, 233 + 18);
  EXPECT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/1"});
}

TEST_F(SetupWindow, TheMenusBackButtonAsksForTheRunModeBefore) {
  showMode(1);
  (void)busSent();
  EXPECT_EQ(helpAt(6 + 24, 112 + 31), "w4861");
  touch(6 + 24, 112 + 31);
  EXPECT_EQ(busSent(), std::vector<std::string>{"MsgEnterPreviousRunMode"});
  EXPECT_EQ(shownCard(eSetupDeck), 0);
}

TEST_F(SetupWindow, TheHomePagesButtonAsksForTheRunModeBefore) {
  showMode(158);
  (void)busSent();
  touch(7 + 23, 105 + 41);
  EXPECT_EQ(busSent(), std::vector<std::string>{"MsgEnterPreviousRunMode"});
}

// ---- the touch calibration page ----

// Counts the calibrations it was asked to start.
class CCountedCalibration final : public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  void execute(float /*value*/) override { ++started; }
  int started = 0;
};

TEST_F(SetupWindow, TheTouchPagesButtonStartsTheCalibrationAndItsBackMarksItDoneAndSaves) {
  auto* calibration = new CCountedCalibration;
  calibration->addRef();
  onUi([&] {
    window_->deleteWidgetsNow();
    window_ = std::make_unique<CUIWinSetup>(component_.get(), calibration);
  });
  showMode(1);
  touch(105 + 35, 100 + 35);
  ASSERT_EQ(shownCard(eSetupDeck), 2);
  (void)sent();
  EXPECT_EQ(helpAt(134 + 105, 83 + 56), "w4610");
  EXPECT_EQ(shownAt(134 + 105, 83 + 56), vyxtest::uiTestColour("TOUCH_CALIBRATION"));
  touch(134 + 105, 83 + 56);
  EXPECT_EQ(calibration->started, 1);
  EXPECT_TRUE(screenMatches("setup_touch.png"));
  EXPECT_EQ(sent(), std::vector<std::string>{}) << "starting the calibration sends nothing of its own";
  EXPECT_EQ(shownCard(eSetupDeck), 2);
  touch(2 + 20, 103 + 40);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 273=1", "save", "mode 3/1"}));
  EXPECT_EQ(calibration->started, 1);
  onUi([&] {
    window_->deleteWidgetsNow();
    (void)kit_->root().execute();
    window_ = std::make_unique<CUIWinSetup>(component_.get());
  });
  EXPECT_EQ(calibration->getRefCount(), 1) << "the taken-down tree let go of the calibration";
  calibration->release();
}

// ---- the reference point of the embroidery module ----

class SetupReferencePoint : public SetupWindow {
 protected:
  void TearDown() override {
    onUi([this] { window_->getHoopModel()->reset(); });
    SetupWindow::TearDown();
  }
  // The embroidery tile, then the hoop button, with the medium hoop
  // attached (the offset pad shows).
  void openReferencePoint() {
    onUi([this] {
      UICEby::SEbyControlStatus status;
      status.hoopIndex = 2;
      window_->getHoopModel()->takeStatus(status);
    });
    touch(345 + 35, 23 + 35);
    touch(400 + 25, 164 + 34);
    ASSERT_EQ(shownCard(eEmbroideryDeck), 1);
  }
  void touchArrow(const SOffsetArrow& arrow) { touch(arrow.x + 25, arrow.y + 25); }
  void touchOk() { touch(343 + 30, 213 + 25); }
  void touchCancel() { touch(413 + 30, 213 + 25); }
};

TEST_F(SetupReferencePoint, TheHoopButtonOpensItAndEachArrowMovesItsOffsetsByFiveYFirst) {
  struct SCase {
    std::size_t arrow;
    std::vector<std::string> requests;
  };
  const SCase cases[] = {
      {0, {"change 134=25", "change 133=5"}}, {1, {"change 134=25"}}, {2, {"change 134=25", "change 133=15"}},
      {3, {"change 133=5"}},                  {4, {"change 133=15"}}, {5, {"change 134=15", "change 133=5"}},
      {6, {"change 134=15"}},                 {7, {"change 134=15", "change 133=15"}},
  };
  publishOffsets(10, 20);
  showMode(1);
  openReferencePoint();
  EXPECT_EQ(sent(), (std::vector<std::string>{"mode 3/1", "mode 3/139", "mode 3/125"}));
  for (const SCase& c : cases) {
    const SOffsetArrow& arrow = kOffsetArrows[c.arrow];
    const char* picture = setupLook(arrow.look).aspects[0].foreground;
    SCOPED_TRACE(picture);
    EXPECT_EQ(shownAt(arrow.x + 25, arrow.y + 25), vyxtest::uiTestColour(picture));
    touchArrow(arrow);
    EXPECT_EQ(sent(), c.requests);
  }
}

TEST_F(SetupReferencePoint, HoldingAnArrowRepeatsItsStep) {
  publishOffsets(10, 20);
  showMode(1);
  openReferencePoint();
  (void)sent();
  const SOffsetArrow& right = kOffsetArrows[4];
  down(right.x + 25, right.y + 25);
  tick(8);
  publish(kOffsetX, 15);
  tick(8);
  up(right.x + 25, right.y + 25);
  const std::vector<std::string> requests = sent();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "change 133=15");
  EXPECT_EQ(requests.back(), "change 133=20") << "the step from the value published in between";
}

TEST_F(SetupReferencePoint, CancelSendsBackTheOffsetsThePageShowedWithAndOkSavesThem) {
  publishOffsets(10, 20);
  showMode(1);
  openReferencePoint();
  (void)sent();
  touchArrow(kOffsetArrows[0]);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 134=25", "change 133=5"}));
  // The owner's answers.
  publishOffsets(5, 25);
  touchCancel();
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 133=10", "change 134=20", "mode 3/139"}))
      << "the remembered values, then the embroidery settings";
  EXPECT_EQ(shownCard(eEmbroideryDeck), 0);

  // Opened again, the page remembers the offsets of that showing.
  publishOffsets(30, 40);
  touch(400 + 25, 164 + 34);
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/125"});
  touchArrow(kOffsetArrows[4]);
  EXPECT_EQ(sent(), std::vector<std::string>{"change 133=35"});
  touchOk();
  EXPECT_EQ(sent(), (std::vector<std::string>{"save", "mode 3/139"})) << "OK keeps the changed offsets";
  EXPECT_EQ(shownCard(eEmbroideryDeck), 0);
}

// ---- the picture ----

TEST_F(SetupWindow, TheMainMenuShowsItsTwelveTilesAndItsBackButton) {
  showMode(1);
  EXPECT_TRUE(screenMatches("setup_menu.png"));
  UIF::CUIFPanel* root = nullptr;
  onUi([&] { root = window_->getRootWidget(); });
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(treeMatches(root, "setup_tree.txt"));
}

}  // namespace
}  // namespace win_setup_test
