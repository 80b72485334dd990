// The bobbin's counter and the two thread-break detectors, one stitch at a
// time: the count taken the short way round the counter's range with the
// step dropped at a change of direction, the length-based credit of stitches
// without rotation, and the rotation accumulator with its stopped stitches.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "sensors/ltoom3/bobbin.h"
#include "sensors/ltoom3/thread_break_detectors.h"
#include "sensors/ltoom3/lto_fixture.h"
#include "support/system_runtime.h"

namespace thread_break_detectors_test {
namespace {

using LTOOM3::CBobbin;
using LTOOM3::CRingAverager;
using LTOOM3::CTBDBrisko;
using LTOOM3::CTBDQuendal;

class Bobbin : public vyxtest::SystemRuntime {
 protected:
  // A counter of range 256 standing at `count`, taken as the last count.
  void startAt(std::int32_t count) {
    input.value = count;
    bobbin.setCounter(&input, 255);
    bobbin.synchronize();
  }
  std::int32_t moveTo(std::int32_t count) {
    input.value = count;
    return bobbin.getIncrements();
  }

  vyxtest::CBobbinInput input;
  CBobbin bobbin;
};

TEST_F(Bobbin, ADifferenceIsTakenTheShortWayRoundTheCounterWithTheStepOfADirectionChangeDropped) {
  struct SCase {
    std::int32_t last;
    std::int32_t now;
    std::int32_t increments;  // as the first reading after the start (direction forward)
  };
  constexpr std::array<SCase, 8> kCases = {{
      {250, 4, 10},     // forward across the wrap
      {4, 250, -9},     // backward across the wrap: -10, less the step of turning back
      {0, 127, 127},    // the longest way forward
      {0, 128, -127},   // exactly half the range counts backward: -128, less the step
      {255, 0, 1},      // one step across the wrap
      {0, 255, 0},      // one step back: the step of turning back only
      {100, 100, 0},    // no rotation
      {10, 30, 20},
  }};
  for (const SCase& c : kCases) {
    CBobbin fresh;
    input.value = c.last;
    fresh.setCounter(&input, 255);
    fresh.synchronize();
    input.value = c.now;
    EXPECT_EQ(fresh.getIncrements(), c.increments) << c.last << " -> " << c.now;
    EXPECT_EQ(fresh.getLastCount(), c.now);
  }
  EXPECT_EQ(bobbin.getRange(), 0);
  bobbin.setCounter(&input, 255);
  EXPECT_EQ(bobbin.getRange(), 256);
}

TEST_F(Bobbin, TheFirstCountAfterEveryChangeOfDirectionIsDropped) {
  startAt(100);
  EXPECT_EQ(moveTo(105), 5);
  EXPECT_TRUE(bobbin.getLastDirection());
  EXPECT_EQ(moveTo(102), -2);
  EXPECT_FALSE(bobbin.getLastDirection());
  EXPECT_EQ(moveTo(100), -2);
  EXPECT_EQ(moveTo(100), 0);
  EXPECT_FALSE(bobbin.getLastDirection());
  EXPECT_EQ(moveTo(104), 3);
  EXPECT_TRUE(bobbin.getLastDirection());
}

TEST_F(Bobbin, AStoredInversionTurnsTheSign) {
  bobbin.Inversed = true;
  startAt(20);
  EXPECT_EQ(moveTo(30), -9);
  EXPECT_EQ(moveTo(35), -5);
  EXPECT_EQ(moveTo(33), 1);
}

TEST_F(Bobbin, EachReadingIsTracedAtTheInfoLevel) {
  vyxtest::CLineCapture lines;
  LTOOM3::getTraceSource().setLevel(TCSI::eTraceInfo);
  startAt(250);
  (void)moveTo(4);
  LTOOM3::getTraceSource().resetLevel();
  EXPECT_TRUE(lines.has("getIncrements() -> last:250, new: 4, lastDir: 1, return: 10"));
}

// ---- the ring averager ----

TEST(RingAverager, AveragesTheLastValuesOnceItIsFull) {
  CRingAverager<4> averager;
  EXPECT_EQ(averager.getCount(), 0u);
  for (std::int32_t v : {1, 2, 3}) averager.push(v);
  EXPECT_EQ(averager.getCount(), 3u);
  EXPECT_EQ(averager.getMean(), 2u);
  for (std::int32_t v : {4, 5, 6}) averager.push(v);
  EXPECT_EQ(averager.getCount(), 4u);
  EXPECT_EQ(averager.getSum(), 18);
  EXPECT_EQ(averager.getMean(), 4u);
}

// ---- the length-based credit ----

class Quendal : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    detector.Factor = 2.0F;
    detector.Exponent = 1.0F;
  }
  CTBDQuendal detector;
};

