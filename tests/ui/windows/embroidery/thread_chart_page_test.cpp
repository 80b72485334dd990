// The thread chart page (22) over the factory's two charts: the chart
// arrows stop at the first and the last chart, a thread row (and the colour
// picture) shows the colour layers, with a design loaded or none, the
// chart's name maps every layer and escapes, the keypad types a number that
// marks its thread and keeps it when closed; the screens against their
// reviewed pictures.
#include "ui/windows/embroidery/thread_chart_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_thread_brand.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace thread_chart_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;

constexpr std::size_t kChartCard = 13;
constexpr std::pair<int, int> kChartBack{29 + 25, 10 + 25};
constexpr std::pair<int, int> kChartOn{420 + 25, 10 + 25};
constexpr std::pair<int, int> kKeypadButton{420 + 25, 74 + 25};
// The keypad's deck at 270, 62.
constexpr int kPadX = 270;
constexpr int kPadY = 62;

class EbyThreadChartPage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    std::filesystem::create_directories(root_->file("EBY_THREADCHARTS"));
    for (const char* chart : {"Standard.txt", "Metallic.txt"}) {
      std::filesystem::copy_file(vyxtest::factoryDir() + "/EBY_THREADCHARTS/" + chart,
                                 root_->file(std::string("EBY_THREADCHARTS/") + chart));
    }
    onWindow([&] { win_->getThreadBrand()->loadCharts(); });
    build();
    showPage(22);
  }
  void press(std::pair<int, int> at) { touch(at.first, at.second); }
  // A key of the keypad by its place on the pad.
  void key(int x, int y) { touch(kPadX + x + 20, kPadY + y + 18); }
  float chart() {
    float value = -1.0f;
    onWindow([&] { value = win_->getThreadBrand()->getModelThreadCharts()->getValue(); });
    return value;
  }
  float thread() {
    float value = -2.0f;
    onWindow([&] { value = win_->getThreadBrand()->getThreadList()->getValue(); });
    return value;
  }
  std::string typed() {
    std::string text;
    onWindow([&] { text = win_->getThreadBrand()->getThreadList()->getModelText()->getText(); });
    return text;
  }
  float page() {
    float value = -1.0f;
    onWindow([&] { value = app_->getControl()->getValue(); });
    return value;
  }
  // The keypad deck's card: 0 the empty one, 1 the keypad.
  int keypadCard() {
    int card = -1;
    onWindow([&] {
      UIF::CUIFCardDeck* page = firstDeckIn(cardOf(mainDeck(), kChartCard));
      UIF::CUIFCardDeck* keypad = firstDeckIn(cardOf(page, 0));
      ASSERT_NE(keypad, nullptr);
      card = static_cast<int>(keypad->getValueModel()->getValue() - keypad->getValueModel()->getMin());
    });
    return card;
  }
};

// Metallic, then Standard (by name).
TEST_F(EbyThreadChartPage, TheChartArrowsStopAtTheFirstAndTheLastChart) {
  struct SStep {
    std::pair<int, int> arrow;
    float chart;
  };
  const SStep steps[] = {{kChartBack, 0.0f}, {kChartOn, 1.0f}, {kChartOn, 1.0f}, {kChartBack, 0.0f}, {kChartBack, 0.0f}};
  ASSERT_EQ(chart(), 0.0f);
  for (const SStep& s : steps) {
    press(s.arrow);
    EXPECT_EQ(chart(), s.chart);
  }
}

TEST_F(EbyThreadChartPage, AThreadRowShowsTheColourLayersAlsoWithNoDesign) {
  touch(83 + 165, 73 + 37 + 18);
  EXPECT_EQ(page(), 30.0f);
  EXPECT_EQ(thread(), 1.0f) << "the second row's thread";
  showPage(22);
  touch(6 + 25, 95 + 50);
  EXPECT_EQ(page(), 30.0f) << "the colour picture";
}

TEST_F(EbyThreadChartPage, TheChartsNameMapsEveryLayerAndEscapes) {
  load("EBY_PC_CARD/D01.EXP");
  post(new UICEby::evUICEbyChangeThreadBrand());
  settle();
  ASSERT_EQ(state(), "changeThreadBrand");
  touch(83 + 165, 14 + 21);
  EXPECT_EQ(state(), "editDesign");
  onWindow([&] { win_->getCombinedDesign()->refresh(); });
  settle();
  onWindow([&] {
    const auto& layers = win_->getCombinedDesign()->getSnapshot().stopLayers;
    ASSERT_FALSE(layers.empty());
    for (const auto& layer : layers) EXPECT_EQ(layer.thread.chartName, "Metallic");
  });
}

TEST_F(EbyThreadChartPage, ATypedNumberMarksItsThreadAndClosingTheKeypadKeepsIt) {
  press(kKeypadButton);
  ASSERT_EQ(keypadCard(), 1);
  // 5002, Silver, the second thread of the metallic chart; the 8 taken
  // back on the way.
  struct SKey {
    int x;
    int y;
    const char* typed;
  };
  const SKey keys[] = {{55, 87, "5"}, {55, 165, "50"}, {55, 165, "500"}, {55, 126, "5008"}, {100, 8, "500"},
                       {55, 48, "5002"}};
  for (const SKey& k : keys) {
    key(k.x, k.y);
    EXPECT_EQ(typed(), k.typed);
  }
  EXPECT_EQ(thread(), 1.0f);
  EXPECT_TRUE(screenMatches("emb_p22_marked.png")) << "5002 Silver is the marked row";
  touch(kPadX + 150 + 25, kPadY + 11 + 25);
  EXPECT_EQ(keypadCard(), 0);
  EXPECT_EQ(typed(), "5002");
  press(kKeypadButton);
  key(10, 9);
  EXPECT_EQ(typed(), "") << "the number's display clears it";
}

TEST_F(EbyThreadChartPage, TheScreensLookAsReviewed) {
  EXPECT_TRUE(screenMatches("emb_p22.png"));
  press(kKeypadButton);
  key(55, 165);
  EXPECT_TRUE(screenMatches("emb_p22_keypad.png"));
}

}  // namespace
}  // namespace thread_chart_page_test
