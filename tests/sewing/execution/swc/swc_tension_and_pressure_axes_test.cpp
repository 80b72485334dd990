// The thread-tension and presser-foot-pressure axes: what they compute from
// the pattern's values, the offsets and the strategies' shift and emphasis,
// how they force and map it, what they repeat and what they trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_axis_presser_foot_pressure.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"

namespace swc_tension_and_pressure_axes_test {
namespace {

using namespace swcaxistest;
using ::testing::_;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Return;

// The range matters as much as the value, since mapping scales from minimum and maximum. A
// parameter built from its id alone is used further down for a pattern without a value.
PARI::TParameterPtr floatParameter(std::int32_t id, float value, float min, float max) {
  return PARI::TParameterPtr(
      new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
}

class SwcTensionAndPressure : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    tension = makeAxis<SWC::CSwcAxisThreadTension>();
    pressure = makeAxis<SWC::CSwcAxisPresserFootPressure>();
    // An axis moves only while something owns its machine parameter. Without an owner the
    // tension's move ends with the "no ThreadTension available" line.
    attach<CParameterOwner>(PARI::VYX_THREAD_TENSION);
    attach<CParameterOwner>(PARI::VYX_PRESSER_FOOT_PRESSURE);
  }
  void TearDown() override {
    // The axes are destroyed through onSwc, like the other work on them, and before the base
    // fixture is taken down.
    onSwc([this] {
      tension.reset();
      pressure.reset();
    });
    SwcAxes::TearDown();
  }
  // The pattern's control link of the id.
  void patternValue(std::int32_t id, const PARI::TParameterConstPtr& parameter) {
    // The default applies only to a lookup with exactly these arguments. A later call for the same
    // id replaces the earlier one, which lets a test change the pattern's value midway.
    ON_CALL(processor, getParameter(id, -1, -1, -1, false)).WillByDefault(Return(parameter));
  }
  static void published(const PARI::TParameterConstPtr& parameter) {
    // The value is remembered outside the fixture's axes, as if the machine had announced it, and
    // stays until forgetLastParameterValues is called.
    PARI::detail::rememberLastParameterValue(parameter);
  }
  // The tension computed from the pattern's value 0.6, shift offset 0.1,
  // emphasis 1.5 and pattern offset 0.05.
  void workedTension() {
    // Once 0.6 has been handed to the axis, the 5.0 here no longer counts. The link's range of 0
    // to 10 still does, when mapping is on.
    patternValue(PARI::SEW_THREAD_TENSION, floatParameter(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F));
    published(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.05F, -2.0F, 2.0F));
    onSwc([this] {
      // The order of the sum is fixed: (0.6 + 0.1) * 1.5 = 1.05, and only then the pattern offset,
      // which gives 1.1. The emphasis therefore never scales the pattern offset.
      tension->setMyThreadTensionValue(0.6F);
      tension->setOffset(0.1F);
      tension->setEmphasis(1.5F);
    });
  }
  void moveTension() {
    onSwc([this] { tension->doMove(); });
  }
  void movePressure(float value) {
    onSwc([&] { pressure->doMove(value); });
  }

  std::unique_ptr<SWC::CSwcAxisThreadTension> tension;
  std::unique_ptr<SWC::CSwcAxisPresserFootPressure> pressure;
};

// ---- thread tension ----

TEST_F(SwcTensionAndPressure, TheWorkedTensionIsForcedToOneWithAWarning) {
  workedTension();
  lines.clear();
  moveTension();
  // The remembered tension is the one before the pattern offset of 0.05 and before forcing,
  // whereas getLastValue gives the 1.0 that was sent.
  EXPECT_FLOAT_EQ(tension->getMyLastThreadTension(), 1.05F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{"300=1"});
  float last = 0.0F;
  tension->getLastValue(last);
  EXPECT_EQ(last, 1.0F);
  // The warning shows the value before forcing, 1.1, and the last line the value that goes out, 1.
  EXPECT_EQ(takeLines(),
            (std::vector<std::string>{
                "SWC/Info/Out> CSwcAxisThreadTension::getVyxThreadTension( 0)   myThreadTensionShiftOffset = 0.1",
                "SWC/Info/Out> ThreadTension + myThreadTensionShiftOffset = 0 + 0.1 = 0.7",
                "SWC/Info/Out> ThreadTension * myThreadTensionEmphasisFactor = 1.05 * 1.5 = 1.05",
                "SWC/Warning/Out> CSwcAxisThreadTension::doMove( 1.1) out of range --> forced to 1.0",
                "SWC/Info/Out> VYX_THREAD_TENSION   CSwcAxisThreadTension::doMove( 1)"}));
}

