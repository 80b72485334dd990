/*
 * Turns trace records into an append-only binary file and reads it back for snapshots and exports.
 * Records handed over through the inbox are moved by the controller's thread into one pending
 * string, which goes to the file in batches and is followed by a size check that may swap the file
 * for a fresh one. The pending string, its record count, the count of lost records and the open
 * writer are shared by nearly all of these steps, so they belong to that one thread. A null writer
 * means that no file is open, and the next write tries to open it again. Only the path for
 * assertions without a controller goes to the file by itself, under its own lock.
 */
#include "system/tcs/log_controller.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/os/os_thread.h"
#include "platform/os/system_path.h"
#include "system/tcs/log_decoder.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"

namespace TCS {
namespace {
constexpr const char* kSource = "tcs/defaultconfig/clogcontroller";
constexpr std::int32_t kExportPiece = 512;
}  // namespace

std::string lostLinesText(std::int32_t count) {
  return std::to_string(count) + " trace lines lost";
}

namespace {

// One record of the trace control's own source, appended to the target.
void writeOwnRecord(std::string& target, std::uint32_t threadId, std::int32_t level,
                    std::int32_t kind, const char* text, TCSI::ITraceController* clock) {
  TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(target));
  TCSI::TWriterPtr record(
      new TCSI::CTraceWriter(getTraceSource().getHash(), threadId, level, kind, inner, clock));
  // The record writer keeps its own hold on the inner writer; with the local one gone, the end of
  // `record` is what ends both.
  inner.reset(nullptr);
  if (text != nullptr) record->writeCString(text);
}

// The assertion's record, appended to the target.
void writeAssertionRecord(std::string& target, std::uint32_t threadId, const char* sourcePath,
                          std::int32_t line, TCSI::ITraceController* clock) {
  TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(target));
  TCSI::TWriterPtr record(new TCSI::CTraceWriter(getTraceSource().getHash(), threadId,
                                                 TCSI::eTraceFatalError, TCSI::eKindDefault,
                                                 inner, clock));
  inner.reset(nullptr);
  record->writeCString("Assertion failed! (")
      .writeCString(sourcePath != nullptr ? sourcePath : "")
      .writeCString(":")
      .writeLong(line)
      .writeCString(")");
}

}  // namespace

void logAssertionWithoutController(std::uint32_t threadId, const char* sourcePath,
                                   std::int32_t line) {
  // Two threads that assert at once each append whole records.
  static std::mutex lock;
  const std::lock_guard guard(lock);
  TCSI::CEarlyTrace early = TCSI::takeEarlyTrace();
  std::string records;
  std::string texts;
  for (const TCSI::CEarlyTraceLine& kept : early.lines) {
    records += kept.record;
    // The file gets every kept record, but the printed output gets only those texts that have not
    // appeared there yet.
    if (!kept.printed) texts += kept.text;
  }
  if (early.dropped > 0) {
    writeOwnRecord(records, osl::currentOsThreadId(), TCSI::eTraceWarning, TCSI::eKindDefault,
                   lostLinesText(early.dropped).c_str(), nullptr);
  }
  writeAssertionRecord(records, threadId, sourcePath, line, nullptr);
  // Printed before the file is tried, so the texts come out even when one of the returns below is
  // taken.
  TCSI::printTextLines(texts);
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return;
  const std::unique_ptr<FSAI::IWriter> log(files->createWriter(0, kLogFileName, false));
  if (log == nullptr || !log->isOk() || !log->seek(0, FSAI::eSeekEnd)) return;
  (void)log->write(records.data(), static_cast<std::int32_t>(records.size()));
}

// --- states ---

CLogController_Working::CLogController_Working(CLogController& c, oxf::OMOrState& parent)
    : OMOrState("Working", parent), c_(c) {}
void CLogController_Working::entry() { c_.startLogging(); }

CLogController_Idle::CLogController_Idle(CLogController& c, oxf::OMOrState& parent)
    : OMLeafState("Idle", parent), c_(c) {}

// Idle | evTCSLogData | take the records handed over | Logging
oxf::TakeEventStatus CLogController_Idle::handle(oxf::OMEvent& ev) {
  // No time-out is scheduled in this state, so a log without any records gets no ticks either.
  if (ev.isTypeOf(evTCSLogDataId)) {
    return c_.transition(c_.logging, [this] { c_.takeHandedOver(); });
  }
  return oxf::eEventNotConsumed;
}

CLogController_Logging::CLogController_Logging(CLogController& c, oxf::OMOrState& parent)
    : OMLeafState("Logging", parent), c_(c) {}
// Runs again when the time-out re-enters the state, which is what arms the next tick.
void CLogController_Logging::entry() { scheduleTimeout(kLogTickMs); }

