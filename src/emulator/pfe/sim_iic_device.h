// The simulated IIC EEPROM of the emulator, registered as "IO_IicDevice": it
// keeps the EEPROM's contents in the file "EEPROM" of the data root, byte n
// of the file at address n. It knows nothing of the layout of the contents;
// that is the storage layer's EEPROM device's.
//
// Every transfer opens the file through the file access, does its work,
// closes it, and then tells the callback, inside the call, on the caller's
// thread. A missing file, a failed seek or a short read leave the buffer as
// it was where nothing was read, and are a successful read (a missing image
// reads as erased). A file that is there but cannot be opened (a folder, a
// FIFO or a device in its place, which the file access refuses and names)
// fails the read, and a write that does not write every byte fails: the
// EEPROM device then reports a hardware fault instead of formatting an
// image it can never keep. Writing never shortens the
// file; the file grows to the highest address written. Address and length
// are not checked against the size: the EEPROM device does that.
#pragma once

#include <cstdint>

#include "io/iopi/io_point_kinds.h"

namespace PFE {

inline constexpr const char* kIicDevicePointName = "IO_IicDevice";
inline constexpr const char* kEepromFileName = "EEPROM";
// The error codes of the transfers that fail.
inline constexpr std::int32_t kImageNotReadable = 1;
inline constexpr std::int32_t kImageNotWritable = 2;

class CSimIIcDevice final : public IOPI::IIicDevice {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }

  std::int32_t getSize() override { return 4096; }
  void read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
            IOPI::IStreamerClientCB* callback) override;
  void write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
             IOPI::IStreamerClientCB* callback) override;
};

}  // namespace PFE
