#include "hostlink/adx/adx_msg_bus_client.h"

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/service.h"
#include "parameters/pari/param_change_check.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace ADX {

CADXMsgBusClient::~CADXMsgBusClient() {
  if (isSubscribed()) unsubscribe();
}

void CADXMsgBusClient::setParamObserver(IParamObserver* observer) {
  std::lock_guard lk(lock_);
  observer_ = observer;
}

void CADXMsgBusClient::setService(CService* service) {
  std::lock_guard lk(lock_);
  service_ = service;
}

void CADXMsgBusClient::addParameterNotification(std::int32_t id) {
  {
    std::lock_guard lk(lock_);
    notified_.insert(id);
  }
  setParamFilter(id, true);
}

void CADXMsgBusClient::removeParameterNotification(std::int32_t id) {
  setParamFilter(id, false);
  std::lock_guard lk(lock_);
  notified_.erase(id);
}

bool CADXMsgBusClient::isNotified(std::int32_t id) {
  std::lock_guard lk(lock_);
  return notified_.contains(id);
}

bool CADXMsgBusClient::changeParameter(std::int32_t id, const std::string& text) {
  PARI::CVariant* value = nullptr;
  const PARI::SChangeCheck check = PARI::checkChangeText(id, text, value);
  if (!check.isTaken()) {
    // A refused change is an error line, as the parameter port's: the
    // source's default level shows it.
    traceError("CADXMsgBusClient::changeParameter: " + check.text + "; nothing is sent.");
    return false;
  }
  const PARI::TVariantPtr held(value);
  const PARI::TParameterPtr parameter(new PARI::CParameter(id, value));
  (void)CMsgPARChangeParameterSender::send(parameter);
  return true;
}

void CADXMsgBusClient::stitchOut(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) {
  traceInfo("CADXMsgBusClient::stitchOut: <start>");
  MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus != nullptr) {
    bus->send(new MSBI::CMsgEbyLoadStitchData(reader, entry));
  } else {
    traceError("CADXMsgBusClient::stitchOut: there is no message bus; the design is not stitched out.");
  }
  traceInfo("CADXMsgBusClient::stitchOut: <stopp>");
}

void CADXMsgBusClient::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  IParamObserver* observer = nullptr;
  const PARI::TParameterConstPtr parameter = message.getParameter();
  {
    std::lock_guard lk(lock_);
    observer = observer_;
    if (observer == nullptr || parameter.isNull() || !notified_.contains(parameter->getId())) return;
  }
  if (parameter->isValueNull(PARI::TEMP, true)) return;
  observer->onParameterChanged(parameter);
}

void CADXMsgBusClient::onMsgEbyRunningAllowed(EBYI::CMsgEBYRunningIsAllowed& message) {
  const bool allowed = message.getIsAllowed();
  CService* service = nullptr;
  {
    std::lock_guard lk(lock_);
    service = service_;
  }
  const std::string flag = allowed ? "true" : "false";
  if (service == nullptr) {
    traceInfo("CADXMsgBusClient::onMsgEbyRunningAllowed: NO callback <" + flag + ">");
    return;
  }
  traceInfo("CADXMsgBusClient::onMsgEbyRunningAllowed: <" + flag + ">");
  service->notifyEbyRunningAllowed(allowed);
}

}  // namespace ADX
