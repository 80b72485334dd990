// The length measurement's stored configuration ("LMSFum_CLMSFumConfiguration",
// object id 1) and its calibration set "SRC_CALIBRATION_LMS", which holds
// the calibrated channel sensitivities (268, 269) and whether the buttonhole
// calibration has run (264). The configuration reads the sensitivities from
// the set and changes them by change requests, which the set's packer
// answers as their owner.
//
// Threads: made, loaded and used on the "LMS" thread (the packer's receiver
// binds to it).
#pragma once

#include <cstdint>
#include <memory>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/complex_type.h"

namespace LMSFum {

// The stored values with their defaults, in describe order.
struct SLMSFumValues {
  void describeValues(SERI::ISerContext& context);

  // Read and kept; nothing uses them.
  std::int32_t SignalAdjustDelay = 100;
  bool FilterCircuitEnable = false;
  std::int32_t CalibrateStepperSinglePeriod = 1500000;
  std::int32_t CalibrateStepperMoveRepeater = 8;
  std::int32_t CalibratePreDetectMinCount = 1;
  std::int32_t CalibrateFineDetectMinCount = 10;
  std::int32_t CalibrationCorrection = 0;
  std::int32_t Offset9mmCorrection = 0;
  std::int32_t StopDelayMs = 0;
};

class CLMSFumConfiguration final : public SERI::IComplexType,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                   private SLMSFumValues {
 public:
  static constexpr const char* kClassName = "LMSFum_CLMSFumConfiguration";
  static constexpr const char* kCalibrationSet = "SRC_CALIBRATION_LMS";

  CLMSFumConfiguration();
  ~CLMSFumConfiguration() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // The stored object, then the set. False (traced) when either cannot be
  // loaded or the set lacks a value of either sensitivity.
  bool load();

  bool getFilterCircuitEnable() const noexcept { return FilterCircuitEnable; }
  std::int32_t getCalibrationCorrection() const noexcept { return CalibrationCorrection; }
  std::int32_t getOffset9mmCorrection() const noexcept { return Offset9mmCorrection; }
  std::int32_t getStopDelayMs() const noexcept { return StopDelayMs; }
  // The stored values, for those who set them in code (tests).
  SLMSFumValues& values() noexcept { return *this; }

  // The set's value (TEMP, inherited); a missing one is an assertion
  // failure (a loaded configuration has both).
  std::int32_t getCalibratedSensitivityA() const;
  std::int32_t getCalibratedSensitivityB() const;
  // Change requests that the set's packer answers.
  void setCalibratedSensitivityA(std::int32_t value);
  void setCalibratedSensitivityB(std::int32_t value);
  void setCalibrationDone(bool done);

  PARI::CPublicParamSetPacker& getCalibrationSet() noexcept { return *calibration_; }

 private:
  std::int32_t getSensitivity(std::int32_t id) const;
  bool hasSensitivity(std::int32_t id) const;
  void request(std::int32_t id, PARI::CVariant* value);

  std::unique_ptr<PARI::CPublicParamSetPacker> calibration_;
};

}  // namespace LMSFum
