// Endless embroidery over the real design manager and the factory's large
// hoop: the values and their limits, the count the init gives, the fill
// with and without the fit to the hoop, and the reference points of each
// link point.
#include "ui/embroidery/uiceby/eby_endless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/panel.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"

namespace eby_endless_test {
namespace {

using UICEby::CUICEbyEndlessEby;

// The factory's large rectangular hoop, 2600 x 4000, centred at 1300, 2000.
constexpr std::int32_t kHoop = 10;

class EbyEndless : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    EbyDesignsTest::SetUp();
    onWindow([this] {
      designs_->setHoopType(kHoop);
      endless_ = std::make_unique<CUICEbyEndlessEby>(*designs_);
    });
    load("EBY_PC_CARD/SQUARE.EXP");
    refresh();
  }
  void TearDown() override {
    onWindow([this] { endless_.reset(); });
    EbyDesignsTest::TearDown();
  }
  void run(UICI::IUIAction* made) {
    MMU::CRcPtr<UICI::IUIAction> action(made);
    onWindow([&] { action->execute(0.0F); });
  }
  std::unique_ptr<CUICEbyEndlessEby> endless_;
};

TEST_F(EbyEndless, TheValuesKeepTheirLimitsAndStartAtTheirDefaults) {
  struct SValue {
    CUICEbyEndlessEby::CValue* model;
    float minimum;
    float maximum;
    float start;
  };
  const std::array kValues = {SValue{endless_->getModelRepeatCount(), 1, 80, 1},
                              SValue{endless_->getModelGap(), -3000, 3000, 0},
                              SValue{endless_->getModelFitHoop(), 0, 1, 0},
                              SValue{endless_->getModelMarker(5), 0, 1, 1},
                              SValue{endless_->getModelMarker(7), 0, 1, 1},
                              SValue{endless_->getModelMarker(0), 0, 1, 0}};
  for (const SValue& row : kValues) {
    EXPECT_FLOAT_EQ(row.model->getValue(), row.start);
    EXPECT_FLOAT_EQ(row.model->getDefault(), row.start);
    EXPECT_FALSE(row.model->isSelected());
    onWindow([&] { row.model->setValue(row.maximum + 5); });
    EXPECT_FLOAT_EQ(row.model->getValue(), row.maximum) << "kept within its limits";
    EXPECT_EQ(row.model->isSelected(), row.maximum != row.start);
    onWindow([&] { row.model->setValue(row.minimum - 5); });
    EXPECT_FLOAT_EQ(row.model->getValue(), row.minimum);
  }
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { (void)endless_->getModelMarker(9); }),
            "uiceby/defaultconfig/cuicebyendlesseby");
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { (void)endless_->getModelReferenceLinkPoint(8); }), "");
}

TEST_F(EbyEndless, InitCountsTheCopiesTheHoopHoldsAndClearsGapAndFit) {
  onWindow([this] {
    endless_->getModelGap()->setValue(40.0F);
    endless_->getModelFitHoop()->setValue(1.0F);
    endless_->getModelMarker(5)->setValue(0.0F);
  });
  run(endless_->createActionInitFillHoop());
  // 4000 / 401 (the square's height).
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 9.0F);
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getDefault(), 9.0F);
  EXPECT_FLOAT_EQ(endless_->getModelGap()->getValue(), 0.0F);
  EXPECT_FLOAT_EQ(endless_->getModelFitHoop()->getValue(), 0.0F);
  EXPECT_FLOAT_EQ(endless_->getModelMarker(5)->getValue(), 1.0F) << "the markers as they start";

  // A design taller than the hoop still gives one copy.
  onWindow([this] { designs_->transform(12, 1100); });
  run(endless_->createActionInitFillHoop());
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 1.0F);
}

// A page opened before the hoop reached the snapshot counts anew when it
// comes; a count the user chose, or one already applied, stays.
TEST_F(EbyEndless, TheCountFollowsAHoopThatComesAfterThePageOpenedUntilTheUserChoosesOne) {
  onWindow([this] { designs_->setHoopType(0); });
  refresh();
  run(endless_->createActionInitFillHoop());
  ASSERT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 1.0F) << "no hoop known yet";

  onWindow([this] { designs_->setHoopType(kHoop); });
  refresh();
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 9.0F);
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getDefault(), 9.0F);
  EXPECT_FALSE(endless_->getModelRepeatCount()->isSelected());

  // The user's choice is kept when the hoop goes and comes again.
  onWindow([this] { endless_->getModelRepeatCount()->setValue(3.0F); });
  onWindow([this] { designs_->setHoopType(0); });
  refresh();
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 3.0F);

  // After the apply the count no longer follows (the next page counts anew).
  onWindow([this] { designs_->setHoopType(kHoop); });
  refresh();
  run(endless_->createActionInitFillHoop());
  run(endless_->createActionApplyFillHoop());
  refresh();
  EXPECT_FLOAT_EQ(endless_->getModelRepeatCount()->getValue(), 9.0F) << "the count applied";
}

