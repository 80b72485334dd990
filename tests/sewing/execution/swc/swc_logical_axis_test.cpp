// The logical axis base, made by itself as the default axis: what it
// answers, which requests it only traces and which are programming faults;
// and the maximum traversing range it keeps for every axis (rounding,
// limiting to the actuator's range, the repeated-range switch, force).
#include "sewing/execution/swc/swc_logical_axis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "support/assertion_catcher.h"

namespace swc_logical_axis_test {
namespace {

using namespace swcaxistest;
using SWC::CSwcLogicalAxis;

// Trace line the base class writes for a request that would need an actuator, the same for all the
// requests listed below.
constexpr const char* kDefaultText = "SWC/Info/Default> no axis mounted ---> default axis used instead";

class SwcLogicalAxis : public SwcAxes {
 protected:
  // The name given here becomes the prefix of the axis's own trace lines, as the expected
  // "CSwcLogicalAxis::" texts show.
  CSwcLogicalAxis axis{"CSwcLogicalAxis"};
};

TEST_F(SwcLogicalAxis, TheDefaultAxisAnswersWhatItKeepsAndTracesEveryRequestForTheActuator) {
  // Starting from 9 proves that the zeros are written by the call and were not there before.
  float lower = 9.0F;
  float upper = 9.0F;
  axis.getMaxTraversingRange(lower, upper);
  EXPECT_EQ(lower, 0.0F);
  EXPECT_EQ(upper, 0.0F);
  EXPECT_EQ(axis.getMyLastThreadTension(), -1.0F);
  EXPECT_FALSE(axis.isSpecialAxis());
  EXPECT_FALSE(axis.isAvailable());
  axis.reset();
  axis.setMyIsNeedleBarClutchInvolvedAlways(true);
  // Taking the lines also empties the capture, so the first request below starts with none.
  EXPECT_EQ(takeLines(), std::vector<std::string>{}) << "none of these traces";

  // Every request that needs the actuator: one line each, outputs as the
  // caller left them, false answers.
  float value = 7.0F;
  std::int32_t steps = 7;
  bool flag = true;
  // Requests without a result are wrapped to return false, so one loop serves all; for those the
  // check on the answer is trivial and the trace line is what counts.
  const std::vector<std::function<bool()>> requests{
      [&] { return axis.disableDeclutch(); },
      [&] { return axis.enableDeclutch(); },
      [&] { axis.setNeedleBarClutch(true); return false; },
      [&] { axis.doMove(1.0F); return false; },
      [&] { axis.doMove(); return false; },
      [&] { axis.sendMaxTraversingRange(); return false; },
      [&] { return axis.readActualClutchState(flag); },
      [&] { return axis.readActualValue(value); },
      [&] { axis.getNeedleBarClutchState(flag); return false; },
      [&] { axis.getLastValue(value); return false; },
      [&] { axis.getReferenceValue(value); return false; },
      [&] { axis.getMaxValueLowerSteps(steps); return false; },
      [&] { axis.getMaxValueLowerMm(value); return false; },
      [&] { axis.getMaxValueUpperSteps(steps); return false; },
      [&] { axis.getMaxValueUpperMm(value); return false; },
      [&] { axis.getMinValueLowerSteps(steps); return false; },
      [&] { axis.getMinValueLowerMm(value); return false; },
      [&] { axis.getMinValueUpperSteps(steps); return false; },
      [&] { axis.getMinValueUpperMm(value); return false; },
      [&] { axis.setReferenceValue(2.0F); return false; },
  };
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_FALSE(requests[i]()) << "request " << i;
    // Comparing the whole list catches a missing line as well as a second one, and draining it
    // ties each line to its request.
    EXPECT_EQ(takeLines(), std::vector<std::string>{kDefaultText}) << "request " << i;
  }
  // The output variables are shared by all requests, so a single one that wrote to its argument
  // would show here. Callers must therefore set their outputs before asking a default axis.
  EXPECT_EQ(value, 7.0F);
  EXPECT_EQ(steps, 7);
  EXPECT_TRUE(flag);
}

// Unlike the requests above, these must not reach the base class: an axis that supports such an
// operation has to override it.
TEST_F(SwcLogicalAxis, AnOperationOnlySomeAxesSupportIsAnErrorLineAndAnAssertionFailure) {
  struct SCase {
    std::function<void()> call;
    const char* line;
  };
  float value = 0.0F;
  // The texts show the argument where the operation traces it, with booleans as 1 or 0;
  // setMyThreadTension() leaves its argument out.
  const std::vector<SCase> kCases{
      {[&] { axis.getEmphasis(value); }, "CSwcLogicalAxis::getEmphasis()  base class does nothing"},
      {[&] { axis.getMyIsNeedleBarClutchInvolved(); },
       "CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved()  base class does nothing"},
      {[&] { axis.getMyNeedleBarClutchHasToBeEnabled(); },
       "CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled()  base class does nothing"},
      {[&] { axis.getMyNeedleBarClutchHasToBeEngaged(); },
       "CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged()  base class does nothing"},
      {[&] { axis.getMyParamPtrThreadTension(); },
       "CSwcLogicalAxis::getMyParamPtrThreadTension()  base class does nothing"},
      {[&] { axis.setEmphasis(1.5F); }, "CSwcLogicalAxis::setEmphasis( 1.5 )  base class does nothing"},
      {[&] { axis.setMyIsNeedleBarClutchInvolved(true); },
       "CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved( 1 )  base class does nothing"},
      {[&] { axis.setMyNeedleBarClutchHasToBeEnabled(false); },
       "CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled( 0 )  base class does nothing"},
      {[&] { axis.setMyNeedleBarClutchHasToBeEngaged(true); },
       "CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged( 1 )  base class does nothing"},
      {[&] { axis.setMyThreadTension(0.5F); }, "CSwcLogicalAxis::setMyThreadTension()  base class does nothing"},
      {[&] { axis.setMyThreadTensionValue(0.25F); },
       "CSwcLogicalAxis::setMyThreadTensionValue( 0.25 )  base class does nothing"},
      {[&] { axis.setOffset(-2.0F); }, "CSwcLogicalAxis::setOffset( -2 )  base class does nothing"},
  };
  for (const SCase& c : kCases) {
    // The call runs inside the catcher, which returns the source of the failed assertion; the
    // error line must have been traced as well.
    EXPECT_EQ(vyxtest::assertionSourceOf(c.call), "swc/defaultconfig/cswclogicalaxis") << c.line;
    EXPECT_EQ(takeLines(), std::vector<std::string>{std::string("SWC/Error/Default> ") + c.line});
  }
}

// ---- the maximum traversing range ----

// An axis whose actuator range the test sets, and which notes the ranges
// it is asked to send.
class CRangeAxis final : public CSwcLogicalAxis {
 public:
  CRangeAxis() : CSwcLogicalAxis("CRangeAxis") {}
  // These two replace the base versions, which trace and leave the output untouched, so the limits
  // come from low and high and can be changed between calls.
  void getMaxValueLowerMm(float& mm) override { mm = low; }
  void getMaxValueUpperMm(float& mm) override { mm = high; }
  void sendMaxTraversingRange() override {
    // Reads the stored values rather than arguments, so an entry shows what rounding and limiting
    // left: lower bound, upper bound, stroke.
    sent.push_back(num(getMyMaxTraversingRangeMmLowerBound()) + " " + num(getMyMaxTraversingRangeMmUpperBound()) +
                   " " + num(getMyMaxStroke()));
    // Clears the flag once the range is noted, so a later change can be told from one already
    // sent.
    setMaxTraversingRangeHasChanged(false);
  }
  // Returns the notes and leaves the list empty, so each check sees just the sends since the
  // previous one.
  std::vector<std::string> take() { return std::exchange(sent, {}); }

