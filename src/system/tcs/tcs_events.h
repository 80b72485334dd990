// The events of the trace control's statecharts (trace controller, log
// controller, log-to-file controller), with their ids.
//
// The controller's events come from pools of their own classes; the two that
// carry log records (`evTCSLogData`, `evTCSLogToFile`) are as many as lines
// are written and come from the global allocation. The runtime deletes every
// event once dispatched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/tcsi/trace_log_entry.h"

namespace TCS {

enum : oxf::OMEventId {
  evTCSMonitorSentId = 2001,
  evTCSConnectionFailedId = 2002,
  evTCSMonitorReceivedId = 2003,
  evTCSAssertionFailedId = 2004,
  evTCSDrainId = 2005,
  evTCSLogDataId = 2006,
  evTCSLogSnapshotId = 2007,
  evTCSLogToFileId = 2008,
  evTCSInitLogToFileControllerId = 2009,
};

class evTCSMonitorSent final : public oxf::OMEvent,
                               public MMU::CPooled<evTCSMonitorSent, "evTCSMonitorSent"> {
 public:
  evTCSMonitorSent() : OMEvent(evTCSMonitorSentId) {}
};

// Its pool's used count (`getUsedCount`) tells how many are pending, so that
// a flood of connection failures queues at most a handful of them.
class evTCSConnectionFailed final
    : public oxf::OMEvent,
      public MMU::CPooled<evTCSConnectionFailed, "evTCSConnectionFailed"> {
 public:
  evTCSConnectionFailed() : OMEvent(evTCSConnectionFailedId) {}
};

class evTCSMonitorReceived final
    : public oxf::OMEvent,
      public MMU::CPooled<evTCSMonitorReceived, "evTCSMonitorReceived"> {
 public:
  evTCSMonitorReceived() : OMEvent(evTCSMonitorReceivedId) {}
};

class evTCSAssertionFailed final
    : public oxf::OMEvent,
      public MMU::CPooled<evTCSAssertionFailed, "evTCSAssertionFailed"> {
 public:
  evTCSAssertionFailed(std::uint32_t t, const char* p, std::int32_t l)
      : OMEvent(evTCSAssertionFailedId), threadId(t), sourcePath(p != nullptr ? p : ""), line(l) {}
  std::uint32_t threadId;
  std::string sourcePath;
  std::int32_t line;
};

class evTCSDrain final : public oxf::OMEvent, public MMU::CPooled<evTCSDrain, "evTCSDrain"> {
 public:
  evTCSDrain() : OMEvent(evTCSDrainId) {}
};

// Records for the log; the bytes are handed over with the event.
struct evTCSLogData final : oxf::OMEvent {
  explicit evTCSLogData(std::string b) : OMEvent(evTCSLogDataId), bytes(std::move(b)) {}
  std::string bytes;
};

class evTCSLogSnapshot final : public oxf::OMEvent,
                               public MMU::CPooled<evTCSLogSnapshot, "evTCSLogSnapshot"> {
 public:
  explicit evTCSLogSnapshot(std::vector<TCSI::TraceLogEntry>& l)
      : OMEvent(evTCSLogSnapshotId), list(l) {}
  std::vector<TCSI::TraceLogEntry>& list;
};

class evTCSInitLogToFileController final
    : public oxf::OMEvent,
      public MMU::CPooled<evTCSInitLogToFileController, "evTCSInitLogToFileController"> {
 public:
  evTCSInitLogToFileController() : OMEvent(evTCSInitLogToFileControllerId) {}
};

}  // namespace TCS