TEST_F(Quendal, ARotationGrantsACreditOfStitchesThatGrowsWithTheLengthSewn) {
  EXPECT_FALSE(detector.detect(1, 0.0F, 3.0F, false));
  EXPECT_EQ(detector.getStitchCredit(), 6);
  for (int stitch = 1; stitch <= 6; ++stitch) {
    EXPECT_FALSE(detector.detect(0, 0.0F, 3.0F, false)) << stitch;
    EXPECT_EQ(detector.getStitchCredit(), 6 - stitch);
  }
  EXPECT_TRUE(detector.detect(0, 0.0F, 3.0F, false));
}

TEST_F(Quendal, TheLengthIsThatOfBothAxes) {
  detector.Exponent = 2.0F;
  EXPECT_FALSE(detector.detect(2, 3.0F, 4.0F, false));
  EXPECT_EQ(detector.getStitchCredit(), 50);
}

TEST_F(Quendal, DeclutchedStitchesAddUpAndCountAtTheNextSewnStitch) {
  EXPECT_FALSE(detector.detect(1, 0.0F, 3.0F, true));
  EXPECT_FALSE(detector.detect(0, 0.0F, 2.0F, true));
  EXPECT_EQ(detector.getStitchCredit(), 0);
  // The rotation of the declutched stitches counts now, with their length.
  EXPECT_FALSE(detector.detect(0, 0.0F, 1.0F, false));
  EXPECT_EQ(detector.getStitchCredit(), 12);
}

TEST_F(Quendal, AResetForgetsTheSumsButNotTheCredit) {
  EXPECT_FALSE(detector.detect(1, 0.0F, 2.0F, false));
  EXPECT_FALSE(detector.detect(1, 0.0F, 5.0F, true));
  detector.reset();
  EXPECT_EQ(detector.getStitchCredit(), 4);
  // Without the reset the declutched rotation would grant a new credit.
  EXPECT_FALSE(detector.detect(0, 0.0F, 1.0F, false));
  EXPECT_EQ(detector.getStitchCredit(), 3);
}

TEST_F(Quendal, AStoredFactorThatMakesNoNumberGrantsNoCredit) {
  detector.Factor = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(detector.detect(1, 0.0F, 3.0F, false));
  EXPECT_EQ(detector.getStitchCredit(), 0);
  EXPECT_TRUE(detector.detect(0, 0.0F, 3.0F, false));
}

TEST_F(Quendal, EachStitchIsTracedAtTheInfoLevel) {
  vyxtest::CLineCapture lines;
  LTOOM3::getTraceSource().setLevel(TCSI::eTraceInfo);
  (void)detector.detect(1, 0.0F, 3.0F, false);
  (void)detector.detect(0, 0.0F, 3.0F, true);
  LTOOM3::getTraceSource().resetLevel();
  EXPECT_TRUE(lines.has("TBDQuendal -> Inc: 1, Cnt: 6, return: 0"));
  // A declutched stitch returns before the trace.
  EXPECT_EQ(lines.lines().size(), 1u);
}

// ---- the rotation accumulator ----

