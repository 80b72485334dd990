// The thread-tension chart: the common range of the shown curves and what
// each legend line holds, the tension line, the stepper's position, the list
// of curves as a value model, the widgets it draws into, and its picture.
#include "ui/service/uicsrc/tta_calibration_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/last_message.h"
#include "platform/peg/reference_picture.h"
#include "service_drawing_fixture.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"

namespace tta_calibration_model_test {
namespace {

using UICSrc::CUICSrcModelTTACalibration;
using TVector = std::vector<double>;

// Colours as 0xRRGGBB: the factory curve is black, the service curve red and the tension line
// blue. White is the background and stands for "nothing drawn".
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kNone = 0xFFFFFF;

// Holds one chart and a 300 x 200 panel that shows it. The chart is handled inside onScreen; the
// helpers publish its input from outside.
class ServiceTTACalibration : public uicsrctest::ServiceDrawing {
 protected:
  void SetUp() override {
    ServiceDrawing::SetUp();
    // The last stepper message is kept beyond a test. Without this a position from an earlier test
    // could reach the new chart, which is expected to start at 0.
    MSGI::TLastMessage<TTAI::CMsgTTAStepperStateChanged>::forget();
    onScreen([this] {
      chart_ = new CUICSrcModelTTACalibration();
      (void)chart_->create();
      chart_->addCallback(&changes_);
      // The panel takes the chart as its model, so the chart has to exist first.
      panel_ = std::make_unique<UIF::CUIFPanel>(0, 0, 300, 200, chart_, 0, 0);
    });
  }
  void TearDown() override {
    onScreen([this] {
      // The panel goes before the chart it refers to, and the callback before changes_ is
      // destroyed. The chart is a plain pointer and is ended through terminate.
      panel_.reset();
      chart_->removeCallback(&changes_);
      chart_->terminate();
    });
    MSGI::TLastMessage<TTAI::CMsgTTAStepperStateChanged>::forget();
    ServiceDrawing::TearDown();
  }
  void table(std::int32_t id, const TVector& values) { publish(id, values); }
  void tension(float value) { publish(CUICSrcModelTTACalibration::kTensionId, value); }
  // An empty value stands for a position that is not known.
  void stepperAt(std::optional<std::int32_t> steps) {
    owner_->run([&] {
      TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender sender;
      (void)sender.send(steps, 0, 1000, 0);
    });
  }
  // The first drawing of the panel, which makes the curves.
  void draw() {
    // The curves do not exist before onDraw has run, so tests call this before they use getTracks.
    // The second step paints the picture that the pixel checks read.
    onScreen([this] {
      chart_->onDraw(panel_.get());
      drawIn(*panel_, *chart_->getBitmapProvider());
    });
  }
  // The colour of the legend's line `index` (none: white), looked for left
  // of the plot's curves.
  std::uint32_t legendColour(int index) {
    const peg::PegRect band(4, 4 + 13 * index, 12, 4 + 13 * index + 12);
    for (const std::uint32_t colour : {kBlack, kRed, kBlue}) {
      if (holds(band, colour)) return colour;
    }
    return kNone;
  }

