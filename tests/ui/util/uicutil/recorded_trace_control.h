// Test support for the trace log on the screen: a trace controller that
// answers every snapshot from its list of records and counts the requests,
// and the trace control manager that offers it (or none).
#pragma once

#include <cstdint>
#include <vector>

#include "system/tcsi/trace_control_mgr.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_log_entry.h"
#include "system/tcsi/trace_writers.h"

namespace uicutiltest {

class CRecordedLog final : public TCSI::ITraceController {
 public:
  void drain() override {}
  void logSnapshot(std::vector<TCSI::TraceLogEntry>& entries) override {
    ++snapshots;
    entries.insert(entries.end(), records.begin(), records.end());
  }
  TCSI::TWriterPtr openLogToFileWriter(const char*) override { return TCSI::TWriterPtr(new TCSI::CNullWriter); }
  TCSI::TWriterPtr openLogWriter() override { return {}; }
  TCSI::TWriterPtr openTracePortWriter() override { return TCSI::TWriterPtr(new TCSI::CNullWriter); }
  void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) override {
    seconds = 0;
    milliseconds = 0;
  }
  bool isLogToFileEnabled() override { return false; }
  bool isConnected() override { return false; }
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override {}
  void waitUntilSettled() override {}

  std::vector<TCSI::TraceLogEntry> records;
  int snapshots = 0;
};

class CRecordedLogMgr final : public TCSI::ITraceControlMgr {
 public:
  void create() override {}
  TCSI::ITraceController* getTraceController() override { return withController ? &log : nullptr; }
  CRecordedLog log;
  bool withController = true;
};

}  // namespace uicutiltest
