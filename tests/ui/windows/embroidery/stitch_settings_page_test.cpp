// The stitch settings page over the embroidery sub-application with a
// design loaded (the control's page set to 24 as its state change sets
// it): the split length's controls while split stitches are on, changes
// that wait for OK, the cancel that drops them, the density's limits and
// text, OK applying only the kinds that changed, the knobs while the page
// shows, and the screens against their reviewed pictures.
#include "ui/windows/embroidery/stitch_settings_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace stitch_settings_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::EbyStitchOut;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;
using UICMirel1::embroidery::kDensityKind;
using UICMirel1::embroidery::kSplitLengthKind;
using UICMirel1::embroidery::kSplitStitchesKind;

// The page's box and its two rows.
constexpr int kSplitX = 21 + 59 + 5 + 30, kSplitY = 14 + 26 + 6 + 25;
// The left and top sums place the touches: minus at 263, plus at 367, both at height 144. The
// reset lies on the same row, at 187.
constexpr int kDensityMinusX = 21 + 59 + 158 + 25, kDensityPlusX = 21 + 59 + 262 + 25, kDensityY = 14 + 99 + 6 + 25;
constexpr int kDensityResetX = 21 + 59 + 72 + 35;
constexpr int kCancelX = 435, kOkX = 360, kButtonsY = 237;

// The tests compare two values of a setting: the pending one the page shows, read from its widgets
// by densityText and splitDeck, and the one the design holds, read by designValue. They part with
// the first touch and meet again at OK or cancel.
class EbyStitchSettings : public ebywindowtest::EbyStitchOut {
 protected:
  void SetUp() override {
    EbyStitchOut::SetUp();
    showPage(24.0f);
  }
  // The design's value of the kind, read through a new immediate model.
  float designValue(std::int32_t kind) {
    // Comes back unchanged if the read on the window thread never sets it, and no test expects -1.
    float value = -1.0f;
    onWindow([&] {
      // The counted pointer keeps the new model alive for the read and lets it go still on the
      // window thread.
      MMU::CRcPtr<UIF::CUIFValueModel> model(app_->getCombinedDesign()->createModelTransformation(kind, true));
      value = model->getValue();
    });
    return value;
  }
  // Holds only while page 24 is the main deck's shown card, and is called on the window thread; on
  // another page the first child would be some other widget.
  UIF::CUIFWidget* box() { return dynamic_cast<UIF::CUIFWidget*>(kitChildren(shownCardOf(mainDeck())).at(0)); }
  // Row 0 is the split stitches' with its deck as child 0; row 1 is the density's, whose child 4
  // carries the text and the reset picture. A missing child throws from at().
  UIF::CUIFWidget* rowOfBox(std::size_t row, std::size_t which) {
    return dynamic_cast<UIF::CUIFWidget*>(kitChildren(kitChildren(box()).at(row)).at(which));
  }
  UIF::CUIFCardDeck* splitDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(rowOfBox(0, 0)); }
  std::string densityText() {
    std::string shown;
    onWindow([&] { shown = rowOfBox(1, 4)->getModel()->getTextProvider()->getText(); });
    return shown;
  }
};

TEST_F(EbyStitchSettings, SplitStitchesShowTheirLengthAtOnceAndNothingReachesTheDesignBeforeOK) {
  onWindow([&] { EXPECT_EQ(pickedCard(splitDeck()), 0); });
  touch(kSplitX, kSplitY);
  onWindow([&] {
    EXPECT_EQ(pickedCard(splitDeck()), 1);
    EXPECT_EQ(shownCardOf(splitDeck()), cardOf(splitDeck(), 1)) << "the length's controls";
  });
  // The deck already picks card 1 while the design still reads 0, so the touch changed only the
  // page's value.
  EXPECT_EQ(designValue(kSplitStitchesKind), 0.0f) << "pending";
  touch(kSplitX, kSplitY);
  onWindow([&] { EXPECT_EQ(pickedCard(splitDeck()), 0); });
}

