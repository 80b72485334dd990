// The shared sewing-controller functions over a mock of the sewing
// processor facade: element indexes, the published readings, relative to
// absolute, quantising and rounding, aggregation over the patterns, range
// mapping, the token lists, and the machine ranges and axis resolutions
// published as control links.
#include "sewing/controller/swc/swc_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_sewing_worker.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_helper_test {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;
using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;

// The one variant given becomes the default layer, so the parameter starts without a user value,
// an own temp value or limits. The pressure test relies on that: a dedicated parameter made here
// does not count until setUserFloat() is called on it.
TParameterPtr floatParameter(std::int32_t id, float value) {
  return TParameterPtr(new CParameter(id, new CVariant(value)));
}
TParameterPtr textParameter(std::int32_t id, const char* text) {
  return TParameterPtr(new CParameter(id, new CVariant(text)));
}
// With true as second argument the read falls through to a lower layer when no temp value is set,
// so a parameter made with the default 2.0 reads 2.0 here. The quantising test passes false to
// read the USER and DEFAULT layers by themselves.
float tempOf(const TParameterConstPtr& parameter) {
  return parameter->getValue(PARI::TEMP, true)->getFloat();
}

// The processor reference set to a mock for the test, the cache of
// published values emptied, and the trace lines of "SWC" read.
class SwcHelper : public ::testing::Test {
 protected:
  // Both the reference and the cache outlive a single test, so they are put into a known state
  // before each one. The trace level has to admit Info lines, because the rewind and process test
  // looks for them.
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    SWC::traceSource().resetLevel();
    // Members of the fixture are destroyed after TearDown(), so the reference must be dropped
    // here; otherwise it would point to a dead mock once the test object is gone.
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
  }
  // Sets a default answer, not an expectation: the position may be asked for any number of times,
  // or not at all. A later call replaces an earlier one, which lets a loop move the position from
  // case to case.
  void standAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault(DoAll(SetArgReferee<0>(pattern), SetArgReferee<1>(segment),
                             SetArgReferee<2>(action), Return(0)));
  }

  // NiceMock keeps calls without an expectation silent, and such calls return a default value. For
  // parameters that is a null pointer, which several tests use as "the processor has none".
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  vyxtest::CLineCapture lines;
};

// ---- the processor reference and element indexes ----

TEST_F(SwcHelper, IndexesAreMinusOneWhenTheProcessorReportsNone) {
  EXPECT_EQ(SWC::getCurrentPatternIndex(), -1);
  EXPECT_EQ(SWC::getCurrentSegmentIndex(), -1);
  EXPECT_EQ(SWC::getCurrentActionIndex(), -1);
  SWC::setUniversalSewingProcessor(nullptr);
  // Both start at 5 so that the -1 expected below proves the outputs are written even without a
  // processor, rather than left as they were.
  std::int32_t pattern = 5;
  std::int32_t segment = 5;
  SWC::getCurrentPatternAndSegment(&pattern, &segment);
  EXPECT_EQ(pattern, -1);
  EXPECT_EQ(segment, -1);
  EXPECT_FALSE(SWC::isActionSelected());
}

TEST_F(SwcHelper, IndexesComeFromTheProcessorsCurrentPosition) {
  standAt(2, 1, 7);
  EXPECT_EQ(SWC::getCurrentPatternIndex(), 2);
  EXPECT_EQ(SWC::getCurrentSegmentIndex(), 1);
  EXPECT_EQ(SWC::getCurrentActionIndex(), 7);
  // The arguments 2, 1 and 7 tie the text to standAt(): the helper must fetch the position first
  // and pass all three indexes on in the order pattern, segment, action.
  EXPECT_CALL(processor, getPositionText(_, 2, 1, 7)).WillOnce(Invoke([](std::string& text, auto, auto, auto) {
    text = "P2 S1 A7";
  }));
  std::string text;
  SWC::getCurrentPositionText(text);
  EXPECT_EQ(text, "P2 S1 A7");
  EXPECT_CALL(processor, patternHasSewingModeParameter(2)).WillOnce(Return(true));
  EXPECT_TRUE(SWC::currentPatternHasSewingModeParameter());
}

