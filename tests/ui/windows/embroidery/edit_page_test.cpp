// The design edit page's overview and edit card: the design list's rows and
// what a touch on them does, the stop-layer mode and the knobs while the
// overview shows, its gestures, the edit card's zoom with what it shows
// at each step, the pan switch, the stitching time's text, the ways to the
// hoop page and the presser-foot callout, and the screens against their
// reviewed pictures.
#include "ui/windows/embroidery/edit_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "ui/embroidery/uiceby/eby_design_stack.h"
#include "ui/embroidery/uiceby/eby_presser_feet.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/embroidery/edit_page_fixture.h"

namespace edit_page_test {
namespace {

using ebywindowtest::CKnobRecorder;
using ebywindowtest::cardOf;
using Log = std::vector<std::string>;

class EbyEditOverview : public ebywindowtest::EbyEditPage {
 protected:
  // The overview's widgets in the order of their rows.
  enum : std::size_t { eView, eFolder, eEdit, eStitchOut, eList, eScrollUp, eScrollDown, eLayers, eFoot, eCallout };
  // Hides the bed's own designList(), which returns the list of the selection page; here the name
  // means the list on the overview.
  UIF::CUIFList* designList() { return childAs<UIF::CUIFList>(overview(), eList); }
  // The screen point of a row of the design list, from the bottom up.
  static int rowY(int row) { return 10 + std::vector<int>{183, 122, 61, 0}.at(static_cast<std::size_t>(row)) + 32; }
  static constexpr int kRowX = 357;
};

// A single design has one row, with index 0 and no number. With several, a row of index -1 for all
// of them comes in at the bottom and also has no number, and the designs above it are numbered
// index + 1.
TEST_F(EbyEditOverview, TheDesignRowsStackUpwardsAndTheBottomRowStandsForAllOfSeveral) {
  struct SCase {
    int designs;
    float minimum;
    // The design each row shows from the bottom up and its number.
    std::vector<int> index;
    std::vector<std::string> number;
  };
  // Designs are only added, never taken away, so the cases must stand in rising order of their
  // count: the second adds two to the first's one.
  for (const SCase& c : std::vector<SCase>{{1, 0.0f, {0}, {""}}, {3, -1.0f, {-1, 0, 1, 2}, {"", "1", "2", "3"}}}) {
    SCOPED_TRACE(c.designs);
    while (static_cast<int>(designs().designs.size()) < c.designs) load("EBY_PC_CARD/D01.EXP");
    showEditPage();
    onWindow([&] {
      UIF::CUIFList* list = designList();
      ASSERT_NE(list, nullptr);
      // The list's smallest value tells the two layouts apart: -1 exists only where the row for
      // all designs does.
      EXPECT_EQ(list->getValueModel()->getMin(), c.minimum);
      for (std::size_t row = 0; row < c.index.size(); ++row) {
        SCOPED_TRACE(row);
        auto* design = dynamic_cast<UICEby::CUICEbyModelDesignStack::CModelDesign*>(child(list, row)->getModel());
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->getIndex(), c.index[row]);
        EXPECT_EQ(textOf(child(list, row)), c.number[row]);
      }
    });
    // Leaves the page, so that the next case adds its designs and then shows the page afresh.
    showPage(0);
  }
}

TEST_F(EbyEditOverview, TouchingTheSelectedRowOpensTheEditCardAnotherRowOnlySelects) {
  for (int i = 0; i < 3; ++i) load("EBY_PC_CARD/D01.EXP");
  showEditPage();
  // Were design 0 already selected, the first touch would open the edit card and the first step
  // would fail.
  ASSERT_NE(designs().selected, 0) << "the first touch below must choose another design";
  struct SStep {
    // The row touched from the bottom (row 1 is design 0), the design then
    // selected and the edit deck's card.
    int row;
    int selected;
    int card;
  };
  // Row 1 is touched twice: the first touch selects design 0, the second opens card 1. After the
  // return to the overview, row 3 selects design 2 and row 2 design 1, both without opening, until
  // the second touch on row 2 opens the card.
  for (const SStep& step : std::vector<SStep>{{1, 0, 0}, {1, 0, 1}, {-1, 0, 0}, {3, 2, 0}, {2, 1, 0}, {2, 1, 1}}) {
    SCOPED_TRACE(step.row);
    // A negative row is no touch: it puts the edit deck back on the overview and must leave the
    // selection as it was.
    if (step.row < 0) {
      onWindow([&] { editDeck()->getValueModel()->setValue(0.0f); });
      settle();
    } else {
      touch(kRowX, rowY(step.row));
    }
    EXPECT_EQ(designs().selected, step.selected);
    EXPECT_EQ(shownOf([&] { return editDeck(); }), step.card);
  }
}

TEST_F(EbyEditOverview, ShowingItTurnsTheStopLayerModeOffAndMapsEachKnobTwiceToMovingTheDesign) {
  load("EBY_PC_CARD/D01.EXP");
  UIF::CUIFValueModel* mode = nullptr;
  onWindow([&] { mode = win_->getCombinedDesign()->getModelStopLayerMode(); });
  (void)knobLog();
  // Starts from a page other than the edit page. The log and the recorded pushes are cleared after
  // this, so that only the showings in the loop count.
  showPage(0);
  (void)knobLog();
  knobs_.pushed.clear();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    // The mode is switched on before each showing, so the 0 read afterwards can only come from the
    // showing itself.
    onWindow([&] { mode->setValue(1.0f); });
    settle();
    ASSERT_EQ(valueOf(mode), 1.0f);
    showEditPage();
    EXPECT_EQ(valueOf(mode), 0.0f);
    // Each knob is pushed twice for a showing, and leaving the page must pop the same four again,
    // so nothing piles up over repeated visits.
    EXPECT_EQ(knobLog(), (Log{"1+", "2+", "1+", "2+"}));
    showPage(0);
    EXPECT_EQ(knobLog(), (Log{"1-", "2-", "1-", "2-"})) << "exactly what the showing pushed";
  }
  // Two showings of four pushes each; the loop below runs the actions of the first showing.
  ASSERT_EQ(knobs_.pushed.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CKnobRecorder::SPush& push = knobs_.pushed[i];
    // Even entries belong to knob 1 and move the design across, odd ones to knob 2 and move it
    // down.
    const bool across = i % 2 == 0;
    EXPECT_EQ(push.knob, across ? 1 : 2);
    EXPECT_EQ(push.factor, 100.0f);
    // Copied, not referenced, because the next designs() call refreshes the snapshot. Each push is
    // measured from where the one before left the design, so the moves may add up.
    const UEPI::CDesignRect before = designs().designs.at(0).extent;
    onWindow([&] { push.action->execute(100.0f); });
    const UEPI::CDesignRect after = designs().designs.at(0).extent;
    // Design units are tenths of a millimetre: a value of 100 moves the design 10 mm along one
    // axis and must not touch the other.
    EXPECT_EQ(after.getLeft() - before.getLeft(), across ? 100 : 0);
    EXPECT_EQ(after.getTop() - before.getTop(), across ? 0 : 100);
  }
}

