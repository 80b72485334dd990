// Thread-tension strategies: the keyed shift tables of the configuration,
// the empirical shift, the two-key lookup faked in a correction table, the
// thread-tension table that holds data but answers no lookup, and the
// needle-stroke and empirical shifters' shifts on the thread-tension axis.
#include "sewing/execution/swc/swc_thread_tension_strategy.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/pdu/correction_table.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "sewing/execution/swc/swc_tt_needle_stroke_shifters.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"

namespace swc_thread_tension_strategy_test {
namespace {

using namespace swcstrategytest;
using SWC::EShiftTable;

// Every value of a keyed table set to ten times its key, plus one.
std::map<std::string, std::string> tableValues(const char* prefix, const std::vector<std::string>& keys,
                                               const std::vector<double>& keyValues, bool interpolated,
                                               const char* flag) {
  // The flag is written as text, "1" or "0", next to the key values, so one map carries a table's
  // data and its mode.
  std::map<std::string, std::string> values{{flag, interpolated ? "1" : "0"}};
  // keys and keyValues run in parallel, and keyValues must be at least as long as keys. The number
  // cannot be read from the name, because a name such as "2_5" writes its decimal point as an
  // underscore; its value is 2.5 x 10 + 1 = 26.
  for (std::size_t i = 0; i < keys.size(); ++i) values[prefix + keys[i]] = num(keyValues[i] * 10 + 1);
  return values;
}

// Name i belongs to kWidthKeys[i]; a key added to one list must be added at the same place in the
// other.
const std::vector<std::string> kWidthKeyNames{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const std::vector<double> kWidthKeys{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Same pairing with kStepKeys. These keys are unevenly spaced (0, 0.3, 0.5, then halves, then
// whole steps), so the lookup has to search for the neighbouring keys and cannot compute an index
// from the key.
const std::vector<std::string> kStepKeyNames{"0_0", "0_3", "0_5", "1_0", "1_5", "2_0",
                                             "2_5", "3_0", "4_0", "5_0", "6_0"};
const std::vector<double> kStepKeys{0, 0.3, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

// A strategy that offers the protected helpers.
class CProbe final : public SWC::ISwcThreadTensionShifter {
 public:
  using ISwcThreadTensionShifter::getCorrespondingThreadTensionValue;
  using ISwcThreadTensionShifter::getStitchLengthMax;
  using ISwcThreadTensionShifter::getStitchWidthRange;
  using ISwcThreadTensionShifter::ISwcThreadTensionShifter;
};

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SwcThreadTensionStrategy : public SwcStrategies {};

// ---- keyed tables ----

TEST_F(SwcThreadTensionStrategy, KeyedTablesAnswerTheUpperKeysValueOrInterpolateAndHoldTheLastBeyondTheEnd) {
  // One lookup: the table, the mode it applies to, the key asked for and the expected answer.
  // Without interpolation the answer belongs to the first key strictly above the one asked for, so
  // 2.0 gives 31 (key 3), not 21. A key below the table counts as the first key: -3 gives 11 (key
  // 1) without interpolation and 1 (key 0) with it. With interpolation 3.5 in the step table lies
  // half way between 31 and 41, hence 36. Past the end both modes stay at the last value.
  struct SCase {
    EShiftTable table;
    bool interpolated;
    double key;
    double value;
  };
  // Every value is ten times its key plus one.
  const std::vector<SCase> cases{
      {EShiftTable::ePracticalStitch, false, 2.3, 31},   {EShiftTable::ePracticalStitch, true, 2.5, 26},
      {EShiftTable::ePracticalStitch, true, 2.0, 21},    {EShiftTable::ePracticalStitch, false, 2.0, 31},
      {EShiftTable::ePracticalStitch, false, 9.0, 91},   {EShiftTable::ePracticalStitch, true, 9.0, 91},
      {EShiftTable::ePracticalStitch, true, 100, 91},    {EShiftTable::ePracticalStitch, true, 0.0, 1},
      {EShiftTable::ePracticalStitch, true, -3.0, 1},    {EShiftTable::ePracticalStitch, false, -3.0, 11},
      {EShiftTable::ePracticalStitch, true, 8.999, 90.99}, {EShiftTable::eDecorativeStitch, true, 4.25, 43.5},
      {EShiftTable::eDecorativeStitch, false, 0.1, 11},  {EShiftTable::eDecorativeStitch, false, 12, 91},
      {EShiftTable::eStepStitch, true, 3.5, 36},         {EShiftTable::eStepStitch, false, 3.5, 41},
      {EShiftTable::eStepStitch, true, 0.3, 4},          {EShiftTable::eStepStitch, false, 0.3, 6},
      {EShiftTable::eStepStitch, true, 6.0, 61},         {EShiftTable::eStepStitch, false, 7.5, 61},
      {EShiftTable::eStepStitch, true, 0.15, 2.5},       {EShiftTable::eStepStitch, false, -1, 4},
  };
  // The mode is part of the configuration, not of the call, so each mode needs a configuration and
  // a probe of its own.
  for (const bool interpolated : {false, true}) {
    std::map<std::string, std::string> values = tableValues(
        "PracticalStitchTTShifterOffsetSB", kWidthKeyNames, kWidthKeys, interpolated,
        "PracticalStitchTTShifterOffsetInterpolated");
    // merge leaves out keys that are already present. The three tables use different prefixes and
    // flags, so no entry is dropped and one configuration serves them all.
    values.merge(tableValues("DecorativeStitchTTShifterOffsetSB", kWidthKeyNames, kWidthKeys, interpolated,
                             "DecorativeStitchTTShifterOffsetInterpolated"));
    values.merge(tableValues("StepStitchTTShifterOffsetSL", kStepKeyNames, kStepKeys, interpolated,
                             "StepStitchTTShifterOffsetInterpolated"));
    // Declared before the probe, which gets only the raw pointer, and therefore destroyed after
    // it.
    const auto configuration = configured(values);
    CProbe probe(configuration.get());
    for (const SCase& c : cases) {
      // A case belongs to one mode only; its expected value would be wrong under the other flag.
      if (c.interpolated != interpolated) continue;
      SCOPED_TRACE(std::to_string(static_cast<int>(c.table)) + " " + num(c.key) + (interpolated ? " on" : " off"));
      double value = 0.0;
      EXPECT_TRUE(probe.lookUpShiftTable(c.table, c.key, value));
      EXPECT_NEAR(value, c.value, 1e-4);
    }
  }
}

TEST_F(SwcThreadTensionStrategy, TheEmpiricalKeyIsRoundedHalvesUpAndHeldInZeroToNine) {
  // Key 0 is spelled differently from keys 1 to 9, so it cannot be set by the loop below and needs
  // its own entry.
  std::map<std::string, std::string> values{{"EmpiricalTTShifterOffsetForNeedleBarStrokeMm0", "100"}};
  // Each value is 100 plus its key, so the answer shows at once which key was chosen.
  for (int n = 1; n <= 9; ++n) values["EmpTTShifterOffsetFNBStrokeMm" + std::to_string(n)] = std::to_string(100 + n);
  const auto configuration = configured(values);
  CProbe probe(configuration.get());
  struct SCase {
    double key;
    double value;
  };
  // Pairs on both sides of a half fix the rounding: 0.49 stays at key 0 and 0.5 goes to key 1,
  // 8.49 stays at 8 and 8.5 goes to 9. After that come the limits: 100 is held at 9 and -3 at 0. A
  // key that is no number also ends at 0, so it does not reach the table as an index.
  for (const SCase c : {SCase{0.49, 100}, SCase{0.5, 101}, SCase{1.49, 101}, SCase{3.6, 104}, SCase{8.49, 108},
                        SCase{8.5, 109}, SCase{100, 109}, SCase{-3, 100},
                        SCase{std::numeric_limits<double>::quiet_NaN(), 100}}) {
    SCOPED_TRACE(c.key);
    // No entry holds -1, so a lookup that wrote nothing would fail the comparison.
    double value = -1.0;
    probe.getCorrespondigEmpiricalThreadTensionShiftValue(c.key, value);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  // Drops the traces of the loop above, so that exactly one line is expected. That line shows the
  // key as it was passed, 3.6, and not the rounded 4 that chose the value.
  lines.clear();
  double value = 0.0;
  probe.getCorrespondigEmpiricalThreadTensionShiftValue(3.6, value);
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Master> ISwcThreadTensionShifter::getCorrespondigEmpiricalThreadTensionShiftValue( "
                             "aKey = 3.6 aValue = 104 )"});
}

// ---- two-key tables ----

TEST_F(SwcThreadTensionStrategy, TheFakedTwoKeyLookupReadsTwoRowsOfTenAndInterpolatesByTheFirstKeysFraction) {
  // The correction answers the key itself times 2.
  store.hold("SWC_TTARegPractical", {{0, 0}, {100, 200}});
  SWC::CSwcFakedTwoDimensionTable table;
  EXPECT_TRUE(table.loadTable("SWC_TTARegPractical"));
  struct SCase {
    double key1;
    double key2;
    double value;
  };
  // (2.25, 1.5): rows 21.5 and 31.5, a quarter of the way: 2 x 24. A
  // negative first key truncates towards zero: (-1.5, 2) reads -8 and 2,
  // half way: 2 x -3.
  for (const SCase c : {SCase{2.25, 1.5, 48}, SCase{2.0, 0.0, 40}, SCase{0.5, 3.0, 16}, SCase{-1.5, 2.0, -6}}) {
    SCOPED_TRACE(c.key1);
    double value = -7.0;
    EXPECT_TRUE(table.getCorrespondingThreadTensionValue(c.key1, c.key2, value));
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  // The loop has traced its own lookups; they are dropped so that the whole list can be compared
  // with one line. The text is compared exactly, including a head that is not the name of the
  // class called here.
  lines.clear();
  double value = 0.0;
  table.getCorrespondingThreadTensionValue(2.25, 1.5, value);
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Master> CSwcTTShifterStrategyRegularPracticalStitchPattern::"
                             "getCorrespondingThreadTensionValue( aKey1 = 2.25 aKey2 = 1.5 aValue = 48 )"});
}

TEST_F(SwcThreadTensionStrategy, ATableTheStoreDidNotHoldAnswersFalseWritesNothingAndIsTracedOnceWhenLoaded) {
  SWC::CSwcFakedTwoDimensionTable table;
  // The same variable goes through each lookup of this test, so the later comparisons with -7 show
  // that none of them wrote to it.
  double value = -7.0;
  EXPECT_FALSE(table.getCorrespondingThreadTensionValue(1.0, 1.0, value)) << "before loading";
  lines.clear();
  // loadTable answers true even though the store holds nothing under this name. Its result
  // therefore does not tell whether there is a table; the trace and the lookup's answer do.
  EXPECT_TRUE(table.loadTable("SWC_TTAOffsetXFactor"));
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Default> loadTable( SWC_TTAOffsetXFactor ) no "
                             "usable stored table: the thread tension is not corrected by it"});
  EXPECT_FALSE(table.getCorrespondingThreadTensionValue(1.0, 1.0, value));
  EXPECT_EQ(value, -7.0);
  const auto configuration = configured({});
  // The static lookup treats the correction of a table without stored data just like a null
  // pointer: it answers false and leaves the value alone. Callers may pass getCorrection() on
  // without testing it first.
  EXPECT_FALSE(CProbe::getCorrespondingThreadTensionValue(1.0, 1.0, value, table.getCorrection()));
  EXPECT_FALSE(CProbe::getCorrespondingThreadTensionValue(1.0, 1.0, value, nullptr));
  EXPECT_EQ(value, -7.0);
  EXPECT_TRUE(takeLines().empty()) << "only the load is traced";
}

TEST_F(SwcThreadTensionStrategy, TheStrategysOwnTwoKeyLookupUsesTheGivenCorrectionUnderItsOwnHead) {
  // The same points and keys as for the faked table, so the same 48 is due: 21.5 reads 43, 31.5
  // reads 63, and a quarter of the way is 48. Only the head of the trace differs.
  store.hold("SWC_TTA_3_AngleSector", {{0, 0}, {100, 200}});
  const PDU::CValueCorrection correction("SWC_TTA_3_AngleSector", 1);
  double value = 0.0;
  lines.clear();
  // Called on the class and not on an object: everything the lookup needs comes in through its
  // arguments.
  EXPECT_TRUE(CProbe::getCorrespondingThreadTensionValue(2.25, 1.5, value, &correction));
  EXPECT_DOUBLE_EQ(value, 48.0);
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Master> ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue( aKey1 = "
                             "2.25 aKey2 = 1.5 aValue = 48 )"});
}

TEST_F(SwcThreadTensionStrategy, TheThreadTensionTableReadsItsRowsButAnswersNoLookup) {
  SWC::CSwcThreadTensionTable written;
  EXPECT_STREQ(written.getClassName(), "SWC_TTARegPractical");
  EXPECT_EQ(written.getObjectId(), 1U);
  EXPECT_TRUE(written.loadTable());
  // The rows are added out of order, with one key that is no number and one key twice, so that the
  // copy read back shows how each of these is treated.
  written.getTable().add(2.5F, 0.25F);
  written.getTable().add(-1.0F, 3.0F);
  written.getTable().add(std::numeric_limits<float>::quiet_NaN(), 9.0F);
  written.getTable().add(2.5F, 0.5F);
  SWC::CSwcThreadTensionTable table;
  // An ASSERT, because the rows compared below mean nothing if reading failed. The rows pass
  // through the stream form into a second object, so the comparison covers writing and reading
  // together.
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv,
                                vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, written), table),
            SERI::eStateOk);
  // Copied into a vector so that the order is compared too: the rows come back sorted by key,
  // although 2.5 was added before -1.
  const std::vector<std::pair<float, float>> rows(table.getTable().begin(), table.getTable().end());
  EXPECT_EQ(rows, (std::vector<std::pair<float, float>>{{-1.0F, 3.0F}, {2.5F, 0.5F}}))
      << "a key that is no number is left out, a repeated key keeps its last value";
  SWC::ISwcThreadTensionTable& lookup = table;
  double value = -7.0;
  lines.clear();
  // The two rows just read play no part: the answer is false and the value stays. Unlike the faked
  // table without data, this lookup still traces, and the -7 in the line is the caller's own
  // value.
  EXPECT_FALSE(lookup.getCorrespondingThreadTensionValue(1.0, 2.0, value));
  EXPECT_EQ(value, -7.0);
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Master> CSwcTTShifterStrategyRegularPracticalStitchPattern::"
                             "getCorrespondingThreadTensionValue( aKey1 = 1 aKey2 = 2 aValue = -7 )"});
}