TEST_F(SwcTensionAndPressure, WithMappingThePatternRangeWidenedByTheOffsetsRangeMapsOntoTheMachines) {
  workedTension();
  published(floatParameter(PARI::VYX_THREAD_TENSION, 0.5F, 0.0F, 1.0F));
  tension->setMappingIsActive(true);
  float value = 0.0F;
  onSwc([&] { EXPECT_TRUE(tension->getVyxThreadTension(value)); });
  // The pattern range 0 to 10 widened by the offset range -2 to 2 is -2 to 12, a width of 14. The
  // tension 1.1 lies 3.1 above its lower end, so it maps to 3.1 / 14, about 0.221, on the
  // machine's 0 to 1.
  EXPECT_FLOAT_EQ(value, (1.1F + 2.0F) / 14.0F);
  moveTension();
  // The mapped value already lies within 0 to 1, so it is sent unforced, unlike the unmapped 1.1.
  EXPECT_EQ(sent.take(), std::vector<std::string>{"300=" + num((1.1F + 2.0F) / 14.0F)});

  // The machine range not yet published: no mapping.
  PARI::detail::forgetLastParameterValues();
  // Forgetting drops the offset as well as the machine range, so the offset must be published
  // again or the result would be 1.05. The unmapped 1.1 comes back above 1 because forcing belongs
  // to doMove, not to this getter.
  published(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.05F, -2.0F, 2.0F));
  onSwc([&] { tension->getVyxThreadTension(value); });
  EXPECT_FLOAT_EQ(value, 1.1F);
}

TEST_F(SwcTensionAndPressure, AnEmptyPatternRangeGivesTheMachineMinimumWithAnError) {
  // Minimum and maximum are both 4 and no offset range is published to widen them, so the width to
  // divide by would be zero.
  patternValue(PARI::SEW_THREAD_TENSION, floatParameter(PARI::SEW_THREAD_TENSION, 4.0F, 4.0F, 4.0F));
  // A minimum of 0.2 tells the fallback apart from a result that merely happens to be zero.
  published(floatParameter(PARI::VYX_THREAD_TENSION, 0.5F, 0.2F, 1.0F));
  tension->setMappingIsActive(true);
  float value = 0.0F;
  onSwc([&] { EXPECT_TRUE(tension->getVyxThreadTension(value)); });
  EXPECT_EQ(value, 0.2F);
  EXPECT_TRUE(lines.has("SWC/Error/Default> CSwcAxisThreadTension::getVyxThreadTension()   the range of "
                        "SEW_THREAD_TENSION is empty --> minimum of VYX_THREAD_TENSION used"));
}

TEST_F(SwcTensionAndPressure, AnEqualTensionIsNotSentAgainWhetherComputedOrGiven) {
  workedTension();
  moveTension();
  moveTension();
  // Both forms of doMove compare with the same last value. After the 1 sent by the first computed
  // move, the repeat and the given 1.005 send nothing, while 0.98 does.
  onSwc([this] { tension->doMove(1.005F); });
  onSwc([this] { tension->doMove(0.98F); });
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"300=1", "300=0.98"}));
}

