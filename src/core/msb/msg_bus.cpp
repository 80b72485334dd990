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
  bridge_ = std::make_unique<CBus2Channel>(*this);
}

CMsgBus::~CMsgBus() { bridge_.reset(); }

bool CMsgBus::send(MSBI::IMsg* msg) {
  TCSI::assertThat(msg != nullptr, kSource);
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
  auto* ev = new evSendMsg(msg);
  if (!OMReactive::send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, __LINE__);
  }
  return true;
}

void CMsgBus::subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t priority) {
  TCSI::assertThat(handler != nullptr, kSource);
  oxf::OMOSMutexGuard guard(lock_);
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString(">>> CMsgBus::subscribeMsgHandler(")
        .writeCString(handler->getHandlerName())
        .writeCString(")");
  }
  for (const auto& item : handlers_) {
    if (item->getHandler() == handler) {
      handler->onSubscribed(false);
      return;
    }
  }
  auto at = handlers_.begin();
  while (at != handlers_.end() && (*at)->getPriority() > priority) ++at;
  handlers_.insert(at, std::make_unique<CMsgHandlerItem>(priority, handler));
  handler->onSubscribed(true);
}

void CMsgBus::unsubscribeMsgHandler(MSBI::IMsgHandler* handler) {
  TCSI::assertThat(handler != nullptr, kSource);
  oxf::OMOSMutexGuard guard(lock_);
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if ((*it)->getHandler() == handler) {
      handlers_.erase(it);
      handler->onUnsubscribed(true);
      return;
    }
  }
  handler->onUnsubscribed(false);
}

void CMsgBus::dispatchMsg(MSBI::IMsg& msg) {
  oxf::OMOSMutexGuard guard(lock_);
  // A handler may change the subscriptions from inside its handleMsg; walk
  // by index over the list as it stands at each step.
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    MSBI::IMsgHandler* handler = handlers_[i]->getHandler();
    if (!handler->acceptMsg(msg)) continue;
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
          ->writeCString(">>> CMsgBus::dispatchMsg(")
          .writeCString(msg.getName())
          .writeCString(") to ")
          .writeCString(handler->getHandlerName());
    }
    handler->handleMsg(msg);
  }
  msg.release();
}

oxf::TakeEventStatus CMsgBus::onMSB(oxf::OMEvent& ev) {
  if (ev.getId() == evMSBTerminate_id) return transition(terminated_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMsgBus::onUninitialized(oxf::OMEvent& ev) {
  if (ev.getId() == evInitializeMSB_id) return transition(idle_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CMsgBus::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != evSendMsg_id) return oxf::eEventNotConsumed;
  MSBI::IMsg* msg = static_cast<evSendMsg&>(ev).take();
  dispatchMsg(*msg);
  return oxf::eEventConsumed;
}

}  // namespace MSB