// ---- needle-stroke and empirical shifters ----

TEST_F(SwcThreadTensionStrategy, NeedleStrokeShiftersSetTheAxisShiftFromTheMove) {
  const auto configuration = configured({});
  SWC::CSwcTTSUnsignedNeedleStrokeControlled unsignedStroke(configuration.get());
  SWC::CSwcTTSSignedNeedleStrokeControlled signedStroke(configuration.get());
  SWC::CSwcTTSTovelStrategyNeedleStrokeControlled stepped(configuration.get());
  SWC::CSwcTTSNeedlePositionControlled position(configuration.get());
  // One move with the emphasis set before it and the shift expected on the axis after it.
  struct SCase {
    SWC::ISwcThreadTensionShifter* shifter;
    float emphasis;
    float from;
    float to;
    float shift;
  };
  // The unsigned shifter gives emphasis x stroke / 9: 0.3 x 4.5 / 9 = 0.15. The signed one uses
  // from minus to, so a move from -4.5 to 4.5 gives -0.1. The position shifter ignores from and
  // gives emphasis x (to + 4.5) / 9, so to = 0 yields half the emphasis and to = -4.5 yields
  // nothing. The stepped one goes by the stroke in stages: 0 at 1, 0.05 at 1.5 and 2, 0.075 from
  // 2.01 to 6, 0.1 at 7.
  const std::vector<SCase> cases{
      {&unsignedStroke, 0.1F, -4.5F, 4.5F, 0.1F}, {&unsignedStroke, 0.1F, 2.0F, 2.0F, 0.0F},
      {&unsignedStroke, 0.3F, 1.5F, -3.0F, 0.15F}, {&signedStroke, 0.1F, 4.5F, -4.5F, 0.1F},
      {&signedStroke, 0.1F, -4.5F, 4.5F, -0.1F},  {&position, 0.1F, 3.0F, 0.0F, 0.05F},
      {&position, 0.1F, -2.0F, 0.0F, 0.05F},      {&position, 0.2F, 0.0F, -4.5F, 0.0F},
      {&position, 0.2F, 0.0F, 4.5F, 0.2F},        {&stepped, 5.0F, 0.0F, 1.0F, 0.0F},
      {&stepped, 5.0F, 0.0F, 1.5F, 0.05F},        {&stepped, 5.0F, 0.0F, 2.0F, 0.05F},
      {&stepped, 5.0F, 2.01F, 0.0F, 0.075F},      {&stepped, 5.0F, -3.0F, 3.0F, 0.075F},
      {&stepped, 5.0F, -3.5F, 3.5F, 0.1F},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(num(c.from) + " -> " + num(c.to));
    // No case expects -9, so a shifter that fails to write is noticed even where the expected
    // shift is 0.
    setAxisShift(-9.0F);
    c.shifter->setEmphasis(c.emphasis);
    // The axis is read as soon as onSwc returns, so the test relies on the move having been
    // handled by then.
    onSwc([&] { c.shifter->notifyNewNeedlePosition(c.from, c.to); });
    EXPECT_NEAR(axisShift(), c.shift, 1e-6);
    double value = 3.0;
    double emphasis = 2.0;
    EXPECT_FALSE(c.shifter->adjustThreadTension(value, emphasis)) << "they act through the axis only";
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(emphasis, 2.0);
  }
}

