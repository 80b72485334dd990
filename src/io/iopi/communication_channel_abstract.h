// The common base of the communication channels (the host link's TCP
// channel, the serial protocol's port): the flags and the rules of
// `ICommunicationChannel` in one place, the transport in the subclass.
//
// States follow from two flags: closed (not open), open and waiting for a
// connection, connected (open and connected); at most one receive and one
// send are pending. `activate` opens a channel that has its callback (the
// first callback set stays until it is removed); `deactivate` closes an open
// one. `receive` and `send` start a transfer only on a connected channel with
// none of that direction pending; a transfer of length 0 completes at once.
// Refused operations answer false without a trace line; misuse (a null
// callback, a non-empty transfer without a buffer, a notification that
// nothing asked for) is an assertion failure.
//
// Subclasses implement `doOpen`, `doClose`, `doReceive`, `doSend` (and may
// implement `doConfigure`) and report through the notifications, which they
// call while they hold the channel's lock: so the callback runs under it, and
// a callback that calls back into its channel relies on the lock being
// re-entrant (it is).
//
// Threads: every operation holds the channel's lock; the callback runs on
// the thread of whoever notifies.
#pragma once

#include <cstdint>

#include "io/iopi/communication_channel.h"
#include "serialization/bti/mutex.h"

namespace IOPI {

class CCommunicationChannelAbstract : public ICommunicationChannel {
 public:
  // Closes an open channel.
  bool deactivate() override;
  // Opens a closed channel that has a callback.
  bool activate() override;
  bool initialize() override { return true; }

  bool receive(char* buffer, std::int32_t length) override;
  bool setCallback(ICommunicationChannelCB* cb) override;
  bool send(const char* buffer, std::int32_t length) override;
  // Passed on while the channel is closed; always true.
  bool configure(std::int32_t first, std::int32_t second) override;
  bool removeCallback(ICommunicationChannelCB* cb) override;

  bool isOpen() const;
  bool isConnected() const;

 protected:
  virtual void doClose() {}
  virtual void doOpen() {}
  virtual void doReceive(char* /*buffer*/, std::int32_t /*length*/) {}
  virtual void doSend(const char* /*buffer*/, std::int32_t /*length*/) {}
  virtual bool doConfigure(std::int32_t /*first*/, std::int32_t /*second*/) { return false; }

  void notifyConnected();
  // Closes the channel and forgets the pending transfers.
  void notifyDisconnected();
  void notifyReceived(std::int32_t length);
  void notifySent(std::int32_t length);
  void notifyTransmissionError();

  BTI::CMutex& getMutex() noexcept { return mutex_; }

 private:
  // Under the lock: one transfer of a direction, started or (length 0)
  // completed at once.
  template <class Start, class CompleteEmpty>
  bool startTransfer(bool& pending, bool hasBuffer, std::int32_t length, Start start,
                     CompleteEmpty completeEmpty);

  mutable BTI::CMutex mutex_;
  bool connected_ = false;
  bool open_ = false;
  bool receivePending_ = false;
  bool sendPending_ = false;
  ICommunicationChannelCB* callback_ = nullptr;
};

}  // namespace IOPI
