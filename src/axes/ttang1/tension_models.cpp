/*
 * Converts a thread tension to a stepper position and back with three interchangeable models,
 * which a factory makes by class name. The three-point model answers from lines stored by its last
 * update(), so that has to run first and again after a parameter change. The other two read
 * published parameters on each query, and the linear bend model may send parameter changes and a
 * save while it answers. A conversion that cannot be made returns false and leaves the output
 * argument as it was.
 */
#include "axes/ttang1/tension_models.h"

#include <cmath>
#include <optional>

#include "axes/feed/work_feed_messages.h"
#include "axes/ttang1/published_values.h"
#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace TTANG1 {

namespace {

// A value never published counts as 0, which for the highest tension steps has a meaning of its
// own in update().
std::int32_t publishedLongOrZero(std::int32_t id) { return PARI::getLastPublishedLong(id).value_or(0); }

}  // namespace

// Adding a half before truncating rounds positions from 0 upwards to the nearest step: 41.4 gives
// 41 and 41.5 gives 42.
std::int32_t roundPosition(double position) { return helpers::truncateToInt32(position + 0.5); }

// ---------------------------------------------------------------- three points

void CTension2Stepper3Point::describe(SERI::ISerContext& context) {
  AXES::describeSimple(context, "CalibrationTensionLow", CalibrationTensionLow);
  AXES::describeSimple(context, "CalibrationTensionHigh", CalibrationTensionHigh);
  AXES::describeSimple(context, "CalibrationTensionHighest", CalibrationTensionHighest);
  AXES::describeSimple(context, "TensionHighFactorObsolete", TensionHighFactorObsolete);
}