class Brisko : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    detector.MaxBobbinStoppedStitches = 3;
  }
  std::vector<bool> run(const std::vector<std::pair<std::int32_t, bool>>& stitches) {
    std::vector<bool> results;
    for (const auto& [increments, declutched] : stitches) {
      results.push_back(detector.detect(increments, 0.0F, 2.0F, declutched));
    }
    return results;
  }
  CTBDBrisko detector;
};

TEST_F(Brisko, StitchesWithoutRotationAreCountedUpToTheMaximum) {
  EXPECT_EQ(run({{0, false}, {0, false}, {0, false}}), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(detector.getStoppedStitches(), 3u);
}

TEST_F(Brisko, ADeclutchedStitchNeitherCountsNorResetsTheStoppedStitches) {
  EXPECT_EQ(run({{0, false}, {0, true}, {0, false}, {0, true}, {0, false}}),
            (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(Brisko, StitchesWithoutRotationUseUpWhatTheLastStitchesTurned) {
  detector.MaxBobbinStoppedStitches = 2;
  EXPECT_FALSE(detector.detect(2, 0.0F, 2.0F, false));
  EXPECT_EQ(detector.getAverage(), 100);
  EXPECT_EQ(detector.getAccumulator(), 200);
  // Each stitch without rotation pushes a 0 into the long average and takes
  // the new average from the accumulator, while that stays above the
  // average less its share.
  std::vector<std::int32_t> accumulators;
  for (int stitch = 0; stitch < 4; ++stitch) {
    EXPECT_FALSE(detector.detect(0, 0.0F, 2.0F, false));
    accumulators.push_back(detector.getAccumulator());
  }
  EXPECT_EQ(accumulators, (std::vector<std::int32_t>{134, 84, 44, 11}));
  EXPECT_EQ(detector.getStoppedStitches(), 0u);
  EXPECT_FALSE(detector.detect(0, 0.0F, 2.0F, false));
  EXPECT_TRUE(detector.detect(0, 0.0F, 2.0F, false));
  // A rotation after stopped stitches keeps of the short sum what the
  // stopped stitches did not take.
  EXPECT_FALSE(detector.detect(1, 0.0F, 2.0F, false));
  EXPECT_EQ(detector.getAverage(), 42);
  EXPECT_EQ(detector.getAccumulator(), 300 - 2 * 42);
  EXPECT_EQ(detector.getStoppedStitches(), 0u);
}

TEST_F(Brisko, AResetForgetsTheStoppedStitchesOnly) {
  EXPECT_FALSE(detector.detect(2, 0.0F, 2.0F, false));
  EXPECT_EQ(run({{0, false}, {0, false}, {0, false}, {0, false}, {0, false}}),
            (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(detector.getStoppedStitches(), 1u);
  const std::int32_t average = detector.getAverage();
  const std::int32_t accumulator = detector.getAccumulator();
  detector.reset();
  EXPECT_EQ(detector.getStoppedStitches(), 0u);
  EXPECT_EQ(detector.getAverage(), average);
  EXPECT_EQ(detector.getAccumulator(), accumulator);
  EXPECT_EQ(run({{0, false}, {0, false}, {0, false}}), (std::vector<bool>{false, false, true}));
}

TEST_F(Brisko, EachStitchIsTracedOnEntryAndAtTheEnd) {
  vyxtest::CLineCapture lines;
  LTOOM3::getTraceSource().setLevel(TCSI::eTraceInfo);
  (void)detector.detect(0, 0.0F, 2.0F, true);
  LTOOM3::getTraceSource().resetLevel();
  ASSERT_EQ(lines.lines().size(), 2u);
  EXPECT_NE(lines.lines()[0].find("TBDBrisko -> In: 0, dX: "), std::string::npos);
  EXPECT_NE(lines.lines()[0].find(", NBC declutched: yes"), std::string::npos);
  EXPECT_TRUE(lines.has("TBDBrisko -> Inc: 0, Avg: 0, Acc: 0, Stop: 0, return: 0"));
}

}  // namespace
}  // namespace thread_break_detectors_test
