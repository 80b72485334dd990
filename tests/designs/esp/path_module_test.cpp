// The path calculation module with a recording provider in place of the
// stitch processor: writer, parameters, reader, runs and regenerations.
#include "designs/esp/path_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "designs/esp/recording_provider.h"
#include "support/assertion_catcher.h"

namespace path_module_test {
namespace {

using vyxtest::CRecordingProvider;
using vyxtest::SStitchRecord;
using vyxtest::SWrittenRecord;
using Records = std::vector<SWrittenRecord>;

// A module state for one provider at the given factors, as the entry leaves
// it after its set-up.
void setUp(CRecordingProvider& provider, float scale = 1.0f, float lengthFactor = 1.0f, float maximumLength = 0.0f) {
  ESP::resetPathState(&provider);
  ESP::setParameters(scale, scale, lengthFactor, maximumLength);
}

// Takes one more record so that the writer hands over the one it holds.
void flushWriter() { ESP::takeRecord(0, 0, 0); }

Records run(const std::vector<SStitchRecord>& input, float scaleX = 1.0f, float scaleY = 1.0f,
            float lengthFactor = 1.0f, float maximumLength = 0.0f) {
  CRecordingProvider provider(input);
  ESP::calculateStitchPath(scaleX, scaleY, lengthFactor, maximumLength, &provider);
  return provider.output;
}

// --- writer and moves

struct SMoveCase {
  float x, y;
  bool forceJump;
  Records written;
};

TEST(PathWriter, MovesAreCutIntoEqualStepsOfAtMost127Units) {
  const std::array<SMoveCase, 7> cases{{
      {300, 0, false, {{100, 0, 1}, {100, 0, 1}, {100, 0, 0}}},
      {100, 0, false, {{100, 0, 0}}},
      {128, -5, false, {{64, -3, 1}, {64, -2, 0}}},
      {127, 0, false, {{127, 0, 0}}},
      {0, -127, false, {{0, -127, 0}}},
      {300, 0, true, {{100, 0, 1}, {100, 0, 1}, {100, 0, 1}}},
      {50, 20, true, {{50, 20, 1}}},
  }};
  for (const SMoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.forceJump ? " forced" : ""));
    CRecordingProvider provider;
    setUp(provider);
    ESP::pathState().forceJump = c.forceJump;
    ESP::moveTo(c.x, c.y);
    EXPECT_FALSE(ESP::pathState().forceJump);
    flushWriter();
    EXPECT_EQ(provider.output, c.written);
    EXPECT_EQ(ESP::pathState().outputX, static_cast<std::int32_t>(c.x));
    EXPECT_EQ(ESP::pathState().outputY, static_cast<std::int32_t>(c.y));
  }
}

TEST(PathWriter, RoundsHalfAwayFromZero) {
  const std::array<std::pair<float, float>, 9> cases{{
      {0.5f, 1.0f}, {-0.5f, -1.0f}, {1.49f, 1.0f}, {-1.49f, -1.0f}, {2.5f, 3.0f},
      {-2.5f, -3.0f}, {0.0f, 0.0f}, {-0.2f, 0.0f}, {126.6f, 127.0f},
  }};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(ESP::roundHalfAway(value), rounded) << value;
}

TEST(PathWriter, WritesOneRecordBehindAndCodesGoWithAZeroMove) {
  CRecordingProvider provider;
  setUp(provider);
  ESP::moveTo(30, 0);
  EXPECT_TRUE(provider.output.empty());
  ESP::pathState().nextCodes = {ESP::eCodeZeroLength, ESP::eCodeColourChange, 0, 0, 0};
  ESP::moveTo(500, 500);  // codes waiting: a record that does not move
  EXPECT_EQ(provider.output, (Records{{30, 0, 0}}));
  EXPECT_EQ(ESP::pathState().outputX, 30);
  flushWriter();
  EXPECT_EQ(provider.output, (Records{{30, 0, 0}, {0, 0, 2}}));
}

