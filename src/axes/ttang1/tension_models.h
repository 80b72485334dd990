// The tension-to-stepper models: each turns a model value (ten times a thread
// tension, so 0 … 10 for the tensions 0.0 … 1.0) into a position of the
// thread-tension stepper in steps and back. The handler holds one, embedded
// in its stored configuration and made by the element's class name through
// `CTension2StepperFactory`:
// - "Tension2Stepper3Point": two lines through three calibration points,
//   once with the service offsets and once without (the factory lines);
// - "Tension2StepperOM": one line from (TensionMin, StepMin) to
//   (TensionMax, StepMax), moved by the thread-tension adjustment;
// - "Tension2StepperLinearBend": two lines that meet at a turning point,
//   laid through two calibration points; an inconsistent calibration falls
//   back to the factory values.
//
// The keys hold configuration; the calibrated step counts are the last
// published values of the calibration parameters, read at every refresh.
// A conversion that cannot be made answers false and leaves its out value
// untouched. Positions are rounded by adding 0.5 and truncating toward zero.
//
// Threads: a model is used on its handler's thread only.
#pragma once

#include <cstdint>
#include <string>

#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace TTANG1 {

class ITension2StepperPosition : public SERI::IComplexType {
 public:
  // Refreshes the model from the calibration parameters.
  virtual bool update() = 0;
  // The position of a model value, with the service offsets.
  virtual bool getStepPosition(double tension, std::int32_t& position) = 0;
  // The position without the service offsets; the service position unless
  // a model has factory lines of its own.
  virtual bool getFactoryStepPosition(double tension, std::int32_t& position) {
    return getStepPosition(tension, position);
  }
  // The model value of a position.
  virtual bool getTension(std::int32_t position, double& tension) = 0;

  // Every model is object 1.
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
};

// A computed position as a whole step: add 0.5, truncate toward zero
// (saturated at the range of a long; no number gives 0).
std::int32_t roundPosition(double position);

class CTension2Stepper3Point final : public ITension2StepperPosition {
 public:
  static constexpr const char* kClassName = "Tension2Stepper3Point";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

  // Always true; a calibration parameter without a value counts as 0 steps.
  bool update() override;
  bool getStepPosition(double tension, std::int32_t& position) override;
  bool getFactoryStepPosition(double tension, std::int32_t& position) override;
  // The smaller of the inverses of both service lines.
  bool getTension(std::int32_t position, double& tension) override;

  double CalibrationTensionLow = 0.0;
  double CalibrationTensionHigh = 0.0;
  double CalibrationTensionHighest = 0.0;
  double TensionHighFactorObsolete = 0.0;

  // Equal calibration tensions give no lines: no conversion then.
  bool hasLines() const;

  // The lines of the last refresh: service lower and upper, factory lower
  // and upper (slope m, offset c).
  double mL = 0.0, cL = 0.0, mH = 0.0, cH = 0.0;
  double mLf = 0.0, cLf = 0.0, mHf = 0.0, cHf = 0.0;
};

class CTension2StepperOM final : public ITension2StepperPosition {
 public:
  static constexpr const char* kClassName = "Tension2StepperOM";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

  // Nothing to refresh; true.
  bool update() override { return true; }
  // False while the thread-tension adjustment has no value.
  bool getStepPosition(double tension, std::int32_t& position) override;
  bool getTension(std::int32_t position, double& tension) override;

  // An empty tension or step range gives no line: no conversion then.
  bool hasLine() const;

  double TensionMin = 0.0;
  double TensionMax = 0.0;
  std::int32_t StepMin = 0;
  std::int32_t StepMax = 0;
};

class CTension2StepperLinearBend final : public ITension2StepperPosition {
 public:
  static constexpr const char* kClassName = "Tension2StepperLinearBend";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

  // Reads the calibration steps; false when the done flag or a step count
  // has no value.
  bool update() override;
  bool getStepPosition(double tension, std::int32_t& position) override;
  bool getTension(std::int32_t position, double& tension) override;

  // The preparation before each conversion; false when there is no usable
  // line (equal calibration tensions, a slope that is not positive).
  bool computeSlope();
  bool computeLowerOffset();
  bool computeUpperSegment();
  // Takes the factory steps (the published values without their TEMP
  // layer); when the calibration was marked done, asks for the factory
  // values and "not done" and for the settings to be saved.
  bool restoreFactoryCalibration();

  double CalibrationTensionLow = 0.0;
  double CalibrationTensionHigh = 0.0;
  double TensionTurningPoint = 0.0;
  double TensionHighFactor = 0.0;

  double sL = 0.0, sH = 0.0;
  double m = 0.0, c1 = 0.0, c2 = 0.0, sT = 0.0;

 private:
  bool prepare();
  // The factory value of one calibration step count into `steps`; asks for
  // it when `done`.
  bool restoreSteps(std::int32_t id, bool done, double& steps);

  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender changes_;
  PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender saves_;
};

// Makes the models by class name.
class CTension2StepperFactory final : public SERI::IComplexTypeFactory {
 public:
  static CTension2StepperFactory& getInstance();
  // A new model, or none for another name.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  CTension2StepperFactory() = default;
};

}  // namespace TTANG1
