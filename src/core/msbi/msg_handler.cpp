/*
 * Filters messages by a set of enabled type ids and ties the handler to the bus. The bus is looked
 * up afresh through the manager each time: subscribing and unsubscribing require one, while the
 * destructor copes with none.
 */
#include "core/msbi/msg_handler.h"

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msbi_trace.h"
#include "system/tcsi/assertion.h"

namespace MSBI {

namespace {

constexpr const char* kSource = "msbi/defaultconfig/cmsghandler";

IMsgBus* busOrNull() {
  IMsgBusMGR* manager = IMsgBusMGR::instance();
  return manager != nullptr ? manager->getBus() : nullptr;
}

IMsgBus& requireBus() {
  IMsgBus* bus = busOrNull();
  TCSI::assertThat(bus != nullptr, kSource);
  return *bus;
}

}  // namespace

CMsgHandler::~CMsgHandler() {
  IMsgBus* bus = busOrNull();
  // Once the manager has terminated there is no bus to leave, so the handler goes without a
  // warning.
  if (bus == nullptr || !subscribed_) return;
  subscribed_ = false;
  bus->unsubscribeMsgHandler(this);
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeCString("MSBI::CMsgHandler deleted while still subscribed - handler will be unsubscribed!");
  }
}

bool CMsgHandler::acceptMsg(const IMsg& msg) const { return isMsgTypeEnabled(msg.getTypeId()); }

bool CMsgHandler::isMsgTypeEnabled(std::int32_t typeId) const {
  // Tested before the range check: with bit 40 set even an id of 99 is accepted, without it 99 is
  // refused.
  if (enabled_.test(eMsgAnyType)) return true;
  return typeId >= 0 && typeId < static_cast<std::int32_t>(enabled_.size()) &&
         enabled_.test(static_cast<std::size_t>(typeId));
}

void CMsgHandler::enableMsgType(std::int32_t typeId, bool on) {
  TCSI::assertThat(typeId >= 0 && typeId < static_cast<std::int32_t>(enabled_.size()), kSource);
  enabled_.set(static_cast<std::size_t>(typeId), on);
}

void CMsgHandler::subscribe(std::int32_t priority) {
  IMsgBus& bus = requireBus();
  // Set before the call, since the bus ends it with onSubscribed, where the handler may already
  // ask isSubscribed.
  subscribed_ = true;
  bus.subscribeMsgHandler(this, priority);
}

void CMsgHandler::unsubscribe() {
  IMsgBus& bus = requireBus();
  subscribed_ = false;
  bus.unsubscribeMsgHandler(this);
}

}  // namespace MSBI