TEST(PathWriter, RecordsAfterTheEndMarkersAreDropped) {
  CRecordingProvider provider;
  setUp(provider);
  ESP::takeRecord(10, 0, 0);
  ESP::pathState().nextCodes = {ESP::eCodeInputEndFirst, ESP::eCodeInputEndSecond, ESP::eCodeZeroLength, 0, 0};
  ESP::takeRecord(0, 0, 0);
  ESP::pathState().nextCodes = {};
  ESP::takeRecord(5, 0, 0);
  ESP::takeRecord(6, 0, 1);
  ESP::takeRecord(7, 0, 0);
  EXPECT_EQ(provider.output, (Records{{10, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(ESP::pathState().writerState, ESP::eWriterClosed);
}

TEST(PathWriter, InternalCodesAndTheInputsEndCodeAreNotWritten) {
  CRecordingProvider provider;
  setUp(provider);
  ESP::pathState().nextCodes = {ESP::eCodeEnd, ESP::eCodeRunMarker, 96, 97, ESP::eCodeZeroLength};
  ESP::takeRecord(0, 0, 0);
  ESP::pathState().nextCodes = {static_cast<std::int8_t>(-56), 0, 0, 0, 0};
  ESP::takeRecord(1, 0, 0);
  flushWriter();
  EXPECT_EQ(provider.output, (Records{{0, 0, 0}, {1, 0, 200}}));
}

// --- parameters

struct SParameterCase {
  float scaleX, scaleY, lengthFactor, maximumLength;
  float wantScaleX, wantScaleY, wantLengthFactor, wantMaximumLength;
  bool given, recalculation;
};

TEST(PathParameters, ClampsFactorsAndChoosesTheMaximumLength) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<SParameterCase, 14> cases{{
      {1, 1, 1, 0, 1, 1, 1, 12.2f, false, false},
      {1, 1, 1, 5, 1.01f, 1.01f, 1, 5, true, true},
      {3.5f, 1, 1, 0, 1, 1, 1, 12.2f, false, false},
      {0.005f, 2, 1, 0, 1, 2, 1, 12.2f, false, true},
      {1, 1, 0.05f, 0, 1, 1, 0.1f, 12.2f, false, true},
      {1, 1, 5, 0, 1, 1, 4, 12.2f, false, true},
      {3, 0.01f, 1, 0, 3, 0.01f, 1, 12.2f, false, true},
      {nan, 1, 1, 0, 1, 1, 1, 12.2f, false, false},
      {1, 1, nan, 0, 1, 1, 1, 12.2f, false, false},
      {2, 2, 1, -3, 2, 2, 1, 12.2f, false, true},
      // A given maximum length is at least 1 mm.
      {2, 2, 1, 1e-9f, 2, 2, 1, 1, true, true},
      {1, 1, 1, 0.5f, 1.01f, 1.01f, 1, 1, true, true},
      {2, 2, 1, 1.5f, 2, 2, 1, 1.5f, true, true},
      {2, 2, 1, nan, 2, 2, 1, 12.2f, false, true},
  }};
  for (const SParameterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.scaleY << " " << c.lengthFactor << " " << c.maximumLength);
    CRecordingProvider provider;
    ESP::resetPathState(&provider);
    ESP::setParameters(c.scaleX, c.scaleY, c.lengthFactor, c.maximumLength);
    const ESP::PathState& s = ESP::pathState();
    EXPECT_FLOAT_EQ(s.scaleX, c.wantScaleX);
    EXPECT_FLOAT_EQ(s.scaleY, c.wantScaleY);
    EXPECT_FLOAT_EQ(s.averageScale, (c.wantScaleX + c.wantScaleY) / 2.0f);
    EXPECT_FLOAT_EQ(s.lengthFactor, c.wantLengthFactor);
    EXPECT_FLOAT_EQ(s.maximumLength, c.wantMaximumLength);
    EXPECT_EQ(s.maximumLengthGiven, c.given);
    EXPECT_EQ(s.recalculationWanted, c.recalculation);
    EXPECT_EQ(s.geometryChanged, c.recalculation);
    EXPECT_FLOAT_EQ(s.maximumStep, 127.0f);
    EXPECT_FLOAT_EQ(s.stepDivisor, 127.0f);
  }
}

// --- reader

TEST(PathReader, DeliversAbsolutePointsAndMarksTheEnd) {
  CRecordingProvider provider({{30, 0, 0}, {0, 0, 0}, {-10, 5, 1}});
  setUp(provider);
  const ESP::SPathPoint first = ESP::readInputPoint();
  EXPECT_EQ(first.x, 30.0f);
  EXPECT_EQ(ESP::pathState().currentCodes, (ESP::TPointCodes{}));
  ESP::readInputPoint();
  EXPECT_EQ(ESP::pathState().currentCodes, (ESP::TPointCodes{ESP::eCodeZeroLength, 0, 0, 0, 0}));
  const ESP::SPathPoint third = ESP::readInputPoint();
  EXPECT_EQ(third.x, 20.0f);
  EXPECT_EQ(third.y, 5.0f);
  EXPECT_EQ(ESP::pathState().currentCodes, (ESP::TPointCodes{ESP::eCodeJump, 0, 0, 0, 0}));
  EXPECT_FALSE(ESP::pathState().inputEnded);
  // A last move that is not zero: one more zero-length point carries the end.
  const ESP::SPathPoint end = ESP::readInputPoint();
  EXPECT_EQ(end.x, 20.0f);
  EXPECT_EQ(ESP::pathState().currentCodes,
            (ESP::TPointCodes{ESP::eCodeInputEndFirst, ESP::eCodeInputEndSecond, ESP::eCodeZeroLength, 0, 0}));
  EXPECT_TRUE(ESP::pathState().inputEnded);
}

TEST(PathReader, AZeroLastMoveCarriesTheEndMarkersItself) {
  CRecordingProvider provider({{30, 0, 0}, {0, 0, 3}});
  setUp(provider);
  ESP::readInputPoint();
  ESP::readInputPoint();
  EXPECT_EQ(ESP::pathState().currentCodes,
            (ESP::TPointCodes{ESP::eCodeEnd, ESP::eCodeInputEndFirst, ESP::eCodeInputEndSecond, ESP::eCodeZeroLength, 0}));
  EXPECT_TRUE(ESP::pathState().inputEnded);
}

TEST(PathReader, ACodedPointIsStoredTwiceInTheBlock) {
  CRecordingProvider provider({{30, 0, 0}, {20, 0, 2}, {0, 0, 3}});
  setUp(provider);
  ESP::readInputBlock();
  const ESP::PathState& s = ESP::pathState();
  ASSERT_EQ(s.blockSize, 7);
  EXPECT_EQ(s.blockX[1], 31000.0f);
  EXPECT_EQ(s.blockCodes[2], (ESP::TPointCodes{ESP::eCodeZeroLength, 0, 0, 0, 0}));
  EXPECT_EQ(s.blockX[3], 3.0f);
  // The colour change: a plain point, then the codes on a zero-length copy.
  EXPECT_EQ(s.blockX[4], 5.0f);
  EXPECT_EQ(s.blockCodes[4], (ESP::TPointCodes{}));
  EXPECT_EQ(s.blockX[5], 5.0f);
  EXPECT_EQ(s.blockCodes[5], (ESP::TPointCodes{ESP::eCodeColourChange, ESP::eCodeZeroLength, ESP::eCodeRunMarker, 0, 0}));
  EXPECT_EQ(s.blockCodes[6], (ESP::TPointCodes{ESP::eCodeZeroLength, 0, 0, 0, 0}));
  EXPECT_EQ(s.blockCodes[7], (ESP::TPointCodes{ESP::eCodeEnd, ESP::eCodeInputEndFirst, ESP::eCodeInputEndSecond,
                                                ESP::eCodeZeroLength, ESP::eCodeRunMarker}));
}

// --- whole passes

TEST(PathModule, AtScaleOneRunningStitchesColourChangesAndStopsComeBackRecordForRecord) {
  const std::vector<SStitchRecord> input{
      {30, 0, 0}, {30, 0, 0}, {30, 0, 0}, {0, 30, 0}, {0, 30, 0}, {20, 10, 2}, {-30, 0, 0},
      {-30, 0, 0}, {0, 0, 0}, {10, 0, 4}, {60, 60, 1}, {20, 0, 0}, {20, -5, 0}, {0, 0, 3},
  };
  const Records expected{
      {30, 0, 0}, {30, 0, 0}, {30, 0, 0}, {0, 30, 0}, {0, 30, 0}, {20, 10, 2}, {-30, 0, 0},
      {-30, 0, 0}, {0, 0, 0}, {10, 0, 0}, {60, 60, 88}, {20, 0, 0}, {20, -5, 0}, {0, 0, 3},
  };
  EXPECT_EQ(run(input), expected);
}

TEST(PathModule, AnInputWithoutEndRecordEndsWithOneEndRecord) {
  EXPECT_EQ(run({{30, 0, 0}, {40, 0, 0}}), (Records{{30, 0, 0}, {40, 0, 0}, {0, 0, 3}}));
  EXPECT_EQ(run({}), (Records{{0, 0, 3}}));
}

TEST(PathModule, TheLastRecordIsWrittenWhenItMovesOrCarriesACode) {
  // The record that takes the end markers is written only when a later one
  // follows; a last record that neither moves nor carries a code of its own
  // (a zero stitch, a zero jump) is that record and leaves the path as it is.
  struct SCase {
    SStitchRecord last;
    Records tail;
  };
  const std::array<SCase, 6> cases{{
      {{0, 0, 1}, {}},
      {{0, 0, 0}, {}},
      {{0, 0, 3}, {}},
      {{20, 0, 1}, {{20, 0, 1}}},
      {{20, 0, 0}, {{20, 0, 0}}},
      {{0, 0, 2}, {{0, 0, 2}}},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.last.dx << ", " << c.last.dy << " type " << c.last.type);
    Records expected{{30, 0, 0}, {30, 0, 0}};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    expected.push_back({0, 0, 3});
    EXPECT_EQ(run({{30, 0, 0}, {30, 0, 0}, c.last}), expected);
  }
}

TEST(PathModule, AColourChangeMovesThereAsJumpsAndItsRecordCarriesTheCode) {
  // Nothing was emitted before the colour change: the output moves there.
  EXPECT_EQ(run({{100, 0, 2}, {30, 0, 0}, {0, 0, 3}}, 2.0f, 2.0f),
            (Records{{100, 0, 1}, {100, 0, 2}, {60, 0, 0}, {0, 0, 3}}));
}

TEST(PathModule, AColourChangeAsTheLastRecordIsWritten) {
  EXPECT_EQ(run({{30, 0, 0}, {30, 0, 0}, {0, 0, 2}}, 2.0f, 2.0f),
            (Records{{60, 0, 0}, {60, 0, 0}, {0, 0, 2}, {0, 0, 3}}));
}

TEST(PathModule, AJumpBeforeAColourChangeIsWrittenFirst) {
  EXPECT_EQ(run({{30, 0, 0}, {30, 0, 0}, {50, 20, 1}, {0, 0, 2}, {30, 0, 0}, {0, 0, 3}}),
            (Records{{30, 0, 0}, {30, 0, 0}, {50, 20, 1}, {0, 0, 2}, {30, 0, 0}, {0, 0, 3}}));
}

TEST(PathModule, AJumpInsideARunIsPassedOver) {
  // Up to 127 units the way to the next stitch is one stitch.
  EXPECT_EQ(run({{30, 0, 0}, {30, 0, 0}, {50, 0, 1}, {40, 0, 0}, {30, 0, 0}, {0, 0, 3}}),
            (Records{{30, 0, 0}, {30, 0, 0}, {90, 0, 0}, {30, 0, 0}, {0, 0, 3}}));
  // Beyond, jumps and one stitch.
  EXPECT_EQ(run({{30, 0, 0}, {30, 0, 0}, {100, 0, 1}, {100, 0, 0}, {30, 0, 0}, {0, 0, 3}}),
            (Records{{30, 0, 0}, {30, 0, 0}, {100, 0, 1}, {100, 0, 0}, {30, 0, 0}, {0, 0, 3}}));
}

TEST(PathModule, ARepeatRunIsCopiedAtScaleOneWhateverTheLengthFactor) {
  std::vector<SStitchRecord> input{{20, 0, 0}, {30, 0, 0}};
  for (int i = 0; i < 8; ++i) input.push_back({i % 2 == 0 ? -30 : 30, 0, 0});
  input.push_back({0, 25, 0});
  input.push_back({0, 0, 3});
  Records expected;
  for (std::size_t i = 0; i + 1 < input.size(); ++i) expected.push_back({input[i].dx, input[i].dy, 0});
  expected.push_back({0, 0, 3});
  EXPECT_EQ(run(input, 1.0f, 1.0f, 2.0f), expected);
}

TEST(PathModule, ASecondPassWhileOneRunsIsAnAssertion) {
  struct CReentrantProvider final : ESP::IEspDataProvider {
    bool getNextStitch(int&, int&, int codes[5]) override {
      CRecordingProvider inner;
      ESP::calculateStitchPath(1, 1, 1, 0, &inner);
      codes[0] = 3;
      return false;
    }
    void addStitch(const int&, const int&, const int&) override {}
  } reentrant;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { ESP::calculateStitchPath(1, 1, 1, 0, &reentrant); }),
            "esp/defaultconfig/pathstate");
  // The pass that was running is over: the next one runs.
  EXPECT_EQ(run({{10, 0, 0}, {10, 5, 0}, {0, 0, 3}}), (Records{{10, 0, 0}, {10, 5, 0}, {0, 0, 3}}));
}

