#include "regulator/asl/klv_versions.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace ASL {

void CKlvVersions::publish(std::int32_t id, PARI::CVariant* value) {
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
}

void CKlvVersions::setText(std::string& member, std::int32_t id, const std::string& value) {
  member = value;
  publish(id, new PARI::CVariant(value));
}

void CKlvVersions::setNumber(float& member, std::int32_t id, float value) {
  member = value;
  publish(id, new PARI::CVariant(value));
}

void CKlvVersions::setApplicationVersion(const std::string& value) {
  setText(applicationVersion_, PARI::KLV_APPLICATIONVERSION, value);
}
void CKlvVersions::setBootloaderVersion(const std::string& value) {
  setText(bootloaderVersion_, PARI::KLV_BOOTLOADERVERSION, value);
}
void CKlvVersions::setChassisNumber(const std::string& value) {
  setText(chassisNumber_, PARI::KLV_CHASSISNUMBER, value);
}
void CKlvVersions::setHardwareRevision(const std::string& value) {
  setText(hardwareRevision_, PARI::KLV_HARDWAREREVISION, value);
}
void CKlvVersions::setProductionDate(const std::string& value) {
  setText(productionDate_, PARI::KLV_PRODUCTIONDATE, value);
}
void CKlvVersions::setSerialNumber(const std::string& value) { setText(serialNumber_, PARI::KLV_SERIALNUMBER, value); }
void CKlvVersions::setSensorResolutionX(float value) {
  setNumber(sensorResolutionX_, PARI::KLV_SENSORRESOLUTION_X, value);
}
void CKlvVersions::setSensorResolutionY(float value) {
  setNumber(sensorResolutionY_, PARI::KLV_SENSORRESOLUTION_Y, value);
}

void CKlvVersions::reset() {
  setSerialNumber("");
  setChassisNumber("");
  setProductionDate("");
  setBootloaderVersion("");
  setApplicationVersion("");
  setSensorResolutionX(0.0F);
  setSensorResolutionY(0.0F);
  setHardwareRevision("");
}

}  // namespace ASL
