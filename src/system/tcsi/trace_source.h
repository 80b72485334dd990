// Trace sources and trace lines: how every package writes diagnostic lines.
//
// A package owns a `CTraceSource` (a name and a level). A line is written in
// four steps:
//
//   if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
//     TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
//         ->writeCString("speed ").writeLong(speed);
//   }
//
// `openTraceLine` does not test the level itself. The line is emitted when the
// last reference to its writer goes, normally at the end of the statement.
// Where the line goes depends on the installed trace controller: a controller
// in contact with the host monitor — a binary record for the trace port
// (`CTraceWriter`); otherwise — a text line on standard output
// (`CStdOutWriter`), "SRC/Level/Kind> " followed by the values. Either way
// the controller's log keeps the record too.
//
// Early lines: before the trace control runs (no controller installed) a line
// is kept, its text and its record, in order and up to 64 KiB; past that,
// lines are only counted. Installing a controller hands it the kept lines and
// the count, so the log and standard output get them once the trace control
// runs. A fatal line (level 1) is printed on standard output at once in
// every case, whether the line goes to the host or waits to be handed over:
// it may be the last word of the process. The early lines that are not
// printed yet (kept, or held by a controller that has not settled) are
// printed ahead of it, each once: they say why. A line that goes to the
// host while the controller has not settled yet leaves its text with the
// controller too (`ITraceController::holdLineText`): standard output gets
// it should no host answer.
//
// Threads: any thread traces; a line belongs to the thread that opened it.
// Sources enter a process-wide list in their constructor and leave it in
// their destructor, under the list lock; current levels are plain values set
// by the trace controller's thread and read without a lock. Whole standard
// output lines are serialised by the standard-output mutex, held from the
// opening of a line to its end (re-entrant for the thread that holds it).
//
// Lifetime: every source notes its construction in the construction record
// (core/mmu/construction_record.h). The list, its lock and the standard-output
// mutex are made on first use. When the last source is destroyed (at exit) the list and the
// standard-output mutex go with it; a later use starts afresh.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mmu/generic_rc_ptr.h"
#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/os_mutex.h"
#include "serialization/bti/mutex.h"
#include "serialization/bti/typed_writer.h"
#include "system/tcsi/trace_controller.h"

namespace TCSI {

// Levels: higher means more detail; 0 switches a source off.
enum ETraceLevel : std::int32_t {
  eTraceOff = 0,
  eTraceFatalError = 1,
  eTraceError = 2,
  eTraceWarning = 3,
  eTraceInfo = 4,
};

// Kinds classify a line (one bit each); they never filter.
enum ETraceKind : std::int32_t {
  eKindDefault = 1,
  eKindIn = 2,
  eKindOut = 4,
  eKindProcessing = 8,
  eKindMaster = 16,
  eKindSlave = 32,
  eKindManual = 64,
  eKindHardware = 128,
};

// Tags of the values inside a binary trace record.
enum ETraceTag : std::uint8_t {
  eTagBool = 0,
  eTagBytes = 1,
  eTagUChar = 2,
  eTagChar = 3,
  eTagText = 4,
  eTagDouble = 5,
  eTagFloat = 6,
  eTagLong = 7,
  eTagShort = 8,
  eTagULong = 9,
  eTagUShort = 10,
  eTagEndOfRecord = 11,
};

// The hash that names a source in the monitor protocol: Jenkins' lookup2
// hash of the bytes with the given initial value.
std::uint32_t lookup2Hash(const void* data, std::uint32_t length, std::uint32_t initval) noexcept;

// A package's trace source. The name is not copied and must outlive the
// source (package sources are named by string literals).
class CTraceSource {
 public:
  CTraceSource(const char* name, std::int32_t defaultLevel);
  ~CTraceSource();
  CTraceSource(const CTraceSource&) = delete;
  CTraceSource& operator=(const CTraceSource&) = delete;

