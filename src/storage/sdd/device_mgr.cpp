#include "storage/sdd/device_mgr.h"

#include <algorithm>

#include "system/thm/thread_mgr.h"

namespace SDD {

CDeviceMGR::CDeviceMGR() { THM::CThreadMgr::instance().registerThreadOwner(&owner_); }

CDeviceMGR::~CDeviceMGR() {
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
}

void CDeviceMGR::registerDevice(SDDI::IStorageDevice* device) {
  std::lock_guard lk(mutex_);
  if (std::find(devices_.begin(), devices_.end(), device) == devices_.end()) {
    devices_.push_back(device);
  }
}

void CDeviceMGR::unregisterDevice(SDDI::IStorageDevice* device) {
  std::lock_guard lk(mutex_);
  devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

std::vector<SDDI::IStorageDevice*> CDeviceMGR::getDevices() const {
  std::lock_guard lk(mutex_);
  return devices_;
}

}  // namespace SDD
