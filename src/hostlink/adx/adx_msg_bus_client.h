// The data exchange's client of the message bus: it hears the parameter
// changes the host subscribed to and the embroidery-running permission, and
// sends the host's parameter change requests.
//
// Subscriptions: the notification id set and the per-id filter of the
// parameter-changed receiver are switched together, so that only changes
// of subscribed ids reach the client. Both cover the parameter tables' ids
// 0 … 640 only; the commands refuse any other id.
//
// Threads: the client is made on the data exchange's thread, where its
// channel receivers deliver; the commands call it on the service's thread
// (the same one). The id set has a lock of its own all the same, as a
// change of the set and a delivery must never see each other half done.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "core/msbi/msg_bus_client.h"
#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/param_messages.h"
#include "storage/sddi/logic_device.h"

namespace ADX {

class CService;

// What the service hears of subscribed parameters.
class IParamObserver {
 public:
  virtual ~IParamObserver() = default;
  virtual void onParameterChanged(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void onParameterChangeApplied(const PARI::TParameterConstPtr& parameter) = 0;
};

class CADXMsgBusClient final : public MSBI::CMsgBusClient,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                               public EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedReceiver,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  explicit CADXMsgBusClient(oxf::OMThread* thread) : CMsgBusClient(thread) {}
  // Leaves the bus when still subscribed.
  ~CADXMsgBusClient() override;

  const char* getHandlerName() const override { return "ADX"; }

  void setParamObserver(IParamObserver* observer);
  void setService(CService* service);

  void addParameterNotification(std::int32_t id);
  void removeParameterNotification(std::int32_t id);
  bool isNotified(std::int32_t id);
  // Reads the text as the id's catalogue type and sends a change request
  // when the parameter system takes it (param_change_check.h); false, with
  // the refusal traced and nothing sent, when it is not of the type, lies
  // outside the published limits or names no parameter.
  bool changeParameter(std::int32_t id, const std::string& text);
  // Hands an uploaded design to the embroidery side to be stitched out: the
  // load message on the bus carries the reader the design is read through
  // and the entry with its colour information. Without a bus the message is
  // not made, and the reader is left to its holder.
  void stitchOut(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry);

  // Channel receivers.
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onMessage(EBYI::CMsgEBYRunningIsAllowed& message) override { onMsgEbyRunningAllowed(message); }
  void onMsgEbyRunningAllowed(EBYI::CMsgEBYRunningIsAllowed& message);

 private:
  std::mutex lock_;
  PARI::CParamIdKeySet notified_;
  IParamObserver* observer_ = nullptr;
  CService* service_ = nullptr;
};

}  // namespace ADX