// Logging | evTCSLogData | take the records handed over | (stay)
// Logging | time-out     | append(tick)                 | Logging (re-entered)
oxf::TakeEventStatus CLogController_Logging::handle(oxf::OMEvent& ev) {
  // Consumed without a transition: `entry` does not run again, so a steady flow of records does
  // not push the tick back.
  if (ev.isTypeOf(evTCSLogDataId)) {
    c_.takeHandedOver();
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
  // Gathered by hand and not through `append`, which at 1024 bytes would write, rotate and reopen
  // the file in the middle of the destruction.
  for (std::string& record : inbox_.take().items) {
    pending_ += record;
    ++pendingRecords_;
  }
  // Nobody is left to read a report now.
  if (!pending_.empty() && writer_) (void)writeOut(false);
  close();
}

// The caller's flag stands for one kind of problem. It is set before anything is written, so a
// nested call for the same problem returns at once.
void CLogController::reportOnce(bool& reported, const std::string& text) {
  if (reported) return;
  reported = true;
  // Standard error reaches the operator whatever the trace does meanwhile;
  // the line reaches a host and standard output.
  std::fprintf(stderr, "vyx: %s\n", text.c_str());
  std::fflush(stderr);
  if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault)->writeString(text);
  }
}

bool CLogController::reopen() {
  writer_.reset(factory_->createWriter(0, kLogFileName, false));
  if (writer_ == nullptr || !writer_->isOk()) {
    // A writer that failed to open is dropped, so that a non-null `writer_` can be taken as an
    // open file everywhere else.
    writer_.reset();
    reportOnce(openReported_, "the log file " + osl::reportedPath(kLogFileName) +
                                  " cannot be written; the trace goes on without it");
    return false;
  }
  writer_->seek(0, FSAI::eSeekEnd);
  return true;
}

void CLogController::close() { writer_.reset(); }

void CLogController::rotateIfFull() {
  // The file is opened at its end and only written from there, so the position is the file's size.
  // Without a writer it counts as 0 and nothing is moved.
  const std::int32_t size = writer_ ? writer_->tell() : 0;
  close();
  // Checked between writes, so a file may pass the limit: 65000 bytes plus a batch of 1100 gives
  // 66100, and the whole file is moved. Below the limit it is merely closed and opened again.
  if (size >= kLogRotateSize) {
    (void)factory_->deleteFile(kLogBackupName);
    if (!factory_->renameFile(kLogFileName, kLogBackupName)) {
      // Kept in place the log would grow without end: it starts afresh.
      reportOnce(rotationReported_, "the log file " + osl::reportedPath(kLogFileName) +
                                        " cannot be moved to " + osl::reportedPath(kLogBackupName) +
                                        "; it starts afresh instead");
      (void)factory_->deleteFile(kLogFileName);
    }
  }
  (void)reopen();
}

void CLogController::writeOwnRecord(std::string& target, std::uint32_t threadId,
                                    std::int32_t level, std::int32_t kind, const char* text) {
  // Only records that go straight into the pending buffer are counted here. Those built in another
  // string are counted by `append` when they are added, and would otherwise count twice.
  if (&target == &pending_) ++pendingRecords_;
  TCS::writeOwnRecord(target, threadId, level, kind, text, clock_);
}

void CLogController::startLogging() {
  (void)reopen();
  // A file left by an earlier run may already be full.
  rotateIfFull();
  tickRecord_.clear();
  writeOwnRecord(tickRecord_, osl::currentOsThreadId(), TCSI::eTraceInfo,
                 TCSI::eKindProcessing, "tick(5min)");
  // Only placed in the pending buffer; it reaches the file with the next write.
  writeOwnRecord(pending_, osl::currentOsThreadId(), TCSI::eTraceInfo, TCSI::eKindProcessing,
                 kSyncMarker);
}

void CLogController::logAssertion(std::uint32_t threadId, const char* sourcePath,
                                  std::int32_t line) {
  // Added before `flush` empties the inbox, so the assertion stands ahead of records still waiting
  // there.
  ++pendingRecords_;
  writeAssertionRecord(pending_, threadId, sourcePath, line, clock_);
  flush();
}

void CLogController::dropPending() {
  // Adds up over repeated failures: 3 lost before and 5 pending now give 8. Only a successful
  // write sets it back to 0.
  lostRecords_ += pendingRecords_;
  pending_.clear();
  pendingRecords_ = 0;
}