TEST_F(EbyEditOverview, DownSelectsTheDesignWithinTwelvePixelsAndZoomsInAtThePointUpZoomsOut) {
  load("EBY_PC_CARD/D01.EXP");
  load("EBY_PC_CARD/D02.EXP");
  // The second design 60 mm to the left and down, clear of the first and
  // of the design list; the first selected.
  onWindow([&] {
    MMU::CRcPtr<UICI::IUIAction> left(win_->createActionTransformDesign(1));
    left->execute(-600.0f);
    MMU::CRcPtr<UICI::IUIAction> down(win_->createActionTransformDesign(3));
    down->execute(-600.0f);
  });
  // The design loaded last is the selected one, so the two moves above went to the second design.
  ASSERT_EQ(designs().selected, 1);
  // The list's value is the index of the selected design, so 0 selects the first.
  onWindow([&] { designList()->getValueModel()->setValue(0.0f); });
  showEditPage();
  ASSERT_EQ(designs().selected, 0);
  UIF::CUIFValueModel* zoom = nullptr;
  onWindow([&] { zoom = win_->getDrawer()->getModelZoomIn(UICMirel1::embroidery::kOverviewView); });
  struct SCase {
    // Pixels left of the second design's bottom-left corner, and whether
    // the touch selects it.
    int left;
    bool selects;
  };
  // The miss comes first, while design 0 is selected. After a hit the second design would be
  // selected already, and a miss could no longer be told from it.
  for (const SCase& c : std::vector<SCase>{{14, false}, {11, true}}) {
    SCOPED_TRACE(c.left);
    int x = 0;
    int y = 0;
    const UEPI::CDesignRect corner = designs().designs.at(1).extent;
    // The corner is mapped anew for each case, before the finger goes down and changes the zoom.
    // The mapping rounds to whole pixels, so 11 and 14 keep clear of the limit of 12.
    onWindow([&] { onScreen(child(overview(), eView), corner.getLeft(), corner.getBottom(), x, y); });
    down(x - c.left, y);
    EXPECT_EQ(designs().selected, c.selects ? 1 : 0);

    EXPECT_FLOAT_EQ(valueOf(zoom), 0.5f) << "a tenth of the zoom level";
    // Lifting must bring the zoom back to 0, which also gives the next case the same starting
    // view.
    up(x - c.left, y);
    EXPECT_FLOAT_EQ(valueOf(zoom), 0.0f);
  }
  // A drag moves the selected design by the finger's way.
  int x = 0;
  int y = 0;
  const UEPI::CDesignRect before = designs().designs.at(1).extent;
  onWindow([&] { onScreen(child(overview(), eView), before.getLeft(), before.getBottom(), x, y); });
  down(x, y);
  // How far ten pixels reach in the design depends on the zoom while the finger is down, so across
  // only the direction is checked. The drag has no downward part, so the bottom edge must stay
  // exactly equal.
  drag(x + 10, y, 10, 0);
  up(x + 10, y);
  EXPECT_GT(designs().designs.at(1).extent.getLeft(), before.getLeft());
  EXPECT_EQ(designs().designs.at(1).extent.getBottom(), before.getBottom());
}

