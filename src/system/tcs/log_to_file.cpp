#include "system/tcs/log_to_file.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/helpers/number_text.h"
#include "storage/fsai/file_access.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "system/tcsi/assertion.h"

namespace TCS {
namespace {
constexpr const char* kWriterSource = "tcs/defaultconfig/clogtofilewriter";
constexpr std::int32_t kNumberRoom = 10;
constexpr const char* kBufferFull = "Buffer full!";
}  // namespace

// --- writer ---

CLogToFileWriter::CLogToFileWriter(const char* logName, CLogToFileController* controller)
    : buffer_(new char[kLogLineSize]()), logName_(logName), controller_(controller) {}

CLogToFileWriter::~CLogToFileWriter() {
  if (controller_ != nullptr) controller_->handOver(logName_, std::move(buffer_));
}

void CLogToFileWriter::append(const char* text, std::int32_t length) {
  std::memcpy(buffer_.get() + used_, text, static_cast<std::size_t>(length));
  used_ += length;
  buffer_[static_cast<std::size_t>(used_)] = '\0';
}

BTI::ITypedWriter& CLogToFileWriter::writeChar(char value) {
  if (room() > 1) append(&value, 1);
  return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeCString(const char* text) {
  const std::int32_t length = text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : 0;
  if (room() > length + 1) {
    append(text, length);
  } else if (room() > static_cast<std::int32_t>(std::strlen(kBufferFull)) + 1) {
    append(kBufferFull, static_cast<std::int32_t>(std::strlen(kBufferFull)));
  }
  return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeString(const std::string& value) {
  const auto length = static_cast<std::int32_t>(value.size());
  if (room() > length + 1) append(value.data(), length);
  return *this;
}

BTI::ITypedWriter& CLogToFileWriter::printed(const char* text, std::int32_t length) {
  if (room() > kNumberRoom && length >= 0 && length + 1 <= room()) append(text, length);
  return *this;
}

BTI::ITypedWriter& CLogToFileWriter::number(std::int32_t value) {
  char text[16];
  return printed(text, std::snprintf(text, sizeof text, "%d", value));
}

BTI::ITypedWriter& CLogToFileWriter::writeFloat(float value) {
  const std::string text = helpers::formatFixed(static_cast<double>(value), 2);
  return printed(text.data(), static_cast<std::int32_t>(text.size()));
}

BTI::ITypedWriter& CLogToFileWriter::writeDouble(double value) {
  const std::string text = helpers::formatFixed(value, 6);
  return printed(text.data(), static_cast<std::int32_t>(text.size()));
}

// A text line holds no binary values and has no place to move to.
BTI::ITypedWriter& CLogToFileWriter::writeByteArray(const BTI::CByteArray&) {
  TCSI::assertionFailed(kWriterSource, __LINE__);
}
void CLogToFileWriter::setPosition(std::int32_t) { TCSI::assertionFailed(kWriterSource, __LINE__); }
std::int32_t CLogToFileWriter::writeRaw(const void*, std::int32_t) {
  TCSI::assertionFailed(kWriterSource, __LINE__);
}
std::int32_t CLogToFileWriter::writeBytes(const void*, std::int32_t) {
  TCSI::assertionFailed(kWriterSource, __LINE__);
}

// --- controller ---

CLogToFileController_running::CLogToFileController_running(CLogToFileController& c,
                                                           oxf::OMOrState& parent)
    : OMLeafState("running", parent), c_(c) {}

// running | evTCSLogToFile | addLine of each line handed over | (stay)
oxf::TakeEventStatus CLogToFileController_running::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSLogToFileId)) {
    c_.takeHandedOver();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

CLogToFileController::CLogToFileController(oxf::OMThread* thread)
    : OMReactive(thread), enabler_(std::make_unique<CLogFileEnabler>(*this)) {}

CLogToFileController::~CLogToFileController() = default;

void CLogToFileController::handOver(const char* logName, std::unique_ptr<char[]> text) {
  (void)inbox_.put({logName, std::move(text)});
}

void CLogToFileController::takeHandedOver() {
  for (auto& [logName, text] : inbox_.take().items) addLine(logName, std::move(text));
}

void CLogToFileController::addLine(const char* logName, std::unique_ptr<char[]> text) {
  lines_.emplace_back(logName != nullptr ? logName : "", std::move(text));
  ++count_;
  while (count_ > kMaxKeptLines) {
    lines_.pop_front();
    --count_;
  }
}

void CLogToFileController::onMessage(CMsgTCSWriteLogToFile& message) {
  writeLogToFile(message.FilePrefix, message.FileName);
}

void CLogToFileController::writeLogToFile(const std::string& prefix, const std::string& name) {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  if (factory == nullptr) return;
  if (!name.empty()) {
    writeOneLog(*factory, prefix, name);
    return;
  }
  // Each name is written on its own; a line kept under an empty name is
  // one more log (whose file cannot be made), never "all logs" again.
  std::set<std::string> names;
  for (const auto& line : lines_) names.insert(line.first);
  for (const std::string& each : names) writeOneLog(*factory, prefix, each);
}

void CLogToFileController::writeOneLog(FSAI::IAbstractFactory& factory, const std::string& prefix,
                                       const std::string& name) {
  std::string path = prefix;
  FSAI::IAbstractFactory::toForwardSlashes(path);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  FSAI::IAbstractFactory::toForwardSlashes(path);
  std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(0, path, true));
  if (!writer || !writer->isOk()) {
    if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("Failed to create LogFile: ")
          .writeString(path);
    }
    return;
  }
  std::vector<decltype(lines_)::iterator> written;
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (it->first != name) continue;
    const char* text = it->second.get();
    writer->write(text, static_cast<std::int32_t>(std::strlen(text)));
    writer->write("\r\n", 2);
    written.push_back(it);
  }
  if (!writer->commit()) {
    // The file keeps what it held; the lines stay kept for the next request.
    if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("Failed to write LogFile: ")
          .writeString(FSAI::describeWriteFailure(path, *writer));
    }
    return;
  }
  for (const auto& it : written) lines_.erase(it);
  count_ -= static_cast<std::int32_t>(written.size());
}

}  // namespace TCS
