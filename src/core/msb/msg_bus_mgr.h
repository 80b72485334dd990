// The message bus's manager ("MSB"): makes the bus on its own thread, starts
// it in the initialisation phase, announces every run-mode entry on it and
// ends it at termination.
//
// Lifetime: the manager owns the bus from `doCreateSubSystem` until the
// manager is destroyed. `doTerminate` closes the bus and ends its statechart;
// from then on `getBus` answers null, and a sender that fetched the bus just
// before may still call `send` safely: the message is dropped, not
// delivered. The manager is destroyed where the bus is not dispatching: on
// its own thread, or once that thread is idle.
#pragma once

#include <atomic>

#include "core/msb/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"

namespace MSB {

class CMsgBusMGR final : public MSBI::IMsgBusMGR {
 public:
  CMsgBusMGR() = default;
  // Deletes the bus.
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

  // Null before creation and after termination.
  MSBI::IMsgBus* getBus() override { return terminated_ ? nullptr : bus_.load(); }

 private:
  std::atomic<CMsgBus*> bus_{nullptr};
  std::atomic<bool> terminated_{false};
};

}  // namespace MSB
