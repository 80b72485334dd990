// The machine's EEPROM as one process-wide device: a small store of values
// that must survive a restart without the file system (the layout version,
// the update status, display settings, operating counters, the EEPROM-kept
// parameters and the service objects of the machine's service classes).
//
// The program entry installs the device after the storage device manager and
// deletes it near the end, before the file access. Every user holds
// `IEepromDevice::CAcquire` around its sequence of device calls: the device
// itself has no lock and runs one transfer at a time. Users that also hold a
// lock of their own take that first and the device's second.
//
// Every operation answers false when the image's layout is not valid or a
// transfer failed; the device traces its own errors.
#pragma once

#include <cstdint>
#include <string>

namespace FSAI {

// The seven operating counters as one record, in the order of its fields.
struct COperationCounters {
  std::int32_t klvStitches = 0;
  std::int32_t embroideryStitches = 0;
  std::int32_t sewingStitches = 0;
  std::int32_t klvTime = 0;
  std::int32_t embroideryTime = 0;
  std::int32_t powerOnTime = 0;
  std::int32_t sewingTime = 0;

  friend bool operator==(const COperationCounters&, const COperationCounters&) = default;
};

class IEepromDevice {
 public:
  // The scope lock of every sequence of device calls: one re-entrant mutex
  // of the process, locked only while a device is installed.
  class CAcquire {
   public:
    CAcquire();
    ~CAcquire();
    CAcquire(const CAcquire&) = delete;
    CAcquire& operator=(const CAcquire&) = delete;

   private:
    // Whether this scope locked (a device may come or go meanwhile).
    bool locked_;
  };

  // The installed device clears the install slot; destroying any other
  // device is an assertion failure.
  virtual ~IEepromDevice();
  IEepromDevice(const IEepromDevice&) = delete;
  IEepromDevice& operator=(const IEepromDevice&) = delete;

  // Erases the image (not its reserved block at the end); false by default.
  virtual bool format() { return false; }
  // The image size in bytes; 0 by default.
  virtual std::int32_t getSize() { return 0; }
  virtual bool readHeaderWord(std::int32_t index, std::int32_t& value) = 0;
  // The uncompressed parameter block.
  virtual bool readParamData(std::string& text) = 0;
  // Raw bytes of the image, without a layout check; false by default.
  virtual bool readRaw(std::uint32_t /*address*/, void* /*buffer*/, std::uint32_t /*count*/) {
    return false;
  }
  // Count bytes of the service data at the offset from its start.
  virtual bool readServiceData(std::uint32_t offset, std::string& text, std::uint32_t count) = 0;
  // Negative stored values read as 0.
  virtual bool readOperationCounters(COperationCounters& counters) = 0;
  // The reserved block at the end of the image; false by default.
  virtual bool readReservedBlock(std::string& /*text*/) { return false; }
  virtual bool writeHeaderWord(std::int32_t index, std::int32_t value) = 0;
  virtual bool writeParamData(const std::string& text) = 0;
  virtual bool writeRaw(std::uint32_t /*address*/, const void* /*buffer*/,
                        std::uint32_t /*count*/) {
    return false;
  }
  virtual bool writeServiceData(std::uint32_t offset, const std::string& text) = 0;
  virtual bool writeOperationCounters(const COperationCounters& counters) = 0;

  // Installs the device (taking ownership); a null device or a second
  // installation is an assertion failure.
  static void setInstance(IEepromDevice* device);
  static bool isInstalled() noexcept;
  // The installed device; an assertion failure when none is installed.
  static IEepromDevice* getInstance();
  // Deletes the installed device, if any, and clears the slot.
  static void deleteInstance();

 protected:
  IEepromDevice() = default;
};

}  // namespace FSAI
