// The message bus: any thread sends numbered bus messages; the bus queues
// them to its own thread and there offers each, in priority order, to every
// subscribed handler that accepts its type.
//
// Rules:
// - `send` only references the message, traces it and hands it to the bus's
//   inbox; dispatch runs on the bus's thread, one message at a time, in
//   sending order. A burst never fills the thread's queue: the messages wait
//   in the inbox behind one wake-up (`evSendMsg`), so a send never fails.
// - The bus lock is held for the whole dispatch of one message, including
//   every handler's `handleMsg`, and by subscribe and unsubscribe. It is
//   re-entrant: a handler may subscribe or unsubscribe from inside its
//   `handleMsg`. Another thread that subscribes waits until the dispatch ends.
// - The list runs from the highest priority to the lowest; among equal
//   priorities the latest subscription comes first. A handler has at most
//   one subscription.
// - A dispatch offers the message once to every handler subscribed for the
//   whole of it; one subscribed during it gets the next message on, one
//   unsubscribed during it gets nothing more (core/msgi/delivery_list.h).
// - Messages that reach the bus before `evInitializeMSB` are dropped (their
//   reference released); `evMSBTerminate` ends the statechart.
// - `close` (the manager's termination) makes every later `send` drop its
//   message at once: the bus no longer delivers, and the bus's thread may be
//   gone by then.
// - The message is released after the last subscription, still under the
//   lock. A message's destructor runs there, on the bus's thread: it may
//   send (which does not lock) and, the lock being re-entrant, subscribe or
//   unsubscribe; it must not wait for another thread that takes the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_handler.h"
#include "core/msgi/delivery_list.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/os_mutex.h"
#include "system/sym/state_table.h"

namespace MSB {

class CBus2Channel;

inline constexpr oxf::OMEventId evInitializeMSB_id = 401;
inline constexpr oxf::OMEventId evSendMsg_id = 402;
inline constexpr oxf::OMEventId evMSBTerminate_id = 403;

struct evInitializeMSB final : oxf::OMEvent {
  evInitializeMSB() : OMEvent(evInitializeMSB_id) {}
};
struct evMSBTerminate final : oxf::OMEvent {
  evMSBTerminate() : OMEvent(evMSBTerminate_id) {}
};
// The wake-up of the bus's thread: messages wait in the bus's inbox.
struct evSendMsg final : oxf::OMEvent {
  evSendMsg() : OMEvent(evSendMsg_id) {}
};

// One reference of a sent message while it waits in the inbox; released
// when the message is not dispatched (the bus ends first).
class CSentMsg {
 public:
  explicit CSentMsg(MSBI::IMsg* msg) noexcept : msg_(msg) {}
  CSentMsg(CSentMsg&& other) noexcept : msg_(std::exchange(other.msg_, nullptr)) {}
  CSentMsg& operator=(CSentMsg&& other) noexcept {
    if (this != &other) {
      reset();
      msg_ = std::exchange(other.msg_, nullptr);
    }
    return *this;
  }
  CSentMsg(const CSentMsg&) = delete;
  CSentMsg& operator=(const CSentMsg&) = delete;
  ~CSentMsg() { reset(); }
  // Hands the reference over to the caller.
  MSBI::IMsg* take() noexcept { return std::exchange(msg_, nullptr); }

 private:
  void reset() noexcept {
    if (msg_ != nullptr) std::exchange(msg_, nullptr)->release();
  }
  MSBI::IMsg* msg_;
};

// One subscription; a small value the handler list keeps.
class CMsgHandlerItem {
 public:
  // Asserts that the handler is given.
  CMsgHandlerItem(std::int32_t priority, MSBI::IMsgHandler* handler);
  std::int32_t getPriority() const noexcept { return priority_; }
  MSBI::IMsgHandler* getHandler() const noexcept { return handler_; }

 private:
  std::int32_t priority_;
  MSBI::IMsgHandler* handler_;
};

class CMsgBus final : public oxf::OMReactive, public MSBI::IMsgBus {
 public:
  // Made on a working thread of the thread manager: the bridge it makes
  // receives its channel messages there.
  explicit CMsgBus(oxf::OMThread* thread);
  ~CMsgBus() override;

  bool send(MSBI::IMsg* msg) override;
  void subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t priority) override;
  void unsubscribeMsgHandler(MSBI::IMsgHandler* handler) override;

  // On the bus's thread: offers the message to the subscriptions, then
  // releases it.
  void dispatchMsg(MSBI::IMsg& msg);

  // Set by the manager on the first run-mode entry (nothing depends on it).
  void setStarted(bool started) noexcept { started_ = started; }
  // From now on every message sent is released at once, undelivered.
  void close() noexcept { closed_ = true; }
  bool isIdle() const noexcept { return idle_.isActive(); }

 private:
  using TLeafState = SYM::TLeaf<CMsgBus>;
  using TOrState = SYM::TComposite<CMsgBus>;

  oxf::TakeEventStatus onMSB(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUninitialized(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);

  oxf::OMComponentState root_{*this, "CMsgBus"};
  TOrState msb_{*this, "MSB", root_, &CMsgBus::onMSB};
  TLeafState uninitialized_{*this, "Uninitialized", msb_, &CMsgBus::onUninitialized};
  TLeafState idle_{*this, "Idle", msb_, &CMsgBus::onIdle};
  oxf::OMFinalState terminated_{"terminated", root_};

  oxf::OMOSMutex lock_;
  oxf::OMInbox<CSentMsg, evSendMsg> inbox_{*this};
  std::unique_ptr<CBus2Channel> bridge_;
  struct CHandlerOf {
    MSBI::IMsgHandler* operator()(const CMsgHandlerItem& item) const noexcept { return item.getHandler(); }
  };
  MSGI::TDeliveryList<CMsgHandlerItem, CHandlerOf> handlers_;
  bool started_ = false;
  std::atomic<bool> closed_{false};
};

}  // namespace MSB
