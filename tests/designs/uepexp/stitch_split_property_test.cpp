// Splitting and removing again, over many random designs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "designs/uepexp/design_builder.h"
#include "designs/uepexp/stitch_iterator.h"

namespace stitch_split_property_test {
namespace {

using vyxtest::SPoint;

// Points are copied out layer by layer, so a snapshot taken before splitting stays unchanged while
// the live lists grow and shrink.
std::vector<std::vector<SPoint>> snapshot(const UEPExp::CStopLayer* first) {
  std::vector<std::vector<SPoint>> all;
  for (const UEPExp::CStopLayer* l = first; l != nullptr; l = l->getNext()) all.push_back(vyxtest::pointsOf(*l));
  return all;
}

// The fixed seed makes all 200 rounds repeatable, and the round in the trace names a failing one.
// Every layer gets at least one entry, so the walk has a current entry to start from.
TEST(StitchSplitProperty, EveryStepFitsAfterSplittingAndRemovingRestoresTheLists) {
  std::mt19937 random(20261218);
  std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
  std::uniform_int_distribution<int> kindPick(0, 9);
  std::uniform_int_distribution<int> layerCount(1, 4);
  std::uniform_int_distribution<int> entryCount(1, 12);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<UEPExp::CStopLayer>> layers;
    const int nLayers = layerCount(random);
    for (int l = 0; l < nLayers; ++l) {
      auto layer = vyxtest::makeLayer({});
      UEPExp::CStitchCoord* last = nullptr;
      const int nEntries = entryCount(random);
      for (int e = 0; e < nEntries; ++e) {
        UEPExp::CStitchCoord* const entry = UEPExp::CStitchCoord::allocate();
        entry->x = coordinate(random);
        entry->y = coordinate(random);
        const int pick = kindPick(random);
        // Picks 0 to 5 give kind 0, so about six entries in ten are of that kind; 6, 7, 8 and 9
        // give kinds 1, 4, 6 and 7.
        entry->kind = static_cast<std::uint8_t>(pick < 6 ? 0 : pick == 6 ? 1 : pick == 7 ? 4 : pick == 8 ? 6 : 7);
        if (last == nullptr) {
          layer->setFirstEntry(entry);
        } else {
          last->next = entry;
        }
        last = entry;
      }
      // The link is a raw pointer taken before the move. It stays valid because moving the
      // unique_ptr leaves the layer where it is, and the vector keeps it alive for the whole
      // round.
      if (!layers.empty()) layers.back()->setNext(layer.get());
      layers.push_back(std::move(layer));
    }
    const auto original = snapshot(layers.front().get());
    UEPExp::CStitchIterator walk(layers.front().get());
    // Counted before splitting, as the lower bound for the number of steps: splitting may only add
    // entries.
    const std::int32_t count = walk.getCount();
    // Even rounds pass true and odd rounds false, so both settings of the flag get 100 rounds.
    walk.splitLongStitches(127, (round % 2) == 0);

    std::int8_t dx = 0, dy = 0;
    std::int32_t code = 0;
    std::int32_t steps = 0;
    float x = 0, y = 0;
    walk.current()->getPosition(x, y);
    // The cast cuts towards zero, so -3.7 starts at -3. Adding whole steps to a whole start keeps
    // the sum exact, with no float error building up over the walk.
    std::int32_t atX = static_cast<std::int32_t>(x), atY = static_cast<std::int32_t>(y);
    while (walk.nextStep(dx, dy, code)) {
      ++steps;
      // A step beyond 127 is an assertion inside nextStep; -128 would fit
      // the byte and must not appear either.
      ASSERT_GE(dx, -127);
      ASSERT_GE(dy, -127);
      atX += dx;
      atY += dy;
    }
    EXPECT_EQ(steps, walk.getCount());
    EXPECT_GE(steps, count);
    // The steps add up to the last entry's truncated position.
    const UEPExp::CStitchCoord* const lastEntry = walk.getLastEntry();
    EXPECT_EQ(atX, static_cast<std::int32_t>(lastEntry->x));
    EXPECT_EQ(atY, static_cast<std::int32_t>(lastEntry->y));

    // The points are compared exactly, floats included, so removal has to bring back the old lists
    // without moving a remaining entry.
    walk.removeHiddenEntries();
    EXPECT_EQ(snapshot(layers.front().get()), original);
  }
}

}  // namespace
}  // namespace stitch_split_property_test
