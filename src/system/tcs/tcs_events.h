// The events of the trace control's statecharts (trace controller, log
// controller, log-to-file controller), with their ids.
//
// The controller's events come from pools of their own classes; the
// wake-ups of the log controller (`evTCSLogData`) and of the named logs
// (`evTCSLogToFile`, with the named logs) come from the global allocation.
// The runtime deletes every event once dispatched.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/mmu/pooled.h"
#include "platform/oxf/event_flag.h"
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

// Counts the ones pending (made and not yet deleted by the runtime), so that
// a flood of connection failures queues at most a handful of them: the count
// is checked and taken in one step, whichever threads report at once.
class evTCSConnectionFailed final
    : public oxf::OMEvent,
      public MMU::CPooled<evTCSConnectionFailed, "evTCSConnectionFailed"> {
 public:
  evTCSConnectionFailed() : OMEvent(evTCSConnectionFailedId) { pending_.fetch_add(1); }
  ~evTCSConnectionFailed() override { pending_.fetch_sub(1); }

  // A new one while fewer than `limit` are pending; none otherwise.
  static evTCSConnectionFailed* makeIfFewerThan(std::int32_t limit) {
    std::int32_t n = pending_.load();
    do {
      if (n >= limit) return nullptr;
    } while (!pending_.compare_exchange_weak(n, n + 1));
    return new evTCSConnectionFailed(Taken{});
  }
  static std::int32_t getPendingCount() noexcept { return pending_.load(); }

 private:
  struct Taken {};
  // For a place already counted.
  explicit evTCSConnectionFailed(Taken) : OMEvent(evTCSConnectionFailedId) {}

  static inline std::atomic<std::int32_t> pending_{0};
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

// What a drain request's caller waits on. The event and the caller share
// it, so a caller that gave up waiting leaves the signal of its late drain
// to nobody, and callers waiting at the same time each get their own.
struct CDrainRequest {
  oxf::OMOSEventFlag done;
};

class evTCSDrain final : public oxf::OMEvent, public MMU::CPooled<evTCSDrain, "evTCSDrain"> {
 public:
  // Without a request: nobody waits for this drain.
  evTCSDrain() : OMEvent(evTCSDrainId) {}
  explicit evTCSDrain(std::shared_ptr<CDrainRequest> r)
      : OMEvent(evTCSDrainId), request(std::move(r)) {}
  std::shared_ptr<CDrainRequest> request;
};

// Records for the log wait in the log controller's inbox; this wakes the
// controller to take them (one is queued at a time).
struct evTCSLogData final : oxf::OMEvent {
  evTCSLogData() : OMEvent(evTCSLogDataId) {}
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
