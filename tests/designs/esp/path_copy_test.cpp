// The copy of a pass that recalculates nothing: straight from the block it
// writes the records that the run table's copy writes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "designs/esp/generated_designs.h"
#include "designs/esp/path_module.h"
#include "designs/esp/recording_provider.h"

namespace {

using vyxtest::CDesignWriter;
using vyxtest::EDesignKind;
using vyxtest::SStitchRecord;
using vyxtest::SWrittenRecord;

std::vector<SWrittenRecord> copyPass(const std::vector<SStitchRecord>& input, bool fromBlock) {
  ESP::setCopyFromBlock(fromBlock);
  vyxtest::CRecordingProvider provider(input);
  ESP::calculateStitchPath(1.0f, 1.0f, 1.0f, 0.0f, &provider);
  ESP::setCopyFromBlock(true);
  return provider.output;
}

// Stitches of `step` units along X, `count` of them.
void stitchAlongX(CDesignWriter& w, int step, int count, int type = 0) {
  for (int i = 0; i < count; ++i) w.moveTo(w.x() + step, w.y() + (i % 2 == 0 ? 7 : -7), type);
}

struct SCopyCase {
  const char* name;
  std::function<std::vector<SStitchRecord>()> design;
};

const std::vector<SCopyCase>& copyCases() {
  static const std::vector<SCopyCase> cases = {
      {"running", [] { return vyxtest::generateDesign(EDesignKind::eRunning, 3, 6); }},
      {"zigzag", [] { return vyxtest::generateDesign(EDesignKind::eZigzag, 4, 6); }},
      {"rows", [] { return vyxtest::generateDesign(EDesignKind::eRows, 5, 6); }},
      {"mixed with jumps and colour changes", [] { return vyxtest::generateDesign(EDesignKind::eMixed, 6, 40); }},
      {"jumps inside runs, stops and a jump before a colour change",
       [] {
         return std::vector<SStitchRecord>{{20, 5, 0},  {20, -5, 0}, {100, 0, 1}, {120, 30, 1}, {20, 5, 0},
                                           {0, 0, 4},   {90, 0, 1},  {-20, 8, 1}, {20, 5, 0},  {15, 0, 0},
                                           {60, 60, 1}, {3, 0, 2},   {20, 5, 0},  {127, -127, 1},
                                           {0, 0, 1},   {20, 5, 0},  {0, 0, 3}};
       }},
      {"colour changes first, twice in a row and last",
       [] {
         return std::vector<SStitchRecord>{{5, 0, 2},  {20, 5, 0}, {20, -5, 0}, {10, 10, 2},
                                           {0, 0, 2},  {20, 5, 0}, {-30, 0, 0}, {40, 2, 2}};
       }},
      {"zero moves first, inside a run and in a row",
       [] {
         return std::vector<SStitchRecord>{{0, 0, 0},  {20, 5, 0}, {0, 0, 0}, {20, -5, 0}, {0, 0, 0},
                                           {0, 0, 0},  {20, 5, 0}, {1, 0, 0}, {0, 1, 0},  {0, 0, 1},
                                           {20, 5, 0}, {0, 0, 0},  {0, 0, 3}};
       }},
      {"missing points at 3000 mm and beyond",
       [] {
         CDesignWriter w;
         stitchAlongX(w, 30, 10);
         stitchAlongX(w, 120, 248);  // over X = 30000 units
         stitchAlongX(w, 25, 12);
         stitchAlongX(w, -120, 8);
         stitchAlongX(w, -127, 260);
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"points beyond the range of 3400 mm",
       [] {
         CDesignWriter w;
         stitchAlongX(w, -30, 10);
         stitchAlongX(w, -120, 290);  // below X = -34005 units
         stitchAlongX(w, -25, 12);
         w.moveTo(w.x() + 40, w.y() + 10, 2);
         stitchAlongX(w, 127, 300);
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"a run that begins on the point it starts from",
       [] {
         // A colour change just inside the range, a stitch away from it,
         // one just outside the range (it sets no target, so the output
         // goes back to the first), and back there: the next run's first
         // point is where the output stands.
         CDesignWriter w;
         stitchAlongX(w, -120, 283);
         w.moveTo(-34004, w.y(), 2);
         w.moveTo(-34000, w.y());
         w.moveTo(-34006, w.y(), 2);
         w.moveTo(-34004, w.y());
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"runs longer than a block and than the run table",
       [] {
         CDesignWriter w;
         std::mt19937 random(9);
         vyxtest::addRunning(w, random, 7000, 0.5);
         w.jumpTo(w.x() + 200, w.y() - 150);
         vyxtest::addZigzag(w, 1600, 40, 5);
         w.end();
         return w.records;
       }},
      {"no end record, a last move",
       [] { return std::vector<SStitchRecord>{{20, 5, 0}, {20, -5, 0}, {100, 20, 1}, {20, 5, 0}}; }},
      {"no end record, a last zero move",
       [] { return std::vector<SStitchRecord>{{20, 5, 0}, {20, -5, 0}, {0, 0, 0}}; }},
      {"records after the end record", [] { return std::vector<SStitchRecord>{{20, 5, 0}, {0, 0, 3}, {20, 5, 0}}; }},
      {"no records", [] { return std::vector<SStitchRecord>{}; }},
  };
  return cases;
}

TEST(PathCopy, StraightFromTheBlockItWritesWhatTheRunTableCopyWrites) {
  for (const SCopyCase& c : copyCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<SStitchRecord> input = c.design();
    const std::vector<SWrittenRecord> throughTable = copyPass(input, false);
    const std::vector<SWrittenRecord> fromBlock = copyPass(input, true);
    ASSERT_FALSE(throughTable.empty());
    EXPECT_EQ(fromBlock.size(), throughTable.size());
    for (std::size_t i = 0; i < std::min(fromBlock.size(), throughTable.size()); ++i) {
      ASSERT_EQ(fromBlock[i], throughTable[i]) << "record " << i;
    }
  }
}

TEST(PathCopy, StraightFromTheBlockSeededDesignsComeBackTheSame) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<SStitchRecord> input = vyxtest::generateDesign(EDesignKind::eMixed, seed, 1 + seed % 9);
    EXPECT_EQ(copyPass(input, true), copyPass(input, false));
  }
}

TEST(PathCopy, TheLeastSquareNotBelowALengthSeparatesTheShorterDistancesExactly) {
  constexpr std::array<float, 6> lengths{0.09f, 0.1f, 1.0f, 3.0f, 1e-20f, 3400.5f};
  for (float length : lengths) {
    SCOPED_TRACE(length);
    const float square = ESP::leastSquareNotBelow(length);
    EXPECT_GE(std::sqrt(square), length);
    EXPECT_LT(std::sqrt(std::nextafter(square, 0.0f)), length);
  }
  // Without a positive length no distance is below it; every finite one is
  // below infinity.
  for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(ESP::leastSquareNotBelow(length), 0.0f);
  }
  EXPECT_EQ(ESP::leastSquareNotBelow(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

}  // namespace