// The box of a design's sewn stitches in the snapshot (the moves into a
// copy from the one above it are not sewn).
struct SBox {
  double left = 1e9;
  double bottom = 1e9;
  double right = -1e9;
  double top = -1e9;
  double width() const { return right - left; }
  double height() const { return top - bottom; }
  double centreX() const { return (left + right) / 2.0; }
};

SBox sewnBox(const UICEby::SDesignSnapshot& snapshot, const UICEby::SDesignView& design) {
  SBox box;
  for (std::int32_t layer = design.firstLayer; layer < design.firstLayer + design.layerCount; ++layer) {
    for (const UICEby::SStitchPoint& point : snapshot.stopLayers[static_cast<std::size_t>(layer)].points) {
      if (point.jump) continue;
      box.left = std::min<double>(box.left, point.x);
      box.right = std::max<double>(box.right, point.x);
      box.bottom = std::min<double>(box.bottom, point.y);
      box.top = std::max<double>(box.top, point.y);
    }
  }
  return box;
}

TEST_F(EbyEndless, ApplyCentresTheColumnOfCopiesWithAndWithoutTheFit) {
  struct SFill {
    bool fit;
    float count;
    float gap;
    // The copies made, the sewn height and width of each, the step from
    // one copy to the next and the whole column's height; 0 copies: refused.
    std::size_t designs;
    double height;
    double width;
    double step;
    double column;
  };
  // The square's stitches span 400 x 400 within its extent of 401 x 401
  // (edges included); the hoop is 2600 x 4000 about 1300, 2000. A copy
  // follows at the extent's height and the gap, f being the fit's factor.
  constexpr double kFitThree = (4000 - 2 * 100) / (3 * 401.0);
  constexpr double kFitWide = 2600 / 401.0;
  constexpr std::array kFills = {
      SFill{false, 3, 100, 3, 400, 400, 501, 2 * 501 + 400},
      SFill{false, 2, -50, 2, 400, 400, 351, 351 + 400},
      // (4000 − 2 × 100) / (3 × 401): 315.9 %, the column fills the hoop.
      SFill{true, 3, 100, 3, 400 * kFitThree, 400 * kFitThree, 401 * kFitThree + 100,
            2 * (401 * kFitThree + 100) + 400 * kFitThree},
      // No wider than the hoop: 2600 / 401, one copy.
      SFill{true, 1, 0, 1, 400 * kFitWide, 400 * kFitWide, 0, 400 * kFitWide},
      // Four copies with gaps of 300 mm leave no room for a stitch.
      SFill{true, 4, 3000, 1, 400, 400, 0, 400},
  };
  for (const SFill& row : kFills) {
    SCOPED_TRACE(::testing::Message() << (row.fit ? "fit " : "no fit ") << row.count << " gap " << row.gap);
    onControl([](UICEby::CUICEbyControl& control) { control.clearDesigns(); });
    oxf::VirtualClock::advance(500);
    load("EBY_PC_CARD/SQUARE.EXP");
    refresh();
    lines_->clear();
    onWindow([&] {
      endless_->getModelRepeatCount()->setValue(row.count);
      endless_->getModelGap()->setValue(row.gap);
      endless_->getModelFitHoop()->setValue(row.fit ? 1.0F : 0.0F);
    });
    run(endless_->createActionApplyFillHoop());
    const UICEby::SDesignSnapshot& now = snapshot();
    ASSERT_EQ(now.designs.size(), row.designs);
    if (row.gap == 3000) {
      EXPECT_TRUE(traced("CUICEbyDesignSide::fillHoop: 4 copies with a gap of 3000 do not fit the hoop; nothing is filled."));
      EXPECT_NEAR(sewnBox(now, now.designs[0]).centreX(), 200, 1) << "the design stays where it was";
      continue;
    }
    const SBox top = sewnBox(now, now.designs.front());
    const SBox bottom = sewnBox(now, now.designs.back());
    EXPECT_NEAR(top.top - bottom.bottom, row.column, 2) << "the column";
    EXPECT_NEAR((top.top + bottom.bottom) / 2.0, 2000, 2) << "centred in the hoop's height";
    for (std::size_t i = 0; i < now.designs.size(); ++i) {
      SCOPED_TRACE(i);
      const SBox box = sewnBox(now, now.designs[i]);
      EXPECT_NEAR(box.height(), row.height, 2);
      EXPECT_NEAR(box.width(), row.width, 2);
      EXPECT_NEAR(box.centreX(), 1300, 2) << "in the middle of the hoop";
      if (i > 0) {
        EXPECT_NEAR(sewnBox(now, now.designs[i - 1]).top - box.top, row.step, 2);
      }
    }
  }
}

