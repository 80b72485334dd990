// Pattern-table shifters: the one-key shifters' shift written into the
// pattern's thread tension, the regular practical-stitch shifter's first,
// visible and hidden recalculations, the offset shifter's keys, and what
// the two-key shifters do while their stored table is missing.
#include "sewing/execution/swc/swc_tt_pattern_table_shifters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "axes/npxi/npx_messages.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"

namespace swc_tt_pattern_table_shifters_test {
namespace {

using namespace swcstrategytest;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;

// The single variant becomes the parameter's DEFAULT, which is the layer the offset test reads
// back after a recalculation.
PARI::TParameterPtr floatParameter(std::int32_t id, float value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The thread tension with its DEFAULT, and a USER and a TEMP value when
// given (limits 0 ... 100).
PARI::TParameterPtr tension(float fallback, std::optional<float> user = {}, std::optional<float> temp = {}) {
  // The variants go in as DEFAULT, lower limit, upper limit; swapping them would still compile, as
  // all three have the same type.
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(fallback),
                                                     new PARI::CVariant(0.0F), new PARI::CVariant(100.0F)));
  // A layer that is not given stays unset rather than 0. The hidden recalculation depends on this:
  // with no USER value it has to fall back to the DEFAULT.
  if (user) parameter->setUser(new PARI::CVariant(*user));
  if (temp) parameter->setTemp(new PARI::CVariant(*temp));
  return parameter;
}

// What a control-link write carried: its layer, force flag and the value of
// the layer written.
struct SWrite {
  // Layer 0 in the expected writes is the DEFAULT; the sewer's deviation arrives as PARI::TEMP.
  std::int32_t layer;
  bool force;
  float value;
  // Compares the floats exactly, so whole-struct comparisons suit results such as 9.2 or 13.7;
  // interpolated or scaled values are checked with EXPECT_NEAR on the single field instead.
  bool operator==(const SWrite&) const = default;
};
// Lets a failed comparison print the write's fields. It has to stay in the namespace of SWrite,
// where GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SWrite& w) {
  return out << "{" << w.layer << ", " << w.force << ", " << w.value << "}";
}

// Puts a recorder behind the processor mock: what a shifter writes lands in `writes`, and what it
// reads is whatever the test last set with pattern(). The two are not connected, so a written
// tension does not come back on the next read.
class SwcPatternTableShifters : public SwcStrategies {
 protected:
  void SetUp() override {
    SwcStrategies::SetUp();
    // Set after the base SetUp() and as a default action only: it does not demand a call, so tests
    // that expect no write check that `writes` is empty.
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault(Invoke([this](const PARI::TParameterPtr& p, const USPI::CElementScope* scope, bool observers,
                                     bool link, bool force, std::int32_t layer) {
          // Checked on each write in each test: only the thread tension may be written, without an
          // element scope and with observers and link both on. Only the layer, force flag and
          // value are left for the tests to compare.
          EXPECT_EQ(p->getId(), PARI::SEW_THREAD_TENSION);
          EXPECT_EQ(scope, nullptr);
          EXPECT_TRUE(observers && link);
          // The value is taken out during the call, so later changes to the same parameter object
          // cannot alter the record.
          writes.push_back({layer, force, p->getValue(layer, false)->getFloat()});
          return true;
        }));
  }
  void pattern(std::int32_t id, const PARI::TParameterConstPtr& parameter) {
    // Calling this again for the same id replaces the answer, because gMock uses the newest
    // matching ON_CALL. Only a read with exactly these arguments is answered; a null parameter
    // stands for one the pattern does not have.
    ON_CALL(processor, getParameter(id, -1, -1, -1, false)).WillByDefault(Return(parameter));
  }
  // The needle's range: `half` on each side of 0.
  void needleRange(float half) {
    // Both sides are given as positive amounts, so the full range is 2 x half: 4.37 gives 8.74 mm,
    // and a width scale of 0.5 makes that 4.37 again.
    attach<CNpxMoveRecorder>();
    auto* state = new NPXI::CMsgNPXStateChanged();
    state->MinSteps = -100;
    state->MaxSteps = 100;
    state->MinMm = half;
    state->MaxMm = half;
    state->MappingStepOrg = 0;
    state->MappingMmOrg = 0.0F;
    publish(state);
  }
  // The two-key tables answer 20 x key1 + 2 x key2: the correction is twice
  // its key.
  void holdLinearTable(const char* name) { store.hold(name, {{0, 0}, {1000, 2000}}); }