TEST_F(SwcHelper, AnActionIsSelectedOnlyInAReadyCombinationAtAnAction) {
  struct SCase {
    bool ready;
    std::int32_t action;
    bool selected;
  };
  // Action 0 is a valid index and counts as selected, while -1 means none. The last case has a
  // valid action, 3, but the combination is not ready, so both conditions are needed.
  constexpr std::array kCases{SCase{true, 0, true}, SCase{true, -1, false}, SCase{false, 3, false}};
  for (const SCase& c : kCases) {
    standAt(0, 0, c.action);
    ON_CALL(processor, isCombinationReady()).WillByDefault(Return(c.ready));
    EXPECT_EQ(SWC::isActionSelected(), c.selected) << c.ready << " " << c.action;
  }
}

TEST_F(SwcHelper, RewindAndProcessAreTracedAndProcessingMayAskForPostProcessing) {
  // A stitch manager whose thread never runs: its post-processing request
  // stays queued, so its event pool shows it.
  oxf::OMThread swcThread("SWC");
  SWC::CStitchManager manager(&swcThread);
  EXPECT_CALL(processor, rewind(1, -1, -1, true)).WillOnce(Return(true));
  SWC::rewindProcessor(1, -1, -1, true);
  // The line shows the three indexes but not the fourth argument, so the flag can be checked
  // through the mock's expectation alone.
  EXPECT_TRUE(lines.has("SWC/Info/Default> CProcessor::rewind( 1, -1, -1 )"));
  // Three different results, handed out in this order, tie each return value below to its own
  // call. They also fix the number of process(false) calls at three, whatever the post-processing
  // flag says.
  EXPECT_CALL(processor, process(false)).WillOnce(Return(3)).WillOnce(Return(4)).WillOnce(Return(5));
  EXPECT_EQ(SWC::processWithPostProcessing(false, &manager), 3);
  EXPECT_EQ(SWC::processWithPostProcessing(true, nullptr), 4);
  // Neither call so far may have made an event: the first had a manager but did not ask, the
  // second asked but had no manager. The next call has both and brings the count to 1.
  EXPECT_EQ(SWC::evSwcPostProcessing::getUsedCount(), 0);
  EXPECT_EQ(SWC::processWithPostProcessing(true, &manager), 5);
  EXPECT_EQ(SWC::evSwcPostProcessing::getUsedCount(), 1);
  EXPECT_TRUE(lines.has("SWC/Info/Default> CProcessor::process()"));
}

// ---- readings ----

TEST_F(SwcHelper, PublishedReadingsFallBackWhenNothingWasPublished) {
  EXPECT_FALSE(SWC::isScalingRestrictionIgnored());
  EXPECT_FALSE(SWC::isNonFamilyPresserFoot());
  PARI::detail::rememberLastParameterValue(
      TParameterPtr(new CParameter(PARI::SEW_IGNORE_SCALING_RESTRICTION, new CVariant(true))));
  EXPECT_TRUE(SWC::isScalingRestrictionIgnored());
  // The foot is judged by its published name: "1A" is outside the family and "FAMILY_9" belongs to
  // it. With no name published the answer is false as well, so false does not prove that a family
  // foot is mounted.
  PARI::detail::rememberLastParameterValue(textParameter(PARI::VYX_PRESSER_FOOT_NAME, "1A"));
  EXPECT_TRUE(SWC::isNonFamilyPresserFoot());
  PARI::detail::rememberLastParameterValue(textParameter(PARI::VYX_PRESSER_FOOT_NAME, "FAMILY_9"));
  EXPECT_FALSE(SWC::isNonFamilyPresserFoot());
}

