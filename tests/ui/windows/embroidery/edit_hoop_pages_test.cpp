// The hoop page, the rotated view and the needle and stitch-plate card of
// the design edit page: choosing a hoop by its row (also while a hoop
// beyond the four is chosen), the switch that moves the hoop while editing
// only while the attached hoop is the chosen one, the module's positions,
// the ways back, the needle list's arrows, the third plate's smiley, the
// status tab, and the screens against their reviewed pictures.
#include "ui/windows/embroidery/edit_hoop_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/ebyi_statics.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace edit_hoop_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using Messages = std::vector<std::string>;

// Every module move, as "move 1".
class CMoveLog final : public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver {
 public:
  void onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) override {
    // Keeps the position's number in the text, so one comparison checks both the positions and
    // their order.
    seen.push_back("move " + std::to_string(message.getPositionId()));
  }
  std::vector<std::string> seen;
};

// The hoop page's widgets, and the needle card's, in the order of their
// rows.
enum EHoopRow : std::size_t { eViewRow, eHoopPosRow, eHoopListRow, eMatchesRow, eEscapeRow };
// These values index the children of card 3 of the design page's deck, those of EHoopRow the
// children of card 1, so a row inserted in a page shifts the values after it.
enum ENeedleRow : std::size_t { eStatusRow, eNeedleListRow, eListBackRow, eListOnRow, ePlateListRow };

// Starts each test on the design edit page. Its deck holds the edit deck as card 0, the hoop page
// as card 1, the rotated view as card 2 and the needle card as card 3. The helpers look widgets up
// on the window thread and hand plain values back to the test.
class EbyEditHoopPages : public ebywindowtest::EbyStitchOut {
 protected:
  static constexpr std::size_t kEditCard = 25;
  void beforeBuild() override {
    // The message types are registered first, as the log made next is a receiver for one of them.
    EBYI::registerMessages();
    onWindow([&] { log_ = std::make_unique<CMoveLog>(); });
  }
  void beforeKnobsGo() override { log_.reset(); }
  void SetUp() override {
    EbyStitchOut::SetUp();
    showPage(6);
  }
  UIF::CUIFCardDeck* designPageDeck() { return firstDeckIn(cardOf(mainDeck(), kEditCard)); }
  // Card 0 is itself the deck, so its widget is cast; searching its children with firstDeckIn
  // would look one level too deep.
  UIF::CUIFCardDeck* editDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(cardOf(designPageDeck(), 0)); }
  UIF::CUIFWidget* widgetOf(std::size_t card, std::size_t which) {
    const std::vector<peg::PegThing*> children = kitChildren(cardOf(designPageDeck(), card));
    return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
  }
  // Tests name a deck by this value instead of by pointer, so that the lookup happens inside the
  // window thread's lambda.
  enum EDeck { ePageDeck, eEditDeck };
  UIF::CUIFCardDeck* deck(EDeck which) { return which == ePageDeck ? designPageDeck() : editDeck(); }
  void showCard(EDeck which, float card) {
    onWindow([&] { deck(which)->getValueModel()->setValue(card); });
    settle();
  }
  int picked(EDeck which) {
    // A start value that is no card index, so it cannot pass for a card in a comparison.
    int card = -2;
    onWindow([&] { card = pickedCard(deck(which)); });
    return card;
  }
  std::vector<std::string> messages() {
    std::vector<std::string> taken;
    // The swap empties the log, so each call returns only the moves since the last one.
    onWindow([&] { taken.swap(log_->seen); });
    return taken;
  }
  UICEby::CUICEbyModelHoop* hoop() { return win_->getModelHoop(); }
  float valueOf(UIF::CUIFValueModel* model) {
    float value = -1000.0f;
    onWindow([&] { value = model->getValue(); });
    return value;
  }
  // The rows of the hoop list that show selected, and the list's offset.
  std::vector<int> selectedRows() {
    std::vector<int> rows;
    onWindow([&] {
      auto* list = dynamic_cast<UIF::CUIFList*>(widgetOf(1, eHoopListRow));
      const std::vector<peg::PegThing*> children = kitChildren(list);
      for (std::size_t i = 0; i < children.size(); ++i) {
        auto* row = dynamic_cast<UIF::CUIFWidget*>(children[i]);
        if (row != nullptr && row->getModel() != nullptr && row->getModel()->isSelected()) {
          rows.push_back(static_cast<int>(i));
        }
      }
      // A scrolled list adds -100, so comparing with {2} checks at once that row 2 alone is
      // selected and that the list has not moved; scrolled, it would give {2, -100}.
      if (list->getOffset() != 0) rows.push_back(-100);
    });
    return rows;
  }

  std::unique_ptr<CMoveLog> log_;
};