TEST_F(SwcThreadTensionStrategy, EmpiricalShiftersLookUpStrokeConsumptionOrScaleAndTraceIt) {
  std::map<std::string, std::string> values{{"EmpiricalTTShifterOffsetForNeedleBarStrokeMm0", "0.5"}};
  // The value is a quarter of the key: key 4 holds 1 and key 9 holds 2.25.
  for (int n = 1; n <= 9; ++n) values["EmpTTShifterOffsetFNBStrokeMm" + std::to_string(n)] = num(n / 4.0);
  const auto configuration = configured(values);
  SWC::CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled stroke(configuration.get());
  SWC::CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled consumption(configuration.get());
  SWC::CSwcTTShifterEmpiricalStrategyScaleXControlled scaleX(configuration.get());

  lines.clear();
  onSwc([&] { stroke.notifyNewNeedlePosition(-1.6F, 2.0F); });
  EXPECT_FLOAT_EQ(axisShift(), 1.0F) << "stroke 3.6: the value of 4";
  // Picks out the shifter's own line by its text; whatever else the move traces is not compared.
  EXPECT_EQ(linesWith("SWC/Info/Master> CSwcTTShifterEmpirical"),
            std::vector<std::string>{"SWC/Info/Master> CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled::"
                                     "notifyNewNeedlePosition( OldPosition -1.6 , NewPosition 2 )  "
                                     "ThreadTensionOffset = 1"});

  lines.clear();
  // 12 lies beyond the last key and is held at 9, as in the key test above.
  onSwc([&] { consumption.notifyNewThreadConsumption(12.0F); });
  EXPECT_FLOAT_EQ(axisShift(), 2.25F) << "12 mm: the value of 9";
  EXPECT_EQ(linesWith("SWC/Info/Master> Theoretischer"),
            std::vector<std::string>{"SWC/Info/Master> Theoretischer Fadenbezug = 12mm"});
  // The consumption is traced twice, first as "12mm" and here as "12 mm". Both texts are compared
  // exactly, so the spacing counts.
  EXPECT_EQ(linesWith("SWC/Info/Master> CSwcTTShifterEmpirical"),
            std::vector<std::string>{"SWC/Info/Master> CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::"
                                     "notifyNewThreadConsumption( Theoretischer Fadenbezug = 12 mm )  "
                                     "ThreadTensionOffset = 2.25"});

  struct SCase {
    PARI::TParameterConstPtr parameter;
    float shift;
  };
  // Only SEW_SCALE_X with a value reaches the table: 2.2 rounds to key 2, which holds 2 / 4 = 0.5.
  // Another parameter, one without a value and a null pointer all leave the axis at -9.
  const std::vector<SCase> cases{
      {PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(2.2F))), 0.5F},
      {PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_SCALE_Y, new PARI::CVariant(2.2F))), -9.0F},
      {PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_SCALE_X)), -9.0F},
      {PARI::TParameterConstPtr(), -9.0F},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    setAxisShift(-9.0F);
    onSwc([&] { scaleX.notifyScaleChanged(cases[i].parameter); });
    EXPECT_FLOAT_EQ(axisShift(), cases[i].shift);
  }
  PARI::TParameterPtr scale(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(2.2F)));
  setAxisShift(-9.0F);
  // The same object and the same scale of 2.2 that set 0.5 above, but called through the interface
  // with a non-const parameter pointer. The static types decide which function runs, and this one
  // answers false without touching the axis.
  SWC::ISwcThreadTensionStrategy& strategy = scaleX;
  EXPECT_FALSE(strategy.notifyScaleChanged(scale)) << "the strategy interface keeps the base's answer";
  EXPECT_FLOAT_EQ(axisShift(), -9.0F);
}

}  // namespace
}  // namespace swc_thread_tension_strategy_test
