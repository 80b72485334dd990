// The skip-stitches page over the embroidery sub-application with the
// block font stitched out and the large hoop attached, reached by the
// stitch-out page's skip button: the knobs' skips (a small movement one
// stitch, knob 1 96 a turn, knob 2 5000), the skip taken back, the knobs
// given back on leaving, and the screen against its reviewed picture.
#include "ui/windows/embroidery/skip_stitches_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace skip_stitches_page_test {
namespace {

using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

enum ESkipRow : std::size_t { eDesignBarRow, eLayerBarRow, eWholeViewRow, eCloseViewRow, eByNumberRow, eEscapeRow,
                              eSkippedRow, eKnobRow };

class EbySkipStitches : public ebywindowtest::EbyStitchOut {
 protected:
  // Called from the base SetUp before build() and load(), so the file is on the stick by the time
  // designPath() is loaded.
  void beforeBuild() override { root_->write("EBY_PC_CARD/BLOCK.EXP", vyxtest::exampleFile("block_font.exp")); }
  std::string designPath() const override { return "EBY_PC_CARD/BLOCK.EXP"; }
  void SetUp() override {
    EbyStitchOut::SetUp();
    // Presses the stitch-out page's skip button, with the control left in stitchStopped by the
    // base SetUp. If the state check below fails, the test body does not run.
    touch(389, 83);
    ASSERT_EQ(state(), "skippingStitches");
    settle();
  }
  // Looks at the card shown at the moment of the call, so ESkipRow fits while the skip page is up;
  // after the escape the same index would mean a widget of another page.
  UIF::CUIFWidget* pageRow(std::size_t which) {
    const std::vector<peg::PegThing*> children = kitChildren(shownCardOf(mainDeck()));
    return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
  }
  // A knob's movement as the encoder hands it to its top binding.
  void turn(int knob, float amount) {
    // Knobs count from 1 and encoders from 0. The amount goes straight to the top binding, so it
    // acts for whichever page has the knob at that moment.
    onWindow([&] { knobs_->encoders[static_cast<std::size_t>(knob - 1)]->getTopAction()->apply(amount); });
    settle();
  }
  UICEby::SEbyControlStatus status() {
    UICEby::SEbyControlStatus taken;
    onControl([&](UICEby::CUICEbyControl& control) { taken = control.getStatus(); });
    return taken;
  }
};

TEST_F(EbySkipStitches, TheSkipButtonShowsThePageWithBothKnobsOnTheSkips) {
  EXPECT_EQ(page(), 23.0f);
  onWindow([&] {
    // Two bindings while the page is open, its own on top; the escape test expects the count to
    // drop to 1.
    EXPECT_EQ(bindings(1), 2u);
    EXPECT_EQ(bindings(2), 2u);
    EXPECT_FLOAT_EQ(knobs_->encoders[0]->getTopAction()->getValuePerRotation(), 96.0f);
    EXPECT_FLOAT_EQ(knobs_->encoders[1]->getTopAction()->getValuePerRotation(), 5000.0f);
  });
}

TEST_F(EbySkipStitches, AKnobsMovementSkipsOneStitchUpToTenAndItsAmountBeyond) {
  const UICEby::SEbyControlStatus start = status();
  // More than 200 stitches keep the steps up to index 108 clear of the design's end, and keep
  // stitchCount - 1 from going below zero.
  ASSERT_GT(start.stitchCount, 200u);
  struct SCase {
    int knob;
    float amount;
    std::int64_t index;
  };
  const std::int64_t last = start.stitchCount - 1;
  // The cases build on each other: -7 goes back one stitch from 2 to 1, 96 leads to 97, exactly 10
  // still counts as one stitch to 98, and 10.5 adds ten to reach 108, its fraction dropped. The
  // last two stop at the design's last stitch and at 0.
  for (const SCase& c : std::vector<SCase>{{1, 0.5f, 1}, {1, 0.5f, 2}, {1, -7.0f, 1}, {1, 96.0f, 97}, {1, 10.0f, 98},
                                           {1, 10.5f, 108}, {2, 5000.0f, last}, {2, -5000.0f, 0}}) {
    SCOPED_TRACE(::testing::Message() << "knob " << c.knob << " " << c.amount);
    turn(c.knob, c.amount);
    EXPECT_EQ(status().stitchIndex, c.index);
  }
}

TEST_F(EbySkipStitches, TheSkippedButtonShowsTheSkipAndTakesItBack) {
  turn(1, 96.0f);
  // A movement of -6 is within ten, so it takes back a single stitch: 96 - 1 = 95.
  turn(1, -6.0f);
  EXPECT_EQ(status().skipped, 95);
  onWindow([&] {
    UIF::CUIFWidget* skipped = pageRow(eSkippedRow);
    EXPECT_EQ(skipped->getState(), 2) << "selected while stitches are skipped";
    EXPECT_STREQ(skipped->getModel()->getTextProvider()->getText(), "95");
  });
  touch(404, 235);
  EXPECT_EQ(status().stitchIndex, 0u);
  EXPECT_EQ(status().skipped, 0);
  onWindow([&] { EXPECT_EQ(pageRow(eSkippedRow)->getState(), 0); });
}

TEST_F(EbySkipStitches, TheEscapeReturnsToTheStitchOutPageAndGivesTheKnobsBack) {
  // 20 is beyond ten and counts in full, so index 20 is what must survive the escape.
  turn(1, 20.0f);
  touch(27, 147);
  EXPECT_EQ(state(), "stitchStopped");
  EXPECT_EQ(status().stitchIndex, 20u) << "the skip stays for the stitch-out";
  onWindow([&] {
    EXPECT_EQ(bindings(1), 1u);
    EXPECT_EQ(bindings(2), 1u);
  });
}

TEST_F(EbySkipStitches, TheScreenLooksAsReviewed) {
  turn(1, 96.0f);
  EXPECT_TRUE(screenMatches("emb_p23.png"));
}

}  // namespace
}  // namespace skip_stitches_page_test