// --- runs

TEST(PathRuns, AStitchShorterThanTheZeroStitchEndsItsRun) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  ESP::PathState& s = ESP::pathState();
  const std::array<float, 7> xs{0.0f, 3.0f, 6.0f, 9.0f, 9.05f, 12.0f, 15.0f};
  for (std::size_t i = 0; i < xs.size(); ++i) {
    s.blockX[i + 1] = xs[i];
    s.blockY[i + 1] = 0.0f;
  }
  s.blockCodes[8] = {ESP::eCodeZeroLength, 0, 0, 0, 0};
  s.blockSize = 8;
  s.cursor = 1;
  s.lastPoint = {ESP::kMissing, ESP::kMissing};
  // The short stitch is handed back: the run is 0 to 9 mm.
  EXPECT_EQ(ESP::collectRun(8, true), 4);
  EXPECT_TRUE(s.runningRun);
  EXPECT_EQ(s.cursor, 5);
  // Starting from 9 mm, it ends the next run at its second entry.
  s.lastPoint = {18.0f, 0.0f};
  EXPECT_EQ(ESP::collectRun(8, true), 2);
  EXPECT_TRUE(s.runFinished);
  EXPECT_EQ(s.cursor, 6);
}

TEST(PathRuns, DirectionAngleCoversBothAxesAndEveryQuadrant) {
  constexpr float pi = 3.14159265f;
  struct SCase {
    float x2, y2, angle;
  };
  const std::array<SCase, 9> cases{{
      {0, 0, 0},
      {2, 0, 0},
      {0, 2, pi / 2},
      {-2, 0, pi},
      {0, -2, 3 * pi / 2},
      {1, 1, pi / 4},
      {-1, 1, 3 * pi / 4},
      {-1, -1, 5 * pi / 4},
      {1, -1, 7 * pi / 4},
  }};
  for (const SCase& c : cases) {
    EXPECT_NEAR(ESP::directionAngle(1, 1, 1 + c.x2, 1 + c.y2), c.angle, 1e-5) << c.x2 << ", " << c.y2;
  }
  EXPECT_FLOAT_EQ(ESP::pointDistance(1, 1, 4, 5), 5.0f);
}

// --- zigzag stitches split at the maximum length

// Positions in 0.1 mm that the records reach, from the start.
std::vector<int> positionsAlongX(const Records& records) {
  std::vector<int> at;
  int x = 0;
  for (const SWrittenRecord& r : records) at.push_back(x += r.dx);
  return at;
}

TEST(PathZigzagSplit, ATwentyMillimetreStitchAtMaximumEightIsCutInThree) {
  CRecordingProvider provider;
  setUp(provider, 1.0f, 1.0f, 8.0f);
  ESP::emitPoint(0, 0);
  ESP::emitZigzagStitch(0, 0, 20, 0, 2);
  flushWriter();
  // Pieces of 20 / 3 mm; with the stagger 0.05 the cuts lie at 6.33 and 13.0 mm.
  EXPECT_EQ(positionsAlongX(provider.output), (std::vector<int>{0, 63, 130, 200}));
}

TEST(PathZigzagSplit, ATinyMaximumLengthCutsAtMostEveryMillimetre) {
  for (const float maximum : {1e-9f, 1e-3f, 0.6f}) {
    SCOPED_TRACE(maximum);
    CRecordingProvider provider;
    setUp(provider, 1.0f, 1.0f, maximum);
    ESP::emitPoint(0, 0);
    ESP::emitZigzagStitch(0, 0, 12, 0, 2);
    flushWriter();
    // Pieces of 12 / 13 mm; cuts within 1 mm of either end are passed over.
    const std::vector<int> at = positionsAlongX(provider.output);
    ASSERT_EQ(at.size(), 12u);
    EXPECT_EQ(at.front(), 0);
    EXPECT_EQ(at[1], 18);
    EXPECT_EQ(at.back(), 120);
    for (std::size_t i = 2; i + 1 < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 9, 1) << i;
  }
}

TEST(PathZigzagSplit, TheStaggerCyclesWhenTheRailChanges) {
  CRecordingProvider provider;
  setUp(provider, 1.0f, 1.0f, 8.0f);
  ESP::emitPoint(0, 0);
  // Seven stitches of 20 mm, each starting on the other rail.
  for (int i = 0; i < 7; ++i) {
    const bool out = i % 2 == 0;
    ESP::emitZigzagStitch(out ? 0.0f : 20.0f, 0, out ? 20.0f : 0.0f, 0, out ? 2 : 1);
  }
  flushWriter();
  const std::vector<int> at = positionsAlongX(provider.output);
  std::vector<float> firstCuts;
  for (std::size_t i = 0; i + 1 < at.size(); ++i) {
    if (at[i] == 0 || at[i] == 200) firstCuts.push_back(static_cast<float>(std::abs(at[i + 1] - at[i])) / 10.0f);
  }
  const float part = 20.0f / 3.0f;
  const std::array<float, 7> stagger{0.05f, 0.15f, 0.15f, 0.05f, 0.25f, 0.25f, 0.05f};
  ASSERT_EQ(firstCuts.size(), stagger.size());
  for (std::size_t i = 0; i < stagger.size(); ++i) {
    EXPECT_NEAR(firstCuts[i], (1.0f - stagger[i]) * part, 0.11f) << i;
  }
}


// --- the repeat fan

std::vector<std::pair<int, int>> positions(const Records& records) {
  std::vector<std::pair<int, int>> at;
  int x = 0, y = 0;
  for (const SWrittenRecord& r : records) at.emplace_back(x += r.dx, y += r.dy);
  return at;
}

