/*
 * Computes angles and times for moving the module within a window of the upper shaft's turn. The
 * published fabric thickness selects the window, windowBounds turns its counts into degrees, and
 * the two move methods measure time or angle against those bounds. The remaining methods are plain
 * formulas on their arguments, the three stored settings or the thickness.
 */
#include "embroidery/emmcmd/ef_signal_utility.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/helpers.h"
#include "maindrive/umsi/window_data.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace EMMCmd {
namespace {

constexpr double kDegreesPerCount = 2.5;

// `EBY_FABRIC_THICKNESS` as published, or none.
bool fabricThickness(float& thickness) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(PARI::EBY_FABRIC_THICKNESS, held);
  if (value == nullptr || !value->isNumeric()) return false;
  thickness = value->getFloat();
  return true;
}

// Only the thickness angles use this fallback; getMoveEnabledWindowName answers an empty name
// instead when no thickness is published.
double thicknessOrDefault() {
  float thickness = 0.0F;
  return fabricThickness(thickness) ? static_cast<double>(thickness) : CEfSignalUtility::kDefaultThickness;
}

}  // namespace

namespace internal {
// Rounds to the nearest integer only from -0.5 upwards: 2.5 gives 3, but -2.3 becomes -1.8 and
// then -1.
std::int32_t roundByHalf(double value) noexcept { return helpers::truncateToInt32(value + 0.5); }
}  // namespace internal

void CEfSignalUtility::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<double> factor("CorrectionFactor", &CorrectionFactor);
  context.addSimple(factor);
  SERI::CSimpleAttribute<std::int32_t> offset("OffsetAngle", &OffsetAngle);
  context.addSimple(offset);
  SERI::CSimpleAttribute<double> reduction("EfStopAngleReduction", &EfStopAngleReduction);
  context.addSimple(reduction);
}

double CEfSignalUtility::getVectorAngle(double x, double y) {
  double angle = std::atan2(y, x) * 180.0 / helpers::getPi();
  if (angle < 0.0) angle += 360.0;
  if (angle > 360.0) angle -= 360.0;
  return angle;
}

double CEfSignalUtility::getAngleCorrection(double x, double y) {
  // Despite its name the variable holds degrees until the next call converts it in place. With the
  // defaults, the vector (0, 1) gives 90 - 30 = 60 degrees and a correction of 0.5 × 0.866 =
  // 0.433.
  double radians = getVectorAngle(x, y) - static_cast<double>(OffsetAngle);
  helpers::degreesToRadians(radians);
  return CorrectionFactor * std::sin(radians);
}

std::string CEfSignalUtility::getMoveEnabledWindowName() const {
  float thickness = 0.0F;
  if (!fabricThickness(thickness)) return {};
  if (thickness < kMediumThickness) return kDefaultFabricWindow;
  if (thickness > kMediumThickness) return kThickFabricWindow;
  return kMediumFabricWindow;
}

void CEfSignalUtility::windowBounds(double& start, double& end) const {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  // Both counts are put back to 0 in case a failed query has written one of them.
  if (!UMSI::IWindowData::query(getMoveEnabledWindowName(), first, last)) first = last = 0;
  start = first * kDegreesPerCount;
  end = last * kDegreesPerCount;
}

std::int32_t CEfSignalUtility::getTimeToMoveEnd(double angle, double speed) const {
  double start = 0.0;
  double end = 0.0;
  windowBounds(start, end);
  // One turn takes 60000 / speed ms. At 1000 rpm, 120 degrees before the end give 120 × 60000 /
  // 360000 = 20 ms; an angle past the end gives a negative time.
  return internal::roundByHalf((end - EfStopAngleReduction - angle) * 60000.0 / (speed * 360.0));
}

double CEfSignalUtility::getMoveStartAngle(double time, double speed, double angle) const {
  double start = 0.0;
  double end = 0.0;
  windowBounds(start, end);
  double a = angle - speed * 360.0 * time / 60000.0;
  // Adding 1 after truncation moves even an exact count up by one: 200 degrees less 10 ms at 1000
  // rpm is 140, or 56 counts, and becomes 142.5.
  a = (std::trunc(a / kDegreesPerCount) + 1.0) * kDegreesPerCount;
  return std::max(a, start);
}

double CEfSignalUtility::getVectorLength(double x, double y) const { return std::sqrt(x * x + y * y); }

double CEfSignalUtility::getLinearTime(double x) const { return (x * 8574.0 + 2190.0) / 1000.0; }

double CEfSignalUtility::getPolynomialValue(double x, double k3, double k2, double k1, double k0) const {
  return (x * x * x * k3 - x * x * k2 + x * k1 + k0) / 1000.0;
}

std::int32_t CEfSignalUtility::getFeedTime(double x, double b, double c, double d, double e) const {
  return helpers::truncateToInt32((std::fabs(x) * 80.0 - (b + c)) / d * 1000.0 + e);
}

std::int32_t CEfSignalUtility::getThicknessAngleA() const {
  // The default thickness 4.0 gives 84.068, so 84; angle B falls with thickness and gives 275.888,
  // so 276.
  return internal::roundByHalf(thicknessOrDefault() * 3.067 + 71.8);
}

std::int32_t CEfSignalUtility::getThicknessAngleB() const {
  return internal::roundByHalf(thicknessOrDefault() * -3.053 + 288.1);
}

}  // namespace EMMCmd