  // Writes in call order. Nothing clears it during a test, so a test with several steps must do so
  // before the step it wants to look at.
  std::vector<SWrite> writes;
};

// ---- one key ----

TEST_F(SwcPatternTableShifters, OneKeyShiftersWriteTheirTablesShiftAsTheThreadTensionsDefault) {
  // Entries exist only for the keys the cases need. The step-stitch key is the Y scale x 6 and is
  // interpolated: 3.5 lies midway between 0.2 and 0.4 and gives 0.3. The practical key is the X
  // scale x 9, and 4.5 gets the entry for 5, 0.5, unchanged.
  const auto configuration = configured({{"StepStitchTTShifterOffsetInterpolated", "1"},
                                         {"StepStitchTTShifterOffsetSL3_0", "0.2"},
                                         {"StepStitchTTShifterOffsetSL4_0", "0.4"},
                                         {"PracticalStitchTTShifterOffsetSB9", "0.7"},
                                         {"PracticalStitchTTShifterOffsetSB5", "0.5"},
                                         {"DecorativeStitchTTShifterOffsetSB9", "0.9"}});
  SWC::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern step(configuration.get());
  SWC::CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern practical(configuration.get());
  SWC::CSwcTTShifterStrategyDecorativeStitchPattern decorative(configuration.get());
  struct SCase {
    // Borrowed pointer to one of the shifters above, which outlive the table of cases.
    SWC::ISwcThreadTensionStrategy* shifter;
    std::int32_t id;
    float scale;
    bool ok;
    std::vector<SWrite> written;
  };
  // Each shifter is also given the scale it does not follow, where that matters: the notification
  // must then answer false and write nothing.
  const std::vector<SCase> cases{
      {&step, PARI::SEW_SCALE_Y, 0.5F, true, {{0, true, 0.2F}}},
      {&step, PARI::SEW_SCALE_Y, 3.5F / 6.0F, true, {{0, true, 0.3F}}},
      {&step, PARI::SEW_SCALE_X, 0.5F, false, {}},
      {&practical, PARI::SEW_SCALE_X, 1.0F, true, {{0, true, 0.7F}}},
      {&practical, PARI::SEW_SCALE_X, 4.5F / 9.0F, true, {{0, true, 0.5F}}},
      {&practical, PARI::SEW_SCALE_Y, 1.0F, false, {}},
      {&decorative, PARI::SEW_SCALE_X, 1.0F, true, {{0, true, 0.9F}}},
  };
  // No TEMP value, as one would stop the notification. The 5.0 also shows that the shift is
  // written by itself and not added to the present DEFAULT: 0.2 is expected, not 5.2.
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F));
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + num(c.scale));
    writes.clear();
    // Starts as the opposite of the expected answer, so the check fails if the job never runs.
    bool ok = !c.ok;
    onSwc([&] { ok = c.shifter->notifyScaleChanged(floatParameter(c.id, c.scale)); });
    EXPECT_EQ(ok, c.ok);
    // An ASSERT, because the loop below indexes the expected list by the number of writes.
    ASSERT_EQ(writes.size(), c.written.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].layer, c.written[i].layer);
      EXPECT_NEAR(writes[i].value, c.written[i].value, 1e-5);
    }
  }
}

TEST_F(SwcPatternTableShifters, ATensionSetByHandOrMissingStopsTheOneKeyNotification) {
  const auto configuration = configured({{"StepStitchTTShifterOffsetSL3_0", "0.2"}});
  SWC::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern step(configuration.get());
  // Two reasons to refuse: the tension has a TEMP value, 6.0 over a DEFAULT of 5.0, or the pattern
  // has no tension parameter at all. The Y scale itself is valid in both cases, with key 3 in the
  // configuration.
  for (const bool byHand : {true, false}) {
    pattern(PARI::SEW_THREAD_TENSION, byHand ? tension(5.0F, {}, 6.0F) : PARI::TParameterPtr());
    writes.clear();
    bool ok = true;
    onSwc([&] { ok = step.notifyScaleChanged(floatParameter(PARI::SEW_SCALE_Y, 0.5F)); });
    EXPECT_FALSE(ok) << byHand;
    EXPECT_TRUE(writes.empty());
  }
}

