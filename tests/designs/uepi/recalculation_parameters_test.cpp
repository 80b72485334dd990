/*
 * Checks the default recalculation parameters and the rule that decides whether they call for any
 * work.
 */
#include "designs/uepi/recalculation_parameters.h"

#include <gtest/gtest.h>

#include <array>

namespace recalculation_parameters_test {
namespace {

TEST(RecalculationParameters, DefaultsAreEightMillimetresOffDivisorOneNotSuppressed) {
  const UEPI::CRecalculationParameters p;
  EXPECT_EQ(p.maximumLength, 8.0f);
  EXPECT_EQ(p.maximumLengthEnabled, 0);
  EXPECT_EQ(p.lengthDivisor, 1.0f);
  EXPECT_EQ(p.suppressed, 0);
}

TEST(RecalculationParameters, IsActiveWhenNotSuppressedAndSomethingWouldChange) {
  struct SCase {
    std::uint8_t enabled;
    float divisor;
    std::uint8_t suppressed;
    bool active;
  };
  // Suppression wins over everything else. Otherwise an enabled maximum length or a divisor other
  // than 1 is enough, and a divisor of 0 counts as other than 1.
  const std::array<SCase, 7> cases = {{
      {0, 1.0f, 0, false},
      {1, 1.0f, 0, true},
      {0, 2.0f, 0, true},
      {0, 0.0f, 0, true},
      {1, 2.0f, 1, false},
      {1, 1.0f, 1, false},
      {0, 0.5f, 1, false},
  }};
  for (const auto& c : cases) {
    UEPI::CRecalculationParameters p;
    p.maximumLengthEnabled = c.enabled;
    p.lengthDivisor = c.divisor;
    p.suppressed = c.suppressed;
    // The flags are widened to int so that a failure prints them as numbers and not as characters.
    EXPECT_EQ(p.isActive(), c.active) << int{c.enabled} << " " << c.divisor << " " << int{c.suppressed};
  }
}

}  // namespace
}  // namespace recalculation_parameters_test