TEST_F(EbyEditOverview, ThePresserFootCalloutOpensAndAFootOrTheCancelClosesIt) {
  publishFoot();
  showEditPage();
  const auto callout = [&] { return childAs<UIF::CUIFCardDeck>(overview(), eCallout); };
  // Both passes open the callout at the same button. The first foot then lies over that button, so
  // the same point picks it; the second point is the cancel.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 136}, {298, 136}}) {
    touch(30, 136);
    EXPECT_EQ(shownOf(callout), 1);
    touch(x, y) ;
    // Closed, the deck shows none of its cards, which shownIndex reports as -1.
    EXPECT_EQ(shownOf(callout), -1) << "closed, it takes no room";
  }
}

TEST_F(EbyEditOverview, TheScreenLooksAsReviewed) {
  load("EBY_PC_CARD/D01.EXP");
  load("EBY_PC_CARD/D02.EXP");
  showEditPage();
  EXPECT_TRUE(screenMatches("emb_p06_overview.png"));
}

// The changes of a parameter asked for.
class CRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // Narrows the receiver to one parameter, so changes asked for on others do not get into the
  // list.
  explicit CRequests(std::int32_t id) { setParamFilter(id, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    // A missing value or one that is no string is written down as a marker, so it shows up in the
    // comparison instead of being read as a name.
    asked.push_back(value != nullptr && value->isString() ? value->getString() : "(not a name)");
  }
  std::vector<std::string> asked;
};