TEST_F(SwcPatternTableShifters, ActivatingAOneKeyShifterNotifiesItWithTheCurrentScaleAndTracesTheKey) {
  const auto configuration =
      configured({{"StepStitchTTShifterOffsetInterpolated", "1"}, {"StepStitchTTShifterOffsetSL3_0", "0.2"}});
  SWC::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern step(configuration.get());
  // Tension and scale must be in place before activate(), which reads the current scale itself
  // instead of being handed a parameter.
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F));
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.5F));
  // Drops what construction and set-up traced, so that only the lines of the activation are
  // compared.
  lines.clear();
  onSwc([&] { step.activate(); });
  EXPECT_EQ(writes, (std::vector<SWrite>{{0, true, 0.2F}}));
  // The look-up's line comes first, since the notification can trace its offset only once it has
  // the value. Scale 0.5 appears as key 3 in both lines, and both texts are compared in full.
  EXPECT_EQ(linesWith("SWC/Info/Master> CSwcTT"),
            (std::vector<std::string>{
                "SWC/Info/Master> CSwcTTShifterStrategyStepStitchPattern::getCorrespondingThreadTensionValue( aKey = 3 "
                "aValue = 0.2 )",
                "SWC/Info/Master> CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged( ScaleY 3 )  "
                "ThreadTensionOffset = 0.2"}));
}

// ---- regular practical stitch ----

TEST_F(SwcPatternTableShifters, TheRegularShiftersFirstRecalculationSetsTheDefaultAndLaterOnesMoveTheDeviation) {
  // The table has to be in the store before loadTables() runs. With it the factor is 20 x width +
  // 2 x length, and the tension is a tenth of the factor.
  holdLinearTable("SWC_TTARegPractical");
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern regular(configuration.get());
  onSwc([&] { EXPECT_TRUE(regular.loadTables()); });
  // Width 9 x 0.25 = 2.25 and length 5 x 0.2 = 1: the factor 47.
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.25F));
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.2F));
  // Has to run while the pattern still answers width 2.25; the next lines change it to 4.5.
  onSwc([&] { regular.initLastScales(); });
  // Width 4.5: the factor 92, the tension 9.2.
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.5F));
  // The sewer's TEMP is 1.0 above the DEFAULT. The first recalculation must leave that deviation
  // alone, which is why just one write is expected although a TEMP value exists.
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F, {}, 6.0F));
  // Any value but 0 will do: it makes the reset to 0 by the visible recalculation observable.
  setAxisShift(3.0F);
  onSwc([&] { regular.activate(); });
  EXPECT_EQ(writes, (std::vector<SWrite>{{0, true, 9.2F}})) << "first: the DEFAULT only";
  EXPECT_FLOAT_EQ(axisShift(), 0.0F);

  // The sewer's deviation of 1.0 follows the factor from 92 to 137.
  writes.clear();
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.75F));
  // The mock does not store what was written, so the test itself supplies the state after the
  // first recalculation: DEFAULT 9.2 and the sewer's 1.0 on top.
  pattern(PARI::SEW_THREAD_TENSION, tension(9.2F, {}, 10.2F));
  bool ok = false;
  // A null parameter is allowed here; the shifter takes width, length and tension from the
  // pattern.
  onSwc([&] { ok = regular.recalculateShift(PARI::TParameterPtr()); });
  EXPECT_TRUE(ok);
  ASSERT_EQ(writes.size(), 2U);
  // Width 9 x 0.75 = 6.75 and length 1 give 20 x 6.75 + 2 = 137, thus 13.7.
  EXPECT_EQ(writes[0], (SWrite{0, true, 13.7F}));
  EXPECT_EQ(writes[1].layer, PARI::TEMP);
  // Only the DEFAULT is forced; the sewer's layer is written without force.
  EXPECT_FALSE(writes[1].force);
  // The deviation grows with the factor: 1.0 x 137 / 92 is about 1.489, so TEMP becomes about
  // 15.189.
  EXPECT_NEAR(writes[1].value, 13.7 + 1.0 * 137.0 / 92.0, 1e-4);
}

