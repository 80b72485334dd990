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
  void drain() override {}
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override {}
  TCSI::TWriterPtr openLogWriter() override { return {}; }
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override {}
  void waitUntilSettled() override {}
  CTraceCapture() {
    TCSI::setStdOutLineSink([this](std::string_view line) {
      if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
      lines.emplace_back(line);
    });
    TCSI::setCurrentTraceController(this);
  }
  ~CTraceCapture() override {
    TCSI::setCurrentTraceController(nullptr);
    TCSI::setStdOutLineSink(nullptr);
  }
  CTraceCapture(const CTraceCapture&) = delete;
  CTraceCapture& operator=(const CTraceCapture&) = delete;

  // The number of lines that contain the fragment.
  std::size_t count(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
  // The number of lines written at the level (the head's second field) that
  // contain the fragment.
  std::size_t count(std::string_view fragment, std::int32_t level) const {
    const std::string_view wanted = TCSI::getLevelName(level);
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      const std::string_view line(l);
      const std::size_t first = line.find('/');
      const std::size_t second = first == std::string_view::npos ? first : line.find('/', first + 1);
      if (second == std::string_view::npos) return false;
      return line.substr(first + 1, second - first - 1) == wanted && line.find(fragment) != std::string_view::npos;
    }));
  }

  TCSI::TWriterPtr openLogToFileWriter(const char*) override { return TCSI::TWriterPtr(); }
  TCSI::TWriterPtr openTracePortWriter() override { return TCSI::TWriterPtr(); }
  void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) override {
    seconds = 0;
    milliseconds = 0;
  }
  bool isLogToFileEnabled() override { return false; }
  bool isConnected() override { return false; }

  std::vector<std::string> lines;
};

}  // namespace vyxtest