  // Any thread reads the level of every line it writes while the host's
  // level commands change it from theirs.
  std::int32_t getLevel() const noexcept { return currentLevel_.load(std::memory_order_relaxed); }
  void setLevel(std::int32_t level) noexcept { currentLevel_.store(level, std::memory_order_relaxed); }
  void resetLevel() noexcept { currentLevel_.store(defaultLevel_, std::memory_order_relaxed); }
  std::int32_t getDefaultLevel() const noexcept { return defaultLevel_; }
  std::uint32_t getHash() const noexcept { return hash_; }
  const char* getName() const noexcept { return name_; }

  // Nesting depth of the running `CTraceTimer`s of this source; timers on
  // several threads at once count in it too.
  std::atomic<std::int32_t>& indentation() noexcept { return indentation_; }

 private:
  std::atomic<std::int32_t> indentation_{0};
  std::int32_t defaultLevel_;
  std::uint32_t hash_ = 0;
  const char* name_;
  std::atomic<std::int32_t> currentLevel_;
};

// The live sources in construction order, and the lock under which it is
// changed and walked (the trace controller's level commands walk it).
std::vector<CTraceSource*>& getTraceSourceList();
BTI::CMutex& getTraceSourceListLock();

// True when the level is not 0 and not above the source's current level.
inline bool isTraceEnabled(const CTraceSource& source, std::int32_t level) noexcept {
  return level != eTraceOff && level <= source.getLevel();
}

// Opens a line of the source at the given level and kind (no level test).
TWriterPtr openTraceLine(const CTraceSource& source, std::int32_t level, std::int32_t kind);
// One line of the text at the given level and kind, when the level is
// enabled.
void traceText(const CTraceSource& source, std::int32_t level, std::int32_t kind,
               std::string_view text);

// Opens a line of a named text log (no level test); discarded when no trace
// controller is installed.
TWriterPtr openTraceLineRaw(const char* logName);

// Whether named text logs are being written.
bool isTraceControllerConnected();

// "FatalError", "Error", "Warning", "Info", else "Off".
const char* getLevelName(std::int32_t level) noexcept;
// "Default", "In", "Out", "Processing", "Master", "Slave", "Manual",
// "Hardware", else "Undefined".
const char* getKindName(std::int32_t kind) noexcept;

// The one process-wide trace controller (none before the trace control
// installs it and after it has gone). Installing one hands it the early
// lines kept so far.
ITraceController* getCurrentTraceController() noexcept;
void setCurrentTraceController(ITraceController* controller);
// Tells the installed controller, if any, that the run is being stopped: a
// wait for it to settle ends at once. Safe from any thread, also while the
// controller is being installed or removed.
void stopWaitingToSettle();

// Takes the early lines kept so far (nothing then waits for a controller).
CEarlyTrace takeEarlyTrace();

// The head of a standard-output line: "SRC/Level/Kind> ".
std::string formatLineHead(const CTraceSource& source, std::int32_t level, std::int32_t kind);
// The same head added to the end of the text.
void appendLineHead(std::string& text, const CTraceSource& source, std::int32_t level,
                    std::int32_t kind);
// Prints finished text lines (each with its end of line) on standard output,
// whole, as a line writer would.
void printTextLines(std::string_view lines);

// The mutex that keeps standard-output lines whole.
oxf::OMOSMutex& getStdOutMutex();
void deleteStdOutMutex();

// Where finished standard-output lines go: standard output, unless a test
// installs a sink to read them. Each call gets one whole line, end of line
// included. Install and remove it while no line is open.
using TStdOutLineSink = std::function<void(std::string_view line)>;
void setStdOutLineSink(TStdOutLineSink sink);

// Scope timer: a start line "Time: <dots><text>..." when it begins and an end
// line "Time: <dots><text> delayed <µs> us" when it ends; the dots show how
// deeply timers of the same source are nested.
class CTraceTimer {
 public:
  CTraceTimer(CTraceSource& source, std::int32_t level, std::int32_t kind, const char* text);
  ~CTraceTimer();
  CTraceTimer(const CTraceTimer&) = delete;
  CTraceTimer& operator=(const CTraceTimer&) = delete;

 private:
  CTraceSource& source_;
  std::int32_t level_;
  std::int32_t kind_;
  const char* text_;
  bool started_ = false;
  OSSI::TTimeStamp start_ = 0;
};

}  // namespace TCSI