TEST_F(SwcHelper, TheLengthMeasurementFootIsLookedForInTheRecommendationAndTheAlternatives) {
  const TParameterPtr recommended = textParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "1A,2A");
  const TParameterPtr alternatives = textParameter(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, "3A,5");
  // The recommendation comes through getParameter() and the alternatives through
  // getStateOutputParameter(), both asked without an element (-1 for each index). A changed
  // argument would miss these answers and get a null parameter.
  ON_CALL(processor, getParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, -1, -1, -1, false))
      .WillByDefault(Return(TParameterConstPtr(recommended)));
  ON_CALL(processor, getStateOutputParameter(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, -1, -1, -1))
      .WillByDefault(Return(alternatives));
  EXPECT_TRUE(SWC::isLmsPresserFootSuitable()) << "\"3A\" when nothing was published";
  // "2A" stands in the recommendation "1A,2A" and not in the alternatives, whereas the fallback
  // "3A" above was found in "3A,5". The two checks thus cover one list each; "7" below is in
  // neither.
  PARI::detail::rememberLastParameterValue(textParameter(PARI::SEW_PRESSER_FOOT_LMS_NAME, "2A"));
  EXPECT_TRUE(SWC::isLmsPresserFootSuitable());
  PARI::detail::rememberLastParameterValue(textParameter(PARI::SEW_PRESSER_FOOT_LMS_NAME, "7"));
  EXPECT_FALSE(SWC::isLmsPresserFootSuitable());
}

TEST_F(SwcHelper, ARangeIsReadOnlyFromAControlLinkWithAValue) {
  // The value 0.0 is there because a range parameter carries one; the range itself is read from
  // the minimum and maximum. Both limits, -4.5 and 4.5, are exact in binary, so the doubles can be
  // compared with EXPECT_EQ.
  const TParameterPtr range(new CParameter(PARI::SEW_MACHINE_RANGE_X, new CVariant(0.0F),
                                           new CVariant(-4.5F), new CVariant(4.5F)));
  // The first request gets a null parameter and the second the range, so the same call is seen
  // failing and then succeeding.
  EXPECT_CALL(processor, getParameter(PARI::SEW_MACHINE_RANGE_X, -1, -1, -1, false))
      .WillOnce(Return(TParameterConstPtr()))
      .WillOnce(Return(TParameterConstPtr(range)));
  double min = 1;
  double max = 2;
  EXPECT_FALSE(SWC::getMachineRangeX(&min, &max));
  // On failure the output keeps the 1 it started with, so a caller must look at the result before
  // using the limits.
  EXPECT_EQ(min, 1);
  EXPECT_TRUE(SWC::getMachineRangeX(&min, &max));
  EXPECT_EQ(min, -4.5);
  EXPECT_EQ(max, 4.5);
}

TEST_F(SwcHelper, PresserFootPressurePrefersADedicatedUserValue) {
  const TParameterPtr dedicated = floatParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.7F);
  const TParameterPtr pressure = floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.3F);
  ON_CALL(processor, getParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, -1, -1, -1, false))
      .WillByDefault(Return(TParameterConstPtr(dedicated)));
  TParameterConstPtr from;
  // The dedicated parameter exists with a default of 0.7, but a default is not enough to win. The
  // ordinary pressure is null at this point, which leaves the built-in 0.5 and no source
  // parameter.
  EXPECT_FLOAT_EQ(SWC::getPresserFootPressure(from), 0.5F) << "no user value, no pressure";
  EXPECT_TRUE(from.isNull());
  ON_CALL(processor, getParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, -1, -1, -1, false))
      .WillByDefault(Return(TParameterConstPtr(pressure)));
  EXPECT_FLOAT_EQ(SWC::getPresserFootPressure(from), 0.3F);
  // The output names the parameter that supplied the value, and it is the very object the
  // processor returned, not a copy.
  EXPECT_EQ(from.get(), pressure.get());
  // The mock's answer shares this object, so the new user value is visible without setting the
  // answer again. From now on 0.8 wins over the ordinary 0.3.
  dedicated->setUserFloat(0.8F);
  EXPECT_FLOAT_EQ(SWC::getPresserFootPressure(from), 0.8F);
  EXPECT_EQ(from.get(), dedicated.get());
}

// ---- conversions ----