TEST_F(SwcPatternTableShifters, AfterALastFactorOfZeroTheSewersDeviationIsKeptUnscaled) {
  holdLinearTable("SWC_TTARegPractical");
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern regular(configuration.get());
  onSwc([&] { regular.loadTables(); });
  // A visible recalculation at width and length 0, whose factor is 0.
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.0F));
  // With both keys 0 the linear table gives 20 x 0 + 2 x 0 = 0, which becomes the last factor for
  // the recalculation below. It also uses up the first recalculation, which would not move a
  // deviation.
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.0F));
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F));
  onSwc([&] { regular.recalculateShift(PARI::TParameterPtr()); });
  // Width 4.5: the tension 9.0; the deviation 1.0 stays 1.0.
  writes.clear();
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.5F));
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F, {}, 6.0F));
  // Scaling the deviation here would mean 90 / 0. The deviation of 1.0 is carried over as it is
  // instead, so TEMP is 9.0 + 1.0 = 10.0.
  onSwc([&] { EXPECT_TRUE(regular.recalculateShift(PARI::TParameterPtr())); });
  ASSERT_EQ(writes.size(), 2U);
  EXPECT_NEAR(writes[0].value, 9.0F, 1e-5);
  EXPECT_NEAR(writes[1].value, 10.0F, 1e-4);
}

TEST_F(SwcPatternTableShifters, AHiddenRecalculationOnlyShiftsTheAxisByTheTableAgainstTheSewersTension) {
  holdLinearTable("SWC_TTARegPractical");
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern regular(configuration.get());
  onSwc([&] { regular.loadTables(); });
  // With the strategy not shown, a recalculation must not touch the parameter; the difference goes
  // to the axis instead.
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(false))));
  // Width 2 and length 1: the table value 42, the tension 4.2.
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 2.0F / 9.0F));
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.2F));
  struct SCase {
    PARI::TParameterPtr tension;
    float shift;
  };
  // The axis gets the table's tension minus the one in effect. A USER value goes before the
  // DEFAULT: 4.2 - 5.0 = -0.8, and without it 4.2 - 3.0 = 1.2.
  for (const SCase& c : {SCase{tension(3.0F, 5.0F), -0.8F}, SCase{tension(3.0F), 1.2F}}) {
    pattern(PARI::SEW_THREAD_TENSION, c.tension);
    onSwc([&] { EXPECT_TRUE(regular.recalculateShift(PARI::TParameterPtr())); });
    EXPECT_NEAR(axisShift(), c.shift, 1e-5);
  }
  // Checked once after the loop, so it covers both cases.
  EXPECT_TRUE(writes.empty());
}

TEST_F(SwcPatternTableShifters, TheRegularShifterRoundsWidthAndLengthToFiveHundredthsAndGivesTheTensionItself) {
  holdLinearTable("SWC_TTARegPractical");
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern regular(configuration.get());
  onSwc([&] { regular.loadTables(); });
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.5F));
  // Length 0 leaves the width as the only contribution: 20 x width / 10.
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.0F));
  struct SCase {
    float half;
    double tension;
  };
  // Widths 4.37 and 4.375 (the needle's range times 0.5).
  for (const SCase c : {SCase{4.37F, 8.7}, SCase{4.375F, 8.8}}) {
    // 4.37 is 87.4 steps of 0.05 and goes down to 4.35, thus 8.7. 4.375 is exactly 87.5 steps and
    // goes up to 4.40, thus 8.8.
    SCOPED_TRACE(c.half);
    needleRange(c.half);
    // The start values tell replacing from adding: the tension overwrites -1.0, while the emphasis
    // must still be 7.0 afterwards.
    double value = -1.0;
    double emphasis = 7.0;
    onSwc([&] { EXPECT_TRUE(regular.adjustThreadTension(value, emphasis)); });
    EXPECT_NEAR(value, c.tension, 1e-9);
    EXPECT_EQ(emphasis, 7.0);
  }
}

// ---- offset ----

