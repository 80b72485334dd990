// The message bus as senders and handlers see it: send a message, subscribe
// and unsubscribe a handler. Reached through `IMsgBusMGR::getBus`.
#pragma once

#include <cstdint>

namespace MSBI {

class IMsg;
class IMsgHandler;

class IMsgBus {
 public:
  virtual ~IMsgBus() = default;
  // Takes the message over (the caller forgets it); always answers true.
  virtual bool send(IMsg* msg) = 0;
  // Any thread. Larger priorities are served first; among equal ones the
  // latest subscription first. Ends with the handler's `onSubscribed`.
  virtual void subscribeMsgHandler(IMsgHandler* handler, std::int32_t priority) = 0;
  // Any thread. Ends with the handler's `onUnsubscribed`.
  virtual void unsubscribeMsgHandler(IMsgHandler* handler) = 0;
};

}  // namespace MSBI