TEST_F(EbyStitchSettings, TheDensityStopsAtItsLimitsAndShowsItsPerCent) {
  EXPECT_EQ(densityText(), "100 %");
  onWindow([&] { EXPECT_EQ(rowOfBox(1, 4)->getState() & 2, 0) << "no reset picture at the default"; });
  touch(kDensityPlusX, kDensityY);
  EXPECT_EQ(densityText(), "101 %");
  onWindow([&] { EXPECT_EQ(rowOfBox(1, 4)->getState(), 2); });
  struct SCase {
    float set;
    int x;
    const char* shown;
  };
  // Each case starts on a limit and presses outward: plus at 300 must give neither 301 nor a wrap
  // to 25, and minus at 25 must not wrap to 300.
  for (const SCase& c : std::vector<SCase>{{300.0f, kDensityPlusX, "300 %"}, {25.0f, kDensityMinusX, "25 %"}}) {
    SCOPED_TRACE(c.shown);
    onWindow([&] { dynamic_cast<UIF::CUIFValueModel*>(rowOfBox(1, 4)->getModel())->setValue(c.set); });
    settle();
    touch(c.x, kDensityY);
    EXPECT_EQ(densityText(), c.shown) << "wrap off";
  }
  // The last case left 25, so the reset has a real distance to cover.
  touch(kDensityResetX, kDensityY);
  EXPECT_EQ(densityText(), "100 %");
}

TEST_F(EbyStitchSettings, CancelDropsTheChangesAndShowsTheDesignsValuesAgain) {
  touch(kDensityPlusX, kDensityY);
  touch(kSplitX, kSplitY);
  touch(kCancelX, kButtonsY);
  EXPECT_EQ(state(), "editDesign") << "escaped";
  EXPECT_EQ(designValue(kDensityKind), 100.0f);
  EXPECT_EQ(designValue(kSplitStitchesKind), 0.0f);
  // Cancel left the page, so it is shown anew; a kept pending change would read 101 %.
  showPage(24.0f);
  EXPECT_EQ(densityText(), "100 %");
}

TEST_F(EbyStitchSettings, OKAppliesOnlyTheKindsThatChangedThenGoesOn) {
  // Two presses take 100 to 102.
  touch(kDensityPlusX, kDensityY);
  touch(kDensityPlusX, kDensityY);
  touch(kOkX, kButtonsY);
  EXPECT_EQ(designValue(kDensityKind), 102.0f);
  EXPECT_EQ(designValue(kSplitStitchesKind), 0.0f) << "untouched";
  EXPECT_EQ(designValue(kSplitLengthKind), 8.0f) << "untouched";
  EXPECT_NE(state(), "stitchStopped") << "OK went on to its checks";
}

TEST_F(EbyStitchSettings, WhileThePageShowsKnob1TakesTheSplitLengthAndKnob2TheDensity) {
  onWindow([&] {
    // The one binding is the null binding at the stack's bottom; a second means the page has put
    // its own on top.
    EXPECT_EQ(bindings(1), 1u) << "the length's controls are hidden while split stitches are off";
    EXPECT_EQ(bindings(2), 2u);
  });
  touch(kSplitX, kSplitY);
  onWindow([&] { EXPECT_EQ(bindings(1), 2u); });
  // The encoders count from 0, so index 1 is knob 2; a movement of 5 takes 100 to 105.
  onWindow([&] { knobs_->encoders[1]->getTopAction()->apply(5.0f); });
  settle();
  EXPECT_EQ(densityText(), "105 %");
  // Split stitches are still on here, so knob 1 loses its binding because the page goes, not
  // because the length's controls hide.
  showPage(7.0f);
  onWindow([&] {
    EXPECT_EQ(bindings(1), 1u);
    EXPECT_EQ(bindings(2), 1u);
  });
}

TEST_F(EbyStitchSettings, TheScreensLookAsReviewed) {
  EXPECT_TRUE(screenMatches("emb_p24.png"));
  touch(kSplitX, kSplitY);
  EXPECT_TRUE(screenMatches("emb_p24_split.png"));
}

}  // namespace
}  // namespace stitch_settings_page_test