TEST_F(EbyEndless, EachLinkPointSetsTheReferencePointsAndMarksItself) {
  struct SLink {
    std::int32_t point;
    std::int32_t gap;
    // start x, y; end x, y.
    std::array<std::int32_t, 4> points;
  };
  // The square: 0, 0 to 400, 400, centre 200, 200.
  constexpr std::array kLinks = {
      SLink{0, 0, {200, 400, 200, 0}},      SLink{6, 50, {200, 400, 200, -50}}, SLink{2, 50, {200, 0, 200, 450}},
      SLink{4, 20, {0, 200, 420, 200}},     SLink{1, 10, {400, 0, -10, 410}},   SLink{5, 0, {0, 400, 400, 0}},
  };
  for (const SLink& row : kLinks) {
    SCOPED_TRACE(row.point);
    onWindow([&] { endless_->getModelGap()->setValue(static_cast<float>(row.gap)); });
    run(endless_->createActionSelectReferenceLinkPoint(row.point));
    ASSERT_TRUE(snapshot().referencesSet);
    EXPECT_EQ(snapshot().referenceStart, (UICEby::SStitchPoint{row.points[0], row.points[1], false}));
    EXPECT_EQ(snapshot().referenceEnd, (UICEby::SStitchPoint{row.points[2], row.points[3], false}));
    for (std::int32_t point = 0; point < CUICEbyEndlessEby::kLinkPoints; ++point) {
      EXPECT_FLOAT_EQ(endless_->getModelReferenceLinkPoint(point)->getValue(), point == row.point ? 1.0F : 0.0F);
    }
  }
}

}  // namespace

namespace {

TEST_F(EbyEndless, ThePictureShowsEachCopyWithACrossAtEachMarkerSet) {
  onWindow([this] {
    peg::L32Screen screen(peg::PegRect(0, 0, 479, 479));
    peg::PegThing::setScreen(&screen);
    peg::PegMessageQueue queue;
    peg::PegThing::setMessageQueue(&queue);
    peg::PegPresentationManager presentation(peg::PegRect(0, 0, 479, 479));
    peg::PegThing::setPresentation(&presentation);
    {
      // Two copies 10 mm apart.
      UIF::CUIFPanel widget(0, 0, 264, 404, endless_->getModelFillHoop(), 0, 0);
      presentation.add(&widget, false);
      endless_->getModelRepeatCount()->setValue(2.0F);
      endless_->getModelGap()->setValue(100.0F);
      // Top left on, bottom left (on at the start) off, bottom right stays.
      endless_->getModelMarker(1)->setValue(1.0F);
      endless_->getModelMarker(7)->setValue(0.0F);
      screen.invalidate(widget.clip());
      widget.beginDraw();
      endless_->getModelFillHoop()->getBitmapProvider()->drawMissing(&widget);
      widget.endDraw();
      const auto pixel = [&](int x, int y) { return screen.drawingBuffer()[y * screen.pitch() + x] & 0xFFFFFFU; };
      // A tenth of a pixel a 0.1 mm (260 of 264 pixels for 2600); the
      // square's extent is 401 wide and high, the column 2 × 401 + 100 about
      // the hoop's middle.
      constexpr double kScale = 0.1;
      constexpr double kLeftOfCopy = (2600 - 401) / 2.0;
      const int left = 1 + static_cast<int>(kLeftOfCopy * kScale);
      const int right = 1 + static_cast<int>((kLeftOfCopy + 401) * kScale);
      for (const double topOfCopy : {(4000 - 902) / 2.0, (4000 - 902) / 2.0 + 501}) {
        SCOPED_TRACE(topOfCopy);
        const int top = 1 + static_cast<int>(topOfCopy * kScale);
        const int bottom = 1 + static_cast<int>((topOfCopy + 401) * kScale);
        // The cross of a marker reaches beyond the box's corner.
        EXPECT_EQ(pixel(left - 3, top), 0xFF0000U) << "top left";
        EXPECT_EQ(pixel(right, bottom + 3), 0xFF0000U) << "bottom right";
        EXPECT_NE(pixel(left - 3, bottom), 0xFF0000U) << "bottom left is off";
        EXPECT_NE(pixel(right + 3, top), 0xFF0000U) << "top right was never on";
        EXPECT_EQ(pixel((left + right) / 2, top), 0x0000FFU) << "the copy's box";
      }
      presentation.remove(&widget, false);
    }
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  });
}

}  // namespace
}  // namespace eby_endless_test