TEST_F(SwcHelper, RelativeToAbsoluteAddsWithinTheLimits) {
  struct SCase {
    float absolute;
    float relative;
    bool onlyOwnTemp;
    bool ownTemp;
    float sum;
  };
  // The limits below are -1.0 to 2.2. 2.0 + 0.5 = 2.5 is cut to 2.2, and 1.0 - 5.0 = -4.0 is
  // raised to -1.0. With onlyOwnTemp and no own temp value the absolute part counts as 0, leaving
  // 0.5; with an own temp value 1.0 + 0.5 gives 1.5.
  constexpr std::array kCases{SCase{2.0F, 0.5F, false, false, 2.2F},
                              SCase{2.0F, 0.5F, true, false, 0.5F},
                              SCase{1.0F, 0.5F, true, true, 1.5F},
                              SCase{1.0F, -5.0F, false, false, -1.0F}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.absolute + c.relative);
    const TParameterPtr absolute(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(c.absolute),
                                                new CVariant(-1.0F), new CVariant(2.2F)));
    // The own temp value equals the default, so tempOf() reads the same number either way. What
    // differs is whether the layer exists, and onlyOwnTemp looks at exactly that.
    if (c.ownTemp) absolute->setTempFloat(c.absolute);
    const TParameterPtr relative = floatParameter(PARI::SEW_PATTERN_SCALE_X, c.relative);
    TParameterPtr out;
    SWC::relative2Abslolut(out, absolute, relative, c.onlyOwnTemp);
    ASSERT_FALSE(out.isNull());
    EXPECT_NE(out.get(), absolute.get()) << "a copy";
    EXPECT_FLOAT_EQ(tempOf(out), c.sum);
    EXPECT_FLOAT_EQ(tempOf(absolute), c.absolute) << "the absolute parameter stays";
  }
}

TEST_F(SwcHelper, RelativeToAbsoluteOfTwoIdsFailsAnAssertionAfterItsTrace) {
  TParameterPtr out;
  // The lambda runs the failing call, and the helper returns the source text of the assertion it
  // raised. The trace line is checked afterwards: it must have been written before the assertion
  // left the function.
  const std::string source = vyxtest::assertionSourceOf([&] {
    SWC::relative2Abslolut(out, floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.0F),
                           floatParameter(PARI::SEW_PATTERN_SCALE_Y, 1.0F), false);
  });
  EXPECT_EQ(source, "swc/defaultconfig/cswchelper");
  EXPECT_TRUE(lines.has("SWC/Error/Default> ParamId missmatch in  relative2Abslolut( "
                        "SEW_PATTERN_SCALE_X , SEW_PATTERN_SCALE_Y ) "));
}

TEST_F(SwcHelper, RoundingTakesHalvesAwayFromZero) {
  struct SCase {
    double x;
    std::int32_t rounded;
  };
  // Results beyond the 32-bit range stop at its ends, as the two 1e12 cases show. The lowest value
  // is written as -2147483647 - 1 because the literal 2147483648 does not fit into an int by
  // itself.
  constexpr std::array kCases{SCase{2.5, 3},   SCase{-2.5, -3}, SCase{2.49, 2},     SCase{-0.5, -1},
                              SCase{0.0, 0},   SCase{1e12, 2147483647}, SCase{-1e12, -2147483647 - 1}};
  for (const SCase& c : kCases) EXPECT_EQ(SWC::roundHalfAwayFromZero(c.x), c.rounded) << c.x;
  // NaN needs a case of its own, since converting it directly to an integer is undefined in C++;
  // the function answers 0.
  EXPECT_EQ(SWC::roundHalfAwayFromZero(std::nan("")), 0);
}

