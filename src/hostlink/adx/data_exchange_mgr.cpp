#include "hostlink/adx/data_exchange_mgr.h"

#include "core/msbi/msg_bus_mgr.h"
#include "storage/sddi/device_mgr.h"

namespace ADX {

CDataExchangeMGR::~CDataExchangeMGR() {
  // The service first: its commands and port use the bus client.
  service_.reset();
  busClient_.reset();
}

void CDataExchangeMGR::doCreateSubSystem() { busClient_ = std::make_unique<CADXMsgBusClient>(getThread()); }

bool CDataExchangeMGR::doResolveRelations() {
  MSBI::IMsgBusMGR* bus = MSBI::IMsgBusMGR::instance();
  return bus != nullptr && bus->getBus() != nullptr && SDDI::IDeviceMGR::getInstance() != nullptr;
}

void CDataExchangeMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  service_ = std::make_unique<CService>(busClient_.get(), getThread());
  service_->setManager(this);
  busClient_->subscribe(CADXMsgBusClient::kBusPriority);
  (void)busClient_->startBehavior();
  service_->notifyMachineState(0);
  token = {};
}

void CDataExchangeMGR::doStart() {
  if (service_) service_->start();
}

void CDataExchangeMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                         SYMI::TConfirmationTokenPtr token) {
  if (!service_) return;
  service_->setRunMode(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode));
  // The first entry starts the service and is answered once the start's
  // notification has had its exchange: the machine reports that it runs only
  // then, so a host that asks after that meets no notification crossing its
  // request. (A later entry, or the start, finds it started.)
  service_->start(std::move(token));
}

void CDataExchangeMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (busClient_ && busClient_->isSubscribed()) busClient_->unsubscribe();
  token = {};
}

void CDataExchangeMGR::doTerminate() {
  service_.reset();
  busClient_.reset();
}

}  // namespace ADX
