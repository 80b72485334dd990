// The host data exchange's manager ("ADX"): it takes the data exchange
// through the life cycle. It makes the bus client when the subsystem is
// created, the service (which opens port 4 and queues the "MachineState"
// notification) at initialisation, starts serving at the first run-mode
// entry (whose answer waits for the exchange of that notification), keeps
// the service told of every run mode entered, leaves the bus before
// termination and deletes both at the end.
//
// Threads: every phase runs on the manager's working thread "ADX", which
// is the thread of the bus client and the service.
#pragma once

#include <memory>

#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/service.h"
#include "hostlink/adxi/data_exchange_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace ADX {

class CDataExchangeMGR final : public SYMI::TPassiveSubSystemMGR<ADXI::IDataExchangeMGR> {
 public:
  CDataExchangeMGR() : TPassiveSubSystemMGR({"ADX", 20}) {}
  ~CDataExchangeMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override { return true; }
  // True only with the message bus and the storage device manager.
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  CADXMsgBusClient* getBusClient() const noexcept { return busClient_.get(); }
  CService* getService() const noexcept { return service_.get(); }

 private:
  std::unique_ptr<CADXMsgBusClient> busClient_;
  std::unique_ptr<CService> service_;
};

}  // namespace ADX
