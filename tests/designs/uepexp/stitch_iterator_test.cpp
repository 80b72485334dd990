#include "designs/uepexp/stitch_iterator.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "designs/uepexp/design_builder.h"
#include "support/assertion_catcher.h"

namespace stitch_iterator_test {
namespace {

using UEPExp::CStitchIterator;
using vyxtest::makeLayer;
using vyxtest::pointsOf;
using vyxtest::SPoint;

struct SStep {
  std::int32_t dx, dy, code;
  bool operator==(const SStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SStep& step) {
  return out << "(" << step.dx << ", " << step.dy << ", " << step.code << ")";
}

std::vector<SStep> stepsOf(CStitchIterator& walk) {
  std::vector<SStep> steps;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::int32_t code = 0;
  while (walk.nextStep(dx, dy, code)) steps.push_back({dx, dy, code});
  return steps;
}

TEST(StitchIteratorSteps, ASingleEntryGivesTheEndStepThenFalse) {
  auto layer = makeLayer({{10, 20}});
  CStitchIterator walk(layer.get());
  std::int8_t dx = 1, dy = 1;
  std::int32_t code = 0;
  ASSERT_TRUE(walk.nextStep(dx, dy, code));
  EXPECT_EQ((SStep{dx, dy, code}), (SStep{0, 0, 3}));
  EXPECT_FALSE(walk.nextStep(dx, dy, code));
}

TEST(StitchIteratorSteps, CodesTellTheKindAHiddenEntryAndALayerChange) {
  auto first = makeLayer({{0, 0}, {10, 0, 4}, {10, 5, 0, false}, {20, 5, 6}});
  auto second = makeLayer({{25, -5, 1}, {30, -5}});
  first->setNext(second.get());
  CStitchIterator walk(first.get());
  EXPECT_EQ(stepsOf(walk), (std::vector<SStep>{{10, 0, 4}, {0, 5, 1}, {10, 0, 6}, {5, -10, 2}, {5, 0, 0}, {0, 0, 3}}));
}

TEST(StitchIteratorSteps, TheStepIsTakenFromTruncatedPositions) {
  auto layer = makeLayer({{0.9f, -0.9f}, {1.1f, -1.1f}, {-2.7f, 3.95f}});
  CStitchIterator walk(layer.get());
  // trunc(1.1) - trunc(0.9) = 1, where trunc(1.1 - 0.9) would be 0.
  EXPECT_EQ(stepsOf(walk), (std::vector<SStep>{{1, -1, 0}, {-3, 4, 0}, {0, 0, 3}}));
}

TEST(StitchIteratorSteps, AStepOver127IsAnAssertion) {
  auto layer = makeLayer({{0, 0}, {128, 0}});
  CStitchIterator walk(layer.get());
  std::int8_t dx = 0, dy = 0;
  std::int32_t code = 0;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { walk.nextStep(dx, dy, code); }),
            "uepexp/defaultconfig/cstitchiterator");
}

TEST(StitchIteratorWalk, CrossesLayersAndDesignsOfItsScope) {
  vyxtest::CDesignList designs;
  designs.add(vyxtest::layers(makeLayer({{1, 0}, {2, 0}}), makeLayer({{3, 0}})));
  designs.add(vyxtest::layers(makeLayer({{4, 0}, {5, 0}, {6, 0}})));
  UEPExp::CDesign& last = designs.add(vyxtest::layers(makeLayer({{7, 0}})));
  CStitchIterator all(designs.first());
  EXPECT_EQ(all.getCount(), 7);
  std::vector<float> xs;
  std::vector<bool> lasts;
  while (UEPI::IStitchCoord* coord = all.next()) {
    float x = 0, y = 0;
    coord->getPosition(x, y);
    xs.push_back(x);
    lasts.push_back(coord->isLastOfLayer());
  }
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(lasts, (std::vector<bool>{false, true, true, false, false, true, true}));
  EXPECT_EQ(all.current(), nullptr);
  all.reset();
  ASSERT_NE(all.current(), nullptr);

  CStitchIterator oneDesign(designs.first()->getFirstLayer());
  EXPECT_EQ(oneDesign.getCount(), 3);
  CStitchIterator oneLayer(designs.first()->getFirstLayer()->getFirstEntry());
  EXPECT_EQ(oneLayer.getCount(), 2);
  EXPECT_EQ(oneLayer.getLastEntry()->x, 2.0f);
  EXPECT_EQ(all.getLastEntry(), last.getFirstLayer()->getFirstEntry());
}

TEST(StitchIteratorWalk, ALayerWithoutEntriesEndsTheWalk) {
  auto first = makeLayer({{1, 0}});
  auto empty = makeLayer({});
  auto third = makeLayer({{3, 0}});
  first->setNext(empty.get());
  empty->setNext(third.get());
  CStitchIterator walk(first.get());
  EXPECT_EQ(walk.getCount(), 1);
  CStitchIterator fromEmpty(empty.get());
  EXPECT_EQ(fromEmpty.current(), nullptr);
  EXPECT_EQ(fromEmpty.getCount(), 0);
}

TEST(StitchIteratorWalk, TheCoordinatesAnswerForTheirEntry) {
  auto layer = makeLayer({{0, 0, 1}, {1, 0, 5}, {2, 0, 0, false}, {3, 0, 4}});
  CStitchIterator walk(layer.get());
  struct SSeen {
    bool stitch, stop;
    std::int32_t kind;
  };
  const std::array<SSeen, 4> want = {{{false, false, 1}, {true, true, 5}, {false, false, 0}, {true, true, 4}}};
  for (const SSeen& w : want) {
    UEPI::IStitchCoord* const coord = walk.next();
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->isStitch(), w.stitch) << w.kind;
    EXPECT_EQ(coord->isStopMarker(), w.stop) << w.kind;
    EXPECT_EQ(coord->getKind(), w.kind);
  }
}

