// The events of the data-exchange service's statechart, with their ids. Each
// class takes its events from a pool of its own; the runtime deletes every
// event once dispatched.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace ADX {

enum : oxf::OMEventId {
  evADXStartId = 2801,
  evADXDataReceivedId = 2802,
  evADXCommErrorId = 2803,
  evADXCommandReceivedId = 2804,
  evADXInvalidCommandId = 2805,
  evADXErrorRecoveredId = 2806,
  evADXCommandDoneId = 2807,
  evADXTimeoutId = 2808,
};

template <oxf::OMEventId Id, MMU::CPoolName Name>
class TAdxEvent : public oxf::OMEvent, public MMU::CPooled<TAdxEvent<Id, Name>, Name> {
 public:
  TAdxEvent() : OMEvent(Id) {}
};

using evADXStart = TAdxEvent<evADXStartId, "evADXStart">;
using evADXDataReceived = TAdxEvent<evADXDataReceivedId, "evADXDataReceived">;
using evADXCommError = TAdxEvent<evADXCommErrorId, "evADXCommError">;
using evADXCommandReceived = TAdxEvent<evADXCommandReceivedId, "evADXCommandReceived">;
using evADXInvalidCommand = TAdxEvent<evADXInvalidCommandId, "evADXInvalidCommand">;
using evADXErrorRecovered = TAdxEvent<evADXErrorRecoveredId, "evADXErrorRecovered">;
using evADXTimeout = TAdxEvent<evADXTimeoutId, "evADXTimeout">;

class evADXCommandDone final : public oxf::OMEvent,
                               public MMU::CPooled<evADXCommandDone, "evADXCommandDone"> {
 public:
  explicit evADXCommandDone(bool success) : OMEvent(evADXCommandDoneId), success(success) {}
  bool success;
};

}  // namespace ADX