// Tests of card 1 of the edit deck. The enumeration indexes the card's children; the two corners,
// the info line and the callout are decks, read through shownIn by the card they show.
class EbyEditCard : public ebywindowtest::EbyEditPage {
 protected:
  enum : std::size_t { eView, eTools, eZoomOut, eZoomIn, eHoopCorner, eInfo, eFootCorner, eCallout };
  void showEditCard() {
    showEditPage();
    // Opens the card through the deck's model instead of by touching a row, so it also works with
    // no design loaded.
    onWindow([&] { editDeck()->getValueModel()->setValue(1.0f); });
    settle();
  }
  // Each view has its own zoom model; this is the edit card's, not the one the overview's gestures
  // change.
  UIF::CUIFValueModel* zoom() { return win_->getDrawer()->getModelZoomIn(UICMirel1::embroidery::kEditView); }
  UIF::CUIFValueModel* panning() { return win_->getDrawer()->getModelIsPanning(UICMirel1::embroidery::kEditView); }
  void setZoom(float value) {
    onWindow([&] { zoom()->setValue(value); });
    settle();
  }
  bool enabled(std::size_t button) {
    bool on = false;
    onWindow([&] { on = child(editCard(), button)->isEnabled(); });
    return on;
  }
  int shownIn(std::size_t deck) {
    return shownOf([&] { return childAs<UIF::CUIFCardDeck>(editCard(), deck); });
  }
};

TEST_F(EbyEditCard, TheZoomStepsFromZeroToFiveAndTheCornersAndTheInfoLineFollowIt) {
  load("EBY_PC_CARD/D01.EXP");
  showEditCard();
  struct SStep {
    // The button touched (none: 0), the zoom then, the cards of the hoop
    // corner, the info line and the foot corner, and whether zoom out and
    // zoom in can be touched.
    int touched;
    float zoom;
    int corner;
    bool out;
    bool in;
  };
  constexpr int kIn = 1;
  constexpr int kOut = -1;
  // Five touches lead from 0 to 5, and a sixth finds zoom in disabled and leaves 5. The way back
  // ends at 0 in the same manner. Both corners change their card between 0 and 1 only, and stay on
  // card 1 for every higher zoom.
  for (const SStep& step : std::vector<SStep>{{0, 0, 0, false, true},
                                              {kIn, 1, 1, true, true},
                                              {kIn, 2, 1, true, true},
                                              {kIn, 3, 1, true, true},
                                              {kIn, 4, 1, true, true},
                                              {kIn, 5, 1, true, false},
                                              {kIn, 5, 1, true, false},
                                              {kOut, 4, 1, true, true},
                                              {kOut, 3, 1, true, true},
                                              {kOut, 2, 1, true, true},
                                              {kOut, 1, 1, true, true},
                                              {kOut, 0, 0, false, true},
                                              {kOut, 0, 0, false, true}}) {
    SCOPED_TRACE(step.zoom);
    if (step.touched == kIn) touch(28, 189);
    if (step.touched == kOut) touch(28, 242);
    EXPECT_EQ(valueOf(zoom()), step.zoom);
    EXPECT_EQ(shownIn(eHoopCorner), step.corner);
    // The info line shows only when not zoomed in. At any higher zoom its deck reports no shown
    // card, unlike the corners, which change to card 1.
    EXPECT_EQ(shownIn(eInfo), step.corner == 0 ? 0 : -1) << "its empty card shows nothing";
    EXPECT_EQ(shownIn(eFootCorner), step.corner);
    EXPECT_EQ(enabled(eZoomOut), step.out);
    EXPECT_EQ(enabled(eZoomIn), step.in);
  }
}

TEST_F(EbyEditCard, ThePanSwitchReadsOffWhileNotZoomedInAndTogglesWhenZoomed) {
  showEditCard();
  // Written at zoom 0 the switch reads 0 but keeps the wish: at zoom 1 it reads 1 without being
  // set again.
  onWindow([&] { panning()->setValue(1.0f); });
  settle();
  EXPECT_EQ(valueOf(panning()), 0.0f) << "allowed, but not zoomed in";
  setZoom(1.0f);
  EXPECT_EQ(valueOf(panning()), 1.0f);
  // This point belongs to the pan switch only while zoomed in; at zoom 0 the same point opens the
  // presser-foot callout.
  touch(28, 136);
  EXPECT_EQ(valueOf(panning()), 0.0f);
  touch(28, 136);
  EXPECT_EQ(valueOf(panning()), 1.0f);
}