TEST_F(SwcTensionAndPressure, TensionsAreForcedIntoZeroToOneAndTooLowOnesAreSentWithAnError) {
  struct SCase {
    float value;
    const char* sent;
    bool forcedToZero;
    bool tooLow;
  };
  // 0.005 is inside the range and goes out unchanged, yet counts as too low. -0.5 is first forced
  // to 0 and then reported as too low as well, and 0.5 brings neither line.
  const std::vector<SCase> kCases{{0.005F, "300=0.005", false, true},
                                  {-0.5F, "300=0", true, true},
                                  {0.5F, "300=0.5", false, false}};
  patternValue(PARI::SEW_THREAD_TENSION, floatParameter(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F));
  // The processor reports the position 1, 2, 3 through its reference arguments; the error line
  // repeats these numbers after P, S and A.
  ON_CALL(processor, getCurrentPosition(_, _, _))
      .WillByDefault(::testing::DoAll(::testing::SetArgReferee<0>(1), ::testing::SetArgReferee<1>(2),
                                      ::testing::SetArgReferee<2>(3), Return(1)));
  for (const SCase& c : kCases) {
    // Moving to 0.25 first gives each case a last value that differs from its own, so it is not
    // held back as a repeat. What this move sends and traces is thrown away before the case
    // starts.
    onSwc([this] { tension->doMove(0.25F); });
    sent.take();
    lines.clear();
    onSwc([&] {
      tension->setMyThreadTensionValue(c.value);
      tension->doMove();
    });
    EXPECT_EQ(sent.take(), std::vector<std::string>{c.sent}) << c.value;
    EXPECT_EQ(lines.has("SWC/Warning/Out> CSwcAxisThreadTension::doMove( -0.5) out of range --> forced to 0.0"),
              c.forcedToZero);
    // The error line carries the value after forcing, so the case of -0.5 is reported with 0.
    EXPECT_EQ(lines.has(std::string("SWC/Error/Default> VYX_THREAD_TENSION   CSwcAxisThreadTension::doMove( ") +
                        (c.forcedToZero ? "0" : "0.005") + " )  P: 1 S: 2 A: 3    der Wert ist zu tief!!!"),
              c.tooLow)
        << c.value;
  }
}

// The first stitch of a combination can be fetched before the pattern's
// tension is handed to the axis (its out-operation hears the element's scope
// later, or the hidden handler moves with only a shift and an emphasis): the
// move starts from the element's own tension, never from a value not yet
// handed, and brings no error line. Once handed, the handed value counts.
TEST_F(SwcTensionAndPressure, BeforeThePatternsTensionIsHandedAMoveStartsFromTheElementsOwn) {
  struct SCase {
    const char* what;
    float shift;
    float emphasis;
    const char* sent;
  };
  // Both start from the element's 0.3 and end with the published offset 0.15: (0.3 + 0) * 1 + 0.15
  // = 0.45 and (0.3 + 0.1) * 1.5 + 0.15 = 0.75.
  const std::vector<SCase> kCases{{"a stitch's move", 0.0F, 1.0F, "300=0.45"},
                                  {"the hidden handler's move", 0.1F, 1.5F, "300=0.75"}};
  patternValue(PARI::SEW_THREAD_TENSION, floatParameter(PARI::SEW_THREAD_TENSION, 0.3F, 0.0F, 1.0F));
  published(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.15F, -0.5F, 0.5F));
  for (const SCase& c : kCases) {
    // Each case needs an axis that has never been handed a tension, and a new one also brings no
    // shift or emphasis over from the case before.
    auto fresh = makeAxis<SWC::CSwcAxisThreadTension>();
    lines.clear();
    onSwc([&] {
      fresh->setOffset(c.shift);
      fresh->setEmphasis(c.emphasis);
      fresh->doMove();
    });
    EXPECT_EQ(sent.take(), std::vector<std::string>{c.sent}) << c.what;
    EXPECT_THAT(lines.lines(), Not(Contains(HasSubstr("der Wert ist zu tief")))) << c.what;
    onSwc([&] { fresh.reset(); });
  }

  // The fixture's own axis has been handed nothing until now. With 0.7 handed, the move gives 0.7
  // + 0.15 = 0.85; the element's value would have given 0.45 again.
  onSwc([this] {
    tension->setMyThreadTensionValue(0.7F);
    tension->doMove();
  });
  EXPECT_EQ(sent.take(), std::vector<std::string>{"300=0.85"}) << "the handed 0.7, not the element's 0.3";
}

