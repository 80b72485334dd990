/*
 * Lists the regulator's stored settings for the serializer and checks them once loaded. Loading
 * and saving share one attribute list, so a setting missing there is neither read nor written. The
 * embedded settings are reached through borrowed pointers, which have to be attached before a
 * load. Values are checked only after a load that succeeded, and are never corrected.
 */
#include "regulator/asl/asl_configurations.h"

#include "regulator/asl/asl_trace.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/test_klv_sensor.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace ASL {
namespace {

// The attribute exists only during this call, so the context must be finished with it when
// addComplex returns.
void addEmbedded(SERI::ISerContext& context, const char* name, SERI::IComplexType* object) {
  SERI::CComplexAttribute attribute(name, object);
  context.addComplex(attribute);
}

// Always returns false, so a caller can trace and fail in one statement.
bool refuse(const char* text) {
  traceLine(TCSI::eTraceError, std::string("ASL_CAslConfigurations: ") + text);
  return false;
}

bool isFilterLength(std::uint16_t length) {
  return length >= 1 && length <= CGetSensorData::kFilterSize;
}

}  // namespace

void CAslConfigurations::describe(SERI::ISerContext& context) {
  add(context, "KLV_RESOLUTION_RETRY_MAX", KLV_RESOLUTION_RETRY_MAX);
  // Has to follow the add above, which fills the member on loading; earlier, the commands would
  // get the previous value, 0 at first.
  if (resolutionX_ != nullptr) resolutionX_->setRequiredEqualReadings(KLV_RESOLUTION_RETRY_MAX);
  if (resolutionY_ != nullptr) resolutionY_->setRequiredEqualReadings(KLV_RESOLUTION_RETRY_MAX);
  add(context, "ON_STREAM_ERROR_RETRY_COUNTER_MAX", ON_STREAM_ERROR_RETRY_COUNTER_MAX);
  add(context, "KLV_Stitch_Length_Min", KLV_Stitch_Length_Min);
  add(context, "KLV_Stitch_Length_Max", KLV_Stitch_Length_Max);
  add(context, "KLV_FOOT_STITCH_WITH", KLV_FOOT_STITCH_WITH);
  add(context, "MsgCheckKlvFoot", MsgCheckKlvFoot);
  add(context, "MsgKlvFootUpdateFailed", MsgKlvFootUpdateFailed);
  add(context, "MsgRemoveFoot", MsgRemoveFoot);
  addEmbedded(context, "KLVCalculationConfiguration", sensorData_);
  addEmbedded(context, "SEW_WITH_KLV", sewWithKlv_);
  addEmbedded(context, "KLVSensorTest", testKlvSensor_);
}

bool CAslConfigurations::load() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) return refuse("no persistence manager");
  if (!persistence->loadObject(*this, kClassName)) return refuse("load failed");
  return validate();
}

// Runs through all checks without an early return, so one load traces every bad value. Equal
// stitch-length limits pass; without attached sensor data its three checks are skipped.
bool CAslConfigurations::validate() const {
  bool valid = true;
  if (KLV_RESOLUTION_RETRY_MAX == 0) valid = refuse("KLV_RESOLUTION_RETRY_MAX 0: no resolution reading passes");
  if (KLV_Stitch_Length_Min > KLV_Stitch_Length_Max) {
    valid = refuse("KLV_Stitch_Length_Min above KLV_Stitch_Length_Max");
  }
  if (sensorData_ != nullptr) {
    const CGetSensorDataConfiguration& c = *sensorData_;
    if (!isFilterLength(c.cKLV_FILTER_DEFAULTLEN_MODE1)) {
      valid = refuse("cKLV_FILTER_DEFAULTLEN_MODE1 outside 1 to 20");
    }
    if (!isFilterLength(c.cKLV_FILTER_DEFAULTLEN_MODE2)) {
      valid = refuse("cKLV_FILTER_DEFAULTLEN_MODE2 outside 1 to 20");
    }
    if (c.TelegrammValid == 0.0F) valid = refuse("TelegrammValid 0");
  }
  return valid;
}

}  // namespace ASL
