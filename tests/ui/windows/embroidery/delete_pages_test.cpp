// The delete page (5), the saving page (3) and the wait page (28): the
// delete grid's arrows held move it on by eight at every repeat and back
// never before the first entry, its cancel edits, the saving page's store
// icon blinks every 13 ticks, the wait page has nothing to touch; the
// screens against their reviewed pictures.
#include "ui/windows/embroidery/delete_pages.h"

#include <gtest/gtest.h>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace delete_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;
using UICMirel1::embroidery::kMemoryStick;

constexpr std::size_t kDeleteCard = 18;
constexpr std::size_t kSavingCard = 19;
constexpr std::size_t kWaitCard = 20;
constexpr std::size_t kListRow = 1;

class EbyDeletePages : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    // Thirty-one entries on the stick: its folder and thirty designs.
    for (int i = 12; i <= 30; ++i) {
      root_->write("EBY_PC_CARD/D" + std::to_string(i) + ".EXP", vyxtest::exampleFile("square.exp"));
    }
    build();
    open(kMemoryStick);
  }
  // The first entry the delete grid shows.
  int firstShown() {
    int first = -1;
    onWindow([&] { first = dynamic_cast<UIF::CUIFList*>(pageWidget(kDeleteCard, kListRow))->getOffset(); });
    return first;
  }
};

// The first step at the press, one every 8 ticks held.
TEST_F(EbyDeletePages, TheArrowsHeldMoveTheGridByEightAtEveryRepeatAndNeverBeforeTheFirstEntry) {
  post(new UICEby::evUICEbyDeleteDesign());
  settle();
  ASSERT_EQ(state(), "deleteDesign");
  EXPECT_EQ(firstShown(), 0);
  hold(450, 162, 9);
  EXPECT_EQ(firstShown(), 16) << "at the press and after 8 ticks";
  hold(450, 88, 1);
  EXPECT_EQ(firstShown(), 8);
  hold(450, 88, 17);
  EXPECT_EQ(firstShown(), 0) << "held on at the first entry";
}

TEST_F(EbyDeletePages, CancelEditsWhichLeadsBackToTheSelection) {
  post(new UICEby::evUICEbyDeleteDesign());
  settle();
  touch(450, 242);
  EXPECT_EQ(state(), "select");
}

TEST_F(EbyDeletePages, TheStoreIconBlinksEvery13TicksWhileSaving) {
  showPage(3);
  const auto iconShown = [&] {
    bool shown = false;
    onWindow([&] {
      UIF::CUIFCardDeck* blink = firstDeckIn(cardOf(mainDeck(), kSavingCard));
      shown = shownCardOf(blink) == cardOf(blink, 0);
    });
    return shown;
  };
  EXPECT_TRUE(iconShown());
  tick(12);
  EXPECT_TRUE(iconShown());
  tick(1);
  EXPECT_FALSE(iconShown());
  tick(13);
  EXPECT_TRUE(iconShown());
}

TEST_F(EbyDeletePages, TheWaitPageHasNothingToTouch) {
  showPage(28);
  onWindow([&] {
    UIF::CUIFWidget* page = cardOf(mainDeck(), kWaitCard);
    EXPECT_EQ(shownCardOf(mainDeck()), page);
    EXPECT_TRUE(kitChildren(page).empty());
  });
}

TEST_F(EbyDeletePages, TheScreensLookAsReviewed) {
  post(new UICEby::evUICEbyDeleteDesign());
  settle();
  fixStorageGauge(18, 6);
  EXPECT_TRUE(screenMatches("emb_p05.png"));
  load("EBY_PC_CARD/D01.EXP");
  showPage(3);
  EXPECT_TRUE(screenMatches("emb_p03.png"));
  showPage(28);
  EXPECT_TRUE(screenMatches("emb_p28.png"));
}

}  // namespace
}  // namespace delete_pages_test