// The screen points of the four hoop rows.
constexpr std::array<std::pair<int, int>, 4> kHoopRows{{{100, 78}, {173, 78}, {100, 190}, {173, 190}}};

TEST_F(EbyEditHoopPages, ARowChoosesItsHoopAndShowsSelectedAndTheSwitchShowsOnlyForTheAttachedHoop) {
  // Type 5 is the Medium hoop, which has a row.
  attachHoop(5);
  showCard(ePageDeck, 1.0f);
  std::int32_t attached = -1;
  onWindow([&] { attached = hoop()->getAttached(); });
  // The attached hoop must be one of the four rows, otherwise the loop would never reach the case
  // in which the switch shows.
  ASSERT_GE(attached, 0);
  ASSERT_LE(attached, 3) << "a hoop with a row";
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    // The points form a two by two grid: rows 0 and 1 above at y 78, rows 2 and 3 below at y 190.
    touch(kHoopRows[static_cast<std::size_t>(row)].first, kHoopRows[static_cast<std::size_t>(row)].second);
    EXPECT_EQ(valueOf(hoop()), static_cast<float>(row));
    EXPECT_EQ(selectedRows(), std::vector<int>{row});
    int matches = -2;
    onWindow([&] { matches = pickedCard(dynamic_cast<UIF::CUIFCardDeck*>(widgetOf(1, eMatchesRow))); });
    // Card 1 is expected for the attached hoop's row and card 0 for the other three. Were hoop 1
    // attached, the four rows would give 0, 1, 0, 0.
    EXPECT_EQ(matches, row == attached ? 1 : 0);
  }
  // A hoop beyond the rows: none shows selected, the rows stay where they
  // are and still choose their own hoops.
  for (const float beyond : {4.0f, 5.0f}) {
    SCOPED_TRACE(beyond);
    // Set through the model, as no row stands for hoops 4 and 5.
    onWindow([&] { hoop()->setValue(beyond); });
    settle();
    // An empty result also says that the offset is still 0, so the list did not scroll towards a
    // hoop it has no row for. The touch on row 0 then proves that the row still lies at its point.
    EXPECT_EQ(selectedRows(), std::vector<int>{});
    touch(kHoopRows[0].first, kHoopRows[0].second);
    EXPECT_EQ(valueOf(hoop()), 0.0f);
  }
}

TEST_F(EbyEditHoopPages, TheModuleButtonsSendTheirPositions) {
  showCard(ePageDeck, 1.0f);
  (void)messages();
  // The log was emptied after the page was shown, so just the moves of these two touches are
  // compared, the upper button's first.
  touch(444, 51);
  touch(444, 108);
  EXPECT_EQ(messages(), (Messages{"move 1", "move 3"}));
}

TEST_F(EbyEditHoopPages, TheEscapeReturnsToTheEditDecksCardAndTheRotatedViewsCancelToTheHoopPage) {
  for (const float card : {0.0f, 1.0f}) {
    SCOPED_TRACE(card);
    // The edit deck is put on its card before the hoop page covers it. Running with both cards
    // shows that the escape leaves that choice alone and does not always return to the overview.
    showCard(eEditDeck, card);
    showCard(ePageDeck, 1.0f);
    touch(28, 145);
    EXPECT_EQ(picked(ePageDeck), 0);
    EXPECT_EQ(picked(eEditDeck), static_cast<int>(card));
  }
  // The rotated view is opened straight from the deck's model, so its cancel cannot depend on
  // having come from the hoop page.
  showCard(ePageDeck, 2.0f);
  touch(28, 244);
  EXPECT_EQ(picked(ePageDeck), 1) << "the hoop page, not the edit deck";
}

// The needle names 70, 75, ... of so many needles.
std::vector<std::string> needles(int count) {
  std::vector<std::string> names;
  // Steps of 5 from 70: two needles give 70 and 75, and 25 needles end at 190.
  for (int i = 0; i < count; ++i) names.push_back(std::to_string(70 + 5 * i));
  return names;
}

