// One decoded record of the log file, as the trace-log view shows it.
#pragma once

#include <cstdint>
#include <string>

namespace TCSI {

struct TraceLogEntry {
  std::string sourceName;
  std::int32_t level = 0;
  std::string text;
  std::string threadName;
  std::int32_t kind = 0;

  // "source/thread>text".
  std::string format() const { return sourceName + "/" + threadName + ">" + text; }
  std::int32_t getLevel() const noexcept { return level; }
};

}  // namespace TCSI
