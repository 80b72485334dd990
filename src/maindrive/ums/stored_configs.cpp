/*
 * Turns the main drive's stored values into numbers it can act on, and binds each stored object's
 * keys to its fields. The conversions keep no state, so a result depends on the arguments alone.
 * Each describe hands key names and field addresses to the serialization context, then any nested
 * objects, which must have been set by then. The check methods judge the values afterwards and
 * change none of them, so an unusable value stays in its field and only the answer tells the
 * owner.
 */
#include "maindrive/ums/stored_configs.h"

#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/wrapping.h"
#include "serialization/seri/complex_attribute.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr const char* kSourceFile = "ums/defaultconfig/cdrive";
constexpr std::uint32_t kSpeedOf55Rpm = 55;
// The longest period of the message timer.
constexpr std::int32_t kMaxTimerMs = 65535;

}  // namespace

// The speed is limited first, and the limited speed picks the range: from LowSpeedMax upwards the
// linear high formula, below it the steps around the calibrated 55 rpm point. Speed 0 leaves the
// defaults: eZero, value 0, calculated true. A MaxSpeed of 0 therefore turns each request into
// that result.
SDac speedToDacValue(const SDriveValues& drive, const SSpeedCalibration& calibration, std::uint32_t speed) {
  SDac dac;
  const auto maxSpeed = static_cast<std::uint32_t>(drive.MaxSpeed);
  dac.speed = speed > maxSpeed ? maxSpeed : speed;
  const std::uint32_t s = dac.speed;
  if (s >= drive.LowSpeedMax) {
    dac.range = SDac::eHigh;
    if (calibration.divisor == 0) {
      dac.calculated = false;
    } else {
      // The sum is formed unsigned, so it wraps where signed arithmetic would be undefined. With
      // LowSpeedMax 100, factor 525, offset 55000 and divisor 10, speed 200 gives (100 * 525 +
      // 55000) / 10 = 10750.
      const std::uint32_t sum =
          (s - drive.LowSpeedMax) * static_cast<std::uint32_t>(calibration.factor) +
          static_cast<std::uint32_t>(calibration.offset);
      dac.value = static_cast<std::int32_t>(sum / static_cast<std::uint32_t>(calibration.divisor));
    }
  } else if (s != 0) {
    dac.range = SDac::eLow;
    // The calibrated point is taken as it is, so it needs no RpmPerBit and the rounding term below
    // cannot shift it.
    if (s == kSpeedOf55Rpm) {
      dac.value = calibration.dac55;
    } else if (drive.RpmPerBit == 0) {
      dac.calculated = false;
    } else {
      // The distance from 55 rpm is scaled by 100, and 50 is added before the division. With
      // RpmPerBit 1630 and dac55 3070, speed 80 gives (25 * 100 + 50) / 1630 = 1, so the value is
      // 3071.
      const std::int32_t numerator =
          wrappingAdd(wrappingMultiply(wrappingSubtract(static_cast<std::int32_t>(s), 55), 100), 50);
      dac.value = wrappingAdd(calibration.dac55, wrappingDivide(numerator, drive.RpmPerBit));
    }
  }
  return dac;
}

// The product is formed in 64 bits and cut to 32 before the division. Raw 2048 of 4095 at 3300 mV
// gives 6758400 / 4095 = 1650 mV.
std::int32_t toMilliVolts(std::int64_t raw, std::int32_t referenceMv, std::int32_t maximum) {
  if (maximum == 0) return 0;
  return wrappingDivide(wrap32(raw * referenceMv), maximum);
}

// The factor counts in thousandths, and the division drops the fraction before the offset is
// added. Factor -3746 and offset 8802 turn 1650 mV into -6180 + 8802 = 2622 mA.
std::int32_t toMilliAmperes(std::int32_t milliVolts, std::int32_t factor, std::int32_t offset) {
  return wrappingAdd(wrap32(static_cast<std::int64_t>(factor) * milliVolts / 1000), offset);
}

// ---- "UMS_CDrive" ----

