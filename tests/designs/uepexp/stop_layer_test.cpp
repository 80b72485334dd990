/*
 * Checks a stop layer's thread data, extent, copying, thread comparison and release of its stitch
 * entries. Layers are either made empty, to see the defaults, or built from a list of points that
 * becomes a chain of entries. The entries come from a pool shared by the layers, so clearing is
 * checked through the pool's count as well as through the layer itself.
 */
#include "designs/uepexp/stop_layer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "designs/uepexp/design_builder.h"

namespace stop_layer_test {
namespace {

using vyxtest::makeLayer;
using vyxtest::SPoint;

TEST(StopLayer, StartsWithTheDefaultThread) {
  UEPExp::CStopLayer layer;
  UEPI::IThreadData* const thread = layer.getThreadData();
  EXPECT_EQ(thread->getRed(), 0);
  EXPECT_EQ(thread->getGreen(), 0);
  EXPECT_EQ(thread->getBlue(), 0);
  EXPECT_EQ(thread->getChartName(), "Default");
  EXPECT_EQ(thread->getThreadNumber(), "");
  EXPECT_EQ(thread->getThreadName(), "");
  EXPECT_EQ(layer.getFirstEntry(), nullptr);
  EXPECT_TRUE(layer.getExtent(false).isEmpty());
}

TEST(StopLayer, TheExtentCountsStitchesOnlyWhenAsked) {
  // Only the second and third points count as stitches. The first and last have a kind other than
  // 0, and the fourth has false as its last value.
  auto layer = makeLayer({{5.9f, -3.2f, 1}, {10, 10}, {-20.7f, 4}, {12, 30, 0, false}, {0, -8, 4}});
  const UEPI::CDesignRect all = layer->getExtent(false);
  // The rectangle takes left, top, right, bottom, with top the larger y. Coordinates are cut
  // towards zero, so -20.7 gives -20; rounding would give -21.
  EXPECT_EQ(all, UEPI::CDesignRect(-20, 30, 12, -8));
  const UEPI::CDesignRect stitches = layer->getExtent(true);
  EXPECT_EQ(stitches, UEPI::CDesignRect(-20, 10, 10, 4));
}

TEST(StopLayer, ACopyHasTheSameThreadAndItsOwnChainOfEqualEntries) {
  auto layer = makeLayer({{1, 2}, {3, 4, 1, false}, {5, 6, 5}});
  layer->setRed(10);
  layer->setGreen(20);
  layer->setBlue(30);
  layer->setChartName("Chart");
  layer->setThreadNumber("1234");
  layer->setThreadName("Blue sky");
  const std::unique_ptr<UEPExp::CStopLayer> copy(layer->copy());
  EXPECT_EQ(vyxtest::pointsOf(*copy), vyxtest::pointsOf(*layer));
  // Equal points at a different address show that the entries were duplicated. A shared chain
  // would be changed or given back through either layer.
  EXPECT_NE(copy->getFirstEntry(), layer->getFirstEntry());
  EXPECT_EQ(copy->getRed(), 10);
  EXPECT_EQ(copy->getGreen(), 20);
  EXPECT_EQ(copy->getBlue(), 30);
  EXPECT_EQ(copy->getChartName(), "Chart");
  EXPECT_EQ(copy->getThreadNumber(), "1234");
  EXPECT_EQ(copy->getThreadName(), "Blue sky");
  EXPECT_EQ(copy->getNext(), nullptr);
}

TEST(StopLayer, SameThreadComparesColourChartAndNumber) {
  struct SCase {
    const char* change;
    void (*apply)(UEPExp::CStopLayer&);
    bool same;
  };
  // Each change is made to one of two otherwise default layers, so a single field differs per
  // case. The thread name is the one difference that leaves the threads the same.
  const std::array<SCase, 6> cases = {{
      {"red", [](UEPExp::CStopLayer& l) { l.setRed(1); }, false},
      {"green", [](UEPExp::CStopLayer& l) { l.setGreen(1); }, false},
      {"blue", [](UEPExp::CStopLayer& l) { l.setBlue(1); }, false},
      {"chart", [](UEPExp::CStopLayer& l) { l.setChartName("Other"); }, false},
      {"number", [](UEPExp::CStopLayer& l) { l.setThreadNumber("7"); }, false},
      {"name", [](UEPExp::CStopLayer& l) { l.setThreadName("Other"); }, true},
  }};
  for (const SCase& c : cases) {
    UEPExp::CStopLayer one;
    UEPExp::CStopLayer other;
    c.apply(other);
    EXPECT_EQ(one.hasSameThread(other), c.same) << c.change;
  }
}

TEST(StopLayer, ClearGivesEveryEntryBack) {
  // The pool may already hold entries in use, so the counts are compared with this starting value
  // and not with 0.
  const std::size_t before = UEPExp::CStitchCoord::getPool().getUsedCount();
  auto layer = makeLayer({{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(UEPExp::CStitchCoord::getPool().getUsedCount(), before + 3);
  EXPECT_EQ(layer->getStitchIterator().get()->getCount(), 3);
  layer->clear();
  EXPECT_EQ(layer->getFirstEntry(), nullptr);
  EXPECT_EQ(UEPExp::CStitchCoord::getPool().getUsedCount(), before);
}

}  // namespace
}  // namespace stop_layer_test