bool CTension2Stepper3Point::update() {
  const std::int32_t lower = publishedLongOrZero(PARI::SRC_TTA_LOWER_TENSION_STEPS);
  const std::int32_t higher = publishedLongOrZero(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
  std::int64_t highest = publishedLongOrZero(PARI::SRC_TTA_HIGHEST_TENSION_STEPS);
  const std::int32_t lowerOffset = publishedLongOrZero(PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET);
  const std::int32_t higherOffset = publishedLongOrZero(PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET);
  const std::int32_t highestOffset = publishedLongOrZero(PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET);
  const double tL = CalibrationTensionLow;
  const double tH = CalibrationTensionHigh;
  const double tHH = CalibrationTensionHighest;
  const double sL = lower;
  const double sH = higher;

  // First the factory lines, without offsets. Tensions 2, 6 and 10 with lower 100 and higher 300
  // give mLf = 200 / 4 = 50 and cLf = 0.
  mLf = (sH - sL) / (tH - tL);
  cLf = sL - mLf * tL;
  // Highest steps of 0 mean there is no third point, so the upper slope is the lower one times the
  // factor. With 1.5 that is 75, cHf is 300 - 450 = -150, and the third point becomes 75 * 10 -
  // 150 = 600.
  mHf = highest == 0 ? mLf * TensionHighFactorObsolete : (static_cast<double>(highest) - sH) / (tHH - tH);
  cHf = sH - mHf * tH;
  if (highest == 0) highest = helpers::truncateToInt32(mHf * tHH + cHf);

  // Sums of step counts as whole numbers first.
  const auto lowerPoint = static_cast<double>(std::int64_t{lower} + lowerOffset);
  const auto higherPoint = static_cast<double>(std::int64_t{higher} + higherOffset);
  const auto highestPoint = static_cast<double>(highest + highestOffset);
  // The working lines run through the points moved by their offsets. With an offset of 20 on the
  // higher point only, 100, 320 and 600 give mL = 55, cL = -10, mH = 70 and cH = -100.
  mL = (higherPoint - lowerPoint) / (tH - tL);
  cL = lowerPoint - mL * tL;
  mH = (highestPoint - higherPoint) / (tHH - tH);
  cH = higherPoint - mH * tH;
  return true;
}

// Equal neighbouring tensions make update() divide by zero, so the getters refuse such lines
// before using them.
bool CTension2Stepper3Point::hasLines() const {
  return CalibrationTensionLow != CalibrationTensionHigh && CalibrationTensionHigh != CalibrationTensionHighest;
}

bool CTension2Stepper3Point::getStepPosition(double tension, std::int32_t& position) {
  if (!hasLines()) return false;
  // Both lines pass through the higher point, so the position does not jump where one takes over
  // from the other.
  position = roundPosition(tension <= CalibrationTensionHigh ? mL * tension + cL : mH * tension + cH);
  return true;
}

bool CTension2Stepper3Point::getFactoryStepPosition(double tension, std::int32_t& position) {
  if (!hasLines()) return false;
  position = roundPosition(tension <= CalibrationTensionHigh ? mLf * tension + cLf : mHf * tension + cHf);
  return true;
}

bool CTension2Stepper3Point::getTension(std::int32_t position, double& tension) {
  if (!hasLines()) return false;
  const double upper = (position - cH) / mH;
  const double lower = (position - cL) / mL;
  const double found = upper <= lower ? upper : lower;
  // A flat line (equal calibrated steps) has no inverse.
  if (!std::isfinite(found)) return false;
  tension = found;
  return true;
}

// ---------------------------------------------------------------- OM

void CTension2StepperOM::describe(SERI::ISerContext& context) {
  AXES::describeSimple(context, "TensionMin", TensionMin);
  AXES::describeSimple(context, "TensionMax", TensionMax);
  AXES::describeSimple(context, "StepMin", StepMin);
  AXES::describeSimple(context, "StepMax", StepMax);
}

// Both spans serve as divisors, the tension span in one direction and the step span in the other.
bool CTension2StepperOM::hasLine() const { return TensionMax != TensionMin && StepMax != StepMin; }

bool CTension2StepperOM::getStepPosition(double tension, std::int32_t& position) {
  if (!hasLine()) return false;
  // Callers use ten times the scale of TensionMin and TensionMax, so 35 stands for 3.5 here.
  double t = tension / 10.0;
  if (TensionMax < t) t = TensionMax;
  if (TensionMin > t) t = TensionMin;
  const std::optional<std::int32_t> adjustment = PARI::getLastPublishedLong(PARI::VYX_THREAD_TENSION_ADJUSTMENT);
  // An adjustment never published fails the conversion instead of counting as 0.
  if (!adjustment) return false;
  std::int64_t p = roundPosition((static_cast<double>(StepMax) - StepMin) * t / (TensionMax - TensionMin));
  p += StepMin;
  if (p > StepMax) p = StepMax;
  if (p < StepMin) p = StepMin;
  // Added after the limits, so the result may leave StepMin to StepMax: a limit of 500 with an
  // adjustment of 5 gives 505.
  position = helpers::truncateToInt32(static_cast<double>(p + *adjustment));
  return true;
}

bool CTension2StepperOM::getTension(std::int32_t position, double& tension) {
  if (!hasLine()) return false;
  const std::optional<std::int32_t> adjustment = PARI::getLastPublishedLong(PARI::VYX_THREAD_TENSION_ADJUSTMENT);
  if (!adjustment) return false;
  // Undoes the adjustment before limiting, the reverse of getStepPosition(): 505 becomes 500
  // again. The 64-bit difference cannot overflow.
  std::int64_t q = std::int64_t{position} - *adjustment;
  if (q > StepMax) q = StepMax;
  if (q < StepMin) q = StepMin;
  double t = static_cast<double>(q - StepMin) * (TensionMax - TensionMin) / (static_cast<double>(StepMax) - StepMin);
  if (TensionMax < t) t = TensionMax;
  if (TensionMin > t) t = TensionMin;
  tension = 10.0 * t;
  return true;
}

// ---------------------------------------------------------------- linear bend

void CTension2StepperLinearBend::describe(SERI::ISerContext& context) {
  AXES::describeSimple(context, "CalibrationTensionLow", CalibrationTensionLow);
  AXES::describeSimple(context, "CalibrationTensionHigh", CalibrationTensionHigh);
  AXES::describeSimple(context, "TensionTurningPoint", TensionTurningPoint);
  AXES::describeSimple(context, "TensionHighFactor", TensionHighFactor);
}

bool CTension2StepperLinearBend::update() {
  // Asks only whether the flag was published; its value is not looked at here.
  if (!PARI::getLastPublishedBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE)) return false;
  const std::optional<std::int32_t> lower = PARI::getLastPublishedLong(PARI::SRC_TTA_LOWER_TENSION_STEPS);
  if (!lower) return false;
  sL = *lower;
  const std::optional<std::int32_t> higher = PARI::getLastPublishedLong(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
  if (!higher) return false;
  sH = *higher;
  return true;
}

bool CTension2StepperLinearBend::computeSlope() {
  // The result is ignored on purpose of the later check: if the steps are still equal, the slope
  // becomes 0 and computeUpperSegment() refuses it.
  if (!update() || sL == sH) (void)restoreFactoryCalibration();
  const double tL = CalibrationTensionLow;
  const double tH = CalibrationTensionHigh;
  const double tT = TensionTurningPoint;
  const double f = TensionHighFactor;
  if (tL == tH) return false;
  const double d = sH - sL;
  if (tH > tT) {
    // m is the slope below the turning point, and tension above it counts f times. With tensions 2
    // and 8, turning point 5, factor 2 and steps 100 and 460, m = 360 / (3 + 2 * 3) = 40.
    m = d / ((tT - tL) + f * (tH - tT));
  } else if (tL > tT) {
    m = d / ((tH - tL) * f);
  } else {
    m = d / (tH - tL);
  }
  return true;
}

bool CTension2StepperLinearBend::computeLowerOffset() {
  c1 = sL - m * CalibrationTensionLow;
  return true;
}

bool CTension2StepperLinearBend::computeUpperSegment() {
  // Not above 0 also catches a slope that is no number.
  if (!(m > 0.0)) return false;
  sT = m * TensionTurningPoint + c1;
  // Chosen so that both segments meet at sT. Continuing with m = 40 and c1 = 20, sT is 220 and c2
  // is 220 - 400 = -180; tension 8 then gives 80 * 8 - 180 = 460, the calibrated step.
  c2 = sT - m * TensionHighFactor * TensionTurningPoint;
  return true;
}

// The order matters: the offset needs the slope, the upper segment needs both, and the first
// failure skips the rest.
bool CTension2StepperLinearBend::prepare() {
  return computeSlope() && computeLowerOffset() && computeUpperSegment();
}

bool CTension2StepperLinearBend::getStepPosition(double tension, std::int32_t& position) {
  if (!prepare()) return false;
  position = roundPosition(TensionTurningPoint < tension ? m * TensionHighFactor * tension + c2 : m * tension + c1);
  return true;
}

bool CTension2StepperLinearBend::getTension(std::int32_t position, double& tension) {
  if (!prepare()) return false;
  // Above sT the upper segment is inverted: 460 gives (460 + 180) / 80 = 8.
  tension = sT < position ? (position - c2) / (m * TensionHighFactor) : (position - c1) / m;
  return true;
}

bool CTension2StepperLinearBend::restoreSteps(std::int32_t id, bool done, double& steps) {
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
  if (last.isNull()) return false;
  // The published parameter is const, so TEMP is cleared on a clone, which is also what gets sent.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(last.get()));
  copy->clearTemp();
  if (copy->isValueNull(PARI::USER, true)) return false;
  // The factory value itself: a USER value without a DEFAULT one gives none.
  const PARI::CVariant* factory = copy->getValue(PARI::DEFAULT, false);
  if (factory == nullptr || factory->isNull()) return false;
  steps = factory->getDouble();
  // The steps are handed back either way; the change goes out only if a calibration was marked as
  // done.
  if (done) (void)changes_.send(copy);
  return true;
}

bool CTension2StepperLinearBend::restoreFactoryCalibration() {
  const std::optional<bool> flag = PARI::getLastPublishedBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE);
  if (!flag) return false;
  const bool done = *flag;
  if (done) {
    (void)changes_.send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE,
                                                                      new PARI::CVariant(false),
                                                                      new PARI::CVariant(false),
                                                                      new PARI::CVariant(true))));
  }
  if (!restoreSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS, done, sL)) return false;
  if (!restoreSteps(PARI::SRC_TTA_HIGHER_TENSION_STEPS, done, sH)) return false;
  // Saved last, after the flag and both step parameters went out; a failure at either step value
  // returns before this.
  if (done) (void)saves_.send();
  return true;
}

// ---------------------------------------------------------------- factory

CTension2StepperFactory& CTension2StepperFactory::getInstance() {
  static CTension2StepperFactory instance;
  return instance;
}

// The caller takes over the new object; an unknown name gives null.
SERI::IComplexType* CTension2StepperFactory::create(const std::string& className) {
  if (className == CTension2StepperLinearBend::kClassName) return new CTension2StepperLinearBend();
  if (className == CTension2StepperOM::kClassName) return new CTension2StepperOM();
  if (className == CTension2Stepper3Point::kClassName) return new CTension2Stepper3Point();
  return nullptr;
}

}  // namespace TTANG1