TEST_F(SwcPatternTableShifters, TheOffsetShiftersKeyIsTheOffsetFromMinusOneToOneSpreadOverZeroToTen) {
  // The key is (offset + 1) x 5, so the offsets -1, 0 and 1 give the keys 0, 5 and 10, and with
  // length 1 the factors 2, 102 and 202.
  holdLinearTable("SWC_TTAOffsetXFactor");
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyDependingOnOffsetX offsetShifter(configuration.get());
  onSwc([&] { offsetShifter.loadTables(); });
  // 2.0 is the multiplier seen in the given parameter below, where the factor times the tension is
  // expected.
  pattern(PARI::SEW_THREAD_TENSION, tension(2.0F));
  pattern(PARI::SEW_SCALE_Y, floatParameter(PARI::SEW_SCALE_Y, 0.2F));
  // Half the machine range is free to the pattern: only in the per-stitch
  // emphasis is the offset halved first.
  pattern(PARI::SEW_MACHINE_RANGE_X, PARI::TParameterPtr(new PARI::CParameter(
                                         PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
                                         new PARI::CVariant(-2.0F), new PARI::CVariant(2.0F))));
  // The free range is 1 of 2 on each side. The per-stitch path therefore sees offset 1 as 0.5, key
  // 7.5, factor 152, and offset -1 as -0.5, key 2.5, factor 52.
  pattern(PARI::SEW_RESTRICTED_RANGE_X, PARI::TParameterPtr(new PARI::CParameter(
                                            PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F),
                                            new PARI::CVariant(-1.0F), new PARI::CVariant(1.0F))));
  struct SCase {
    float offset;
    float recalculated;
    double adjusted;
  };
  // Length 1; the factor is 20 x the offset key + 2.
  for (const SCase c : {SCase{0.0F, 102.0F, 102.0}, SCase{-1.0F, 2.0F, 52.0}, SCase{1.0F, 202.0F, 152.0}}) {
    SCOPED_TRACE(c.offset);
    pattern(PARI::SEW_OFFSET_X, floatParameter(PARI::SEW_OFFSET_X, c.offset));
    // Made anew for each case because the recalculation overwrites its DEFAULT. The 9.0 is not an
    // offset the shifter uses; that one comes from the pattern.
    PARI::TParameterPtr given = floatParameter(PARI::SEW_OFFSET_X, 9.0F);
    onSwc([&] { EXPECT_TRUE(offsetShifter.recalculateShift(given)); });
    EXPECT_FLOAT_EQ(axisEmphasis(), c.recalculated);
    // The axis gets the plain factor, the caller's parameter the factor times the tension of 2.0:
    // 204, 4 and 404 for the three cases.
    EXPECT_FLOAT_EQ(given->getValue(PARI::DEFAULT, false)->getFloat(), c.recalculated * 2.0F);
    double value = 3.0;
    double emphasis = 0.0;
    onSwc([&] { EXPECT_TRUE(offsetShifter.adjustThreadTension(value, emphasis)); });
    EXPECT_NEAR(emphasis, c.adjusted, 1e-9);
    // This shifter works through the emphasis alone, so the tension handed in must come back
    // unchanged.
    EXPECT_EQ(value, 3.0);
  }
}

// ---- tables that did not load ----

TEST_F(SwcPatternTableShifters, WithoutTheirStoredTableTheTwoKeyShiftersContributeNothing) {
  // Nothing is put in the store here. loadTables() still answers true, so a missing table does not
  // count as a failed start.
  const auto configuration = configured({});
  SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern regular(configuration.get());
  SWC::CSwcTTShifterStrategyDependingOnOffsetX offsetShifter(configuration.get());
  onSwc([&] {
    EXPECT_TRUE(regular.loadTables());
    EXPECT_TRUE(offsetShifter.loadTables());
  });
  // A TEMP deviation, a scale and an offset are present, so that nothing but the missing tables
  // explains the absence of writes.
  pattern(PARI::SEW_THREAD_TENSION, tension(5.0F, {}, 6.0F));
  pattern(PARI::SEW_SCALE_X, floatParameter(PARI::SEW_SCALE_X, 0.5F));
  pattern(PARI::SEW_OFFSET_X, floatParameter(PARI::SEW_OFFSET_X, 0.5F));
  // Values other than 0, so that a reset to 0 would be noticed as well as a shift.
  setAxisShift(3.0F);
  setAxisEmphasis(1.5F);
  for (SWC::ISwcThreadTensionShifter* shifter : std::vector<SWC::ISwcThreadTensionShifter*>{&regular, &offsetShifter}) {
    double value = 4.0;
    double emphasis = 1.0;
    PARI::TParameterPtr given = floatParameter(PARI::SEW_OFFSET_X, 9.0F);
    onSwc([&] {
      // Doing nothing is still reported as success, here and in recalculateShift().
      EXPECT_TRUE(shifter->adjustThreadTension(value, emphasis));
      shifter->activate();
      EXPECT_TRUE(shifter->recalculateShift(given));
    });
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(emphasis, 1.0);
    EXPECT_FLOAT_EQ(given->getValue(PARI::DEFAULT, false)->getFloat(), 9.0F);
  }
  // Both shifters have been activated and recalculated by now, so these checks hold for the two
  // together.
  EXPECT_FLOAT_EQ(axisShift(), 3.0F);
  EXPECT_FLOAT_EQ(axisEmphasis(), 1.5F);
  EXPECT_TRUE(writes.empty());
}

}  // namespace
}  // namespace swc_tt_pattern_table_shifters_test
