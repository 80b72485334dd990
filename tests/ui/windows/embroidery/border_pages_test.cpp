// The border embroidery pages over the embroidery sub-application with the
// square stitched out and the large hoop attached: the arrow of page 25
// going up and down, page 26's position controls and knobs only while a
// hoop is attached, the position button back to 0 and the position
// following knob 1 at once, one reference point chosen at a time, and the
// screens against their reviewed pictures.
#include "ui/windows/embroidery/border_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_endless.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace border_pages_test {
namespace {

using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

// Page 26: the rows of the page, the position buttons, the reference field.
enum EPlaceRow : std::size_t { eZoomRow = 2, eReferenceRow = 4, eHoopDeckRow = 5 };
constexpr int kPositionX = 197, kAcrossY = 31, kReferenceX = 284, kReferenceY = 156;

class EbyBorderPages : public ebywindowtest::EbyStitchOut {
 protected:
  void beforeBuild() override {
    onWindow([&] {
      across_ = MMU::CRcPtr<UIF::CUIFValueModel>(app_->getCombinedDesign()->createModelTransformation(0, true));
    });
  }
  void beforeKnobsGo() override { across_ = {}; }
  UIF::CUIFWidget* pageRow(std::size_t which) {
    return dynamic_cast<UIF::CUIFWidget*>(kitChildren(shownCardOf(mainDeck())).at(which));
  }
  float deckValue(UIF::CUIFCardDeck* deck) { return deck != nullptr ? deck->getValueModel()->getValue() : -1.0f; }
  float arrow() {
    float value = -1.0f;
    onWindow([&] { value = deckValue(firstDeckIn(pageRow(2))); });
    return value;
  }
  // The card of page 26's deck: 0 the position controls, 1 the hoop.
  float hoopCard() {
    float value = -1.0f;
    onWindow([&] { value = deckValue(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(eHoopDeckRow))); });
    return value;
  }
  float across() {
    float value = 0.0f;
    onWindow([&] { value = across_->getValue(); });
    return value;
  }
  std::string acrossShown() {
    std::string shown;
    onWindow([&] {
      auto* controls = shownCardOf(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(eHoopDeckRow)));
      auto* button = dynamic_cast<UIF::CUIFWidget*>(kitChildren(controls).at(0));
      shown = button->getModel()->getTextProvider()->getText();
    });
    return shown;
  }
  // The reference point each of the nine buttons shows chosen, in the
  // order of the buttons.
  std::vector<float> chosen() {
    std::vector<float> values;
    onWindow([&] {
      for (peg::PegThing* thing : kitChildren(pageRow(eReferenceRow))) {
        auto* button = dynamic_cast<UIF::CUIFWidget*>(thing);
        values.push_back(dynamic_cast<UIF::CUIFValueModel*>(button->getModel())->getValue());
      }
    });
    return values;
  }
  MMU::CRcPtr<UIF::CUIFValueModel> across_;
};

TEST_F(EbyBorderPages, TheArrowGoesUpAndDownEveryTwentyTicksWhileThePageShows) {
  showPage(25.0f);
  ASSERT_EQ(arrow(), 0.0f) << "low first";
  for (const float expected : {1.0f, 0.0f, 1.0f}) {
    tick(UICMirel1::embroidery::kBorderArrowTicks - 1);
    EXPECT_NE(arrow(), expected) << "not before the twentieth tick";
    tick(1);
    EXPECT_EQ(arrow(), expected);
  }
}

// With a hoop the position controls show and the knobs move the design;
// without one the hoop's picture shows in their place and the knobs stay
// as they were; a hoop attached brings them back.
TEST_F(EbyBorderPages, ThePositionControlsAndTheKnobsOnlyWhileAHoopIsAttached) {
  struct SCase {
    const char* what;
    std::int32_t hoopType;
    float card;
    std::size_t bindings;
  };
  showPage(26.0f);
  for (const SCase& c : std::vector<SCase>{{"with the hoop", 10, 0.0f, 2u},
                                           {"the hoop taken off", 0, 1.0f, 1u},
                                           {"the hoop back", 10, 0.0f, 2u}}) {
    SCOPED_TRACE(c.what);
    attachHoop(c.hoopType);
    EXPECT_EQ(hoopCard(), c.card);
    onWindow([&] {
      EXPECT_EQ(bindings(1), c.bindings);
      EXPECT_EQ(bindings(2), c.bindings);
    });
  }
  showPage(7.0f);
  onWindow([&] {
    EXPECT_EQ(bindings(1), 1u) << "leaving the page gives the knobs back";
    EXPECT_EQ(bindings(2), 1u);
  });
}

TEST_F(EbyBorderPages, TheAcrossButtonMovesTheDesignToZeroAndItsValueFollowsKnobOne) {
  showPage(26.0f);
  onWindow([&] { knobs_->encoders[0]->getTopAction()->apply(3.0f); });
  settle();
  const float moved = across();
  EXPECT_NE(moved, 0.0f) << "knob 1 moves the design across";
  EXPECT_EQ(acrossShown(), std::to_string(static_cast<int>(moved))) << "shown at once";
  touch(kPositionX, kAcrossY);
  EXPECT_EQ(across(), 0.0f);
  EXPECT_EQ(acrossShown(), "0");
}

TEST_F(EbyBorderPages, OneReferencePointIsChosenAtATime) {
  struct SButton {
    int x;
    int y;
    std::size_t index;
  };
  showPage(26.0f);
  // The top left, "Auto" in the middle, the right middle, the bottom right.
  for (const SButton& b : std::vector<SButton>{{0, 0, 0}, {43, 39, 8}, {86, 39, 4}, {86, 77, 7}}) {
    SCOPED_TRACE(b.index);
    touch(kReferenceX + b.x + 19, kReferenceY + b.y + 18);
    std::vector<float> expected(9, 0.0f);
    expected[b.index] = 1.0f;
    EXPECT_EQ(chosen(), expected);
  }
}

TEST_F(EbyBorderPages, TheScreensLookAsReviewed) {
  showPage(25.0f);
  EXPECT_TRUE(screenMatches("emb_p25.png"));
  showPage(26.0f);
  EXPECT_TRUE(screenMatches("emb_p26.png"));
  attachHoop(0);
  EXPECT_TRUE(screenMatches("emb_p26_nohoop.png"));
}

}  // namespace
}  // namespace border_pages_test
