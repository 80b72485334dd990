// Directional-sewing strategies: the angle sectors chosen for an angle and
// their weight, the emphasis blended from two sectors' tables, the
// direction-only emphasis with and without its table, and the angle
// sectors themselves.
#include "sewing/execution/swc/swc_tt_directional_strategies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"

namespace swc_tt_directional_strategies_test {
namespace {

using namespace swcstrategytest;
using ::testing::Return;

// Builds a new parameter on each call, so a test that lets a strategy write into one does not
// disturb the others.
PARI::TParameterPtr angleParameter(float angle) {
  return PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(angle)));
}

class SwcDirectionalStrategies : public SwcStrategies {
 protected:
  // Sets what the processor answers for one parameter id, and only for exactly these other
  // arguments. ON_CALL demands no call, and the latest setting for an id wins, so a test may call
  // this again to change the answer.
  void pattern(std::int32_t id, const PARI::TParameterConstPtr& parameter) {
    ON_CALL(processor, getParameter(id, -1, -1, -1, false)).WillByDefault(Return(parameter));
  }
};

TEST_F(SwcDirectionalStrategies, TheAngleSelectsTheTwoSectorsAroundItAndTheSecondOnesWeight) {
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings strategy(configuration.get());
  // The store is empty here and loading still succeeds; choosing sectors needs only the angle.
  onSwc([&] { EXPECT_TRUE(strategy.loadTables()); });
  // The state before any angle has been reported: sector 0 on both sides with even weight, the
  // same as for an angle of 0.
  EXPECT_EQ(strategy.getFirstSectorIndex(), 0);
  EXPECT_EQ(strategy.getSecondSectorIndex(), 0);
  EXPECT_EQ(strategy.getWeight(), 0.5);
  struct SCase {
    float angle;
    std::int32_t first;
    std::int32_t second;
    double weight;
  };
  // Close to 0, 90, 180 and 270 a single sector counts; it then stands on both sides with weight
  // 0.5. In between, the weight of the second sector grows over 35 degrees: 27.5 gives (27.5 - 10)
  // / 35 = 0.5 and 79.9 gives (79.9 - 45) / 35. At the start of such a span, as at 10, 45 and 190,
  // the weight is 0. Angles outside one turn are brought back first: 725 counts as 5 and -27.5 as
  // 332.5.
  const std::vector<SCase> cases{
      {0, 0, 0, 0.5},        {5, 0, 0, 0.5},         {355, 0, 0, 0.5},     {360, 0, 0, 0.5},
      {27.5F, 0, 1, 0.5},    {45, 1, 2, 0},          {79.9F, 1, 2, 34.9 / 35}, {90, 2, 2, 0.5},
      {117.5F, 2, 3, 0.5},   {152.5F, 3, 4, 0.5},    {180, 4, 4, 0.5},     {190, 4, 5, 0},
      {242.5F, 5, 6, 0.5},   {270, 6, 6, 0.5},       {297.5F, 6, 7, 0.5},  {332.5F, 7, 0, 0.5},
      {725, 0, 0, 0.5},      {-27.5F, 7, 0, 0.5},    {-90, 6, 6, 0.5},     {10, 0, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.angle);
    onSwc([&] { strategy.notifyOrientationAngleChanged(angleParameter(c.angle)); });
    EXPECT_EQ(strategy.getFirstSectorIndex(), c.first);
    EXPECT_EQ(strategy.getSecondSectorIndex(), c.second);
    EXPECT_NEAR(strategy.getWeight(), c.weight, 1e-4);
  }
  // An angle without a value keeps the selection; one that is no number
  // selects none.
  onSwc([&] {
    // Selects sectors 2 and 3 first, a pair that differs from the starting state, so that a reset
    // by the two calls after it would show.
    strategy.notifyOrientationAngleChanged(angleParameter(117.5F));
    strategy.notifyOrientationAngleChanged(
        PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE)));
    strategy.notifyOrientationAngleChanged(PARI::TParameterConstPtr());
  });
  EXPECT_EQ(strategy.getFirstSectorIndex(), 2);
  EXPECT_EQ(strategy.getSecondSectorIndex(), 3);
}