  float low = -10.0F;
  float high = 10.0F;
  std::vector<std::string> sent;
};

TEST_F(SwcLogicalAxis, ARangeIsRoundedToHundredthsStoredFlaggedAndSent) {
  CRangeAxis ranged;
  // Starts from a cleared flag, so the send must come from the range set on the next line.
  ranged.setMaxTraversingRangeHasChanged(false);
  // 1.234 rounds down to 1.23 and 2.236 rounds up to 2.24; both lie well within -10 to 10, so
  // rounding is the sole change.
  ranged.setMaxTraversingRange(1.234F, 2.236F, 0.5F, false);
  EXPECT_EQ(ranged.take(), std::vector<std::string>{"1.23 2.24 0.5"});
  EXPECT_FLOAT_EQ(ranged.getMyMaxTraversingRangeMmLowerBound(), 1.23F);
  EXPECT_FLOAT_EQ(ranged.getMyMaxTraversingRangeMmUpperBound(), 2.24F);
  EXPECT_FLOAT_EQ(ranged.getMyMaxStroke(), 0.5F);
  EXPECT_EQ(takeLines(), std::vector<std::string>{}) << "nothing was limited";
}

TEST_F(SwcLogicalAxis, ARepeatedRangeIsSentAgainUnlessOnlyDifferentRangesAreToBeNotifiedAndItIsNotForced) {
  struct SStep {
    bool onlyDifferent;
    bool force;
    bool sent;
  };
  CRangeAxis ranged;
  // Stores the range that the steps repeat; its own send is taken away so that it is not counted.
  ranged.setMaxTraversingRange(-1.0F, 1.0F, 2.0F, false);
  ranged.take();
  // With the switch off a repeat is sent, with it on the repeat is held back, and force overrides
  // the switch.
  for (const SStep step : {SStep{false, false, true}, SStep{true, false, false}, SStep{true, true, true}}) {
    ranged.setNotifyDifferentMaxTraversingRangeOnly(step.onlyDifferent);
    ranged.setMaxTraversingRange(-1.0F, 1.0F, 2.0F, step.force);
    EXPECT_EQ(ranged.take().size(), step.sent ? 1U : 0U) << step.onlyDifferent << step.force;
  }
  // A limited range is kept limited, so asking for the first one again is
  // a different range.
  ranged.low = -0.5F;
  // The switch is still on from the last step. The lower bound -1.0 is stored as -0.5, so the
  // second identical request compares -1.0 with -0.5, counts as different and is sent too.
  ranged.setMaxTraversingRange(-1.0F, 1.0F, 1.0F, false);
  ranged.setMaxTraversingRange(-1.0F, 1.0F, 1.0F, false);
  EXPECT_EQ(ranged.take(), (std::vector<std::string>{"-0.5 1 1", "-0.5 1 1"}));
}

TEST_F(SwcLogicalAxis, AWiderRangeIsNarrowedToTheActuatorsWithOneLineForEachNarrowing) {
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  attach<TRangeRecorder<FFYI::CMsgFFYSetMaxTraversingRangeMm>>();
  // Drops what creating and attaching the axis traced, since the lines are counted exactly below.
  lines.clear();
  // Text the processor gives for the current position; it has to turn up at the end of each
  // narrowing line.
  std::string position = "P 1 S 2 A 3";
  ON_CALL(processor, getPositionText(::testing::_, ::testing::_, ::testing::_, ::testing::_))
      .WillByDefault(::testing::SetArgReferee<0>(position));
  // The bounds -10 and 10 become -5 and 5, and the stroke 30 becomes 10, which is the width
  // between the narrowed bounds. The message sent already carries the narrowed values.
  onSwc([&] { ffy->setMaxTraversingRange(-10.0F, 10.0F, 30.0F, false); });
  EXPECT_EQ(sent.take(), std::vector<std::string>{"CMsgFFYSetMaxTraversingRangeMm -5 5 10"});
  const std::string unavailable = "SWC/Info/Default>  !!! no FabricFeedY available !!!";
  const std::string head = "SWC/Info/Master> CSwcAxisFabricFeedY::setMaxTraversingRange( ";
  const std::vector<std::string> all = takeLines();
  std::vector<std::string> narrowed;
  // Separates the narrowing lines from those about the unavailable actuator, so the order of the
  // former can be compared without depending on how the two kinds mix.
  for (const std::string& l : all) {
    if (l != unavailable) narrowed.push_back(l);
  }
  EXPECT_EQ(narrowed,
            (std::vector<std::string>{
                head + "aValueLowerBound = -10 )  is out of range!!! It will be Limited to -5 CombinationInfo: P 1 S 2 A 3",
                head + "aValueUpperBound = 10 )  is out of range!!! It will be Limited to 5 CombinationInfo: P 1 S 2 A 3",
                head + "aMaxStroke = 30 )  is out of range!!! It will be Limited to 10 CombinationInfo: P 1 S 2 A 3"}));
  EXPECT_EQ(all.size() - narrowed.size(), 6U) << "each limit query of the range and of the three setters";
  // The axis is destroyed in a job on the SWC thread, where it was also used, rather than at the
  // end of the test body on the test's thread.
  onSwc([&] { ffy.reset(); });
}

// Two checks with different precision follow each other: the range check uses limits rounded to
// hundredths, the single setters use them as the actuator gives them.
TEST_F(SwcLogicalAxis, TheSettersCheckAgainstTheUnroundedLimitsAndMoveARoundedBoundOnce) {
  CRangeAxis ranged;
  ranged.low = -1.004F;  // rounds to -1.0 in the range check
  ranged.high = 2.0F;
  ranged.setMaxTraversingRange(-1.0F, 1.0F, 1.0F, false);
  EXPECT_EQ(ranged.getMyMaxTraversingRangeMmLowerBound(), -1.0F) << "-1.0 lies inside -1.004";
  ranged.low = -0.996F;  // rounds to -1.0: the range check passes -1.0, the setter does not
  // Forced because the same range was already requested above. -1.0 is below -0.996, so the setter
  // moves the bound to the exact limit, which is not rounded again.
  ranged.setMaxTraversingRange(-1.0F, 1.0F, 1.0F, true);
  EXPECT_EQ(ranged.getMyMaxTraversingRangeMmLowerBound(), -0.996F);
  // One line, from the setter: the range check let -1.0 pass and traced nothing.
  EXPECT_EQ(takeLines(), std::vector<std::string>{
                             "SWC/Info/Master> CRangeAxis::setMyMaxTraversingRangeMmLowerBound( aValue = -1 )  is "
                             "out of range!!! It will be Limited to -0.996 CombinationInfo: "});
}

// An axis whose limits are both 0 still sends its range; -3, 3 and 6 each end at 0 instead of the
// request being refused.
TEST_F(SwcLogicalAxis, WithoutLimitsEveryRangeCollapsesToNothing) {
  CRangeAxis ranged;
  ranged.low = 0.0F;
  ranged.high = 0.0F;
  ranged.setMaxTraversingRange(-3.0F, 3.0F, 6.0F, false);
  EXPECT_EQ(ranged.take(), std::vector<std::string>{"0 0 0"});
}

TEST_F(SwcLogicalAxis, ClampingLimitsAValueToTheAxisRangeAndIgnoresNoAxis) {
  CRangeAxis ranged;
  ranged.low = -2.0F;
  ranged.high = 3.0F;
  // One value below the range, one above and one inside; the last must come back unchanged.
  for (const auto& [in, out] : std::vector<std::pair<float, float>>{{-2.5F, -2.0F}, {3.5F, 3.0F}, {1.0F, 1.0F}}) {
    float value = in;
    CSwcLogicalAxis::clampToMaxValueRange(value, &ranged);
    EXPECT_EQ(value, out) << in;
    // Without an axis there is no range to apply, so the value stays as it is and the pointer is
    // not used.
    CSwcLogicalAxis::clampToMaxValueRange(value, nullptr);
    EXPECT_EQ(value, out);
  }
}

}  // namespace
}  // namespace swc_logical_axis_test
