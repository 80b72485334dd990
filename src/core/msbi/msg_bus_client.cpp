/*
 * Moves messages from the bus's thread to the client's own. dispatchMsg wraps each message in an
 * event, and onListening later unwraps it and either processes it at once or, during a hold, puts
 * it in a list. The event and the list each own a reference, so the message lives until both have
 * let go.
 */
#include "core/msbi/msg_bus_client.h"

#include <utility>

#include "core/msbi/msbi_trace.h"
#include "core/msbi/msg.h"
#include "platform/oxf/om_thread.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace MSBI {

namespace {

constexpr const char* kSource = "msbi/defaultconfig/cmsgbusclient";

class evDispatchMsg final : public oxf::OMEvent {
 public:
  explicit evDispatchMsg(IMsg& msg) : OMEvent(evDispatchMsg_id), msg_(msg) {}
  // The reference is the event's: a message that was never processed goes
  // with it.
  ~evDispatchMsg() override { msg_.release(); }
  IMsg& msg() const noexcept { return msg_; }

 private:
  IMsg& msg_;
};

}  // namespace

CMsgBusClient::CMsgBusClient(oxf::OMThread* thread) : OMReactive(thread) {}

CMsgBusClient::~CMsgBusClient() { dropHeldMsgs(); }

bool CMsgBusClient::dispatchMsg(IMsg& msg) {
  // Taken before the event is made, because the event's destructor gives it back on every path, a
  // failed send included.
  msg.addRef();
  auto* ev = new evDispatchMsg(msg);
  if (send(ev)) return true;
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
    auto line = TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault);
    line->writeCString("EventQueue is FULL: CMsgBusClient::dispatchMsg ");
    dumpMsg(*line, msg).writeCString(" to ").writeCString(getHandlerName());
  }
  if (EXMI::IExmMGR::instance() != nullptr) {
    EXMI::raise(new EXMI::CVYX_Abort(0, getHandlerName(), "EventQueue is Full!"));
  }
  delete ev;  // releases the reference taken above
  return false;
}

bool CMsgBusClient::startBehavior() {
  oxf::OMThread* thread = getReactiveThread();
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
  return OMReactive::startBehavior();
}

oxf::TakeEventStatus CMsgBusClient::onListening(oxf::OMEvent& ev) {
  if (ev.getId() != evDispatchMsg_id) return oxf::eEventNotConsumed;
  IMsg& msg = static_cast<evDispatchMsg&>(ev).msg();
  if (holding_) {
    // The event's reference goes with the event, so the list needs its own.
    msg.addRef();
    held_.push_back(&msg);
  } else {
    processMsg(msg);
  }
  return oxf::eEventConsumed;
}

void CMsgBusClient::takeHeldMsgs() {
  holding_ = false;
  // The exchange empties the member before the first message is processed. A handler that calls
  // takeHeldMsgs or dropHeldMsgs from inside this loop finds an empty list, so no message is
  // released twice.
  for (IMsg* msg : std::exchange(held_, {})) {
    processMsg(*msg);
    msg->release();
  }
}

void CMsgBusClient::dropHeldMsgs() {
  holding_ = false;
  for (IMsg* msg : std::exchange(held_, {})) msg->release();
}

void CMsgBusClient::processMsg(IMsg& msg) { msg.dispatchTo(*this); }

}  // namespace MSBI