TEST(StitchIteratorSplit, ThreeHundredApartGetsHiddenJumpsAtQuarterSteps) {
  auto layer = makeLayer({{0, 0}, {300, 0}});
  CStitchIterator walk(layer.get());
  walk.splitLongStitches(127, false);
  EXPECT_EQ(pointsOf(*layer), (std::vector<SPoint>{{0, 0}, {75, 0, 1, false}, {150, 0, 1, false},
                                                   {225, 0, 1, false}, {300, 0}}));
  EXPECT_EQ(stepsOf(walk), (std::vector<SStep>{{75, 0, 1}, {75, 0, 1}, {75, 0, 1}, {75, 0, 0}, {0, 0, 3}}));
}

TEST(StitchIteratorSplit, SplitPointsHalveTheIntegerDifferenceTowardZero) {
  auto layer = makeLayer({{0.5f, 10}, {-200.7f, 10}});
  CStitchIterator walk(layer.get());
  walk.splitLongStitches(127, false);
  // trunc(-200.7) - trunc(0.5) = -200, halved: -100.
  EXPECT_EQ(pointsOf(*layer), (std::vector<SPoint>{{0.5f, 10}, {-99.5f, 10, 1, false}, {-200.7f, 10}}));
}

TEST(StitchIteratorSplit, AThreadChangeBecomesAZeroStepThenJumpsInsideTheNewLayer) {
  auto first = makeLayer({{-10, 0}, {0, 0}});
  auto second = makeLayer({{400, 0, 1}, {405, 0}});
  first->setNext(second.get());
  CStitchIterator walk(first.get());
  walk.splitLongStitches(127, true);
  EXPECT_EQ(stepsOf(walk), (std::vector<SStep>{{10, 0, 0}, {0, 0, 2}, {100, 0, 1}, {100, 0, 1},
                                               {100, 0, 1}, {100, 0, 1}, {5, 0, 0}, {0, 0, 3}}));
  EXPECT_EQ(pointsOf(*first), (std::vector<SPoint>{{-10, 0}, {0, 0}}));
}

TEST(StitchIteratorSplit, ALayerThatStartsWhereTheLastEndedGetsNoJump) {
  auto first = makeLayer({{0, 0}, {50, 0}});
  auto second = makeLayer({{50, 0}, {60, 0}});
  first->setNext(second.get());
  CStitchIterator walk(first.get());
  walk.splitLongStitches(127, true);
  EXPECT_EQ(walk.getCount(), 4);
}

TEST(StitchIteratorSplit, WithoutTheLayerJumpLongMovesBetweenLayersJoinTheEndOfTheFirst) {
  auto first = makeLayer({{0, 0}});
  auto second = makeLayer({{0, 200}});
  first->setNext(second.get());
  CStitchIterator walk(first.get());
  walk.splitLongStitches(127, false);
  EXPECT_EQ(pointsOf(*first), (std::vector<SPoint>{{0, 0}, {0, 100, 1, false}}));
  EXPECT_EQ(pointsOf(*second), (std::vector<SPoint>{{0, 200}}));
}

TEST(StitchIteratorSplit, RemovingHiddenEntriesRestoresTheListsEntryForEntry) {
  vyxtest::CDesignList designs;
  designs.add(vyxtest::layers(makeLayer({{0, 0}, {300, 0}, {300, -500, 1}}), makeLayer({{900, 900}, {901, 900, 4}})));
  designs.add(vyxtest::layers(makeLayer({{-900, 0, 1}, {-700, 10}})));
  const auto snapshot = [&] {
    std::vector<std::vector<SPoint>> all;
    for (UEPExp::CDesign* d = designs.first(); d != nullptr; d = d->getNext()) {
      for (UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext()) all.push_back(pointsOf(*l));
    }
    return all;
  };
  const auto original = snapshot();
  CStitchIterator walk(designs.first());
  walk.splitLongStitches(127, true);
  EXPECT_GT(walk.getCount(), 7);
  walk.removeHiddenEntries();
  EXPECT_EQ(walk.getCount(), 7);
  EXPECT_EQ(snapshot(), original);
}

