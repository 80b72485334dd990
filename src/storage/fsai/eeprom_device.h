// The machine's EEPROM as one process-wide device, installed by the program
// entry after the storage device manager.
#pragma once

namespace FSAI {

class IEepromDevice {
 public:
  virtual ~IEepromDevice() = default;

  // Asserts when a device is installed already.
  static void setInstance(IEepromDevice* device);
  // The installed device, or null.
  static IEepromDevice* getInstance() noexcept;
  // Deletes the installed device, if any.
  static void destroyInstance();
};

}  // namespace FSAI
