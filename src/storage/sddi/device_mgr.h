// The storage device manager as other packages reach it: the one manager of
// the machine's storage devices, installed by the program entry.
#pragma once

#include <vector>

namespace SDDI {

class IStorageDevice;

class IDeviceMGR {
 public:
  virtual ~IDeviceMGR() = default;
  virtual void registerDevice(IStorageDevice* device) = 0;
  virtual void unregisterDevice(IStorageDevice* device) = 0;
  // The registered devices in registration order.
  virtual std::vector<IStorageDevice*> getDevices() const = 0;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IDeviceMGR* manager);
  // Deletes the installed manager, if any.
  static void destroyInstance();
  // The installed manager, or null.
  static IDeviceMGR* getInstance() noexcept;
};

}  // namespace SDDI
