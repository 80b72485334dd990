// The trace capture's members, compiled once here instead of in every test
// file that captures trace lines.
#include "support/trace_capture.h"

#include <algorithm>

namespace vyxtest {

// The sink holds this object's address, so the capture must stay where it was built until the
// destructor removes the sink.
CTraceCapture::CTraceCapture() {
  TCSI::setStdOutLineSink([this](std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    lines.emplace_back(line);
  });
  TCSI::setCurrentTraceController(this);
}

// Both registrations go before `lines` is destroyed, as the sink writes into it. They are set to
// null, not to an earlier capture, so captures must not be nested.
CTraceCapture::~CTraceCapture() {
  TCSI::setCurrentTraceController(nullptr);
  TCSI::setStdOutLineSink(nullptr);
}

void CTraceCapture::drain() {}

void CTraceCapture::logSnapshot(std::vector<TCSI::TraceLogEntry>&) {}

TCSI::TWriterPtr CTraceCapture::openLogWriter() { return {}; }

void CTraceCapture::assertionFailed(std::uint32_t, const char*, std::int32_t) {}

void CTraceCapture::waitUntilSettled() {}

// Searches the head as well as the text; an empty fragment counts every line.
std::size_t CTraceCapture::count(std::string_view fragment) const {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

std::size_t CTraceCapture::count(std::string_view fragment, std::int32_t level) const {
  const std::string_view wanted = TCSI::getLevelName(level);
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    // For "AB/Lvl/K> text" the slashes are at 2 and 6, so the level compared is the three
    // characters from 3, "Lvl". A line with fewer than two slashes has no level and is not
    // counted.
    const std::string_view line(l);
    const std::size_t first = line.find('/');
    const std::size_t second = first == std::string_view::npos ? first : line.find('/', first + 1);
    if (second == std::string_view::npos) return false;
    return line.substr(first + 1, second - first - 1) == wanted && line.find(fragment) != std::string_view::npos;
  }));
}

TCSI::TWriterPtr CTraceCapture::openLogToFileWriter(const char*) { return TCSI::TWriterPtr(); }

TCSI::TWriterPtr CTraceCapture::openTracePortWriter() { return TCSI::TWriterPtr(); }

// A fixed zero time keeps captured output independent of the clock.
void CTraceCapture::getTime(std::int32_t& seconds, std::uint32_t& milliseconds) {
  seconds = 0;
  milliseconds = 0;
}

bool CTraceCapture::isLogToFileEnabled() { return false; }

bool CTraceCapture::isConnected() { return false; }

}  // namespace vyxtest
