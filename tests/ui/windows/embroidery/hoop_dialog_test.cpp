// The hoop selection dialog over the embroidery window's stitch-out page,
// opened as the sub-application opens it (into the screen's root window):
// the button of the chosen hoop drawn selected with the list kept at its
// first row, a hoop button that closes the dialog and then chooses its hoop,
// the leave button that chooses none, the bar's module moves, a second
// build while shown, the root's children shown again, the opener on the
// endless embroidery page, the window's own pictures, and the screen
// against its reviewed picture.
#include "ui/windows/embroidery/hoop_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/ebyi_statics.h"
#include "support/assertion_catcher.h"
#include "support/uui_mgr_double.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/embroidery/endless_page.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"
#include "ui/windows/embroidery/win_select_hoop.h"

namespace hoop_dialog_test {
namespace {

using ebywindowtest::kitChildren;

// Every hoop move, as "move 3".
class CMoveLog final : public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver {
 public:
  // Appends in the order of delivery, which the bar's test relies on when it compares a whole list
  // of moves.
  void onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) override {
    seen.push_back("move " + std::to_string(message.getPositionId()));
  }
  std::vector<std::string> seen;
};

// The centres of the hoop buttons on the screen, left to right, and of the
// bar's buttons.
struct SPoint {
  int x;
  int y;
};
// An entry's index is also the button's row in the list and the hoop it chooses: a touch on entry
// 2, at (219, 117), must set the hoop model to 2.0.
constexpr SPoint kHoopCentres[] = {{46, 155}, {132, 135}, {219, 117}, {305, 97}, {413, 97}};
constexpr SPoint kPark{46, 251};
constexpr SPoint kEscape{445, 251};
constexpr SPoint kBobbinChange{132, 251};
// The hoop button of the endless embroidery page.
constexpr SPoint kEndlessHoop{29, 40};

// Adds the message log and the screen manager double to the stitch-out fixture. Kit objects and
// the log are reached through onWindow; window() and list() do not switch to the window's thread
// themselves, so a caller that goes on to read widgets wraps the call.
class EbyHoopDialog : public ebywindowtest::EbyStitchOut {
 protected:
  void beforeBuild() override {
    EBYI::registerMessages();
    // Given the same root that dialogs() counts on, so a dialog opened through the screen manager
    // can be found there.
    screenManager_ = std::make_unique<vyxtest::CUUIMGRDouble>(windowThread_, kit_->root());
    onWindow([&] { log_ = std::make_unique<CMoveLog>(); });
  }
  void beforeKnobsGo() override { log_.reset(); }
  // The double goes last, so it is still there while the base fixture takes the window down.
  void TearDown() override {
    EbyStitchOut::TearDown();
    screenManager_.reset();
  }
  // The dialog opened as the hoop action opens it.
  void open() {
    // The action runs on the window's thread; settle() then lets the queued work finish before a
    // test looks or touches.
    onWindow([&] { app_->getActionSelectHoop()->execute(0.0f); });
    settle();
  }
  // Null until the first opening. After a close the window object remains and only its panel is
  // null, so tests check getPanel() to tell the two apart.
  UICMirel1::CUIWinEmbroiderySelectHoop* window() { return app_->getHoopSelectionWindow(); }
  // Looks through the panel's children for the first list; null with no window, with the dialog
  // closed or with no list in the panel.
  UIF::CUIFList* list() {
    UICMirel1::CUIWinEmbroiderySelectHoop* w = window();
    if (w == nullptr || w->getPanel() == nullptr) return nullptr;
    for (peg::PegThing* child : kitChildren(w->getPanel())) {
      if (auto* found = dynamic_cast<UIF::CUIFList*>(child)) return found;
    }
    return nullptr;
  }
  // The hoop buttons drawn selected, as the list's rows.
  std::vector<int> selectedButtons() {
    // An ASSERT inside the lambda leaves only the lambda: the method still returns what it has
    // gathered, but the failure is recorded, so an expected empty result cannot hide it.
    std::vector<int> selected;
    onWindow([&] {
      UIF::CUIFList* l = list();
      ASSERT_NE(l, nullptr);
      const std::vector<peg::PegThing*> rows = kitChildren(l);
      // With exactly one row for each hoop button, a row's index can be compared with the hoop's
      // number.
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(UICMirel1::embroidery::kHoopButtons));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* button = dynamic_cast<UIF::CUIFActionButton*>(rows[r]);
        ASSERT_NE(button, nullptr);
        if (button->getModel() != nullptr && button->getModel()->isSelected()) selected.push_back(static_cast<int>(r));
      }
    });
    return selected;
  }
  float hoop() {
    // Starts at a value no test sets (they use -1 to 5), so a read that did not happen cannot pass
    // for a hoop.
    float value = -2.0f;
    onWindow([&] { value = app_->getModelHoop()->getValue(); });
    return value;
  }
  void setHoop(float value) {
    onWindow([&] { app_->getModelHoop()->setValue(value); });
    settle();
  }
  int dialogs() {
    int count = -1;
    onWindow([&] { count = uicutiltest::dialogsOn(kit_->root()); });
    return count;
  }
  bool windowShown() {
    bool shown = false;
    onWindow([&] { shown = win_->getRootWidget() != nullptr && win_->getRootWidget()->isShown(); });
    return shown;
  }
  std::vector<std::string> moves() {
    std::vector<std::string> taken;
    // The swap empties the log, so each call returns just the moves since the one before.
    onWindow([&] { taken.swap(log_->seen); });
    return taken;
  }

  std::unique_ptr<vyxtest::CUUIMGRDouble> screenManager_;
  std::unique_ptr<CMoveLog> log_;
};