TEST(PathRepeat, TheFanRunsSpokesBetweenTheRaysAndEndsOnItsPoints) {
  CRecordingProvider provider;
  setUp(provider);
  ESP::PathState& s = ESP::pathState();
  // Apex (0, 0) with rays along X and Y; P2 near the apex.
  s.repeatPoints = {{{10, 0}, {2, 2}, {0, 0}, {0, 10}}};
  s.repeatLength = 2.0f;
  ESP::regenerateRepeat();
  flushWriter();
  const auto at = positions(provider.output);
  // Four spokes of R, D, R, A, then P2, the apex, P2 and P4.
  ASSERT_EQ(at.size(), 20u);
  EXPECT_EQ(at[0], std::make_pair(-37, -37));   // R of spoke 1: P2 moved 8 mm towards the apex
  EXPECT_EQ(at[1], std::make_pair(0, 20));      // D: 2 mm up the ray towards P4
  EXPECT_EQ(at[3], std::make_pair(20, 0));      // A: 2 mm along the ray towards P1
  EXPECT_EQ(at[12], std::make_pair(6, 6));      // R of spoke 4, three steps of 2 mm back towards P2
  EXPECT_EQ(at[15], std::make_pair(80, 0));     // A of spoke 4 at 8 mm
  EXPECT_EQ(at[16], std::make_pair(20, 20));
  EXPECT_EQ(at[17], std::make_pair(0, 0));
  EXPECT_EQ(at[18], std::make_pair(20, 20));
  EXPECT_EQ(at[19], std::make_pair(0, 100));
  // The scan's end-point flag leaves P4 out.
  CRecordingProvider second;
  setUp(second);
  ESP::pathState().repeatPoints = {{{10, 0}, {2, 2}, {0, 0}, {0, 10}}};
  ESP::pathState().repeatLength = 2.0f;
  ESP::pathState().repeatEndPoint = true;
  ESP::regenerateRepeat();
  flushWriter();
  EXPECT_EQ(positions(second.output).size(), 19u);
}

// A repeat that goes forward over two stitches and back, from A over the
// apex B to C and back, `cycles` times, after a jump to A (positions in
// 0.1 mm).
std::vector<SStitchRecord> cornerRepeat(std::pair<int, int> a, std::pair<int, int> b, std::pair<int, int> c,
                                        int cycles, int firstType = 1) {
  std::vector<SStitchRecord> records{{a.first, a.second, firstType}};
  std::pair<int, int> at = a;
  const auto to = [&](std::pair<int, int> p) {
    records.push_back({p.first - at.first, p.second - at.second, 0});
    at = p;
  };
  for (int i = 0; i < cycles; ++i) {
    to(b);
    to(c);
    to(b);
    to(a);
  }
  records.push_back({0, 0, 3});
  return records;
}