TEST_F(SwcHelper, QuantisingRoundsTheLayersAndLimitsToTheStep) {
  // Four steps per unit make a step of 0.25. Temp 1.13 * 4 = 4.52 rounds to 5, giving 1.25; user
  // -0.6 * 4 = -2.4 gives -0.5; default 0.9 * 4 = 3.6 gives 1.0. The limits go to the nearest step
  // too: -1.13 moves outwards to -1.25, 3.3 inwards to 3.25.
  const TParameterPtr parameter(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(0.9F),
                                               new CVariant(-1.13F), new CVariant(3.3F)));
  parameter->setUserFloat(-0.6F);
  parameter->setTempFloat(1.13F);
  SWC::quantizeParameter(parameter, 4);
  EXPECT_FLOAT_EQ(tempOf(parameter), 1.25F);
  EXPECT_FLOAT_EQ(parameter->getValue(PARI::USER, false)->getFloat(), -0.5F);
  EXPECT_FLOAT_EQ(parameter->getValue(PARI::DEFAULT, false)->getFloat(), 1.0F);
  EXPECT_FLOAT_EQ(parameter->getMin()->getFloat(), -1.25F);
  EXPECT_FLOAT_EQ(parameter->getMax()->getFloat(), 3.25F);
  // The minimum is -1.25 after the first pass, so the rounded -1.25 still lies within the limits.
  // Against the earlier minimum of -1.13 it would be outside.
  parameter->setTempFloat(-1.13F);
  SWC::quantizeParameter(parameter, 4);
  EXPECT_FLOAT_EQ(tempOf(parameter), -1.25F);
}

TEST_F(SwcHelper, QuantisingWithoutAStepIsAnImpossibleState) {
  const TParameterPtr parameter = floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.0F);
  // A step of 0 and a step count of 0 both leave nothing to divide by. Each entry point has to
  // raise the assertion, so callers must make sure of a step before they quantise.
  const double zero = 0.0;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::quantizeParameterToStep(parameter, &zero); }),
            "swc/defaultconfig/cswchelper");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::quantizeParameter(parameter, 0); }),
            "swc/defaultconfig/cswchelper");
}

TEST_F(SwcHelper, AggregationTakesTheExtremesOfThePatternsWithAValue) {
  // Three patterns, so the parameter is asked for at the indexes 0, 1 and 2. The expectations
  // below allow one request for each.
  ON_CALL(processor, getCurrentChildCounts(_, _, _))
      .WillByDefault(DoAll(SetArgReferee<0>(3), SetArgReferee<1>(0), SetArgReferee<2>(0), Return(true)));
  const TParameterPtr first(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(1.2344F),
                                           new CVariant(0.5F), new CVariant(3.004F)));
  // This value, 2.5, is above its own maximum of 2.0. It still fits the aggregate, whose maximum
  // comes from the first pattern.
  const TParameterPtr third(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(2.5F),
                                           new CVariant(-0.333F), new CVariant(2.0F)));
  EXPECT_CALL(processor, getParameter(PARI::SEW_PATTERN_SCALE_X, 0, -1, -1, false))
      .WillOnce(Return(TParameterConstPtr(first)));
  // A pattern without the parameter returns null and is skipped; it must neither end the loop nor
  // count as 0.
  EXPECT_CALL(processor, getParameter(PARI::SEW_PATTERN_SCALE_X, 1, -1, -1, false))
      .WillOnce(Return(TParameterConstPtr()));
  EXPECT_CALL(processor, getParameter(PARI::SEW_PATTERN_SCALE_X, 2, -1, -1, false))
      .WillOnce(Return(TParameterConstPtr(third)));
  // The 9.0 is a marker: it is larger than anything in the patterns, so it would show up if the
  // old value took part in the result.
  TParameterPtr parameter = floatParameter(PARI::SEW_PATTERN_SCALE_X, 9.0F);
  const CParameter* before = parameter.get();
  SWC::aggregateOverElements(parameter);
  // The pointer passed in is made to refer to a new parameter, so anyone holding the old one does
  // not see the aggregated values.
  EXPECT_NE(parameter.get(), before);
  // The results have two decimals: the smaller minimum -0.333 becomes -0.33 and the larger maximum
  // 3.004 becomes 3.0. The value is the larger of 1.2344 and 2.5.
  EXPECT_FLOAT_EQ(parameter->getMin()->getFloat(), -0.33F);
  EXPECT_FLOAT_EQ(parameter->getMax()->getFloat(), 3.0F);
  EXPECT_FLOAT_EQ(tempOf(parameter), 2.5F);
}

