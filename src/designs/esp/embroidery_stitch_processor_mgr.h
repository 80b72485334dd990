// The embroidery stitch processor subsystem's manager ("ESP", default
// priority 20): owns the bus client that queues and serves the stitch-data
// recalculation requests, and takes it through the life cycle.
//
// create: the bus client on the manager's working thread, not subscribed;
// initialise: the client subscribes and enables its message types (a failed
// start is a fatal error); prepare terminate: the client leaves the bus, so
// later requests are not received; terminate: the client goes, with the
// requests still queued. Every other phase answers at once.
#pragma once

#include <memory>

#include "designs/espi/embroidery_stitch_processor_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace ESP {

class CESPMsgBusClient;

class CEmbroideryStitchProcessorMGR final
    : public SYMI::TPassiveSubSystemMGR<ESPI::IEmbroideryStitchProcessorMGR> {
 public:
  CEmbroideryStitchProcessorMGR();
  ~CEmbroideryStitchProcessorMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CESPMsgBusClient* getBusClient() const noexcept { return client_.get(); }

 private:
  std::unique_ptr<CESPMsgBusClient> client_;
};

}  // namespace ESP