TEST(PathRepeat, AScaledCornerRepeatIsWrittenAsItsFan) {
  // A = (4, 0), B = (1, 0), C = (1, 3) mm: sides 3, 3 and 4.24 mm.
  struct SCase {
    const char* what;
    int firstType;
    std::array<ESP::SPathPoint, 4> fan;
  };
  const std::array<SCase, 2> cases{{
      // After a jump to A the scan meets the repeat at the apex (B, C, B,
      // A, ...), stitched to A beside it (A, B, C, B, ...). Either way the
      // repeat ends on A: the rays run towards C, then A.
      {"met at the apex", 1, {{{1, 3}, {2.5f, 1.5f}, {1, 0}, {4, 0}}}},
      {"met beside the apex", 0, {{{1, 3}, {2.5f, 1.5f}, {1, 0}, {4, 0}}}},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Records whole = run(cornerRepeat({40, 0}, {10, 0}, {10, 30}, 4, c.firstType), 2.0f, 2.0f);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    ESP::PathState& s = ESP::pathState();
    s.repeatPoints = c.fan;
    s.repeatLength = 3.0f;
    ESP::regenerateRepeat();
    flushWriter();
    const Records& fan = provider.output;
    // At twice the size: one spoke (R, D, R, A), then P2 and P4.
    ASSERT_EQ(fan.size(), 6u);
    ASSERT_GE(whole.size(), fan.size());
    EXPECT_EQ(Records(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(fan.size())), fan);
    // The fan ends on the repeat's scaled last point, A: the end follows.
    EXPECT_EQ(whole.size(), fan.size() + 1);
    EXPECT_EQ(positions(whole).back(), std::make_pair(80, 0));
    EXPECT_EQ(whole.back(), (SWrittenRecord{0, 0, 3}));
  }
}

TEST(PathRepeat, RepeatsWithoutAFanAreCopiedScaled) {
  struct SCase {
    const char* what;
    std::vector<SStitchRecord> input;
  };
  std::vector<SStitchRecord> line{{40, 0, 1}};
  for (int i = 0; i < 8; ++i) line.push_back({i % 2 == 0 ? -30 : 30, 0, 0});
  line.push_back({0, 0, 3});
  const std::array<SCase, 2> cases{{
      // Sides 5, 5 and 9.66 mm: they differ by more than 3 mm.
      {"wide corner", cornerRepeat({10, 10}, {50, 10}, {93, 35}, 4)},
      {"one stitch forward and back", line},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Records out = run(c.input, 2.0f, 2.0f);
    // Every stitch of the input, twice as long (the jump at the start is
    // passed over: the first stitch goes from the start).
    std::vector<std::pair<int, int>> expected;
    int x = 0, y = 0;
    for (std::size_t i = 0; i + 1 < c.input.size(); ++i) {
      x += c.input[i].dx;
      y += c.input[i].dy;
      if (i > 0) expected.emplace_back(2 * x, 2 * y);
    }
    EXPECT_EQ(positions(out), (expected.push_back(expected.back()), expected));
  }
}

// --- corner search of zigzag columns

void fillRun(const std::vector<ESP::SPathPoint>& points, const std::vector<int>& marks);

// A zigzag run of the given rung ends (side 1, side 2 points in mm) in the
// run table, with the given rail-corner counts per side.
void fillColumns(const std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>>& rungs, int corners1,
                 int corners2);

TEST(PathColumnSections, TheCornerSearchEndsAtTheRunsEndAPivotOrFails) {
  const auto onCircle = [](ESP::SPathPoint centre, float radius, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return ESP::SPathPoint{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  };
  // Twelve columns: straight along X, 3 mm wide, 0.5 mm apart ...
  std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> straight, pivot, back;
  for (int c = 1; c <= 12; ++c) {
    const float x = 0.5f * static_cast<float>(c);
    straight.push_back({{x, 0}, {x, 3}});
    // ... turning from column 7 on around the side-2 point of column 6 ...
    if (c <= 6) {
      pivot.push_back({{x, 0}, {x, 3}});
    } else {
      const ESP::SPathPoint centre{3.0f, 3.0f};
      pivot.push_back({onCircle(centre, 3.0f, -90.0f + 10.0f * static_cast<float>(c - 6)), centre});
    }
    // ... or with side 2 going back from column 6 on.
    back.push_back({{x, 0}, {c <= 5 ? x : 5.0f - x, 3}});
  }
  struct SCase {
    const char* what;
    const std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>>* rungs;
    int corners1, corners2;
    ESP::ESectionResult result;
    int endColumn;
  };
  const std::array<SCase, 4> cases{{
      {"straight to the run's end", &straight, 0, 2, ESP::eSectionAtRunEnd, 12},
      {"a pivot on the searched rail", &pivot, 0, 3, ESP::eSectionAtPivot, 6},
      {"the searched rail turns back", &back, 0, 3, ESP::eSectionFailed, 12},
      {"no quiet rail", &straight, 5, 5, ESP::eSectionFailed, 12},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    fillColumns(*c.rungs, c.corners1, c.corners2);
    const ESP::SColumnSection section = ESP::findColumnSection(1, 12);
    EXPECT_EQ(section.result, c.result);
    EXPECT_EQ(section.endColumn, c.endColumn);
  }
}

// Twelve straight columns, 3 mm wide and 0.5 mm apart, whose side-1 point
// of column 12 steps back and across (its stitch short, a turn of more than
// 95 degrees from the way), and a lone side-1 entry 25 whose stitch is long
// again; side 1 is the searched rail.
std::vector<ESP::SPathPoint> columnsWithAShortLastStitch() {
  std::vector<ESP::SPathPoint> points;
  for (int c = 1; c <= 11; ++c) {
    points.push_back({0.5f * static_cast<float>(c), 0});
    points.push_back({0.5f * static_cast<float>(c), 3});
  }
  points.insert(points.end(), {{5.3f, 0.5f}, {6.0f, 3}, {6.5f, 0}});
  return points;
}

TEST(PathColumnSections, AtTheLastColumnOfAnOddRunTheDipIsTestedAgainstTheLoneEntry) {
  struct SCase {
    const char* what;
    std::int32_t entries;
    ESP::ESectionResult result;
  };
  // With 25 entries the short stitch of column 12 dips before the long one
  // of entry 25: the column stays pending and the search reaches the run's
  // end. With 24 (entry 25 handed back to the next run) nothing lies behind
  // column 12, which is then confirmed, and its turn fails the search.
  const std::array<SCase, 2> cases{{
      {"odd", 25, ESP::eSectionAtRunEnd},
      {"even, the entry behind handed back", 24, ESP::eSectionFailed},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    fillRun(columnsWithAShortLastStitch(), {});
    ESP::pathState().railCorners = {3, 0};
    const ESP::SColumnSection section = ESP::findColumnSection(1, 12, c.entries);
    EXPECT_EQ(section.result, c.result);
    EXPECT_EQ(section.endColumn, 12);
  }
}

TEST(PathColumnSections, TheSearchStoresTheRatiosOfTheColumnsItLeftPending) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  // Straight columns; the side-1 point of column 6 lies 0.8 mm in, so that
  // its stitch (from column 5's side 2) is short and the next one long.
  std::vector<ESP::SPathPoint> points;
  for (int c = 1; c <= 12; ++c) {
    points.push_back({0.5f * static_cast<float>(c), c == 6 ? 0.8f : 0.0f});
    points.push_back({0.5f * static_cast<float>(c), 3});
  }
  fillRun(points, {});
  ESP::PathState& s = ESP::pathState();
  s.railCorners = {3, 0};
  s.columnRatios.fill(7.0f);
  const ESP::SColumnSection section = ESP::findColumnSection(1, 12, 24);
  EXPECT_EQ(section.result, ESP::eSectionAtRunEnd);
  // Column 6 against the mean of the reference and column 7's stitch.
  const float rung = std::hypot(0.5f, 3.0f);
  const float reference = (rung + rung) / 2.0f;
  EXPECT_NEAR(s.columnRatios[6], std::hypot(0.5f, 2.2f) / reference, 1e-4f);
  // Every other column of the search was confirmed at once; nothing stays
  // from before.
  for (int c = 1; c <= 12; ++c) {
    if (c != 6) {
      EXPECT_EQ(s.columnRatios[static_cast<std::size_t>(c)], 0.0f) << c;
    }
  }
}

// Rebuilds the zigzag run of `entries` entries that the table holds; gives
// the positions written.
std::vector<std::pair<int, int>> rebuiltColumn(CRecordingProvider& provider, std::int32_t entries) {
  ESP::PathState& s = ESP::pathState();
  s.zigzagRun = true;
  s.skipCount = 0;
  ESP::regenerateColumn(entries);
  flushWriter();
  return positions(provider.output);
}

// The rung from a to b is written as it stands.
bool writesRung(const std::vector<std::pair<int, int>>& at, std::pair<int, int> a, std::pair<int, int> b) {
  const auto rung = std::find(at.begin(), at.end(), a);
  return rung != at.end() && rung + 1 != at.end() && *(rung + 1) == b;
}

TEST(PathColumnSections, AColumnCutAtItsPivotKeepsThePivotsRungAndHasNoGap) {
  // The pivoting column above, rebuilt at twice the size with fewer rungs:
  // the rung at the pivot ends one section and begins the next, so it is
  // written as it stands although the new spacing passes over it.
  std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> rungs;
  for (int c = 1; c <= 12; ++c) {
    if (c <= 6) {
      rungs.push_back({{0.5f * static_cast<float>(c), 0}, {0.5f * static_cast<float>(c), 3}});
    } else {
      const float a = (-90.0f + 10.0f * static_cast<float>(c - 6)) * 3.14159265f / 180.0f;
      rungs.push_back({{3.0f + 3.0f * std::cos(a), 3.0f + 3.0f * std::sin(a)}, {3.0f, 3.0f}});
    }
  }
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut at the pivot" : "one section");
    CRecordingProvider provider;
    setUp(provider, 2.0f, 1.7f);
    // Corners on side 2 make the search run; without any it is one section.
    fillColumns(rungs, 0, cut ? 3 : 0);
    // Enlarged and denser than 0.9 mm, the rungs are 0.25 mm longer at
    // each rail.
    EXPECT_EQ(writesRung(rebuiltColumn(provider, 24), {60, -3}, {60, 63}), cut);
    for (std::size_t i = 1; i < provider.output.size(); ++i) {
      EXPECT_LE(std::hypot(float(provider.output[i].dx), float(provider.output[i].dy)), 67.0f) << i;
      EXPECT_NE(provider.output[i].code, 1) << i;
    }
  }
}

TEST(PathColumnSections, WithFewCornersASectionEndsAtTheFirstOrdinaryRungBehindThem) {
  // 24 straight columns; the side-2 entry of column 10 is a rail corner (a
  // share of 1 in 24), every other rung changed little.
  std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> rungs;
  for (int c = 1; c <= 24; ++c) rungs.push_back({{0.5f * static_cast<float>(c), 0}, {0.5f * static_cast<float>(c), 3}});
  for (const bool corners : {true, false}) {
    SCOPED_TRACE(corners ? "corners" : "none");
    CRecordingProvider provider;
    setUp(provider, 2.0f, 1.7f);
    fillColumns(rungs, 0, corners ? 1 : 0);
    for (int k = 3; k <= 48; ++k) ESP::runEntry(k).rungChange = 0.0f;
    if (corners) ESP::runEntry(20).railCorner = 1;
    // The section ends at entry 21, the first after the corner: the rung of
    // column 11 is written as it stands (0.25 mm longer at each rail, as
    // every rung of this enlarged dense column), though the new spacing
    // passes over it.
    EXPECT_EQ(writesRung(rebuiltColumn(provider, 48), {110, -3}, {110, 63}), corners);
  }
}

// --- the rails of rebuilt columns

// Twelve straight columns 3 mm wide and 0.5 mm apart, changed by `change`
// (column, side-1 point, side-2 point) where it gives a column.
std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> straightColumns(
    const std::vector<std::pair<int, std::pair<ESP::SPathPoint, ESP::SPathPoint>>>& change = {}) {
  std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> rungs;
  for (int c = 1; c <= 12; ++c) {
    const float x = 0.5f * static_cast<float>(c);
    rungs.push_back({{x, 0}, {x, 3}});
  }
  for (const auto& [column, rung] : change) rungs[static_cast<std::size_t>(column - 1)] = rung;
  return rungs;
}

// The written rungs that cross the rung before them; a rung is a point of
// an even place and the one after it (the column's first point comes first).
int crossingRungs(const std::vector<std::pair<int, int>>& at) {
  const auto cross = [](std::pair<int, int> p, std::pair<int, int> q, std::pair<int, int> r) {
    return static_cast<long>(q.first - p.first) * (r.second - p.second) -
           static_cast<long>(q.second - p.second) * (r.first - p.first);
  };
  int crossing = 0;
  for (std::size_t i = 2; i + 1 < at.size(); i += 2) {
    const auto a0 = at[i - 2], b0 = at[i - 1], a1 = at[i], b1 = at[i + 1];
    if (cross(a0, b0, a1) * cross(a0, b0, b1) < 0 && cross(a1, b1, a0) * cross(a1, b1, b0) < 0) ++crossing;
  }
  return crossing;
}

TEST(PathColumnRails, WhereTheInnerRailStepsBackBothRungsMeetWhereTheyWouldCross) {
  // The side-2 point of column 7 lies 0.2 mm behind column 6's: the rung of
  // column 7 crosses the one of column 6 at (3, 2.14). Rebuilt at the
  // input's spacing, the rungs are the input's: both move their side-2
  // point there, the rung of column 6 although it was placed before.
  CRecordingProvider provider;
  setUp(provider);
  fillColumns(straightColumns({{7, {{3.5f, 0}, {2.8f, 3}}}}), 0, 0);
  const auto at = rebuiltColumn(provider, 24);
  EXPECT_TRUE(writesRung(at, {30, 0}, {30, 21}));
  EXPECT_TRUE(writesRung(at, {35, 0}, {30, 21}));
  EXPECT_EQ(crossingRungs(at), 0);
  EXPECT_EQ(at.size(), 24u);
  // Straight columns are written as they stand.
  CRecordingProvider straight;
  setUp(straight);
  fillColumns(straightColumns(), 0, 0);
  const auto plain = rebuiltColumn(straight, 24);
  EXPECT_TRUE(writesRung(plain, {30, 0}, {30, 30}));
  EXPECT_TRUE(writesRung(plain, {35, 0}, {35, 30}));
}

TEST(PathColumnRails, AnEnlargedDenseColumnIsPushedApartButKeepsTheRunsEnds) {
  struct SCase {
    float scale, lengthFactor;
    int push;  // 0.1 mm at each rail, rounded half away from zero
  };
  // (scale - 1) x 0.5 mm apart while the spacing (0.5 mm times the length
  // factor) stays below 0.9 mm.
  const std::array<SCase, 4> cases{{{2.0f, 1.0f, 3}, {3.0f, 1.0f, 5}, {2.0f, 2.0f, 0}, {0.8f, 1.0f, 0}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " factor " << c.lengthFactor);
    CRecordingProvider provider;
    setUp(provider, c.scale, c.lengthFactor);
    fillColumns(straightColumns(), 0, 0);
    const auto at = rebuiltColumn(provider, 24);
    ASSERT_GE(at.size(), 6u);
    const int width = static_cast<int>(ESP::roundHalfAway(30.0f * c.scale));
    // The first and the last rung are the run's ends: the runs before and
    // after join them there.
    for (const std::size_t end : {std::size_t{0}, at.size() - 2}) {
      EXPECT_EQ(at[end].second, 0) << end;
      EXPECT_EQ(at[end + 1].second, width) << end;
    }
    for (std::size_t i = 2; i + 2 < at.size(); ++i) {
      EXPECT_EQ(at[i].second, i % 2 == 0 ? -c.push : width + c.push) << i;
    }
  }
}

TEST(PathColumnRails, EnlargedRailsAreSmoothedButKeepTheirCorners) {
  // Side 1 steps 0.08 mm out at every other column, as the input's
  // rounding does; side 2 has a corner at column 6, 0.6 mm out. At twice
  // the size and twice the length the rungs are the input's.
  std::vector<std::pair<int, std::pair<ESP::SPathPoint, ESP::SPathPoint>>> change;
  for (int c = 1; c <= 12; ++c) {
    const float x = 0.5f * static_cast<float>(c);
    change.push_back({c, {{x, c % 2 == 0 ? 0.08f : 0.0f}, {x, c == 6 ? 3.6f : 3.0f}}});
  }
  struct SCase {
    float scale;
    int spread;  // of the side-1 points between the run's ends, 0.1 mm
  };
  // Enlarged, the steps of 0.16 mm are smoothed to a fifth; reduced, they
  // are left as they are (0.064 mm round to 0 and 1).
  const std::array<SCase, 2> cases{{{2.0f, 0}, {0.8f, 1}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.scale);
    CRecordingProvider provider;
    setUp(provider, c.scale, c.scale);
    fillColumns(straightColumns(change), 0, 0);
    const auto at = rebuiltColumn(provider, 24);
    ASSERT_EQ(at.size(), 24u);
    int low = 1000, high = -1000;
    for (std::size_t i = 2; i + 2 < at.size(); i += 2) {
      low = std::min(low, at[i].second);
      high = std::max(high, at[i].second);
    }
    EXPECT_EQ(high - low, c.spread);
    // The corner stays where it is.
    const auto corner = std::make_pair(static_cast<int>(ESP::roundHalfAway(30.0f * c.scale)),
                                       static_cast<int>(ESP::roundHalfAway(36.0f * c.scale)));
    EXPECT_EQ(at[11], corner);
  }
}

TEST(PathColumnRails, TheStaggerMovesOnAtAColumnTheCornerSearchLeftPending) {
  // The columns of the stored-ratio search above, split at a maximum of
  // 4 mm: with the search's ratio of column 6 the cuts from there on take
  // other stagger entries than without it (no corners, no search), before
  // it they are the same.
  std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>> rungs =
      straightColumns({{6, {{3.0f, 0.8f}, {3.0f, 3}}}});
  std::array<std::vector<std::pair<int, int>>, 2> written;
  for (const int corners : {0, 3}) {
    CRecordingProvider provider;
    setUp(provider, 2.0f, 1.0f, 4.0f);
    fillColumns(rungs, corners, 0);
    written[corners == 3 ? 0 : 1] = rebuiltColumn(provider, 24);
  }
  ASSERT_EQ(written[0].size(), written[1].size());
  std::size_t firstDifference = written[0].size();
  for (std::size_t i = 0; i < written[0].size(); ++i) {
    if (written[0][i] != written[1][i]) {
      firstDifference = i;
      break;
    }
  }
  ASSERT_LT(firstDifference, written[0].size());
  // Column 6 lies at x = 6 mm; the rungs between columns 5 and 6 begin at 5 mm.
  EXPECT_GE(written[0][firstDifference - 1].first, 50);
  EXPECT_GT(ESP::pathState().columnRatios[6], 0.0f);
}

void fillColumns(const std::vector<std::pair<ESP::SPathPoint, ESP::SPathPoint>>& rungs, int corners1,
                 int corners2) {
  std::vector<ESP::SPathPoint> points;
  for (const auto& [a, b] : rungs) {
    points.push_back(a);
    points.push_back(b);
  }
  fillRun(points, {});
  ESP::pathState().railCorners = {corners1, corners2};
}

// --- rows

// Fills the run table with the given points (mm) as the run collection
// does: lengths, directions and turns; `marks` are the entries the row test
// marked.
void fillRun(const std::vector<ESP::SPathPoint>& points, const std::vector<int>& marks) {
  ESP::PathState& s = ESP::pathState();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto k = static_cast<std::int32_t>(i + 1);
    ESP::SRunEntry& e = ESP::runEntry(k);
    e = ESP::SRunEntry{};
    e.x = points[i].x;
    e.y = points[i].y;
    if (k >= 2) {
      const ESP::SRunEntry& p = ESP::runEntry(k - 1);
      e.length = ESP::pointDistance(p.x, p.y, e.x, e.y);
      e.direction = ESP::directionAngle(p.x, p.y, e.x, e.y);
    }
    if (k >= 3) {
      e.turn = e.direction - ESP::runEntry(k - 1).direction;
      if (e.turn < 0) e.turn += 6.2831853f;
    }
  }
  for (int m : marks) ESP::runEntry(m).rowEnd = 1;
  s.entryCount = static_cast<std::int32_t>(points.size());
}

// Rows along X between x = 0 and `width` at y = 0, 1, 2, ...: each row of
// `stitches` stitches, turning back over a diagonal stitch; gives the points
// and the entries at both ends of every turn.
std::pair<std::vector<ESP::SPathPoint>, std::vector<int>> rowsOf(int rows, int stitches, float width) {
  std::vector<ESP::SPathPoint> points{{0, 0}};
  std::vector<int> marks;
  for (int r = 0; r < rows; ++r) {
    const bool forward = r % 2 == 0;
    for (int i = 1; i <= stitches; ++i) {
      const float along = width * static_cast<float>(i) / static_cast<float>(stitches);
      points.push_back({forward ? along : width - along, static_cast<float>(r)});
    }
    if (r + 1 < rows) {
      marks.push_back(static_cast<int>(points.size()));
      marks.push_back(static_cast<int>(points.size()) + 1);
    }
  }
  return {points, marks};
}

// The run table holds such rows, and they are measured.
void measureRowsOf(int rows, int stitches, float width) {
  const auto [points, marks] = rowsOf(rows, stitches, width);
  fillRun(points, marks);
  ESP::measureRows(static_cast<std::int32_t>(points.size()));
}

TEST(PathRows, TheRowEndListPairsEveryRowsStartAndEnd) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  measureRowsOf(3, 6, 12.0f);
  const ESP::PathState& s = ESP::pathState();
  // Rows 1-7, 8-13, 14-19: the first begins at the run's first entry, the
  // last ends at its last.
  ASSERT_EQ(s.rowPairs, 3);
  EXPECT_EQ((std::array<int, 3>{s.rowEndList[0][1], s.rowEndList[0][2], s.rowEndList[0][3]}),
            (std::array<int, 3>{1, 8, 14}));
  EXPECT_EQ((std::array<int, 3>{s.rowEndList[1][1], s.rowEndList[1][2], s.rowEndList[1][3]}),
            (std::array<int, 3>{7, 13, 19}));
  EXPECT_TRUE(s.straightRows);
  EXPECT_FLOAT_EQ(s.rowStitchLength, 2.0f);
}

TEST(PathRows, TheLastRowOfMoreThanTwoStitchesGivesTheRowStitchLength) {
  struct SCase {
    const char* what;
    std::vector<ESP::SPathPoint> points;
    std::vector<int> marks;
    int pairs;
    float stitchLength;
    bool straight;
  };
  const std::array<SCase, 4> cases{{
      // Stitches of 2 mm in the first row, 3 mm in the second: the second
      // decides; the last row, which ends the run, is not looked at.
      {"last row decides",
       {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {7, 1}, {4, 1}, {1, 1}, {-2, 1}, {-5, 1}, {-8, 1}, {-5, 2},
        {5, 2}},
       {6, 7, 12, 13}, 3, 3.0f, true},
      // Stitches below half the longest are not counted.
      {"short ones left out", {{0, 0}, {3, 0}, {6, 0}, {6.5f, 0}, {9.5f, 0}, {12.5f, 0}}, {}, 1, 3.0f, true},
      // The run turns into its first row at its second entry.
      {"turn at the second entry", {{0, 0}, {0, 1}, {3, 1}, {6, 1}, {9, 1}, {12, 1}}, {}, 1, 3.0f, true},
      // A row that bends is not straight; too short rows give the longest stitch.
      {"bent row", {{0, 0}, {2, 0}, {4, 1}, {6, 1}}, {}, 1, 2.236068f, false},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    fillRun(c.points, c.marks);
    ESP::measureRows(static_cast<std::int32_t>(c.points.size()));
    const ESP::PathState& s = ESP::pathState();
    EXPECT_EQ(s.rowPairs, c.pairs);
    EXPECT_NEAR(s.rowStitchLength, c.stitchLength, 1e-4f);
    EXPECT_EQ(s.straightRows, c.straight);
  }
  // The turn at the second entry starts the first row there.
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  fillRun(cases[2].points, {});
  ESP::measureRows(6);
  EXPECT_EQ(ESP::pathState().rowEndList[0][1], 2);
  EXPECT_EQ(ESP::runEntry(2).rowEnd, 1);
}

TEST(PathRows, ThePhaseAtARowEndComparesTheStitchesAroundIt) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  // Stitches of 1, 2, 3.5 and 3.5 mm along X.
  fillRun({{0, 0}, {1, 0}, {3, 0}, {6.5f, 0}, {10, 0}}, {});
  struct SCase {
    int entry;
    float phase;
  };
  // On side 2 (even entries after the first column) the stitch before the
  // entry is subtracted; on side 1 the entry is its own start.
  const std::array<SCase, 4> cases{{{1, 1.0f}, {2, 2.0f}, {3, 3.5f}, {4, 0.0f}}};
  for (const SCase& c : cases) EXPECT_NEAR(ESP::measureRowPhaseAtEnd(c.entry), c.phase, 1e-5f) << c.entry;
}

TEST(PathRows, RowsOfSingleLongStitchesInsideARowRunAreRebuiltAsAZigzag) {
  // Two rows of 2 mm stitches, four rows of one 6 mm stitch each with
  // 0.5 mm steps between them, and one more row of 2 mm stitches.
  std::vector<ESP::SPathPoint> points{{0, 0}};
  for (int i = 1; i <= 6; ++i) points.push_back({2.0f * static_cast<float>(i), 0});
  for (int i = 0; i < 6; ++i) points.push_back({10.0f - 2.0f * static_cast<float>(i), 1});
  points.insert(points.end(), {{0, 1.5f}, {6, 1.5f}, {6, 2}, {0, 2}, {0, 2.5f}, {6, 2.5f}, {6, 3}, {0, 3}});
  for (int i = 1; i <= 6; ++i) points.push_back({2.0f * static_cast<float>(i), 3.5f});
  for (const float factor : {1.0f, 1.5f}) {
    SCOPED_TRACE(factor);
    CRecordingProvider provider;
    setUp(provider, 2.0f, factor);
    fillRun(points, {7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    ESP::PathState& s = ESP::pathState();
    s.rowRun = true;
    s.skipCount = 0;
    ESP::regenerateRows(static_cast<std::int32_t>(points.size()));
    flushWriter();
    const auto at = positions(provider.output);
    // The zigzag takes an odd number of the long rows, here the first three
    // (the fourth is laid as a row from the zigzag's end). Between y = 1.5
    // and 2.5 mm (30 to 50 units) only the two edges are stitched, from one
    // to the other: no row stitches are laid along the long stitches, and
    // the rungs keep the rows' 0.5 mm spacing times the length factor.
    // Enlarged and denser than 0.9 mm, the edges are pushed apart by
    // 0.25 mm each.
    std::vector<std::pair<int, int>> stretch;
    for (const auto& p : at) {
      if (p.second >= 30 && p.second <= 50) stretch.push_back(p);
    }
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      EXPECT_TRUE(stretch[i].first == -3 || stretch[i].first == 123) << i;
      if (i > 0) {
        EXPECT_NE(stretch[i].first, stretch[i - 1].first) << i;
      }
    }
    EXPECT_NEAR(static_cast<float>(stretch.size()), 2.0f * (1.0f + 20.0f / (5.0f * factor)), 2.0f);
  }
}

// Two rows of 2 mm stitches, `singles` rows of one 6 mm stitch each with
// 0.5 mm steps between them, and one more row of 2 mm stitches from above
// the last one's end; gives the points and the entries at the row ends.
std::pair<std::vector<ESP::SPathPoint>, std::vector<int>> rowsAroundLongRows(int singles) {
  std::vector<ESP::SPathPoint> points{{0, 0}};
  for (int i = 1; i <= 6; ++i) points.push_back({2.0f * static_cast<float>(i), 0});
  for (int i = 0; i < 6; ++i) points.push_back({10.0f - 2.0f * static_cast<float>(i), 1});
  std::vector<int> marks{7, 8, 13};
  for (int k = 0; k < singles; ++k) {
    const float y = 1.5f + 0.5f * static_cast<float>(k);
    const bool forward = k % 2 == 0;
    points.push_back({forward ? 0.0f : 6.0f, y});
    points.push_back({forward ? 6.0f : 0.0f, y});
    marks.push_back(static_cast<int>(points.size()) - 1);
    marks.push_back(static_cast<int>(points.size()));
  }
  marks.push_back(static_cast<int>(points.size()) + 1);
  const bool onwards = singles % 2 == 0;
  const float y = 1.5f + 0.5f * static_cast<float>(singles);
  for (int i = 0; i < 6; ++i) {
    points.push_back({onwards ? 2.0f * static_cast<float>(i) : 6.0f - 2.0f * static_cast<float>(i), y});
  }
  return {points, marks};
}

TEST(PathRows, AfterAZigzagTheRowsGoOnFromItsLastRowWithoutWritingItAgain) {
  // The zigzag ends on its last row's own end; that row's rung begins the
  // row section after it, which does not write it again: from the
  // zigzag's end on, every stitch is a row stitch of about 2 mm or a step
  // between rows, none runs back across the rows (12 mm at twice the size).
  for (const int singles : {3, 4}) {
    SCOPED_TRACE(singles);
    const auto [points, marks] = rowsAroundLongRows(singles);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    fillRun(points, marks);
    ESP::PathState& s = ESP::pathState();
    s.rowRun = true;
    s.skipCount = 0;
    ESP::regenerateRows(static_cast<std::int32_t>(points.size()));
    EXPECT_EQ(s.skipCount, 0);
    flushWriter();
    const auto at = positions(provider.output);
    // The zigzag's last row lies at y = 2.5 mm for both (50 units).
    const auto zigzagEnd = std::find_if(at.rbegin(), at.rend(), [](const auto& p) { return p.second == 50; });
    ASSERT_NE(zigzagEnd, at.rend());
    const auto from = zigzagEnd.base() - 1;
    EXPECT_TRUE(from->first == -3 || from->first == 123);
    ASSERT_GT(at.end() - from, 10);
    for (auto p = from + 1; p != at.end(); ++p) {
      EXPECT_LE(std::hypot(static_cast<float>(p->first - (p - 1)->first), static_cast<float>(p->second - (p - 1)->second)),
                30.0f)
          << (p - at.begin());
    }
  }
}

TEST(PathRows, ThePhasesAlongARowComeFromTheFullStitchesAroundItsEnds) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  // Row 1 (entries 1-3) and row 2 (4-7) of 2 mm stitches, a row 3 (8-9);
  // the turns are shorter than a stitch.
  fillRun({{0, 0}, {2, 0}, {4, 0}, {3, 1}, {1, 1}, {-1, 1}, {-3, 1}, {-2, 2}, {0.5f, 2}}, {});
  ESP::PathState& s = ESP::pathState();
  s.rowEndList[0][1] = 1;
  s.rowEndList[1][1] = 3;
  s.rowEndList[0][2] = 4;
  s.rowEndList[1][2] = 7;
  s.rowEndList[0][3] = 8;
  s.rowEndList[1][3] = 9;
  s.rowPairs = 3;
  s.rowStitchLength = 2.0f;
  float start = -1.0f, end = -1.0f;
  ASSERT_TRUE(ESP::measureRowPhaseAlongRow(2, start, end));
  // The last full stitch before the row ends at (4, 0), 1 mm behind the
  // row's start along the row; the first point 1 mm or more into the row
  // lies 2 mm in.
  EXPECT_NEAR(start, 1.0f, 1e-5f);
  // Before the row's end the full stitch reaches 2 mm back; after it the
  // first point that far back along the row lies 3.5 mm back.
  EXPECT_NEAR(end, 1.5f, 1e-5f);
  // Without a full stitch before the row the measure fails.
  s.rowStitchLength = 5.0f;
  EXPECT_FALSE(ESP::measureRowPhaseAlongRow(2, start, end));
}

TEST(PathRows, AStretchIsLaidAtItsPhaseAndCarriesWhatIsLeft) {
  struct SCase {
    const char* what;
    float length, offset, remainder;
    std::vector<int> at;  // emitted points, 0.1 mm along X
    float carried;
  };
  const std::array<SCase, 5> cases{{
      {"from the offset on", 10.0f, 1.0f, 0.0f, {10, 50, 90}, 1.0f},
      {"the remainder adds to the phase", 10.0f, 1.0f, 2.0f, {30, 70}, 3.0f},
      {"no more than one stitch to the end", 9.0f, 1.0f, 0.0f, {10, 50}, 4.0f},
      {"a point at the end is not laid", 1.005f, 1.0f, 0.0f, {}, 0.005f},
      {"a stretch shorter than its phase", 2.0f, 3.0f, 0.0f, {}, 3.0f},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingProvider provider;
    setUp(provider, 2.0f);
    ESP::PathState& s = ESP::pathState();
    s.rowStitchLength = 4.0f;
    s.rowRemainder = c.remainder;
    // The rung before is parallel: its crossing adds nothing.
    ESP::layRowStitches({0, 0}, {c.length, 0}, c.offset, {0, -1}, {c.length, -1});
    flushWriter();
    EXPECT_EQ(positionsAlongX(provider.output), c.at);
    EXPECT_NEAR(s.rowRemainder, c.carried, 1e-4f);
  }
}

TEST(PathRows, OffsetsFollowTheOrderOfThePhasesOfStraightRows) {
  CRecordingProvider provider;
  setUp(provider, 2.0f);
  // Rows of four 3 mm stitches; the rows' turns reach one stitch into the
  // next row.
  measureRowsOf(4, 4, 12.0f);
  ESP::rowOffsets(1, ESP::pathState().rowPairs);
  const ESP::PathState& s = ESP::pathState();
  // No row is long enough to measure stitches in: the row stitch length is
  // the longest, the turn of sqrt(10) mm. Row 3 is the second row of more
  // than one stitch: at its start (entry 10, side 2) the stitch after it
  // against the turn before it; at the end of row 2 (entry 9, side 1) the
  // turn after it alone.
  const float turn = std::sqrt(10.0f);
  EXPECT_NEAR(s.rowStitchLength, turn, 1e-5f);
  EXPECT_NEAR(s.rowPhaseStart, 3.0f - turn, 1e-5f);
  EXPECT_NEAR(s.rowPhaseEnd, turn, 1e-5f);
  // Raised into 0 to T, the start phase (3 mm) stays below the end phase:
  // the row starts a quarter of a stitch in, the row between at three quarters.
  EXPECT_NEAR(s.rowOffsets[0], 0.25f * turn, 1e-5f);
  EXPECT_NEAR(s.rowOffsets[1], 0.75f * turn, 1e-5f);
  // With the phases the other way round the offsets change places; a
  // section without a row to measure keeps the phases measured last.
  ESP::pathState().rowPhaseStart = 1.0f;
  ESP::pathState().rowPhaseEnd = 0.0f;
  ESP::rowOffsets(4, 4);
  EXPECT_NEAR(s.rowOffsets[0], 0.75f * turn, 1e-5f);
  EXPECT_NEAR(s.rowOffsets[1], 0.25f * turn, 1e-5f);
}

}  // namespace
}  // namespace path_module_test
