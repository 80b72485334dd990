// The angle helpers of the module-move signal: vector angles, the window by
// fabric thickness, the times and angles within that window, the thickness
// angles and the two formulas of the strategies.
#include "embroidery/emmcmd/ef_signal_utility.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "support/stream_forms.h"

namespace ef_signal_utility_test {
namespace {

using EMMCmd::CEfSignalUtility;
using vyxtest::EStreamForm;

// Checks the angle and time calculations of the signal utility against values worked out by hand.
// The utility takes the fabric thickness from the last published parameter, so a test sets it by
// publishing and clears it by forgetting the stored values. The thickness picks a window by name,
// the window's bounds come from a table of counts of 2.5 degrees, and times and start angles are
// reckoned from those bounds. Correction factor, offset angle and stop reduction belong to the
// utility object and keep their defaults unless read from a stream.
class SignalAngles : public vyxtest::emmcmd::PublishedParameters {
 protected:
  void publishThickness(float thickness) { vyxtest::emmcmd::publish<float>(PARI::EBY_FABRIC_THICKNESS, thickness); }
  CEfSignalUtility utility;
};

TEST_F(SignalAngles, TheVectorAngleRunsFromZeroTo360InEveryQuadrant) {
  struct SCase {
    double x, y, angle;
  };
  // The lower half plane is where a plain arctangent turns negative: 0,-1 would give -90 and has
  // to come out as 270.
  constexpr std::array<SCase, 8> kCases{{
      {1, 0, 0},
      {1, 1, 45},
      {0, 1, 90},
      {-1, 1, 135},
      {-1, 0, 180},
      {-1, -1, 225},
      {0, -1, 270},
      {1, -1, 315},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_NEAR(utility.getVectorAngle(c.x, c.y), c.angle, 1e-9);
  }
  // sin(45 − 30) × 0.5 and sin(225 − 30) × 0.5.
  EXPECT_NEAR(utility.getAngleCorrection(1, 1), 0.5 * std::sin(15.0 * std::numbers::pi / 180.0), 1e-12);
  // The opposite vector gives the same amount with the sign reversed, about -0.129 against 0.129.
  EXPECT_NEAR(utility.getAngleCorrection(-1, -1), 0.5 * std::sin(195.0 * std::numbers::pi / 180.0), 1e-12);
  EXPECT_DOUBLE_EQ(utility.getVectorLength(3, -4), 5.0);
  EXPECT_DOUBLE_EQ(utility.getLinearTime(2), (2 * 8574.0 + 2190.0) / 1000.0);
}

TEST_F(SignalAngles, TheFabricThicknessChoosesTheMoveEnabledWindow) {
  struct SCase {
    std::optional<float> thickness;
    const char* window;
  };
  // 7.5 itself is the medium window, with a value just below and just above it on either side. A
  // thickness of 0 is still a value and gives the default window, unlike none at all.
  const std::array<SCase, 5> cases{{
      {7.4F, "EMM_MoveEnabledDefaultFabric"},
      {7.5F, "EMM_MoveEnabledMediumFabric"},
      {7.6F, "EMM_MoveEnabledThickFabric"},
      {0.0F, "EMM_MoveEnabledDefaultFabric"},
      {std::nullopt, ""},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.window);
    // Without this the last case, which publishes nothing, would still see the 0.0 of the case
    // before it.
    PARI::detail::forgetLastParameterValues();
    if (c.thickness) publishThickness(*c.thickness);
    EXPECT_EQ(utility.getMoveEnabledWindowName(), c.window);
  }
  vyxtest::emmcmd::publish<float>(PARI::EBY_FABRIC_THICKNESS, nullptr);
  EXPECT_EQ(utility.getMoveEnabledWindowName(), "") << "a publication without a value";
}

TEST_F(SignalAngles, TimesAndAnglesCountFromTheBoundsOfTheMoveEnabledWindow) {
  vyxtest::emmcmd::CWindowTable windows;
  // Start 100 and Stop 40 counts: 250 and 100 degrees.
  windows.windows["EMM_MoveEnabledDefaultFabric"] = {100, 40, 85};
  // 2.0 lies below 7.5 and so chooses the default window, the one entry in the table.
  publishThickness(2.0F);
  // (100 − 0 − 10) × 60000 / (600 × 360) = 25.0; + 0.5, truncated.
  EXPECT_EQ(utility.getTimeToMoveEnd(10, 600), 25);
  // 26.39 → 26; 26.52 → 27.
  EXPECT_EQ(utility.getTimeToMoveEnd(5, 600), 26);
  EXPECT_EQ(utility.getTimeToMoveEnd(4.5, 600), 27);
  // Past the end: −(50 × 60000 / 216000) = −13.9, + 0.5 → −13.4 → −13.
  EXPECT_EQ(utility.getTimeToMoveEnd(150, 600), -13);
  // 90 degrees divided by a speed of 0 is infinite, which no int32 can hold, so the result has to
  // stop at the limit.
  EXPECT_EQ(utility.getTimeToMoveEnd(10, 0), INT32_MAX) << "no speed: the far end of the range";
  // a = 300 − 600 × 360 × 10 / 60000 = 264; trunc(264 / 2.5) + 1 = 106 → 265.
  EXPECT_DOUBLE_EQ(utility.getMoveStartAngle(10, 600, 300), 265.0);
  // a = 280 − 36 × 2 = 208 → (83 + 1) × 2.5 = 210, before the start 250.
  EXPECT_DOUBLE_EQ(utility.getMoveStartAngle(20, 600, 280), 250.0);
  PARI::detail::forgetLastParameterValues();
  // No thickness: no window, whose bounds count as 0.
  EXPECT_EQ(utility.getTimeToMoveEnd(10, 600), -2) << "−2.78 + 0.5";
  // The same call as above, but with a start bound of 0 the 210 is no longer raised to 250.
  EXPECT_DOUBLE_EQ(utility.getMoveStartAngle(20, 600, 280), 210.0);
}

TEST_F(SignalAngles, TheStopReductionShortensTheTimeToTheEnd) {
  vyxtest::emmcmd::CWindowTable windows;
  windows.windows["EMM_MoveEnabledThickFabric"] = {120, 40, 65};
  publishThickness(9.0F);
  CEfSignalUtility reduced;
  // Read into a second object, so that the fixture's utility can show the defaults at the end.
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv,
                                "<root>\n<EMM_EFSignalUtility ID=\"0\" Version=\"1\">\n"
                                "<CorrectionFactor>2 </CorrectionFactor>\n<OffsetAngle>0 </OffsetAngle>\n"
                                "<EfStopAngleReduction>45 </EfStopAngleReduction>\n"
                                "</EMM_EFSignalUtility>\n</root>\n",
                                reduced),
            SERI::eStateOk);
  // (100 − 45 − 10) × 60000 / 216000 = 12.5 → 13.
  EXPECT_EQ(reduced.getTimeToMoveEnd(10, 600), 13);
  // With factor 2 and offset 0, the vector at 90 degrees gives 2 × sin(90) = 2.
  EXPECT_NEAR(reduced.getAngleCorrection(0, 1), 2.0, 1e-12);
  EXPECT_EQ(utility.getCorrectionFactor(), 0.5);
  EXPECT_EQ(utility.getOffsetAngle(), 30);
  EXPECT_EQ(utility.getEfStopAngleReduction(), 0.0);
}

TEST_F(SignalAngles, TheThicknessAnglesTakeFourWithoutAValueAndRoundByAddingAHalf) {
  struct SCase {
    std::optional<float> thickness;
    std::int32_t a, b;
  };
  // 4: 84.068 → 84, 275.888 → 276; 10: 102.47 → 102, 257.57 → 258;
  // 0.5: 73.3335 → 73, 286.5735 → 287.
  const std::array<SCase, 3> cases{{{std::nullopt, 84, 276}, {10.0F, 102, 258}, {0.5F, 73, 287}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.a);
    PARI::detail::forgetLastParameterValues();
    if (c.thickness) publishThickness(*c.thickness);
    EXPECT_EQ(utility.getThicknessAngleA(), c.a);
    EXPECT_EQ(utility.getThicknessAngleB(), c.b);
  }
}

TEST_F(SignalAngles, TheFormulasSubtractTheSquareTermAndTruncateTheFeedTime) {
  // (8 × 1 − 4 × 2 + 2 × 3 + 4) / 1000: the square term subtracted.
  EXPECT_DOUBLE_EQ(utility.getPolynomialValue(2, 1, 2, 3, 4), 0.01);
  EXPECT_DOUBLE_EQ(utility.getPolynomialValue(0, 1, 2, 3, 4), 0.004);
  // (1.5 × 80 − 30) / 400 × 1000 + 20.9 = 245.9 → 245, for either sign.
  EXPECT_EQ(utility.getFeedTime(1.5, 10, 20, 400, 20.9), 245);
  EXPECT_EQ(utility.getFeedTime(-1.5, 10, 20, 400, 20.9), 245);
  // (0 − 30) / 400 × 1000 + 20.9 = −54.1 → −54, toward zero.
  EXPECT_EQ(utility.getFeedTime(0, 10, 20, 400, 20.9), -54);
  EXPECT_EQ(utility.getFeedTime(1, 10, 20, 0, 0), INT32_MAX) << "a divisor of 0";
  // 0.375 × 80 is exactly 30, so the dividend is 0 as well and the quotient is not a number; it
  // has to become 0, not the limit of the line above.
  EXPECT_EQ(utility.getFeedTime(0.375, 10, 20, 0, 0), 0) << "0 / 0";
}

}  // namespace
}  // namespace ef_signal_utility_test
