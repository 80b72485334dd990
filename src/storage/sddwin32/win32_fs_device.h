// A storage device backed by a folder of the data root: the memory card
// "PC_CARD", its backup folder and the embroidery card "EBY_PC_CARD".
// Initialising a device makes its folder; catalogs, readers and writers come
// with the storage layer.
#pragma once

#include <cstdint>
#include <string>

#include "storage/sddi/storage_device.h"

namespace SDDWin32 {

class CWin32FsDevice final : public SDDI::IStorageDevice {
 public:
  // `flag` tells the embroidery card (1) from the others (0).
  CWin32FsDevice(std::string name, std::int32_t flag);

  std::string getName() const override { return name_; }
  std::int32_t getFlag() const noexcept { return flag_; }
  // Makes the device's folder under the data root; false when it cannot.
  bool initialize();
  // The device's folder as a host path (empty without a data root).
  std::string getHostFolder() const;

 private:
  std::string name_;
  std::int32_t flag_;
};

// Makes, initialises and registers "PC_CARD", "PC_CARD/Backup" and
// "EBY_PC_CARD" in that order.
void createStorageDevices();
// Unregisters and deletes the three, in the order of their creation.
void destroyStorageDevices();

}  // namespace SDDWin32