TEST_F(SwcDirectionalStrategies, TheEmphasisIsBlendedFromTheTwoSectorsTablesByWidthAndLength) {
  // Sector 1 answers 10 x width + length, sector 2 twice that.
  store.hold("SWC_TTA_1_AngleSector", {{0, 0}, {1000, 1000}});
  store.hold("SWC_TTA_2_AngleSector", {{0, 0}, {1000, 2000}});
  // The remaining sectors get a table as well, so that all eight load. The angles below use only
  // sectors 1 and 2.
  for (int n : {0, 3, 4, 5, 6, 7}) store.hold(("SWC_TTA_" + std::to_string(n) + "_AngleSector").c_str(), {{0, 0}, {1, 1}});
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings strategy(configuration.get());
  // Has to come after the tables are put into the store, since loading is what reads them.
  onSwc([&] { strategy.loadTables(); });
  // Width 9 x 0.1 = 0.9, length 5 x 0.2 = 1: sector 1 gives 10, sector 2 20.
  pattern(PARI::SEW_SCALE_X, PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(0.1F))));
  pattern(PARI::SEW_SCALE_Y, PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_Y, new PARI::CVariant(0.2F))));
  struct SCase {
    float angle;
    double emphasis;
  };
  // Width 0.9 and length 1 read rows 1 and 11 at nine tenths, which is 10 in sector 1 and 20 in
  // sector 2. At 62.5 the weight is (62.5 - 45) / 35 = 0.5, hence 15; at 45 it is 0, hence 10. The
  // case of 90 must stay last, because the recalculation after the loop works with the angle
  // selected here.
  for (const SCase c : {SCase{62.5F, 15.0}, SCase{45, 10.0}, SCase{79.9F, 10 + 10 * 34.9 / 35}, SCase{90, 20.0}}) {
    SCOPED_TRACE(c.angle);
    onSwc([&] { strategy.notifyOrientationAngleChanged(angleParameter(c.angle)); });
    double value = 3.0;
    double emphasis = 0.0;
    onSwc([&] { EXPECT_TRUE(strategy.adjustThreadTension(value, emphasis)); });
    EXPECT_NEAR(emphasis, c.emphasis, 1e-3);
    EXPECT_EQ(value, 3.0);
  }
  // Recalculated at 90 degrees (sector 2 alone): the axis's emphasis, and
  // the given parameter's DEFAULT scaled by the thread tension's.
  pattern(PARI::SEW_THREAD_TENSION,
          PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(2.0F))));
  // Any parameter will do as the target: this one holds an angle of 1, and its DEFAULT is
  // overwritten with 20 x 2 = 40.
  PARI::TParameterPtr given = angleParameter(1.0F);
  lines.clear();
  onSwc([&] { EXPECT_TRUE(strategy.recalculateShift(given)); });
  EXPECT_FLOAT_EQ(axisEmphasis(), 20.0F);
  EXPECT_FLOAT_EQ(given->getValue(PARI::DEFAULT, false)->getFloat(), 40.0F);
  // The lookup appears twice because sector 2 stands on both sides at 90 degrees and each side is
  // read separately; blending 20 with 20 gives 20 again.
  EXPECT_EQ(linesWith("SWC/Info/Master> "),
            (std::vector<std::string>{
                "SWC/Info/Master> ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue( aKey1 = 0.9 aKey2 = 1 "
                "aValue = 20 )",
                "SWC/Info/Master> ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue( aKey1 = 0.9 aKey2 = 1 "
                "aValue = 20 )",
                "SWC/Info/Master> CSwcTTShifterStrategyRegularPracticalStitchPattern::notifyScaleChanged",
                "SWC/Info/Master>               ScaleX = 0.9", "SWC/Info/Master>               ScaleY = 1",
                "SWC/Info/Master>  ThreadTensionFactor = 20"}));
}

TEST_F(SwcDirectionalStrategies, SectorTablesTheStoreDidNotHoldContributeNothing) {
  store.hold("SWC_TTA_0_AngleSector", {{0, 0}, {1000, 1000}});
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings strategy(configuration.get());
  onSwc([&] { strategy.loadTables(); });
  pattern(PARI::SEW_THREAD_TENSION,
          PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(2.0F))));
  setAxisEmphasis(1.5F);
  // Selects sector 0, which has a table, together with sector 1, which has none.
  onSwc([&] { strategy.notifyOrientationAngleChanged(angleParameter(27.5F)); });
  double value = 3.0;
  double emphasis = 0.7;
  PARI::TParameterPtr given = angleParameter(1.0F);
  onSwc([&] {
    // Both calls answer true although neither changes anything, so true does not mean that an
    // emphasis was written. A caller has to bring a usable emphasis of its own.
    EXPECT_TRUE(strategy.adjustThreadTension(value, emphasis));
    EXPECT_TRUE(strategy.recalculateShift(given));
  });
  EXPECT_EQ(emphasis, 0.7);
  EXPECT_FLOAT_EQ(axisEmphasis(), 1.5F);
  // Still the 1 it was built with; the thread tension of 2 is not copied into it either.
  EXPECT_FLOAT_EQ(given->getValue(PARI::DEFAULT, false)->getFloat(), 1.0F);
}

