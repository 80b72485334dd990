// The message bus's manager ("MSB"): makes the bus on its own thread, starts
// it in the initialisation phase, announces every run-mode entry on it and
// ends it at termination.
#pragma once

#include "core/msb/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"

namespace MSB {

class CMsgBusMGR final : public MSBI::IMsgBusMGR {
 public:
  CMsgBusMGR() = default;
  // Deletes a bus that was made but never ended (tests, a failed start-up).
  ~CMsgBusMGR() override;

  const char* getName() const override { return "MSB"; }
  unsigned getDefaultPriority() const override { return 12; }

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  // Announces the current run mode and sub mode on the bus.
  void doStart() override;
  void doTerminate() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;

  MSBI::IMsgBus* getBus() override { return bus_; }

 private:
  CMsgBus* bus_ = nullptr;
};

}  // namespace MSB
