// The main drive's stored configuration objects as plain objects, and the
// arithmetic that their values feed: the speed-to-DAC calibration and the
// current conversion.
//
// The active objects (the drive, the brake observer, the current observer
// and its power evaluator) each hold one of these and hand their stored form
// to it, so that a stored object can be read, checked and used without a
// running drive. Every value read is taken as it stands; `check` tells
// whether the owner can use it, naming each key it cannot use in a line of
// the owner's source. The arithmetic is 32-bit and wraps instead of
// overflowing, whatever the values.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "system/tcsi/trace_source.h"

namespace UMS {

// "UMS_CDrive", with its defaults.
struct SDriveValues {
  std::uint32_t SpeedRateMs = 5000;
  std::int32_t BrakeRateMs = 10;
  std::int32_t BrakeTolerance = 10;
  std::int32_t SpeedCorrectionFactor = 4;
  std::uint32_t WaitReduceCorrectionMs = 60000;
  std::uint32_t LowSpeedMax = 100;
  std::int32_t RpmPerBit = 1630;
  bool LowSpeedLowCurrent = false;
  std::int32_t MaxSpeed = 0;
  bool UseBrakeAtDirChange = false;
  bool UseSpeedConfig = true;
  std::int32_t SpeedFactor = 525;
  std::int32_t SpeedDivisor = 10;
  std::int32_t SpeedOffset = 55000;
  std::int32_t SpeedDac55rpm = 3070;
};

// The parameters 266, 267, 265 and 290 of "SRC_CALIBRATION_SPEED".
struct SSpeedCalibration {
  std::int32_t factor = 0;
  std::int32_t divisor = 0;
  std::int32_t offset = 0;
  std::int32_t dac55 = 0;
};

// What every stored object of the main drive shares: its class name, and
// object id 1 unless a stream gives another.
class AStoredObject : public SERI::IComplexType {
 public:
  explicit AStoredObject(const char* className) noexcept : className_(className) {}

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return className_; }
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

 private:
  const char* className_;
  std::uint16_t objectId_ = 1;
};

// An active object whose stored form is that of its configuration object,
// which it keeps as `config_`.
template <class TConfiguration>
class TConfigured : public SERI::IComplexType {
 public:
  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return config_.getClassName(); }
  void describe(SERI::ISerContext& context) override { config_.describe(context); }
  std::uint16_t getObjectId() const override { return config_.getObjectId(); }
  void setObjectId(std::uint16_t id) override { config_.setObjectId(id); }

 protected:
  TConfiguration config_;
};

// A speed's DAC value, before a negative one is refused.
struct SDac {
  enum ERange { eZero, eLow, eHigh };
  // The speed after the limit to MaxSpeed.
  std::uint32_t speed = 0;
  ERange range = eZero;
  std::int32_t value = 0;
  // False when a divisor of 0 left nothing to calculate.
  bool calculated = true;
};

SDac speedToDacValue(const SDriveValues& drive, const SSpeedCalibration& calibration, std::uint32_t speed);

class CDriveConfiguration final : public AStoredObject {
 public:
  CDriveConfiguration() noexcept : AStoredObject(kClassName) {}
  static constexpr const char* kClassName = "UMS_CDrive";

  // The nested hammer and brake observers' objects: they must be given
  // before the object is described.
  void setNested(SERI::IComplexType* hammerObserver, SERI::IComplexType* brakeObserver) noexcept {
    hammerObserver_ = hammerObserver;
    brakeObserver_ = brakeObserver;
  }
  bool check(const TCSI::CTraceSource& source) const;

  // The fifteen keys, then "HammerObserver" and "BrakeObserver".
  void describe(SERI::ISerContext& context) override;

  SDriveValues values;

 private:
  SERI::IComplexType* hammerObserver_ = nullptr;
  SERI::IComplexType* brakeObserver_ = nullptr;
};

class CBrakeObserverConfiguration final : public AStoredObject {
 public:
  CBrakeObserverConfiguration() noexcept : AStoredObject(kClassName) {}
  static constexpr const char* kClassName = "UMS_CBrakeObserver";
  // The ring's slots: one per second of the longest window.
  static constexpr std::int32_t kMaxObservingTimeS = 1000;

  bool check(const TCSI::CTraceSource& source) const;

  // "MaxBrakeTimeMs", "ObservingTimeS", "Log".
  void describe(SERI::ISerContext& context) override;

  std::int32_t MaxBrakeTimeMs = 30000;
  std::int32_t ObservingTimeS = 1000;
  bool Log = false;
};

// "UMS_CCurrentObserverConfig", with its defaults.
struct SCurrentValues {
  std::int32_t OverCurrentFastMA = 5200;
  std::int32_t OverCurrentSlowMA = 3500;
  std::int32_t WarmUpTimeMs = 3000;
  std::int32_t FactorM = -3746;
  std::int32_t OffsetFastMA = 8802;
  std::int32_t OffsetSlowMA = 8802;
  std::int32_t ReferenceVoltageMV = 3300;
  std::int32_t CoolDownTimeMs = 6000;
};

// The mV of a raw value, the input's maximum standing for the reference
// voltage (0 mV for an input without a range), and the mA of those mV.
std::int32_t toMilliVolts(std::int64_t raw, std::int32_t referenceMv, std::int32_t maximum);
std::int32_t toMilliAmperes(std::int32_t milliVolts, std::int32_t factor, std::int32_t offset);

class CPowerEvaluatorConfiguration final : public AStoredObject {
 public:
  CPowerEvaluatorConfiguration() noexcept : AStoredObject(kClassName) {}
  static constexpr const char* kClassName = "UMS_CPowerEvaluator";

  // "IdleCurrent", "ConstantTorque", "GearRatio".
  void describe(SERI::ISerContext& context) override;

  double IdleCurrent = 0.53;
  double ConstantTorque = 39.2;
  double GearRatio = 8.33;
};

class CCurrentObserverConfiguration final : public AStoredObject {
 public:
  CCurrentObserverConfiguration() noexcept : AStoredObject(kClassName) {}
  static constexpr const char* kClassName = "UMS_CCurrentObserverConfig";

  // The nested power evaluator's object: it must be given before the object
  // is described.
  void setNested(SERI::IComplexType* powerEvaluator) noexcept { powerEvaluator_ = powerEvaluator; }
  bool check(const TCSI::CTraceSource& source) const;

  // The eight keys, then "PowerEvaluator".
  void describe(SERI::ISerContext& context) override;

  SCurrentValues values;

 private:
  SERI::IComplexType* powerEvaluator_ = nullptr;
};

}  // namespace UMS