// Needs an open writer; both callers check for one first.
bool CLogController::writeOut(bool report) {
  std::string bytes;
  // The notice is built in a local string, so when this write fails too, the count is still there
  // for the next attempt.
  if (lostRecords_ > 0) {
    // What a failed write left of its records may end the file: the sync
    // record lets a reader find the records again.
    writeOwnRecord(bytes, osl::currentOsThreadId(), TCSI::eTraceInfo, TCSI::eKindProcessing,
                   kSyncMarker);
    bytes += lostLinesRecord(lostRecords_);
  }
  bytes += pending_;
  const auto size = static_cast<std::int32_t>(bytes.size());
  // A short write is a failure as well, and then every pending record counts as lost.
  if (writer_->write(bytes.data(), size) == size) {
    lostRecords_ = 0;
    writeFailureReported_ = false;
    pending_.clear();
    pendingRecords_ = 0;
    return true;
  }
  // Done before the report, so the buffer is already empty and counted when the report opens a
  // trace line.
  dropPending();
  if (report) {
    reportOnce(writeFailureReported_,
               "the log file " + FSAI::describeWriteFailure(kLogFileName, *writer_) +
                   "; the trace goes on without it and the log counts the lines it loses");
  }
  return false;
}

void CLogController::writePending() {
  if (!writer_ && !reopen()) {
    dropPending();  // nowhere to go; the lines went to their other places
    return;
  }
  // With nothing pending, a notice of lost lines waits too, until the next record brings a write.
  if (!pending_.empty()) (void)writeOut(true);
  rotateIfFull();
}

void CLogController::flush() {
  takeHandedOver();
  writePending();
}

void CLogController::append(const std::string& bytes) {
  pending_ += bytes;
  ++pendingRecords_;
  // The whole buffer goes out, not just the part up to the limit: 1000 bytes pending plus a record
  // of 30 writes 1030.
  if (static_cast<std::int32_t>(pending_.size()) >= kLogFlushSize) writePending();
}

void CLogController::postLogData(std::string bytes) {
  // Read before the move, because the order in which arguments are evaluated is not fixed and a
  // moved-from string may have lost its size.
  const std::size_t size = bytes.size();
  (void)inbox_.put(std::move(bytes), size);
}

std::string CLogController::lostLinesRecord(std::int32_t count) {
  std::string record;
  writeOwnRecord(record, osl::currentOsThreadId(), TCSI::eTraceWarning, TCSI::eKindDefault,
                 lostLinesText(count).c_str());
  return record;
}

void CLogController::postLostLines(std::int32_t count) { postLogData(lostLinesRecord(count)); }

void CLogController::takeHandedOver() {
  // The batch leaves the inbox before any of it is appended, so records that arrive during the
  // writes below wait for the next call.
  auto taken = inbox_.take();
  for (const std::string& record : taken.items) append(record);
  // Follows the batch, since the records turned away came after those that still fitted.
  if (taken.lost > 0) append(lostLinesRecord(taken.lost));
}

void CLogController::readFile(const char* name, std::string& content) {
  content.clear();
  std::unique_ptr<FSAI::IReader> reader(factory_->createReader(0, name));
  // A missing file leaves the content empty, which the decoder takes as no entries.
  if (!reader) return;
  char piece[kExportPiece];
  while (reader->isOk()) {
    const std::int32_t n = reader->read(piece, kExportPiece);
    if (n > 0) content.append(piece, static_cast<std::size_t>(n));
    if (n <= 0) break;
  }
}

void CLogController::readSnapshot(std::vector<TCSI::TraceLogEntry>& entries) {
  // Flushed first so that the snapshot holds the newest records, then closed so that the files are
  // read without a writer open on them.
  flush();
  close();
  const TNameOf sourceName = [this](std::uint32_t hash) { return levelControl_->getSourceName(hash); };
  const TNameOf threadName = [](std::uint32_t id) -> std::string {
    return THM::CThreadMgr::exists() ? THM::CThreadMgr::instance().getThreadName(id) : "???";
  };
  std::string content;
  // The backup is the older generation, so this order keeps the entries in the order they were
  // logged.
  for (const char* name : {kLogBackupName, kLogFileName}) {
    readFile(name, content);
    decodeTraceLog(content.data(), static_cast<std::int32_t>(content.size()), sourceName,
                   threadName, entries);
  }
  (void)reopen();
}

void CLogController::exportTo(BTI::ITypedWriter& writer) {
  flush();
  close();
  for (const char* name : {kLogBackupName, kLogFileName}) {
    std::unique_ptr<FSAI::IReader> reader(factory_->createReader(0, name));
    // Either file may be missing, for instance the backup before the first rotation; the other is
    // still copied.
    if (!reader) continue;
    char piece[kExportPiece];
    while (reader->isOk()) {
      const std::int32_t n = reader->read(piece, kExportPiece);
      if (n <= 0) break;
      writer.writeRaw(piece, n);
    }
  }
  (void)reopen();
}

// --- writer ---

void CLogWriter::handOver() {
  writer_.flush();
  // A release right after a flush has nothing left and posts no empty record.
  if (bytes_.empty()) return;
  std::string bytes;
  // `writer_` goes on writing into `bytes_`, so the string is swapped for an empty one and the
  // writer stays usable after a flush.
  bytes.swap(bytes_);
  controller_.postLogData(std::move(bytes));
}

}  // namespace TCS