void CDriveConfiguration::describe(SERI::ISerContext& context) {
  addMandatory(context, "SpeedRateMs", &values.SpeedRateMs);
  addMandatory(context, "BrakeRateMs", &values.BrakeRateMs);
  addMandatory(context, "BrakeTolerance", &values.BrakeTolerance);
  addMandatory(context, "SpeedCorrectionFactor", &values.SpeedCorrectionFactor);
  addMandatory(context, "WaitReduceCorrectionMs", &values.WaitReduceCorrectionMs);
  addMandatory(context, "LowSpeedMax", &values.LowSpeedMax);
  addMandatory(context, "RpmPerBit", &values.RpmPerBit);
  addMandatory(context, "LowSpeedLowCurrent", &values.LowSpeedLowCurrent);
  addMandatory(context, "MaxSpeed", &values.MaxSpeed);
  addMandatory(context, "UseBrakeAtDirChange", &values.UseBrakeAtDirChange);
  addMandatory(context, "UseSpeedConfig", &values.UseSpeedConfig);
  addMandatory(context, "SpeedFactor", &values.SpeedFactor);
  addMandatory(context, "SpeedDivisor", &values.SpeedDivisor);
  addMandatory(context, "SpeedOffset", &values.SpeedOffset);
  addMandatory(context, "SpeedDac55rpm", &values.SpeedDac55rpm);
  // A nested object that was not set stops the description here, after the plain keys have already
  // been handed over.
  TCSI::assertThat(hammerObserver_ != nullptr && brakeObserver_ != nullptr, kSourceFile);
  SERI::CComplexAttribute hammer("HammerObserver", hammerObserver_);
  context.addComplex(hammer);
  SERI::CComplexAttribute brake("BrakeObserver", brakeObserver_);
  context.addComplex(brake);
}

// A failed test does not end the check, so one run names each key that fails.
bool CDriveConfiguration::check(const TCSI::CTraceSource& source) const {
  bool usable = true;
  // The brake check runs on the message timer.
  if (values.BrakeRateMs < 1 || values.BrakeRateMs > kMaxTimerMs) {
    traceUnusable(source, kClassName, "BrakeRateMs", values.BrakeRateMs);
    usable = false;
  }
  // With 0, speedToDacValue could calculate no low speed other than 0 and 55 rpm.
  if (values.RpmPerBit == 0) {
    traceUnusable(source, kClassName, "RpmPerBit", values.RpmPerBit);
    usable = false;
  }
  return usable;
}

// ---- "UMS_CBrakeObserver" ----

void CBrakeObserverConfiguration::describe(SERI::ISerContext& context) {
  addMandatory(context, "MaxBrakeTimeMs", &MaxBrakeTimeMs);
  addMandatory(context, "ObservingTimeS", &ObservingTimeS);
  addMandatory(context, "Log", &Log);
}

bool CBrakeObserverConfiguration::check(const TCSI::CTraceSource& source) const {
  // The upper bound is the number of ring slots, one per second, so 1000 is still accepted and
  // 1001 is not.
  if (ObservingTimeS >= 1 && ObservingTimeS <= kMaxObservingTimeS) return true;
  traceUnusable(source, kClassName, "ObservingTimeS", ObservingTimeS);
  return false;
}

// ---- "UMS_CPowerEvaluator", "UMS_CCurrentObserverConfig" ----

void CPowerEvaluatorConfiguration::describe(SERI::ISerContext& context) {
  addMandatory(context, "IdleCurrent", &IdleCurrent);
  addMandatory(context, "ConstantTorque", &ConstantTorque);
  addMandatory(context, "GearRatio", &GearRatio);
}

void CCurrentObserverConfiguration::describe(SERI::ISerContext& context) {
  addMandatory(context, "OverCurrentFastMA", &values.OverCurrentFastMA);
  addMandatory(context, "OverCurrentSlowMA", &values.OverCurrentSlowMA);
  addMandatory(context, "WarmUpTimeMs", &values.WarmUpTimeMs);
  addMandatory(context, "FactorM", &values.FactorM);
  addMandatory(context, "OffsetFastMA", &values.OffsetFastMA);
  addMandatory(context, "OffsetSlowMA", &values.OffsetSlowMA);
  addMandatory(context, "ReferenceVoltageMV", &values.ReferenceVoltageMV);
  addMandatory(context, "CoolDownTimeMs", &values.CoolDownTimeMs);
  TCSI::assertThat(powerEvaluator_ != nullptr, "ums/defaultconfig/ccurrentobserver");
  SERI::CComplexAttribute evaluator("PowerEvaluator", powerEvaluator_);
  context.addComplex(evaluator);
}

bool CCurrentObserverConfiguration::check(const TCSI::CTraceSource& source) const {
  bool usable = true;
  // The times are those of the statechart's time-outs.
  if (values.WarmUpTimeMs < 0) {
    traceUnusable(source, kClassName, "WarmUpTimeMs", values.WarmUpTimeMs);
    usable = false;
  }
  if (values.CoolDownTimeMs < 0) {
    traceUnusable(source, kClassName, "CoolDownTimeMs", values.CoolDownTimeMs);
    usable = false;
  }
  return usable;
}

}  // namespace UMS
