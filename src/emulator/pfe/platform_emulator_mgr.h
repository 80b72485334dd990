// The platform emulator's set-up: one per process, made and removed by the
// program entry. It registers the emulator's own thread owner ("PFE") with
// the thread manager and its simulated IIC EEPROM as the point
// "IO_IicDevice" with the I/O point manager, when one is installed. The
// simulated machine that runs on that thread comes with the platform
// emulator.
#pragma once

#include "emulator/pfe/sim_iic_device.h"
#include "system/thmi/thread_owner.h"

namespace PFE {

// The emulator's own thread owner.
class CThreadOwnerConfiguration final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "PFE"; }
  unsigned getDefaultPriority() const override { return 15; }
};

class CPlatformEmulatorMGR {
 public:
  // Asserts that none exists.
  static void create();
  // Asserts that one exists.
  static void destroyInstance();
  static CPlatformEmulatorMGR* getInstance() noexcept;

  const CThreadOwnerConfiguration& getThreadOwner() const noexcept { return owner_; }

 private:
  CPlatformEmulatorMGR();
  ~CPlatformEmulatorMGR();

  CThreadOwnerConfiguration owner_;
  CSimIIcDevice iicDevice_;
  bool iicDeviceRegistered_ = false;
};

}  // namespace PFE
