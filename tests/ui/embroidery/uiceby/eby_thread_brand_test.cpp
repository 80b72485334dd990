// The thread charts over the real design manager: reading a chart's lines
// (the lines it leaves out and why), the factory's charts, choosing a
// chart, a typed number marking its thread, a chosen thread going to the
// selected stop layer, and mapping every stop layer to its nearest thread.
#include "ui/embroidery/uiceby/eby_thread_brand.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/embroidery/uiceby/eby_designs_fixture.h"

namespace eby_thread_brand_test {
namespace {

using UICEby::CUICEbyThreadBrand;
using UICEby::SThreadChartEntry;

// ---- the chart's lines

TEST(ThreadChart, EachLineIsAThreadOrLeftOutWithItsReason) {
  // Must stand before readThreadChart() runs, because the reason for a skipped line appears only
  // in the captured trace.
  vyxtest::CLineCapture lines;
  struct SLine {
    const char* text;
    bool read;
    const char* reason;
  };
  // The rows pair up around the limits: 8 digits pass and 9 fail, a missing "#" and a non-hex "G"
  // both count as no colour, and two fields fail just as four do. The test derives line numbers
  // from a row's position, so rows may be added or moved freely.
  constexpr std::array kLines = {
      SLine{"1001,White,#FFFFFF", true, ""},
      SLine{"  1030 , Red ,#c8102e  ", true, ""},
      SLine{"12345678,Eight digits,#000000", true, ""},
      SLine{"; a remark", false, ""},
      SLine{"", false, ""},
      SLine{"123456789,Nine digits,#000000", false, "has no thread number of 1 to 8 digits"},
      SLine{"10a,Letter,#000000", false, "has no thread number of 1 to 8 digits"},
      SLine{"1040,,#FF7800", false, "has no thread name of 1 to 40 characters"},
      SLine{"1041,A name of more than forty characters all told,#FF7800", false,
            "has no thread name of 1 to 40 characters"},
      SLine{"1050,Yellow,FFDC00", false, "has no colour #RRGGBB"},
      SLine{"1051,Lemon,#FFDC0G", false, "has no colour #RRGGBB"},
      SLine{"1052,Lemon", false, "is not number, name and colour"},
      SLine{"1053,Lemon,Yellow,#FFDC00", false, "is not number, name and colour"},
  };
  std::string text;
  std::vector<SThreadChartEntry> expected;
  for (const SLine& line : kLines) text += std::string(line.text) + "\n";
  const std::vector<SThreadChartEntry> threads = UICEby::readThreadChart(text, "Test");
  // Blanks around a field are dropped and hex digits may be lower case: "  1030 , Red ,#c8102e  "
  // gives 1030, Red and c8=200, 10=16, 2e=46. The threads keep the order of their lines.
  EXPECT_EQ(threads, (std::vector<SThreadChartEntry>{{"1001", "White", 255, 255, 255},
                                                     {"1030", "Red", 200, 16, 46},
                                                     {"12345678", "Eight digits", 0, 0, 0}}));
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    // Remarks and empty lines have no reason in the table, so no trace is looked for.
    if (kLines[i].read || std::string(kLines[i].reason).empty()) continue;
    EXPECT_TRUE(lines.has("thread chart <Test>: line " + std::to_string(i + 1) + " " + kLines[i].reason +
                          "; it is left out."))
        << kLines[i].text;
  }
}

TEST(ThreadChart, TheNearestThreadIsTheFirstOfTheSmallestDistance) {
  // In squared colour differences (10, 20, 30) is 1400 from black and 35192 from grey, while (100,
  // 100, 100) is 30000 from black and 2352 from both greys. The tie shows that a later thread must
  // be strictly nearer to replace an earlier one.
  const UICEby::SThreadChart chart{"Test", {{"1", "Black", 0, 0, 0}, {"2", "Grey", 128, 128, 128}, {"3", "Grey too", 128, 128, 128}}};
  EXPECT_EQ(UICEby::nearestThread(chart, 10, 20, 30)->number, "1");
  EXPECT_EQ(UICEby::nearestThread(chart, 100, 100, 100)->number, "2") << "the first of two equals";
  // An empty chart has no nearest thread and answers null, so a caller has to check before it
  // reads the number.
  EXPECT_EQ(UICEby::nearestThread(UICEby::SThreadChart{}, 0, 0, 0), nullptr);
}

// ---- the brand over the designs

class EbyThreadBrand : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    EbyDesignsTest::SetUp();
    // The chart files have to be in place before the brand is built, since the tests use
    // getCharts() without calling loadCharts() first.
    std::filesystem::create_directories(root_->file("EBY_THREADCHARTS"));
    for (const char* chart : {"Standard.txt", "Metallic.txt"}) {
      std::filesystem::copy_file(vyxtest::factoryDir() + "/EBY_THREADCHARTS/" + chart,
                                 root_->file(std::string("EBY_THREADCHARTS/") + chart));
    }
    onWindow([this] { brand_ = std::make_unique<CUICEbyThreadBrand>(*designs_); });
  }
  // The brand was given the design manager by reference, so it goes first, on the window thread,
  // and the base tears down afterwards.
  void TearDown() override {
    onWindow([this] { brand_.reset(); });
    EbyDesignsTest::TearDown();
  }
  std::unique_ptr<CUICEbyThreadBrand> brand_;
};

