// Test support: the EEPROM as the emulator keeps it. A fresh data root with
// the system's file access, the simulated IIC point (or a bus of the test's
// own) registered as "IO_IicDevice" with the process's I/O point manager, and
// the EEPROM device installed over it; all removed again at the end.
//
// The first user installs the system's I/O point manager for the rest of the
// test program, unless one is installed already.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "emulator/pfe/sim_iic_device.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/eeprom_device.h"
#include "support/data_root.h"

namespace vyxtest {

inline IOPI::IIOPointMGR& ioPointManager() {
  if (IOPI::getIOPointMGR() == nullptr) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  return *IOPI::getIOPointMGR();
}

// An image word as the file holds it (little-endian).
inline std::string wordBytes(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

inline std::uint32_t wordAt(const std::string& image, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && offset + i < image.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(image[offset + i])) << (8 * i);
  }
  return value;
}

class CEepromImage {
 public:
  // Over the simulated point, or over the given bus (not owned); without a
  // pause between the attempts to read the parameter block unless asked.
  explicit CEepromImage(IOPI::IIicDevice* bus = nullptr, std::uint32_t retryPauseMs = 0)
      : bus_(bus != nullptr ? bus : &simulated_) {
    ioPointManager().registerIOPoint(PFE::kIicDevicePointName, bus_);
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(retryPauseMs));
  }
  ~CEepromImage() {
    FSAI::IEepromDevice::deleteInstance();
    ioPointManager().unregisterIOPoint(PFE::kIicDevicePointName);
  }
  CEepromImage(const CEepromImage&) = delete;
  CEepromImage& operator=(const CEepromImage&) = delete;

  FSAI::IEepromDevice& device() { return *FSAI::IEepromDevice::getInstance(); }
  // A device as the next start of the program makes it: it checks the layout
  // anew.
  void restartDevice(std::uint32_t retryPauseMs = 0) {
    FSAI::IEepromDevice::deleteInstance();
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(retryPauseMs));
  }

  std::string image() const { return root_.read(PFE::kEepromFileName); }
  void setImage(const std::string& bytes) const { root_.write(PFE::kEepromFileName, bytes); }
  const CDataRoot& root() const { return root_; }

 private:
  CDataRoot root_;
  PFE::CSimIIcDevice simulated_;
  IOPI::IIicDevice* bus_;
};

}  // namespace vyxtest