TEST_F(EbyHoopDialog, TheChosenHoopsButtonIsSelectedAndTheListStaysAtItsFirstRow) {
  open();
  ASSERT_EQ(dialogs(), 1);
  // The dialog stays open through all the cases, so the selection has to follow the model. 5 and
  // -1 lie outside the rows 0 to 4 and select nothing; the cases 1 and 3 after them check that a
  // selection comes back.
  const struct {
    float hoop;
    std::vector<int> selected;
  } cases[] = {{0.0f, {0}}, {2.0f, {2}}, {4.0f, {4}}, {5.0f, {}}, {-1.0f, {}}, {1.0f, {1}}, {3.0f, {3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hoop);
    setHoop(c.hoop);
    ASSERT_EQ(hoop(), c.hoop);
    EXPECT_EQ(selectedButtons(), c.selected);
    onWindow([&] {
      ASSERT_NE(list(), nullptr);
      EXPECT_EQ(list()->getFirstIndex(), 0) << "the buttons stand for the hoops 0 to 4";
    });
  }
}

TEST_F(EbyHoopDialog, AHoopButtonClosesTheDialogAndThenChoosesItsHoop) {
  const struct {
    int button;
    float chosen;
  } cases[] = {{2, 2.0f}, {0, 0.0f}, {4, 4.0f}, {1, 1.0f}, {3, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The starting hoop must differ from the one chosen, or a button that did nothing would pass:
    // button 0 starts from 5, the others from 0.
    setHoop(c.button == 0 ? 5.0f : 0.0f);
    open();
    ASSERT_EQ(dialogs(), 1);
    EXPECT_FALSE(windowShown()) << "the dialog hides what the root showed";
    touch(kHoopCentres[c.button].x, kHoopCentres[c.button].y);
    EXPECT_EQ(hoop(), c.chosen);
    EXPECT_EQ(dialogs(), 0);
    // The window object outlives its closed dialog, and the next round opens it again.
    onWindow([&] { EXPECT_EQ(window()->getPanel(), nullptr); });
    EXPECT_TRUE(windowShown()) << "the root's children come back";
  }
  EXPECT_EQ(moves(), std::vector<std::string>{});
}

TEST_F(EbyHoopDialog, TheLeaveButtonClosesWithoutTouchingTheHoop) {
  // A hoop other than 0, so that a leave button resetting the model would be noticed.
  setHoop(3.0f);
  open();
  touch(kEscape.x, kEscape.y);
  EXPECT_EQ(dialogs(), 0);
  EXPECT_EQ(hoop(), 3.0f);
  EXPECT_TRUE(windowShown());
  EXPECT_EQ(moves(), std::vector<std::string>{});
}

TEST_F(EbyHoopDialog, TheBarParksTheModuleOrMovesItToTheBobbinChangeAndStaysOpen) {
  open();
  touch(kPark.x, kPark.y);
  touch(kBobbinChange.x, kBobbinChange.y);
  // Read once after both touches, so this checks the order as well as the ids: parking sends 3,
  // the bobbin change 1.
  EXPECT_EQ(moves(), (std::vector<std::string>{"move 3", "move 1"}));
  EXPECT_EQ(dialogs(), 1);
}

TEST_F(EbyHoopDialog, ClosingOnlyQueuesTheDestructionAndASecondBuildWhileShownDoesNothing) {
  open();
  UIF::CUIFPanel* panel = nullptr;
  // The second build and both closes share one onWindow call, with no settle() between them, so
  // the checks see the state before the queued destruction is handled.
  onWindow([&] {
    panel = window()->getPanel();
    ASSERT_NE(panel, nullptr);
    window()->createWidgets(&kit_->root());
    EXPECT_EQ(window()->getPanel(), panel);
    EXPECT_EQ(uicutiltest::dialogsOn(kit_->root()), 1);
    window()->close();
    EXPECT_EQ(window()->getPanel(), nullptr);
    EXPECT_EQ(uicutiltest::dialogsOn(kit_->root()), 1) << "the widgets stay until the kit handles the message";
    // Closing again with the panel already null must do no harm; the checks after settle() and the
    // new opening show it.
    window()->close();
  });
  settle();
  EXPECT_EQ(dialogs(), 0);
  EXPECT_TRUE(windowShown());
  // Built again: a new tree.
  open();
  EXPECT_EQ(dialogs(), 1);
  onWindow([&] { EXPECT_NE(window()->getPanel(), nullptr); });
}

TEST_F(EbyHoopDialog, TheEndlessPagesHoopButtonOpensItAndThePageShowsTheHoopChosen) {
  onWindow([&] { app_->getCombinedDesign()->setHoopType(10); });
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEscape()));
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEndlessEbyFillHoop()));
  settle();
  // Stops here if the two events led to another page, as the touch below is meant for the endless
  // page's button.
  ASSERT_EQ(page(), static_cast<float>(UICMirel1::embroidery::kEndlessPage));
  setHoop(0.0f);
  // Holds only because this test has not called open().
  EXPECT_EQ(window(), nullptr) << "made at its first showing";
  touch(kEndlessHoop.x, kEndlessHoop.y);
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(dialogs(), 1);
  touch(kHoopCentres[1].x, kHoopCentres[1].y);
  EXPECT_EQ(dialogs(), 0);
  EXPECT_EQ(hoop(), 1.0f);
  // The page's hoop deck shows the medium hoop.
  onWindow([&] {
    UIF::CUIFWidget* page = ebywindowtest::shownCardOf(mainDeck());
    ASSERT_NE(page, nullptr);
    UIF::CUIFCardDeck* hoops = nullptr;
    // Takes the deck of the first button on the page that contains one.
    for (peg::PegThing* child : kitChildren(page)) {
      if (auto* button = dynamic_cast<UIF::CUIFActionButton*>(child)) {
        if ((hoops = ebywindowtest::firstDeckIn(button)) != nullptr) break;
      }
    }
    ASSERT_NE(hoops, nullptr);
    // The hoop's value serves as the card's index: hoop 1.0 shows card 1.
    EXPECT_EQ(hoops->getCurrentCard(), hoops->getCard(1));
  });
}

