// The host's questions about the machine as a whole: "GetMachineMode" (the
// run mode and whether embroidery may run) and "GetDeviceList" (the logical
// storage devices with their free and total space). Neither knows a request
// field: every field is skipped with a warning.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "hostlink/adx/cmd_base.h"
#include "storage/sddi/logic_device.h"

namespace ADX {

class CCmdGetMachineMode final : public CCmdBase {
 public:
  CCmdGetMachineMode(BTI::ITypedReader& reader, std::int64_t remaining);

  // Builds the "MachineMode" reply from the service and is done.
  bool execute() override;
  std::string getName() const override { return "GetMachineMode"; }
  // A request that could not be read is answered with the failed "Status".
  std::string getReply() override;
  bool isAsynchronous() const override { return true; }

 private:
  bool parsed_ = false;
};

class CCmdGetDeviceList final : public CCmdBase, public SDDI::IDeviceNotificationCB {
 public:
  struct SDevice {
    std::string name;
    bool available;
    std::string freeSpace;
    std::string totalSpace;
  };

  CCmdGetDeviceList(BTI::ITypedReader& reader, std::int64_t remaining);

  // Asks the storage device manager for the known devices; false without
  // one. The command stays alive until the answer has come.
  bool execute() override;
  std::string getName() const override { return "GetDeviceList"; }
  // "DeviceList" with one "Device" per device, in the manager's order; the
  // failed "Status" for a request that could not be read.
  std::string getReply() override;
  bool isAsynchronous() const override { return true; }

  // On the storage layer's thread: lists the devices, then is done.
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override;
  void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice*) override {}

  // A space value's text ("%.0f" of the value as a 32-bit float; a
  // negative value is "0" and makes the device unavailable).
  static std::string spaceText(double value, bool& available);

 private:
  bool parsed_ = false;
  std::mutex lock_;
  std::vector<SDevice> devices_;
};

}  // namespace ADX