TEST_F(SwcTensionAndPressure, TheTensionIsLeftAloneWithoutActuatorMoveFlagProcessorOrPatternValue) {
  workedTension();
  // The flag is shared by all axes, so it is set back at once; otherwise the later moves would
  // stop here and not at the condition they are meant to show.
  SWC::CSwcLogicalAxis::setAxesMayMove(false);
  moveTension();
  SWC::CSwcLogicalAxis::setAxesMayMove(true);
  // A parameter with an id but no value stands for a pattern that sets no tension.
  patternValue(PARI::SEW_THREAD_TENSION, PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_THREAD_TENSION)));
  moveTension();
  SWC::setUniversalSewingProcessor(nullptr);
  lines.clear();
  moveTension();
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  EXPECT_EQ(takeLines(), std::vector<std::string>{}) << "none of these is traced";

  auto unowned = makeAxis<SWC::CSwcAxisThreadTension>();
  // The processor is still null here and that alone leaves no trace, so the line below shows that
  // a missing actuator is noticed before a missing processor.
  detachAll();
  onSwc([&] { unowned->doMove(); });
  EXPECT_EQ(takeLines(), std::vector<std::string>{"SWC/Info/Default>  !!! no ThreadTension available !!!"});
  onSwc([&] { unowned.reset(); });
}

TEST_F(SwcTensionAndPressure, ResetLeavesFactorOneAndOffsetZeroWithThreeLines) {
  workedTension();
  lines.clear();
  // The arrow matters: this calls the axis's own reset, while a dot would reset the smart pointer
  // and destroy the axis.
  tension->reset();
  float emphasis = 0.0F;
  tension->getEmphasis(emphasis);
  EXPECT_EQ(emphasis, 1.0F);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"SWC/Info/Master> CSwcAxisThreadTension::reset() called",
                                                   "SWC/Info/Processing>  CSwcAxisThreadTension::setEmphasis( 1 )",
                                                   "SWC/Info/Processing>  CSwcAxisThreadTension::setOffset( 0 )"}));
  float value = 0.0F;
  // The handed 0.6 and the published offset survive the reset; only the shift and the emphasis go
  // back to neutral.
  onSwc([&] { tension->getVyxThreadTension(value); });
  EXPECT_FLOAT_EQ(value, 0.65F) << "0.6 plus the offset 0.05, no shift, no emphasis";
}

TEST_F(SwcTensionAndPressure, TheActualTensionIsThePublishedOne) {
  // The 9 shows that a failed read still writes its argument: with nothing published the answer is
  // false and the value becomes 0.
  float value = 9.0F;
  EXPECT_FALSE(tension->readActualValue(value));
  EXPECT_EQ(value, 0.0F);
  published(floatParameter(PARI::VYX_THREAD_TENSION, 0.5F, 0.0F, 1.0F));
  EXPECT_TRUE(tension->readActualValue(value));
  EXPECT_EQ(value, 0.5F);
}

// ---- presser-foot pressure ----

TEST_F(SwcTensionAndPressure, WithoutMappingThePressureIsRoundedAndSentWhenItMovedMoreThanAHundredth) {
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 1.0F));
  // 42.4 is sent as 42 but remembered unrounded. 42.405 is only 0.005 away and is dropped, while
  // 42.6 is 0.2 away and goes out as 43. Without mapping the pattern's range of 0 to 1 does not
  // limit these values.
  movePressure(42.4F);
  movePressure(42.405F);
  movePressure(42.6F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"160=42", "160=43"}));
  EXPECT_FLOAT_EQ(SWC::CSwcAxisPresserFootPressure::getLastSentPressure(), 42.6F);

  // The last pressure is one for every instance.
  auto another = makeAxis<SWC::CSwcAxisPresserFootPressure>();
  onSwc([&] { another->doMove(42.6F); });
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  onSwc([&] { another.reset(); });
}

TEST_F(SwcTensionAndPressure, WithAPublishedMachineRangeThePatternLinkGetsAHundredthOfItAndTheValueIsMapped) {
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 10.0F));
  published(PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_PRESSER_FOOT_PRESSURE, new PARI::CVariant(50),
                                                     new PARI::CVariant(0), new PARI::CVariant(100))));
  pressure->setMappingIsActive(true);
  PARI::TParameterPtr range;
  // The expectation fixes the null scope and the three false flags as well, and the lambda keeps
  // the parameter so that its range can be examined after the move.
  EXPECT_CALL(processor, setParameter(_, nullptr, false, false, false))
      .WillOnce([&](const PARI::TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool) {
        range = p;
        return true;
      });
  movePressure(0.35F);
  // The machine's 0 to 100 divided by a hundred gives a pattern range of 0 to 1, so 0.35 becomes
  // 35. The link's own range of 0 to 10 would have given 3.5.
  EXPECT_EQ(sent.take(), std::vector<std::string>{"160=35"});
  // This must stop the test when no parameter was captured, as the lines after it dereference the
  // pointer.
  ASSERT_FALSE(range.isNull());
  EXPECT_EQ(range->getId(), PARI::SEW_PRESSER_FOOT_PRESSURE);
  EXPECT_EQ(range->getMin()->getFloat(), 0.0F);
  EXPECT_EQ(range->getMax()->getFloat(), 1.0F);

  // The newer expectation takes the next call, which also shows that the range is set again on the
  // second move. A refusal is traced but does not stop the move: 0.5 still maps to 50.
  EXPECT_CALL(processor, setParameter(_, _, _, _, _)).WillOnce(Return(false));
  lines.clear();
  movePressure(0.5F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{"160=50"});
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Default> setControlLinkRange(aParameter)   Parameter: SEW_PRESSER_FOOT_PRESSURE "
                             "failed"});
}

