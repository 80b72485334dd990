// The events of the stepper command package.
//
// Poller events: what `start`, `stop` and `deinitialize` of an input poller
// (io/uhd/input_pollers.h) post to its statechart, each from a pool of its
// own. The deinitialization carries the phase's confirmation token and lets
// it go when the runtime deletes the event, taken or not, so that a
// deinitialization the poller ignores is confirmed as done all the same.
// The package's further ids (27204 to 27212) are reserved: their classes
// exist with their pools, but nothing sends or handles them.
//
// Stepper command events: the runner, the composite command and the move
// executor talk to themselves with these. Each carries no data; every object
// that sends one keeps one instance of each kind it uses
// (`oxf::OMKeptEvent`) and sends it again and again, so a step of a
// command's life allocates nothing. The object may go while one of them is
// still queued (an axis taken down or aborted): the runtime then deletes
// the event as it comes out of the queue, without delivering it.
#pragma once

#include <cstdint>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/symi/sub_system_mgr.h"

namespace UHD {

inline constexpr oxf::OMEventId evUHDStart_id = 27201;
inline constexpr oxf::OMEventId evUHDStop_id = 27202;
inline constexpr oxf::OMEventId evUHDDeinit_id = 27203;
inline constexpr oxf::OMEventId evUHDSendData_id = 27204;
inline constexpr oxf::OMEventId evUHDOnDataSent_id = 27205;
inline constexpr oxf::OMEventId evUHDReceiveData_id = 27206;
inline constexpr oxf::OMEventId evUHDOnDataReceived_id = 27207;
inline constexpr oxf::OMEventId evUHDExecuteCommand_id = 27208;
inline constexpr oxf::OMEventId evUHDOnCommandExecuted_id = 27209;
inline constexpr oxf::OMEventId evUHDOnCommandFailed_id = 27210;
inline constexpr oxf::OMEventId evUHDOnCommandTimedOut_id = 27211;
inline constexpr oxf::OMEventId evUHDProcessCommandRequest_id = 27212;
inline constexpr oxf::OMEventId evStepperCmdPrepared_id = 27213;
inline constexpr oxf::OMEventId evStepperCmdTriggered_id = 27214;
inline constexpr oxf::OMEventId evStepperCmdDone_id = 27215;
inline constexpr oxf::OMEventId evStepperCmdCheckPendingCmd_id = 27216;
inline constexpr oxf::OMEventId evStepperCmdAbort_id = 27217;
inline constexpr oxf::OMEventId evStepperCmdFailed_id = 27218;

// --- poller events ---

class evUHDStart final : public oxf::OMEvent, public MMU::CPooled<evUHDStart, "evUHDStart"> {
 public:
  evUHDStart() noexcept : OMEvent(evUHDStart_id) {}
};

class evUHDStop final : public oxf::OMEvent, public MMU::CPooled<evUHDStop, "evUHDStop"> {
 public:
  evUHDStop() noexcept : OMEvent(evUHDStop_id) {}
};

class evUHDDeinit final : public oxf::OMEvent, public MMU::CPooled<evUHDDeinit, "evUHDDeinit"> {
 public:
  explicit evUHDDeinit(SYMI::TConfirmationTokenPtr token) noexcept
      : OMEvent(evUHDDeinit_id), token_(std::move(token)) {}

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// A reserved event with two 32-bit values.
template <oxf::OMEventId Id, MMU::CPoolName Name>
class TUHDPairEvent final : public oxf::OMEvent, public MMU::CPooled<TUHDPairEvent<Id, Name>, Name> {
 public:
  TUHDPairEvent(std::int32_t first, std::int32_t second) noexcept
      : OMEvent(Id), first_(first), second_(second) {}
  std::int32_t getFirst() const noexcept { return first_; }
  std::int32_t getSecond() const noexcept { return second_; }

 private:
  std::int32_t first_;
  std::int32_t second_;
};

// A reserved event with one 32-bit value.
template <oxf::OMEventId Id, MMU::CPoolName Name>
class TUHDValueEvent final : public oxf::OMEvent, public MMU::CPooled<TUHDValueEvent<Id, Name>, Name> {
 public:
  explicit TUHDValueEvent(std::int32_t value) noexcept : OMEvent(Id), value_(value) {}
  std::int32_t getValue() const noexcept { return value_; }

 private:
  std::int32_t value_;
};

// A reserved event without data.
template <oxf::OMEventId Id, MMU::CPoolName Name>
class TUHDPlainEvent final : public oxf::OMEvent, public MMU::CPooled<TUHDPlainEvent<Id, Name>, Name> {
 public:
  TUHDPlainEvent() noexcept : OMEvent(Id) {}
};

using evUHDSendData = TUHDPairEvent<evUHDSendData_id, "evUHDSendData">;
using evUHDOnDataSent = TUHDPlainEvent<evUHDOnDataSent_id, "evUHDOnDataSent">;
using evUHDReceiveData = TUHDPairEvent<evUHDReceiveData_id, "evUHDReceiveData">;
using evUHDOnDataReceived = TUHDPlainEvent<evUHDOnDataReceived_id, "evUHDOnDataReceived">;
using evUHDExecuteCommand = TUHDPairEvent<evUHDExecuteCommand_id, "evUHDExecuteCommand">;
using evUHDOnCommandExecuted = TUHDValueEvent<evUHDOnCommandExecuted_id, "evUHDOnCommandExecuted">;
using evUHDOnCommandFailed = TUHDValueEvent<evUHDOnCommandFailed_id, "evUHDOnCommandFailed">;
using evUHDOnCommandTimedOut = TUHDValueEvent<evUHDOnCommandTimedOut_id, "evUHDOnCommandTimedOut">;
using evUHDProcessCommandRequest = TUHDPairEvent<evUHDProcessCommandRequest_id, "evUHDProcessCommandRequest">;

// --- stepper command events ---

// A kept event of the given id.
template <oxf::OMEventId Id>
class TStepperCmdEvent final : public oxf::OMEvent {
 public:
  TStepperCmdEvent() noexcept : OMEvent(Id) { setDeleteAfterConsume(false); }
};

using evStepperCmdPrepared = TStepperCmdEvent<evStepperCmdPrepared_id>;
using evStepperCmdTriggered = TStepperCmdEvent<evStepperCmdTriggered_id>;
using evStepperCmdDone = TStepperCmdEvent<evStepperCmdDone_id>;
using evStepperCmdCheckPendingCmd = TStepperCmdEvent<evStepperCmdCheckPendingCmd_id>;
using evStepperCmdAbort = TStepperCmdEvent<evStepperCmdAbort_id>;
using evStepperCmdFailed = TStepperCmdEvent<evStepperCmdFailed_id>;

}  // namespace UHD
