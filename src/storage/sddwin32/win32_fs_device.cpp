#include "storage/sddwin32/win32_fs_device.h"

#include <cstdio>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/sddi/device_mgr.h"

namespace SDDWin32 {
namespace {
std::vector<CWin32FsDevice*> gDevices;
}

CWin32FsDevice::CWin32FsDevice(std::string name, std::int32_t flag)
    : name_(std::move(name)), flag_(flag) {}

std::string CWin32FsDevice::getHostFolder() const {
  const osl::CHostPath host = osl::toHostPath(name_);
  return host.ok() ? host.path : std::string();
}

bool CWin32FsDevice::initialize() {
  const osl::CHostPath host = osl::toHostPath(name_);
  if (!host.ok()) {
    std::fprintf(stderr, "vyx: storage device '%s': %s\n", name_.c_str(),
                 host.reason(name_).c_str());
    return false;
  }
  if (const std::error_code error = osl::createDirectories(host.path)) {
    std::fprintf(stderr, "vyx: storage device '%s': cannot make '%s': %s\n", name_.c_str(),
                 host.path.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

void createStorageDevices() {
  for (const auto& [name, flag] :
       {std::pair{"PC_CARD", 0}, std::pair{"PC_CARD/Backup", 0}, std::pair{"EBY_PC_CARD", 1}}) {
    auto* device = new CWin32FsDevice(name, flag);
    device->initialize();
    if (SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance())
      manager->registerDevice(device);
    gDevices.push_back(device);
  }
}

void destroyStorageDevices() {
  for (CWin32FsDevice* device : gDevices) {
    if (SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance()) {
      manager->unregisterDevice(device);
    }
    delete device;
  }
  gDevices.clear();
}

}  // namespace SDDWin32
