/*
 * Combines two sources: the object's own stored values, loaded by the persistence manager, and the
 * calibrated sensitivities from a parameter set. `load` must succeed before the sensitivity
 * getters are used, because they assert that a numeric value exists. The setters do not write to
 * that set themselves; they send change requests, so a getter called right after one may still
 * return the old value.
 */
#include "sensors/lmsfum/lms_fum_configuration.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace LMSFum {
namespace {

constexpr const char* kSource = "lmsfum/defaultconfig/clmsfumconfiguration";

// `attribute` holds the member's address and lives only until this call returns, so the context
// has to use it inside `addSimple`.
template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

// The context sees the string, not the member's identifier, so changing a string changes the name
// the value goes by.
void SLMSFumValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "SignalAdjustDelay", SignalAdjustDelay);
  describeValue(context, "FilterCircuitEnable", FilterCircuitEnable);
  describeValue(context, "CalibrateStepperSinglePeriod", CalibrateStepperSinglePeriod);
  describeValue(context, "CalibrateStepperMoveRepeater", CalibrateStepperMoveRepeater);
  describeValue(context, "CalibratePreDetectMinCount", CalibratePreDetectMinCount);
  describeValue(context, "CalibrateFineDetectMinCount", CalibrateFineDetectMinCount);
  describeValue(context, "CalibrationCorrection", CalibrationCorrection);
  describeValue(context, "Offset9mmCorrection", Offset9mmCorrection);
  describeValue(context, "StopDelayMs", StopDelayMs);
}

CLMSFumConfiguration::CLMSFumConfiguration()
    : calibration_(std::make_unique<PARI::CPublicParamSetPacker>(kCalibrationSet)) {}

CLMSFumConfiguration::~CLMSFumConfiguration() = default;

// Goes through all the checks even after one fails, so that a single attempt traces every problem
// found. A missing persistence manager counts as an unreadable configuration.
bool CLMSFumConfiguration::load() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool own = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!own) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  const bool set = calibration_->load();
  if (!set) traceLine(TCSI::eTraceError, std::string(kCalibrationSet) + ": the parameter set could not be read");
  bool sensitivities = true;
  for (const std::int32_t id : {PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B}) {
    if (hasSensitivity(id)) continue;
    sensitivities = false;
    traceLine(TCSI::eTraceError, std::string(kCalibrationSet) + ": the parameter " + std::to_string(id) +
                                     " has no value");
  }
  return own && set && sensitivities;
}

// The order matters: the parameter, then its value, must exist before the value is asked for its
// type.
bool CLMSFumConfiguration::hasSensitivity(std::int32_t id) const {
  const PARI::TParameterConstPtr parameter = calibration_->getParameter(id);
  return !parameter.isNull() && !parameter->isValueNull(PARI::TEMP, true) &&
         parameter->getValue(PARI::TEMP, true)->isNumeric();
}

// Looks the value up on each call rather than keeping a copy; the assertion covers a missing or
// non-numeric value before the pointers are followed.
std::int32_t CLMSFumConfiguration::getSensitivity(std::int32_t id) const {
  TCSI::assertThat(hasSensitivity(id), kSource);
  return calibration_->getParameter(id)->getValue(PARI::TEMP, true)->getLong();
}

std::int32_t CLMSFumConfiguration::getCalibratedSensitivityA() const {
  return getSensitivity(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A);
}

std::int32_t CLMSFumConfiguration::getCalibratedSensitivityB() const {
  return getSensitivity(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B);
}

// Wraps the variant in a new parameter and sends it; the send result is dropped, so callers get no
// sign of whether the request was taken.
void CLMSFumConfiguration::request(std::int32_t id, PARI::CVariant* value) {
  (void)CMsgPARChangeParameterSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
}

void CLMSFumConfiguration::setCalibratedSensitivityA(std::int32_t value) {
  request(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, new PARI::CVariant(value));
}

void CLMSFumConfiguration::setCalibratedSensitivityB(std::int32_t value) {
  request(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, new PARI::CVariant(value));
}

void CLMSFumConfiguration::setCalibrationDone(bool done) {
  request(PARI::SRC_CALIBRATION_LMS_DONE, new PARI::CVariant(done));
}

}  // namespace LMSFum
