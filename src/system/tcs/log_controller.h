// The log file: every trace record, as the host gets it, kept in
// "logData.log" in the data root, with one older generation "logData.bak".
//
// Records reach the log controller through its inbox: a `CLogWriter` puts its
// bytes there when it is released or flushed, on any thread, and one wake-up
// at a time brings the controller's thread to take them, in the order they
// came. So a burst of lines, or a controller thread that is busy for a while,
// loses nothing; only past 1 MiB waiting are records turned away, and then
// the log gets one record saying how many lines were lost, where they would
// have been. Taken records gather in a pending buffer that is written to the
// file once it holds 1024 bytes, and on a drain, a snapshot, an export, an
// assertion and at destruction, so that an orderly end loses nothing. After
// every write the file is moved to "logData.bak" once it has reached 65536
// bytes. Each start of logging appends a sync record (so a decoder can
// resync after a record cut short by an abrupt stop), and once records flow
// a tick record marks every five minutes.
//
// A log file that cannot be written (a folder in its place, a full disk) or
// cannot be moved aside is reported once, with its path and the host's
// reason, on standard error and as a trace line; the trace goes on without
// the file, or with the file started afresh, and tries the file again at
// every write. The records that did not reach the file are counted, and the
// first write that succeeds again starts with a sync record and one record
// saying how many lines were lost.
//
// Threads: the statechart runs on the trace controller's thread, which also
// calls its operations directly; other threads only hand records over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/buffer_writers.h"
#include "storage/fsai/file_access.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/trace_level_control.h"
#include "system/tcsi/forwarding_writer.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_log_entry.h"

namespace TCS {

class CLogController;

inline constexpr const char* kLogFileName = "logData.log";
inline constexpr const char* kLogBackupName = "logData.bak";
inline constexpr std::int32_t kLogFlushSize = 1024;
inline constexpr std::int32_t kLogRotateSize = 65536;
inline constexpr std::uint32_t kLogTickMs = 300000;
// Bytes of records that may wait in the inbox for the controller's thread.
inline constexpr std::size_t kLogInboxLimit = std::size_t{1} << 20;

// The text of the record that stands for lines the log could not keep.
std::string lostLinesText(std::int32_t count);

// For an assertion while no trace controller runs (during the start): the
// lines kept until then and the assertion's record go straight to the end
// of "logData.log" (without rotation), so that they outlive the abort that
// follows; the kept lines not printed yet are printed. Nothing is written
// without a file-access factory or when the log cannot be opened.
void logAssertionWithoutController(std::uint32_t threadId, const char* sourcePath,
                                   std::int32_t line);

class CLogController_Working final : public oxf::OMOrState {
 public:
  CLogController_Working(CLogController& c, oxf::OMOrState& parent);
  void entry() override;

 private:
  CLogController& c_;
};

class CLogController_Idle final : public oxf::OMLeafState {
 public:
  CLogController_Idle(CLogController& c, oxf::OMOrState& parent);
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CLogController& c_;
};

class CLogController_Logging final : public oxf::OMLeafState {
 public:
  CLogController_Logging(CLogController& c, oxf::OMOrState& parent);
  void entry() override;
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CLogController& c_;
};

class CLogController final : public oxf::OMReactive {
 public:
  // A missing thread, level control or file-access factory is an assertion
  // failure.
  CLogController(CTraceLevelControl* levelControl, oxf::OMThread* thread);
  ~CLogController() override;

  // The trace controller whose time stamps its own records carry: it starts
  // logging before it is installed for everyone else.
  void setClock(TCSI::ITraceController* clock) noexcept { clock_ = clock; }

  // Writes the assertion record straight into the pending buffer, then
  // flushes.
  void logAssertion(std::uint32_t threadId, const char* sourcePath, std::int32_t line);
  // Takes what waits in the inbox, writes the pending buffer to the file and
  // rotates when the file is full.
  void flush();
  // Appends records; flushes at 1024 bytes.
  void append(const std::string& bytes);
  // Hands records to the controller's thread (any thread), after those
  // handed over before.
  void postLogData(std::string bytes);
  // Hands over the record that stands for `count` lines lost elsewhere.
  void postLostLines(std::int32_t count);
  // Appends what waits in the inbox (the controller's thread).
  void takeHandedOver();
  // Decodes "logData.bak", then "logData.log" into the list.
  void readSnapshot(std::vector<TCSI::TraceLogEntry>& entries);
  // Copies "logData.bak", then "logData.log" raw into the writer, in pieces
  // of at most 512 bytes.
  void exportTo(BTI::ITypedWriter& writer);

  const std::string& getPendingBuffer() const noexcept { return pending_; }

  // The start of logging (entry of Working).
  void startLogging();
  void rotateIfFull();

  oxf::OMComponentState root{*this, "CLogController"};
  CLogController_Working working{*this, root};
  CLogController_Idle idle{*this, working};
  CLogController_Logging logging{*this, working};

 private:
  // Opens the log at its end; false (reported once) when it cannot be.
  bool reopen();
  void close();
  // Writes the pending buffer to the file, then rotates when it is full.
  void writePending();
  // Counts the pending records as lost and forgets them.
  void dropPending();
  // Writes the pending records to the open file, after the notice of the
  // lines lost before them; a failure counts them as lost and, with
  // `report`, is reported once.
  bool writeOut(bool report);
  // Reports a problem with the log files once per kind, naming the path.
  void reportOnce(bool& reported, const std::string& text);
  std::string lostLinesRecord(std::int32_t count);
  // Writes one record of the trace control's own source into the target.
  void writeOwnRecord(std::string& target, std::uint32_t threadId, std::int32_t level,
                      std::int32_t kind, const char* text);
  void readFile(const char* name, std::string& content);

  std::string pending_;
  std::string tickRecord_;
  CTraceLevelControl* levelControl_;
  TCSI::ITraceController* clock_ = nullptr;
  FSAI::IAbstractFactory* factory_;
  std::unique_ptr<FSAI::IWriter> writer_;
  oxf::OMInbox<std::string, evTCSLogData> inbox_{*this, kLogInboxLimit};
  bool openReported_ = false;
  bool rotationReported_ = false;
  // Reported until a write succeeds again.
  bool writeFailureReported_ = false;
  // Records in the pending buffer.
  std::int32_t pendingRecords_ = 0;
  // Records that did not reach the file since it was last written.
  std::int32_t lostRecords_ = 0;

  friend class CLogController_Logging;
};

// A writer whose bytes end up in the log file: plain typed writes in the
// binary form (a `CTraceWriter` around it adds the record's head and tags).
// `flush` and the release hand what was written to the log controller's
// inbox.
class CLogWriter final : public TCSI::CForwardingWriter,
                         public MMU::CPagePooled<CLogWriter, "CLogWriter"> {
 public:
  explicit CLogWriter(CLogController& controller) : controller_(controller) {}
  ~CLogWriter() override { handOver(); }
  ITypedWriter& flush() override {
    handOver();
    return *this;
  }

 protected:
  BTI::ITypedWriter& target() override { return writer_; }

 private:
  void handOver();

  CLogController& controller_;
  std::string bytes_;
  SERI::CBinaryBufferWriter writer_{bytes_};
};

}  // namespace TCS
