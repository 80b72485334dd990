// The events of the trace control's statecharts (trace controller, log
// controller, log-to-file controller), with their ids.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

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

struct evTCSMonitorSent final : oxf::OMEvent {
  evTCSMonitorSent() : OMEvent(evTCSMonitorSentId) {}
};

// Counts the instances alive, so that a flood of connection failures queues
// at most a handful of them.
struct evTCSConnectionFailed final : oxf::OMEvent {
  evTCSConnectionFailed() : OMEvent(evTCSConnectionFailedId) { inUse().fetch_add(1); }
  ~evTCSConnectionFailed() override { inUse().fetch_sub(1); }
  static std::atomic<std::int32_t>& inUse() {
    static std::atomic<std::int32_t> count{0};
    return count;
  }
};

struct evTCSMonitorReceived final : oxf::OMEvent {
  evTCSMonitorReceived() : OMEvent(evTCSMonitorReceivedId) {}
};

struct evTCSAssertionFailed final : oxf::OMEvent {
  evTCSAssertionFailed(std::uint32_t t, const char* p, std::int32_t l)
      : OMEvent(evTCSAssertionFailedId), threadId(t), sourcePath(p != nullptr ? p : ""), line(l) {}
  std::uint32_t threadId;
  std::string sourcePath;
  std::int32_t line;
};

struct evTCSDrain final : oxf::OMEvent {
  evTCSDrain() : OMEvent(evTCSDrainId) {}
};

// Records for the log; the bytes are handed over with the event.
struct evTCSLogData final : oxf::OMEvent {
  explicit evTCSLogData(std::string b) : OMEvent(evTCSLogDataId), bytes(std::move(b)) {}
  std::string bytes;
};

struct evTCSLogSnapshot final : oxf::OMEvent {
  explicit evTCSLogSnapshot(std::vector<TCSI::TraceLogEntry>& l) : OMEvent(evTCSLogSnapshotId), list(l) {}
  std::vector<TCSI::TraceLogEntry>& list;
};

struct evTCSInitLogToFileController final : oxf::OMEvent {
  evTCSInitLogToFileController() : OMEvent(evTCSInitLogToFileControllerId) {}
};

}  // namespace TCS
