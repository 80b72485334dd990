// The endless embroidery page over the embroidery sub-application with the
// square loaded and the large hoop attached, reached from the design edit
// by the fill-hoop event: the count the hoop holds on showing (and the
// reset back to it), the count's and the gap's limits, the gap in
// millimetres, the knobs, the escape that adds no copies and OK that adds
// them, and the screen against its reviewed picture.
#include "ui/windows/embroidery/endless_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_endless.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace endless_page_test {
namespace {

// The count's and the gap's minus, reset and plus buttons.
constexpr int kMinusX = 326, kResetX = 391, kPlusX = 456, kCountY = 20, kGapY = 59;
constexpr int kEscapeX = 445, kOkX = 380, kButtonsY = 251;

class EbyEndlessPage : public ebywindowtest::EbyStitchOut {
 protected:
  void SetUp() override {
    EbyStitchOut::SetUp();
    // The large hoop the designs are placed in, as the hoop selection sets it.
    onWindow([&] { app_->getCombinedDesign()->setHoopType(10); });
    settle();
    ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEscape()));
    ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEndlessEbyFillHoop()));
    settle();
    ASSERT_EQ(state(), "endlessPrepare");
    ASSERT_EQ(page(), 27.0f);
  }
  float count() {
    float value = 0.0f;
    onWindow([&] { value = app_->getEndlessEmbroidery()->getModelRepeatCount()->getValue(); });
    return value;
  }
  void setCount(float value) {
    onWindow([&] { app_->getEndlessEmbroidery()->getModelRepeatCount()->setValue(value); });
    settle();
  }
  float gap() {
    float value = 0.0f;
    onWindow([&] { value = app_->getEndlessEmbroidery()->getModelGap()->getValue(); });
    return value;
  }
  void setGap(float value) {
    onWindow([&] { app_->getEndlessEmbroidery()->getModelGap()->setValue(value); });
    settle();
  }
  // The gap as the page writes it.
  std::string gapText() {
    std::string shown;
    onWindow([&] {
      auto* reset = dynamic_cast<UIF::CUIFWidget*>(ebywindowtest::kitChildren(ebywindowtest::shownCardOf(mainDeck())).at(6));
      auto* text = dynamic_cast<UIF::CUIFWidget*>(ebywindowtest::kitChildren(reset).at(1));
      shown = text->getModel()->getTextProvider()->getText();
    });
    return shown;
  }
  std::int32_t designs() {
    std::int32_t count = 0;
    onControl([&](UICEby::CUICEbyControl& control) { count = control.getStatus().designs; });
    return count;
  }
};

TEST_F(EbyEndlessPage, ShowingThePageCountsTheCopiesTheHoopHoldsAndTheResetReturnsToThatCount) {
  const float held = count();
  ASSERT_GT(held, 1.0f) << "the square is far shorter than the large hoop";
  touch(kPlusX, kCountY);
  EXPECT_EQ(count(), held + 1.0f);
  touch(kResetX, kCountY);
  EXPECT_EQ(count(), held) << "not 1";
  setCount(held + 3.0f);
  showPage(7.0f);
  showPage(27.0f);
  EXPECT_EQ(count(), held) << "each showing starts afresh";
}

TEST_F(EbyEndlessPage, TheCountAndTheGapStopAtTheirLimitsAndTheGapShowsMillimetres) {
  struct SCase {
    bool isCount;
    float from;
    int x;
    float stays;
  };
  for (const SCase& c : std::vector<SCase>{{true, 80.0f, kPlusX, 80.0f}, {true, 1.0f, kMinusX, 1.0f},
                                           {false, 3000.0f, kPlusX, 3000.0f}, {false, -3000.0f, kMinusX, -3000.0f}}) {
    SCOPED_TRACE(::testing::Message() << (c.isCount ? "count " : "gap ") << c.from);
    if (c.isCount) {
      setCount(c.from);
      touch(c.x, kCountY);
      EXPECT_EQ(count(), c.stays);
    } else {
      setGap(c.from);
      touch(c.x, kGapY);
      EXPECT_EQ(gap(), c.stays);
    }
  }
  EXPECT_EQ(gapText(), "-300.0");
  setGap(25.0f);
  EXPECT_EQ(gapText(), "2.5");
}

TEST_F(EbyEndlessPage, TheKnobsChangeTheCountAndTheGapWhileThePageShows) {
  onWindow([&] {
    EXPECT_EQ(bindings(1), 2u);
    EXPECT_EQ(bindings(2), 2u);
  });
  const float held = count();
  onWindow([&] { knobs_->encoders[0]->getTopAction()->apply(2.0f); });
  settle();
  EXPECT_EQ(count(), held + 2.0f);
  onWindow([&] { knobs_->encoders[1]->getTopAction()->apply(-4.0f); });
  settle();
  EXPECT_EQ(gap(), -4.0f);
  // The escape edits the design again: the page's mappings go, and the
  // edit page's overview maps each knob twice.
  touch(kEscapeX, kButtonsY);
  onWindow([&] {
    EXPECT_EQ(bindings(1), 3u);
    EXPECT_EQ(bindings(2), 3u);
  });
}

TEST_F(EbyEndlessPage, TheEscapeAddsNoCopiesAndOKAddsThem) {
  const float held = count();
  touch(kEscapeX, kButtonsY);
  EXPECT_EQ(state(), "editDesign");
  EXPECT_EQ(designs(), 1);
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEndlessEbyFillHoop()));
  settle();
  touch(kOkX, kButtonsY);
  EXPECT_EQ(designs(), static_cast<std::int32_t>(held));
  EXPECT_NE(state(), "endlessPrepare") << "OK went on";
}

TEST_F(EbyEndlessPage, TheScreenLooksAsReviewed) { EXPECT_TRUE(screenMatches("emb_p27.png")); }

}  // namespace
}  // namespace endless_page_test