TEST_F(SwcHelper, RangesMapLinearly) {
  float value = 5.0F;
  // 5 lies halfway between 0 and 10 and so lands halfway between 100 and 200, at 150. The value is
  // changed in place and the same pointer is returned.
  EXPECT_EQ(SWC::mapRange(0.0F, 10.0F, 100.0F, 200.0F, &value), &value);
  EXPECT_FLOAT_EQ(value, 150.0F);
  const CVariant zero(0.0F);
  // An integer among floats on purpose: the variants of a pair may differ in type as long as both
  // are numeric.
  const CVariant ten(std::int32_t{10});
  const CVariant text("x");
  const CVariant hundred(100.0F);
  const CVariant twoHundred(200.0F);
  value = 5.0F;
  EXPECT_EQ(SWC::mapRangeByVariants(&zero, &ten, &hundred, &twoHundred, &value), &value);
  EXPECT_FLOAT_EQ(value, 150.0F);
  // The text makes the whole source pair unusable, ten included, and 0 to 1 takes its place. 0.5
  // is then the middle and maps to 150; with ten as upper end it would give 105.
  value = 0.5F;
  SWC::mapRangeByVariants(&text, &ten, &hundred, &twoHundred, &value);
  EXPECT_FLOAT_EQ(value, 150.0F) << "a pair that is not numeric reads as 0 and 1";
  // A null variant is treated differently from one that is not numeric: there is no replacement
  // range, and the null result tells the caller so.
  EXPECT_EQ(SWC::mapRangeByVariants(nullptr, &ten, &hundred, &twoHundred, &value), nullptr);
  EXPECT_DOUBLE_EQ(SWC::getHypotenuse(-3.0, 4.0), 5.0);
  EXPECT_DOUBLE_EQ(SWC::getPi(), std::acos(-1.0));
}

// ---- token lists ----

TEST_F(SwcHelper, TokenSelections) {
  struct SCase {
    const char* part;
    const char* list;
    const char* containing;
    const char* notContaining;
    bool someNotContaining;
  };
  // In the first case no token is free of "A". The result is then false while the text holds the
  // last token, "A2", so the caller has to check the result before using the text. In the other
  // cases the chosen tokens keep their order in the list.
  constexpr std::array kCases{SCase{"A", "A1,A2", "A1,A2", "A2", false},
                              SCase{"A", "B1,A2", "A2", "B1", true},
                              SCase{"A", "B1,C2,A3", "A3", "B1,C2", true},
                              SCase{"X", "B1", "", "B1", true}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.list);
    // Old content must be replaced, not extended; the last case, which expects an empty text,
    // shows it most clearly.
    std::string out = "old";
    SWC::selectTokensContaining(c.part, c.list, out);
    EXPECT_EQ(out, c.containing);
    EXPECT_EQ(SWC::selectTokensNotContaining(c.part, c.list, out), c.someNotContaining);
    EXPECT_EQ(out, c.notContaining);
  }
  // The token is appended to, hence the ">" in front. Starting at 3, "cd" is added and the
  // separator's position, 5, is returned; the next start is one further, at 6. There "ef" runs to
  // the end, which is reported as npos.
  std::string token = ">";
  EXPECT_EQ(SWC::nextToken(3, ',', "ab,cd,ef", token), 5u);
  EXPECT_EQ(token, ">cd");
  EXPECT_EQ(SWC::nextToken(6, ',', "ab,cd,ef", token), std::string::npos);
  EXPECT_EQ(token, ">cdef");
}