TEST_F(SwcDirectionalStrategies, DirectionOnlyReadsTheEmphasisOfTheAngleFromItsTable) {
  const auto configuration = configured({});
  // held: the store has the table; loaded: loadTables was called; angle: the orientation has a
  // value. The answer depends on loaded and angle only. If the table was loaded but not held, the
  // answer is still true and the emphasis stays at -1.
  struct SCase {
    bool held;
    bool loaded;
    bool angle;
    bool ok;
    double emphasis;
  };
  // The table answers a hundredth of the angle.
  const std::vector<SCase> cases{
      {true, true, true, true, 0.9},      {true, true, false, false, -1.0}, {true, false, true, false, -1.0},
      {false, true, true, true, -1.0},    {false, false, true, false, -1.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + std::to_string(c.loaded) + std::to_string(c.angle));
    // The store lives as long as the test, so a table held for one case would otherwise still be
    // there for the next.
    store.tables.clear();
    if (c.held) store.hold("SWC_TTADirectionFactor", {{0, 0}, {100, 1}});
    pattern(PARI::SEW_PATTERN_ORIENTATION_ANGLE,
            c.angle ? angleParameter(90.0F)
                    : PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE)));
    // A new strategy for each case, because a table loaded once would stay with the object.
    SWC::CSwcTTShifterStrategyDependingOnDirectionOnly strategy(configuration.get());
    EXPECT_STREQ(strategy.getClassName(), "SWC_TTADirectionFactor");
    if (c.loaded) onSwc([&] { EXPECT_TRUE(strategy.loadTables()); });
    double value = 3.0;
    double emphasis = -1.0;
    onSwc([&] { EXPECT_EQ(strategy.adjustThreadTension(value, emphasis), c.ok); });
    EXPECT_NEAR(emphasis, c.emphasis, 1e-9);
    EXPECT_EQ(value, 3.0);
  }
}

TEST_F(SwcDirectionalStrategies, AnAngleSectorSetsTheAxisEmphasisOfTheAngleFromItsTable) {
  store.hold("SWC_TTA_5_AngleSector", {{0, 0}, {100, 1}});
  SWC::CSwcTTA_5_AngleSector sector;
  EXPECT_STREQ(sector.getClassName(), "SWC_TTA_5_AngleSector");
  // The correction exists only after loadTable; until then the pointer is null and the lookup
  // below leaves the value alone.
  EXPECT_EQ(sector.getCorrection(), nullptr);
  double value = -1.0;
  sector.getCorrespondingThreadTensionValue(50.0, value);
  EXPECT_EQ(value, -1.0) << "no table yet";
  setAxisEmphasis(1.5F);
  onSwc([&] {
    EXPECT_TRUE(sector.loadTable());
    sector.notifyAngleChanged(PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE)));
  });
  EXPECT_FLOAT_EQ(axisEmphasis(), 1.5F) << "an angle without a value changes nothing";
  // The angle itself is the key: 225 / 100 = 2.25, written straight to the axis.
  onSwc([&] { sector.notifyAngleChanged(angleParameter(225.0F)); });
  EXPECT_FLOAT_EQ(axisEmphasis(), 2.25F);
  // The direct lookup hands its result to the caller: 50 / 100 = 0.5.
  sector.getCorrespondingThreadTensionValue(50.0, value);
  EXPECT_DOUBLE_EQ(value, 0.5);
  EXPECT_FALSE(sector.reservedQuery(1, 2, 3));
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings scalings(configuration.get());
  // Compared character by character, including the three spaces. The name is not that of a table
  // this strategy reads in the tests above; those are the SWC_TTA_n_AngleSector tables.
  EXPECT_STREQ(scalings.getClassName(), "Tut gar Nix   SWC_TTADirectionFactor");
}

}  // namespace
}  // namespace swc_tt_directional_strategies_test
