// The version record of the attached stitch-regulator foot: what the foot
// said of itself (versions, chassis number, production date, serial number,
// sensor resolutions). Every value it is given is published at once as its
// parameter (441-448), also when it did not change.
//
// Threads: used on the regulator's thread, which must not be the framework's
// main thread (the parameter sender's rule).
#pragma once

#include <string>

#include "parameters/pari/param_messages.h"

namespace ASL {

class CKlvVersions final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  void setApplicationVersion(const std::string& value);
  void setBootloaderVersion(const std::string& value);
  void setChassisNumber(const std::string& value);
  void setHardwareRevision(const std::string& value);
  void setProductionDate(const std::string& value);
  void setSerialNumber(const std::string& value);
  void setSensorResolutionX(float value);
  void setSensorResolutionY(float value);

  // Empties every value, each through its setter: serial number, chassis
  // number, production date, bootloader and application version, both
  // resolutions, hardware revision.
  void reset();

  std::string getApplicationVersion() const { return applicationVersion_; }
  std::string getBootloaderVersion() const { return bootloaderVersion_; }
  std::string getChassisNumber() const { return chassisNumber_; }
  std::string getHardwareRevision() const { return hardwareRevision_; }
  std::string getProductionDate() const { return productionDate_; }
  std::string getSerialNumber() const { return serialNumber_; }
  float getSensorResolutionX() const noexcept { return sensorResolutionX_; }
  float getSensorResolutionY() const noexcept { return sensorResolutionY_; }

 private:
  void publish(std::int32_t id, PARI::CVariant* value);
  void setText(std::string& member, std::int32_t id, const std::string& value);
  void setNumber(float& member, std::int32_t id, float value);

  std::string applicationVersion_;
  std::string bootloaderVersion_;
  std::string chassisNumber_;
  std::string hardwareRevision_;
  std::string productionDate_;
  std::string serialNumber_;
  float sensorResolutionX_ = 0.0F;
  float sensorResolutionY_ = 0.0F;
};

}  // namespace ASL
