/*
 * Moves each message, together with one reference, from the sending thread to the handlers. `send`
 * takes the reference and queues it in a `CSentMsg`; `onIdle` empties the inbox and passes each
 * reference to `dispatchMsg`, which gives it up after the last handler. The handler list is used
 * under the lock, while `send` works without it and looks only at the closed flag.
 */
#include "core/msb/msg_bus.h"

#include "core/msb/bus2channel.h"
#include "core/msb/msb_trace.h"
#include "system/tcsi/assertion.h"

namespace MSB {

namespace {
constexpr const char* kSource = "msb/defaultconfig/cmsgbus";
constexpr const char* kItemSource = "msb/defaultconfig/cmsghandleritem";

}  // namespace

CMsgHandlerItem::CMsgHandlerItem(std::int32_t priority, MSBI::IMsgHandler* handler)
    : priority_(priority), handler_(handler) {
  TCSI::assertThat(handler != nullptr, kItemSource);
}

CMsgBus::CMsgBus(oxf::OMThread* thread) : OMReactive(thread) {
  // Made in the body because the bridge subscribes to this bus at once and so needs the lock and
  // the handler list, which is declared after `bridge_`.
  bridge_ = std::make_unique<CBus2Channel>(*this);
}

CMsgBus::~CMsgBus() {
  // Messages still in the inbox are released with it; one whose destructor
  // sends finds the bus closed.
  closed_ = true;
  // The bridge unsubscribes as it goes, so it must end before the members do: the handler list
  // would otherwise be destroyed first.
  bridge_.reset();
}

bool CMsgBus::send(MSBI::IMsg* msg) {
  TCSI::assertThat(msg != nullptr, kSource);
  // Taken before the closed test so that the release there balances it. Callers such as the bridge
  // pass a new message and keep no pointer.
  msg->addRef();
  if (closed_) {
    msg->release();
    return true;
  }
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    auto line = TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault);
    line->writeCString(">>> sending: ");
    MSBI::dumpMsg(*line, *msg);
  }
  // The trace has to come before this: once queued, the message may be dispatched and released by
  // the bus's thread.
  inbox_.put(CSentMsg(msg));
  return true;
}

// The rank is the negated priority, so 5 (rank -5) comes before 1 (rank -1). It is widened to 64
// bits first because negating the lowest 32-bit value would overflow.
void CMsgBus::subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t priority) {
  TCSI::assertThat(handler != nullptr, kSource);
  oxf::OMOSMutexGuard guard(lock_);
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString(">>> CMsgBus::subscribeMsgHandler(")
        .writeCString(handler->getHandlerName())
        .writeCString(")");
  }
  // Higher priorities first; the latest of equal ones comes first.
  const bool added = handlers_.insert(CMsgHandlerItem(priority, handler), -std::int64_t{priority},
                                      MSGI::EEqualRank::eBeforeEqual);
  handler->onSubscribed(added);
}

// Called from another thread, this waits for a running dispatch, so the handler is not inside
// `handleMsg` on the bus's thread when it returns.
void CMsgBus::unsubscribeMsgHandler(MSBI::IMsgHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  oxf::OMOSMutexGuard guard(lock_);
  handler->onUnsubscribed(handlers_.remove(handler));
}

void CMsgBus::dispatchMsg(MSBI::IMsg& msg) {
  oxf::OMOSMutexGuard guard(lock_);
  handlers_.forEach([&](const CMsgHandlerItem& item) {
    MSBI::IMsgHandler* handler = item.getHandler();
    // Leaves only the lambda; the next handler is still offered the message.
    if (!handler->acceptMsg(msg)) return;
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
          ->writeCString(">>> CMsgBus::dispatchMsg(")
          .writeCString(msg.getName())
          .writeCString(") to ")
          .writeCString(handler->getHandlerName());
    }
    handler->handleMsg(msg);
  });
  msg.release();
}

oxf::TakeEventStatus CMsgBus::onMSB(oxf::OMEvent& ev) {
  if (ev.getId() == evMSBTerminate_id) return transition(terminated_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMsgBus::onUninitialized(oxf::OMEvent& ev) {
  if (ev.getId() == evInitializeMSB_id) return transition(idle_);
  // Messages that came before the bus was initialised are dropped.
  if (ev.getId() == evSendMsg_id) {
    // The batch taken is destroyed at once, and each `CSentMsg` in it releases its message. Left
    // in the inbox, they could still be dispatched once the bus is idle.
    inbox_.take();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMsgBus::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != evSendMsg_id) return oxf::eEventNotConsumed;
  // One wake-up may stand for many messages, so the whole batch is worked off. `take` empties each
  // item, or its destructor would release the reference a second time after `dispatchMsg`.
  for (CSentMsg& sent : inbox_.take().items) dispatchMsg(*sent.take());
  return oxf::eEventConsumed;
}

}  // namespace MSB