  CUICSrcModelTTACalibration* chart_ = nullptr;
  std::unique_ptr<UIF::CUIFPanel> panel_;
  sewtest::CChanges changes_;
};

// The common range starts as 0 to 1 and is widened by the shown curves. With the service table
// hidden, the factory values 2 to 40 give 0 to 40, not 2 to 40. A table with one element gets no
// legend line, and the lines after it move up.
TEST_F(ServiceTTACalibration, TheShownCurvesShareOneRangeAndTakeTheLegendLinesInTheirOrder) {
  const struct {
    const char* name;
    TVector factory;  // empty: not published
    TVector service;
    std::int32_t hidden;  // -1: none
    double minimum;
    double maximum;
    std::array<std::uint32_t, 3> legend;
  } cases[] = {
      {"both wide", {2.0, 10.0, 25.0, 40.0}, {-1.0, 5.0, 30.0}, -1, -1.0, 40.0, {kBlack, kRed, kBlue}},
      {"inside 0 to 1", {0.2, 0.8}, {0.1, 0.5, 0.9}, -1, 0.0, 1.0, {kBlack, kRed, kBlue}},
      {"factory hidden", {2.0, 10.0, 25.0, 40.0}, {-1.0, 5.0, 30.0}, 0, -1.0, 30.0, {kRed, kBlue, kNone}},
      {"service hidden", {2.0, 10.0, 25.0, 40.0}, {-1.0, 5.0, 30.0}, 1, 0.0, 40.0, {kBlack, kBlue, kNone}},
      {"one element", {7.0}, {-1.0, 5.0, 30.0}, -1, -1.0, 30.0, {kNone, kRed, kBlue}},
      {"no factory table", {}, {-1.0, 5.0, 30.0}, -1, -1.0, 30.0, {kNone, kRed, kBlue}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Published values are remembered, so without this the last row would still find the factory
    // table of the row before it.
    PARI::detail::forgetLastParameterValues();
    if (!c.factory.empty()) table(CUICSrcModelTTACalibration::kFactoryTableId, c.factory);
    table(CUICSrcModelTTACalibration::kServiceTableId, c.service);
    tension(0.5f);
    draw();
    onScreen([&] {
      const auto& tracks = chart_->getTracks();
      ASSERT_EQ(tracks.size(), 2u);
      // The chart is the same for all rows and keeps what was hidden, so both curves are shown
      // again before the row hides its own.
      for (auto* track : tracks) track->setVisible(true);
      if (c.hidden >= 0) tracks[static_cast<std::size_t>(c.hidden)]->setVisible(false);
      const CUICSrcModelTTACalibration::SRange range = chart_->getCommonRange();
      EXPECT_DOUBLE_EQ(range.minimum, c.minimum);
      EXPECT_DOUBLE_EQ(range.maximum, c.maximum);
      char ends[40];
      // Both legends carry the common range, not that of their own table. In the first row the
      // factory legend ends in " (-1.0..40.0)", although its smallest value is 2.
      std::snprintf(ends, sizeof ends, " (%.1f..%.1f)", c.minimum, c.maximum);
      EXPECT_EQ(tracks[0]->getLegend(range), std::string("TR_TTA_FACTORY") + ends);
      EXPECT_EQ(tracks[1]->getLegend(range), std::string("TR_TTA_SERVICE") + ends);
      // Painted again after the visibility changed; the colours read below would otherwise belong
      // to the previous picture.
      drawIn(*panel_, *chart_->getBitmapProvider());
    });
    for (int line = 0; line < 3; ++line) EXPECT_EQ(legendColour(line), c.legend[static_cast<std::size_t>(line)]) << line;
  }
}

TEST_F(ServiceTTACalibration, TheCurvesRunFromEdgeToEdgeOfThePlotAndTheLineStandsAtTheTension) {
  // The plot of the 300 x 200 panel: 15 to 284 across, 30 to 184 down.
  table(CUICSrcModelTTACalibration::kFactoryTableId, {0.0, 1.0});
  table(CUICSrcModelTTACalibration::kServiceTableId, {1.0, 0.0});
  tension(0.5f);
  draw();
  // The range is 0 to 1 here, so value 0 lies on row 184 and value 1 on row 30. The factory curve
  // rises from left to right and the service curve falls.
  onScreen([this] {
    EXPECT_EQ(pixel(15, 184), kBlack) << "the factory table's first point";
    EXPECT_EQ(pixel(284, 30), kBlack) << "its last";
    // Halfway across, the falling curve is near row 107 (30 + 0.5 x 154). A small area is
    // searched, so the check does not hang on the rounding of a single pixel.
    EXPECT_TRUE(holds(peg::PegRect(148, 105, 152, 110), kRed)) << "the service table halfway down";
    EXPECT_EQ(pixel(284, 184), kRed);
    EXPECT_EQ(pixel(14, 184), kNone) << "nothing left of the plot";
    // 15 + 0.5 x 269, cut: 149, from the plot's top to its bottom.
    for (const int y : {30, 60, 184}) EXPECT_EQ(pixel(149, y), kBlue) << y;
    EXPECT_EQ(pixel(149, 185), kNone);
    EXPECT_EQ(pixel(150, 60), kNone);
  });
  tension(1.5f);
  onScreen([this] {
    // Painting alone is enough for the new tension to show; onDraw is not needed again.
    drawIn(*panel_, *chart_->getBitmapProvider());
    EXPECT_EQ(pixel(149, 60), kNone);
    EXPECT_EQ(pixel(418, 60), kNone) << "15 + 1.5 x 269 lies beyond the panel";
  });
}

TEST_F(ServiceTTACalibration, TheLinesLegendShowsTheStepperPositionZeroUntilOneIsKnown) {
  draw();
  const auto legend = [this] {
    std::string text;
    // The text is copied out inside onScreen, so the comparison can be made outside it.
    onScreen([&] { text = chart_->getLine()->getLegend(); });
    return text;
  };
  EXPECT_EQ(legend(), "TTA-Pos: (0)");
  const int before = changes_.count;
  stepperAt(123);
  EXPECT_EQ(legend(), "TTA-Pos: (123)");
  stepperAt(std::nullopt);
  EXPECT_EQ(legend(), "TTA-Pos: (0)") << "a position not known";
  // The known and the unknown position notify once each.
  EXPECT_EQ(changes_.count, before + 2) << "every state redraws";
}

TEST_F(ServiceTTACalibration, AsAListItOffersTheCurvesAndSwitchesOneOnOrOff) {
  // The maximum is the number of curves minus one: no curves give -1, two give 1.
  onScreen([this] { EXPECT_FLOAT_EQ(chart_->getMax(), -1.0f) << "nothing before the first drawing"; });
  draw();
  onScreen([this] {
    const auto& tracks = chart_->getTracks();
    EXPECT_FLOAT_EQ(chart_->getMin(), 0.0f);
    EXPECT_FLOAT_EQ(chart_->getMax(), 1.0f);
    // The value is cut to an index: -0.5 becomes 0 and 1.9 becomes 1, while -1 and 2 have no curve
    // and give null.
    EXPECT_EQ(chart_->getModelForValue(-0.5f), tracks[0]) << "cut toward zero";
    EXPECT_EQ(chart_->getModelForValue(1.9f), tracks[1]);
    EXPECT_EQ(chart_->getModelForValue(-1.0f), nullptr);
    EXPECT_EQ(chart_->getModelForValue(2.0f), nullptr);
    EXPECT_STREQ(tracks[1]->getTextProvider()->getText(), "TR_TTA_SERVICE");
    EXPECT_TRUE(tracks[1]->isSelected());
    const int before = changes_.count;
    // 1.7 is cut to 1 and switches the service curve from shown to hidden; the factory curve keeps
    // its state.
    chart_->setValue(1.7f);
    EXPECT_FALSE(tracks[1]->isSelected());
    EXPECT_TRUE(tracks[0]->isSelected());
    chart_->setValue(5.0f);
    EXPECT_EQ(changes_.count, before + 2) << "an index without a curve only notifies";
    EXPECT_FLOAT_EQ(chart_->getValue(), 0.0f);
  });
  // Only a shown curve follows its table.
  const int before = changes_.count;
  // The service curve was hidden above, so its table adds no notification. The one counted comes
  // from the factory table.
  table(CUICSrcModelTTACalibration::kServiceTableId, {1.0, 2.0});
  table(CUICSrcModelTTACalibration::kFactoryTableId, {1.0, 2.0});
  EXPECT_EQ(changes_.count, before + 1);
}

TEST_F(ServiceTTACalibration, AWidgetOtherThanAPlainPanelStaysBlank) {
  table(CUICSrcModelTTACalibration::kFactoryTableId, {0.0, 1.0});
  tension(0.5f);
  // Makes the curves through the panel first, so that the blank bar graph cannot be explained by
  // missing curves.
  draw();
  onScreen([this] {
    // Same place, size and model as the panel; the kind of widget is the one difference.
    UIF::CUIFBarGraph bar(0, 0, 300, 200, chart_, 0, 0);
    drawIn(bar, *chart_->getBitmapProvider());
    EXPECT_FALSE(holds(peg::PegRect(0, 0, 299, 199), kBlack));
    EXPECT_FALSE(holds(peg::PegRect(0, 0, 299, 199), kBlue));
  });
}

TEST_F(ServiceTTACalibration, TheChartLooksAsReviewed) {
  // The tables, the tension and the position are fixed, since each of them shows in the picture.
  // The common range is -1 to 40 and the tension line stands at column 109 (15 + 0.35 x 269, cut).
  // Changing a value here needs a new reference picture.
  table(CUICSrcModelTTACalibration::kFactoryTableId, {2.0, 6.0, 12.0, 20.0, 31.0, 40.0});
  table(CUICSrcModelTTACalibration::kServiceTableId, {-1.0, 4.0, 10.0, 17.0, 24.0, 30.0});
  tension(0.35f);
  stepperAt(412);
  draw();
  onScreen([this] {
    EXPECT_TRUE(pegtest::matchesReferenceFile(screen_->drawingBuffer(), 300, 200, screen_->pitch(),
                                              vyxtest::factoryDir() + "/../tests/ui/service/uicsrc/references/tta_chart.png"));
  });
}

}  // namespace
}  // namespace tta_calibration_model_test
