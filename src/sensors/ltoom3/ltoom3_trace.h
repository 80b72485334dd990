// The lower thread observer's trace source "LTOOM3" and its events, and the
// package's part of the program's start-up series (app/static_series.h).
//
// The events are queued: made with `new` by the sender, taken from a pool of
// their own (default capacity), deleted by the runtime once dispatched. A
// queue that refuses one is a fault of the program: the sender asserts.
#pragma once

#include <cstdint>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace LTOOM3 {

// "LTOOM3", level 3; built on first use.
TCSI::CTraceSource& getTraceSource();
bool isTraceEnabled(std::int32_t level);
// A line of the level, kind Default; check `isTraceEnabled` first.
TCSI::TWriterPtr openTraceLine(std::int32_t level);

inline constexpr oxf::OMEventId evLTODeInit_id = 5001;
inline constexpr oxf::OMEventId evLTOEnterLocked_id = 5002;
inline constexpr oxf::OMEventId evLTOEnterOperational_id = 5003;
inline constexpr oxf::OMEventId evLTOEnterService_id = 5004;
inline constexpr oxf::OMEventId evLTOActivate_id = 5005;
inline constexpr oxf::OMEventId evLTODeactivate_id = 5006;
inline constexpr oxf::OMEventId evLTOMmdStart_id = 5007;
inline constexpr oxf::OMEventId evLTOMmdStop_id = 5008;
inline constexpr oxf::OMEventId evLTOReset_id = 5009;
inline constexpr oxf::OMEventId evLTOStart_id = 5010;

// The token of prepare-terminate, held until the event is gone.
class evLTODeInit final : public oxf::OMEvent, public MMU::CPooled<evLTODeInit, "evLTODeInit"> {
 public:
  explicit evLTODeInit(SYMI::TConfirmationTokenPtr token) : OMEvent(evLTODeInit_id), token_(std::move(token)) {}
  const SYMI::TConfirmationTokenPtr& getToken() const noexcept { return token_; }
  // Drops the event's copy of the token.
  void dropToken() { token_ = SYMI::TConfirmationTokenPtr(); }

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// An event without arguments, with a pool of its own name.
template <oxf::OMEventId Id, MMU::CPoolName Name>
class TLTOEvent final : public oxf::OMEvent, public MMU::CPooled<TLTOEvent<Id, Name>, Name> {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TLTOEvent() noexcept : OMEvent(Id) {}
};

using evLTOEnterLocked = TLTOEvent<evLTOEnterLocked_id, "evLTOEnterLocked">;
using evLTOEnterOperational = TLTOEvent<evLTOEnterOperational_id, "evLTOEnterOperational">;
using evLTOEnterService = TLTOEvent<evLTOEnterService_id, "evLTOEnterService">;
using evLTOActivate = TLTOEvent<evLTOActivate_id, "evLTOActivate">;
using evLTODeactivate = TLTOEvent<evLTODeactivate_id, "evLTODeactivate">;
using evLTOMmdStart = TLTOEvent<evLTOMmdStart_id, "evLTOMmdStart">;
using evLTOMmdStop = TLTOEvent<evLTOMmdStop_id, "evLTOMmdStop">;
using evLTOReset = TLTOEvent<evLTOReset_id, "evLTOReset">;
using evLTOStart = TLTOEvent<evLTOStart_id, "evLTOStart">;

// Queues the event for the statechart; asserts when the queue refuses it.
void post(oxf::OMReactive& chart, oxf::OMEvent* event);

// Builds the trace source and the pools of the events.
void buildStatics();

}  // namespace LTOOM3