TEST_F(SwcHelper, ParameterTokensWithTheirFallbackAndOverride) {
  const TParameterConstPtr list(textParameter(PARI::VYX_NEEDLE_ALTERNATIVES, "130/705,80,SUK"));
  std::string out;
  // Tokens of the list are kept when they occur in the given text. They come out in the order of
  // the list, so "130/705" stays first although the text names 80 before it.
  SWC::selectParameterTokens(out, list, "needle 80 or 130/705");
  EXPECT_EQ(out, "130/705,80");
  SWC::selectParameterTokensWithFallback(out, list, "nothing", "fallback", "override", false);
  EXPECT_EQ(out, "fallback");
  // "SUK" would match the list, yet the override wins because its flag is set. In the call before,
  // with the flag off and no match, the fallback was taken.
  SWC::selectParameterTokensWithFallback(out, list, "SUK", "fallback", "override", true);
  EXPECT_EQ(out, "override");
  out = "kept";
  // A null parameter leaves the output alone instead of emptying it, so a caller who reuses a
  // string keeps its earlier content.
  SWC::selectParameterTokens(out, TParameterConstPtr(), "80");
  EXPECT_EQ(out, "kept");
}

// ---- machine ranges ----

// What the processor was handed: "id min max" for ranges, "id value" for
// control-link values.
class SwcMachineRanges : public SwcHelper {
 protected:
  void SetUp() override {
    SwcHelper::SetUp();
    // The arguments are part of the check: a call with other flags would not match this answer and
    // would be missing from the list. The same holds for the trailing 2 of the value variant
    // below.
    ON_CALL(processor, setParameter(_, nullptr, true, true, false))
        .WillByDefault(Invoke([this](const TParameterPtr& p, auto, auto, auto, auto) {
          handed.push_back(std::to_string(p->getId()) + " " + text(p->getMin()) + " " +
                           text(p->getMax()));
          return accept;
        }));
    ON_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, 2))
        .WillByDefault(Invoke([this](const TParameterPtr& p, auto, auto, auto, auto, auto) {
          handed.push_back(std::to_string(p->getId()) + " " + text(p->getValue(PARI::TEMP, true)) +
                           " " + text(p->getMin()) + " " + text(p->getMax()));
          return accept;
        }));
  }
  static std::string text(const CVariant* value) {
    std::ostringstream s;
    // The stream's default precision of six digits turns the float nearest to 0.025 into "0.025",
    // which keeps the expected texts short. A null limit gives an empty text.
    if (value != nullptr) s << value->getFloat();
    return s.str();
  }

  std::vector<std::string> handed;
  // Returned by both answers; setting it to false makes the processor refuse, while what it was
  // handed is still recorded.
  bool accept = true;
};

TEST_F(SwcMachineRanges, AnAxisResolutionIsTheRangeOverTheStepCounts) {
  // 10.0 over 400 steps is 0.025, published as value, minimum and maximum alike. In the next call
  // the step limits 0 and 0 would mean a division by 0, so -1 and 1 replace them: 6.0 over 2 steps
  // is 3.
  SWC::setAxisResolution(0.0F, 10.0F, 0, 400, PARI::SEW_X_AXIS_RESOLUTION);
  SWC::setAxisResolution(-3.0F, 3.0F, 0, 0, PARI::SEW_Y_AXIS_RESOLUTION);
  EXPECT_EQ(handed, (std::vector<std::string>{"72 0.025 0.025 0.025", "73 3 3 3"}));
  EXPECT_TRUE(lines.has("SWC/Warning/Default>  invalid Ranges ParamId: SEW_Y_AXIS_RESOLUTION "
                        "MinSteps = 0 MaxSteps = 0  --> forced to -1, 1"));
}