TEST_F(EbyHoopDialog, MatchesItsReviewedPictureOverTheStitchOutPage) {
  setHoop(2.0f);
  open();
  EXPECT_TRUE(screenMatches("emb_hoop_dialog.png"));
}

TEST_F(EbyHoopDialog, EveryPictureIsANewProviderOfItsNameAndAnUnknownNameIsReported) {
  onWindow([&] {
    for (const char* name : UICMirel1::embroidery::kHoopDialogPictures) {
      if (name == nullptr) continue;
      SCOPED_TRACE(name);
      MMU::CRcPtr<UIF::IUIFBitmapProvider> first(UICMirel1::embroidery::hoopDialogPicture(name));
      MMU::CRcPtr<UIF::IUIFBitmapProvider> second(UICMirel1::embroidery::hoopDialogPicture(name));
      ASSERT_FALSE(first.isNull());
      // Both providers are held at this point, so different addresses do mean different objects.
      EXPECT_NE(first.get(), second.get()) << "no provider is shared";
      EXPECT_NE(first->getBitmap(), nullptr) << "in the UI data set";
    }
    EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)UICMirel1::embroidery::hoopDialogPicture("SWGBACKGROUND"); }),
              UICMirel1::CUIWinEmbroiderySelectHoop::kAssertSource);
  });
}

// Needs no fixture: the null sub-application is reported during construction, before any widgets
// are built.
TEST(EbyHoopDialogWindow, AMissingSubApplicationIsReportedAtTheWindowsSource) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { UICMirel1::CUIWinEmbroiderySelectHoop window(nullptr); }),
            UICMirel1::CUIWinEmbroiderySelectHoop::kAssertSource);
}

}  // namespace
}  // namespace hoop_dialog_test