TEST_F(EbyEditCard, TheInfoLineShowsTheSizeAndUnderAMinuteOfStitching) {
  load("EBY_PC_CARD/D01.EXP");
  showEditCard();
  onWindow([&] {
    UIF::CUIFWidget* info = cardOf(childAs<UIF::CUIFCardDeck>(editCard(), eInfo), 0);
    // Read straight from the snapshot, because designs() goes to the window thread and settles by
    // itself and this code already runs there.
    const UEPI::CDesignRect extent = win_->getCombinedDesign()->getSnapshot().designs.at(0).extent;
    // The extent is in tenths of a millimetre: a width of 400 reads "40 mm".
    EXPECT_EQ(textOf(child(info, 0)), std::to_string(extent.getWidth() / 10) + " mm");
    EXPECT_EQ(textOf(child(info, 1)), std::to_string(extent.getHeight() / 10) + " mm");
    EXPECT_EQ(textOf(child(info, 2)), "< 1 min.");
  });
}

TEST_F(EbyEditCard, TheHoopButtonAndTheSmallOverviewOpenTheHoopPage) {
  showEditCard();
  // One point serves both ways, as the hoop corner changes its card with the zoom: the hoop button
  // at 0, the small overview at 1.
  for (const float zoomed : {0.0f, 1.0f}) {
    SCOPED_TRACE(zoomed);
    setZoom(zoomed);
    ASSERT_EQ(shownOf([&] { return designPageDeck(); }), 0);
    touch(35, 50);
    EXPECT_EQ(shownOf([&] { return designPageDeck(); }), 1);
    // Goes back to the edit deck, so that the second pass starts from card 0 as its assertion
    // demands.
    onWindow([&] { designPageDeck()->getValueModel()->setValue(0.0f); });
    settle();
  }
}

TEST_F(EbyEditCard, ItsCalloutOffersTheFirstFourFeetAndAFootClosesItAndAsksForThatFoot) {
  // Makes the first foot the one in use, so that picking the second below asks for a real change.
  publishFoot();
  showEditCard();
  std::unique_ptr<CRequests> requests;
  // The receiver is made and, at the end of the test, destroyed on the window thread.
  onWindow([&] { requests = std::make_unique<CRequests>(PARI::VYX_PRESSER_FOOT_NAME); });
  const auto callout = [&] { return childAs<UIF::CUIFCardDeck>(editCard(), eCallout); };
  touch(28, 136);
  EXPECT_EQ(shownOf(callout), 1);
  // The list counts from 0, so a largest value of 3 means four feet.
  onWindow([&] { EXPECT_EQ(childAs<UIF::CUIFList>(cardOf(callout(), 1), 0)->getValueModel()->getMax(), 3.0f); });
  // Adds up to the point 85, 136. The 54 is the step from one foot to the next, so this is the
  // second foot.
  touch(1 + 5 + 54 + 25, 103 + 8 + 25);
  EXPECT_EQ(shownOf(callout), -1) << "closed, it takes no room";
  UICEby::CUICEbyPresserFeet feet;
  onWindow([&] { ASSERT_TRUE(feet.load()); });
  // The added comma ends the last name as well, so the second is found even if there are just two:
  // in "A,B," it starts at 2 and ends at the comma at 3.
  const std::string names = feet.getNames() + ",";
  const std::size_t second = names.find(',') + 1;
  onWindow([&] {
    // Comparing the whole list also checks that one touch asked for exactly one change.
    EXPECT_EQ(requests->asked, (std::vector<std::string>{names.substr(second, names.find(',', second) - second)}));
    requests.reset();
  });
}

struct SScreen {
  float zoom;
  const char* picture;
};
class EbyEditCardScreens : public EbyEditCard, public ::testing::WithParamInterface<SScreen> {};

TEST_P(EbyEditCardScreens, LookAsReviewed) {
  load("EBY_PC_CARD/D01.EXP");
  showEditCard();
  setZoom(GetParam().zoom);
  EXPECT_TRUE(screenMatches(GetParam().picture));
}

// Zoom 0 and zoom 1 cover both cards of the two corners, and the info line shown and hidden.
INSTANTIATE_TEST_SUITE_P(Zoom, EbyEditCardScreens,
                         ::testing::Values(SScreen{0.0f, "emb_p06_edit_z0.png"}, SScreen{1.0f, "emb_p06_edit_z1.png"}));

}  // namespace
}  // namespace edit_page_test
