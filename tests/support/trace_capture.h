// Test support: collects the trace lines written while it lives, as the
// standard-output text lines "SRC/Level/Kind> text" without the line end.
// Installs a trace controller that is not in contact with a host, so lines
// take the standard-output path, and removes it again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_source.h"

namespace vyxtest {

class CTraceCapture final : public TCSI::ITraceController {
 public:
  // Both are defined in trace_capture.cpp (the test-support library
  // vyx_test_runtime), with the vtable and the controller's members.
  CTraceCapture();
  ~CTraceCapture() override;
  CTraceCapture(const CTraceCapture&) = delete;
  CTraceCapture& operator=(const CTraceCapture&) = delete;

  void drain() override;
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override;
  TCSI::TWriterPtr openLogWriter() override;
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override;
  void waitUntilSettled() override;

  // The number of lines that contain the fragment.
  std::size_t count(std::string_view fragment) const;
  // The number of lines written at the level (the head's second field) that
  // contain the fragment.
  std::size_t count(std::string_view fragment, std::int32_t level) const;

  TCSI::TWriterPtr openLogToFileWriter(const char*) override;
  TCSI::TWriterPtr openTracePortWriter() override;
  void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) override;
  bool isLogToFileEnabled() override;
  bool isConnected() override;

  std::vector<std::string> lines;
};

}  // namespace vyxtest
