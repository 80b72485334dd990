// The window thread's events and the waiting kit message they carry.
//
// Kit messages travel through the thread's own event queue: every message
// that waits for the kit's loop is a `CPegMessage` node in the thread's
// waiting list, and one `evUUIPegMessage` event per node takes it through
// the queue, in one order with every other event of the thread. The event
// only points at its node; the thread's loop frees the node when the event
// comes out of the queue.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/peg/peg_message.h"
#include "system/symi/sub_system_mgr.h"

namespace UUII {

class IUUIWinMsgAdapter;

enum : oxf::OMEventId {
  evUUIStartWinLoopId = 28401,
  evUUITerminateWinThreadId = 28402,
  evUUIPegMessageId = 28403,
  evUUITerminateWinLoopId = 28404,
  evUUIPrepareTerminateWinLoopId = 28405,
};

// One kit message waiting in the window thread's list.
class CPegMessage final : public MMU::CPooled<CPegMessage, "CPegMessage"> {
 public:
  explicit CPegMessage(const peg::PegMessage& m) noexcept : message(m) {}

  CPegMessage* next = nullptr;
  CPegMessage* prev = nullptr;
  // False once the message was purged: it leaves the list but is not
  // delivered.
  bool valid = true;
  peg::PegMessage message;
};

// Hands the window loop (the adapter, owned from then on) to the thread.
class evUUIStartWinLoop final : public oxf::OMEvent,
                                public MMU::CPooled<evUUIStartWinLoop, "evUUIStartWinLoop"> {
 public:
  evUUIStartWinLoop(IUUIWinMsgAdapter* adapter, SYMI::TConfirmationTokenPtr token)
      : OMEvent(evUUIStartWinLoopId), adapter(adapter), token(std::move(token)) {}
  ~evUUIStartWinLoop() override;

  using MMU::CPooled<evUUIStartWinLoop, "evUUIStartWinLoop">::operator new;
  using MMU::CPooled<evUUIStartWinLoop, "evUUIStartWinLoop">::operator delete;

  // Null once the thread took it.
  IUUIWinMsgAdapter* adapter;
  SYMI::TConfirmationTokenPtr token;
};

// Ends the thread's statechart; from the global heap.
class evUUITerminateWinThread final : public oxf::OMEvent {
 public:
  evUUITerminateWinThread() : OMEvent(evUUITerminateWinThreadId) {}
};

class evUUIPegMessage final : public oxf::OMEvent,
                              public MMU::CPooled<evUUIPegMessage, "evUUIPegMessage"> {
 public:
  explicit evUUIPegMessage(CPegMessage* node) noexcept : OMEvent(evUUIPegMessageId), node(node) {}

  using MMU::CPooled<evUUIPegMessage, "evUUIPegMessage">::operator new;
  using MMU::CPooled<evUUIPegMessage, "evUUIPegMessage">::operator delete;

  // Not owned: the thread's loop frees it and clears the pointer.
  CPegMessage* node;
};

class evUUITerminateWinLoop final : public oxf::OMEvent,
                                    public MMU::CPooled<evUUITerminateWinLoop, "evUUITerminateWinLoop"> {
 public:
  evUUITerminateWinLoop() : OMEvent(evUUITerminateWinLoopId) {}

  using MMU::CPooled<evUUITerminateWinLoop, "evUUITerminateWinLoop">::operator new;
  using MMU::CPooled<evUUITerminateWinLoop, "evUUITerminateWinLoop">::operator delete;
};

class evUUIPrepareTerminateWinLoop final
    : public oxf::OMEvent,
      public MMU::CPooled<evUUIPrepareTerminateWinLoop, "evUUIPrepareTerminateWinLoop"> {
 public:
  explicit evUUIPrepareTerminateWinLoop(SYMI::TConfirmationTokenPtr token)
      : OMEvent(evUUIPrepareTerminateWinLoopId), token(std::move(token)) {}

  using MMU::CPooled<evUUIPrepareTerminateWinLoop, "evUUIPrepareTerminateWinLoop">::operator new;
  using MMU::CPooled<evUUIPrepareTerminateWinLoop, "evUUIPrepareTerminateWinLoop">::operator delete;

  SYMI::TConfirmationTokenPtr token;
};

}  // namespace UUII