// The charts are sorted by name, which fixes the indexes used by the other tests: 0 is Metallic, 1
// is Standard. A list's maximum is its last index, so 2 charts give 1 and 24 threads give 23; a
// value past the end has no model.
TEST_F(EbyThreadBrand, TheFactoryChartsAreListedByName) {
  ASSERT_EQ(brand_->getCharts().size(), 2U);
  EXPECT_EQ(brand_->getCharts()[0].name, "Metallic");
  EXPECT_EQ(brand_->getCharts()[1].name, "Standard");
  EXPECT_EQ(brand_->getCharts()[1].threads.size(), 24U);
  auto* const charts = brand_->getModelThreadCharts();
  EXPECT_FLOAT_EQ(charts->getMax(), 1.0F);
  EXPECT_STREQ(charts->getModelForValue(1)->getTextProvider()->getText(), "Standard");
  EXPECT_EQ(charts->getModelForValue(2), nullptr);
  onWindow([&] { charts->setValue(1.0F); });
  EXPECT_EQ(brand_->chart()->name, "Standard");
  EXPECT_FLOAT_EQ(brand_->getThreadList()->getMax(), 23.0F);
  EXPECT_STREQ(brand_->getThreadList()->getModelForValue(0)->getTextProvider()->getText(), "1001 White");
}

TEST_F(EbyThreadBrand, AnUnreadableChartIsLeftOut) {
  // The colour has five hex digits instead of six, so the chart's only line is left out. "Broken"
  // sorts before "Metallic" and therefore lands at index 0.
  root_->write("EBY_THREADCHARTS/Broken.txt", "1,Only,#00000\n");
  // Loading again replaces the list instead of adding to it: the result is 3 charts, not the 2 old
  // ones plus 3.
  onWindow([this] { brand_->loadCharts(); });
  ASSERT_EQ(brand_->getCharts().size(), 3U) << "a chart without a readable line is an empty chart";
  EXPECT_TRUE(brand_->getCharts()[0].threads.empty());
  EXPECT_TRUE(traced("thread chart <Broken>: line 1 has no colour #RRGGBB; it is left out."));
}

TEST_F(EbyThreadBrand, ATypedNumberMarksItsThread) {
  onWindow([this] { brand_->chooseChart(1); });
  auto* const list = brand_->getThreadList();
  struct STyped {
    const char* text;
    float selected;
  };
  // The rows depend on their order, as the mark carries over from one to the next: 9999 is unknown
  // and leaves the 5 set by 1030, and "x" leaves the 0 set by 1001.
  constexpr std::array kTyped = {STyped{"1030", 5.0F}, STyped{"9999", 5.0F}, STyped{"1001", 0.0F},
                                 STyped{"x", 0.0F}, STyped{"1091", 23.0F}};
  for (const STyped& row : kTyped) {
    SCOPED_TRACE(row.text);
    onWindow([&] { list->getModelText()->setText(row.text); });
    EXPECT_FLOAT_EQ(list->getValue(), row.selected) << "an unknown number leaves the mark";
  }
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  const UICEby::SThreadFacts before = snapshot().stopLayers[0].thread;
  // The mark stood at 23 after the last row, so 1010 really moves it, to index 2; the stop layer
  // must still hold the thread it had before.
  onWindow([&] { list->getModelText()->setText("1010"); });
  EXPECT_EQ(snapshot().stopLayers[0].thread, before) << "marking assigns nothing";
}

TEST_F(EbyThreadBrand, AChosenThreadGoesToTheSelectedStopLayer) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  onWindow([this] {
    brand_->chooseChart(1);
    designs_->selectStopLayer(1);
  });
  // Setting the list's value, unlike typing a number, assigns the thread. The layer takes over the
  // thread's colour as well as the chart name, number and thread name.
  onWindow([this] { brand_->getThreadList()->setValue(2.0F); });
  EXPECT_EQ(snapshot().stopLayers[1].thread, (UICEby::SThreadFacts{0, 0, 0, "Standard", "1010", "Black"}));
  EXPECT_NE(snapshot().stopLayers[0].thread.threadNumber, "1010") << "the other layer keeps its thread";
  // The last index is 23. A value of 99 is not clamped to it but dropped, so the list stays at 2.
  onWindow([this] { brand_->getThreadList()->setValue(99.0F); });
  EXPECT_FLOAT_EQ(brand_->getThreadList()->getValue(), 2.0F) << "a thread beyond the chart is refused";
}

TEST_F(EbyThreadBrand, MapAllGivesEachStopLayerItsNearestThread) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  // square.inf: (255, 30, 150) and (60, 120, 230).
  onWindow([this] { brand_->chooseChart(1); });
  // One action serves both runs below. It looks up the chosen chart when it executes, not when it
  // is created, so the second run maps to Metallic. No stop layer needs to be selected first.
  MMU::CRcPtr<UICI::IUIAction> map(brand_->getThreadList()->createActionMapAllDesignStopLayers());
  onWindow([&] { map->execute(0.0F); });
  ASSERT_EQ(snapshot().stopLayers.size(), 2U);
  EXPECT_EQ(snapshot().stopLayers[0].thread, (UICEby::SThreadFacts{255, 30, 150, "Standard", "1033", "Rose"}));
  EXPECT_EQ(snapshot().stopLayers[1].thread, (UICEby::SThreadFacts{60, 120, 230, "Standard", "1070", "Sky Blue"}));
  onWindow([this] { brand_->chooseChart(0); });
  onWindow([&] { map->execute(0.0F); });
  EXPECT_EQ(snapshot().stopLayers[0].thread.chartName, "Metallic");
}

}  // namespace
}  // namespace eby_thread_brand_test