TEST_F(SwcMachineRanges, ARefusedRangeIsTracedWithItsOwnText) {
  accept = false;
  struct SCase {
    void (*set)(float, float);
    // The lines differ in details such as "failed" or "FAILED" and "returned" or "returns", so
    // each is listed in full instead of being built from the parameter's name.
    const char* line;
  };
  const std::array kCases{
      SCase{&SWC::setMachineRangeFFX, "setControlLinkRange( SEW_MACHINE_RANGE_FFX )  failed  ControlLink returned false"},
      SCase{&SWC::setMachineRangeX, "setControlLinkRange( SEW_MACHINE_RANGE_X )  failed  ControlLink returned false"},
      SCase{&SWC::setMachineRangeY, "setControlLinkRange( SEW_MACHINE_RANGE_Y )  failed  ControlLink returned false"},
      SCase{&SWC::setMaxStepX, "setControlLinkRange( SEW_MAX_STEP_X )  failed  ControlLink returned false"},
      SCase{&SWC::setMaxStepY, "setControlLinkRange( SEW_MAX_STEP_Y ) FAILED  ControlLink returns false"},
      SCase{&SWC::setMinStepX, "setControlLinkRange( SEW_MIN_STEP_X ) FAILED  ControlLink returned false"},
      SCase{&SWC::setMinStepY, "setControlLinkRange( SEW_MIN_STEP_Y ) FAILED  ControlLink returned false"},
  };
  for (const SCase& c : kCases) {
    c.set(-1.0F, 1.0F);
    EXPECT_TRUE(lines.has(std::string("SWC/Warning/Default> ") + c.line)) << c.line;
  }
  // The step counts are valid here, so the expected warning comes from the refusal alone and not
  // from the check of the ranges.
  SWC::setAxisResolution(0.0F, 1.0F, 0, 10, PARI::SEW_X_AXIS_RESOLUTION);
  EXPECT_TRUE(lines.has("SWC/Warning/Default> setControlLinkValue( SEW_X_AXIS_RESOLUTION ) FAILED  "
                        "ControlLink returns false"));
}

TEST_F(SwcMachineRanges, TheWorkersAxesArePublishedAsRangesStepLimitsAndResolutions) {
  class CWorker final : public SWC::CSwcSewingWorker {
   public:
    CWorker(const SWC::CSwcConfiguration* configuration, SWC::ISewingController* controller)
        : CSwcSewingWorker(configuration, controller) {}
    void finishTieUpStitches() override {}
    bool setAxesFlag(bool) override { return false; }
    void enableDeclutchIfInvolved() override {}
    void applyDeclutchEnabled() override {}
    void setDefaultAxisFlag(bool) override {}
    void getNeedlePositionXLimits(float& a, float& b, float& c, float& d, std::int32_t& e,
                                  std::int32_t& f, std::int32_t& g, std::int32_t& h) override {
      // The outer values -4 and 4 reach the ids 196 and 163, the inner ones 0.5 and 1.5 the id
      // 199. The resolution uses the outer step counts: 8 over 320 is 0.025. The inner counts 1
      // and 2 would give 8 and so be noticed.
      a = -4.0F; b = 0.5F; c = 1.5F; d = 4.0F; e = -160; f = 1; g = 2; h = 160;
    }
    void getFabricFeedYLimits(float& a, float& b, float& c, float& d, std::int32_t& e,
                              std::int32_t& f, std::int32_t& g, std::int32_t& h) override {
      // Y follows the same pattern with a step range that starts at 0: 10 over 100 is 0.1,
      // published under the id 73.
      a = -5.0F; b = 0.25F; c = 2.0F; d = 5.0F; e = 0; f = 1; g = 2; h = 100;
    }
  };
  const SWC::CSwcConfiguration configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  // The worker is given the addresses of the configuration and the controller, so both are
  // declared first and outlive it.
  CWorker worker(&configuration, &controller);
  SWC::publishMachineRanges(&worker);
  EXPECT_EQ(handed, (std::vector<std::string>{
                        "196 -4 4", "199 0.5 1.5", "163 -4 4", "72 0.025 0.025 0.025",
                        "339 0 0",
                        "294 -5 5", "200 0.25 2", "164 -5 5", "73 0.1 0.1 0.1"}))
      << "a worker without a fabric-feed-X axis leaves its range at 0";
  // Without a worker, or without a processor, nothing may be handed over. The list is emptied
  // first so that entries of the successful run cannot hide a stray call.
  handed.clear();
  SWC::publishMachineRanges(nullptr);
  SWC::setUniversalSewingProcessor(nullptr);
  SWC::publishMachineRanges(&worker);
  EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace swc_helper_test