TEST(StitchIteratorSplit, AHiddenOnlyEntryLeavesItsLayerEmpty) {
  auto layer = makeLayer({{0, 0, 1, false}});
  CStitchIterator walk(layer.get());
  walk.removeHiddenEntries();
  EXPECT_EQ(layer->getFirstEntry(), nullptr);
}

// Three stitches, a jump of 80 in x, three stitches at the given distances
// from the last stitch before the jump.
std::unique_ptr<UEPExp::CStopLayer> trimFixture(float a, float b, float c) {
  return makeLayer({{-20, 0}, {-10, 0}, {0, 0}, {80, 0, 1}, {a, 0}, {0, b}, {-c, 0}});
}

TEST(StitchIteratorTrims, MarksTheLastStitchBeforeJumpsWhenTheNextThreeAreFarAway) {
  struct SCase {
    float a, b, c;
    std::int32_t kind;
  };
  const std::array<SCase, 5> cases = {{
      {70, 80, 90, 5},
      {60, 60, 60, 5},
      {50, 50, 50, 0},
      {70, 59.5f, 90, 0},
      {90, 90, 50, 0},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
    auto layer = trimFixture(c.a, c.b, c.c);
    CStitchIterator walk(layer.get());
    walk.markTrims(true);
    const std::vector<SPoint> points = pointsOf(*layer);
    EXPECT_EQ(points[2].kind, c.kind);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i != 2) {
        EXPECT_EQ(points[i].kind, i == 3 ? 1 : 0) << i;
      }
    }
    ASSERT_NE(walk.current(), nullptr) << "ends at the start";
  }
}

TEST(StitchIteratorTrims, NoMarkWithoutThreeStitchesBeforeTheJumps) {
  auto layer = makeLayer({{-10, 0}, {0, 0}, {80, 0, 1}, {200, 0}, {200, 10}, {200, 20}});
  CStitchIterator walk(layer.get());
  walk.markTrims(true);
  for (const SPoint& p : pointsOf(*layer)) EXPECT_NE(p.kind, 5);
}

TEST(StitchIteratorTrims, UnmarkingTurnsEveryAutomaticStopBackIntoAStitch) {
  auto layer = makeLayer({{0, 0, 5}, {1, 0, 4}, {2, 0, 5}, {3, 0, 1}});
  CStitchIterator walk(layer.get());
  walk.markTrims(false);
  EXPECT_EQ(pointsOf(*layer), (std::vector<SPoint>{{0, 0, 0}, {1, 0, 4}, {2, 0, 0}, {3, 0, 1}}));
}

TEST(StitchIteratorTransform, MapsEveryEntryAndDropsHiddenOnes) {
  auto first = makeLayer({{10, 0}, {10, 5, 1, false}, {0, 20, 4}});
  auto second = makeLayer({{-3, 2, 1}});
  first->setNext(second.get());
  UEPI::CDesignTransformation turn;
  turn.rotate(0.0, 0.0, 90.0);
  turn.translate(100, 0);
  CStitchIterator walk(first.get());
  walk.transformEntries(turn);
  const std::vector<SPoint> firstAfter = pointsOf(*first);
  ASSERT_EQ(firstAfter.size(), 2u);
  EXPECT_NEAR(firstAfter[0].x, 100.0f, 1e-4);
  EXPECT_NEAR(firstAfter[0].y, 10.0f, 1e-4);
  EXPECT_NEAR(firstAfter[1].x, 80.0f, 1e-4);
  EXPECT_NEAR(firstAfter[1].y, 0.0f, 1e-4);
  EXPECT_EQ(firstAfter[1].kind, 4);
  const std::vector<SPoint> secondAfter = pointsOf(*second);
  EXPECT_NEAR(secondAfter[0].x, 98.0f, 1e-4);
  EXPECT_NEAR(secondAfter[0].y, -3.0f, 1e-4);

  UEPI::CDesignTransformation shift;
  shift.translate(-100, 1);
  walk.transformEntries(shift);
  EXPECT_NEAR(pointsOf(*second)[0].x, -2.0f, 1e-4);
  EXPECT_NEAR(pointsOf(*second)[0].y, -2.0f, 1e-4);
}

}  // namespace
}  // namespace stitch_iterator_test