TEST_F(SwcTensionAndPressure, AMissingMachineRangeIsAssumedAndSaidSoUntilItIsPublished) {
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 5.0F, 0.0F, 10.0F));
  pressure->setMappingIsActive(true);
  const std::string assumed =
      "SWC/Info/Master> CSwcAxisPresserFootPressure::doMove()   param \"PARI::VYX_PRESSER_FOOT_PRESSURE\" is "
      "invalid --> assumed: Min = 0 and Max = 100";
  // With no machine range published, the pattern's own 0 to 10 maps onto the assumed 0 to 100, so
  // 5 gives 50 and 6 gives 60. The assumption is traced on both moves.
  movePressure(5.0F);
  movePressure(6.0F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"160=50", "160=60"}));
  EXPECT_EQ(takeLines(), (std::vector<std::string>{assumed, assumed}));

  published(PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_PRESSER_FOOT_PRESSURE, new PARI::CVariant(50),
                                                     new PARI::CVariant(0), new PARI::CVariant(100))));
  // Accepting the range keeps the "failed" line out of the trace that is compared below.
  ON_CALL(processor, setParameter(_, _, _, _, _)).WillByDefault(Return(true));
  // From here the pattern range is a hundredth of the published one, so 0.7 gives 70 although the
  // link still says 0 to 10. Two moves bring a single line about the range having become valid.
  movePressure(0.7F);
  movePressure(0.8F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"160=70", "160=80"}));
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Processing> CSwcAxisPresserFootPressure::doMove()   param "
                             "\"PARI::VYX_PRESSER_FOOT_PRESSURE\" is now valid and notified: Min = 0 and Max = 100"});
}

TEST_F(SwcTensionAndPressure, AnEmptyPatternPressureRangeGivesTheMachineMinimumWithAnError) {
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 3.0F, 3.0F, 3.0F));
  pressure->setMappingIsActive(true);
  movePressure(3.0F);
  // No machine range is published in this test, so the minimum is that of the assumed range, 0.
  EXPECT_EQ(sent.take(), std::vector<std::string>{"160=0"});
  EXPECT_TRUE(lines.has("SWC/Error/Default> CSwcAxisPresserFootPressure::doMove()   the range of "
                        "SEW_PRESSER_FOOT_PRESSURE is empty --> minimum of VYX_PRESSER_FOOT_PRESSURE used"));
}

TEST_F(SwcTensionAndPressure, ThePressureIsLeftAloneWithoutMoveFlagProcessorOrPatternValue) {
  // The three moves use the same pressure and each lacks one condition: first the move flag, then
  // a pattern value, then the processor. Nothing may have been sent by the end.
  SWC::CSwcLogicalAxis::setAxesMayMove(false);
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 1.0F));
  movePressure(10.0F);
  SWC::CSwcLogicalAxis::setAxesMayMove(true);
  patternValue(PARI::SEW_PRESSER_FOOT_PRESSURE,
               PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PRESSER_FOOT_PRESSURE)));
  movePressure(10.0F);
  SWC::setUniversalSewingProcessor(nullptr);
  movePressure(10.0F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  float value = 9.0F;
  // Reading the actual pressure fails because none has been published, and the failure overwrites
  // the 9 with 0, as it does for the tension.
  EXPECT_FALSE(pressure->readActualValue(value));
  EXPECT_EQ(value, 0.0F);
}

}  // namespace
}  // namespace swc_tension_and_pressure_axes_test
