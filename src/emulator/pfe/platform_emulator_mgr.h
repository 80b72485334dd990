// The platform emulator's set-up: one per process, made by the program entry
// among the core services and removed while it tears them down. It gives the
// emulator its working thread ("PFE") and returns from `create` only after
// the emulator has read and built its network, registered the network's
// points and registered its simulated IIC EEPROM as "IO_IicDevice", so that
// every later subsystem finds its points by name.
#pragma once

#include <string>

#include "emulator/pfe/platform_emulator.h"
#include "system/symi/sub_system_mgr.h"
#include "system/thmi/thread_owner.h"

namespace PFE {

class CPlatformEmulatorMGR {
 public:
  // The owner of the emulator's working thread.
  class CPFEThreadOwnerConfiguration final : public THMI::IThreadOwner {
   public:
    const char* getName() const override { return "PFE"; }
    unsigned getDefaultPriority() const override { return 15; }
  };

  // Asserts that none exists; blocks until the emulator's start-up has run.
  static void create();
  // Asserts that one exists; the emulator releases what it made on its
  // thread first.
  static void destroy();
  static CPlatformEmulatorMGR* instance() noexcept;

  // Lets the network's operating items announce themselves.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Whether the network file was at fault (the network is empty then).
  bool hasNetworkFault() const;
  // Whether the emulator runs without a network: the class catalog names
  // none, its file was at fault, or it holds no node.
  bool isNetworkEmpty() const;
  // The file and the fault that emptied the network, as the emulator traced
  // them; empty when there was none.
  std::string getNetworkFault() const;
  // Why the class catalog named no network: its import could not be taken
  // in (the file and where it breaks off); empty otherwise.
  const std::string& getCatalogFault() const noexcept { return emulator_->getCatalogFault(); }

  CPlatformEmulator& getEmulator() const noexcept { return *emulator_; }
  const CPFEThreadOwnerConfiguration& getThreadOwner() const noexcept { return owner_; }

 private:
  CPlatformEmulatorMGR();
  ~CPlatformEmulatorMGR();

  CPFEThreadOwnerConfiguration owner_;
  // Deleted on its own thread by its shutdown.
  CPlatformEmulator* emulator_ = nullptr;
};

}  // namespace PFE