TEST_F(EbyEditHoopPages, TheUpperArrowGoesBackByTenNeedlesTheLowerOnByTen) {
  showCard(ePageDeck, 3.0f);
  // With 25 needles two full steps of ten fit, to offsets 10 and 20, and the way back passes the
  // same offsets.
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, needles(25));
  const auto first = [&] {
    int offset = -1;
    onWindow([&] { offset = dynamic_cast<UIF::CUIFList*>(widgetOf(3, eNeedleListRow))->getOffset(); });
    return offset;
  };
  struct SStep {
    int y;
    int offset;
  };
  constexpr int kBack = 50;
  constexpr int kOn = 116;
  // The steps build on each other, each starting from the offset the one before left: 0, 10, 20,
  // 10, 0.
  for (const SStep& step : std::vector<SStep>{{kOn, 10}, {kOn, 20}, {kBack, 10}, {kBack, 0}}) {
    touch(435, step.y);
    EXPECT_EQ(first(), step.offset) << step.y;
  }
}

TEST_F(EbyEditHoopPages, TheThirdPlatesSmileyGoesWhileTheCuttingToolIsInUseTheFifthsStays) {
  showCard(ePageDeck, 3.0f);
  publish(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES,
          std::vector<std::string>{"CUT", "STRAIGHT", "STEP_CUT", "STRAIGHT_2", "STEP_CUT_2"});
  // The closing 0 checks that the third plate's smiley comes back once the tool is no longer in
  // use.
  for (const std::int32_t cutting : {0, 1, 0}) {
    SCOPED_TRACE(cutting);
    publish(PARI::EBY_USE_CUTTING_TOOL, cutting);
    onWindow([&] {
      const std::vector<peg::PegThing*> plates = kitChildren(widgetOf(3, ePlateListRow));
      ASSERT_EQ(plates.size(), 5u);
      // The third plate's smiley sits in a deck inside the plate's first child, and the deck's
      // card follows the parameter: 0 gives card 0, 1 gives card 1.
      auto* smiley = firstDeckIn(kitChildren(plates[2]).at(0));
      ASSERT_NE(smiley, nullptr);
      EXPECT_EQ(pickedCard(smiley), cutting);
      // The fifth plate keeps its single child in all three passes, whatever the parameter says.
      EXPECT_EQ(kitChildren(plates[4]).size(), 1u) << "the fifth plate's smiley";
    });
  }
}

TEST_F(EbyEditHoopPages, TheStatusTabWarnsOnAPlateUnfitForEmbroideryAndReturnsToTheEditDeck) {
  showCard(ePageDeck, 3.0f);
  struct SCase {
    const char* plate;
    int state;
  };
  // The unfit plate stands between two fit ones, so the test sees the warning state 2 both appear
  // and go back to 0.
  for (const SCase& c : std::vector<SCase>{{"CUT", 0}, {"ZIGZAG", 2}, {"STEP_CUT", 0}}) {
    SCOPED_TRACE(c.plate);
    publish(PARI::VYX_STITCH_PLATE_NAME, std::string(c.plate));
    onWindow([&] { EXPECT_EQ(widgetOf(3, eStatusRow)->getState(), c.state); });
  }
  touch(29, 143);
  EXPECT_EQ(picked(ePageDeck), 0);
}

struct SScreen {
  float card;
  const char* picture;
};
class EbyEditHoopScreens : public EbyEditHoopPages, public ::testing::WithParamInterface<SScreen> {};

TEST_P(EbyEditHoopScreens, LookAsReviewed) {
  // Needles and plates are published with fixed names before the card is shown, so that the
  // pictures do not depend on what an earlier test left.
  publish(PARI::VYX_NEEDLE_AVAILABLE_NAMES, needles(2));
  publish(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, std::vector<std::string>{"CUT", "STRAIGHT", "STEP_CUT"});
  showCard(ePageDeck, GetParam().card);
  EXPECT_TRUE(screenMatches(GetParam().picture));
}

// Cards 1 to 3 only; card 0 is the edit deck, whose pictures are compared in edit_page_test.cpp.
INSTANTIATE_TEST_SUITE_P(Cards, EbyEditHoopScreens,
                         ::testing::Values(SScreen{1.0f, "emb_p06_hoop.png"}, SScreen{2.0f, "emb_p06_rotated.png"},
                                           SScreen{3.0f, "emb_p06_needle.png"}));

}  // namespace
}  // namespace edit_hoop_pages_test
