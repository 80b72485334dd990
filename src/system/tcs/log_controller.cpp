#include "system/tcs/log_controller.h"

#include <algorithm>

#include "platform/os/os_thread.h"
#include "system/tcs/log_decoder.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"

namespace TCS {
namespace {
constexpr const char* kSource = "tcs/defaultconfig/clogcontroller";
constexpr std::int32_t kExportPiece = 512;
}  // namespace

// --- states ---

CLogController_Working::CLogController_Working(CLogController& c, oxf::OMOrState& parent)
    : OMOrState("Working", parent), c_(c) {}
void CLogController_Working::entry() { c_.startLogging(); }

CLogController_Idle::CLogController_Idle(CLogController& c, oxf::OMOrState& parent)
    : OMLeafState("Idle", parent), c_(c) {}

// Idle | evTCSLogData | append | Logging
oxf::TakeEventStatus CLogController_Idle::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSLogDataId)) {
    return c_.transition(c_.logging, [&] { c_.append(static_cast<evTCSLogData&>(ev).bytes); });
  }
  return oxf::eEventNotConsumed;
}

CLogController_Logging::CLogController_Logging(CLogController& c, oxf::OMOrState& parent)
    : OMLeafState("Logging", parent), c_(c) {}
void CLogController_Logging::entry() { scheduleTimeout(kLogTickMs); }

// Logging | evTCSLogData | append        | (stay)
// Logging | time-out     | append(tick)  | Logging (re-entered)
oxf::TakeEventStatus CLogController_Logging::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evTCSLogDataId)) {
    c_.append(static_cast<evTCSLogData&>(ev).bytes);
    return oxf::eEventConsumed;
  }
  if (isTimeout(ev)) {
    return c_.transition(c_.logging, [&] { c_.append(c_.tickRecord_); });
  }
  return oxf::eEventNotConsumed;
}

// --- controller ---

CLogController::CLogController(CTraceLevelControl* levelControl, oxf::OMThread* thread)
    : OMReactive(thread), levelControl_(levelControl), factory_(FSAI::getFileAccessFactory()) {
  TCSI::assertThat(thread != nullptr, kSource);
  TCSI::assertThat(levelControl != nullptr, kSource);
  TCSI::assertThat(factory_ != nullptr, kSource);
}

CLogController::~CLogController() {
  if (!pending_.empty() && writer_) {
    writer_->write(pending_.data(), static_cast<std::int32_t>(pending_.size()));
    pending_.clear();
  }
  close();
}

void CLogController::reopen() {
  writer_.reset(factory_->createFileWriter(0, kLogFileName, false));
  TCSI::assertThat(writer_ != nullptr && writer_->isOk(), kSource);
  writer_->seek(0, FSAI::eSeekEnd);
}

void CLogController::close() { writer_.reset(); }

void CLogController::rotateIfFull() {
  const std::int32_t size = writer_ ? writer_->tell() : 0;
  close();
  if (size >= kLogRotateSize) {
    // Failures leave the file as it is: the next open continues it.
    (void)factory_->deleteFile(kLogBackupName);
    (void)factory_->renameFile(kLogFileName, kLogBackupName);
  }
  reopen();
}

void CLogController::writeOwnRecord(std::string& target, std::uint32_t threadId,
                                    std::int32_t level, std::int32_t kind, const char* text) {
  TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(target));
  TCSI::TWriterPtr record(
      new TCSI::CTraceWriter(getTraceSource().getHash(), threadId, level, kind, inner, clock_));
  inner.reset(nullptr);
  if (text != nullptr) record->writeCString(text);
}

void CLogController::startLogging() {
  reopen();
  rotateIfFull();
  tickRecord_.clear();
  writeOwnRecord(tickRecord_, osl::currentOsThreadId(), TCSI::eTraceInfo,
                 TCSI::eKindProcessing, "tick(5min)");
  writeOwnRecord(pending_, osl::currentOsThreadId(), TCSI::eTraceInfo, TCSI::eKindProcessing,
                 kSyncMarker);
}

void CLogController::logAssertion(std::uint32_t threadId, const char* sourcePath,
                                  std::int32_t line) {
  {
    TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(pending_));
    TCSI::TWriterPtr record(new TCSI::CTraceWriter(getTraceSource().getHash(), threadId,
                                                   TCSI::eTraceFatalError, TCSI::eKindDefault,
                                                   inner, clock_));
    inner.reset(nullptr);
    record->writeCString("Assertion failed! (")
        .writeCString(sourcePath != nullptr ? sourcePath : "")
        .writeCString(":")
        .writeLong(line)
        .writeCString(")");
  }
  flush();
}

void CLogController::flush() {
  if (!writer_) reopen();
  if (!pending_.empty()) {
    writer_->write(pending_.data(), static_cast<std::int32_t>(pending_.size()));
    pending_.clear();
  }
  rotateIfFull();
}

void CLogController::append(const std::string& bytes) {
  pending_ += bytes;
  if (static_cast<std::int32_t>(pending_.size()) >= kLogFlushSize) flush();
}

void CLogController::postLogData(std::string bytes) {
  auto* ev = new evTCSLogData(std::move(bytes));
  if (!send(ev)) delete ev;
}

void CLogController::readFile(const char* name, std::string& content) {
  content.clear();
  std::unique_ptr<FSAI::IReader> reader(factory_->createFileReader(0, name));
  if (!reader) return;
  char piece[kExportPiece];
  while (reader->isOk()) {
    const std::int32_t n = reader->read(piece, kExportPiece);
    if (n > 0) content.append(piece, static_cast<std::size_t>(n));
    if (n <= 0) break;
  }
}

void CLogController::readSnapshot(std::vector<TCSI::TraceLogEntry>& entries) {
  flush();
  close();
  const TNameOf sourceName = [this](std::uint32_t hash) { return levelControl_->getSourceName(hash); };
  const TNameOf threadName = [](std::uint32_t id) -> std::string {
    return THM::CThreadMgr::exists() ? THM::CThreadMgr::instance().getThreadName(id) : "???";
  };
  std::string content;
  for (const char* name : {kLogBackupName, kLogFileName}) {
    readFile(name, content);
    decodeTraceLog(content.data(), static_cast<std::int32_t>(content.size()), sourceName,
                   threadName, entries);
  }
  reopen();
}

void CLogController::exportTo(BTI::ITypedWriter& writer) {
  flush();
  close();
  for (const char* name : {kLogBackupName, kLogFileName}) {
    std::unique_ptr<FSAI::IReader> reader(factory_->createFileReader(0, name));
    if (!reader) continue;
    char piece[kExportPiece];
    while (reader->isOk()) {
      const std::int32_t n = reader->read(piece, kExportPiece);
      if (n <= 0) break;
      writer.writeRaw(piece, n);
    }
  }
  reopen();
}

// --- writer ---

void CLogWriter::handOver() {
  writer_.flush();
  if (bytes_.empty()) return;
  std::string bytes;
  bytes.swap(bytes_);
  controller_.postLogData(std::move(bytes));
}

}  // namespace TCS
