// The storage device manager: keeps the registered storage devices and owns
// the thread owner "SDD" on which device work runs. So far it only keeps the
// list; catalogs and device events come with the storage layer.
#pragma once

#include <mutex>
#include <vector>

#include "storage/sddi/device_mgr.h"
#include "system/thmi/thread_owner.h"

namespace SDD {

// The device manager's thread owner.
class CDeviceThreadOwner final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "SDD"; }
  unsigned getDefaultPriority() const override { return 22; }
};

class CDeviceMGR final : public SDDI::IDeviceMGR {
 public:
  // Registers its thread owner with the thread manager.
  CDeviceMGR();
  // Unregisters its thread owner.
  ~CDeviceMGR() override;

  void registerDevice(SDDI::IStorageDevice* device) override;
  void unregisterDevice(SDDI::IStorageDevice* device) override;
  std::vector<SDDI::IStorageDevice*> getDevices() const override;

 private:
  CDeviceThreadOwner owner_;
  mutable std::mutex mutex_;
  std::vector<SDDI::IStorageDevice*> devices_;
};

}  // namespace SDD
